/*
 * Turns SDL events into touches, key releases, typed text and application state for the host, one
 * event per call to handle. Positions pass through toDesign, from window units to the frame and on
 * to design units. The mouse flag and the finger map remember which touches are open, so a move or
 * lift without its press is dropped; losing the focus empties both.
 */
#include "desktop/InputMapper.h"

#include "desktop/WindowFit.h"

#include "host/AppState.h"
#include "host/EditBox.h"
#include "host/TextField.h"

#include <cstring>

namespace desktop {

namespace {
bool keyboardAttached() {
    return host::keyboard::attached() || host::keyboard::attachedField();
}
} // namespace

host::Size InputMapper::windowSize() const {
    return m_window.width > 0 && m_window.height > 0 ? m_window : m_display.getFrameSize();
}

// The viewport is worked out anew on each call, so a resized window counts from the next event,
// even for a touch in progress.
host::Vec2 InputMapper::toDesign(float windowX, float windowY) const {
    Viewport v = fitViewport(m_display.getFrameSize(), windowSize());
    return m_display.frameToDesign(v.toFrame({windowX, windowY}));
}

bool InputMapper::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events; the finger events already carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_mouseDown)
            break;
        m_mouseDown = true;
        m_touches.touchBegan(0, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && m_mouseDown)
            m_touches.touchMoved(0, toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown)
            break;
        m_mouseDown = false;
        m_touches.touchEnded(0, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_FINGERDOWN: {
        if (m_fingers.count(e.tfinger.fingerId) || static_cast<int>(m_fingers.size()) >= kMaxFingers)
            break;
        // One above the highest id in use, from 1 as 0 is the mouse: with 1 and 3 held, the next
        // finger gets 4.
        int id = 1;
        for (const auto& [f, used] : m_fingers)
            if (used >= id)
                id = used + 1;
        m_fingers[e.tfinger.fingerId] = id;
        host::Size win = windowSize();
        // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is 400.
        m_touches.touchBegan(id, toDesign(e.tfinger.x * win.width, e.tfinger.y * win.height));
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto it = m_fingers.find(e.tfinger.fingerId);
        if (it == m_fingers.end())
            break;
        host::Size win = windowSize();
        host::Vec2 p = toDesign(e.tfinger.x * win.width, e.tfinger.y * win.height);
        if (e.type == SDL_FINGERMOTION) {
            m_touches.touchMoved(it->second, p);
        } else {
            m_touches.touchEnded(it->second, p);
            m_fingers.erase(it);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(e.key);
        break;
    case SDL_TEXTINPUT:
        if (keyboardAttached())
            host::keyboard::type(std::string(e.text.text, strnlen(e.text.text, sizeof e.text.text)));
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            // No touchEnded is sent here; a button or finger lifted later finds nothing open and
            // is ignored.
            m_mouseDown = false;
            m_fingers.clear();
            host::AppState::getInstance().enterBackground(); // cancels the touches in progress
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
            host::AppState::getInstance().enterForeground();
        }
        break;
    default:
        break;
    }
    return true;
}

// An attached text box takes the key whatever it is, so Back and Menu are not released meanwhile.
// Escape closes the box when let go, not when pressed: closed on the press, its release would go
// on to release Back as well.
void InputMapper::handleKey(const SDL_KeyboardEvent& k) {
    SDL_Keycode key = k.keysym.sym;
    bool down = k.type == SDL_KEYDOWN;
    if (keyboardAttached()) {
        // A text box has the keyboard: editing keys edit (repeating while held), Escape closes it.
        if (down && key == SDLK_BACKSPACE)
            host::keyboard::backspace();
        else if (down && !k.repeat && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
            host::keyboard::pressReturn();
        else if (!down && key == SDLK_ESCAPE)
            host::keyboard::close();
        return;
    }
    if (down || k.repeat)
        return;
    if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK)
        m_touches.keyReleased(host::KeyCode::Back);
    else if (key == SDLK_MENU || key == SDLK_APPLICATION)
        m_touches.keyReleased(host::KeyCode::Menu);
}

} // namespace desktop

// Window input to the host: the left mouse button and fingers become touches (the mouse is touch
// id 0, fingers 1 and up) in design units; Escape and Backspace release the back key unless a text
// box has the keyboard, which then takes typed text, Backspace and Return; the window losing and
// regaining the focus sends the application to the background and back.
#pragma once
#include "host/Display.h"
#include "host/TouchDispatcher.h"

#include <SDL.h>

#include <map>

namespace desktop {

class InputMapper {
public:
    InputMapper(const host::Display& display, host::TouchDispatcher& touches)
        : m_display(display), m_touches(touches) {}
    // Handles one event; false for the window being closed (the caller stops the loop).
    bool handle(const SDL_Event& e);
    bool isMouseDown() const { return m_mouseDown; }

    static constexpr int kMaxFingers = 10;

private:
    host::Vec2 toDesign(float frameX, float frameY) const;
    void handleKey(const SDL_KeyboardEvent& k);

    const host::Display& m_display;
    host::TouchDispatcher& m_touches;
    bool m_mouseDown = false;
    std::map<SDL_FingerID, int> m_fingers; // SDL finger -> touch id
};

} // namespace desktop

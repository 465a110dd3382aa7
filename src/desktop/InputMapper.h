// Window input to the host: the left mouse button and fingers become touches (the mouse is touch
// id 0, fingers 1 and up) in design units, through the frame's place in the window (scaled
// evenly and centred, as it is drawn); Escape and Backspace release the back key unless a text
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
    // The window's size in the units of its mouse events; not positive: the frame's.
    void setWindowSize(host::Size window) { m_window = window; }
    // A window position to design units.
    host::Vec2 toDesign(float windowX, float windowY) const;

    static constexpr int kMaxFingers = 10;

private:
    host::Size windowSize() const;
    void handleKey(const SDL_KeyboardEvent& k);

    const host::Display& m_display;
    host::TouchDispatcher& m_touches;
    host::Size m_window{0, 0};
    bool m_mouseDown = false;
    std::map<SDL_FingerID, int> m_fingers; // SDL finger -> touch id
};

} // namespace desktop

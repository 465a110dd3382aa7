// How the frame meets the screen: the window's size on a display that may be smaller than the
// frame, and where the frame lands in a window of another size (scaled evenly, centred, the rest
// left as bars), both ways, so input finds what was drawn.
#pragma once
#include "host/Types.h"

#include <string_view>

namespace desktop {

struct Viewport {
    float scale = 1;             // output pixels per frame pixel
    float x = 0, y = 0;          // the frame's top-left corner in the output (whole pixels)
    float width = 0, height = 0; // the frame's drawn size in output pixels
    // Output position (y down) to frame position (y down), and back.
    host::Vec2 toFrame(host::Vec2 output) const { return {(output.x - x) / scale, (output.y - y) / scale}; }
    host::Vec2 toOutput(host::Vec2 frame) const { return {x + frame.x * scale, y + frame.y * scale}; }
};

// The frame scaled evenly to the largest size the output holds, centred. Sizes that are not
// positive (or not finite) give the identity over the output.
Viewport fitViewport(host::Size frame, host::Size output);

// The window's size in whole pixels: the wanted size, shrunk evenly to fit the display's usable
// area when it is larger (never grown). An unknown area (not positive) leaves the wanted size.
host::Size fitWindow(host::Size wanted, host::Size usable);

// Whether an SDL video driver shows anything to a person: the off-screen and dummy drivers
// (and the dummy's evdev variant) do not.
bool isRealVideoDriver(std::string_view name);

} // namespace desktop

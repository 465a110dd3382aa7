/*
 * Works out how a design frame sits in an output and how large a window may be on a screen, both
 * with one even scale so the proportions hold. Sizes that are zero, negative or not finite are
 * caught before any division. The driver check is separate and only compares names.
 */
#include "desktop/WindowFit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace desktop {

namespace {
bool windowFitPositive(host::Size s) {
    return std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0;
}

// Whole pixels, at least one; a hair above a whole number is that number (float ratios).
float windowFitPixels(double v) {
    // The margin repairs products just short of a whole number: 719.99995 becomes 720, while 719.5
    // still becomes 719.
    return static_cast<float>(std::max(1.0, std::floor(v + 1e-4)));
}
} // namespace

Viewport fitViewport(host::Size frame, host::Size output) {
    Viewport v;
    if (!windowFitPositive(output)) {
        v.width = std::max(0.0f, std::isfinite(output.width) ? output.width : 0.0f);
        v.height = std::max(0.0f, std::isfinite(output.height) ? output.height : 0.0f);
        return v;
    }
    // Without a usable frame the viewport covers the whole output, and scale and offsets keep
    // their defaults.
    if (!windowFitPositive(frame)) {
        v.width = output.width;
        v.height = output.height;
        return v;
    }
    // The smaller ratio makes both sides fit. A 960x640 frame in 1920x1080 gets min(2, 1.6875), so
    // it is 1620x1080 with x at 150.
    v.scale = std::min(output.width / frame.width, output.height / frame.height);
    v.width = frame.width * v.scale;
    v.height = frame.height * v.scale;
    // Bars of whole pixels, so the picture's edges stay sharp.
    v.x = std::floor((output.width - v.width) / 2);
    v.y = std::floor((output.height - v.height) / 2);
    return v;
}

// Only ever shrinks: 1920x1080 in a usable 1280x1000 becomes 1280x720. With an unknown usable area
// the wanted size stands, in whole pixels.
host::Size fitWindow(host::Size wanted, host::Size usable) {
    if (!windowFitPositive(wanted))
        return {1, 1};
    host::Size w(windowFitPixels(wanted.width), windowFitPixels(wanted.height));
    if (!windowFitPositive(usable) || (w.width <= usable.width && w.height <= usable.height))
        return w;
    double k = std::min(static_cast<double>(usable.width) / w.width, static_cast<double>(usable.height) / w.height);
    return {windowFitPixels(w.width * k), windowFitPixels(w.height * k)};
}

bool isRealVideoDriver(std::string_view name) {
    if (name.empty())
        return false;
    // Entries must be lower case, since only the given name is lowered. The whole name has to
    // match, not just its beginning.
    static constexpr std::array<std::string_view, 3> kNone{"offscreen", "dummy", "evdev"};
    for (std::string_view none : kNone)
        if (std::equal(name.begin(), name.end(), none.begin(), none.end(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return false;
    return true;
}

} // namespace desktop

/*
 * Maps between frame pixels and design units. Each accepted change of frame size, design size or
 * policy ends in update(), which recomputes the visible rectangle and the scale together, and the
 * two conversions rely on that pair matching. Rejected sizes leave the previous set-up whole.
 */
#include "host/Display.h"

#include "host/Log.h"

#include <cmath>

namespace host {

namespace {
// Infinity and NaN fail too, which keeps them out of the divisions below.
bool positive(float v) {
    return std::isfinite(v) && v > 0;
}
} // namespace

std::optional<ResolutionPolicy> parseResolutionPolicy(std::string_view name) {
    if (name == "FIXED_HEIGHT")
        return ResolutionPolicy::FixedHeight;
    if (name == "FIXED_WIDTH")
        return ResolutionPolicy::FixedWidth;
    return std::nullopt;
}

Display& Display::getInstance() {
    static Display d;
    return d;
}

Display::Display() {
    reset();
}

void Display::reset() {
    m_design = {1920, 1080};
    m_frame = {1920, 1080};
    m_policy = ResolutionPolicy::FixedHeight;
    update();
}

void Display::setFrameSize(Size frame) {
    if (!positive(frame.width) || !positive(frame.height)) {
        log("display: ignored frame size that is not positive");
        return;
    }
    m_frame = frame;
    update();
}

void Display::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!positive(width) || !positive(height)) {
        log("display: ignored design size that is not positive");
        return;
    }
    m_design = {width, height};
    m_policy = policy;
    update();
}

// With a 1920x1080 design, a 2400x1080 frame and FixedHeight, the visible width is 2400 * 1080 /
// 1080 = 2400 and the origin x is (1920 - 2400) / 2 = -240.
Rect Display::computeVisibleRect(Size design, Size frame, ResolutionPolicy policy) {
    Size visible = design;
    if (policy == ResolutionPolicy::FixedHeight)
        visible.width = frame.width * design.height / frame.height;
    else
        visible.height = frame.height * design.width / frame.width;
    return Rect((design.width - visible.width) / 2, (design.height - visible.height) / 2, visible.width,
                visible.height);
}

void Display::update() {
    m_visible = computeVisibleRect(m_design, m_frame, m_policy);
    // Taken from the axis the policy fixes; the other axis gets the same scale because its visible
    // length was derived from the frame's aspect.
    m_scale =
        m_policy == ResolutionPolicy::FixedHeight ? m_frame.height / m_design.height : m_frame.width / m_design.width;
}

// In a 2400x1080 frame with the default design, pixel (0, 0) becomes (-240, 1080), the top-left
// visible corner. Subtracting y from the frame height flips the axis.
Vec2 Display::frameToDesign(Vec2 pixel) const {
    return {m_visible.origin.x + pixel.x / m_scale, m_visible.origin.y + (m_frame.height - pixel.y) / m_scale};
}

// Exact inverse steps of frameToDesign(), apart from rounding: (-240, 1080) goes back to (0, 0).
// Points outside the visible rectangle are not clamped.
Vec2 Display::designToFrame(Vec2 point) const {
    return {(point.x - m_visible.origin.x) * m_scale, m_frame.height - (point.y - m_visible.origin.y) * m_scale};
}

} // namespace host

// Display set-up: the design resolution, the scale mode and the frame (window) size, and from
// them the visible rectangle in design units.
//
// FixedHeight keeps the whole design height visible and lets the visible width follow the
// frame's aspect; FixedWidth keeps the design width. The design rectangle sits centred in the
// frame, so the visible origin is (design size - visible size) / 2: negative where more than the
// design is visible. Which mode to use is the client's choice.
#pragma once
#include "host/Types.h"

#include <optional>
#include <string_view>

namespace host {

enum class ResolutionPolicy { FixedHeight, FixedWidth };

// "FIXED_HEIGHT" / "FIXED_WIDTH"; anything else gives nothing.
std::optional<ResolutionPolicy> parseResolutionPolicy(std::string_view name);

class Display {
public:
    static Display& getInstance();
    // Design 1920x1080, FixedHeight, frame 1920x1080.
    void reset();

    // Sizes that are not positive are ignored (with a log line).
    void setFrameSize(Size frame);
    Size getFrameSize() const { return m_frame; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_design; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    Size getVisibleSize() const { return m_visible.size; }
    Vec2 getVisibleOrigin() const { return m_visible.origin; }
    Rect getVisibleRect() const { return m_visible; }
    // Frame pixels per design unit (the same on both axes).
    float getScale() const { return m_scale; }
    // A frame pixel position (origin top-left, y down) to design units (origin bottom-left, y up).
    Vec2 frameToDesign(Vec2 pixel) const;
    Vec2 designToFrame(Vec2 point) const;

    static Rect computeVisibleRect(Size design, Size frame, ResolutionPolicy policy);

private:
    Display();
    void update();

    Size m_design;
    Size m_frame;
    ResolutionPolicy m_policy = ResolutionPolicy::FixedHeight;
    Rect m_visible;
    float m_scale = 1;
};

} // namespace host

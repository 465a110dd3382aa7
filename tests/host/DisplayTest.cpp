/*
 * Checks how a device frame of any shape is mapped onto the fixed design area, in both directions,
 * and that invalid sizes are ignored. Display is a singleton, so it is reset before each use.
 */
#include "host/Display.h"

#include <gtest/gtest.h>

namespace display_test {

using host::Display;
using host::Rect;
using host::ResolutionPolicy;
using host::Size;

TEST(Display, VisibleRectForFrameAndMode) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
        Rect visible;
    };
    // The policy picks the side that fits exactly, and the other side grows or shrinks around the
    // design centre. For 1024x768 with FixedWidth the scale is 1024 / 1920, so the visible height
    // is 768 / 0.5333 = 1440 and y starts at (1080 - 1440) / 2 = -180. With FixedHeight the width
    // is 1440 and x starts at (1920 - 1440) / 2 = 240.
    const Case cases[] = {
        {{1920, 1080}, ResolutionPolicy::FixedHeight, Rect(0, 0, 1920, 1080)},
        {{1920, 1080}, ResolutionPolicy::FixedWidth, Rect(0, 0, 1920, 1080)},
        {{1024, 768}, ResolutionPolicy::FixedWidth, Rect(0, -180, 1920, 1440)},
        {{1024, 768}, ResolutionPolicy::FixedHeight, Rect(240, 0, 1440, 1080)},
        {{2048, 1536}, ResolutionPolicy::FixedWidth, Rect(0, -180, 1920, 1440)},
        {{1280, 800}, ResolutionPolicy::FixedHeight, Rect(96, 0, 1728, 1080)},
        {{2400, 1080}, ResolutionPolicy::FixedHeight, Rect(-240, 0, 2400, 1080)},
    };
    Display& d = Display::getInstance();
    for (const auto& c : cases) {
        d.reset();
        d.setFrameSize(c.frame);
        d.setDesignResolutionSize(1920, 1080, c.policy);
        Rect r = d.getVisibleRect();
        SCOPED_TRACE(::testing::Message() << c.frame.width << "x" << c.frame.height);
        EXPECT_FLOAT_EQ(r.origin.x, c.visible.origin.x);
        EXPECT_FLOAT_EQ(r.origin.y, c.visible.origin.y);
        EXPECT_FLOAT_EQ(r.size.width, c.visible.size.width);
        EXPECT_FLOAT_EQ(r.size.height, c.visible.size.height);
        // Frame corners map to the visible rectangle's corners.
        host::Vec2 bl = d.frameToDesign({0, c.frame.height});
        // Frame y runs downward and design y upward, so the top right corner has frame y 0 but
        // maps to maxY.
        host::Vec2 tr = d.frameToDesign({c.frame.width, 0});
        EXPECT_NEAR(bl.x, r.minX(), 1e-3);
        EXPECT_NEAR(bl.y, r.minY(), 1e-3);
        EXPECT_NEAR(tr.x, r.maxX(), 1e-3);
        EXPECT_NEAR(tr.y, r.maxY(), 1e-3);
        // The design centre lands on the frame centre under either policy.
        host::Vec2 back = d.designToFrame({960, 540});
        EXPECT_NEAR(back.x, c.frame.width / 2, 1e-3);
        EXPECT_NEAR(back.y, c.frame.height / 2, 1e-3);
    }
    d.reset();
}

TEST(Display, ModeNamesAndBadSizes) {
    EXPECT_EQ(host::parseResolutionPolicy("FIXED_HEIGHT"), ResolutionPolicy::FixedHeight);
    EXPECT_EQ(host::parseResolutionPolicy("FIXED_WIDTH"), ResolutionPolicy::FixedWidth);
    // Names are matched with their case; an unknown one gives an empty result.
    EXPECT_FALSE(host::parseResolutionPolicy("fixed_width"));
    Display& d = Display::getInstance();
    d.reset();
    d.setFrameSize({0, 768});
    // One bad dimension rejects the whole call, so the valid policy passed with it is not taken
    // over either.
    d.setDesignResolutionSize(1920, -1, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(d.getFrameSize(), Size(1920, 1080));
    EXPECT_EQ(d.getDesignResolutionSize(), Size(1920, 1080));
    EXPECT_EQ(d.getResolutionPolicy(), ResolutionPolicy::FixedHeight);
    EXPECT_EQ(d.getVisibleSize(), Size(1920, 1080));
}

} // namespace display_test

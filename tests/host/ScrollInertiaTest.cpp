#include "HostFixture.h"

#include "host/ScrollView.h"
#include "host/TouchDispatcher.h"

namespace scroll_inertia_test {

using namespace host;

// A 100 x 100 view over 1000 points of content, at its top (inner y = -900).
struct ScrollInertia : HostFrameTest {
    TouchDispatcher disp{[this] { return scene.get(); }};
    ScrollViewPtr view;
    void SetUp() override {
        HostFrameTest::SetUp();
        director().addFrameCallback("widgets", [](float dt) { advanceWidgetAnimations(dt); });
        view = ScrollView::create();
        view->setContentSize({100, 100});
        view->setInnerContainerSize({100, 1000});
        scene->addChild(view);
    }
    float y() const { return view->getInnerContainerPosition().y; }
    // Moves up by `step` points once per frame, `moves` times, and releases with the last move.
    void flick(int moves, float step) {
        Vec2 p{50, 20};
        disp.touchBegan(1, p);
        for (int i = 0; i < moves; ++i) {
            director().stepFrames(1);
            p.y += step;
            disp.touchMoved(1, p);
        }
        disp.touchEnded(1, p);
    }
};

TEST_F(ScrollInertia, AFlickCarriesTheContentOnAndSlowsToAStop) {
    flick(3, 20); // 60 points in two frames of drag time: 1800 points per second
    EXPECT_FLOAT_EQ(y(), -840);
    director().stepFrames(6);
    float early = y();
    director().stepFrames(6);
    float later = y();
    EXPECT_GT(early, -840);
    EXPECT_GT(early + 840, later - early) << "slows down";
    director().stepFrames(60);
    const float carried = 1800 * ScrollView::kInertiaTime / 3;
    EXPECT_NEAR(y(), -840 + carried, 0.5f);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollInertia, StopsAtTheEndOfTheRangeAndNotWithoutSpeed) {
    flick(3, 200); // far past the end: stops at it, no overshoot
    director().stepFrames(60);
    EXPECT_FLOAT_EQ(y(), 0);

    // A drag held still past the measuring window before its release stops where it is.
    view->setInnerContainerPosition({0, -900});
    disp.touchBegan(1, {50, 20});
    director().stepFrames(1);
    disp.touchMoved(1, {50, 60});
    director().stepFrames(12);
    disp.touchEnded(1, {50, 60});
    director().stepFrames(60);
    EXPECT_FLOAT_EQ(y(), -860);

    // Moves that all came in the frame of the release carry no measure of time.
    disp.touchBegan(1, {50, 20});
    disp.touchMoved(1, {50, 60});
    disp.touchEnded(1, {50, 60});
    director().stepFrames(60);
    EXPECT_FLOAT_EQ(y(), -820);

    // Switched off, a flick stops at the finger.
    view->setInertiaScrollEnabled(false);
    flick(3, 20);
    director().stepFrames(60);
    EXPECT_FLOAT_EQ(y(), -760);
}

TEST_F(ScrollInertia, ASideMoveOfAVerticalViewCarriesNothing) {
    Vec2 p{20, 50};
    disp.touchBegan(1, p);
    for (int i = 0; i < 3; ++i) {
        director().stepFrames(1);
        p.x += 30;
        disp.touchMoved(1, p);
    }
    disp.touchEnded(1, p);
    director().stepFrames(60);
    EXPECT_FLOAT_EQ(y(), -900);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
}

} // namespace scroll_inertia_test

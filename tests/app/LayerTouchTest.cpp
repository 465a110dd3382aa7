// The gesture layer through the host's touch dispatcher: two-finger slides in and out, the main
// task's gate, thresholds, cancelled touches, multi-touch events and the screen-touched report.
#include "app/layers/LayerTouch.h"
#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "host/HostFixture.h"
#include "host/TouchDispatcher.h"

namespace layer_touch_test {

// Plays touches through the shared dispatcher and records the three events the layer can cause.
// NetClient and the dispatcher outlive each test, so both are put back in TearDown.
class LayerTouchTest : public HostFrameTest {
protected:
    void SetUp() override {
        HostFrameTest::SetUp();
        NetClient.reload();
        // The provider captures this fixture, so TearDown must replace it before the fixture is
        // destroyed, or the shared dispatcher would keep a dangling pointer.
        touches().setRootProvider([this] { return scene.get(); });
        layer = LayerTouch::init();
        scene->addChild(layer, 300);
        // The lowest step at which the tests see the gesture switch the mode; 10054 keeps it shut.
        setTaskStep(10055);
        for (auto name :
             {Notify::EVENT_SWITCH_UI_MODE, Notify::EVENT_REMOVE_GESTURE_GUIDE, Notify::EVENT_SCREEN_TOUCHED})
            NetClient.proxy(layer).addEventListener(std::string(name),
                                                    [this](const NotifyEvent& e) { seen.push_back(e); });
    }
    void TearDown() override {
        NetClient.reload();
        touches().setRootProvider({});
        HostFrameTest::TearDown();
    }
    static host::TouchDispatcher& touches() { return host::TouchDispatcher::shared(); }
    // The task state holds the step times ten, so step 10055 is stored as 100550.
    void setTaskStep(int step) { NetClient.mTasks[LayerTouch::kMainTask].mState = step * 10; }
    // Two fingers down at x1 and x2 (two events), moved together to m1 and m2, lifted.
    void gesture(float x1, float x2, float m1, float m2) {
        touches().touchBegan(1, {x1, 300});
        touches().touchBegan(2, {x2, 300});
        // Both fingers move in one event, so the spacing is judged from both new positions. Going
        // from 500 and 700 to 560 and 640 takes it from 200 to 80, with no halfway value of 140
        // between.
        touches().touchesMoved({{1, {m1, 300}}, {2, {m2, 300}}});
        touches().touchEnded(1, {m1, 300});
        touches().touchEnded(2, {m2, 300});
    }
    // Gives each event as name:value in order of arrival, the value being the mode if present and
    // the slideGuide otherwise. Screen-touched reports are left out and counted apart.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : seen)
            if (e.name != Notify::EVENT_SCREEN_TOUCHED)
                out.push_back(e.name + (e.has("mode") ? ":" + std::to_string(e.template get<int>("mode"))
                                                      : ":" + e.template get<std::string>("slideGuide")));
        return out;
    }
    size_t screenTouches() const {
        return std::count_if(seen.begin(), seen.end(),
                             [](const NotifyEvent& e) { return e.name == Notify::EVENT_SCREEN_TOUCHED; });
    }
    // A strong reference beside the scene's own; a test that wants the layer gone has to release
    // both.
    host::LayerPtr layer;
    std::vector<NotifyEvent> seen;
};

const std::string kComplete = "EVENT_SWITCH_UI_MODE:" + std::to_string(Const::UI_COMPLETE);
const std::string kSimplified = "EVENT_SWITCH_UI_MODE:" + std::to_string(Const::UI_SIMPLIFIED);

TEST_F(LayerTouchTest, GesturesJudgeByTheLastCrossingOfTheHorizontalBand) {
    struct Case {
        const char* what;
        float x1, x2, m1, m2;
        std::vector<std::string> expected;
    };
    // The change in spacing must pass 50 either way. 200 to 80 is 120 narrower and gives the
    // complete mode; 100 to 190 is 90 wider and gives the simplified one. 100 to 150 and 200 to
    // 150 are exactly 50 and switch nothing.
    const Case cases[] = {
        {"drawn together", 500, 700, 560, 640, {kComplete, "EVENT_REMOVE_GESTURE_GUIDE:slideIn"}},
        {"spread apart", 600, 700, 570, 760, {kSimplified, "EVENT_REMOVE_GESTURE_GUIDE:slideOut"}},
        {"exactly 50 wider", 600, 700, 600, 750, {}},
        {"exactly 50 narrower", 500, 700, 525, 675, {}},
        {"only vertical", 600, 700, 600, 700, {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        gesture(c.x1, c.x2, c.m1, c.m2);
        EXPECT_EQ(names(), c.expected) << c.what;
        EXPECT_EQ(screenTouches(), 2u) << c.what << ": one report per finger";
        // Nothing may remain after the last finger lifts, since the next case reuses the same
        // touch ids and layer.
        EXPECT_TRUE(LayerTouch::state().multiTouches.empty());
        EXPECT_TRUE(LayerTouch::state().slideType.empty());
    }
}

TEST_F(LayerTouchTest, LastJudgementWinsAndTheGateHoldsBelowItsStep) {
    touches().touchBegan(1, {500, 300});
    touches().touchBegan(2, {700, 300});
    touches().touchesMoved({{1, {560, 300}}, {2, {640, 300}}}); // in
    touches().touchesMoved({{1, {450, 300}}, {2, {760, 300}}}); // out
    // Spacing is measured against the 200 at the start, not against the previous move. The moves
    // give 80, 310 and 240; the last is only 40 wider, so the slide out judged at 310 stands.
    touches().touchesMoved({{1, {480, 300}}, {2, {720, 300}}}); // back in the band: kept
    touches().touchesEnded({{1, {480, 300}}, {2, {720, 300}}}); // both in one event
    EXPECT_EQ(names(), (std::vector<std::string>{kSimplified, "EVENT_REMOVE_GESTURE_GUIDE:slideOut"}));
    seen.clear();
    setTaskStep(10054);
    gesture(500, 700, 560, 640);
    EXPECT_TRUE(names().empty());
    NetClient.mTasks.clear();
    gesture(500, 700, 560, 640);
    EXPECT_TRUE(names().empty()) << "no main task";
}

TEST_F(LayerTouchTest, OneFingerATapAndAThirdFingerChangeNothing) {
    touches().touchBegan(5, {100, 100});
    touches().touchMoved(5, {400, 100});
    touches().touchEnded(5, {400, 100});
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(screenTouches(), 1u);
    // A third finger is not tracked and leaves the gesture of the first two.
    touches().touchBegan(1, {500, 300});
    touches().touchBegan(2, {700, 300});
    touches().touchBegan(3, {900, 300});
    EXPECT_EQ(LayerTouch::state().multiTouches.size(), 2u);
    // The third finger comes first in the event and crosses the other two. Were it measured, the
    // spacing would no longer be the 80 between fingers 1 and 2.
    touches().touchesMoved({{3, {100, 300}}, {1, {560, 300}}, {2, {640, 300}}});
    touches().touchEnded(3, {100, 300});
    touches().touchesEnded({{1, {560, 300}}, {2, {640, 300}}});
    EXPECT_EQ(names(), (std::vector<std::string>{kComplete, "EVENT_REMOVE_GESTURE_GUIDE:slideIn"}));
}

TEST_F(LayerTouchTest, CancelledTouchesAreForgottenAndSwitchNothing) {
    touches().touchesBegan({{1, {500, 300}}, {2, {700, 300}}}); // both in one event
    ASSERT_EQ(LayerTouch::state().multiTouches.size(), 2u);
    EXPECT_FLOAT_EQ(LayerTouch::state().touchesSpace, 200);
    touches().touchesMoved({{1, {560, 300}}, {2, {640, 300}}});
    // The spacing has already shrunk from 200 to 80, so lifting here would switch the mode; the
    // cancel has to discard that judgement too.
    touches().cancelAllTouches();
    EXPECT_TRUE(LayerTouch::state().multiTouches.empty());
    EXPECT_TRUE(names().empty());
    // The next gesture starts afresh.
    gesture(600, 700, 570, 760);
    EXPECT_EQ(names(), (std::vector<std::string>{kSimplified, "EVENT_REMOVE_GESTURE_GUIDE:slideOut"}));
}

TEST_F(LayerTouchTest, TheLayerCarriesDraggedIconsWhileItLives) {
    // The service hook may be unset, in which case topNode() is checked directly.
    EXPECT_EQ(util::services().touchLayer ? util::services().touchLayer() : LayerTouch::topNode(), layer);
    EXPECT_EQ(LayerTouch::topNode(), layer);
    layer->removeFromParent();
    // The scene's reference went with the line above and this drops the fixture's. topNode() then
    // gives null, so it does not keep the layer alive itself.
    layer.reset();
    EXPECT_FALSE(LayerTouch::topNode());
}

} // namespace layer_touch_test

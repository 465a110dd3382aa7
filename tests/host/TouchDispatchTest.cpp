/*
 * Feeds touches and keys by hand into a dispatcher over a small node tree and compares the order
 * in which widgets and listeners hear them. A began touch goes from the top-most node down until
 * one swallows it; whoever claimed it then gets its later phases, wherever the finger goes.
 * Widgets report through their own listeners, while layers and keys use listeners registered with
 * the dispatcher, and both kinds stop when their node is released. The tests share one log, so the
 * order of entries is the order of delivery.
 */
#include "host/Button.h"
#include "host/Layer.h"
#include "host/Layout.h"
#include "host/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace touch_dispatch_test {

using namespace host;

struct TouchDispatch : ::testing::Test {
    NodePtr scene = Node::create();
    // The root is fetched through a callback instead of being stored, so the dispatcher owns no
    // part of the scene.
    TouchDispatcher disp{[this] { return scene.get(); }};
    std::vector<std::string> log;

    // A 100 x 100 touchable widget with its lower-left corner at (x, y) that logs "name:phase".
    WidgetPtr box(const std::string& name, float x, float y, const NodePtr& parent, int z = 0) {
        // The anchor is set to the corner because widgets are centred on their position by
        // default; the hit areas in the tests rely on (x, y) being the lower left.
        auto w = Widget::create();
        w->setAnchorPoint({0, 0});
        w->setContentSize({100, 100});
        w->setPosition(x, y);
        w->setTouchEnabled(true);
        w->setName(name);
        w->addTouchEventListener(
            [this](Widget& s, TouchEventType t) { log.push_back(s.getName() + ":" + touchEventName(t)); });
        parent->addChild(w, z);
        return w;
    }
    // Presses and releases at one point with no move between, so a widget that is hit logs exactly
    // two entries.
    void tap(Vec2 p, int id = 1) {
        disp.touchBegan(id, p);
        disp.touchEnded(id, p);
    }
};

TEST_F(TouchDispatch, TopMostTakesTheTouchFirstAndSwallowingStopsIt) {
    auto low = box("low", 0, 0, scene, 0);
    auto high = box("high", 0, 0, scene, 5);
    auto child = box("child", 0, 0, low);      // a child draws above its parent, not above a higher sibling
    auto later = box("later", 0, 0, scene, 5); // equal z: the later arrival is on top
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"later:began", "later:ended"}));

    log.clear();
    // With `later` passing touches on and `high` hidden, the touch reaches `child`, which swallows
    // it by default, so `low` hears nothing. Both claimers then get the end, in the same order as
    // the beginning.
    later->setSwallowTouches(false);
    high->setVisible(false);
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"later:began", "child:began", "later:ended", "child:ended"}));

    log.clear();
    // A disabled widget is skipped although it is still visible and on top.
    later->setEnabled(false);
    child->removeFromParent();
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"low:began", "low:ended"}));
    EXPECT_FALSE(later->isBright()); // disabling dims
}

TEST_F(TouchDispatch, ClaimedTouchFollowsTheClaimerAndReleaseOutsideCancels) {
    auto a = box("a", 0, 0, scene);
    auto b = box("b", 200, 0, scene);
    int clicks = 0;
    a->addClickEventListener([&](Widget&) { ++clicks; });
    disp.touchBegan(1, {50, 50});
    EXPECT_TRUE(a->isHighlighted());
    disp.touchMoved(1, {250, 50}); // over b: still a's touch, no longer pressed
    EXPECT_FALSE(a->isHighlighted());
    disp.touchEnded(1, {250, 50});
    // An end outside the claimer arrives as a cancel, and `b` hears nothing although the finger
    // was lifted over it.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:canceled"}));
    EXPECT_EQ(clicks, 0);

    log.clear();
    disp.touchBegan(1, {50, 50});
    disp.touchMoved(1, {250, 50});
    disp.touchMoved(1, {60, 60}); // back over a
    // Only the place of the release decides: having left the widget on the way does not spoil the
    // click.
    disp.touchEnded(1, {60, 60});
    EXPECT_EQ(log.back(), "a:ended");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(a->getTouchBeganPosition(), Vec2(50, 50));
    EXPECT_EQ(a->getTouchEndPosition(), Vec2(60, 60));
}

TEST_F(TouchDispatch, MultiTouchIdsAreTrackedSeparately) {
    box("a", 0, 0, scene);
    box("b", 200, 0, scene);
    disp.touchBegan(1, {50, 50});
    disp.touchBegan(2, {250, 50});
    disp.touchEnded(2, {250, 50});
    disp.touchMoved(1, {55, 50});
    // The point is inside `a`, but a cancelled touch is reported as a cancel wherever it is.
    disp.touchCancelled(1, {55, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "b:ended", "a:moved", "a:canceled"}));
    // Ended and cancelled touches both leave the table of active ones, otherwise a reused id would
    // meet old state.
    EXPECT_EQ(disp.activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, ClippingAncestorAndInvisibleAncestorHideWidgets) {
    auto panel = Layout::create();
    panel->setContentSize({100, 100});
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    // The widget spans x 50 to 150 and the panel 0 to 100. So 120 hits the widget but lies outside
    // the clip, while 70 is inside both.
    box("inner", 50, 0, panel); // reaches outside the clipped panel
    tap({120, 50});
    EXPECT_TRUE(log.empty());
    tap({70, 50});
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    panel->setVisible(false);
    tap({70, 50});
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatch, ReRegisteringAWidgetListenerReplacesIt) {
    auto a = box("a", 0, 0, scene);
    int second = 0;
    // Only the end is counted, so one tap adds exactly 1; the empty log shows that the listener
    // set by box() is gone.
    a->addTouchEventListener([&](Widget&, TouchEventType t) { second += t == TouchEventType::Ended; });
    tap({10, 10});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(second, 1);
}

TEST_F(TouchDispatch, LayerListenersClaimOrPassByDrawOrder) {
    auto walk = Layer::create();
    auto run = Layer::create();
    scene->addChild(run, 4);
    scene->addChild(walk, 5);
    auto hud = box("hud", 0, 0, scene, 10); // widgets above the layers take their touches first
    bool walkClaims = false;
    // The value returned from the began callback claims the touch, and the last flag says whether
    // a claim also swallows it. These are separate: `walk` can claim and still let `run` below it
    // have the touch.
    disp.addTouchListener(walk, {[&](const Touch&) {
                                     log.push_back("walk:began");
                                     return walkClaims;
                                 },
                                 [&](const Touch&) { log.push_back("walk:moved"); },
                                 [&](const Touch&) { log.push_back("walk:ended"); }, nullptr, false});
    disp.addTouchListener(run, {[&](const Touch&) {
                                    log.push_back("run:began");
                                    return true;
                                },
                                nullptr, [&](const Touch&) { log.push_back("run:ended"); }, nullptr, true});
    // Far outside the hud's 100 x 100 area. The layers have no size set, yet their listeners hear
    // touches anywhere.
    tap({500, 500});
    // walk passed (returned false): it sees no end; run claimed.
    EXPECT_EQ(log, (std::vector<std::string>{"walk:began", "run:began", "run:ended"}));

    log.clear();
    walkClaims = true;
    disp.touchBegan(1, {500, 500});
    disp.touchMoved(1, {510, 500});
    disp.touchEnded(1, {510, 500});
    // Both claimed, so both get the end. Only `walk` logs the move because `run` has no callback
    // for it.
    EXPECT_EQ(log, (std::vector<std::string>{"walk:began", "run:began", "walk:moved", "walk:ended", "run:ended"}));

    log.clear();
    tap({50, 50}); // on the swallowing hud widget
    EXPECT_EQ(log, (std::vector<std::string>{"hud:began", "hud:ended"}));

    log.clear();
    // Releasing the layer is enough to drop its listener; there is no call to unregister it.
    walk->removeFromParent();
    tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"run:began", "run:ended"}));
}

TEST_F(TouchDispatch, ReleasingTheClaimerMidTouchIsHarmless) {
    auto a = box("a", 0, 0, scene);
    // The widget releases itself from inside its own callback, while the dispatcher is still
    // delivering the touch. The move and the end must then reach nobody, and no cancel is sent in
    // their place. `a` keeps the object alive, so the silence comes from the release.
    a->addTouchEventListener([&](Widget& w, TouchEventType t) {
        log.push_back(touchEventName(t));
        if (t == TouchEventType::Began)
            w.removeFromParent();
    });
    disp.touchBegan(1, {10, 10});
    disp.touchMoved(1, {12, 10});
    disp.touchEnded(1, {12, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"began"}));
}

TEST_F(TouchDispatch, MultiTouchListenerGetsOnlyUnswallowedTouches) {
    box("a", 0, 0, scene, 1);
    auto layer = Layer::create();
    scene->addChild(layer);
    std::vector<int> ids;
    disp.addMultiTouchListener(layer, {[&](const std::vector<Touch>& ts) {
                                           for (auto& t : ts)
                                               ids.push_back(t.id);
                                       },
                                       nullptr, nullptr, nullptr});
    // One batch, split by touch: the first lands on the widget above the layer and is swallowed,
    // so the listener's list holds just the second.
    disp.touchesBegan({{1, {10, 10}}, {2, {500, 500}}});
    EXPECT_EQ(ids, std::vector<int>{2});
}

TEST_F(TouchDispatch, BackKeyReachesListenersUntilTheirNodeIsReleased) {
    auto layer = Layer::create();
    scene->addChild(layer);
    std::vector<std::string> keys;
    // Bound to a node, this listener goes when the layer is released. The one registered with a
    // number has no node and stays, which leaves a count of 1 at the end.
    disp.addKeyListener(layer, [&](KeyCode k) { keys.push_back(k == KeyCode::Back ? "node:back" : "node:menu"); });
    disp.addKeyListener(1, [&](KeyCode k) { keys.push_back(k == KeyCode::Back ? "fixed:back" : "fixed:menu"); });
    disp.keyReleased(KeyCode::Back);
    disp.keyReleased(KeyCode::Menu);
    EXPECT_EQ(keys, (std::vector<std::string>{"node:back", "fixed:back", "node:menu", "fixed:menu"}));
    keys.clear();
    layer->removeFromParent();
    disp.keyReleased(KeyCode::Back);
    EXPECT_EQ(keys, (std::vector<std::string>{"fixed:back"}));
    EXPECT_EQ(disp.listenerCount(), 1u);
}

TEST_F(TouchDispatch, ThrowingListenerIsContained) {
    auto a = box("a", 0, 0, scene);
    a->addTouchEventListener([](Widget&, TouchEventType) { throw std::runtime_error("boom"); });
    // The exception must stop inside the dispatcher: if it came out of touchBegan, tap() would
    // never send the end and the touch would stay active.
    EXPECT_NO_THROW(tap({10, 10}));
}

} // namespace touch_dispatch_test

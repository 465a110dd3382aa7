// The step guide over the game scene's fields: levels pushed as real "guide" bytes, targets in
// test parts and in test screens opened by the real panel manager, taps through the touch
// dispatcher, the virtual clock; the guide layer's drawing and the gesture guide.
#include "HudFixture.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/layers/LayerGuide.h"
#include "app/layers/LayerPanel.h"
#include "app/ui/UIRedDot.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/ClippingNode.h"
#include "host/Sprite.h"
#include "host/TouchDispatcher.h"

namespace layer_guide_test {

// Widgets named by the test, 100 x 50, side by side, in every opening of a test screen.
std::map<std::string, std::vector<std::string>>* g_screenWidgets = nullptr;

// With the anchor at (0, 0), the position is the lower left corner, so the middle lies at +50,
// +25. Touch has to be enabled for the dispatcher's taps to reach the widget.
host::WidgetPtr target(const std::string& name, float x, float y) {
    auto w = host::Widget::create();
    w->setName(name);
    w->setAnchorPoint({0, 0});
    w->setContentSize({100, 50});
    w->setPosition(x, y);
    w->setTouchEnabled(true);
    return w;
}

// One screen class stands in for all the test keys. It reads the panel key from "str" of the
// opening record and builds the widgets listed under that key, so tests find them by name through
// inPanel().
class GuideScreen : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent& record) override {
        auto root = host::Widget::create();
        root->setContentSize({600, 300});
        // Starting at 20 with a step of 120 leaves gaps of 20 between the 100 wide widgets:
        // 20..120, 140..240, 260..360. Three still fit the 600 wide root, and a tap on one centre
        // can't hit its neighbour.
        float x = 20;
        // The list is read when the view is built, not when the panel is registered. A key without
        // an entry gives an empty screen, because operator[] inserts an empty list.
        for (const auto& name : (*g_screenWidgets)[record.get<std::string>("str")]) {
            root->addChild(target(name, x, 100));
            x += 120;
        }
        return root;
    }
};

// Sets up the panel manager and the right-bottom part that the guide's steps look into, then
// leaves the guide layer to build(), so a test can pass its own table first. Much of what it sets
// is global and outlives a test, which is why the constructor and the destructor both reset the
// guiding flag and the parked pushes.
class GuideFixture : public hudtest::HudFixture {
protected:
    GuideFixture() {
        // Screens are created by the panel manager, which knows nothing of the fixture, so they
        // reach the widget lists through this global. It points into the fixture and is cleared
        // before the map is destroyed.
        g_screenWidgets = &screenWidgets;
        screenWidgets = {{"extend_zbzl", {"zbzl_label", "zbzl_btn"}},
                         {"extend_Contact", {"Button10"}},
                         {"menu_bag", {"bag_cellbox1", "button3"}},
                         {"extend_activity", {"paylist_btn1", "paylist_btn2"}},
                         {"extend_welfare", {"welfarelist_btn1", "welfarelist_btn2", "welfarelist_btn_ry"}}};
        // Works on a local registry: a key that is already known keeps the rest of its row, and
        // only the fields set below are replaced. An unknown key starts from a default PanelRow.
        PanelRegistry reg = panel_all();
        for (const auto& entry : screenWidgets) {
            PanelRow r;
            auto known = reg.find(entry.first);
            if (known != reg.end())
                r = known->second;
            r.name = "GuideScreen";
            r.w = 600;
            r.h = 300;
            // Gives the screen its "panel_close" widget. The screen class doesn't create one, yet
            // the first test needs it as the target of level 5.
            r.btnClose = true;
            r.res = false;
            reg[entry.first] = r.screen(makePanel<GuideScreen>);
        }
        // These hooks are global function objects. The destructor sets them back to null so that
        // the next test doesn't inherit them.
        GameEvent::links.isInGame = [] { return true; };
        game::hooks.mainRoleLevel = [] { return std::optional<int>(50); };
        panels = LayerPanel::create(reg);
        scene->addChild(panels, 50);
        UISceneGame.m_LayerPanel = panels;
        // The right-bottom and right-top parts as test parts under the scene's fields.
        rb = host::Widget::create();
        // The first target covers x 1500..1600 and the second 1650..1750, so a touch on one is
        // always outside the other. The tests on swallowed touches depend on that gap.
        rb->addChild(target("imgWord", 1500, 100));
        rb->addChild(target("imageFigthState333", 1650, 100));
        scene->addChild(rb, 13);
        UISceneGame.m_rbPartUI = rb;
        game::guiding = false;
        NetClient.guideTab.clear();
    }
    ~GuideFixture() override {
        // The scene fields are cleared before the nodes are removed, so nothing can look up a part
        // that is being taken down. m_rtPartUI is set only by the derived red dot fixture but is
        // cleared here as well.
        UISceneGame.m_LayerPanel = nullptr;
        UISceneGame.m_rbPartUI = nullptr;
        UISceneGame.m_rtPartUI = nullptr;
        UISceneGame.m_layerGuide = nullptr;
        scene->removeAllChildren();
        g_screenWidgets = nullptr;
        GameEvent::links.isInGame = nullptr;
        game::hooks.mainRoleLevel = nullptr;
        game::guiding = false;
        NetClient.guideTab.clear();
    }
    // Creates the guide layer above the panels (200 against 50) and publishes it in the scene
    // field. It may be called again within a test; `layer` then names the new layer, and nodes
    // fetched from the old one must be looked up again.
    void build(const LayerGuide::GuideTable& table = LayerGuide::guideTable()) {
        layer = LayerGuide::init(table);
        scene->addChild(layer, 200);
        UISceneGame.m_layerGuide = layer;
        // The first frame runs before the event log is cleared, so later counts such as
        // backdrops() see only what the test itself caused.
        frames(1);
        events.clear();
    }
    // A server push with its body as written.
    void say(const std::string& type, const char* body) { push(type, std::string(body)); }
    // "str" carries the key twice over: the panel manager picks the row by it, and
    // GuideScreen::initView picks the widgets by it.
    void open(const std::string& key) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", key}}));
    }
    // Gives null both for a closed screen and for a missing widget. shownOn() turns that null into
    // false, so an expectation fails cleanly instead of dereferencing it.
    host::NodePtr inPanel(const std::string& key, const std::string& name) {
        auto holder = panels->getPanel(key);
        return holder ? holder->findByName(name) : nullptr;
    }
    // Goes through the node's own space, so the result holds whatever its anchor or parent's
    // position. A 100 x 50 target uses the local point (50, 25).
    static host::Vec2 centre(const host::NodePtr& w) {
        host::Size s = w->getContentSize();
        return w->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Both calls carry the same touch id, which makes them one touch. Different points give a
    // touch that starts on one widget and ends elsewhere, with no move in between.
    static void touch(host::Vec2 down, host::Vec2 up) {
        auto& t = host::TouchDispatcher::shared();
        t.touchBegan(1, down);
        t.touchEnded(1, up);
    }
    static void tapAt(host::Vec2 p) { touch(p, p); }
    // A tap on the target, then the next frame, where the guide moves on.
    void tapTarget(const host::NodePtr& w) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(w);
        tapAt(centre(w));
        frames(1);
    }
    // Needs both halves: the guide state holds this very widget, compared by pointer and not by
    // name, and the global flag is up. A rebuilt widget with the same name therefore counts as a
    // different one.
    bool shownOn(const host::NodePtr& w) const {
        return w && LayerGuide::state().guideWidget.lock() == w && game::guiding;
    }
    size_t backdrops(bool visible) const {
        size_t n = 0;
        // The default is the opposite of what is asked for, so an event without "visible" is
        // counted neither as shown nor as hidden.
        for (const auto& e : named(Notify::EVENT_HANDLE_ALL_TRANSLUCENTBG))
            n += e.get<bool>("visible", !visible) == visible;
        return n;
    }

    std::map<std::string, std::vector<std::string>> screenWidgets;
    LayerPanelPtr panels;
    host::WidgetPtr rb;
    host::NodePtr layer;
};

// Level 3 starts at once and 4 and 5 wait in the queue. A tap on the current target takes the next
// level from the front; the last target is the close button, so that tap also closes the screen.
TEST_F(GuideFixture, ThreeQueuedLevelsAreTappedThroughAndTheScreenCloseEndsTheGuide) {
    build();
    open("extend_zbzl");
    say("guide", R"({"lv":[3,4,5]})");
    EXPECT_EQ(LayerGuide::state().guideLevel, 3);
    EXPECT_EQ(LayerGuide::state().guideArray, (std::deque<int>{4, 5}));
    EXPECT_TRUE(shownOn(inPanel("extend_zbzl", "zbzl_label")));
    EXPECT_EQ(backdrops(false), 1u);
    tapTarget(inPanel("extend_zbzl", "zbzl_label"));
    EXPECT_EQ(LayerGuide::state().guideLevel, 4);
    EXPECT_TRUE(shownOn(inPanel("extend_zbzl", "zbzl_btn")));
    tapTarget(inPanel("extend_zbzl", "zbzl_btn"));
    EXPECT_EQ(LayerGuide::state().guideLevel, 5);
    auto close = inPanel("extend_zbzl", "panel_close");
    EXPECT_TRUE(shownOn(close));
    // Clears the hide event from the start, so the count below covers only what the closing tap
    // sends.
    events.clear();
    tapTarget(close);
    EXPECT_FALSE(panels->getPanel("extend_zbzl"));
    EXPECT_FALSE(LayerGuide::state().guideLevel);
    EXPECT_FALSE(game::guiding);
    EXPECT_GE(backdrops(true), 1u);
    EXPECT_FALSE(layer->getChildByName("guideHand")->isVisible());
}

TEST_F(GuideFixture, ANewLevelReplacesTheRunningOneAndAnyOpeningEndsLevelSix) {
    build();
    open("extend_Contact");
    say("guide", R"({"lv":[6,8]})");
    // A push takes a list or a single number. Here 6 runs and 8 is queued; the single 7 then
    // replaces 6 and leaves the queue alone, so the order becomes 7, 8.
    EXPECT_TRUE(shownOn(rb->getChildByName("imgWord")));
    say("guide", R"({"lv":7})");
    EXPECT_EQ(LayerGuide::state().guideLevel, 7);
    EXPECT_TRUE(shownOn(inPanel("extend_Contact", "Button10")));
    EXPECT_EQ(LayerGuide::state().guideArray, (std::deque<int>{8})) << "queued levels stay queued";
    tapTarget(inPanel("extend_Contact", "Button10"));
    EXPECT_EQ(LayerGuide::state().guideLevel, 8) << "6 is not resumed";

    // Level 6 replaced while its screen-level successor waits: the old target blocks nothing.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_END_GUIDE));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", "extend_Contact"}}));
    say("guide", R"({"lv":6})");
    say("guide", R"({"lv":7})");
    // The screen was closed just before, so level 7 has no target yet. It records the panel it
    // waits for and lets go of level 6's widget.
    EXPECT_EQ(LayerGuide::state().waitingPanel, "extend_Contact");
    EXPECT_FALSE(LayerGuide::state().guideWidget.lock());
    // Opening any screen while 6 runs ends the guide.
    say("guide", R"({"lv":6})");
    open("menu_bag");
    EXPECT_FALSE(LayerGuide::state().guideLevel);
    EXPECT_FALSE(game::guiding);
}

TEST_F(GuideFixture, AnEndWithAnotherLevelChangesNothingAndOneWithoutEndsAlways) {
    build();
    say("guide", R"({"lv":[9,12,22]})");
    EXPECT_TRUE(shownOn(rb->getChildByName("imageFigthState333")));
    // Neither push matches the running level 9: 8 is another number, and "9" is a string, which is
    // not converted.
    say("endGuide", R"({"lv":8})");
    say("endGuide", R"({"lv":"9"})");
    EXPECT_EQ(LayerGuide::state().guideLevel, 9);
    EXPECT_TRUE(game::guiding);
    say("endGuide", R"({})");
    EXPECT_FALSE(LayerGuide::state().guideLevel);
    EXPECT_TRUE(LayerGuide::state().guideArray.empty());
    EXPECT_FALSE(game::guiding);
    // Exactly one event shows that the two ignored pushes sent nothing and that only the push
    // without a level did.
    EXPECT_EQ(backdrops(true), 1u);
    // Without any guide the end still shows the backdrop again.
    events.clear();
    say("endGuide", R"({})");
    EXPECT_EQ(backdrops(true), 1u);
    // With the level: ends it.
    say("guide", R"({"lv":9})");
    say("endGuide", R"({"lv":9})");
    EXPECT_FALSE(LayerGuide::state().guideLevel);
}

TEST_F(GuideFixture, ALevelWaitsForItsScreenAndEachOpeningShowsItAgain) {
    build();
    say("guide", R"({"lv":10})");
    // The level counts as started while it waits, but the guiding flag stays down until a target
    // is really shown.
    EXPECT_EQ(LayerGuide::state().waitingPanel, "menu_bag");
    EXPECT_FALSE(game::guiding);
    frames(30); // the tenth-frame refresh finds nothing either
    EXPECT_FALSE(game::guiding);
    open("menu_bag");
    EXPECT_TRUE(shownOn(inPanel("menu_bag", "bag_cellbox1")));
    EXPECT_EQ(backdrops(false), 1u);
    // Closed without a tap: every closing ends the guide.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", "menu_bag"}}));
    EXPECT_FALSE(LayerGuide::state().guideLevel);
    // A rebuilt target is found again by the tenth-frame refresh.
    open("menu_bag");
    // The screen is already open this time, so the target is found during the push itself, without
    // another opening.
    say("guide", R"({"lv":10})");
    auto first = inPanel("menu_bag", "bag_cellbox1");
    EXPECT_TRUE(shownOn(first));
    auto parent = first->getParent();
    // `first` still owns the widget, so the guide's weak pointer doesn't expire. The refresh has
    // to notice that the widget has left the tree, not merely that it is gone.
    first->removeFromParent();
    auto rebuilt = target("bag_cellbox1", 400, 100);
    parent->addChild(rebuilt);
    // Calls the refresh directly instead of running ten frames. The new widget has the same name
    // but another place, so it must be found by name again.
    LayerGuide::updateGuidePosition();
    EXPECT_TRUE(shownOn(rebuilt));
}

TEST_F(GuideFixture, NewFunctionPushesAreParkedReplacedAndDispatchedAtTheEnd) {
    build();
    say("guide", R"({"lv":9})");
    ASSERT_TRUE(game::guiding);
    say("newfunc", R"({"func":"bag","mType":"menu"})");
    // The second push overwrites the first: slot 1 of guideTab holds a single body, kept as the
    // raw text received. Only "forge" is left to dispatch once the guide ends.
    say("newfunc", R"({"func":"forge","mType":"menu"})");
    EXPECT_TRUE(named(Notify::EVENT_OPEN_NEWFUNC).empty());
    ASSERT_EQ(NetClient.guideTab.count(1), 1u);
    EXPECT_EQ(NetClient.guideTab[1], R"({"func":"forge","mType":"menu"})");
    // This tap completes the only level, so the guide ends, the parked body goes out as one event
    // with its text under "data", and the slot is emptied.
    tapTarget(rb->getChildByName("imageFigthState333"));
    auto opened = named(Notify::EVENT_OPEN_NEWFUNC);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].get<std::string>("data"), R"({"func":"forge","mType":"menu"})");
    EXPECT_TRUE(NetClient.guideTab.empty());
    // A guide state shown before a new entry into the scene: the flag stays and parks.
    game::guiding = true;
    build();
    say("newfunc", R"({"func":"mail","mType":"menu"})");
    EXPECT_EQ(NetClient.guideTab.count(1), 1u);
}

TEST_F(GuideFixture, BadLevelsStartNothingAndUnknownQueuedLevelsAreNotKept) {
    build();
    // Covers an unknown level, a string, an object, an empty list, a missing field, a fraction and
    // a boolean. The fraction is not rounded to 9, and the boolean is not read as 1.
    for (const char* body : {R"({"lv":30})", R"({"lv":"9"})", R"({"lv":{"a":9}})", R"({"lv":[]})", R"({})",
                             R"({"lv":9.5})", R"({"lv":true})"}) {
        say("guide", body);
        EXPECT_FALSE(LayerGuide::state().guideLevel) << body;
    }
    // The valid 9 starts, while the rest of the list is filtered on arrival: 30 is not in the
    // table and "12" is not a number. The queue is therefore empty from the beginning.
    say("guide", R"({"lv":[9,30,"12"]})");
    EXPECT_TRUE(LayerGuide::state().guideArray.empty());
    tapTarget(rb->getChildByName("imageFigthState333"));
    EXPECT_FALSE(LayerGuide::state().guideLevel) << "the guide ends instead of running an unknown level";
    // Twenty frames span two rounds of the tenth-frame refresh, so a leftover level would have had
    // its chance to come back.
    frames(20);
    EXPECT_FALSE(game::guiding);
    // A level started while one runs that the table lacks: the running step goes on.
    say("guide", R"({"lv":9})");
    say("guide", R"({"lv":31})");
    EXPECT_EQ(LayerGuide::state().guideLevel, 9);
    EXPECT_TRUE(game::guiding);
}

TEST_F(GuideFixture, AForcedStepSwallowsOnlyTouchesOutsideAVisibleTarget) {
    build();
    int taps = 0;
    auto other = rb->getChildByName("imgWord");
    // Counting only Ended makes one complete tap add exactly one, so `taps` tells how many got
    // past the guide.
    std::dynamic_pointer_cast<host::Widget>(other)->addTouchEventListener(
        [&](host::Widget&, host::TouchEventType t) { taps += t == host::TouchEventType::Ended; });
    say("guide", R"({"lv":9})");
    tapAt(centre(other));
    EXPECT_EQ(taps, 0) << "swallowed by the forced step";
    // A touch that starts on the target and ends outside completes nothing.
    auto t = rb->getChildByName("imageFigthState333");
    // Beginning on the target lets the touch through, but it ends at (10, 10), far outside. The
    // step must still be running after the next frame.
    touch(centre(t), {10, 10});
    frames(1);
    EXPECT_TRUE(shownOn(t));
    // Hidden through its parent: not in place, blocks nothing, found again once it shows.
    rb->setVisible(false);
    frames(10);
    LayerGuide::updateGuidePosition();
    EXPECT_FALSE(LayerGuide::state().guideWidget.lock());
    rb->setVisible(true);
    tapAt(centre(other));
    EXPECT_EQ(taps, 1);
    // A target hidden before the level starts is not shown at all.
    say("endGuide", "{}");
    // Now the target itself is hidden, not its parent. The level is accepted but nothing is shown
    // and touches pass, until the refresh finds the target visible again.
    std::dynamic_pointer_cast<host::Widget>(t)->setVisible(false);
    say("guide", R"({"lv":9})");
    EXPECT_FALSE(game::guiding);
    tapAt(centre(other));
    EXPECT_EQ(taps, 2);
    t->setVisible(true);
    LayerGuide::updateGuidePosition();
    EXPECT_TRUE(shownOn(t));
}

TEST_F(GuideFixture, AWeakStepLetsTouchesPassAndStartsNoMask) {
    LayerGuide::GuideTable table;
    LayerGuide::GuideStep weak;
    weak.gType = LayerGuide::WEAK;
    weak.root = "m_rbPartUI";
    weak.node = "imageFigthState333";
    // The outer key is the level and the inner one the step within it, counted from 1.
    table[40][1] = weak;
    build(table);
    int taps = 0;
    auto other = std::dynamic_pointer_cast<host::Widget>(rb->getChildByName("imgWord"));
    other->addTouchEventListener(
        [&](host::Widget&, host::TouchEventType t) { taps += t == host::TouchEventType::Ended; });
    say("guide", R"({"lv":40})");
    EXPECT_TRUE(game::guiding);
    // The weak step still raises the guiding flag, but it isn't a forced one, so there is no
    // clipping node and a tap on another widget gets through.
    EXPECT_FALSE(LayerGuide::state().isComGuide);
    EXPECT_FALSE(layer->getChildByName("guideClip"));
    tapAt(centre(other));
    EXPECT_EQ(taps, 1);
}

TEST_F(GuideFixture, ArrowSidesLabelsAndTheMaskOnAHundredByFiftyTarget) {
    LayerGuide::GuideTable table;
    LayerGuide::GuideStep left;
    left.root = "m_rbPartUI";
    left.node = "imgWord";
    left.arrow = LayerGuide::LEFT;
    table[41][1] = left;
    LayerGuide::GuideStep top = left;
    top.arrow = LayerGuide::TOP;
    top.times = 0;
    top.maskoffX = 5;
    table[42][1] = top;
    // Copied from `left`, not from `top`, so the mask offset and the zero count of level 42 don't
    // carry over.
    LayerGuide::GuideStep right = left;
    right.arrow = LayerGuide::RIGHT;
    right.times = 3;
    right.offX = 7;
    table[43][1] = right;
    // The sizes must be set before the layer is built. The 20 x 10 stencil picture gives the
    // scales checked below: 100 / 20 = 5 and 50 / 10 = 5.
    pictureSizes["img_guide_arrow3"] = {60, 40};
    pictureSizes["img_guide_arrow1"] = {40, 60};
    pictureSizes["btn_com"] = {20, 10};
    build(table);
    auto t = rb->getChildByName("imgWord");
    const host::Vec2 c = centre(t);
    say("guide", R"({"lv":41})");
    auto hand = layer->getChildByName("guideHand");
    ASSERT_TRUE(hand && hand->isVisible());
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(hand->getChildByName("guideSprite"));
    ASSERT_TRUE(sprite);
    // Measures the sprite's edge in world space, so the check doesn't depend on how the hand node
    // and the sprite share the offset between them.
    auto leftEdge = [&] { return sprite->convertToWorldSpace({0, 0}).x; };
    // The target is 100 wide, so centre + 50 is its right edge, where the arrow begins. The bob
    // takes it 20 further out and back, 21 frames each way.
    EXPECT_FLOAT_EQ(leftEdge(), c.x + 50);
    frames(21); // 0.35 s: at the bob point
    EXPECT_NEAR(leftEdge(), c.x + 70, 0.5);
    frames(21);
    EXPECT_NEAR(leftEdge(), c.x + 50, 0.5);
    auto label = std::dynamic_pointer_cast<host::Text>(sprite->getChildByName("lbl_guide"));
    EXPECT_EQ(label->getString(), "点  击");
    EXPECT_EQ(label->getPosition(), (host::Vec2{40, 20}));
    // The hole: the stencil stretched over the target.
    auto clip = std::dynamic_pointer_cast<host::ClippingNode>(layer->getChildByName("guideClip"));
    ASSERT_TRUE(clip && clip->isVisible());
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getStencil()->getScaleX(), 5);
    EXPECT_FLOAT_EQ(clip->getStencil()->getScaleY(), 5);
    EXPECT_EQ(clip->getStencil()->getPosition(), c);

    say("guide", R"({"lv":42})");
    auto topEdge = [&] { return sprite->convertToWorldSpace({0, sprite->getContentSize().height}).y; };
    // Centre - 25 is the target's lower edge: the arrow hangs below it and bobs 20 downwards.
    EXPECT_NEAR(topEdge(), c.y - 25, 0.5);
    frames(21);
    EXPECT_NEAR(topEdge(), c.y - 45, 0.5);
    // Setting a count changes the text to one with a gap, and the number sits in a child label.
    // Zero leaves that label empty, while level 43 puts "3" there.
    EXPECT_EQ(label->getString(), "点击   次");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(label->getChildByName("lbl_times"))->getString(), "");
    // maskoffX shifts only the hole, by 5 to the right; the arrow's edges are checked against the
    // unshifted centre.
    EXPECT_EQ(clip->getStencil()->getPosition(), (host::Vec2{c.x + 5, c.y}));

    // Right: mirrored, its right edge at the target's left edge, plus the offset.
    say("guide", R"({"lv":43})");
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_NEAR(sprite->convertToWorldSpace({sprite->getContentSize().width, 0}).x, c.x - 50 + 7, 0.5);
    auto times = std::dynamic_pointer_cast<host::Text>(label->getChildByName("lbl_times"));
    EXPECT_EQ(times->getString(), "3");
    EXPECT_EQ(times->getPosition(),
              (host::Vec2{label->getContentSize().width / 2 + 10, label->getContentSize().height / 2}));

    // A stencil frame without art: no division by its zero size.
    say("endGuide", "{}");
    pictureSizes["btn_com"] = {0, 0};
    build(table);
    say("guide", R"({"lv":41})");
    clip = std::dynamic_pointer_cast<host::ClippingNode>(layer->getChildByName("guideClip"));
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->getStencil()->getScaleX(), 1);
}

TEST_F(GuideFixture, BubbleSizesAndPlaces) {
    LayerGuide::GuideTable table;
    LayerGuide::GuideStep s;
    s.root = "m_rbPartUI";
    s.node = "imgWord";
    s.bubble = "a";
    // The table takes a copy, so the same step can be given a longer text and stored again for
    // level 45.
    table[44][1] = s;
    s.bubble = std::string(200, 'w');
    table[45][1] = s;
    build(table);
    rb->getChildByName("imgWord")->setPosition(1500, 600);
    say("guide", R"({"lv":44})");
    auto bubble = layer->getChildByName("guideBubble");
    ASSERT_TRUE(bubble && bubble->isVisible());
    // The label keeps its 200 pixels of width; one line stays below the least height.
    auto label = bubble->getChildByName("labelBubble");
    EXPECT_EQ(label->getContentSize().width, 200);
    EXPECT_LT(label->getContentSize().height + 30, 85);
    // Width is the label's 200 plus 30. One line plus 30 stays under 85, so the least height
    // applies. The label's y of 75 is 10 below the bubble's top, the same distance as in the tall
    // case: (height + 30) - 10 = height + 20.
    EXPECT_EQ(bubble->getContentSize(), (host::Size{230, 85}));
    EXPECT_EQ(label->getPosition(), (host::Vec2{15, 75}));
    // Right of 0.8 of the width, above 0.2 of the height: right edge, hanging below the target.
    EXPECT_EQ(bubble->getAnchorPoint(), (host::Vec2{1, 1}));
    const host::Vec2 c = centre(rb->getChildByName("imgWord"));
    // With the anchor at its upper right corner, the bubble's corner sits at the middle of the
    // target's lower edge, 25 under the centre.
    EXPECT_EQ(bubble->getPosition(), (host::Vec2{c.x, c.y - 25}));
    say("guide", R"({"lv":45})");
    const host::Size ls = label->getContentSize();
    EXPECT_GT(ls.height + 30, 85);
    EXPECT_EQ(bubble->getContentSize(), (host::Size{ls.width + 30, ls.height + 30}));
    EXPECT_LE(ls.width, 200);
    EXPECT_EQ(label->getPosition(), (host::Vec2{15, ls.height + 20}));
    // Near the bottom left: left edge, standing above.
    rb->getChildByName("imgWord")->setPosition(10, 10);
    // The refresh places the bubble anew for the running level, so moving the target is enough and
    // no new push is needed.
    LayerGuide::updateGuidePosition();
    EXPECT_EQ(bubble->getAnchorPoint(), (host::Vec2{0, 0}));
}

// ---------------------------------------------------------------- gesture guide

TEST_F(GuideFixture, GestureGuideWrongGestureTimeOutAndRemoval) {
    build();
    say("showGestureGuide", R"({"slideIn":true})");
    auto gesture = layer->getChildByName("layer_gesture");
    ASSERT_TRUE(gesture);
    EXPECT_EQ(gesture->getLocalZOrder(), 30);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<host::Sprite>(gesture->getChildByName("img_gesture_arrow_left"))->isFlippedX());
    // The wrong gesture: its removal names the other one and the guide stays.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_REMOVE_GESTURE_GUIDE, {{"slideGuide", "slideOut"}}));
    EXPECT_TRUE(layer->getChildByName("layer_gesture"));
    const size_t before = sentCount();
    // A second show replaces the first with its own time-out.
    seconds(20);
    say("showGestureGuide", R"({"slideIn":true})");
    size_t layers = 0;
    for (const auto& c : layer->getChildren())
        layers += c && c->getName() == "layer_gesture";
    EXPECT_EQ(layers, 1u);
    seconds(15);
    EXPECT_TRUE(layer->getChildByName("layer_gesture")) << "the first time-out went with its layer";
    seconds(15.5);
    EXPECT_FALSE(layer->getChildByName("layer_gesture"));
    auto modes = named(Notify::EVENT_SWITCH_UI_MODE);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].get<int>("mode"), Const::UI_COMPLETE);
    EXPECT_EQ(lastScript(),
              (std::pair<std::string, nlohmann::json>{"map.kingjia.onDoneGuide", {{"guideType", "slideIn"}}}));
    // The count was taken before the second show, so one message covers the replacement and the
    // time-out together.
    EXPECT_EQ(sentCount(), before + 1) << "the replaced show reports nothing, the time-out once";
    // Nothing shown: a removal sends nothing.
    const size_t sent = sentCount();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_REMOVE_GESTURE_GUIDE, {{"slideGuide", "slideIn"}}));
    EXPECT_EQ(sentCount(), sent);
    // The push without slideGuide removes whichever is shown.
    say("showGestureGuide", R"({"slideIn":false})");
    say("removeGestureGuide", "{}");
    EXPECT_FALSE(layer->getChildByName("layer_gesture"));
    EXPECT_EQ(lastScript(),
              (std::pair<std::string, nlohmann::json>{"map.kingjia.onDoneGuide", {{"guideType", "slideOut"}}}));
    EXPECT_EQ(LayerGuide::state().slideGuide, "slideOut");
}

TEST_F(GuideFixture, GestureHandsTravelTowardsTheCentreForSlideIn) {
    build();
    say("showGestureGuide", R"({"slideIn":true})");
    auto gesture = layer->getChildByName("layer_gesture");
    auto left = gesture->getChildByName("img_gesture_hand_left");
    auto right = gesture->getChildByName("img_gesture_hand_right");
    const host::Size s = layer->getContentSize();
    // Both hands start 280 from the middle and 50 below it. In 0.8 s they travel 200 inwards, to
    // 80, and then grow to 1.3 times their size. The right hand is mirrored by a negative scale,
    // so it has to grow to -1.3 to stay mirrored.
    EXPECT_EQ(left->getPosition(), (host::Vec2{s.width / 2 - 280, s.height / 2 - 50}));
    EXPECT_EQ(right->getPosition(), (host::Vec2{s.width / 2 + 280, s.height / 2 - 50}));
    EXPECT_FLOAT_EQ(right->getScaleX(), -1);
    seconds(0.8);
    EXPECT_NEAR(left->getPosition().x, s.width / 2 - 80, 1);
    EXPECT_NEAR(right->getPosition().x, s.width / 2 + 80, 1);
    seconds(0.35);
    EXPECT_NEAR(left->getScaleX(), 1.3, 0.01);
    EXPECT_NEAR(right->getScaleX(), -1.3, 0.01);
}

// ---------------------------------------------------------------- red dots

class RedDotFixture : public GuideFixture {
protected:
    // The two buttons are named after the screens they belong to. The part is put into its scene
    // field before UIRedDot::init, and no guide layer is built because these tests don't need one.
    RedDotFixture() {
        rt = host::Widget::create();
        rt->addChild(target("extend_welfare", 1500, 900));
        rt->addChild(target("extend_activity", 1650, 900));
        scene->addChild(rt, 19);
        UISceneGame.m_rtPartUI = rt;
        UIRedDot::init(scene);
    }
    // The push carries the red dot id under "lv". The index is stored along with the id, as in
    // {1012, 1}.
    void dot(int id, bool visible, int index = 1) {
        push("redPoint", nlohmann::json{{"lv", id}, {"visible", visible}, {"index", index}});
    }
    static size_t dots(const host::NodePtr& w) {
        size_t n = 0;
        // Goes through the whole subtree, so a dot nested deeper is counted too and a second one
        // can't hide there.
        w->walk([&](host::Node& c) {
            n += c.getName() == "redPoint";
            return true;
        });
        return n;
    }
    host::WidgetPtr rt;
};

TEST_F(RedDotFixture, TwoIdsShareOneDotThatGoesWithTheLastOfThem) {
    open("extend_welfare");
    // Both ids mark the same entry button but different buttons inside the screen: 1031 the first,
    // 1032 the second. The shared dot must survive until both are off, while the inner ones go
    // separately.
    dot(1031, true);
    dot(1032, true);
    auto welfare = rt->getChildByName("extend_welfare");
    EXPECT_EQ(dots(welfare), 1u);
    EXPECT_EQ(dots(inPanel("extend_welfare", "welfarelist_btn1")), 1u);
    EXPECT_TRUE(inPanel("extend_welfare", "welfarelist_btn1")->getChildByName("img_bln"));
    EXPECT_EQ(dots(inPanel("extend_welfare", "welfarelist_btn2")), 1u);
    dot(1031, false);
    EXPECT_EQ(dots(welfare), 1u);
    EXPECT_EQ(dots(inPanel("extend_welfare", "welfarelist_btn1")), 0u);
    EXPECT_FALSE(inPanel("extend_welfare", "welfarelist_btn1")->getChildByName("img_bln"));
    EXPECT_EQ(dots(inPanel("extend_welfare", "welfarelist_btn2")), 1u);
    dot(1032, false);
    EXPECT_EQ(dots(welfare), 0u);
    EXPECT_FALSE(inPanel("extend_welfare", "welfarelist_btn2")->getChildByName("img_bln"));
    EXPECT_TRUE(UIRedDot::state().redDotGuides.empty());
    // The panel's key stays in the map with an empty list; at() would throw if the entry had been
    // erased.
    EXPECT_TRUE(UIRedDot::state().panelRedParams.at("extend_welfare").empty());
}

TEST_F(RedDotFixture, AClosedScreensMarkIsDrawnAtEveryOpeningUntilSwitchedOff) {
    dot(1012, true);
    EXPECT_EQ(UIRedDot::state().panelRedParams.at("extend_activity"), (std::vector<UIRedDot::RedParam>{{1012, 1}}));
    // The second round shows that an opening only reads the record and doesn't use it up.
    for (int i = 0; i < 2; ++i) {
        open("extend_activity");
        EXPECT_EQ(dots(inPanel("extend_activity", "paylist_btn1")), 1u) << i;
        EXPECT_EQ(dots(inPanel("extend_activity", "paylist_btn2")), 0u);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", "extend_activity"}}));
        EXPECT_FALSE(panels->getPanel("extend_activity"));
    }
    // Switched off while closed: only the record goes.
    dot(1012, false);
    open("extend_activity");
    EXPECT_EQ(dots(inPanel("extend_activity", "paylist_btn1")), 0u);
}

TEST_F(RedDotFixture, RepeatedSwitchesUnknownIdsAndAnExistingDotChangeNothing) {
    auto welfare = rt->getChildByName("extend_welfare");
    dot(1031, true, 1);
    // The id is already on, so this push is dropped whole: the stored index stays 1 and doesn't
    // become 3.
    dot(1031, true, 3);
    EXPECT_EQ(UIRedDot::state().redDotGuides, (std::vector<int>{1031}));
    EXPECT_EQ(dots(welfare), 1u);
    EXPECT_EQ(*welfare->getUser<std::vector<UIRedDot::RedParam>>(UIRedDot::kRedParams),
              (std::vector<UIRedDot::RedParam>{{1031, 1}}));
    // 1032 was never switched on, so switching it off must not take away the dot that 1031 still
    // holds.
    dot(1032, false);
    EXPECT_EQ(dots(welfare), 1u);
    for (int id : {8, 2022, 2051, 2071, -1})
        dot(id, true);
    // The id comes as a string here and is ignored like the unknown ones, not converted.
    push("redPoint", nlohmann::json{{"lv", "1041"}, {"visible", true}});
    EXPECT_EQ(UIRedDot::state().redDotGuides, (std::vector<int>{1031}));
    dot(1031, false);
    dot(1031, false);
    EXPECT_EQ(dots(welfare), 0u);
    // A widget with a dot of its own (deeper in its tree) gets no second one.
    auto activity = rt->getChildByName("extend_activity");
    auto inner = host::Widget::create();
    activity->addChild(inner);
    auto own = host::Widget::create();
    own->setName("redPoint");
    inner->addChild(own);
    dot(1011, true);
    EXPECT_EQ(dots(activity), 1u);
}

TEST_F(RedDotFixture, TheDotSitsAtTheTopRightAndMainButtonsMoveIt) {
    auto plain = target("any", 0, 0);
    UIRedDot::addRedPointToTarget(plain);
    ASSERT_TRUE(plain->getChildByName("redPoint"));
    // On a 100 x 50 widget the dot lies 40 in from the right edge and 20 under the top.
    // btn_control_func moves it by -7, -2 to (53, 28), and btn_vip puts it at the left edge at the
    // same height.
    EXPECT_EQ(plain->getChildByName("redPoint")->getPosition(), (host::Vec2{60, 30}));
    auto control = target("btn_control_func", 0, 0);
    UIRedDot::addRedPointToTarget(control);
    EXPECT_EQ(control->getChildByName("redPoint")->getPosition(), (host::Vec2{53, 28}));
    auto vip = target("btn_vip", 0, 0);
    UIRedDot::addRedPointToTarget(vip);
    EXPECT_EQ(vip->getChildByName("redPoint")->getPosition(), (host::Vec2{0, 30}));
    // A null target is accepted and does nothing; the check is that the call returns.
    UIRedDot::addRedPointToTarget(nullptr);
}

} // namespace layer_guide_test

/*
 * Drives the timer, effect, edit box and touch helpers of util through a simulated scene. Time
 * passes only when a test calls frames() or seconds(), at 60 frames per second, which lets the
 * tests stop one frame before a deadline and then step over it. Touches go through the shared
 * TouchDispatcher, and the results are read from counters, node state or the recorded events.
 * Several tests also remove a node and let time run on, to show that a pending callback goes with
 * its node.
 */
#include "UtilWidgetFixture.h"

#include "app/util/Effects.h"
#include "app/util/ItemGesture.h"
#include "app/util/WidgetBuilders.h"
#include "host/Button.h"
#include "host/Sprite.h"

namespace util_timers_gestures_test {

using utiltest::UtilWidgetFixture;

struct Timers : UtilWidgetFixture {};

TEST_F(Timers, SetCountDownCountsOnTheTitleThenCallsBack) {
    auto b = host::Button::create();
    scene->addChild(b);
    b->setTouchEnabled(true);
    int calls = 0;
    util::setCountDown(b, 3, 1, [&](host::Button&) { ++calls; });
    std::vector<std::string> titles;
    for (int s = 0; s < 3; ++s) {
        // The readings fall on frames 1, 61 and 121, just inside each second, where the title
        // shows 3, 2 and 1.
        frames(s == 0 ? 1 : 60);
        titles.push_back(b->getTitleText());
        EXPECT_FALSE(b->isTouchEnabled());
        EXPECT_FALSE(b->isBright());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(calls, 0);
    frames(58); // 179 frames: just short of 3 s
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_TRUE(b->isBright());
    // Another full period shows that the callback is not repeated.
    seconds(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, RunCountDownFollowsTheWallClockAndStopsWithItsWidget) {
    auto w = host::Node::create();
    scene->addChild(w);
    std::vector<int64_t> seen;
    // A count of 0 still reports once, with 0, and then stops: two seconds bring no second call.
    util::runCountDown(w, 0, [&](host::Node&, int64_t left) { seen.push_back(left); });
    seconds(2);
    EXPECT_EQ(seen, std::vector<int64_t>{0});

    seen.clear();
    util::runCountDown(w, 5, [&](host::Node&, int64_t left) { seen.push_back(left); });
    frames(1);
    // Only the wall clock jumps, not the frame time. After one more second 5 - 3 - 1 leaves 1, and
    // the range up to 2 allows for rounding to whole seconds.
    host::Clock::setWallSeconds(host::Clock::wallSeconds() + 3); // came back from the background
    seconds(1);
    // Without the wall-clock correction the second tick would say 4.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], 5);
    EXPECT_GE(seen[1], 1);
    EXPECT_LE(seen[1], 2);
    w->removeFromParent(true);
    seconds(5);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Timers, PerformWithIntervalRunsTotalMinusOneTimes) {
    for (int total : {1, 3}) {
        int ticks = 0, ends = 0;
        util::performWithInterval([&] { ++ticks; }, [&] { ++ends; }, total, 0.5);
        // 29 frames are one short of the 0.5 s interval, so neither callback may have run yet.
        frames(29);
        EXPECT_EQ(ticks + ends, 0);
        // The end callback takes the place of the last tick: total 3 ticks at 0.5 and 1.0 s and
        // ends at 1.5 s, while total 1 goes straight to the end. The extra second would reveal
        // surplus calls.
        seconds(0.5 * total + 1);
        EXPECT_EQ(ticks, total - 1);
        EXPECT_EQ(ends, 1);
    }
    int ticks = 0;
    // The end callback may be null. The returned id cancels the series, so the count stays at the
    // 2 ticks of the first two seconds.
    auto id = util::performWithInterval([&] { ++ticks; }, nullptr, 10, 1);
    seconds(2);
    host::Director::getInstance().getScheduler().cancel(id);
    seconds(5);
    EXPECT_EQ(ticks, 2);
}

TEST_F(Timers, DelayedCallIsDroppedWithItsNode) {
    auto n = host::Node::create();
    scene->addChild(n);
    int calls = 0;
    // Without a delay the call comes on the 12th frame, which is 0.2 s.
    util::runDelayCallfunc(n, std::nullopt, [&] { ++calls; });
    frames(11);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    util::runDelayCallfunc(n, 1.0, [&] { ++calls; });
    n->removeFromParent(true);
    seconds(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, HaloIsOneChildThatPulses) {
    auto b = host::Button::create();
    b->setContentSize({100, 40});
    scene->addChild(b);
    util::addHaloToButton(b, "btn_halo");
    // A second call must not stack a second halo: the button keeps one child, now at the new
    // position, with a single pulse action.
    util::addHaloToButton(b, "btn_halo", host::Vec2{5, 6}, 80);
    ASSERT_EQ(b->getChildrenCount(), 1u);
    auto halo = std::dynamic_pointer_cast<host::ImageView>(b->getChildByName("img_bln"));
    ASSERT_TRUE(halo);
    EXPECT_EQ(halo->getPosition(), (host::Vec2{5, 6}));
    EXPECT_TRUE(halo->isScale9Enabled());
    EXPECT_EQ(halo->getNumberOfRunningActions(), 1u);
    // One pulse lasts a second: opacity falls to 0 in the first half and is back at 255 after the
    // second.
    seconds(0.5);
    EXPECT_EQ(halo->getOpacity(), 0);
    seconds(0.5);
    EXPECT_EQ(halo->getOpacity(), 255);
    util::removeHaloFromButton(b);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(Timers, RunEffectPlaysOnceThenGoes) {
    std::vector<std::string> shown;
    int onceCalls = 0;
    util::RunEffectParams p;
    p.resPath = "fx/a";
    p.startRes = 1;
    p.endRes = 3;
    p.parent = scene;
    p.delay = 0.5f;
    p.once = true;
    p.onceCallBack = [&] { ++onceCalls; };
    auto s = util::runEffect(p);
    for (int i = 0; i < 3; ++i) {
        frames(i == 0 ? 1 : 30);
        // The sprite is already gone on the third reading, so its picture may not be recorded
        // then. The readings are at frames 1, 31 and 61, and the 0.5 s delay changes the picture
        // every 30 frames.
        if (!s->isReleased())
            shown.push_back(s->getPictureName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"fx/a1.png", "fx/a2.png"}));
    EXPECT_TRUE(s->isReleased()); // removed right after frame 3 was set
    EXPECT_EQ(onceCalls, 1);
}

TEST_F(Timers, EffectsAndIcons) {
    auto parent = host::Node::create();
    parent->setContentSize({100, 60});
    scene->addChild(parent);
    auto a = util::addEffect(parent, "effect", std::nullopt, 5);
    // The name identifies the effect, so this call returns the existing sprite. The missing y
    // falls back to the middle of the parent, 60 / 2 = 30, while x takes the given 10.
    auto b = util::addEffect(parent, "effect", std::nullopt, 6, util::OptionalPos{10.f, std::nullopt});
    EXPECT_EQ(a, b);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(b->getPosition(), (host::Vec2{10, 30}));
    EXPECT_EQ(util::addEffect(parent, "effect", std::nullopt, std::nullopt), nullptr);
    util::removeEffect(parent, "effect");
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    addItem(2001, "药", 55);
    // An id without configuration gets the fallback picture; 2001 gets the picture number 55 from
    // its configuration.
    EXPECT_EQ(util::createItemIconSprite(999)->getPictureName(), "pic/item/10000000.png");
    EXPECT_EQ(util::createItemIconSprite(2001, std::string("item"))->getPictureName(), "pic/item/55.png");

    // Both ends count, so 2 to 7 gives six names, with the number padded to five digits.
    auto list = util::getFilelist("wing/3", 2, 7, 5);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.front(), "wing/3/00002.png");
    EXPECT_EQ(list.back(), "wing/3/00007.png");

    EXPECT_TRUE(util::useItemOpen(28000013));
    EXPECT_FALSE(util::useItemOpen(28000015));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields, (nlohmann::json{{"str", "panel_quickAddEquip"}, {"value", 15}, {"id", 28000013}}));
}

TEST_F(Timers, CustomEditBoxClearsAndDeliversOnce) {
    auto parent = host::Widget::create();
    parent->setContentSize({200, 40});
    scene->addChild(parent);
    util::FillEditBoxParams p;
    p.parent = parent;
    // Without a label to bind no box is built, so the caller must handle null.
    EXPECT_EQ(util::newCustomEditBox(p), nullptr);
    p.bindLabel = host::Text::create("old", "", 20);
    std::vector<std::string> got;
    p.endCallFunc = [&](const std::string& t) { got.push_back(t); };
    auto box = util::newCustomEditBox(p);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getName(), "numInput");
    EXPECT_EQ(p.bindLabel->getString(), "");
    EXPECT_EQ(box->getContentSize().width, 200);
    box->openKeyboard();
    // Return on an empty box delivers nothing. After real input the text is delivered once and the
    // box is emptied for the next opening.
    host::keyboard::pressReturn();
    EXPECT_TRUE(got.empty());
    box->openKeyboard();
    host::keyboard::type("hello");
    host::keyboard::pressReturn();
    EXPECT_EQ(got, std::vector<std::string>{"hello"});
    EXPECT_EQ(box->getText(), "");
}

// A slot in the scene with both click listeners attached. Singles and doubles are counted apart,
// because a single tap is reported only after the wait for a second one has run out.
struct Gestures : UtilWidgetFixture {
    Gestures() {
        slot = host::Widget::create();
        slot->setContentSize({80, 80});
        slot->setPosition(100, 100);
        slot->setTouchEnabled(true);
        scene->addChild(slot);
        util::addMutilClickListener(
            slot, [this](host::Widget&) { ++singles; }, [this](host::Widget&) { ++doubles; });
    }
    void tap(host::Vec2 p = {120, 120}) {
        auto& t = host::TouchDispatcher::shared();
        t.touchBegan(1, p);
        t.touchEnded(1, p);
    }
    // One move straight to the end point, so the distance between from and to is what the drag
    // threshold sees.
    void drag(host::Vec2 from, host::Vec2 to) {
        auto& t = host::TouchDispatcher::shared();
        t.touchBegan(1, from);
        t.touchMoved(1, to);
        t.touchEnded(1, to);
    }
    host::WidgetPtr slot;
    int singles = 0, doubles = 0;
};

TEST_F(Gestures, DoubleTapWithinAQuarterSecond) {
    tap();
    // 0.2 s is within the window and makes a double tap, which also swallows the single; the 0.3 s
    // below is too long and yields two singles.
    seconds(0.2);
    tap();
    seconds(1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 0);

    tap();
    seconds(0.3);
    tap();
    seconds(1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 2);
}

TEST_F(Gestures, DragThresholdAndDragCancelsAPendingTap) {
    drag({110, 110}, {160, 110}); // 50 px: a tap
    seconds(1);
    EXPECT_EQ(singles, 1);
    tap();
    // Three frames are 0.05 s, so the first tap is still waiting when the drag begins.
    frames(3);
    drag({110, 110}, {161, 110}); // 51 px: a drag, which also cancels the tap
    seconds(1);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(doubles, 0);
}

TEST_F(Gestures, SingleTapTimerOfAReleasedSlotCallsNothing) {
    tap();
    slot->removeFromParent(true);
    seconds(1);
    EXPECT_EQ(singles, 0);
}

TEST_F(Gestures, DropRules) {
    auto layer = host::Node::create();
    scene->addChild(layer);
    auto avatar = host::Node::create(), bag = host::Node::create();
    avatar->setContentSize({300, 300});
    // The character panel spans x 400 to 700 and the bag 500 to 800, both up to y 300. So 550 lies
    // in both, 750 in the bag alone, and y 900 outside both.
    avatar->setPosition(400, 0);
    bag->setContentSize({300, 300});
    bag->setPosition(500, 0);
    scene->addChild(avatar);
    scene->addChild(bag);
    std::vector<std::string> calls;
    auto& s = util::services();
    s.touchLayer = [layer] { return layer; };
    s.getPanel = [&](const std::string& k) -> host::NodePtr {
        return k == "extend_Avatarnew" ? avatar : k == "menu_bag" ? bag : nullptr;
    };
    s.getItemCfgIdByPos = [](int) { return std::optional<int32_t>(3001); };
    s.getNetItem = [](int pos) { return std::optional<util::OwnedItem>(util::OwnedItem{3001, 5, pos}); };
    s.BagUseItem = [&](int pos, int32_t type, std::optional<int32_t> n) {
        calls.push_back("use " + std::to_string(pos) + " " + std::to_string(type) + " " +
                        (n ? std::to_string(*n) : "-"));
    };
    s.changeItemPosTo = [&](int pos, const std::string& t) {
        calls.push_back("move " + std::to_string(pos) + " " + t);
    };

    slot->setUserValue(util::kItemIconKey, util::ItemIconRecord{12, Const::ICONTYPE::BAG, nullptr});
    // The touch is sent step by step here, because the dragged sprite exists only between the
    // first move past the threshold and the release.
    host::TouchDispatcher::shared().touchBegan(1, {110, 110});
    host::TouchDispatcher::shared().touchMoved(1, {300, 110});
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto sprite = layer->getChildren()[0];
    EXPECT_EQ(sprite->getName(), "item");
    EXPECT_EQ(sprite->getScale(), 2);
    EXPECT_EQ(sprite->getPosition(), (host::Vec2{300, 110}));
    host::TouchDispatcher::shared().touchMoved(1, {550, 110}); // the overlap of character and bag
    host::TouchDispatcher::shared().touchEnded(1, {550, 110});
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // In the overlap the character wins over the bag, so the item is used; the dash shows that no
    // count was passed.
    EXPECT_EQ(calls, std::vector<std::string>{"use 12 3001 -"});

    calls.clear();
    drag({110, 110}, {750, 110}); // bag only: a bag item stays
    EXPECT_TRUE(calls.empty());
    // The same drop does act for an item from the depot: it is moved to the bag.
    slot->setUserValue(util::kItemIconKey, util::ItemIconRecord{1005, Const::ICONTYPE::DEPOT, nullptr});
    drag({110, 110}, {750, 110});
    EXPECT_EQ(calls, std::vector<std::string>{"move 1005 bag"});

    slot->setUserValue(util::kItemIconKey, util::ItemIconRecord{12, Const::ICONTYPE::BAG, nullptr});
    events.clear();
    // A drop outside both panels opens the throw dialog by an event that carries the item's
    // position.
    drag({110, 110}, {110, 900});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields["str"], "extend_throwsplit");
    EXPECT_EQ(events[0].fields["item"]["windowType"], 1);
    EXPECT_EQ(events[0].fields["item"]["itemPos"], 12);
}

TEST_F(Gestures, LongPressEverySecondWhileHeld) {
    auto w = host::Widget::create();
    w->setContentSize({50, 50});
    w->setTouchEnabled(true);
    scene->addChild(w);
    int calls = 0;
    util::addLongClickListener(w, [&] { ++calls; });
    host::TouchDispatcher::shared().touchBegan(2, {10, 10});
    // Sliding off the 50 px widget does not end the press. Calls come at 1, 2 and 3 s of the 3.5 s
    // hold, and none follow the release.
    host::TouchDispatcher::shared().touchMoved(2, {400, 10});
    seconds(3.5);
    host::TouchDispatcher::shared().touchEnded(2, {400, 10});
    seconds(3);
    EXPECT_EQ(calls, 3);
}

} // namespace util_timers_gestures_test

/*
 * Covers three widgets: a ring menu turned by dragging, a number that rolls digit by digit to its
 * new value, and a view that stores data and reports reloads. The ring settles on the nearest
 * allowed slot after a release and then reports its front item. The rolling number keeps its
 * digits in state shared by all calls, so a new value has to cut off a running roll before
 * starting its own. Time is advanced by hand, which makes the moment of each end callback exact.
 */
#include "UtilWidgetFixture.h"

#include "app/ui/UIRecycleView.h"
#include "app/ui/UIRotateMenu.h"
#include "app/ui/UIScrollFight.h"

#include <numbers>

namespace ui_carousel_test {

class UICarouselTest : public utiltest::UtilWidgetFixture {
protected:
    // The ring takes its centre (960, 540) from this size, and the drag distances below are
    // fractions of its width of 1920.
    UICarouselTest() { host::Layer::setDefaultSize({1920, 1080}); }
    UIRotateMenuPtr ring(int n) {
        auto menu = UIRotateMenu::create();
        scene->addChild(menu);
        for (int i = 0; i < n; ++i) {
            auto item = host::Node::create();
            menu->addChild(item);
            // Each call is told the final number of items, not the number added so far;
            // updatePosition then places them once the ring is complete.
            menu->addMenuItem(item, static_cast<size_t>(n), true);
        }
        menu->updatePosition();
        return menu;
    }
    static host::TouchDispatcher& touch() { return host::TouchDispatcher::shared(); }
};

TEST_F(UICarouselTest, FourItemsStandAtTheFrontAndTheBackOfTheRing) {
    auto menu = ring(4);
    EXPECT_DOUBLE_EQ(menu->getUnitAngle(), std::numbers::pi / 2);
    // Indices count from 1, so 4 is items[3]; an empty ring answers 0.
    EXPECT_EQ(menu->getCurrentItemIndex(), 4);
    const auto& items = menu->getItems();
    EXPECT_EQ(menu->getCurrentItem(), items[3]);
    EXPECT_NEAR(items[3]->getPositionX(), 960, 1e-3);
    // Front and back lie 135 below and above the centre at 540: 405 and 675.
    EXPECT_NEAR(items[3]->getPositionY(), 405, 1e-3);
    EXPECT_EQ(items[3]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(items[3]->getScale(), 1);
    EXPECT_EQ(items[3]->getLocalZOrder(), 4);
    EXPECT_NEAR(items[1]->getPositionX(), 960, 1e-3);
    EXPECT_NEAR(items[1]->getPositionY(), 675, 1e-3);
    EXPECT_EQ(items[1]->getOpacity(), 129);
    EXPECT_FLOAT_EQ(items[1]->getScale(), 0.5f);
    EXPECT_EQ(items[1]->getLocalZOrder(), 2);

    // A positive offset lowers the index, 4 to 3. An offset of -2 then leads from 3 to 5, which
    // wraps to 1.
    menu->changeCurItem(1, true);
    EXPECT_EQ(menu->getCurrentItemIndex(), 3);
    menu->changeCurItem(-2, true);
    EXPECT_EQ(menu->getCurrentItemIndex(), 1);

    auto empty = UIRotateMenu::create();
    EXPECT_EQ(empty->getCurrentItem(), nullptr);
    EXPECT_EQ(empty->getCurrentItemIndex(), 0);
    empty->changeCurItem(1); // nothing to turn, nothing divided by zero
    empty->rectify(true);
    EXPECT_EQ(empty->getAngle(), 0);
}

TEST_F(UICarouselTest, ADragOfAThirdOfASlotGoesOnAndAShorterOneSpringsBack) {
    auto menu = ring(4);
    std::vector<int> settled;
    menu->addActionEndAnime([&](const std::vector<host::NodePtr>&, int front) { settled.push_back(front); });
    auto drag = [&](float dx) {
        touch().touchBegan(1, {500, 500});
        touch().touchMoved(1, {500 + dx / 2, 500});
        touch().touchMoved(1, {500 + dx, 500});
        touch().touchEnded(1, {500 + dx, 500});
    };
    // A slot is 960 pixels of dragging. 480 is over a third of it and goes on to the next slot;
    // the 240 further down is under the 320 needed and springs back.
    drag(1920.0f / 4); // half a slot
    // The angle holds its final value right after the release, while the items take the following
    // 0.3 seconds to get there.
    EXPECT_DOUBLE_EQ(menu->getAngle(), std::numbers::pi / 2);
    seconds(0.3);
    EXPECT_EQ(settled, (std::vector<int>{3}));
    drag(1920.0f / 8); // a quarter of a slot
    EXPECT_DOUBLE_EQ(menu->getAngle(), std::numbers::pi / 2);
    seconds(0.3);
    EXPECT_EQ(settled.back(), 3);
    const auto& front = menu->getItems()[2];
    EXPECT_NEAR(front->getPositionY(), 405, 1e-3);
    EXPECT_EQ(front->getOpacity(), 255);
    drag(-1920.0f / 4);
    seconds(0.3);
    EXPECT_EQ(settled.back(), 4);
    // A tap without a move leaves the ring where it is.
    touch().touchBegan(1, {500, 500});
    touch().touchEnded(1, {500, 500});
    seconds(0.3);
    // One report for each of the three drags, including the one that sprang back, and none for the
    // tap.
    EXPECT_EQ(settled.size(), 3u);
}

class UIScrollFightTest : public utiltest::UtilWidgetFixture {
protected:
    // Reads the visible front digits from left to right, each taken from the end of its picture
    // name.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& s : UIScrollFight::state().front)
            if (s->isVisible())
                out.push_back(s->getPictureName().substr(std::string("img_power_").size()));
        return out;
    }
    std::vector<int64_t> ends;
    host::WidgetPtr make() {
        auto w = UIScrollFight::initWidget([this](int64_t total) { ends.push_back(total); });
        scene->addChild(w);
        return w;
    }
};

TEST_F(UIScrollFightTest, DigitsAndTheSequencesAPositionPasses) {
    EXPECT_EQ(UIScrollFight::IntToStringTab(0), (std::vector<int>{0}));
    EXPECT_EQ(UIScrollFight::IntToStringTab(-305), (std::vector<int>{3, 0, 5}));
    // The smallest value has no positive counterpart in 64 bits, yet all 19 of its digits come
    // out.
    EXPECT_EQ(UIScrollFight::IntToStringTab(INT64_MIN).size(), 19u);
    // The sequence leaves out the start, includes the end and counts upwards, passing from 9 to 0
    // where needed.
    EXPECT_EQ(UIScrollFight::ScrollAToB(2, 5), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(UIScrollFight::ScrollAToB(8, 1), (std::vector<int>{9, 0, 1}));
    EXPECT_EQ(UIScrollFight::ScrollAToB(9, 0), (std::vector<int>{0}));
    EXPECT_TRUE(UIScrollFight::ScrollAToB(4, 4).empty());
}

TEST_F(UIScrollFightTest, ARiseRollsFromTheLastPositionLeftwardsAndEndsOnce) {
    auto w = make();
    auto strip = w->getChildByName("hide_layer");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getContentSize(), (host::Size{300, 30}));
    EXPECT_EQ(UIScrollFight::state().back[0]->getPosition(), (host::Vec2{15, -35}));
    // The arguments are the change and the old value: 95 + 10 = 105. The old value gets a leading
    // zero to match the three digits of the new one.
    UIScrollFight::AddNewFight(w, 10, 95);
    EXPECT_EQ(shown(), (std::vector<std::string>{"0", "9", "5"}));
    EXPECT_TRUE(UIScrollFight::state().running);
    seconds(0.1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"0", "0", "5"})) << "position 2 rolled from 9 to 0";
    seconds(0.1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"1", "0", "5"}));
    EXPECT_EQ(ends, (std::vector<int64_t>{105}));
    EXPECT_FALSE(UIScrollFight::state().running);
    EXPECT_EQ(UIScrollFight::state().front[1]->getPositionY(), 0) << "each step drops back";

    UIScrollFight::AddNewFight(w, 0, 42);
    EXPECT_EQ(ends, (std::vector<int64_t>{105, 42})) << "nothing to roll: ended at once";
}

TEST_F(UIScrollFightTest, ANewValueCutsTheRunningRollShortWithoutItsEnd) {
    auto w = make();
    // After 0.1 seconds this roll is still under way, and its total of 1000 must never show up in
    // ends.
    UIScrollFight::AddNewFight(w, 900, 100); // 100 -> 1000: four positions
    seconds(0.1);
    UIScrollFight::AddNewFight(w, 1, 7);
    EXPECT_EQ(UIScrollFight::state().front[0]->getPositionX(), 24) << "the reset places digits 24 apart";
    seconds(1);
    EXPECT_EQ(ends, (std::vector<int64_t>{8}));
    // A drop keeps both lists aligned by place value.
    UIScrollFight::AddNewFight(w, -5, 12);
    EXPECT_EQ(shown(), (std::vector<std::string>{"1", "2"}));
    seconds(2);
    EXPECT_EQ(shown(), (std::vector<std::string>{"0", "7"}));
    EXPECT_EQ(ends.back(), 7);
}

TEST_F(UICarouselTest, TheRecycleViewKeepsItsDataAndCallsItsCallbackOnEachReload) {
    auto view = UIRecycleView::create();
    EXPECT_EQ(view->getContentSize(), (host::Size{100, 100}));
    int calls = 0;
    view->reloadData({{"a", 1}});
    // Set after the first reload, so that one goes uncounted. The null that follows does not clear
    // it, and the second reload makes the count 1.
    view->setUpdateCellCallback([&] { ++calls; });
    view->setUpdateCellCallback(nullptr); // not a function: ignored
    view->reloadData({{"b", 2}});
    EXPECT_EQ(calls, 1);
    // A reload replaces the data as a whole: nothing of "a" is left.
    EXPECT_EQ(view->getData(), (nlohmann::json{{"b", 2}}));
    EXPECT_EQ(UIRecycleView::create({300, 40})->getContentSize(), (host::Size{300, 40}));
}

} // namespace ui_carousel_test

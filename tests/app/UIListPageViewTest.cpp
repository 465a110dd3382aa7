/*
 * Drives two widgets that build just part of their data: UIList, which keeps a sliding window of
 * rows inside a host list view, and UIAsyncPageView, which builds pages around the current one.
 * Each fixture puts its widget on the scene and records callbacks in vectors, so tests can tell
 * which entries were filled, selected or turned to, and in what order. Entry indexes start at 1 in
 * both, while positions of rows and built pages start at 0. Page turns are animated, so frames
 * must run before their result is checked.
 */
#include "UtilWidgetFixture.h"

#include "app/ui/UIAsyncPageView.h"
#include "app/ui/UIList.h"
#include "host/ImageView.h"
#include "host/Layout.h"

namespace ui_list_page_view_test {

class UIListTest : public utiltest::UtilWidgetFixture {
protected:
    // The list gets one item before any UIList is made, because that item is the model for the
    // rows; a list without items leaves UIList unconfigured. Its img_selected child is the mark
    // that selection shows and hides.
    UIListTest() {
        list = host::ListView::create();
        list->setContentSize({400, 300});
        scene->addChild(list);
        auto model = host::Layout::create();
        model->setContentSize({100, 30});
        auto mark = host::ImageView::create();
        mark->setName("img_selected");
        model->addChild(mark);
        list->pushBackCustomItem(model);
    }
    // Entry i is the text "e" plus i, so a value read back from an item tells its 1-based index.
    static nlohmann::json entries(int n) {
        nlohmann::json d = nlohmann::json::array();
        for (int i = 1; i <= n; ++i)
            d.push_back("e" + std::to_string(i));
        return d;
    }
    // The callbacks store into this fixture: fills by entry index, selections by item name. Clear
    // updated before an action to see just the fills it causes.
    UIList make(int64_t repeatY, int n, int64_t repeatX = 1) {
        UIList::Params p;
        p.list = list;
        p.repeatY = repeatY;
        p.repeatX = repeatX;
        p.data = entries(n);
        p.updateItemfunc = [this](host::Widget& item) { updated.push_back(UIList::indexOf(item)); };
        p.selectItemfunc = [this](host::Widget& item) { selected.push_back(item.getName()); };
        return UIList(p);
    }
    // The entry index of the first item of each row.
    std::vector<int64_t> rowStarts() const {
        std::vector<int64_t> out;
        // The cast result is dereferenced unchecked, so each row must have an item_1.
        for (const auto& row : list->getItems())
            out.push_back(UIList::indexOf(*std::dynamic_pointer_cast<host::Widget>(row->getChildByName("item_1"))));
        return out;
    }
    // Rows count from 0 but items within a row from 1, so entry 5 with three items a row is
    // itemOf(1, 2).
    host::WidgetPtr itemOf(size_t row, int i) const {
        return std::dynamic_pointer_cast<host::Widget>(list->getItem(row)->getChildByName("item_" + std::to_string(i)));
    }
    host::ListViewPtr list;
    std::vector<int64_t> updated;
    std::vector<std::string> selected;
};

TEST_F(UIListTest, TheWindowHoldsRepeatYPlusOneRowsAndScrollToMovesItOneRowAStep) {
    {
        // Three entries are fewer than the 4 + 1 rows of the window, so each gets a row and none
        // is spare. The scope ends this UIList before another takes over the same list view.
        UIList few = make(4, 3);
        EXPECT_EQ(rowStarts(), (std::vector<int64_t>{1, 2, 3}));
    }
    UIList l = make(4, 10);
    EXPECT_EQ(rowStarts(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(*itemOf(0, 1)->getUser<nlohmann::json>(UIList::kDataKey), "e1");
    // The window starts at 7 - 4 + 1 = 4, which makes entry 7 the fourth row and entry 8 the extra
    // one.
    l.ScrollTo(7);
    EXPECT_EQ(l.windowStart(), 4);
    EXPECT_EQ(rowStarts(), (std::vector<int64_t>{4, 5, 6, 7, 8}));
    updated.clear();
    // Going up from 4 to 2 takes two steps, filling entry 3 and then entry 2, while rows 4 to 6
    // are kept.
    l.ScrollTo(2);
    EXPECT_EQ(rowStarts(), (std::vector<int64_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(updated, (std::vector<int64_t>{3, 2})) << "only the new rows are filled";
    updated.clear();
    // Entry 4 already lies within the window 2 to 6, and an empty text or nullopt names no target,
    // so none of the three calls fills a row.
    l.ScrollTo(4);
    l.ScrollTo("");
    l.ScrollTo(std::nullopt);
    EXPECT_TRUE(updated.empty());
    EXPECT_EQ(list->getItems().size(), 5u);
}

TEST_F(UIListTest, EdgeCountsKeysAndSelection) {
    // A repeatY of 0 still gives one row, the extra one.
    UIList one = make(0, 3);
    EXPECT_EQ(rowStarts(), (std::vector<int64_t>{1}));
    // Empty data removes the rows; scrolling and selecting then have nothing to act on, and the
    // selected index stays at -1.
    one.setData(nlohmann::json::array());
    EXPECT_TRUE(list->getItems().empty());
    one.ScrollTo(2);
    one.setSelectedIndex(1);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(one.getSelectedIndex(), -1);
    one.setData(7); // not a table
    EXPECT_TRUE(list->getItems().empty());

    // Entries keyed by decimal texts fill as a list does.
    one.setData(nlohmann::json{{"1", "a"}, {"2", "b"}});
    EXPECT_EQ(rowStarts(), (std::vector<int64_t>{1}));
    EXPECT_EQ(*itemOf(0, 1)->getUser<nlohmann::json>(UIList::kDataKey), "a");
    // The count covers the bound data, not the rows: two entries here, although the window shows
    // one.
    EXPECT_EQ(one.getDataCount(), 2);
    EXPECT_EQ(one.getDataByIndex(2), nlohmann::json("b"));
    EXPECT_FALSE(one.getDataByIndex(3));
}

TEST_F(UIListTest, RowsOfSeveralItemsAndTapsSelectAndMark) {
    // Seven entries at three a row need three rows, the last holding entry 7 and two items without
    // data.
    UIList l = make(2, 7, 3);
    EXPECT_EQ(list->getItems().size(), 3u);
    auto row = list->getItem(0);
    // Each item takes its 100 width plus a gap of 1, and one more gap closes the row: 3 * 101 + 1
    // = 304. The second item therefore starts at x 101.
    EXPECT_EQ(row->getContentSize(), (host::Size{3 * 101 + 1, 30}));
    EXPECT_EQ(itemOf(0, 2)->getPosition(), (host::Vec2{101, 30}));
    EXPECT_EQ(UIList::indexOf(*itemOf(2, 1)), 7);
    EXPECT_FALSE(itemOf(2, 2)->getUserValue(UIList::kDataKey)) << "an item past the entries gets no data";
    EXPECT_EQ(l.getSelectedIndex(), -1);

    l.setSelectedIndex(1);
    EXPECT_EQ(selected, (std::vector<std::string>{"item_1"}));
    EXPECT_TRUE(itemOf(0, 1)->getChildByName("img_selected")->isVisible());
    EXPECT_EQ(l.getSelectedIndex(), 1);

    // A tap selects the tapped item and moves the mark.
    auto target = itemOf(1, 2);
    // The dispatcher takes world coordinates, so the middle of the 100 by 30 item is converted
    // first.
    host::Vec2 p = target->convertToWorldSpace({50, 15});
    host::TouchDispatcher::shared().touchBegan(1, p);
    host::TouchDispatcher::shared().touchEnded(1, p);
    EXPECT_EQ(selected.back(), "item_2");
    // Row 1, item 2 is entry 1 * 3 + 2 = 5. The callback sees the name within the row, the getter
    // the index within the data.
    EXPECT_EQ(l.getSelectedIndex(), 5);
    EXPECT_FALSE(itemOf(0, 1)->getChildByName("img_selected")->isVisible());
    EXPECT_TRUE(target->getChildByName("img_selected")->isVisible());
    l.clearSelectedStyle();
    EXPECT_EQ(l.getSelectedIndex(), -1);
    EXPECT_FALSE(target->getChildByName("img_selected")->isVisible());
}

// Setup needs a list and a model item in it. The first case has no list, the second a list with no
// items, and both end unconfigured rather than failing.
TEST(UIListSetup, ANullListLeavesItUnconfigured) {
    UIList::Params p;
    p.repeatY = 3;
    UIList l(p);
    EXPECT_FALSE(l.isConfigured());
    auto empty = host::ListView::create();
    p.list = empty;
    EXPECT_FALSE(UIList(p).isConfigured());
}

class UIAsyncPageViewTest : public utiltest::UtilWidgetFixture {
protected:
    UIAsyncPageViewTest() {
        // Page turns are animations, so they are tied to the director's frames; turnTo relies on
        // this to let a turn land.
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
        view = UIAsyncPageView::create();
        view->setContentSize({300, 200});
        scene->addChild(view);
        nlohmann::json data = nlohmann::json::array();
        for (int i = 1; i <= 10; ++i)
            data.push_back(i * 10);
        view->bindData(data);
        // Checks each page as it is built: the entry handed over must match its index, as entry 3
        // is 30, and the page is named after that index.
        view->addPageInitFunc([this](host::Layout& page, const nlohmann::json& e, int64_t i) {
            built.push_back(i);
            EXPECT_EQ(e, i * 10);
            EXPECT_EQ(page.getName(), "layout" + std::to_string(i));
        });
        view->addEventListener([this](UIAsyncPageView&, const nlohmann::json&, int64_t i) { turns.push_back(i); });
    }
    std::vector<int64_t> pageIndexes() const {
        std::vector<int64_t> out;
        // The index stored on the page is the entry it shows, which differs from its place in
        // getPages as soon as the first built page is not entry 1.
        for (const auto& p : view->getPages())
            out.push_back(*p->getUser<int64_t>(UIAsyncPageView::kIndexKey));
        return out;
    }
    // Starts a turn and lets half a second pass, so that the landing callbacks have run when it
    // returns.
    void turnTo(int64_t i) {
        view->scrollToPage(i);
        seconds(0.5);
    }
    UIAsyncPageViewPtr view;
    std::vector<int64_t> built, turns;
};

TEST_F(UIAsyncPageViewTest, PagesAreBuiltAroundTheCurrentOneAndTurnsCallBackAsTheyLand) {
    view->setCurPageIndex(5);
    EXPECT_EQ(pageIndexes(), (std::vector<int64_t>{4, 5, 6}));
    // getCurPageIndex is the 0-based place among the built pages, getCurPageIdx the entry index:
    // of pages 4, 5 and 6, entry 5 is at place 1.
    EXPECT_EQ(view->getCurPageIndex(), 1u);
    EXPECT_EQ(turns, (std::vector<int64_t>{5}));

    turns.clear();
    // Landing on 6 builds its missing neighbour 7 and keeps page 4, so the built range grows
    // instead of sliding.
    turnTo(6);
    EXPECT_EQ(pageIndexes(), (std::vector<int64_t>{4, 5, 6, 7}));
    EXPECT_EQ(turns, (std::vector<int64_t>{6}));
    EXPECT_EQ(view->getCurPageIdx(), 6);
    EXPECT_FALSE(view->isScrolling());

    turns.clear();
    turnTo(5);
    EXPECT_EQ(turns, (std::vector<int64_t>{5, 5})) << "at position 1 the view is put back on its page";

    turns.clear();
    // Entry 4 is the first built page, so landing there puts page 3 in front and moves 4 from
    // place 0 to place 1. The turn is reported twice.
    turnTo(4);
    EXPECT_EQ(pageIndexes(), (std::vector<int64_t>{3, 4, 5, 6, 7}));
    EXPECT_EQ(view->getCurPageIndex(), 1u);
    EXPECT_EQ(view->getCurPageIdx(), 4);
    EXPECT_EQ(turns, (std::vector<int64_t>{4, 4}));
    // With pages 3 to 7 built, entry 6 is at place 3; an index with no built page gives no value.
    EXPECT_EQ(view->getRealIndex(6), 3u);
    EXPECT_FALSE(view->getRealIndex(11));
    EXPECT_FALSE(view->getRealIndex(-1));
}

TEST_F(UIAsyncPageViewTest, IndexesAreClampedEndsDoNothingAndRemovalStartsAfresh) {
    view->setCurPageIndex(0);
    EXPECT_EQ(view->getCurPageIdx(), 1);
    view->scrollToPrev();
    seconds(0.5);
    EXPECT_EQ(view->getCurPageIdx(), 1);
    view->setCurPageIndex(99);
    EXPECT_EQ(view->getCurPageIdx(), 10);
    // The count before the turn shows that going past the last entry builds nothing.
    size_t pages = view->getPageCount();
    view->scrollToNext();
    seconds(0.5);
    EXPECT_EQ(view->getPageCount(), pages);
    EXPECT_EQ(view->getCurPageIdx(), 10);

    view->removePageAtIndex(5); // not built
    EXPECT_EQ(view->getPageCount(), pages);
    // Removal goes by entry index, not by place, and page 9 exists as the neighbour of 10.
    view->removePageAtIndex(9);
    EXPECT_FALSE(view->isBuilt(9));
    EXPECT_EQ(view->getPageCount(), pages - 1);

    // Clearing also drops the bound list and sets the current index to 0, so a scroll does nothing
    // until bindData is called again. The page init function survives, as the later build fills
    // the built vector without registering it anew.
    view->removeAllPages();
    EXPECT_EQ(view->getPageCount(), 0u);
    EXPECT_EQ(view->getCurPageIdx(), 0);
    view->scrollToPage(3); // no list bound: nothing
    seconds(0.5);
    EXPECT_EQ(view->getPageCount(), 0u);
    built.clear();
    view->bindData(nlohmann::json{10, 20, 30});
    view->setCurPageIndex(2);
    EXPECT_EQ(built, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(UIAsyncPageViewTest, TouchesSetTheScrollingFlagAndTheUpdaterRunsWhileOnTheScene) {
    std::vector<bool> flags;
    view->addScrollEventListener([&](UIAsyncPageView&, bool scrolling) { flags.push_back(scrolling); });
    view->setCurPageIndex(1);
    // The point is the middle of a 300 by 200 view. The flag is raised by the touch itself, before
    // the finger moves.
    host::TouchDispatcher::shared().touchBegan(1, {150, 100});
    EXPECT_EQ(flags, (std::vector<bool>{true}));
    EXPECT_TRUE(view->isScrolling());
    host::TouchDispatcher::shared().touchEnded(1, {150, 100});

    int updates = 0;
    view->addPageUpdateFunc([&](UIAsyncPageView&) { ++updates; });
    frames(30);
    // The updater runs once for two frames here, so 30 frames give 15 calls.
    EXPECT_EQ(updates, 15);
    // The fixture still holds the view, so the calls stop because it left the scene and not
    // because it was destroyed.
    view->removeFromParent(false);
    frames(30);
    EXPECT_EQ(updates, 15) << "the timer stops when the view leaves the scene";
}

} // namespace ui_list_page_view_test

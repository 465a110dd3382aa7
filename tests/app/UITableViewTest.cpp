/*
 * Builds UITableView tables in a test scene and checks their cell geometry, clone visibility,
 * scroll offsets and updater calls. Tests fill in Params, give the table a view size and a model
 * widget to clone, then call reloadData with a total and an updater. Clones are placed during the
 * reload, but the updater first runs on a later frame, so positions can be read at once while
 * drawn is read after frames(). Rows and columns count from 0; entries, clone tags and scroll
 * indexes count from 1.
 */
#include "UtilWidgetFixture.h"

#include "app/ui/UITableView.h"
#include "app/zuvek/api.h"

#include <set>

namespace ui_table_view_test {

class UITableViewTest : public utiltest::UtilWidgetFixture {
protected:
    UITableViewTest() {
        // Scrolls in code run as widget animations, which the client's frame advances.
        host::Director::getInstance().addFrameCallback("widgets", [](float dt) { host::advanceWidgetAnimations(dt); });
    }
    static host::WidgetPtr model(float w, float h) {
        auto m = host::Widget::create();
        m->setContentSize({w, h});
        return m;
    }
    // Sizes and parents the table before the model goes in, and leaves the reload to the test. The
    // model's size is the cell size that the geometry checks build on.
    UITableViewPtr table(UITableView::Params p, host::Size view, host::Size cell, bool inScene = true) {
        auto t = UITableView::create(p);
        t->setViewSize(view);
        if (inScene)
            scene->addChild(t);
        t->setModel(model(cell.width, cell.height));
        return t;
    }
    static UITableView::Params grid(int direction, int64_t celllen, float listspace, float cellspace) {
        UITableView::Params p;
        p.direction = direction;
        // Left at 0 because reloadData works the row count out from the total and the cells per
        // line.
        p.listlen = 0;
        p.celllen = celllen;
        p.listspace = listspace;
        p.cellspace = cellspace;
        return p;
    }
    // The clones of the built row, by slot.
    static std::vector<host::Widget*> clones(const UITableView& t, size_t row) {
        std::vector<host::Widget*> out;
        // A row with no cell built gives an empty vector, so a test that indexes into the result
        // needs the row in view.
        auto cell = t.cellAtIndex(row);
        if (!cell)
            return out;
        auto box = cell->getChildByName("_widget");
        // Tags start at 1, so slot s lands at out[s - 1]. The pointers are borrowed from the box
        // and hold only while it keeps those clones.
        for (int64_t i = 1; i <= t.getCellLen(); ++i)
            out.push_back(dynamic_cast<host::Widget*>(box->getChildByTag(static_cast<int>(i)).get()));
        return out;
    }
    // Entry numbers in the order the updater saw them. Each recorder in a test writes here, so
    // clear it before counting a new redraw.
    std::vector<int64_t> drawn;
    UITableView::Updater recorder() {
        return [this](host::Widget& clone) { drawn.push_back(UITableView::entryIndexOf(clone)); };
    }
};

TEST_F(UITableViewTest, ABagGridPlacesItsClonesAndGivesTheLastRowNoGap) {
    auto t = table(grid(1, 5, 7, 7), {440, 426}, {68, 68});
    // 23 entries at 5 per row need 5 rows: four full ones and a last one holding 3.
    t->reloadData(23, recorder());
    EXPECT_EQ(t->getListLen(), 5);
    EXPECT_EQ(t->cellSizeForIndex(0), (host::Size{440, 75}));
    EXPECT_EQ(t->cellSizeForIndex(4), (host::Size{440, 68}));
    auto row0 = clones(*t, 0);
    ASSERT_EQ(row0.size(), 5u);
    std::vector<float> xs;
    for (auto* c : row0) {
        xs.push_back(c->getPositionX());
        // Clones are placed by their centre. Half of 68 is 34, and the row gap of 7 lies below the
        // clone, giving 41. Across, each slot adds 68 + 7, so the third sits at 34 + 2 * 75 = 184.
        EXPECT_EQ(c->getPositionY(), 41);
        EXPECT_EQ(c->getName(), "model");
        EXPECT_EQ(c->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    }
    EXPECT_EQ(xs, (std::vector<float>{34, 109, 184, 259, 334}));
    auto last = t->cellAtIndex(4);
    ASSERT_TRUE(last);
    auto box = last->getChildByName("_widget");
    // The last row is 7 shorter, yet its clones keep their y of 41. Shifting the whole box by -7
    // brings them to 34.
    EXPECT_EQ(box->getPosition(), (host::Vec2{0, -7}));
    EXPECT_EQ(box->getPositionY() + clones(*t, 4)[0]->getPositionY(), 34) << "centred in the 68-high row";
    // Entries 21 to 23 show; slots 4 and 5 of the last row are past the total.
    auto lastRow = clones(*t, 4);
    // Row 4 starts at entry 4 * 5 + 1 = 21, which makes its third clone entry 23.
    EXPECT_EQ(UITableView::entryIndexOf(*lastRow[2]), 23);
    EXPECT_TRUE(lastRow[2]->isVisible());
    EXPECT_FALSE(lastRow[3]->isVisible());
    EXPECT_FALSE(lastRow[4]->isVisible());

    // The updater runs on the next frame, once per shown clone, then clones stop swallowing.
    EXPECT_TRUE(drawn.empty());
    frames(1);
    // A multiset keeps duplicates, so an entry drawn twice fails the comparison while the drawing
    // order does not matter.
    std::multiset<int64_t> got(drawn.begin(), drawn.end());
    std::multiset<int64_t> want;
    for (int64_t i = 1; i <= 23; ++i)
        want.insert(i);
    EXPECT_EQ(got, want);
    EXPECT_FALSE(row0[0]->isSwallowTouches());

    // A redraw in place updates at once, hidden clones excepted.
    drawn.clear();
    t->updateCellInView();
    EXPECT_EQ(drawn.size(), 23u);
}

TEST_F(UITableViewTest, AHorizontalStripCentresEachCloneInAColumnWithHalfTheGapEachSide) {
    auto t = table(grid(0, 1, 30, 0), {450, 70}, {70, 70});
    t->reloadData(6, recorder());
    // A column is 70 + 30 = 100 wide. Unlike the last row of the vertical grid, the last column
    // keeps its gap.
    EXPECT_EQ(t->cellSizeForIndex(0), (host::Size{100, 70}));
    EXPECT_EQ(t->cellSizeForIndex(5), (host::Size{100, 70}));
    EXPECT_EQ(clones(*t, 0)[0]->getPosition(), (host::Vec2{50, 35}));
    EXPECT_EQ(t->cellAtIndex(0)->getChildByName("_widget")->getPosition(), (host::Vec2{0, 0}));
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), (host::Vec2{0, 0}));
    EXPECT_EQ(t->cellAtIndex(1)->getPosition(), (host::Vec2{100, 0}));
    // Two clones per column: slot 1 at the top.
    auto two = table(grid(0, 2, 30, 10), {450, 150}, {70, 70});
    two->reloadData(4, recorder());
    // y grows upwards, so slot 1 lies one clone and one cell gap, 70 + 10, above slot 2.
    EXPECT_EQ(clones(*two, 0)[0]->getPosition(), (host::Vec2{50, 35 + 80}));
    EXPECT_EQ(clones(*two, 0)[1]->getPosition(), (host::Vec2{50, 35}));
}

TEST_F(UITableViewTest, ReloadsCountRowsFromTheTotalAndLookUpClonesByEntry) {
    UITableView::Params p = grid(1, 3, 0, 0);
    p.slider = true;
    auto t = table(p, {300, 100}, {100, 40});
    t->setSliderVisible(true);
    t->reloadData(0, recorder());
    EXPECT_EQ(t->getTableView()->numberOfCells(), 0u);
    EXPECT_FALSE(t->getSliderThumb()->isVisible());
    t->reloadData(7, recorder());
    EXPECT_EQ(t->getListLen(), 3);
    // 7 entries at 3 per row fill rows 0 and 1 and leave entry 7 alone in the first slot of row 2.
    auto last = clones(*t, 2);
    EXPECT_TRUE(last[0]->isVisible());
    EXPECT_FALSE(last[1]->isVisible());
    EXPECT_FALSE(last[2]->isVisible());
    // Bad arguments change nothing.
    t->reloadData(std::nan(""), recorder());
    t->reloadData(2, nullptr);
    EXPECT_EQ(t->getTotalLength(), 7);

    EXPECT_EQ(t->getModelByIndex(7).get(), last[0]);
    // The last row still has a hidden clone in slot 2, but it stands for no entry, so the lookup
    // gives null instead of that clone.
    EXPECT_EQ(t->getModelByIndex(8), nullptr);
    EXPECT_EQ(t->getModelByIndex(0), nullptr);

    // Two clones per row: entry 5 is row 2, slot 1; a row scrolled out of view gives nothing.
    auto pairs = table(grid(1, 2, 0, 0), {200, 160}, {100, 40});
    pairs->reloadData(40, recorder());
    auto five = pairs->getModelByIndex(5);
    ASSERT_TRUE(five);
    // Entry 5 maps to row (5 - 1) / 2 = 2 with remainder 0, the first slot.
    EXPECT_EQ(five.get(), clones(*pairs, 2)[0]);
    pairs->setContentOffset(pairs->getTableView()->maxContainerOffset());
    EXPECT_EQ(pairs->getModelByIndex(5), nullptr);

    // Cells per line of 0 would divide by zero: the table takes 1.
    auto zero = table(grid(1, 0, 0, 0), {100, 100}, {100, 40});
    zero->reloadData(3, recorder());
    EXPECT_EQ(zero->getCellLen(), 1);
    EXPECT_EQ(zero->getListLen(), 3);

    t->removeAllData();
    EXPECT_EQ(t->getTableView()->numberOfCells(), 0u);
    EXPECT_EQ(t->getCurIndex(), 1) << "the reload moves the content: the index is counted again, 1 for none";
    // Removing the data clears the rows but keeps the configured cells per line.
    EXPECT_EQ(t->getCellLen(), 3);
}

TEST_F(UITableViewTest, BindDataRedrawsOnlyWhenAKeyOfTheNewTableChanged) {
    auto t = table(grid(1, 1, 0, 0), {100, 100}, {100, 50});
    t->reloadData(2, recorder());
    // Lets the first draw of the reload happen, so that after the clear below drawn counts only
    // what bindData causes.
    frames(1);
    drawn.clear();
    nlohmann::json data = {{"a", 1}, {"b", {1, 2}}};
    t->bindData(data);
    EXPECT_EQ(drawn.size(), 2u) << "the first table differs from the empty one";
    t->bindData(data);
    EXPECT_EQ(drawn.size(), 2u);
    t->bindData(nlohmann::json{{"a", 1}});
    EXPECT_EQ(drawn.size(), 2u) << "keys only the stored table has are not looked at";
    // The stored value of a is 1, so this one differs and both rows are drawn again: 2 + 2 = 4.
    t->bindData(nlohmann::json{{"a", 2}});
    EXPECT_EQ(drawn.size(), 4u);
    t->bindData(5);
    EXPECT_EQ(drawn.size(), 4u) << "not a table: ignored";
}

TEST_F(UITableViewTest, MovesBringARowToTheTopAndStepOneCellAtATime) {
    auto t = table(grid(1, 1, 0, 0), {100, 100}, {100, 40});
    t->reloadData(30, recorder());
    auto& host = *t->getTableView();
    // The first row is at the top when the offset is the view height less the content, 100 - 30 *
    // 40 = -1100. An offset of 0 shows the last row.
    EXPECT_EQ(host.getContentOffset().y, 100 - 1200);
    t->autoMoveToIndex(1);
    frames(20);
    EXPECT_EQ(host.getContentOffset().y, -1100) << "the scroll index starts at 1";
    t->autoMoveToIndex(10);
    // The move is animated, so the frames must run to its end; an earlier read would catch an
    // offset on the way.
    frames(13);
    // Rows 10 to 30 are 21 rows of 40. With row 10 at the top the offset is 100 - 840 = -740, nine
    // cells on from -1100.
    EXPECT_FLOAT_EQ(host.getContentOffset().y, 100 - 21 * 40);
    EXPECT_TRUE(host.cellAtIndex(9));
    EXPECT_EQ(host.cellAtIndex(9)->convertToWorldSpace({0, 40}).y, t->convertToWorldSpace({0, 100}).y);
    t->autoMoveToIndex(99);
    frames(20);
    EXPECT_FLOAT_EQ(host.getContentOffset().y, 0) << "clamped to the last row";

    // In a vertical table "next" shows the rows above.
    t->moveToNextItem();
    frames(10);
    EXPECT_FLOAT_EQ(host.getContentOffset().y, -40);
    t->moveToPreItem();
    frames(10);
    EXPECT_FLOAT_EQ(host.getContentOffset().y, 0);
    t->moveToPreItem();
    frames(10);
    EXPECT_FLOAT_EQ(host.getContentOffset().y, 0) << "clamped";
}

TEST_F(UITableViewTest, ScrollEventsTrackTheIndexTheBorderAndTheIndicator) {
    UITableView::Params p = grid(0, 1, 0, 0);
    p.slider = true;
    auto t = table(p, {300, 50}, {100, 50});
    std::vector<double> borders;
    t->addBorderEventListener([&](double progress) { borders.push_back(progress); });
    t->setSliderVisible(true);
    t->reloadData(9, recorder());
    frames(2);
    EXPECT_FALSE(t->getSliderThumb()->isVisible());
    t->setContentOffset({-300, 0});
    EXPECT_TRUE(t->getSliderThumb()->isVisible());
    EXPECT_EQ(t->getSliderThumb()->getContentSize(), (host::Size{8, 100})) << "300 squared over 900";
    ASSERT_FALSE(borders.empty());
    // The content is 900 wide in a view of 300, so 600 can be scrolled and 300 of it is one half.
    // The same offset passes three columns of 100, which makes the index 300 / 100 + 1 = 4.
    EXPECT_DOUBLE_EQ(borders.back(), 0.5);
    EXPECT_EQ(t->getCurIndex(), 4) << "columns 4 to 6 in view";
    frames(100);
    EXPECT_TRUE(t->getSliderThumb()->isVisible());
    frames(1);
    EXPECT_FALSE(t->getSliderThumb()->isVisible()) << "hidden on the 101st frame without scrolling";
    t->setContentOffset({-600, 0});
    EXPECT_DOUBLE_EQ(borders.back(), 1);
    EXPECT_TRUE(t->getSliderThumb()->isVisible());
    t->setSliderVisible(false);
    EXPECT_FALSE(t->getSliderThumb()->isVisible());
    EXPECT_FALSE(t->getSliderTrack()->isVisible());
}

TEST_F(UITableViewTest, TheEntryAnimationSlidesTheFirstViewsRowsInOnlyWhenArmed) {
    auto t = UITableView::create(grid(1, 1, 0, 0));
    t->setViewSize({100, 100});
    scene->addChild(t);
    t->setModel(model(100, 40));
    // The last argument arms the slide: rows of the first view are built one view width to the
    // side, at x = 100, and then move to 0.
    t->reloadData(10, recorder(), std::nullopt, true);
    auto box = [&](size_t r) { return t->cellAtIndex(r)->getChildByName("_widget"); };
    EXPECT_EQ(box(0)->getPosition(), (host::Vec2{100, 0}));
    EXPECT_EQ(box(2)->getPosition(), (host::Vec2{100, 0}));
    frames(4);
    EXPECT_EQ(box(0)->getPositionX(), 0) << "row 0 moves in 100/2048 s";
    EXPECT_EQ(box(2)->getPositionX(), 100) << "row 2 waits 0.2 s";
    frames(20);
    EXPECT_EQ(box(2)->getPositionX(), 0);
    // The first row built outside the first view ends the animation for good.
    t->setContentOffset({0, 0});
    EXPECT_EQ(box(9)->getPositionX(), 0);

    auto calm = UITableView::create(grid(1, 1, 0, 0));
    calm->setContentSize(100, 100);
    EXPECT_EQ(calm->getViewSize(), (host::Size{100, 100}));
    scene->addChild(calm);
    calm->setModel(model(100, 40));
    calm->setAnimateEnabled(true);
    // The false given to the reload decides over the earlier setAnimateEnabled(true), so row 1
    // stands at 0 straight away.
    calm->reloadData(5, recorder(), 0, false);
    EXPECT_EQ(calm->cellAtIndex(1)->getChildByName("_widget")->getPosition(), (host::Vec2{0, 0}));
}

TEST_F(UITableViewTest, ScrollingAThousandRowsReusesTheCellsOfTheView) {
    auto t = table(grid(1, 1, 0, 0), {100, 400}, {100, 40});
    std::set<const host::Node*> containers;
    // Collects the box each clone is drawn in. A reused box adds nothing to the set, so its size
    // counts containers, not draws.
    t->reloadData(1000, [&](host::Widget& clone) { containers.insert(clone.getParent()); });
    auto& host = *t->getTableView();
    for (float y = host.minContainerOffset().y; y <= 0; y += 40) {
        t->setContentOffset({0, y});
        // The updater needs a frame to run; without one at each step, rows scrolled past would
        // never be counted.
        frames(1);
    }
    EXPECT_LE(containers.size(), 12u) << "ten rows in view, one more while a row enters";
    EXPECT_TRUE(host.cellAtIndex(999));

    // Off the scene the template goes: cells made later stay empty; the locked-line count resets.
    locknums = 3;
    t->removeFromParent(false);
    EXPECT_EQ(locknums, 0);
    // There are cells to reuse here but no template to clone, and putting the table back into the
    // scene does not bring one.
    t->reloadData(5, recorder());
    scene->addChild(t);
    frames(2);
    ASSERT_FALSE(host.getCellsInUse().empty());
    EXPECT_TRUE(host.cellAtIndex(0)->getChildByName("_widget")) << "a reused cell keeps what it holds";
    EXPECT_TRUE(drawn.empty()) << "and nothing is drawn into it";
}

} // namespace ui_table_view_test

#include "host/TableView.h"
#include "host/Button.h"
#include "host/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <set>

namespace table_view_test {

using namespace host;

// A data source over a count and a row height; it counts cells made and refills reused ones.
struct Rows {
    size_t count = 0;
    float height = 40;
    float lastHeight = -1; // a different height for the last row, when set
    int created = 0;
    std::vector<size_t> asked;

    TableViewDataSource source() {
        return {[this](TableView&) { return count; },
                [this](TableView&, size_t i) {
                    return Size{100, i + 1 == count && lastHeight >= 0 ? lastHeight : height};
                },
                [this](TableView& t, size_t i) {
                    asked.push_back(i);
                    auto cell = t.dequeueCell();
                    if (!cell) {
                        cell = TableViewCell::create();
                        ++created;
                    }
                    cell->setName("row" + std::to_string(i));
                    return cell;
                }};
    }
};

std::set<long> shownIdx(const TableView& t) {
    std::set<long> out;
    for (auto& [i, c] : t.getCellsInUse()) {
        EXPECT_EQ(c->getIdx(), static_cast<long>(i));
        EXPECT_EQ(c->getParent(), t.getContainer().get());
        out.insert(c->getIdx());
    }
    // Nothing else lives in the container.
    EXPECT_EQ(t.getContainer()->getChildrenCount(), out.size());
    return out;
}

TableViewPtr makeTable(Rows& rows, Size view = {100, 100}) {
    auto t = TableView::create(rows.source(), view);
    t->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    t->reloadData();
    return t;
}

TEST(TableViewTest, OnlyCellsInViewExistAndScrollingReusesThem) {
    Rows rows;
    rows.count = 50; // 2000 points of rows in a 100-point view
    auto t = makeTable(rows);
    EXPECT_EQ(t->getInnerContainerSize(), Size(100, 2000));
    // Filled from the top: the first row is at the top of the view.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -1900));
    EXPECT_EQ(shownIdx(*t), (std::set<long>{0, 1, 2}));
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Vec2(0, 1960));
    EXPECT_EQ(rows.created, 3);

    // Down by two and a half rows: rows 2..5 are in view (row 2 half, row 5 partly).
    t->setContentOffset({0, -1900 + 100});
    EXPECT_EQ(shownIdx(*t), (std::set<long>{2, 3, 4}));
    t->setContentOffset({0, -1900 + 110});
    EXPECT_EQ(shownIdx(*t), (std::set<long>{2, 3, 4, 5}));
    EXPECT_EQ(rows.created, 4);
    // Scrolling through the whole list makes no more cells than ever were in view at once.
    for (float y = -1900; y <= 0; y += 7)
        t->setContentOffset({0, y});
    EXPECT_EQ(shownIdx(*t), (std::set<long>{47, 48, 49}));
    EXPECT_LE(rows.created, 4);
    EXPECT_EQ(t->cellAtIndex(49)->getName(), "row49");
    EXPECT_EQ(t->cellAtIndex(49)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(t->cellAtIndex(10), nullptr);

    // Offsets in code stay within the scroll range.
    t->setContentOffset({0, 500});
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(t->minContainerOffset(), Vec2(0, -1900));
}

TEST(TableViewTest, ReloadAfterTheCountChangesReusesCellsAndKeepsTheTopRow) {
    Rows rows;
    rows.count = 10;
    auto t = makeTable(rows);
    t->setContentOffset({0, t->minContainerOffset().y + 120}); // rows 3, 4, 5 in view
    EXPECT_EQ(shownIdx(*t), (std::set<long>{3, 4, 5}));
    int made = rows.created;

    rows.count = 20;
    t->reloadData();
    // The same rows stay at the top of the view; no new cell was needed.
    EXPECT_EQ(shownIdx(*t), (std::set<long>{3, 4, 5}));
    EXPECT_EQ(t->getInnerContainerSize().height, 800);
    EXPECT_EQ(rows.created, made);

    // Shrinking below the view: the rest of the view stays empty, rows from the top.
    rows.count = 2;
    t->reloadData();
    EXPECT_EQ(shownIdx(*t), (std::set<long>{0, 1}));
    EXPECT_EQ(t->getInnerContainerSize(), Size(100, 100));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Vec2(0, 60));
    EXPECT_EQ(t->cellAtIndex(1)->getPosition(), Vec2(0, 20));

    rows.count = 0;
    t->reloadData();
    EXPECT_TRUE(shownIdx(*t).empty());
    EXPECT_EQ(t->numberOfCells(), 0u);
    EXPECT_EQ(rows.created, made);
}

TEST(TableViewTest, ShorterLastRowAndHorizontalColumns) {
    Rows rows;
    rows.count = 3;
    rows.height = 45;
    rows.lastHeight = 40;
    auto t = makeTable(rows, {100, 200});
    EXPECT_EQ(t->getInnerContainerSize(), Size(100, 200));
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Vec2(0, 155));
    EXPECT_EQ(t->cellAtIndex(2)->getPosition(), Vec2(0, 70));

    // Horizontal: columns from the left, sized by the width.
    Rows cols;
    cols.count = 6;
    auto h = TableView::create({[&](TableView&) { return cols.count; },
                                [](TableView&, size_t) {
                                    return Size{100, 70};
                                },
                                cols.source().tableCellAtIndex},
                               {250, 70});
    h->setDirection(ScrollView::Direction::Horizontal);
    h->reloadData();
    EXPECT_EQ(h->getInnerContainerSize(), Size(600, 70));
    EXPECT_EQ(shownIdx(*h), (std::set<long>{0, 1, 2}));
    EXPECT_EQ(h->cellAtIndex(2)->getPosition(), Vec2(200, 0));
    h->setContentOffset({-350, 0});
    EXPECT_EQ(shownIdx(*h), (std::set<long>{3, 4, 5}));
    h->setContentOffset({-1000, 0});
    EXPECT_EQ(h->getContentOffset(), Vec2(-350, 0));
}

TEST(TableViewTest, UpdateInsertAndRemoveKeepIndexesInStep) {
    Rows rows;
    rows.count = 5;
    auto t = makeTable(rows, {100, 200}); // all five rows in view
    EXPECT_EQ(shownIdx(*t), (std::set<long>{0, 1, 2, 3, 4}));
    auto second = t->cellAtIndex(1);

    rows.asked.clear();
    t->updateCellAtIndex(3);
    EXPECT_EQ(rows.asked, (std::vector<size_t>{3}));
    EXPECT_EQ(shownIdx(*t).size(), 5u);

    rows.count = 6; // a row went in at 1
    rows.asked.clear();
    t->insertCellAtIndex(1);
    EXPECT_EQ(t->cellAtIndex(2), second);
    EXPECT_EQ(second->getIdx(), 2);
    EXPECT_EQ(second->getPosition(), Vec2(0, 240 - 120));
    EXPECT_EQ(rows.asked, (std::vector<size_t>{1}));
    // Row 5 now lies below the view and went to the reuse queue.
    EXPECT_EQ(shownIdx(*t), (std::set<long>{0, 1, 2, 3, 4}));

    rows.count = 5;
    t->removeCellAtIndex(0);
    EXPECT_EQ(t->cellAtIndex(1), second);
    EXPECT_EQ(second->getPosition(), Vec2(0, 200 - 80));
    EXPECT_EQ(shownIdx(*t), (std::set<long>{0, 1, 2, 3, 4}));

    t->updateCellAtIndex(99); // out of range: nothing
    EXPECT_EQ(shownIdx(*t).size(), 5u);
}

struct TableTouch : ::testing::Test {
    NodePtr scene = Node::create();
    TouchDispatcher disp{[this] { return scene.get(); }};
    Rows rows;
    TableViewPtr table;
    std::vector<long> taps;
    void SetUp() override {
        rows.count = 30;
        table = makeTable(rows); // at (0, 0): rows 0, 1, 2 in view, row 0 spans y 60..100
        table->setTableCellTouched([this](TableView&, TableViewCell& c) { taps.push_back(c.getIdx()); });
        scene->addChild(table);
    }
    void tap(Vec2 p, Vec2 to) {
        disp.touchBegan(1, p);
        disp.touchMoved(1, to);
        disp.touchEnded(1, to);
    }
};

TEST_F(TableTouch, ATapReportsTheCellUnderTheFingerAndADragReportsNone) {
    tap({50, 90}, {50, 90});
    tap({50, 30}, {52, 30});
    EXPECT_EQ(taps, (std::vector<long>{0, 1}));

    // A drag scrolls and is no tap.
    tap({50, 30}, {50, 70});
    EXPECT_EQ(taps.size(), 2u);
    EXPECT_EQ(table->getContentOffset().y, -1100 + 40);
    // After scrolling one row on, the same point shows the next row.
    tap({50, 90}, {50, 90});
    EXPECT_EQ(taps.back(), 1);

    // A tap on a control in the cell still reports the cell once, and the control its click.
    auto cell = table->cellAtIndex(2);
    auto btn = Button::create();
    btn->setContentSize({40, 20});
    btn->ignoreContentAdaptWithSize(false);
    btn->setPosition(20, 20);
    int clicks = 0;
    btn->addClickEventListener([&](Widget&) { ++clicks; });
    cell->addChild(btn);
    taps.clear();
    Vec2 onBtn = btn->convertToWorldSpaceAR({});
    tap(onBtn, onBtn);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, (std::vector<long>{2}));
    // Dragging from the control scrolls the table and cancels the click.
    tap(onBtn, onBtn + Vec2(0, 30));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_EQ(table->getContentOffset().y, -1030);

    // Touch off: no scrolling, no taps.
    table->setTouchEnabled(false);
    tap({50, 90}, {50, 90});
    tap({50, 30}, {50, 70});
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_EQ(table->getContentOffset().y, -1030);
}

TEST_F(TableTouch, ATouchWhoseEndNeverCameDoesNotBlockLaterTaps) {
    auto btn = Button::create();
    btn->ignoreContentAdaptWithSize(false);
    btn->setContentSize({40, 20});
    btn->setPosition(50, 20); // in row 0: world (50, 80)
    table->cellAtIndex(0)->addChild(btn);
    disp.touchBegan(1, {50, 80});
    btn->removeFromParent(); // the claimer goes; the table never hears the end
    disp.touchEnded(1, {50, 80});
    EXPECT_TRUE(taps.empty());
    tap({50, 30}, {50, 30});
    EXPECT_EQ(taps, (std::vector<long>{1}));
}

TEST_F(TableTouch, ScrollListenerHearsEveryMoveAndCallbacksDieWithTheTable) {
    std::vector<float> seen;
    table->setScrollViewDidScroll([&](TableView& t) { seen.push_back(t.getContentOffset().y); });
    tap({50, 30}, {50, 50});
    table->setContentOffset({0, -1100});
    EXPECT_EQ(seen, (std::vector<float>{-1080, -1100}));
    // A reload that moves the content reports the move too; the top row stays on top.
    rows.count = 1;
    table->reloadData();
    EXPECT_EQ(seen, (std::vector<float>{-1080, -1100, 0}));
    rows.count = 30;
    table->reloadData();
    EXPECT_EQ(seen.back(), -1100);
    EXPECT_EQ(shownIdx(*table), (std::set<long>{0, 1, 2}));
    table->reloadData();
    EXPECT_EQ(seen.size(), 4u); // nothing moved

    // A data source that throws leaves the table usable.
    rows.count = 30;
    table->setDataSource({[](TableView&) -> size_t { throw std::runtime_error("bad"); }, {}, {}});
    table->reloadData();
    EXPECT_EQ(table->numberOfCells(), 0u);

    auto weakCell = std::weak_ptr<TableViewCell>(table->dequeueCell());
    table->removeFromParent();
    EXPECT_TRUE(table->isReleased());
    table->reloadData();
    table->setContentOffset({0, -100});
    EXPECT_TRUE(table->getCellsInUse().empty());
    EXPECT_EQ(table->dequeueCell(), nullptr);
}

} // namespace table_view_test

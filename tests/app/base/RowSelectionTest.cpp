/*
 * Runs RowSelection over a table of thirty rows that shows five at a time, checking that the mark
 * belongs to a row number and not to the cell drawing it. select() and clear() change the built
 * cells at once, while onFill(), called from the table's fill, sets the mark on cells drawn later.
 * The change callback writes to a list, so the tests can tell what was reported from what was
 * merely shown. The choice of a default row is checked apart from the table, on JSON alone.
 */
#include "../UtilWidgetFixture.h"

#include "app/panels/base/RowSelection.h"
#include "app/ui/UITableView.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace row_selection_test {

class RowSelectionTest : public utiltest::UtilWidgetFixture {
protected:
    RowSelectionTest() {
        // Five 20-high rows in view out of thirty; each cell holds the mark "sel", hidden at load.
        table = UITableView::create(UITableView::Params{});
        table->setViewSize({100, 100});
        scene->addChild(table);
        auto model = host::Widget::create();
        model->setContentSize({100, 20});
        auto sel = host::Widget::create();
        sel->setName("sel");
        sel->setVisible(false);
        model->addChild(sel);
        table->setModel(model);
    }

    static void rowSelectionMark(host::Widget& cell, bool on) {
        if (auto sel = cell.getChildByName("sel"))
            sel->setVisible(on);
    }

    // The rows whose built cells show the mark, and the rows built.
    std::set<int64_t> marked() const {
        // Cell indices start at 0 and row numbers at 1, hence the + 1 below. The row is read back
        // from the clone, so a mark left on a reused cell appears under the row that cell shows
        // now.
        std::set<int64_t> out;
        for (const auto& [idx, cell] : table->getTableView()->getCellsInUse()) {
            auto clone = table->getModelByIndex(static_cast<int64_t>(idx) + 1);
            if (clone && clone->getChildByName("sel")->isVisible())
                out.insert(UITableView::entryIndexOf(*clone));
        }
        return out;
    }
    bool built(int64_t row) const { return table->getModelByIndex(row) != nullptr; }
    // Offset 0 shows the end of the list and the lowest offset its start.
    void scrollTo(float y) {
        table->setContentOffset({0, y});
        frames(1);
    }

    UITableViewPtr table;
};

TEST_F(RowSelectionTest, TheMarkFollowsTheRowNumberThroughScrollingAndAsksNothing) {
    RowSelection selection(table, rowSelectionMark);
    std::vector<int64_t> changes;
    selection.onChange([&](int64_t row) { changes.push_back(row); });
    std::set<const host::Node*> cells;
    int fills = 0;
    table->reloadData(30, [&](host::Widget& clone) {
        ++fills;
        // The clone's parent is the table cell holding it, so the set counts the distinct cells
        // used.
        cells.insert(clone.getParent());
        // Without this call a cell drawn again would neither gain the mark for the chosen row nor
        // lose one left from another.
        selection.onFill(clone, UITableView::entryIndexOf(clone));
    });
    frames(1);
    EXPECT_EQ(selection.selected(), 0);
    EXPECT_TRUE(marked().empty());

    selection.select(3);
    EXPECT_EQ(marked(), std::set<int64_t>{3}) << "marked at once, before any fill";
    EXPECT_EQ(changes, std::vector<int64_t>{3});

    // Row by row to the bottom and back: the cell that showed row 3 shows other rows, unmarked;
    // row 3, drawn again in whatever cell, carries the mark; the change callback hears nothing.
    const float top = table->getTableView()->minContainerOffset().y;
    const int fillsBefore = fills;
    // Thirty rows of 20 overrun the view of 100 by 500, so each pass moves 25 times by one row.
    for (float y = top; y <= 0; y += 20) {
        scrollTo(y);
        EXPECT_EQ(marked(), built(3) ? std::set<int64_t>{3} : std::set<int64_t>{}) << "offset " << y;
    }
    EXPECT_FALSE(built(3));
    for (float y = 0; y >= top; y -= 20) {
        scrollTo(y);
        EXPECT_EQ(marked(), built(3) ? std::set<int64_t>{3} : std::set<int64_t>{}) << "offset " << y;
    }
    EXPECT_TRUE(built(3));
    EXPECT_GT(fills, fillsBefore + 25) << "the rows were drawn again";
    EXPECT_LE(cells.size(), 7u) << "in reused cells";
    EXPECT_EQ(changes, std::vector<int64_t>{3});

    // Moving the selection unmarks by number: the old row in view, then out of view.
    selection.select(5);
    EXPECT_EQ(marked(), std::set<int64_t>{5});
    selection.select(5);
    EXPECT_EQ(changes, (std::vector<int64_t>{3, 5})) << "the same row again is no change";
    scrollTo(0);
    // Row 5 has no cell at this point, so moving the selection must work without one to unmark.
    selection.select(29);
    EXPECT_EQ(marked(), std::set<int64_t>{29});
    scrollTo(top);
    EXPECT_TRUE(marked().empty()) << "row 29 is away; the cells that showed it now show rows 1 to 5";
    selection.select(0);
    scrollTo(0);
    EXPECT_TRUE(marked().empty());
    // A negative row becomes 0, which is already selected, so nothing is reported.
    selection.select(-4);
    EXPECT_EQ(selection.selected(), 0);
    EXPECT_EQ(changes, (std::vector<int64_t>{3, 5, 29, 0}));

    // A row past the list, or a view already gone, is held as a number and marks nothing.
    selection.select(40);
    EXPECT_TRUE(marked().empty());
    table->removeFromParent(true);
    selection.select(2);
    EXPECT_EQ(selection.selected(), 2);
}

TEST_F(RowSelectionTest, ClearingForgetsTheRowSilentlySoTheSameRowIsAChangeAgain) {
    RowSelection selection(table, rowSelectionMark);
    std::vector<int64_t> changes;
    selection.onChange([&](int64_t row) { changes.push_back(row); });
    table->reloadData(30, [&](host::Widget& clone) { selection.onFill(clone, UITableView::entryIndexOf(clone)); });
    frames(1);
    selection.select(2);
    // Unlike select(0), which the test above sees reported as 0, clear() drops the row without a
    // callback.
    selection.clear();
    EXPECT_EQ(selection.selected(), 0);
    EXPECT_TRUE(marked().empty()) << "the built cell lost the mark";
    EXPECT_EQ(changes, std::vector<int64_t>{2}) << "clearing asks nothing";
    selection.clear();
    EXPECT_EQ(changes, std::vector<int64_t>{2});
    selection.select(2);
    EXPECT_EQ(marked(), std::set<int64_t>{2});
    EXPECT_EQ(changes, (std::vector<int64_t>{2, 2}));

    // Cleared across a reload, the list's new cells come without the mark until the row is chosen.
    selection.clear();
    // The reload runs onFill for the rows it builds, so a row still remembered would be marked
    // again here.
    table->reloadData(30, [&](host::Widget& clone) { selection.onFill(clone, UITableView::entryIndexOf(clone)); });
    frames(1);
    EXPECT_TRUE(marked().empty());
    selection.select(2);
    EXPECT_EQ(marked(), std::set<int64_t>{2});
}

// Rows count from 1 and have uses left when useTimes is below allTimes. In the second case 2 of 2
// and 5 of 3 fail and 0 of 1 passes, giving 3. With no such row, or no list, the answer is 1, so a
// result of 1 alone does not prove that the first row has uses left.
TEST_F(RowSelectionTest, TheDefaultRowIsTheFirstWithUsesLeft) {
    using nlohmann::json;
    struct Case {
        const char* what;
        json entries;
        int64_t row;
    };
    // Among the wrong kinds the seventh entry wins: the strings 1 and 2 are read as numbers, while
    // x, true, null, an array or an object in a field rules its entry out.
    const std::vector<Case> cases = {
        {"none left", json::parse(R"([{"useTimes":2,"allTimes":2},{"useTimes":3,"allTimes":1}])"), 1},
        {"the third the first with uses left",
         json::parse(R"([{"useTimes":2,"allTimes":2},{"useTimes":5,"allTimes":3},{"useTimes":0,"allTimes":1},
                         {"useTimes":0,"allTimes":4}])"),
         3},
        {"fields missing", json::parse(R"([{"useTimes":0},{"allTimes":5},{"index":7},{"useTimes":1,"allTimes":2}])"),
         4},
        {"every entry lacks a field", json::parse(R"([{"useTimes":0},{"allTimes":5}])"), 1},
        {"wrong kinds read as absent",
         json::parse(R"([{"useTimes":true,"allTimes":5},{"useTimes":null,"allTimes":1},{"useTimes":"x","allTimes":3},
                         {"useTimes":[0],"allTimes":{"a":1}},{"useTimes":0,"allTimes":null},
                         {"useTimes":0,"allTimes":"x"},{"useTimes":"1","allTimes":"2"}])"),
         7},
        {"entries that are no records keep their places", json::parse(R"([5,"x",null,{"useTimes":0,"allTimes":1}])"),
         4},
        {"fractions compare as numbers",
         json::parse(R"([{"useTimes":1.5,"allTimes":1.5},{"useTimes":1.4,"allTimes":1.5}])"), 2},
        {"an empty list", json::array(), 1},
        {"no list", json::object({{"useTimes", 0}, {"allTimes", 1}}), 1},
        {"nothing", json(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowSelection::firstWithUsesLeft(c.entries), c.row) << c.what;
}

} // namespace row_selection_test

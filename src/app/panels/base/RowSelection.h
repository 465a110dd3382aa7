// The selected row of a table view. Cells are reused while the list scrolls, so the mark is set
// from the row number each time a cell is filled and moved through row numbers, never through a
// cell remembered from an earlier fill.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace host {
class Widget;
}
class UITableView;

class RowSelection {
public:
    // Puts the selected look on a cell (true) or takes it off (false).
    using Mark = std::function<void(host::Widget& cell, bool selected)>;
    using Change = std::function<void(int64_t row)>;

    // The view is held weakly.
    RowSelection(const std::shared_ptr<UITableView>& view, Mark mark);

    // From the view's fill: marks the cell when its row is the selected one, unmarks it otherwise.
    // Asks nothing of the change callback, so a row drawn again while scrolling sends nothing.
    void onFill(host::Widget& cell, int64_t row) const;
    // Selects a row (1-based; 0 or less: none). Unmarks the cell now showing the old row, marks the
    // one showing the new row, then calls the change callback; the same row again does nothing.
    void select(int64_t row);
    // Forgets the selected row without calling the change callback; the cell showing it loses the
    // mark. A list drawn anew clears first, so that choosing the same row number there is a change.
    void clear();
    int64_t selected() const { return m_selected; }
    void onChange(Change callback) { m_change = std::move(callback); }

    // The default row of a list of entries that count uses: the first whose useTimes and allTimes
    // both read as numbers (numeric texts count) with useTimes below allTimes; 1 when none does,
    // or for anything but a list.
    static int64_t firstWithUsesLeft(const nlohmann::json& entries);

private:
    void markRow(int64_t row, bool selected) const;

    std::weak_ptr<UITableView> m_view;
    Mark m_mark;
    Change m_change;
    int64_t m_selected = 0;
};

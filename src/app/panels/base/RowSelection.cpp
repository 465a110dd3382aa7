/*
 * Keeps the selected row as a number, with 0 for none, and paints it through the mark callback on
 * two paths: onFill when a cell is filled, and markRow when the selection moves. select stores the
 * new number first, then repaints both cells, then reports the change, so the callback already
 * reads the new selection.
 */
#include "app/panels/base/RowSelection.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UITableView.h"
#include "host/Widget.h"

#include <utility>

RowSelection::RowSelection(const std::shared_ptr<UITableView>& view, Mark mark)
    : m_view(view), m_mark(std::move(mark)) {}

void RowSelection::onFill(host::Widget& cell, int64_t row) const {
    if (m_mark && !cell.isReleased())
        m_mark(cell, m_selected > 0 && row == m_selected);
}

void RowSelection::markRow(int64_t row, bool selected) const {
    auto view = m_view.lock();
    if (row <= 0 || !m_mark || host::Node::isNull(view))
        return;
    // Only a built cell shows the row; one built later is marked by its fill.
    if (auto cell = view->getModelByIndex(row); !host::Node::isNull(cell))
        m_mark(*cell, selected);
}

void RowSelection::select(int64_t row) {
    if (row < 0)
        row = 0;
    // Compared after clamping, so select(-3) with nothing selected is no change.
    if (row == m_selected)
        return;
    const int64_t old = m_selected;
    m_selected = row;
    markRow(old, false);
    markRow(row, true);
    if (m_change) {
        auto change = m_change; // the callback may replace itself
        change(row);
    }
}

void RowSelection::clear() {
    const int64_t old = m_selected;
    m_selected = 0;
    markRow(old, false);
}

int64_t RowSelection::firstWithUsesLeft(const nlohmann::json& entries) {
    if (!entries.is_array())
        return 1;
    int64_t position = 0;
    for (const auto& entry : entries) {
        ++position;
        if (!entry.is_object())
            continue;
        auto use = entry.find("useTimes");
        auto all = entry.find("allTimes");
        if (use == entry.end() || all == entry.end())
            continue;
        auto u = ScriptPanel::number(*use);
        auto a = ScriptPanel::number(*all);
        // Skipped entries still count: with 3 of 3 uses in the first entry and 1 of 3 in the
        // second, the result is 2.
        if (u && a && *u < *a)
            return position;
    }
    return 1;
}

/*
 * Shows a long run of entries with a small set of row widgets, by taking a row from one end and
 * adding a refilled one at the other. The constructor turns the list's first item into a row
 * model, setData sets the number of rows and fills them, and ScrollTo moves the window, whose
 * first data row is start. Entry indices count from 1 and are written on each item with its data,
 * so the callbacks can read both from the widget they receive. The state is shared, and tap
 * handlers reach it through a weak pointer.
 */
#include "app/ui/UIList.h"

#include "app/util/NumberText.h"
#include "host/Guard.h"
#include "host/Layout.h"

#include <cmath>

namespace {

// Gives a copy of entry n. In a table the key is the decimal text of n, and keys need to run from
// "1" without gaps because rows are counted by size: keys "1" and "3" in one column give two rows,
// the second without data.
std::optional<nlohmann::json> entryOf(const nlohmann::json& data, int64_t n) {
    if (data.is_array()) {
        if (n >= 1 && n <= static_cast<int64_t>(data.size()))
            return data[static_cast<size_t>(n - 1)];
        return std::nullopt;
    }
    if (data.is_object()) {
        auto it = data.find(std::to_string(n));
        if (it != data.end())
            return *it;
    }
    return std::nullopt;
}

} // namespace

UIList::UIList(const Params& params) : m_s(std::make_shared<State>()) {
    if (host::Node::isNull(params.list) || !params.list->getItem(0)) {
        m_s->list = nullptr;
        return;
    }
    m_s->list = params.list;
    m_s->repeatX = std::max<int64_t>(1, params.repeatX);
    m_s->repeatY = std::max<int64_t>(0, params.repeatY);
    m_s->spaceX = params.spaceX;
    m_s->spaceY = params.spaceY;
    m_s->update = params.updateItemfunc;
    m_s->select = params.selectItemfunc;
    m_s->list->setItemsMargin(m_s->spaceY);
    // The row model must exist before setData asks the list for default items.
    takeTemplate();
    setData(params.data);
}

int64_t UIList::indexOf(const host::Widget& item) {
    const int64_t* v = item.getUser<int64_t>(kIndexKey);
    return v ? *v : 0;
}

void UIList::State::hideMarks() {
    if (!marks || !list)
        return;
    for (const auto& row : list->getItems())
        for (const auto& item : row->getChildren())
            if (auto mark = item->getChildByName(kMarkName))
                mark->setVisible(false);
}

void UIList::takeTemplate() {
    host::WidgetPtr model = m_s->list->getItem(0);
    if (auto mark = model->getChildByName(kMarkName)) {
        mark->setVisible(false);
        m_s->marks = true;
    }
    host::Size m = model->getContentSize();
    auto row = host::Layout::create();
    const float rx = static_cast<float>(m_s->repeatX);
    row->setContentSize({rx * (m.width + m_s->spaceX) + m_s->spaceX, m.height});
    row->setAnchorPoint({0, 1});
    row->Widget::setTouchEnabled(false);
    std::weak_ptr<State> weak = m_s;
    for (int64_t i = 1; i <= m_s->repeatX; ++i) {
        host::WidgetPtr item = model->clone();
        item->setName("item_" + std::to_string(i));
        item->setAnchorPoint({0, 1});
        item->setPosition(static_cast<float>(i - 1) * (m.width + m_s->spaceX), m.height);
        item->setTouchEnabled(true);
        // The row built here is only the model for the list's rows, so the handler works on the
        // sender it is given and captures no item.
        item->addClickEventListener([weak](host::Widget& sender) {
            auto s = weak.lock();
            if (!s || !s->list)
                return;
            if (s->marks) {
                s->hideMarks();
                if (auto mark = sender.getChildByName(kMarkName))
                    mark->setVisible(true);
            }
            s->selected = std::dynamic_pointer_cast<host::Widget>(sender.shared_from_this());
            if (s->select) {
                auto select = s->select;
                host::guarded("list select", [&] { select(sender); });
            }
        });
        row->addChild(item);
    }
    // Removing releases the template: only once its copies are made.
    m_s->list->removeItem(0);
    m_s->list->setItemModel(row);
    m_s->rowHeight = m.height;
}

int64_t UIList::State::dataRows() const {
    const int64_t count = static_cast<int64_t>(data.is_array() || data.is_object() ? data.size() : 0);
    // Rounds up: 7 entries in 3 columns need (7 + 2) / 3 = 3 rows.
    return (count + repeatX - 1) / repeatX;
}

void UIList::State::fillRow(const host::WidgetPtr& row, int64_t dataRow) {
    if (!row)
        return;
    for (int64_t i = 1; i <= repeatX; ++i) {
        auto item = std::dynamic_pointer_cast<host::Widget>(row->getChildByName("item_" + std::to_string(i)));
        if (!item)
            continue;
        // Row 3 of 3 columns holds entries 7 to 9. In a partly filled last row the surplus items
        // still get an index but no data, and the update callback runs for them too, so it has to
        // cope with a missing entry.
        const int64_t index = (dataRow - 1) * repeatX + i;
        item->setUserValue(kIndexKey, index);
        if (auto entry = entryOf(data, index))
            item->setUserValue(kDataKey, *entry);
        else
            item->clearUserValue(kDataKey);
        if (update) {
            auto u = update;
            host::guarded("list update", [&] { u(*item); });
        }
    }
}

void UIList::setData(const nlohmann::json& data) {
    if (!isConfigured() || (!data.is_array() && !data.is_object()))
        return;
    m_s->data = data;
    const int64_t k = m_s->dataRows();
    // One row beyond repeatY is a spare for scrolling: with repeatY 4, four data rows give 4 row
    // widgets and nine give 5.
    const size_t rows = static_cast<size_t>(k <= m_s->repeatY ? k : m_s->repeatY + 1);
    auto& list = *m_s->list;
    while (list.getItems().size() < rows)
        list.pushBackDefaultItem();
    while (list.getItems().size() > rows)
        list.removeLastItem();
    for (size_t j = 0; j < rows; ++j)
        m_s->fillRow(list.getItem(j), static_cast<int64_t>(j) + 1);
}

std::optional<nlohmann::json> UIList::getDataByIndex(int64_t n) const {
    return entryOf(m_s->data, n);
}

int64_t UIList::getDataCount() const {
    const auto& d = m_s->data;
    return static_cast<int64_t>(d.is_array() || d.is_object() ? d.size() : 0);
}

void UIList::ScrollTo(const std::optional<std::string>& text) {
    if (!isConfigured() || !text || text->empty())
        return;
    auto n = util::toNumber(*text);
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 9e15)
        return;
    auto& s = *m_s;
    auto& list = *s.list;
    const int64_t rows = static_cast<int64_t>(list.getItems().size());
    // Entry 7 in 3 columns lies in data row 3; a row already in the window needs no move.
    int64_t r = static_cast<int64_t>(std::ceil(*n / static_cast<double>(s.repeatX)));
    const int64_t last = s.start + rows - 1;
    if (r >= s.start && r <= last)
        return;
    const int64_t k = s.dataRows();
    if (k == 0 || rows == 0)
        return;
    r = std::clamp<int64_t>(r, 1, k);
    if (r >= last) {
        // Each step keeps the row count, and the target ends up second to last. With rows 1 to 5
        // shown and row 8 wanted, four steps leave 5 to 9.
        for (int64_t step = r - last + 1; step > 0; --step) {
            list.removeItem(0);
            ++s.start;
            list.pushBackDefaultItem();
            list.jumpToBottom();
            s.fillRow(list.getItem(static_cast<size_t>(rows - 1)), s.start + rows - 1);
        }
    } else if (r < s.start) {
        // Going back, the target becomes the first row: from start 5 to row 2 takes three steps.
        for (int64_t step = s.start - r; step > 0; --step) {
            list.removeLastItem();
            list.insertDefaultItem(0);
            list.jumpToTop();
            --s.start;
            s.fillRow(list.getItem(0), s.start);
        }
    }
}

void UIList::setSelectedIndex(int64_t n) {
    if (!isConfigured())
        return;
    auto& s = *m_s;
    s.selected.reset();
    // Scrolling comes first because the item must be in a row before it can be marked. An index
    // whose row is still outside the window leaves nothing selected.
    ScrollTo(n);
    s.hideMarks();
    const int64_t rx = s.repeatX;
    // For entry 7 with start 2 and 3 columns this is ceil(4 / 3) - 1 = 1, the second row, and 7 %
    // 3 picks column 1; a remainder of 0 means the last column.
    const double pos = std::ceil(static_cast<double>(n - (s.start - 1) * rx) / static_cast<double>(rx)) - 1;
    if (pos < 0 || pos >= static_cast<double>(s.list->getItems().size()))
        return;
    int64_t c = n % rx;
    if (c <= 0)
        c = rx;
    auto row = s.list->getItem(static_cast<size_t>(pos));
    auto item =
        row ? std::dynamic_pointer_cast<host::Widget>(row->getChildByName("item_" + std::to_string(c))) : nullptr;
    if (!item)
        return;
    if (s.marks)
        if (auto mark = item->getChildByName(kMarkName))
            mark->setVisible(true);
    s.selected = item;
    if (s.select) {
        auto select = s.select;
        host::guarded("list select", [&] { select(*item); });
    }
}

host::WidgetPtr UIList::getSelectedItem() const {
    return m_s->selected.lock();
}

int64_t UIList::getSelectedIndex() const {
    auto item = m_s->selected.lock();
    return item ? indexOf(*item) : -1;
}

void UIList::clearSelectedStyle() {
    m_s->selected.reset();
    m_s->hideMarks();
}

// Clearing the list makes isConfigured false, so later setData, ScrollTo and setSelectedIndex
// calls return at once, as do taps, and dropping the callbacks releases what they captured.
void UIList::dispose() {
    m_s->list = nullptr;
    m_s->update = nullptr;
    m_s->select = nullptr;
    m_s->data = nlohmann::json::array();
    m_s->repeatX = 1;
    m_s->repeatY = 0;
    m_s->spaceX = 1;
    m_s->spaceY = 1;
    m_s->marks = false;
    m_s->start = 1;
}

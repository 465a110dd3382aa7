/*
 * Keeps the cells in view attached to a scroll container and recycles the rest. recomputeOffsets
 * turns the data source's sizes into running totals, relayout sizes the container and places cells
 * from them, and syncVisible finds the visible index range by binary search, moving cells out and
 * asking for new ones. Every scroll comes back through onInnerMoved to syncVisible. Data source
 * calls may re-enter the table, so flags postpone nested work and state is checked again after
 * each call. Own touches and those reported by children share one tap tracker.
 */
#include "host/TableView.h"

#include "host/Guard.h"
#include "host/Log.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
// A count beyond this is a fault of the caller; the table shows this many.
constexpr size_t kMaxCells = 1'000'000;
// Cells kept for reuse beyond those a data source has taken back.
constexpr size_t kMaxFreed = 128;
} // namespace

TableViewPtr TableView::create(TableViewDataSource source, Size viewSize) {
    auto t = std::make_shared<TableView>();
    t->setDataSource(std::move(source));
    // Neither step asks the source for its count, so the new table has no cells until the offsets
    // are computed, as reloadData does.
    if (viewSize.width > 0 || viewSize.height > 0)
        t->setContentSize(viewSize);
    return t;
}

TableView::TableView() {
    // There is one more offset than cells, so an empty table still holds the 0 that back() and the
    // searches rely on.
    m_offsets.push_back(0);
}

void TableView::setDirection(Direction d) {
    ScrollView::setDirection(d);
    recomputeOffsets(); // sizes are read along the new direction
    relayout();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (m_fillOrder == order)
        return;
    m_fillOrder = order;
    relayout();
}

void TableView::setContentSize(Size s) {
    // While the flag is set, onInnerMoved only records a move; relayout then reports it once,
    // after the cells are in place.
    bool was = m_layingOut;
    m_layingOut = true; // the cells follow in relayout
    ScrollView::setContentSize(s);
    m_layingOut = was;
    relayout();
}

// Builds running totals along the scroll direction: lengths 40, 60 and 50 give offsets 0, 40, 100,
// 150, so cell i runs from entry i to entry i + 1.
void TableView::recomputeOffsets() {
    size_t n = 0;
    if (m_source.numberOfCellsInTableView)
        guarded("table view cell count", [&] { n = m_source.numberOfCellsInTableView(*this); });
    if (n > kMaxCells) {
        log("table view: " + std::to_string(n) + " cells asked, showing " + std::to_string(kMaxCells));
        n = kMaxCells;
    }
    bool horizontal = m_direction == Direction::Horizontal;
    // Filled aside and moved in at the end, so a size callback that queries the table still sees
    // the previous complete offsets.
    std::vector<float> offsets;
    offsets.reserve(n + 1);
    offsets.push_back(0);
    for (size_t i = 0; i < n && !isReleased(); ++i) {
        Size s;
        if (m_source.tableCellSizeForIndex)
            guarded("table view cell size", [&] { s = m_source.tableCellSizeForIndex(*this, i); });
        float len = horizontal ? s.width : s.height;
        // The binary searches need offsets that never fall, so a negative or non-finite length
        // counts as 0, and syncVisible skips such a cell.
        if (!std::isfinite(len) || len < 0)
            len = 0;
        offsets.push_back(offsets.back() + len);
    }
    m_offsets = std::move(offsets);
}

Vec2 TableView::cellOrigin(size_t idx) const {
    if (idx >= numberOfCells())
        return {};
    if (m_direction == Direction::Horizontal)
        return {m_offsets[idx], 0};
    if (m_fillOrder == VerticalFillOrder::BottomUp)
        return {0, m_offsets[idx]};
    // Offsets count down from the top while y grows upwards, so the lower-left corner lies at the
    // cell's end offset. With offsets 0, 40, 100, 150 and a container 150 high, cell 0 sits at y
    // 110 and cell 2 at 0.
    return {0, m_inner->getContentSize().height - m_offsets[idx + 1]};
}

void TableView::placeCell(TableViewCell& cell, size_t idx) {
    cell.setPosition(cellOrigin(idx));
}

void TableView::relayout() {
    if (isReleased() || !m_inner)
        return;
    m_layingOut = true;
    Size view = getContentSize();
    float total = m_offsets.back();
    if (m_direction == Direction::Horizontal)
        setInnerContainerSize({total, view.height});
    else
        setInnerContainerSize({view.width, total});
    // Cells past a shrunk count go; the others move to their new places.
    for (auto it = m_used.begin(); it != m_used.end();) {
        // The iterator steps on first because moveOut erases this entry; other map iterators stay
        // valid.
        size_t idx = (it++)->first;
        if (idx >= numberOfCells())
            moveOut(idx);
        else
            placeCell(*m_used[idx], idx);
    }
    m_layingOut = false;
    syncVisible();
    // However many moves the layout caused, the listener hears of them once, after the visible
    // cells are up to date.
    if (m_movedInLayout && !isReleased()) {
        m_movedInLayout = false;
        fireDidScroll();
    }
}

void TableView::reloadData() {
    if (isReleased())
        return;
    // The shown cells are queued before new ones are requested, so the data source can refill
    // them.
    while (!m_used.empty())
        moveOut(m_used.begin()->first);
    recomputeOffsets();
    relayout();
    if (m_syncing)
        m_resync = true; // a reload from inside a data source call
}

void TableView::moveOut(size_t idx) {
    auto it = m_used.find(idx);
    if (it == m_used.end())
        return;
    // Holds the cell alive once its map entry is gone.
    TableViewCellPtr cell = it->second;
    m_used.erase(it);
    cell->m_idx = -1;
    if (cell->getParent() == m_inner.get())
        cell->removeFromParent(false);
    // A cell that now hangs under some other parent is in use there and must not enter the reuse
    // queue.
    if (cell->isReleased() || cell->getParent())
        return;
    m_freed.push_back(cell);
    if (m_freed.size() > kMaxFreed) {
        TableViewCellPtr old = m_freed.front();
        m_freed.pop_front();
        old->removeFromParent(true); // parentless: released
    }
}

TableViewCellPtr TableView::dequeueCell() {
    while (!m_freed.empty()) {
        TableViewCellPtr c = m_freed.front();
        m_freed.pop_front();
        // Code outside the table may have released or attached a queued cell since; such cells are
        // dropped from the queue.
        if (!c->isReleased() && !c->getParent())
            return c;
    }
    return nullptr;
}

TableViewCellPtr TableView::cellAtIndex(size_t idx) const {
    auto it = m_used.find(idx);
    return it == m_used.end() ? nullptr : it->second;
}

void TableView::showCell(size_t idx) {
    if (!m_source.tableCellAtIndex || isReleased())
        return;
    TableViewCellPtr cell;
    guarded("table view cell", [&] { cell = m_source.tableCellAtIndex(*this, idx); });
    // The data source may have released the table or reloaded it with fewer cells during the call,
    // so the index is checked again.
    if (isReleased() || Node::isNull(cell) || idx >= numberOfCells())
        return;
    // A data source may hand back a shown or queued cell without dequeuing it.
    for (auto it = m_used.begin(); it != m_used.end(); ++it) {
        if (it->second == cell) {
            m_used.erase(it);
            break;
        }
    }
    std::erase(m_freed, cell);
    // The returned cell has already left m_used, so if it was the one shown at idx, nothing is
    // found here and it isn't queued while in use.
    moveOut(idx);
    if (cell->getParent() && cell->getParent() != m_inner.get())
        cell->removeFromParent(false);
    if (!cell->getParent())
        m_inner->addChild(cell);
    // m_used may only hold children of the container, so a cell that could not be attached is not
    // recorded.
    if (cell->getParent() != m_inner.get())
        return;
    cell->m_idx = static_cast<long>(idx);
    placeCell(*cell, idx);
    m_used[idx] = cell;
}

void TableView::syncVisible() {
    if (isReleased() || m_layingOut)
        return;
    // Reached from inside a data source call: the outer pass is asked to start over rather than
    // nesting a second one.
    if (m_syncing) {
        m_resync = true;
        return;
    }
    m_syncing = true;
    // Each round recomputes the range from fresh offsets. The limit stops a data source that
    // changes the table on every call from looping forever.
    for (int round = 0; round < 4; ++round) {
        m_resync = false;
        size_t n = numberOfCells();
        Size view = getContentSize();
        Vec2 pos = m_inner->getPosition();
        float lo, len;
        if (m_direction == Direction::Horizontal) {
            lo = -pos.x;
            len = view.width;
        } else if (m_fillOrder == VerticalFillOrder::BottomUp) {
            lo = -pos.y;
            len = view.height;
        } else {
            // Distance from the container's top to the view's top. With a container of 1000 and a
            // view of 200, y -800 gives 0, the first cells, and y 0 gives 800, the last ones.
            lo = m_inner->getContentSize().height - (view.height - pos.y);
            len = view.height;
        }
        float hi = lo + len;
        // Cell i spans [offsets[i], offsets[i+1]) and is in view when that overlaps [lo, hi).
        size_t first =
            static_cast<size_t>(std::upper_bound(m_offsets.begin() + 1, m_offsets.end(), lo) - (m_offsets.begin() + 1));
        // With offsets 0, 40, 100, 150 and a view from 40 to 100, first is 1 and end is 2: cell 0
        // ending at 40 and cell 2 starting at 100 both stay out.
        size_t end =
            static_cast<size_t>(std::lower_bound(m_offsets.begin(), m_offsets.end() - 1, hi) - m_offsets.begin());
        end = std::min(end, n);
        if (len <= 0)
            end = first;
        // Leaving cells are queued before the next loop asks for new ones, so they can be reused
        // in the same pass.
        for (auto it = m_used.begin(); it != m_used.end();) {
            size_t idx = (it++)->first;
            if (idx < first || idx >= end)
                moveOut(idx);
        }
        // Once a resync is requested, first and end may be stale, so the loop stops and the next
        // round works them out again.
        for (size_t i = first; i < end && !m_resync && !isReleased(); ++i) {
            if (i >= numberOfCells())
                break;
            if (!m_used.count(i) && m_offsets[i + 1] > m_offsets[i])
                showCell(i);
        }
        if (!m_resync || isReleased())
            break;
    }
    m_syncing = false;
}

void TableView::updateCellAtIndex(size_t idx) {
    if (isReleased() || idx >= numberOfCells())
        return;
    moveOut(idx);
    showCell(idx);
}

void TableView::insertCellAtIndex(size_t idx) {
    if (isReleased())
        return;
    // Shown cells at or after idx move one place on; the new one is asked for when in view.
    std::map<size_t, TableViewCellPtr> shifted;
    // With cells 2, 3 and 4 shown, inserting at 3 gives keys 2, 4 and 5. Key 3 is left free, so
    // syncVisible requests only that cell if it is in view.
    for (auto& [i, cell] : m_used) {
        size_t j = i >= idx ? i + 1 : i;
        cell->m_idx = static_cast<long>(j);
        shifted[j] = cell;
    }
    m_used = std::move(shifted);
    recomputeOffsets();
    relayout();
}

void TableView::removeCellAtIndex(size_t idx) {
    if (isReleased())
        return;
    // Frees the key for the cell that moves down into it: with 2, 3 and 4 shown, removing 3 turns
    // 4 into 3.
    moveOut(idx);
    std::map<size_t, TableViewCellPtr> shifted;
    for (auto& [i, cell] : m_used) {
        size_t j = i > idx ? i - 1 : i;
        cell->m_idx = static_cast<long>(j);
        shifted[j] = cell;
    }
    m_used = std::move(shifted);
    recomputeOffsets();
    relayout();
}

void TableView::setContentOffset(Vec2 offset, bool animated) {
    startAutoScroll(clampPosition(offset), animated ? kAnimateTime : 0, true);
}

void TableView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    startAutoScroll(clampPosition(offset), seconds, true);
}

void TableView::onInnerMoved() {
    if (m_layingOut) {
        m_movedInLayout = true;
        return;
    }
    // Cells are brought up to date first, so the scroll listener sees those of the new position.
    syncVisible();
    if (!isReleased())
        fireDidScroll();
}

void TableView::fireDidScroll() {
    if (!m_didScroll)
        return;
    // The listener may replace itself or drop the last reference to the table; the two copies keep
    // both alive until it returns.
    auto cb = m_didScroll;
    auto keep = shared_from_this();
    guarded("table view scroll listener", [&] { cb(*this); });
}

long TableView::indexAtWorld(Vec2 world) const {
    size_t n = numberOfCells();
    if (n == 0)
        return -1;
    Vec2 p = m_inner->convertToNodeSpace(world);
    float d;
    if (m_direction == Direction::Horizontal)
        d = p.x;
    else if (m_fillOrder == VerticalFillOrder::BottomUp)
        d = p.y;
    else
        d = m_inner->getContentSize().height - p.y;
    if (d < 0 || d >= m_offsets.back())
        return -1;
    // The last offset not above d starts the cell: with 0, 40, 100, 150, a d of 40 gives index 1,
    // so a shared edge belongs to the later cell and cells of zero length are passed over.
    auto i = std::upper_bound(m_offsets.begin(), m_offsets.end(), d) - m_offsets.begin() - 1;
    return i >= 0 && static_cast<size_t>(i) < n ? static_cast<long>(i) : -1;
}

void TableView::tapBegan(const Touch& t) {
    // The same touch seen again (own and through a child) is one; a new touch starts afresh, so a
    // touch whose end never came (its claimer went away) cannot block later taps.
    if (t.id == m_tapTouch && t.location == m_tapStart)
        return;
    m_tapTouch = t.id;
    m_tapStart = t.location;
    m_tapCell = hitTest(t.location) ? indexAtWorld(t.location) : -1;
}

void TableView::tapMoved(const Touch& t) {
    if (t.id != m_tapTouch)
        return;
    Vec2 d = t.location - m_tapStart;
    // Once the finger has gone too far the tap is lost for good, even if it returns to its
    // starting point.
    if (std::sqrt(d.x * d.x + d.y * d.y) > kChildFocusCancelOffset)
        m_tapCell = -1;
}

void TableView::tapEnded(const Touch& t, bool cancelled) {
    if (t.id != m_tapTouch)
        return;
    long idx = m_tapCell;
    // Cleared before the callback, so the same end arriving a second time through a child fails
    // the id check and the tap counts once.
    m_tapTouch = -1;
    m_tapCell = -1;
    // The content may have moved under a still finger, so the cell under the point is looked up
    // again and must match.
    if (cancelled || idx < 0 || !hitTest(t.location) || indexAtWorld(t.location) != idx)
        return;
    TableViewCellPtr cell = cellAtIndex(static_cast<size_t>(idx));
    if (!cell || !m_cellTouched)
        return;
    auto cb = m_cellTouched;
    auto keep = shared_from_this();
    guarded("table cell touched", [&] { cb(*this, *cell); });
}

bool TableView::onTouchBegan(const Touch& t) {
    if (!ScrollView::onTouchBegan(t))
        return false;
    tapBegan(t);
    return true;
}

void TableView::onTouchMoved(const Touch& t) {
    // Handlers run by the base class may drop the last outside reference; this one lets tapMoved
    // still use the table.
    auto keep = shared_from_this();
    ScrollView::onTouchMoved(t);
    tapMoved(t);
}

void TableView::onTouchEnded(const Touch& t) {
    auto keep = shared_from_this();
    ScrollView::onTouchEnded(t);
    if (!isReleased())
        tapEnded(t, false);
}

void TableView::onTouchCancelled(const Touch& t) {
    auto keep = shared_from_this();
    ScrollView::onTouchCancelled(t);
    tapEnded(t, true);
}

void TableView::interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) {
    auto keep = shared_from_this();
    ScrollView::interceptTouchEvent(type, sender, t);
    if (!isTouchEnabled() || isReleased())
        return;
    switch (type) {
    case TouchEventType::Began:
        tapBegan(t);
        break;
    case TouchEventType::Moved:
        tapMoved(t);
        break;
    case TouchEventType::Ended:
        tapEnded(t, false);
        break;
    case TouchEventType::Canceled:
        tapEnded(t, true);
        break;
    }
}

void TableView::onRelease() {
    ScrollView::onRelease();
    m_source = {};
    m_cellTouched = nullptr;
    m_didScroll = nullptr;
    m_used.clear();
    // Queued cells have no parent that would release them, so it is done here, from a local list
    // that leaves m_freed empty for any code run meanwhile.
    auto freed = std::move(m_freed);
    m_freed.clear();
    for (auto& c : freed)
        c->removeFromParent(true);
}

void TableView::copySpecialProperties(const Widget& model) {
    ScrollView::copySpecialProperties(model);
    // A copy has no data source, so it starts without cells.
    m_inner->removeAllChildren();
    m_fillOrder = static_cast<const TableView&>(model).m_fillOrder;
}

} // namespace host

// A recycling table view: a scroll view that shows any number of cells in one direction but keeps
// only the cells that lie in the view. A data source supplies the number of cells, the size of each
// cell and the node of a cell by index; cells that scroll out are kept aside and handed back by
// dequeueCell, so a long list costs only the cells that fit in its view.
//
// Offsets are the inner container's position (its lower-left corner in the view): in a vertical
// table filled from the top, the first cell is in view at the lowest offset and the last at 0.
#pragma once
#include "host/ScrollView.h"

#include <deque>
#include <functional>
#include <map>

namespace host {

class TableView;
class TableViewCell;
using TableViewPtr = std::shared_ptr<TableView>;
using TableViewCellPtr = std::shared_ptr<TableViewCell>;

// One cell: a plain node whose lower-left corner the table places at the cell's origin.
class TableViewCell : public Node {
public:
    static TableViewCellPtr create() { return std::make_shared<TableViewCell>(); }
    const char* typeName() const override { return "TableViewCell"; }
    // Index of the cell in its table, -1 while it is not shown.
    long getIdx() const { return m_idx; }

private:
    friend class TableView;
    long m_idx = -1;
};

struct TableViewDataSource {
    std::function<size_t(TableView& table)> numberOfCellsInTableView;
    std::function<Size(TableView& table, size_t idx)> tableCellSizeForIndex;
    // Returns the cell for the index: a dequeued cell refilled, or a new one. Null leaves a gap.
    std::function<TableViewCellPtr(TableView& table, size_t idx)> tableCellAtIndex;
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };
    static TableViewPtr create(TableViewDataSource source = {}, Size viewSize = {});
    TableView();
    const char* typeName() const override { return "TableView"; }

    void setDataSource(TableViewDataSource source) { m_source = std::move(source); }
    // Called with the cell when a touch that began on it ends on it without dragging.
    using CellCallback = std::function<void(TableView& table, TableViewCell& cell)>;
    void setTableCellTouched(CellCallback cb) { m_cellTouched = std::move(cb); }
    // Called after every move of the content: drags, animations, offsets set in code, and the
    // clamping that a reload or a resize may cause.
    using ScrollCallback = std::function<void(TableView& table)>;
    void setScrollViewDidScroll(ScrollCallback cb) { m_didScroll = std::move(cb); }

    void setDirection(Direction d);
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }
    void setViewSize(Size s) { setContentSize(s); }
    Size getViewSize() const { return getContentSize(); }
    void setContentSize(Size s) override;
    void setBounceable(bool on) { setBounceEnabled(on); }
    void setClippingToBounds(bool on) { setClippingEnabled(on); }
    // The node that holds the cells.
    const LayoutPtr& getContainer() const { return m_inner; }

    // Drops every shown cell into the reuse queue, asks the data source again and shows the cells
    // now in view. The offset stays (the first shown row in a table filled from the top), clamped.
    void reloadData();
    // A cell that scrolled out or was dropped by a reload, or null.
    TableViewCellPtr dequeueCell();
    // The shown cell of that index, or null.
    TableViewCellPtr cellAtIndex(size_t idx) const;
    // Asks the data source for the cell of that index again (when it is in view).
    void updateCellAtIndex(size_t idx);
    // Call after the data source's count grew by one at idx / shrank by one at idx.
    void insertCellAtIndex(size_t idx);
    void removeCellAtIndex(size_t idx);
    size_t numberOfCells() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }
    // Origin of a cell in the container.
    Vec2 cellOrigin(size_t idx) const;
    // Shown cells, by index.
    const std::map<size_t, TableViewCellPtr>& getCellsInUse() const { return m_used; }

    Vec2 getContentOffset() const { return getInnerContainerPosition(); }
    // Moves the content (clamped to the scroll range); animated takes kAnimateTime seconds.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 minContainerOffset() const { return minPosition(); }
    Vec2 maxContainerOffset() const { return maxPosition(); }
    static constexpr float kAnimateTime = 0.15f;

    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;
    void interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) override;

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;
    void onInnerMoved() override;
    void onRelease() override;

private:
    void recomputeOffsets();
    // Sizes the container, places the shown cells, then shows the cells now in view.
    void relayout();
    void syncVisible();
    void fireDidScroll();
    void placeCell(TableViewCell& cell, size_t idx);
    void moveOut(size_t idx);
    void showCell(size_t idx);
    // The cell under a world point, -1 for none.
    long indexAtWorld(Vec2 world) const;
    void tapBegan(const Touch& t);
    void tapMoved(const Touch& t);
    void tapEnded(const Touch& t, bool cancelled);

    TableViewDataSource m_source;
    CellCallback m_cellTouched;
    ScrollCallback m_didScroll;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::BottomUp;
    std::vector<float> m_offsets; // start of each cell along the direction, then the total length
    std::map<size_t, TableViewCellPtr> m_used;
    std::deque<TableViewCellPtr> m_freed;
    bool m_syncing = false, m_resync = false, m_layingOut = false, m_movedInLayout = false;
    int m_tapTouch = -1;
    long m_tapCell = -1;
    Vec2 m_tapStart;
};

} // namespace host

/*
 * Shows a long list as a grid: each host cell stands for one row or column and carries a container
 * with m_celllen clones of the template, so entry = row * m_celllen + slot, with slots from 1. The
 * host asks for counts, sizes and cells through callbacks, and a cell is built once and refilled
 * when the host hands it back. Refilling writes the entry index into each clone and queues the
 * updater for it. A template has to be set before a reload for cells to get clones, and its size
 * fixes the cell size. Scrolling feeds the slider, the scroll index and the border listener.
 */
#include "app/ui/UITableView.h"

#include "app/util/Format.h"
#include "app/zuvek/api.h"
#include "host/Action.h"
#include "host/Guard.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kContainerName = "_widget";
constexpr const char* kCloneName = "model";
// A count beyond what any screen lists is a fault of the data; the table shows this many.
constexpr double kMaxEntries = 1e6;

// Null for a cell that was handed out while no template was set. Callers take null as "nothing
// built here" and skip the cell or build it.
host::Widget* containerOf(const host::Node& cell) {
    return dynamic_cast<host::Widget*>(cell.getChildByName(kContainerName).get());
}

} // namespace

// Entries count from 1, so 0 stands for a node that never got an index.
int64_t UITableView::entryIndexOf(const host::Node& clone) {
    const int64_t* v = clone.getUser<int64_t>(kEntryKey);
    return v ? *v : 0;
}

// The callbacks need shared_from_this, which works only once a shared_ptr owns the object. So they
// are installed here and not in the constructor; a table made by the constructor alone has no data
// source.
UITableViewPtr UITableView::create(const Params& params) {
    auto t = std::make_shared<UITableView>(params);
    t->installDataSource();
    return t;
}

// Here listlen counts rows: 3 rows of 4 cells give 12 entries. reloadData goes the other way and
// derives the rows from the entries. Every direction other than 0 becomes vertical, and a space
// that is not finite becomes 0, so that no NaN gets into the positions.
UITableView::UITableView(const Params& params)
    : m_table(host::TableView::create()), m_direction(params.direction == 0 ? 0 : 1),
      m_listlen(std::max<int64_t>(0, params.listlen)),
      // Cells per line divide the entry count: never fewer than one.
      m_celllen(std::max<int64_t>(1, params.celllen)),
      m_listspace(std::isfinite(params.listspace) ? params.listspace : 0),
      m_cellspace(std::isfinite(params.cellspace) ? params.cellspace : 0), m_updater(params.updateCellFunc) {
    m_totalLength = m_listlen * m_celllen;
    m_table->setDirection(vertical() ? host::ScrollView::Direction::Vertical : host::ScrollView::Direction::Horizontal);
    m_table->setVerticalFillOrder(host::TableView::VerticalFillOrder::TopDown);
    m_table->setAnchorPoint({0, 0});
    m_table->setPosition(0, 0);
    m_table->setViewSize(m_recordedView);
    Widget::setContentSize(m_recordedView);
    addChild(m_table);
    if (params.slider) {
        // As a factor, d drops the 200 for a horizontal table: the thumb starts at (200, 200) when
        // vertical and at (0, 0) when horizontal.
        const float d = static_cast<float>(m_direction);
        m_track = host::ImageView::create("img_slider_bg", host::TextureResType::Plist);
        m_track->setScale9Enabled(true);
        m_track->setCapInsets({4, 8, 2, 366});
        m_track->setContentSize({10, 200});
        m_thumb = host::ImageView::create(params.sliderImg, host::TextureResType::Plist);
        m_thumb->setScale9Enabled(true);
        m_thumb->setCapInsets({3, 6, 2, 76});
        m_thumb->setName("list_slider");
        m_thumb->setContentSize({8, 8});
        // Both parts are drawn upright, so a horizontal table turns them by 90 degrees; from then
        // on their content height is their length along the view.
        for (auto* part : {m_track.get(), m_thumb.get()}) {
            part->setAnchorPoint({0.5f, 0});
            if (!vertical())
                part->setRotation(90);
            part->setVisible(false);
        }
        m_track->setPosition(0, 0);
        m_thumb->setPosition(d * 200, d * 200);
        addChild(m_track);
        addChild(m_thumb);
    }
}

// The table is a member of this widget and keeps these callbacks. A shared_ptr captured in them
// would close a ring of owners and neither would ever be freed, so each callback locks a weak one
// and does nothing, or answers with an empty value, once the widget is gone.
void UITableView::installDataSource() {
    std::weak_ptr<UITableView> weak = std::static_pointer_cast<UITableView>(shared_from_this());
    host::TableViewDataSource source;
    source.numberOfCellsInTableView = [weak](host::TableView&) -> size_t {
        auto self = weak.lock();
        return self ? static_cast<size_t>(self->m_listlen) : 0;
    };
    source.tableCellSizeForIndex = [weak](host::TableView&, size_t idx) {
        auto self = weak.lock();
        return self ? self->cellSizeForIndex(idx) : host::Size{};
    };
    source.tableCellAtIndex = [weak](host::TableView&, size_t idx) -> host::TableViewCellPtr {
        auto self = weak.lock();
        return self ? self->cellFor(idx) : nullptr;
    };
    m_table->setDataSource(std::move(source));
    m_table->setScrollViewDidScroll([weak](host::TableView&) {
        if (auto self = weak.lock())
            self->onScrolled();
    });
    m_table->setTableCellTouched([weak](host::TableView& table, host::TableViewCell& cell) {
        auto self = weak.lock();
        if (self && self->m_cellTouched) {
            // Called through a copy, because the listener may set another one and so destroy the
            // function that is still running.
            auto cb = self->m_cellTouched;
            cb(table, cell);
        }
    });
    if (m_thumb) {
        // The hide counter runs every frame, also while the indicator is switched off.
        m_thumb->runAction(host::RepeatForever::create(host::CallFunc::create([weak] {
            auto self = weak.lock();
            if (!self)
                return;
            // A scroll sets the counter to 100. The next 100 runs bring it down to 0 with the
            // slider still shown, the run after that reaches -1 and hides it, and there it rests.
            self->m_hideCounter = std::clamp(self->m_hideCounter - 1, -1, 100);
            self->applySliderVisibility();
        })));
    }
    m_table->reloadData();
}

// Each vertical row carries m_listspace as a gap below its clones, and the last row goes without
// it. With a template 80 high and a gap of 10, rows are 90 high and the last one 80. cellFor has
// to lower the container of that row under the same condition, or its clones would stand 10 too
// high.
host::Size UITableView::cellSizeForIndex(size_t idx) const {
    if (vertical() && m_listspace > 0 && static_cast<int64_t>(idx) + 1 == m_listlen)
        return {m_cellSize.width, m_cellSize.height - m_listspace};
    return m_cellSize;
}

// Vertical tables fill a row from the left: with a template 100 wide and m_cellspace 10, slots 1,
// 2 and 3 are centred at x 50, 160 and 270. Horizontal tables fill a column from the top, and y
// grows upwards, so slot 1 gets the largest y: with 3 slots of height 80 and the same spacing that
// is 220, 130 and 40.
host::Vec2 UITableView::clonePosition(int64_t slot) const {
    host::Size m = m_model ? m_model->getContentSize() : host::Size{};
    float i = static_cast<float>(slot);
    if (vertical())
        return {m.width / 2 + (i - 1) * (m_cellspace + m.width), m.height / 2 + m_listspace};
    float n = static_cast<float>(m_celllen);
    return {m.width / 2 + m_listspace / 2, m.height / 2 + (n - i) * (m_cellspace + m.height)};
}

// Stores the template and works out the cell size, but does not reload; cells get clones of it at
// the next request. A null template still turns the touch settings on and leaves the sizes as they
// were.
UITableView& UITableView::setModel(const host::WidgetPtr& model) {
    m_model = model;
    m_table->Widget::setTouchEnabled(true);
    m_table->setSwallowTouches(true);
    setSwallowTouches(true);
    if (!model)
        return *this;
    model->setSwallowTouches(false);
    model->setAnchorPoint({0.5f, 0.5f});
    // Switches the entry animation off, so arm it after this call, through setAnimateEnabled or
    // the anim argument of reloadData.
    m_inPlace = true;
    // The view is measured at this moment. A later setViewSize changes neither this record nor
    // m_cellSize, so give the table its view size before its template.
    m_recordedView = m_table->getViewSize();
    host::Size m = model->getContentSize();
    if (vertical())
        m_cellSize = {m_recordedView.width, m.height + m_listspace};
    else
        m_cellSize = {m.width + m_listspace, m_recordedView.height};
    if (m_thumb) {
        const float d = static_cast<float>(m_direction);
        m_thumb->setContentSize({13, m.height});
        m_thumb->setPosition(d * m_recordedView.width, d * m_recordedView.height - m.height);
        if (vertical()) {
            m_track->setContentSize({14, m_recordedView.height});
            m_track->setPosition(m_recordedView.width, 0);
        } else {
            // The turned track has its length in its height, hence the width of the view here.
            m_track->setContentSize({14, m_recordedView.width});
            m_track->setPosition(0, 0);
        }
    }
    return *this;
}

// Gives a clone its entry and queues its drawing. The last row may have more slots than entries:
// with 10 entries and 4 per row, the third row holds 9 to 12, and 11 and 12 are hidden and not
// drawn.
void UITableView::fillClone(host::Widget& clone, int64_t entry) {
    clone.setUserValue(kEntryKey, entry);
    const bool shown = entry <= m_totalLength;
    clone.setVisible(shown);
    // A clone may be refilled before its queued drawing has run. The old action is dropped by its
    // tag, so the updater runs once, for the new entry.
    clone.stopActionByTag(kUpdateTag);
    if (!shown || !m_updater)
        return;
    std::weak_ptr<UITableView> weak = std::static_pointer_cast<UITableView>(shared_from_this());
    // Drawn on the next frame, not inside the host's cell request.
    auto update = host::CallFuncN::create([weak](host::Node* node) {
        auto self = weak.lock();
        auto* w = dynamic_cast<host::Widget*>(node);
        if (!self || !w || self->isReleased())
            return;
        // The index is read when the action runs, not when it was queued, so a clone whose entry
        // has meanwhile fallen beyond the total is left alone.
        if (self->m_updater && entryIndexOf(*w) <= self->m_totalLength) {
            // The copy keeps the function alive if the updater calls reloadData and replaces
            // m_updater.
            auto updater = self->m_updater;
            host::guarded("table view updater", [&] { updater(*w); });
        }
        // A drag that starts on a control of the clone still scrolls the table.
        w->setSwallowTouches(false);
    });
    update->setTag(kUpdateTag);
    clone.runAction(update);
}

// Answers the host's request for one row, counted from 0, with a recycled cell or a new one.
host::TableViewCellPtr UITableView::cellFor(size_t row) {
    host::TableViewCellPtr cell = m_table->dequeueCell();
    if (!cell)
        cell = host::TableViewCell::create();
    // Without a template a new cell goes out empty, and a recycled one keeps what it held.
    if (!m_model)
        return cell;
    const int64_t r = static_cast<int64_t>(row);
    const bool lastShort = vertical() && m_listspace > 0 && r + 1 == m_listlen;
    // The shorter last row has no gap below, so its container moves down by m_listspace to bring
    // the clones to the bottom of the cell.
    const host::Vec2 home{0, lastShort ? -m_listspace : 0};
    host::Widget* container = containerOf(*cell);
    if (container) {
        for (int64_t i = 1; i <= m_celllen; ++i)
            if (auto* clone = dynamic_cast<host::Widget*>(container->getChildByTag(static_cast<int>(i)).get()))
                fillClone(*clone, r * m_celllen + i);
        // The cell may have been recycled while still sliding in. Without the stop, that action
        // would go on moving the container after it was put in place.
        container->stopAllActions();
        container->setPosition(home);
        return cell;
    }
    auto box = host::Widget::create();
    box->setName(kContainerName);
    box->setAnchorPoint({0, 0});
    box->setContentSize(m_cellSize);
    for (int64_t i = 1; i <= m_celllen; ++i) {
        host::WidgetPtr clone = m_model->clone();
        clone->setName(kCloneName);
        // The node's tag is the slot and stays for good; refilling and getModelByIndex find the
        // clone by it. The entry index lives in the user field and changes with every refill.
        clone->setTag(static_cast<int>(i));
        clone->setPosition(clonePosition(i));
        box->addChild(clone);
        fillClone(*clone, r * m_celllen + i);
    }
    cell->addChild(box);
    // Entry animation: the rows of the first view slide in one after another.
    const float viewLen = vertical() ? m_table->getViewSize().height : m_table->getViewSize().width;
    // Only newly built rows that start inside the view slide in. With rows 90 high and a view of
    // 400, these are rows 0 to 4, as row 4 starts at 360. Each waits 0.1 s longer than the one
    // before, and a view 1024 wide takes 0.5 s to cross.
    if (!m_inPlace && static_cast<float>(r) * cellLength() < viewLen) {
        const host::Size view = m_table->getViewSize();
        const double wait = static_cast<double>(r) * 0.1;
        if (vertical()) {
            box->setPosition(view.width, home.y);
            box->runAction(host::Sequence::create(
                {host::DelayTime::create(wait), host::MoveTo::create(view.width / 2048.0, home)}));
        } else {
            host::Size m = m_model->getContentSize();
            // Columns come up from below the view instead of in from the right.
            box->setPosition(0, -m.height);
            box->runAction(host::Sequence::create(
                {host::DelayTime::create(wait), host::MoveTo::create(view.height / 1024.0, home)}));
        }
    } else {
        box->setPosition(home);
        // The first row built beyond the view ends the animation, so rows reached later by
        // scrolling appear at once.
        if (!m_inPlace)
            m_inPlace = true;
    }
    return cell;
}

// Replaces the number of entries and the updater, then lets the host ask for its cells again. A
// total that is not finite, or an empty function, leaves everything as it was.
UITableView& UITableView::reloadData(double total, Updater func, std::optional<float> offsetX,
                                     std::optional<bool> anim) {
    if (!std::isfinite(total) || !func)
        return *this;
    // A fraction is cut off and a negative total becomes 0. The limits are applied to the double,
    // before the cast, since casting a value that does not fit the integer is undefined.
    m_totalLength = static_cast<int64_t>(std::clamp(std::floor(total), 0.0, kMaxEntries));
    // Rounds up, so that a partly filled row counts: 10 entries at 4 per row give (10 + 3) / 4 = 3
    // rows.
    m_listlen = (m_totalLength + m_celllen - 1) / m_celllen;
    // The argument and the member have opposite senses: true arms the slide-in. Without the
    // argument the present setting stays.
    if (anim)
        m_inPlace = !*anim;
    if (m_totalLength == 0 && m_thumb)
        m_thumb->setVisible(false);
    // The shift is applied only while the hide counter still runs after a scroll; at other times
    // offsetX has no effect.
    if (offsetX && m_thumb && isSliderShownPhase()) {
        const host::Size view = m_table->getViewSize();
        m_thumb->setPositionX(view.width + *offsetX);
        if (vertical())
            m_track->setPositionX(view.width + *offsetX);
    }
    // Has to be in place before the reload, because fillClone queues no drawing without an
    // updater.
    m_updater = std::move(func);
    m_table->reloadData();
    return *this;
}

UITableView& UITableView::removeAllData() {
    m_totalLength = 0;
    m_listlen = 0;
    // Requested indexes are clamped to 1 or more, so 0 matches none of them, and the next
    // autoMoveToIndex moves until a scroll sets the index again.
    m_scrollIndex = 0;
    m_table->reloadData();
    return *this;
}

// Redraws the cells in use but does not touch the number of entries; a list that grew or shrank
// needs reloadData. Values other than objects and arrays are ignored, and the data bound before
// stays.
void UITableView::bindData(const nlohmann::json& data) {
    if (!data.is_object() && !data.is_array())
        return;
    // The stored table is a copy: a table whose contents changed since it was bound redraws.
    bool same = util::isSame(data, m_data);
    m_data = data;
    if (!same)
        updateCellInView();
}

// Runs the updater at once, not on the next frame as fillClone does. Hidden clones beyond the
// total are passed over.
void UITableView::updateCellInView() {
    if (!m_updater)
        return;
    auto cells = m_table->getCellsInUse(); // an updater may change the table
    auto updater = m_updater;
    for (auto& [idx, cell] : cells) {
        host::Widget* container = containerOf(*cell);
        if (!container)
            continue;
        for (const auto& child : container->getChildren()) {
            auto* clone = dynamic_cast<host::Widget*>(child.get());
            if (clone && !clone->isReleased() && entryIndexOf(*clone) <= m_totalLength)
                host::guarded("table view updater", [&] { updater(*clone); });
        }
    }
}

// With 3 per row, entry 7 is in row (7 + 2) / 3 - 1 = 2, slot 1. Entry 6 is in row 1, where the
// remainder 0 stands for the last slot, 3.
host::WidgetPtr UITableView::getModelByIndex(int64_t index) const {
    if (index < 1 || index > m_totalLength)
        return nullptr;
    const int64_t row = (index + m_celllen - 1) / m_celllen - 1;
    int64_t slot = index % m_celllen;
    if (slot == 0)
        slot = m_celllen;
    auto cell = m_table->cellAtIndex(static_cast<size_t>(row));
    host::Widget* container = cell ? containerOf(*cell) : nullptr;
    if (!container)
        return nullptr;
    return std::dynamic_pointer_cast<host::Widget>(container->getChildByTag(static_cast<int>(slot)));
}

// Does nothing when the last scroll already left this index in m_scrollIndex.
UITableView& UITableView::autoMoveToIndex(int64_t index) {
    index = std::clamp<int64_t>(index, 1, std::max<int64_t>(1, m_totalLength));
    if (index == m_scrollIndex)
        return *this;
    return moveToIndex(index);
}

UITableView& UITableView::moveToIndex(int64_t index) {
    index = std::clamp<int64_t>(index, 1, std::max<int64_t>(1, m_totalLength));
    // The number of rows or columns, rounded up as in reloadData.
    const int64_t k = (m_totalLength + m_celllen - 1) / m_celllen;
    const host::Size view = m_table->getViewSize();
    const host::Size content = getContainer()->getContentSize();
    host::Vec2 offset = m_table->getContentOffset();
    if (vertical()) {
        // For a vertical table the index counts rows, not entries, so it is limited once more, to
        // k.
        index = std::clamp<int64_t>(index, 1, std::max<int64_t>(1, k));
        // The offset is that of the content's bottom edge and is negative while rows lie above the
        // view. With 20 rows of 90 and a view of 400, row 3 needs 400 - 18 * 90 = -1220, which
        // puts its top at the top of the view.
        float y = view.height - static_cast<float>(k - index + 1) * m_cellSize.height;
        // The inner min keeps the lower limit at 0 when the content is shorter than the view;
        // std::clamp is undefined when its lower limit exceeds the upper one.
        offset.y = std::clamp(y, std::min(0.0f, view.height - content.height), 0.0f);
        m_table->setContentOffsetInDuration(offset, 0.2f);
    } else {
        index = std::clamp<int64_t>(index, 0, k);
        float x = static_cast<float>(1 - index) * m_cellSize.width + m_cellspace;
        offset.x = std::clamp(x, std::min(0.0f, view.width - content.width), 0.0f);
        m_table->setContentOffsetInDuration(offset, 0.1f);
    }
    return *this;
}

// Moves by whole cells and lands on a cell border. With cells of 90 and an offset of -200, +1
// gives ceil(-110 / 90) * 90 = -90 and -1 gives ceil(-290 / 90) * 90 = -270. A cell length of 0 is
// turned away first, as it is the divisor.
UITableView& UITableView::moveByCells(float cells) {
    const float len = cellLength();
    if (!(len > 0))
        return *this;
    host::Vec2 offset = m_table->getContentOffset();
    host::Vec2 lo = m_table->minContainerOffset(), hi = m_table->maxContainerOffset();
    float& along = vertical() ? offset.y : offset.x;
    along = std::ceil((along + cells * len) / len) * len;
    along = vertical() ? std::clamp(along, lo.y, hi.y) : std::clamp(along, lo.x, hi.x);
    m_table->setContentOffsetInDuration(offset, 0.1f);
    return *this;
}

UITableView& UITableView::moveToPreItem() {
    return moveByCells(1);
}

UITableView& UITableView::moveToNextItem() {
    return moveByCells(-1);
}

void UITableView::onTableCellTouched(CellTouched callback) {
    m_cellTouched = std::move(callback);
}

// An empty callback is ignored, so a listener can be replaced but not removed this way.
void UITableView::addBorderEventListener(std::function<void(double)> callback) {
    if (callback)
        m_border = std::move(callback);
}

// The track is made together with the thumb, so testing the thumb covers both. While the slider is
// switched off nothing is touched here, and the parts stay hidden although the counter runs on.
void UITableView::applySliderVisibility() {
    if (!m_thumb || !m_sliderEnabled)
        return;
    const bool shown = m_hideCounter >= 0;
    m_thumb->setVisible(shown);
    m_track->setVisible(shown);
}

// Switching on shows the slider at once, but unless a scroll has set the counter, the next run of
// the counter hides it again.
UITableView& UITableView::setSliderVisible(bool visible) {
    if (!m_thumb || visible == m_sliderEnabled)
        return *this;
    m_sliderEnabled = visible;
    m_thumb->setVisible(visible);
    m_track->setVisible(visible);
    return *this;
}

// Ignored unless the hide counter is still running. The next scroll sets the thumb's coordinate
// along the scroll direction anew; the one across it stays.
UITableView& UITableView::setSliderOffset(host::Vec2 offset) {
    if (!m_thumb || !isSliderShownPhase())
        return *this;
    const host::Size view = m_table->getViewSize();
    m_thumb->setPosition(view.width + offset.x, view.height + offset.y);
    if (vertical())
        m_track->setPosition(view.width + offset.x, view.height + offset.y);
    return *this;
}

UITableView& UITableView::setAnimateEnabled(bool inPlace) {
    m_inPlace = inPlace;
    return *this;
}

void UITableView::onScrolled() {
    m_hideCounter = 100;
    const host::Size view = m_table->getViewSize();
    const host::Vec2 o = m_table->getContentOffset();
    const host::Size content = getContainer()->getContentSize();
    const float lines = static_cast<float>(m_listlen);
    if (m_thumb) {
        const float V = vertical() ? view.height : view.width;
        const float off = vertical() ? o.y : o.x;
        const float full = lines * (vertical() ? m_cellSize.height : m_cellSize.width);
        if (full > 0 && V > 0) {
            // Normally m is the full length: 1800 of rows in a view of 400 give a thumb of 400 *
            // 400 / 1800, about 89. Pulled past the start to an offset of -1500, m becomes 1900
            // and the thumb shrinks to about 84.
            const float m = std::max({full, V, V + off, V - off});
            const float length = V * V / m;
            m_thumb->setContentSize({8, length});
            const float p = (full + off) / m;
            const float q = (full - V) / full;
            // The thumb is held inside the track: pulled past one end it stays flush at V -
            // length, and past the other the min keeps it at 0. With the numbers above, an offset
            // of -1400 puts it at about 311 and an offset of 0 at 0.
            const float at = p < 1 - q ? V - length : (1 - std::min(p, 1.0f)) * V;
            if (vertical())
                m_thumb->setPositionY(at);
            else
                m_thumb->setPositionX(at);
        }
        applySliderVisibility();
    }
    int64_t index = 1;
    if (vertical()) {
        if (m_cellSize.height > 0)
            index = m_celllen *
                    static_cast<int64_t>(std::ceil((o.y + m_recordedView.height - view.height) / m_cellSize.height));
    } else if (m_cellSize.width > 0) {
        index = m_celllen * (static_cast<int64_t>(
                                 std::ceil(std::fabs(lines * m_cellSize.width + o.x - view.width) / m_cellSize.width)) +
                             1);
    }
    m_scrollIndex = std::clamp<int64_t>(index, 1, std::max<int64_t>(1, m_totalLength));
    if (m_border) {
        // A content no longer than the view stands at its first row and its last: progress 0.
        const float range = vertical() ? view.height - content.height : view.width - content.width;
        double progress = 0;
        if (range != 0)
            progress = vertical() ? 1 - o.y / range : o.x / range;
        auto border = m_border;
        host::guarded("table view border listener", [&] { border(progress); });
    }
}

// The base version is called by name, since the override below would set the view size a second
// time.
UITableView& UITableView::setViewSize(host::Size size) {
    m_table->setViewSize(size);
    Widget::setContentSize(size);
    return *this;
}

void UITableView::setContentSize(host::Size size) {
    Widget::setContentSize(size);
    if (m_table)
        m_table->setViewSize(size);
}

// Switches the inner table, which takes the drags, and not this outer widget.
UITableView& UITableView::setTouchEnabled(bool enabled) {
    m_table->Widget::setTouchEnabled(enabled);
    return *this;
}

UITableView& UITableView::setBounceEnabled(bool enabled) {
    m_table->setBounceEnabled(enabled);
    return *this;
}

UITableView& UITableView::setClippingToBounds(bool enabled) {
    m_table->setClippingToBounds(enabled);
    return *this;
}

UITableView& UITableView::setContentOffset(host::Vec2 offset, bool animated) {
    m_table->setContentOffset(offset, animated);
    return *this;
}

UITableView& UITableView::setContentOffsetInDuration(host::Vec2 offset, float seconds) {
    m_table->setContentOffsetInDuration(offset, seconds);
    return *this;
}

UITableView& UITableView::insertCellAtIndex(size_t idx) {
    m_table->insertCellAtIndex(idx);
    return *this;
}

UITableView& UITableView::removeCellAtIndex(size_t idx) {
    m_table->removeCellAtIndex(idx);
    return *this;
}

UITableView& UITableView::updateCellAtIndex(size_t idx) {
    m_table->updateCellAtIndex(idx);
    return *this;
}

// A table that comes back on the scene needs setModel again before its new cells get clones.
void UITableView::onExit() {
    Widget::onExit();
    // Off the scene the template goes; cells made later stay empty.
    m_model = nullptr;
    // The refining screen's locked lines end with its table.
    locknums = 0;
}

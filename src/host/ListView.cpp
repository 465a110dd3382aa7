/*
 * Keeps m_items, the list order, beside the children of the scroll view's inner container, and
 * derives positions from it. Methods that change the items edit both and then call doLayout(),
 * which prunes stale entries, sizes the container and places the items. Jumps and scrolls turn an
 * item index into a container position for the scroll view to move to. Touches are passed to the
 * scroll view first and then mapped to an item.
 */
#include "host/ListView.h"

#include "host/Guard.h"

#include <algorithm>

namespace host {

ListViewPtr ListView::create() {
    return std::make_shared<ListView>();
}

void ListView::addChild(const NodePtr& child, int localZOrder) {
    auto w = std::dynamic_pointer_cast<Widget>(child);
    // Nodes that are not widgets, and the inner container itself, go to the base class and never
    // become items.
    if (!w || w == m_inner) {
        ScrollView::addChild(child, localZOrder);
        return;
    }
    if (Node::isNull(w) || w->getParent())
        return;
    ScrollView::addChild(w, localZOrder);
    // The widget is an item only if the base class really put it in the inner container.
    if (w->getParent() == m_inner.get())
        m_items.push_back(w);
    doLayout();
}

// m_items holds owning pointers, so a widget detached elsewhere would otherwise stay listed and
// take up space.
void ListView::prune() {
    // Items removed from the tree directly drop out of the list.
    std::erase_if(m_items, [&](const WidgetPtr& w) { return w->isReleased() || w->getParent() != m_inner.get(); });
}

void ListView::pushBackCustomItem(const WidgetPtr& item) {
    insertCustomItem(item, m_items.size());
}

void ListView::insertCustomItem(const WidgetPtr& item, size_t index) {
    if (isReleased() || Node::isNull(item) || item->getParent())
        return;
    prune();
    m_inner->addChild(item, item->getLocalZOrder());
    // The container may not have taken the widget, and listing it then would break the match
    // between items and children.
    if (item->getParent() != m_inner.get())
        return;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_items.size())), item);
    doLayout();
}

void ListView::removeItem(size_t index) {
    prune();
    if (index >= m_items.size())
        return;
    // This copy keeps the widget alive after the erase, until it has left its parent.
    WidgetPtr w = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    w->removeFromParent();
    if (m_curSelected >= static_cast<long>(m_items.size()))
        m_curSelected = -1;
    doLayout();
}

void ListView::removeLastItem() {
    prune();
    if (!m_items.empty())
        removeItem(m_items.size() - 1);
}

void ListView::removeAllItems() {
    // The list is emptied before the widgets are detached, so code that runs during removal finds
    // no half-removed items.
    auto items = std::move(m_items);
    m_items.clear();
    for (auto& w : items)
        w->removeFromParent();
    m_inner->removeAllChildren();
    m_curSelected = -1;
    doLayout();
}

WidgetPtr ListView::getItem(size_t index) const {
    return index < m_items.size() ? m_items[index] : nullptr;
}

// Being const, it cannot prune, so a matching entry that has been released or moved elsewhere is
// reported as -1.
long ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return item->isReleased() || item->getParent() != m_inner.get() ? -1 : static_cast<long>(i);
    return -1;
}

void ListView::pushBackDefaultItem() {
    if (m_model)
        pushBackCustomItem(m_model->clone());
}

void ListView::insertDefaultItem(size_t index) {
    if (m_model)
        insertCustomItem(m_model->clone(), index);
}

void ListView::setItemsMargin(float margin) {
    m_margin = margin;
    doLayout();
}

void ListView::setGravity(Gravity g) {
    m_gravity = g;
    doLayout();
}

void ListView::setDirection(Direction d) {
    ScrollView::setDirection(d);
    doLayout();
}

void ListView::setContentSize(Size s) {
    ScrollView::setContentSize(s);
    doLayout();
}

void ListView::doLayout() {
    if (isReleased() || !m_inner)
        return;
    prune();
    Size view = getContentSize();
    bool horizontal = m_direction == Direction::Horizontal;
    float total = 0;
    // The margin is counted between items: heights 40 and 60 with margin 10 total 110.
    for (size_t i = 0; i < m_items.size(); ++i) {
        Size s = m_items[i]->getBoundingBox().size;
        total += (horizontal ? s.width : s.height) + (i ? m_margin : 0);
    }
    setInnerContainerSize(horizontal ? Size{total, view.height} : Size{view.width, total});
    // Placement uses the size the container actually has, which need not be the one requested.
    Size in = m_inner->getContentSize();
    // The y axis points up, so a vertical list starts at the top edge and works down. In a
    // container 200 high, the items of 40 and 60 with margin 10 land at y 160 and 90.
    float cursor = horizontal ? 0 : in.height;
    for (auto& w : m_items) {
        Rect box = w->getBoundingBox();
        // Adding this offset back allows for the item's anchor: position (100, 50) with a box at
        // (90, 45) gives (10, 5), so a box meant for (0, 160) needs position (10, 165).
        Vec2 off = w->getPosition() - box.origin; // position relative to the box's lower-left corner
        float x = 0, y = 0;
        if (horizontal) {
            x = cursor;
            cursor += box.size.width + m_margin;
            // A gravity of the other direction falls to the default, so Left centres the items of
            // a horizontal list vertically. The vertical branch treats Top and Bottom likewise.
            switch (m_gravity) {
            case Gravity::Top:
                y = in.height - box.size.height;
                break;
            case Gravity::Bottom:
                y = 0;
                break;
            default:
                y = (in.height - box.size.height) / 2;
                break;
            }
        } else {
            cursor -= box.size.height;
            y = cursor;
            cursor -= m_margin;
            switch (m_gravity) {
            case Gravity::Left:
                x = 0;
                break;
            case Gravity::Right:
                x = in.width - box.size.width;
                break;
            default:
                x = (in.width - box.size.width) / 2;
                break;
            }
        }
        w->setPosition(Vec2{x, y} + off);
    }
}

Vec2 ListView::itemTarget(size_t index, Vec2 ratio, Vec2 anchor) const {
    Vec2 pos = m_inner->getPosition();
    if (index >= m_items.size())
        return pos;
    Rect box = m_items[index]->getBoundingBox();
    Size view = getContentSize();
    Vec2 itemPoint{box.origin.x + anchor.x * box.size.width, box.origin.y + anchor.y * box.size.height};
    // With a view 300 high and an item at y 400, height 50, ratio and anchor 0.5 give 150 - 425 =
    // -275 before clamping.
    Vec2 target{ratio.x * view.width - itemPoint.x, ratio.y * view.height - itemPoint.y};
    target = clampPosition(target);
    // The axis the list does not scroll along keeps its current position.
    if (m_direction == Direction::Vertical)
        target.x = pos.x;
    if (m_direction == Direction::Horizontal)
        target.y = pos.y;
    return target;
}

void ListView::jumpToItem(size_t index, Vec2 ratio, Vec2 anchor) {
    // Stale entries go first, so that index counts the present items.
    prune();
    if (index < m_items.size())
        startAutoScroll(itemTarget(index, ratio, anchor), 0, false);
}

void ListView::scrollToItem(size_t index, Vec2 ratio, Vec2 anchor, float time) {
    prune();
    if (index < m_items.size())
        startAutoScroll(itemTarget(index, ratio, anchor), time, true);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget& sender, const Touch& t) {
    // A handler may drop the last outside reference to this list, so one is held until the method
    // returns.
    auto keep = shared_from_this();
    ScrollView::interceptTouchEvent(type, sender, t);
    if (!isTouchEnabled() || type == TouchEventType::Moved || isReleased())
        return;
    // The touched widget may lie deep inside an item, so the walk climbs to the direct child of
    // the inner container. A child that is not an item gives -1.
    for (Node* n = &sender; n; n = n->getParent()) {
        if (n->getParent() == m_inner.get()) {
            m_curSelected = getIndex(dynamic_cast<Widget*>(n));
            break;
        }
    }
    if (sender.isHighlighted() && m_listEvent) {
        // Calling a copy lets the listener replace or clear itself without destroying the function
        // that is running.
        auto cb = m_listEvent;
        auto ev = type == TouchEventType::Began ? ListViewEventType::OnSelectedItemStart
                                                : ListViewEventType::OnSelectedItemEnd;
        guarded("list view listener", [&] { cb(*this, ev); });
    }
}

// Dropping these references also breaks cycles, such as a listener that captured a pointer to this
// list.
void ListView::onRelease() {
    ScrollView::onRelease();
    m_listEvent = nullptr;
    m_items.clear();
    m_model = nullptr;
}

void ListView::copySpecialProperties(const Widget& model) {
    ScrollView::copySpecialProperties(model);
    auto& m = static_cast<const ListView&>(model);
    m_margin = m.m_margin;
    m_gravity = m.m_gravity;
    // The template is cloned too, so the two lists do not share one model widget.
    m_model = m.m_model ? m.m_model->clone() : nullptr;
    m_listEvent = m.m_listEvent;
    // The cloned inner children are the items, in the model's item order.
    m_items.clear();
    const auto& kids = m_inner->getChildren();
    for (auto& item : m.m_items) {
        // Items are matched by child position, which relies on the cloned children having the
        // model's order. With children A, B, C and items C, A, the clone lists its children 2 and
        // 0.
        auto it = std::find(m.m_inner->getChildren().begin(), m.m_inner->getChildren().end(), item);
        if (it == m.m_inner->getChildren().end())
            continue;
        size_t pos = static_cast<size_t>(it - m.m_inner->getChildren().begin());
        if (pos < kids.size())
            if (auto w = std::dynamic_pointer_cast<Widget>(kids[pos]))
                m_items.push_back(w);
    }
}

} // namespace host

/*
 * Keeps a list of pages beside the inner container's children and lays them out in a row, each one
 * view wide, so showing page i means moving the inner container to x = -i * width. Inserting,
 * removing a single page and turning prune the list first, because a page can be released or moved
 * elsewhere behind its back. Changes to the list end in layoutPages, which resizes and re-seats
 * everything. A finished drag picks a page and scrolls there, and the turn event fires from that
 * scroll's completion callback.
 */
#include "host/PageView.h"

#include "host/Guard.h"

#include <algorithm>

namespace host {

PageViewPtr PageView::create() {
    return std::make_shared<PageView>();
}

PageView::PageView() {
    m_direction = Direction::Horizontal;
}

void PageView::prune() {
    std::erase_if(m_pages, [&](const WidgetPtr& w) { return w->isReleased() || w->getParent() != m_inner.get(); });
    if (m_current >= m_pages.size())
        m_current = m_pages.empty() ? 0 : m_pages.size() - 1;
}

void PageView::addPage(const WidgetPtr& page) {
    insertPage(page, m_pages.size());
}

void PageView::insertPage(const WidgetPtr& page, size_t index) {
    if (isReleased() || Node::isNull(page) || page->getParent())
        return;
    prune();
    m_inner->addChild(page, page->getLocalZOrder());
    // Only a page that really landed under the inner container is listed; prune would drop any
    // other.
    if (page->getParent() != m_inner.get())
        return;
    index = std::min(index, m_pages.size());
    m_pages.insert(m_pages.begin() + static_cast<std::ptrdiff_t>(index), page);
    // The shown page stays the shown page.
    if (m_pages.size() > 1 && index <= m_current)
        ++m_current;
    layoutPages();
}

void PageView::removePage(const WidgetPtr& page) {
    prune();
    // Pruning came first, so the index found here stays valid through the second prune in
    // removePageAtIndex.
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it != m_pages.end())
        removePageAtIndex(static_cast<size_t>(it - m_pages.begin()));
}

void PageView::removePageAtIndex(size_t index) {
    prune();
    if (index >= m_pages.size())
        return;
    WidgetPtr p = m_pages[index];
    m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(index));
    p->removeFromParent();
    // With page 3 shown, removing page 1 makes it page 2. Removing the shown page brings up its
    // successor, or the new last page if there is none.
    if (index < m_current)
        --m_current;
    if (m_current >= m_pages.size())
        m_current = m_pages.empty() ? 0 : m_pages.size() - 1;
    layoutPages();
}

void PageView::removeAllPages() {
    // The list is emptied before any page leaves, so handlers run by the removal see no pages.
    auto pages = std::move(m_pages);
    m_pages.clear();
    for (auto& p : pages)
        p->removeFromParent();
    m_inner->removeAllChildren();
    m_current = 0;
    stopAutoScroll();
    layoutPages();
}

void PageView::setContentSize(Size s) {
    ScrollView::setContentSize(s);
    layoutPages();
}

void PageView::layoutPages() {
    if (isReleased() || !m_inner)
        return;
    Size view = getContentSize();
    setInnerContainerSize({view.width * static_cast<float>(m_pages.size()), view.height});
    for (size_t i = 0; i < m_pages.size(); ++i) {
        auto& p = m_pages[i];
        p->setContentSize(view);
        // Read after the resize, since it scales with the content size: in a 200-wide view, page 2
        // anchored at 0.5 goes to x = 400 + 100.
        Vec2 ap = p->getAnchorPointInPoints();
        p->setPosition(view.width * static_cast<float>(i) + ap.x, ap.y);
    }
    // A running turn keeps its course; otherwise the shown page is put back in view at once.
    if (!isAutoScrolling())
        setInnerPositionChecked({-view.width * static_cast<float>(m_current), 0});
}

void PageView::setCurrentPageIndex(size_t index) {
    prune();
    if (m_pages.empty())
        return;
    m_current = std::min(index, m_pages.size() - 1);
    stopAutoScroll();
    setInnerPositionChecked({-getContentSize().width * static_cast<float>(m_current), 0});
}

void PageView::scrollToPage(size_t index, float time) {
    prune();
    if (m_pages.empty())
        return;
    // The target counts as current from here on, before the animation ends.
    m_current = std::min(index, m_pages.size() - 1);
    // A weak handle, so a pending scroll does not keep the view alive.
    std::weak_ptr<Node> self = weak_from_this();
    startAutoScroll({-getContentSize().width * static_cast<float>(m_current), 0}, time, true, [self, this] {
        if (auto s = self.lock(); s && !s->isReleased())
            fireTurn();
    });
}

void PageView::fireTurn() {
    if (!m_pageEvent)
        return;
    // Called through a copy, so the listener may replace itself or release the view while running.
    auto cb = m_pageEvent;
    guarded("page view listener", [&] { cb(*this, PageViewEventType::Turning); });
}

void PageView::setCustomScrollThreshold(float threshold) {
    m_threshold = threshold;
    m_useCustomThreshold = true;
}

float PageView::getCustomScrollThreshold() const {
    return m_useCustomThreshold ? m_threshold : getContentSize().width / 2;
}

void PageView::handleRelease(const Touch& t) {
    bool wasDragging = isScrolling();
    ScrollView::handleRelease(t); // may start a spring-back; replaced below
    prune();
    if (m_pages.empty() || !wasDragging)
        return;
    float w = getContentSize().width;
    // Positive when the current page was dragged to the right (towards the previous page).
    float offset = m_inner->getPositionX() + w * static_cast<float>(m_current);
    float threshold = getCustomScrollThreshold();
    if (offset <= -threshold && m_current + 1 < m_pages.size()) {
        scrollToPage(m_current + 1);
    } else if (offset >= threshold && m_current > 0) {
        scrollToPage(m_current - 1);
    } else {
        startAutoScroll({-w * static_cast<float>(m_current), 0}, kTurnTime, true); // back, no turn
    }
}

void PageView::onRelease() {
    ScrollView::onRelease();
    m_pageEvent = nullptr;
    m_pages.clear();
}

void PageView::copySpecialProperties(const Widget& model) {
    ScrollView::copySpecialProperties(model);
    auto& m = static_cast<const PageView&>(model);
    m_threshold = m.m_threshold;
    m_useCustomThreshold = m.m_useCustomThreshold;
    m_pageEvent = m.m_pageEvent;
    m_pages.clear();
    const auto& mk = m.m_inner->getChildren();
    const auto& kids = m_inner->getChildren();
    for (auto& page : m.m_pages) {
        // Pages are matched by position among the inner children, so the clone's children must
        // already be there in the model's order.
        auto it = std::find(mk.begin(), mk.end(), page);
        size_t pos = static_cast<size_t>(it - mk.begin());
        if (it != mk.end() && pos < kids.size())
            if (auto w = std::dynamic_pointer_cast<Widget>(kids[pos]))
                m_pages.push_back(w);
    }
    m_current = std::min(m.m_current, m_pages.empty() ? size_t{0} : m_pages.size() - 1);
}

} // namespace host

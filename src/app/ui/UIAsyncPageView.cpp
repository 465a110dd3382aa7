/*
 * Shows a long list through a few built pages and translates between two numberings: data indices
 * start at 1, while host positions start at 0 and count only built pages. m_built holds the data
 * indices that have a page, and each page carries its own index under kIndexKey for the way back.
 * setCurPageIndex jumps at once, while scrollToPage leaves the turn to an action. The host's page
 * event ends in onTurned, which records the index, reports the turn and builds the neighbours.
 * bindData has to come first, because a page is built only for an entry that exists.
 */
#include "app/ui/UIAsyncPageView.h"

#include "host/Action.h"
#include "host/Director.h"
#include "host/Guard.h"

#include <algorithm>

UIAsyncPageViewPtr UIAsyncPageView::create() {
    auto v = std::make_shared<UIAsyncPageView>();
    // The listener is stored on the view itself, so capturing a strong pointer would make the view
    // keep itself alive.
    std::weak_ptr<UIAsyncPageView> weak = v;
    v->addPageEventListener([weak](host::PageView&, host::PageViewEventType) {
        if (auto self = weak.lock())
            self->onTurned();
    });
    return v;
}

UIAsyncPageView::UIAsyncPageView() = default;

int64_t UIAsyncPageView::getDataCount() const {
    return m_bound && m_data.is_array() ? static_cast<int64_t>(m_data.size()) : 0;
}

std::optional<nlohmann::json> UIAsyncPageView::entry(int64_t i) const {
    if (i < 1 || i > getDataCount())
        return std::nullopt;
    return m_data[static_cast<size_t>(i - 1)];
}

void UIAsyncPageView::bindData(const nlohmann::json& list) {
    // Anything but an array is ignored and the earlier data stays bound. An empty array does bind,
    // with a count of 0.
    if (!list.is_array())
        return;
    m_data = list;
    m_bound = true;
    const int64_t n = getDataCount();
    std::erase_if(m_built, [n](int64_t i) { return i > n; });
}

void UIAsyncPageView::addScrollEventListener(ScrollListener f) {
    if (f)
        m_scrollListener = std::move(f);
}

void UIAsyncPageView::addPageUpdateFunc(PageUpdate f) {
    m_update = std::move(f);
    if (m_timerStarted)
        return;
    // Later calls stop above this line: they only replace m_update, which the running timer reads
    // afresh on each tick.
    m_timerStarted = true;
    std::weak_ptr<UIAsyncPageView> weak = std::static_pointer_cast<UIAsyncPageView>(shared_from_this());
    m_timer = host::Director::getInstance().getScheduler().schedule(
        [weak](float) {
            auto self = weak.lock();
            if (self && !self->isReleased() && self->m_update) {
                // The copy keeps the function alive while it runs, even if it installs another
                // updater.
                auto update = self->m_update;
                update(*self);
            }
        },
        1.0 / 30, host::Scheduler::kForever, -1, "page view updater");
}

void UIAsyncPageView::onExit() {
    host::PageView::onExit();
    if (m_timer) {
        host::Director::getInstance().getScheduler().cancel(m_timer);
        m_timer = 0;
    }
}

std::optional<size_t> UIAsyncPageView::getRealIndex(int64_t i) const {
    if (i < 0 || i > getDataCount())
        return std::nullopt;
    // With 2, 3 and 7 built, index 7 gives position 2. Index 5 has no page and also gives 2, the
    // place where its page would be inserted.
    return static_cast<size_t>(std::count_if(m_built.begin(), m_built.end(), [i](int64_t b) { return b < i; }));
}

host::LayoutPtr UIAsyncPageView::getRealPage(int64_t i) const {
    if (!isBuilt(i))
        return nullptr;
    auto pos = getRealIndex(i);
    return pos ? std::dynamic_pointer_cast<host::Layout>(getPage(*pos)) : nullptr;
}

void UIAsyncPageView::addPageByIndex(int64_t i) {
    auto e = entry(i);
    // Indices out of range or already built are skipped quietly, so callers can ask for i - 1 and
    // i + 1 without checking the ends of the list.
    if (!e || isBuilt(i) || isReleased())
        return;
    auto page = host::Layout::create();
    page->setContentSize(getContentSize());
    page->setName("layout" + std::to_string(i));
    page->setUserValue(kIndexKey, i);
    if (m_init) {
        auto init = m_init;
        host::guarded("page builder", [&] { init(*page, *e, i); });
    }
    // Read after the builder has run, so that pages the builder may have added itself are counted.
    size_t pos = *getRealIndex(i);
    m_built.insert(i);
    insertPage(page, pos);
}

void UIAsyncPageView::callTurn(int64_t index) {
    auto e = entry(index);
    if (m_turn && e) {
        auto turn = m_turn;
        host::guarded("page turn", [&] { turn(*this, *e, index); });
    }
}

void UIAsyncPageView::setCurPageIndex(int64_t i) {
    const int64_t n = getDataCount();
    if (n == 0)
        return;
    // With 9 entries, a request for 12 lands on 9, and one for 0 or less lands on 1.
    i = std::clamp<int64_t>(i, 1, n);
    addPageByIndex(i - 1);
    addPageByIndex(i);
    addPageByIndex(i + 1);
    // The position is looked up only after all three builds, because a new page for i - 1 pushes
    // page i one position back.
    if (auto pos = getRealIndex(i)) {
        m_curIndex = i;
        setCurrentPageIndex(*pos);
        callTurn(i);
    }
}

void UIAsyncPageView::scrollToPage(int64_t i) {
    if (!m_bound)
        return;
    addPageByIndex(i);
    std::weak_ptr<UIAsyncPageView> weak = std::static_pointer_cast<UIAsyncPageView>(shared_from_this());
    // The neighbours and the turn wait for the next frame: the host cannot turn in this one.
    runAction(host::CallFunc::create([weak, i] {
        auto self = weak.lock();
        if (!self || self->isReleased())
            return;
        self->addPageByIndex(i - 1);
        self->addPageByIndex(i + 1);
        self->m_scrolling = true;
        auto pos = self->isBuilt(i) ? self->getRealIndex(i) : std::nullopt;
        // If page i is missing or already in front, there is no turn to wait for: the flag drops
        // again and the listener below hears false.
        if (pos && *pos != self->getCurrentPageIndex())
            self->host::PageView::scrollToPage(*pos);
        else
            self->m_scrolling = false;
        if (self->m_scrollListener) {
            auto listener = self->m_scrollListener;
            listener(*self, self->m_scrolling);
        }
    }));
}

void UIAsyncPageView::scrollToPrev() {
    if (m_curIndex > 1)
        scrollToPage(m_curIndex - 1);
}

void UIAsyncPageView::scrollToNext() {
    if (m_curIndex < getDataCount())
        scrollToPage(m_curIndex + 1);
}

int64_t UIAsyncPageView::getCurPageIdx() {
    auto page = getPage(getCurrentPageIndex());
    if (!page)
        return 0;
    const int64_t* index = page->getUser<int64_t>(kIndexKey);
    return index ? *index : 0;
}

void UIAsyncPageView::removePageAtIndex(int64_t i) {
    // The lookup must come before the erase, since getRealPage returns null for an index that is
    // not in m_built.
    auto page = getRealPage(i);
    if (!page)
        return;
    m_built.erase(i);
    removePage(page);
}

void UIAsyncPageView::removeAllPages() {
    // One by one: removing all at once fails in the host while a requested turn runs.
    while (getPageCount() > 0)
        host::PageView::removePageAtIndex(getPageCount() - 1);
    // The callbacks stay installed, so the view can be filled again, but nothing builds until
    // bindData is called.
    m_data = nlohmann::json();
    m_bound = false;
    m_built.clear();
    m_curIndex = 0;
}

void UIAsyncPageView::onTurned() {
    if (isReleased())
        return;
    const size_t pos = getCurrentPageIndex();
    m_scrolling = false;
    if (m_scrollListener) {
        auto listener = m_scrollListener;
        host::guarded("page scroll listener", [&] { listener(*this, false); });
    }
    auto page = getPage(pos);
    const int64_t* index = page ? page->getUser<int64_t>(kIndexKey) : nullptr;
    if (!index)
        return;
    const int64_t i = *index;
    m_curIndex = i;
    callTurn(i);
    addPageByIndex(i - 1);
    addPageByIndex(i + 1);
    // Building i - 1 may have put a page in front of the current one.
    if (pos <= 1)
        setCurPageIndex(i);
}

void UIAsyncPageView::touchStarted() {
    // Both touch paths lead here, so listeners hear true as soon as a finger goes down. onTurned
    // clears the flag.
    m_scrolling = true;
    if (m_scrollListener) {
        auto listener = m_scrollListener;
        host::guarded("page scroll listener", [&] { listener(*this, true); });
    }
}

bool UIAsyncPageView::onTouchBegan(const host::Touch& t) {
    if (!host::PageView::onTouchBegan(t))
        return false;
    touchStarted();
    return true;
}

void UIAsyncPageView::interceptTouchEvent(host::TouchEventType type, host::Widget& sender, const host::Touch& t) {
    host::PageView::interceptTouchEvent(type, sender, t);
    if (type == host::TouchEventType::Began && !isReleased())
        touchStarted();
}

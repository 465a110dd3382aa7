// A page view over a long ordered list that builds a page only when it is about to be seen: the
// current page and its two neighbours. Built pages stay in data order until removed.
#pragma once
#include "host/PageView.h"
#include "host/Scheduler.h"

#include <functional>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

class UIAsyncPageView;
using UIAsyncPageViewPtr = std::shared_ptr<UIAsyncPageView>;

class UIAsyncPageView : public host::PageView {
public:
    using PageTurn = std::function<void(UIAsyncPageView& view, const nlohmann::json& entry, int64_t index)>;
    using PageInit = std::function<void(host::Layout& page, const nlohmann::json& entry, int64_t index)>;
    using ScrollListener = std::function<void(UIAsyncPageView& view, bool scrolling)>;
    using PageUpdate = std::function<void(UIAsyncPageView& view)>;
    static constexpr const char* kIndexKey = "index";

    static UIAsyncPageViewPtr create();
    UIAsyncPageView();
    const char* typeName() const override { return "UIAsyncPageView"; }

    // The ordered entries (a list, entry 1 first); builds and removes nothing.
    void bindData(const nlohmann::json& list);
    void addPageInitFunc(PageInit f) { m_init = std::move(f); }
    void addEventListener(PageTurn f) { m_turn = std::move(f); }
    void addScrollEventListener(ScrollListener f);
    // The first call starts a timer every 1/30 s that calls the current updater.
    void addPageUpdateFunc(PageUpdate f);
    void addPageByIndex(int64_t i);
    void setCurPageIndex(int64_t i);
    void scrollToPage(int64_t i);
    void scrollToPrev();
    void scrollToNext();
    // Data index of the page the host shows, 0 without pages.
    int64_t getCurPageIdx();
    size_t getCurPageIndex() const { return getCurrentPageIndex(); }
    // The position the page of data index i has or would have; nothing outside 0 ... n.
    std::optional<size_t> getRealIndex(int64_t i) const;
    host::LayoutPtr getRealPage(int64_t i) const;
    void removePageAtIndex(int64_t i);
    void removeAllPages();
    bool isScrolling() const { return m_scrolling; }
    int64_t getDataCount() const;
    bool isBuilt(int64_t i) const { return m_built.count(i) != 0; }

    bool onTouchBegan(const host::Touch& t) override;
    void interceptTouchEvent(host::TouchEventType type, host::Widget& sender, const host::Touch& t) override;
    void onExit() override;

private:
    std::optional<nlohmann::json> entry(int64_t i) const;
    void onTurned();
    void touchStarted();
    void callTurn(int64_t index);

    nlohmann::json m_data;
    bool m_bound = false;
    PageTurn m_turn;
    PageInit m_init;
    ScrollListener m_scrollListener;
    PageUpdate m_update;
    std::set<int64_t> m_built;
    int64_t m_curIndex = 0;
    bool m_scrolling = false;
    host::Scheduler::TimerId m_timer = 0;
    bool m_timerStarted = false;
};

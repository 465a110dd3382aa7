// A page view: a row of pages of the view's size, one shown at a time, turned by a horizontal drag
// longer than the turn threshold or on request. The turn event comes when a turn has finished.
#pragma once
#include "host/ScrollView.h"

#include <vector>

namespace host {

class PageView;
using PageViewPtr = std::shared_ptr<PageView>;

enum class PageViewEventType { Turning };

class PageView : public ScrollView {
public:
    static constexpr float kTurnTime = 0.3f;
    static PageViewPtr create();
    PageView();
    const char* typeName() const override { return "PageView"; }

    using ScrollView::addChild;
    void removeAllChildren(bool /*cleanup*/ = true) override { removeAllPages(); }

    void addPage(const WidgetPtr& page);
    void insertPage(const WidgetPtr& page, size_t index);
    void removePage(const WidgetPtr& page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    const std::vector<WidgetPtr>& getPages() const { return m_pages; }
    WidgetPtr getPage(size_t index) const { return index < m_pages.size() ? m_pages[index] : nullptr; }
    size_t getPageCount() const { return m_pages.size(); }

    // Shows the page at once, without a turn event.
    void setCurrentPageIndex(size_t index);
    size_t getCurrentPageIndex() const { return m_current; }
    // Turns to the page with the animation; the turn event follows when it ends.
    void scrollToPage(size_t index, float time = kTurnTime);

    // A drag longer than this turns the page (default half the view's width).
    void setCustomScrollThreshold(float threshold);
    float getCustomScrollThreshold() const;
    void setUsingCustomScrollThreshold(bool on) { m_useCustomThreshold = on; }
    bool isUsingCustomScrollThreshold() const { return m_useCustomThreshold; }

    using PageEventCallback = std::function<void(PageView& sender, PageViewEventType type)>;
    void addPageEventListener(PageEventCallback cb) { m_pageEvent = std::move(cb); }
    void setContentSize(Size s) override;

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;
    void onRelease() override;
    void handleRelease(const Touch& t) override;
    bool allowsOvershoot() const override { return true; }

private:
    void layoutPages();
    void prune();
    void fireTurn();
    std::vector<WidgetPtr> m_pages;
    size_t m_current = 0;
    float m_threshold = 0;
    bool m_useCustomThreshold = false;
    PageEventCallback m_pageEvent;
};

} // namespace host

// The time-limited gift-pack page: a list of tabs on the left, each asking the server for its
// packs; the chosen tab's packs fill the layout's fixed pack widgets (price, three items, buy
// button or bought mark), and its window counts down on the open-day base.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/recharge/TimeLimitedRechargePage.h"

#include <memory>
#include <vector>

namespace host {
class ListView;
}

class PanelXSLB : public ScriptPanel {
public:
    static constexpr const char* kKey = "timelimit_lb";
    static constexpr const char* kModule = "PanelXSLB";
    static constexpr const char* kPath = "gui.PanelXSLB.handlePanelData";
    static constexpr const char* kTabTemplate = "XSLB_render";
    // The tab list, made in code under XSLB_panel.
    static constexpr const char* kTabList = "XSLB_list";

    PanelXSLB();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // The tab at a 1-based position of the last "list", or nothing.
    host::WidgetPtr tab(int64_t n) const;
    int64_t currentTab() const { return m_tab; }
    const TimeLimitedRechargePage::PageTimer& timer() const { return m_timer; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void tabs(const nlohmann::json& body);
    void fresh(const nlohmann::json& body);
    void drawPack(const host::WidgetPtr& pack, const nlohmann::json& record);

    std::weak_ptr<host::Widget> m_template;
    std::weak_ptr<host::ListView> m_list;
    std::vector<std::weak_ptr<host::Widget>> m_tabs;
    int64_t m_tab = 1;
    TimeLimitedRechargePage::PageTimer m_timer;
};

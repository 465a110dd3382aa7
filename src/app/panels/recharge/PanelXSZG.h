// The time-limited direct-purchase page: one row per offer, cloned from the layout's hidden row,
// with its price, four items and a buy button that opens the recharge pop-up; a bought offer shows
// its mark instead. The title says whether the offers belong to the opening or to a merge.
// PanelXSTH is the same page on its own channel with a milder title rule.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <memory>
#include <vector>

namespace host {
class ListView;
}

class PanelXSZG : public ScriptPanel {
public:
    static constexpr const char* kKey = "timelimit_zg";
    static constexpr const char* kModule = "PanelXSZG";
    static constexpr const char* kPath = "gui.PanelXSZG.handlePanelData";
    static constexpr const char* kRowTemplate = "xianshizhigou_render";
    // The list the rows go into, made in code under xianshizhigou_panel.
    static constexpr const char* kList = "xianshizhigou_list";

    PanelXSZG();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The row of the offer at a 1-based position of the last "init", or nothing.
    host::WidgetPtr row(int64_t n) const;
    std::size_t rowCount() const { return m_rows.size(); }

protected:
    // openingTitle: an opening activity (times 0) shows the opening title; otherwise it changes
    // neither title.
    PanelXSZG(Channel channel, bool openingTitle);
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void init(const nlohmann::json& body);
    void buySuccess(const nlohmann::json& body);
    void drawTitle();
    static void drawState(const host::WidgetPtr& row, const nlohmann::json& offer, bool bought);

    bool m_openingTitle = true;
    nlohmann::json m_offers = nlohmann::json::array();
    std::weak_ptr<host::Widget> m_template;
    std::weak_ptr<host::ListView> m_list;
    std::vector<std::weak_ptr<host::Widget>> m_rows; // parallel to m_offers, up to the clone cap
};

// The investment screen: three plans on three tabs, "yr" paying by level, "my" and "xh" by the days
// since the investment. Each plan page is built at its first showing and asks for its plan at every
// showing; the player invests with one request and claims the award rows one by one.
#pragma once
#include "app/panels/base/PagedPanel.h"
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class PanelInvest : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelInvest";
    static constexpr const char* kModule = "PanelInvest";
    static constexpr const char* kPath = "gui.PanelInvest.handlePanelData";
    static constexpr const char* kBackground = "needload/bg_max2.png";
    static constexpr const char* kHalo = "btn_normal_light2";
    // The fixed figures of each page.
    static constexpr const char* kTotalFont = "fonts/hongBao.png";
    static constexpr const char* kProfitFont = "fonts/fightGreen.png";
    static constexpr const char* kTotalName = "investFnt";
    static constexpr const char* kProfitName = "profictFnt";

    PanelInvest();
    ~PanelInvest() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The plan tag on show ("yr", "my", "xh"), "" for none.
    const std::string& currentPlan() const;

private:
    struct Plan;
    // What the screen holds of one plan: each field from the newest push that gave it.
    struct PlanState {
        nlohmann::json rows = nlohmann::json::array();
        bool invested = false; // "yr": investState 1
        double buydates = 0;   // "my", "xh": the day of the investment, 0 not invested
    };

    void onScreenOpen(const NotifyEvent& record) override;
    void buildPage(int plan, host::Widget& page);
    void update(int plan, const nlohmann::json& body);
    void drawHeader(int plan, host::Widget& page, const nlohmann::json& body);
    void fillRow(int plan, host::Widget& cell, int64_t index);
    bool due(int plan, const nlohmann::json& row, int64_t index) const;

    static const Plan& planOf(int plan);

    std::unique_ptr<PagedPanel> m_pages;
    std::array<PlanState, 3> m_plans;
};

// The daily recharge: one target a day with six reward items, the amount still missing in large
// digits, and one button that leads to the gateway recharge screen while the target is not met and
// claims the reward once it is. The button does nothing, and stays hidden, until the first data.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

class PanelDailyRecharge : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelDailyRecharge";
    static constexpr const char* kModule = "PanelDailyRecharge";
    static constexpr const char* kPath = "gui.PanelDailyRecharge.onPanelData";
    static constexpr const char* kBackground = "needload/panel_daily_recharge.png";
    static constexpr const char* kDigits = "fonts/rechargeNum.png";
    static constexpr const char* kDigitLabel = "dailyRechargeNum";
    static constexpr const char* kGlowName = "dailyRechargeGlow";
    static constexpr const char* kButtonEffect = "spriteEffect";
    static constexpr int kGlowEffect = 65078;
    static constexpr int kClaimEffect = 300031;
    static constexpr int kItems = 6;

    // What the one button does.
    enum class Action { None, Claim, Recharge };

    PanelDailyRecharge();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    Action action() const { return m_action; }

private:
    void onScreenOpen(const NotifyEvent& record) override;
    void onAwards(const nlohmann::json& body);
    void tapButton();

    Action m_action = Action::None;
};

// The overflow rebate of the time-limited line: reward tiers by cumulative recharge, claimable ones
// first, then the unreached, then the claimed; the player claims a tier once the pushed recharge
// total reaches it. The activity counts down on the pushed server day.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/recharge/TimeLimitedRechargePage.h"

#include <cstdint>
#include <optional>
#include <string>

class PaneloverflowRebate : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_overflowRebate";
    static constexpr const char* kModule = "PaneloverflowRebate";
    static constexpr const char* kPath = "gui.PaneloverflowRebate.handlePanelData";
    static constexpr int kSlots = 4;
    static constexpr float kButtonScale = 0.8f;

    enum class TierState { Claimable = 0, Unreached = 1, Claimed = 2 };

    PaneloverflowRebate();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // The state of a tier against a recharge total.
    static TierState stateOf(const nlohmann::json& tier, double recharge);
    // The tiers as shown, in order.
    const nlohmann::json& tiers() const { return m_tiers; }
    const TimeLimitedRechargePage::PageTimer& timer() const { return m_timer; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void init(const nlohmann::json& body);
    void fillRow(host::Widget& cell, int64_t row);
    void tick();

    nlohmann::json m_tiers = nlohmann::json::array();
    double m_recharge = 0;
    std::string m_rechargeText = "0";
    std::optional<TimeLimitedRechargePage::Window> m_window;
    TimeLimitedRechargePage::PageTimer m_timer;
};

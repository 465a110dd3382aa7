// The tiered first recharge: up to five tiers of eight items each. Tier 1 is reached through the
// recharge screen and the others are bought through the recharge pop-up; each paid tier is claimed
// on its own, and the next tier's tab shows once the tier before it has been claimed. The server's
// per-tier states (0 unpaid, 1 paid and unclaimed, 2 or more claimed) decide the tabs, dots and
// buttons; a tab change redraws from the last tier list without asking again.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>

class PanelFirstRechargenew : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_firstrecharge";
    static constexpr const char* kPayKey = "extend_firstPay";
    static constexpr const char* kModule = "PanelFirstRechargenew";
    static constexpr const char* kPath = "gui.PanelFirstRechargenew.handlePanelData";
    static constexpr int kTiers = 5;
    static constexpr int kItems = 8;

    PanelFirstRechargenew();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int selectedTier() const { return m_tier; }

private:
    void onScreenOpen(const NotifyEvent& record) override;
    void select(int tier);
    void redraw();
    void markTabs();
    // The state of a tier (1-based): 0 when the server gave none.
    int64_t tierState(int tier) const;
    const nlohmann::json* tierRecord(int tier) const;
    void keepFlags(const nlohmann::json& body);

    int m_tier = 1;
    bool m_hasTiers = false;
    nlohmann::json m_tiers = nlohmann::json::array();
    std::array<int64_t, kTiers> m_states{};
    int64_t m_firstCharge = 0;
    int64_t m_claimState = 0;
};

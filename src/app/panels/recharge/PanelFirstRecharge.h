// The first-recharge gift: eight items, and one place that holds the way to the recharge screen
// before the first recharge and the claim button after it. The server judges every claim, so a
// greyed claim button still sends one.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <string>

class PanelFirstRecharge : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_newacti";
    static constexpr const char* kModule = "PanelFirstRecharge";
    static constexpr const char* kPath = "gui.PanelFirstRecharge.handlePanelData";
    static constexpr const char* kEffectName = "mspriteEffect";
    static constexpr int kItems = 8;
    // The largest scale an effect node takes, whatever the push asks for.
    static constexpr double kLargestEffectScale = 10;

    PanelFirstRecharge();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Item i (from 1) of the parallel id and count lists in holder; an id that is missing, not a
    // whole number or not above 0 leaves the slot empty. No holder, nothing shown.
    static void showItem(const host::WidgetPtr& holder, const nlohmann::json* ids, const nlohmann::json* nums, int i);

    // The effect a gift or tier record describes on one side ("l" or "r"), played in node: the
    // node is scaled to the whole part of the scale in percent (so below 100 hides the effect).
    // With fresh, the node's previous effect goes first.
    static void playEffect(const host::WidgetPtr& node, const nlohmann::json& record, const std::string& side,
                           bool fresh);

private:
    void onScreenOpen(const NotifyEvent& record) override;
    void keepFlags(const nlohmann::json& body);
    void applyButtons();

    int64_t m_firstCharge = 0;
    int64_t m_claimState = 0;
};

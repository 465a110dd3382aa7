// The recharge screen: the server's offers, each bought through the recharge pop-up, and a custom
// amount paid through the phone channel. The amount is the only money the client judges: above 0,
// at most kMaxAmount.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace host {
class EditBox;
}

class PanelRecharge : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_Recharge";
    static constexpr const char* kModule = "PanelRecharge";
    static constexpr const char* kPath = "gui.PanelRecharge.onPanelData";
    static constexpr const char* kAmountBox = "PanelRecharge_edit";
    static constexpr const char* kAmountPrompt = "自定义金额";
    static constexpr const char* kBadAmount = "输入充值额度错误";
    static constexpr const char* kIconPrefix = "PanelRecharge_icon";
    static constexpr double kMaxAmount = 9999;
    // The pay id of a custom amount.
    static constexpr int64_t kCustomPayId = 1;

    PanelRecharge();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The custom amount a typed text makes: its number (0 for none or a non-finite one), at most
    // kMaxAmount; a fraction stays.
    static double typedAmount(const std::string& text);

    double amount() const { return m_amount; }
    const nlohmann::json& rows() const { return m_rows; }
    // The pay button.
    void pay();

private:
    void onScreenOpen(const NotifyEvent& record) override;
    void onEdit(const std::string& event, host::EditBox& box);
    void fillCell(host::Widget& cell, int64_t index) const;

    nlohmann::json m_rows = nlohmann::json::array();
    double m_amount = 0;
};

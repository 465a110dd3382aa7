// The gateway recharge screen: the server's price tiers and the address of its web payment page.
// A chosen tier opens that address, with the amount and the payment type appended, in the system
// browser; the client builds no address of its own and opens only a web address.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <nlohmann/json.hpp>

#include <string>

class PanelCharge : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_charge";
    static constexpr const char* kModule = "PanelCharge";
    static constexpr const char* kPath = "gui.PanelCharge.onPanelData";
    static constexpr const char* kBackdrop = "needload/img_panel_bg_cz.png";
    static constexpr const char* kNoTier = "请前往GM盒子充值";
    static constexpr const char* kChargeWord = "充值";
    // The tier picture of the cell template, shown when a tier names none that may be loaded.
    static constexpr const char* kTierPicture = "icon_04";
    // The pay id a payment without a chosen tier reports.
    static constexpr int64_t kNoTierPayId = 10000;
    static constexpr int kAlipay = 1;
    static constexpr int kWechat = 2;
    static constexpr float kTierButtonWidth = 122, kTierButtonHeight = 43;

    PanelCharge();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The device platform as the server names it.
    static std::string deviceSystem();

    // A payment button: 1 Alipay, 2 WeChat Pay.
    void pay(int type);

private:
    void onScreenOpen(const NotifyEvent& record) override;
    void fillTier(host::Widget& cell, int64_t index);
    void choose(double amount);
    void showBalance();

    nlohmann::json m_tiers = nlohmann::json::array();
    nlohmann::json m_limit6Charge;
    std::string m_gateway;
    double m_amount = 0;
};

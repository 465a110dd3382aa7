// The cash-out screen: up to six amount buttons captioned by the server, a payment account and its
// holder's name, and what was already exchanged. A tap asks the server to pay that amount to the
// account; the server decides. The account and the name last sent are kept in the local settings.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class PanelTiXian : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_tixian";
    static constexpr const char* kModule = "PanelTiXian";
    static constexpr const char* kPushType = "PanelTixian";
    static constexpr const char* kPath = "gui.PanelTixian.onPanelData";
    static constexpr const char* kPicture = "needload/tixian.png";
    static constexpr const char* kAccountKey = "TixianAccount";
    static constexpr const char* kNameKey = "TixianName";
    static constexpr const char* kAccountBox = "tixian_account";
    static constexpr const char* kNameBox = "tixian_name";
    static constexpr const char* kIncomplete = "请输入正确的提现账号或名称";
    static constexpr int kAmounts = 6;
    static constexpr std::array<const char*, kAmounts> kAmountButtons{"btn_10", "btn_20", "btn_30",
                                                                      "btn_40", "btn_50", "btn_100"};

    PanelTiXian();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void fresh(const nlohmann::json& body);
    void cashOut(int button);
    std::string boxText(const char* name) const;

    // What the settings held when the screen was built.
    std::string m_storedAccount, m_storedName;
    // The index each amount button carries once a push has captioned it.
    std::array<std::optional<int>, kAmounts> m_index{};
};

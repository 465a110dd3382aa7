// The recharge red-packet screen: a first-claim reward of up to six items and three daily recharge
// red packets. The server's one "reqData" push gives the whole state; each claim button forwards
// its number and the server decides.
#pragma once
#include "app/panels/base/ScriptPanel.h"

class PanelAnchor : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelAnchor";
    static constexpr const char* kModule = "PanelAnchor";
    static constexpr const char* kPath = "gui.PanelAnchor.handlePanelData";
    static constexpr int kRewardCells = 6;

    PanelAnchor();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void updataMiaoshu(const nlohmann::json& body);

    nlohmann::json m_data = nlohmann::json::array();
};

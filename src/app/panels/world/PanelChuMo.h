// The demon-slaying task dialog: the server's state record of the daily task (star level, tries
// left, price, awards, description) and one command per button; the server keeps every rule.
#pragma once
#include "app/panels/base/ScriptPanel.h"

class PanelChuMo : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_chumo";
    static constexpr const char* kModule = "PanelChuMo";
    static constexpr const char* kPath = "npc.chumo.onPanelData";
    static constexpr const char* kBackground = "needload/img_npc_talk_bg.jpg";
    // The user field on btn_accept_task that chooses between accepting and continuing the task.
    static constexpr const char* kAcceptedFlag = "accepted";
    static constexpr int kStars = 10;
    static constexpr float kAreaWidth = 380;
    static constexpr float kAreaHeight = 130;
    static constexpr float kHaloSeconds = 0.5f;

    PanelChuMo();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // Draws one state record.
    void draw(const nlohmann::json& state);

private:
    void drawDescription(const std::string& markup);
    void drawState(const nlohmann::json& state, double acceptCost);
    void pressAccept();
};

// The older chat screen, opened only by the server and by links: the history of every channel. A
// tap on a sender or on a name link in a line opens the player menu for that player.
#pragma once
#include "app/layers/LayerPanel.h"

#include <nlohmann/json.hpp>

#include <string>

class PanelChat : public PanelModule {
public:
    static constexpr const char* kKey = "panel_chat";
    static constexpr const char* kLayout = "uilayout/PanelChat.uif";

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;

    // The player menu's record of a chat message: {seedName, name, job, gender, level, vip, guild}.
    static nlohmann::json playerRecord(const nlohmann::json& message);
    // Opens the player menu for a message's sender.
    static void operate(const nlohmann::json& message);

private:
    host::WidgetPtr m_root;
};

// The besieged castle: its lord and the guild that holds it, four ways into the siege, a full heal
// and the siege reward. Every action is the server's to allow; the screen sends the choice and
// draws the two names. The siege state that shares this push type belongs to the game scene.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>

class PanelVorkas : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelVorkas";
    static constexpr const char* kModule = "PanelVorkas";
    static constexpr const char* kPath = "gui.PanelVorkas.onPanelData";
    static constexpr int64_t kEntries = 4;

    PanelVorkas();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // A "fresh" answer: the lord and the guild.
    void refreshVorkas(const nlohmann::json& body);

protected:
    void onScreenOpen(const NotifyEvent& record) override;
};

// The recharge privileges: three levels side by side, each with a claim button, and the player's
// real recharge total under them. The server judges each claim and says how many levels are
// claimed; the buttons of claimed levels are disabled for the rest of the opening.
#pragma once
#include "app/panels/base/ScriptPanel.h"

class PanelBianshi : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelBianshi";
    static constexpr const char* kModule = "PanelBianshi";
    static constexpr const char* kPath = "gui.PanelBianshi.handlePanelData";
    static constexpr int kLevels = 3;
    static constexpr float kBandPictureScale = 0.8f;

    PanelBianshi();

    host::WidgetPtr initView(const NotifyEvent& record) override;

private:
    void onScreenOpen(const NotifyEvent& record) override;
};

// The optional reward pick: twelve reward places in three level bands, each with a pick button
// that asks the server for that place's item. The server decides whether the player may take it;
// the screen only draws its "update" pushes.
#pragma once
#include "app/panels/base/ScriptPanel.h"

class PanelOptional : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelOptional";
    static constexpr const char* kModule = "PanelOptional";
    static constexpr const char* kPath = "gui.PanelOptional.onPanelData";
    static constexpr int kPlaces = 12;

    PanelOptional();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void draw();

    nlohmann::json m_data;
};

// The choose-one reward box: up to ten reward items, each with a choose button; the player picks
// one and the server hands it out (and closes or refreshes the box).
#pragma once
#include "app/panels/base/ScriptPanel.h"

class PanelUniformSelect : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelUniformSelect";
    static constexpr const char* kModule = "PanelUniformSelect";
    static constexpr const char* kPath = "gui.PanelUniformSelect.handlePanelData";
    static constexpr int kChoices = 10;

    PanelUniformSelect();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void draw(const nlohmann::json* items);
};

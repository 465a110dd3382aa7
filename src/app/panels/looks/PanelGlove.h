// The glove artifact: six gem levels with their bonuses, reached ones green without their gem,
// the cost and the success chance of the next level, the active or inactive picture and the pity
// counter. One button asks for the next level; the server decides every attempt.
#pragma once
#include "app/panels/base/ScriptPanel.h"

class PanelGlove : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelGlove";
    static constexpr const char* kModule = "PanelGlove";
    static constexpr const char* kPath = "gui.PanelGlove.handlePanelData";
    static constexpr int kLevels = 6;

    PanelGlove();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void update(const nlohmann::json& body);
    void drawNext(const nlohmann::json* entry);
};

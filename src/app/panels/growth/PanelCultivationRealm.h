// The cultivation realm: the current and the next immortal realm, the three items the step costs,
// up to four attribute briefs and the button that asks the server to advance. Every reply is
// drawn at once and kept nowhere.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <string>

class PanelCultivationRealm : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelCultivationRealm";
    static constexpr const char* kModule = "PanelCultivationRealm";
    static constexpr const char* kPath = "gui.PanelCultivationRealm.handlePanelData";
    static constexpr int kCostSlots = 3;
    static constexpr int kBriefs = 4;

    PanelCultivationRealm();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void fresh(const nlohmann::json& body);
    void drawCosts(const nlohmann::json& needItems);
    void drawBriefs(const nlohmann::json& attrInfo);
};

// The rule methods: five nodes with their levels and percentages around five looping effects. A
// tap selects a node and shows what its next step costs, its success rate and its counter; one
// button asks the server to advance the selected node and stays disarmed until the next data.
#pragma once
#include "app/panels/base/ScriptPanel.h"

class PanelRuleMethod : public ScriptPanel {
public:
    static constexpr const char* kModule = "PanelRuleMethod";
    static constexpr const char* kPath = "gui.PanelRuleMethod.handlePanelData";
    static constexpr int kNodes = 5;
    static constexpr int kCostCells = 2;
    // The effect sprites under "PanelRuleMethod_zb" are this name followed by 1 to 5.
    static constexpr const char* kEffectSprite = "ruleEffect";

    PanelRuleMethod();

    host::WidgetPtr initView(const NotifyEvent& record) override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void reqData(const nlohmann::json& body);
    void initInterface();
    void addEffects();

    nlohmann::json m_dataList = nlohmann::json::array();
    int m_index = 1;
    bool m_isbutton = true;
};

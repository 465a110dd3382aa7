// The activity notice: the newest pending activity notice (its name, description and up to six
// rewards) with a button that asks the server to take the player there. The network client keeps
// the notices; closing the screen takes the one it showed off the pending list.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <optional>
#include <string>

class PanelActivityTip : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_acttip";
    static constexpr const char* kModule = "PanelActivityTip";
    // The go request goes where the activity calendar sends its own.
    static constexpr const char* kPath = "gui.PanelActivityGuide.onPanelData";
    static constexpr const char* kTipKey = "tip_activity";
    static constexpr const char* kLinkContext = "PanelActivityGuide";
    static constexpr int kRewardSlots = 6;
    static constexpr float kDescFont = 20;

    PanelActivityTip();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void updatePanel(const nlohmann::json& notice);
    void go();

    // The notice shown; absent when the list held none at opening.
    std::optional<nlohmann::json> m_curData;
};

// The gift-code claim screen: the eighteen rewards the server lists and a code box whose code goes
// to the server as typed; the server judges it. An empty box takes the build's default code when
// editing begins or on return. The screen reports each of the step guide's steps that point at it.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <string>

namespace host {
class EditBox;
}

class PanelZBZL : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_zbzl";
    static constexpr const char* kModule = "PanelZBZL";
    static constexpr const char* kPath = "gui.PanelZBZL.handlePanelData";
    static constexpr const char* kCodeBox = "zbzl_code";
    static constexpr int kRewards = 18;
    // Guide levels: the screen opened, the code confirmed, a claim, the close button.
    static constexpr int64_t kGuideOpened = 2, kGuideConfirmed = 3, kGuideClaimed = 4, kGuideClosed = 5;

    PanelZBZL();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The code a claim sends now.
    const std::string& currentCode() const { return m_code; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;
    // The guide's close step, once the manager has closed the screen and reopened "from".
    void onClosedByButton(const std::string& key, const std::string& from) override;

private:
    void onEdit(const std::string& event, host::EditBox& box);
    void claim();
    void drawRewards(const nlohmann::json* items);

    std::string m_code;
};

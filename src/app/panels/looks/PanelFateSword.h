// The fate blade: seven attribute rows, each with a lock toggle, the two items a re-roll costs
// and the button that asks the server to re-roll the open attributes. The open list keeps the
// order in which attributes were opened and always keeps one open; a value at the top (2000) is
// locked by every reply. A row shows locked exactly when its attribute is out of the open list.
// The cost shown is the table entry for the number of locked attributes.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class UIRichLabel;

class PanelFateSword : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelFateSword";
    static constexpr const char* kModule = "PanelFateSword";
    static constexpr const char* kPath = "gui.PanelFateSword.handlePanelData";
    static constexpr int kAttrs = 7;
    static constexpr double kTopValue = 2000;
    static constexpr const char* kBriefName = "rich_brief";

    PanelFateSword();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The open attribute numbers, in the order they were opened.
    const std::vector<int>& unlockIds() const { return m_unlockIds; }
    // Opens attribute id; an open one stays where it is in the list.
    void attrUnLock(int id);
    // Locks attribute id; refused (false) while only one is open, whichever is asked for.
    bool attrLock(int id);

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void reset();
    bool isOpen(int id) const;
    void updatePanel(const nlohmann::json& body);
    void changeNeedItem(std::size_t openCount);
    void showLocked(int row, bool locked) const;
    void pressUnlock(int row);
    void pressLock(int row);
    void drawBrief();

    std::vector<int> m_unlockIds;
    nlohmann::json m_data = nlohmann::json::array();
    std::array<std::string, kAttrs> m_attrName;
};

// The collection book: categories as buttons, the groups (sets) of the selected category with
// their progress, the entries of the selected group marked collected or not, the group's bonus
// with its activate button, and a panel with the bonus of the whole set. Collecting happens
// elsewhere; the screen asks, draws and forwards taps, and the server decides.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>

class PanelIllustrated : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panel_Illustrated";
    static constexpr const char* kModule = "PanelIllustrated";
    static constexpr const char* kPath = "gui.PanelIllustrated.handlePanelData";
    static constexpr int kCategories = 5;
    static constexpr int kGroups = 10;
    static constexpr int kGroupRows = 4;
    static constexpr int kSetRows = 10;

    PanelIllustrated();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int64_t index() const { return m_index; }
    int64_t key() const { return m_key; }
    // True while the set-bonus panel is closed.
    bool ispanel() const { return m_ispanel; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void reply(const nlohmann::json& body);
    void drawMarks();
    void drawCategories();
    void drawGroups();
    void drawEntries();
    void drawSelectedGroup();
    void tapCategory(int64_t category);
    void tapGroup(int64_t group);
    void toggleSetPanel();
    void closeSetPanel();

    int64_t m_index = 1;
    int64_t m_key = 1;
    bool m_ispanel = true;
    nlohmann::json m_data = nlohmann::json::array();
    nlohmann::json m_datajj = nlohmann::json::array();
    nlohmann::json m_datajjname = nlohmann::json::array();
    nlohmann::json m_attrtz = nlohmann::json::array();
};

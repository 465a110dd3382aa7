// The become-stronger guide: four tabs, each with the server's recommended items and its list of
// ways to grow stronger, rated by stars, whose links ask the server to carry the way out. The guide
// keeps no ways of its own; a followed link closes it at once.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>

class PanelStrengthen : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_strengthen";
    static constexpr const char* kModule = "PanelStrengthen";
    static constexpr const char* kPath = "gui.PanelStrengthen.onPanelData";
    static constexpr int kTabs = 4;
    static constexpr int kIcons = 4;
    static constexpr int kStars = 5;

    PanelStrengthen();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The tab shown, 0 before any is chosen.
    int shownTab() const { return m_tab; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void tabChosen(int tab);
    void fresh(const nlohmann::json& body);
    void drawIcons(const nlohmann::json& body);
    void drawWay(host::Widget& cell, int64_t row);
    void follow(int64_t row);

    int m_tab = 0;
    nlohmann::json m_ways = nlohmann::json::array();
};

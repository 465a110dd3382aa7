// The membership levels with activation tasks: a strip of level tabs copied from the layout's
// hidden tab, and for the selected level its privileges, its activation items and one box: the
// kill tasks with the activate button (not yet activated), the one-time gift (activated) or the
// locked box (beyond the next level). Each push selects the level after the player's; tapping a
// tab only browses the last push, and every button sends one request on the selected key.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace host {
class ListView;
}

class PanelVip : public ScriptPanel {
public:
    static constexpr const char* kKey = "panel_vip";
    static constexpr const char* kModule = "PanelVip";
    static constexpr const char* kPath = "gui.PanelVip.onPanelData";
    static constexpr const char* kTabFrame = "vip_level";
    static constexpr const char* kTabFrameSelected = "vip_level1";
    static constexpr int kPrivilegeLines = 6;
    static constexpr int kActivationHolders = 5;
    static constexpr int kGiftHolders = 4;
    static constexpr int kTasks = 4;

    PanelVip();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int64_t selectedKey() const { return m_key; }
    // The tab of a key (its cloned cell) as the last push built it, or nothing.
    host::WidgetPtr tab(int64_t key) const;
    std::size_t tabCount() const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void fresh(const nlohmann::json& body);
    void fillTab(const host::WidgetPtr& cell, int64_t key, const nlohmann::json& record);
    void selectTab(const host::WidgetPtr& button, int64_t key);
    void drawDetail();
    void drawBox(int64_t key, const nlohmann::json& record);
    void drawGift(const nlohmann::json& record);
    void drawTasks(const nlohmann::json& record);

    int64_t m_key = 1;
    double m_playerLevel = 0;
    nlohmann::json m_levels = nlohmann::json::array();
    std::optional<double> m_autoLevel;
    std::weak_ptr<host::Widget> m_highlighted;
    std::weak_ptr<host::Widget> m_template;
};

// The material dungeons: the server's dungeons as a grid of tabs, the chosen one's rewards, entries
// left, scroll cost, time limit and entry level, and a button that asks to enter it. The server
// decides every rule; the screen only picks the first tab and colours the entry level.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"

#include <memory>
#include <optional>

class PanelCaiLiao : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelCaiLiao";
    static constexpr const char* kModule = "PanelCaiLiao";
    static constexpr const char* kDetailType = "PanelCaiLiao_go";
    static constexpr const char* kOpenPath = "npc.party.cailiao.handlePanelData";
    static constexpr const char* kShowPath = "npc.party.cailiao.show_count";
    static constexpr const char* kGoPath = "npc.party.cailiao.goto";
    static constexpr int kRewardCells = 2;
    static constexpr int64_t kLevelMet = 0x18d129;
    static constexpr int64_t kLevelShort = 0xff0000;

    PanelCaiLiao();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // The default tab's position in a tab list (1-based).
    static int64_t getSelectTab(const nlohmann::json& list);
    // Shows the grid with one tab per entry and selects the default tab.
    void initTabList(const nlohmann::json& list);
    // A tab pressed or chosen by default: it becomes the selected one and its detail is asked for,
    // again when it already was.
    void changeTab(int64_t row);
    int64_t selectedTab() const { return m_selection ? m_selection->selected() : 0; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void drawTab(host::Widget& cell, int64_t row);
    void drawDetail(const nlohmann::json& detail);
    void askDetail(int64_t row);
    const nlohmann::json* entry(int64_t row) const;

    nlohmann::json m_tabs = nlohmann::json::array();
    std::unique_ptr<RowSelection> m_selection;
};

// The new-server ranking competition of the time-limited line: three rankings (fight power, level,
// reincarnation level) to switch between; for the chosen one the rewards of four rank rows, the
// three leading players from the network client's chart and the player's own place, with the
// activity's countdown on the pushed server day.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/recharge/TimeLimitedRechargePage.h"

#include <array>
#include <cstdint>

class PanelXFJJ : public ScriptPanel {
public:
    static constexpr const char* kKey = "timelimit_xfjj";
    static constexpr const char* kModule = "PanelXFJJ";
    static constexpr const char* kPath = "gui.PanelXFJJ.onPanelData";
    static constexpr int kTabs = 3;
    static constexpr int kRankRows = 4;
    // The rows that show a player.
    static constexpr int kPlayerRows = 3;
    // The icon and the value stand as a pair centred on this x of their row.
    static constexpr float kPairCentre = 90;
    static constexpr float kCharWidth = 10;

    PanelXFJJ();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // The chart type of a tab (1 to 3).
    static int32_t chartTypeOf(int tab);
    int tab() const { return m_tab; }
    const TimeLimitedRechargePage::PageTimer& timer() const { return m_timer; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void choose(int tab);
    void markTab(int tab, bool chosen);
    void fresh(const nlohmann::json& body);
    void drawRanking();

    int m_tab = 1;
    TimeLimitedRechargePage::PageTimer m_timer;
};

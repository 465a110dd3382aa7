// The time-limited cumulative-recharge page: one row per recharge tier with the sum it needs, up
// to seven rewards and a claim button by the tier's state, the player's cumulative recharge, and
// the window counting down on the pushed server day.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/recharge/TimeLimitedRechargePage.h"

#include <memory>
#include <vector>

namespace host {
class ListView;
}

class PanelXSLC : public ScriptPanel {
public:
    static constexpr const char* kKey = "timelimit_lc";
    static constexpr const char* kModule = "PanelXSLC";
    static constexpr const char* kPath = "gui.PanelXSLC.onPanelData";
    static constexpr const char* kRowTemplate = "PanelXSLC_di2";
    // The tier list, made in code under PanelXSLC_bg.
    static constexpr const char* kList = "PanelXSLC_list";
    static constexpr int kRewardSlots = 7;

    PanelXSLC();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // The row of the tier at a 1-based position of the last "fresh", or nothing.
    host::WidgetPtr row(int64_t n) const;
    const TimeLimitedRechargePage::PageTimer& timer() const { return m_timer; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void fresh(const nlohmann::json& body);
    void getReward(const nlohmann::json& body);
    static void drawState(const host::WidgetPtr& row, int64_t statue);

    std::weak_ptr<host::Widget> m_template;
    std::weak_ptr<host::ListView> m_list;
    std::vector<std::weak_ptr<host::Widget>> m_rows;
    TimeLimitedRechargePage::PageTimer m_timer;
};

// The membership levels by recharge: a table of levels built once from the first push, and for the
// selected level the recharge needed with its bar, the privileges, the reward items, up to four
// goals and the buy and claim buttons. Levels beyond the next one are refused on the client. Each
// level keeps two red-dot flags (can buy, can claim). A purchase moves the flags at once; a claim
// changes nothing until the server's next push shows the level claimed, so a refused claim stays
// claimable.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PanelVipnew : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_VipNew";
    static constexpr const char* kModule = "PanelVipnew";
    static constexpr const char* kPath = "gui.PanelVipnew.onPanelData";
    static constexpr const char* kLevelFont = "fonts/Viplevel.fnt";
    static constexpr const char* kLevelLabel = "levelmode";
    static constexpr const char* kRefused = "当前会员信息,需要升级后才能查看";
    static constexpr int kAttrLines = 6;
    static constexpr int kItemHolders = 6;
    static constexpr int kGoals = 4;

    // One goal's line and whether it is done; nothing for a kind outside 1 to 6.
    struct Goal {
        std::string line;
        bool done = false;
    };
    static std::optional<Goal> goalOf(int64_t kind, double progress, double first, double second);

    PanelVipnew();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int64_t selectedLevel() const { return m_selected; }
    bool listBuilt() const { return m_built; }
    // The two red-dot flags of a level: (can buy, can claim).
    std::pair<bool, bool> flags(int64_t level) const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void onPush(const std::string& cmd, const nlohmann::json& body);
    void fillCell(host::Widget& cell, int64_t level);
    void tapLevel(int64_t level);
    void drawRecharge(const nlohmann::json& body, bool outline);
    void drawDetail();
    void drawGoals();
    void purchase();
    void claim();
    void setFlag(int64_t level, bool claimFlag, bool on);
    void hideCellDot(int64_t level);

    int64_t m_selected = 1;
    int64_t m_playerLevel = 0;
    bool m_built = false;
    // The reached level whose claim was sent and not yet answered by a push; 0 for none.
    int64_t m_claimSent = 0;
    nlohmann::json m_record = nlohmann::json::object();
    std::vector<std::pair<bool, bool>> m_flags;
    std::unique_ptr<RowSelection> m_selection;
};

// The reward hall of a server's opening period: the server's tabs in a column on the left, one page
// per tab kind on the right, each built the first time its tab is chosen and kept until the screen
// closes. Every answer of the hall's channels arrives as one push type; the hall routes it by cmd
// to itself or to the page that owns it (a page not built yet drops it). The hall draws the rank
// competition page and the castle siege page itself; the other pages are objects of their own.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class PagedPanel;
class RewardHallLeiChongPage;
class RewardHallTeHuiPage;
class RewardHallDailyPage;
namespace host {
class Button;
}

class PanelActivities : public ScriptPanel {
public:
    static constexpr const char* kKey = "PanelActivities";
    static constexpr const char* kModule = "PanelActivities";
    static constexpr const char* kPushType = "PanelRewardHall";
    static constexpr const char* kPath = "gui.PanelActivities.onPanelData";
    static constexpr const char* kJingJiPath = "gui.AwardHall_jingji.handlePanelData";
    static constexpr const char* kLayout = "uilayout/PanelActivities.uif";
    static constexpr const char* kJingJiLayout = "uilayout/PanelActivities_jingji.uif";
    static constexpr const char* kVorKasLayout = "uilayout/PanelActivities_vorkas.uif";
    static constexpr int kLeaders = 5;
    static constexpr int64_t kVorKasGlow = 65080;

    PanelActivities();
    ~PanelActivities() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // The discount tier pressed when the discount page is built (1 to 4).
    int teHuiIndex() const { return m_teHuiIndex; }
    // The competition tab last chosen ("" before any) and its number (1, 3 or 4).
    const std::string& curTabName() const { return m_curTabName; }
    int jinJiIndex() const { return m_jinJiIndex; }
    // The page key on show: "tehui", "leichong", "jingji", "vorkas", "DailyRecharge" or "".
    std::string currentPage() const;
    // The tab button chosen last, or null.
    host::WidgetPtr currentTab() const;

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void initTabList(const nlohmann::json& body);
    void fillTab(host::Widget& cell, int64_t row);
    void chooseTab(const std::shared_ptr<host::Button>& button, const std::string& nameStr,
                   std::optional<int64_t> index, int64_t row);
    void updateTabRedShow(const nlohmann::json& body);

    // The competition page while it lives, or null.
    host::WidgetPtr jingJi() const;
    void initJingJi(host::Widget& page);
    void openJingJi();
    void initJinJiList(const nlohmann::json& body);
    void fillRankTier(host::Widget& cell, const nlohmann::json& tier, int64_t seconds);
    void fillGoalTier(host::Widget& cell, const nlohmann::json& tier, const std::string& cmd);
    void showSeePanel();
    void updateRankInfo(const nlohmann::json& body);
    void claim(int64_t index);

    void initVorKas(host::Widget& page);

    int m_teHuiIndex = 1;
    int m_jinJiIndex = 1;
    std::string m_curTabName;
    // The tab being chosen, for the competition page's opening.
    std::string m_choosing;
    nlohmann::json m_tabs = nlohmann::json::array();
    bool m_tabChosen = false;
    std::map<int64_t, std::weak_ptr<host::Button>> m_tabBtns;
    // The red dot of each tab of the list by its index, and the chosen tab's index: the table view
    // reuses its cells, so a cell takes both from the tab it shows now. A chosen tab without index
    // is known by its row and its kind together.
    std::map<int64_t, bool> m_redDots;
    std::optional<int64_t> m_chosenIndex;
    int64_t m_chosenRow = 0;
    std::string m_chosenName;
    std::weak_ptr<host::Button> m_curTab;
    std::unique_ptr<PagedPanel> m_pages;
    std::unique_ptr<RewardHallTeHuiPage> m_teHui;
    std::unique_ptr<RewardHallLeiChongPage> m_leiChong;
    std::unique_ptr<RewardHallDailyPage> m_daily;
    std::weak_ptr<host::Widget> m_jingJi;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

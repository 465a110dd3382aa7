// The boss screen: the personal bosses the server offers, one chosen at a time, with its name,
// level, respawn time, drops, figure and the server's enter conditions, and the button that asks
// to enter its instance. The server decides who may enter; the screen only picks the first choice.
#pragma once
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIRichLabel.h"
#include "host/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PanelBoss : public ScriptPanel {
public:
    static constexpr const char* kKey = "btn_main_boss";
    // The key that rich-text links open; the same screen.
    static constexpr const char* kLinkKey = "panel_boss";
    static constexpr const char* kModule = "PanelBoss";
    static constexpr const char* kPath = "gui.PanelBoss.onPanelData";
    static constexpr const char* kBackdrop = "needload/bg_max2.png";
    static constexpr const char* kBossPicture = "needload/img_boss.png";
    static constexpr const char* kListName = "listBoss";
    static constexpr const char* kRowPrefix = "item_boss";
    static constexpr std::size_t kDrops = 6;
    // The figure: body group, with these two arguments for the animation manager.
    static constexpr int kFigureDir = 4, kFigureRate = 12;
    static constexpr float kFigureX = 195, kFigureY = 120;
    // The enter conditions: two rich labels at their left centre on the root.
    static constexpr float kConditionX = 300, kConditionWidth = 300, kConditionHeight = 25, kConditionSpace = 2;
    static constexpr float kLevY = 58, kMateY = 30, kLevTwoLinesY = 53, kLevOneLineY = 39;
    static constexpr float kConditionFont = 19;

    PanelBoss();

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // Chooses a tab: forgets the chosen boss and asks for the tab's list.
    void pushTab(host::Widget& tab);
    // The default row of a boss list: for a personal list the first with entries left, else 1.
    static int64_t getSelectTab(const nlohmann::json& list, bool personal);
    void initBossNameList(const nlohmann::json& list, bool personal);
    void updateBossDesp(const nlohmann::json& detail);
    void showMonInfo(const nlohmann::json& detail);
    void setEnterCondition(const nlohmann::json* lines);
    void successAnimate(const nlohmann::json& id);
    void initBtns();

    // The part of a boss name before the first "[".
    static std::string shownName(const std::string& name);
    // "5" for three minutes: the respawn interval plus two minutes, in minutes.
    static std::string respawnMinutes(double freshTime);

    int selectTab() const { return m_selectTab; }
    int64_t chosenRow() const { return m_selection ? m_selection->selected() : 0; }
    const std::optional<int64_t>& chosenIndex() const { return m_tabIndex; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void drawRow(host::Widget& cell, int64_t row);
    void chose(int64_t row);
    void enter();
    // The boss index of a row: its "index" read as a whole number; nothing when it has none.
    std::optional<int64_t> indexOf(int64_t row) const;

    std::vector<std::string> m_tabName{"btn_personal_boss"};
    int m_selectTab = 1;
    std::optional<int64_t> m_needIndex;
    // The chosen boss's index, as the enter request sends it; a later list chooses the row of that
    // number. Holds the opener's row as given until a row is chosen.
    std::optional<int64_t> m_tabIndex;
    std::optional<int64_t> m_pageIndex;
    nlohmann::json m_bossName = nlohmann::json::array();
    std::unique_ptr<RowSelection> m_selection;
    std::weak_ptr<UIRichLabel> m_txtLev, m_txtMate;
    std::weak_ptr<host::Sprite> m_fireworks;
};

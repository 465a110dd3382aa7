// The continent boss overview: a column of up to twelve continent buttons, the chosen continent's
// boss types in a list that opens under its button, the chosen type's bosses with their figures and
// kill counts, the type's suit attribute, and a panel with the attribute total. The server decides
// every activation; the screen keeps only the choices and the column's layout.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RowSelection;

class PanelTaskOverview : public ScriptPanel {
public:
    static constexpr const char* kKey = "Panel_TaskOverview";
    static constexpr const char* kModule = "PanelTaskOverview";
    static constexpr const char* kPath = "gui.PanelTaskOverview.handlePanelData";
    static constexpr int kContinents = 12;
    static constexpr int kBossAttrs = 3;
    static constexpr int kSuitAttrs = 4;
    static constexpr int kTotalAttrs = 16;
    // The open type list takes the three slots under the chosen continent's button.
    static constexpr int kListSlots = 3;
    // With a continent past this one chosen, the column scrolls to keep it in the first slots.
    static constexpr int kFirstWindow = 8;
    // Guide steps: two that the opening reports, and the one of an activation.
    static constexpr int64_t kGuideOpenA = 20, kGuideOpenB = 27, kGuideActivate = 28;
    // The sprite a boss row's holder "effects" shows the boss's figure on.
    static constexpr const char* kFigureName = "bossFigure";
    // The arrows are drawn above the other parts of their button.
    static constexpr int kArrowOrder = 10;

    // Heights, in the root's coordinates, of button slot i and of the type list when continent i
    // is chosen (index i - 1).
    static const std::array<float, kContinents>& buttonSlots();
    static const std::array<float, kContinents>& listHeights();

    PanelTaskOverview();
    ~PanelTaskOverview() override;

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // --- the parts of the screen, each drawn from the state held
    // One boss row (p from 1) of the chosen type.
    void updateListShop(host::Widget& row, int64_t p);
    // The suit block of the chosen type.
    void upDateTaozhuangAttr();
    // The continent buttons: names, open or locked, hidden past the list.
    void initDaluData();
    // The type list, open or closed.
    void upDataBossPanel();
    // One type row (p from 1) of the chosen continent.
    void updateListShopboss(host::Widget& row, int64_t p);
    // The column: the type list's height and each button's slot and visibility.
    void upButtonDataBossPanel();
    void shuaxingJianTou();
    // Every continent button at its own slot.
    void restoreButtonDataBossPanel();

    // --- the state
    int64_t continent() const { return m_continent; }
    int64_t bossType() const { return m_type; }
    bool typeListOpen() const { return m_listOpen; }
    bool attrPanelClosed() const { return m_attrClosed; }
    int continentCount() const { return m_count; }
    // The bosses drawn in the boss list.
    const nlohmann::json& shownBosses() const { return *m_shown; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    using BossList = std::shared_ptr<nlohmann::json>;

    void reqData(const nlohmann::json& body);
    void upreqData(const nlohmann::json& body);
    void showTotal(const nlohmann::json& body);
    void upRedData(const nlohmann::json& body);
    void takeContinents(const nlohmann::json& body);
    void takeBossLists(const nlohmann::json& body);
    // The held boss list of a type, or nothing.
    BossList bossList(int64_t type) const;
    void showBosses(BossList bosses);
    void reloadBosses();
    void reloadTypes();

    void tapContinent(int i);
    void tapBoss(int64_t p);
    void tapSuit();
    void tapTotal();
    void closeTotal();
    void chooseType(int64_t p);

    // Continent i (1 to 12): its entry of the continent list, or nothing.
    const nlohmann::json* continentEntry(int i) const;
    bool continentOpen(int i) const;
    // The type entries of the chosen continent, or nothing.
    const nlohmann::json* chosenTypes() const;
    // Whether button i shows in the column laid out for the chosen continent.
    bool shownInColumn(int i) const;
    host::WidgetPtr button(int i) const;
    host::WidgetPtr part(int i, const std::string& name) const;
    void placeButton(int i, int slot) const;

    int64_t m_continent = 1;
    int64_t m_type = 1;
    bool m_listOpen = true;
    bool m_attrClosed = true;
    int m_count = 0;
    std::weak_ptr<host::Widget> m_halo;
    std::array<std::weak_ptr<host::Widget>, kContinents> m_buttons;
    nlohmann::json m_continents;
    nlohmann::json m_typeLists;
    // Shared with m_shown, so a change made on a drawn boss stays with its list.
    std::vector<BossList> m_bossLists;
    BossList m_shown;
    std::unique_ptr<RowSelection> m_typeMark;
    util::CapLog m_dropLog;
};

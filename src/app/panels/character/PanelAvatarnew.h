// The character sheet: five areas on one screen (worn equipment around the figure, the state rows,
// the attribute rows, the learned skills and the six treasure slots with a second figure). It keeps
// no game data: each drawing reads the network client's mirror and the own avatar. It sends nothing
// itself; the worn slots take items off and on, and the shortcut button opens the shortcut editor.
#pragma once
#include "app/panels/base/InnerLook.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/base/WornSlots.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PanelAvatarnew : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_Avatarnew";
    static constexpr const char* kShortcutKey = "panel_quickset";
    static constexpr int kStateRows = 4;
    static constexpr int kAttrRows = 37;
    static constexpr int kAreas = 5;
    // The bare body shown without a cloth, and where it stands in its holder.
    static constexpr int64_t kBareBody = 10000000;
    static constexpr float kBareX = 118, kBareY = 220, kBareScale = 2.5f;
    static constexpr float kWeaponAreaTurn = -45;

    // One row of a list: its label and its value text.
    struct Row {
        std::string label, value;
        bool operator==(const Row&) const = default;
    };
    // The state rows and the attribute rows.
    struct ShowConf {
        std::vector<Row> state, attrs;
    };
    // One row of the skill list.
    struct SkillRow {
        int32_t id = 0;
        std::string name;
        int32_t level = 0, needExp = 0, icon = 0;
    };

    // The worn-slot table: row i is the cell "bagimg_cell<i>"; rows 1-14 in area 1, 15-20 in area 5.
    static WornSlotTable equipInfo();
    // Both row lists as the mirror and the own avatar give them now.
    static ShowConf getShowConf();
    static std::vector<Row> stateRows();
    static std::vector<Row> attrRows();
    // The learned skills but the basic attack, in the map's order, each with its description.
    static std::vector<SkillRow> skillRows();
    // A stored hundredth of a percent: plain (12.5%) or rounded half to even (12%).
    static std::string plainPercent(int64_t stored);
    static std::string roundedPercent(int64_t stored);
    // What the figures show without their items: the bare body, no weapon.
    static InnerLook::Defaults figureDefaults();

    PanelAvatarnew();
    host::WidgetPtr initView(const NotifyEvent& record) override;

    // The area on show (1 to 5) and whether the tab of an area (1 to 4) has drawn it.
    int roletype() const { return m_roletype; }
    bool drawn(int area) const { return area >= 1 && area <= 4 && m_openmain[static_cast<size_t>(area - 1)]; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void onTab(int area);
    void initButton();
    void initEquipBox();
    void naikanDynamic();
    void zhuangtaiAtt();
    void InitAtt();
    void UpdateAtt();
    void InitSkil();

    int m_roletype = 1;
    std::array<bool, 4> m_openmain{};
    std::array<host::WidgetPtr, kAreas> m_areas;
    // Shared with the lists' fillers, which run on later frames as rows scroll into view; each list
    // shows the rows it was last given.
    std::shared_ptr<std::vector<Row>> m_stateShown = std::make_shared<std::vector<Row>>();
    std::shared_ptr<std::vector<Row>> m_attrsShown = std::make_shared<std::vector<Row>>();
    bool m_attDrawn = false;
    std::weak_ptr<UITableView> m_attList;
};

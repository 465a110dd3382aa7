/*
 * Copies the held skills into rows at each opening and gives the list a function that fills its
 * cells from them. initView has to run first, because onPanelOpen looks the list up under m_root;
 * without a list, m_rows is still refreshed.
 */
#include "app/panels/skills/PanelSkill.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/GameSkillRules.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

std::vector<PanelSkill::Row> PanelSkill::heldSkills() {
    std::vector<Row> rows;
    for (const auto& [id, skill] : NetClient.m_netSkill) {
        const SkillDesp* desp = game::getSkillDesp(NetClient.m_skillsDesp, id);
        // A skill without a description keeps its row with an empty name.
        rows.push_back({id, desp ? desp->mName : std::string(), skill.mLevel});
    }
    return rows;
}

host::WidgetPtr PanelSkill::initView(const NotifyEvent& record) {
    (void)record;
    m_root = UILayoutLoader::load(kLayout);
    return m_root;
}

void PanelSkill::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    m_rows = heldSkills();
    auto list = HudPart::find<UITableView>(m_root, "list_skill");
    if (!list)
        return;
    // The fill keeps its own copy: cells are drawn on later frames.
    ScriptPanel::reloadList(*list, static_cast<int64_t>(m_rows.size()), [rows = m_rows](host::Widget& cell, int64_t i) {
        // Cells are numbered from 1, so cell 1 shows rows[0]; a number outside the rows leaves the
        // cell untouched.
        if (i < 1 || i > static_cast<int64_t>(rows.size()))
            return;
        const Row& r = rows[static_cast<size_t>(i - 1)];
        if (auto name = HudPart::find<host::Text>(cell.shared_from_this(), "lbl_skill_name"))
            name->setString(r.name);
        if (auto level = HudPart::find<host::Text>(cell.shared_from_this(), "lbl_skill_level"))
            level->setString(std::to_string(r.level) + "级");
    });
}

/*
 * Lists nearby players who have no team and sends a team invitation to the one whose button is
 * pressed. Building the view collects the rows; opening the panel gives the table their count and
 * a fill callback, which then reads the rows by number. The row vector is the state both steps
 * share, so the view has to be built before it is opened.
 */
#include "app/panels/guild/PanelInvite.h"

#include "app/Const.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/NativeNetClient.h"
#include "host/Text.h"

#include <cstdint>

namespace {

void inviteLabel(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto label = HudPart::find<host::Text>(root, name))
        label->setString(value);
}

} // namespace

host::WidgetPtr PanelInvite::initView(const NotifyEvent& record) {
    (void)record;
    // Cleared before the layout loads, so a failed load leaves an empty list and not the rows of
    // an earlier build.
    m_datalist.clear();
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    m_view = HudPart::find<UITableView>(root, "datalist");
    m_datalist = getNearPlayers();
    return root;
}

void PanelInvite::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    auto view = m_view.lock();
    // The list is held weakly: one already destroyed or released is skipped instead of filled.
    if (!view || view->isReleased())
        return;
    ScriptPanel::reloadList(*view, static_cast<int64_t>(m_datalist.size()),
                            [this](host::Widget& cell, int64_t row) { mailupdateListShop(cell, row); });
}

std::vector<PanelInvite::Row> PanelInvite::getNearPlayers() {
    std::vector<Row> rows;
    const auto& native = core::NativeNetClient::getInstance();
    // The core keeps a bounded table of actors, so the list is bounded as well.
    for (int64_t id : native.getNearGhost(Const::GHOST_PLAYER)) {
        core::NetGhostPtr ghost = native.getGhostByID(id);
        if (!ghost)
            continue;
        // The presence of the id is the whole test; what the entry holds is not read.
        if (NetClient.nearByGroupInfo.count(id))
            continue;
        Row row;
        row.name = ghost->attrText(Const::net_name);
        setParam(*ghost, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

void PanelInvite::setParam(const core::NetGhost& ghost, Row& row) {
    row.job = ghost.attrInt(Const::net_job);
    row.level = ghost.attrText(Const::net_level);
}

void PanelInvite::mailupdateListShop(host::Widget& cell, int64_t row) const {
    // Row numbers start at 1: with three players, rows 1 to 3 read indices 0 to 2, while 0 or 4
    // leaves the cell untouched.
    if (row < 1 || row > static_cast<int64_t>(m_datalist.size()))
        return;
    const Row& r = m_datalist[static_cast<size_t>(row - 1)];
    auto root = cell.shared_from_this();
    inviteLabel(root, "name", r.name);
    inviteLabel(root, "level", r.level);
    // A job beyond the int range names no job rather than wrapping onto one.
    const bool known = r.job >= INT32_MIN && r.job <= INT32_MAX;
    inviteLabel(root, "job", known ? std::string(Const::job_name(static_cast<int>(r.job))) : std::string());
    // Cells are reused while the list scrolls: each fill binds the button to its own row.
    if (auto button = HudPart::find<host::Widget>(root, "Button"))
        UIRedPoint::addUIPoint(button, [name = r.name](host::Widget&, host::TouchEventType) { invite(name); });
}

void PanelInvite::invite(const std::string& name) {
    if (NetClient.mCharacter.mGroupID == 0) {
        NetClient.alertLocalMsg(kNoTeam, "alert");
        return;
    }
    NetClient.InviteGroup(name);
}

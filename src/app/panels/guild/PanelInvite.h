// The team invitation: the other players near the own character who are in no team, one row each
// with name, level and job, and an invite button per row. The list is gathered once, when the
// screen is built; a player who walks off or joins a team stays listed until the next opening.
#pragma once
#include "app/layers/LayerPanel.h"
#include "core/NetGhost.h"

#include <memory>
#include <string>
#include <vector>

class UITableView;

class PanelInvite : public PanelModule {
public:
    static constexpr const char* kKey = "extend_Invite";
    static constexpr const char* kLayout = "uilayout/PanelInvite.uif";
    static constexpr const char* kNoTeam = "你还没有队伍！";

    struct Row {
        std::string name;
        int64_t job = 0;
        std::string level;
    };

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelOpen(const NotifyEvent& record) override;

    // The nearby players in no team, in the core's order; actors gone since their id was listed
    // are skipped.
    static std::vector<Row> getNearPlayers();
    // Copies the job and level of an actor into its row.
    static void setParam(const core::NetGhost& ghost, Row& row);
    // Invites the player into the own team; without a team only the notice.
    static void invite(const std::string& name);

    const std::vector<Row>& rows() const { return m_datalist; }

private:
    void mailupdateListShop(host::Widget& cell, int64_t row) const;

    std::vector<Row> m_datalist;
    std::weak_ptr<UITableView> m_view;
};

// The review of join applications: the applicants to the player's guild, each with an accept and
// a refuse button, and an accept-all button. It shows its buttons to every member; who may decide
// is the server's. It redraws from the applicants' map of the guild record at every member list,
// and asks again when the server reports a membership change.
#pragma once
#include "app/layers/LayerPanel.h"
#include "app/zuvek/NetRecordsSocial.h"

#include <memory>
#include <string>
#include <vector>

class PanelGuildNew;
class UITableView;

class Panelexamine : public PanelModule {
public:
    static constexpr const char* kKey = "extend_examine";
    static constexpr const char* kLayout = "uilayout/Panelexamine.uif";
    static constexpr int32_t kApplicants = 100;
    static constexpr int32_t kMembers = 101;

    host::WidgetPtr initView(const NotifyEvent& record) override;
    void onPanelClose() override;

    // Rebuilds the applicants from the player's guild record and reloads the table.
    void updateMemberList();
    // The guild screen while it is open, else nothing.
    PanelGuildNew* guildScreen() const;

    const std::vector<GuildMember>& applicants() const { return m_datalistmem; }

private:
    void updateList(host::Widget& cell, int64_t row) const;
    void acceptAll();
    static void askApplicants();

    std::vector<GuildMember> m_datalistmem;
    std::weak_ptr<UITableView> m_datalist;
};

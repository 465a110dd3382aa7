// The join applications of the own guild, each with its accept and refuse buttons, and the
// one-key buttons for the ranks that may use them.
#pragma once
#include "app/panels/guild/PanelGuild.h"

#include <memory>

class UITableView;

class GuildApplyPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelGuild_apply.uif";

    explicit GuildApplyPage(std::shared_ptr<GuildState> state);
    void initPageApply(host::Widget& page);
    void openPageApply();
    void onMembers(const NotifyEvent& event);
    void onMemberChange();

private:
    void fillRow(host::Widget& cell, int64_t row);

    std::shared_ptr<GuildState> m_state;
    host::WidgetPtr m_root;
    std::shared_ptr<UITableView> m_list;
};

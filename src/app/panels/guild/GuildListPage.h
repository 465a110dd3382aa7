// The guild list page: the guilds by level with their war state; without a guild the rows apply
// or withdraw and the create dialog opens, with one they declare war and the own guild is left.
#pragma once
#include "app/panels/guild/PanelGuild.h"

#include <memory>
#include <optional>
#include <string>

class UITableView;

class GuildListPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelGuild_list.uif";

    explicit GuildListPage(std::shared_ptr<GuildState> state);
    void initPageList(host::Widget& page);
    void openPageList();
    void onGuildList();

    // Seconds left of a war that started at start (0: none) by the device clock now; never below 0.
    static int64_t warTimeLeft(int64_t start, int64_t now);
    // The create dialog's checks for a typed name; the state is the screen's while it lives.
    static void createGuild(const std::string& name, const std::weak_ptr<GuildState>& state);

private:
    void drawButtons();
    void fillRow(host::Widget& cell, int64_t row);

    std::shared_ptr<GuildState> m_state;
    host::WidgetPtr m_root;
    std::shared_ptr<UITableView> m_list;
    int64_t m_title = 100;
};

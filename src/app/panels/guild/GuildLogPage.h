// The guild's item log: who gave, exchanged or destroyed which item, and when.
#pragma once
#include "app/panels/guild/PanelGuild.h"

#include <memory>
#include <string>
#include <vector>

class UITableView;

class GuildLogPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelGuild_log.uif";

    explicit GuildLogPage(std::shared_ptr<GuildState> state);
    void initPageLog(host::Widget& page);
    void openPageLog();
    void onLogs(const NotifyEvent& event);

    // Static and free of widgets: the markup depends on the entry alone.
    static std::string logMarkup(const nlohmann::json& entry);

private:
    void fillRow(host::Widget& cell, int64_t row);

    std::shared_ptr<GuildState> m_state;
    host::WidgetPtr m_root;
    // Null until initPageLog has run, or when the layout has no list_log.
    std::shared_ptr<UITableView> m_list;
    // The object entries of the last notification, in order; row n shows index n - 1.
    std::vector<nlohmann::json> m_logs;
};

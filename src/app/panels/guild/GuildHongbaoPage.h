// The guild red packets: the amount and share boxes with their limits, send and grab, the time
// left of the current packet, the grab halo and the log of packets sent and grabbed.
#pragma once
#include "app/panels/guild/PanelGuild.h"

#include <cstdint>
#include <memory>
#include <string>

class UITableView;

class GuildHongbaoPage {
public:
    static constexpr const char* kLayout = "uilayout/PanelGuild_hongbao.uif";
    static constexpr int64_t kVcoinMin = 1000, kVcoinMax = 2100000000, kNumMin = 10, kNumMax = 50;
    // Seconds a packet lasts.
    static constexpr int64_t kLongestPacket = 24 * 3600;
    // Log entries kept; older ones leave first.
    static constexpr size_t kLogCap = Const::CAP::screenClones;

    explicit GuildHongbaoPage(std::shared_ptr<GuildState> state);
    void initPageHongbao(host::Widget& page);
    void openPageHongbao();

    void onInfo(const nlohmann::json& body);
    void onGot(const nlohmann::json& body);
    void onRedPoint(const nlohmann::json& body);
    void onLogs(const NotifyEvent& event);
    void onLog(const NotifyEvent& event);

    // A box's text as a value within [lo, hi]; what is no number counts as lo.
    static int64_t boxValue(const std::string& text, int64_t lo, int64_t hi);
    static std::string logMarkup(const nlohmann::json& entry);

private:
    void readBox(host::EditBox& box, bool vcoin);
    void drawLogs();

    std::shared_ptr<GuildState> m_state;
    host::WidgetPtr m_root;
    std::shared_ptr<UITableView> m_list;
    host::EditBoxPtr m_vcoinBox, m_numBox;
};

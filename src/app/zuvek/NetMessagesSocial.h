// Server messages of relations and the team, guilds, face-to-face trade, mail, the market,
// rankings and inspection, decoded whole in wire order (see NetMessages.h for the contract).
#pragma once
#include "app/zuvek/NetRecordsSocial.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace core {
// A declaration is enough because the decoders take the array by reference; the sources that
// define them need the full header.
class ByteArray;
}

namespace netmsg {

// ---------------------------------------------------------------- relations and the team

struct ResFriendApply {
    std::string name;
    int32_t level = 0, job = 0, gender = 0;
    std::string guild;
    static ResFriendApply decode(core::ByteArray& ba);
};

struct ResFriendChange {
    std::string name, seedName;
    int32_t relation = 0, online = 0, job = 0, gender = 0, level = 0;
    std::string guild;
    static ResFriendChange decode(core::ByteArray& ba);
};

struct NotifyTeamInfo {
    // 64 bits, while the team id has 32. Keeping a ghost id in an int32_t would lose its upper
    // half.
    int64_t ghostId = 0;
    int32_t teamId = 0;
    std::string teamName;
    static NotifyTeamInfo decode(core::ByteArray& ba);
};

struct NotifyGroupInfoChange {
    int32_t groupId = 0, pickMode = 0;
    std::string groupName, leader;
    std::vector<std::pair<int64_t, std::string>> members; // ghost id, name
    static NotifyGroupInfoChange decode(core::ByteArray& ba);
};

struct NotifyGroupState {
    int32_t groupId = 0;
    // Since srcid and name hold only defaults here, copying a row whole over a known member would
    // blank both.
    std::vector<GroupMember> states; // srcid and name unset
    static NotifyGroupState decode(core::ByteArray& ba);
};

struct NotifyGroupInfo {
    int64_t ghostId = 0;
    int32_t groupId = 0;
    std::string groupName, leader;
    static NotifyGroupInfo decode(core::ByteArray& ba);
};

struct NotifyInviteGroupToMember {
    std::string leader;
    int32_t groupId = 0;
    static NotifyInviteGroupToMember decode(core::ByteArray& ba);
};

// ---------------------------------------------------------------- guilds

struct NotifyGuildInfo {
    std::string name;
    int32_t title = 0;
    std::string key;
    static NotifyGuildInfo decode(core::ByteArray& ba);
};

struct NotifyWarInfo {
    std::string kingGuild, kingOfKings;
    static NotifyWarInfo decode(core::ByteArray& ba);
};

struct NotifyListGuildItem {
    // Replacing a stored record with this one whole would lose the member lists already gathered
    // for that guild.
    GuildRecord record; // without member lists
    static NotifyListGuildItem decode(core::ByteArray& ba);
};

struct ResListGuild {
    // The other fields of each record hold defaults, not news from the server, so only those five
    // may be merged into a fuller record.
    std::vector<GuildRecord> records; // the five fields of the short form
    // With a cap of 100, for example, a list of 130 would give 100 records and unread = 30. A
    // nonzero value means that the size of records is not the full count.
    size_t unread = 0;                // entries past the row cap
    static ResListGuild decode(core::ByteArray& ba);
};

struct ResListGuildMember {
    std::string guild;
    // Holds for the whole list: the members arrive as one group of one type.
    int32_t listType = 0;
    std::vector<GuildMember> members; // in wire order
    size_t unread = 0;
    static ResListGuildMember decode(core::ByteArray& ba);
};

struct NotifyGuildWar {
    std::vector<std::string> guilds;
    size_t unread = 0;
    static NotifyGuildWar decode(core::ByteArray& ba);
};

struct ResGetGuildInfo {
    std::string name;
    int32_t memberNumber = 0;
    std::string desp, notice, leader;
    int32_t level = 0, exp = 0;
    std::string key;
    static ResGetGuildInfo decode(core::ByteArray& ba);
};

struct ResListGuildDepot {
    std::vector<GuildDepotEntry> entries;
    size_t unread = 0;
    static ResListGuildDepot decode(core::ByteArray& ba);
};

struct ResGuildRedPacketLog {
    std::vector<RedPacketLogEntry> logs;
    size_t unread = 0;
    static ResGuildRedPacketLog decode(core::ByteArray& ba);
};

// One entry in the same form as the rows of the full log, so both can share the code that handles
// an entry.
struct NotifyGuildRedPacketLog {
    RedPacketLogEntry log;
    static NotifyGuildRedPacketLog decode(core::ByteArray& ba);
};

struct ResGuildItemLog {
    std::vector<GuildItemLogEntry> logs;
    size_t unread = 0;
    static ResGuildItemLog decode(core::ByteArray& ba);
};

// ---------------------------------------------------------------- face-to-face trade

struct NotifyTradeInfo {
    // Totals, not differences: onNotifyTradeInfo assigns them, so 500 followed by 800 means 800
    // offered.
    int64_t gameMoney = 0, vcoin = 0;
    int32_t submit = 0;
    // Empty when no trade is running; the client then closes an open trade panel.
    std::string target;
    int64_t desGameMoney = 0, desVcoin = 0;
    // A result of 1 makes the client write its trade record; any other value readies it for the
    // next one.
    int32_t desSubmit = 0, desLevel = 0, result = 0;
    static NotifyTradeInfo decode(core::ByteArray& ba);
};

struct NotifyTradeItemChange {
    // 100 is the own side and 101 the partner's. The slot in item decides first whether the change
    // belongs to the face trade or the chat trade.
    int32_t side = 0;
    TradeItem item; // position = the slot
    static NotifyTradeItemChange decode(core::ByteArray& ba);
};

// ---------------------------------------------------------------- mail, market, rankings, inspection

struct ResGetMails {
    std::vector<singleMail> mails; // in wire order
    size_t unread = 0;
    static ResGetMails decode(core::ByteArray& ba);
};

struct ResGetConsignableItems {
    // Returned along with the items, so an answer can be matched to its list without remembering
    // the request.
    int32_t type = 0, job = 0, condition = 0;
    std::vector<ConsignItem> items;
    size_t unread = 0;
    static ResGetConsignableItems decode(core::ByteArray& ba);
};

// Result and seed id of a buy or a take-back.
struct ConsignAnswer {
    // One type serves both answers, and nothing in it tells a buy from a take-back; the handler
    // has to know which message it came from.
    int32_t result = 0, seedId = 0;
    static ConsignAnswer decode(core::ByteArray& ba);
};

struct ResTakeBackVCoin {
    // Exact for whole amounts up to 2^53; convert with care where an integer is expected.
    double amount = 0;
    static ResTakeBackVCoin decode(core::ByteArray& ba);
};

struct ResGetChartInfo {
    int32_t chartType = 0, page = 0;
    std::vector<ChartRow> rows;
    size_t unread = 0;
    static ResGetChartInfo decode(core::ByteArray& ba);
};

struct ResInfoPlayer {
    // The mount value is already split at this point and must not be split again when it is
    // applied.
    playerEquip info; // mount split into stage and star
    static ResInfoPlayer decode(core::ByteArray& ba);
};

} // namespace netmsg

// Records of the social messages: relations and the team, guilds, face-to-face trade, mail, the
// consignment market, rankings and the inspection of another player.
#pragma once
#include "app/zuvek/NetRecords.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Caps on what the server can make the client keep by name or by count; far above any real
// session, low enough that a forged stream cannot grow the mirror without end.
namespace socialcap {
inline constexpr size_t kMaxNameBytes = 64;      // a player, guild or mail-id key
inline constexpr size_t kMaxFriends = 2000;      // mFriends records
inline constexpr size_t kMaxRecent = 200;        // recent private-chat partners
inline constexpr size_t kMaxTipEntries = 50;     // each of tip_friend, tip_group, tip_trade, tip_mail
inline constexpr int32_t kMaxGroupMembers = 64;  // team members in one message
inline constexpr size_t kMaxNearbyGroups = 2000; // nearByGroupInfo entries
inline constexpr size_t kMaxGuilds = 2000;       // mGuildList records
inline constexpr int32_t kMaxMails = 1000;
inline constexpr int32_t kMaxMailItems = 100;
inline constexpr int32_t kMaxConsignItems = 1000;
inline constexpr int32_t kMaxChartRows = 1000;
inline constexpr size_t kMaxChartTypes = 64;
inline constexpr size_t kMaxInspected = 100; // m_PlayerEquip names
inline constexpr size_t kMaxTradeRecords = 200;
} // namespace socialcap

// A name from server data that keys a record: not empty, at most kMaxNameBytes, and no control
// character (it would forge log lines and store keys).
bool isRecordName(std::string_view name);

// ---------------------------------------------------------------- relations and the team

// Relation codes.
namespace Relation {
inline constexpr int32_t None = 0, Friend = 100, Enemy = 101, Black = 102;
}

struct FriendInfo {
    std::string name;
    std::optional<std::string> seedName; // absent when built from a nearby ghost or a private chat
    int32_t title = 0;                   // relation code
    int32_t online_state = 0;
    int32_t job = 0;
    int32_t gender = 0;
    int32_t level = 0;
    std::string guild;
};
void to_json(nlohmann::json& j, const FriendInfo& f);

struct GroupMember {
    int64_t srcid = 0;
    std::string name;
    int32_t state = 0;
    int64_t maxhp = 0, hp = 0, mp = 0;
    // Set once a team-state message has brought the member's HP (a member who just joined has none).
    bool hpKnown = false;
    int32_t job = 0, level = 0, power = 0;
    std::string locateMap;
    int32_t gender = 0;
};

struct NearbyGroup {
    int32_t group_id = 0;
    std::string group_leader;
    std::string group_name;
};

// ---------------------------------------------------------------- guilds

namespace GuildTitle {
inline constexpr int32_t Outside = 100, Applicant = 101, Member = 102, Elder = 200, Vice = 300, Leader = 1000;
}

// Letters: s short, i int, l int64, z string, b byte.
// clang-format off
#define GUILD_MEMBER_FIELDS(X) \
    X(z, nick_name) X(s, title) X(s, online) X(s, gender) X(s, job) X(s, level) X(i, fight) X(i, guildpt) \
    X(i, entertime)

#define CONSIGN_ITEM_FIELDS(X) \
    X(i, mSeedId) X(i, mIndex) X(l, mPrice) X(i, mTimeLeft) X(i, mTypeID) X(i, mDuraMax) X(i, mDuration) \
    X(i, mItemFlags) X(s, mLuck) X(i, mLevel) X(i, mNumber) X(s, mAddAC) X(s, mAddMAC) X(l, mAddDC) X(s, mAddMC) \
    X(s, mAddSC) X(l, mAddHp) X(l, mAddMp) X(s, mUpdAC) X(s, mUpdMAC) X(l, mUpdDC) X(s, mUpdMC) X(s, mUpdSC) \
    X(s, mProtect) X(i, mUpdMaxCount) X(i, mUpdFailedCount) X(i, mZLevel) X(i, mLock) X(z, mzuvek_net_extra1) \
    X(z, mzuvek_net_extra2) X(z, mzuvek_net_extra3) X(z, mzuvek_net_extra4) X(z, mzuvek_net_extra5) \
    X(z, mzuvek_net_extra6) X(z, mzuvek_net_extra7)

#define CHART_ROW_FIELDS(X) \
    X(z, name) X(l, param) X(z, guild) X(z, title) X(i, job) X(i, lv) X(b, state) X(i, zslv) X(i, gender) \
    X(l, weapon) X(l, cloth)
// clang-format on

#define SOCIAL_TYPE_s int16_t
#define SOCIAL_TYPE_i int32_t
#define SOCIAL_TYPE_l int64_t
#define SOCIAL_TYPE_z std::string
#define SOCIAL_TYPE_b uint8_t
#define SOCIAL_FIELD(kind, name) SOCIAL_TYPE_##kind name{};
#define SOCIAL_LETTER(kind, name) #kind

// Smallest wire size of a run of letters, with a byte counted as 1 (wireBytesOf counts 4).
constexpr size_t socialWireBytes(std::string_view letters) {
    size_t n = 0;
    for (char c : letters)
        n += c == 'b' ? 1 : c == 'l' ? 8 : c == 's' ? 2 : 4;
    return n;
}

struct GuildMember {
    GUILD_MEMBER_FIELDS(SOCIAL_FIELD)
    static constexpr size_t kMinWireBytes = socialWireBytes(GUILD_MEMBER_FIELDS(SOCIAL_LETTER));
    static GuildMember read(core::ByteArray& ba);
};
void to_json(nlohmann::json& j, const GuildMember& m);

struct GuildRecord {
    std::string mName;
    std::string mGuildSeedId;
    int32_t mMemberNumber = 0;
    std::string mDesp; // escaped for mark-up
    int32_t mMasterLevel = 0;
    int32_t entering = 0;
    std::string mLeader;
    int32_t mLevelGuild = 0;
    int32_t mGuildExp = 0;
    int32_t mWarStatus = 0;
    int32_t mWarStartTime = 0;
    std::string mNotice; // escaped for mark-up
    std::map<std::string, GuildMember> mRealMembers;
    std::map<std::string, GuildMember> mEnteringMembers;
};

struct GuildDepotEntry {
    int32_t pos = 0, typeID = 0, level = 0, zlevel = 0;
    int64_t price = 0;
    int32_t job = 0;
};
void to_json(nlohmann::json& j, const GuildDepotEntry& e);

struct RedPacketLogEntry {
    std::string sender;
    int32_t opCode = 0;
    int64_t vcoin = 0;
    int32_t num = 0;
    static constexpr size_t kMinWireBytes = wireBytesOf("zili");
    static RedPacketLogEntry read(core::ByteArray& ba);
};
void to_json(nlohmann::json& j, const RedPacketLogEntry& e);

struct GuildItemLogEntry {
    std::string name, itemName;
    int32_t opCode = 0, time = 0;
};
void to_json(nlohmann::json& j, const GuildItemLogEntry& e);

// ---------------------------------------------------------------- face-to-face trade

struct TradeItem {
    int32_t mTypeID = 0, mDuraMax = 0, mDuration = 0, mItemFlags = 0, mLevel = 0, mNumber = 0;
    int16_t mAddAC = 0, mAddMAC = 0;
    int64_t mAddDC = 0;
    int16_t mAddMC = 0, mAddSC = 0, mUpdAC = 0, mUpdMAC = 0;
    int64_t mUpdDC = 0;
    int16_t mUpdMC = 0, mUpdSC = 0, mLuck = 0, mProtect = 0;
    int64_t mAddHp = 0, mAddMp = 0;
    int32_t mCreateTime = 0;
    int64_t mSellPrice = 0;
    int32_t mZLevel = 0, mLock = 0;
    int32_t position = 0;
};
void to_json(nlohmann::json& j, const TradeItem& t);

// What the record of a finished trade needs after the server has cleared its view.
struct TradeRecordValues {
    int64_t mTradeVcoin = 0;
    int64_t mTradeDesVcoin = 0;
    std::string mTradeTarget;
};

// ---------------------------------------------------------------- mail, market, rankings, inspection

struct MailItem {
    int32_t id = 0; // item type id
    int64_t count = 0;
};

struct singleMail {
    std::string id;
    std::string title;   // escaped for mark-up
    std::string content; // escaped for mark-up
    int32_t date = 0;
    int32_t isOpen = 0;
    int32_t isReceive = 0;
    int32_t itemCount = 0;
    std::vector<MailItem> item;
};

// A market query and an offer put up for sale, as the market screen passes them.
struct ConsignQuery {
    int32_t type = 0, index = 0, job = 0, level = 0;
    std::string filter;
};
struct ConsignOrder {
    int32_t pos = 0, num = 0;
    int64_t price = 0;
    int32_t time = 0;
};

struct ConsignItem {
    CONSIGN_ITEM_FIELDS(SOCIAL_FIELD)
    static constexpr std::string_view kLetters = CONSIGN_ITEM_FIELDS(SOCIAL_LETTER);
    static constexpr size_t kMinWireBytes = socialWireBytes(kLetters);
    static ConsignItem read(core::ByteArray& ba);
};
static_assert(ConsignItem::kLetters.size() == 35);
void to_json(nlohmann::json& j, const ConsignItem& c);

struct ChartRow {
    CHART_ROW_FIELDS(SOCIAL_FIELD)
    static constexpr std::string_view kLetters = CHART_ROW_FIELDS(SOCIAL_LETTER);
    static constexpr size_t kMinWireBytes = socialWireBytes(kLetters);
    static ChartRow read(core::ByteArray& ba);
};

// The last ranking list of one chart type, in rank order.
struct ChartList {
    std::vector<ChartRow> rows;
    std::optional<int32_t> chartRank; // 1-based row of the own character
};

struct playerEquip {
    int32_t player_id = 0;
    std::string name, loverName, guild;
    int32_t job = 0, gender = 0, fightpoint = 0, level = 0, vipLv = 0;
    int32_t mountJie = 0, mountXing = 0;
    int32_t wingLv = 0;
};

#undef SOCIAL_FIELD
#undef SOCIAL_LETTER

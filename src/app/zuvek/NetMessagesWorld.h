// Server messages of the world: NPC talk, shops and tasks (decoded whole, see NetMessages.h).
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {
class ByteArray;
}

// The shop of the last shop answer.
struct NetShopNpc {
    int32_t srcid = 0;
    std::string msg;
    int32_t page = 0;
    int32_t num = 0;
};

// One good of a shop, in wire order.
struct NetShopItem {
    int32_t pos = 0;
    int32_t good_id = 0;
    int32_t type_id = 0;
    int32_t number = 0;
    int32_t price_type = 0;
    int64_t price = 0;
    int64_t oldprice = 0;
    int32_t good_tag = 0;
    static constexpr size_t kMinWireBytes = 6 * 4 + 2 * 8;
};

// One task of the character. mState / 10 is the step, its last digit the sub-state.
struct NetTask {
    int32_t mTaskID = 0;
    int32_t mFlags = 0;
    int32_t mState = 0;
    int32_t mParam_1 = 0;
    int32_t mParam_2 = 0;
    int32_t mParam_3 = 0;
    int32_t mParam_4 = 0;
    std::string mName;
    std::string mShortDesp;
    // The object decoded from mShortDesp; nothing when that is no JSON object.
    std::optional<nlohmann::json> mInfo;
};

// The map the character stands on.
struct NetMap {
    std::optional<std::string> mMapID; // absent between maps
    std::optional<std::string> mLastMapID;
    int32_t mMiniMapID = 0;
    std::string mMapFile;
    std::string mName;
    int32_t mMapType = 0;
};

// What a map allows, by map id.
struct NetMapOption {
    std::string map_id;
    uint8_t pkprohibit = 0, pkallow = 0, autoalive = 0, nointeract = 0, lockaction = 0, wanderdight = 0, fightstate = 0,
            maptype = 0;
};

// An exit of the current map.
struct NetMapConn {
    std::string mMapID, mDesMapID, mDesMapName;
    int32_t mFromX = 0, mFromY = 0, mDesX = 0, mDesY = 0, mSize = 0;
};

// An NPC mark of the current map.
struct NetMiniNpc {
    std::string mMapID, mNpcName, mNpcShortName;
    int32_t mX = 0, mY = 0, mDirectFlyID = 0, mShowNpcFlag = 0, mNum = 0;
};

// A monster spawn point; time 0 means the monster is there.
struct NetMonGen {
    int32_t id = 0;
    std::string name;
    int32_t x = 0, y = 0;
    int32_t time = 0;
    static constexpr size_t kMinWireBytes = 4 + 4 + 2 + 2 + 4;
};

// A monster found by the map search.
struct NetMapGhost {
    int32_t id = 0;
    int32_t x = 0, y = 0, gtype = 0;
    static constexpr size_t kMinWireBytes = 4 + 3 * 2;
};

// One chat message.
struct netChat {
    std::optional<int32_t> m_uSrcId; // 0 for a notice turned into chat; absent in own echoes
    std::string m_strName;
    std::string m_MyName;
    int32_t m_lv = 0, m_gender = 0, m_job = 0, m_vip = 0;
    std::string m_guild;
    std::string m_strMsg;
    std::string httpPath, localPath; // voice messages only
    double duration = 0;
    nlohmann::json flag = 0;
    std::string m_strType; // the channel label
};
void to_json(nlohmann::json& j, const netChat& c);

// The parts of a chat text that may carry a voice message.
struct VoiceParts {
    std::string text;
    std::string localPath;
    std::string httpPath;
    double duration = 0;
    nlohmann::json flag = 0;
};

namespace netmsg {

// An echo of an own private message.
struct ResPrivateChat {
    std::string partner;
    std::string text;
    static ResPrivateChat decode(core::ByteArray& ba);
};

// Another player's message.
struct NotifyChat {
    int32_t srcId = 0;
    std::string name;
    int32_t level = 0, gender = 0, job = 0, vip = 0;
    std::string guild;
    std::string text;
    static NotifyChat decode(core::ByteArray& ba);
};

struct NotifyMonsterChat {
    int32_t ghostId = 0;
    std::string text;
    static NotifyMonsterChat decode(core::ByteArray& ba);
};

struct NotifyMapEnter {
    std::string mapId;
    int32_t miniMapId = 0;
    std::string mapFile, mapName;
    int32_t wanderFight = 0, mapType = 0;
    static NotifyMapEnter decode(core::ByteArray& ba);
};

struct NotifyMapOption {
    NetMapOption option;
    static NotifyMapOption decode(core::ByteArray& ba);
};

struct NotifyMapConn {
    NetMapConn conn;
    static NotifyMapConn decode(core::ByteArray& ba);
};

struct NotifyMiniMapConn {
    std::vector<std::pair<std::string, std::string>> links; // from, to
    static NotifyMiniMapConn decode(core::ByteArray& ba);
};

struct NotifyMapMiniNpc {
    NetMiniNpc npc;
    static NotifyMapMiniNpc decode(core::ByteArray& ba);
};

// uint NPC id and an int, both unused; or one int, unused.
struct NotifyNpcShowFlags {
    static NotifyNpcShowFlags decode(core::ByteArray& ba);
};
struct NotifyFreeDirectFly {
    static NotifyFreeDirectFly decode(core::ByteArray& ba);
};

struct NotifyFindRoadGotoNotify {
    std::string mapId;
    int32_t x = 0, y = 0;
    std::string target;
    int32_t flag = 0;
    static NotifyFindRoadGotoNotify decode(core::ByteArray& ba);
};

struct NotifyForceMove {
    uint32_t ghostId = 0;
    static NotifyForceMove decode(core::ByteArray& ba);
};

struct NotifyMapMonGen {
    std::string mapId;
    std::vector<NetMonGen> points;
    static NotifyMapMonGen decode(core::ByteArray& ba);
};

struct ResFindMapGhost {
    std::string mapId;
    std::vector<NetMapGhost> ghosts;
    static ResFindMapGhost decode(core::ByteArray& ba);
};

struct ResPickUpAll {
    std::vector<int32_t> itemIds;
    static ResPickUpAll decode(core::ByteArray& ba);
};

struct NotifyShowProgressBar {
    int32_t duration = 0;
    std::string caption;
    static NotifyShowProgressBar decode(core::ByteArray& ba);
};

struct ResNPCTalk {
    uint32_t npcId = 0;
    std::string text;
    static ResNPCTalk decode(core::ByteArray& ba);
};

struct NotifyPlayerTalk {
    int32_t dialogId = 0;
    std::string text;
    static NotifyPlayerTalk decode(core::ByteArray& ba);
};

struct NotifyItemTalk {
    int32_t itemId = 0;
    int32_t dialogId = 0;
    std::string text;
    static NotifyItemTalk decode(core::ByteArray& ba);
};

struct ResNPCShop {
    NetShopNpc shop;
    std::vector<NetShopItem> goods;
    size_t unread = 0; // goods past the row cap
    static ResNPCShop decode(core::ByteArray& ba);
};

struct ResVcoinShopList {
    int32_t npcId = 0;
    static ResVcoinShopList decode(core::ByteArray& ba);
};

struct NotifyTaskChange {
    NetTask task;
    static NotifyTaskChange decode(core::ByteArray& ba);
};

} // namespace netmsg

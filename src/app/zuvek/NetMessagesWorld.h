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

namespace netmsg {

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

// Automatic recycling: which bag item types the player ticked, and the request that recycles them.
#pragma once
#include "app/Const.h"
#include "app/util/Capped.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

struct ItemCfg;
class NetClientObject;

namespace util {

// What the selection reads and where the request goes; the network client fills it from its mirror
// (Recitemnet_to, getNetItem, PushScriptTable) and the local settings.
struct RecycleSource {
    // The recycle groups by sale type: entry n-1 holds the groups of sale type n, each group with
    // "levellist": [lowest, highest]. Not owned; null reads as "no groups yet".
    const nlohmann::json* groups = nullptr;
    // Whether a local setting is set ("RECYCCLE_<type>_<group>", "<typeId>rec").
    std::function<bool(const std::string& key)> setting;
    // The type id of the item at a bag position, nothing for an empty position.
    std::function<std::optional<int64_t>(int position)> bagTypeAt;
    // The item configuration of a type id (the registry by default).
    std::function<const ItemCfg*(int64_t typeId)> config;
    // Sends a server-script request (path, JSON text).
    std::function<void(const std::string& path, const std::string& payload)> push;
    // One past the last bag position scanned: the bag with its bought slots, as every bag scan.
    int bagEnd = Const::ITEM_BAG_BEGIN + Const::ITEM_BAG_SIZE;
};

inline constexpr std::string_view kRecycleScript = "gui.PanelRecycle.handlePanelData";

// Every holder's source but for its group lists: the player's own bag with its bought slots, the
// device's settings and the script channel of that network client.
RecycleSource ownBagSource(NetClientObject& net, const nlohmann::json* groups);

// A group's "levellist" as [lowest, highest]; nothing unless it starts with two finite numbers (or
// texts that read as such).
std::optional<std::pair<double, double>> groupLevels(const nlohmann::json& group);

bool isRecItem(int64_t itemId, int64_t sellType, int64_t sellLevel, const RecycleSource& source);
// Scans the bag and sends {"actionid":"Recitem","recdata":[type ids]} when anything is ticked;
// whether it sent.
bool GetRecItemList(const RecycleSource& source);

// One holder's group lists as their pushes arrive: the k-th is sale type k. A push that is no list
// still takes its place, empty; over the caps a push is refused, as places must not shift.
class RecycleLists {
public:
    explicit RecycleLists(std::string name) : m_name(std::move(name)) {}
    void add(const nlohmann::json* data);
    void clear();
    const nlohmann::json& lists() const { return m_lists; }
    // The list of a sale type, or nothing when none arrived for it.
    const nlohmann::json* of(int64_t sellType) const;

private:
    std::string m_name;
    nlohmann::json m_lists = nlohmann::json::array();
    std::size_t m_bytes = 0;
    CapLog m_capLog;
};

} // namespace util

// Automatic recycling: which bag item types the player ticked, and the request that recycles them.
#pragma once
#include "app/Const.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct ItemCfg;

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

bool isRecItem(int64_t itemId, int64_t sellType, int64_t sellLevel, const RecycleSource& source);
// Scans the bag and sends {"actionid":"Recitem","recdata":[type ids]} when anything is ticked.
void GetRecItemList(const RecycleSource& source);

} // namespace util

// Calls of the shared utilities into modules that are built elsewhere (network client requests
// not yet on the client, the main role, the game scene's layers, the item slots). Each module
// installs its entries; an entry that is not installed does nothing (or answers "nothing").
#pragma once
#include "host/Node.h"

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace util {

// What the gestures read of an owned item (a NetItem): its type id, its count and the record itself.
struct OwnedItem {
    int32_t mTypeID = 0;
    int32_t mNumber = 0;
    std::any record;
};

struct Services {
    // --- network client requests and state
    std::function<void(int64_t npcId, const std::string& param)> NpcTalk;
    std::function<void(int64_t seed, const std::string& param)> PlayerTalk;
    std::function<void(int64_t itemId, int64_t seed, const std::string& param)> ItemTalk;
    std::function<void(const std::string& guildName, int32_t flags)> JoinGuild;
    std::function<void(const std::string& teleportId)> DirectFly;
    std::function<void(int pos, int32_t typeId, std::optional<int32_t> count)> BagUseItem;
    std::function<int64_t()> npcTalkId;  // NetClient.m_nNpcTalkId
    std::function<int64_t()> itemTalkId; // NetClient.m_nItemTalkId
    std::function<std::string()> mapId;  // NetClient.mNetMap.mMapID
    std::function<std::optional<OwnedItem>(int pos)> getNetItem;
    // The item configuration id at a position (the Id of NetClient.getItemCfgByPos(pos)).
    std::function<std::optional<int32_t>(int pos)> getItemCfgIdByPos;

    // --- main role
    std::function<void(int x, int y, int mode)> startAutoMoveToPos; // the main role avatar's startAutoMoveToPos
    std::function<void(const std::string& map, int x, int y, int mode)> startAutoMoveToMap;
    std::function<void(const std::string& name)> setTargetNPCName; // MainRole._targetNPCName
    std::function<void()> startAutoFight;

    // --- game scene and item slots
    std::function<host::NodePtr(const std::string& panelKey)> getPanel; // the game scene panel layer's getPanel
    std::function<host::NodePtr()> touchLayer;                          // UISceneGame.m_layerTouch
    std::function<void(int pos, const std::string& target)> changeItemPosTo;
};

// The one set of entries; tests install and reset it.
Services& services();
void resetServices();

} // namespace util

// The main role's walks to a tile of any map: the route over the map-link graph and one leg per map.
#include "app/MainRole.h"
#include "app/zuvek/NetClient.h"
#include "core/MainAvatar.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

// Walks to the exit of the current map towards the next map of the route; true when it has one.
bool walkToNextExit(core::MainAvatar& avatar) {
    // The route is stored backwards, with the target map first and the next map last, so back() is
    // the next map to enter. This function only reads it; the callers take the entry off.
    const auto& path = NetClient.mCrossMapPath;
    if (path.empty())
        return false;
    // The links are looked up by the map they lead to. Without a link for the next map no walk
    // starts and the result is false.
    auto exit = NetClient.mMapConn.find(path.back());
    if (exit == NetClient.mMapConn.end())
        return false;
    avatar.autoMoveTo(exit->second.mFromX, exit->second.mFromY);
    return true;
}

} // namespace

// Starts a walk to a tile. On the current map it is one direct walk; otherwise a route is
// searched, the first leg is started here, and checkAutoMove continues it on the following maps.
void MainRoleObject::startAutoMoveToMap(const std::string& mapname, int64_t tx, int64_t ty, int flag) {
    auto avatar = updateAttr();
    if (!avatar)
        return;
    // Buff 20 on the role forbids the walk. The test comes before any change, so a refused call
    // leaves the current walk, fight and target as they were. The range test protects the cast to
    // the table's 32-bit key.
    if (state.mID >= 0 && state.mID <= int64_t(UINT32_MAX)) {
        auto buffs = NetClient.mNetBuff.find(static_cast<uint32_t>(state.mID));
        if (buffs != NetClient.mNetBuff.end() && buffs->second.count(20))
            return;
    }
    avatar->clearAutoMove();
    stopAutoFight(false);
    // Has to be set before searchCrossMapPath, which takes its goal from this field and not from
    // an argument.
    NetClient.mTargetMap = mapname;
    if (NetClient.mNetMap.mMapID == mapname) {
        avatar->autoMoveTo(mainrole::toInt32(tx), mainrole::toInt32(ty), flag);
        return;
    }
    // Kept for the last leg: checkAutoMove reads both values once the role is on the target map.
    // They are not needed for the direct walk above.
    NetClient.mTargetMapX = mainrole::toInt32(tx);
    NetClient.mTargetMapY = mainrole::toInt32(ty);
    if (!searchCrossMapPath())
        return;
    // Set only after a route was found, since checkAutoMove does nothing without this flag. The
    // entry is then removed once its leg has begun, which leaves the map after it at the back.
    NetClient.mCrossAutoMove = true;
    if (walkToNextExit(*avatar))
        NetClient.mCrossMapPath.pop_back();
}

// Searches depth first from the current map to mTargetMap and leaves the route in mCrossMapPath.
// The list of open maps is a stack, so the last link of a map is followed first, and the route
// found need not be the one with the fewest maps. When nothing is found the route is left empty
// and the result is false.
bool MainRoleObject::searchCrossMapPath() {
    auto& path = NetClient.mCrossMapPath;
    path.clear();
    // A visited map and the index in closed of the map it was reached from; the start has no
    // parent. Indices stay valid when the vector grows, which pointers to its elements would not.
    struct Entry {
        std::string id;
        std::optional<size_t> parent;
    };
    std::vector<Entry> open{{NetClient.mNetMap.mMapID.value_or(""), std::nullopt}}, closed;
    // Each map is pushed once, so cycles and self-links end the search.
    std::set<std::string> pushed;
    while (!open.empty()) {
        closed.push_back(std::move(open.back()));
        open.pop_back();
        const size_t p = closed.size() - 1;
        if (closed[p].id == NetClient.mTargetMap) {
            // Follows the parents back from the target and stops at the start, which is left out.
            // A route from A over B to C is stored as C, B. When the start is already the target,
            // the route is empty and the result is still true.
            for (size_t i = p; closed[i].parent; i = *closed[i].parent)
                path.push_back(closed[i].id);
            return true;
        }
        auto links = NetClient.mMiniMapConn.find(closed[p].id);
        if (links == NetClient.mMiniMapConn.end())
            continue;
        for (const std::string& next : links->second)
            if (pushed.insert(next).second)
                open.push_back({next, p});
    }
    return false;
}

// Starts the next leg of a walk across maps, or the final walk to the stored tile on the target
// map. Each call on a map before the target uses up one entry of the route, so it must be called
// once per map entered; repeated calls would run ahead of the role.
void MainRoleObject::checkAutoMove() {
    if (!NetClient.mCrossAutoMove)
        return;
    auto avatar = updateAttr();
    if (NetClient.mNetMap.mMapID != NetClient.mTargetMap) {
        // The route is used up but the role is not on the target map, so it has left the planned
        // way. The walk is given up and no new route is searched.
        if (NetClient.mCrossMapPath.empty()) {
            NetClient.mCrossAutoMove = false;
            return;
        }
        if (avatar)
            walkToNextExit(*avatar);
        NetClient.mCrossMapPath.pop_back();
        return;
    }
    // Cleared before the last walk, so that further calls on the target map do not start it again.
    NetClient.mCrossAutoMove = false;
    if (avatar)
        avatar->autoMoveTo(NetClient.mTargetMapX, NetClient.mTargetMapY, 2);
}

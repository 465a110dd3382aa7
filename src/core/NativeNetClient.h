// The native network client's mirror of the session: message listen flags, the ghosts of the
// map by id, the own character's ghost and the current map.
//
// The core's message consumer feeds it (enterMap, addGhost, removeGhost); the client reads it.
#pragma once
#include "core/GameMap.h"
#include "core/NetGhost.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace core {

struct BuffDef {
    int id = 0;
    int ui = 0;
    int uisort = 0;
    std::string name, desp, icon;
};

class NativeNetClient {
public:
    static NativeNetClient &getInstance();

    // Messages of a flagged id that the core consumes are handed on to the client as well.
    void setNetMsgListen(int msgId, bool listen);
    bool isNetMsgListen(int msgId) const { return m_listen.count(msgId) != 0; }

    // Drops the native session state: every ghost, the own character and the map. The listen
    // flags and the buff definitions stay.
    void initClient();

    // --- ghosts
    NetGhostPtr getGhostByID(int64_t id) const;
    // The nearby ghost with that name (the own character included), or nothing.
    NetGhostPtr findGhostByName(const std::string &name) const;
    // Ids of the ghosts of a kind near the own character (all of the kind without one), in id order.
    std::vector<int64_t> getNearGhost(int kind) const;
    NetGhostPtr getMainGhost() const { return m_main; }
    // Ids of the ghosts of a kind on a tile (kind 0: any kind).
    std::vector<int64_t> getGhostsAtPos(int kind, int x, int y) const;
    // The nearby ghost of a kind nearest to the own character, or nothing.
    NetGhostPtr getNearestGhost(int kind) const;
    // The nearest item on the ground (the argument is reserved and not used).
    NetGhostPtr getNearestItem(int which = 0) const {
        (void)which;
        return getNearestGhost(GHOST_ITEM);
    }

    // Reach of "near", in tiles around the own character.
    static constexpr int kNearRange = 18;

    // --- map
    std::shared_ptr<GameMap> getMap() const { return m_map; }
    // Switches the current map; the ghosts of the old map go.
    std::shared_ptr<GameMap> enterMap(const std::string &mapId, int width, int height);

    // --- feeding by the message consumer
    // Adds or replaces a ghost at a tile and creates its drawn actor; raises the meet event (29)
    // and, for players, the after-add event (5). A main ghost (kind GHOST_THIS) becomes the own character.
    NetGhostPtr addGhost(int64_t id, int kind, int x, int y, const std::string &name = {});
    // Removes a ghost: raises the leave event (30) first.
    void removeGhost(int64_t id);
    size_t ghostCount() const { return m_ghosts.size(); }

    // --- buff definitions
    void setBuffDef(const BuffDef &def) { m_buffDefs[def.id] = def; }
    const BuffDef *getBuffDef(int id) const;

private:
    std::unordered_set<int> m_listen;
    std::map<int64_t, NetGhostPtr> m_ghosts;
    NetGhostPtr m_main;
    std::shared_ptr<GameMap> m_map;
    std::map<int, BuffDef> m_buffDefs;
    bool isNear(const NetGhost &g) const;
};

} // namespace core

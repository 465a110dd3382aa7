// A ghost as the native network client knows it: an actor of the map (player, monster, NPC,
// item on the ground, slave, neutral, escort cart, the own character) with its network
// attributes stored at the client's net_* indexes.
#pragma once
#include "core/ScriptValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace core {

// Ghost kinds (values of the kind attribute, index 1).
inline constexpr int GHOST_NPC = 500, GHOST_PLAYER = 501, GHOST_MONSTER = 502, GHOST_ITEM = 503, GHOST_SLAVE = 504,
                     GHOST_NEUTRAL = 505, GHOST_DART = 508, GHOST_THIS = 999;

// The attribute indexes the core itself reads (the client holds the full net_* list).
namespace attr {
inline constexpr int id = 0, type = 1, cloth = 2, weapon = 3, mount = 4, wing = 5, x = 7, y = 8, dir = 9, speed = 10,
                     attrspeed = 11, hp = 12, maxhp = 13, mp = 14, maxmp = 15, state = 17, fabao = 19, fashion = 20,
                     level = 22, zslevel = 23, job = 24, gender = 25, dead = 26, teamid = 27, collecttime = 31,
                     monType = 32, name = 33, love_name = 35, team_name = 36, guild_name = 37, guild_title = 38,
                     guild_id = 39, item_owner = 42, item_id = 43, item_type = 44, power = 49, maxpower = 50,
                     bemonster = 51, low = 54;
inline constexpr int count = 55;
} // namespace attr

class NetGhost {
public:
    NetGhost(int64_t id, int kind);

    int64_t getID() const { return m_id; }
    int getType() const { return m_kind; }

    // The attribute at a net_* index, or nothing when unset or out of range.
    Value NetAttr(int index) const;
    // Writes one attribute; an index out of range is ignored. The id and the kind cannot change.
    void setNetValue(int index, Value value);

    int64_t attrInt(int index, int64_t def = 0) const { return toInt(NetAttr(index), def); }
    std::string attrText(int index) const { return toText(NetAttr(index)); }
    int getX() const { return static_cast<int>(attrInt(attr::x)); }
    int getY() const { return static_cast<int>(attrInt(attr::y)); }
    std::string getName() const { return attrText(attr::name); }

private:
    int64_t m_id;
    int m_kind;
    std::array<Value, attr::count> m_attrs;
};

using NetGhostPtr = std::shared_ptr<NetGhost>;

} // namespace core

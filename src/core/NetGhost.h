// A ghost as the native network client knows it: an actor of the map (player, monster, NPC,
// item on the ground, slave, neutral, escort cart, the own character) with its network
// attributes stored at the indexes of core/NetGhostAttrs.h.
#pragma once
#include "core/NetGhostAttrs.h"
#include "core/ScriptValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace core {

class GhostPlaces;

// Ghost kinds (values of the kind attribute, index 1).
inline constexpr int GHOST_NPC = 500, GHOST_PLAYER = 501, GHOST_MONSTER = 502, GHOST_ITEM = 503, GHOST_SLAVE = 504,
                     GHOST_NEUTRAL = 505, GHOST_DART = 508, GHOST_THIS = 999;

class NetGhost {
public:
    NetGhost(int64_t id, int kind);
    ~NetGhost();
    // A copy is held by no index.
    NetGhost(const NetGhost& o) : m_id(o.m_id), m_kind(o.m_kind), m_attrs(o.m_attrs) {}
    NetGhost& operator=(const NetGhost&) = delete;

    int64_t getID() const { return m_id; }
    int getType() const { return m_kind; }

    // The attribute at a net_* index, or nothing when unset or out of range.
    Value NetAttr(int index) const { return attrRef(index); }
    // The same without a copy: valid until the attribute is written again.
    const Value& attrRef(int index) const {
        return index >= 0 && index < attr::count ? m_attrs[static_cast<size_t>(index)] : noValue();
    }
    // Writes one attribute; an index out of range is ignored. The id and the kind cannot change.
    void setNetValue(int index, Value value);

    int64_t attrInt(int index, int64_t def = 0) const {
        const Value& v = attrRef(index);
        // Most attributes hold a whole number: read it without the general conversion.
        if (const int64_t* n = std::get_if<int64_t>(&v))
            return *n;
        return toInt(v, def);
    }
    std::string attrText(int index) const { return toText(attrRef(index)); }
    int getX() const { return static_cast<int>(attrInt(attr::x)); }
    int getY() const { return static_cast<int>(attrInt(attr::y)); }
    std::string getName() const { return attrText(attr::name); }

private:
    static const Value& noValue();

    int64_t m_id;
    int m_kind;
    std::array<Value, attr::count> m_attrs;
    // The index of tiles that holds this ghost, told of every move, and the tile it holds it at.
    friend class GhostPlaces;
    GhostPlaces* m_places = nullptr;
    int m_placedX = 0, m_placedY = 0;
};

using NetGhostPtr = std::shared_ptr<NetGhost>;

} // namespace core

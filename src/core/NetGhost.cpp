/*
 * Stores a ghost's attributes and tells the tile index holding it, if there is one, when it moves
 * or is destroyed.
 */
#include "core/NetGhost.h"

#include "core/GhostPlaces.h"

namespace core {

NetGhost::NetGhost(int64_t id, int kind) : m_id(id), m_kind(kind) {
    // Written directly, since setNetValue refuses these two indexes.
    m_attrs[attr::id] = id;
    m_attrs[attr::type] = static_cast<int64_t>(kind);
}

NetGhost::~NetGhost() {
    if (m_places)
        m_places->remove(*this);
}

const Value& NetGhost::noValue() {
    static const Value none;
    return none;
}

void NetGhost::setNetValue(int index, Value value) {
    if (index < 0 || index >= attr::count || index == attr::id || index == attr::type)
        return;
    // Node and object values are not network attributes.
    if (value.index() >= 5)
        return;
    m_attrs[static_cast<size_t>(index)] = std::move(value);
    // Comes after the store, so getX is already current; writing x, then y, reports two moves.
    if (m_places && (index == attr::x || index == attr::y))
        m_places->moved(*this);
}

} // namespace core

/*
 * Indexes ghosts by column and by row, to find the one farthest from a tile without walking them
 * all. Each ghost points back to its index and remembers the coordinates it is filed under;
 * moved() has to follow a change of position to bring both sets up to date.
 */
#include "core/GhostPlaces.h"

#include "core/NetGhost.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace core {

GhostPlaces::~GhostPlaces() {
    // Ghosts may outlive the index, so their back pointers are reset.
    clear();
}

void GhostPlaces::add(NetGhost& ghost) {
    if (ghost.m_places == this)
        return;
    // A ghost is in one index at a time; adding it here takes it out of the other.
    if (ghost.m_places)
        ghost.m_places->remove(ghost);
    ghost.m_places = this;
    ghost.m_placedX = ghost.getX();
    ghost.m_placedY = ghost.getY();
    m_byX.insert({ghost.m_placedX, ghost.getID(), &ghost});
    m_byY.insert({ghost.m_placedY, ghost.getID(), &ghost});
}

void GhostPlaces::remove(NetGhost& ghost) {
    if (ghost.m_places != this)
        return;
    // The entry is looked up by the filed coordinates, since the ghost's current ones may already
    // differ.
    m_byX.erase({ghost.m_placedX, ghost.getID(), &ghost});
    m_byY.erase({ghost.m_placedY, ghost.getID(), &ghost});
    ghost.m_places = nullptr;
}

void GhostPlaces::clear() {
    for (const Entry& e : m_byX)
        e.ghost->m_places = nullptr;
    m_byX.clear();
    m_byY.clear();
}

bool GhostPlaces::holds(const NetGhost& ghost) const {
    return ghost.m_places == this;
}

void GhostPlaces::moved(NetGhost& ghost) {
    const int x = ghost.getX(), y = ghost.getY();
    if (x != ghost.m_placedX) {
        // A set's key cannot change in place, so the node is taken out, altered and put back.
        if (auto node = m_byX.extract({ghost.m_placedX, ghost.getID(), &ghost})) {
            node.value().at = x;
            m_byX.insert(std::move(node));
        }
        ghost.m_placedX = x;
    }
    if (y != ghost.m_placedY) {
        if (auto node = m_byY.extract({ghost.m_placedY, ghost.getID(), &ghost})) {
            node.value().at = y;
            m_byY.insert(std::move(node));
        }
        ghost.m_placedY = y;
    }
}

std::optional<GhostPlaces::Farthest> GhostPlaces::farthestFrom(int x, int y) const {
    if (m_byX.empty())
        return std::nullopt;
    // Every ghost at the largest gap lies on an outermost column or row, and each of those holds
    // its ghosts in id order: the answer is the lowest first id of the outermost lines that reach
    // the largest gap.
    constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    const auto lowestOn = [](const std::set<Entry>& line, int at) {
        return line.lower_bound({at, kLowest, nullptr})->id;
    };
    const int west = m_byX.begin()->at, east = m_byX.rbegin()->at;
    const int north = m_byY.begin()->at, south = m_byY.rbegin()->at;
    // Widened to 64 bits so the subtraction cannot overflow.
    const int64_t gapW = std::abs(int64_t(x) - west), gapE = std::abs(int64_t(east) - x);
    const int64_t gapN = std::abs(int64_t(y) - north), gapS = std::abs(int64_t(south) - y);
    // The distance is the larger of the column and row gaps. With ghost 4 at (2, 5) and ghost 9 at
    // (10, 5), tile (5, 5) gives 9 at distance 5; tile (6, 5) ties at 4 and gives the lower id, 4.
    const int64_t far = std::max({gapW, gapE, gapN, gapS});
    int64_t id = std::numeric_limits<int64_t>::max();
    if (gapW == far)
        id = std::min(id, m_byX.begin()->id);
    if (gapE == far)
        id = std::min(id, lowestOn(m_byX, east));
    if (gapN == far)
        id = std::min(id, m_byY.begin()->id);
    if (gapS == far)
        id = std::min(id, lowestOn(m_byY, south));
    return Farthest{id, static_cast<int>(far)};
}

} // namespace core

// A* over the cell grid of a map: eight directions, no diagonal step past a blocked cell, and a
// bounded search so that an unreachable cell costs a fixed amount of work.
#pragma once
#include "core/GameMap.h"

#include <cstdint>
#include <vector>

namespace core {

class PathFinder {
public:
    // Cells expanded before a search gives up.
    static constexpr int kDefaultMaxExpand = 60000;

    // The cells from the one after `from` up to and including `to`; empty when `to` is blocked,
    // outside the map, equal to `from`, or not reached within maxExpand expansions.
    std::vector<Tile> findPath(const GameMap& map, Tile from, Tile to, int maxExpand = kDefaultMaxExpand);

    // Cells expanded by the last search (for tests and benchmarks).
    int lastExpanded() const { return m_expanded; }

private:
    struct HeapEntry {
        uint32_t f;
        uint32_t cell;
    };
    void resize(size_t cells);
    std::vector<uint32_t> m_g;
    std::vector<uint32_t> m_parent;
    std::vector<uint32_t> m_stamp; // generation in which m_g/m_parent of a cell are valid
    std::vector<uint32_t> m_closedStamp;
    std::vector<HeapEntry> m_heap;
    uint32_t m_generation = 0;
    int m_expanded = 0;
};

} // namespace core

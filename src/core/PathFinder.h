// A* over the cell grid of a map: eight directions, no diagonal step past a blocked cell, and a
// bounded search. By default the bound is the map's cell count, so any reachable cell is found
// and an unreachable one costs at most one pass over the map.
#pragma once
#include "core/GameMap.h"

#include <cstdint>
#include <vector>

namespace core {

class PathFinder {
public:
    // The default bound: every cell of the map.
    static constexpr int kWholeMap = -1;

    // The cells from the one after `from` up to and including `to`; empty when `to` is blocked,
    // outside the map, equal to `from`, or not reached within maxExpand expansions.
    std::vector<Tile> findPath(const GameMap& map, Tile from, Tile to, int maxExpand = kWholeMap);

    // Cells expanded by the last search (for tests and benchmarks).
    int lastExpanded() const { return m_expanded; }

private:
    void resize(size_t cells);
    std::vector<uint8_t> m_blocked; // the map's grid with a blocked border
    struct Cell {
        // Below the search's generation unseen, equal to it open, one above it closed.
        uint32_t mark = 0;
        uint32_t g = 0;
        uint32_t parent = 0;
    };
    std::vector<Cell> m_cells; // one record per cell: a neighbour costs one cache line
    // The open cells by f, in a ring of buckets: a step raises f by at most 28 (the heuristic is
    // consistent, so f never falls), so 32 buckets hold every open f. Each bucket is a stack, so
    // among equal f the cell pushed last (the deepest) comes first.
    static constexpr size_t kBuckets = 32;
    std::vector<uint32_t> m_open[kBuckets];
    uint32_t m_generation = 0;
    int m_expanded = 0;
};

} // namespace core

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
    // Brings the step masks up to the map's blocks; a no-op while they are unchanged.
    void sync(const GameMap& map);
    // Doubles one bucket's stack, keeping its entries; the pointers are the caller's copies.
    void grow(size_t bucket, uint32_t*& base, uint32_t*& top, uint32_t*& end);

    // The blocks the masks were built from, and their map's width.
    std::vector<uint8_t> m_grid;
    int m_width = 0;
    // Both grids below have a one-cell border around the map, so every neighbour of a map cell
    // is a fixed offset away and exists.
    // Per cell, bit d set when the step in direction d stays on the map, lands on a free cell
    // and, for a diagonal, passes two free side cells.
    std::vector<uint8_t> m_steps;
    // Per cell one word: kUnseen; open as (g + 1) << 3 | d; closed as d alone (below 8), d being
    // the direction of the step that reached it. Border cells stay closed. A search leaves
    // kUnseen behind in every map cell it touched.
    std::vector<uint32_t> m_cost;
    // The open cells by f, in a ring of buckets: a step raises f by at most 28 (the heuristic is
    // consistent, so f never falls), so 32 buckets hold every open f. Each bucket is a stack, so
    // among equal f the cell pushed last (the deepest) comes first. The vectors are storage only:
    // a search keeps each stack's top in a local.
    static constexpr size_t kBuckets = 32;
    std::vector<uint32_t> m_open[kBuckets];
    int m_expanded = 0;
};

} // namespace core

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

    // The blocks the masks were built from, and their map's width.
    std::vector<uint8_t> m_grid;
    int m_width = 0;
    // Per cell, bit d set when the step in direction d stays on the map, lands on a free cell
    // and, for a diagonal, passes two free side cells.
    std::vector<uint8_t> m_steps;
    // Per cell one word, so a neighbour costs four bytes: kUnseen, kClosed, or g + 1 while open.
    // A search leaves kUnseen behind in every cell it touched.
    std::vector<uint32_t> m_cost;
    std::vector<uint8_t> m_cameFrom; // the direction of the step that reached the cell
    // The open cells by f, in a ring of buckets: a step raises f by at most 28 (the heuristic is
    // consistent, so f never falls), so 32 buckets hold every open f. Each bucket is a stack, so
    // among equal f the cell pushed last (the deepest) comes first.
    static constexpr size_t kBuckets = 32;
    std::vector<uint32_t> m_open[kBuckets];
    int m_expanded = 0;
};

} // namespace core

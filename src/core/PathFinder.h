// A* over the cell grid of a map: eight directions, no diagonal step past a blocked cell, and a
// bounded search. By default the bound is the map's cell count, so any reachable cell is found
// and an unreachable one costs at most one pass over the map.
//
// On a map where searches run long the finder learns the map: the second search over the whole
// map on the same blocks first floods it from two far-apart cells (landmarks) and keeps every
// cell's exact distance to both. Later searches then estimate the rest of the way from those
// distances as well as the straight line, which counts walls, so they expand far fewer cells; a
// target outside the start's part of the map is known at once.
#pragma once
#include "core/GameMap.h"

#include <cstdint>
#include <vector>

namespace core {

class PathFinder {
public:
    // The default bound: every cell of the map.
    static constexpr int kWholeMap = -1;
    // A search counts as long when it expands a quarter of the map's cells.
    static constexpr int kQuarterOfTheMap = -1;

    // longSearch: expansions from which a search counts as long (tests lower it).
    explicit PathFinder(int longSearch = kQuarterOfTheMap) : m_longSearch(longSearch) {}

    // The cells from the one after `from` up to and including `to`; empty when `to` is blocked,
    // outside the map, equal to `from`, or not reached within maxExpand expansions.
    std::vector<Tile> findPath(const GameMap& map, Tile from, Tile to, int maxExpand = kWholeMap);

    // Cells expanded by the last search (for tests and benchmarks).
    int lastExpanded() const { return m_expanded; }
    // Whether the landmark distances are built for the blocks last searched.
    bool hasLandmarks() const { return !m_landmarks.empty(); }

private:
    // Brings the step masks up to the map's blocks; a no-op while they are unchanged.
    void sync(const GameMap& map);
    // Doubles one bucket's stack, keeping its entries; the pointers are the caller's copies.
    void grow(size_t bucket, uint32_t*& base, uint32_t*& top, uint32_t*& end);
    // Cheapest-first search from `start` (bordered index, at x, y) until `goal` is closed (true),
    // the open list runs dry or more than maxExpand cells were expanded. `estimate(x, y, cell)`
    // must never fall by more than a step's cost along a step; `closed(cell, g)` sees every
    // expanded cell in order of cost. The cells it touched keep their words (the steps back from
    // the goal among them) until clearTouched.
    template <class Estimate, class Closed>
    bool run(uint32_t start, int x, int y, uint32_t goal, int maxExpand, Estimate estimate, Closed closed);
    // Leaves every map cell the last run touched unseen again.
    void clearTouched();
    // Floods from a free cell into landmark slot `slot`; returns the farthest cell it reached.
    uint32_t flood(uint32_t from, int slot);
    void buildLandmarks(uint32_t seed);

    int m_longSearch;
    // The blocks the masks were built from, and their map's size.
    std::vector<uint8_t> m_grid;
    int m_width = 0, m_height = 0;
    // Both grids below have a one-cell border around the map, so every neighbour of a map cell
    // is a fixed offset away and exists.
    // Per cell, bit d set when the step in direction d stays on the map, lands on a free cell
    // and, for a diagonal, passes two free side cells.
    std::vector<uint8_t> m_steps;
    // Per cell one word: kUnseen; open as (g + 1) << 3 | d; closed as d alone (below 8), d being
    // the direction of the step that reached it. Border cells stay closed. A search leaves
    // kUnseen behind in every map cell it touched.
    std::vector<uint32_t> m_cost;
    // The box of the last search's expanded cells, cleared after its path is read.
    int m_x0 = 0, m_x1 = -1, m_y0 = 0, m_y1 = -1;
    // The open cells by f, in a ring of buckets: a step raises f by at most 28 (the estimate is
    // consistent, so f never falls), so 32 buckets hold every open f. Each bucket is a stack, so
    // among equal f the cell pushed last (the deepest) comes first. The vectors are storage only:
    // a search keeps each stack's top in a local.
    static constexpr size_t kBuckets = 32;
    std::vector<uint32_t> m_open[kBuckets];
    // Two distances per bordered cell, one from each landmark (kFar where it does not reach);
    // empty until built for the current blocks.
    std::vector<uint32_t> m_landmarks;
    // A search on the current blocks was long: the next whole-map search builds the landmarks.
    bool m_longSeen = false;
    int m_expanded = 0;
};

} // namespace core

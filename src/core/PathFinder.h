// A* over the cell grid of a map: eight directions, no diagonal step past a blocked cell, and a
// bounded search. By default the bound is the map's cell count, so any reachable cell is found
// and an unreachable one costs at most one pass over the map.
//
// On a map where searches run long the finder learns the map: the second search over the whole
// map on the same blocks first floods it from two far-apart cells (landmarks) and keeps every
// cell's exact distance to both. Later searches then estimate the rest of the way from those
// distances as well as the straight line, which counts walls, so they expand far fewer cells; a
// target outside the start's part of the map is known at once.
//
// A map loaded from its file has them ready (GameMap::setBlockGrid calls prepare), so even the
// first search on a freshly entered map runs with them.
#pragma once
#include "core/GameMap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace core {

// Two distances per cell of a map of width by height with a one-cell border around it, one from
// each of two far-apart cells of one part of the map (UINT32_MAX where the part does not reach).
struct PathLandmarks {
    int width = 0, height = 0;
    std::vector<uint32_t> dist;
};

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
    bool hasLandmarks() const { return m_landmarks != nullptr; }

    // The landmarks of a map's blocks, for every finder that searches them: from the cell farthest
    // in steps from where a walk over the map's largest part began, and the one farthest from
    // that. Null when no cell is free or the map has more than kMaxPreparedCells, where building
    // them would stall the map's entry for long: there a finder still learns by itself.
    static std::shared_ptr<const PathLandmarks> prepare(const GameMap& map);
    static constexpr int64_t kMaxPreparedCells = 1 << 20;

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
    // Floods from a free cell, writing each reached cell's distance at out[2 * cell] unless out is
    // null; returns the farthest cell it reached.
    uint32_t flood(uint32_t from, uint32_t* out);
    // Landmarks at `first`, a free cell, and at the cell farthest from it.
    std::shared_ptr<const PathLandmarks> landmarksFrom(uint32_t first);
    // A cell of the largest part of the map, the last one a breadth-first walk over that part
    // reached; 0 when no cell is free.
    uint32_t farCellOfLargestPart() const;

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
    // The landmarks for the current blocks, built here or taken from the map; null until then.
    std::shared_ptr<const PathLandmarks> m_landmarks;
    // A search on the current blocks was long: the next whole-map search builds the landmarks.
    bool m_longSeen = false;
    int m_expanded = 0;
};

} // namespace core

#include "core/PathFinder.h"
#include "core/ByteArray.h"
#include "core/GameMap.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "host/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <queue>
#include <random>

namespace path_finder_test {

using core::GameMap;
using core::PathFinder;
using core::Tile;

// Every step moves one cell, onto a free cell, and never cuts a blocked corner.
void expectValidPath(const GameMap& map, Tile from, const std::vector<Tile>& path) {
    Tile cur = from;
    for (Tile t : path) {
        int dx = t.x - cur.x, dy = t.y - cur.y;
        ASSERT_LE(std::abs(dx), 1);
        ASSERT_LE(std::abs(dy), 1);
        ASSERT_FALSE(dx == 0 && dy == 0);
        ASSERT_FALSE(map.isBlock(t.x, t.y));
        if (dx != 0 && dy != 0) {
            ASSERT_FALSE(map.isBlock(cur.x + dx, cur.y)) << "corner cut at " << cur.x << "," << cur.y;
            ASSERT_FALSE(map.isBlock(cur.x, cur.y + dy)) << "corner cut at " << cur.x << "," << cur.y;
        }
        cur = t;
    }
}

TEST(PathFinder, GoesAroundAWallWithTheShortestPath) {
    GameMap map("m", 20, 20);
    for (int y = 0; y < 15; ++y)
        map.setBlock(10, y, true); // wall with a gap at the bottom
    PathFinder pf;
    auto path = pf.findPath(map, {5, 5}, {15, 5});
    ASSERT_FALSE(path.empty());
    expectValidPath(map, {5, 5}, path);
    EXPECT_EQ(path.back(), (Tile{15, 5}));
    // The only way is through the gap below the wall's end.
    bool throughGap = false;
    for (Tile t : path)
        throughGap = throughGap || (t.x == 10 && t.y >= 15);
    EXPECT_TRUE(throughGap);
    EXPECT_LE(path.size(), 22u);
}

TEST(PathFinder, UnreachableCellGivesNoPathWithinTheBound) {
    GameMap map("m", 200, 200);
    for (int i = 0; i < 200; ++i)
        map.setBlock(100, i, true); // full wall: the right half is unreachable
    PathFinder pf;
    EXPECT_TRUE(pf.findPath(map, {10, 10}, {150, 10}).empty());
    EXPECT_TRUE(pf.findPath(map, {10, 10}, {150, 10}, 500).empty());
    EXPECT_LE(pf.lastExpanded(), 501);
    // Blocked, outside and same-cell targets.
    EXPECT_TRUE(pf.findPath(map, {10, 10}, {100, 5}).empty());
    EXPECT_TRUE(pf.findPath(map, {10, 10}, {-1, 5}).empty());
    EXPECT_TRUE(pf.findPath(map, {10, 10}, {10, 10}).empty());
}

TEST(PathFinder, DiagonalStepsDoNotCutCorners) {
    GameMap map("m", 5, 5);
    // Two blocks touching at a corner: (1,2) and (2,1). The diagonal (1,1)->(2,2) is not allowed.
    map.setBlock(2, 1, true);
    map.setBlock(1, 2, true);
    PathFinder pf;
    auto path = pf.findPath(map, {1, 1}, {2, 2});
    ASSERT_FALSE(path.empty());
    expectValidPath(map, {1, 1}, path);
    EXPECT_GT(path.size(), 1u);
    // With only one of them blocked the diagonal is still refused.
    GameMap one("m", 5, 5);
    one.setBlock(2, 1, true);
    auto p2 = pf.findPath(one, {1, 1}, {2, 2});
    expectValidPath(one, {1, 1}, p2);
    EXPECT_EQ(p2.size(), 2u);
    // Open ground: one diagonal step.
    GameMap open("m", 5, 5);
    EXPECT_EQ(pf.findPath(open, {1, 1}, {2, 2}).size(), 1u);
}

TEST(PathFinder, ReusedAcrossMapsOfDifferentSizes) {
    PathFinder pf;
    GameMap a("a", 10, 10), b("b", 30, 7);
    EXPECT_EQ(pf.findPath(a, {0, 0}, {9, 9}).size(), 9u);
    EXPECT_EQ(pf.findPath(b, {0, 0}, {29, 6}).size(), 29u);
    EXPECT_EQ(pf.findPath(a, {9, 9}, {0, 0}).size(), 9u);
}

TEST(GameMap, TileAndPixelConversionRoundTripsWithInvertedY) {
    GameMap map("m", 100, 50);
    // Tile y grows downwards, pixel y upwards.
    EXPECT_EQ(map.tileToPixel(0, 0), (host::Vec2{0, 50 * 44}));
    EXPECT_EQ(map.tileToPixel(3, 10), (host::Vec2{198, 40 * 44}));
    EXPECT_GT(map.tileToPixel(0, 1).y, map.tileToPixel(0, 2).y);
    for (Tile t : {Tile{0, 0}, Tile{3, 10}, Tile{99, 49}, Tile{50, 25}}) {
        EXPECT_EQ(map.pixelToTile(map.tileToPixel(t.x, t.y)), t);
        EXPECT_EQ(map.pixelToTile(map.tileCenter(t.x, t.y)), t);
        // The far corner inside the tile.
        EXPECT_EQ(map.pixelToTile(map.tileToPixel(t.x, t.y) + host::Vec2(65.9f, -43.9f)), t);
    }
    // One pixel above a tile's top edge is the tile above.
    EXPECT_EQ(map.pixelToTile(map.tileToPixel(3, 10) + host::Vec2(0, 1)), (Tile{3, 9}));
    // Switches by index; out of range reads 0 and is ignored.
    map.setSwitch(8, 1);
    map.setSwitch(9, 1);
    map.setSwitch(-1, 1);
    EXPECT_EQ(map.getSwitch(8), 1);
    EXPECT_EQ(map.getSwitch(9), 0);
    EXPECT_EQ(map.getSwitch(-1), 0);
    EXPECT_TRUE(map.isBlock(-1, 0));
    EXPECT_TRUE(map.isBlock(100, 0));
}

// A winding way across a large map takes far more expansions than a short walk: the default
// bound (the whole map) still finds it, and a small bound still gives up.
TEST(PathFinder, LongWindingPathOnALargeMapIsFoundWithTheDefaultBound) {
    GameMap map("m", 400, 400);
    for (int x = 40; x < 400; x += 40)
        for (int y = 0; y < 390; ++y)
            map.setBlock(x, (x / 40) % 2 ? y : 399 - y, true); // walls open at alternate ends
    PathFinder pf;
    auto path = pf.findPath(map, {2, 2}, {397, 397});
    ASSERT_FALSE(path.empty());
    expectValidPath(map, {2, 2}, path);
    EXPECT_EQ(path.back(), (Tile{397, 397}));
    EXPECT_GT(pf.lastExpanded(), 60000);
    EXPECT_GT(path.size(), 9u * 380); // up and down past each of the nine walls
    EXPECT_TRUE(pf.findPath(map, {2, 2}, {397, 397}, 60000).empty());
}

// The cost of a path: 10 a straight step, 14 a diagonal one.
int pathCost(Tile from, const std::vector<Tile>& path) {
    int cost = 0;
    for (Tile t : path) {
        cost += (t.x != from.x && t.y != from.y) ? 14 : 10;
        from = t;
    }
    return cost;
}

// The least cost from `from` to `to` by a plain Dijkstra over every cell, with the same steps and
// the same corner rule; -1 when unreachable.
int referenceCost(const GameMap& map, Tile from, Tile to) {
    const int w = map.getWidth(), h = map.getHeight();
    std::vector<int> dist(static_cast<size_t>(w) * h, INT32_MAX);
    using Entry = std::pair<int, int>; // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    dist[static_cast<size_t>(from.y) * w + from.x] = 0;
    open.push({0, from.y * w + from.x});
    while (!open.empty()) {
        auto [d, c] = open.top();
        open.pop();
        if (d > dist[c])
            continue;
        const int x = c % w, y = c / w;
        if (x == to.x && y == to.y)
            return d;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx | dy) == 0 || map.isBlock(x + dx, y + dy))
                    continue;
                if (dx && dy && (map.isBlock(x + dx, y) || map.isBlock(x, y + dy)))
                    continue;
                const int n = (y + dy) * w + x + dx, nd = d + (dx && dy ? 14 : 10);
                if (nd < dist[n]) {
                    dist[n] = nd;
                    open.push({nd, n});
                }
            }
    }
    return -1;
}

// Blocks each cell with a chance of `percent` in 100.
void scatterBlocks(GameMap& map, std::mt19937& rng, int percent) {
    for (int y = 0; y < map.getHeight(); ++y)
        for (int x = 0; x < map.getWidth(); ++x)
            if (static_cast<int>(rng() % 100) < percent)
                map.setBlock(x, y, true);
}

// Over random maps of every density, with walls and rooms, the search finds a path exactly when
// one exists, and always one of the least cost.
TEST(PathFinder, RandomMapsGiveAPathOfTheLeastCostExactlyWhenOneExists) {
    std::mt19937 rng(12);
    PathFinder pf;
    int reachable = 0, unreachable = 0;
    for (int round = 0; round < 600; ++round) {
        const int w = 2 + static_cast<int>(rng() % 60), h = 2 + static_cast<int>(rng() % 60);
        GameMap map("m", w, h);
        scatterBlocks(map, rng, static_cast<int>(rng() % 45));
        if (round % 3 == 0) // a few long walls with gaps
            for (int k = 0; k < 3; ++k) {
                const int at = static_cast<int>(rng() % w);
                for (int y = 0; y < h; ++y)
                    if (rng() % 12)
                        map.setBlock(at, y, true);
            }
        for (int q = 0; q < 4; ++q) {
            Tile from{static_cast<int>(rng() % w), static_cast<int>(rng() % h)};
            Tile to{static_cast<int>(rng() % w), static_cast<int>(rng() % h)};
            if (map.isBlock(to.x, to.y) || from == to)
                continue;
            const int want = referenceCost(map, from, to);
            auto path = pf.findPath(map, from, to);
            SCOPED_TRACE(testing::Message()
                         << "round " << round << " from " << from.x << "," << from.y << " to " << to.x << "," << to.y);
            if (want < 0) {
                EXPECT_TRUE(path.empty());
                ++unreachable;
                continue;
            }
            ++reachable;
            ASSERT_FALSE(path.empty());
            expectValidPath(map, from, path);
            EXPECT_EQ(path.back(), to);
            EXPECT_EQ(pathCost(from, path), want);
        }
    }
    // Both outcomes were tried often.
    EXPECT_GT(reachable, 500);
    EXPECT_GT(unreachable, 100);
}

// Long lines over open ground: the cells between the turning points are all there.
TEST(PathFinder, OpenGroundAndStraightLinesGiveDirectPaths) {
    GameMap map("m", 300, 40);
    PathFinder pf;
    auto path = pf.findPath(map, {0, 20}, {299, 20});
    ASSERT_EQ(path.size(), 299u);
    expectValidPath(map, {0, 20}, path);
    path = pf.findPath(map, {0, 0}, {299, 39});
    ASSERT_EQ(path.size(), 299u);
    expectValidPath(map, {0, 0}, path);
    EXPECT_EQ(pathCost({0, 0}, path), 39 * 14 + 260 * 10);
    path = pf.findPath(map, {150, 39}, {150, 0});
    ASSERT_EQ(path.size(), 39u);
    for (Tile t : path)
        EXPECT_EQ(t.x, 150);
}

// One finder on one map whose blocks change between searches, with searches cut short by a small
// bound in between: every search sees the blocks as they are and still gives the least cost.
TEST(PathFinder, FollowsBlocksChangedBetweenSearchesOnTheSameMap) {
    std::mt19937 rng(5);
    GameMap map("m", 40, 30);
    PathFinder pf;
    const Tile from{1, 15}, to{38, 15};
    auto path = pf.findPath(map, from, to);
    ASSERT_EQ(path.size(), 37u);
    // A wall across the straight line, then a gap in it, then the gap closed again.
    for (int y = 0; y < 30; ++y)
        map.setBlock(20, y, true);
    EXPECT_TRUE(pf.findPath(map, from, to).empty());
    map.setBlock(20, 3, false);
    path = pf.findPath(map, from, to);
    ASSERT_FALSE(path.empty());
    expectValidPath(map, from, path);
    EXPECT_EQ(pathCost(from, path), referenceCost(map, from, to));
    map.setBlock(20, 3, true);
    EXPECT_TRUE(pf.findPath(map, from, to).empty());
    map.setBlock(20, 3, false);
    for (int round = 0; round < 200; ++round) {
        const int x = static_cast<int>(rng() % 40), y = static_cast<int>(rng() % 30);
        if (x != 20)
            map.setBlock(x, y, !map.isBlock(x, y));
        Tile a{static_cast<int>(rng() % 40), static_cast<int>(rng() % 30)};
        Tile b{static_cast<int>(rng() % 40), static_cast<int>(rng() % 30)};
        if (map.isBlock(b.x, b.y) || a == b)
            continue;
        SCOPED_TRACE(testing::Message() << "round " << round);
        pf.findPath(map, b, a, 1 + static_cast<int>(rng() % 50)); // stopped early, leaves nothing behind
        const int want = referenceCost(map, a, b);
        path = pf.findPath(map, a, b);
        if (want < 0) {
            EXPECT_TRUE(path.empty());
            continue;
        }
        ASSERT_FALSE(path.empty());
        expectValidPath(map, a, path);
        EXPECT_EQ(path.back(), b);
        EXPECT_EQ(pathCost(a, path), want);
    }
}

// A finder that counts every search as long builds landmarks at its second whole-map search and
// then uses them. Over random maps with rooms, walls and blocks toggled between searches, with
// starts on blocked cells and targets out of reach among them, every path still has the least
// cost, and a search cut short by a bound never builds them.
TEST(PathFinder, SearchesWithLandmarksKeepTheLeastCost) {
    std::mt19937 rng(21);
    int withLandmarks = 0, unreachable = 0, blockedStarts = 0;
    for (int round = 0; round < 150; ++round) {
        const int w = 8 + static_cast<int>(rng() % 50), h = 8 + static_cast<int>(rng() % 50);
        GameMap map("m", w, h);
        scatterBlocks(map, rng, static_cast<int>(rng() % 35));
        for (int k = 0; k < 2; ++k) { // walls, one of them closed when the round is odd
            const int at = static_cast<int>(rng() % w);
            for (int y = 0; y < h; ++y)
                if (round % 2 || rng() % 10)
                    map.setBlock(at, y, true);
        }
        PathFinder pf(1);
        for (int q = 0; q < 12; ++q) {
            if (q == 8) { // new blocks: the landmarks go and are built again
                const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
                map.setBlock(x, y, !map.isBlock(x, y));
                map.setBlock(w - 1, h - 1, false);
                pf.findPath(map, {0, 0}, {w - 1, h - 1}, 3);
                EXPECT_FALSE(pf.hasLandmarks());
            }
            Tile from{static_cast<int>(rng() % w), static_cast<int>(rng() % h)};
            Tile to{static_cast<int>(rng() % w), static_cast<int>(rng() % h)};
            if (map.isBlock(to.x, to.y) || from == to)
                continue;
            SCOPED_TRACE(testing::Message() << "round " << round << " query " << q << " from " << from.x << ","
                                            << from.y << " to " << to.x << "," << to.y);
            const bool had = pf.hasLandmarks();
            const int want = referenceCost(map, from, to);
            auto path = pf.findPath(map, from, to);
            withLandmarks += had;
            blockedStarts += map.isBlock(from.x, from.y);
            if (want < 0) {
                EXPECT_TRUE(path.empty());
                unreachable += had;
                continue;
            }
            ASSERT_FALSE(path.empty());
            expectValidPath(map, from, path);
            EXPECT_EQ(path.back(), to);
            EXPECT_EQ(pathCost(from, path), want);
            // A bounded search neither builds landmarks nor loses the ones there are.
            const bool before = pf.hasLandmarks();
            pf.findPath(map, to, from, 5);
            EXPECT_EQ(pf.hasLandmarks(), before);
        }
    }
    EXPECT_GT(withLandmarks, 800);
    EXPECT_GT(unreachable, 50);
    EXPECT_GT(blockedStarts, 50);
}

// With landmarks built, a target walled off from the start is known unreachable without a search,
// from either side; two cells both out of the landmarks' reach still find each other; and a way
// around a wall takes far fewer expansions than by the straight line alone.
TEST(PathFinder, LandmarksTellAWalledOffTargetAtOnceAndLeadAroundWalls) {
    GameMap map("m", 200, 200);
    for (int i = 0; i < 200; ++i)
        map.setBlock(100, i, true);
    for (int x = 0; x < 90; ++x)
        map.setBlock(x, 100, true); // across the left half, open near the full wall
    PathFinder pf;
    EXPECT_TRUE(pf.findPath(map, {10, 10}, {150, 10}).empty()); // long: half the map
    EXPECT_TRUE(pf.findPath(map, {10, 10}, {150, 10}, 500).empty());
    EXPECT_FALSE(pf.hasLandmarks()); // a bounded search does not build them
    EXPECT_TRUE(pf.findPath(map, {10, 10}, {150, 10}).empty());
    ASSERT_TRUE(pf.hasLandmarks());
    EXPECT_EQ(pf.lastExpanded(), 0);
    EXPECT_TRUE(pf.findPath(map, {150, 10}, {10, 10}).empty());
    EXPECT_EQ(pf.lastExpanded(), 0);
    auto path = pf.findPath(map, {150, 10}, {190, 190});
    ASSERT_FALSE(path.empty());
    expectValidPath(map, {150, 10}, path);
    EXPECT_EQ(pathCost({150, 10}, path), referenceCost(map, {150, 10}, {190, 190}));
    path = pf.findPath(map, {10, 190}, {10, 10});
    ASSERT_FALSE(path.empty());
    expectValidPath(map, {10, 190}, path);
    EXPECT_EQ(pathCost({10, 190}, path), referenceCost(map, {10, 190}, {10, 10}));
    PathFinder plain;
    EXPECT_EQ(pathCost({10, 190}, plain.findPath(map, {10, 190}, {10, 10})), pathCost({10, 190}, path));
    EXPECT_LT(pf.lastExpanded() * 2, plain.lastExpanded());
}

// 120 by 80 cells: a closed pocket at the top-left corner (the first free cells in row order),
// walls open at alternate ends across the middle, and a closed room at the right edge.
constexpr int kMazeW = 120, kMazeH = 80;
std::vector<uint8_t> mazeCells() {
    std::vector<uint8_t> cells(static_cast<size_t>(kMazeW) * kMazeH, 0);
    auto block = [&](int x, int y) { cells[static_cast<size_t>(y) * kMazeW + x] = 1; };
    for (int i = 0; i < 6; ++i) {
        block(i, 5);
        block(5, i);
    }
    for (int x = 20; x < 100; x += 16)
        for (int y = 0; y < 74; ++y)
            block(x, (x / 16) % 2 ? y : kMazeH - 1 - y);
    for (int y = 0; y < 20; ++y)
        block(108, y);
    for (int x = 108; x < kMazeW; ++x)
        block(x, 20);
    return cells;
}

// The map-enter message with a map file gives a map whose landmarks are ready: a new finder's
// first search there already runs with them, taken from the map's largest part, and every path
// keeps the least cost; a block changed afterwards drops them.
TEST(PathFinder, AMapEnteredFromItsFileHasItsLandmarksBeforeTheFirstSearch) {
    core::resetAll();
    testsupport::TempDir dir;
    auto& files = host::FileUtils::getInstance();
    files.setSearchPaths({dir.path()});
    const std::vector<uint8_t> cells = mazeCells();
    core::ByteArray file;
    file.writeInt(kMazeW).writeInt(kMazeH).writeBytes(cells.data(), cells.size());
    std::filesystem::create_directories(dir / "map");
    std::ofstream(dir / "map/maze.map", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.length()));
    auto& nc = core::NativeNetClient::getInstance();
    core::NativeMessageIds ids;
    ids.mapEnter = 0x100;
    nc.setMessageIds(ids);
    core::ByteArray enter;
    enter.writeUShort(ids.mapEnter).writeString("m1").writeInt(10).writeInt(10).writeInt(0).writeInt(7);
    enter.writeString("maze").writeString("Maze").writeInt(0).writeInt(0).writeInt(0).writeInt(1);
    nc.onSocketMessage(enter);

    std::shared_ptr<GameMap> map = nc.getMap();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->blockGrid(), cells);
    EXPECT_TRUE(map->getPathLandmarks());
    // The same blocks set cell by cell: a map without them.
    GameMap plainMap("m", kMazeW, kMazeH);
    for (int y = 0; y < kMazeH; ++y)
        for (int x = 0; x < kMazeW; ++x)
            plainMap.setBlock(x, y, cells[static_cast<size_t>(y) * kMazeW + x] != 0);
    EXPECT_FALSE(plainMap.getPathLandmarks());

    PathFinder pf;
    EXPECT_TRUE(pf.findPath(*map, {10, 10}, {115, 5}).empty()); // inside the closed room
    EXPECT_TRUE(pf.hasLandmarks());
    EXPECT_EQ(pf.lastExpanded(), 0);
    PathFinder plain;
    auto path = pf.findPath(*map, {10, 10}, {115, 70});
    ASSERT_FALSE(path.empty());
    expectValidPath(*map, {10, 10}, path);
    EXPECT_EQ(pathCost({10, 10}, path), referenceCost(*map, {10, 10}, {115, 70}));
    EXPECT_EQ(pathCost({10, 10}, plain.findPath(plainMap, {10, 10}, {115, 70})), pathCost({10, 10}, path));
    EXPECT_LT(pf.lastExpanded() * 2, plain.lastExpanded());
    // Within the pocket and the room, which the landmarks do not reach, the straight line leads.
    EXPECT_EQ(pf.findPath(*map, {0, 0}, {4, 4}).size(), 4u);
    EXPECT_EQ(pathCost({110, 2}, pf.findPath(*map, {110, 2}, {118, 18})), referenceCost(*map, {110, 2}, {118, 18}));

    std::mt19937 rng(9);
    int reachable = 0;
    for (int q = 0; q < 200; ++q) {
        Tile from{static_cast<int>(rng() % kMazeW), static_cast<int>(rng() % kMazeH)};
        Tile to{static_cast<int>(rng() % kMazeW), static_cast<int>(rng() % kMazeH)};
        if (map->isBlock(to.x, to.y) || from == to)
            continue;
        SCOPED_TRACE(testing::Message() << "from " << from.x << "," << from.y << " to " << to.x << "," << to.y);
        const int want = referenceCost(*map, from, to);
        path = PathFinder().findPath(*map, from, to);
        EXPECT_EQ(path.empty(), want < 0);
        if (path.empty())
            continue;
        expectValidPath(*map, from, path);
        EXPECT_EQ(path.back(), to);
        EXPECT_EQ(pathCost(from, path), want);
        reachable += want >= 0;
    }
    EXPECT_GT(reachable, 100);

    // Changed blocks: the map's landmarks go, and a finder follows the new blocks.
    map->setBlock(5, 5, true);
    EXPECT_TRUE(map->getPathLandmarks()) << "a cell set as it was keeps them";
    for (int y = 0; y < 6; ++y)
        map->setBlock(36, y, true); // closes the second wall's opening
    EXPECT_FALSE(map->getPathLandmarks());
    path = pf.findPath(*map, {10, 10}, {115, 70});
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(pf.hasLandmarks());

    nc.setMessageIds({});
    core::resetAll();
    files.reset();
}

// Landmarks are prepared for a map with a free cell and at most kMaxPreparedCells cells.
TEST(PathFinder, LandmarksArePreparedWhereTheMapAllowsThem) {
    struct Row {
        int w, h;
        uint8_t fill;
        bool prepared;
    };
    const int side = 1024; // side * side is kMaxPreparedCells
    for (const Row& row :
         {Row{1, 1, 0, true}, Row{7, 3, 1, false}, Row{side, side, 0, true}, Row{side + 1, side, 0, false}}) {
        SCOPED_TRACE(testing::Message() << row.w << "x" << row.h);
        GameMap map("m", row.w, row.h);
        ASSERT_TRUE(map.setBlockGrid(std::vector<uint8_t>(static_cast<size_t>(row.w) * row.h, row.fill)));
        EXPECT_EQ(map.getPathLandmarks() != nullptr, row.prepared);
    }
    EXPECT_EQ(int64_t(side) * side, PathFinder::kMaxPreparedCells);
    GameMap map("m", 20, 20);
    EXPECT_FALSE(map.setBlockGrid(std::vector<uint8_t>(10, 0))); // the wrong size: refused, nothing made
    EXPECT_FALSE(map.getPathLandmarks());
}

} // namespace path_finder_test

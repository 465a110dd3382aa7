#include "core/PathFinder.h"
#include "core/GameMap.h"

#include <gtest/gtest.h>

#include <cstdlib>

using core::GameMap;
using core::PathFinder;
using core::Tile;

namespace {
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
} // namespace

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

// The tile index of held ghosts against a walk over all of them: the farthest ghost from a point
// by the larger of the x/y gaps, the lowest id among equals, through moves, leaves and returns.
#include "core/GhostPlaces.h"
#include "core/NetGhost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>

namespace ghost_places_test {

using namespace core;

std::shared_ptr<NetGhost> placedGhost(int64_t id, int x, int y) {
    auto g = std::make_shared<NetGhost>(id, GHOST_MONSTER);
    g->setNetValue(attr::x, int64_t(x));
    g->setNetValue(attr::y, int64_t(y));
    return g;
}

// The choice made by walking every held ghost in id order.
std::optional<GhostPlaces::Farthest> walkedFarthest(const std::map<int64_t, std::shared_ptr<NetGhost>>& held, int x,
                                                    int y) {
    std::optional<GhostPlaces::Farthest> best;
    for (const auto& entry : held) {
        const NetGhost& g = *entry.second;
        const int d = std::max(std::abs(g.getX() - x), std::abs(g.getY() - y));
        if (!best || d > best->distance)
            best = GhostPlaces::Farthest{g.getID(), d};
    }
    return best;
}

void expectSameChoice(const GhostPlaces& places, const std::map<int64_t, std::shared_ptr<NetGhost>>& held, int x,
                      int y) {
    const auto got = places.farthestFrom(x, y);
    const auto want = walkedFarthest(held, x, y);
    ASSERT_EQ(got.has_value(), want.has_value());
    if (want) {
        EXPECT_EQ(got->id, want->id) << "from " << x << "," << y;
        EXPECT_EQ(got->distance, want->distance) << "from " << x << "," << y;
    }
}

TEST(GhostPlaces, ChoosesAsAWalkWouldThroughMovesLeavesAndReturns) {
    // A small area, so many ghosts share columns, rows and distances.
    std::mt19937 rng(3);
    auto tile = [&rng] { return int(rng() % 21) - 10; };
    GhostPlaces places;
    std::map<int64_t, std::shared_ptr<NetGhost>> held;
    std::map<int64_t, std::shared_ptr<NetGhost>> away;
    expectSameChoice(places, held, 0, 0);
    for (int64_t id = 1; id <= 200; ++id) {
        auto g = placedGhost(id * 7 % 211, tile(), tile());
        places.add(*g);
        held[g->getID()] = g;
    }
    ASSERT_EQ(places.size(), held.size());
    for (int step = 0; step < 3000; ++step) {
        const int what = int(rng() % 10);
        auto it = std::next(held.begin(), std::ptrdiff_t(rng() % held.size()));
        if (what < 5) {
            // A step, a jump, or the same tile written again.
            NetGhost& g = *it->second;
            g.setNetValue(what == 0 ? attr::y : attr::x, int64_t(what == 1 ? g.getX() : tile()));
        } else if (what < 7 && held.size() > 1) {
            places.remove(*it->second);
            away.insert(*it);
            held.erase(it);
        } else if (what < 8 && !away.empty()) {
            // Moved while out of the index: held again at its new tile.
            auto back = away.begin();
            back->second->setNetValue(attr::x, int64_t(tile()));
            places.add(*back->second);
            held.insert(*back);
            away.erase(back);
        }
        ASSERT_EQ(places.size(), held.size());
        expectSameChoice(places, held, tile(), tile());
    }
    // Points far outside the area: one side decides alone.
    expectSameChoice(places, held, 1000, 0);
    expectSameChoice(places, held, -1000, -1000);
}

TEST(GhostPlaces, AGhostLeavesWhenItGoesAndTheIndexLetsItsGhostsGoFirst) {
    auto kept = placedGhost(5, 3, 3);
    {
        GhostPlaces places;
        places.add(*kept);
        {
            auto gone = placedGhost(2, 50, 0);
            places.add(*gone);
            EXPECT_EQ(places.farthestFrom(0, 0)->id, 2);
        }
        EXPECT_EQ(places.size(), 1u);
        EXPECT_EQ(places.farthestFrom(0, 0)->id, 5);
        // A copy is not held; writing it leaves the index as it was.
        NetGhost copy = *kept;
        copy.setNetValue(attr::x, int64_t(90));
        EXPECT_FALSE(places.holds(copy));
        EXPECT_EQ(places.farthestFrom(0, 0)->distance, 3);
        // A ghost held by a second index leaves the first.
        GhostPlaces other;
        other.add(*kept);
        EXPECT_EQ(places.size(), 0u);
        EXPECT_FALSE(places.farthestFrom(0, 0));
        places.add(*kept);
        EXPECT_EQ(other.size(), 0u);
    }
    // The index went first: the ghost still moves freely.
    kept->setNetValue(attr::x, int64_t(7));
    EXPECT_EQ(kept->getX(), 7);
}

} // namespace ghost_places_test

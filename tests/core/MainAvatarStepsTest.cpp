#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"

#include <gtest/gtest.h>

#include <vector>

namespace main_avatar_steps_test {

class MainAvatarSteps : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetAll();
        map = core::NativeNetClient::getInstance().enterMap("steps", 20, 20);
        core::NativeNetClient::getInstance().addGhost(1, core::GHOST_THIS, 2, 2);
        avatar = core::GhostManager::getInstance().getMainAvatar();
        ASSERT_TRUE(avatar);
    }
    void TearDown() override { core::resetAll(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            core::update(1.f / 60);
    }
    // Where the steps lead from the drawn tile, taken next step first (the list's last entry).
    core::Tile replay(const std::vector<int>& steps) const {
        core::Tile at = avatar->getTile();
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            EXPECT_GE(*it, 0);
            EXPECT_LT(*it, 8);
            at.x += core::kStepDx[*it];
            at.y += core::kStepDy[*it];
        }
        return at;
    }
    std::shared_ptr<core::GameMap> map;
    std::shared_ptr<core::MainAvatar> avatar;
};

TEST_F(MainAvatarSteps, DiagonalWalksGiveTheirCodes) {
    struct Case {
        core::Tile target;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {{5, 5}, {3, 3, 3}}, // down-right
        {{0, 0}, {7, 7}},    // up-left
        {{4, 0}, {1, 1}},    // up-right
        {{0, 4}, {5, 5}},    // down-left
        {{2, 2}, {}},        // already there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
        ASSERT_TRUE(avatar->autoMoveTo(c.target.x, c.target.y));
        EXPECT_EQ(avatar->getPathSteps(), c.steps);
        avatar->clearAutoMove();
        EXPECT_TRUE(avatar->getPathSteps().empty());
    }
}

TEST_F(MainAvatarSteps, TheNextStepIsLastAndTheListShrinksAlongTheWalk) {
    // An L-shaped corridor: right along row 2, then down column 6.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            map->setBlock(x, y, !((y == 2 && x >= 2 && x <= 6) || (x == 6 && y >= 2 && y <= 6)));
    EXPECT_TRUE(avatar->getPathSteps().empty()); // no walk yet
    ASSERT_TRUE(avatar->autoMoveTo(6, 6));
    auto steps = avatar->getPathSteps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 2);  // the first move is to the right
    EXPECT_EQ(steps.front(), 4); // the last one down
    EXPECT_EQ(replay(steps), (core::Tile{6, 6}));
    size_t last = steps.size();
    bool shrank = false;
    for (int i = 0; i < 60 * 10 && avatar->isAutoMoving(); ++i) {
        frames(1);
        steps = avatar->getPathSteps();
        if (!avatar->isAutoMoving())
            break;
        // A step under way still counts from the drawn tile.
        EXPECT_EQ(replay(steps), (core::Tile{6, 6}));
        EXPECT_LE(steps.size(), last);
        shrank |= steps.size() < last;
        last = steps.size();
    }
    EXPECT_TRUE(shrank);
    EXPECT_EQ(avatar->getTile(), (core::Tile{6, 6}));
    EXPECT_TRUE(avatar->getPathSteps().empty()); // arrived
}

} // namespace main_avatar_steps_test

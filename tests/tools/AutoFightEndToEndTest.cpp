// Automatic fighting against the local test server, from the first map on: the role picks the
// nearest monster, strikes it, the server answers with injuries, the death and the drop, the
// client asks to pick up everything around it, and goes on to the next monster, walking there
// step by step. Real sockets, frames on the virtual clock.
#include "LoginFlow.h"
#include "app/Const.h"
#include "app/MainRole.h"
#include "app/util/Services.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace auto_fight_end_to_end_test {

constexpr int64_t kChicken = 3001, kWolf = 3002, kScarecrow = 3003;

class AutoFightEndToEnd : public LoginFlow {
protected:
    void SetUp() override {
        LoginFlow::SetUp();
        server.setLogger([this](const std::string& line) {
            std::lock_guard lock(mu);
            lines.push_back(line);
        });
    }
    // The server's pick-up-all lines so far.
    std::vector<std::string> pickUps() {
        std::lock_guard lock(mu);
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find("pick-up-all") != std::string::npos)
                out.push_back(l);
        return out;
    }
    bool enterWithTheVeteran() {
        if (!startClient() || !runUntilScene("login") || !typeLogin("t1", "123456") || !runUntilScene("selectserver"))
            return false;
        runningAs<selectserver>()->pushLoginButton();
        if (!runUntilScene("SceneNewCreateRole"))
            return false;
        runningAs<SceneNewCreateRole>()->onEnterGame();
        return runUntilScene("SceneGame") &&
               runUntil([] { return core::GhostManager::getInstance().getMainAvatar() != nullptr; });
    }
    static bool gone(int64_t id) {
        auto g = core::NativeNetClient::getInstance().getGhostByID(id);
        return !g || core::toBool(g->NetAttr(Const::net_dead)) || g->attrInt(Const::net_hp) <= 0;
    }
    static core::Tile roleTile() { return core::GhostManager::getInstance().getMainAvatar()->getTile(); }

    std::string dump() {
        const auto& s = MainRole.state;
        std::string out = "aim " + std::to_string(MainRole.getAimGhostID()) + " fight " + std::to_string(s._autoFight) +
                          " keep " + std::to_string(s._aiKeepAttack) + std::to_string(s._readyKeepAttack) + " moving " +
                          std::to_string(s._autoMoving) + std::to_string(s._moveAndFinding) + " at " +
                          std::to_string(roleTile().x) + "," + std::to_string(roleTile().y) + " state " +
                          std::to_string(core::GhostManager::getInstance().getMainAvatar()->getState());
        if (auto c = core::NativeNetClient::getInstance().getGhostByID(kChicken))
            out += " chicken dead " + std::to_string(core::toInt(c->NetAttr(Const::net_dead))) + " hp " +
                   std::to_string(c->attrInt(Const::net_hp));
        std::lock_guard lock(mu);
        for (const auto& l : lines)
            out += "\n" + l;
        return out;
    }
    std::mutex mu;
    std::vector<std::string> lines;
};

TEST_F(AutoFightEndToEnd, KillsPicksUpAndGoesForTheNextMonster) {
    ASSERT_TRUE(enterWithTheVeteran());
    ASSERT_TRUE(NetClient.m_skillsDesp.size() >= 1u) << "the server describes the plain attack";
    ASSERT_EQ(roleTile().x, 20);
    ASSERT_EQ(roleTile().y, 20);
    ASSERT_TRUE(pickUps().empty());

    util::services().startAutoFight();
    ASSERT_TRUE(MainRole.state._autoFight);
    // The chicken next to the spawn is the nearest monster: two strikes kill it.
    ASSERT_TRUE(runUntil([] { return MainRole.getAimGhostID() == kChicken; }));
    ASSERT_TRUE(runUntil([] { return gone(kChicken); }));
    // Its drop lands under it; the death (and the standing step) ask to pick up everything.
    ASSERT_TRUE(runUntil([this] { return !pickUps().empty(); }));
    EXPECT_NE(pickUps().front().find("at 20,20"), std::string::npos) << pickUps().front();

    // Then the wolf, out of reach: the role walks up to it, one step at a time, and strikes.
    ASSERT_TRUE(runUntil([] { return MainRole.getAimGhostID() == kWolf; })) << dump();
    const size_t before = pickUps().size();
    std::vector<core::Tile> path;
    ASSERT_TRUE(runUntil([&] {
        const core::Tile t = roleTile();
        if (path.empty() || path.back().x != t.x || path.back().y != t.y)
            path.push_back(t);
        return gone(kWolf);
    }));
    ASSERT_GE(path.size(), 4u) << "the role walked over several tiles to the wolf";
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_LE(std::max(std::abs(path[i].x - path[i - 1].x), std::abs(path[i].y - path[i - 1].y)), 2)
            << "one walk or run step at a time";
    const core::Tile near = path.back();
    if (auto wolf = core::NativeNetClient::getInstance().getGhostByID(kWolf)) {
        EXPECT_LE(std::max(std::abs(near.x - wolf->getX()), std::abs(near.y - wolf->getY())), 1);
    }
    // The wolf's two drops: a pick-up-all from where it was struck.
    ASSERT_TRUE(runUntil([&] { return pickUps().size() > before; }));
    const std::string expected = "at " + std::to_string(near.x) + "," + std::to_string(near.y) + " takes 2";
    EXPECT_NE(pickUps().back().find(expected), std::string::npos) << pickUps().back();

    // And on to the scarecrow, the last monster in view.
    ASSERT_TRUE(runUntil([] { return MainRole.getAimGhostID() == kScarecrow; }));
    EXPECT_TRUE(MainRole.state._autoFight);
    EXPECT_TRUE(MainRole.state._cruiseOpen);
}

} // namespace auto_fight_end_to_end_test

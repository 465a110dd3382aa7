/*
 * Tests the session state of namespace game and the ways of leaving a session. The state is global
 * and the outside world is reached through game::hooks, so the fixture replaces the hooks with
 * recorders and fills the fields with values that differ from their defaults. A test then calls
 * one entry point and compares the recorded calls, in order, with the fields that were reset or
 * kept. Loading an atlas is held back on purpose, which lets a test look at the state before and
 * after it completes.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/zuvek/game.h"
#include "host/Log.h"

namespace game_test {

// Counts the callbacks, so that a repeated connection can be told from one that was swallowed.
struct Recorder : game::ConnectListener {
    int connected = 0;
    void onConnected() override { ++connected; }
};

// Installs recording hooks and a session that looks logged in and in game.
class GameSession : public ::testing::Test {
protected:
    // Order matters here: most tests compare the whole list, so an added, missing or swapped call
    // fails them.
    std::vector<std::string> calls;

    // The hooks go in first, then both resets, then the sample values. The resets must reach none
    // of the recording hooks, because the tests expect the list to be empty when their own call
    // begins.
    void SetUp() override {
        game::hooks = {};
        // The name is copied into the inner lambda since the parameter is gone by the time a hook
        // runs. The captured this stays valid because TearDown drops the hooks before the fixture
        // is destroyed.
        auto rec = [this](std::string s) { return [this, s] { calls.push_back(s); }; };
        game::hooks.releaseNativeCaches = rec("caches");
        game::hooks.netInit = rec("netInit");
        game::hooks.mainRoleInitVar = rec("mainRoleInitVar");
        game::hooks.setKuaFuHome = rec("kuaFuHome");
        game::hooks.setInGame = [this](bool v) { calls.push_back(v ? "inGame" : "notInGame"); };
        game::hooks.netDisconnect = [this](bool reinit) {
            calls.push_back(reinit ? "disconnect" : "disconnect+reinit");
        };
        game::hooks.netConnect = [this](const std::string& h, int p, int t) {
            calls.push_back("connect " + h + ":" + std::to_string(p) + " type " + std::to_string(t));
        };
        // The completion is stored instead of run, so the scene change happens only when a test
        // calls pendingAtlas().
        game::hooks.loadAtlasAsync = [this](const std::string& atlas, std::function<void()> done) {
            calls.push_back("atlas " + atlas);
            pendingAtlas = std::move(done);
        };
        game::hooks.showLoginScene = rec("loginScene");
        game::hooks.showRoleScene = [this](int type, int relogin) {
            calls.push_back("roleScene " + std::to_string(type) + "," + std::to_string(relogin));
        };
        game::hooks.sdkLogout = rec("sdkLogout");

        game::initVar();
        game::initSvrVar();
        game::serverIP = "10.1.1.1";
        game::serverPort = 7000;
        game::zoneId = "3";
        game::zoneName = "三区";
        game::giftUrl = "http://gift";
        game::renameUrl = "http://rename";
        game::gameKey = "acc";
        game::gameTicket = "tkt";
        game::chrName = "s3.hero";
        game::seedName = "seed";
        game::level = "30";
        game::ClockTick = 1234;
        game::tishengdsq = 1;
        game::bagFullFlag = true;
        game::isAutoMove = true;
        game::aimPos = game::Cell{5, 6};
        game::needLoadRes = {"a.png"};
        game::needLoadNum = 1;
        game::isQiangHua = true;
        game::touchingRocker = true;
        // Zero is deliberately not the start value, which is 1, so that a reset of this field
        // shows.
        game::mpaAreatype = 0;
    }
    // Hooks and the item timer are dropped before initVar(), because tests hang lambdas on them
    // that refer to their own local variables. initVar() cancels a pending timer and would
    // otherwise run such a lambda after its test had ended.
    void TearDown() override {
        game::hooks = {};
        game::ManagerLogin.reset();
        game::itemSchedule = {};
        game::initVar();
        game::initSvrVar();
    }
    std::function<void()> pendingAtlas;
};

// cleanGame() is the narrow reset: it zeroes the clock and notifies three hooks. The log shows the
// tick after the reset, hence "0". Code that wants the character or server gone has to call
// initVar() or initSvrVar() as well.
TEST_F(GameSession, CleanGameResetsTheClockNetworkAndMainRoleAndKeepsTheSession) {
    std::vector<std::string> logs;
    game::hooks.bridgeLog = [&](const std::string& s) { logs.push_back(s); };
    game::cleanGame();
    EXPECT_EQ(game::ClockTick, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"caches", "netInit", "mainRoleInitVar"}));
    EXPECT_EQ(logs, (std::vector<std::string>{"-----Reset ClockTick-----", "0"}));
    // Identity, server choice, character and flags are left for initVar / initSvrVar.
    EXPECT_EQ(game::serverIP, "10.1.1.1");
    EXPECT_EQ(game::zoneId, "3");
    EXPECT_EQ(game::gameKey, "acc");
    EXPECT_EQ(game::gameTicket, "tkt");
    EXPECT_EQ(game::chrName, "s3.hero");
    EXPECT_EQ(game::tishengdsq, 1);
    EXPECT_TRUE(game::bagFullFlag);
}

// Unset hooks are skipped, so the reset also works before a host has installed any.
TEST_F(GameSession, CleanGameWithoutHooksOnlyZeroesTheClock) {
    game::hooks = {};
    game::cleanGame();
    EXPECT_EQ(game::ClockTick, 0);
    EXPECT_TRUE(calls.empty());
}

// The two resets divide the fields between them: initVar() takes the character and the play flags,
// initSvrVar() the server choice. ExitToReSelect() depends on this split, since it drops the
// character but reconnects to the same server.
TEST_F(GameSession, InitVarResetsCharacterAndFlagsButNotTheServer) {
    game::initVar();
    EXPECT_EQ(game::chrName, "");
    EXPECT_EQ(game::seedName, "");
    EXPECT_EQ(game::level, "");
    EXPECT_FALSE(game::bagFullFlag);
    EXPECT_FALSE(game::isAutoMove);
    EXPECT_FALSE(game::aimPos);
    EXPECT_TRUE(game::needLoadRes.empty());
    EXPECT_EQ(game::needLoadNum, 0);
    EXPECT_FALSE(game::isQiangHua);
    EXPECT_FALSE(game::touchingRocker);
    EXPECT_EQ(game::serverIP, "10.1.1.1");
    EXPECT_EQ(game::ClockTick, 1234); // not a field of initVar
    EXPECT_EQ(game::mpaAreatype, 0);  // likewise
    game::initSvrVar();
    EXPECT_EQ(game::serverIP, "");
    EXPECT_EQ(game::serverPort, 0);
    EXPECT_EQ(game::zoneId, "");
    EXPECT_EQ(game::zoneName, "");
    EXPECT_FALSE(game::giftUrl);
    EXPECT_FALSE(game::renameUrl);
}

// Cancelling also empties the handle, so a second reset finds nothing to cancel and the count
// stays at 1.
TEST_F(GameSession, InitVarCancelsTheItemTimerOnce) {
    int cancelled = 0;
    game::itemSchedule.cancel = [&] { ++cancelled; };
    game::initVar();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(game::itemSchedule);
    game::initVar();
    EXPECT_EQ(cancelled, 1);
}

// The start values are not all zero or empty: mpaAreatype and chattype begin at 1, and timelimit
// returns to emptyTimelimit() rather than staying null. Both timers are cancelled, one call each,
// before their handles are lost.
TEST_F(GameSession, ResetSessionGivesEveryFieldItsStartValueAndCancelsBothTimers) {
    int cancelled = 0;
    game::itemSchedule.cancel = [&] { ++cancelled; };
    game::serverTimeFreshActor.cancel = [&] { ++cancelled; };
    game::lastSvr = {{"id", 3}};
    game::storyIndex = 4;
    game::chattype = 3;
    game::timelimit = nullptr;
    game::resetSession();
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(game::gameKey, "");
    EXPECT_EQ(game::serverIP, "");
    EXPECT_EQ(game::chrName, "");
    EXPECT_FALSE(game::bagFullFlag);
    EXPECT_TRUE(game::lastSvr.is_null());
    EXPECT_FALSE(game::storyIndex);
    EXPECT_EQ(game::ClockTick, 0);
    EXPECT_EQ(game::mpaAreatype, 1);
    EXPECT_EQ(game::chattype, 1);
    EXPECT_EQ(game::timelimit, game::emptyTimelimit());
    EXPECT_FALSE(game::itemSchedule);
    // The names are the session's fields, not copies of them.
    EXPECT_EQ(&game::zoneId, &game::session.server.zoneId);
    EXPECT_EQ(&game::touchingRocker, &game::session.play.touchingRocker);
}

// Returning to the login goes home from the cross server first, then leaves the game and
// disconnects, and only then cleans up. Server, character and tishengdsq are all cleared. No
// isWindows hook is installed, and that case takes the path with the login scene.
TEST_F(GameSession, ExitToReloginForgetsTheServerAndGoesHome) {
    game::ExitToRelogin();
    EXPECT_EQ(calls, (std::vector<std::string>{"kuaFuHome", "notInGame", "disconnect+reinit", "caches", "netInit",
                                               "mainRoleInitVar", "atlas uipic/SceneSelectServer"}));
    EXPECT_EQ(game::serverIP, "");
    EXPECT_EQ(game::chrName, "");
    EXPECT_EQ(game::tishengdsq, 0);
    EXPECT_EQ(game::ClockTick, 0);
    // The scene changes only once the atlas has loaded.
    ASSERT_TRUE(pendingAtlas);
    // Calling an empty std::function throws, which is why the completion is asserted to exist just
    // before.
    pendingAtlas();
    EXPECT_EQ(calls.back(), "loginScene");
}

// When isWindows answers false the exit ends with the SDK logout, and no atlas is requested.
TEST_F(GameSession, ExitToReloginOnPhonesLogsOutOfTheSdk) {
    game::hooks.isWindows = [] { return false; };
    game::ExitToRelogin();
    EXPECT_EQ(calls.back(), "sdkLogout");
    EXPECT_FALSE(pendingAtlas);
}

// Returning to the role selection keeps server and tishengdsq, clears only the character and never
// calls setKuaFuHome. The new connection is requested before the atlas, using the kept address and
// type 2.
TEST_F(GameSession, ExitToReSelectKeepsTheServerAndReconnectsThere) {
    game::ExitToReSelect();
    EXPECT_EQ(calls, (std::vector<std::string>{"notInGame", "disconnect+reinit", "caches", "netInit", "mainRoleInitVar",
                                               "connect 10.1.1.1:7000 type 2", "atlas uipic/SceneNewCreateRole"}));
    EXPECT_EQ(game::serverIP, "10.1.1.1");
    EXPECT_EQ(game::serverPort, 7000);
    EXPECT_EQ(game::tishengdsq, 1);
    EXPECT_EQ(game::chrName, "");
    ASSERT_TRUE(pendingAtlas);
    pendingAtlas();
    EXPECT_EQ(calls.back(), "roleScene 1,0");
}

// An address from kuaFuAddress takes precedence over serverIP and switches the connect type from 2
// to 1. Only the two relevant calls are searched for, as the full order is covered by the
// preceding test.
TEST_F(GameSession, ExitToReSelectInsideTheCrossServerGoesThere) {
    game::hooks.kuaFuAddress = [] { return std::optional<std::pair<std::string, int>>({"9.9.9.9", 8100}); };
    game::ExitToReSelect();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "connect 9.9.9.9:8100 type 1"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "kuaFuHome"), calls.end());
}

// Conneted() does not remember earlier calls: two of them plus one ConnetedMore() reach the
// listener three times.
TEST_F(GameSession, ConnetedCallsTheLoginManagerEveryTime) {
    auto mgr = std::make_shared<Recorder>();
    game::ManagerLogin = mgr;
    std::vector<std::string> logs;
    game::hooks.bridgeLog = [&](const std::string& s) { logs.push_back(s); };
    game::Conneted();
    game::Conneted();
    game::ConnetedMore();
    EXPECT_EQ(mgr->connected, 3);
    EXPECT_EQ(logs, (std::vector<std::string>{"----game Conneted", "----game Conneted", "----game Conneted more"}));
    game::ManagerLogin.reset();
    // The sink is muted while the call without a manager logs its message. The previous sink is
    // kept and put back, since it is shared with the other tests.
    auto old = host::setLogSink([](std::string_view) {});
    game::Conneted(); // no manager: logged, no crash
    host::setLogSink(old);
}

// In spite of the name the comparison includes equality: a level 30 avatar passes 30 and fails 31.
// Without an avatar the answer is false.
TEST_F(GameSession, LevelCheckAndClocks) {
    EXPECT_FALSE(game::MainRoleLevelHigherThen(1)); // no main avatar
    game::hooks.mainRoleLevel = [] { return std::optional<int>(30); };
    EXPECT_TRUE(game::MainRoleLevelHigherThen(30));
    EXPECT_FALSE(game::MainRoleLevelHigherThen(31));

    std::int64_t now = 5000;
    // The lambda captures now by reference, so assigning to it moves the game clock.
    game::hooks.clockMs = [&] { return now; };
    game::initTime.reset();
    EXPECT_EQ(game::getTime(), 5000);
    // With no start time recorded the skipped time is 0 instead of the whole clock value. Once
    // initTime is 4000, a clock of 6500 gives 2500.
    EXPECT_EQ(game::getSkipTime(), 0);
    game::initTime = 4000;
    now = 6500;
    EXPECT_EQ(game::getSkipTime(), 2500);
    game::initTime.reset();
}

TEST_F(GameSession, ShowExitChangesNothing) {
    game::ShowExit();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(game::serverIP, "10.1.1.1");
}

// Null comes back both when no hook is set and when the hook itself has no avatar. The counter
// shows that one query asks the hook just once.
TEST_F(GameSession, GetMainRoleIsNullWithoutAnAvatar) {
    EXPECT_EQ(game::GetMainRole(), nullptr);
    int asked = 0;
    game::hooks.getMainRole = [&] {
        ++asked;
        return std::shared_ptr<core::PixesGhost>();
    };
    EXPECT_EQ(game::GetMainRole(), nullptr);
    EXPECT_EQ(asked, 1);
}

} // namespace game_test

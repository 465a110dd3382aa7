// The loading scene on the virtual clock: its stage table and bar, the stages one per step, the
// enter-game answers (100 with its resend, 103 with its retry, others), the map poll, the time-out,
// the bound on a load that never answers, and the stops when it is left.
#include "app/scenes/SceneLoading.h"
#include "SceneFixture.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/BinaryResLoader.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"

#include <string>
#include <vector>

namespace scene_loading_test {

TEST(LoadingStages, PercentagesAndTheBarWidth) {
    // Each row pairs a stage with the percentage expected once it is done. Stages 21 and 23, and
    // 40 beyond the end, must give no value rather than 0.
    const std::pair<int, std::optional<int>> table[] = {{0, 4},
                                                        {1, 8},
                                                        {9, 40},
                                                        {10, 50},
                                                        {11, 55},
                                                        {12, 60},
                                                        {13, 65},
                                                        {14, 70},
                                                        {15, 75},
                                                        {16, 80},
                                                        {17, 85},
                                                        {18, 87},
                                                        {19, 88},
                                                        {20, 89},
                                                        {21, std::nullopt},
                                                        {22, 90},
                                                        {23, std::nullopt},
                                                        {40, std::nullopt}};
    // The stage number is streamed into the failure text, because otherwise a failing row of the
    // table could not be told from the others.
    for (const auto& [stage, percent] : table)
        EXPECT_EQ(loadingstages::percentAfter(stage), percent) << stage;
    EXPECT_EQ(loadingstages::texture(0), "picicon/safearea_point.png");
    EXPECT_EQ(loadingstages::texture(9), "fonts/crit_0.png");
    EXPECT_EQ(loadingstages::atlas(19), "fonts/UIAlertAttrPlus");
    // This check is fatal because the next line calls back(), which is undefined on an empty list.
    ASSERT_EQ(loadingstages::bizFiles(17).size(), 6u);
    EXPECT_EQ(loadingstages::bizFiles(17).back().second, "biz/skill.biz");
    EXPECT_EQ(loadingstages::bizFiles(13).front().second, "biz/cloth.biz");
    // The bar has a floor of 100. The values below fit 11.36 per percent: 9 gives 102.24 and 90
    // gives 1022.4, while 8 would give 90.88 and is raised to 100.
    EXPECT_DOUBLE_EQ(loadingstages::barWidth(0), 100);
    EXPECT_DOUBLE_EQ(loadingstages::barWidth(8), 100);
    EXPECT_NEAR(loadingstages::barWidth(9), 102.24, 1e-9);
    EXPECT_NEAR(loadingstages::barWidth(90), 1022.4, 1e-9);
}

// Fixture that records which exit the loading scene takes instead of showing a real login or
// character scene. The tests drive the scene by steps of the virtual clock and by events
// dispatched straight on the network client.
class Loading : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Hooks are wiped first so that only the two exits set below can fire.
        game::hooks = {};
        game::hooks.showLoginScene = [this] { exits.push_back("login"); };
        game::hooks.showRoleScene = [this](int, int) { exits.push_back("select"); };
        // Both names are filled in so that the scene gets past its check of the character; the
        // first scene test clears the seed name to make that check fail.
        game::chrName = "s1.甲";
        game::seedName = "seed-a";
        installBridge(PlatformKind::Desktop);
    }
    void TearDown() override { SceneTest::TearDown(); }
    // Returns the scene after one frame. The caller's pointer keeps it alive, so its timers can
    // still be queried after another scene has replaced it.
    std::shared_ptr<SceneLoading> enter() {
        auto s = SceneLoading::create();
        host::Director::getInstance().replaceScene(s);
        host::Director::getInstance().stepFrames(1);
        return s;
    }
    static void answer(int result) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_RES_ENTER_GAME, {{"result", result}}));
    }
    // Runs until the preload has gone through every stage (missing files time out or fail).
    void preload(const std::shared_ptr<SceneLoading>& s) {
        // The bound is 7200 steps of 1/60 s, or 120 virtual seconds, so a preload that hangs ends
        // the loop instead of blocking the test run.
        for (int i = 0; i < 60 * 120 && s->curStep() < 24; ++i)
            host::Director::getInstance().step(1.0 / 60);
        // A fatal check inside a helper returns from the helper only; the calling test still
        // carries on with its next line.
        ASSERT_GE(s->curStep(), 24);
    }
    // Exits in the order taken. Tests compare the whole list, so a second, unwanted exit fails as
    // well as a missing one.
    std::vector<std::string> exits;
};

TEST_F(Loading, AnEmptyCharacterFailsOnTheFirstStepBackToLogin) {
    game::seedName.clear();
    auto s = enter();
    stepSeconds(0.1);
    EXPECT_EQ(s->lastStep(), 0) << "no stage started";
    EXPECT_FALSE(s->stepTimerRunning());
    EXPECT_EQ(hostLog.toasts, std::vector<std::string>{"角色信息错误"});
    host::Director::getInstance().stepFrames(3);
    EXPECT_EQ(exits, std::vector<std::string>{"login"});
}

TEST_F(Loading, StagesRunOneAtATimeUpTo90AndTheTimeOutReturnsToTheCharacterChoice) {
    auto s = enter();
    EXPECT_TRUE(s->stepTimerRunning());
    EXPECT_EQ(UserConfig::getConf("LastChrName"), "s1.甲");
    int highest = 0;
    for (int i = 0; i < 60 * 120 && s->curStep() < 24; ++i) {
        host::Director::getInstance().step(1.0 / 60);
        // The last started stage may be ahead of the last finished one by one at most; a larger
        // gap would mean that stages overlap.
        EXPECT_LE(s->lastStep() - s->curStep(), 1) << "at most one stage pending";
        // Equality is allowed because some stages, such as 21, have no percentage of their own and
        // leave the bar where it is.
        EXPECT_GE(s->percent(), highest);
        highest = s->percent();
    }
    // 90 is the value of stage 22, the highest in the table, so the preload alone does not bring
    // the bar to 100.
    EXPECT_EQ(s->percent(), 90);
    EXPECT_TRUE(s->loaded());
    // Connected (as far as the poll knows) but no map: the poll waits; the time-out comes 3600
    // steps after the loaded mark.
    NetClient._connected = true;
    host::Director::getInstance().stepFrames(90);
    EXPECT_TRUE(s->mapPollRunning());
    for (int i = 0; i < 60 * 200 && s->stepTimerRunning(); ++i)
        host::Director::getInstance().step(1.0 / 60);
    // The exact count shows that the timer stopped on the time-out step itself and ran no step
    // beyond it.
    EXPECT_EQ(s->tick(), loadingstages::kTimeoutSteps);
    EXPECT_FALSE(s->mapPollRunning());
    ASSERT_FALSE(hostLog.toasts.empty());
    // Only the newest toast is compared, so toasts raised earlier during the preload do not
    // matter.
    EXPECT_EQ(hostLog.toasts.back(), "服务器连接超时");
    host::Director::getInstance().stepFrames(3);
    EXPECT_EQ(exits, std::vector<std::string>{"select"});
}

TEST_F(Loading, An103HoldsThePollAndRetriesAfterThreeSecondsAnd100KeepsOneResendTimer) {
    auto s = enter();
    // The 103 comes before the preload, so the waiting mark has to last through all the stages and
    // still hold back the poll afterwards.
    answer(103);
    EXPECT_TRUE(s->waiting());
    preload(s);
    NetClient._connected = true;
    host::Director::getInstance().stepFrames(30);
    EXPECT_FALSE(s->mapPollRunning()) << "no poll while the account is still online";
    answer(100);
    // The second 100 arrives while the resend timer of the first is already running and must not
    // disturb it.
    answer(100);
    EXPECT_FALSE(s->waiting());
    EXPECT_TRUE(s->resendTimerRunning());
    host::Director::getInstance().stepFrames(6);
    EXPECT_TRUE(s->mapPollRunning()) << "the poll starts at the next step";
    // A map: the next poll hands over to the native game scene; the resend timer stops at its
    // next tick, and leaving the scene stops everything.
    NetClient.mNetMap.mMapID = "m1";
    stepSeconds(1.1);
    EXPECT_EQ(running(), "SceneGame");
    EXPECT_FALSE(s->stepTimerRunning());
    EXPECT_FALSE(s->mapPollRunning());
    EXPECT_FALSE(s->resendTimerRunning());
}

TEST_F(Loading, A103AfterTheTimeOutSaysTheRetryTimedOutAndOtherAnswersReturnToLogin) {
    auto s = enter();
    // No later answer clears this 103, so the scene is still waiting when the time runs out. That
    // selects the retry text below instead of the plain connection time-out.
    answer(103);
    NetClient._connected = true;
    preload(s);
    for (int i = 0; i < 60 * 200 && s->stepTimerRunning(); ++i)
        host::Director::getInstance().step(1.0 / 60);
    ASSERT_FALSE(hostLog.toasts.empty());
    EXPECT_EQ(hostLog.toasts.back(), "重试登录超时");

    // The time-out above has already recorded an exit, which must not count for the second scene.
    exits.clear();
    NetClient._connected = false;
    auto again = enter();
    // Any code besides 100 and 103 ends the attempt at once, here before the preload is done.
    answer(101);
    EXPECT_EQ(hostLog.toasts.back(), "角色验证失败，请重试");
    EXPECT_FALSE(again->stepTimerRunning());
    host::Director::getInstance().stepFrames(3);
    EXPECT_EQ(exits, std::vector<std::string>{"login"});
}

TEST_F(Loading, TheMapPollOnAClosedSocketReturnsToLoginAndAReplacedSceneRunsNoMore) {
    auto s = enter();
    preload(s);
    // The connected flag was not set in this test, so the first poll after the preload finds the
    // socket closed.
    stepSeconds(1.1);
    EXPECT_EQ(hostLog.toasts.back(), "登陆失败，请重试");
    host::Director::getInstance().stepFrames(3);
    EXPECT_EQ(exits, std::vector<std::string>{"login"});

    auto other = enter();
    // The 100 starts the resend timer, so the replacement below has two running timers to stop.
    answer(100);
    host::Director::getInstance().replaceScene(host::Scene::create());
    host::Director::getInstance().stepFrames(2);
    EXPECT_FALSE(other->stepTimerRunning());
    EXPECT_FALSE(other->resendTimerRunning());
    // Two more virtual seconds must leave this number unchanged: a scene that has been left starts
    // no further stage.
    const int steps = other->lastStep();
    stepSeconds(2);
    EXPECT_EQ(other->lastStep(), steps);
}

} // namespace scene_loading_test

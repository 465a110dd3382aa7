// The reconnect wait scene on the virtual clock: the checks and the bar, the socket and no-map
// exits, the entry into the game, and the retry cycle of "still online" answers with its clock.
#include "SceneFixture.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/scenes/waiting.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"

#include <string>
#include <vector>

namespace scene_waiting_test {

struct CountingManager : game::ConnectListener {
    int calls = 0;
    void onConnected() override { ++calls; }
};

class Waiting : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        game::hooks = {};
        game::hooks.showLoginScene = [this] { ++logins; };
        game::hooks.mainRoleInitVar = [this] { ++mainRoleResets; };
        manager = std::make_shared<CountingManager>();
        game::ManagerLogin = manager;
        installBridge(PlatformKind::Desktop);
        waitingmodule::load();
    }
    void TearDown() override {
        waitingmodule::unload();
        SceneTest::TearDown();
    }
    std::shared_ptr<waiting> enter() {
        auto s = waiting::create();
        host::Director::getInstance().replaceScene(s);
        host::Director::getInstance().stepFrames(2); // the light's atlas
        return s;
    }
    static void answer(std::string_view event, int result) {
        NetClient.dispatchEvent(NotifyEvent(event, {{"result", result}}));
    }
    // Runs until the scene has made n checks in all.
    static void checks(const std::shared_ptr<waiting>& s, int n) {
        for (int i = 0; i < 60 * 20 && s->percent() < n && s->checking(); ++i)
            host::Director::getInstance().step(1.0 / 60);
    }
    int logins = 0;
    int mainRoleResets = 0;
    std::shared_ptr<CountingManager> manager;
};

TEST_F(Waiting, AClosedSocketAtTheFirstCheckGoesBackToLoginOnce) {
    auto s = enter();
    EXPECT_EQ(mainRoleResets, 1);
    EXPECT_TRUE(s->checking());
    stepSeconds(0.5);
    EXPECT_FALSE(s->checking());
    EXPECT_EQ(hostLog.toasts, std::vector<std::string>{"服务器连接已断开"});
    EXPECT_EQ(logins, 1);
}

TEST_F(Waiting, TheBarGrowsAndWithoutAMapThe81stCheckReturnsToLogin) {
    NetClient._connected = true;
    auto s = enter();
    checks(s, 3);
    auto mask = s->root()->findByName("mask");
    auto light = s->root()->findByName("bar_light");
    ASSERT_TRUE(mask && light);
    EXPECT_FLOAT_EQ(mask->getContentSize().width, 20);
    EXPECT_FLOAT_EQ(mask->getContentSize().height, 83);
    checks(s, 30);
    EXPECT_EQ(s->percent(), 30);
    EXPECT_FLOAT_EQ(mask->getContentSize().width, 99);
    EXPECT_FLOAT_EQ(light->getPosition().x, 129);
    EXPECT_FLOAT_EQ(light->getPosition().y, 25);
    checks(s, 80);
    EXPECT_TRUE(s->checking()) << "80 checks: still waiting";
    EXPECT_EQ(logins, 0);
    checks(s, 81);
    EXPECT_FALSE(s->checking());
    EXPECT_EQ(s->percent(), 81);
    stepSeconds(0.1);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(hostLog.toasts.empty());
}

TEST_F(Waiting, AMapAtThe81stCheckStillEntersTheGameAndEachEntryCountsAfresh) {
    NetClient._connected = true;
    auto first = enter();
    checks(first, 40);
    auto s = enter(); // a second reconnect in the same login
    checks(s, 80);
    EXPECT_TRUE(s->checking()) << "the count started at 0 again";
    NetClient.mNetMap.mMapID = "m1";
    checks(s, 81);
    EXPECT_EQ(running(), "SceneGame");
    EXPECT_EQ(logins, 0);
}

TEST_F(Waiting, StillOnlineAnswersRetryThroughTheClockOnlyTheLastOneShotFiresAnd100CancelsIt) {
    NetClient._connected = true;
    auto s = enter();
    answer(Notify::EVENT_RES_ENTER_GAME, 103);
    stepSeconds(2);
    answer(Notify::EVENT_RES_ENTER_GAME, 103); // within 3 s: replaces the first one-shot
    stepSeconds(1.5);
    EXPECT_EQ(waitingmodule::state().delayConnectNeed, 0) << "the first one-shot did not fire";
    stepSeconds(1.6);
    EXPECT_EQ(waitingmodule::state().delayConnectNeed, 1);
    stepSeconds(1);
    EXPECT_EQ(manager->calls, 1) << "the clock's next beat ran the connected step once";
    EXPECT_EQ(waitingmodule::state().delayConnectNeed, 0);
    EXPECT_TRUE(s->checking());

    // A new wait: an answer 100 after a 103 drops the armed retry (our mend), so no late step.
    auto again = enter();
    answer(Notify::EVENT_RES_ENTER_GAME, 103);
    stepSeconds(1);
    answer(Notify::EVENT_RES_ENTER_GAME, 100);
    stepSeconds(6);
    EXPECT_EQ(manager->calls, 1);
    // 104 changes nothing; any other answer returns to login.
    answer(Notify::EVENT_RES_ENTER_GAME, 104);
    EXPECT_TRUE(again->checking());
    answer(Notify::EVENT_RES_ENTER_GAME, 101);
    EXPECT_FALSE(again->checking());
    host::Director::getInstance().stepFrames(2);
    EXPECT_EQ(logins, 1);
}

TEST_F(Waiting, LeavingTheSceneCancelsAnArmedRetryButTheClockKeepsRunning) {
    NetClient._connected = true;
    enter();
    answer(Notify::EVENT_RES_ENTER_GAME, 103);
    host::Director::getInstance().replaceScene(host::Scene::create());
    stepSeconds(7);
    EXPECT_EQ(waitingmodule::state().delayConnectNeed, 0);
    EXPECT_EQ(manager->calls, 0);
    waitingmodule::state().delayConnectNeed = 1;
    stepSeconds(3.1);
    EXPECT_EQ(manager->calls, 1) << "the module's clock outlives the scene";
    // A new load of the module replaces the clock: one clock runs.
    waitingmodule::load();
    waitingmodule::load();
    waitingmodule::state().delayConnectNeed = 1;
    stepSeconds(3.1);
    EXPECT_EQ(manager->calls, 2);
}

} // namespace scene_waiting_test

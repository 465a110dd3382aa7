// The start scene's network probe against a real loopback HTTP peer, on the virtual clock: the
// labels, the overlapping probes and the once-only switch to the next scene.
#include "app/scenes/SceneStart.h"
#include "BridgeTestUtil.h"
#include "LoginSceneReset.h"
#include "app/GameEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/base.h"
#include "app/zuvek/scenes/login.h"
#include "host/Text.h"
#include "support/HttpPeer.h"

#include <atomic>
#include <chrono>
#include <string>

namespace {

class Probe : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        buildSwitches.PROBE_URL = peer.url("/probe");
        SceneStart::links.openHotUpdateScene = [this] { ++opened; };
        peer.route("GET", "/probe", [this](const testsupport::HttpPeer::Request&) {
            testsupport::HttpPeer::Response r;
            const int n = ++served;
            r.status = n <= failures ? 503 : 200;
            if (n == slowRequest)
                r.delay = std::chrono::milliseconds(300);
            return r;
        });
    }
    void TearDown() override {
        SceneStart::links = {};
        BridgeTest::TearDown();
    }
    void start() { host::Director::getInstance().runWithScene(SceneStart::create()); }
    static std::string label() {
        auto l = SceneStart::state().label.lock();
        return l ? l->getString() : std::string("(none)");
    }
    static bool answered(int n) {
        return pollHttpUntil([n] { return SceneStart::state().answers >= n; });
    }

    testsupport::HttpPeer peer;
    std::atomic<int> served{0};
    int failures = 0;
    int slowRequest = 0;
    int opened = 0;
};

TEST_F(Probe, FailedAnswersCountOnAndTheFirst200OpensTheNextSceneOnce) {
    failures = 2;
    start();
    EXPECT_EQ(label(), "正在发送请求(1)");
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(label(), "网络连接失败,正在重新请求(1)code:503");

    stepSeconds(1); // the second probe, one second after the first
    EXPECT_EQ(label(), "正在发送请求(1)") << "the request counter starts again after a failure";
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(label(), "网络连接失败,正在重新请求(2)code:503") << "the answer counter keeps growing";

    stepSeconds(1);
    ASSERT_TRUE(answered(3));
    EXPECT_TRUE(SceneStart::state().online);
    EXPECT_EQ(label(), "网络已连接,正在进入游戏");
    EXPECT_EQ(opened, 1);

    // The timer has stopped: no further probes, and the next scene does not open again.
    stepSeconds(3);
    host::Http::getInstance().poll();
    EXPECT_EQ(peer.requestCount(), 3u);
    EXPECT_EQ(opened, 1);
}

TEST_F(Probe, OverlappingProbesAnsweredWith200OpenTheNextSceneOnce) {
    slowRequest = 1; // the first answer comes late, after the second probe went out
    start();
    stepSeconds(1);
    EXPECT_EQ(label(), "正在发送请求(2)");
    ASSERT_TRUE(pollHttpUntil([] { return host::Http::getInstance().pendingCount() == 0; }));
    EXPECT_EQ(SceneStart::state().answers, 1) << "answers after the first 200 are ignored";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(label(), "网络已连接,正在进入游戏");
}

TEST_F(Probe, OnTheDesktopWithoutHotUpdateTheLoginSceneOpensAtOnce) {
    buildSwitches.IS_WinHotUpDate = false;
    start();
    ASSERT_TRUE(answered(1));
    auto scene = host::Director::getInstance().getRunningScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getName(), "login");
    EXPECT_EQ(opened, 0) << "no hot-update scene";
    EXPECT_EQ(peer.requestCount(), 1u) << "and no version list";

    forgetLoginScene();
}

} // namespace

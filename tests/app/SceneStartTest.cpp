// The start scene's network probe against a real loopback HTTP peer, on the virtual clock: the
// labels, the overlapping probes, the once-only switch to the next scene, and the dead end of a
// server that does not answer (its log lines and the notice).
#include "app/scenes/SceneStart.h"
#include "BridgeTestUtil.h"
#include "LoginSceneReset.h"
#include "app/GameEvent.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/base.h"
#include "app/zuvek/scenes/login.h"
#include "host/Log.h"
#include "host/Text.h"
#include "support/GamePeer.h"
#include "support/HttpPeer.h"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace scene_start_test {

// Points the scene's probe at a loopback peer and scripts the answers by order of arrival:
// requests 1 to failures get 503, later ones 200, and request slowRequest is held back by 300 ms.
// Tests set these knobs before start(), because the first probe goes out with the scene.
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
            // served counts from 1, so the default slowRequest of 0 matches no request and leaves
            // every answer prompt.
            if (n == slowRequest)
                r.delay = std::chrono::milliseconds(300);
            return r;
        });
    }
    void TearDown() override {
        // The capturing sink writes into logs through this, so the former sink has to be back
        // before the fixture and its vector are gone.
        if (capturing)
            host::setLogSink(oldSink);
        // openHotUpdateScene also captures this; clearing the links keeps the scene code from
        // calling into a fixture that no longer exists.
        SceneStart::links = {};
        BridgeTest::TearDown();
    }
    void start() { host::Director::getInstance().runWithScene(SceneStart::create()); }
    static std::string label() {
        auto l = SceneStart::state().label.lock();
        return l ? l->getString() : std::string("(none)");
    }
    // Compares with >= rather than ==, so the wait also ends when one poll handles several answers
    // and the counter jumps past n.
    static bool answered(int n) {
        return pollHttpUntil([n] { return SceneStart::state().answers >= n; });
    }
    // A missing notice and a hidden one read the same, "(none)", so one check serves both before
    // the give-up and after the server has answered.
    static std::string notice() {
        auto n = SceneStart::state().notice.lock();
        return n && n->isVisible() ? n->getString() : std::string("(none)");
    }
    // The log lines that contain a text.
    std::vector<std::string> logsWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& l : logs)
            if (l.find(text) != std::string::npos)
                out.push_back(l);
        return out;
    }
    void captureLogs() {
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
        capturing = true;
    }

    testsupport::HttpPeer peer;
    std::atomic<int> served{0};
    int failures = 0;
    int slowRequest = 0;
    int opened = 0;
    std::vector<std::string> logs;
    host::LogSink oldSink;
    // Tells TearDown whether a sink was replaced at all; oldSink alone cannot, as it is just as
    // empty when nothing was captured.
    bool capturing = false;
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
    // Waits for the requests to drain instead of for answered(2): an answer after the first 200
    // does not raise the counter, so that wait could not succeed.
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

TEST_F(Probe, EveryFailedAnswerLogsThePageAndTheGiveUpSaysTheServerCannotBeReachedWhileProbingGoesOn) {
    captureLogs();
    const int giveUp = SceneStart::kGiveUpAnswers;
    failures = giveUp + 1; // the answer after the give-up fails too, the one after it is 200
    start();
    // Handles answers 1 to giveUp - 1. The step at the end of each round sends the next probe, so
    // probe number giveUp is already under way when the loop ends.
    for (int n = 1; n < giveUp; ++n) {
        ASSERT_TRUE(answered(n)) << n;
        EXPECT_EQ(notice(), "(none)") << "answer " << n << " is before the give-up";
        stepSeconds(1);
    }
    ASSERT_TRUE(answered(giveUp));
    const std::string server = "127.0.0.1:" + std::to_string(peer.port());
    EXPECT_EQ(notice(), "无法连接服务器(" + server + "),请检查网络或服务器地址");
    EXPECT_EQ(label(), "网络连接失败,正在重新请求(" + std::to_string(giveUp) + ")code:503")
        << "the counting label stays";

    // Probing goes on: one more failure (no second give-up), then the server answers.
    stepSeconds(1);
    ASSERT_TRUE(answered(giveUp + 1));
    EXPECT_EQ(opened, 0);
    stepSeconds(1);
    ASSERT_TRUE(answered(giveUp + 2));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(notice(), "(none)") << "hidden once the server answered";

    const auto failed = logsWith(peer.url("/probe") + " status 503");
    ASSERT_EQ(failed.size(), size_t(giveUp + 1)) << "one line per failed answer, with the page and status";
    // The space after the 1 matters: without it the text would also match the line of answer 10 or
    // 12.
    EXPECT_NE(failed.front().find("probe answer 1 "), std::string::npos) << failed.front();
    EXPECT_EQ(logsWith("probe: gave up").size(), 1u);
    EXPECT_EQ(logsWith("status 200").size(), 0u) << "the good answer is logged without a failure";
}

TEST_F(Probe, AProbeToAClosedPortLogsStatusZeroWithTheTransportError) {
    captureLogs();
    // Nobody listens on this port, so no HTTP status can arrive and the scene reports 0. The
    // address replaces the peer's from SetUp and must be set before start().
    const std::string url = "http://127.0.0.1:" + std::to_string(testsupport::GamePeer::unusedPort()) + "/api/versions";
    buildSwitches.PROBE_URL = url;
    start();
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(label(), "网络连接失败,正在重新请求(1)code:0");
    const auto failed = logsWith(url + " status 0 (");
    ASSERT_EQ(failed.size(), 1u) << "the page, status 0 and the transport's reason";
    EXPECT_EQ(opened, 0);
}

} // namespace scene_start_test

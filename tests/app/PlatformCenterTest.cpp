/*
 * Drives a login from the host's "onLoginZk" message through an HTTP round trip to the login
 * callback, and checks the announcement text parser beside it. The fixture points the message at a
 * local peer and collects the token seen at each callback. The tests pump HTTP and step the clock
 * by hand, then look at the two written files, the toasts, the wait flag and the request count.
 * Retries hang on the ten-second wait, so the order of pumping and stepping decides which attempt
 * an answer belongs to.
 */
#include "BridgeTestUtil.h"

#include "app/PlatformCenter.h"
#include "app/zuvek/game.h"
#include "host/Log.h"
#include "support/HttpPeer.h"

#include <atomic>
#include <fstream>
#include <sstream>

namespace platform_center_test {

using nlohmann::json;
using testsupport::HttpPeer;

TEST(AnncFileTest, SectionsAndLines) {
    auto s = parseAnncText("H|||###A<br>x<br>y<br>###B");
    ASSERT_TRUE(s);
    // Lines are keyed by their position as text, counted from "1", beside "title"; a section
    // without lines has its title alone. Both sides are parsed first, so key order and spacing do
    // not matter.
    EXPECT_EQ(json::parse(encodeAnncFile(*s)), json::parse(R"([{"title":"A","1":"x","2":"y"},{"title":"B"}])"));
    // Content ends at the next "|".
    s = parseAnncText("H|||###A<br>x|<br>y");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->size(), 1u);
    EXPECT_EQ((*s)[0].lines, std::vector<std::string>{"x"});
    // Lines before the first section and empty lines vanish.
    s = parseAnncText("H|||pre<br><br>###<br>a<br><br>b");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->size(), 1u);
    EXPECT_EQ((*s)[0].title, "");
    EXPECT_EQ((*s)[0].lines, (std::vector<std::string>{"a", "b"}));
    // Content without any "###" is still valid and gives an empty list, unlike the texts below,
    // which give no value at all.
    EXPECT_EQ(encodeAnncFile(*parseAnncText("H|||no sections")), "[]");
    // The head, the three bars and the content are all required. "H||||x" fails because the
    // content ends at the next bar, which here comes before its first character.
    for (const char* bad : {"|||###A", "no separator", "H||###A", "H|||", "H||||x", ""})
        EXPECT_FALSE(parseAnncText(bad)) << bad;
}

class AccountCentreTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // The attempt series is static state, so one left by an earlier test would count here.
        PlatformCenter::reset();
        installBridge(PlatformKind::Android);
        // The token is read inside the callback, so the list shows which key was already in place
        // when the login was reported.
        PlatformTool::setSDKLoginCallBack([this] { logins.push_back(PlatformTool::getToken()); });
        game::accountId.clear();
    }
    void TearDown() override {
        // Route handlers may refer to locals of the test body, which are gone by now, so the peer
        // stops before anything else is taken down.
        peer.stop();
        BridgeTest::TearDown();
    }
    // The body is read at the time of the call, so a test may change it first.
    void login() { platform_listener("onLoginZk|" + body + "|" + peer.url("/login")); }
    // A file that cannot be opened reads as "<missing>", which keeps an absent file apart from an
    // empty one.
    std::string file(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return in ? ss.str() : std::string("<missing>");
    }
    // The code is the text "0" here and the number 0 in the test without a key; both count as
    // success. The numeric account id ends up as the text "42".
    static std::string answer(const std::string& key) {
        return R"({"code":"0","data":{"anncInfo":{"annc":"H|||###A<br>x<br>y<br>###B"},)"
               R"("serverInfo":{"servers":[{"id":3,"serverId":12,"name":"\u4e00\u533a","socket":"h:1"}]},)"
               R"("player":{"accountId":42,"loginKey":")" +
               key + R"("}}})";
    }

    HttpPeer peer;
    std::string body = R"({"user":"u","sign":"s"})";
    std::vector<std::string> logins;
};

TEST_F(AccountCentreTest, SuccessWritesBothFilesThenLogsIn) {
    peer.route("POST", "/login", {200, answer("KEY1")});
    login();
    // The flag is up as soon as the message is handled, before any HTTP is pumped.
    EXPECT_TRUE(PlatformTool::isWaiting);
    ASSERT_TRUE(pollHttpUntil([&] { return !logins.empty(); }));
    auto req = peer.requests().at(0);
    EXPECT_EQ(req.body, body) << "sent unchanged";
    EXPECT_EQ(req.header("content-type"), "application/json");
    EXPECT_EQ(logins, std::vector<std::string>{"KEY1"});
    EXPECT_EQ(game::accountId, "42");
    EXPECT_FALSE(PlatformTool::isWaiting);
    EXPECT_EQ(json::parse(file("annc.json")), json::parse(R"([{"title":"A","1":"x","2":"y"},{"title":"B"}])"));
    // Only the servers array is written, not the object around it, and its escapes are decoded.
    EXPECT_EQ(json::parse(file("serverList.json")),
              json::parse(R"([{"id":3,"serverId":12,"name":"一区","socket":"h:1"}])"));
    // Thirty seconds cover almost three wait periods, so a retry timer left running would send
    // again.
    stepSeconds(30);
    EXPECT_EQ(peer.requestCount(), 1u) << "no retry after success";
}

TEST_F(AccountCentreTest, LateAnswerAfterARetryIsDropped) {
    std::atomic<int> n{0};
    peer.route("POST", "/login", [&](const HttpPeer::Request&) {
        HttpPeer::Response r{200, answer(n++ == 0 ? "OLD" : "NEW")};
        // Only the first answer is slow: it must still be under way when the second attempt is
        // answered.
        if (r.body.find("OLD") != std::string::npos)
            r.delay = std::chrono::milliseconds(600);
        return r;
    });
    login();
    // The first request has to reach the peer before the clock moves, or the retry could take the
    // slow "OLD" answer instead.
    ASSERT_TRUE(pollHttpUntil([&] { return peer.requestCount() >= 1; }));
    stepSeconds(10.1); // the wait time-out: a second attempt
    EXPECT_EQ(PlatformCenter::attemptsInSeries(), 2);
    ASSERT_TRUE(pollHttpUntil([&] { return !logins.empty(); }));
    EXPECT_EQ(logins, std::vector<std::string>{"NEW"});
    // The first answer still arrives, and is dropped.
    ASSERT_TRUE(pollHttpUntil([&] { return host::Http::getInstance().pendingCount() == 0; }));
    EXPECT_EQ(logins, std::vector<std::string>{"NEW"});
    EXPECT_EQ(peer.requestCount(), 2u);
}

TEST_F(AccountCentreTest, RetriesAreBoundedThenANoticeShows) {
    peer.route("POST", "/login", {500, "oops"});
    login();
    // Three rounds more than the limit are run, so an attempt beyond it would show in the request
    // count.
    for (int i = 0; i < PlatformCenter::kMaxAttempts + 3; ++i) {
        ASSERT_TRUE(pollHttpUntil([&] { return host::Http::getInstance().pendingCount() == 0; }));
        stepSeconds(10.1);
    }
    EXPECT_EQ(peer.requestCount(), size_t(PlatformCenter::kMaxAttempts));
    EXPECT_EQ(hostLog.toasts, std::vector<std::string>{PlatformCenter::kLoginGiveUpText});
    EXPECT_FALSE(PlatformTool::isWaiting);
    EXPECT_TRUE(logins.empty());
    // The host asking again starts a fresh series.
    login();
    ASSERT_TRUE(pollHttpUntil([&] { return peer.requestCount() >= PlatformCenter::kMaxAttempts + 1; }));
}

TEST_F(AccountCentreTest, WrongPasswordShowsTheMessageOnceWithoutRetry) {
    peer.route("POST", "/login", {200, R"({"code":101,"message":"密码错误"})"});
    login();
    ASSERT_TRUE(pollHttpUntil([&] { return !hostLog.toasts.empty(); }));
    // Long enough for two further attempts if the refusal were treated like a failed request.
    stepSeconds(25);
    EXPECT_EQ(hostLog.toasts, std::vector<std::string>{"密码错误"});
    EXPECT_EQ(peer.requestCount(), 1u);
    EXPECT_TRUE(logins.empty());
}

TEST_F(AccountCentreTest, SuccessWithoutLoginKeyIsAFailureWithANotice) {
    peer.route("POST", "/login", {200, R"({"code":0,"data":{"serverInfo":{"servers":[]}}})"});
    login();
    ASSERT_TRUE(pollHttpUntil([&] { return !hostLog.toasts.empty(); }));
    EXPECT_EQ(hostLog.toasts, std::vector<std::string>{PlatformCenter::kLoginNoKeyText});
    // The parts of an answer are stored independently: the empty server list is written although
    // the login fails, and without announcement data no announcement file appears.
    EXPECT_EQ(file("serverList.json"), "[]");
    EXPECT_EQ(file("annc.json"), "<missing>");
    EXPECT_TRUE(logins.empty());
    EXPECT_FALSE(PlatformTool::isWaiting);
    stepSeconds(25);
    EXPECT_EQ(peer.requestCount(), 1u);
}

TEST_F(AccountCentreTest, UnusableAnswersWaitForTheRetry) {
    std::atomic<int> n{0};
    peer.route("POST", "/login", [&](const HttpPeer::Request&) {
        switch (n++) {
        case 0:
            return HttpPeer::Response{200, "<html>busy</html>"};
        case 1:
            return HttpPeer::Response{200, R"({"code":7})"};
        default:
            return HttpPeer::Response{200, answer("K3")};
        }
    });
    login();
    // The first two rounds end in an unusable answer and step past the wait to cause the next
    // attempt; the third finds the login and leaves the clock alone.
    for (int i = 0; i < 3 && logins.empty(); ++i) {
        ASSERT_TRUE(pollHttpUntil([&] { return host::Http::getInstance().pendingCount() == 0; }));
        if (logins.empty())
            stepSeconds(10.1);
    }
    ASSERT_TRUE(pollHttpUntil([&] { return !logins.empty(); }));
    EXPECT_EQ(logins, std::vector<std::string>{"K3"});
    EXPECT_EQ(peer.requestCount(), 3u);
}

TEST_F(AccountCentreTest, LoginBodyAndKeyAreNeverLogged) {
    peer.route("POST", "/login", {200, answer("SECRETKEY")});
    // Both the body and the key contain "SECRET", so one search finds either.
    body = R"({"user":"u","sign":"SECRETBODY"})";
    std::vector<std::string> lines;
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    login();
    bool done = pollHttpUntil([&] { return !logins.empty(); });
    // The sink writes to a local list, so the old one goes back before an assertion can leave the
    // test.
    host::setLogSink(old);
    ASSERT_TRUE(done);
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("SECRET"), std::string::npos) << l;
    }
}

} // namespace platform_center_test

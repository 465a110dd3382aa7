// The server login manager: admission by status, the verification address and answers, the
// authentication results, and the flow of a choice over real HTTP and a real (refused) socket on
// the virtual clock, including an answer that arrives for an earlier choice.
#include "app/zuvek/manager/ManagerLogin.h"
#include "BridgeTestUtil.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/game.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "host/Clock.h"
#include "support/HttpPeer.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace manager_login_test {

using nlohmann::json;

// The status arrives as raw JSON, so the table mixes types: the text "3" and the number 4.0 count
// as whole numbers and are admitted, while 1.5, null and "open" get the same general text as the
// unlisted 5.
TEST(ManagerLoginRules, StatusesAdmitOneToFourAndTheRestAreRefusedWithAText) {
    struct Case {
        json status;
        bool admitted;
        // Null appears both for admitted rows and for the general refusal, so the code alone does
        // not tell success from failure.
        json code;
        std::string text;
    };
    const Case cases[] = {
        {1, true, nullptr, ""},
        {2, true, nullptr, ""},
        {"3", true, nullptr, ""},
        {4.0, true, nullptr, ""},
        {0, false, -1, "服务器维护中，请稍后再试！"},
        {"0", false, -1, "服务器维护中，请稍后再试！"},
        {6, false, -2, "尚未到开区时间,请留意开区公告信息！"},
        {5, false, nullptr, managerlogin::kUnknownStatusText},
        {nullptr, false, nullptr, managerlogin::kUnknownStatusText},
        {"open", false, nullptr, managerlogin::kUnknownStatusText},
        {1.5, false, nullptr, managerlogin::kUnknownStatusText},
    };
    for (const Case& c : cases) {
        auto a = managerlogin::admitStatus(c.status);
        EXPECT_EQ(a.admitted, c.admitted) << c.status;
        EXPECT_EQ(a.code, c.code) << c.status;
        EXPECT_EQ(a.text, c.text) << c.status;
    }
}

// The HTTP status is judged before the body: the 500 row carries a body that would succeed and
// still gives -99, and status 0 with an empty body gives -99 rather than the -100 of an empty 200
// reply.
TEST(ManagerLoginRules, VerificationRepliesOnlyTheText1Succeeds) {
    struct Case {
        long status;
        std::string body;
        bool ok;
        json code;
        std::string text;
    };
    // Codes are compared as JSON, so their type counts. The text "-15" comes back as the number
    // -15 with its own message, the text "7" comes back unchanged as text, and a body that is no
    // object, lacks the field or does not parse gives null.
    const Case cases[] = {
        {200, R"({"error_code":"1","username":"u1","ticket":"T-9"})", true, nullptr, ""},
        {200, R"({"error_code":1,"username":"u1","ticket":"T-9"})", false, 1, "登录验证失败"},
        {200, R"({"error_code":"-15"})", false, -15, "没有进入改区服的权限,请联系我们添加白名单"},
        {200, R"({"error_code":"7"})", false, "7", "登录验证失败"},
        {200, R"({"ticket":"x"})", false, nullptr, "登录验证失败"},
        {200, R"(["1"])", false, nullptr, "登录验证失败"},
        {200, "not json", false, nullptr, "登录验证失败"},
        {200, "", false, -100, "服务器无响应"},
        {500, R"({"error_code":"1"})", false, -99, "连接失败"},
        {0, "", false, -99, "连接失败"},
    };
    for (const Case& c : cases) {
        auto v = managerlogin::readVerification(c.status, c.body);
        EXPECT_EQ(v.ok, c.ok) << c.body;
        EXPECT_EQ(v.code, c.code) << c.body;
        EXPECT_EQ(v.text, c.text) << c.body;
    }
    auto good = managerlogin::readVerification(200, R"({"error_code":"1","username":"\u52c7","ticket":"T-9"})");
    EXPECT_EQ(good.username, "勇");
    EXPECT_EQ(good.ticket, "T-9");
}

TEST(ManagerLoginRules, AuthenticationResultTexts) {
    struct Case {
        json result;
        bool ok;
        json code;
        std::string text;
    };
    // Only 100 succeeds here. The unlisted 106 borrows the text of 101 but keeps its own code,
    // whereas a result that is text instead of a number gives that same message with a null code.
    const Case cases[] = {
        {100, true, nullptr, ""},
        {101, false, 101, "验证失败 系统错误"},
        {102, false, 102, "验证失败 会话编号错误"},
        {103, false, 103, "验证失败 请求信息错误"},
        {104, false, 104, "验证失败 认证类型错误"},
        {105, false, 105, "验证失败 会话过期"},
        {1, false, 1, "TICKET验证错误"},
        {106, false, 106, "验证失败 系统错误"},
        {"guest-17", false, nullptr, "验证失败 系统错误"},
    };
    for (const Case& c : cases) {
        auto a = managerlogin::readAuthResult(c.result);
        EXPECT_EQ(a.ok, c.ok) << c.result;
        EXPECT_EQ(a.code, c.code) << c.result;
        EXPECT_EQ(a.text, c.text) << c.result;
    }
}

// Encoding keeps a value from opening a new parameter: "a b&c=d" must arrive as one value. The
// test address sends the account both as sign and as uname.
TEST(ManagerLoginRules, AddressesPercentEncodeEveryValueAndSocketsSplitAtColons) {
    EXPECT_EQ(managerlogin::testVerifyUrl("http://h:1/app/qmlogin.php", "t1"),
              "http://h:1/app/qmlogin.php?sign=t1&uname=t1&ip=127.0.0.1&platformid=0&deviceId=0");
    EXPECT_EQ(managerlogin::testVerifyUrl("http://h/q", "a b&c=d"),
              "http://h/q?sign=a+b%26c%3Dd&uname=a+b%26c%3Dd&ip=127.0.0.1&platformid=0&deviceId=0");
    // Without the %23 the rest of the address after # would be a fragment and would never reach
    // the server.
    EXPECT_EQ(managerlogin::centreVerifyUrl("http://c/", "k&y#1", "100", 7, "dev/1"),
              "http://c/notifyLogin?loginKey=k%26y%231&serverId=100&platformid=7&deviceId=dev%2F1");
    using P = std::pair<std::string, std::string>;
    // Only the first two pieces count, so "h:1:2" yields port 1, and a missing piece is an empty
    // string, not an error.
    EXPECT_EQ(managerlogin::splitSocket("h:11001"), P("h", "11001"));
    EXPECT_EQ(managerlogin::splitSocket("h:1:2"), P("h", "1"));
    EXPECT_EQ(managerlogin::splitSocket("h"), P("h", ""));
    EXPECT_EQ(managerlogin::splitSocket(":5"), P("", "5"));
}

// Runs a ManagerLogin against a local HTTP peer and collects what its callbacks report. The
// client, session and core are shared by the whole process, so they are reset before and after
// each test.
class ManagerLoginFlow : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        core::resetAll();
        core::bindHost();
        NetClient.reload();
        game::resetSession();
        // With this switch on, the verification address comes from the entry's loginCallback,
        // which lets the tests point it at the peer.
        buildSwitches.IS_TEST_MOD = true;
    }
    void TearDown() override {
        // The connection is closed before the client is reloaded, so that none lasts into the next
        // test.
        NetClient.disconnect();
        NetClient.reload();
        game::resetSession();
        core::resetAll();
        BridgeTest::TearDown();
    }
    void writeServers(const json& list) {
        // The temporary stream closes at the end of the statement, so the whole list is on disk
        // when the manager is made.
        std::ofstream(host::FileUtils::getInstance().getWritablePath() + "serverList.json") << list.dump();
    }
    // The id differs from serverId on purpose (server 6 has id 106), so confusing the two would
    // show in the LastServerId check.
    json entry(int serverId, const std::string& socket, const std::string& callback, json status = 1) {
        return {{"serverId", serverId},
                {"id", 100 + serverId},
                {"name", "S" + std::to_string(serverId)},
                {"zonId", "z"},
                {"status", status},
                {"socket", socket},
                {"loginCallback", callback}};
    }
    std::shared_ptr<ManagerLogin> make() {
        auto m = ManagerLogin::create();
        return m;
    }
    // The callbacks capture the fixture and append to its members, so the outcomes of several
    // choices stay in order and can be counted.
    void choose(ManagerLogin& m, int serverId) {
        m.selectServer(
            serverId,
            [this](const json& code, const std::string& text) {
                errors.push_back({code, text});
            },
            [this](int, const std::string& text) { progress.push_back(text); }, [this] { ++successes; });
    }
    // Each try steps the director by one frame before asking pred, so work that waits for a frame
    // moves on while HTTP is polled.
    template <class P> bool frameUntil(P pred) {
        return pollHttpUntil([&] {
            host::Director::getInstance().step(1.0 / 60);
            return pred();
        });
    }

    std::vector<std::pair<json, std::string>> errors;
    std::vector<std::string> progress;
    int successes = 0;
    testsupport::HttpPeer peer;
};

TEST_F(ManagerLoginFlow, RefusedChoicesReportAndStoreNothingAndASocketWithoutPortFailsAfterSaving) {
    // Servers 5 and 7 fail on their status, and 99 is simply not in the list. Server 6 has the
    // default status 1 and passes admission, but its socket has no port.
    writeServers(json::array({entry(5, "h:1", "x", 5), entry(6, "nocolon", "x"), entry(7, "h:1", "x", 0)}));
    auto m = make();
    choose(*m, 5);
    choose(*m, 99);
    choose(*m, 7);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].second, managerlogin::kUnknownStatusText);
    EXPECT_EQ(errors[1], (std::pair<json, std::string>{-3, "未找到该服信息,请重新选服"}));
    EXPECT_EQ(errors[2].first, -1);
    EXPECT_TRUE(UserConfig::getConf("LastServerId").is_null()) << "a refused choice stores nothing";
    EXPECT_TRUE(game::zoneId.empty());
    EXPECT_TRUE(progress.empty());

    choose(*m, 6);
    EXPECT_EQ(progress, std::vector<std::string>{"连接服务器..."});
    // No frame is stepped in between: with an empty port the error is already there when
    // selectServer returns.
    EXPECT_EQ(errors.back(), (std::pair<json, std::string>{-1, "无法连接服务器"}));
    EXPECT_EQ(UserConfig::getConf("LastServerId"), 6) << "saved before the connection is tried";
    EXPECT_EQ(game::zoneName, "S6");
}

TEST_F(ManagerLoginFlow, ASocketThatCannotBeOpenedShowsANotice) {
    // Port 1 on the loopback: nothing listens there, the connection is refused.
    writeServers(json::array({entry(1, "127.0.0.1:1", peer.url("/v"))}));
    auto m = make();
    choose(*m, 1);
    // Unlike a missing port, a refused connection is reported later, so the test has to step
    // frames until an error appears.
    ASSERT_TRUE(frameUntil([&] { return !errors.empty(); }));
    EXPECT_TRUE(errors.back().first.is_null());
    EXPECT_EQ(errors.back().second, managerlogin::kConnectFailedText);
    EXPECT_EQ(peer.requestCount(), 0u) << "no verification without a connection";
}

TEST_F(ManagerLoginFlow, AVerificationAnswerOfAnEarlierChoiceIsDroppedSoItsTicketGoesNowhere) {
    // Server 1 answers after 300 ms and server 2 at once, so the replies come back in the opposite
    // order to the choices. Neither socket has a port, so onConnected() is called by hand to start
    // the verification.
    peer.route("GET", "/a",
               testsupport::HttpPeer::Response{
                   200, R"({"error_code":"1","username":"ua","ticket":"TA"})", {}, std::chrono::milliseconds(300)});
    peer.route("GET", "/b",
               testsupport::HttpPeer::Response{200, R"({"error_code":"1","username":"ub","ticket":"TB"})"});
    writeServers(json::array({entry(1, "nocolon", peer.url("/a")), entry(2, "nocolon", peer.url("/b"))}));
    // The & must arrive as %26 in both sign and uname. An accepted answer then replaces this key
    // with its username, which is why gameKey ends as "ub".
    game::gameKey = "acc&1";
    auto m = make();
    choose(*m, 1);
    m->onConnected(); // as after a connection to server 1
    // The first request must have reached the peer before the second choice, or there would be no
    // late answer to drop.
    ASSERT_TRUE(pollHttpUntil([&] { return peer.requestCount() >= 1; }));
    choose(*m, 2);
    m->onConnected();
    ASSERT_TRUE(frameUntil([&] { return game::gameTicket == "TB"; }));
    ASSERT_TRUE(pollHttpUntil([&] { return peer.requestCount() >= 2; }));
    // The late answer for server 1 arrives now and must change nothing.
    ASSERT_TRUE(pollHttpUntil([] { return host::Http::getInstance().pendingCount() == 0; }));
    EXPECT_EQ(game::gameTicket, "TB");
    EXPECT_EQ(game::gameKey, "ub");
    // The ticket is held in two places, and the late "TA" may overwrite neither.
    EXPECT_EQ(zuvekKuaFu.localTicket, "TB");
    auto seen = peer.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/a");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the time stamp open.
    EXPECT_EQ(seen[0].query.rfind("sign=acc%261&uname=acc%261&ip=127.0.0.1&platformid=0&deviceId=0&tempostime=", 0), 0u)
        << seen[0].query;
    EXPECT_EQ(std::count(progress.begin(), progress.end(), "验证身份..."), 1);
}

TEST_F(ManagerLoginFlow, WithoutTestModeTheAccountIsNotItsOwnSignature) {
    buildSwitches.IS_TEST_MOD = false;
    writeServers(json::array({entry(1, "nocolon", peer.url("/a"))}));
    auto m = make();
    choose(*m, 1);
    EXPECT_FALSE(m->hasUrl()) << "the desktop has no login centre: no address";
    m->onConnected();
    // The missing address is reported before onConnected() returns, with the same code and text as
    // a failed HTTP reply.
    EXPECT_EQ(errors.back(), (std::pair<json, std::string>{-99, "连接失败"}));
    EXPECT_EQ(peer.requestCount(), 0u);
}

TEST_F(ManagerLoginFlow, TheVerificationTimeStampIsTheHostWallClock) {
    peer.route("GET", "/a", testsupport::HttpPeer::Response{200, "{}", {}});
    writeServers(json::array({entry(1, "nocolon", peer.url("/a"))}));
    // The second argument is the wall time that must come back as tempostime, so it is set before
    // the request is built.
    host::Clock::useVirtual(1'000'000, 1'234'567'890);
    auto m = make();
    choose(*m, 1);
    m->onConnected();
    // The result is kept instead of asserted at once, because a failing ASSERT leaves the test and
    // the virtual clock would stay on for later ones.
    const bool asked = pollHttpUntil([&] { return peer.requestCount() >= 1; });
    host::Clock::useReal();
    ASSERT_TRUE(asked);
    const std::string query = peer.requests()[0].query;
    EXPECT_TRUE(query.ends_with("&tempostime=1234567890")) << query;
}

} // namespace manager_login_test

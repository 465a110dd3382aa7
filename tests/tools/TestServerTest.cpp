// The local test server: its HTTP answers, and a game session from authentication to the first map
// and through the play it offers, over a real loopback socket, with the client's own requests,
// readers and native core on the other side.
#include "TestServer.h"
#include "GameSession.h"
#include "HotUpdate.h"

#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/Codec.h"
#include "core/GhostManager.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "core/SocketManager.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/Log.h"
#include "support/Polling.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

namespace test_server_test {

using namespace testserver;
using testsupport::pollUntil;
namespace P = NetProtocol;

// Begins a request with its two-byte id. The array comes back by value, so the fields can be
// chained on: msg(P::cReqTurn).writeInt(6) makes a six-byte message.
core::ByteArray msg(uint16_t id) {
    core::ByteArray b;
    b.writeUShort(id);
    return b;
}

// The id lies high byte first, so the bytes 00 42 give 0x0042. There is no length check; the
// message must hold at least two bytes.
uint16_t idOf(const core::ByteArray& m) {
    return uint16_t(m.bytes()[0] << 8 | m.bytes()[1]);
}

// The body of a message after its id.
core::ByteArray fields(const core::ByteArray& m) {
    // Reads from a fresh array over the same bytes, so the message passed in keeps its own read
    // position and can be looked at again.
    core::ByteArray b(m.bytes());
    b.readUShort();
    return b;
}

// The default scenario with a short corpse time, so the play test does not wait long.
Scenario quickScenario() {
    // The play test polls up to six seconds for the corpse to go; 200 ms leaves ample room for
    // that.
    Scenario s = Scenario::defaults();
    s.corpseMs = 200;
    return s;
}

// Runs a real server against the client's global objects. SetUp points those globals at this
// fixture's members, and messages arrive while a test polls the sockets, so a test sends a
// request, polls until the answer is recorded and then looks at the client's state. TearDown has
// to take each of these bindings back, as the globals outlive the fixture.
class Server : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetAll();
        // The sink captures this fixture, so the former one is kept and put back in TearDown;
        // otherwise later log lines would be written into a destroyed vector.
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
        // Lines may be logged while the test thread reads them, so both this callback and
        // serverLogLines take the lock.
        server.setLogger([this](const std::string& l) {
            std::lock_guard lock(serverLogMu);
            serverLog.push_back(l);
        });
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, so it
        // has to cope with a setup that stopped halfway.
        ASSERT_TRUE(server.start());
        // The map file as the update delivers it, where the core looks for it.
        std::filesystem::create_directories(dir / "map");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything loads it. It is built from the server's own scenario, which makes both
        // sides agree on walls and sides.
        std::ofstream(dir / "map/m001.map", std::ios::binary) << HotUpdate::mapFile(server.scenario().map);
        host::FileUtils::getInstance().setSearchPaths({dir.path()});

        NetClient.init();
        // An earlier client run leaves its main role's pick-up bound: it would take this test's
        // drops as they fall.
        savedAutoPick = NetClient.links.doAutoPick;
        NetClient.links.doAutoPick = nullptr;
        // The client now sends through this fixture's socket manager. The pointer must be cleared
        // again before the member is destroyed.
        NetClient.setSocketManager(&sockets);
        NetClient.setNativeListenFlags();
        auto& se = core::ScriptEvents::getInstance();
        // The argument at index 1 is a std::any holding a ByteArray pointer. any_cast on an
        // address yields a pointer to that stored pointer, hence the double dereference before the
        // client parses the message.
        se.registerFunction("on_message", [](const core::Args& a) {
            auto* p = std::any_cast<core::ByteArray*>(&std::get<std::any>(a.at(1)));
            NetClient.ParseMsg(**p);
            return core::Value();
        });
        se.registerEvent(core::SCRIPTEVENT_ON_MESSAGE, "on_message");
        // The unread bytes, id included, are copied before the core gets the message, because
        // reading it moves its position. Both happen in one callback, so a wait that sees a
        // recorded message can go straight on to check what the client made of it.
        sockets.setMessageCallback([this](core::ByteArray& m) {
            received.emplace_back(std::vector<uint8_t>(m.data() + m.position(), m.data() + m.length()));
            core::NativeNetClient::getInstance().onSocketMessage(m);
        });
        sockets.setErrorCallback([this](int code) { errors.push_back(code); });
        // The events are copied into one list in order of arrival, so a test can filter them by
        // name or take the newest one after a wait.
        for (std::string_view name :
             {Notify::EVENT_AUTHENTICATE, Notify::EVENT_LOADCHAR_LIST, Notify::EVENT_CREATECHARACTOR,
              Notify::EVENT_RES_ENTER_GAME, Notify::EVENT_PUSH_PANEL_DATA})
            NetClient.proxy().addEventListener(std::string(name),
                                               [this](const NotifyEvent& e) { events.push_back(e); });
    }
    // Undoes SetUp with the connection first, so that no message reaches the callbacks while the
    // globals behind them are being reset.
    void TearDown() override {
        sockets.stopSocket();
        for (uint16_t id : NetClientObject::listenIds())
            core::NativeNetClient::getInstance().setNetMsgListen(id, false);
        core::NativeNetClient::getInstance().setMessageIds({});
        // The manager is a member of this fixture; a pointer left in the global client would
        // dangle once the test object is gone.
        NetClient.setSocketManager(nullptr);
        NetClient.init();
        NetClient.links.doAutoPick = savedAutoPick;
        core::resetAll();
        host::FileUtils::getInstance().reset();
        host::setLogSink(oldSink);
        server.stop();
    }

    // Sends one request and drives the client by hand until the answer comes, which makes the call
    // synchronous for the test. A non-empty body turns it into a POST; otherwise it stays a plain
    // request for the URL.
    host::HttpResponse get(const std::string& path, const std::string& postBody = {}) {
        host::HttpRequest req;
        req.url = server.httpUrl(path);
        if (!postBody.empty()) {
            req.method = host::HttpRequest::Method::Post;
            req.body = postBody;
        }
        std::optional<host::HttpResponse> got;
        http.send(req, [&](const host::HttpResponse& r) { got = r; });
        // A steady clock is not moved by changes to the system time, so the limit is five real
        // seconds.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!got && std::chrono::steady_clock::now() < end) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // An unanswered request gives a default response, so the test goes on to its own checks
        // instead of hanging.
        return got.value_or(host::HttpResponse{});
    }
    // Parsing runs with exceptions off: a body that is not JSON gives a discarded value instead of
    // throwing.
    nlohmann::json getJson(const std::string& path, const std::string& postBody = {}) {
        auto r = get(path, postBody);
        return nlohmann::json::parse(r.body, nullptr, false);
    }
    // Logs in through the server entry's callback, where sign and uname have to name the same
    // account: sign=t1 with uname=t2 is refused with code 2. A reply without a ticket gives an
    // empty string.
    std::string ticketFor(const std::string& account) {
        auto j = getJson("/app/qmlogin.php?sign=" + account + "&uname=" + account +
                         "&ip=127.0.0.1&platformid=0&deviceId=0&tempostime=1");
        return j.value("ticket", "");
    }
    // The optional separates "no result yet" from "failed": the wait ends as soon as the callback
    // has run, and its value decides. If the wait times out, the short circuit keeps the empty
    // optional from being read.
    bool connect() {
        std::optional<bool> ok;
        sockets.startSocketAsync("127.0.0.1", server.gamePort(), [&](bool r) { ok = r; });
        return pollUntil(sockets, [&] { return ok.has_value(); }) && *ok;
    }
    // Counts from the start of the test, as the record is not cleared between steps.
    size_t countOf(uint16_t id) const {
        return size_t(std::count_if(received.begin(), received.end(), [id](auto& m) { return idOf(m) == id; }));
    }
    // The count is a running total, not a number of new messages: the answer to a second walk
    // needs waitFor(P::cResWalk, 2), while a count of 1 would be met at once by the first.
    bool waitFor(uint16_t id, size_t count = 1) {
        return pollUntil(sockets, [&] { return countOf(id) >= count; });
    }
    // The fields of the last message of an id.
    core::ByteArray last(uint16_t id) const {
        // Searches from the newest message backwards. With no match the result is an empty array,
        // so wait for the id before reading fields from it.
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (idOf(*it) == id)
                return fields(*it);
        return core::ByteArray();
    }
    // Writes a ready-made message into the send buffer, past the client's own request methods.
    // That lets a test send what those would not, such as a request cut short or an unknown id.
    void send(core::ByteArray m) {
        core::ByteArray& out = sockets.getSendByteArray();
        out.writeBytes(m.data(), m.length());
        sockets.sendPacket();
    }
    // Authenticated as t1 and in the game with the listed character.
    void enterGame() {
        // The ASSERT macros return without a value, so this helper has to be void, and a failure
        // in it leaves the helper but not the calling test.
        ASSERT_TRUE(connect());
        NetClient.Authenticate(101, ticketFor("t1"), 0);
        ASSERT_TRUE(waitFor(P::cResAuthenticate));
        NetClient.EnterGame("s1.老兵", "seed-t1-1");
        // The welcome push follows the configuration and the map, so once it is here the character
        // and its surroundings can be checked without further waiting.
        ASSERT_TRUE(waitFor(P::cNotifyPushScriptTable));
    }
    // Returns a copy made under the lock, which the caller can search without holding it.
    std::vector<std::string> serverLogLines() {
        std::lock_guard lock(serverLogMu);
        return serverLog;
    }

    // Members are destroyed in reverse order, so serverLog and its mutex go before the server
    // does. The logger writes to them, which is why TearDown stops the server explicitly.
    TestServer server{quickScenario()};
    testsupport::TempDir dir;
    host::Http http;
    core::SocketManager sockets;
    core::NativeNetClient& nc = core::NativeNetClient::getInstance();
    host::LogSink oldSink;
    decltype(NetClientLinks::doAutoPick) savedAutoPick;
    std::vector<std::string> logs;
    std::mutex serverLogMu;
    std::vector<std::string> serverLog;
    // Whole messages with their id in front, in order of arrival; idOf and fields take them apart.
    std::vector<core::ByteArray> received;
    std::vector<int> errors;
    std::vector<NotifyEvent> events;
};

// Uses HTTP alone, without a game connection. Two reply forms are checked: the account centre and
// the platform answer with a numeric code, the ticket and rename calls with error_code as a
// string.
TEST_F(Server, TheLoginPlatformAndAccountCentreAnswer) {
    // The account centre's login carries the login key, the server list and the announcement.
    auto login = getJson("/onLoginZk", R"({"account":"t1","password":"123456"})");
    ASSERT_EQ(login.value("code", -1), 0) << login.dump();
    EXPECT_EQ(login["data"]["player"]["loginKey"], "key-t1");
    EXPECT_EQ(login["data"]["player"]["accountId"], 10001);
    const auto& servers = login["data"]["serverInfo"]["servers"];
    ASSERT_EQ(servers.size(), 3u);
    EXPECT_EQ(servers[0]["socket"], "127.0.0.1:" + std::to_string(server.gamePort()));
    EXPECT_EQ(servers[0]["loginCallback"], server.httpUrl("/app/qmlogin.php"));
    EXPECT_EQ(servers[0]["status"], 1);
    EXPECT_EQ(servers[1]["status"], 0);
    EXPECT_EQ(servers[2]["status"], 6);
    const std::string annc = login["data"]["anncInfo"]["annc"];
    EXPECT_NE(annc.find("|||###【测试公告】<br>"), std::string::npos) << annc;
    EXPECT_EQ(getJson("/onLoginZk", R"({"account":"t1","password":"wrong"})").value("code", -1), 101);
    EXPECT_EQ(getJson("/onLoginZk", "not json").value("code", -1), 101);
    // A hundred thousand unclosed brackets must be answered like any other malformed body. A
    // parser that recursed once per bracket could run out of stack here and take the server down.
    EXPECT_EQ(getJson("/onLoginZk", std::string(100000, '[')).value("code", -1), 101);

    // Verification: the login key on phones, the server entry's callback in test mode.
    auto verified = getJson("/notifyLogin?loginKey=key-t1&serverId=100&platformid=1&deviceId=d&tempostime=5");
    EXPECT_EQ(verified["error_code"], "1");
    EXPECT_EQ(verified["username"], "t1");
    EXPECT_EQ(verified["ticket"].get<std::string>().size(), 32u);
    // Redeeming at the realm directly shows that the ticket sent over HTTP is known to the same
    // store the game sessions are given.
    EXPECT_EQ(server.realm().redeem(verified["ticket"]), "t1");
    struct Case {
        std::string path, code;
    };
    // The same account faults must give the same code on both routes: an unknown one 7 and a
    // blocked one -15. An unknown server id gives 3, and a sign that does not match the name gives
    // 2.
    const Case refusals[] = {
        {"/notifyLogin?loginKey=nobody&serverId=100", "7"}, {"/notifyLogin?loginKey=key-blocked&serverId=100", "-15"},
        {"/notifyLogin?loginKey=key-t1&serverId=555", "3"}, {"/app/qmlogin.php?sign=t1&uname=t2", "2"},
        {"/app/qmlogin.php?sign=ghost&uname=ghost", "7"},   {"/app/qmlogin.php?sign=blocked&uname=blocked", "-15"},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(getJson(c.path)["error_code"], c.code) << c.path;
    // Each verification hands out a new ticket.
    EXPECT_NE(ticketFor("t1"), ticketFor("t1"));

    // Registration, then the platform's game login with the new account.
    EXPECT_EQ(getJson("/playerRegister?account=new%5Fone&password=pw&dist=0").value("code", -1), 0);
    // The account was registered just before as new%5Fone. That the plain spelling is now taken
    // proves %5F was decoded to an underscore before the name was stored.
    EXPECT_EQ(getJson("/playerRegister?account=new_one&password=pw&dist=0").value("code", -1), 101);
    // %77 is the letter w, so this is the password pw given at registration; it succeeds only if
    // the query values are decoded.
    auto fresh = getJson("/api/login?account=new_one&password=p%77");
    ASSERT_EQ(fresh.value("code", -1), 0);
    EXPECT_FALSE(fresh["data"]["player"]["loginKey"].get<std::string>().empty());
    EXPECT_EQ(getJson("/api/login?account=new_one&password=no").value("code", -1), 101);
    // A name of broken UTF-8 is answered with a replacement character, not a failure.
    EXPECT_EQ(getJson("/playerRegister?account=%FF&password=pw").value("code", -1), 0);
    auto broken = getJson("/app/qmlogin.php?sign=%FF&uname=%FF");
    EXPECT_EQ(broken["error_code"], "1");
    // The byte FF cannot occur in UTF-8, and the JSON library throws by default when asked to
    // write such a string. The three bytes expected here are U+FFFD, the replacement character.
    EXPECT_EQ(broken["username"], "\xEF\xBF\xBD");

    EXPECT_EQ(getJson("/api/versions")["data"]["latest"], "2");
    EXPECT_EQ(getJson("/api/serverList")["data"]["servers"].size(), 3u);
    EXPECT_EQ(getJson("/api/kuafuServerList")["data"]["servers"][0]["name"], "跨服战场");
    EXPECT_EQ(getJson("/app/rename.php?uname=t1&oldname=s1.老兵&newname=s1.新兵")["error_code"], "1");
    // Looks past the reply at the realm, so a rename that was merely acknowledged would fail here.
    EXPECT_EQ(server.realm().characters("t1").front().name, "s1.新兵");
    EXPECT_EQ(getJson("/app/rename.php?uname=t1&oldname=gone&newname=x")["error_code"], "0");
    EXPECT_EQ(get("/nothing/here").status, 404);
}

TEST_F(Server, TheHotUpdateServesAGeneratedVersionWithDigests) {
    auto list = get("/update/version.hud");
    ASSERT_EQ(list.status, 200);
    EXPECT_EQ(list.body, "1|2");
    auto version = nlohmann::json::parse(get("/update/2/version.manifest").body);
    EXPECT_EQ(version["version"], "2");
    // The package address ends in a slash because the asset paths are appended to it as they
    // stand, as the loop below does with its own requests.
    EXPECT_EQ(version["packageUrl"], server.httpUrl("/update/2/"));
    auto project = nlohmann::json::parse(get("/update/2/project.manifest").body);
    ASSERT_TRUE(project["assets"].contains("res/testserver/hello.txt"));
    ASSERT_TRUE(project["assets"].contains("res/map/m001.map"));
    // Goes through whatever the manifest lists, so a file added to the update is checked as well.
    for (auto& [path, asset] : project["assets"].items()) {
        auto file = get("/update/2/" + path);
        ASSERT_EQ(file.status, 200) << path;
        // Files above the threshold come as zlib streams; the digest is of the file as installed.
        const bool compressed = asset.value("compressed", false);
        EXPECT_EQ(compressed, asset["size"].get<size_t>() > HotUpdate::kCompressAbove) << path;
        // The manifest's size is that of the installed file, not of the transfer, so it serves as
        // the size argument for inflating and is compared with the result afterwards. A stream
        // that cannot be inflated leaves the optional empty.
        auto bytes = compressed ? core::codec::inflateZlib(reinterpret_cast<const uint8_t*>(file.body.data()),
                                                           file.body.size(), asset["size"].get<size_t>())
                                : std::optional<std::string>(file.body);
        ASSERT_TRUE(bytes) << path;
        EXPECT_EQ(core::codec::md5Hex(*bytes), asset["md5"]) << path;
        EXPECT_EQ(bytes->size(), asset["size"].get<size_t>()) << path;
    }
    // Version 1 holds only the map; nothing outside the update is served.
    EXPECT_FALSE(
        nlohmann::json::parse(get("/update/1/project.manifest").body)["assets"].contains("res/testserver/hello.txt"));
    // The file exists in version 2, so a 404 under version 1 shows that the versions are kept
    // apart.
    EXPECT_EQ(get("/update/1/res/testserver/hello.txt").status, 404);
}

// Follows one connection through login, character list and entry, using the client's own request
// methods and readers. The steps build on each other: the counts passed to waitFor include the
// answers of earlier steps.
TEST_F(Server, AGameSessionFromAuthenticationToTheFirstMap) {
    ASSERT_TRUE(connect());
    // A ticket that was never handed out is refused; the session stays open.
    NetClient.Authenticate(101, "forged", 0);
    ASSERT_TRUE(waitFor(P::cResAuthenticate));
    EXPECT_EQ(last(P::cResAuthenticate).readInt(), 1);
    // Nothing is played before authentication.
    NetClient.ListCharacter();
    // The list request before this one travels on the same connection. Requests are handled in
    // order, so once this second login is answered, a reply to the list would already be here, and
    // the count of 0 below proves it was dropped.
    NetClient.Authenticate(101, ticketFor("t1"), 0);
    ASSERT_TRUE(waitFor(P::cResAuthenticate, 2));
    EXPECT_EQ(last(P::cResAuthenticate).readInt(), 100);
    EXPECT_EQ(countOf(P::cResListCharacter), 0u);

    NetClient.ListCharacter();
    ASSERT_TRUE(waitFor(P::cResListCharacter));
    ASSERT_EQ(NetClient._netChars.size(), 1u);
    EXPECT_EQ(NetClient._netChars[0].mName, "s1.老兵");
    EXPECT_EQ(NetClient._netChars[0].mLevel, 10);
    EXPECT_EQ(NetClient._netChars[0].mSeedName, "seed-t1-1");

    // Create (a taken name is refused), delete, and the list follows.
    NetClient.CreateCharacter("新人", 100, 200, 1, std::nullopt);
    NetClient.CreateCharacter("新人", 100, 200, 1, std::nullopt);
    // Both creations were sent without waiting in between; two answers have to be in before the
    // results can be compared.
    ASSERT_TRUE(waitFor(P::cResCreateCharacter, 2));
    std::vector<int> results;
    for (auto& e : events)
        if (e.name == Notify::EVENT_CREATECHARACTOR)
            results.push_back(e.fields["result"].get<int>());
    // The answers keep the order of the requests: 100 for the created character, then 103 for the
    // name it had just taken.
    EXPECT_EQ(results, (std::vector<int>{100, 103}));
    const auto made = server.realm().characters("t1");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[1].name.ends_with(".新人")) << made[1].name; // the client puts the zone before the name
    EXPECT_EQ(made[1].job, 100);
    // Deletion needs the full stored name. The realm's copy is used because the client added a
    // zone prefix to the name typed in.
    NetClient.DeleteCharacter(made[1].name);
    ASSERT_TRUE(waitFor(P::cResListCharacter, 2)); // the client lists again after a deletion
    EXPECT_EQ(NetClient._netChars.size(), 1u);

    // Entering the game: the answer, the configuration, and the first map in the core.
    NetClient.EnterGame("s1.老兵", "seed-t1-1");
    ASSERT_TRUE(waitFor(P::cNotifyPushScriptTable));
    EXPECT_EQ(last(P::cResEnterGame).readInt(), 100);
    // The item configuration is not loaded from a file by this fixture; it has to have arrived
    // with the entry messages.
    ASSERT_TRUE(ItemConfig.GetConfig(5001));
    EXPECT_EQ(ItemConfig.GetConfig(5001)->Name, "金创药");
    EXPECT_EQ(ItemConfig.GetConfig(5002)->StackMax, 1);
    ASSERT_TRUE(NetClient.mItemDesp.count(5002));
    EXPECT_EQ(NetClient.mItemDesp.at(5002).mDCMax, 5);
    EXPECT_EQ(NetClient.mItemDesp.at(5001).mDesp, "恢复少量生命");
    ASSERT_TRUE(nc.getBuffDef(2));
    EXPECT_EQ(nc.getBuffDef(2)->name, "中毒");

    auto map = nc.getMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapID(), "m001");
    EXPECT_EQ(map->getWidth(), 40);
    // The wall's tile and its free neighbour are both checked, so a map read one column off would
    // fail on one of the two.
    EXPECT_TRUE(map->isBlock(24, 18));
    EXPECT_FALSE(map->isBlock(23, 18));
    EXPECT_EQ(map->getNpcMarks().size(), 2u);
    EXPECT_EQ(map->getExits().size(), 1u);
    auto own = nc.getMainGhost();
    ASSERT_TRUE(own);
    // The character's id is 1. The play test relies on it when it checks the owner of a drop.
    EXPECT_EQ(own->getID(), 1);
    EXPECT_EQ(own->getName(), "s1.老兵");
    EXPECT_EQ(own->getX(), 20);
    EXPECT_EQ(own->attrInt(core::attr::hp), 120);
    // The character's status, read by the client's own handlers (none dropped, see below).
    EXPECT_EQ(own->attrInt(core::attr::level), 10);
    EXPECT_EQ(own->attrInt(core::attr::zslevel), 0);
    EXPECT_EQ(NetClient.mCharacter.mLevel, 10);
    EXPECT_EQ(NetClient.mCharacter.mCurExperience, 350.0);
    EXPECT_EQ(NetClient.mCharacter.mCurrentLevelMaxExp, 1000.0);
    EXPECT_EQ(NetClient.mCharacter.mFightPoint, 860);
    EXPECT_EQ(NetClient.mCharacter.mMaxHp, 120);
    EXPECT_EQ(NetClient.mCharacter.mDC, 8);
    EXPECT_EQ(NetClient.mCharacter.mMaxDC, 12);
    EXPECT_EQ(NetClient.mCharAttr.size(), 79u) << "the whole attribute message was read";
    EXPECT_EQ(NetClient.mCharAttr.at("Slicing"), 2);
    EXPECT_EQ(NetClient.mCharAttr.at("DCUpPer"), 500);
    EXPECT_EQ(NetClient.mCharacter.mGameMoney, 5000);
    EXPECT_EQ(NetClient.mCharacter.mVCoin, 100);
    EXPECT_TRUE(core::GhostManager::getInstance().getMainAvatar());
    for (int64_t npc : {2001, 2002})
        EXPECT_EQ(nc.getGhostByID(npc)->getType(), core::GHOST_NPC) << npc;
    for (int64_t monster : {3001, 3002, 3003})
        EXPECT_EQ(nc.getGhostByID(monster)->getType(), core::GHOST_MONSTER) << monster;
    EXPECT_EQ(nc.getGhostByID(3002)->attrInt(core::attr::maxhp), 60);
    auto item = nc.getGhostByID(4001);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getType(), core::GHOST_ITEM);
    EXPECT_EQ(item->getName(), "金创药");
    EXPECT_EQ(item->attrInt(core::attr::item_id), 5001);
    // The welcome push reached the client's push channel.
    ASSERT_FALSE(events.empty());
    // The push must be the newest event: it is sent at the end of the entry, after the answer to
    // the enter request.
    EXPECT_EQ(events.back().name, Notify::EVENT_PUSH_PANEL_DATA);
    EXPECT_EQ(events.back().fields["type"], "testserverWelcome");
    EXPECT_TRUE(errors.empty());
    for (auto& l : logs)
        EXPECT_EQ(l.find("dropped"), std::string::npos) << l;
}

// One continuous play session in which each position matters for the next step. The character
// starts at (20, 20), and a reordered or dropped move changes what the later requests are allowed
// to do.
TEST_F(Server, WalkingStrikingDyingDropsPickingUpAndScripts) {
    enterGame();
    // A step into the wall is refused and the character put back; a free step is taken.
    send(msg(P::cReqWalk).writeInt(21).writeInt(20).writeInt(2));
    ASSERT_TRUE(waitFor(P::cResWalk));
    auto walked = last(P::cResWalk);
    // A walk answer starts with a byte telling whether the step was taken, followed by the x
    // reached as a short. The reads must keep that order, since each one moves on through the
    // message.
    EXPECT_EQ(walked.readByte(), 1);
    EXPECT_EQ(walked.readShort(), 21);
    send(msg(P::cReqRun).writeInt(23).writeInt(20).writeInt(2));
    ASSERT_TRUE(waitFor(P::cResRun));
    send(msg(P::cReqWalk).writeInt(24).writeInt(20).writeInt(2));
    ASSERT_TRUE(waitFor(P::cResWalk, 2));
    auto refused = last(P::cResWalk);
    // The refused step aimed at x 24; the answer carries 23, where the run had ended, so the
    // client can put its character back there.
    EXPECT_EQ(refused.readByte(), 0);
    EXPECT_EQ(refused.readShort(), 23);
    ASSERT_TRUE(waitFor(P::cNotifyForceMove));
    EXPECT_EQ(nc.getMainGhost()->getX(), 23);
    send(msg(P::cReqTurn).writeInt(6));
    ASSERT_TRUE(waitFor(P::cResTurn));

    // The chicken at (21, 21) is out of reach from (23, 20); two steps back and two blows kill it.
    send(msg(P::cReqUseSkill).writeInt(100).writeInt(21).writeInt(21).writeUInt(3001).writeInt(1).writeInt(0));
    ASSERT_TRUE(waitFor(P::cResUseSkill));
    // A result of 1 means the strike was refused: from (23, 20) the chicken at (21, 21) is two
    // columns away.
    EXPECT_EQ(last(P::cResUseSkill).readInt(), 1);
    // One tile west to (22, 20) leaves the chicken one column and one row away, within reach.
    send(msg(P::cReqWalk).writeInt(22).writeInt(20).writeInt(6));
    for (int blow = 0; blow < 2; ++blow)
        send(msg(P::cReqUseSkill).writeInt(100).writeInt(21).writeInt(21).writeUInt(3001).writeInt(2).writeInt(0));
    ASSERT_TRUE(waitFor(P::cNotifyDie));
    // One injury message per blow: the refused strike from too far away must not have caused one.
    EXPECT_EQ(countOf(P::cNotifyInjury), 2u);
    auto chicken = nc.getGhostByID(3001);
    ASSERT_TRUE(chicken);
    // The dead monster stays known to the core, marked as dead, until the server removes the
    // corpse.
    EXPECT_EQ(chicken->attrInt(core::attr::dead), 1);
    // Its drop lies under it, owned by us, until picked up.
    ASSERT_TRUE(waitFor(P::cNotifyMapItem));
    auto dropped = nc.getGhostsAtPos(core::GHOST_ITEM, 21, 21);
    ASSERT_EQ(dropped.size(), 1u);
    // The owner is the killer's id, and the player's own id is 1.
    EXPECT_EQ(nc.getGhostByID(dropped[0])->attrInt(core::attr::item_owner), 1);
    send(msg(P::cReqPickUp).writeUInt(uint32_t(dropped[0])).writeInt(21).writeInt(21));
    ASSERT_TRUE(waitFor(P::cResPickUp));
    // Here 0 is success; the refusals have codes of their own, 1 for an item that is not there and
    // 2 for one out of reach.
    EXPECT_EQ(last(P::cResPickUp).readInt(), 0);
    // The answer and the item's removal from the map are separate, so the removal is polled for
    // instead of being expected at once.
    ASSERT_TRUE(pollUntil(sockets, [&] { return !nc.getGhostByID(dropped[0]); }));
    // The corpse goes after its time.
    ASSERT_TRUE(pollUntil(
        sockets, [&] { return !nc.getGhostByID(3001); }, std::chrono::seconds(6)));

    // Ping, a scripted push per path, a malformed and an unknown request, then the server closing.
    send(msg(P::cReqPing).writeDouble(42));
    ASSERT_TRUE(waitFor(P::cResPing));
    EXPECT_EQ(last(P::cResPing).readDouble(), 42);
    // Entering the game has already brought a push, so the wait below counts on from the present
    // number; waiting for a fixed 1 would return without an answer.
    const size_t pushes = countOf(P::cNotifyPushScriptTable);
    NetClient.PushScriptTable("gui.StepGo.handlePanelData", "{}");
    ASSERT_TRUE(waitFor(P::cNotifyPushScriptTable, pushes + 1));
    EXPECT_EQ(events.back().fields["type"], "StepGo");
    send(msg(P::cReqTurn).writeShort(1)); // cut short
    send(msg(0x0042).writeInt(1));        // no such message
    // This ping is answered after the two bad requests were handled. Its answer shows that the
    // session survived them and that their log lines are written before the log is read.
    send(msg(P::cReqPing).writeDouble(43));
    ASSERT_TRUE(waitFor(P::cResPing, 2));
    auto lines = serverLogLines();
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.find("malformed cReqTurn") != l.npos; }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.find("0x0042") != l.npos; }));
    // The client closes its side on the server-close message.
    NetClient.ServerScript("gm.close");
    ASSERT_TRUE(waitFor(P::cResServerClose));
    // The client has closed its side by the time the wait returns, while the server learns of it
    // later, so the session count has to be polled.
    EXPECT_FALSE(sockets.isConnected());
    ASSERT_TRUE(pollUntil(sockets, [&] { return server.sessionCount() == 0; }));
}

TEST_F(Server, CloseAllSessionsSendsTheServerCloseToEveryConnection) {
    enterGame();
    // Makes sure the server counts the session before it is told to close them all; otherwise the
    // later count of 0 would prove nothing.
    ASSERT_TRUE(pollUntil(sockets, [&] { return server.sessionCount() == 1; }));
    server.closeAllSessions();
    ASSERT_TRUE(waitFor(P::cResServerClose));
    EXPECT_FALSE(sockets.isConnected());
    ASSERT_TRUE(pollUntil(sockets, [&] { return server.sessionCount() == 0; }));
}

// The session itself, without a socket: explicit times, so every byte can be compared.
class Session : public ::testing::Test {
protected:
    // Has to stay declared before the realm, whose initialiser uses it.
    Scenario scenario = Scenario::defaults();
    Realm realm{scenario};

    // Handles each request at the present time and then ticks the session one step later, starting
    // from 0. With the default step the second request is handled at 100 ms and ticked at 200. The
    // messages of all steps are joined in order, so two runs can be compared byte for byte.
    std::vector<std::vector<uint8_t>> play(GameSession& s, const std::vector<core::ByteArray>& requests,
                                           int64_t stepMs = 100) {
        std::vector<std::vector<uint8_t>> out;
        int64_t now = 0;
        for (const core::ByteArray& r : requests) {
            Outbox box;
            s.handle(r, now, box);
            s.tick(now += stepMs, box);
            for (auto& m : box.messages)
                out.push_back(m.bytes());
        }
        return out;
    }
    // The two requests that bring a new session into the game. The 101 is the authentication type
    // the server accepts; another one, such as 7, is answered with 104.
    std::vector<core::ByteArray> entry(const std::string& ticket) {
        return {
            msg(P::cReqAuthenticate)
                .writeInt(101)
                .writeString(ticket)
                .writeInt(0)
                .writeInt(0)
                .writeString("")
                .writeInt(1),
            msg(P::cReqEnterGame).writeString("s1.老兵").writeString("seed-t1-1"),
        };
    }
};

TEST_F(Session, TheSameRequestsAtTheSameTimesGiveTheSameBytes) {
    // Both sessions log in to the same realm with this one ticket. If a ticket were spent by its
    // first use, the second session would be refused and the bytes would differ.
    auto requests = entry(realm.issueTicket("t1"));
    for (int i = 0; i < 40; ++i)
        requests.push_back(msg(P::cReqPing).writeDouble(i)); // time passes: patrol steps
    requests.push_back(
        msg(P::cReqUseSkill).writeInt(100).writeInt(0).writeInt(0).writeUInt(3001).writeInt(0).writeInt(0));
    GameSession a(scenario, realm), b(scenario, realm);
    auto first = play(a, requests), second = play(b, requests);
    EXPECT_EQ(first, second);
    // The scarecrow patrolled: walks of monster 3003 went out.
    size_t walks = 0;
    for (auto& m : first)
        walks += (m[0] << 8 | m[1]) == P::cNotifyWalk;
    // The 43 requests run the clock to 4300 ms. Steps 1500 ms apart fit in twice; a third would
    // need at least 4500 ms.
    EXPECT_EQ(walks, 2u); // 4 s of play at one step per 1.5 s
}

TEST_F(Session, BadRequestsAreRefusedAsARealServerWould) {
    GameSession s(scenario, realm);
    Outbox out;
    // Before authentication: nothing but the ping is answered.
    s.handle(msg(P::cReqListCharacter).writeInt(0), 0, out);
    s.handle(msg(P::cReqEnterGame).writeString("s1.老兵").writeString(""), 0, out);
    EXPECT_TRUE(out.messages.empty());
    // A wrong authentication type.
    s.handle(msg(P::cReqAuthenticate)
                 .writeInt(7)
                 .writeString(realm.issueTicket("t1"))
                 .writeInt(0)
                 .writeInt(0)
                 .writeString("")
                 .writeInt(0),
             0, out);
    // Exactly one message: the two requests before the login left nothing in the outbox.
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(fields(out.messages[0]).readInt(), 104);
    EXPECT_FALSE(s.authenticated());
    // The outbox collects across calls, so it is emptied wherever the next answer is to be read
    // from the front.
    out = {};
    for (auto& r : entry(realm.issueTicket("t1")))
        s.handle(r, 0, out);
    ASSERT_TRUE(s.inGame());
    struct Case {
        const char* what;
        core::ByteArray request;
        uint16_t answer;
        int result; // the first field of the answer
    };
    // One session plays these in order, so the order matters. The refused steps leave the
    // character at (20, 20), three columns short of the first target; the run to (22, 18) is
    // taken, and the run into the wall at (24, 18) starts from there. The step to the lowest
    // 32-bit x must be refused although its distance does not fit in 32 bits.
    const Case cases[] = {
        {"a step of three tiles", msg(P::cReqWalk).writeInt(23).writeInt(20).writeInt(2), P::cResWalk, 0},
        {"a step off the map", msg(P::cReqRun).writeInt(-1).writeInt(20).writeInt(6), P::cResRun, 0},
        {"a step to the far end of the 32-bit range",
         msg(P::cReqWalk).writeInt(std::numeric_limits<int32_t>::min()).writeInt(20).writeInt(-1), P::cResWalk, 0},
        {"a run over the wall", msg(P::cReqRun).writeInt(22).writeInt(18).writeInt(1), P::cResRun, 1},
        {"a run through the wall", msg(P::cReqRun).writeInt(24).writeInt(18).writeInt(2), P::cResRun, 0},
        {"a turn to no direction", msg(P::cReqTurn).writeInt(8), P::cResTurn, 0},
        {"a strike at no one",
         msg(P::cReqUseSkill).writeInt(100).writeInt(0).writeInt(0).writeUInt(77).writeInt(0).writeInt(0),
         P::cResUseSkill, 1},
        {"a strike at an NPC",
         msg(P::cReqUseSkill).writeInt(100).writeInt(0).writeInt(0).writeUInt(2001).writeInt(0).writeInt(0),
         P::cResUseSkill, 1},
        {"picking up what is not there", msg(P::cReqPickUp).writeUInt(9).writeInt(0).writeInt(0), P::cResPickUp, 1},
        {"picking up out of reach", msg(P::cReqPickUp).writeUInt(4001).writeInt(0).writeInt(0), P::cResPickUp, 2},
        {"deleting the character in play", msg(P::cReqDeleteCharacter).writeString("s1.老兵"), P::cResDeleteCharacter,
         101},
        {"creating a name with a space",
         msg(P::cReqCreateCharacter).writeString("s1.a b").writeInt(100).writeInt(200).writeInt(1).writeString(""),
         P::cResCreateCharacter, 104},
    };
    for (const Case& c : cases) {
        out = {};
        s.handle(c.request, 0, out);
        ASSERT_FALSE(out.messages.empty()) << c.what;
        EXPECT_EQ(idOf(out.messages[0]), c.answer) << c.what;
        // Answers to movement begin with a single byte, the others with a four-byte integer.
        // Reading the wrong width would mix the result with the field after it.
        EXPECT_EQ(c.answer == P::cResWalk || c.answer == P::cResRun || c.answer == P::cResTurn
                      ? int(fields(out.messages[0]).readByte())
                      : fields(out.messages[0]).readInt(),
                  c.result)
            << c.what;
    }
    // Every request cut short is dropped without an answer.
    for (const core::ByteArray& full :
         {msg(P::cReqWalk).writeInt(21).writeInt(20).writeInt(2), msg(P::cReqTurn).writeInt(1),
          msg(P::cReqPickUp).writeUInt(4001).writeInt(0).writeInt(0),
          msg(P::cReqUseSkill).writeInt(100).writeInt(0).writeInt(0).writeUInt(3001).writeInt(0).writeInt(0),
          msg(P::cReqPushScriptTable).writeString("task.task1000.onClientData").writeString("{}")}) {
        // Tries each shorter length, starting with nothing at all. The walk request has 2 + 3 * 4
        // = 14 bytes, so it is cut at 0 to 13; the first two cuts do not even hold a whole id.
        for (size_t len = 0; len < full.length(); ++len) {
            out = {};
            s.handle(core::ByteArray(std::vector<uint8_t>(full.bytes().begin(), full.bytes().begin() + len)), 0, out);
            EXPECT_TRUE(out.messages.empty()) << idOf(full) << " cut at " << len;
        }
    }
}

TEST_F(Session, AMonsterThatStrikesBackCanKillTheCharacterAndABigPushGoesZipped) {
    // The scenario has to be changed before the session below is built on it. An attack of 1 keeps
    // the wolf with its 60 HP alive through both blows, and 10 HP lets its answers kill the
    // character.
    scenario.attack = 1;
    scenario.hp = 10;
    scenario.map.spawnX = 25;
    scenario.map.spawnY = 23; // next to the wolf at (26, 24)
    GameSession s(scenario, realm);
    Outbox out;
    for (auto& r : entry(realm.issueTicket("t1")))
        s.handle(r, 0, out);
    out = {};
    // No tick is run, so the wolf's strikes back must come out of handling the blows themselves.
    for (int blow = 0; blow < 2; ++blow)
        s.handle(msg(P::cReqUseSkill).writeInt(100).writeInt(0).writeInt(0).writeUInt(3002).writeInt(0).writeInt(0), 0,
                 out);
    EXPECT_EQ(s.hp(), 0);
    // The death must be the very last message. Had the first strike back killed the character, the
    // second blow would have ended with a refusal instead.
    EXPECT_EQ(idOf(out.messages.back()), P::cNotifyDie);
    EXPECT_EQ(fields(out.messages.back()).readUInt(), 1u);
    // The dead character can neither strike nor walk.
    out = {};
    s.handle(msg(P::cReqUseSkill).writeInt(100).writeInt(0).writeInt(0).writeUInt(3002).writeInt(0).writeInt(0), 0,
             out);
    s.handle(msg(P::cReqWalk).writeInt(25).writeInt(22).writeInt(0), 0, out);
    // The two answers come in the order of the requests: the strike's result 1 as an integer, then
    // the walk's 0 as a byte.
    EXPECT_EQ(fields(out.messages[0]).readInt(), 1);
    EXPECT_EQ(fields(out.messages[1]).readByte(), 0);

    // The body is 5000 bytes against a limit of 1024, so it has to be zipped. As a plain string it
    // must arrive as it is, without the quotes a JSON dump would add.
    Push big{"big", std::string(5000, 'x')};
    core::ByteArray zipped = fields(pushMessage(big, 1024));
    EXPECT_EQ(zipped.readString(), "big");
    // The integer after the type is the length of the zipped data. For a body sent plain it is 0
    // and an ordinary string follows, as the small push below shows.
    int32_t n = zipped.readInt();
    ASSERT_GT(n, 0);
    EXPECT_EQ(zipped.readStringByZip(n), std::string(5000, 'x'));
    core::ByteArray plain = fields(pushMessage(Push{"small", nlohmann::json{{"a", 1}}}, 1024));
    plain.readString();
    EXPECT_EQ(plain.readInt(), 0);
    EXPECT_EQ(plain.readString(), R"({"a":1})");
}

TEST(Scenario, BrokenScenariosAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text breaks one rule, and the reason is a fragment its error must contain. The spawn
    // case blocks the very tile (24, 16) it starts on, and the shared id 7 shows that NPCs and
    // monsters draw on one set of ids.
    const Case cases[] = {
        {"[]", "object"},
        {"{", "parse"},
        {R"({"map": {"file": "../etc"}})", "map.file"},
        {R"({"map": {"spawn": [24, 16, 0], "blocked": [[24, 16]]}})", "spawn"},
        {R"({"map": {"width": 0}})", "sides"},
        {R"({"map": {"monsters": [{"id": 5, "hp": 0}]}})", "HP"},
        {R"({"map": {"npcs": [{"id": 7}], "monsters": [{"id": 7}]}})", "unique"},
        {R"({"update": {"versions": ["1a"]}})", "decimal"},
        {R"({"update": {"files": {"2": {"res/../x": "y"}}}})", "paths"},
        {R"({"pushes": {"paths": {"a": [{}]}}})", "push"},
        {R"({"accounts": [{"password": "x"}]})", "name"},
        {R"({"maxCharacters": "three"})", "type"},
        {R"({"character": {"attrs": {"Strength": 5}}})", "no attribute Strength"},
        {R"({"character": {"attrs": [5]}})", "character.attrs"},
        {R"({"character": {"attrs": {"DC": "high"}}})", "type"},
        {R"({"character": {"expMax": -1}})", "negative"},
    };
    for (const Case& c : cases) {
        // Declared anew for each case, so a message left by the one before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(Scenario::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
    std::string error;
    // An empty object is valid: what a scenario leaves out keeps its default, here the map m001.
    auto empty = Scenario::parse("{}", error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(empty->map.id, "m001");
    EXPECT_EQ(Scenario::defaults().map.monsters.size(), 3u);
}

} // namespace test_server_test

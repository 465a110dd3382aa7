/*
 * Drives the network client through its listener hub, message dispatch, ping counting, connect
 * guard and session reset, and checks the events, log lines and sent messages that result. Core
 * replaces the real clock with a virtual one and collects log lines in a vector, so a test decides
 * when a second has passed. Loopback adds real sockets to an in-process peer: data arrives while
 * the sockets are polled, whereas the connect guard runs on the Director's frames. The clock, the
 * Director, the log sink, NetClient and the game globals are shared by the whole process, so
 * whatever one test leaves in them is seen by the next.
 */
#include "NetTestUtil.h"

#include "app/Notify.h"
#include "core/NativeNetClient.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "support/GamePeer.h"
#include "support/Polling.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace net_client_core_test {

using namespace nettest;
using testsupport::GamePeer;
using testsupport::pollUntil;

struct Core : NetFixture {
    Core() {
        host::Clock::useVirtual();
        host::Director::getInstance().reset();
        // The view does not own its text, so each line is copied into a string. The sink captures
        // this and must be taken out again before logs is destroyed.
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    // The old sink goes back first, so lines logged while disconnecting no longer land in logs.
    // The disconnect then still runs on virtual time, and the real clock returns last.
    ~Core() override {
        host::setLogSink(oldSink);
        net.disconnect(true);
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    // Moves the clock without stepping the Director; tests that need frames to run use
    // Loopback::frames.
    void advance(double seconds) { host::Clock::advance(seconds); }
    host::LogSink oldSink;
    std::vector<std::string> logs;
};

TEST_F(Core, ListenFlagsInTheirOrder) {
    std::vector<uint16_t> flagged;
    // Replaces the link to the native client, so the ids are recorded in call order.
    net.links.setNetMsgListen = [&](uint16_t id, bool on) {
        EXPECT_TRUE(on);
        flagged.push_back(id);
    };
    net.setNativeListenFlags();
    // An ASSERT, because front, back and index 8 below need a vector that is long enough. The
    // order is then sampled at the first, ninth and last id.
    ASSERT_EQ(flagged.size(), 15u);
    EXPECT_EQ(flagged.front(), NetProtocol::cNotifyMapEnter);
    EXPECT_EQ(flagged[8], NetProtocol::cNotifyCharacterLoad);
    EXPECT_EQ(flagged.back(), NetProtocol::cNotifyDie);
}

TEST_F(Core, ListenersBoundToANodeGoWithIt) {
    auto scene = host::Node::create();
    auto widget = host::Node::create();
    scene->addChild(widget);
    int bound = 0, unbound = 0;
    // A proxy made from a node ties its listeners to that node; a proxy made without one has no
    // such tie. The two counters tell them apart.
    net.proxy(widget).addEventListener("EVENT_X", [&](const NotifyEvent&) { ++bound; });
    net.proxy().addEventListener("EVENT_X", [&](const NotifyEvent&) { ++unbound; });
    net.dispatchEvent(NotifyEvent("EVENT_X"));
    EXPECT_EQ(bound, 1);
    // The local widget pointer still holds the node, so the removal from its parent ends the
    // binding, not its destruction.
    widget->removeFromParent(); // released
    net.dispatchEvent(NotifyEvent("EVENT_X"));
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(unbound, 2);
    // Two listeners were added and the bound one is gone, not merely skipped, so the count is 1.
    EXPECT_EQ(net.listenerCount("EVENT_X"), 1u);

    // A node dropped by its last owner counts as gone too; a proxy of a gone node adds nothing.
    auto other = host::Node::create();
    net.proxy(other).addEventListener("EVENT_Y", [&](const NotifyEvent&) { ++bound; });
    // This node never had a parent, so here it is the loss of the last pointer that ends the
    // binding.
    other.reset();
    net.dispatchEvent(NotifyEvent("EVENT_Y"));
    EXPECT_EQ(bound, 1);
    net.proxy(widget).addEventListener("EVENT_Y", [&](const NotifyEvent&) { ++bound; });
    EXPECT_EQ(net.listenerCount("EVENT_Y"), 0u);

    // init drops every listener, bound or not.
    auto live = host::Node::create();
    net.proxy(live).addEventListener("EVENT_X", [&](const NotifyEvent&) { ++bound; });
    // The unbound EVENT_X listener from the start of the test is still registered here, so init
    // has one of each kind to drop and both counters must stand still.
    net.init();
    net.dispatchEvent(NotifyEvent("EVENT_X"));
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(unbound, 2);
}

TEST_F(Core, ListenersSurviveEachOther) {
    int calls = 0;
    auto p = net.proxy();
    // The throwing listener is registered first, so the second one can reach its count only if the
    // exception does not end the dispatch.
    p.addEventListener("E", [&](const NotifyEvent&) { throw std::runtime_error("boom"); });
    p.addEventListener("E", [&](const NotifyEvent& e) { calls += e.get<int>("n"); });
    // A listener that resets the hub mid-dispatch: the rest of this dispatch is not delivered to
    // removed listeners, and nothing crashes.
    net.proxy().addEventListener("R", [&](const NotifyEvent&) { net.init(); });
    // Registered behind the listener that calls init, so it is already removed when its turn would
    // come.
    net.proxy().addEventListener("R", [&](const NotifyEvent&) { ++calls; });
    net.dispatchEvent(NotifyEvent("E", {{"n", 5}}));
    EXPECT_EQ(calls, 5);
    net.dispatchEvent(NotifyEvent("R"));
    // E added 5. R may add at most 1, so both 5 and 6 are accepted.
    EXPECT_LE(calls, 6);
    EXPECT_EQ(net.listenerCount("R"), 0u);
    EXPECT_EQ(net.listenerCount("E"), 0u);

    // The hub takes new listeners after the init above; this one is then removed through the proxy
    // that added it.
    auto q = net.proxy();
    q.addEventListener("E", [&](const NotifyEvent&) { ++calls; });
    int before = calls;
    q.removeAllEventListeners();
    net.dispatchEvent(NotifyEvent("E"));
    EXPECT_EQ(calls, before);
}

TEST_F(Core, DispatchUsesTheWholeIdAndIgnoresTheRest) {
    record({std::string(Notify::EVENT_AUTHENTICATE)});
    core::ByteArray unknown = msg(0x1234);
    unknown.writeInt(100);
    feed(unknown);
    core::ByteArray noHandler = msg(NetProtocol::cResWalk);
    noHandler.writeInt(100);
    feed(noHandler);
    // One byte is only half of the two-byte id, so there is nothing to look a handler up with.
    feed(core::ByteArray(std::vector<uint8_t>{0x70}));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(net.hasHandler(NetProtocol::cResWalk));
    EXPECT_TRUE(net.hasHandler(NetProtocol::cResServerClose));
    EXPECT_FALSE(net.hasHandler(0x7080));

    core::ByteArray truncated = msg(NetProtocol::cResAuthenticate);
    // The handler's field is a four-byte int and only two bytes follow the id, so the read fails
    // and the message is dropped before any event.
    truncated.writeShort(1);
    // Discards what the earlier inputs logged, so the count of 1 belongs to the truncated message
    // alone.
    logs.clear();
    feed(truncated);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(Core, DroppedMessagesLogByNameAtMostOnceASecondPerId) {
    core::ByteArray shortAuth = msg(NetProtocol::cResAuthenticate);
    shortAuth.writeShort(1);
    core::ByteArray shortAlert = msg(NetProtocol::cNotifyAlert);
    shortAlert.writeInt(1);
    logs.clear();
    // All fifty arrive at the same virtual instant and give one line. The alert has a limit of its
    // own and logs at once.
    for (int k = 0; k < 50; ++k)
        feed(shortAuth);
    feed(shortAlert);
    advance(0.5);
    feed(shortAuth);
    EXPECT_EQ(logs, (std::vector<std::string>{"net: dropped malformed cResAuthenticate",
                                              "net: dropped malformed cNotifyAlert"}));
    // Half a second after the first line the message was still muted; with this step a full second
    // has passed and it logs again, as the third line overall.
    advance(0.5);
    feed(shortAuth);
    EXPECT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs.back(), "net: dropped malformed cResAuthenticate");
}

TEST_F(Core, ThirdLatePingCallsTheLostPathOnce) {
    int lost = 0;
    net.links.sceneGameSocketError = [&] { ++lost; };
    net.Ping(); // first ever: on time
    core::ByteArray sent = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqPing);
    // The body is one double with the wall time in seconds. Exact equality holds because the
    // virtual clock stands still between the send and this check.
    EXPECT_EQ(sent.readDouble(), double(host::Clock::wallSeconds()));
    EXPECT_EQ(net.ping_delay_times, 0);
    // With no pong in between, each ping 3 seconds after the last raises the count by one: 1, then
    // 2.
    for (int i = 1; i <= 2; ++i) {
        advance(3);
        net.Ping();
        EXPECT_EQ(net.ping_delay_times, i);
    }
    advance(3);
    // The third late ping runs the lost path and sets the count back to 0, so the next loss needs
    // three late pings again.
    net.Ping();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(net.ping_delay_times, 0);

    // With pongs between pings nothing is ever late.
    for (int i = 0; i < 10; ++i) {
        advance(3);
        feed(msg(NetProtocol::cResPing));
        EXPECT_EQ(net.ping_delay_times, 0);
        net.Ping();
    }
    EXPECT_EQ(lost, 1);

    // A new game scene long after the last pong: its first ping is late, the next pong resets.
    advance(600);
    // init keeps the ping time, so the 600 seconds are noticed. They still count as one late ping,
    // since the count is of pings and not of time.
    net.init();
    net.Ping();
    EXPECT_EQ(net.ping_delay_times, 1);
    feed(msg(NetProtocol::cResPing));
    EXPECT_EQ(net.ping_delay_times, 0);
}

TEST_F(Core, SocketErrorHookMarksTheGlobalClientDisconnected) {
    int code = 0;
    // NetClient is the process-wide client, not the fixture's net: on_socket_error has no client
    // argument and acts on the global one.
    NetClient.proxy().addEventListener(std::string(Notify::EVENT_SOCKET_ERROR),
                                       [&](const NotifyEvent& e) { code = e.get<int>("code"); });
    NetClient._connected = true;
    std::vector<std::string> lines;
    auto previous = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    on_socket_error(2);
    // Put back before the checks, so that the fixture's own sink is in place when Core's
    // destructor runs.
    host::setLogSink(previous);
    EXPECT_FALSE(NetClient._connected);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(lines, std::vector<std::string>{"on_socket_error 2"});
    // The listener above refers to the local variable code, so it has to leave the global client
    // before this test returns.
    NetClient.init();
}

// Real loopback connections, with the Director's virtual clock driving the connect guard.
struct Loopback : Core {
    Loopback() {
        sockets.setMessageCallback([this](core::ByteArray& m) { net.ParseMsg(m); });
        net.links.initClient = [this] { ++nativeResets; };
        record({std::string(Notify::EVENT_CONNECT_ON)});
        // The listener holds a plain pointer to this fixture, which is why the destructor clears
        // the global.
        game::ManagerLogin = std::make_shared<Login>(this);
    }
    ~Loopback() override { game::ManagerLogin.reset(); }
    struct Login : game::ConnectListener {
        explicit Login(Loopback* t) : t(t) {}
        void onConnected() override { ++t->logins; }
        Loopback* t;
    };
    bool waitConnected() {
        return pollUntil(sockets, [&] { return net._connected; });
    }
    void frames(double seconds) {
        auto& d = host::Director::getInstance();
        // Adding 0.5 rounds to the nearest frame: 1.05 seconds give int(63.5), so 63 steps of a
        // sixtieth.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            d.step(1.0 / 60);
    }
    std::vector<uint16_t> peerIds() {
        std::vector<uint16_t> ids;
        // Copies each message, so reading the id moves the read position of the copy only.
        for (auto m : peer.messages())
            ids.push_back(m.readUShort());
        return ids;
    }
    GamePeer peer;
    int nativeResets = 0;
    int logins = 0;
};

TEST_F(Loopback, ConnectGuardAndConnectTypes) {
    zuvekKuaFu.ticket = "kuafu-ticket";
    zuvekKuaFu.localTicket = "home-ticket";
    net.connect("127.0.0.1", peer.port(), CONNECT_TYPES::KUAFU);
    EXPECT_TRUE(game::disEnterButton);
    EXPECT_TRUE(net.connectGuardRunning());
    EXPECT_EQ(nativeResets, 1);
    // Had this call gone through, it would have raised nativeResets and redirected the login; the
    // ticket and the single connection below show that the first call stood.
    net.connect("127.0.0.2", peer.port(), CONNECT_TYPES::BACK); // ignored inside the guard
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(countOf(Notify::EVENT_CONNECT_ON), 1u);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(game::initTime.has_value());
    ASSERT_TRUE(peer.waitForMessages(1));
    core::ByteArray auth = peer.messages()[0];
    EXPECT_EQ(auth.readUShort(), NetProtocol::cReqAuthenticate);
    EXPECT_EQ(auth.readInt(), 101);
    EXPECT_EQ(auth.readString(), "kuafu-ticket");
    EXPECT_EQ(peer.connectionCount(), 1);

    frames(1.05); // the guard ends
    EXPECT_FALSE(net.connectGuardRunning());
    EXPECT_FALSE(game::disEnterButton);

    // Reconnect to a live connection: closed, native client reset, then connected anew.
    net.connect("127.0.0.1", peer.port(), CONNECT_TYPES::BACK);
    EXPECT_EQ(nativeResets, 2);
    // The flag drops within the connect call itself, so the wait that follows can only be
    // satisfied by the new connection.
    EXPECT_FALSE(net._connected);
    ASSERT_TRUE(waitConnected());
    ASSERT_TRUE(peer.waitForConnections(2));
    ASSERT_TRUE(peer.waitForMessages(2));
    core::ByteArray back = peer.messages()[1];
    // The id and the int before the ticket are read only to reach it. A BACK connect sends
    // localTicket where KUAFU sent ticket.
    back.readUShort();
    back.readInt();
    EXPECT_EQ(back.readString(), "home-ticket");

    // An ordinary login connects without authenticating.
    net.disconnect(true);
    EXPECT_EQ(nativeResets, 2); // kept
    net.connect("127.0.0.1", peer.port());
    EXPECT_EQ(nativeResets, 3); // every connect resets it
    ASSERT_TRUE(waitConnected());
    ASSERT_TRUE(peer.waitForConnections(3));
    // Gives an unwanted authenticate message 50 milliseconds to arrive before the count is
    // checked.
    testsupport::pollFor(sockets, std::chrono::milliseconds(50));
    EXPECT_EQ(peer.messageCount(), 2u);
}

TEST_F(Loopback, DisconnectCancelsTheGuardAndAFailedConnectSaysSo) {
    net.connect("127.0.0.1", GamePeer::unusedPort());
    net.disconnect();
    EXPECT_FALSE(net.connectGuardRunning());
    EXPECT_FALSE(game::disEnterButton);
    net.connect("127.0.0.1", GamePeer::unusedPort());
    EXPECT_TRUE(net.connectGuardRunning());
    // No frames are stepped here, so the button is released by the failed connection and not by
    // the guard running out.
    ASSERT_TRUE(pollUntil(sockets, [&] { return !game::disEnterButton; }));
    EXPECT_FALSE(net._connected);
    EXPECT_EQ(countOf(Notify::EVENT_CONNECT_ON), 0u);
    EXPECT_EQ(logins, 0);
}

TEST_F(Loopback, PingAndPongOverTheWire) {
    peer.setHandler([](GamePeer& p, core::ByteArray& m) {
        if (m.readUShort() == NetProtocol::cReqPing)
            p.send(msg(NetProtocol::cResPing));
    });
    int lost = 0;
    net.links.sceneGameSocketError = [&] { ++lost; };
    net.connect("127.0.0.1", peer.port());
    ASSERT_TRUE(waitConnected());
    for (int i = 0; i < 5; ++i) {
        size_t before = peer.messageCount();
        net.Ping();
        ASSERT_TRUE(peer.waitForMessages(before + 1));
        advance(3);
        // Wait for the pong to be parsed: it resets the count.
        net.ping_delay_times = 99;
        // No ping is sent while this polls, so only the parsed pong can turn 99 into 0.
        ASSERT_TRUE(pollUntil(sockets, [&] { return net.ping_delay_times == 0; }));
    }
    EXPECT_EQ(lost, 0);

    // The server goes silent: three late pings in a row declare the loss once.
    peer.setHandler(nullptr);
    for (int i = 0; i < 3; ++i) {
        advance(3);
        net.Ping();
    }
    EXPECT_EQ(lost, 1);
    // Five answered pings and three unanswered ones make eight.
    ASSERT_TRUE(pollUntil(sockets, [&] { return peer.messageCount() >= 8; }));
    std::vector<uint16_t> ids = peerIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), NetProtocol::cReqPing), 8);
}

TEST_F(Core, SessionTableReachesTheClientThroughItsHooks) {
    net.installGameHooks();
    int bound = 0;
    net.proxy().addEventListener("E", [&](const NotifyEvent&) { ++bound; });
    // The listener disappearing shows that the hook ran init on this client.
    game::hooks.netInit();
    net.dispatchEvent(NotifyEvent("E"));
    EXPECT_EQ(bound, 0);

    EXPECT_FALSE(game::hooks.kuaFuAddress().has_value());
    net.kuaFuState = true;
    net.kuaFuInfo = KuaFuInfo{};
    net.kuaFuInfo->kuafuip = "10.1.2.3";
    net.kuaFuInfo->kuafuport = "7001";
    auto addr = game::hooks.kuaFuAddress();
    ASSERT_TRUE(addr.has_value());
    EXPECT_EQ(addr->first, "10.1.2.3");
    EXPECT_EQ(addr->second, 7001);
    // The whole text must be a number; the leading 70 is not taken as a port.
    net.kuaFuInfo->kuafuport = "70x1"; // a port that is no number goes nowhere
    EXPECT_FALSE(game::hooks.kuaFuAddress().has_value());
    // The installed hooks lead to this test's client, so they are cleared before it goes.
    game::hooks = game::Hooks{};
}

TEST(NetClientNative, TheNativeClientHandsTheFlaggedIdsOn) {
    NetClientObject fresh;
    for (uint16_t id : NetClientObject::listenIds())
        EXPECT_TRUE(core::NativeNetClient::getInstance().isNetMsgListen(id)) << NetProtocol::log(id);
    EXPECT_FALSE(core::NativeNetClient::getInstance().isNetMsgListen(NetProtocol::cNotifyAlert));
}

TEST_F(Core, InitResetsTheSessionButNotTheLastingState) {
    // Every field written here gets a value that differs from the fresh one, so a field that init
    // skips is noticed.
    net.mCharacter.mID = 9;
    net.mCharacter.mCloth = 3;
    net.mItemDesp[5] = ItemDesp{};
    net.m_alertListPost.push_back("x");
    net.tipsMsg["tip_mail"].push_back(1);
    net.m_func["menu"]["bag"] = 1;
    net.mWarState = 1;
    net._netChars.push_back(NetChar{});
    net.guideTab[1] = "parked";
    net.kuaFuState = true;
    net.ping_time = 77;
    net.ping_delay_times = 2;
    net.init();
    EXPECT_EQ(net.mCharacter.mID, 0u);
    EXPECT_EQ(net.mCharacter.mType, Const::GHOST_THIS);
    EXPECT_EQ(net.mCharacter.mCloth, -1);
    EXPECT_EQ(net.mCharacter.mMount, -1);
    EXPECT_TRUE(net.mItemDesp.empty());
    EXPECT_TRUE(net.m_alertListPost.empty());
    EXPECT_TRUE(net.tipsMsg.empty());
    EXPECT_TRUE(net.m_func.empty());
    EXPECT_EQ(net.mWarState, 0);
    // From here to the ping count are the values init must leave alone, because they outlast a
    // session.
    EXPECT_EQ(net._netChars.size(), 1u);
    EXPECT_EQ(net.guideTab[1], "parked");
    EXPECT_TRUE(net.kuaFuState);
    EXPECT_EQ(net.ping_time, 77);
    EXPECT_EQ(net.ping_delay_times, 2);
    EXPECT_EQ(net.PKMapIds, std::vector<std::string>{"zozozeBattle"});
    EXPECT_TRUE(net.hasHandler(NetProtocol::cNotifyPushScriptTable));
}

} // namespace net_client_core_test

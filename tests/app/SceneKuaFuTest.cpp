// The cross-server switch on loopback peers for the home server and the cross-server: the push
// closes the home session, the scene connects with the record's ticket and enters the game on the
// first map; the way home clears the record and enters again at home; the return to login clears
// the cross-server state; the bar, the retry dialog and its answers on the virtual clock.
#include "GameEventFixture.h"
#include "NetTestUtil.h"

#include "app/scenes/SceneKuaFu.h"
#include "app/zuvek/api.h"
#include "app/zuvek/myapp.h"
#include "config.h"
#include "host/Director.h"
#include "host/ImageView.h"
#include "host/SystemAlert.h"
#include "support/GamePeer.h"
#include "support/Polling.h"

#include <cmath>
#include <mutex>
#include <optional>

namespace scene_kua_fu_test {

// One authentication request as ServerPeer read it off the wire. The tests compare ticket and seed
// with the pushed record to see which rule the client connected by.
struct AuthRequest {
    int32_t type = 0;
    std::string ticket;
    int32_t seed = 0;
};

// A game server that accepts one ticket, and puts the entered character on its map.
class ServerPeer {
public:
    // The handler captures this, so the object has to stay at one address while the peer runs.
    ServerPeer(std::string ticket, std::string mapId) : m_ticket(std::move(ticket)), m_map(std::move(mapId)) {
        peer.setHandler([this](testsupport::GamePeer& p, core::ByteArray& m) { answer(p, m); });
    }
    // Returns a copy made under the lock, so a test can inspect it while the handler goes on
    // appending.
    std::vector<AuthRequest> auths() const {
        std::lock_guard lock(m_mu);
        return m_auths;
    }
    std::vector<std::string> entries() const {
        std::lock_guard lock(m_mu);
        return m_entries;
    }
    testsupport::GamePeer peer;

private:
    // Plays the server's side of a login: authentication is recorded and answered, then the entry
    // request gets its result and, straight after, the map. Fields are read in wire order, and
    // other message ids get no answer.
    void answer(testsupport::GamePeer& p, core::ByteArray& m) {
        const uint16_t id = m.readUShort();
        if (id == NetProtocol::cReqAuthenticate) {
            AuthRequest a;
            a.type = m.readInt();
            a.ticket = m.readString();
            a.seed = m.readInt();
            {
                std::lock_guard lock(m_mu);
                m_auths.push_back(a);
            }
            core::ByteArray r = nettest::msg(NetProtocol::cResAuthenticate);
            // 100 accepts the ticket and 1 refuses it. A client with the wrong ticket is therefore
            // still recorded in auths().
            r.writeInt(a.ticket == m_ticket ? 100 : 1);
            p.send(r);
        } else if (id == NetProtocol::cReqEnterGame) {
            {
                std::lock_guard lock(m_mu);
                m_entries.push_back(m.readString());
            }
            core::ByteArray r = nettest::msg(NetProtocol::cResEnterGame);
            r.writeInt(100);
            p.send(r);
            // The map message follows without a further request. Its first string is the map id
            // that the tests later find in mNetMap.mMapID.
            core::ByteArray map = nettest::msg(NetProtocol::cNotifyMapEnter);
            map.writeString(m_map).writeInt(5).writeInt(6).writeInt(2).writeInt(1).writeString("absent");
            map.writeString("Arena").writeInt(0).writeInt(0).writeInt(0).writeInt(0);
            p.send(map);
        }
    }
    std::string m_ticket, m_map;
    mutable std::mutex m_mu;
    std::vector<AuthRequest> m_auths;
    std::vector<std::string> m_entries;
};

// Builds the push that starts a transfer. The port travels as text, the seed as an integer, and
// the character name equals game::chrName from SetUp, which is the name the entry request must
// carry.
core::ByteArray kuaFuPush(const std::string& ticket, uint16_t port, int32_t seed) {
    core::ByteArray b = nettest::msg(NetProtocol::cNotifyKuafuInfo);
    b.writeString(ticket).writeString("acc1").writeString("s1.老兵").writeString("127.0.0.1");
    b.writeString(std::to_string(port)).writeString("");
    b.writeInt(seed);
    for (const char* s : {"127.0.0.1", "7001", "pt", "1", "a1"})
        b.writeString(s);
    return b;
}

// Builds the call that sends the player home. The result is text: "100" is accepted, while the
// tests use "101" for a call that must change nothing.
core::ByteArray homeCall(const std::string& ticket, const std::string& result) {
    core::ByteArray b = nettest::msg(NetProtocol::cNotifyKuafuEnterMainServer);
    b.writeString(ticket).writeString(result);
    return b;
}

// Puts the client in the game on the home peer, with a second peer ready as the cross-server. The
// tests then push messages and watch the scene, the connections and the alerts.
class KuaFuSwitch : public GameEventFixture {
protected:
    void SetUp() override {
        GameEventFixture::SetUp();
        host::FileUtils::getInstance().setSearchPaths({dir / "tl", dir / "res", std::string(CLIENT_SOURCE_DIR)});
        savedHooks = game::hooks;
        savedLinks = NetClient.links;
        NetClient.attachSocketCallbacks();
        NetClient.installGameHooks();
        // Entering the scene goes through this link, so the real SceneKuaFu runs here when a push
        // or a home call arrives.
        NetClient.links.enterKuaFuScene = [] { host::Director::getInstance().replaceScene(SceneKuaFu::create()); };
        game::hooks.mainRoleInitVar = [this] { ++roleResets; };
        game::hooks.isWindows = [] { return true; };
        game::hooks.showLoginScene = [this] { ++logins; };
        zuvekKuaFu = ZuvekKuaFu{};
        zuvekKuaFu.localTicket = "home1";
        game::serverIP = "127.0.0.1";
        game::serverPort = home.peer.port();
        game::chrName = "s1.老兵";
        game::seedName = "seed-1";
        host::SystemAlert::getInstance().reset();
        // Alerts stay open until a test answers with press(): 1 for the first button, 2 for the
        // second.
        host::SystemAlert::getInstance().headless()->autoAnswer = 0;
        // In the game on the home server.
        bool ok = false;
        // This connects the socket directly, with no authentication. It counts as the home peer's
        // first connection, so a return home makes the count 2 while auths() holds only the
        // return's requests.
        sockets.startSocketAsync("127.0.0.1", home.peer.port(), [&](bool r) { ok = r; });
        ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return ok; }));
        ASSERT_TRUE(home.peer.waitForConnections(1));
        NetClient._connected = true;
        NetClient.mNetMap.mMapID = "m0";
        MAIN_IS_IN_GAME = true;
    }
    void TearDown() override {
        host::Director::getInstance().reset();
        sockets.stopSocket();
        NetClient.clearKuaFu();
        NetClient.links = savedLinks;
        // The installed hooks count into this fixture, so the saved ones must be back before it is
        // destroyed.
        game::hooks = savedHooks;
        zuvekKuaFu = ZuvekKuaFu{};
        MAIN_IS_IN_GAME = false;
        host::SystemAlert::getInstance().reset();
        GameEventFixture::TearDown();
    }
    // Frames until pred holds, waiting for loopback answers in real time (bounded).
    bool runUntil(const std::function<bool()>& pred) {
        // Each poll also runs one frame, so the virtual clock moves by an amount that depends on
        // the real wait. Exact delays are measured with run() instead.
        return testsupport::pollUntil(sockets, [&] {
            frames(1);
            return pred();
        });
    }
    static std::string running() {
        auto s = host::Director::getInstance().getRunningScene();
        return s ? s->getName() : std::string();
    }
    static std::shared_ptr<SceneKuaFu> scene() {
        return std::dynamic_pointer_cast<SceneKuaFu>(host::Director::getInstance().getRunningScene());
    }
    // Gives an empty string when another scene runs, or the layout or its label is not there yet.
    static std::string hint() {
        auto s = scene();
        auto t = s && s->root() ? std::dynamic_pointer_cast<host::Text>(s->root()->findByName("lbl_hint")) : nullptr;
        return t ? t->getString() : std::string();
    }
    host::HeadlessAlertBackend& alerts() { return *host::SystemAlert::getInstance().headless(); }

    // Home accepts only "home2", not the "home1" that SetUp stores. The return can succeed only if
    // the client took the new ticket from the home call.
    ServerPeer home{"home2", "m7"};
    ServerPeer cross{"kt", "k1"};
    game::Hooks savedHooks;
    NetClientLinks savedLinks;
    int roleResets = 0, logins = 0;
};

TEST_F(KuaFuSwitch, ThereAndBackAgainEachTimeIntoTheGameAndTheStateClearedAtHome) {
    home.peer.send(kuaFuPush("kt", cross.peer.port(), 7));
    ASSERT_TRUE(runUntil([] { return running() == "SceneKuaFu"; }));
    EXPECT_FALSE(MAIN_IS_IN_GAME);
    EXPECT_FALSE(NetClient._connected) << "the push closes the home session at once";
    ASSERT_TRUE(home.peer.waitForDisconnect());
    ASSERT_TRUE(NetClient.kuaFuState && NetClient.kuaFuInfo);
    EXPECT_EQ(zuvekKuaFu.state, 0) << "the platform's cross-server state is not the transfer's";
    frames(2); // the atlas
    EXPECT_TRUE(scene()->switchForm());
    EXPECT_EQ(hint(), "正在跨服，请稍等");
    EXPECT_EQ(roleResets, 1);
    EXPECT_FALSE(NetClient.mNetMap.mMapID) << "the session mirror was reset";

    // Still short of the 1 s delay after the few frames run so far, so no connection may exist
    // yet.
    run(0.8);
    EXPECT_EQ(cross.peer.connectionCount(), 0) << "the connection waits 1 s";
    ASSERT_TRUE(runUntil([&] { return running() == "SceneGame"; })) << "authenticated and on the first map";
    ASSERT_GE(cross.auths().size(), 1u);
    EXPECT_EQ(cross.auths().front().type, 101);
    EXPECT_EQ(cross.auths().front().ticket, "kt") << "the ticket of the transfer record";
    EXPECT_EQ(cross.auths().front().seed, 7);
    EXPECT_EQ(cross.entries(), std::vector<std::string>{"s1.老兵"});
    EXPECT_EQ(NetClient.mNetMap.mMapID, "k1");
    // Still only SetUp's connection: the transfer did not touch the home server again.
    EXPECT_EQ(home.peer.connectionCount(), 1);

    // The cross-server sends the player home.
    cross.peer.send(homeCall("home2", "100"));
    ASSERT_TRUE(runUntil([] { return running() == "SceneKuaFu"; }));
    ASSERT_TRUE(cross.peer.waitForDisconnect());
    EXPECT_FALSE(NetClient.kuaFuState);
    EXPECT_FALSE(NetClient.kuaFuInfo);
    EXPECT_EQ(zuvekKuaFu.localTicket, "home2");
    frames(2);
    EXPECT_FALSE(scene()->switchForm());
    EXPECT_EQ(hint(), "正在返回，请稍等");
    ASSERT_TRUE(runUntil([&] { return running() == "SceneGame"; }));
    ASSERT_EQ(home.peer.connectionCount(), 2);
    ASSERT_GE(home.auths().size(), 1u);
    EXPECT_EQ(home.auths().front().ticket, "home2");
    // The seed was 7 on the way out. It is 0 here because the transfer record is gone and the home
    // rule applies.
    EXPECT_EQ(home.auths().front().seed, 0);
    EXPECT_EQ(home.entries(), std::vector<std::string>{"s1.老兵"}) << "the scene asks for the entry at home";
    EXPECT_EQ(NetClient.mNetMap.mMapID, "m7");
    EXPECT_EQ(cross.peer.connectionCount(), 1);
    EXPECT_TRUE(alerts().shown.empty());
}

// Covers two refusals: a call with an accepted result but no transfer active, then a call during a
// transfer whose result is "101".
TEST_F(KuaFuSwitch, AHomeCallOutsideTheCrossServerOrNotAcceptedChangesNothing) {
    home.peer.send(homeCall("x", "100"));
    // There is no event to wait for when nothing should happen, so the message gets a fixed 50 ms
    // of real time to arrive.
    testsupport::pollFor(sockets, std::chrono::milliseconds(50));
    frames(2);
    EXPECT_NE(running(), "SceneKuaFu");
    EXPECT_EQ(zuvekKuaFu.localTicket, "home1");

    home.peer.send(kuaFuPush("kt", cross.peer.port(), 7));
    ASSERT_TRUE(runUntil([] { return running() == "SceneKuaFu"; }));
    ASSERT_TRUE(runUntil([&] { return running() == "SceneGame"; }));
    cross.peer.send(homeCall("home2", "101"));
    testsupport::pollFor(sockets, std::chrono::milliseconds(50));
    frames(2);
    EXPECT_EQ(running(), "SceneGame");
    EXPECT_TRUE(NetClient.kuaFuState);
    EXPECT_EQ(zuvekKuaFu.localTicket, "home1");
}

TEST_F(KuaFuSwitch, TheReturnToLoginClearsTheCrossServerState) {
    home.peer.send(kuaFuPush("kt", cross.peer.port(), 7));
    ASSERT_TRUE(runUntil([] { return running() == "SceneKuaFu"; }));
    // The platform's own state is filled by hand, since the push leaves it at 0. Without this the
    // checks after the exit would pass on untouched defaults.
    zuvekKuaFu.state = 1;
    zuvekKuaFu.ticket = "platform";
    zuvekKuaFu.ServerStatus = 1;
    game::ExitToRelogin();
    EXPECT_FALSE(NetClient.kuaFuState);
    EXPECT_FALSE(NetClient.kuaFuInfo);
    EXPECT_EQ(zuvekKuaFu.state, 0);
    EXPECT_FALSE(zuvekKuaFu.ticket);
    EXPECT_EQ(zuvekKuaFu.ServerStatus, 0);
    run(0.1);
    EXPECT_EQ(logins, 1);
    // A later reconnection goes home, not to the cross-server.
    game::serverIP = "127.0.0.1";
    game::serverPort = home.peer.port();
    game::connectByTransfer();
    // Two means SetUp's connection and this one.
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return home.peer.connectionCount() == 2; }));
    EXPECT_EQ(cross.peer.connectionCount(), 0);
}

TEST_F(KuaFuSwitch, TheBarStopsAfter101StepsAndTheRetryDialogComesFiveSecondsLater) {
    // Accepting without answering keeps the client out of the game, so the bar and the retry timer
    // run their full course.
    testsupport::GamePeer silent; // accepts, never answers
    home.peer.send(kuaFuPush("kt", silent.port(), 7));
    ASSERT_TRUE(runUntil([] { return running() == "SceneKuaFu"; }));
    auto s = scene();
    frames(2);
    ASSERT_TRUE(s->root());
    auto bar = s->root()->findByName("bar");
    auto light = s->root()->findByName("bar_light");
    ASSERT_TRUE(bar && light);
    auto hintNode = s->root()->findByName("lbl_hint");
    ASSERT_TRUE(hintNode);
    // At the centre of the visible bottom edge, 140 up, wherever the layout root sits.
    const host::Vec2 at = s->root()->convertToWorldSpace(hintNode->getPosition());
    EXPECT_FLOAT_EQ(at.x, Const::bottom().x);
    EXPECT_FLOAT_EQ(at.y, Const::bottom().y + 140);
    // The steps must end between 2.3 s and 2.8 s. With the 5 s wait after them, the dialog is due
    // at about 7.5 s: absent at 7.2 s, present at 7.6 s.
    run(2.3);
    EXPECT_LT(s->percent(), 101);
    run(0.5);
    EXPECT_EQ(s->percent(), 101);
    EXPECT_NEAR(bar->getContentSize().width, 898.9, 0.01);
    EXPECT_FLOAT_EQ(bar->getContentSize().height, 31);
    // The light stands 70 to the right of the bar's width: 898.9 + 70 = 968.9.
    EXPECT_NEAR(light->getPosition().x, 968.9, 0.01);
    EXPECT_FLOAT_EQ(light->getPosition().y, 100);
    // The connect runs through the socket manager, so it is polled while the test waits.
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return silent.connectionCount() == 1; }));
    run(4.4);
    EXPECT_EQ(s->percent(), 101) << "the bar stands still during the wait";
    EXPECT_TRUE(alerts().shown.empty());
    run(0.4);
    ASSERT_EQ(alerts().shown.size(), 1u) << "about 7.5 s after the atlas";
    EXPECT_EQ(alerts().shown[0].title, "提示");
    EXPECT_EQ(alerts().shown[0].message, "连接失败，是否需要重试？");
    EXPECT_EQ(alerts().shown[0].buttons, (std::vector<std::string>{"确定", "重新登录"}));

    // "确定": connect again by the same rule and ask again 5 s later.
    alerts().press(1);
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return silent.connectionCount() == 2; }));
    // The second wait is bracketed in the same way: still one dialog after 4.9 s, two after 5.1 s.
    run(4.9);
    EXPECT_EQ(alerts().shown.size(), 1u);
    run(0.2);
    ASSERT_EQ(alerts().shown.size(), 2u);

    // The game entered meanwhile: the answer does nothing, and no dialog follows.
    MAIN_IS_IN_GAME = true;
    alerts().press(1);
    // Longer than the 5 s retry wait, so a dialog scheduled by mistake would have appeared by now.
    run(6);
    EXPECT_EQ(silent.connectionCount(), 2);
    EXPECT_EQ(alerts().shown.size(), 2u);
    EXPECT_EQ(logins, 0);
}

TEST_F(KuaFuSwitch, ReloginFromTheDialogAndTheBackgroundScaleByScreenHeight) {
    // Nothing listens on this port, so the connection fails outright instead of hanging as with
    // the silent peer. The dialog must come all the same.
    home.peer.send(kuaFuPush("kt", testsupport::GamePeer::unusedPort(), 7));
    ASSERT_TRUE(runUntil([] { return running() == "SceneKuaFu"; }));
    frames(2);
    auto bg = std::dynamic_pointer_cast<host::ImageView>(scene()->root()->findByName("seceneBg"));
    ASSERT_TRUE(bg);
    // The scale is the visible height over 640, so a height of 960 would give 1.5.
    EXPECT_FLOAT_EQ(bg->getScale(), VISIBLE_RECT.size.height / 640);
    run(8);
    ASSERT_EQ(alerts().shown.size(), 1u);
    alerts().press(2);
    run(0.1);
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(NetClient.kuaFuState) << "the return to login clears the transfer";

    // A short screen: the background keeps its size.
    const host::Rect saved = VISIBLE_RECT;
    VISIBLE_RECT = {0, 0, 960, 640};
    // The scene is created directly, with no push, because only its layout matters here.
    host::Director::getInstance().replaceScene(SceneKuaFu::create());
    frames(3);
    VISIBLE_RECT = saved;
    auto s = scene();
    ASSERT_TRUE(s && s->root());
    auto short_bg = std::dynamic_pointer_cast<host::ImageView>(s->root()->findByName("seceneBg"));
    ASSERT_TRUE(short_bg);
    EXPECT_FLOAT_EQ(short_bg->getScale(), 1);
}

} // namespace scene_kua_fu_test

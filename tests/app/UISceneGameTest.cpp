// The game scene controller over the native game scene: entry and exit, the frame loop, the
// connection watch on a loopback peer, target frames and boss bars, actor callbacks and badges.
#include "GameEventFixture.h"
#include "NetTestUtil.h"

#include "app/GlobalDef.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/layers/LayerPanel.h"
#include "app/ui/UILoadingBar.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/base.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "app/zuvek/ui/UISceneGameModules.h"
#include "core/AnimationManager.h"
#include "core/GameScene.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/ImageView.h"
#include "host/KeyValueStore.h"
#include "host/Layer.h"
#include "host/Log.h"
#include "host/Text.h"
#include "support/GamePeer.h"
#include "support/Polling.h"

#include <algorithm>

namespace ui_scene_game_test {

// The path of a script request, "" for any other request.
std::string scriptPath(const core::ByteArray& m) {
    // Reads from a second array built from the bytes, so the caller's message keeps its read
    // position and can be inspected again.
    core::ByteArray c(m.bytes());
    if (c.readUShort() != NetProtocol::cReqPushScriptTable)
        return "";
    return c.readString();
}

// Like scriptPath, works on a copy; the id is the leading unsigned short of each message.
uint16_t messageId(const core::ByteArray& m) {
    core::ByteArray c(m.bytes());
    return c.readUShort();
}

// The log lines of a test, given back to the earlier sink when it ends.
struct SceneGameLogCapture {
    // Declared before the old sink, so the list already exists when the constructor installs the
    // lambda that appends to it.
    std::vector<std::string> lines;
    host::LogSink old;
    SceneGameLogCapture() : old(host::setLogSink([this](std::string_view l) { lines.emplace_back(l); })) {}
    ~SceneGameLogCapture() { host::setLogSink(old); }
    // The installed sink holds this object's address, and a copy would put the old sink back a
    // second time, so copying is ruled out.
    SceneGameLogCapture(const SceneGameLogCapture&) = delete;
    SceneGameLogCapture& operator=(const SceneGameLogCapture&) = delete;
    // Counts the lines that contain the text, not the occurrences; a line with the text twice
    // counts once.
    size_t count(const std::string& text) const {
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

// Runs the scene controller against a fresh settings store, with the main role replaced by small
// lambdas. Tests steer it through aim and distance and read the effects back from walks, the
// counters and the calls map.
class SceneGame : public GameEventFixture {
protected:
    void SetUp() override {
        GameEventFixture::SetUp();
        // The shipped layouts are found under the source tree.
        host::FileUtils::getInstance().setSearchPaths({dir / "tl", dir / "res", std::string(CLIENT_SOURCE_DIR)});
        // Taken before the hooks are replaced below, so TearDown can give back what was there.
        savedHooks = game::hooks;
        store = std::make_unique<host::KeyValueStore>();
        ASSERT_TRUE(store->open(dir / "settings.db"));
        // The settings keep a raw pointer to a store this fixture owns; TearDown must take it out
        // again before the store is destroyed.
        UserConfig::setStorage(store.get());
        UserConfig::reset();
        // The settings' switches as a fresh process has them: a test that loaded the settings
        // before leaves their defaults mirrored (the sticks on).
        GlobalDef::load();
        // Module and scene definitions are process-wide, so leftovers from an earlier test would
        // otherwise be built into this one's scene.
        scenemodules::clear();
        zuvekscenes::clear();
        MAIN_IS_IN_GAME = false;
        NetClient.ping_time = 0;
        NetClient.ping_delay_times = 0;
        // Routes socket failures to the controller as in the running game; the link is dropped in
        // TearDown so that no later test reaches it.
        NetClient.links.sceneGameSocketError = [] { UISceneGame.onSocketError(); };
        game::hooks.isWindows = [] { return false; };
        // Going back to the login is observed as a count and has no other effect here.
        game::hooks.sdkLogout = [this] { ++logins; };
        UISceneGame.loadModule();
        // The links start empty, then get the lambdas the scene needs. The aim is readable and
        // writable, the distance is whatever the test sets, and automatic walks are recorded as
        // "map x y flag" text.
        auto& m = UISceneGame.mainRole;
        m = SceneMainRoleLinks{};
        m.getAimGhostID = [this] { return aim; };
        m.setAimGhostID = [this](int64_t id) { aim = id; };
        m.getGhostDistance = [this](int64_t) { return distance; };
        m.startAutoMoveToMap = [this](const std::string& mapId, int x, int y, int flag) {
            walks.push_back(mapId + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(flag));
        };
        m.state = [this] { return &role; };
        m.initVar = [this](bool) { ++roleResets; };
        m.update = [this] { ++roleUpdates; };
    }
    // Undoes SetUp while the objects it refers to still exist: the module is unloaded first, the
    // settings are reset with the store still attached, and the socket is stopped before the base
    // fixture goes.
    void TearDown() override {
        UISceneGame.unloadModule();
        UISceneGame.mainRole = SceneMainRoleLinks{};
        NetClient.links.sceneGameSocketError = nullptr;
        scenemodules::clear();
        zuvekscenes::clear();
        MAIN_IS_IN_GAME = false;
        game::hooks = savedHooks;
        UserConfig::reset();
        GlobalDef::load();
        UserConfig::setStorage(nullptr);
        sockets.stopSocket();
        GameEventFixture::TearDown();
    }
    // The loading scene's way in: the map is known, a new native game scene replaces the running one.
    std::shared_ptr<core::GameScene> enter() {
        // A map id already set by a server message is kept, so the loopback tests stay on "m7";
        // the others get "m1".
        if (!NetClient.mNetMap.mMapID)
            NetClient.mNetMap.mMapID = "m1";
        auto s = std::dynamic_pointer_cast<core::GameScene>(UISceneGameObject::enterGameScene());
        frames(1); // the build chain runs in the first action update
        return s;
    }
    // A module whose named operations count their calls.
    std::map<std::string, int>& counting(const std::string& name, std::initializer_list<const char*> ops) {
        // Each operation adds to calls under "module.operation". Call this before enter when the
        // part is to be found while the scene is built. The returned map is the shared one, not a
        // copy per module.
        scenemodules::Module m;
        for (const char* op : ops)
            m.ops[op] = [this, name, op = std::string(op)](const NotifyEvent&) { ++calls[name + "." + op]; };
        scenemodules::define(name, std::move(m));
        return calls;
    }
    // A read-only view of the controller's record, for checks; tests that change it go through
    // UISceneGame.record().
    const UISceneGameObject::State& st() const { return UISceneGame.record(); }

    game::Hooks savedHooks;
    std::unique_ptr<host::KeyValueStore> store;
    // What the main role reports as its target; selecting, deselecting and removing ghosts write
    // it through setAimGhostID.
    int64_t aim = 0;
    // Returned for whichever ghost is asked about, so a test decides near or far without placing
    // anyone.
    double distance = 0;
    std::vector<std::string> walks;
    mainrole::MainRoleState role;
    int roleResets = 0, roleUpdates = 0, logins = 0;
    std::map<std::string, int> calls;
};

// ---------------------------------------------------------------- loopback

class SceneGameLoopback : public SceneGame {
protected:
    // Connects a real client socket to a local peer, then lets the peer put the character on a
    // map, since entry needs a map and an own avatar as the server would have given them.
    void SetUp() override {
        SceneGame::SetUp();
        // Comes before the message callback below. That callback counts the pongs and then hands
        // each message on to the native client, so normal handling still takes place.
        NetClient.attachSocketCallbacks();
        // The client's own message path, counting the answers to pings it reads.
        sockets.setMessageCallback([this](core::ByteArray& m) {
            if (messageId(m) == NetProtocol::cResPing)
                ++pongs;
            core::NativeNetClient::getInstance().onSocketMessage(m);
        });
        // The handler is set before the connection starts, so no ping can arrive at a peer that
        // does not know how to answer it.
        peer.setHandler([this](testsupport::GamePeer& p, core::ByteArray& m) {
            if (answerPings && messageId(m) == NetProtocol::cReqPing)
                p.send(nettest::msg(NetProtocol::cResPing));
        });
        bool ok = false;
        sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool r) { ok = r; });
        // Polling drives the client's socket until the connect callback reports success; the next
        // line waits for the peer's side of the same connection.
        ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return ok; }));
        ASSERT_TRUE(peer.waitForConnections(1));
        // The server puts the character on a map.
        core::ByteArray enterMap = nettest::msg(NetProtocol::cNotifyMapEnter);
        enterMap.writeString("m7").writeInt(5).writeInt(6).writeInt(2).writeInt(1).writeString("absent");
        enterMap.writeString("Town").writeInt(0).writeInt(0).writeInt(0).writeInt(0);
        core::ByteArray load = nettest::msg(NetProtocol::cNotifyCharacterLoad);
        load.writeUInt(77).writeString("me").writeShort(5).writeShort(6).writeByte(2);
        peer.send(enterMap);
        peer.send(load);
        // Both messages must have been handled before a test enters the scene: the first gives the
        // map id, the second the main avatar.
        ASSERT_TRUE(testsupport::pollUntil(
            sockets, [&] { return NetClient.mNetMap.mMapID && core::GhostManager::getInstance().getMainAvatar(); }));
    }
    // Requests that reached the peer since `from`.
    std::vector<core::ByteArray> since(size_t from) const {
        // The start is clamped to the list's length, so a mark beyond the end gives an empty list.
        auto all = peer.messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    size_t countId(const std::vector<core::ByteArray>& ms, uint16_t id) const {
        return static_cast<size_t>(
            std::count_if(ms.begin(), ms.end(), [&](const auto& m) { return messageId(m) == id; }));
    }
    // The client socket is stopped in TearDown, which runs before this member is destroyed.
    testsupport::GamePeer peer;
    // Turning this off makes the peer swallow pings while the connection stays open, which is how
    // a silent server looks to the client.
    bool answerPings = true;
    size_t pongs = 0; // answers to pings the client has read
};

TEST_F(SceneGameLoopback, EntrySendsItsRequestsInOrderThenPingsEvery3Seconds) {
    // Taken before entry, so what the connection itself sent is not mistaken for an entry request.
    const size_t before = peer.messageCount();
    auto scene = enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(MAIN_IS_IN_GAME);
    // The scene shows the current map's tree.
    ASSERT_TRUE(scene->getShownMap());
    EXPECT_EQ(scene->getShownMap()->getMapID(), "m7");
    EXPECT_TRUE(scene->getChildByName("shake_db"));
    // The requests cross a real socket, so the test waits for seven messages before it looks at
    // their order.
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return peer.messageCount() >= before + 7; }));
    // Script requests are listed by path and the two plain requests by a short name. Messages of
    // other kinds are left out of the comparison.
    std::vector<std::string> order;
    for (const auto& m : since(before)) {
        const std::string path = scriptPath(m);
        if (!path.empty())
            order.push_back(path);
        else if (messageId(m) == NetProtocol::cReqGetMails)
            order.push_back("mails");
        else if (messageId(m) == NetProtocol::cReqFriendFresh)
            order.push_back("friends");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"gui.moduleRedPoint.reqRedPointInfo", "mails",
                                               "gui.PanelLoadAward.onPanelData", "gui.PanelOffline.onPanelData",
                                               "gui.PanelVorkas.onPanelData", "friends", "player.onClientData"}));

    // Pings: the first 3 s after entry, then every 3 s; answered, so the scene stays up.
    const size_t mark = peer.messageCount();
    // Just short of the first ping at 3 s.
    run(2.9);
    EXPECT_EQ(countId(since(mark), NetProtocol::cReqPing), 0u);
    // Each answer is read before the clock runs on to the next ping, as from a server on the
    // same machine: the frames alone outrun the peer's thread on a busy machine.
    for (size_t k = 1; k <= 3; ++k) {
        // The clock stands at 3.4, 6.4 and 9.4 s after the three rounds, each a little past a ping
        // at 3, 6 or 9 s.
        run(k == 1 ? 0.5 : 3.0);
        ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return pongs >= k; })) << "ping " << k;
    }
    // Brings the total from 9.4 s to 12 s, when the fourth ping is due.
    run(12.0 - 9.4);
    // Waiting for at least four and then checking for exactly four catches both a lost ping and
    // one too many.
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return countId(since(mark), NetProtocol::cReqPing) >= 4; }));
    EXPECT_EQ(countId(since(mark), NetProtocol::cReqPing), 4u);
    EXPECT_TRUE(MAIN_IS_IN_GAME);
    EXPECT_FALSE(scene->getChildByName("waitLayer"));
}

TEST_F(SceneGameLoopback, UnansweredPingsRaiseTheOverlayAtTheThirdLateOne) {
    // Set before entry, so not even the first ping gets an answer.
    answerPings = false;
    auto scene = enter();
    run(9.0); // pings at 3 (not late), 6 and 9 (late 1 and 2)
    EXPECT_TRUE(MAIN_IS_IN_GAME);
    EXPECT_FALSE(scene->getChildByName("waitLayer"));
    run(3.0); // the ping at 12 s is the third late one
    // Raising the overlay also takes the in-game flag down, which stops the frame loop.
    EXPECT_FALSE(MAIN_IS_IN_GAME);
    auto overlay = std::dynamic_pointer_cast<host::LayerColor>(scene->getChildByName("waitLayer"));
    ASSERT_TRUE(overlay);
    // High enough to lie above the scene's other layers, whose orders are checked in the entry
    // test.
    EXPECT_EQ(overlay->getLocalZOrder(), 9999);
    EXPECT_TRUE(overlay->getChildByName("circle1"));
    // The ping loop went with the scene's actions.
    EXPECT_FALSE(scene->getActionByTag(UISceneGameObject::kPingTag));
}

TEST_F(SceneGameLoopback, TriesEvery5SecondsToAnUnusedPortThenLoginAt30) {
    auto scene = enter();
    game::serverIP = "127.0.0.1";
    // Nobody listens on this port, so each try fails and the full series can be followed.
    game::serverPort = testsupport::GamePeer::unusedPort();
    UISceneGame.onSocketError();
    // A try starts the network client's connect guard: count its rising edges per frame.
    std::vector<int> tries;
    bool guard = false;
    // At 60 frames a second this covers 31 s: six tries at 0, 5, 10, 15, 20 and 25 s and the login
    // at 30 s.
    for (int f = 0; f <= 60 * 31; ++f) {
        // The guard stays up for many frames during one try, so only the change from down to up is
        // recorded.
        if (NetClient.connectGuardRunning() && !guard)
            tries.push_back(f);
        guard = NetClient.connectGuardRunning();
        // Frame 1798, two frames short of 30 s: the sixth try still has its full 5 s before the
        // player is sent to the login.
        if (f == 60 * 30 - 2) {
            EXPECT_EQ(logins, 0);
        }
        frames(1);
    }
    ASSERT_EQ(tries.size(), 6u);
    // Five seconds are 300 frames, so the third try is expected near frame 600. One frame of slack
    // allows for rounding in the timers.
    for (size_t i = 0; i < tries.size(); ++i)
        EXPECT_NEAR(tries[i], static_cast<int>(i) * 300, 1) << i;
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(MAIN_IS_IN_GAME);
}

TEST_F(SceneGameLoopback, ASocketOpeningAtTheThirdTryEndsTheTries) {
    int waitingScenes = 0;
    // A successful reconnect leaves through the "waiting" scene, so the number of times it is
    // built tells how often the client took that way out.
    zuvekscenes::define("waiting", [&](const std::vector<std::any>&) {
        ++waitingScenes;
        return host::Scene::create();
    });
    auto scene = enter();
    game::serverIP = "127.0.0.1";
    game::serverPort = testsupport::GamePeer::unusedPort();
    // A second peer that is already listening, but which the client can't find until serverPort is
    // changed to its port.
    testsupport::GamePeer home;
    UISceneGame.onSocketError();
    // The tries at 0 and 5 s both went to the unused port, and the third is still half a second
    // away.
    run(9.5); // tries 1 and 2 fail
    EXPECT_EQ(waitingScenes, 0);
    game::serverPort = home.port();
    // The clock is now at 10.1 s, so the third try has just gone to the listening peer.
    run(0.6); // try 3 at 10 s
    // The socket needs polling and the scene needs frames before the result shows, so each pass
    // does both.
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] {
        frames(1);
        return waitingScenes == 1;
    }));
    // The old scene has been left. It may already be released, so either sign is accepted.
    EXPECT_TRUE(scene->isReleased() || host::Director::getInstance().getRunningScene() != scene);
    ASSERT_TRUE(home.waitForConnections(1));
    const int connections = home.connectionCount();
    // Runs past 35 s, beyond the remaining tries and the 30 s login. The unchanged counts prove
    // that the whole series was cancelled.
    run(25);
    EXPECT_EQ(waitingScenes, 1);
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(home.connectionCount(), connections);
}

TEST_F(SceneGameLoopback, TheOverlaySaysWhatHappenedAndEachTryIsCountedThereAndLogged) {
    SceneGameLogCapture log;
    auto scene = enter();
    game::serverIP = "127.0.0.1";
    game::serverPort = testsupport::GamePeer::unusedPort();
    // Built from the same values the client connects to, so the log lines can be matched with
    // their address.
    const std::string addr = "127.0.0.1:" + std::to_string(game::serverPort);
    UISceneGame.onSocketError();
    frames(1);
    // The text sits inside the overlay, and both are found by name, as the controller's own lookup
    // needs.
    auto text = std::dynamic_pointer_cast<host::Text>(scene->getChildByName("waitLayer")->getChildByName("waitText"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(log.count("reconnect: the connection to the game server is lost"), 1u);
    // Each round lasts 5 s and one frame. The text and the log must already show try n when the
    // round begins, as the first try starts at once.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(text->getString(), "与服务器的连接已断开,正在重新连接(" + std::to_string(n) + "/6)") << n;
        EXPECT_EQ(log.count("reconnect: attempt " + std::to_string(n) + " of 6 to " + addr), 1u) << n;
        run(4.8);
        // The space after the number matches the whole number, so the line of one attempt can't be
        // taken for another's.
        EXPECT_EQ(log.count("reconnect: attempt " + std::to_string(n + 1) + " "), 0u) << "not before its time";
        // Holds in the sixth round as well: at 4.8 s the last try is still waiting, and giving up
        // comes only at its end.
        EXPECT_EQ(log.count("reconnect: no answer"), 0u) << n;
        run(0.2);
        frames(1);
    }
    // Counted without a number, this is the total over the whole series, so a repeated or seventh
    // try would show.
    EXPECT_EQ(log.count("reconnect: attempt "), 6u);
    EXPECT_EQ(log.count("reconnect: no answer after 6 attempts; back to the login"), 1u);
    EXPECT_EQ(log.count("----msg----服务器连接已断开----msg----"), 1u) << "the player is told";
    EXPECT_EQ(logins, 1);
}

TEST_F(SceneGameLoopback, AnErrorDuringTheTriesDoesNotRestartThemAndTheOpenedSocketIsLogged) {
    SceneGameLogCapture log;
    zuvekscenes::define("waiting", [](const std::vector<std::any>&) { return host::Scene::create(); });
    auto scene = enter();
    game::serverIP = "127.0.0.1";
    game::serverPort = testsupport::GamePeer::unusedPort();
    UISceneGame.onSocketError();
    // Tries at 0, 5 and 10 s have started, so the text stands at 3 of 6.
    run(10.5); // three tries
    auto layer = scene->getChildByName("waitLayer");
    auto text = std::dynamic_pointer_cast<host::Text>(layer->getChildByName("waitText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "与服务器的连接已断开,正在重新连接(3/6)");
    // A second error while the tries run must not begin again at 1. The text keeps its number and
    // the loss is logged once.
    UISceneGame.onSocketError();
    EXPECT_EQ(text->getString(), "与服务器的连接已断开,正在重新连接(3/6)");
    EXPECT_EQ(log.count("reconnect: the connection to the game server is lost"), 1u);
    // Looks through the overlay's direct children, where a second error could have added another
    // text on top of the first.
    size_t texts = 0;
    for (const auto& c : layer->getChildren())
        texts += c->getName() == "waitText";
    EXPECT_EQ(texts, 1u) << "found again, not made twice";
    EXPECT_EQ(log.count("reconnect: connected again"), 0u);

    // Created only now, so the first three tries had no peer to reach.
    testsupport::GamePeer home;
    game::serverPort = home.port();
    // At 15.5 s the fourth try has gone out, this time to a port that answers.
    run(5.0); // try 4
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] {
        frames(1);
        return log.count("reconnect: connected again") == 1;
    }));
    // Three failures and the one that succeeded; no try follows the opened socket.
    EXPECT_EQ(log.count("reconnect: attempt "), 4u);
}

TEST_F(SceneGameLoopback, ASocketLayerThatReportsEveryFailedTryStillEndsAtTheLoginAfterTheSixth) {
    SceneGameLogCapture log;
    enter();
    game::serverIP = "127.0.0.1";
    game::serverPort = testsupport::GamePeer::unusedPort();
    UISceneGame.onSocketError();
    // An error is raised every second, far more often than the 5 s between tries. If each one
    // restarted the series, the login would not come; the limit of 40 rounds ends the loop in that
    // case.
    for (int k = 0; k < 40 && logins == 0; ++k) {
        run(1.0);
        UISceneGame.onSocketError(); // as if each failed connect were an error
    }
    EXPECT_EQ(log.count("reconnect: attempt "), 6u);
    EXPECT_EQ(log.count("reconnect: no answer after 6 attempts; back to the login"), 1u);
    EXPECT_EQ(logins, 1);
}

// ---------------------------------------------------------------- entry, exit and the chain

TEST_F(SceneGame, EntryBuildsTheRegisteredPartsAndSkipsTheMissingOnes) {
    // Gathers the names in the order the parts are built, since that order is part of what is
    // checked.
    std::vector<std::string> built;
    scenemodules::Module top;
    // Parts come in three shapes here: init_ui receives a finished root widget, init returns a
    // node of its own, and initScene works on the scene it is given.
    top.init_ui = [&](const host::WidgetPtr& root) { built.push_back("UILeftCenter:" + root->getName()); };
    scenemodules::define("UILeftCenter", top);
    scenemodules::Module guide;
    guide.init = [&] {
        built.push_back("LayerGuide");
        return host::Node::create();
    };
    scenemodules::define("LayerGuide", guide);
    scenemodules::Module rocker;
    rocker.init = [] { return host::Node::create(); };
    // The two sticks share one definition and write nothing to the list, so they are checked
    // through their fields below.
    scenemodules::define("LayerRocker", rocker);
    scenemodules::define("LayerRockerRunning", rocker);
    scenemodules::Module usage;
    usage.initScene = [&](const host::NodePtr&) { built.push_back("UIUsageTip"); };
    scenemodules::define("UIUsageTip", usage);
    auto scene = enter();
    // UILeftCenter receives the root named "LCPart". Parts that were not defined are passed over
    // without stopping the chain.
    EXPECT_EQ(built, (std::vector<std::string>{"UILeftCenter:LCPart", "LayerGuide", "UIUsageTip"}));
    ASSERT_TRUE(UISceneGame.m_lcPartUI);
    // The orders settle what covers what: part 12, panels 50, alerts 110, guide 200, so the guide
    // lies over an open panel and over an alert.
    EXPECT_EQ(UISceneGame.m_lcPartUI->getLocalZOrder(), 12);
    ASSERT_TRUE(UISceneGame.m_layerGuide);
    EXPECT_EQ(UISceneGame.m_layerGuide->getLocalZOrder(), 200);
    ASSERT_TRUE(UISceneGame.m_LayerPanel);
    EXPECT_EQ(UISceneGame.m_LayerPanel->getLocalZOrder(), 50);
    ASSERT_TRUE(UISceneGame.m_layerAlert);
    EXPECT_EQ(UISceneGame.m_layerAlert->getLocalZOrder(), 110);
    // "OpenRocker" off: both sticks stay on the scene, hidden.
    EXPECT_FALSE(UISceneGame.m_layerRocker->isVisible());
    EXPECT_FALSE(UISceneGame.m_LayerRockerRunning->isVisible());
    // Both target frames are made at entry and kept in the record. They stay hidden until a target
    // is selected.
    EXPECT_TRUE(st().uimonsternew);
    EXPECT_TRUE(st().uiPlayernew);
    EXPECT_EQ(st().uimonsternew->getLocalZOrder(), 8);
    EXPECT_FALSE(st().uimonsternew->isVisible());
    // Leaving clears the fields and the flag, and resets the main role and the clock.
    game::session.ClockTick = 77;
    // Replacing the running scene runs its exit handling, which the checks below look at.
    host::Director::getInstance().replaceScene(host::Scene::create());
    EXPECT_FALSE(MAIN_IS_IN_GAME);
    EXPECT_FALSE(UISceneGame.m_layerGuide);
    EXPECT_FALSE(UISceneGame.m_LayerPanel);
    EXPECT_EQ(game::session.ClockTick, 0);
    // The counter starts at 0 in SetUp, so a single reset means that leaving did it and entering
    // did not.
    EXPECT_EQ(roleResets, 1);
    EXPECT_FALSE(game::downLoading);
}

TEST_F(SceneGame, ZoomAndSettingsPresets) {
    // "scale30" absent: 1.4 stored and applied.
    auto scene = enter();
    // Entry writes the default back to the settings as well as using it, so the next entry finds a
    // stored value.
    EXPECT_DOUBLE_EQ(UserConfig::getConf("scale30").get<double>(), 1.4);
    EXPECT_DOUBLE_EQ(scene->getZoom(), 1.4);
    // Absent keys: on, unless hidden.
    EXPECT_EQ(UserConfig::getConf("NameShow"), true);
    EXPECT_EQ(UserConfig::getConf("HidePlayer"), false);
    // A zoom that is not finite and above 0 is ignored.
    for (double bad : std::initializer_list<double>{0.0, -1.0, std::nan(""), INFINITY})
        UISceneGame.setGameScale(bad);
    EXPECT_DOUBLE_EQ(scene->getZoom(), 1.4);
    UISceneGame.setGameScale(0.8);
    EXPECT_DOUBLE_EQ(scene->getZoom(), 0.8);
    // The zoom reaches the picture as the scale of the shown map's root node.
    EXPECT_FLOAT_EQ(scene->getShownMap()->getRoot()->getScaleX(), 0.8f);

    // A stored factor is applied unchanged; a key switched off stays off through both passes.
    host::Director::getInstance().replaceScene(host::Scene::create());
    // Changed while no game scene runs, so the new values can take effect only through the next
    // entry.
    UserConfig::setConf("scale30", 1.1);
    UserConfig::setConf("NameShow", false);
    // Entry fills in settings that are absent. A stored false must count as present, or the
    // player's choice would be turned back on.
    scene = enter();
    EXPECT_DOUBLE_EQ(scene->getZoom(), 1.1);
    EXPECT_EQ(UserConfig::getConf("NameShow"), false);
}

TEST_F(SceneGame, WelcomeTipAndSkillRedDotAtEntry) {
    record(std::string(Notify::EVENT_SHOW_TIPS));
    record(std::string(Notify::EVENT_SHOW_REDPOINT));
    // The welcome needs both conditions: level 1 with task state 100014. Level 2 or state 100013
    // alone is enough to suppress it.
    struct Case {
        int level, state;
        bool welcome;
    } cases[] = {{1, 100014, true}, {2, 100014, false}, {1, 100013, false}};
    for (const auto& c : cases) {
        // The recorded events pile up across the rounds, so they are emptied before each entry is
        // counted.
        events.clear();
        auto own = addOwn(1);
        own->setNetValue(Const::net_level, int64_t(c.level));
        // The state is read from task 1000, which is set before entry because the tip is decided
        // while entering.
        NetClient.mTasks[1000].mState = c.state;
        NetClient.skillRed = {{1, true}, {2, true}};
        enter();
        const auto n = std::count_if(events.begin(), events.end(), [](const NotifyEvent& e) {
            return e.name == Notify::EVENT_SHOW_TIPS && e.get<std::string>("str") == "welcome";
        });
        EXPECT_EQ(n, c.welcome ? 1 : 0) << c.level << " " << c.state;
        // Looks for the badge event of index 1 under 2022. Exactly one is expected on each entry,
        // whether or not the welcome appears.
        const auto red = std::count_if(events.begin(), events.end(), [](const NotifyEvent& e) {
            return e.name == Notify::EVENT_SHOW_REDPOINT && e.get<int>("lv") == 2022 && e.get<int>("index") == 1;
        });
        EXPECT_EQ(red, 1);
        host::Director::getInstance().replaceScene(host::Scene::create());
    }
}

TEST_F(SceneGame, LeavingBeforeTheChainRunsLeavesTheNextEntryEmpty) {
    int built = 0;
    scenemodules::Module guide;
    guide.init = [&] {
        ++built;
        return host::Node::create();
    };
    scenemodules::define("LayerGuide", guide);
    // The helper enter() would run a frame and with it the build chain, so the map is set and the
    // scene entered by hand.
    NetClient.mNetMap.mMapID = "m1";
    UISceneGameObject::enterGameScene();
    host::Director::getInstance().replaceScene(host::Scene::create()); // left before the first action update
    // The scene that owned the chain is gone. If the chain still ran, these frames would build the
    // guide into a scene that was left.
    frames(2);
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(UISceneGame.m_layerGuide);
    // A socket error outside the scene changes nothing.
    UISceneGame.onSocketError();
    // The controller is outside its scene, so the error must not put an overlay on whichever scene
    // is running.
    EXPECT_FALSE(host::Director::getInstance().getRunningScene()->getChildByName("waitLayer"));
}

TEST_F(SceneGame, MainScreenVisibilityAndGuideLookup) {
    // Makes a part whose node holds one child called "<name>_btn", so the guide lookup has
    // something to find below the part's root.
    auto part = [](const std::string& name) {
        scenemodules::Module m;
        m.init = [name] {
            auto n = host::Widget::create();
            auto c = host::Widget::create();
            c->setName(name + "_btn");
            n->addChild(c);
            return n;
        };
        return m;
    };
    scenemodules::define("LayerRocker", part("rocker"));
    scenemodules::define("LayerTips", part("tips"));
    // On only while entering, so the stick starts shown and the hiding checked below comes from
    // setMainUIVisible. The global is put back at once for later tests.
    G_OpenRocker = 1;
    enter();
    G_OpenRocker = 0;
    UISceneGame.setMainUIVisible(false);
    EXPECT_FALSE(UISceneGame.m_layerRocker->isVisible());
    // A null event must neither crash nor count as "show is false", which would bring the main
    // screen back.
    UISceneGame.handleShowPlot(nullptr); // ignored
    EXPECT_FALSE(UISceneGame.m_layerRocker->isVisible());
    // The end of a plot shows the main screen again, and the event travels through the dispatcher
    // as it would in play.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_PLOT, {{"show", false}}));
    EXPECT_TRUE(UISceneGame.m_layerRocker->isVisible());
    // The root names one of the controller's parts and the node is searched for below it. An
    // unknown node, a part that was not built, a panel that is not open and a request that is no
    // object all give null.
    EXPECT_TRUE(UISceneGame.getGuideWidget({{"root", "m_layerTips"}, {"node", "tips_btn"}}));
    EXPECT_FALSE(UISceneGame.getGuideWidget({{"root", "m_layerTips"}, {"node", "nothing"}}));
    EXPECT_FALSE(UISceneGame.getGuideWidget({{"root", "mSubMenu"}, {"node", "tips_btn"}}));
    EXPECT_FALSE(UISceneGame.getGuideWidget({{"root", "LayerPanel"}, {"panel", "x"}, {"node", "y"}}));
    EXPECT_FALSE(UISceneGame.getGuideWidget(nlohmann::json::array()));
}

// ---------------------------------------------------------------- frame loop and background

TEST_F(SceneGame, FrameLoopCadence) {
    // The counting parts are defined before entry, so the scene finds them while it is being
    // built.
    counting("UIRightBottom", {"update"});
    counting("UILeftTop", {"update"});
    counting("UILeftCenter", {"playerAmj"});
    counting("LayerGuide", {"updateGuidePosition"});
    counting("UIExtendModel", {"updateTimeLimitLabel"});
    enter();
    // Entry has already run a frame, so the clock, the tick and the timer are put back to zero.
    // The counts below then follow from the number of calls alone.
    game::session.ClockTick = 0;
    UISceneGame.record().tick = 0;
    UISceneGame.record().t.reset();
    const uint64_t sent0 = sentCount();
    roleUpdates = 0;
    // The clock runs from the first frame after entry; 120 frames.
    for (int i = 0; i < 120; ++i)
        UISceneGame.game_scene_update(0);
    // The clock and the main role advance on each of the 120 frames.
    EXPECT_EQ(game::session.ClockTick, 120);
    EXPECT_EQ(roleUpdates, 120);
    // These parts run on every tenth frame: 120 / 10 = 12 calls.
    EXPECT_EQ(calls["UIRightBottom.update"], 12);
    EXPECT_EQ(calls["UILeftTop.update"], 12);
    EXPECT_EQ(calls["LayerGuide.updateGuidePosition"], 12);
    EXPECT_EQ(calls["UILeftCenter.playerAmj"], 2); // at 50 and 100
    // The activity list is empty: asked for at 10, 70 (not yet at 130).
    EXPECT_EQ(sentCount() - sent0, 2u);
    EXPECT_EQ(lastPush().first, "gui.PanelTimeLimitActivity.handlePanelData");
    EXPECT_EQ(calls["UIExtendModel.updateTimeLimitLabel"], 0);
    // With a non-empty list the label is updated at the same 60-frame step. Frames 121 to 180 hold
    // one such point, 130, hence one call.
    game::timelimit["act_type"] = nlohmann::json::array({1});
    for (int i = 0; i < 60; ++i)
        UISceneGame.game_scene_update(0);
    EXPECT_EQ(calls["UIExtendModel.updateTimeLimitLabel"], 1);
    // While the flag is down nothing advances.
    MAIN_IS_IN_GAME = false;
    UISceneGame.game_scene_update(0);
    EXPECT_EQ(game::session.ClockTick, 180);
}

TEST_F(SceneGame, BackgroundLongerThan30SecondsRaisesTheOverlay) {
    // The limit is strict: exactly 30000 ms raises nothing and 30001 ms does. Outside the game
    // even a minute away raises nothing.
    struct Case {
        int64_t away;
        bool inGame, raised;
    } cases[] = {{30000, true, false}, {30001, true, true}, {60000, false, false}};
    for (const auto& c : cases) {
        auto scene = enter();
        MAIN_IS_IN_GAME = c.inGame;
        // Goes through the application events rather than the methods, so the controller's
        // registration for them is covered too.
        core::ScriptEvents::getInstance().dispatchEvent(core::SCRIPTEVENT_APPLICATION_DID_ENTER_BACKGROUND,
                                                        {int64_t(1000)});
        core::ScriptEvents::getInstance().dispatchEvent(core::SCRIPTEVENT_APPLICATION_WILL_ENTER_FOREGROUND,
                                                        {int64_t(1000 + c.away)});
        EXPECT_EQ(scene->getChildByName("waitLayer") != nullptr, c.raised) << c.away;
        // The stored time is dropped on return whatever the outcome, so it can't be measured
        // against a later return.
        EXPECT_FALSE(game::session.backtime);
        host::Director::getInstance().replaceScene(host::Scene::create());
    }
    // Two background calls: the later time counts.
    auto scene = enter();
    UISceneGame.application_did_enter_background(1000);
    UISceneGame.application_did_enter_background(5000);
    // From the later call the time away is 35000 - 5000 = 30000 ms, just within the limit. From
    // the first it would be 34000 ms and the overlay would rise.
    UISceneGame.application_will_enter_foreground(35000);
    EXPECT_FALSE(scene->getChildByName("waitLayer"));
}

TEST_F(SceneGame, TwoSocketErrorsKeepOneOverlayAndOneSpinner) {
    auto scene = enter();
    UISceneGame.onSocketError();
    UISceneGame.onSocketError();
    // Counts by name among the scene's children, since looking up one child would not reveal a
    // second overlay.
    size_t overlays = 0;
    for (const auto& c : scene->getChildren())
        overlays += c->getName() == "waitLayer";
    EXPECT_EQ(overlays, 1u);
    auto spin = scene->getChildByName("waitLayer")->getChildByName("circle1");
    // A second error must not start the rotation again on the same spinner, or it would turn at
    // twice the speed.
    EXPECT_EQ(spin->getNumberOfRunningActions(), 1u);
    // Neither the clock nor the main role advance.
    roleUpdates = 0;
    const int64_t clock = game::session.ClockTick;
    // The scene still receives frames; the lowered in-game flag is what keeps the clock and the
    // main role still.
    run(1);
    EXPECT_EQ(game::session.ClockTick, clock);
    EXPECT_EQ(roleUpdates, 0);
}

TEST_F(SceneGame, PongWatchdogIsItsOwnTagAndOtherTagsKeepThePing) {
    auto scene = enter();
    EXPECT_TRUE(scene->getActionByTag(UISceneGameObject::kPingTag));
    // The answer to a ping starts a watchdog beside the ping loop, under a tag of its own.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SERVER_PONG));
    EXPECT_TRUE(scene->getActionByTag(UISceneGameObject::kPongTag));
    // A later job stopping its own tag leaves the keep-alive running.
    scene->stopAllActionsByTag(UISceneGameObject::kPongTag);
    EXPECT_TRUE(scene->getActionByTag(UISceneGameObject::kPingTag));
    // Starts the watchdog again, since the one before was stopped by its tag.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SERVER_PONG));
    // No further pong follows, so the watchdog runs out after 5 s. The ping loop would raise the
    // overlay only at its third late ping, at 12 s, and can't be the cause here.
    run(5.1);
    EXPECT_TRUE(scene->getChildByName("waitLayer"));
}

// ---------------------------------------------------------------- target frames and boss bars

class SceneGameTarget : public SceneGame {
protected:
    // Adds a monster with the values the frames read. The hit points are set after the ghost is
    // added, so the tests select it explicitly to show them.
    std::shared_ptr<core::PixesGhost> monster(int64_t id, int64_t hp, int64_t maxhp, int monType) {
        auto g = addGhost(id, Const::GHOST_MONSTER, "boss");
        g->setNetValue(Const::net_id, id);
        g->setNetValue(Const::net_hp, hp);
        g->setNetValue(Const::net_maxhp, maxhp);
        g->setNetValue(Const::net_monType, int64_t(monType));
        return g;
    }
    // The selected kind is left in the record before the frame is asked for, as showUIPlayer
    // itself is given just the id.
    void select(int64_t id, int kind) {
        UISceneGame.record().ghostType = kind;
        UISceneGame.showUIPlayer(id);
    }
    // A refresh takes new hit points when the attacked time has changed, so each call stores a
    // number not used before.
    void hurt(const std::shared_ptr<core::PixesGhost>& g, int64_t hp) {
        g->setNetValue(Const::net_hp, hp);
        g->setNetValue(Const::net_attacked_time, int64_t(++injuries));
        UISceneGame.freshHP();
    }
    // Returns "?" when the text is absent, so a frame without its label can't pass for an empty
    // count.
    std::string bossNum() const {
        auto t = std::dynamic_pointer_cast<host::Text>(util::getChildFromNode(st().uiPlayernew, "boss_num"));
        return t ? t->getString() : "?";
    }
    int64_t injuries = 0;
};

TEST_F(SceneGameTarget, BossBarsFollowTheExamples) {
    enter();
    // A ninth of 9000 is 1000 per bar. 2500 points fill two bars and half of a third, so the count
    // is X3 and the front bar stands at 500 of 1000.
    auto boss = monster(50, 2500, 9000, Const::MONSTER_TYPE_BOSS);
    select(50, Const::GHOST_MONSTER);
    ASSERT_TRUE(st().uiPlayernew->isVisible());
    EXPECT_FALSE(st().uimonsternew->isVisible());
    EXPECT_EQ(st().boss.boss_timeRemainnum, 1000);
    EXPECT_EQ(bossNum(), "X3");
    EXPECT_DOUBLE_EQ(st().LBPart_hp->getValue(), 500);
    EXPECT_DOUBLE_EQ(st().LBPart_hp->getMax(), 1000);
    // The second bar lies behind the front one and shows that more full bars follow.
    EXPECT_TRUE(st().LBPart_hp1->isVisible());
    // Losing 800: 500, 400 ... 0, then X2 and the next bar steps to 700.
    hurt(boss, 1700);
    // Keeps a value only when it differs from the one before, so the list is the course of the bar
    // and not one entry per run.
    std::vector<double> seen;
    for (int i = 0; i < 40; ++i) {
        run(0.01 + 1e-9);
        if (seen.empty() || seen.back() != st().LBPart_hp->getValue())
            seen.push_back(st().LBPart_hp->getValue());
    }
    // 1700 points are one full bar and 700 of the next, which gives X2 and a front bar resting at
    // 700.
    EXPECT_EQ(bossNum(), "X2");
    EXPECT_DOUBLE_EQ(st().LBPart_hp->getValue(), 700);
    ASSERT_GE(seen.size(), 3u);
    // The first value seen is one step of 100 below 500; the bar doesn't jump straight to its end.
    EXPECT_DOUBLE_EQ(seen.front(), 400);
    EXPECT_DOUBLE_EQ(seen.back(), 700);
    // The owner line follows owner changes of the shown boss only.
    auto ownerLine = [&] {
        // A hidden or absent line reads as "-", which keeps it apart from a line that is shown but
        // empty.
        auto t = std::dynamic_pointer_cast<host::Text>(util::getChildFromNode(st().uiPlayernew, "player_name"));
        return t && t->isVisible() ? t->getString() : std::string("-");
    };
    EXPECT_EQ(ownerLine(), "-");
    // Monster 51 is not the one in the frame, so its owner is stored but the line stays hidden.
    NetClient.mMonsterOwner[51] = MonsterOwner{51, 2, "carol"};
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MONSTER_OWNER_CHANGE, {{"srcid", 51}}));
    EXPECT_EQ(ownerLine(), "-");
    NetClient.mMonsterOwner[50] = MonsterOwner{50, 1, "alice"};
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MONSTER_OWNER_CHANGE, {{"srcid", 50}}));
    EXPECT_EQ(ownerLine(), "归属：alice");
    // Reaching 0: no count, front empty, back hidden.
    hurt(boss, 0);
    run(1);
    EXPECT_EQ(bossNum(), "");
    EXPECT_DOUBLE_EQ(st().LBPart_hp->getValue(), 0);
    EXPECT_FALSE(st().LBPart_hp1->isVisible());
}

TEST_F(SceneGameTarget, BarCountsAndTheRefreshThatOvertakesAStepping) {
    enter();
    // 9000 gives nine bars of 1000. 9005 still has bars of 1000 and needs a tenth for the last 5
    // points. With a maximum of 5, a bar is held to at least 1 point, giving five. A maximum of 0
    // must not divide by zero.
    struct Case {
        int64_t hp, maxhp;
        const char* num;
    } cases[] = {{9000, 9000, "X9"}, {9005, 9005, "X10"}, {5, 5, "X5"}, {7000, 0, ""}};
    int64_t id = 60;
    for (const auto& c : cases) {
        monster(++id, c.hp, c.maxhp, Const::MONSTER_TYPE_BOSS);
        select(id, Const::GHOST_MONSTER);
        // The row without a text leaves the count unchecked; the bounds below still hold for it.
        if (*c.num) {
            EXPECT_EQ(bossNum(), c.num) << c.hp;
        }
        // The bar size divides the hit points, so it must never fall below 1.
        EXPECT_GE(st().boss.boss_timeRemainnum, 1);
        // The remembered points are capped at the maximum: 7000 points with a maximum of 0 must
        // not be kept as 7000.
        EXPECT_LE(st().boss.boss_before, std::max<int64_t>(c.maxhp, 0));
    }
    // Two refreshes in a row: the second takes over, the bars never step off more than was lost.
    auto boss = monster(70, 9000, 9000, Const::MONSTER_TYPE_BOSS);
    select(70, Const::GHOST_MONSTER);
    hurt(boss, 8500);
    // Short enough for the first stepping to be still under way when the second loss arrives.
    run(0.02);
    hurt(boss, 8000);
    run(2);
    // The second refresh steps from 8500 down to 8000: the ninth bar empties, the eighth rests full.
    EXPECT_EQ(bossNum(), "X8");
    EXPECT_DOUBLE_EQ(st().LBPart_hp->getValue(), 1000);
    EXPECT_EQ(st().boss.boss_before, 8000);
    // The index is the number of bars begun: 2500 / 1000 rounds up to 3. 9500 would need a tenth
    // bar where nine are given, and the answer is 0.
    EXPECT_EQ(UISceneGameObject::getCurHpIndex(2500, 1000, 9), 3);
    EXPECT_EQ(UISceneGameObject::getCurHpIndex(9500, 1000, 9), 0);
}

TEST_F(SceneGameTarget, OrdinaryMonsterPlayerAndTheFightMap) {
    enter();
    // A monster that is not a boss uses the smaller frame, and the boss frame stays hidden.
    monster(80, 30, 100, 0);
    select(80, Const::GHOST_MONSTER);
    EXPECT_TRUE(st().uimonsternew->isVisible());
    EXPECT_FALSE(st().uiPlayernew->isVisible());
    // Selecting starts the bar at full, although the monster has 30 of 100 points. The true share
    // appears with the first refresh after a new attacked time.
    EXPECT_EQ(st().monsterBar->getLabel()->getString(), "(100.0%)");
    EXPECT_EQ(lastPush().first, "gui.PanelBoss.onPanelData");
    // Selecting a monster also asks the server for its drop list, with the monster's id as the
    // parameter.
    EXPECT_EQ(lastPush().second, R"({"actionid":"reqDropItems","params":{"monid":80}})");
    auto& gm = core::GhostManager::getInstance();
    gm.getPixesGhostByID(80)->setNetValue(Const::net_attacked_time, int64_t(5));
    UISceneGame.freshHP();
    EXPECT_EQ(st().monsterBar->getLabel()->getString(), "(30.0%)");

    auto p = addGhost(81, Const::GHOST_PLAYER, "bob");
    p->setNetValue(Const::net_hp, int64_t(50));
    p->setNetValue(Const::net_maxhp, int64_t(200));
    // Players share the frame with ordinary monsters. The monster portrait and the affiliation
    // line give way to the player portrait.
    select(81, Const::GHOST_PLAYER);
    EXPECT_FALSE(util::getChildFromNode(st().uimonsternew, "LCPart_gwtx")->isVisible());
    EXPECT_TRUE(util::getChildFromNode(st().uimonsternew, "LCPart_rwtx")->isVisible());
    EXPECT_FALSE(util::getChildFromNode(st().uimonsternew, "affiliation")->isVisible());
    EXPECT_EQ(st().showTargetID, 81);
    // Dead target: frames hidden.
    p->setNetValue(Const::net_dead, int64_t(1));
    p->setNetValue(Const::net_attacked_time, int64_t(9));
    UISceneGame.freshHP();
    EXPECT_EQ(st().showTargetID, 0);
    EXPECT_FALSE(st().uimonsternew->isVisible());
    // On a map whose fight-state switch is on, no frame comes up.
    core::NativeNetClient::getInstance().getMap()->setSwitch(Const::map_fightstate, 1);
    select(80, Const::GHOST_MONSTER);
    EXPECT_EQ(st().showTargetID, 0);
    EXPECT_FALSE(st().uimonsternew->isVisible());
}

TEST_F(SceneGameTarget, PortraitNamesEnterPathsOnlyWhenSafe) {
    enter();
    // The portrait value becomes part of a file path. Plain digits are used as they are, while a
    // value that climbs out of the folder and an absent one both fall back to 31003.
    struct Case {
        core::Value head;
        const char* path;
    } cases[] = {{std::string("40012"), "pic/monhead/40012.png"},
                 {std::string("../../x"), "pic/monhead/31003.png"},
                 {core::Value{}, "pic/monhead/31003.png"}};
    int64_t id = 90;
    for (const auto& c : cases) {
        auto g = monster(++id, 10, 10, Const::MONSTER_TYPE_BOSS);
        g->setNetValue(Const::net_show_head, c.head);
        // A new id on each round makes the frame load the portrait again and not keep the one from
        // the round before.
        select(id, Const::GHOST_MONSTER);
        auto img = std::dynamic_pointer_cast<host::ImageView>(util::getChildFromNode(st().uiPlayernew, "head_boss"));
        ASSERT_TRUE(img);
        EXPECT_EQ(img->getTextureName(), c.path);
    }
}

TEST_F(SceneGameTarget, LowHpWarning) {
    enter();
    auto own = addOwn(1);
    // The warning shows at 20 percent or below: 20 of 100 does, 21 doesn't. A dead character, a
    // maximum of 0 and the setting switched off each keep it hidden.
    struct Case {
        int64_t hp, maxhp;
        bool on, shown;
    } cases[] = {{20, 100, true, true},
                 {21, 100, true, false},
                 {0, 100, true, false},
                 {10, 0, true, false},
                 {10, 100, false, false}};
    for (const auto& c : cases) {
        G_Settings_RemnantBloodShow = c.on ? 1 : 0;
        own->setNetValue(Const::net_hp, c.hp);
        own->setNetValue(Const::net_maxhp, c.maxhp);
        // Called directly after the values are set, so the result depends on this one refresh.
        UISceneGame.handleHPMPChange();
        auto notice = st().scene->getChildByName("deathNotice");
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->isVisible(), c.shown) << c.hp << "/" << c.maxhp;
        // The blinking must stop together with the hiding, or it would go on running unseen.
        EXPECT_EQ(notice->getNumberOfRunningActions() > 0, c.shown);
    }
    // The setting is a global, so it is switched off again for the tests that follow.
    G_Settings_RemnantBloodShow = 0;
}

// ---------------------------------------------------------------- actor callbacks

TEST_F(SceneGame, DisplaySettingsTable) {
    enter();
    // Each row names a setting, the value under test, the kind of ghost and how to tell that
    // something shows. Rows that expect true prove the limit of a setting: hiding players spares
    // the own character, and hiding monster names spares players.
    struct Case {
        const char* key;
        bool value;
        int kind;
        std::function<bool(core::PixesGhost&)> shows;
        bool expect;
    } cases[] = {
        {"HidePlayer", true, Const::GHOST_PLAYER, [](core::PixesGhost& g) { return !g.isHideFigure(); }, false},
        {"HidePlayer", true, Const::GHOST_THIS, [](core::PixesGhost& g) { return !g.isHideFigure(); }, true},
        {"HideEffect", true, Const::GHOST_PLAYER, [](core::PixesGhost& g) { return !g.isHideEffect(); }, false},
        {"HideTitle", true, Const::GHOST_THIS, [](core::PixesGhost& g) { return !g.isHideTitle(); }, false},
        {"HideMonster", true, Const::GHOST_MONSTER, [](core::PixesGhost& g) { return !g.isHideFigure(); }, false},
        {"NameShow", false, Const::GHOST_PLAYER, [](core::PixesGhost& g) { return g.getNameSprite()->isVisible(); },
         false},
        {"MonsterNameShow", false, Const::GHOST_MONSTER,
         [](core::PixesGhost& g) { return g.getNameSprite()->isVisible(); }, false},
        {"MonsterNameShow", false, Const::GHOST_PLAYER,
         [](core::PixesGhost& g) { return g.getNameSprite()->isVisible(); }, true},
    };
    int64_t id = 200;
    for (const auto& c : cases) {
        // Starting from the defaults on each row leaves one setting changed, so an earlier row
        // can't cause the result.
        UserConfig::reset();
        UserConfig::setConf(c.key, c.value);
        // A fresh id gives each row a ghost that no earlier settings pass has touched.
        ++id;
        auto g = c.kind == Const::GHOST_THIS ? addOwn(id) : addGhost(id, c.kind);
        ASSERT_TRUE(g);
        UISceneGameObject::ghost_settings(id);
        EXPECT_EQ(c.shows(*g), c.expect) << c.key << " " << c.kind;
        // Both directions: switched back, it shows again.
        UserConfig::setConf(c.key, !c.value);
        UISceneGameObject::ghost_settings(id);
        EXPECT_TRUE(c.shows(*g)) << c.key;
    }
    // "RoleNameShow" hides the title and guild children of the plate; the name stays.
    UserConfig::reset();
    UserConfig::setConf("RoleNameShow", true);
    auto p = addGhost(300, Const::GHOST_PLAYER);
    host::NodePtr title = p->getNameSprite()->getChildByName("mOfficialTitle");
    // The plate may come without a title, so one is added under the name the settings look for. It
    // must be there before they are applied.
    if (!title) {
        title = host::Node::create();
        title->setName("mOfficialTitle");
        p->getNameSprite()->addChild(title);
    }
    UISceneGameObject::ghost_settings(300);
    EXPECT_FALSE(title->isVisible());
    EXPECT_TRUE(p->getNameSprite()->isVisible());
}

TEST_F(SceneGame, MeetAndByeKeepTheNearbyListAndTheAim) {
    enter();
    record(std::string(Notify::EVENT_EXTEND_VISIBLE));
    addGhost(11, Const::GHOST_MONSTER);
    // Adding the ghost has already reported the first meeting, so this is the second, and the list
    // must not hold the id twice.
    UISceneGame.ghost_map_meet(11); // met twice
    EXPECT_EQ(st().nearbyGhosts, (std::vector<int64_t>{11}));
    // Buffs and the aim both point at the ghost, so its removal has something to clean up in each
    // place.
    NetClient.mNetBuff[11][1] = NetBuff{};
    aim = 11;
    core::NativeNetClient::getInstance().removeGhost(11);
    EXPECT_TRUE(st().nearbyGhosts.empty());
    EXPECT_EQ(aim, 0);
    EXPECT_FALSE(NetClient.mNetBuff.count(11));
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events.back().get<bool>("visible"));
    // A map switch says goodbye to every ghost but the own one.
    addOwn(1);
    addGhost(12, Const::GHOST_MONSTER);
    addGhost(13, Const::GHOST_PLAYER);
    EXPECT_EQ(st().nearbyGhosts.size(), 3u);
    core::NativeNetClient::getInstance().switchMap("m2", 30, 30, 1, 1, 4);
    // Three ids were listed before the switch. The own character travels along, so its id is the
    // one left.
    EXPECT_EQ(st().nearbyGhosts, (std::vector<int64_t>{1}));
}

TEST_F(SceneGame, SelectionByKind) {
    enter();
    addOwn(1);
    auto& gm = core::GhostManager::getInstance();
    auto npc = addGhost(20, Const::GHOST_NPC);
    npc->setNetValue(Const::net_id, int64_t(20));
    // The distance comes from the fixture, so an NPC is asked to talk even at 40, where a neutral
    // one would be walked to.
    distance = 40;
    gm.selectGhost(20);
    {
        // The request is read from a copy of the send buffer: the id of the message, the ghost's
        // id and then the text.
        core::ByteArray c(sendBuffer->bytes());
        EXPECT_EQ(c.readUShort(), NetProtocol::cReqNPCTalk);
        EXPECT_EQ(c.readUInt(), 20u);
        EXPECT_EQ(c.readString(), "100");
    }
    // Talking is all that happens with an NPC; it is not marked as a target.
    EXPECT_FALSE(npc->hasEffect("selected"));
    // Neutral: at (2, 0) it talks, at (2, 1) (distance about 2.24) it walks.
    NetClient.mNetMap.mMapID = "m1";
    auto neutral = addGhost(21, Const::GHOST_NEUTRAL, "monk");
    neutral->setNetValue(Const::net_id, int64_t(21));
    distance = 2;
    gm.selectGhost(21);
    EXPECT_EQ(lastPush().first, "mon.menpaiNeutral.onTalk999");
    EXPECT_EQ(lastPush().second, R"({"actionid":"talk","name":"monk","pid":21})");
    distance = std::sqrt(5.0);
    // Deselecting first makes the next call a real change of selection, as ghost 21 is still the
    // selected one.
    gm.selectGhost(0);
    gm.selectGhost(21);
    // The walk goes to the neutral's map and cell with flag 3. The single entry also shows that
    // the near case above did not walk.
    EXPECT_EQ(walks, (std::vector<std::string>{"m1 12 12 3"}));
    // Rings: a monster gets one; an item removes it and adds none.
    auto m = addGhost(22, Const::GHOST_MONSTER);
    m->setNetValue(Const::net_id, int64_t(22));
    gm.selectGhost(22);
    EXPECT_TRUE(m->hasEffect("selected"));
    // Selecting a monster sets the ring, the main role's aim and the target frame together.
    EXPECT_EQ(aim, 22);
    EXPECT_EQ(st().showTargetID, 22);
    auto item = addGhost(23, Const::GHOST_ITEM);
    item->setNetValue(Const::net_id, int64_t(23));
    gm.selectGhost(23);
    // The ring belongs to one target at a time, so the old one loses it even when the new target
    // gets none.
    EXPECT_FALSE(m->hasEffect("selected"));
    EXPECT_FALSE(item->hasEffect("selected"));
    // A monster after a player empties the nearby list; a second monster keeps it.
    auto p = addGhost(24, Const::GHOST_PLAYER);
    p->setNetValue(Const::net_id, int64_t(24));
    gm.selectGhost(24);
    // Selecting a player is remembered by the main role as its last aim.
    EXPECT_EQ(role._lastAimID, 24);
    EXPECT_TRUE(p->hasEffect("selected"));
    // No ghost 25 exists; meeting the id alone puts an entry into the list, which is enough to see
    // whether it is emptied.
    UISceneGame.ghost_map_meet(25);
    // The step from a player to a monster is what empties the list. The id is met again below, so
    // the monster-to-monster step starts with an entry to keep.
    gm.selectGhost(22);
    EXPECT_TRUE(st().nearbyGhosts.empty());
    UISceneGame.ghost_map_meet(25);
    auto m2 = addGhost(26, Const::GHOST_MONSTER);
    m2->setNetValue(Const::net_id, int64_t(26));
    gm.selectGhost(26);
    EXPECT_FALSE(st().nearbyGhosts.empty());
    EXPECT_EQ(NetClient.mLastAimGhost, 26);
    // Deselecting the aim clears it only when it is also the locked player.
    role.lockAttackPlayer = 99;
    gm.selectGhost(0);
    EXPECT_EQ(aim, 26);
}

TEST_F(SceneGame, BattlefieldNamesAndTheOwnCartHalo) {
    enter();
    NetClient.mNetMap.mMapID = "zozozeBattle";
    auto& nc = core::NativeNetClient::getInstance();
    // On this map the camp gives the name a prefix and a colour. The blue part of the colour tells
    // the two camps apart: 0 for camp 1 and 255 for camp 2. Camp 0 keeps the bare name.
    struct Case {
        int64_t camp;
        std::string name;
        uint8_t blue;
    } cases[] = {{1, "<蚩尤>bob", 0}, {2, "<轩辕>bob", 255}, {0, "bob", 0}};
    int64_t id = 400;
    for (const auto& c : cases) {
        // Built by hand so that name and camp are in place before the ghost is added and the
        // callbacks run.
        auto g = std::make_shared<core::NetGhost>(++id, Const::GHOST_PLAYER);
        g->setNetValue(Const::net_name, std::string("bob"));
        g->setNetValue(Const::net_teamid, c.camp);
        nc.addGhost(g);
        auto plate = core::GhostManager::getInstance().getPixesGhostByID(id)->getNameSprite();
        // The label is put on the plate under the name the callback searches for, and the callback
        // is then run again to fill it.
        auto label = std::make_shared<host::Text>();
        label->setName("mNameLabel");
        plate->addChild(label);
        UISceneGame.after_add_net_ghost(id);
        EXPECT_EQ(label->getString(), c.name);
        EXPECT_EQ(label->getTextColor().b, c.blue);
    }
    // Carts: another player's cart gets no halo; the own cart one, however often.
    auto own = addOwn(1);
    auto other = addGhost(500, Const::GHOST_DART);
    // Owner 2 is not the own character, whose id is 1, so this cart must leave the main role's
    // halo empty.
    other->setNetValue(Const::net_item_owner, int64_t(2));
    UISceneGame.showDartHalo(Const::GHOST_DART, other);
    EXPECT_FALSE(role.mDartHalo);
    auto mine = addGhost(501, Const::GHOST_DART);
    mine->setNetValue(Const::net_item_owner, int64_t(1));
    UISceneGame.showDartHalo(Const::GHOST_DART, mine);
    auto halo = role.mDartHalo;
    ASSERT_TRUE(halo);
    UISceneGame.showDartHalo(Const::GHOST_DART, mine);
    // The second call must find the halo already there. The same pointer shows that it was neither
    // doubled nor rebuilt.
    EXPECT_EQ(role.mDartHalo, halo);
    // The main role also keeps the cart's sprite, so the halo can be tied to the cart it belongs
    // to.
    EXPECT_EQ(role.mDartSprite, mine->getSprite());
}

// ---------------------------------------------------------------- badges and bars

TEST_F(SceneGame, AutoWalkBadgesAndAimPos) {
    enter();
    // Without the animation resource the holder stays hidden and no badge is recorded.
    UISceneGame.mainrole_auto_move(1, 5, 6);
    EXPECT_TRUE(game::session.play.isAutoMove);
    ASSERT_TRUE(game::session.play.aimPos);
    EXPECT_EQ(game::session.play.aimPos->x, 5);
    // A goal of 0, 0 means that none was given, so the earlier goal 5, 6 stays.
    UISceneGame.mainrole_auto_move(1, 0, 0);
    EXPECT_EQ(game::session.play.aimPos->y, 6);
    UISceneGame.mainrole_auto_move(0, 0, 0);
    EXPECT_FALSE(game::session.play.isAutoMove);
    // Stopping drops the goal as well, so a later walk without one can't take up the old.
    EXPECT_FALSE(game::session.play.aimPos);
    EXPECT_FALSE(st().curAcitonId);
    // A walk started by a tap shows no badge, and clears the tap.
    UISceneGame.record().touchMap = true;
    UISceneGame.mainrole_auto_move(1, 1, 1);
    EXPECT_FALSE(st().touchMap);
    // No badge is up and the id is not the current one, so the call must simply return.
    UISceneGame.hideAutoActionAnima(1140002); // another id: nothing
}

TEST_F(SceneGame, CruiseBarLabelAndCallback) {
    // The percentage is rounded up, so 0.251 reads 26%. In floating point 0.07 * 100 comes out
    // slightly above 7, and a plain ceiling would show 8%, which the third row rules out.
    struct Case {
        double share;
        const char* label;
    } cases[] = {{0.25, "正在返回，点击屏幕中断，进度25%"},
                 {0.251, "正在返回，点击屏幕中断，进度26%"},
                 {0.07, "正在返回，点击屏幕中断，进度7%"},
                 {0, "正在返回，点击屏幕中断，进度0%"}};
    for (const auto& c : cases)
        EXPECT_EQ(UISceneGameObject::cruiseLabel(c.share), c.label) << c.share;
    enter();
    int done = 0;
    UISceneGame.showCruiseProgress(3, [&] { ++done; });
    ASSERT_TRUE(st().cruiseProgressMainBg);
    // At exactly 3 s the bar has not reported yet; the callback follows within the next 0.12 s and
    // runs once.
    run(3.0);
    EXPECT_EQ(done, 0);
    run(0.12);
    EXPECT_EQ(done, 1);
    // A finished bar removes itself from the record, so a new one can be shown.
    EXPECT_FALSE(st().cruiseProgressMainBg);
    // Hidden before it is full: the callback never runs.
    UISceneGame.showCruiseProgress(3, [&] { ++done; });
    run(1);
    // Hiding after 1 s cancels the rest. The 3 s that follow go beyond the bar's full time, and
    // the count stays at 1.
    UISceneGame.hideCruiseProgress();
    run(3);
    EXPECT_EQ(done, 1);
}

TEST_F(SceneGame, ProgressEventsReachTheTopCentrePart) {
    // Both operations are counted on the part itself, so the checks cover the whole way from the
    // event through the controller to the module.
    counting("UITopCenter", {"showProgressBar", "hideProgressBar"});
    enter();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_START_PROGRESS, {{"time", 3}}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_STOP_PROGRESS));
    EXPECT_EQ(calls["UITopCenter.showProgressBar"], 1);
    EXPECT_EQ(calls["UITopCenter.hideProgressBar"], 1);
}

TEST_F(SceneGame, TaskHintPictureReplacedAndGoneAfter6Seconds) {
    enter();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_TASK_TIPS, {{"tips", "tip1"}}));
    // A second reference to the first picture, so that its fate can be checked after the record
    // has moved on to the next.
    auto first = st().imgTaskTips;
    ASSERT_TRUE(first);
    run(2);
    // A name that would lead out of the picture folder still replaces the hint and shows a
    // picture.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_TASK_TIPS, {{"tips", "../bad"}}));
    EXPECT_TRUE(first->isReleased() || !first->getParent());
    ASSERT_TRUE(st().imgTaskTips);
    // The 6 s run from the second hint, which came 2 s after the first, so the picture is gone
    // about 8 s into the test.
    run(6.1);
    EXPECT_FALSE(st().imgTaskTips);
}

} // namespace ui_scene_game_test

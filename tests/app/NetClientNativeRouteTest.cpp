// The road of a server message: socket -> native consumer -> on_message -> NetClient.ParseMsg,
// over a real loopback connection with the engine callback layer loaded.
#include "GameEventFixture.h"
#include "NetTestUtil.h"

#include "app/Notify.h"
#include "support/GamePeer.h"
#include "support/Polling.h"

#include <algorithm>

namespace net_client_native_route_test {

class NativeRoute : public GameEventFixture {
protected:
    void SetUp() override {
        GameEventFixture::SetUp();
        record(std::string(Notify::EVENT_AUTHENTICATE));
        // Watch the hook the layer registered, then pass on to it as the layer would.
        core::ScriptEvents::getInstance().registerFunction("on_message", [this](const core::Args& a) {
            auto* p = *std::any_cast<core::ByteArray*>(&std::get<std::any>(a.at(1)));
            uint16_t id = uint16_t(p->data()[0] << 8 | p->data()[1]);
            seen.push_back(id);
            avatarAtHook.push_back(core::GhostManager::getInstance().getMainAvatar() != nullptr);
            on_message(0, *p);
            return core::Value();
        });
    }
    void TearDown() override {
        sockets.stopSocket();
        GameEventFixture::TearDown();
    }
    bool waitSeen(size_t n) {
        return testsupport::pollUntil(sockets, [&] { return seen.size() >= n; });
    }

    testsupport::GamePeer peer;
    std::vector<uint16_t> seen;
    std::vector<bool> avatarAtHook;
};

TEST_F(NativeRoute, TheClientToldTheCoreItsIdsAndFlags) {
    const auto& ids = core::NativeNetClient::getInstance().getMessageIds();
    EXPECT_EQ(ids.mapEnter, NetProtocol::cNotifyMapEnter);
    EXPECT_EQ(ids.characterLoad, NetProtocol::cNotifyCharacterLoad);
    EXPECT_EQ(ids.hpmpChange, NetProtocol::cNotifyHPMPChange);
    EXPECT_EQ(ids.injury, NetProtocol::cNotifyInjury);
    EXPECT_EQ(ids.die, NetProtocol::cNotifyDie);
    EXPECT_EQ(ids.teamInfo, NetProtocol::cNotifyTeamInfo);
    for (uint16_t id : NetClientObject::listenIds())
        EXPECT_TRUE(core::NativeNetClient::getInstance().isNetMsgListen(id)) << id;
}

TEST_F(NativeRoute, LoopbackMessagesPassTheCoreFirstThenReachParseMsg) {
    NetClient.attachSocketCallbacks();
    bool connected = false;
    sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool ok) { connected = ok; });
    ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return connected; }));
    ASSERT_TRUE(peer.waitForConnections(1)); // the peer sends only to a connection it has taken

    core::ByteArray enter = nettest::msg(NetProtocol::cNotifyMapEnter);
    enter.writeString("m7").writeInt(5).writeInt(6).writeInt(2).writeInt(1).writeString("absent").writeString("Town");
    enter.writeInt(0).writeInt(0).writeInt(1).writeInt(0);
    core::ByteArray load = nettest::msg(NetProtocol::cNotifyCharacterLoad);
    load.writeUInt(77).writeString("me").writeShort(5).writeShort(6).writeByte(2);
    core::ByteArray hp = nettest::msg(NetProtocol::cNotifyHPMPChange);
    hp.writeUInt(77).writeInt64(900).writeInt64(40).writeInt64(1000).writeInt64(50);
    core::ByteArray auth = nettest::msg(NetProtocol::cResAuthenticate);
    auth.writeInt(100);
    for (auto* m : {&enter, &load, &hp, &auth})
        peer.send(*m);
    ASSERT_TRUE(waitSeen(4));
    frames(2);

    // Every one of these is flagged or not consumed, so all reach the client, in order.
    EXPECT_EQ(seen, (std::vector<uint16_t>{NetProtocol::cNotifyMapEnter, NetProtocol::cNotifyCharacterLoad,
                                           NetProtocol::cNotifyHPMPChange, NetProtocol::cResAuthenticate}));
    // The character load reached the client after the core had made the avatar.
    EXPECT_EQ(avatarAtHook, (std::vector<bool>{false, true, true, true}));
    auto& nc = core::NativeNetClient::getInstance();
    ASSERT_TRUE(nc.getMap());
    EXPECT_EQ(nc.getMap()->getMapID(), "m7");
    EXPECT_EQ(nc.getMap()->getSwitch(Const::map_wanderfight), 1);
    auto own = nc.getMainGhost();
    ASSERT_TRUE(own);
    EXPECT_EQ(core::toInt(own->NetAttr(Const::net_hp)), 900);
    EXPECT_EQ(core::toInt(own->NetAttr(Const::net_maxmp)), 50);
    // The unconsumed answer went through ParseMsg to its handler.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<int>("result"), 100);
}

TEST_F(NativeRoute, UnflaggedConsumedIdsStopAtTheCore) {
    auto& nc = core::NativeNetClient::getInstance();
    nc.setNetMsgListen(NetProtocol::cNotifyDie, false);
    addOwn(1);
    addGhost(9, Const::GHOST_MONSTER);
    core::ByteArray die = nettest::msg(NetProtocol::cNotifyDie);
    die.writeUInt(9).writeInt(0);
    nc.onSocketMessage(die);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(core::toInt(nc.getGhostByID(9)->NetAttr(Const::net_dead)), 1);
    nc.setNetMsgListen(NetProtocol::cNotifyDie, true);
    nc.onSocketMessage(die);
    EXPECT_EQ(seen, (std::vector<uint16_t>{NetProtocol::cNotifyDie}));
}

// The client reads the character load as an empty record: a cut-short one that went on would make
// it take the avatar again with nothing of what the core was to apply.
TEST_F(NativeRoute, ACutShortCharacterLoadStopsAtTheCoreAndLeavesTheAvatarAsItWas) {
    auto& nc = core::NativeNetClient::getInstance();
    auto& gm = core::GhostManager::getInstance();
    int avatarTaken = 0;
    const auto oldLink = NetClient.links.setMainAvatar;
    NetClient.links.setMainAvatar = [&] { ++avatarTaken; };
    core::ByteArray load = nettest::msg(NetProtocol::cNotifyCharacterLoad);
    load.writeUInt(77).writeString("me").writeShort(5).writeShort(6).writeByte(2);
    nc.onSocketMessage(load);
    ASSERT_EQ(avatarTaken, 1);
    const auto own = nc.getMainGhost();
    const auto avatar = gm.getMainAvatar();
    ASSERT_TRUE(own);
    ASSERT_TRUE(avatar);
    auto state = [&] {
        std::string s;
        for (int i = 0; i < core::attr::count; ++i)
            s += own->attrText(i) + '|';
        for (int i : {core::avatar::x, core::avatar::y, core::avatar::dir, core::avatar::state})
            s += std::to_string(avatar->PAttr(i)) + ',';
        return s;
    };
    const std::string before = state();
    seen.clear();
    // From the id and one byte on: the id alone is the whole message without its tail.
    const std::vector<uint8_t>& bytes = load.bytes();
    for (size_t len = 3; len < bytes.size(); ++len) {
        core::ByteArray cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + len));
        nc.onSocketMessage(cut);
        EXPECT_EQ(avatarTaken, 1) << "cut at " << len;
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(nc.getMainGhost(), own);
    EXPECT_EQ(gm.getMainAvatar(), avatar);
    EXPECT_EQ(state(), before);
    NetClient.links.setMainAvatar = oldLink;
}

} // namespace net_client_native_route_test

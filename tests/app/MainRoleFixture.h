// A main-role fixture: a fresh client connected to a loopback peer, the own character and the
// actors arriving as the core's actor messages, and the requests read back from the peer.
#pragma once
#include "BridgeTestUtil.h"
#include "NetTestUtil.h"
#include "app/AppLinks.h"
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/GlobalDef.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GameMap.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "support/GamePeer.h"
#include "support/Polling.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace mainroletest {

using nettest::msg;
constexpr int kAttack = Const::SKILL_TYPE_YiBanGongJi;
// me() loads the own character under this id and hp() addresses it, so hp() has a character to
// change only after me().
constexpr uint32_t kMe = 1;

// One request the peer received: its id and the bytes after it.
struct Sent {
    uint16_t id = 0;
    // Its read position already stands past the id, because sent() reads the id before it copies
    // the message in here.
    core::ByteArray body;
};

// Tests drive the client by feeding core messages through consume() and check the result with
// sent(), events or the core's ghosts. The client, the main role and the core are process-wide, so
// SetUp and TearDown both reset them, or one test would leak into the next.
class MainRoleCast : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // Saved before bindAppLinks() installs the app's own hooks, so TearDown can put back what
        // was there.
        savedGame = game::hooks;
        savedNet = NetClient.links;
        nettest::resetGameState();
        core::resetAll();
        NetClient.init();
        NetClient.setSocketManager(&sockets);
        MainRole.reload();
        bindAppLinks();
        map = core::NativeNetClient::getInstance().enterMap("m1", 60, 60);
        // The core and the app each hold a current map; both must name "m1", since entering the
        // map in the core does not set the app's id here.
        NetClient.mNetMap.mMapID = "m1";
        bool up = false;
        sockets.startSocketAsync("127.0.0.1", peer.port(), [&](bool ok) { up = ok; });
        // The connection comes up asynchronously, so the sockets are pumped until the callback
        // reports success; requests made earlier would have no peer to reach.
        ASSERT_TRUE(testsupport::pollUntil(sockets, [&] { return up; }));
        NetClient.proxy().addEventListener(std::string(Notify::EVENT_GRID_SKILL_STATE),
                                           [this](const NotifyEvent& e) { events.push_back(e.name); });
        NetClient.proxy().addEventListener(std::string(Notify::EVENT_QUICKBUTTON_STATE),
                                           [this](const NotifyEvent& e) { events.push_back(e.name); });
    }
    void TearDown() override {
        sockets.stopSocket();
        core::GhostManager::getInstance().setMainStepSender(nullptr);
        MainRole.reload();
        core::resetAll();
        NetClient.init();
        // The client holds a pointer to the sockets member, which dies with the fixture, so the
        // pointer is dropped here.
        NetClient.setSocketManager(nullptr);
        game::hooks = savedGame;
        NetClient.links = savedNet;
        GameEvent::links.mainRoleSetStatus = nullptr;
        util::resetServices();
        nettest::resetGameState();
        BridgeTest::TearDown();
    }

    static void consume(const core::ByteArray& m) {
        // A failed ASSERT leaves only this function, not the calling test, which runs on with the
        // message unconsumed.
        ASSERT_TRUE(core::NativeNetClient::getInstance().consumeMessage(m));
    }
    // The own character as the server loads it, at walk pace.
    std::shared_ptr<core::MainAvatar> me(int x = 10, int y = 10, int dir = 0, int job = Const::JOB_ZS) {
        consume(msg(NetProtocol::cNotifyCharacterLoad)
                    .writeUInt(kMe)
                    .writeString("me")
                    .writeShort(int16_t(x))
                    .writeShort(int16_t(y))
                    .writeByte(uint8_t(dir)));
        auto avatar = core::GhostManager::getInstance().getMainAvatar();
        // The load message written above carries no job, so it is set on the ghost directly.
        avatar->getNetGhost()->setNetValue(Const::net_job, int64_t(job));
        avatar->setPaceFactor(0.6f);
        return avatar;
    }
    // An actor coming into view.
    static void meet(uint32_t id, int kind, int x, int y, const std::string& name = "wolf", int64_t hp = 100,
                     uint32_t owner = 0, int32_t collectTime = 0) {
        // The order and width of these writes are the message layout; a field moved or resized
        // shifts everything read after it.
        consume(msg(NetProtocol::cNotifyMapMeet)
                    .writeUInt(id)
                    .writeInt(kind)
                    .writeShort(int16_t(x))
                    .writeShort(int16_t(y))
                    .writeByte(4)
                    .writeString(name)
                    .writeInt(0)
                    .writeInt(0)
                    .writeInt(0)
                    .writeInt(0)
                    .writeInt(1)
                    .writeInt(0)
                    .writeInt(0)
                    .writeInt(0)
                    .writeInt64(hp)
                    .writeInt64(100)
                    .writeInt(0)
                    .writeInt(0)
                    .writeUInt(owner)
                    .writeInt(collectTime));
    }
    static void die(uint32_t id) { consume(msg(NetProtocol::cNotifyDie).writeUInt(id).writeInt(0)); }
    static void hp(int64_t now, int64_t max) {
        consume(msg(NetProtocol::cNotifyHPMPChange)
                    .writeUInt(kMe)
                    .writeInt64(now)
                    .writeInt64(0)
                    .writeInt64(max)
                    .writeInt64(0));
    }
    static void describe(int skill, int maxDis = 1, int cd = 0) {
        SkillDesp d;
        d.skill_id = skill;
        // Ranges are tested squared elsewhere, so 1 covers the four straight neighbours but not a
        // diagonal one, whose squared distance is 2.
        d.mMaxDis = maxDis;
        d.mSKillCD = cd;
        // Appends without looking for an earlier entry, so describing a skill twice leaves two
        // descriptions, whereas learn() overwrites by key.
        NetClient.m_skillsDesp.push_back(d);
    }
    static void learn(int skill) { NetClient.m_netSkill[skill] = netSkill{skill, 1, 0, 0}; }

    // The requests the client sent since the last call: a marker request follows them, so once
    // the marker has arrived everything before it is in.
    std::vector<Sent> sent() {
        NetClient.PushScriptTable("test.mark", "");
        std::vector<Sent> out;
        bool marked = false;
        EXPECT_TRUE(testsupport::pollUntil(sockets, [&] {
            auto all = peer.messages();
            for (size_t i = seen; i < all.size(); ++i) {
                // Braced initialisers run left to right, so the id is taken off first and the copy
                // then holds just the body.
                Sent s{all[i].readUShort(), all[i]};
                if (s.id == NetProtocol::cReqPushScriptTable) {
                    // Reading moves the position, so the path is peeked at on a copy and s.body
                    // stays whole for scripts().
                    core::ByteArray copy = s.body;
                    if (copy.readString() == "test.mark") {
                        // The next call starts behind the marker, which itself is never handed to
                        // the test.
                        seen = i + 1;
                        marked = true;
                        return true;
                    }
                }
                out.push_back(std::move(s));
            }
            // Without the marker the next poll walks again from seen, so what was gathered is
            // dropped; otherwise requests would be listed twice.
            out.clear();
            return false;
        }));
        EXPECT_TRUE(marked);
        return out;
    }
    static size_t countOf(const std::vector<Sent>& list, uint16_t id) {
        return size_t(std::count_if(list.begin(), list.end(), [id](const Sent& s) { return s.id == id; }));
    }
    static std::vector<uint16_t> ids(const std::vector<Sent>& list) {
        std::vector<uint16_t> out;
        for (const auto& s : list)
            out.push_back(s.id);
        return out;
    }
    // A skill request's fields: skill, x, y, target.
    static std::array<int64_t, 4> skillOf(Sent s) {
        EXPECT_EQ(s.id, NetProtocol::cReqUseSkill);
        // Each declarator is finished before the next, so the three reads follow the order of the
        // fields.
        const int64_t skill = s.body.readInt(), x = s.body.readInt(), y = s.body.readInt();
        return {skill, x, y, int64_t(s.body.readUInt())};
    }
    // Script requests: path and payload.
    static std::vector<std::pair<std::string, std::string>> scripts(const std::vector<Sent>& list) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto s : list)
            if (s.id == NetProtocol::cReqPushScriptTable) {
                // The path is read in its own statement because the evaluation order of function
                // arguments is not fixed; reading both inside the call could swap them.
                std::string path = s.body.readString();
                out.emplace_back(path, s.body.readString());
            }
        return out;
    }
    static void frames(int n) {
        // Each step is a sixtieth of a second, so frames(30) advances the core by half a second.
        for (int i = 0; i < n; ++i)
            core::update(1.f / 60);
    }

    game::Hooks savedGame;
    NetClientLinks savedNet;
    core::SocketManager sockets;
    testsupport::GamePeer peer;
    // Index into the peer's message list of the first one not yet returned by sent().
    size_t seen = 0;
    std::shared_ptr<core::GameMap> map;
    std::vector<std::string> events;
};

} // namespace mainroletest

// The main role's state, target snapshots, tile geometry and small queries over the core's ghosts.
#include "app/MainRole.h"
#include "BridgeTestUtil.h"
#include "NetTestUtil.h"
#include "app/AppLinks.h"
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/UserConfig.h"
#include "app/util/Services.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/SocketManager.h"

#include <cmath>
#include <limits>

namespace main_role_test {

using mainrole::AimGhost;

// Works without a peer: ghosts are put straight into the core, and requests are read from the
// socket manager's send buffer. The main role, the client and the core are shared by the whole
// process, so both SetUp and TearDown reset them.
class MainRoleTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        savedGame = game::hooks;
        savedNet = NetClient.links;
        nettest::resetGameState();
        core::resetAll();
        NetClient.init();
        NetClient.setSocketManager(&sockets);
        // Points into the sockets member, so it stays valid for the fixture's lifetime and shows
        // whatever the client wrote last.
        sendBuffer = &sockets.getSendByteArray();
        MainRole.reload();
        core::NativeNetClient::getInstance().enterMap("m1", 100, 100);
        NetClient.mNetMap.mMapID = "m1";
    }
    void TearDown() override {
        MainRole.reload();
        core::resetAll();
        NetClient.init();
        // The client would otherwise keep a pointer to a sockets member that is about to be
        // destroyed.
        NetClient.setSocketManager(nullptr);
        game::hooks = savedGame;
        NetClient.links = savedNet;
        GameEvent::links.mainRoleSetStatus = nullptr;
        util::resetServices();
        nettest::resetGameState();
        BridgeTest::TearDown();
    }
    // Skips the message path, so a ghost has just its id, kind, tile and name; a test sets further
    // attributes itself, and unset ones are part of what some cases check.
    static core::NetGhostPtr add(int64_t id, int kind, int x, int y, const std::string& name = {}) {
        return core::NativeNetClient::getInstance().addGhost(id, kind, x, y, name);
    }
    // The kind is what makes this ghost the main avatar; id 1 is also the owner id that the slave
    // tests compare with.
    static core::NetGhostPtr me(int x = 10, int y = 10) { return add(1, Const::GHOST_THIS, x, y, "me"); }
    // The last request sent: its id and the two strings of a script table.
    std::pair<uint16_t, std::string> lastScript() {
        // Reads from a copy, so the send buffer stays untouched and the call can be repeated. The
        // path and the payload come back joined, as in "player.change_speed_run{}".
        core::ByteArray copy(sendBuffer->bytes());
        uint16_t id = copy.readUShort();
        std::string path = copy.readString();
        return {id, path + copy.readString()};
    }

    game::Hooks savedGame;
    NetClientLinks savedNet;
    core::SocketManager sockets;
    core::ByteArray* sendBuffer = nullptr;
};

// Direction 0 has two meanings: straight up, and no neighbour at all. The last rows, such as (2,0)
// and (0,0), therefore expect 0 as well, and a caller cannot tell them from up by the result
// alone.
TEST(MainRoleGeometry, DirectionsOfTheEightNeighboursAndNothingElse) {
    struct Case {
        int dx, dy, dir;
    } cases[] = {{0, -1, 0}, {1, -1, 1},  {1, 0, 2}, {1, 1, 3}, {0, 1, 4}, {-1, 1, 5},
                 {-1, 0, 6}, {-1, -1, 7}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, -2, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(mainrole::GetDir(10, 10, 10 + c.dx, 10 + c.dy), c.dir) << c.dx << "," << c.dy;
        // The step back is checked for true neighbours only: (2,0) gives direction 0, and stepping
        // in direction 0 would lead up, not to the tile asked about.
        if (c.dx != 0 || c.dy != 0)
            if (std::abs(c.dx) <= 1 && std::abs(c.dy) <= 1) {
                EXPECT_EQ(mainrole::NextX(10, c.dir), 10 + c.dx);
                EXPECT_EQ(mainrole::NextY(10, c.dir), 10 + c.dy);
            }
    }
    // Far-apart 64-bit coordinates do not wrap into a neighbour.
    const int64_t big = std::numeric_limits<int64_t>::max();
    // The true difference is 2^64 - 2, which would come out as -2 if it wrapped in 64 bits.
    EXPECT_EQ(mainrole::GetDir(-big, 0, big, 0), 0);
    // The step of an out-of-range direction wraps like (d + 8) mod 8.
    EXPECT_EQ(mainrole::NextX(5, -1), 4);
    // (-1 + 8) mod 8 is 7, up and to the left, so both coordinates drop from 5 to 4. For 10 the
    // sum 18 leaves 2, a step to the right, and x becomes 6.
    EXPECT_EQ(mainrole::NextY(5, -1), 4);
    EXPECT_EQ(mainrole::NextX(5, 10), 6);
}

TEST(MainRoleGeometry, SquaredDistancesInSixtyFourBitsSaturate) {
    // From lo to hi is 2^32 - 1, whose square is above the largest signed 64-bit value, 2^63 - 1,
    // so the row with one such axis already expects the cap. hi * hi alone is 4611686014132420609
    // and is returned exactly.
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    struct Case {
        int64_t ax, ay, bx, by, sq;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {10, 10, 11, 11, 2},
        {10, 10, 13, 14, 25},
        {0, 0, hi, 0, hi * hi},                                // past 32 bits
        {lo, 0, hi, 0, std::numeric_limits<int64_t>::max()},   // (2^32 - 1)^2 fits, barely
        {lo, lo, hi, hi, std::numeric_limits<int64_t>::max()}, // the sum would wrap: saturated
    };
    for (const auto& c : cases)
        EXPECT_EQ(mainrole::squaredTileDistance(c.ax, c.ay, c.bx, c.by), c.sq) << c.ax << "," << c.bx;
}

TEST_F(MainRoleTest, UpdateAttrCachesTheAvatarAndKeepsTheLastPositionWithoutOne) {
    // Nothing is loaded yet, so there is no avatar to read and the caller gets null.
    EXPECT_EQ(MainRole.updateAttr(), nullptr);
    auto own = me(10, 12);
    own->setNetValue(Const::net_dir, int64_t(3));
    own->setNetValue(Const::net_job, int64_t(Const::JOB_ZS));
    ASSERT_NE(MainRole.updateAttr(), nullptr);
    EXPECT_EQ(MainRole.state.mID, 1);
    EXPECT_EQ(MainRole.state.mX, 10);
    EXPECT_EQ(MainRole.state.mY, 12);
    EXPECT_EQ(MainRole.state.mDir, 3);
    EXPECT_EQ(MainRole.state.mJob, Const::JOB_ZS);

    auto other = add(5, Const::GHOST_MONSTER, 13, 16);
    // Removes the own character while the cached tile (10,12) stays in the state; the monster at
    // (13,16) is then 3 and 4 tiles away, hence 9 + 16.
    core::NativeNetClient::getInstance().removeGhost(1);
    EXPECT_EQ(MainRole.updateAttr(), nullptr);              // a vanished avatar is not held on to
    EXPECT_EQ(MainRole.getDistanceSQ(other.get()), 9 + 16); // from the cached tile
    // The cast picks an overload, since getDistanceSQ takes either a ghost or a snapshot. -1 can't
    // be mistaken for a distance, as squares are never negative.
    EXPECT_EQ(MainRole.getDistanceSQ(static_cast<const core::NetGhost*>(nullptr)), -1);
}

TEST_F(MainRoleTest, DistancesBetweenGhostsAndFromTheRole) {
    auto own = me(10, 10);
    auto diag = add(2, Const::GHOST_MONSTER, 11, 11);
    auto far = add(3, Const::GHOST_MONSTER, 13, 6);
    EXPECT_EQ(MainRoleObject::getDistanceAB(nullptr, own.get()), -1);
    EXPECT_EQ(MainRoleObject::getDistanceAB(diag.get(), nullptr), -1);
    // From (11,11) to (13,6) is 2 and 5 tiles. The own character's tile plays no part in this
    // static variant.
    EXPECT_EQ(MainRoleObject::getDistanceAB(diag.get(), far.get()), 4 + 25);
    EXPECT_DOUBLE_EQ(MainRole.getGhostDistance(diag.get()), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(MainRole.getGhostDistance(far.get()), 5.0);
    // The -1 for a missing ghost is passed through and not put through the square root, which
    // would give NaN.
    EXPECT_DOUBLE_EQ(MainRole.getGhostDistance(nullptr), -1.0);
    // The same distance is also available from a snapshot, which carries its own copy of the tile.
    auto snap = MainRole.getAimGhost(3);
    ASSERT_TRUE(snap);
    EXPECT_EQ(MainRole.getDistanceSQ(&*snap), 25);
}

// An AimGhost holds two things: plain values copied at lookup time, and a handle to the live
// ghost. Code that keeps a snapshot over time must look it up again or go through the handle to
// see a changed HP.
TEST_F(MainRoleTest, SnapshotsCopyAttributesUntilLookedUpAgain) {
    me();
    auto g = add(7, Const::GHOST_MONSTER, 12, 13, "wolf");
    g->setNetValue(Const::net_hp, int64_t(40));
    g->setNetValue(Const::net_maxhp, int64_t(90));
    g->setNetValue(Const::net_level, int64_t(12));
    // Attributes are typed values that a message can fill with anything; a string where a number
    // is expected becomes 0 and not an error.
    g->setNetValue(Const::net_collecttime, std::string("oops")); // mistyped: reads 0
    auto s = MainRole.getAimGhost(7);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->mX, 12);
    EXPECT_EQ(s->mY, 13);
    EXPECT_EQ(s->mType, Const::GHOST_MONSTER);
    EXPECT_EQ(s->mID, 7);
    EXPECT_EQ(s->mHp, 40);
    EXPECT_EQ(s->mMaxHp, 90);
    EXPECT_EQ(s->mLevel, 12);
    EXPECT_EQ(s->mCollectTime, 0);
    EXPECT_EQ(s->mName, "wolf");
    // From here on the copy and the live ghost differ: 40 in the snapshot, 5 through the handle
    // and in a new lookup.
    g->setNetValue(Const::net_hp, int64_t(5));
    EXPECT_EQ(s->mHp, 40);                          // the copy stays
    EXPECT_EQ(s->ghost->attrInt(Const::net_hp), 5); // the handle reads fresh
    EXPECT_EQ(MainRole.getAimGhost(7)->mHp, 5);
    core::NativeNetClient::getInstance().removeGhost(7);
    EXPECT_FALSE(MainRole.getAimGhost(7)); // a vanished ghost is no target
}

TEST_F(MainRoleTest, TargetSettersAndSelection) {
    me();
    add(4, Const::GHOST_MONSTER, 11, 10, "a");
    MainRole.state._aiKeepAttack = true;
    MainRole.state._readyKeepAttack = true;
    MainRole.state._moveToNearAttack = true;
    // Choosing a target cancels the pending approach and the readied attack, which belonged to the
    // previous target, but leaves _aiKeepAttack on.
    MainRole.setAimGhostID(4);
    EXPECT_EQ(MainRole.getAimGhostID(), 4);
    EXPECT_FALSE(MainRole.state._readyKeepAttack);
    EXPECT_FALSE(MainRole.state._moveToNearAttack);
    EXPECT_TRUE(MainRole.state._aiKeepAttack);

    // Unlike setAimGhostID, this also moves the core's selection and returns the snapshot. With id
    // 0 both the aim and the selection are cleared and the result is empty.
    auto s = MainRole.ResetSelectTag(4);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->mName, "a");
    EXPECT_EQ(core::GhostManager::getInstance().getSelectedID(), 4);
    EXPECT_FALSE(MainRole.ResetSelectTag(0));
    EXPECT_EQ(MainRole.getAimGhostID(), 0);
    EXPECT_EQ(core::GhostManager::getInstance().getSelectedID(), 0);
}

TEST_F(MainRoleTest, InitVarResetsTheSessionAndKeepsWhatOutlivesIt) {
    auto& s = MainRole.state;
    // Gives the fields values that differ from their reset state, so that a field initVar forgets
    // shows up. It runs before each of the two resets.
    auto fill = [&] {
        // Must come before the flags are set, because setting the aim clears _readyKeepAttack and
        // _moveToNearAttack and the reset of those two would then go untested.
        MainRole.setAimGhostID(9);
        s.lockAttackPlayer = 9;
        s._aiKeepAttack = s._readyKeepAttack = s._moveToNearAttack = s._autoFight = s._autoPick = true;
        s._autoMoving = s._moveAndFinding = s._moveEndAutoPick = s.needCheckPickItem = s._clickattack = true;
        s._waitSkill = mainrole::WaitSkill{412, 3, 4};
        s._aiStartPos = mainrole::TilePos{1, 2};
        s._findToGhostId = 5;
        s._pickItemDelay = 100;
        s._mapGhostList[1] = NetMapGhost{1, 2, 3, 4};
        s._targetNPCName = "npc";
        s._autoItemTime = 77;
        s._cruiseOpen = true;
        s._cruiseBackTime = 11;
        s._isDead = true;
        s.mX = 33;
        s.isWalk = "2";
        s.mDartSprite = host::Node::create();
        s.mDartHalo = host::Node::create();
        s.mDartClothSprite = host::Node::create();
    };
    // Covers both halves of the contract: targets, flags, waiting actions and the map list are
    // emptied, while the cruise settings, the death flag, the cached position and the walk choice
    // survive.
    auto checkReset = [&] {
        EXPECT_EQ(MainRole.getAimGhostID(), 0);
        EXPECT_EQ(s.lockAttackPlayer, 0);
        EXPECT_FALSE(s._aiKeepAttack || s._readyKeepAttack || s._moveToNearAttack || s._autoFight || s._autoPick ||
                     s._autoMoving || s._moveAndFinding || s._moveEndAutoPick || s.needCheckPickItem || s._clickattack);
        EXPECT_FALSE(s._waitSkill || s._aiStartPos || s._findToGhostId || s._pickItemDelay);
        EXPECT_TRUE(s._mapGhostList.empty());
        EXPECT_EQ(s._targetNPCName, "");
        EXPECT_EQ(s._autoItemTime, 0);
        // Kept.
        EXPECT_TRUE(s._cruiseOpen);
        EXPECT_EQ(s._cruiseBackTime, 11);
        EXPECT_TRUE(s._isDead);
        EXPECT_EQ(s.mX, 33);
        EXPECT_EQ(s.isWalk, "2");
    };
    fill();
    // With true the three dart nodes stay attached to the state; the plain call further down lets
    // go of them. The rest of the reset is the same in both.
    MainRole.initVar(true);
    checkReset();
    EXPECT_TRUE(s.mDartSprite && s.mDartHalo && s.mDartClothSprite);
    fill();
    MainRole.initVar();
    checkReset();
    EXPECT_FALSE(s.mDartSprite || s.mDartHalo || s.mDartClothSprite);
}

// A ghost is refused in one situation only: the current map is the task's map, a task monster is
// named, and the ghost is a monster with another name. Everything else counts as a target, so
// without a task nothing is filtered out.
TEST_F(MainRoleTest, TaskTargetRule) {
    // Built by hand without a live ghost, which works because the rule looks at the snapshot's
    // type and name.
    auto monster = [](const std::string& name, int kind = Const::GHOST_MONSTER) {
        AimGhost g;
        g.mType = kind;
        g.mName = name;
        return g;
    };
    struct Case {
        std::optional<std::string> targetMap, targetMon;
        AimGhost ghost;
        bool target;
    } cases[] = {
        {std::nullopt, std::nullopt, monster("wolf"), true},
        {std::nullopt, std::string("boar"), monster("wolf"), true},      // no task map
        {std::string("m2"), std::string("boar"), monster("wolf"), true}, // another map
        {std::string("m1"), std::string("boar"), monster("wolf"), false},
        {std::string("m1"), std::string("boar"), monster("boar"), true},
        {std::string("m1"), std::string("boar"), monster("wolf", Const::GHOST_NPC), true},
        {std::string("m1"), std::string("boar"), monster("wolf", Const::GHOST_PLAYER), true},
        {std::string("m1"), std::nullopt, monster("wolf"), true},
    };
    for (const auto& c : cases) {
        // Both optionals are assigned in each row, so nothing carries over from the row before.
        NetClient.mTaskTargetMap = c.targetMap;
        NetClient.mTaskTargetMon = c.targetMon;
        EXPECT_EQ(MainRole.isTaskTargetMon(c.ghost), c.target)
            << c.targetMap.value_or("-") << " " << c.targetMon.value_or("-") << " " << c.ghost.mName;
    }
    // The same wolf is refused on "m1" while the task wants a boar; with no current map there is
    // nothing to match, so it is accepted.
    NetClient.mNetMap.mMapID.reset(); // between maps the task map is never the current one
    NetClient.mTaskTargetMap = "m1";
    NetClient.mTaskTargetMon = "boar";
    EXPECT_TRUE(MainRole.isTaskTargetMon(monster("wolf")));
}

// Two conditions must hold together: the ghost is a slave, and its owner attribute equals the own
// id, 1. Ghost 5 has the right owner but the wrong kind, ghost 4 the right kind but another owner.
TEST_F(MainRoleTest, OwnSlaveOnly) {
    EXPECT_FALSE(MainRole.isMySlave(3)); // no main avatar
    me();
    add(3, Const::GHOST_SLAVE, 11, 10)->setNetValue(Const::net_item_owner, int64_t(1));
    add(4, Const::GHOST_SLAVE, 11, 11)->setNetValue(Const::net_item_owner, int64_t(2));
    add(5, Const::GHOST_MONSTER, 12, 11)->setNetValue(Const::net_item_owner, int64_t(1));
    add(6, Const::GHOST_SLAVE, 12, 12); // no owner
    EXPECT_TRUE(MainRole.isMySlave(3));
    EXPECT_FALSE(MainRole.isMySlave(4));
    EXPECT_FALSE(MainRole.isMySlave(5));
    EXPECT_FALSE(MainRole.isMySlave(6));
    EXPECT_FALSE(MainRole.isMySlave(99));
    EXPECT_FALSE(MainRole.isMySlave(0));
}

TEST_F(MainRoleTest, MapOptionOfTheNativeMap) {
    NetMapOption o;
    o.map_id = "m1";
    o.maptype = 3;
    NetClient.mapOption["m1"] = o;
    NetClient.mapOption["m2"].maptype = 9;
    ASSERT_NE(MainRole.getMapOption(), nullptr);
    EXPECT_EQ(MainRole.getMapOption()->maptype, 3);
    // Only the core changes its map; the app's mMapID is still "m1", which does have options. The
    // null result shows that the lookup goes by the core's map.
    core::NativeNetClient::getInstance().enterMap("m3", 10, 10);
    EXPECT_EQ(MainRole.getMapOption(), nullptr); // no options for it
    core::resetAll();
    EXPECT_EQ(MainRole.getMapOption(), nullptr); // no map
}

// An empty result means the percentage is unknown, which differs from 0. A caller acting on low HP
// must tell the two apart, because before the first HP message there is no maximum.
TEST_F(MainRoleTest, HpPercentOnlyWithAnAvatarAndAPositiveMaximum) {
    EXPECT_FALSE(MainRole.getHpPercent()); // no avatar
    auto own = me();
    struct Case {
        // Raw core values, so that a row can also leave an attribute empty: an empty HP counts as
        // 0, an empty maximum gives no percentage.
        core::Value hp, maxHp;
        std::optional<int64_t> percent;
    } cases[] = {
        {int64_t(1), int64_t(300), 0},
        {int64_t(299), int64_t(300), 99},
        {int64_t(300), int64_t(300), 100},
        {int64_t(600), int64_t(1000), 60},
        {int64_t(599), int64_t(1000), 59},
        {int64_t(-1), int64_t(300), -1}, // floor
        {int64_t(50), int64_t(0), std::nullopt},
        {int64_t(50), int64_t(-10), std::nullopt},
        {int64_t(50), core::Value{}, std::nullopt}, // before the first HP message
        {core::Value{}, int64_t(300), 0},
        {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(), 100}, // no overflow
    };
    // The result is rounded down: 299 of 300 is 99.67 and gives 99, and -1 of 300 is -0.33 and
    // gives -1, where plain integer division would give 0. In the last row HP times 100 would not
    // fit in 64 bits, yet 100 is expected.
    for (const auto& c : cases) {
        own->setNetValue(Const::net_hp, c.hp);
        own->setNetValue(Const::net_maxhp, c.maxHp);
        EXPECT_EQ(MainRole.getHpPercent(), c.percent) << core::toInt(c.hp) << "/" << core::toInt(c.maxHp);
    }
}

TEST_F(MainRoleTest, NearGhostsAsSnapshotsInHostOrder) {
    me();
    add(9, Const::GHOST_MONSTER, 12, 12, "b");
    // Added second but expected first, so the result does not follow the order in which ghosts
    // were added.
    add(4, Const::GHOST_MONSTER, 11, 11, "a");
    add(5, Const::GHOST_NPC, 11, 12, "npc");
    auto around = MainRole.getRoleAround(Const::GHOST_MONSTER);
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(around.size(), 2u);
    EXPECT_EQ(around[0].mName, "a");
    EXPECT_EQ(around[1].mName, "b");
    EXPECT_EQ(MainRole.getRoleAround(Const::GHOST_NPC).size(), 1u);
}

TEST_F(MainRoleTest, MapGhostListOnlyForTheCurrentMap) {
    std::map<int32_t, NetMapGhost> spots{{7, NetMapGhost{7, 20, 21, 1}}};
    // The list is taken by pointer and copied, so the caller may change or drop its own map
    // afterwards.
    MainRole.setMapGhostList(std::string("m1"), &spots);
    ASSERT_EQ(MainRole.state._mapGhostList.size(), 1u);
    spots[7].x = 99; // a copy
    EXPECT_EQ(MainRole.state._mapGhostList.at(7).x, 20);
    std::map<int32_t, NetMapGhost> other{{8, NetMapGhost{8, 1, 1, 1}}};
    // A list for another map is ignored, not stored and not treated as a clear: spot 7 of "m1" is
    // still there.
    MainRole.setMapGhostList(std::string("m2"), &other);
    EXPECT_EQ(MainRole.state._mapGhostList.count(7), 1u);
    // Without a map id the stored list is emptied.
    MainRole.setMapGhostList(std::nullopt, nullptr);
    EXPECT_TRUE(MainRole.state._mapGhostList.empty());
}

TEST_F(MainRoleTest, WalkRunToggleAsksTheServerAndStoresTheChoice) {
    // The character name is the first part of the settings key, giving "heroiswalk", so each
    // character keeps its own choice.
    game::chrName = "hero";
    // After a reload the first toggle asks for running and stores "2"; the second asks for walking
    // and stores "1". The state, the stored setting and the request have to change together.
    MainRole.change_speed_run();
    EXPECT_EQ(lastScript(), std::make_pair(NetProtocol::cReqPushScriptTable, std::string("player.change_speed_run{}")));
    EXPECT_EQ(UserConfig::getInfos("heroiswalk", "Data"), "2");
    MainRole.change_speed_run();
    EXPECT_EQ(lastScript(),
              std::make_pair(NetProtocol::cReqPushScriptTable, std::string("player.change_speed_walk{}")));
    EXPECT_EQ(MainRole.state.isWalk, "1");
    EXPECT_EQ(UserConfig::getInfos("heroiswalk", "Data"), "1");
}

// The lower layers reach the main role through function links, not directly. This test calls those
// links and checks the main role's state behind them, and the other way round.
TEST_F(MainRoleTest, InstalledLinksReadAndWriteTheMainRole) {
    bindAppLinks();
    auto own = me(14, 15);
    own->setNetValue(Const::net_dir, int64_t(6));
    EXPECT_EQ(game::hooks.getMainRole(), core::GhostManager::getInstance().getMainAvatar());
    auto& l = NetClient.links;
    // Refreshes the cached state from the avatar; mainRole() then reports that cache, so the
    // refresh has to come first for the position and direction to be current.
    ASSERT_TRUE(l.mainRoleUpdateAttr());
    auto st = l.mainRole();
    EXPECT_EQ(st.mID, 1u);
    EXPECT_EQ(st.mX, 14);
    EXPECT_EQ(st.mY, 15);
    EXPECT_EQ(st.mDir, 6);
    l.setMainRoleDir(2);
    EXPECT_EQ(l.mainRole().mDir, 2);
    l.setTargetNPCName("老兵");
    EXPECT_EQ(MainRole.state._targetNPCName, "老兵");
    // A second way to the same field, through the services, which must end up in the state just as
    // the client's link does.
    util::services().setTargetNPCName("autofightstart");
    EXPECT_EQ(MainRole.state._targetNPCName, "autofightstart");
    EXPECT_FALSE(l.cruiseOpen());
    MainRole.state._cruiseOpen = true;
    EXPECT_TRUE(l.cruiseOpen());
    // 3 and 4 tiles from the own character at (14,15), so the distance is exactly 5 and can be
    // compared with a range of 5 and of 4 below.
    add(3, Const::GHOST_MONSTER, 17, 19);
    EXPECT_DOUBLE_EQ(l.getGhostDistance(3), 5.0);
    // These links take ids, so an id with no ghost behind it yields the same -1 as a null ghost.
    EXPECT_DOUBLE_EQ(l.getGhostDistance(4), -1.0);
    EXPECT_FALSE(l.checkSkillCastDistance(Const::SKILL_TYPE_LeiDianShu, 3)); // no description
    SkillDesp d;
    d.skill_id = Const::SKILL_TYPE_LeiDianShu;
    d.mMaxDis = 5;
    NetClient.m_skillsDesp.push_back(d);
    EXPECT_TRUE(l.checkSkillCastDistance(Const::SKILL_TYPE_LeiDianShu, 3));
    d.mMaxDis = 4;
    // The list holds a copy of d, so changing d alone would have no effect. With range 4 the test
    // is 25 against 16, and the target is too far away.
    NetClient.m_skillsDesp.front() = d;
    EXPECT_FALSE(l.checkSkillCastDistance(Const::SKILL_TYPE_LeiDianShu, 3));
    EXPECT_TRUE(l.checkSkillCastDistance(Const::SKILL_TYPE_LeiDianShu, 0)); // no target: in range
    l.setMapGhostList("m1", {{2, NetMapGhost{2, 3, 4, 5}}});
    EXPECT_EQ(MainRole.state._mapGhostList.size(), 1u);
    l.setMapGhostList("", {});
    EXPECT_TRUE(MainRole.state._mapGhostList.empty());
    MainRole.setAimGhostID(3);
    // The hook leads to initVar, as the cleared target shows.
    game::hooks.mainRoleInitVar();
    EXPECT_EQ(MainRole.getAimGhostID(), 0);
}

// The lists are independent tests, not one classification: three of the tone-up skills are also
// grid skills, ShenShengZhanJiaShu is not, and ShiBuYiSha is a grid skill alone. The plain attack
// is in none, so code that branches on these lists needs a path for a skill that matches nothing.
TEST(MainRoleSkillLists, MembershipOfTheFourLists) {
    struct Case {
        int skill;
        bool attack, toneUp, noTarget, grid;
    } cases[] = {
        {Const::SKILL_TYPE_LeiDianShu, true, false, false, false},
        {Const::SKILL_TYPE_BingPaoXiao, true, false, false, false},
        {Const::SKILL_TYPE_LingHunHuoFu, true, false, false, false},
        {Const::SKILL_TYPE_ShiDuShu, true, false, false, false},
        {Const::SKILL_TYPE_LiuXingHuoYu, true, false, false, false},
        {Const::SKILL_TYPE_HuoLongQiYan, true, false, false, false},
        {Const::SKILL_TYPE_JiTiYinShenShu, false, true, false, true},
        {Const::SKILL_TYPE_YouLingDun, false, true, false, true},
        {Const::SKILL_TYPE_QunTiZhiLiao, false, true, false, true},
        {Const::SKILL_TYPE_ShenShengZhanJiaShu, false, true, false, false},
        {Const::SKILL_TYPE_MoFaDun, false, false, true, false},
        {Const::SKILL_TYPE_KangJuHuoHuan, false, false, true, false},
        {Const::SKILL_TYPE_DiYuLeiGuang, false, false, true, false},
        {Const::SKILL_TYPE_YeManChongZhuang, false, false, true, false},
        {Const::SKILL_TYPE_ShiBuYiSha, false, false, false, true},
        {Const::SKILL_TYPE_YiBanGongJi, false, false, false, false},
        {Const::SKILL_TYPE_CiShaJianShu, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mainrole::isAttackSkill(c.skill), c.attack) << c.skill;
        EXPECT_EQ(mainrole::isToneUpSkill(c.skill), c.toneUp) << c.skill;
        EXPECT_EQ(mainrole::isNoTargetSkill(c.skill), c.noTarget) << c.skill;
        EXPECT_EQ(mainrole::isSelectGridSkill(c.skill), c.grid) << c.skill;
    }
}

// Ranges include both ends: 30001 to 30010, 31001 to 31010 and 32001 to 32013. The rows sit on the
// edges and one past them, where a shifted bound would show.
TEST_F(MainRoleTest, BuffTestsByIdRange) {
    struct Case {
        int buff;
        bool shield, poison, armour;
    } cases[] = {
        {30000, false, false, false}, {30001, true, false, false}, {30010, true, false, false},
        {30011, false, false, false}, {31001, false, true, false}, {31010, false, true, false},
        {31011, false, false, false}, {32001, false, false, true}, {32013, false, false, true},
        {32014, false, false, false},
    };
    for (const auto& c : cases) {
        // Buffs add up under a ghost, so without this the buff of an earlier row would still be
        // found.
        NetClient.mNetBuff.clear();
        NetBuff b;
        b.buffId = c.buff;
        b.enable = false; // the flag is not consulted
        // The outer key is the ghost id, the inner one the buff id, so the tests for ghost 9 find
        // nothing even while ghost 8 has a buff.
        NetClient.mNetBuff[8][c.buff] = b;
        EXPECT_EQ(mainrole::checkMoFaDun(8), c.shield) << c.buff;
        EXPECT_EQ(mainrole::checkShiDuShu(8), c.poison) << c.buff;
        EXPECT_EQ(mainrole::checkShengJiaShu(8), c.armour) << c.buff;
        EXPECT_FALSE(mainrole::checkShiDuShu(9)); // no entry: no buff
        EXPECT_FALSE(mainrole::checkShiDuShu(-8));
    }
}

TEST_F(MainRoleTest, CastRangeFromTheSkillDescription) {
    me(10, 10);
    SkillDesp d;
    d.skill_id = Const::SKILL_TYPE_LeiDianShu;
    // Compared as squares, so 3 stands for 9: two tiles on both axes give 8 and are in range,
    // although three tiles and one give 10 and are not.
    d.mMaxDis = 3;
    NetClient.m_skillsDesp.push_back(d);
    auto diag = add(2, Const::GHOST_MONSTER, 12, 12); // 8 <= 9
    auto edge = add(3, Const::GHOST_MONSTER, 13, 10); // 9
    auto out = add(4, Const::GHOST_MONSTER, 13, 11);  // 10
    EXPECT_TRUE(MainRole.checkSkillCastDistance(Const::SKILL_TYPE_LeiDianShu, diag.get()));
    EXPECT_TRUE(MainRole.checkSkillCastDistance(Const::SKILL_TYPE_LeiDianShu, edge.get()));
    EXPECT_FALSE(MainRole.checkSkillCastDistance(Const::SKILL_TYPE_LeiDianShu, out.get()));
    EXPECT_TRUE(MainRole.checkSkillCastDistance(Const::SKILL_TYPE_LeiDianShu, nullptr));   // no target
    // The missing description is decisive even without a target; a described skill with no target
    // is in range.
    EXPECT_FALSE(MainRole.checkSkillCastDistance(Const::SKILL_TYPE_BingPaoXiao, nullptr)); // no description
    EXPECT_FALSE(MainRole.checkSkillCastDistance(Const::SKILL_TYPE_BingPaoXiao, diag.get()));
}

// The order has three levels: task targets before the rest, then the nearer one first, with
// monsters on the own tile behind the others of their group. Ties keep the order they came in.
TEST_F(MainRoleTest, MonsterOrderTaskTargetThenDistanceOwnTileLast) {
    me(10, 10);
    add(2, Const::GHOST_MONSTER, 11, 10, "wolf"); // 1 tile, not the task's
    add(3, Const::GHOST_MONSTER, 18, 10, "boar"); // 8 tiles, the task's
    add(4, Const::GHOST_MONSTER, 10, 10, "boar"); // own tile, the task's
    add(5, Const::GHOST_MONSTER, 13, 10, "boar"); // 3 tiles
    add(6, Const::GHOST_MONSTER, 10, 13, "boar"); // 3 tiles, after 5 in host order
    add(7, Const::GHOST_MONSTER, 10, 10, "wolf"); // own tile, not the task's
    NetClient.mTaskTargetMap = "m1";
    NetClient.mTaskTargetMon = "boar";
    auto around = MainRole.getRoleAround(Const::GHOST_MONSTER);
    auto byId = [&](int64_t id) {
        // Dereferences the search result at once, so it may only be asked for an id that is in the
        // list.
        return *std::find_if(around.begin(), around.end(), [&](auto& g) { return g.mID == id; });
    };
    // Being the task's monster outweighs distance: the boar at 8 tiles goes before the wolf at 1.
    EXPECT_TRUE(MainRole.isMonHigherPriority(byId(3), byId(2)));
    EXPECT_FALSE(MainRole.isMonHigherPriority(byId(2), byId(3)));
    EXPECT_TRUE(MainRole.isMonHigherPriority(byId(5), byId(4)));
    EXPECT_FALSE(MainRole.isMonHigherPriority(byId(4), byId(5)));
    EXPECT_FALSE(MainRole.isMonHigherPriority(byId(5), byId(6))); // equal: neither
    EXPECT_FALSE(MainRole.isMonHigherPriority(byId(6), byId(5)));
    // Nothing ranks above itself and equal monsters rank above neither, as a comparison for the
    // standard sorting functions requires.
    EXPECT_FALSE(MainRole.isMonHigherPriority(byId(4), byId(4)));

    MainRole.sortByPriority(around);
    std::vector<int64_t> order;
    for (const auto& g : around)
        order.push_back(g.mID);
    // The boars come first: 5 and 6 at 3 tiles, 3 at 8 tiles, then 4 on the own tile. The wolves
    // follow, 2 at 1 tile and 7 on the own tile.
    EXPECT_EQ(order, (std::vector<int64_t>{5, 6, 3, 4, 2, 7}));

    NetClient.mTaskTargetMap.reset(); // everyone a task target: distance alone
    // Fetched again so that ties start from the host order and not from the result of the first
    // sort.
    around = MainRole.getRoleAround(Const::GHOST_MONSTER);
    MainRole.sortByPriority(around);
    order.clear();
    for (const auto& g : around)
        order.push_back(g.mID);
    // With one group left, 2 at 1 tile leads, then 5 and 6 at 3 tiles and 3 at 8, and both
    // own-tile monsters, 4 and 7, close the list.
    EXPECT_EQ(order, (std::vector<int64_t>{2, 5, 6, 3, 4, 7}));
}

TEST_F(MainRoleTest, MonsterOrderWithoutAvatarKeepsTheHostOrder) {
    add(3, Const::GHOST_MONSTER, 18, 10, "b");
    add(2, Const::GHOST_MONSTER, 11, 10, "a");
    // Put together by hand with the farther one in front, so a sort by distance would visibly swap
    // them. With no avatar there is no place to measure from, and the list must stay as it is.
    std::vector<AimGhost> list{*MainRole.getAimGhost(3), *MainRole.getAimGhost(2)};
    EXPECT_FALSE(MainRole.isMonHigherPriority(list[0], list[1]));
    EXPECT_FALSE(MainRole.isMonHigherPriority(list[1], list[0]));
    MainRole.sortByPriority(list);
    EXPECT_EQ(list[0].mID, 3);
    EXPECT_EQ(list[1].mID, 2);
}

// Sets up a warrior with the automatic switches on and half moon learned, and lets each test add
// descriptions, targets or another job. Skills differ in what they need: the switch skills are
// picked once described, the others here once learned.
class WarriorChain : public MainRoleTest {
protected:
    void SetUp() override {
        MainRoleTest::SetUp();
        // A fixed clock, so that a cooldown runs out only when a test moves the time.
        game::hooks.clockMs = [] { return int64_t(1000000); };
        for (const char* key : {"AutoZhuRi", "AutoPoTian", "AutoLieHuo", "AutoBanYue"})
            UserConfig::setInfos(key, true, "Data");
        own = me(10, 10); // facing up: front-left (9,9), front (10,9), front-right (11,9), right (11,10)
        own->setNetValue(Const::net_job, int64_t(Const::JOB_ZS));
        // Players are created in "G2" by default, so they are not guild mates unless a test says
        // so.
        own->setNetValue(Const::net_guild_name, std::string("G1"));
        learn(Const::SKILL_TYPE_BanYueWanDao);
    }
    static void learn(int skill) { NetClient.m_netSkill[skill] = netSkill{skill, 1, 0, 0}; }
    static void describe(int skill, int consumeMp = 0) {
        SkillDesp d;
        d.skill_id = skill;
        d.mConsumeMp = consumeMp;
        NetClient.m_skillsDesp.push_back(d);
    }
    static core::NetGhostPtr player(int64_t id, int x, int y, const std::string& name, int64_t pkvalue = 0,
                                    int64_t pkstate = 0, const std::string& guild = "G2") {
        auto g = add(id, Const::GHOST_PLAYER, x, y, name);
        g->setNetValue(Const::net_pkvalue, pkvalue);
        g->setNetValue(Const::net_pkstate, pkstate);
        g->setNetValue(Const::net_guild_name, guild);
        return g;
    }
    core::NetGhostPtr own;
};

TEST_F(WarriorChain, SwitchSkillsFirstWhateverStandsAround) {
    // A description and the switch are enough: the skill was never learned and nobody is near.
    describe(Const::SKILL_TYPE_ZhuRiJianFa);
    EXPECT_EQ(MainRole.getAiSkill(), Const::SKILL_TYPE_ZhuRiJianFa);
    UserConfig::setInfos("AutoZhuRi", false, "Data");
    describe(Const::SKILL_TYPE_LieHuoJianFa);
    EXPECT_EQ(MainRole.getAiSkill(), Const::SKILL_TYPE_LieHuoJianFa); // PoTian has no description
    // back() is the LieHuo description, the last one added. With that skill cooling down and no
    // ghost around for half moon, the plain attack is all that remains.
    NetClient.m_skillsDesp.back().mSKillCD = 5000;                    // cooling down since now
    NetClient.mSkillCDTime[Const::SKILL_TYPE_LieHuoJianFa] = 1000000;
    EXPECT_EQ(MainRole.getAiSkill(), Const::SKILL_TYPE_YiBanGongJi);
    // Exactly 5000 ms after the last use the skill is ready again, so the end of the cooldown
    // counts as ready.
    game::hooks.clockMs = [] { return int64_t(1005000); };
    EXPECT_EQ(MainRole.getAiSkill(), Const::SKILL_TYPE_LieHuoJianFa);
}

// Half moon needs at least two targets on the four tiles it counts. The character faces up, so
// (9,10) on the left adds nothing and the monster in front is alone until one stands at (11,10).
TEST_F(WarriorChain, HalfMoonCountsFourTilesButNotTheLeftHand) {
    add(2, Const::GHOST_MONSTER, 10, 9);
    add(3, Const::GHOST_MONSTER, 9, 10); // left-hand tile
    EXPECT_EQ(MainRole.getWarriorSkill(), Const::SKILL_TYPE_YiBanGongJi);
    add(4, Const::GHOST_MONSTER, 11, 10); // right-hand tile
    EXPECT_EQ(MainRole.getWarriorSkill(), Const::SKILL_TYPE_BanYueWanDao);
    // The switch and the learned skill are separate conditions, and either one missing rules half
    // moon out, even with two targets in place.
    UserConfig::setInfos("AutoBanYue", false, "Data");
    EXPECT_EQ(MainRole.getWarriorSkill(), Const::SKILL_TYPE_YiBanGongJi);
    UserConfig::setInfos("AutoBanYue", true, "Data");
    NetClient.m_netSkill.erase(Const::SKILL_TYPE_BanYueWanDao);
    EXPECT_FALSE(MainRole.canCastBanYue());
}

TEST_F(WarriorChain, HalfMoonSkipsTheOwnSlave) {
    add(2, Const::GHOST_MONSTER, 10, 9);
    // Stands on a counted tile, but its owner is the own id, so only the monster counts and one
    // target is too few. The slave of owner 77 then makes two.
    add(3, Const::GHOST_SLAVE, 9, 9)->setNetValue(Const::net_item_owner, int64_t(1));
    EXPECT_FALSE(MainRole.canCastBanYue());
    add(4, Const::GHOST_SLAVE, 11, 9)->setNetValue(Const::net_item_owner, int64_t(77));
    EXPECT_TRUE(MainRole.canCastBanYue());
}

// In mode 101 a player is open to attack with a pkvalue of 500 or more, or with pkstate 1; 499 is
// not enough. In mode 100 neither matters. A shared guild or group rules the player out in the
// rows that have one, whatever the other values are.
TEST_F(WarriorChain, AttackablePlayersByModeNameColourGroupAndGuild) {
    struct Case {
        int mode;
        int64_t pkvalue, pkstate;
        std::string guild;
        bool grouped;
        int count;
    } cases[] = {
        {101, 499, 0, "G2", false, 0}, {101, 500, 0, "G2", false, 1}, {101, 0, 1, "G2", false, 1},
        {100, 0, 0, "G2", false, 1},   {100, 0, 0, "G1", false, 0},   {100, 600, 1, "G2", true, 0},
        {101, 600, 0, "G1", false, 0},
    };
    for (const auto& c : cases) {
        // The id is used again in each row; the old ghost goes first, so guild and values of the
        // last row do not linger.
        core::NativeNetClient::getInstance().removeGhost(5);
        player(5, 10, 9, "rival", c.pkvalue, c.pkstate, c.guild);
        NetClient.mAttackMode = c.mode;
        // Group membership is kept in the client and not on the ghost, so removing the ghost does
        // not clear it.
        NetClient.mGroupMembers.clear();
        if (c.grouped) {
            GroupMember rival;
            rival.srcid = 5;
            rival.name = "rival";
            NetClient.mGroupMembers.push_back(rival);
        }
        EXPECT_EQ(MainRole.GetCanAttackPlayer(10, 9), c.count)
            << c.mode << " " << c.pkvalue << " " << c.pkstate << " " << c.guild << " " << c.grouped;
    }
    // Without guilds on either side the two count as one guild.
    own->setNetValue(Const::net_guild_name, core::Value{});
    // On a tile of its own, so the rival still standing at (10,9) cannot affect this count.
    player(6, 11, 9, "noguild", 0, 0, "");
    NetClient.mAttackMode = 100;
    EXPECT_EQ(MainRole.GetCanAttackPlayer(11, 9), 0);
}

// The test is per axis, not by distance: (12,12) is 2 and 2 away and passes, (13,10) is 3 away on
// one axis and fails. The own tile passes as well. A single monster is placed at a time, which
// keeps half moon out of it.
TEST_F(WarriorChain, ThrustWithinTwoTilesOnEachAxis) {
    learn(Const::SKILL_TYPE_CiShaJianShu);
    struct Case {
        int x, y;
        int skill;
    } cases[] = {{12, 12, Const::SKILL_TYPE_CiShaJianShu},
                 {8, 8, Const::SKILL_TYPE_CiShaJianShu},
                 {10, 10, Const::SKILL_TYPE_CiShaJianShu},
                 {13, 10, Const::SKILL_TYPE_YiBanGongJi},
                 {10, 7, Const::SKILL_TYPE_YiBanGongJi}};
    for (const auto& c : cases) {
        core::NativeNetClient::getInstance().removeGhost(9);
        add(9, Const::GHOST_MONSTER, c.x, c.y);
        // Aiming goes by id, so the new ghost with the same id is what the skill choice looks up.
        MainRole.setAimGhostID(9);
        EXPECT_EQ(MainRole.getWarriorSkill(), c.skill) << c.x << "," << c.y;
    }
    // The aim id is still 9, but the lookup finds no ghost, which counts as having no target in
    // reach.
    core::NativeNetClient::getInstance().removeGhost(9);
    EXPECT_EQ(MainRole.getWarriorSkill(), Const::SKILL_TYPE_YiBanGongJi); // the target vanished
}

TEST_F(WarriorChain, WizardAndTaoistSpellsAndTheManaFallBack) {
    // For the warrior the skill comes back unchanged, although it has no description; replacing a
    // skill by a spell applies to the other two jobs below.
    EXPECT_EQ(MainRole.updateEnabledSkill(Const::SKILL_TYPE_BanYueWanDao), Const::SKILL_TYPE_BanYueWanDao);
    own->setNetValue(Const::net_job, int64_t(Const::JOB_FS));
    EXPECT_EQ(MainRole.getAiSkill(), Const::SKILL_TYPE_YiBanGongJi); // not learned
    learn(Const::SKILL_TYPE_LeiDianShu);
    EXPECT_EQ(MainRole.getAiSkill(), Const::SKILL_TYPE_LeiDianShu);
    describe(Const::SKILL_TYPE_BingPaoXiao, 30);
    describe(Const::SKILL_TYPE_YiBanGongJi, 0);
    // One point short of the cost of 30, so the wizard falls back to the learned spell. At exactly
    // 30 the requested skill is kept.
    own->setNetValue(Const::net_mp, int64_t(29));
    EXPECT_EQ(MainRole.updateEnabledSkill(Const::SKILL_TYPE_BingPaoXiao), Const::SKILL_TYPE_LeiDianShu);
    own->setNetValue(Const::net_mp, int64_t(30));
    EXPECT_EQ(MainRole.updateEnabledSkill(Const::SKILL_TYPE_BingPaoXiao), Const::SKILL_TYPE_BingPaoXiao);
    // Mana is not the reason here, since the plain attack is described with cost 0: a wizard who
    // has learned the spell uses it in place of the plain attack.
    EXPECT_EQ(MainRole.updateEnabledSkill(Const::SKILL_TYPE_YiBanGongJi), Const::SKILL_TYPE_LeiDianShu);
    own->setNetValue(Const::net_job, int64_t(Const::JOB_DS));
    // LeiDianShu is still learned but belongs to the wizard's choice, so this job gets the plain
    // attack until its own spell is learned.
    EXPECT_EQ(MainRole.getAiSkill(), Const::SKILL_TYPE_YiBanGongJi);
    learn(Const::SKILL_TYPE_LingHunHuoFu);
    EXPECT_EQ(MainRole.getAiSkill(), Const::SKILL_TYPE_LingHunHuoFu);
    EXPECT_EQ(MainRole.updateEnabledSkill(Const::SKILL_TYPE_YiBanGongJi), Const::SKILL_TYPE_LingHunHuoFu);
    EXPECT_EQ(MainRole.updateEnabledSkill(Const::SKILL_TYPE_ShiDuShu),
              Const::SKILL_TYPE_LingHunHuoFu); // no description
}

} // namespace main_role_test

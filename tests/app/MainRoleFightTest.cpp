// The main role's frame tick, automatic fighting, pick-up, cruise mode and the task continuation,
// with the actors arriving as the core's actor messages and the requests read by a loopback peer.
#include "MainRoleFixture.h"

#include "app/UserSettingManager.h"
#include "app/config/ItemConfig.h"

namespace main_role_fight_test {

using namespace mainroletest;

// Fixture that turns the main role's outward effects into text. Quick-button events collect in
// quick, calls to the scene links in scene, each in arrival order, so a test can compare a
// sequence and not just a final state. The role, the client and the switches are globals that
// outlive one test, hence the undoing in TearDown.
class MainRoleFight : public MainRoleCast {
protected:
    // The base set-up runs first, and the recorders go on top of it. The fighting and shield
    // switches start at 0, so a test that needs fighting back or the shield turns it on itself.
    void SetUp() override {
        MainRoleCast::SetUp();
        // An event becomes "key:state", so one with an empty state reads "pick:". Comparing the
        // whole vector then checks the order as well as the content.
        NetClient.proxy().addEventListener(std::string(Notify::EVENT_QUICKBUTTON_STATE), [this](const NotifyEvent& e) {
            quick.push_back(e.get<std::string>("key") + ":" + e.get<std::string>("state"));
        });
        MainRole.scene.hideUIPlayer = [this] { scene.push_back("hideUIPlayer"); };
        MainRole.scene.showAutoActionAnima = [this](int id) { scene.push_back("show " + std::to_string(id)); };
        MainRole.scene.hideAutoActionAnima = [this](int id) { scene.push_back("hide " + std::to_string(id)); };
        // The completion callback is stored, not run, so a test can look at the state while the
        // bar is still up and then finish it by calling barDone. The seconds are cut to a whole
        // number: 3.0 is recorded as "bar 3".
        MainRole.scene.showCruiseProgress = [this](double seconds, std::function<void()> done) {
            scene.push_back("bar " + std::to_string(int(seconds)));
            barDone = std::move(done);
        };
        MainRole.scene.hideCruiseProgress = [this] { ++barHidden; };
        G_AutoAttackBack = 0;
        G_AutoShield = 0;
    }
    // The scene links hold lambdas that capture this fixture, so they are replaced with empty ones
    // before it is destroyed. The pick switches go back to 1 except the coin switch, which goes
    // back to 0; a value left over would change what the next test picks up. The base tear-down
    // comes last.
    void TearDown() override {
        MainRole.scene = MainRoleSceneLinks{};
        G_AutoAttackBack = 0;
        G_AutoShield = 0;
        G_AutoPickDrug = G_AutoPickStaff = G_AutoPickOther = 1;
        G_AutoPickCoin = 0;
        G_SmartEatHP = G_SmartEatHPPercent = 0;
        game::wanderFight = false;
        game::bagFullFlag = false;
        ItemConfig.reset();
        MainRoleCast::TearDown();
    }
    // Puts an item on the map by feeding the client the server's message. The fields are read by
    // position, so the order of the writes must stay as it is. Coordinates are narrowed to 16
    // bits. The default owner 0 makes the item free for everyone, while another id reserves it for
    // that actor.
    static void item(uint32_t id, int x, int y, int32_t typeId, uint32_t owner = 0) {
        consume(msg(NetProtocol::cNotifyMapItem)
                    .writeUInt(id)
                    .writeShort(int16_t(x))
                    .writeShort(int16_t(y))
                    .writeInt(typeId)
                    .writeInt(0)
                    .writeUInt(owner)
                    .writeString("drop"));
    }
    // Registers a minimal item record. Id and type are what the pick-up rules below depend on; the
    // name is just derived from the id.
    static void config(int id, int type) {
        ItemCfg c;
        c.Id = id;
        c.Name = "item" + std::to_string(id);
        c.Type = type;
        ItemConfig.LoadConfig(c);
    }
    std::vector<std::string> quick, scene;
    // Empty until a progress bar has been shown, so check it before calling: an empty
    // std::function throws when called.
    std::function<void()> barDone;
    int barHidden = 0;
};

// ---------------------------------------------------------------- start, stop and the tick

TEST_F(MainRoleFight, StartStopsFirstThenStartsAndStopKeepsCruiseOnRequest) {
    me(10, 10);
    // Pick mode is on beforehand so that the start has something to end. The "pick:" event itself
    // does not depend on that: the search test further down gets it with pick mode off.
    MainRole.state._autoPick = true;
    MainRole.startAutoFight();
    EXPECT_EQ(quick, (std::vector<std::string>{"pick:", "fight:stop", "fight:start"}));
    EXPECT_EQ(scene, (std::vector<std::string>{"hide 1140002", "show 1140002"}));
    const auto& s = MainRole.state;
    EXPECT_TRUE(s._autoFight && s._autoMoving && s._cruiseOpen && s._aiKeepAttack);
    EXPECT_FALSE(s._autoPick);
    ASSERT_TRUE(s._aiStartPos);
    EXPECT_EQ(s._aiStartPos->x, 10);
    // The test clock stands still until it is advanced, so times can be compared for equality here
    // and below.
    EXPECT_EQ(s._cruiseFindMonsterTime, game::getTime());
    // The value 5 is arbitrary. The delay is an optional, and the check after the stop asks
    // whether it is set at all, not what it holds.
    MainRole.state._pickItemDelay = 5;
    MainRole.stopAutoFight(true);
    EXPECT_FALSE(s._autoFight || s._autoMoving || s._aiKeepAttack || s._pickItemDelay);
    EXPECT_TRUE(s._cruiseOpen);
    // A tap on a monster keeps the keep-attack; a plain stop ends cruise.
    MainRole.state._clickattack = true;
    // The stop above has just cleared this flag, so it is set again; otherwise the next stop would
    // have nothing to keep.
    MainRole.state._aiKeepAttack = true;
    MainRole.stopAutoFight();
    EXPECT_TRUE(s._aiKeepAttack);
    EXPECT_FALSE(s._cruiseOpen);
    // A restart by the fighting step itself (tag 8) does not renew the cruise time.
    host::Clock::advance(2);
    // The two seconds before this line matter: with the clock unmoved, a renewed cruise time would
    // equal the old one and the comparison would prove nothing.
    const auto before = s._cruiseFindMonsterTime;
    MainRole.startAutoFight(8);
    EXPECT_EQ(s._cruiseFindMonsterTime, before);
    // The network client's and the services' start and stop reach the main role.
    NetClient.links.stopAutoFight(false);
    EXPECT_FALSE(s._autoFight);
    util::services().startAutoFight();
    EXPECT_TRUE(s._autoFight);
    // The session table's stop also ends the avatar's walk and the melee approach, and cruise.
    auto avatar = core::GhostManager::getInstance().getMainAvatar();
    // The walk has to be running first, or the check that it ended would pass without the stop
    // doing anything.
    ASSERT_TRUE(avatar->autoMoveTo(20, 10));
    MainRole.state._moveToNearAttack = true;
    // Drops the events of the starts and stops above, so the final comparison sees this one stop
    // alone.
    quick.clear();
    game::stopAutoFight();
    EXPECT_FALSE(avatar->isAutoMoving());
    EXPECT_FALSE(s._moveToNearAttack || s._autoFight || s._cruiseOpen);
    EXPECT_EQ(quick, (std::vector<std::string>{"fight:stop"}));
}

TEST_F(MainRoleFight, TheResetAfterDeathRunsOncePerDeath) {
    auto avatar = me(10, 10);
    // Hands the role its avatar before the first tick. Without it the tick would already count as
    // dead for lack of an avatar, and the death set below would not be a change.
    MainRole.updateAttr();
    MainRole.state._cruiseOpen = true;
    MainRole.state._autoFight = true;
    // Neither 5 nor 6 belongs to an actor here; they are markers. The reset wipes 5 on the first
    // dead tick, and 6, set afterwards, survives the second one because _isDead already holds the
    // reset back.
    MainRole.setAimGhostID(5);
    avatar->getNetGhost()->setNetValue(Const::net_dead, true);
    MainRole.update();
    EXPECT_TRUE(MainRole.state._isDead);
    EXPECT_FALSE(MainRole.state._autoFight);
    EXPECT_TRUE(MainRole.state._cruiseOpen);
    EXPECT_EQ(MainRole.getAimGhostID(), 0);
    MainRole.setAimGhostID(6);
    MainRole.update();
    EXPECT_EQ(MainRole.getAimGhostID(), 6); // no second reset
    EXPECT_EQ(std::count(scene.begin(), scene.end(), "hideUIPlayer"), 1);
    EXPECT_TRUE(quick.empty()); // the reset sends no stop event
    // Being alive again clears _isDead, the flag that limits the reset to one run per death.
    avatar->getNetGhost()->setNetValue(Const::net_dead, false);
    MainRole.update();
    EXPECT_FALSE(MainRole.state._isDead);
}

TEST_F(MainRoleFight, NoAvatarYetCountsAsDeadAndTheResetFetchesIt) {
    MainRole.update();
    EXPECT_TRUE(MainRole.state._isDead);
    me(10, 10); // arrives after the reset
    MainRole.update();
    EXPECT_TRUE(MainRole.state._isDead); // not yet fetched: still counted as dead, no second reset
    // Fetches the avatar from outside the reset. The role cannot get out of this state by ticking,
    // since the reset that would fetch it does not run again while _isDead is set.
    MainRole.updateAttr();
    MainRole.update();
    EXPECT_FALSE(MainRole.state._isDead);
}

TEST_F(MainRoleFight, PotionsAtMostEveryThreeHundredMilliseconds) {
    UserConfig::loadConfig();
    me(10, 10);
    MainRole.updateAttr();
    // 10 of 100 is 10 percent, well under the 60 percent limit, so time alone decides in the
    // checks that follow.
    hp(10, 100);
    G_SmartEatHP = 1;
    G_SmartEatHPPercent = 60;
    // Starts the interval at the current time. The three ticks then fall 0, 300 and 301 ms after
    // it, and just the last one sends a request: the elapsed time has to exceed 300, not merely
    // reach it.
    MainRole.state._autoItemTime = game::getTime();
    MainRole.update();
    host::Clock::advance(0.3);
    MainRole.update(); // exactly 300 ms: not yet
    EXPECT_EQ(scripts(sent()).size(), 0u);
    host::Clock::advance(0.001);
    MainRole.update();
    EXPECT_EQ(scripts(sent()).size(), 1u);
}

TEST_F(MainRoleFight, AnIdleFrameSendsTheWaitingGroundSkillInsteadOfKeepAttack) {
    me(10, 10, 2);
    MainRole.updateAttr();
    describe(Const::SKILL_TYPE_QunTiZhiLiao, 8);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 11, 10);
    MainRole.setAimGhostID(20);
    // Both the keep-attack and a waiting skill are set, with a valid target next to the role, so
    // the single request shows which of them goes first.
    MainRole.state._aiKeepAttack = true;
    // The skill carries its own tile, 3,4. The request uses that tile and target id 0 even though
    // monster 20 is aimed at. Sending it uses it up, which is why the next frame gets to the
    // keep-attack.
    MainRole.state._waitSkill = mainrole::WaitSkill{Const::SKILL_TYPE_QunTiZhiLiao, 3, 4};
    MainRole.update();
    auto got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(skillOf(got[0]), (std::array<int64_t, 4>{Const::SKILL_TYPE_QunTiZhiLiao, 3, 4, 0}));
    MainRole.update(); // the next idle frame keeps attacking
    got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(skillOf(got[0])[0], kAttack);
}

TEST_F(MainRoleFight, CollectingEndsAtItsDeadline) {
    NetClient.m_bCollecting = true;
    // The deadline is an absolute time. The first tick is 100 ms before it and the second 1 ms
    // after it.
    NetClient.m_collectTime = game::getTime() + 100;
    MainRole.update();
    EXPECT_TRUE(NetClient.m_bCollecting);
    host::Clock::advance(0.101);
    MainRole.update();
    EXPECT_FALSE(NetClient.m_bCollecting);
}

TEST_F(MainRoleFight, TheHaloFollowsTheCartAndGoesWithIt) {
    auto cart = host::Node::create(), halo = host::Node::create(), cloth = host::Node::create();
    auto parent = host::Node::create();
    // Halo and cart share a parent, so the halo's position can be worked out directly from the
    // cart's: 100 + 33 = 133 and 200 - 22 = 178. The opacity comes from the cloth node instead.
    parent->addChild(halo);
    parent->addChild(cart);
    cart->setPosition(host::Vec2(100, 200));
    cloth->setOpacity(120);
    MainRole.state.mDartSprite = cart;
    MainRole.state.mDartHalo = halo;
    MainRole.state.mDartClothSprite = cloth;
    MainRole.update();
    EXPECT_EQ(halo->getPosition(), host::Vec2(100 + 33, 200 - 22));
    EXPECT_EQ(halo->getOpacity(), 120);
    // The role's state still refers to the cart after this, so the tick has to test the node for
    // being released before it reads a position. It then takes the halo off the parent too, which
    // leaves no children.
    cart->removeFromParent(); // released with its clean-up
    ASSERT_TRUE(host::Node::isNull(cart));
    MainRole.update();
    EXPECT_FALSE(MainRole.state.mDartHalo);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// ---------------------------------------------------------------- the fighting step

TEST_F(MainRoleFight, AutomaticFightingSelectsTheBestMonsterAndCastsAtIt) {
    me(10, 10, 2);
    // The skill needs a description before it can be cast at the monster, which stands on the
    // neighbouring tile.
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 11, 10);
    MainRole.startAutoFight();
    EXPECT_EQ(MainRole.getAimGhostID(), 0); // the start keeps attacking what there is: nothing
    MainRole.update();                      // keep-attack ends; the marked walk takes the best monster
    EXPECT_EQ(MainRole.getAimGhostID(), 20);
    EXPECT_EQ(quick,
              (std::vector<std::string>{"pick:", "fight:stop", "fight:start", "pick:", "fight:stop", "fight:start"}));
    MainRole.update(); // keep-attack casts at it
    // The requests of both ticks are read together here, so a count of one also shows that the
    // tick that chose the monster did not cast yet.
    auto got = sent();
    ASSERT_EQ(countOf(got, NetProtocol::cReqUseSkill), 1u);
    EXPECT_EQ(skillOf(got.back())[3], 20);
}

TEST_F(MainRoleFight, StandingStepWithoutMonsters) {
    // One row is one situation for a standing role with no monster near: the map, whether it is
    // walled in, whether it carries the stone, and whether it is far from its start. A free role
    // walks, except on the town row, where it stays and keeps its stone; a walled-in role uses the
    // stone if it has one.
    struct Case {
        std::string map;
        bool blocked, stone, farFromStart;
        bool walks, usesStone;
    } cases[] = {
        {"m1", false, false, false, true, false},     {"kingcity", false, true, false, false, false},
        {"m1", true, true, false, false, true},       {"m1", true, false, false, false, false},
        {"voskxsc", false, false, true, true, false}, // only the walk back
    };
    // Every row starts from an empty core. The role is reloaded and the links are bound again
    // before the map and the role's actor arrive, so no walk, timer or target carries over from
    // the row before.
    for (const auto& c : cases) {
        core::resetAll();
        MainRole.reload();
        bindAppLinks();
        map = core::NativeNetClient::getInstance().enterMap(c.map, 400, 400);
        NetClient.mNetMap.mMapID = c.map;
        me(200, 200);
        // Blocks the eight neighbouring tiles, using the same step table the role uses, so that no
        // direction is left to walk in.
        if (c.blocked)
            for (int d = 0; d < 8; ++d)
                map->setBlock(200 + mainrole::kTileStep[size_t(d)][0], 200 + mainrole::kTileStep[size_t(d)][1], true);
        NetClient.mItems.clear();
        if (c.stone) {
            NetItem stone;
            stone.mTypeID = 32010003;
            NetClient.mItems[7] = stone;
        }
        auto& s = MainRole.state;
        s._autoFight = true;
        // The far case puts the start 351 - 200 = 151 tiles away; otherwise the role stands on its
        // start tile. The walk back sets _autoMoving, while a walk in search of monsters sets
        // _moveAndFinding, and the checks below tell the two apart.
        s._aiStartPos = mainrole::TilePos{c.farFromStart ? 351 : 200, 200};
        MainRole.updateAttr();
        MainRole.doAutoFight();
        auto avatar = core::GhostManager::getInstance().getMainAvatar();
        EXPECT_EQ(avatar->isAutoMoving(), c.walks) << c.map << c.blocked << c.stone;
        EXPECT_EQ(s._moveAndFinding, c.walks && !c.farFromStart) << c.map;
        EXPECT_EQ(s._autoMoving, c.farFromStart) << c.map;
        auto got = sent();
        EXPECT_EQ(countOf(got, NetProtocol::cReqBagUseItem), c.usesStone ? 1u : 0u) << c.map << c.blocked;
        // Repeats the step right away, after 4.999 s and after 5.001 s. Reading the requests also
        // empties the list, so each count covers just the steps since the previous read.
        if (c.usesStone) {
            avatar->clearAutoMove();
            MainRole.doAutoFight();
            host::Clock::advance(4.999);
            MainRole.doAutoFight();
            EXPECT_EQ(countOf(sent(), NetProtocol::cReqBagUseItem), 0u) << "once per 5000 ms";
            host::Clock::advance(0.002);
            MainRole.doAutoFight();
            EXPECT_EQ(countOf(sent(), NetProtocol::cReqBagUseItem), 1u);
        }
    }
}

TEST_F(MainRoleFight, TaskTargetsOrWanderingMapsStartTheSearch) {
    me(10, 10);
    meet(20, Const::GHOST_MONSTER, 12, 10, "wolf");
    // The task names the map the role is on and a monster called boar, while the one monster in
    // view is a wolf. The wolf is passed over, and the search for a boar begins.
    NetClient.mTaskTargetMap = "m1";
    NetClient.mTaskTargetMon = "boar";
    MainRole.state._autoFight = true;
    MainRole.updateAttr();
    MainRole.doAutoFight();
    EXPECT_EQ(MainRole.getAimGhostID(), 0); // a monster of another name is never chosen
    EXPECT_TRUE(MainRole.state._moveAndFinding);
}

TEST_F(MainRoleFight, PlayersInPeaceModeAreDroppedAndFoughtBackOtherwise) {
    me(10, 10, 2);
    describe(kAttack, 1);
    meet(30, Const::GHOST_PLAYER, 11, 10, "rival");
    meet(20, Const::GHOST_MONSTER, 13, 13, "wolf");
    G_AutoAttackBack = 1;
    // With mode 101 the player is dropped and the monster becomes the target, without a cast in
    // that same step. With mode 100 the player stays the target and is attacked at once.
    struct Case {
        int mode;
        int64_t aimAfter;
        size_t casts;
    } cases[] = {{101, 20, 0}, {100, 30, 1}};
    for (const auto& c : cases) {
        NetClient.mAttackMode = c.mode;
        // Clears the cooldowns so that the number of casts depends on the attack mode and not on
        // what an earlier round sent.
        NetClient.mSkillCDTime.clear();
        NetClient.mPublicCDTime.clear();
        MainRole.setAimGhostID(30);
        MainRole.state._autoFight = true;
        MainRole.updateAttr();
        MainRole.doAutoFight();
        EXPECT_EQ(MainRole.getAimGhostID(), c.aimAfter) << c.mode;
        EXPECT_EQ(countOf(sent(), NetProtocol::cReqUseSkill), c.casts) << c.mode;
    }
}

TEST_F(MainRoleFight, FightingBackTakesAPlayerOnlyWhenTheTargetIsNone) {
    me(10, 10);
    meet(30, Const::GHOST_PLAYER, 11, 10, "p1");
    meet(31, Const::GHOST_PLAYER, 12, 10, "p2");
    meet(20, Const::GHOST_MONSTER, 13, 10, "wolf");
    // With the switch on and fighting active, an attacking player replaces a monster target but
    // not another player. The last step turns the switch off and shows the monster target
    // surviving the same attack.
    G_AutoAttackBack = 1;
    MainRole.state._autoFight = true;
    MainRole.setAimGhostID(20);
    NetClient.links.handleAttacked(20); // a monster changes nothing
    EXPECT_EQ(MainRole.getAimGhostID(), 20);
    NetClient.links.handleAttacked(30);
    EXPECT_EQ(MainRole.getAimGhostID(), 30);
    MainRole.handleAttacked(31); // a player target stays
    EXPECT_EQ(MainRole.getAimGhostID(), 30);
    MainRole.setAimGhostID(20);
    G_AutoAttackBack = 0;
    MainRole.handleAttacked(30);
    EXPECT_EQ(MainRole.getAimGhostID(), 20);
}

TEST_F(MainRoleFight, TheWheelsQueuedSkillIsCastThenFightingStops) {
    me(10, 10, 2, Const::JOB_DS);
    core::GhostManager::getInstance().getMainAvatar()->getNetGhost()->setNetValue(Const::net_mp, int64_t(100));
    describe(Const::SKILL_TYPE_LingHunHuoFu, 8);
    meet(20, Const::GHOST_MONSTER, 11, 10);
    MainRole.setAimGhostID(20);
    MainRole.state._autoFight = true;
    // The queued skill takes the place of the usual choice in the next fighting step. That step
    // clears the queue, casts at the target's tile and id, then stops the fight; the lone
    // "fight:stop" shows there is no restart.
    NetClient.mCDWaitNextSKill = Const::SKILL_TYPE_LingHunHuoFu;
    MainRole.updateAttr();
    MainRole.doAutoFight();
    EXPECT_FALSE(NetClient.mCDWaitNextSKill);
    EXPECT_FALSE(MainRole.state._autoFight);
    EXPECT_EQ(quick, std::vector<std::string>{"fight:stop"});
    auto got = sent();
    ASSERT_EQ(countOf(got, NetProtocol::cReqUseSkill), 1u);
    EXPECT_EQ(skillOf(got.back()), (std::array<int64_t, 4>{Const::SKILL_TYPE_LingHunHuoFu, 11, 10, 20}));
}

TEST_F(MainRoleFight, ADelayedPickUpRestartsFightingWithTagSix) {
    me(10, 10);
    MainRole.updateAttr();
    item(900, 10, 10, 5555);
    MainRole.state._autoFight = true;
    // The pick-up is due now, not later, so a delay equal to the current time must already count
    // as over. The same tick then clears both flags and goes through the whole start again, hence
    // the three events.
    MainRole.state._pickItemDelay = game::getTime();
    MainRole.state._moveEndAutoPick = true;
    MainRole.update();
    auto got = sent();
    ASSERT_EQ(countOf(got, NetProtocol::cReqPickUp), 1u);
    EXPECT_FALSE(MainRole.state._moveEndAutoPick);
    EXPECT_FALSE(MainRole.state._pickItemDelay);
    EXPECT_TRUE(MainRole.state._autoFight);
    EXPECT_EQ(quick, (std::vector<std::string>{"pick:", "fight:stop", "fight:start"}));
}

TEST_F(MainRoleFight, RandomStepsWanderLegsAndNearestSpots) {
    auto avatar = me(10, 10, 2);
    MainRole.updateAttr();
    // With the tile ahead closed and the random source fixed at 0, the role has to take another
    // direction, and the outcome is the same in every run.
    map->setBlock(11, 10, true); // ahead
    host::Clock::setRandomSource([] { return uint32_t(0); });
    EXPECT_TRUE(MainRole.randMove()); // a side step
    EXPECT_NE(avatar->getTile().x, 11);
    host::Clock::setRandomSource({});
    // Lets the step finish, so that the walls below are built around the tile the role really ends
    // on.
    frames(60);
    // Enclosed: no step at all.
    const core::Tile at = avatar->getTile();
    for (int d = 0; d < 8; ++d)
        map->setBlock(at.x + mainrole::kTileStep[size_t(d)][0], at.y + mainrole::kTileStep[size_t(d)][1], true);
    MainRole.updateAttr();
    EXPECT_FALSE(MainRole.randMove());
    // Removing the actor and reloading leaves the role without an avatar. A random step must then
    // report failure and not reach for one.
    core::NativeNetClient::getInstance().removeGhost(kMe);
    MainRole.reload();
    EXPECT_FALSE(MainRole.randMove());

    // Spots: the nearest by Manhattan distance, never the role's own tile.
    avatar = me(20, 20);
    MainRole.updateAttr();
    // Distances from 20,20: spot 1 is 0 and is skipped, spot 2 is 5, spot 3 is 2 + 2 = 4, so 3
    // wins. With spot 1 alone the result is empty, and the spot remembered from the first search
    // is forgotten as well.
    MainRole.state._mapGhostList = {
        {1, NetMapGhost{1, 20, 20, 1}}, {2, NetMapGhost{2, 25, 20, 1}}, {3, NetMapGhost{3, 22, 22, 1}}};
    EXPECT_EQ(MainRole.RunToFindMonster(), 3);
    EXPECT_EQ(MainRole.state._findToGhostId, 3);
    MainRole.state._mapGhostList = {{1, NetMapGhost{1, 20, 20, 1}}};
    EXPECT_FALSE(MainRole.RunToFindMonster());
    EXPECT_FALSE(MainRole.state._findToGhostId);

    // Wander legs: a new one only after the role stood idle.
    MainRole.getAutoToPos();
    EXPECT_TRUE(avatar->isAutoMoving());
    frames(1); // stepping now
    const core::Tile target = avatar->getAutoMoveTarget();
    // Called while the role is already stepping, so the leg in progress keeps its target. Choosing
    // anew on each call would keep changing the direction of the walk.
    MainRole.getAutoToPos();
    EXPECT_EQ(avatar->getAutoMoveTarget(), target);
}

TEST_F(MainRoleFight, BuffsTheWizardAndTheTaoistKeepUp) {
    auto avatar = me(10, 10, 0, Const::JOB_FS);
    avatar->getNetGhost()->setNetValue(Const::net_mp, int64_t(100));
    // The three skills are described and learned up front, so a missing cast below comes from the
    // buff rules and not from an unknown skill.
    for (int s : {Const::SKILL_TYPE_MoFaDun, Const::SKILL_TYPE_ZhaoHuanShenShou, Const::SKILL_TYPE_YouLingDun}) {
        describe(s, 1);
        learn(s);
    }
    MainRole.autoSkillCheckAndCast();
    EXPECT_TRUE(sent().empty()); // the shield switch is off
    G_AutoShield = 1;
    MainRole.autoSkillCheckAndCast();
    auto got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(skillOf(got[0]), (std::array<int64_t, 4>{Const::SKILL_TYPE_MoFaDun, 10, 10, kMe}));
    // Puts the shield's buff on the role and then clears the cooldowns, which leaves the buff as
    // the reason for the silence.
    NetClient.mNetBuff[kMe][30005] = NetBuff{};
    NetClient.mSkillCDTime.clear();
    NetClient.mPublicCDTime.clear();
    MainRole.autoSkillCheckAndCast();
    EXPECT_TRUE(sent().empty()); // the shield is up
    avatar->getNetGhost()->setNetValue(Const::net_job, int64_t(Const::JOB_DS));
    NetClient.mSlaveState = 0;
    // Both skills are listed as automatic. While the slave state is 0 the summoning goes first;
    // once it is 1 the next call moves on to the other skill. One call sends one request.
    NetClient.NetAutoSkills = nlohmann::json::array({Const::SKILL_TYPE_ZhaoHuanShenShou, Const::SKILL_TYPE_YouLingDun});
    MainRole.autoSkillCheckAndCast();
    got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(skillOf(got[0])[0], Const::SKILL_TYPE_ZhaoHuanShenShou);
    NetClient.mSlaveState = 1;
    MainRole.autoSkillCheckAndCast();
    got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(skillOf(got[0])[0], Const::SKILL_TYPE_YouLingDun);
    avatar->getNetGhost()->setNetValue(Const::net_job, int64_t(Const::JOB_ZS));
    NetClient.mSkillCDTime.clear();
    NetClient.mPublicCDTime.clear();
    MainRole.autoSkillCheckAndCast();
    EXPECT_TRUE(sent().empty()); // nothing for a warrior
}

// ---------------------------------------------------------------- pick-up

TEST_F(MainRoleFight, WorthPickingUpByCategory) {
    config(20001004, Const::ITEM_TYPE_DRUG);
    config(30001, Const::ITEM_TYPE_MATERIAL);
    for (int coin : {101, 102, 103, 104, 105})
        config(coin, 0);
    config(50001, 1); // equipment
    G_AutoPickCoin = 1;
    // Each row pairs an item type with the switch that governs it. Ids 101 to 104 belong to the
    // coin switch and 105 to the other items. 106 has no record and also falls to the other items,
    // while 28040001 counts as a material without one.
    struct Case {
        int64_t type;
        double* sw;
        bool picked;
    } cases[] = {
        {20001004, &G_AutoPickDrug, true}, {30001, &G_AutoPickStaff, true}, {28040001, &G_AutoPickStaff, true},
        {101, &G_AutoPickCoin, true},      {104, &G_AutoPickCoin, true},    {105, &G_AutoPickOther, true},
        {106, &G_AutoPickOther, true},     {50001, &G_AutoPickOther, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MainRole.getPickState(c.type), c.picked) << c.type;
        // The row's switch is turned off alone and put back afterwards. The rest stay on, so a
        // refusal shows that no other switch can let the item through.
        const double was = *c.sw;
        *c.sw = 0;
        EXPECT_FALSE(MainRole.getPickState(c.type)) << c.type << " with its switch off";
        *c.sw = was;
    }
    G_AutoPickEquip = 0; // plays no part
    EXPECT_TRUE(MainRole.getPickState(50001));
    G_AutoPickEquip = 1;
    // The coin switch is still on here. Without its record 101 is no longer taken for a coin and
    // falls to the other items, whose switch is now off.
    ItemConfig.reset(); // a coin needs its record
    G_AutoPickOther = 0;
    EXPECT_FALSE(MainRole.getPickState(101));
}

TEST_F(MainRoleFight, EveryDeathScansForItemsAndRequestsAreSpaced) {
    me(10, 10);
    item(900, 12, 10, 5555, 77); // someone else's
    NetClient.links.doAutoPick(true);
    EXPECT_TRUE(sent().empty());
    // Owner 0 makes this item free to take, so from here on its state, the mode and the timing
    // decide whether a request goes out.
    item(901, 11, 11, 5555, 0);
    auto taken = core::NativeNetClient::getInstance().getGhostByID(901);
    taken->setNetValue(Const::net_state, true);
    MainRole.doAutoPick(true);
    EXPECT_TRUE(sent().empty()); // being taken
    taken->setNetValue(Const::net_state, false);
    // Without the argument the scan depends on the pick or fight mode being on; passing true
    // forces it.
    MainRole.doAutoPick(); // neither mode on
    EXPECT_TRUE(sent().empty());
    // A death notification runs the scan whatever mode is on.
    NetClient.ParseMsg(msg(NetProtocol::cNotifyDie).writeUInt(55).writeInt(0));
    EXPECT_EQ(ids(sent()), (std::vector<uint16_t>{NetProtocol::cReqPickUpAll}));
    MainRole.doAutoPick(true);
    // The scan after the death started the interval. Calls at 0 and 499 ms send nothing, and the
    // one at 500 ms does, so here reaching the limit is enough.
    host::Clock::advance(0.499);
    MainRole.doAutoPick(true);
    EXPECT_TRUE(sent().empty());
    host::Clock::advance(0.001);
    MainRole.doAutoPick(true);
    EXPECT_EQ(ids(sent()), (std::vector<uint16_t>{NetProtocol::cReqPickUpAll}));
    // Owners that are not numbers are someone else's.
    for (core::Value owner : {core::Value(false), core::Value(std::string("1")), core::Value{}}) {
        taken->setNetValue(Const::net_item_owner, owner);
        // A full second passes the 500 ms spacing each time, leaving the owner as the cause of the
        // silence.
        host::Clock::advance(1);
        MainRole.doAutoPick(true);
        EXPECT_TRUE(sent().empty());
    }
    taken->setNetValue(Const::net_item_owner, int64_t(kMe));
    host::Clock::advance(1);
    MainRole.doAutoPick(true);
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(MainRoleFight, StartingThePickModeStopsFightingAndScans) {
    me(10, 10);
    item(901, 11, 11, 5555);
    // Fighting is on first, so that its stop comes before the pick event. The scan runs within the
    // start itself and needs no tick.
    MainRole.state._autoFight = true;
    MainRole.startAutoPick();
    EXPECT_FALSE(MainRole.state._autoFight);
    EXPECT_TRUE(MainRole.state._autoPick);
    EXPECT_EQ(quick, (std::vector<std::string>{"fight:stop", "pick:"}));
    EXPECT_EQ(ids(sent()), (std::vector<uint16_t>{NetProtocol::cReqPickUpAll}));
}

TEST_F(MainRoleFight, UnderTheFeetByOwnerAndTheBagSort) {
    me(10, 10);
    MainRole.updateAttr();
    item(900, 10, 10, 5555, 77);
    // The same item of another owner is left alone while fighting and picked up otherwise. Both
    // the check and the pick-up follow this rule, so they have to be kept in agreement.
    struct Case {
        bool fighting;
        size_t picks;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        MainRole.state._autoFight = c.fighting;
        EXPECT_EQ(MainRole.checkStandOnItem(), !c.fighting);
        MainRole.pickUpItemUnderFoot();
        EXPECT_EQ(countOf(sent(), NetProtocol::cReqPickUp), c.picks);
    }
    // An own item during fighting is marked taken at once.
    core::NativeNetClient::getInstance().removeGhost(900);
    item(902, 10, 10, 5555, kMe);
    MainRole.state._autoFight = true;
    EXPECT_TRUE(MainRole.checkStandOnItem());
    // Ten seconds after the calls in the loop the bag sort is not due; another 5.001 s later, at
    // 15.001 s, it is. The item is requested once, since the first request already marks it as
    // taken.
    host::Clock::advance(10);
    MainRole.pickUpItemUnderFoot();
    auto got = sent();
    EXPECT_EQ(countOf(got, NetProtocol::cReqPickUp), 1u);
    EXPECT_EQ(countOf(got, NetProtocol::cReqSortItem), 0u) << "sorted 10 s ago";
    EXPECT_FALSE(MainRole.checkStandOnItem());
    host::Clock::advance(5.001);
    MainRole.pickUpItemUnderFoot(); // nothing to pick, but the sort is due
    got = sent();
    EXPECT_EQ(countOf(got, NetProtocol::cReqPickUp), 0u);
    EXPECT_EQ(countOf(got, NetProtocol::cReqSortItem), 1u);
    // By now the sort would be due again, yet the full-bag flag holds back the sort as well as the
    // pick-up.
    game::bagFullFlag = true;
    host::Clock::advance(20);
    MainRole.pickUpItemUnderFoot();
    EXPECT_TRUE(sent().empty());
}

// ---------------------------------------------------------------- cruise

TEST_F(MainRoleFight, CruiseReturnsFromTownUnlessTheLastMapIsExcluded) {
    me(10, 10);
    // Map type 1 makes the current map a town, which the return from town requires along with its
    // setting and an open cruise.
    NetMapOption town;
    town.maptype = 1;
    NetClient.mapOption["m1"] = town;
    UserSettingManager::procPlayerSetting("CruiseBackFight", true);
    MainRole.state._cruiseOpen = true;
    for (const char* excluded : {"10089", "11022", "11031"}) {
        NetClient.mNetMap.mLastMapID = excluded;
        MainRole.UpdateCruise(game::getTime());
    }
    EXPECT_TRUE(scene.empty());
    NetClient.mNetMap.mLastMapID = "11032";
    MainRole.UpdateCruise(game::getTime());
    // The bar alone sends nothing. The request to enter the last map goes out when the bar
    // finishes, which the test brings about by calling the stored callback.
    ASSERT_EQ(scene, std::vector<std::string>{"bar 3"});
    ASSERT_TRUE(barDone);
    barDone();
    auto s = scripts(sent());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], std::make_pair(std::string("gui.PanelMapTransfer.handlePanelData"),
                                   std::string(R"({"actionid":"enter","id":"11032"})")));
    scene.clear();
    MainRole.UpdateCruise(game::getTime());
    EXPECT_TRUE(scene.empty()); // within 3000 ms of the return
    // Closing cruise hides the bar and forgets the last map, so a later cruise does not return to
    // a map from this one.
    MainRole.state._cruiseOpen = false;
    MainRole.UpdateCruise(game::getTime());
    EXPECT_EQ(barHidden, 1);
    EXPECT_FALSE(NetClient.mNetMap.mLastMapID);
}

TEST_F(MainRoleFight, CruiseTeleportsOnLowHealthAndAfterLongWithoutAFight) {
    me(10, 10);
    NetMapOption field;
    field.maptype = 2;
    NetClient.mapOption["m1"] = field;
    MainRole.state._cruiseOpen = true;
    UserSettingManager::procPlayerSetting("CruiseAutoRand", true);
    // A time far ahead of the clock keeps earlier teleports out of the way. Setting the last-fight
    // time to the same value means the rule about long waits is not due yet.
    int64_t now = game::getTime() + 100000;
    MainRole.state._cruiseFindMonsterTime = now;
    // Reading the scripts empties them, so each call counts what was sent since the call before
    // it.
    auto stones = [&] { return scripts(sent()).size(); };
    // The limit is strict: 50 of 100 does nothing, 49 teleports. The next teleport has to wait
    // more than 30000 ms, so 30000 is too early and 30001 is enough.
    hp(50, 100);
    MainRole.UpdateCruise(now);
    EXPECT_EQ(stones(), 0u);
    hp(49, 100);
    MainRole.UpdateCruise(now);
    EXPECT_EQ(stones(), 1u);
    MainRole.UpdateCruise(now + 30000);
    EXPECT_EQ(stones(), 0u);
    MainRole.UpdateCruise(now + 30001);
    EXPECT_EQ(stones(), 1u);
    // A maximum of 0 would mean dividing by zero, so the health rule is skipped, although the
    // interval has long passed.
    core::GhostManager::getInstance().getMainAvatar()->getNetGhost()->setNetValue(Const::net_maxhp, int64_t(0));
    MainRole.UpdateCruise(now + 70000);
    EXPECT_EQ(stones(), 0u); // no HP percentage: no teleport
    // On this map both rules are shut off, even with 1 percent health, both settings on and plenty
    // of time gone by.
    NetClient.mNetMap.mMapID = "11025";
    hp(1, 100);
    UserSettingManager::procPlayerSetting("CruiseAutoRandsji", true);
    MainRole.UpdateCruise(now + 200000);
    EXPECT_EQ(stones(), 0u); // excluded: neither rule
    NetClient.mNetMap.mMapID = "m1";
    // With the health rule off, the second rule is left. It counts from the last fight, which is
    // still now, and fires past 30000 ms. Firing also renews that time, so the next teleport is
    // another full interval away.
    UserSettingManager::procPlayerSetting("CruiseAutoRand", false);
    MainRole.UpdateCruise(now + 30000);
    EXPECT_EQ(stones(), 0u);
    MainRole.UpdateCruise(now + 30001);
    EXPECT_EQ(stones(), 1u);
    EXPECT_EQ(MainRole.state._cruiseFindMonsterTime, now + 30001);
}

// ---------------------------------------------------------------- task continuation

TEST_F(MainRoleFight, TheTaskContinuationActsOnTheNamedTarget) {
    me(10, 10);
    // The first NPC is 2 tiles away on both axes and within reach; the second is 3 tiles away and
    // is not. A name whose target cannot be acted on yet is kept, and one that has been dealt with
    // is cleared.
    meet(40, Const::GHOST_NPC, 12, 12, "老兵");
    meet(41, Const::GHOST_NPC, 13, 10, "远处");
    meet(42, Const::GHOST_MONSTER, 20, 20, "boar");
    auto& name = MainRole.state._targetNPCName;
    name = "远处";
    NetClient.links.MoveToContinueTask();
    EXPECT_EQ(name, "远处"); // too far: tried again later
    name = "老兵";
    MainRole.MoveToContinueTask();
    EXPECT_EQ(name, "");
    auto got = sent();
    ASSERT_EQ(ids(got), (std::vector<uint16_t>{NetProtocol::cReqNPCTalk}));
    EXPECT_EQ(got[0].body.readUInt(), 40u);
    name = "nobody";
    MainRole.MoveToContinueTask();
    EXPECT_EQ(name, "nobody");
    // A monster's name starts the fight even at 10 tiles, so the reach that applies to talking
    // does not apply here.
    name = "boar";
    MainRole.MoveToContinueTask();
    EXPECT_EQ(name, "");
    EXPECT_TRUE(MainRole.state._autoFight);
    name = "autofightstart";
    // Ends the fight the previous name started; otherwise the check below would pass without the
    // special word doing anything.
    MainRole.stopAutoFight();
    MainRole.MoveToContinueTask();
    EXPECT_TRUE(MainRole.state._autoFight);
    EXPECT_EQ(name, "");
    // The idle tick runs it while nothing else runs.
    MainRole.stopAutoFight();
    // The tick reaches the continuation when there is no fight and no keep-attack, so both are
    // turned off first. The avatar is refreshed so the tick does not take the role for dead.
    MainRole.state._aiKeepAttack = false;
    name = "老兵";
    MainRole.updateAttr();
    MainRole.update();
    EXPECT_EQ(name, "");
}

// ---------------------------------------------------------------- engine callbacks and effects

TEST_F(MainRoleFight, DeathsClearTheAimAndTheRingsOfNonPlayers) {
    me(10, 10);
    meet(20, Const::GHOST_MONSTER, 11, 10);
    meet(30, Const::GHOST_PLAYER, 12, 10, "p");
    auto& gm = core::GhostManager::getInstance();
    // Both actors get the same ring, so the difference after their deaths comes from their kind:
    // the monster loses it and the player keeps it.
    for (int64_t id : {20, 30})
        gm.getPixesGhostByID(id)->addEffect("selected", 9, 1140007, -10, host::Vec2(0, 0));
    MainRole.setAimGhostID(20);
    MainRole.state.lockAttackPlayer = 20;
    MainRole.state._aiKeepAttack = true;
    die(20);
    EXPECT_EQ(MainRole.getAimGhostID(), 0);
    EXPECT_EQ(MainRole.state.lockAttackPlayer, 0);
    EXPECT_TRUE(MainRole.state._aiKeepAttack); // left to the keep-attack rule
    EXPECT_FALSE(gm.getPixesGhostByID(20)->hasEffect("selected"));
    die(30);
    EXPECT_TRUE(gm.getPixesGhostByID(30)->hasEffect("selected"));
    // The role itself: the target frame hides and the selection goes.
    gm.selectGhost(30);
    MainRole.updateAttr();
    MainRole.state.lockAttackPlayer = 30;
    die(kMe);
    // A count of one after three deaths shows that neither the monster's nor the other player's
    // death hid the frame.
    EXPECT_EQ(std::count(scene.begin(), scene.end(), "hideUIPlayer"), 1);
    EXPECT_EQ(gm.getSelectedID(), 0);
    EXPECT_EQ(MainRole.state.lockAttackPlayer, 0);
}

TEST_F(MainRoleFight, AnActionEndingOnAnItemSchedulesOrPicksItUp) {
    auto avatar = me(10, 10);
    MainRole.updateAttr();
    // The item belongs to someone else, so it may be taken outside a fight but not during one.
    // Outside, the end of an action does not pick up at once but sets a time 50 ms ahead.
    item(900, 10, 10, 5555, 77);
    MainRole.state._autoFight = true;
    MainRole.actionEnd();
    EXPECT_FALSE(MainRole.state._pickItemDelay); // fighting: only the joystick flag picks up here
    MainRole.state._autoFight = false;
    MainRole.actionEnd();
    EXPECT_EQ(MainRole.state._pickItemDelay, game::getTime() + 50);
    MainRole.state._pickItemDelay.reset();
    MainRole.state._autoFight = true;
    core::NativeNetClient::getInstance().removeGhost(900);
    item(901, 10, 10, 5555, kMe);
    // Through the core: the joystick let go, a step back onto the tile ends with the action-end event.
    ASSERT_TRUE(avatar->walkDir(2));
    frames(60);
    // Set after the first step has ended, so the return step is the one that uses it up. The item
    // now belongs to the role, which allows taking it during a fight, and the pick-up goes out
    // without the 50 ms delay.
    MainRole.state.needCheckPickItem = true;
    ASSERT_TRUE(avatar->walkDir(6));
    frames(60);
    EXPECT_FALSE(MainRole.state.needCheckPickItem);
    EXPECT_EQ(countOf(sent(), NetProtocol::cReqPickUp), 1u);
}

TEST_F(MainRoleFight, TheEndOfAWalkTalksContinuesAndResumes) {
    // The two events go into the same list as the scene calls, which lets one comparison check
    // that the walking animation is hidden before they are sent.
    NetClient.proxy().addEventListener(std::string(Notify::EVENT_MOVE_END),
                                       [this](const NotifyEvent& e) { scene.push_back(e.name); });
    NetClient.proxy().addEventListener(std::string(Notify::EVENT_SHOW_FLY),
                                       [this](const NotifyEvent& e) { scene.push_back(e.name); });
    auto avatar = me(10, 10);
    meet(40, Const::GHOST_NPC, 11, 11, "老兵");
    MainRole.state._targetNPCName = "老兵";
    MainRole.state._autoMoving = true;
    ASSERT_TRUE(avatar->autoMoveTo(11, 10));
    // The walk's start (event 21) has its callback, which leaves the main role as it is.
    EXPECT_EQ(core::ScriptEvents::getInstance().getEventFunction(core::SCRIPTEVENT_AUTOMOVE_START), "auto_move_start");
    EXPECT_TRUE(MainRole.state._autoMoving);
    frames(60); // arrives: event 22
    EXPECT_FALSE(MainRole.state._autoMoving);
    auto got = sent();
    EXPECT_EQ(countOf(got, NetProtocol::cReqNPCTalk), 1u); // the named NPC, 1 tile away
    EXPECT_EQ(MainRole.state._targetNPCName, "");
    EXPECT_EQ(scene, (std::vector<std::string>{"hide 1140001", "EVENT_MOVE_END", "EVENT_SHOW_FLY"}));
    // The NPC on the target tile is talked to as well.
    scene.clear();
    MainRole.state._targetNPCName = "老兵";
    MainRole.autoMoveEnd(11, 11);
    // Two requests reach the same NPC: one because it stands on the walk's target tile, one
    // because it is the named task target.
    EXPECT_EQ(countOf(sent(), NetProtocol::cReqNPCTalk), 2u);
    // A pending delayed pick-up: nothing but the flag.
    scene.clear();
    MainRole.state._autoMoving = true;
    MainRole.state._pickItemDelay = game::getTime() + 50;
    MainRole.autoMoveEnd(11, 11);
    EXPECT_FALSE(MainRole.state._autoMoving);
    EXPECT_TRUE(scene.empty());
    EXPECT_TRUE(sent().empty());
    // A walk to a tapped item schedules its pick-up.
    MainRole.state._pickItemDelay.reset();
    // The item lies on the tile the role stopped at. The target passed below is 30,30, so the
    // pick-up goes by where the role stands and not by where the walk was meant to end.
    item(900, 11, 10, 5555, 77);
    MainRole.state._moveEndAutoPick = true;
    MainRole.autoMoveEnd(30, 30);
    EXPECT_EQ(MainRole.state._pickItemDelay, game::getTime() + 50);
}

TEST_F(MainRoleFight, TheMonsterSearchWalksToSpotsAndAsksForTheList) {
    auto avatar = me(10, 10);
    MainRole.updateAttr();
    // With wandering on, a monster need not match a task name to count. The first step of the
    // search finds no spots, so it asks the server for the list around the role's position.
    game::wanderFight = true;
    MainRole.state._moveAndFinding = true;
    EXPECT_EQ(mainrole_action_start(2, avatar), std::nullopt);
    auto got = sent();
    ASSERT_EQ(ids(got), (std::vector<uint16_t>{NetProtocol::cReqFindMapGhost}));
    EXPECT_EQ(got[0].body.readString(), "m1");
    EXPECT_EQ(got[0].body.readShort(), 10);
    // The answer's spots: the nearest one is walked to.
    MainRole.state._mapGhostList = {{5, NetMapGhost{5, 30, 10, 1}}, {6, NetMapGhost{6, 13, 13, 1}}};
    // Stands for the server's answer: no request is open and the reply is for this map. Spot 6 is
    // 3 + 3 = 6 tiles away and spot 5 is 20, so 6 is chosen. The result 1 marks the step that
    // ordered a new walk.
    NetClient.mMapGhostReq.reset();
    NetClient.mMapGhostRes = "m1";
    EXPECT_EQ(mainrole_action_start(2, avatar), 1);
    EXPECT_EQ(MainRole.state._findToGhostId, 6);
    EXPECT_EQ(avatar->getAutoMoveTarget(), (core::Tile{13, 13}));
    // Near the spot (under 5 tiles) it is dropped.
    EXPECT_EQ(mainrole_action_start(2, avatar), std::nullopt);
    EXPECT_FALSE(MainRole.state._findToGhostId);
    // A reached spot leaves the list, or the search would choose it again right away as the
    // nearest.
    EXPECT_EQ(MainRole.state._mapGhostList.count(6), 0u);
    // A task monster in view starts the fight.
    meet(20, Const::GHOST_MONSTER, 15, 15);
    EXPECT_EQ(mainrole_action_start(2, avatar), std::nullopt);
    EXPECT_FALSE(MainRole.state._moveAndFinding);
    EXPECT_TRUE(MainRole.state._autoFight);
    // No spot left and an answer in: the search ends.
    MainRole.stopAutoFight();
    core::NativeNetClient::getInstance().removeGhost(20);
    MainRole.state._mapGhostList.clear();
    MainRole.state._moveAndFinding = true;
    // The list for this map has already been asked for and no spot is left, so the search gives up
    // instead of asking again.
    NetClient.mMapGhostReq = "m1";
    mainrole_action_start(2, avatar);
    EXPECT_FALSE(MainRole.state._moveAndFinding);
}

TEST_F(MainRoleFight, NearestItemCountsOnlyWhatTheScanWouldTake) {
    auto avatar = me(10, 10);
    // The item on the role's own tile does not count as something to walk to; picking it up is
    // handled by the check under the feet.
    item(900, 10, 10, 5555); // under the feet
    EXPECT_FALSE(MainRole.findNearestItemMonster(avatar).first);
    core::NativeNetClient::getInstance().removeGhost(900);
    item(901, 11, 10, 5555, 77); // someone else's
    EXPECT_FALSE(MainRole.findNearestItemMonster(avatar).first);
    core::NativeNetClient::getInstance().removeGhost(901);
    item(902, 11, 10, 5555);
    EXPECT_TRUE(MainRole.findNearestItemMonster(avatar).first);
    G_AutoPickOther = 0;
    EXPECT_FALSE(MainRole.findNearestItemMonster(avatar).first);
    G_AutoPickOther = 1;
    // Fills every bag slot after the switch has been turned back on, so the full bag is what rules
    // out an item that counted a moment ago.
    for (int pos = 0; pos < Const::ITEM_BAG_SIZE; ++pos)
        NetClient.mItems[pos] = NetItem{};
    EXPECT_FALSE(MainRole.findNearestItemMonster(avatar).first); // a full bag
    EXPECT_FALSE(MainRole.findNearestItemMonster(nullptr).second);
}

TEST_F(MainRoleFight, HaloDisguiseAndBodyEffect) {
    auto avatar = me(10, 10, 2);
    MainRole.handleQiangHuaChange(140);
    EXPECT_TRUE(avatar->hasEffect("haloPre") && avatar->hasEffect("haloLater"));
    MainRole.handleQiangHuaChange(0);
    EXPECT_FALSE(avatar->hasEffect("haloPre") || avatar->hasEffect("haloLater"));
    // The disguise check goes out before the skill request at the task's monster.
    meet(20, Const::GHOST_MONSTER, 11, 10, "boar");
    describe(kAttack, 1);
    NetTask main;
    main.mTaskID = 1000;
    // The disguise check compares the target's name with the name stored in the task, so the
    // monster above has to be called boar.
    main.mInfo = nlohmann::json{{"target_name", "boar"}};
    NetClient.mTasks[1000] = main;
    NetClient.UseSkill(kAttack, 11, 10, 20);
    EXPECT_EQ(ids(sent()), std::vector<uint16_t>{NetProtocol::cReqUseSkill}); // not disguised
    avatar->getNetGhost()->setNetValue(Const::net_bemonster, int64_t(1));
    // The first cast started the cooldowns, and without clearing them the second would be held
    // back and neither message would appear.
    NetClient.mSkillCDTime.clear();
    NetClient.mPublicCDTime.clear();
    NetClient.UseSkill(kAttack, 11, 10, 20);
    auto got = sent();
    ASSERT_EQ(ids(got), (std::vector<uint16_t>{NetProtocol::cReqPushScriptTable, NetProtocol::cReqUseSkill}));
    EXPECT_EQ(scripts(got)[0], std::make_pair(std::string("task.task1000.onClientData"), std::string()));
    // The level-up effect goes after its time without the count-down widget.
    NetClient.links.bodyEff(1140029, 10, 1);
    EXPECT_TRUE(avatar->hasEffect("bodyEff"));
    // The effect was given one second. It is still there after 0.5 s and gone after 0.5 + 0.6 =
    // 1.1 s.
    host::Director::getInstance().step(0.5);
    EXPECT_TRUE(avatar->hasEffect("bodyEff"));
    host::Director::getInstance().step(0.6);
    EXPECT_FALSE(avatar->hasEffect("bodyEff"));
}

// ---------------------------------------------------------------- walks over maps

TEST_F(MainRoleFight, RoutesOverTheMapLinks) {
    // A route is stored backwards, target first and next map last, so a walk takes its next leg
    // from the end. For m1 to B to C it is C, B. The map the role is on is left out.
    struct Case {
        std::map<std::string, std::vector<std::string>> links;
        std::string target;
        bool found;
        std::vector<std::string> route;
    } cases[] = {
        {{{"m1", {"B"}}, {"B", {"C"}}}, "C", true, {"C", "B"}},
        {{{"m1", {"B", "D"}}, {"D", {"C"}}, {"B", {"C"}}}, "C", true, {"C", "D"}}, // the last link first
        {{{"m1", {"B"}}, {"B", {"m1", "B"}}}, "C", false, {}},                     // cycles end
        {{{"m1", {"m1"}}, {"X", {"C"}}}, "C", false, {}},                          // unreachable
    };
    for (const auto& c : cases) {
        NetClient.mMiniMapConn = c.links;
        NetClient.mTargetMap = c.target;
        // An old route is put in first, so the failing rows also show that a search without a
        // result leaves an empty route and not the previous one.
        NetClient.mCrossMapPath = {"stale"};
        EXPECT_EQ(MainRole.searchCrossMapPath(), c.found) << c.target;
        EXPECT_EQ(NetClient.mCrossMapPath, c.route);
    }
}

TEST_F(MainRoleFight, ACrossMapWalkGoesLegByLegAndEndsWithFlagTwo) {
    auto avatar = me(10, 10);
    NetClient.mMiniMapConn = {{"m1", {"B"}}, {"B", {"C"}}};
    // The exit from the current map to B. The first leg of the walk goes to this tile, not to the
    // final target, which lies on another map.
    NetMapConn exitB;
    exitB.mFromX = 20;
    exitB.mFromY = 21;
    NetClient.mMapConn["B"] = exitB;
    MainRole.state._autoFight = true;
    NetClient.links.startAutoMoveToMap("C", 7, 8, 1);
    EXPECT_FALSE(MainRole.state._autoFight);
    EXPECT_TRUE(NetClient.mCrossAutoMove);
    EXPECT_EQ(avatar->getAutoMoveTarget(), (core::Tile{20, 21}));
    // B was taken off the end of the route when its leg began, leaving the maps still to come.
    EXPECT_EQ(NetClient.mCrossMapPath, std::vector<std::string>{"C"});
    // On B, the exit towards C.
    NetClient.mNetMap.mMapID = "B";
    NetMapConn exitC;
    exitC.mFromX = 30;
    exitC.mFromY = 31;
    // Arriving on a map brings that map's own exits, so the old table is replaced. checkAutoMove
    // then looks up the next map of the route in it and takes that map off as well.
    NetClient.mMapConn = {{"C", exitC}};
    map->setBlock(30, 31, false);
    NetClient.links.checkAutoMove();
    EXPECT_EQ(avatar->getAutoMoveTarget(), (core::Tile{30, 31}));
    EXPECT_TRUE(NetClient.mCrossMapPath.empty());
    // On C, the target tile with flag 2.
    NetClient.mNetMap.mMapID = "C";
    NetClient.links.checkAutoMove();
    // The last leg closes the cross-map walk. Its flag is 2, not the 1 passed at the start, so the
    // end of such a walk can be told apart.
    EXPECT_FALSE(NetClient.mCrossAutoMove);
    EXPECT_EQ(avatar->getAutoMoveTarget(), (core::Tile{7, 8}));
    EXPECT_EQ(avatar->PAttr(core::avatar::automove_flag), 2);
    // The same map: a plain walk; buff 20 refuses every order.
    NetClient.mNetMap.mMapID = "m1";
    util::services().startAutoMoveToMap("m1", 12, 12, 3);
    EXPECT_EQ(avatar->getAutoMoveTarget(), (core::Tile{12, 12}));
    // Puts the blocking buff on the role. The order that follows is refused and the earlier target
    // 12,12 stays in place.
    NetClient.mNetBuff[kMe][20] = NetBuff{};
    MainRole.startAutoMoveToMap("m1", 14, 14, 3);
    EXPECT_EQ(avatar->getAutoMoveTarget(), (core::Tile{12, 12}));
}

} // namespace main_role_fight_test

// The main role's casting, approach, collecting, ground skills, footprints, automatic potions and
// default skills, with the ghosts arriving as actor messages and the requests read by a loopback peer.
#include "MainRoleFixture.h"

namespace main_role_cast_test {

using namespace mainroletest;

// ---------------------------------------------------------------- the attack command on the wire

TEST_F(MainRoleCast, QuickAttackInReachTurnsThenStrikesTheBestMonster) {
    // The third argument is the facing: 0 looks up and 2 looks right. From (10, 10) the nearer
    // monster at (11, 10) needs direction 2, so a role facing 0 has to turn before it may strike.
    me(10, 10, 0);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 14, 10, "far");
    meet(21, Const::GHOST_MONSTER, 11, 10, "near"); // on the right, the role faces up
    MainRole.quickAttack();
    EXPECT_EQ(MainRole.getAimGhostID(), 21);
    EXPECT_EQ(core::GhostManager::getInstance().getSelectedID(), 21);
    EXPECT_TRUE(MainRole.state._aiKeepAttack);
    // Each call of sent() returns only the requests made since the call before it. That is why the
    // second attack below can be compared with a list holding the strike alone.
    auto got = sent();
    ASSERT_EQ(ids(got), (std::vector<uint16_t>{NetProtocol::cReqTurn, NetProtocol::cReqUseSkill}));
    // readInt consumes the body, so repeated reads follow the order of the fields on the wire.
    EXPECT_EQ(got[0].body.readInt(), 2);
    // skillOf gives the skill, the target tile's x and y, and the target's id, in that order.
    EXPECT_EQ(skillOf(got[1]), (std::array<int64_t, 4>{kAttack, 11, 10, 21}));
    // Facing the monster (as the server reports it), the next strike needs no turn.
    core::GhostManager::getInstance().getMainAvatar()->getNetGhost()->setNetValue(Const::net_dir, int64_t(2));
    // The first strike has used the skill. Both cool-down tables are emptied so that neither can
    // refuse the second strike and hide whether a turn was sent.
    NetClient.mSkillCDTime.clear();
    NetClient.mPublicCDTime.clear();
    MainRole.quickAttack();
    EXPECT_EQ(ids(sent()), (std::vector<uint16_t>{NetProtocol::cReqUseSkill}));
}

// The approach ends on the tile beside the monster, not on the monster's own. From x 10 to a
// monster at x 14 that makes three steps, to 11, 12 and 13. quickAttack sends the first one
// itself; the other two and the strike come out of the frames that follow, without another
// command.
TEST_F(MainRoleCast, QuickAttackOutOfReachWalksNextToTheMonsterThenStrikesOnce) {
    me(10, 10, 0);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 14, 10);
    MainRole.quickAttack();
    EXPECT_TRUE(MainRole.state._moveToNearAttack);
    auto first = sent();
    ASSERT_EQ(ids(first), (std::vector<uint16_t>{NetProtocol::cReqWalk}));
    // A walk request holds the tile to step onto, x then y, and then the direction.
    EXPECT_EQ(first[0].body.readInt(), 11);
    EXPECT_EQ(first[0].body.readInt(), 10);
    EXPECT_EQ(first[0].body.readInt(), 2);
    // Long enough for all three steps. As each one ends, the action start of the next phase sends
    // the following step, or the strike once the monster is in reach.
    frames(240);
    // Facing right after the steps: no turn before the strike.
    auto rest = sent();
    ASSERT_EQ(ids(rest),
              (std::vector<uint16_t>{NetProtocol::cReqWalk, NetProtocol::cReqWalk, NetProtocol::cReqUseSkill}));
    // rest[1] is the third and last step: x 13 is the tile next to the monster at x 14.
    EXPECT_EQ(rest[1].body.readInt(), 13);
    EXPECT_EQ(skillOf(rest[2]), (std::array<int64_t, 4>{kAttack, 14, 10, 20}));
    // The strike clears the approach flag. Left set, the next action start would go on with an
    // approach that is already finished.
    EXPECT_FALSE(MainRole.state._moveToNearAttack);
    EXPECT_EQ(core::GhostManager::getInstance().getMainAvatar()->getTile(), (core::Tile{13, 10}));
}

// The pace factor picks the request: with 1 a step leaves as cReqRun, with the same body as a
// walk. Direction 4 is down, so y grows from 10 to 11.
TEST_F(MainRoleCast, RunPaceStepsGoOutAsRunRequests) {
    auto avatar = me(10, 10, 0);
    avatar->setPaceFactor(1);
    ASSERT_TRUE(avatar->walkDir(4));
    auto got = sent();
    ASSERT_EQ(ids(got), (std::vector<uint16_t>{NetProtocol::cReqRun}));
    EXPECT_EQ(got[0].body.readInt(), 10);
    EXPECT_EQ(got[0].body.readInt(), 11);
    EXPECT_EQ(got[0].body.readInt(), 4);
}

TEST_F(MainRoleCast, QuickAttackWithoutAnyMonsterSendsNothing) {
    me();
    describe(kAttack, 1);
    // An NPC on the very next tile shows that being near is not enough: the search takes monsters
    // only.
    meet(30, Const::GHOST_NPC, 11, 10, "npc");
    // Set first so that the check below can show the attack command switching automatic picking
    // off, even when it finds nothing to attack.
    MainRole.state._autoPick = true;
    MainRole.quickAttack();
    EXPECT_FALSE(MainRole.state._autoPick);
    EXPECT_EQ(events, std::vector<std::string>{std::string(Notify::EVENT_QUICKBUTTON_STATE)});
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(MainRole.getAimGhostID(), 0);
}

TEST_F(MainRoleCast, BlockedApproachStrikesFromWhereTheRoleStands) {
    me(10, 10, 2);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 13, 10);
    // Together these blocks close all eight tiles around (10, 10): column 11 shuts the right side,
    // the loop below shuts the rows above and below, and (9, 10) shuts the left. No first step
    // exists, so the approach cannot begin.
    for (int y = 5; y <= 15; ++y)
        map->setBlock(11, y, true);
    for (int x = 9; x <= 11; ++x) {
        map->setBlock(x, 9, true);
        map->setBlock(x, 11, true);
    }
    map->setBlock(9, 10, true);
    MainRole.setAimGhostID(20);
    MainRole.state._aiKeepAttack = true;
    // The monster is three tiles away and the range is 1, yet the cast counts as done: with no way
    // to walk, the role strikes at once instead of waiting for a path that may never open.
    EXPECT_EQ(MainRole.startCastSkill(kAttack), true);
    EXPECT_FALSE(MainRole.state._moveToNearAttack);
    auto got = sent();
    ASSERT_EQ(ids(got), (std::vector<uint16_t>{NetProtocol::cReqUseSkill}));
    EXPECT_EQ(skillOf(got[0]), (std::array<int64_t, 4>{kAttack, 13, 10, 20}));
}

TEST_F(MainRoleCast, PlainAttackOnTheOwnTileRetargetsAndApproachesEvenInReach) {
    // Monster 20 shares the role's tile, at distance 0 and so within range 1. The plain attack
    // still drops it as the aim and takes 21, which stands beside the role.
    me(10, 10, 2);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 10, 10, "under");
    meet(21, Const::GHOST_MONSTER, 11, 10, "beside");
    MainRole.setAimGhostID(20);
    MainRole.state._aiKeepAttack = true;
    EXPECT_EQ(MainRole.startCastSkill(kAttack), true);
    EXPECT_EQ(MainRole.getAimGhostID(), 21);
    // The role already stands next to the new aim: the approach strikes at once.
    auto got = sent();
    ASSERT_EQ(ids(got), (std::vector<uint16_t>{NetProtocol::cReqUseSkill}));
    EXPECT_EQ(skillOf(got[0])[3], 21);
    // With _aiKeepAttack on, the cast belongs to the automatic attack and leaves the manual mark
    // alone. The next test casts without that flag and gets the mark.
    EXPECT_FALSE(MainRole.state._readyKeepAttack);
}

TEST_F(MainRoleCast, ManualPlainAttackMarksTheReadyKeepAttack) {
    me(10, 10, 2);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 11, 10);
    MainRole.setAimGhostID(20);
    // _aiKeepAttack is not set here, so this cast counts as the player's own.
    EXPECT_EQ(MainRole.startCastSkill(kAttack), true);
    EXPECT_TRUE(MainRole.state._readyKeepAttack);
    EXPECT_EQ(ids(sent()), (std::vector<uint16_t>{NetProtocol::cReqUseSkill}));
}

TEST_F(MainRoleCast, ThrustPositionTwoStepsAwayStrikesWithoutApproach) {
    me(10, 10, 3);
    describe(kAttack, 1);
    learn(Const::SKILL_TYPE_CiShaJianShu);
    // The thrust reaches exactly two tiles along a straight or diagonal line, with m_bCiShaOn set
    // and m_bBanYueOn clear. From (10, 10), (12, 12) and (10, 8) qualify; (13, 13) is three away,
    // and (12, 11) is off the line by (2, 1). The same (12, 12) fails as soon as the second switch
    // is on or the first is off.
    struct Case {
        bool ciSha, banYue;
        int x, y;
        bool strikes;
    } cases[] = {
        {true, false, 12, 12, true},  {true, false, 10, 8, true},  {true, false, 13, 13, false},
        {true, false, 12, 11, false}, {true, true, 12, 12, false}, {false, false, 12, 12, false},
        {false, false, 11, 11, true}, // in reach without the thrust
    };
    // Every case meets a monster under a new id, 41 upwards, so a strike can be matched to its own
    // case and not to a leftover of the one before.
    uint32_t id = 40;
    for (const auto& c : cases) {
        NetClient.m_bCiShaOn = c.ciSha;
        NetClient.m_bBanYueOn = c.banYue;
        meet(++id, Const::GHOST_MONSTER, c.x, c.y);
        MainRole.setAimGhostID(id);
        MainRole.state._aiKeepAttack = true;
        NetClient.mSkillCDTime.clear();
        NetClient.mPublicCDTime.clear();
        ASSERT_EQ(MainRole.startCastSkill(kAttack), true);
        auto got = sent();
        if (c.strikes) {
            EXPECT_FALSE(MainRole.state._moveToNearAttack) << c.x << "," << c.y;
            ASSERT_FALSE(got.empty()) << c.x << "," << c.y;
            // The last request is the one to read, since a turn may go out ahead of the strike:
            // the role faces 3, which does not point at (10, 8).
            EXPECT_EQ(skillOf(got.back())[3], id) << c.x << "," << c.y;
            EXPECT_TRUE(std::none_of(got.begin(), got.end(), [](const Sent& s) {
                return s.id == NetProtocol::cReqWalk || s.id == NetProtocol::cReqRun;
            }));
        } else {
            EXPECT_TRUE(
                std::any_of(got.begin(), got.end(), [](const Sent& s) { return s.id == NetProtocol::cReqWalk; }))
                << c.x << "," << c.y << " approaches";
        }
        MainRole.state._moveToNearAttack = false; // one approach step is enough to see
        // Lets a step under way finish, then throws away whatever it sent, so that the next case
        // starts with an empty record.
        frames(120);
        sent();
        // A case that approached has moved the role, and the table's coordinates hold only from
        // (10, 10). The old monster goes too, or it could be picked as a target in a later case.
        core::GhostManager::getInstance().getMainAvatar()->forcePlace(10, 10, 3);
        core::NativeNetClient::getInstance().removeGhost(id);
    }
}

// ---------------------------------------------------------------- other skills

TEST_F(MainRoleCast, SkillsByKindTargetTileAndId) {
    me(10, 10, 0, Const::JOB_DS);
    // A range of 8 covers both aims, which are two and three tiles away, so no case starts an
    // approach and the request lists hold turns and casts only.
    for (int s : {Const::SKILL_TYPE_ShenShengZhanJiaShu, Const::SKILL_TYPE_MoFaDun, Const::SKILL_TYPE_LingHunHuoFu,
                  Const::SKILL_TYPE_YeManChongZhuang})
        describe(s, 8);
    meet(20, Const::GHOST_MONSTER, 12, 10);
    meet(22, Const::GHOST_PLAYER, 10, 13, "friend");
    struct Case {
        int64_t aim;
        int skill;
        // A turn depends on where the aim stands, not on the tile in the cast. MoFaDun is cast on
        // the role's own tile, yet with monster 20 as the aim the role still turns to it first.
        // Aiming at itself or at nothing gives no direction to turn to.
        std::vector<uint16_t> ids;
        std::array<int64_t, 4> cast;
    } cases[] = {
        // support at a monster: its tile, id 0 (the turn comes first: the role faces up)
        {20,
         Const::SKILL_TYPE_ShenShengZhanJiaShu,
         {NetProtocol::cReqTurn, NetProtocol::cReqUseSkill},
         {Const::SKILL_TYPE_ShenShengZhanJiaShu, 12, 10, 0}},
        // support at a player: its id
        {22,
         Const::SKILL_TYPE_ShenShengZhanJiaShu,
         {NetProtocol::cReqTurn, NetProtocol::cReqUseSkill},
         {Const::SKILL_TYPE_ShenShengZhanJiaShu, 10, 13, 22}},
        // support at the role itself: its id
        {kMe,
         Const::SKILL_TYPE_ShenShengZhanJiaShu,
         {NetProtocol::cReqUseSkill},
         {Const::SKILL_TYPE_ShenShengZhanJiaShu, 10, 10, kMe}},
        // without target: the role's tile and id
        {20,
         Const::SKILL_TYPE_MoFaDun,
         {NetProtocol::cReqTurn, NetProtocol::cReqUseSkill},
         {Const::SKILL_TYPE_MoFaDun, 10, 10, kMe}},
        // damage at the aim
        {20,
         Const::SKILL_TYPE_LingHunHuoFu,
         {NetProtocol::cReqTurn, NetProtocol::cReqUseSkill},
         {Const::SKILL_TYPE_LingHunHuoFu, 12, 10, 20}},
        // no aim: a non-attack skill at the role's tile with id 0
        {0,
         Const::SKILL_TYPE_ShenShengZhanJiaShu,
         {NetProtocol::cReqUseSkill},
         {Const::SKILL_TYPE_ShenShengZhanJiaShu, 10, 10, 0}},
    };
    for (const auto& c : cases) {
        auto avatar = core::GhostManager::getInstance().getMainAvatar();
        // A turn or a cast in one case could change the facing or the mana for the next. Both are
        // put back, since the expected turns assume a role facing up.
        avatar->getNetGhost()->setNetValue(Const::net_dir, int64_t(0));
        avatar->getNetGhost()->setNetValue(Const::net_mp, int64_t(100));
        MainRole.setAimGhostID(c.aim);
        NetClient.mSkillCDTime.clear();
        NetClient.mPublicCDTime.clear();
        EXPECT_EQ(MainRole.startCastSkill(c.skill), true) << c.skill << " at " << c.aim;
        auto got = sent();
        EXPECT_EQ(ids(got), c.ids) << c.skill << " at " << c.aim;
        // Calling back() on an empty list is undefined, and the comparison above does not stop the
        // test when it fails.
        if (!got.empty()) {
            EXPECT_EQ(skillOf(got.back()), c.cast) << c.skill << " at " << c.aim;
        }
    }
}

// The monster is to the right while the role faces up, and still no turn goes out. The cast
// carries the role's own tile and id, so the aim does not appear in the request at all.
TEST_F(MainRoleCast, TheChargeGoesInTheCurrentDirectionWithoutATurn) {
    me(10, 10, 0);
    describe(Const::SKILL_TYPE_YeManChongZhuang, 3);
    meet(20, Const::GHOST_MONSTER, 12, 10);
    MainRole.setAimGhostID(20);
    EXPECT_EQ(MainRole.startCastSkill(Const::SKILL_TYPE_YeManChongZhuang), true);
    auto got = sent();
    ASSERT_EQ(ids(got), (std::vector<uint16_t>{NetProtocol::cReqUseSkill}));
    EXPECT_EQ(skillOf(got[0]), (std::array<int64_t, 4>{Const::SKILL_TYPE_YeManChongZhuang, 10, 10, kMe}));
}

TEST_F(MainRoleCast, RefusalsSendNothing) {
    me(10, 10, 0, Const::JOB_DS); // facing up: no turn at its own tile
    describe(Const::SKILL_TYPE_LingHunHuoFu, 8, 5000);
    describe(kAttack, 1, 5000);
    core::GhostManager::getInstance().getMainAvatar()->getNetGhost()->setNetValue(Const::net_mp, int64_t(100));
    // An attack skill without an aim.
    EXPECT_EQ(MainRole.startCastSkill(Const::SKILL_TYPE_LingHunHuoFu), false);
    // Damage at the role itself: the notice, no result.
    MainRole.setAimGhostID(kMe);
    // Two refusals differ in their result: false says the skill could not be cast now, while an
    // empty result says the press was dealt with by other means, here by a notice to the player.
    EXPECT_EQ(MainRole.startCastSkill(Const::SKILL_TYPE_LingHunHuoFu), std::nullopt);
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(NetClient.m_alertListAlert.empty());
    EXPECT_EQ(NetClient.m_alertListAlert.back(), "不能以自己为目标");
    // On cool-down.
    meet(20, Const::GHOST_MONSTER, 11, 10);
    MainRole.setAimGhostID(20);
    // The table keeps the time of the last use, so writing the present time puts the skill at the
    // very start of its cool-down.
    NetClient.mSkillCDTime[Const::SKILL_TYPE_LingHunHuoFu] = game::getTime();
    EXPECT_EQ(MainRole.startCastSkill(Const::SKILL_TYPE_LingHunHuoFu), false);
    // The plain attack on cool-down (a warrior: no spell substitution), then without an aim.
    core::GhostManager::getInstance().getMainAvatar()->getNetGhost()->setNetValue(Const::net_job,
                                                                                  int64_t(Const::JOB_ZS));
    NetClient.mSkillCDTime[kAttack] = game::getTime();
    EXPECT_EQ(MainRole.startCastSkill(kAttack), false);
    // With the cool-down gone, the missing aim is the only reason left for the refusal that
    // follows.
    NetClient.mSkillCDTime.clear();
    MainRole.setAimGhostID(0);
    EXPECT_EQ(MainRole.startCastSkill(kAttack), false);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MainRoleCast, GridSkillsArmAndDisarm) {
    me();
    const int a = Const::SKILL_TYPE_QunTiZhiLiao, b = Const::SKILL_TYPE_JiTiYinShenShu;
    // A grid skill needs a tile before it can be cast, so pressing it sends nothing and gives an
    // empty result. Pressing a arms a, pressing b replaces it, and pressing b again disarms.
    EXPECT_EQ(MainRole.startCastSkill(a), std::nullopt);
    EXPECT_EQ(NetClient.mSelectGridSkill, a);
    EXPECT_EQ(MainRole.startCastSkill(b), std::nullopt);
    EXPECT_EQ(NetClient.mSelectGridSkill, b);
    EXPECT_EQ(MainRole.startCastSkill(b), std::nullopt);
    EXPECT_FALSE(NetClient.mSelectGridSkill);
    // Three presses give three notices. Going from a to b raises one, not one for the disarming
    // and another for the arming.
    EXPECT_EQ(events, std::vector<std::string>(3, std::string(Notify::EVENT_GRID_SKILL_STATE)));
    // An armed skill pressed through the attack command arms too.
    MainRole.quickAttack(a);
    EXPECT_EQ(NetClient.mSelectGridSkill, a);
    EXPECT_TRUE(sent().empty());
}

TEST_F(MainRoleCast, GroundSkillsGoAtOnceOrWaitForTheNextPhaseOne) {
    auto avatar = me();
    const int grid = Const::SKILL_TYPE_QunTiZhiLiao;
    describe(grid, 8);
    // No manual attack is pending, so the cast leaves within this call. A ground skill names a
    // tile and no target, hence id 0.
    MainRole.pushGridSkillWait(grid, 15, 16);
    auto got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(skillOf(got[0]), (std::array<int64_t, 4>{grid, 15, 16, 0}));
    // During a manual attack only the last tile waits, for the phase-1 call after the one that
    // lets the attack go.
    MainRole.state._readyKeepAttack = true;
    // With the cool-downs cleared, only the manual attack can be what holds the next two casts
    // back.
    NetClient.mSkillCDTime.clear();
    NetClient.mPublicCDTime.clear();
    MainRole.pushGridSkillWait(grid, 1, 2);
    // There is room for one waiting skill: tile (3, 4) replaces (1, 2), and the first tile is
    // never cast.
    MainRole.pushGridSkillWait(grid, 3, 4);
    EXPECT_TRUE(sent().empty());
    // This call only ends the manual attack. The cast stays back until the next phase 1, so one
    // call never does both.
    EXPECT_EQ(mainrole_action_start(1, avatar), std::nullopt);
    EXPECT_FALSE(MainRole.state._readyKeepAttack);
    EXPECT_TRUE(sent().empty());
    // The second phase 1 comes through the event dispatcher, not as a direct call, and reports
    // itself handled because it cast the waiting skill.
    EXPECT_TRUE(core::isHandled(core::ScriptEvents::getInstance().dispatchEvent(
        core::SCRIPTEVENT_MAINROLE_ACTIONSTART,
        {int64_t(1), core::objectValue(std::static_pointer_cast<core::PixesGhost>(avatar))})));
    got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(skillOf(got[0]), (std::array<int64_t, 4>{grid, 3, 4, 0}));
    EXPECT_FALSE(MainRole.state._waitSkill);
    // Without an avatar argument nothing but the footprints runs.
    MainRole.state._waitSkill = mainrole::WaitSkill{grid, 5, 6};
    EXPECT_EQ(mainrole_action_start(1, nullptr), std::nullopt);
    EXPECT_TRUE(MainRole.state._waitSkill);
}

// ---------------------------------------------------------------- keep-attack and approach state

TEST_F(MainRoleCast, KeepAttackFlags) {
    auto avatar = me(10, 10, 2);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 11, 10);
    MainRole.setAimGhostID(20);
    // Only the automatic flag makes keepEasyAi cast, and the result is then 1. The manual mark
    // alone does not repeat the attack.
    struct Case {
        bool ai, ready;
        std::optional<int> result;
        bool casts;
    } cases[] = {{false, false, std::nullopt, false}, {false, true, std::nullopt, false}, {true, false, 1, true}};
    for (const auto& c : cases) {
        MainRole.state._aiKeepAttack = c.ai;
        MainRole.state._readyKeepAttack = c.ready;
        NetClient.mSkillCDTime.clear();
        NetClient.mPublicCDTime.clear();
        EXPECT_EQ(MainRole.keepEasyAi(), c.result) << c.ai << c.ready;
        EXPECT_EQ(!sent().empty(), c.casts) << c.ai << c.ready;
        // A successful cast must not end the automatic attack, or it would stop after a single
        // strike.
        EXPECT_EQ(MainRole.state._aiKeepAttack, c.ai);
    }
    // The cool-down holds the cast back and keeps the flags.
    MainRole.state._aiKeepAttack = true;
    // The plain attack is the only skill this test describes, so the last entry is its own. The
    // cool-down is set here and not at the start, where it would have complicated the cases above.
    NetClient.m_skillsDesp.back().mSKillCD = 5000;
    NetClient.mSkillCDTime[kAttack] = game::getTime();
    EXPECT_EQ(MainRole.keepEasyAi(), std::nullopt);
    EXPECT_TRUE(MainRole.state._aiKeepAttack);
    // A dead aim ends both flags; so does a vanished one.
    MainRole.state._readyKeepAttack = true;
    die(20);
    EXPECT_EQ(MainRole.keepEasyAi(), std::nullopt);
    EXPECT_FALSE(MainRole.state._aiKeepAttack || MainRole.state._readyKeepAttack);
    MainRole.state._aiKeepAttack = true;
    // No ghost with id 99 was ever met, so looking it up finds nothing, just as for an aim that
    // has left the view.
    MainRole.setAimGhostID(99);
    EXPECT_EQ(MainRole.keepEasyAi(), std::nullopt);
    EXPECT_FALSE(MainRole.state._aiKeepAttack);
    EXPECT_TRUE(sent().empty());
    (void)avatar;
}

TEST_F(MainRoleCast, ApproachWaitsForAnAimAndEndsWithoutAStrikeWhenItDies) {
    auto avatar = me(10, 10, 2);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 14, 10);
    meet(30, Const::GHOST_NPC, 12, 12, "npc");
    MainRole.state._moveToNearAttack = true;
    // Phase 2 drives the approach. An empty result with the flag still set means it did nothing
    // this time and will try again at a later action start.
    EXPECT_EQ(mainrole_action_start(2, avatar), std::nullopt); // no aim: waits
    MainRole.setAimGhostID(30);
    // Set again after each change of aim, so that every call begins with an approach under way
    // whatever the change did to the flag.
    MainRole.state._moveToNearAttack = true;
    EXPECT_EQ(mainrole_action_start(2, avatar), std::nullopt); // an NPC: waits
    EXPECT_TRUE(MainRole.state._moveToNearAttack);
    MainRole.setAimGhostID(20);
    MainRole.state._moveToNearAttack = true;
    // With a live monster as the aim the same call takes a step and returns 1.
    EXPECT_EQ(mainrole_action_start(2, avatar), 1);
    EXPECT_EQ(ids(sent()), (std::vector<uint16_t>{NetProtocol::cReqWalk}));
    // The aim is dead at the next step (its death notice, which clears the aim, not yet in).
    core::NativeNetClient::getInstance().getGhostByID(20)->setNetValue(Const::net_dead, true);
    // The step already begun ends within these frames. The action start after it finds the aim
    // dead and gives up, with neither another step nor a strike.
    frames(60);
    EXPECT_FALSE(MainRole.state._moveToNearAttack);
    EXPECT_TRUE(sent().empty());
    // The death notice clears the aim; a running approach then waits for a new one.
    MainRole.state._moveToNearAttack = true;
    die(20);
    EXPECT_EQ(MainRole.getAimGhostID(), 0);
    // No aim at all is handled differently from a dead one: the approach waits and keeps its flag,
    // where a dead aim ended it.
    EXPECT_EQ(mainrole_action_start(2, avatar), std::nullopt);
    EXPECT_TRUE(MainRole.state._moveToNearAttack);
    // While the approach runs phase 1 neither casts nor takes over.
    MainRole.state._moveToNearAttack = true;
    MainRole.state._aiKeepAttack = true;
    EXPECT_EQ(mainrole_action_start(1, avatar), std::nullopt);
}

// ---------------------------------------------------------------- collecting

TEST_F(MainRoleCast, CollectableMonstersAreApproachedAndCollected) {
    auto avatar = me(10, 10, 2);
    describe(kAttack, 1);
    // The extra arguments make this monster collectable. The one below is met without them, and
    // checkCollect refuses it.
    meet(50, Const::GHOST_MONSTER, 11, 10, "herb", 100, 0, 3);
    meet(51, Const::GHOST_MONSTER, 12, 12, "plain");
    MainRole.setAimGhostID(51);
    EXPECT_FALSE(MainRole.checkCollect());
    MainRole.setAimGhostID(50);
    // The attack command: the aim is collectable, so the approach starts and, standing next to
    // it already, collecting starts at once.
    MainRole.quickAttack();
    auto got = sent();
    ASSERT_EQ(ids(got), (std::vector<uint16_t>{NetProtocol::cReqCollectStart}));
    // The request to start collecting carries the monster's id.
    EXPECT_EQ(got[0].body.readInt(), 50);
    EXPECT_FALSE(MainRole.state._moveToNearAttack);
    // No second request while one is pending or running; the skill request itself hands a plain
    // attack at the collectable aim back to the approach.
    NetClient.m_bReqCollect = false;
    // Moves the state from asked to running by hand, so the calls below are held back by the
    // running flag and not by the pending one.
    NetClient.m_bCollecting = true;
    MainRole.doNearAttack();
    NetClient.UseSkill(kAttack, 11, 10, 50);
    EXPECT_TRUE(sent().empty());
    // Completion counts only for the monster being collected: 51 is ignored, and 50, passed
    // through the network client's link, ends it.
    MainRole.completeCollect(51);
    EXPECT_TRUE(NetClient.m_bCollecting);
    NetClient.links.completeCollect(50);
    EXPECT_FALSE(NetClient.m_bCollecting);
    // A collectable monster at HP 0 is not collected.
    meet(52, Const::GHOST_MONSTER, 11, 11, "dry", 0, 0, 3);
    MainRole.setAimGhostID(52);
    MainRole.doNearAttack();
    EXPECT_TRUE(sent().empty());
    // Any other aim gets the plain attack.
    MainRole.setAimGhostID(51);
    // No frames run between this call and the check, so the strike goes out within doNearAttack
    // itself, although (12, 12) is two tiles from the role and the described range is 1.
    MainRole.doNearAttack();
    got = sent();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(skillOf(got.back()), (std::array<int64_t, 4>{kAttack, 12, 12, 51}));
    (void)avatar;
}

// ---------------------------------------------------------------- footprints

TEST_F(MainRoleCast, OneFootprintPerNewTileAndNoneWithoutTheEffect) {
    // A fixed random source makes the step id the same on every run.
    host::Clock::setRandomSource([] { return uint32_t(0); });
    auto avatar = me(10, 10, 4);
    mainrole_action_start(2, avatar);
    EXPECT_TRUE(scripts(sent()).empty()); // no footprint effect
    NetClient.mCharacter.step_effid = 77;
    // All three calls happen on one tile, in both phases and once without an avatar, and together
    // they may leave a single footprint.
    mainrole_action_start(2, avatar);
    mainrole_action_start(1, avatar);
    mainrole_action_start(2, nullptr);
    auto steps = scripts(sent());
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].first, "gui.StepGo.handlePanelData");
    const auto body = nlohmann::json::parse(steps[0].second);
    // Position 1 is right behind the opening brace. The order has to be checked on the raw text,
    // since a parsed nlohmann::json object sorts its keys and would hide it.
    EXPECT_EQ(steps[0].second.find("\"effid\""), 1u); // effid first
    EXPECT_EQ(body["effid"], 77);
    EXPECT_GE(body["stepid"].get<int64_t>(), 1001);
    EXPECT_LE(body["stepid"].get<int64_t>(), 21000);
    // A step to a new tile allows one more footprint. Nothing calls the callback by hand this
    // time.
    ASSERT_TRUE(avatar->walkDir(4));
    frames(60);
    steps = scripts(sent());
    ASSERT_EQ(steps.size(), 1u); // the core's action start after the step
    // The random source is shared by the whole process, so the fixed one is removed before other
    // tests run.
    host::Clock::setRandomSource({});
}

// ---------------------------------------------------------------- potions

class Potions : public MainRoleCast {
protected:
    // The base set-up comes first, because the stored settings and the avatar are laid on top of
    // the clean state it makes. The town stone starts switched off, so a test sees potion requests
    // only unless it turns G_SmartLowHP on.
    void SetUp() override {
        MainRoleCast::SetUp();
        UserConfig::loadConfig(); // the stored defaults: potions and the town stone
        me();
        G_SmartEatHP = 1;
        G_SmartEatHPPercent = 60;
        G_SmartLowHP = 0;
        G_SmartLowHPPercent = 10;
    }
    // These settings are globals and outlive the fixture. Left on, they could make automatic item
    // use send requests in other tests.
    void TearDown() override {
        G_SmartEatHP = G_SmartEatHPPercent = G_SmartLowHP = G_SmartLowHPPercent = 0;
        MainRoleCast::TearDown();
    }
    // Runs one round of automatic item use and returns the script requests it caused, each as a
    // name and its argument text. Requests from earlier rounds are already drained.
    std::vector<std::pair<std::string, std::string>> check() {
        MainRole.autoUseItem();
        return scripts(sent());
    }
    // Compared as exact text, so the order of the keys and of the ids matters. The ids do not
    // follow the settings' numbering: the one stored as Smart_reply_HP_Item2 comes first.
    const std::pair<std::string, std::string> potion{"item.chuansong.scriptitem",
                                                     R"({"type":"huixue","Itemid":[20001005,20001004,20001006]})"};
    const std::pair<std::string, std::string> town{"item.chuansong.scriptitem", "huicheng"};
};

TEST_F(Potions, ThresholdsAreInclusiveOnTheWholePercentage) {
    // The limit is 60 per cent. 600 of 1000 is exactly 60 and asks for a potion, while 610 of 1000
    // and 61 of 100 are 61 and do not. 599 of 1000 is 59.9, which is within the limit however it
    // is rounded.
    struct Case {
        int64_t hp, max;
        bool potion;
    } cases[] = {{600, 1000, true}, {610, 1000, false}, {599, 1000, true}, {61, 100, false}, {1, 100, true}};
    for (const auto& c : cases) {
        hp(c.hp, c.max);
        auto got = check();
        EXPECT_EQ(got.size(), c.potion ? 1u : 0u) << c.hp << "/" << c.max;
        if (c.potion && !got.empty()) {
            EXPECT_EQ(got[0], potion);
        }
    }
}

TEST_F(Potions, LowHpAsksForTownFirstThenThePotion) {
    // Two limits now apply, 10 per cent for the town stone and 60 for the potion. HP 5 and 10 meet
    // both, and 11 meets only the second.
    G_SmartLowHP = 1;
    hp(5, 100);
    EXPECT_EQ(check(), (std::vector<std::pair<std::string, std::string>>{town, potion}));
    hp(10, 100);
    EXPECT_EQ(check(), (std::vector<std::pair<std::string, std::string>>{town, potion}));
    hp(11, 100);
    EXPECT_EQ(check(), (std::vector<std::pair<std::string, std::string>>{potion}));
    // The switches are independent: with potions off, low HP still asks for the town stone.
    G_SmartEatHP = 0;
    hp(5, 100);
    EXPECT_EQ(check(), (std::vector<std::pair<std::string, std::string>>{town}));
}

TEST_F(Potions, StoredIdsMustBeWholeNumbersAboveZero) {
    G_SmartLowHP = 1;
    hp(5, 100);
    // At HP 5 of 100 a full set of valid ids gives two requests. A bad town id removes the town
    // request; one bad potion id out of three removes the whole potion request. The text
    // "32010003" and the number 20001006.0 pass as whole numbers, while 1.5, -4, 0, null and plain
    // words do not.
    struct Case {
        const char* key;
        nlohmann::json value;
        size_t requests;
    } cases[] = {
        {"SmartLowHPItem", 0, 1},          {"SmartLowHPItem", "abc", 1},    {"SmartLowHPItem", 1.5, 1},
        {"SmartLowHPItem", "32010003", 2}, {"SmartLowHPItem", nullptr, 1},  {"Smart_reply_HP_Item1", 0, 1},
        {"Smart_reply_HP_Item2", "x", 1},  {"Smart_reply_HP_Item3", -4, 1}, {"Smart_reply_HP_Item3", 20001006.0, 2},
    };
    for (const auto& c : cases) {
        // A stored value stays until it is overwritten, so all four are restored before each case
        // spoils one of them.
        UserConfig::setConf("SmartLowHPItem", 32010002);
        UserConfig::setConf("Smart_reply_HP_Item1", 20001004);
        UserConfig::setConf("Smart_reply_HP_Item2", 20001005);
        UserConfig::setConf("Smart_reply_HP_Item3", 20001006);
        UserConfig::setConf(c.key, c.value);
        EXPECT_EQ(check().size(), c.requests) << c.key << " " << c.value.dump();
    }
}

TEST_F(Potions, NothingOnTheExcludedMapOrWhileHpIsUnknown) {
    hp(5, 100);
    // HP 5 of 100 would ask for a potion on another map, so the empty result can only come from
    // the map's id.
    NetClient.mNetMap.mMapID = "diyi";
    EXPECT_TRUE(check().empty());
    NetClient.mNetMap.mMapID = "m1";
    // A percentage of a maximum of 0 has no meaning, so the check has to stop before it divides.
    hp(5, 0); // maximum 0
    EXPECT_TRUE(check().empty());
    core::NativeNetClient::getInstance().getMainGhost()->setNetValue(Const::net_maxhp, core::Value{});
    EXPECT_TRUE(check().empty()); // before the first HP message
    hp(5, 100);
    G_SmartEatMP = 1; // no mana potion
    // One request, the HP potion: turning the mana switch on adds nothing to it.
    EXPECT_EQ(check().size(), 1u);
    G_SmartEatMP = 0;
    // Takes the avatar away while the potion switch is still on, so automatic item use has to cope
    // with having no role to read HP from.
    core::resetAll();
    MainRole.reload();
    EXPECT_TRUE(check().empty()); // no avatar
}

// ---------------------------------------------------------------- default and best choices

TEST_F(MainRoleCast, DefaultSkillOfTheAttackButtonByJob) {
    EXPECT_EQ(MainRole.checkDefaultSkillAttack(), kAttack); // no avatar
    auto avatar = me(10, 10, 0, Const::JOB_FS);
    EXPECT_EQ(MainRole.checkDefaultSkillAttack(), Const::SKILL_TYPE_LeiDianShu);
    avatar->getNetGhost()->setNetValue(Const::net_job, int64_t(Const::JOB_ZS));
    EXPECT_EQ(MainRole.checkDefaultSkillAttack(), kAttack);
    avatar->getNetGhost()->setNetValue(Const::net_job, int64_t(Const::JOB_DS));
    // No ghost with id 20 is met in this test. The choice looks only at the aim's id and at the
    // buffs recorded under it.
    NetClient.mLastAimGhost = 20;
    NetClient.mChangeAimFirst = true;
    EXPECT_EQ(MainRole.checkDefaultSkillAttack(), kAttack); // poison not on the automatic list
    EXPECT_FALSE(NetClient.mChangeAimFirst);
    // The previous call cleared this flag, so it is raised again to give the choice the same
    // start, now with poison on the automatic list.
    NetClient.mChangeAimFirst = true;
    NetClient.NetAutoSkills = nlohmann::json::array({Const::SKILL_TYPE_ShiDuShu});
    EXPECT_EQ(MainRole.checkDefaultSkillAttack(), Const::SKILL_TYPE_ShiDuShu);
    // The flag is already down here, so the repeated choice of poison comes from the missing buff
    // and not from the change of aim.
    EXPECT_EQ(MainRole.checkDefaultSkillAttack(), Const::SKILL_TYPE_ShiDuShu); // no poison on the aim
    // A recorded buff 31004 on the aim counts as poison already at work, and the choice moves on
    // to the damage skill. Clearing the buffs below brings poison back.
    NetClient.mNetBuff[20][31004] = NetBuff{};
    EXPECT_EQ(MainRole.checkDefaultSkillAttack(), Const::SKILL_TYPE_LingHunHuoFu);
    NetClient.mNetBuff.clear();
    EXPECT_EQ(MainRole.checkDefaultSkillAttack(), Const::SKILL_TYPE_ShiDuShu);
}

TEST_F(MainRoleCast, BestMonsterOfTheAutomaticFight) {
    // Without an avatar there is no tile to measure from, and after me() there is no monster in
    // view; both give an empty result.
    EXPECT_FALSE(MainRole.getAutoFightMonster());
    me(10, 10);
    EXPECT_FALSE(MainRole.getAutoFightMonster());
    meet(20, Const::GHOST_MONSTER, 10, 10, "under");
    meet(21, Const::GHOST_MONSTER, 13, 10, "far");
    meet(22, Const::GHOST_PLAYER, 11, 10, "player");
    // The player is nearest but is no monster, and the monster on the role's own tile ranks behind
    // one three tiles away. It is chosen only when nothing else is left or a task names it.
    EXPECT_EQ(MainRole.getAutoFightMonster()->mID, 21);
    meet(23, Const::GHOST_MONSTER, 11, 11, "near");
    EXPECT_EQ(MainRole.getAutoFightMonster()->mID, 23);
    // A task target goes before distance: the monster called "under" wins although another stands
    // on the next tile.
    NetClient.mTaskTargetMap = "m1";
    NetClient.mTaskTargetMon = "under";
    EXPECT_EQ(MainRole.getAutoFightMonster()->mID, 20);
    // Corpses stay in view until they leave it, and are never chosen.
    NetClient.mTaskTargetMon.reset();
    die(23);
    EXPECT_EQ(MainRole.getAutoFightMonster()->mID, 21) << "the nearest died";
    // This monster gets no death notice, only HP 0, so the search must look at both signs.
    core::NativeNetClient::getInstance().getGhostByID(21)->setNetValue(Const::net_hp, int64_t(0));
    EXPECT_EQ(MainRole.getAutoFightMonster()->mID, 20) << "no HP counts as dead";
    die(20);
    EXPECT_FALSE(MainRole.getAutoFightMonster());
}

TEST_F(MainRoleCast, ATargetOnTheOwnTileOutOfReachMakesTheRequestStepOff) {
    // No described skill leaves its own tile out of reach, so the range test stands in for one.
    me(10, 10);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 10, 10);
    // Replaces the range test for every target, so from here on only the handling of the own tile
    // decides whether something is cast.
    NetClient.links.checkSkillCastDistance = [](int, uint32_t) { return false; };
    int randomSteps = 0;
    auto randMove = NetClient.links.randMove;
    // Calling an empty std::function throws, so the test stops here if no random step is
    // installed.
    ASSERT_TRUE(randMove);
    // Counts the calls and passes them on to the installed step, so the walk request is still
    // really sent.
    NetClient.links.randMove = [&] {
        ++randomSteps;
        return randMove();
    };
    // Kept to show later that the refused cast did not use up a send tag.
    const int64_t tag = NetClient.mSkillSendTag;
    NetClient.UseSkill(kAttack, 10, 10, 20);
    auto got = sent();
    EXPECT_EQ(countOf(got, NetProtocol::cReqUseSkill), 0u) << "nothing is cast";
    EXPECT_EQ(countOf(got, NetProtocol::cReqWalk), 1u) << "one step towards a tile to strike from";
    EXPECT_EQ(randomSteps, 1);
    EXPECT_EQ(NetClient.mSkillSendTag, tag) << "no cool-down and no send tag";
    // The random step at most once per 1000 ms.
    host::Clock::advance(0.999);
    NetClient.UseSkill(kAttack, 10, 10, 20);
    EXPECT_EQ(randomSteps, 1);
    host::Clock::advance(0.001);
    NetClient.UseSkill(kAttack, 10, 10, 20);
    EXPECT_EQ(randomSteps, 2);
    // A target elsewhere, or none, goes out as a cast.
    NetClient.UseSkill(kAttack, 10, 10, 0);
    // The record also holds what the calls since the last sent() left behind, so the casts are
    // counted by request id and the list is not compared whole.
    EXPECT_EQ(countOf(sent(), NetProtocol::cReqUseSkill), 1u);
    EXPECT_EQ(randomSteps, 2);
}

TEST_F(MainRoleCast, TheEngineEventReachesTheCallbackWithTheAvatar) {
    auto avatar = me(10, 10, 2);
    describe(kAttack, 1);
    meet(20, Const::GHOST_MONSTER, 13, 10);
    MainRole.setAimGhostID(20);
    MainRole.state._moveToNearAttack = true;
    // Goes through the dispatcher, which shows that the callback is registered for this event and
    // can get the avatar back out of the object value. The direct calls in the other tests show
    // neither.
    const core::Value r = core::ScriptEvents::getInstance().dispatchEvent(
        core::SCRIPTEVENT_MAINROLE_ACTIONSTART,
        {int64_t(2), core::objectValue(std::static_pointer_cast<core::PixesGhost>(avatar))});
    EXPECT_TRUE(core::isHandled(r));
    EXPECT_EQ(ids(sent()), (std::vector<uint16_t>{NetProtocol::cReqWalk}));
    // Malformed arguments: no avatar, a phase out of range.
    EXPECT_FALSE(core::isHandled(core::ScriptEvents::getInstance().dispatchEvent(
        core::SCRIPTEVENT_MAINROLE_ACTIONSTART, {std::string("x"), std::string("y")})));
    // The avatar is valid here, so the phase 7 alone makes the callback decline.
    EXPECT_FALSE(core::isHandled(core::ScriptEvents::getInstance().dispatchEvent(
        core::SCRIPTEVENT_MAINROLE_ACTIONSTART,
        {int64_t(7), core::objectValue(std::static_pointer_cast<core::PixesGhost>(avatar))})));
}

} // namespace main_role_cast_test

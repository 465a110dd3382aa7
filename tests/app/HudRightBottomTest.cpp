/*
 * Drives the lower right corner of the HUD, from the skill wheel, target list and boss tip to the
 * function bar and the sweep for better items, and checks what the player sees and what goes to
 * the server. A test first fills the shared NetClient state, then runs a module's init on a
 * freshly built RBPart, because init draws from that state; a later change needs a notify event or
 * a refresh call to show. Input comes as taps, raw touches, notify events, server pushes and steps
 * of the test clock. Results are read back from widgets, logged events, sent messages and the
 * calls caught in HudTarget::links. Those links and MainRole.state are globals, so the base
 * fixture swaps them in its constructor and puts them back in its destructor. SkillWheel and
 * RightBottom are two names for that one fixture, while FunctionBar and BetterItemSweep extend it
 * with a module of their own.
 */
#include "HudFixture.h"
#include "NetTestUtil.h"

#include "app/MainRole.h"
#include "app/ui/HudTargetLinks.h"
#include "app/ui/UIBasicFunc.h"
#include "app/ui/UIBottomTipManager.h"
#include "app/ui/UINewsManager.h"
#include "app/ui/UIRightBottom.h"
#include "app/ui/UISkillModel.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"

#include <algorithm>

namespace hud_right_bottom_test {

using nlohmann::json;

using hudtest::tap;

// The defaults give a living target at full health, so a test names just the id when only the
// choice of target matters, and sets hp when the row text does.
mainrole::AimGhost candidate(int64_t id, const std::string& name = "", int64_t hp = 100, int64_t maxHp = 100) {
    mainrole::AimGhost g;
    g.mID = id;
    g.mName = name;
    g.mHp = hp;
    g.mMaxHp = maxHp;
    g.mLevel = 30;
    return g;
}

// The right-bottom layout with the target links recorded: candidates per kind, selections and
// attacks.
struct RightBottomFixture : hudtest::HudFixture {
    // Saves both globals before touching them, then clears the lock: a target locked by an earlier
    // test would keep the main attack from selecting anyone.
    RightBottomFixture() {
        savedTarget = HudTarget::links;
        savedRole = MainRole.state;
        MainRole.state.lockAttackPlayer = 0;
        // Indexing the map creates an empty list for a kind that no test has filled, so "nobody
        // near" is the default and needs no set-up.
        HudTarget::links.getAimGhosts = [this](int kind, int mode) {
            aimCalls.emplace_back(kind, mode);
            return candidates[kind];
        };
        // These lambdas only record. They capture this, so they must not outlive the fixture.
        HudTarget::links.selectSomeOne = [this](int64_t id) { selected.push_back(id); };
        HudTarget::links.quickAttack = [this](std::optional<int> skill) { attacks.push_back(skill); };
    }
    // Restoring the links also drops the lambdas that point into this object; left in place, the
    // next call through them would use a destroyed fixture.
    ~RightBottomFixture() override {
        HudTarget::links = savedTarget;
        MainRole.state = savedRole;
    }
    // Writes both halves a box needs: the shortcut that names the skill and the learned skill with
    // its level. It changes data only and draws nothing, so call it before init or follow it with
    // a refresh.
    void bind(int position, int skill, int level) {
        NetClient.mShortCut[position] = ShortCut{position, 2, skill, 1};
        NetClient.m_netSkill[skill] = netSkill{skill, level, 0, 0};
    }
    // Times are in milliseconds: the skill's own cool-down, then the public one that other skills
    // can share. Descriptions are appended, so the first call in a test ends up at
    // m_skillsDesp[0], which some tests edit later.
    void describe(int skill, int ownMs, int publicMs) {
        SkillDesp d;
        d.skill_id = skill;
        d.mSKillCD = ownMs;
        d.mPublicCD = publicMs;
        NetClient.m_skillsDesp.push_back(d);
    }
    // Stands in for the notice that a skill has just been used; the wheel starts its masks from
    // this event, not from the tap.
    void coolDown(int skill) { NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SKILL_COOLDOWN, {{"type", skill}})); }
    // Pass std::nullopt to count plain attacks, which carry no skill; a number counts the attacks
    // made with that skill.
    size_t attacksWith(std::optional<int> skill) const {
        return size_t(std::count(attacks.begin(), attacks.end(), skill));
    }
    // The alert queue may not exist before the first alert, and a missing queue counts as zero.
    // The count covers the whole queue, so it grows over a test.
    size_t alerts(const std::string& text) {
        auto* q = NetClient.alertQueue("alert");
        return q ? size_t(std::count(q->begin(), q->end(), text)) : 0;
    }

    // Built by its member initializer, so the widget tree is there before the constructor body of
    // this fixture or of a derived one runs.
    host::WidgetPtr root = part("RBPart");
    HudTarget::Links savedTarget;
    mainrole::MainRoleState savedRole;
    std::map<int, std::vector<mainrole::AimGhost>> candidates;
    std::vector<std::pair<int, int>> aimCalls;
    std::vector<int64_t> selected;
    std::vector<std::optional<int>> attacks;
};

// ---------------------------------------------------------------- skill wheel

using SkillWheel = RightBottomFixture;

// Level 10 still gets the plain icon and level 11 the angry one. Boxes 3 and 4 look alike for
// different reasons: 3 has a shortcut to a skill that is not learned, 4 has no shortcut.
TEST_F(SkillWheel, BoxesShowTheBoundSkillsAndTheAngryIconAboveLevelTen) {
    bind(1, 201, 10);
    bind(2, 202, 11);
    NetClient.mShortCut[3] = ShortCut{3, 2, 203, 1}; // not learned
    NetClient.m_skillCD = {201};                     // left by a wheel before
    UISkillModel::init(w(root, "skill_touch"));
    EXPECT_TRUE(NetClient.m_skillCD.empty());
    EXPECT_EQ(UISkillModel::box(1).icon, "pic/skill/201.png");
    EXPECT_EQ(UISkillModel::box(2).icon, "pic/skill/202_angry.png");
    EXPECT_EQ(UISkillModel::box(3).icon, "pic/null.png");
    EXPECT_EQ(UISkillModel::box(4).icon, "pic/null.png");
    // The expected offsets lie on a circle of about 280 px: the root of 148.4² + 237.5² is 280.
    // The last check ties the computed position to where the widget really stands.
    auto p = UISkillModel::boxPosition(2);
    EXPECT_NEAR(p.x, -148.4, 0.05);
    EXPECT_NEAR(p.y, 237.5, 0.05);
    EXPECT_NEAR(UISkillModel::boxPosition(8).x, -430, 0.05);
    EXPECT_FLOAT_EQ(w(root, "box_skill2")->getPosition().x, p.x);
}

// Using 201 starts its own 3 s and hands its public 1 s to skills whose public value is equal. So
// 202 (1000) is masked, while 203 (800) and 204 (no description) stay free.
TEST_F(SkillWheel, APublicCoolDownMasksTheBoxesWithTheSamePublicValueOnly) {
    bind(1, 201, 1);
    bind(2, 202, 1);
    bind(3, 203, 1);
    bind(4, 204, 1); // no cool-down data: takes no public cool-down
    describe(201, 3000, 1000);
    describe(202, 5000, 1000);
    describe(203, 2000, 800);
    UISkillModel::init(w(root, "skill_touch"));
    coolDown(201);
    EXPECT_TRUE(UISkillModel::box(1).masked);
    EXPECT_TRUE(UISkillModel::box(2).masked);
    EXPECT_FALSE(UISkillModel::box(3).masked);
    EXPECT_FALSE(UISkillModel::box(4).masked);
    EXPECT_TRUE(UISkillModel::box(1).catcherTouchable);
    // m_skillCD must agree with the masks: it holds the used skill and the one cooling through the
    // shared value, and nothing else.
    EXPECT_EQ(NetClient.m_skillCD, (std::set<int32_t>{201, 202}));
    // A tap on a cooling box casts nothing.
    tap(w(root, "btn_skill2"));
    EXPECT_TRUE(attacks.empty());
    // 1.1 s is past the public 1000 ms but short of the 3000 ms of 201, so box 2 comes free while
    // box 1 cools on. The later 2 s bring the total to 3.1 s and end that one too.
    seconds(1.1);
    EXPECT_FALSE(UISkillModel::box(2).masked);
    EXPECT_TRUE(UISkillModel::box(1).masked);
    EXPECT_EQ(NetClient.m_skillCD, std::set<int32_t>{201});
    tap(w(root, "btn_skill2"));
    EXPECT_EQ(attacks, std::vector<std::optional<int>>{202});
    seconds(2);
    EXPECT_FALSE(UISkillModel::box(1).masked);
    // The catcher takes touches only while its box cools; if it stayed touchable it would go on
    // holding back taps from a skill that is ready.
    EXPECT_FALSE(UISkillModel::box(1).catcherTouchable);
    EXPECT_TRUE(NetClient.m_skillCD.empty());
    // Unknown used skill: nothing anywhere.
    coolDown(999);
    EXPECT_TRUE(NetClient.m_skillCD.empty());
}

// A restart needs three things together: mLiehuoAction is set, mLiehuoType names the used skill,
// and its own cool-down is above 1000 ms. The test adds them step by step over one running mask.
TEST_F(SkillWheel, OnlyTheReadiedChargedStrikeAboveOneSecondRestartsARunningMask) {
    bind(1, 201, 1);
    describe(201, 3000, 500);
    UISkillModel::init(w(root, "skill_touch"));
    coolDown(201);
    seconds(1.5);
    // The mask percentage falls from 100 to 0, so after 1.5 s of 3 s it is near 50. A lower value
    // afterwards means the old run went on; a value near 100 means a new one began.
    const float before = UISkillModel::box(1).maskPercent;
    coolDown(201); // not the charged strike: the mask runs on
    frames(1);
    EXPECT_LT(UISkillModel::box(1).maskPercent, before);
    NetClient.mLiehuoAction = true;
    NetClient.mLiehuoType = 201;
    NetClient.m_skillsDesp[0].mSKillCD = 1000; // exactly 1.0 s: no restart
    coolDown(201);
    frames(1);
    EXPECT_LT(UISkillModel::box(1).maskPercent, before);
    // 1500 ms passes the limit that 1000 ms just missed, and the mask jumps back to nearly full.
    NetClient.m_skillsDesp[0].mSKillCD = 1500;
    coolDown(201);
    frames(1);
    EXPECT_GT(UISkillModel::box(1).maskPercent, 95);
    // The new run lasts 1.5 s: after 1.3 s the mask is still there, after 1.6 s it is gone. Its
    // end must also clear the readied state, or a later use would count as charged again.
    seconds(1.3);
    EXPECT_TRUE(UISkillModel::box(1).masked);
    seconds(0.3);
    EXPECT_FALSE(UISkillModel::box(1).masked);
    EXPECT_FALSE(NetClient.mLiehuoAction) << "the readied strike lapses with its cool-down";
    EXPECT_EQ(NetClient.mLiehuoType, 0);
}

// Such a skill is armed first and aimed at the ground afterwards, so its box shows a full, still
// mask while mSelectGridSkill holds it. A cool-down notice in that state must not enter m_skillCD.
TEST_F(SkillWheel, AnArmedGroundSkillShowsAFullMaskAndStartsNoCoolDown) {
    const int ground = Const::SKILL_TYPE_QunTiZhiLiao;
    // The whole test rests on this skill being of the ground-aimed sort, so it stops here if that
    // classification changes.
    ASSERT_TRUE(mainrole::isSelectGridSkill(ground));
    bind(1, ground, 1);
    describe(ground, 2000, 0);
    UISkillModel::init(w(root, "skill_touch"));
    NetClient.mSelectGridSkill = ground;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GRID_SKILL_STATE));
    EXPECT_TRUE(UISkillModel::box(1).masked);
    EXPECT_FLOAT_EQ(UISkillModel::box(1).maskPercent, 100);
    coolDown(ground);
    EXPECT_TRUE(NetClient.m_skillCD.empty());
    // Disarming is two steps: reset the optional, then send the event that makes the wheel read it
    // again.
    NetClient.mSelectGridSkill.reset();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GRID_SKILL_STATE));
    EXPECT_FALSE(UISkillModel::box(1).masked);
    // Cooling, then disarmed: the mask stays.
    coolDown(ground);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GRID_SKILL_STATE));
    EXPECT_TRUE(UISkillModel::box(1).masked);
}

// The arguments after the touch type are the start, the last move and the end point. A vertical
// distance of more than 30 px switches the preference, down to monsters and up to players, and the
// attack runs whether or not it switched.
TEST_F(SkillWheel, SwipesBeyondThirtyPixelsSwitchThePreferredKindAndEveryTouchAttacks) {
    UISkillModel::init(w(root, "skill_touch"));
    using T = host::TouchEventType;
    const float mode = 101;
    NetClient.mAttackMode = int32_t(mode);
    // From 100 down to 70 is exactly 30 px, which is not enough, so the preference stays on
    // players and no change event goes out.
    UISkillModel::handleMainAttack(T::Ended, {0, 100}, {0, 100}, {0, 70});
    EXPECT_EQ(UISkillModel::preferredKind(), UISkillModel::kPreferPlayers);
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_CHG_AVA).empty());
    // One pixel more, 31 in all, switches to monsters and reports it through an alert and an
    // event.
    UISkillModel::handleMainAttack(T::Ended, {0, 100}, {0, 100}, {0, 69});
    EXPECT_EQ(UISkillModel::preferredKind(), UISkillModel::kPreferMonsters);
    EXPECT_EQ(alerts("【攻击模式】：切换优先攻击怪物！"), 1u);
    ASSERT_EQ(named(Notify::EVENT_HANDLE_CHG_AVA).size(), 1u);
    EXPECT_EQ(named(Notify::EVENT_HANDLE_CHG_AVA)[0].get<int>("targetType"), Const::GHOST_MONSTER);
    // Released outside: the last move point counts.
    UISkillModel::handleMainAttack(T::Canceled, {0, 100}, {0, 131}, {0, 0});
    // The move point lies 31 px above the start, so the preference returns to players. The end
    // point, 100 px below, would have meant monsters and is ignored.
    EXPECT_EQ(UISkillModel::preferredKind(), UISkillModel::kPreferPlayers);
    EXPECT_EQ(alerts("【攻击模式】：切换优先攻击玩家！"), 1u);
    // Nobody within reach: asked for both kinds, nothing selected or attacked.
    EXPECT_EQ(aimCalls.size(), 6u);
    // Three runs ask for two kinds apiece, giving six calls. Entries 4 and 5 belong to the last
    // run and show the order: preferred kind first, the other as fallback, both with the current
    // attack mode.
    EXPECT_EQ(aimCalls[4], (std::pair<int, int>{Const::GHOST_PLAYER, 101}));
    EXPECT_EQ(aimCalls[5], (std::pair<int, int>{Const::GHOST_MONSTER, 101}));
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(attacks.empty());
}

// The attack looks for a target only while lockAttackPlayer is 0. The press finds no player, falls
// back to monsters, takes 41 as the first in the list and locks it; the release finds the lock set
// and just attacks.
TEST_F(SkillWheel, TheMainAttackSelectsTheFirstCandidateOnceAndKeepsTheLock) {
    UISkillModel::init(w(root, "skill_touch"));
    candidates[Const::GHOST_MONSTER] = {candidate(41), candidate(42)};
    auto attack = w<host::Button>(root, "btn_main_attack");
    EXPECT_FLOAT_EQ(attack->getScale(), 0.8f);
    tap(attack); // press and release: two runs
    EXPECT_EQ(selected, std::vector<int64_t>{41}) << "players preferred, none near: the monsters";
    EXPECT_EQ(MainRole.state.lockAttackPlayer, 41);
    EXPECT_EQ(attacksWith(std::nullopt), 2u);
    // A player is near now and players are preferred, yet the lock on 41 wins: two more attacks,
    // no new selection.
    candidates[Const::GHOST_PLAYER] = {candidate(7001)};
    tap(attack);
    EXPECT_EQ(selected.size(), 1u) << "a lock already set stays";
    EXPECT_EQ(attacksWith(std::nullopt), 4u);
}

// The repeat is a timer of its own, so it must stop on release, when the widget goes away and on
// reset. Otherwise attacks would go on with no finger down.
TEST_F(SkillWheel, HoldingTheForcedAttackRepeatsTwentyTimesASecondUntilReleaseOrTearDown) {
    UISkillModel::init(w(root, "skill_touch"));
    auto forced = w(root, "RBPart_qianggong");
    // Start and current location are the same point just inside the button, so the touch is a hold
    // and not a swipe. The handlers are called directly because tap would release at once.
    host::Touch t;
    t.location = t.startLocation = forced->convertToWorldSpace({2, 2});
    ASSERT_TRUE(forced->onTouchBegan(t));
    EXPECT_EQ(attacksWith(Const::SKILL_TYPE_CiShaJianShu), 1u);
    seconds(1);
    // Takes off the attack made by the press itself, leaving those of the timer. One either way of
    // 20 is allowed, since the timer fires on frame boundaries.
    const size_t held = attacksWith(Const::SKILL_TYPE_CiShaJianShu) - 1;
    EXPECT_GE(held, 19u);
    EXPECT_LE(held, 21u);
    forced->onTouchEnded(t);
    const size_t afterRelease = attacksWith(Const::SKILL_TYPE_CiShaJianShu);
    // The total is one attack for the press, the repeats, and one more for the release.
    EXPECT_EQ(afterRelease, held + 2);
    EXPECT_FALSE(UISkillModel::forcedAttackRunning());
    seconds(1);
    EXPECT_EQ(attacksWith(Const::SKILL_TYPE_CiShaJianShu), afterRelease);
    // Held while the part goes away: the repeat ends with the wheel.
    ASSERT_TRUE(forced->onTouchBegan(t));
    EXPECT_TRUE(UISkillModel::forcedAttackRunning());
    root->removeFromParent();
    EXPECT_FALSE(UISkillModel::forcedAttackRunning());
    const size_t atRemoval = attacksWith(Const::SKILL_TYPE_CiShaJianShu);
    seconds(1);
    EXPECT_EQ(attacksWith(Const::SKILL_TYPE_CiShaJianShu), atRemoval);
    // A module reload ends a repeat too.
    auto again = part("RBPart");
    // The first part was removed above, so the reload case needs a wheel of its own on a new part.
    UISkillModel::init(w(again, "skill_touch"));
    ASSERT_TRUE(w(again, "RBPart_qianggong")->onTouchBegan(t));
    EXPECT_TRUE(UISkillModel::forcedAttackRunning());
    UISkillModel::reset();
    EXPECT_FALSE(UISkillModel::forcedAttackRunning());
}

// Position 1 is taken, so skill 300 goes to 2. The binding is stored and sent to the server right
// away, whereas the icon waits for the flying picture; the two must not be confused when timing
// changes.
TEST_F(SkillWheel, ALearnedSkillTakesTheFirstFreePositionAndFliesThere) {
    bind(1, 201, 1);
    UISkillModel::init(w(root, "skill_touch"));
    NetClient.m_netSkill[300] = netSkill{300, 1, 0, 0};
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_FLY_NEW_SKILL, {{"skillId", 300}, {"position", {0, 0}}}));
    ASSERT_TRUE(NetClient.mShortCut.count(2));
    EXPECT_EQ(NetClient.mShortCut[2].param, 300);
    EXPECT_EQ(lastId(), NetProtocol::cReqSaveShortcut);
    EXPECT_TRUE(named(Notify::EVENT_SET_SHORTCUT).empty());
    EXPECT_EQ(UISkillModel::box(2).icon, "pic/null.png") << "drawn when the picture arrives";
    seconds(1.1);
    EXPECT_EQ(UISkillModel::box(2).icon, "pic/skill/300.png");
    // Already bound: nothing saved.
    const size_t sent = sentCount();
    // Skill 201 already sits at position 1. Binding it again would fill a second box with the same
    // skill, so the count of sent messages must not move.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_FLY_NEW_SKILL, {{"skillId", 201}, {"position", {0, 0}}}));
    EXPECT_EQ(sentCount(), sent);
}

// A position counts as taken once it has a shortcut entry, even one whose param is 0. All eight
// have such an entry here, so the new skill finds no place, although the boxes look empty and a
// tap still offers to fill them.
TEST_F(SkillWheel, WithEveryPositionTakenANewSkillIsNotBound) {
    for (int p = 1; p <= 8; ++p)
        NetClient.mShortCut[p] = ShortCut{p, 2, 0, 1};
    UISkillModel::init(w(root, "skill_touch"));
    const size_t sent = sentCount();
    const size_t children = w(root, "skill_touch")->getChildrenCount();
    // The position is a string instead of a pair of numbers, and the event must still pass without
    // a crash, a flight or a request.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_FLY_NEW_SKILL, {{"skillId", 300}, {"position", "bad"}}));
    EXPECT_EQ(sentCount(), sent);
    EXPECT_EQ(w(root, "skill_touch")->getChildrenCount(), children) << "nothing flies";
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(NetClient.mShortCut[p].param, 0);
    // An empty box opens the shortcut editor on release inside.
    tap(w(root, "btn_skill3"));
    ASSERT_EQ(named(Notify::EVENT_OPEN_PANEL).size(), 1u);
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL)[0].get<std::string>("str"), "panel_quickset");
}

// The wheel swallows touches that fall between its boxes, so that a near miss does not reach the
// map. It claims a touch within 430 px of the centre, outside the lower right quarter, and only
// while it holds no other.
TEST_F(SkillWheel, TheWheelClaimsStrayTouchesOutsideItsLowerRightQuarterOneAtATime) {
    UISkillModel::init(w(root, "skill_touch"));
    std::vector<int> reachedMap;
    host::TouchDispatcher::TouchListener map;
    // Plays the map behind the wheel: it notes the ids that get through, so an id missing from the
    // list was claimed by the wheel.
    map.onBegan = [&](const host::Touch& t) {
        reachedMap.push_back(t.id);
        return true;
    };
    auto& touches = host::TouchDispatcher::shared();
    touches.addTouchListener(scene, std::move(map));
    const host::Vec2 centre = w(root, "box_skills")->convertToWorldSpace({0, 0});
    // Touch 1 is about 283 px from the centre and is claimed. Touch 2, at about 326 px, would
    // qualify but comes while 1 is held. Touch 4 is 500 px away, beyond the edge.
    touches.touchBegan(1, centre + host::Vec2{-200, 200}); // upper left, on no box
    touches.touchBegan(2, centre + host::Vec2{-250, 210}); // another while the first is held
    touches.touchBegan(3, centre + host::Vec2{100, -60});  // lower right quarter
    touches.touchBegan(4, centre + host::Vec2{-300, 400}); // beyond 430 px
    EXPECT_EQ(reachedMap, (std::vector<int>{2, 3, 4}));
    touches.touchEnded(1, centre + host::Vec2{-200, 200});
    // The same spot as touch 2, which got through before. Now it is claimed, so the list stays at
    // three.
    touches.touchBegan(5, centre + host::Vec2{-250, 210});
    EXPECT_EQ(reachedMap.size(), 3u) << "claimed again once the first is up";
}

// The new icon name is taken only when the skill has a description, so 201 turns angry at level 11
// and 202 keeps its plain icon at the same level.
TEST_F(SkillWheel, ALevelUpRenamesTheIconFromTheSkillDescription) {
    bind(1, 201, 10);
    describe(201, 1000, 0);
    UISkillModel::init(w(root, "skill_touch"));
    NetClient.m_netSkill[201].mLevel = 11;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SKILL_LEVEL_UP, {{"skill_type", 201}}));
    EXPECT_EQ(UISkillModel::box(1).icon, "pic/skill/201_angry.png");
    bind(2, 202, 1); // no description: the icon stays
    // Box 2 was bound after init, so it has to be drawn at level 1 first; only then does an
    // unchanged icon prove anything.
    UISkillModel::updateAllSkill();
    NetClient.m_netSkill[202].mLevel = 11;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SKILL_LEVEL_UP, {{"skill_type", 202}}));
    EXPECT_EQ(UISkillModel::box(2).icon, "pic/skill/202.png");
}

// ---------------------------------------------------------------- right-bottom part

using RightBottom = RightBottomFixture;

// The percentage is cut to a whole number and held at 100: 99 of 10000 is 0.99 % and reads as
// dead, 100 of 10000 is 1 %. A maximum of zero or less also reads as dead, which avoids the
// division. INT64_MAX checks that multiplying by 100 does not overflow.
TEST_F(RightBottom, HpTextsReadWholePercentsAndDeadBelowOne) {
    const std::tuple<int64_t, int64_t, std::string> cases[] = {
        {99, 10000, "陣亡"}, {100, 10000, "1%"}, {0, 100, "陣亡"},   {50, 0, "陣亡"},       {50, -3, "陣亡"},
        {-5, 100, "陣亡"},   {100, 100, "100%"}, {500, 100, "100%"}, {INT64_MAX, 1, "100%"}};
    for (const auto& [hp, maxHp, shown] : cases)
        EXPECT_EQ(UIRightBottom::hpText(hp, maxHp), shown) << hp << "/" << maxHp;
    // Only minutes and seconds are shown: 3725 s is 1 h 2 min 5 s and reads 02:05. Zero and below
    // read as ready. INT64_MAX leaves 1807 s after whole hours, hence 30:07.
    EXPECT_EQ(UIRightBottom::bossCountText(3725), "02:05 后刷新");
    EXPECT_EQ(UIRightBottom::bossCountText(0), "可击杀");
    EXPECT_EQ(UIRightBottom::bossCountText(-40), "可击杀");
    EXPECT_EQ(UIRightBottom::bossCountText(INT64_MAX), "30:07 后刷新") << "no overflow";
}

// Refreshing costs a search for targets, so update does nothing until targetBtn has opened the
// list. Five players are offered for four rows, and the fifth is left out.
TEST_F(RightBottom, ThePlayersListFillsFourRowsOnlyWhileShownAndATapAttacks) {
    UIRightBottom::init_ui(root);
    EXPECT_EQ(lastScript(), (std::pair<std::string, json>{"gui.PanelBoss.onPanelData", {{"actionid", "reqBind"}}}));
    EXPECT_EQ(UINewsManager::state().list.lock(), w(root, "tipsList")) << "the pending-notice icons are hosted";
    candidates[Const::GHOST_PLAYER] = {candidate(1, "甲", 50), candidate(2, "乙", 0), candidate(3, "丙"),
                                       candidate(4, "丁"), candidate(5, "戊")};
    UIRightBottom::update();
    EXPECT_TRUE(aimCalls.empty()) << "hidden list: not refreshed";
    tap(w(root, "targetBtn"));
    UIRightBottom::update();
    ASSERT_EQ(aimCalls.size(), 1u);
    auto box = w(root, "monBox");
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(w(box, "item" + std::to_string(i))->isVisible()) << i;
    EXPECT_EQ(text(w(box, "item1"), "lbl_name"), "甲");
    EXPECT_EQ(text(w(box, "item1"), "lbl_hp"), "50%");
    EXPECT_EQ(text(w(box, "item2"), "lbl_hp"), "陣亡");
    // Row 3 stands for the third candidate, so id 3 is selected and then attacked once. The orange
    // button marks the row last tapped; tapping another row must turn the old one red again.
    tap(w<host::Widget>(w(box, "item3"), "atkbg"));
    EXPECT_EQ(selected, std::vector<int64_t>{3});
    EXPECT_EQ(attacksWith(std::nullopt), 1u);
    EXPECT_EQ(w<host::Button>(w(box, "item3"), "atkbg")->getNormalTexture(), "common_atk_orange");
    tap(w<host::Widget>(w(box, "item1"), "atkbg"));
    EXPECT_EQ(w<host::Button>(w(box, "item3"), "atkbg")->getNormalTexture(), "common_atk_red");
    // Rows keep their widgets between refreshes, so an empty result has to hide them or the former
    // targets would still be shown.
    candidates[Const::GHOST_PLAYER].clear();
    UIRightBottom::update();
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(w(box, "item" + std::to_string(i))->isVisible()) << i;
    EXPECT_FALSE(w(root, "npcBox")->isVisible());
}

// The push lists the later boss first, and the rows must come out by upTime: 0 before 3725.
TEST_F(RightBottom, TheBossTipSortsByUpTimeAndCountsDown) {
    UIRightBottom::init_ui(root);
    push("weiZhiAnDian", json::array({{{"index", 2}, {"bossName", "魔王"}, {"upTime", 3725}},
                                      {{"index", 1}, {"bossName", "骷髅"}, {"upTime", 0}}}));
    auto tip = w(root, "anDianTip");
    auto list = w<UITableView>(tip, "listBoss");
    frames(1);
    auto first = list->getModelByIndex(1), second = list->getModelByIndex(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(text(first, "bossName"), "骷髅");
    EXPECT_EQ(text(first, "bossCount"), "可击杀");
    EXPECT_EQ(text(second, "bossCount"), "02:05 后刷新");
    // The clock counts elapsed seconds once for the whole list, and a row shows its upTime less
    // that count: 3725 - 30 = 3695 s, or 01:35 past the hour.
    seconds(30);
    EXPECT_EQ(UIRightBottom::view().bossSeconds, 30);
    EXPECT_EQ(text(list->getModelByIndex(2), "bossCount"), "01:35 后刷新");
    tap(list->getModelByIndex(2));
    EXPECT_EQ(lastScript(), (std::pair<std::string, json>{"mon.bossRefresh.onPanelData",
                                                          {{"actionid", "reqGotoTarget"}, {"index", 2}}}));
    EXPECT_TRUE(list->getModelByIndex(2)->findByName("imgSelect")->isVisible());
    push("hideWeiZhiAnDian", std::string("{}"));
    EXPECT_FALSE(tip->isVisible());
}

// Bodies come from the server as text, so anything may arrive. Text that does not parse, an
// object, a bare string, an empty array and an array without objects all give zero bosses.
TEST_F(RightBottom, MalformedBossListsShowTheEmptyFormOrDefaults) {
    UIRightBottom::init_ui(root);
    const std::string bodies[] = {"not json", R"({"x":1})", R"([1,"a",null])", "[]", R"("text")"};
    for (const auto& b : bodies) {
        push("weiZhiAnDian", b);
        EXPECT_EQ(UIRightBottom::view().bosses, 0u) << b;
    }
    // Objects count as bosses even when fields are missing or of the wrong type. The last upTime
    // is the smallest int64, from which subtracting the elapsed seconds would overflow.
    push("weiZhiAnDian",
         std::string(R"([{"upTime":-5},{"upTime":"abc","bossName":7},{"upTime":-9223372036854775808}])"));
    EXPECT_EQ(UIRightBottom::view().bosses, 3u);
    seconds(2); // counting on past the most negative time
    frames(1);
    auto list = w<UITableView>(w(root, "anDianTip"), "listBoss");
    EXPECT_EQ(text(list->getModelByIndex(1), "bossCount"), "可击杀");
    EXPECT_EQ(text(list->getModelByIndex(2), "bossCount"), "可击杀");
    const size_t sent = sentCount();
    tap(list->getModelByIndex(1));
    EXPECT_EQ(sentCount(), sent) << "no index: no request";
    push("showhongbao", std::string("not json"));
    EXPECT_FALSE(root->findByName("btnhongbao"));
}

TEST_F(RightBottom, ASecondSwapWithinTheAnimationIsIgnored) {
    UIRightBottom::init_ui(root);
    auto change = w(root, "changeBtn");
    tap(change);
    EXPECT_FALSE(UIRightBottom::view().wheelShown);
    EXPECT_TRUE(UIRightBottom::view().swapping);
    seconds(0.1);
    tap(change);
    EXPECT_FALSE(UIRightBottom::view().wheelShown);
    EXPECT_EQ(named(Notify::EVENT_UPDATE_MENUDICT).size(), 1u);
    EXPECT_EQ(named(Notify::EVENT_UPDATE_MENUDICT)[0].get<std::string>("mName"), "btn_right_bottom");
    // Now 0.35 s after the first tap: the move is over, the wheel stands at 600 and the other
    // block at -100.
    seconds(0.25);
    EXPECT_FALSE(UIRightBottom::view().swapping);
    EXPECT_FLOAT_EQ(w(root, "skill_touch")->getPosition().x, 600);
    EXPECT_FLOAT_EQ(w(root, "moreBtnPanel")->getPosition().x, -100);
    EXPECT_FALSE(w(root, "skill_touch")->isVisible()) << "a faded-out block takes no touches";
    EXPECT_TRUE(w(root, "moreBtnPanel")->isVisible());
    // The swap back is accepted because the first has ended; it must return the wheel to exactly
    // 0.
    tap(change);
    seconds(0.4);
    EXPECT_TRUE(UIRightBottom::view().wheelShown);
    EXPECT_FLOAT_EQ(w(root, "skill_touch")->getPosition().x, 0);
    EXPECT_TRUE(w(root, "skill_touch")->isVisible());
    EXPECT_FALSE(w(root, "moreBtnPanel")->isVisible());
    EXPECT_EQ(named(Notify::EVENT_UPDATE_MENUDICT).size(), 1u) << "only swapping away from the wheel";
}

TEST_F(RightBottom, TheButtonsOpenTheirPanelsAndQuitAsksFirst) {
    UIRightBottom::init_ui(root);
    // Button names are no guide to the panel they open, and several share one, so this table is
    // the reference for the mapping.
    const std::pair<const char*, const char*> cases[] = {
        {"panaceaBtn", "main_puzzle"},        {"friendBtn", "extend_Contact"},
        {"payBtn", "main_consign"},           {"rankBtn", "extend_Ranking"},
        {"equipBtn", "main_convert"},         {"composeBtn", "main_consign"},
        {"officalBtn", "main_official"},      {"dressBtn", "extend_GuildNew"},
        {"stoveBtn", "menu_setting"},         {"shieldBtn", "extend_Impersonative"},
        {"emailBtn", "extend_Contact"},       {"settingBtn", "menu_setting"},
        {"cuttingBtn", "extend_Contact"},     {"flyBtn", "btn_main_wing"},
        {"guildBtn", "extend_GuildNew"},      {"skillBtn", "main_skill"},
        {"btn_main_bag", "menu_bag"},         {"imageFigthState333", "menu_bag"},
        {"main_youjian", "extend_Avatarnew"}, {"recharge", "extend_Recharge"},
        {"main_shezhi", "extend_Cruise"},     {"RBPart_zbskill", "panel_quickset"},
        {"hecheng", "Panel_Compound"}};
    // Swaps moreBtnPanel into view and lets the animation finish before its buttons are tapped.
    tap(w(root, "changeBtn"));
    seconds(0.4);
    for (const auto& [button, panel] : cases) {
        tap(w(root, button));
        ASSERT_FALSE(named(Notify::EVENT_OPEN_PANEL).empty()) << button;
        // Events pile up over the loop, so the newest one is compared.
        EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).back().get<std::string>("str"), panel) << button;
    }
    // This one opens no panel. It asks for confirmation and hands over the quit action as a
    // callback, which is only checked for presence here and never run.
    tap(w(root, "forgeBtn"));
    auto ask = named(Notify::EVENT_SHOW_TIPS);
    ASSERT_EQ(ask.size(), 1u);
    EXPECT_EQ(ask[0].get<std::string>("str"), "confirm");
    EXPECT_EQ(ask[0].get<std::string>("lblConfirm"), "确认要退出游戏嘛！");
    EXPECT_TRUE(ask[0].ref<std::function<void()>>("confirmCallBack"));
}

// Both widgets travel 124 px: the bag from 62 to -62, the bar from 12 to -112. Asking twice for
// the simplified mode must not add a second 124 px, so the moves have to stop at fixed marks.
TEST_F(RightBottom, TheHudModeMovesTheBagAndTheBarNoFurtherThanTheirMarks) {
    UIRightBottom::init_ui(root);
    for (int i = 0; i < 2; ++i) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SWITCH_UI_MODE, {{"mode", Const::UI_SIMPLIFIED}}));
        seconds(0.3);
    }
    seconds(0.5);
    EXPECT_FLOAT_EQ(w(root, "btn_main_bag")->getPosition().y, -62);
    EXPECT_FLOAT_EQ(w(root, "box_basic_func")->getPosition().y, -112);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SWITCH_UI_MODE, {{"mode", Const::UI_COMPLETE}}));
    seconds(0.6);
    EXPECT_FLOAT_EQ(w(root, "btn_main_bag")->getPosition().y, 62);
    EXPECT_FLOAT_EQ(w(root, "box_basic_func")->getPosition().y, 12);
}

// Only the start of a fight sends the run pace; the stop just changes the button texture.
TEST_F(RightBottom, FightStartsSendTheRunPaceAndTheRedPacketOpensWithThePushText) {
    UIRightBottom::init_ui(root);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_QUICKBUTTON_STATE, {{"key", "fight"}, {"state", "start"}}));
    EXPECT_EQ(lastScript(), (std::pair<std::string, json>{"player.change_speed_run", json::object()}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_QUICKBUTTON_STATE, {{"key", "fight"}, {"state", "stop"}}));
    EXPECT_EQ(w<host::Button>(root, "imageFigthState")->getNormalTexture(), "RBPart_zhandou");
    EXPECT_FALSE(w(root, "mountBtn")->isVisible()) << "no mount item";
    // The keys are out of alphabetical order on purpose of the check below: nlohmann::json sorts
    // them when it writes, so an exact match shows that the pushed text itself is sent back, not a
    // rebuilt copy.
    const std::string packet = R"({"visible":true,"id":9,"note":"x"})";
    push("showhongbao", packet);
    auto button = w<host::Button>(root, "btnhongbao");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    tap(button);
    // Touch is switched off at the tap, before the animation, so a second tap cannot open the same
    // packet again. The request leaves only when the animation is over.
    EXPECT_FALSE(button->isTouchEnabled());
    seconds(0.6);
    EXPECT_EQ(lastScript().first, "npc.hongbao.openHongBao");
    EXPECT_EQ(lastSent().b, packet);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(root->findByName("animSprite"));
}

// ---------------------------------------------------------------- function bar

struct FunctionBar : RightBottomFixture {
    // Only the function bar is initialised, not the whole right-bottom part, so its fold timer and
    // events are seen alone.
    FunctionBar() {
        UIBasicFunc::init(w(root, "box_basic_func"));
        toggle = w(root, "btn_control_func");
    }
    // An empty result means no event was sent, which is not the same as a chat hidden by one.
    std::optional<bool> lastChatVisible() {
        auto e = named(Notify::EVENT_CHAT_VISIBLE);
        return e.empty() ? std::nullopt : std::optional<bool>(e.back().get<bool>("visible"));
    }
    host::WidgetPtr toggle;
};

// The times sit 0.1 s either side of the limit: 4.9 s is still unfolded, 5.1 s is folded. The chat
// hides while the bar is open and returns with the fold.
TEST_F(FunctionBar, AnUnfoldedBarFoldsAfterFiveSecondsOrFiveAfterTheLastSubMenuTap) {
    EXPECT_FALSE(UIBasicFunc::showProps());
    EXPECT_FALSE(w(root, "btn_main_skill")->isVisible());
    tap(toggle);
    EXPECT_TRUE(UIBasicFunc::showProps());
    EXPECT_EQ(lastChatVisible(), false);
    seconds(4.9);
    EXPECT_TRUE(UIBasicFunc::showProps());
    seconds(0.2);
    EXPECT_FALSE(UIBasicFunc::showProps());
    EXPECT_EQ(lastChatVisible(), true);
    tap(toggle);
    seconds(4);
    // Tapped at 4 s, this starts the five seconds again, so the bar folds between 8.9 s and 9.1 s
    // after it was opened.
    tap(w(root, "btn_main_equip"));
    seconds(4.9);
    EXPECT_TRUE(UIBasicFunc::showProps()) << "8.9 s after the unfolding";
    seconds(0.2);
    EXPECT_FALSE(UIBasicFunc::showProps());
    // A bar button that opens a screen leaves the timer as it is; folding by hand cancels it.
    tap(toggle);
    seconds(3);
    tap(w(root, "btn_main_skill"));
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).back().get<std::string>("str"), "main_skill");
    // 3 s + 2.1 s is 5.1 s from the unfolding, so the bar is folded; had the skill button
    // restarted the timer, it would still be open.
    seconds(2.1);
    EXPECT_FALSE(UIBasicFunc::showProps());
}

// Repeated taps on one button toggle its menu, and the menu update goes out once although the menu
// appears twice. Another button switches the open menu directly and sends an update under its own
// name.
TEST_F(FunctionBar, SubMenusShowHideAndShowWithOneMenuUpdate) {
    tap(toggle);
    auto equip = w(root, "btn_main_equip");
    for (bool shown : {true, false, true}) {
        tap(equip);
        EXPECT_EQ(UIBasicFunc::subMenuVisible(), shown);
    }
    ASSERT_EQ(named(Notify::EVENT_UPDATE_MENUDICT).size(), 1u);
    EXPECT_EQ(named(Notify::EVENT_UPDATE_MENUDICT)[0].get<std::string>("mName"), "btn_main_equip");
    auto bg = w(root, "img_sub_menu_bg");
    // The background grows in steps of 93 px: 379 is 4 * 93 + 7, and the social menu's 472 is 5 *
    // 93 + 7.
    EXPECT_FLOAT_EQ(bg->getContentSize().width, 379);
    tap(w(root, "btn_main_social"));
    EXPECT_EQ(UIBasicFunc::subMenuType(), "social");
    EXPECT_FLOAT_EQ(bg->getContentSize().width, 472);
    EXPECT_FLOAT_EQ(w(root, "box_sub_menu")->getPosition().x, w(root, "btn_main_social")->getPosition().x);
    EXPECT_EQ(named(Notify::EVENT_UPDATE_MENUDICT).back().get<std::string>("mName"), "btn_main_social");
    auto guild = w(bg, "btn_main_guild");
    // Works out to 236, three steps of 93 px into the background less the fixed offsets.
    EXPECT_FLOAT_EQ(guild->getPosition().x, 5 + 3 * 93 - 3 - 45);
    tap(guild);
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).back().get<std::string>("str"), "extend_GuildNew");
}

// The limit is 25: with 24 mails nothing changes, with 25 the full mark is added to the button and
// the red dot gives way to it. The check runs on the event, not when the mail list changes.
TEST_F(FunctionBar, TwentyFiveMailsMarkTheMailButtonAndHideItsDot) {
    NetClient.mails.resize(24);
    tap(toggle);
    tap(w(root, "btn_main_social"));
    auto mail = w(root, "btn_main_mail");
    auto dot = host::ImageView::create();
    dot->setName("redPoint");
    mail->addChild(dot);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHECK_MAIL_FULL));
    EXPECT_FALSE(mail->getChildByName("img_mail_full"));
    EXPECT_TRUE(dot->isVisible());
    NetClient.mails.resize(25);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CHECK_MAIL_FULL));
    ASSERT_TRUE(mail->getChildByName("img_mail_full"));
    EXPECT_TRUE(mail->getChildByName("img_mail_full")->isVisible());
    EXPECT_FALSE(dot->isVisible());
}

// ---------------------------------------------------------------- better-item sweep

struct BetterItemSweep : RightBottomFixture {
    // Registers a glove the client can look up by id, and takes the wall time as zero point for
    // the records, whose age the sweep measures on the same clock.
    BetterItemSweep() {
        UIBottomTipManager::init(root);
        ItemCfg glove;
        glove.Id = 30001;
        glove.SubType = Const::EQUIP_TYPE_GLOVE;
        ItemConfig.LoadConfig(glove);
        start = host::Clock::wallSeconds();
    }
    // Builds the item message and passes it through ParseMsg, so the bag is filled the way a
    // server message fills it.
    void bagItem(int pos, int type) {
        core::ByteArray m;
        m.writeUShort(NetProtocol::cNotifyItemChange);
        nettest::writeNetItem(m, pos, type, 1, NetItem::kSilent);
        NetClient.ParseMsg(m);
    }
    // One full round of counted calls. It triggers a sweep only if the counter starts at zero and
    // the list is not empty.
    void sweep() {
        for (int i = 0; i < UIBottomTipManager::kSweepEvery; ++i)
            UIBottomTipManager::update();
    }
    // The last argument is seconds after the start of the test, so a record's age is the advanced
    // time less that number.
    json record(int pos, int type, int64_t at) { return {{"itempos", pos}, {"typeid", type}, {"time", start + at}}; }
    int64_t start = 0;
};

// After 13 s the records are 13, 9 and 1 s old, so only the first is due and its glove is put on.
// The string and the number are no records and are thrown out by the same sweep.
TEST_F(BetterItemSweep, OnlyRecordsOlderThanTenSecondsAreDressedOrDropped) {
    bagItem(5, 30001);
    auto& list = NetClient.tipsMsg["tip_equip"];
    list = {record(5, 30001, 0), record(6, 30001, 4), record(7, 30001, 12), json("tip_equip"), json(17)};
    host::Clock::advance(13);
    for (int i = 0; i < UIBottomTipManager::kSweepEvery - 1; ++i)
        UIBottomTipManager::update();
    EXPECT_EQ(NetClient.tipsMsg["tip_equip"].size(), 5u) << "nine counted calls: no sweep yet";
    UIBottomTipManager::update();
    EXPECT_EQ(NetClient.tipsMsg["tip_equip"], (std::vector<json>{record(6, 30001, 4), record(7, 30001, 12)}));
    EXPECT_EQ(lastId(), NetProtocol::cReqBagUseItem);
    EXPECT_EQ(alerts("自动为您穿戴更好装备！"), 1u);
    // Nothing better left: the old ones are only dropped.
    host::Clock::advance(8);
    // 21 s in, record 6 is 17 s old and record 7 only 9. No item was ever put at position 6, so
    // its record goes without a request to wear it or a second alert.
    sweep();
    EXPECT_EQ(NetClient.tipsMsg["tip_equip"], std::vector<json>{record(7, 30001, 12)});
    EXPECT_EQ(alerts("自动为您穿戴更好装备！"), 1u);
    // An empty list counts nothing.
    NetClient.tipsMsg["tip_equip"].clear();
    UIBottomTipManager::update();
    EXPECT_EQ(UIBottomTipManager::updateIndex(), 0);
}

// A record is matched by position and old type together. Both records share position 5, so the
// first event may remove only the one of type 30001.
TEST_F(BetterItemSweep, AnItemLeavingItsPositionDropsItsRecordAndTheMark) {
    auto mark = host::Widget::create();
    mark->setName("tip_equip");
    root->addChild(mark);
    NetClient.tipsMsg["tip_equip"] = {record(5, 30001, 0), record(5, 40000, 0)};
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", 5}, {"oldType", 30001}}));
    EXPECT_EQ(NetClient.tipsMsg["tip_equip"], std::vector<json>{record(5, 40000, 0)});
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", 5}, {"oldType", 40000}}));
    EXPECT_TRUE(NetClient.tipsMsg["tip_equip"].empty());
    // The mark goes once the last record has left the list; the short wait gives the removal time
    // to take effect.
    seconds(0.2);
    EXPECT_FALSE(root->findByName("tip_equip"));
}

} // namespace hud_right_bottom_test

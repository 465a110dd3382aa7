/*
 * Drives the game world inside the process: tests add ghosts to a 40 by 30 map through
 * NativeNetClient, advance time with update, and check the outcome in GhostManager, the main
 * avatar and the functions called by name. NativeNetClient keeps the ghosts and their attributes,
 * GhostManager keeps the drawn actor of the same id, and ScriptEvents carries calls out to
 * registered functions. These are singletons shared by all the tests here, so the fixture resets
 * the state before and after each one.
 */
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace world_test {

using namespace core;

// Takes the place of script functions and keeps their calls in order of arrival, with the
// arguments. The registered function captures this, so a Recorder must stay at its address and
// outlive the last call to its names.
struct Recorder {
    std::vector<std::pair<std::string, Args>> calls;
    // The result is captured by value and returned from every call, so a fixed answer such as true
    // can steer the code that asks. Without one the caller gets a default Value.
    void record(const std::string& name, Value result = {}) {
        ScriptEvents::getInstance().registerFunction(name, [this, name, result](const Args& a) {
            calls.emplace_back(name, a);
            return result;
        });
    }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (auto& c : calls)
            n.push_back(c.first);
        return n;
    }
    int count(const std::string& name) const {
        int k = 0;
        for (auto& c : calls)
            k += c.first == name;
        return k;
    }
};

class World : public ::testing::Test {
protected:
    // The reset has to come before enterMap, so that the map is entered from a fresh state. Tests
    // use map to block tiles and to turn tiles into points.
    void SetUp() override {
        resetAll();
        map = NativeNetClient::getInstance().enterMap("m1", 40, 30);
    }
    void TearDown() override { resetAll(); }
    // A frame is 1/60 s unless told otherwise, so frames(60) is about one second of game time.
    void frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i)
            update(dt);
    }
    std::shared_ptr<GameMap> map;
    NativeNetClient& nc = NativeNetClient::getInstance();
    GhostManager& gm = GhostManager::getInstance();
    ScriptEvents& se = ScriptEvents::getInstance();
};

TEST_F(World, GhostAttributesByIndexAndOutOfRangeIsHarmless) {
    auto g = nc.addGhost(7, GHOST_MONSTER, 3, 4, "wolf");
    ASSERT_TRUE(g);
    EXPECT_EQ(toInt(g->NetAttr(attr::id)), 7);
    EXPECT_EQ(toInt(g->NetAttr(attr::type)), GHOST_MONSTER);
    EXPECT_EQ(toText(g->NetAttr(attr::name)), "wolf");
    // An attribute that was not set reads as nothing, which callers can tell from a real 0.
    EXPECT_TRUE(isNothing(g->NetAttr(attr::hp)));
    g->setNetValue(attr::hp, int64_t(500));
    g->setNetValue(attr::guild_name, std::string("G"));
    EXPECT_EQ(toInt(g->NetAttr(attr::hp)), 500);
    EXPECT_EQ(toText(g->NetAttr(attr::guild_name)), "G");
    // attr::count is the first index past the end, so the three values lie below, just past and
    // far past the range. The write is dropped and the read gives nothing.
    for (int bad : {-1, attr::count, 1000}) {
        g->setNetValue(bad, int64_t(1));
        EXPECT_TRUE(isNothing(g->NetAttr(bad)));
    }
    g->setNetValue(attr::id, int64_t(99)); // identity cannot change
    EXPECT_EQ(toInt(g->NetAttr(attr::id)), 7);
    auto pg = gm.getPixesGhostByID(7);
    ASSERT_TRUE(pg);
    EXPECT_EQ(toInt(pg->NetAttr(attr::hp)), 500); // the drawn actor shares the attributes
    pg->setPAttr(avatar::state, STATE_ATTACK);
    // Index 99 is out of range here as well, but PAttr then reads 0 and not nothing.
    pg->setPAttr(99, 5);
    EXPECT_EQ(pg->PAttr(avatar::state), STATE_ATTACK);
    EXPECT_EQ(pg->PAttr(99), 0);
    // Stamps are separate per key: key 3 starts at 0, and writing it leaves key 4 at 0.
    EXPECT_EQ(pg->getThrottleStamp(3), 0);
    pg->setThrottleStamp(3, 1234);
    EXPECT_EQ(pg->getThrottleStamp(3), 1234);
    EXPECT_EQ(pg->getThrottleStamp(4), 0);
}

TEST_F(World, LookupsNearbyAndInitClient) {
    Recorder r;
    r.record("meet");
    r.record("bye");
    // A call takes two steps: registerEvent ties the event to a function name, and the
    // registration made by record ties that name to code.
    se.registerEvent(SCRIPTEVENT_MAP_MEET, "meet");
    se.registerEvent(SCRIPTEVENT_MAP_BYE, "bye");
    // Adding a GHOST_THIS makes it the main ghost and creates the main avatar at once. The near
    // and nearest lookups below are made with it standing at (10, 10).
    nc.addGhost(1, GHOST_THIS, 10, 10, "me");
    nc.addGhost(2, GHOST_MONSTER, 12, 10, "near");
    nc.addGhost(3, GHOST_MONSTER, 39, 29, "far");
    nc.addGhost(4, GHOST_ITEM, 10, 11);
    nc.addGhost(5, GHOST_PLAYER, 10, 11, "bob");
    EXPECT_EQ(nc.getMainGhost()->getID(), 1);
    EXPECT_TRUE(gm.getMainAvatar());
    // Ghost 3 at (39, 29) is 29 columns and 19 rows away from the main ghost, so only ghost 2, two
    // columns away, counts as near.
    EXPECT_EQ(nc.getNearGhost(GHOST_MONSTER), (std::vector<int64_t>{2}));
    EXPECT_EQ(nc.findGhostByName("bob")->getID(), 5);
    // Ghost 3 does carry this name, yet the call without a kind does not return the monster, while
    // it did find the player.
    EXPECT_EQ(nc.findGhostByName("far"), nullptr);
    // The kind 0 filters nothing out: both the item and the player on this tile are returned.
    EXPECT_EQ(nc.getGhostsAtPos(0, 10, 11), (std::vector<int64_t>{4, 5}));
    EXPECT_EQ(nc.getNearestItem(0)->getID(), 4);
    EXPECT_TRUE(gm.getPixesGhostByID(4));
    EXPECT_FALSE(gm.getPixesAvatarByID(4)); // an item has no figure
    // One call per added ghost, with the main ghost and the item counted too.
    EXPECT_EQ(r.count("meet"), 5);
    nc.removeGhost(2);
    EXPECT_EQ(r.count("bye"), 1);
    EXPECT_FALSE(nc.getGhostByID(2));
    EXPECT_FALSE(gm.getPixesGhostByID(2));
    // Clears both sides together: the client's map and ghosts, and the manager's main avatar.
    nc.initClient();
    EXPECT_FALSE(nc.getMap());
    EXPECT_FALSE(nc.getMainGhost());
    EXPECT_FALSE(gm.getMainAvatar());
    EXPECT_EQ(nc.ghostCount(), 0u);
    nc.setNetMsgListen(0x7012, true);
    EXPECT_TRUE(nc.isNetMsgListen(0x7012));
    nc.setNetMsgListen(0x7012, false);
    EXPECT_FALSE(nc.isNetMsgListen(0x7012));
}

TEST_F(World, VisitByKindCallsTheNamedFunctionPerGhost) {
    Recorder r;
    r.record("handleMonsterVisible");
    nc.addGhost(2, GHOST_MONSTER, 1, 1);
    nc.addGhost(3, GHOST_NPC, 2, 2);
    nc.addGhost(4, GHOST_MONSTER, 3, 3);
    gm.visitGhosts(GHOST_MONSTER, "handleMonsterVisible");
    ASSERT_EQ(r.calls.size(), 2u);
    // Argument 0 is the kind that was asked for and argument 1 the drawn actor. The NPC with id 3
    // is passed over, which leaves ids 2 and 4 in that order.
    EXPECT_EQ(toInt(r.calls[0].second[0]), GHOST_MONSTER);
    EXPECT_EQ(toObject<PixesGhost>(r.calls[0].second[1])->getID(), 2);
    EXPECT_EQ(toObject<PixesGhost>(r.calls[1].second[1])->getID(), 4);
    // A missing function is no crash, and a throwing one is contained.
    gm.visitGhosts(GHOST_MONSTER, "no_such_function");
    se.registerFunction("boom", [](const Args&) -> Value { throw std::runtime_error("x"); });
    gm.visitGhosts(GHOST_MONSTER, "boom");
}

TEST_F(World, NamePlatesAreDecoratedByName) {
    Recorder r;
    // The functions must be registered before the ghosts are added, because addGhost itself
    // triggers the decorating calls; no frame runs before the counts are checked.
    for (const char* n : {fn::show_player_title, fn::updateNameColor, fn::show_monster_title, fn::show_monster_name,
                          fn::set_item_sprite, fn::show_npc_flags})
        r.record(n);
    nc.addGhost(5, GHOST_PLAYER, 1, 1, "p");
    auto item = nc.addGhost(6, GHOST_ITEM, 2, 2);
    nc.addGhost(7, GHOST_MONSTER, 3, 3, "m");
    EXPECT_EQ(r.count(fn::show_player_title), 1);
    EXPECT_EQ(r.count(fn::updateNameColor), 1);
    EXPECT_EQ(r.count(fn::set_item_sprite), 1);
    EXPECT_EQ(r.count(fn::show_monster_title), 1);
    // The player was added first, so the first recorded call is about its plate. The node travels
    // as argument 1 and already has its labels when the function gets it.
    auto plate = toNode(r.calls[0].second[1]);
    ASSERT_TRUE(plate);
    EXPECT_TRUE(plate->getChildByName("mNameLabel"));
    EXPECT_TRUE(plate->getChildByName("mGuildLabel"));
    auto drop = gm.getPixesGhostByID(6)->getSprite();
    EXPECT_TRUE(drop->getChildByName("icon"));
    EXPECT_TRUE(drop->getChildByName("name"));
}

TEST_F(World, HitTestPicksTheTopMostAndSelectionCallsBack) {
    // Two monsters overlapping: the one on the lower row is drawn on top.
    nc.addGhost(2, GHOST_MONSTER, 5, 5);
    nc.addGhost(3, GHOST_MONSTER, 5, 6);
    nc.addGhost(4, GHOST_NPC, 20, 20);
    host::Vec2 p = map->tileCenter(5, 5); // covered by both figures (they are taller than a tile)
    EXPECT_EQ(gm.hitTest(GHOST_MONSTER, p), 3);
    // Lists every figure under the point from top to bottom, so its first entry agrees with
    // hitTest.
    EXPECT_EQ(gm.hitTestAll(p), (std::vector<int64_t>{3, 2}));
    // 0 means no hit: the point lies on monsters only, and the NPC is far off at (20, 20).
    EXPECT_EQ(gm.hitTest(GHOST_NPC, p), 0);
    EXPECT_EQ(gm.hitTest(GHOST_NPC, map->tileCenter(20, 20)), 4);
    // A hidden figure cannot be hit, so the touch falls through from 3 to 2. Ghost 3 stays hidden
    // for the rest of the test.
    gm.getPixesGhostByID(3)->setHideFigure(true);
    EXPECT_EQ(gm.hitTest(GHOST_MONSTER, p), 2);
    gm.setHideMonsters(true);
    EXPECT_EQ(gm.hitTest(GHOST_MONSTER, p), 0);
    gm.setHideMonsters(false);
    // Shape-accurate touch through the two by-name questions.
    Recorder r;
    // A true from check_touch_pos makes the hit test go on to handleTouchPixels, whose false
    // rejects the figure. It is asked once because ghost 3 is still hidden, leaving ghost 2 as the
    // only candidate.
    r.record(fn::check_touch_pos, true);
    r.record(fn::handleTouchPixels, false);
    EXPECT_EQ(gm.hitTest(GHOST_MONSTER, p), 0);
    EXPECT_EQ(r.count(fn::handleTouchPixels), 1);
    se.unregisterFunction(fn::check_touch_pos);

    Recorder sel;
    sel.record("select_some_one");
    se.registerEvent(SCRIPTEVENT_SELECT_SOME_ONE, "select_some_one");
    // Each change first releases the old ghost with flag 0, then announces the new one with flag
    // 1. Selecting 2, 4 and 0 thus gives (1, 2), (0, 2), (1, 4), (0, 4): the first has nothing to
    // release, and 0 announces nobody.
    gm.selectGhost(2);
    gm.selectGhost(4);
    gm.selectGhost(0);
    ASSERT_EQ(sel.calls.size(), 4u);
    auto flagAndId = [&](size_t i) {
        return std::make_pair(toInt(sel.calls[i].second[0]), toObject<PixesGhost>(sel.calls[i].second[1])->getID());
    };
    EXPECT_EQ(flagAndId(0), std::make_pair(int64_t(1), int64_t(2)));
    EXPECT_EQ(flagAndId(1), std::make_pair(int64_t(0), int64_t(2)));
    EXPECT_EQ(flagAndId(2), std::make_pair(int64_t(1), int64_t(4)));
    EXPECT_EQ(flagAndId(3), std::make_pair(int64_t(0), int64_t(4)));
    EXPECT_EQ(gm.getSelectedID(), 0);
}

TEST_F(World, HideSwitchesAndEffects) {
    auto me = nc.addGhost(1, GHOST_THIS, 1, 1);
    me->setNetValue(attr::guild_name, std::string("G"));
    auto mate = nc.addGhost(2, GHOST_PLAYER, 2, 2);
    mate->setNetValue(attr::guild_name, std::string("G"));
    auto other = nc.addGhost(3, GHOST_PLAYER, 3, 3);
    // Guild mates are found by comparing with the main ghost's guild name: ghost 2 shares "G" and
    // is hidden, ghost 3 has no guild and stays visible.
    gm.setHideGuildPlayers(true);
    EXPECT_FALSE(gm.getPixesGhostByID(2)->getDressSprite(0)->isVisible());
    EXPECT_TRUE(gm.getPixesGhostByID(3)->getDressSprite(0)->isVisible());
    gm.setHideWings(true);
    // Dress sprite 2 follows the wings switch, even on a player whose sprite 0 is still shown.
    EXPECT_FALSE(gm.getPixesGhostByID(3)->getDressSprite(2)->isVisible());
    auto pg = gm.getPixesGhostByID(3);
    pg->addEffect("selected", 9, 1140007, -10, {33, -22});
    EXPECT_TRUE(pg->hasEffect("selected"));
    gm.setHideEffects(true);
    // Hiding keeps the effect's node attached and merely invisible; removeEffect below is what
    // detaches it.
    EXPECT_FALSE(pg->getSprite()->getChildByName("selected")->isVisible());
    pg->removeEffect("selected");
    // Removing a name that was not added does nothing.
    pg->removeEffect("missing");
    EXPECT_FALSE(pg->getSprite()->getChildByName("selected"));
    frames(2); // the effect's pending animation load finds its node gone
}

TEST_F(World, LeavingTheMapDropsEveryActorsNamedEffects) {
    nc.addGhost(1, GHOST_THIS, 1, 1);
    nc.addGhost(3, GHOST_MONSTER, 3, 3);
    auto me = gm.getPixesGhostByID(1);
    auto mon = gm.getPixesGhostByID(3);
    me->addEffect("buff", 9, 1140007, 1, {0, 0});
    mon->addEffect("selected", 9, 1140008, -10, {33, -22});
    mon->addEffect("halo", 9, 1140009, -10, {0, 0});
    // Must clear the main avatar and the other actors alike, and detach the effect nodes as well
    // as forget their names.
    clearMapLeave();
    EXPECT_FALSE(me->hasEffect("buff"));
    EXPECT_FALSE(mon->hasEffect("selected") || mon->hasEffect("halo"));
    EXPECT_FALSE(mon->getSprite()->getChildByName("halo"));
    // The actors themselves stay.
    EXPECT_TRUE(gm.getPixesGhostByID(3));
    frames(2);
}

TEST_F(World, MainAvatarAutoWalkRaisesTheEventsAndArrives) {
    Recorder r;
    for (const char* n : {"start", "end", "state", "step", "action_end", "action_start"})
        r.record(n);
    se.registerEvent(SCRIPTEVENT_AUTOMOVE_START, "start");
    se.registerEvent(SCRIPTEVENT_AUTOMOVE_END, "end");
    se.registerEvent(SCRIPTEVENT_MAINROLE_AUTOMOVE, "state");
    se.registerEvent(SCRIPTEVENT_WALK_UPDATE, "step");
    se.registerEvent(SCRIPTEVENT_MAINROLE_ACTIONEND, "action_end");
    se.registerEvent(SCRIPTEVENT_MAINROLE_ACTIONSTART, "action_start");
    // A wall in column 5 over rows 0 to 7 cuts the straight line from (2, 2) to (8, 2), so the
    // path has to go round through row 8 or lower.
    for (int y = 0; y < 8; ++y)
        map->setBlock(5, y, true);
    nc.addGhost(1, GHOST_THIS, 2, 2);
    auto av = gm.getMainAvatar();
    std::vector<Tile> sent;
    // Gets the target tile of each step, so sent becomes the walked path without the start tile.
    av->setStepSender([&](int x, int y, int, bool) { sent.push_back({x, y}); });
    ASSERT_TRUE(av->autoMoveTo(8, 2, 3));
    EXPECT_TRUE(av->isAutoMoving());
    // Both events are raised inside autoMoveTo, before any frame has run. The third argument of
    // that call, 3, comes back as argument 2 of the start event.
    ASSERT_EQ(r.names(), (std::vector<std::string>{"start", "state"}));
    EXPECT_EQ(toInt(r.calls[0].second[2]), 3);
    frames(60 * 10);
    EXPECT_FALSE(av->isAutoMoving());
    EXPECT_EQ(av->getTile(), (Tile{8, 2}));
    EXPECT_EQ(nc.getMainGhost()->getX(), 8);
    EXPECT_EQ(r.count("end"), 1);
    // Each step sent must match exactly one walk update and one action end, so none is lost or
    // doubled at the corners of the detour.
    EXPECT_EQ(r.count("step"), static_cast<int>(sent.size()));
    EXPECT_EQ(r.count("action_end"), static_cast<int>(sent.size()));
    for (Tile t : sent)
        EXPECT_FALSE(map->isBlock(t.x, t.y));
    EXPECT_EQ(sent.back(), (Tile{8, 2}));
    // The state event with 0 comes last, after the end event, so a listener sees the walk as
    // finished only when everything else has been reported.
    EXPECT_EQ(r.calls.back().first, "state");
    EXPECT_EQ(toInt(r.calls.back().second[0]), 0);
    // Unreachable target: refused, nothing starts.
    map->setBlock(20, 20, true);
    EXPECT_FALSE(av->autoMoveTo(20, 20));
    EXPECT_FALSE(av->isAutoMoving());
}

TEST_F(World, ClientCanTakeOverTheStepAndOneStepWalks) {
    Recorder r;
    // Answering 1 to the action start event tells the auto walk that the step was handled
    // elsewhere, so the avatar stays on its tile while the walk remains active.
    r.record("action_start", int64_t(1));
    se.registerEvent(SCRIPTEVENT_MAINROLE_ACTIONSTART, "action_start");
    nc.addGhost(1, GHOST_THIS, 2, 2);
    auto av = gm.getMainAvatar();
    ASSERT_TRUE(av->autoMoveTo(6, 2));
    frames(30);
    EXPECT_EQ(av->getTile(), (Tile{2, 2})); // every step was taken over
    EXPECT_GT(r.count("action_start"), 0);
    // Ends the walk that is still being taken over, so the single step below starts from rest.
    av->clearAutoMove();
    // The handler still answers 1, yet this step is walked. It goes one tile towards (6, 2) and
    // stops at (3, 2).
    EXPECT_TRUE(av->autoMoveOneStep(6, 2));
    EXPECT_FALSE(av->autoMoveOneStep(6, 2)); // already stepping
    frames(60);
    EXPECT_EQ(av->getTile(), (Tile{3, 2}));
    // Direction 4 is one row down: (3, 2) becomes (3, 3). Blocking (3, 4) below makes the same
    // call fail, and 9 is no direction at all.
    EXPECT_TRUE(av->walkDir(4));
    frames(60);
    EXPECT_EQ(av->getTile(), (Tile{3, 3}));
    map->setBlock(3, 4, true);
    EXPECT_FALSE(av->walkDir(4));
    EXPECT_FALSE(av->walkDir(9));
    Tile rt = av->getRandomTile();
    EXPECT_GT(rt.x, 0);
    EXPECT_FALSE(map->isBlock(rt.x, rt.y));
    nc.addGhost(9, GHOST_MONSTER, 10, 10);
    // The range of 1 applies to each axis, so around the monster at (10, 10) both x and y must lie
    // in 9 to 11. An unknown id gives an empty result.
    auto pos = av->getAttackPos(9, 1);
    ASSERT_TRUE(pos);
    EXPECT_LE(std::abs(pos->x - 10), 1);
    EXPECT_LE(std::abs(pos->y - 10), 1);
    EXPECT_FALSE(av->getAttackPos(12345));
    EXPECT_TRUE(av->actionUseSkill(100, 4, 3));
    EXPECT_EQ(av->getState(), STATE_ATTACK);
    // A second skill is refused while the first still holds the attack state; the avatar returns
    // to idle by itself as frames pass.
    EXPECT_FALSE(av->actionUseSkill(100, 4, 3));
    frames(60);
    EXPECT_EQ(av->getState(), STATE_IDLE);
}

TEST_F(World, TheManagersStepSenderReachesEveryNewMainAvatar) {
    struct Sent {
        int x, y, dir;
        bool run;
    };
    std::vector<Sent> sent;
    // Set before any main avatar exists, so the manager has to keep it and hand it on at creation.
    // It captures sent by reference and must not be called after this test ends.
    gm.setMainStepSender([&](int x, int y, int dir, bool run) { sent.push_back({x, y, dir, run}); });
    nc.addGhost(1, GHOST_THIS, 2, 2);
    auto av = gm.getMainAvatar();
    // At this pace the step is reported with run false. The second avatar keeps its default pace,
    // and its step is reported with run true.
    av->setPaceFactor(0.6f);
    ASSERT_TRUE(av->walkDir(2));
    frames(60);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].x, 3);
    EXPECT_EQ(sent[0].y, 2);
    EXPECT_EQ(sent[0].dir, 2);
    EXPECT_FALSE(sent[0].run);
    // The character comes again (a new map): the new avatar sends through the same sender.
    nc.addGhost(1, GHOST_THIS, 4, 4);
    auto again = gm.getMainAvatar();
    ASSERT_NE(again, av);
    ASSERT_TRUE(again->walkDir(4));
    // The step is sent as soon as walkDir starts it, with no frame in between.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].y, 5);
    EXPECT_TRUE(sent[1].run);
    // Clearing the sender also reaches the avatar that already exists: its next step still walks
    // but sends nothing.
    gm.setMainStepSender(nullptr);
    frames(60);
    EXPECT_TRUE(again->walkDir(4));
    EXPECT_EQ(sent.size(), 2u);
    gm.setMainStepSender({});
}

TEST_F(World, ReliveCountdownCallsByNameEverySecond) {
    Recorder r;
    r.record(fn::set_relive_time);
    auto label = host::Node::create();
    gm.startReliveCountdown(3, label);
    // Five seconds are more than the countdown needs: it calls with 3, 2, 1 and 0, and the spare
    // time shows that it stops after 0.
    frames(60 * 5);
    ASSERT_EQ(r.calls.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(toInt(r.calls[i].second[0]), 3 - i);
}

} // namespace world_test

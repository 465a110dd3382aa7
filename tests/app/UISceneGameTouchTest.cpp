// Touches on the game map over the native game scene with the real main role and sticks: tap
// priority, the armed tile skill, click markers, the nearby target list and its order, target
// cycling, the character's screen point, the statues' shapes, and on a loopback peer the requests
// that a drag of the walk stick and taps on a monster and an item send.
#include "MainRoleFixture.h"

#include "app/layers/LayerRocker.h"
#include "app/zuvek/base.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "app/zuvek/ui/UISceneGameModules.h"
#include "config.h"
#include "core/GameScene.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Sprite.h"
#include "host/TouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui_scene_game_touch_test {

using namespace mainroletest;
using host::Vec2;

// Fixture for the touch tests. The scene, its main role links and the build switches are globals
// that outlive a test, so SetUp and TearDown both put them back. A test calls enter() first and
// recordMainRole() after it when it only wants to see what a tap asks for.
class SceneTouch : public MainRoleCast {
protected:
    void SetUp() override {
        MainRoleCast::SetUp();
        host::FileUtils::getInstance().setSearchPaths({std::string(CLIENT_SOURCE_DIR)});
        // Only the sticks and the scene's own operations: the HUD parts are other tests' business.
        std::vector<std::pair<std::string, scenemodules::Module>> keep;
        // find() hands out a pointer, so the three modules are copied by value before clear()
        // empties the registry, and defined again afterwards. A name that is not registered is
        // skipped.
        for (const char* name : {"LayerRocker", "LayerRockerRunning", "UISceneGame"})
            if (const scenemodules::Module* m = scenemodules::find(name))
                keep.emplace_back(name, *m);
        scenemodules::clear();
        for (auto& [name, m] : keep)
            scenemodules::define(name, m);
        zuvekscenes::clear();
        // Starts false so that the check in enter() shows that entering the scene set it.
        MAIN_IS_IN_GAME = false;
        UISceneGame.loadModule();
        // The lambda looks up the running scene when it is called, so it can be installed here
        // although the scene is entered later by the test.
        touches().setRootProvider([] { return host::Director::getInstance().getRunningScene().get(); });
    }
    // Mostly undoes SetUp. The root provider goes before the director is reset, so the dispatcher
    // no longer asks for a running scene, and the base class comes last because SetUp called it
    // first.
    void TearDown() override {
        touches().setRootProvider({});
        host::Director::getInstance().reset();
        UISceneGame.unloadModule();
        // The callbacks from recordMainRole() capture this fixture object. They have to be dropped
        // here because UISceneGame lives on into the next test, which gets a new fixture.
        UISceneGame.mainRole = SceneMainRoleLinks{};
        LayerRocker::links = {};
        scenemodules::clear();
        zuvekscenes::clear();
        MAIN_IS_IN_GAME = false;
        buildSwitches = BuildSwitches{};
        MainRoleCast::TearDown();
    }
    // The character at (10, 10) and the game scene entered with its sticks.
    std::shared_ptr<core::MainAvatar> enter(bool runPace = false) {
        auto avatar = me(10, 10, 0);
        if (runPace)
            avatar->setPaceFactor(1);
        MainRole.updateAttr();
        scene = std::dynamic_pointer_cast<core::GameScene>(UISceneGameObject::enterGameScene());
        tick(2); // the build chain runs in the first action update
        EXPECT_TRUE(MAIN_IS_IN_GAME);
        EXPECT_FALSE(host::Node::isNull(UISceneGame.m_layerRocker));
        // sent() hands over the requests collected so far and empties the list, so what a test
        // reads later comes from its own touches.
        sent(); // the entry's own requests
        return avatar;
    }
    // Frames of the host and the native core, as the application runs them.
    static void tick(int n) {
        // Each round is 1/60 s, first for the host and then for the core. So tick(31) is about
        // 0.517 s, just past a half-second timer.
        for (int i = 0; i < n; ++i) {
            host::Director::getInstance().step(1.0 / 60);
            core::update(1.f / 60);
        }
    }
    // The screen point of a tile's centre.
    Vec2 at(int x, int y) const { return map->mapToScreen(map->tileCenter(x, y)); }
    // Adds a ghost and also writes its id and kind as net values. Health, owner, guild and the
    // like are left for the caller to set on the returned ghost.
    static core::NetGhostPtr ghost(int64_t id, int kind, int x, int y, const std::string& name = "g") {
        auto g = core::NativeNetClient::getInstance().addGhost(id, kind, x, y, name);
        g->setNetValue(Const::net_id, id);
        g->setNetValue(Const::net_type, int64_t(kind));
        return g;
    }
    // Id of the selected ghost, 0 when nothing is selected.
    static int64_t selected() { return core::GhostManager::getInstance().getSelectedID(); }
    static host::TouchDispatcher& touches() { return host::TouchDispatcher::shared(); }
    static const UISceneGameObject::State& st() { return UISceneGame.record(); }
    // Reduces a target list to its ids and keeps the order, which the list tests compare.
    static std::vector<int64_t> idsOf(const std::vector<mainrole::AimGhost>& list) {
        std::vector<int64_t> out;
        for (const auto& g : list)
            out.push_back(g.mID);
        return out;
    }
    // Records what a tap asks of the main role instead of doing it.
    void recordMainRole() {
        auto& m = UISceneGame.mainRole;
        // "quick" alone means that the tap passed no skill. With one, the number follows.
        m.quickAttack = [this](std::optional<int> skill) {
            asked.push_back(skill ? "quick " + std::to_string(*skill) : "quick");
        };
        m.startCastSkill = [this](int skill) { asked.push_back("cast " + std::to_string(skill)); };
        // A fixed answer, so "cast 777" in the record shows that the cast used the default skill
        // asked for here.
        m.checkDefaultSkillAttack = [] { return 777; };
        m.pushGridSkillWait = [this](int skill, int64_t x, int64_t y) {
            asked.push_back("grid " + std::to_string(skill) + " " + std::to_string(x) + "," + std::to_string(y));
        };
    }

    std::shared_ptr<core::GameScene> scene;
    std::vector<std::string> asked;
};

// ---------------------------------------------------------------- taps

TEST_F(SceneTouch, TapPriorityDecidesWhatATouchOnGhostsDoes) {
    auto avatar = enter();
    recordMainRole();
    const int64_t kMeId = kMe;
    // The ids are local to a row of the table. The loop below turns them into ids that are unique
    // over the whole test.
    struct Ghost {
        int64_t id;
        int kind;
        bool dead = false;
        int64_t collect = 0, owner = 0;
    };
    // aim is the target set before the tap and armed says whether a tile skill waits. taken is the
    // return value of the tap. selected and lock are local ids, with 0 for none, and a lock of 9
    // means that the tap left the old value alone. The last three flags are the walk, the
    // automatic pickup and _clickattack.
    struct Case {
        const char* what;
        std::vector<Ghost> ghosts;
        int64_t aim = 0;
        bool armed = false;
        bool taken;
        int64_t selected, lock;
        std::vector<std::string> asked;
        bool walks = false, pick = false, clickattack = false;
    };
    const int M = Const::GHOST_MONSTER, P = Const::GHOST_PLAYER, I = Const::GHOST_ITEM, N = Const::GHOST_NPC,
              S = Const::GHOST_SLAVE;
    // The first row reads: NPC 1 and monster 2 share a tile, no target, no skill armed; the tap is
    // taken, selects 1, sets the lock to 0 and asks nothing. In the second row monster 2 is
    // already the target, so the selection stays 0, the lock stays 9 and the default skill is
    // cast.
    const std::vector<Case> cases = {
        {"an NPC over a monster talks and clears the lock", {{1, N}, {2, M}}, 0, false, true, 1, 0, {}},
        {"a second tap on the target attacks", {{2, M}}, 2, false, true, 0, 9, {"cast 777"}, false, false, true},
        {"the same tap with a tile skill armed does nothing", {{2, M}}, 2, true, true, 0, 9, {}, false, false, true},
        {"the target wins over an item", {{2, M}, {3, I}}, 2, false, true, 0, 9, {"cast 777"}, false, false, true},
        {"a collectable target is walked up to", {{2, M, false, 5}}, 2, false, true, 0, 9, {}, false, false, true},
        {"an item and a new monster: walk there and select the item",
         {{3, I}, {2, M}},
         0,
         false,
         true,
         3,
         9,
         {},
         true,
         true,
         true},
        {"a monster wins over a player", {{2, M}, {4, P}}, 0, false, true, 2, 2, {"quick"}, false, false, true},
        {"a player alone is locked and attacked", {{4, P}}, 0, false, true, 4, 4, {"quick"}, false, false, true},
        {"a dead monster selects nothing", {{2, M, true}}, 0, false, true, 0, 9, {}, false, false, true},
        {"a dead monster that is collected is selected",
         {{2, M, true, 3}},
         0,
         false,
         true,
         2,
         2,
         {"quick"},
         false,
         false,
         true},
        {"the own slave alone selects nothing", {{5, S, false, 0, kMeId}}, 0, false, true, 0, 9, {}},
        {"another's slave alone is selected", {{5, S, false, 0, 99}}, 0, false, true, 5, 9, {}},
        {"a dead player and the own slave: taken, nothing selected",
         {{4, P, true}, {5, S, false, 0, kMeId}},
         0,
         false,
         true,
         0,
         9,
         {},
         false,
         false,
         true},
        {"bare ground is not taken", {}, 0, false, false, 0, 9, {}},
    };
    int column = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop removes no ghosts, so a case on used tiles would also hit the ghosts of earlier
        // cases. The first case stands at column 14, the next at 16.
        column += 2; // each case on fresh tiles, away from the character
        const int x = column, y = 14;
        for (const Ghost& g : c.ghosts) {
            // Column 14 and local id 2 give 142. Columns differ by at least 2, so the ids of two
            // cases are at least 20 apart before the local id of 1 to 5 is added, and they cannot
            // collide.
            auto net = ghost(column * 10 + g.id, g.kind, x, y);
            net->setNetValue(Const::net_dead, g.dead);
            net->setNetValue(Const::net_collecttime, g.collect);
            net->setNetValue(Const::net_item_owner, g.owner);
        }
        // 0 stays 0, so "nothing" in the table is not turned into a ghost id.
        auto id = [&](int64_t local) { return local ? column * 10 + local : 0; };
        // Each case starts without selection, walk or pending pickup, and with 9 as a lock value
        // that no ghost has. _clickattack is not reset here, so a row that expects false after a
        // row that left it true needs it cleared on the way.
        core::GhostManager::getInstance().selectGhost(0);
        MainRole.setAimGhostID(id(c.aim));
        if (c.armed)
            NetClient.mSelectGridSkill = 21;
        else
            NetClient.mSelectGridSkill.reset();
        MainRole.state.lockAttackPlayer = 9;
        MainRole.state._moveEndAutoPick = false;
        MainRole.state._moveToNearAttack = false;
        avatar->clearAutoMove();
        asked.clear();
        EXPECT_EQ(UISceneGame.handleGhostsTouched(at(x, y)), c.taken);
        EXPECT_EQ(selected(), id(c.selected));
        // 9 has to be compared as it is: id(9) would give 149 in column 14 instead of the
        // untouched value.
        EXPECT_EQ(MainRole.state.lockAttackPlayer, c.lock == 9 ? 9 : id(c.lock));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(avatar->isAutoMoving(), c.walks);
        if (c.walks) {
            EXPECT_EQ(avatar->getAutoMoveTarget(), (core::Tile{x, y}));
        }
        EXPECT_EQ(MainRole.state._moveEndAutoPick, c.pick);
        EXPECT_EQ(MainRole.state._clickattack, c.clickattack);
        // The expectation hangs on the row's text: rfind with position 0 tests for a prefix, so
        // only the row starting with "a collectable" expects the flag. Rewording that row changes
        // what is checked.
        EXPECT_EQ(MainRole.state._moveToNearAttack, std::string(c.what).rfind("a collectable", 0) == 0);
    }
}

TEST_F(SceneTouch, WithoutAShownMapATapTakesNothing) {
    enter();
    recordMainRole();
    ghost(2, Const::GHOST_MONSTER, 14, 10);
    // Taken while the map is still shown, so the tap below aims at a point that does lie on the
    // monster.
    const Vec2 p = at(14, 10);
    map->getRoot()->removeFromParent(false);
    EXPECT_FALSE(UISceneGame.handleGhostsTouched(p));
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(asked.empty());
    // A point that is not a number is refused as well. The map is still detached at this step.
    EXPECT_FALSE(UISceneGame.handleGhostsTouched({std::nanf(""), 1}));
}

TEST_F(SceneTouch, AnArmedTileSkillGoesToTheTappedTileOnce) {
    enter();
    recordMainRole();
    UISceneGame.handleGridSkillTouched(at(13, 8));
    EXPECT_TRUE(asked.empty()) << "nothing armed";
    NetClient.mSelectGridSkill = 21;
    // The screen point reaches the main role as tile coordinates, 13,8. The tap also uses up the
    // armed skill, which the last check shows.
    UISceneGame.handleGridSkillTouched(at(13, 8));
    EXPECT_EQ(asked, std::vector<std::string>{"grid 21 13,8"});
    EXPECT_FALSE(NetClient.mSelectGridSkill);
}

// ---------------------------------------------------------------- walks and markers

TEST_F(SceneTouch, GroundTapsWalkAndLeaveAtMostThreeMarkers) {
    auto avatar = enter();
    // Taps arrive as an event with a nested pos object, the same way in for the malformed touches
    // in the next test.
    auto tap = [](Vec2 p) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MAP_TOUCHED, {{"pos", {{"x", p.x}, {"y", p.y}}}}));
    };
    MainRole.state._targetNPCName = "smith";
    std::vector<host::NodePtr> made;
    // Four taps on tiles 12 to 15 without a frame between them, so no marker can expire before the
    // fourth. The vector holds its own pointers, which lets the test look at markers that the
    // scene has already dropped.
    for (int i = 0; i < 4; ++i) {
        tap(at(12 + i, 12));
        made.push_back(st().clickAnim.back());
    }
    // The walk that a tap starts shows no automatic-walk badge (its start consumed the flag).
    EXPECT_FALSE(st().touchMap);
    EXPECT_NE(st().curAcitonId, std::optional<int>(1140001));
    EXPECT_EQ(MainRole.state._targetNPCName, "");
    EXPECT_TRUE(avatar->isAutoMoving());
    // The last tap decides the target: 12 + 3 = 15.
    EXPECT_EQ(avatar->getAutoMoveTarget(), (core::Tile{15, 12}));
    ASSERT_EQ(st().clickAnim.size(), 3u);
    // With three markers kept out of four, the second one made is now the oldest.
    EXPECT_EQ(st().clickAnim.front(), made[1]);
    EXPECT_FALSE(made[0]->getParent()) << "the oldest goes at the fourth tap";
    auto marker = std::dynamic_pointer_cast<host::Sprite>(made[3]);
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->isBlendAdditive());
    EXPECT_EQ(marker->getParent(), map->getDestLayer().get());
    // The marker is a child of a map layer, so its position is compared in map coordinates and not
    // with the screen point from at(). It sits at the tile centre with 10 added to y.
    const Vec2 mp = map->tileCenter(15, 12);
    EXPECT_NEAR(marker->getPosition().x, mp.x, 0.01);
    EXPECT_NEAR(marker->getPosition().y, mp.y + 10, 0.01);
    // Each request stops the escort first.
    auto got = scripts(sent());
    // Four taps, four stop requests: a later tap sends its own even though an earlier one has
    // already asked.
    EXPECT_EQ(std::count(got.begin(), got.end(),
                         std::make_pair(std::string("gui.PanelDart.handlePanelData"),
                                        std::string("{\"actionid\":\"reqStopAuto\"}"))),
              4);
    // 30 frames would land right on the half second, so one more makes sure that the timers have
    // run out.
    tick(31); // 0.5 s
    EXPECT_TRUE(st().clickAnim.empty());
    for (const auto& m : made)
        EXPECT_FALSE(m->getParent());
}

TEST_F(SceneTouch, MapTouchesWithoutAUsablePosAreIgnored) {
    enter();
    // In order: no pos, pos as text, y missing, x as text, an infinite x, and 1e300, which is
    // finite as a double but beyond the range of a float.
    for (const nlohmann::json& fields :
         {nlohmann::json::object(), nlohmann::json{{"pos", "here"}}, nlohmann::json{{"pos", {{"x", 1}}}},
          nlohmann::json{{"pos", {{"x", "1"}, {"y", 2}}}},
          nlohmann::json{{"pos", {{"x", std::numeric_limits<double>::infinity()}, {"y", 2}}}},
          nlohmann::json{{"pos", {{"x", 1e300}, {"y", 2}}}}}) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MAP_TOUCHED, fields));
        // The JSON library writes an infinite number as null, so a failure of that entry shows
        // "x":null.
        EXPECT_TRUE(st().clickAnim.empty()) << fields.dump();
        EXPECT_FALSE(st().touchMap);
    }
}

TEST_F(SceneTouch, ASecondMarkerListEmptiedByAMapEntryLosesNothingToOldTimers) {
    enter();
    UISceneGame.addClickAnim(map->tileCenter(12, 12));
    tick(15);
    UISceneGame.record().clickAnim.clear(); // as the map-enter handler does
    UISceneGame.addClickAnim(map->tileCenter(13, 12));
    const host::NodePtr fresh = st().clickAnim.back();
    // 15 + 16 = 31 frames put the first marker past 0.5 s, while the second is only 16 frames
    // (about 0.27 s) old. A timer that simply removed the front of the list would take the fresh
    // marker, so it must only remove its own.
    tick(16); // the first marker's time is up
    ASSERT_EQ(st().clickAnim.size(), 1u);
    EXPECT_EQ(st().clickAnim.front(), fresh);
}

TEST_F(SceneTouch, TheCharacterScreenPointIsItsTileCentre) {
    // Before the scene is entered there is no character and the result is empty, not a point at
    // the origin.
    EXPECT_FALSE(UISceneGame.get_mainrole_pixespos());
    auto avatar = enter();
    auto p = UISceneGame.get_mainrole_pixespos();
    ASSERT_TRUE(p);
    const Vec2 want = at(10, 10);
    EXPECT_NEAR(p->x, want.x, 0.01);
    EXPECT_NEAR(p->y, want.y, 0.01);
    // Losing the avatar while the scene is still running must also give an empty result.
    MainRole.state._mainAvatar.reset();
    EXPECT_FALSE(UISceneGame.get_mainrole_pixespos());
}

TEST_F(SceneTouch, TheTouchWalkStopsFightingAndTheEscortAndFollowsTheFinger) {
    auto avatar = enter();
    auto& r = MainRole.state;
    r._targetNPCName = "smith";
    r._autoFight = true;
    r._clickattack = true; // a tap on a monster in the same touch keeps its attack
    r._aiKeepAttack = true;
    UISceneGame.findingTouchMove(at(14, 10));
    EXPECT_TRUE(avatar->isTouchWalking());
    EXPECT_EQ(r._targetNPCName, "");
    EXPECT_FALSE(r._autoFight);
    EXPECT_TRUE(r._aiKeepAttack);
    // The comparison covers the whole list: the touch itself sends the escort stop and nothing
    // else, since no frame has run yet.
    EXPECT_EQ(scripts(sent()), (std::vector<std::pair<std::string, std::string>>{
                                   {"gui.PanelDart.handlePanelData", "{\"actionid\":\"reqStopAuto\"}"}}));
    tick(30);
    EXPECT_EQ(avatar->getTile(), (core::Tile{11, 10})) << "a step towards the finger";
    // Set by hand to show that lifting the finger also clears a pending approach to a target.
    r._moveToNearAttack = true;
    UISceneGame.findingTouchEnd(Const::center());
    EXPECT_FALSE(avatar->isTouchWalking());
    EXPECT_FALSE(r._moveToNearAttack);
    UISceneGame.findingTouchStart(at(10, 14));
    EXPECT_TRUE(avatar->isTouchWalking());
    // Without the character nothing moves.
    UISceneGame.findingTouchEnd(Const::center());
    sent();
    // Only the main role's reference is dropped. The local avatar pointer keeps the object alive
    // so that it can still be asked whether it walks. The walk was ended and sent() emptied just
    // before, so anything seen now would come from the call below.
    r._mainAvatar.reset();
    UISceneGame.findingTouchMove(at(14, 10));
    EXPECT_FALSE(avatar->isTouchWalking());
    EXPECT_TRUE(sent().empty());
}

// ---------------------------------------------------------------- target list and cycling

TEST_F(SceneTouch, TheTargetListKeepsTheRangeAndAStrictOrder) {
    enter();
    // dx and dy are offsets from the character at (10, 10). The numbers beside the calls are
    // squared distances, for example 8*8 + 2*2 = 68.
    auto monster = [](int64_t id, int dx, int dy, int64_t hp) {
        ghost(id, Const::GHOST_MONSTER, 10 + dx, 10 + dy)->setNetValue(Const::net_hp, hp);
    };
    monster(101, 6, 6, 10);  // 72: out
    monster(102, 8, 2, 10);  // 68: in
    monster(103, 0, 0, 1);   // own tile: last
    monster(104, 1, 1, 50);  // 2
    monster(105, -1, 1, 20); // 2, lower HP first
    monster(106, 1, -1, 20); // 2, same HP: lower id
    monster(107, -1, -1, 20);
    ghost(108, Const::GHOST_NPC, 11, 10);
    // Sorted by distance, then health, then id. 105, 106 and 107 tie at distance 2 and health 20
    // and go by id; 104 is as near but has 50 health. 103 has distance 0 and the lowest health,
    // yet the own tile puts it behind even 102 at 68.
    EXPECT_EQ(idsOf(UISceneGameObject::getAimGhosts(Const::GHOST_MONSTER, 100)),
              (std::vector<int64_t>{105, 106, 107, 104, 102, 103}));
    // NPC 108 stands right beside the character, so the empty list comes from its kind and not
    // from the range.
    EXPECT_TRUE(UISceneGameObject::getAimGhosts(Const::GHOST_NPC, 100).empty());
    EXPECT_TRUE(UISceneGameObject::getAimGhosts(Const::GHOST_ITEM, 100).empty());
}

TEST_F(SceneTouch, TheAttackModeFiltersPlayersOnly) {
    enter();
    auto me = core::GhostManager::getInstance().getMainAvatar()->getNetGhost();
    me->setNetValue(Const::net_guild_name, std::string("Oaks"));
    me->setNetValue(Const::net_teamid, int64_t(3));
    struct P {
        int64_t id;
        const char* name;
        const char* guild;
        int64_t team;
    };
    // Each player shares one thing with the character: 101 will be in the group, 102 has the guild
    // Oaks, 103 has team 3. A mode that leaves someone out therefore shows which tie it looks at.
    for (const P& p : {P{101, "mate", "Elms", 4}, P{102, "kin", "Oaks", 5}, P{103, "camp", "Ashes", 3}}) {
        // The players stand at x 11, 12 and 13, so nearest first is also the order of their ids.
        auto g = ghost(p.id, Const::GHOST_PLAYER, 10 + int(p.id - 100), 10, p.name);
        g->setNetValue(Const::net_guild_name, std::string(p.guild));
        g->setNetValue(Const::net_teamid, p.team);
    }
    ghost(109, Const::GHOST_MONSTER, 11, 11);
    GroupMember mate;
    // The name is the only thing set on the member, so it is what connects the entry with ghost
    // 101.
    mate.name = "mate";
    NetClient.mGroupMembers.push_back(mate);
    // Mode 102 leaves out group member 101, mode 103 leaves out guild mate 102 and mode 105 leaves
    // out team mate 103. The other three keep everybody. The monster is expected in every mode.
    const std::vector<std::pair<int, std::vector<int64_t>>> table = {
        {100, {101, 102, 103}}, {101, {101, 102, 103}}, {102, {102, 103}},
        {103, {101, 103}},      {104, {101, 102, 103}}, {105, {101, 102}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(idsOf(UISceneGameObject::getAimGhosts(Const::GHOST_PLAYER, row.first)), row.second)
            << "mode " << row.first;
        EXPECT_EQ(idsOf(UISceneGameObject::getAimGhosts(Const::GHOST_MONSTER, row.first)), std::vector<int64_t>{109});
    }
    // NetClient is shared, so the member added here is taken out again.
    NetClient.mGroupMembers.clear();
}

TEST_F(SceneTouch, TargetChangesCycleThroughTheListAndShowTheRing) {
    auto avatar = enter();
    for (int64_t id : {31, 32, 33})
        ghost(id, Const::GHOST_MONSTER, 10 + int(id - 30), 10); // nearer first
    // 41 is at squared distance 4 + 1 = 5 and 42 at 4, so the player cycle starts with 42 although
    // its id is higher.
    ghost(41, Const::GHOST_PLAYER, 12, 11);
    ghost(42, Const::GHOST_PLAYER, 10, 12);
    // Sends the target change as an event and returns the new selection. Without a kind the field
    // is left out altogether.
    auto change = [](std::optional<int> kind) {
        nlohmann::json f = nlohmann::json::object();
        if (kind)
            f["targetType"] = *kind;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_HANDLE_CHG_AVA, f));
        return selected();
    };
    // No frame runs between the changes, so earlier rings can still hang on the sprite. The loop
    // goes on to the last match, and an empty string means that no ring is left.
    auto ringOf = [&]() -> std::string { // the newest ring
        std::string last;
        for (const auto& c : avatar->getSprite()->getChildren())
            if (auto s = std::dynamic_pointer_cast<host::Sprite>(c);
                s && s->getPictureName().find("img_attack_range") != std::string::npos)
                last = s->getPictureName();
        return last;
    };
    EXPECT_EQ(change(Const::GHOST_MONSTER), 31);
    EXPECT_EQ(ringOf(), "needload/img_attack_range_monster.png");
    EXPECT_EQ(MainRole.getAimGhostID(), 31);
    EXPECT_EQ(change(std::nullopt), 32); // no kind: monsters
    EXPECT_EQ(change(Const::GHOST_PLAYER), 42);
    EXPECT_EQ(ringOf(), "needload/img_attack_range_player.png");
    EXPECT_EQ(change(Const::GHOST_PLAYER), 41);
    // 31 and 32 have had their turn already, but the change to players and back starts the round
    // anew.
    EXPECT_EQ(change(Const::GHOST_MONSTER), 31) << "a new kind starts at the head";
    EXPECT_EQ(change(Const::GHOST_MONSTER), 32);
    EXPECT_EQ(change(Const::GHOST_MONSTER), 33);
    EXPECT_EQ(change(Const::GHOST_MONSTER), 31) << "every one had its turn";
    // Once 31, 32 and 33 are used up, the record of visited targets starts over and holds just the
    // one chosen now.
    EXPECT_EQ(st().mAutoSelectedGhosts, std::vector<int64_t>{31});
    // It carries on the running monster round with 32 and does not restart at 31, so an unknown
    // kind does not count as a change of kind.
    EXPECT_EQ(change(12345), 32) << "an unknown kind counts as monsters";
    tick(31);
    EXPECT_EQ(ringOf(), "") << "the ring fades in and out and goes";
    // Nothing near: no target, no frame.
    for (int64_t id : {31, 32, 33})
        core::NativeNetClient::getInstance().removeGhost(id);
    // Both players are still near, but a request for monsters does not fall back to them.
    EXPECT_EQ(change(Const::GHOST_MONSTER), 0);
    EXPECT_EQ(st().showTargetID, 0);
}

// ---------------------------------------------------------------- statues

TEST_F(SceneTouch, StatuesAreTouchedByTheirShape) {
    enter();
    // The first checks go through the script event table by function id, so they also cover the
    // registration of both functions and the conversion of their arguments.
    auto& se = core::ScriptEvents::getInstance();
    struct Case {
        int64_t cloth;
        double x, y;
        bool shape, hit;
    };
    // 235 hits and 235.5 misses at the same height, which pins the edge of the shape to within
    // half a unit. Cloth 40000 has no shape, so a point that hits 41072 misses there.
    for (const Case& c :
         {Case{41072, 31, 23, true, true}, Case{41072, 200, 300, true, false}, Case{41072, 235, 173, true, true},
          Case{41072, 235.5, 173, true, false}, Case{41072, 187, 377, true, true}, Case{41072, 30, 100, true, false},
          Case{42024, 181, 123, true, true}, Case{42024, 154, 293, true, true}, Case{42024, 160, 200, true, false},
          Case{40000, 31, 23, false, false}}) {
        SCOPED_TRACE(std::to_string(c.cloth) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(core::toBool(se.call(core::fn::check_touch_pos, {int64_t(Const::GHOST_NPC), c.cloth})), c.shape);
        EXPECT_EQ(core::toBool(se.call(core::fn::handleTouchPixels, {c.cloth, c.x, c.y})), c.hit);
    }
    // The channel build that draws them whole (the bridge answers "x" for every setting).
    installBridge(PlatformKind::Android);
    // Both switches must match the bridge's answer before the shapes go off. With the tag at "x"
    // and the version at "7" they stay on; with both at "x" they are off for either statue.
    buildSwitches.STATUE_SHAPE_OFF_TAG = "x";
    buildSwitches.STATUE_SHAPE_OFF_VERSION = "7";
    EXPECT_TRUE(UISceneGameObject::check_touch_pos(Const::GHOST_NPC, 41072)) << "another version";
    buildSwitches.STATUE_SHAPE_OFF_VERSION = "x";
    EXPECT_FALSE(UISceneGameObject::check_touch_pos(Const::GHOST_NPC, 41072));
    EXPECT_FALSE(UISceneGameObject::check_touch_pos(Const::GHOST_NPC, 42024));
}

// ---------------------------------------------------------------- end to end through the sticks

TEST_F(SceneTouch, DraggingTheWalkStickSendsTheWalkRequestThenSteps) {
    auto avatar = enter();
    touches().touchBegan(1, {200, 250});
    touches().touchMoved(1, {260, 250}); // full deflection to the right
    tick(60);
    // The pace request first, then the steps.
    std::vector<int32_t> xs;
    bool paced = false;
    for (auto s : sent()) {
        // The id is tested first, so the body is only read as a string when it belongs to a script
        // request. The loop works on copies, which may be read from freely.
        if (s.id == NetProtocol::cReqPushScriptTable && s.body.readString() == "player.change_speed_walk") {
            EXPECT_TRUE(xs.empty());
            paced = true;
        } else if (s.id == NetProtocol::cReqWalk) {
            xs.push_back(s.body.readInt());
        }
    }
    EXPECT_TRUE(paced);
    ASSERT_GE(xs.size(), 2u);
    // The first value read from a walk request is the x of the step: from tile 10 the first one
    // goes to 11.
    EXPECT_EQ(xs.front(), 11);
    // Sorted order also accepts the same x twice, so a repeated request would pass while a step
    // back to the left would not.
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << "rightwards";
    touches().touchEnded(1, {260, 250});
    EXPECT_FALSE(avatar->isTouchWalking());
}

TEST_F(SceneTouch, TappingAMonsterAttacksIt) {
    enter();
    describe(kAttack, 1);
    // recordMainRole() is not used in this test, so the tap runs through the real main role as far
    // as the request on the wire.
    meet(21, Const::GHOST_MONSTER, 11, 10, "wolf");
    tick(1);
    const Vec2 p = at(11, 10);
    touches().touchBegan(1, p);
    touches().touchEnded(1, p);
    EXPECT_EQ(MainRole.getAimGhostID(), 21);
    EXPECT_EQ(MainRole.state.lockAttackPlayer, 21);
    auto got = sent();
    auto skill = std::find_if(got.begin(), got.end(), [](const Sent& s) { return s.id == NetProtocol::cReqUseSkill; });
    ASSERT_NE(skill, got.end());
    // The request carries the skill, the monster's tile (11, 10) and its id 21.
    EXPECT_EQ(skillOf(*skill), (std::array<int64_t, 4>{kAttack, 11, 10, 21}));
}

TEST_F(SceneTouch, TappingAnItemWalksThereAndPicksItUp50msAfterArrival) {
    auto avatar = enter(true);
    ghost(60, Const::GHOST_ITEM, 13, 10, "coin");
    tick(1);
    const Vec2 p = at(13, 10);
    touches().touchBegan(1, p);
    touches().touchEnded(1, p);
    EXPECT_EQ(selected(), 60);
    EXPECT_TRUE(MainRole.state._moveEndAutoPick);
    int64_t arrived = -1;
    // Waits at most 240 frames, 4 seconds, for a walk of three tiles. Being on the tile is not
    // enough: the automatic walk must be over too, since the 50 ms are counted from there.
    for (int i = 0; i < 240 && arrived < 0; ++i) {
        tick(1);
        if (avatar->getTile() == core::Tile{13, 10} && !avatar->isAutoMoving())
            arrived = game::getTime();
    }
    ASSERT_GE(arrived, 0) << "the character reaches the item";
    // Every call empties the list of requests, so it counts only pickups since the call before.
    auto pickups = [this] {
        auto got = sent();
        return std::count_if(got.begin(), got.end(), [](const Sent& s) { return s.id == NetProtocol::cReqPickUp; });
    };
    int64_t picked = -1;
    // Looks before it ticks. A pickup sent too early, during the walk, would be found in the first
    // round with a difference of 0 and fail the lower limit. Ten frames, about 167 ms, leave
    // enough room for the delay.
    for (int i = 0; i < 10 && picked < 0; ++i) {
        if (pickups() > 0)
            picked = game::getTime();
        else
            tick(1);
    }
    ASSERT_GE(picked, 0);
    EXPECT_GE(picked - arrived, 50);
    // A frame lasts about 16.7 ms, so the first frame at or after 50 ms comes before 67.
    EXPECT_LT(picked - arrived, 50 + 17) << "the first frame after 50 ms";
    tick(10);
    EXPECT_EQ(pickups(), 0) << "once";
    EXPECT_FALSE(MainRole.state._moveEndAutoPick);
}

} // namespace ui_scene_game_touch_test

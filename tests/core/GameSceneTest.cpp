// The native game scene: its engine events, the map it shows, the zoom and the camera; and the
// leave events of ghosts dropped together by a map switch or a client reset.
#include "core/GameScene.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/Clock.h"
#include "host/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game_scene_test {

using namespace core;

// Runs the scene on a virtual clock, so frames happen only when a test steps the director. The
// four scene and map events are bound to recording functions, and the tests read the order of
// events from `calls`.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Clock::useVirtual();
        host::Director::getInstance().reset();
        resetAll();
        // Hooks the core into the director's frame. Without this, stepFrames would not run the
        // core's update() and the avatar would stand still.
        host::Director::getInstance().addFrameCallback("core", [](float dt) { update(dt); });
        auto& se = ScriptEvents::getInstance();
        for (auto [id, name] :
             {std::pair{SCRIPTEVENT_SCENE_GAME_ENTER, "enter"}, std::pair{SCRIPTEVENT_SCENE_GAME_EXIT, "exit"},
              std::pair{SCRIPTEVENT_SCENE_GAME_UPDATE, "update"}, std::pair{SCRIPTEVENT_MAP_BYE, "bye"}}) {
            se.registerFunction(name, [this, n = std::string(name)](const Args& a) {
                calls.push_back(n);
                if (n == "enter")
                    enteredWith = toNode(argAt(a, 0));
                if (n == "bye")
                    byes.push_back(toInt(argAt(a, 0)));
                // Notes the avatar's tile column at the time of each update event, or -1 when
                // there is no avatar, to show whether the core had already moved it in that frame.
                if (n == "update")
                    avatarTileAtUpdate.push_back(GhostManager::getInstance().getMainAvatar()
                                                     ? GhostManager::getInstance().getMainAvatar()->getTile().x
                                                     : -1);
                return Value{};
            });
            se.registerEvent(id, name);
        }
    }
    void TearDown() override {
        host::Director::getInstance().reset();
        resetAll();
        host::Clock::useReal();
    }
    // A map with the own character at (10, 10), shown by a running game scene.
    std::shared_ptr<GameScene> startOnMap() {
        // The map and the avatar exist before the scene runs, so the scene has both from its
        // start.
        auto& nc = NativeNetClient::getInstance();
        nc.enterMap("m1", 50, 50);
        nc.addGhost(1, GHOST_THIS, 10, 10);
        auto scene = GameScene::create();
        host::Director::getInstance().runWithScene(scene);
        return scene;
    }
    std::vector<std::string> calls;
    std::vector<int64_t> byes;
    std::vector<int> avatarTileAtUpdate;
    host::NodePtr enteredWith;
};

TEST_F(GameSceneTest, RaisesEnterEachFrameAfterTheActorsAndExit) {
    auto scene = startOnMap();
    // Entering is raised by runWithScene itself; no frame has been stepped yet, hence no "update".
    EXPECT_EQ(calls, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(enteredWith, scene);
    auto me = GhostManager::getInstance().getMainAvatar();
    ASSERT_TRUE(me->autoMoveTo(20, 10));
    host::Director::getInstance().stepFrames(60);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 60);
    // The update of a frame sees the avatar where that frame's core update left it.
    EXPECT_EQ(avatarTileAtUpdate.back(), me->getTile().x);
    host::Director::getInstance().replaceScene(host::Scene::create());
    // No frame is stepped between the replacement and this check, so the exit event must come from
    // replaceScene directly.
    EXPECT_EQ(calls.back(), "exit");
    host::Director::getInstance().stepFrames(2);
    EXPECT_EQ(calls.back(), "exit"); // no more updates once left
}

TEST_F(GameSceneTest, ShowsTheCurrentMapAndSwapsItOnASwitch) {
    auto& nc = NativeNetClient::getInstance();
    auto scene = startOnMap();
    ASSERT_EQ(scene->getShownMap(), nc.getMap());
    EXPECT_EQ(scene->getChildByName("shake_db"), nc.getMap()->getRoot());
    // Keeps the old map alive past the switch, so that its root can be checked for having left the
    // scene.
    auto old = nc.getMap();
    nc.switchMap("m2", 40, 40, 5, 5, 4);
    host::Director::getInstance().stepFrames(1);
    EXPECT_EQ(scene->getShownMap()->getMapID(), "m2");
    EXPECT_EQ(scene->getChildByName("shake_db"), nc.getMap()->getRoot());
    EXPECT_EQ(old->getRoot()->getParent(), nullptr);
}

TEST_F(GameSceneTest, ZoomIgnoresBadFactorsAndTheCameraFollowsTheAvatar) {
    auto& nc = NativeNetClient::getInstance();
    auto scene = startOnMap();
    scene->setZoom(1.5);
    // NaN compares false with everything, so a plain "not above zero" test written as `<= 0` would
    // let it through. Each bad value must leave the zoom at 1.5.
    for (double bad : std::initializer_list<double>{0.0, -2.0, std::nan(""), INFINITY})
        scene->setZoom(bad);
    EXPECT_DOUBLE_EQ(scene->getZoom(), 1.5);
    auto root = nc.getMap()->getRoot();
    EXPECT_FLOAT_EQ(root->getScaleX(), 1.5f);
    // The avatar's feet, the middle of its tile, land in the middle of the scene, also mid-step.
    auto me = GhostManager::getInstance().getMainAvatar();
    const auto map = nc.getMap();
    // Evaluated anew on each call, so it follows the sprite as it moves.
    auto feetOnScreen = [&] { return me->getSprite()->convertToWorldSpace({kFeetX, kFeetY}); };
    EXPECT_NEAR(map->mapToScreen(map->tileCenter(10, 10)).x, scene->getContentSize().width / 2, 0.5);
    EXPECT_NEAR(map->mapToScreen(map->tileCenter(10, 10)).y, scene->getContentSize().height / 2, 0.5);
    ASSERT_TRUE(me->autoMoveTo(12, 10));
    // Five frames into a walk of two tiles, which puts the avatar between tiles. A camera fixed on
    // tile centres would miss the half-unit tolerance here.
    host::Director::getInstance().stepFrames(5);
    EXPECT_NEAR(feetOnScreen().x, scene->getContentSize().width / 2, 0.5);
    EXPECT_NEAR(feetOnScreen().y, scene->getContentSize().height / 2, 0.5);
}

TEST_F(GameSceneTest, SwitchAndResetRaiseLeaveForEveryDroppedGhost) {
    auto& nc = NativeNetClient::getInstance();
    nc.enterMap("m1", 50, 50);
    nc.addGhost(1, GHOST_THIS, 10, 10);
    nc.addGhost(7, GHOST_MONSTER, 12, 12);
    nc.addGhost(8, GHOST_PLAYER, 13, 12);
    nc.switchMap("m2", 40, 40, 5, 5, 4);
    // Each dropped ghost raises one event, 7 before 8, and the own character's id 1 is absent.
    EXPECT_EQ(byes, (std::vector<int64_t>{7, 8})); // the own character moves over
    EXPECT_TRUE(nc.getGhostByID(1));
    byes.clear();
    nc.addGhost(9, GHOST_NPC, 6, 6);
    nc.initClient();
    // A client reset spares nobody: the own character, kept by the switch, is now reported along
    // with ghost 9.
    EXPECT_EQ(byes, (std::vector<int64_t>{1, 9}));
    EXPECT_EQ(nc.ghostCount(), 0u);
}

} // namespace game_scene_test

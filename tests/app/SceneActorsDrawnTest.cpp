// What the game scene draws of its actors: the selection ring on the current target (drawn when
// its art is missing) and the damage numbers, which float above the HUD parts and stay over their
// actor while the camera moves.
#include "GameEventFixture.h"

#include "app/Const.h"
#include "app/UserConfig.h"
#include "app/layers/LayerPanel.h"
#include "app/zuvek/base.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "app/zuvek/ui/UISceneGameModules.h"
#include "core/AnimationManager.h"
#include "core/GameScene.h"
#include "core/GhostManager.h"
#include "core/HostBindings.h"
#include "core/ScriptEvents.h"
#include "host/DrawNode.h"
#include "host/KeyValueStore.h"
#include "host/Sprite.h"

#include <algorithm>

namespace scene_actors_drawn_test {

class SceneActorsDrawn : public GameEventFixture {
protected:
    void SetUp() override {
        GameEventFixture::SetUp();
        UserConfig::reset();
        UISceneGame.loadModule();
        UISceneGame.mainRole = SceneMainRoleLinks{};
        UISceneGame.mainRole.setAimGhostID = [this](int64_t id) { aim = id; };
    }
    void TearDown() override {
        UISceneGame.unloadModule();
        UISceneGame.mainRole = SceneMainRoleLinks{};
        UserConfig::reset();
        GameEventFixture::TearDown();
    }
    static host::NodePtr ring(const std::shared_ptr<core::PixesGhost>& g) {
        return g->getSprite()->getChildByName("selected");
    }
    int64_t aim = 0;
};

TEST_F(SceneActorsDrawn, TheRingFollowsTheTargetAndIsDrawnWithoutItsArt) {
    addOwn();
    auto wolf = addGhost(21, Const::GHOST_MONSTER, "wolf");
    auto rival = addGhost(22, Const::GHOST_PLAYER, "rival");
    auto& gm = core::GhostManager::getInstance();
    gm.selectGhost(21);
    ASSERT_TRUE(ring(wolf));
    EXPECT_FALSE(ring(rival));
    EXPECT_EQ(aim, 21);
    // Under the figure, at the feet: the centre of the actor's tile.
    EXPECT_LT(ring(wolf)->getLocalZOrder(), 0);
    EXPECT_EQ(ring(wolf)->convertToWorldSpace({0, 0}),
              map->getActorLayer()->convertToWorldSpace(map->tileCenter(12, 12)));
    auto drawn = std::dynamic_pointer_cast<host::DrawNode>(ring(wolf)->getChildByName("ringStandIn"));
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(drawn->getPrimitives().empty());
    EXPECT_TRUE(drawn->isVisibleInTree());

    gm.selectGhost(22);
    EXPECT_FALSE(ring(wolf)) << "the ring leaves the old target";
    ASSERT_TRUE(ring(rival));
    EXPECT_EQ(aim, 22);
    gm.selectGhost(0);
    EXPECT_FALSE(ring(rival));

    // With its art the ring plays its frames again and again, and draws no stand-in.
    std::filesystem::create_directories(dir / "res/anim/9");
    std::ofstream(dir / "res/anim/9/1140007.atlas") << "frame ring0 0 0 80 40\nframe ring1 0 0 80 40\n";
    core::AnimationManager::getInstance().removeAllAnimations(); // as a map change forgets the missing
    // Frames play through the host's actions, as the client's bindings run them.
    core::AnimationManager::getInstance().setRunner(
        [](const host::NodePtr& n, const core::AnimationPtr& a) { n->runAction(core::animationAction(a)); });
    gm.selectGhost(21);
    ASSERT_TRUE(ring(wolf));
    EXPECT_FALSE(ring(wolf)->getChildByName("ringStandIn"));
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(ring(wolf));
    ASSERT_TRUE(sprite);
    std::vector<std::string> shown;
    frames(4);
    for (int i = 0; i < 5; ++i) {
        shown.push_back(sprite->getPictureName());
        frames(8);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"ring0", "ring1", "ring0", "ring1", "ring0"}));
}

// The game scene entered as the loading scene enters it, with its HUD parts from the shipped layouts.
class SceneDamageOverHud : public GameEventFixture {
protected:
    void SetUp() override {
        GameEventFixture::SetUp();
        host::FileUtils::getInstance().setSearchPaths({dir / "tl", dir / "res", std::string(CLIENT_SOURCE_DIR)});
        store = std::make_unique<host::KeyValueStore>();
        ASSERT_TRUE(store->open(dir / "settings.db"));
        UserConfig::setStorage(store.get());
        UserConfig::reset();
        scenemodules::clear();
        MAIN_IS_IN_GAME = false;
        game::hooks.clockMs = [] { return host::Clock::millis(); };
        host::Clock::setRandomSource([] { return 0u; });
        UISceneGame.loadModule();
        UISceneGame.mainRole = SceneMainRoleLinks{};
    }
    void TearDown() override {
        UISceneGame.unloadModule();
        UISceneGame.mainRole = SceneMainRoleLinks{};
        scenemodules::clear();
        MAIN_IS_IN_GAME = false;
        game::hooks.clockMs = nullptr;
        host::Clock::setRandomSource(nullptr);
        UserConfig::reset();
        UserConfig::setStorage(nullptr);
        GameEventFixture::TearDown();
    }
    std::unique_ptr<host::KeyValueStore> store;
};

TEST_F(SceneDamageOverHud, NumbersFloatAboveTheHudPartsAndStayOverTheirActor) {
    addOwn();
    NetClient.mNetMap.mMapID = "m1";
    auto gameScene = std::dynamic_pointer_cast<core::GameScene>(UISceneGameObject::enterGameScene());
    ASSERT_TRUE(gameScene);
    frames(2); // the build chain runs in the first action update
    ASSERT_TRUE(MAIN_IS_IN_GAME);
    auto wolf = core::GhostManager::getInstance().getPixesGhostByID(
        core::NativeNetClient::getInstance().addGhost(31, Const::GHOST_MONSTER, 12, 11, "wolf")->getID());
    ASSERT_TRUE(wolf);
    ASSERT_EQ(wolf->getSprite()->getParent(), map->getActorLayer().get());

    core::ScriptEvents::getInstance().dispatchEvent(core::SCRIPTEVENT_SHOW_HP_MP_CHANGE,
                                                    {int64_t(31), int64_t(77), int64_t(0), int64_t(0), int64_t(0)});
    host::NodePtr layer = gameScene->getChildByName(UISceneGameObject::kDamageLayerName);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->getChildren().size(), 1u);
    auto label = std::dynamic_pointer_cast<host::TextBMFont>(layer->getChildren().front());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "77");

    // Above every HUD part that the entry built, below the screens.
    std::vector<std::string> hud;
    for (const host::WidgetPtr& part :
         {UISceneGame.m_ltPartUI, UISceneGame.m_rtPartUI, UISceneGame.m_rbPartUI, UISceneGame.m_lcPartUI,
          UISceneGame.m_lbPartUI, UISceneGame.m_tcPartUI, UISceneGame.m_cbPartUI})
        if (part) {
            hud.push_back(part->getName());
            EXPECT_GT(layer->getLocalZOrder(), part->getLocalZOrder()) << part->getName();
        }
    EXPECT_GE(hud.size(), 5u) << "the shipped layouts give the HUD parts";
    ASSERT_TRUE(UISceneGame.m_LayerPanel);
    EXPECT_LT(layer->getLocalZOrder(), UISceneGame.m_LayerPanel->getLocalZOrder());

    // A monster's number starts (33, 118) from the actor's origin, in the actor layer's space; the
    // damage layer shows that space where the actor layer is, also after the camera moves (a zoom).
    EXPECT_EQ(label->getPosition(), wolf->getSprite()->getPosition() + host::Vec2(33, 118));
    auto expectOverActor = [&](const char* when) {
        const host::Vec2 want = map->getActorLayer()->convertToWorldSpace(label->getPosition());
        const host::Vec2 got = layer->convertToWorldSpace(label->getPosition());
        EXPECT_NEAR(got.x, want.x, 0.01) << when;
        EXPECT_NEAR(got.y, want.y, 0.01) << when;
    };
    expectOverActor("at once");
    const host::Vec2 camera = map->getRoot()->getPosition();
    gameScene->setZoom(1.8);
    frames(10);
    EXPECT_NE(map->getRoot()->getPosition(), camera);
    expectOverActor("after the zoom");
    frames(70);
    EXPECT_TRUE(layer->getChildren().empty()) << "removed after its rise";
}

} // namespace scene_actors_drawn_test

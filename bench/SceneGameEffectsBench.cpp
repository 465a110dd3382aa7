// One game frame while the native core reports 1,000 injuries over 200 actors (the floating
// numbers, their throttle and the labels already rising), beside the same frame without injuries.
#include "app/Const.h"
#include "app/UserConfig.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/GhostManager.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Log.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

static void BM_SceneGameFrameWithInjuries(benchmark::State& state) {
    const int injuries = static_cast<int>(state.range(0));
    constexpr int kActors = 200;
    host::Clock::useVirtual();
    host::Clock::seedRandom(1);
    host::LogSink oldSink = host::setLogSink([](std::string_view) {});
    auto& director = host::Director::getInstance();
    director.reset();
    core::resetAll();
    UserConfig::reset();
    director.addFrameCallback("core", [](float dt) { core::update(dt); });
    game::hooks.clockMs = [] { return host::Clock::millis(); };
    core::SocketManager sockets; // unconnected: requests are dropped
    NetClient.setSocketManager(&sockets);
    UISceneGame.loadModule();
    auto scene = host::Scene::create();
    director.runWithScene(scene);

    auto& nc = core::NativeNetClient::getInstance();
    nc.enterMap("bench", 300, 300);
    nc.addGhost(1, Const::GHOST_THIS, 150, 150);
    for (int i = 0; i < kActors; ++i)
        nc.addGhost(100 + i, i % 2 ? Const::GHOST_MONSTER : Const::GHOST_PLAYER, 140 + i % 20, 140 + i / 20);
    // The map's tree on the running scene, as the native game scene shows it.
    host::Node* root = core::GhostManager::getInstance().getPixesGhostByID(100)->getSprite().get();
    while (root->getParent())
        root = root->getParent();
    scene->addChild(root->shared_from_this());

    auto& se = core::ScriptEvents::getInstance();
    for (auto _ : state) {
        // Each actor takes one hit of each of the first kinds, as a crowded fight reports them.
        for (int i = 0; i < injuries; ++i)
            se.dispatchEvent(core::SCRIPTEVENT_SHOW_HP_MP_CHANGE,
                             {int64_t(100 + i % kActors), int64_t(1000 + i), int64_t(0), int64_t(i % 3 * 300),
                              int64_t(i / kActors % 5)});
        director.step(1.0 / 60);
    }
    size_t labels = 0; // beside the actors in their layer
    for (const host::NodePtr& n :
         core::GhostManager::getInstance().getPixesGhostByID(100)->getSprite()->getParent()->getChildren())
        labels += n->getLocalZOrder() == 10000;
    state.counters["risingLabels"] = static_cast<double>(labels);
    director.reset();
    UISceneGame.unloadModule();
    NetClient.setSocketManager(nullptr);
    game::hooks.clockMs = nullptr;
    core::resetAll();
    UserConfig::reset();
    host::setLogSink(oldSink);
    host::Clock::useReal();
}
BENCHMARK(BM_SceneGameFrameWithInjuries)->Arg(0)->Arg(1000);

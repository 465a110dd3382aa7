// The game scene's tenth frame (target HP, HUD refreshes, the time-limited activities) with 1,000
// ghosts in view, measured beside the core's own frame (BM_CoreUpdateManyGhosts).
#include "app/Const.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

static void BM_SceneGameTenthFrame1000Ghosts(benchmark::State& state) {
    host::Clock::useVirtual();
    auto& director = host::Director::getInstance();
    director.reset();
    core::resetAll();
    director.addFrameCallback("core", [](float dt) { core::update(dt); });
    core::SocketManager sockets; // unconnected: requests are dropped
    NetClient.setSocketManager(&sockets);
    UISceneGame.loadModule();
    // The shipped layouts of the target frames.
    host::FileUtils::getInstance().setSearchPaths({std::string(CLIENT_SOURCE_DIR)});

    auto& nc = core::NativeNetClient::getInstance();
    nc.enterMap("bench", 300, 300);
    nc.addGhost(1, Const::GHOST_THIS, 150, 150);
    NetClient.mNetMap.mMapID = "bench";
    auto scene = UISceneGameObject::enterGameScene();
    director.stepFrames(1);
    // The keep-alive would find no server and raise the reconnect overlay: not measured here.
    scene->stopAllActionsByTag(UISceneGameObject::kPingTag);
    // 1,000 ghosts within the near range of the own character, met after entry.
    for (int i = 0; i < 1000; ++i)
        nc.addGhost(100 + i, i % 3 ? Const::GHOST_MONSTER : Const::GHOST_PLAYER, 150 - 16 + i % 33, 150 - 16 + i / 33);
    auto boss = core::GhostManager::getInstance().getPixesGhostByID(101);
    boss->setNetValue(Const::net_id, int64_t(101));
    boss->setNetValue(Const::net_maxhp, int64_t(90000));
    boss->setNetValue(Const::net_hp, int64_t(90000));
    boss->setNetValue(Const::net_monType, int64_t(Const::MONSTER_TYPE_BOSS));
    core::GhostManager::getInstance().selectGhost(101);
    int64_t hp = 90000, injury = 0;
    for (auto _ : state) {
        // Every measured frame is a tenth one, with the shown boss just hurt.
        hp = hp > 100 ? hp - 100 : 90000;
        boss->setNetValue(Const::net_hp, hp);
        boss->setNetValue(Const::net_attacked_time, ++injury);
        UISceneGame.record().tick = 9;
        director.step(1.0 / 60);
    }
    state.counters["nearby"] = static_cast<double>(UISceneGame.record().nearbyGhosts.size());
    state.counters["inGame"] = MAIN_IS_IN_GAME ? 1 : 0;
    state.counters["shownTarget"] = static_cast<double>(UISceneGame.record().showTargetID);
    director.reset();
    UISceneGame.unloadModule();
    MAIN_IS_IN_GAME = false;
    NetClient.setSocketManager(nullptr);
    core::resetAll();
    host::FileUtils::getInstance().reset();
    host::Clock::useReal();
}
BENCHMARK(BM_SceneGameTenthFrame1000Ghosts);

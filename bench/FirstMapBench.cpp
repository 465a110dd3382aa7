// The first map as a player sees it: the game scene with every HUD part, the stand-in art of the
// build folder and 50 actors around the own character, one frame drawn by the software renderer
// beside the same frame headless.
#if CLIENT_DESKTOP
#include "app/Const.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/GhostManager.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/SocketManager.h"
#include "desktop/DesktopFrontEnd.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/FileUtils.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void firstMapFrame(benchmark::State& state, bool draw) {
    host::Clock::useVirtual();
    auto& director = host::Director::getInstance();
    director.reset();
    core::resetAll();
    host::Display::getInstance().setDesignResolutionSize(1920, 1080, host::ResolutionPolicy::FixedHeight);
    desktop::FrontEndOptions o;
    o.window = false; // an off-screen canvas: the software renderer, no display
    o.frameSize = {1920, 1080};
    auto fe = desktop::DesktopFrontEnd::create(o);
    if (!fe) {
        state.SkipWithError("no canvas");
        return;
    }
    fe->attach(); // the same font metrics for both runs
    if (!draw)
        director.setFrontEnd({});
    director.addFrameCallback("core", [](float dt) { core::update(dt); });
    core::SocketManager sockets; // unconnected: requests are dropped
    NetClient.setSocketManager(&sockets);
    UISceneGame.loadModule();
    // The build folder's resources (the stand-in art lies in its src/) before the shipped layouts.
    std::error_code ec;
    const auto build = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    host::FileUtils::getInstance().setSearchPaths(
        {(build / "res").string(), (build / "src").string(), build.string(), std::string(CLIENT_SOURCE_DIR)});
    auto& nc = core::NativeNetClient::getInstance();
    nc.enterMap("m001", 40, 40);
    nc.addGhost(1, Const::GHOST_THIS, 20, 20, "s1.老兵");
    NetClient.mNetMap.mMapID = "m001";
    auto scene = UISceneGameObject::enterGameScene();
    director.stepFrames(1);
    scene->stopAllActionsByTag(UISceneGameObject::kPingTag); // no server to keep alive
    for (int i = 0; i < 50; ++i)
        nc.addGhost(100 + i,
                    i % 5 == 0   ? Const::GHOST_PLAYER
                    : i % 5 == 1 ? Const::GHOST_NPC
                                 : Const::GHOST_MONSTER,
                    14 + i % 10, 15 + i / 10, "actor" + std::to_string(i));
    director.stepFrames(3); // figures, pictures and text lines loaded
    for (auto _ : state)
        director.step(1.0 / 60);
    state.counters["nodes_drawn"] = draw ? fe->nodeRenderer().stats().nodes : 0;
    director.reset();
    UISceneGame.unloadModule();
    MAIN_IS_IN_GAME = false;
    NetClient.setSocketManager(nullptr);
    fe.reset();
    core::resetAll();
    host::Display::getInstance().reset();
    host::FileUtils::getInstance().reset();
    host::Clock::useReal();
}

} // namespace

static void BM_FirstMapFrameDrawnSoftware(benchmark::State& state) {
    firstMapFrame(state, true);
}
BENCHMARK(BM_FirstMapFrameDrawnSoftware)->Unit(benchmark::kMillisecond);

static void BM_FirstMapFrameHeadless(benchmark::State& state) {
    firstMapFrame(state, false);
}
BENCHMARK(BM_FirstMapFrameHeadless)->Unit(benchmark::kMillisecond);

#endif

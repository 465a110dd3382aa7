// The road into the game, headless against the local test server in-process: from the start scene
// to the login scene, and from the start scene to the first map (login, server choice,
// verification, authentication, character list, game entry, preload, character load). Frames run
// on the virtual clock as fast as they can; the time is the client's own work plus the loopback
// round trips to the server.
#include "BenchServerRoad.h"
#include "ClientRun.h"
#include "TestServer.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/scenes/SceneNewCreateRole.h"
#include "app/zuvek/scenes/selectserver.h"
#include "host/Clock.h"
#include "host/FileUtils.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool toLogin(testserver::ClientRun& run) {
    return run.runUntilScene("login");
}

bool toFirstMap(testserver::ClientRun& run) {
    if (!run.typeLogin("t1", "123456") || !run.runUntil([] {
            auto s = testserver::ClientRun::runningAs<selectserver>();
            return s && s->root() && !game::disEnterButton;
        }))
        return false;
    testserver::ClientRun::runningAs<selectserver>()->pushLoginButton();
    if (!run.runUntil([] {
            auto s = testserver::ClientRun::runningAs<SceneNewCreateRole>();
            return s && s->root() && !NetClient._netChars.empty();
        }))
        return false;
    testserver::ClientRun::runningAs<SceneNewCreateRole>()->onEnterGame();
    return run.runUntilScene("SceneGame");
}

void BM_StartToLoginScene(benchmark::State& state) {
    BenchServerRoad road("client_login_bench");
    for (auto _ : state) {
        testserver::ClientRun::freshClientState();
        testserver::ClientRun run(road.server, road.folder);
        run.start();
        if (!toLogin(run))
            state.SkipWithError("the login scene was not reached");
        testserver::ClientRun::shutdownClient();
        host::KeyValueStore::destroyInstance();
    }
}
BENCHMARK(BM_StartToLoginScene)->Unit(benchmark::kMillisecond);

void BM_StartToFirstMap(benchmark::State& state) {
    BenchServerRoad road("client_login_bench");
    for (auto _ : state) {
        testserver::ClientRun::freshClientState();
        testserver::ClientRun run(road.server, road.folder);
        run.start();
        if (!toLogin(run) || !toFirstMap(run))
            state.SkipWithError("the first map was not reached");
        testserver::ClientRun::shutdownClient();
        host::KeyValueStore::destroyInstance();
    }
}
BENCHMARK(BM_StartToFirstMap)->Unit(benchmark::kMillisecond);

} // namespace

// The road into the game, headless against the local test server in-process: from the start scene
// to the login scene, and from the start scene to the first map (login, server choice,
// verification, authentication, character list, game entry, preload, character load). Frames run
// on the virtual clock as fast as they can; the time is the client's own work plus the loopback
// round trips to the server.
#include "BenchServerRoad.h"
#include "ClientRun.h"
#include "TestServer.h"
#include "app/zuvek/NetClient.h"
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
        if (!toLogin(run) || !benchLoginToGame(run))
            state.SkipWithError("the first map was not reached");
        testserver::ClientRun::shutdownClient();
        host::KeyValueStore::destroyInstance();
    }
}
BENCHMARK(BM_StartToFirstMap)->Unit(benchmark::kMillisecond);

} // namespace

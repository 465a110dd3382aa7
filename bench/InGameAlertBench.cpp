// Long server notices as the running client takes them: the client in-process on its first map
// against the local test server, each notice written by the server, read off the socket and drawn
// on every notice band of the game scene, three frames between notices (20 a second). The time is
// the client thread's processor time, the server's threads left out.
#include "BenchServerRoad.h"
#include "ClientRun.h"
#include "TestServer.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Clock.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <string>

namespace {

double inGameThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// About 60 KB of mark-up, emoticon codes and wide characters, different per k.
std::string inGameAlertText(int k) {
    static const std::string kPiece = "<b>大</b> /01 &amp; [url] 帮会 ";
    std::string s = std::to_string(k) + ":";
    while (s.size() < 60000)
        s += kPiece;
    return s;
}

// A notice for every band (alert, chat, mid, bottom, post, right).
core::ByteArray inGameAlert(int k) {
    core::ByteArray m;
    m.writeUShort(NetProtocol::cNotifyAlert).writeInt(111111).writeInt(0).writeString(inGameAlertText(k));
    return m;
}

bool inGameToFirstMap(testserver::ClientRun& run) {
    return run.runUntilScene("login") && benchLoginToGame(run) &&
           run.runUntil([] { return NetClient.mNetMap.mMapID.has_value(); });
}

void BM_InGameLongAlerts(benchmark::State& state) {
    const int count = int(state.range(0));
    BenchServerRoad road("client_alert_bench");
    testserver::ClientRun::freshClientState();
    testserver::ClientRun run(road.server, road.folder);
    run.start();
    if (!inGameToFirstMap(run)) {
        state.SkipWithError("the first map was not reached");
        testserver::ClientRun::shutdownClient();
        return;
    }
    run.runUntil([] { return false; }, 120); // the entry's own work settles
    size_t drawn = 0;
    NetEventProxy counter(NetClient);
    counter.addEventListener(std::string(Notify::EVENT_ADD_ALERT), [&drawn](const NotifyEvent&) { ++drawn; });
    size_t applied = 0;
    for (auto _ : state) {
        const double cpu0 = inGameThreadCpuSeconds();
        for (int k = 0; k < count; ++k) {
            const size_t before = drawn;
            road.server.sendToAllSessions(inGameAlert(k));
            if (!run.runUntil([&] { return drawn > before; }, 600))
                break;
            ++applied;
            run.runUntil([] { return false; }, 2);
        }
        const double cpu = inGameThreadCpuSeconds() - cpu0;
        state.counters["applied"] = double(applied);
        state.counters["client_cpu_s"] = cpu;
        state.counters["client_cpu_ms_per_alert"] = applied ? cpu * 1000 / double(applied) : 0;
    }
    if (applied < size_t(count))
        state.SkipWithError("not every notice was applied");
    counter.removeAllEventListeners();
    testserver::ClientRun::shutdownClient();
}
BENCHMARK(BM_InGameLongAlerts)->Arg(200)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

} // namespace

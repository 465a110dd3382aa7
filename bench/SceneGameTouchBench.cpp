// The nearby target list (the target change and the HUD's lists ask for it) over 500 monsters
// around the own character, most of them within attack range and many on shared tiles.
#include "app/Const.h"
#include "app/MainRole.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"

#include <benchmark/benchmark.h>

static void BM_GetAimGhosts500Near(benchmark::State& state) {
    core::resetAll();
    MainRole.reload();
    auto& nc = core::NativeNetClient::getInstance();
    nc.enterMap("bench", 300, 300);
    nc.addGhost(1, Const::GHOST_THIS, 150, 150);
    for (int i = 0; i < 500; ++i) {
        const int64_t id = 100 + i;
        auto g = nc.addGhost(id, Const::GHOST_MONSTER, 150 - 9 + i % 19, 150 - 9 + (i / 19) % 19);
        g->setNetValue(Const::net_id, id);
        g->setNetValue(Const::net_type, int64_t(Const::GHOST_MONSTER));
        g->setNetValue(Const::net_hp, int64_t(1000 - i % 7));
    }
    size_t listed = 0;
    for (auto _ : state) {
        auto list = UISceneGameObject::getAimGhosts(Const::GHOST_MONSTER, 100);
        listed = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["listed"] = static_cast<double>(listed);
    MainRole.reload();
    core::resetAll();
}
BENCHMARK(BM_GetAimGhosts500Near);

#include "core/GhostManager.h"
#include "core/HtmlParser.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/PathFinder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

using namespace core;

// A* across a 500 by 500 map with random obstacles and a few long walls.
static void BM_AStar500(benchmark::State& state) {
    GameMap map("bench", 500, 500);
    std::mt19937 rng(7);
    for (int i = 0; i < 500 * 500 / 5; ++i)
        map.setBlock(rng() % 500, rng() % 500, true);
    for (int x = 50; x < 450; x += 100)
        for (int y = 0; y < 480; ++y)
            map.setBlock(x, (x / 100) % 2 ? y : 499 - y, true);
    map.setBlock(2, 2, false);
    map.setBlock(497, 497, false);
    PathFinder pf;
    size_t len = 0;
    for (auto _ : state) {
        auto path = pf.findPath(map, {2, 2}, {497, 497}, 250000);
        len = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["path"] = static_cast<double>(len);
    state.counters["expanded"] = pf.lastExpanded();
}
BENCHMARK(BM_AStar500)->Unit(benchmark::kMillisecond);

// One core frame with many ghosts on the map while the own character walks.
static void BM_CoreUpdateManyGhosts(benchmark::State& state) {
    resetAll();
    auto& nc = NativeNetClient::getInstance();
    nc.enterMap("bench", 300, 300);
    nc.addGhost(1, GHOST_THIS, 150, 150);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        nc.addGhost(100 + i, i % 3 ? GHOST_MONSTER : GHOST_PLAYER, i % 300, (i / 300) % 300);
    auto av = GhostManager::getInstance().getMainAvatar();
    bool east = true;
    for (auto _ : state) {
        if (!av->isAutoMoving()) {
            av->autoMoveTo(east ? 200 : 100, 150);
            east = !east;
        }
        update(1.f / 60);
    }
    resetAll();
}
BENCHMARK(BM_CoreUpdateManyGhosts)->Arg(200)->Arg(2000);

// A hostile announcement: a megabyte of '<' that open no tag, closed once at the very end.
static void BM_HtmlManyOpenBrackets(benchmark::State& state) {
    std::string text;
    while (text.size() < (1u << 20))
        text += "<1";
    text += ">";
    HtmlParser parser;
    for (auto _ : state) {
        parser.parseHtml(text);
        benchmark::DoNotOptimize(parser.getHtmlNodeCount());
    }
}
BENCHMARK(BM_HtmlManyOpenBrackets)->Unit(benchmark::kMillisecond);

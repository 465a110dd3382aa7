#include "core/GhostManager.h"
#include "core/HtmlParser.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/NetGhost.h"
#include "core/PathFinder.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Log.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>
#include <string>

using namespace core;

// A 500 by 500 map with random obstacles and a few long walls; (2, 2) and (497, 497) are free.
static GameMap wallsMap() {
    GameMap map("bench", 500, 500);
    std::mt19937 rng(7);
    for (int i = 0; i < 500 * 500 / 5; ++i)
        map.setBlock(rng() % 500, rng() % 500, true);
    for (int x = 50; x < 450; x += 100)
        for (int y = 0; y < 480; ++y)
            map.setBlock(x, (x / 100) % 2 ? y : 499 - y, true);
    map.setBlock(2, 2, false);
    map.setBlock(497, 497, false);
    return map;
}

// A* across that map.
static void BM_AStar500(benchmark::State& state) {
    GameMap map = wallsMap();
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

// A breadth-first flood of the same map as BM_AStar500: the baseline a path search should beat.
static void BM_BfsFlood500(benchmark::State& state) {
    GameMap map = wallsMap();
    const auto& block = map.blockGrid();
    std::vector<uint32_t> seen(500 * 500, 0), queue(500 * 500);
    uint32_t gen = 0;
    size_t reached = 0;
    for (auto _ : state) {
        ++gen;
        size_t head = 0, tail = 0;
        queue[tail++] = 2 * 500 + 2;
        seen[2 * 500 + 2] = gen;
        while (head < tail) {
            const uint32_t c = queue[head++];
            const int cx = int(c % 500), cy = int(c / 500);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx, ny = cy + dy;
                    if ((dx | dy) == 0 || nx < 0 || ny < 0 || nx >= 500 || ny >= 500)
                        continue;
                    const uint32_t n = uint32_t(ny) * 500 + uint32_t(nx);
                    if (block[n] || seen[n] == gen)
                        continue;
                    seen[n] = gen;
                    queue[tail++] = n;
                }
        }
        reached = tail;
        benchmark::DoNotOptimize(queue.data());
    }
    state.counters["reached"] = static_cast<double>(reached);
}
BENCHMARK(BM_BfsFlood500)->Unit(benchmark::kMillisecond);

// The same search as the automatic walk runs it: the default expansion cap.
static void BM_AStar500DefaultCap(benchmark::State& state) {
    GameMap map = wallsMap();
    PathFinder pf;
    size_t len = 0;
    for (auto _ : state) {
        auto path = pf.findPath(map, {2, 2}, {497, 497});
        len = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["path"] = static_cast<double>(len);
    state.counters["expanded"] = pf.lastExpanded();
}
BENCHMARK(BM_AStar500DefaultCap)->Unit(benchmark::kMillisecond);

// That map as map entry makes it: its blocks loaded in one grid, as from the map's file.
static GameMap enteredWallsMap() {
    GameMap map("bench", 500, 500);
    map.setBlockGrid(wallsMap().blockGrid());
    return map;
}

// The first search of a finder on a freshly entered map: what the finder builds from the map's
// blocks is included, what the map prepared at its load is not (BM_AStar500MapLoad).
static void BM_AStar500FirstSearch(benchmark::State& state) {
    GameMap map = enteredWallsMap();
    size_t len = 0;
    int expanded = 0;
    for (auto _ : state) {
        PathFinder pf;
        auto path = pf.findPath(map, {2, 2}, {497, 497});
        len = path.size();
        expanded = pf.lastExpanded();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["path"] = static_cast<double>(len);
    state.counters["expanded"] = expanded;
}
BENCHMARK(BM_AStar500FirstSearch)->Unit(benchmark::kMillisecond);

// What a finder pays once per map to learn it: a fresh finder's first long search, then the
// next whole-map search, which builds the landmarks before it runs.
static void BM_AStar500LandmarkBuild(benchmark::State& state) {
    GameMap map = wallsMap();
    for (auto _ : state) {
        PathFinder pf;
        benchmark::DoNotOptimize(pf.findPath(map, {2, 2}, {497, 497}).data());
        benchmark::DoNotOptimize(pf.findPath(map, {2, 2}, {497, 497}).data());
    }
}
BENCHMARK(BM_AStar500LandmarkBuild)->Unit(benchmark::kMillisecond);

// What map entry pays for the map's blocks: loading the grid, with the landmarks it prepares.
static void BM_AStar500MapLoad(benchmark::State& state) {
    const std::vector<uint8_t> grid = wallsMap().blockGrid();
    GameMap map("bench", 500, 500);
    for (auto _ : state) {
        map.setBlockGrid(grid);
        benchmark::DoNotOptimize(map.getPathLandmarks().get());
    }
}
BENCHMARK(BM_AStar500MapLoad)->Unit(benchmark::kMillisecond);

// 64 paths between random free cells of that map: by the straight-line estimate alone (0), and
// by a finder that has built its landmarks (1).
static void BM_AStar500RandomPairs(benchmark::State& state) {
    GameMap map = wallsMap();
    PathFinder pf(state.range(0) ? PathFinder::kQuarterOfTheMap : INT32_MAX);
    std::mt19937 rng(3);
    std::vector<std::pair<Tile, Tile>> pairs;
    while (pairs.size() < 64) {
        const Tile a{int(rng() % 500), int(rng() % 500)}, b{int(rng() % 500), int(rng() % 500)};
        if (!(a == b) && !map.isBlock(a.x, a.y) && !map.isBlock(b.x, b.y))
            pairs.push_back({a, b});
    }
    pf.findPath(map, {2, 2}, {497, 497});
    pf.findPath(map, {2, 2}, {497, 497});
    int64_t expanded = 0;
    for (auto _ : state) {
        expanded = 0;
        for (const auto& [a, b] : pairs) {
            benchmark::DoNotOptimize(pf.findPath(map, a, b).data());
            expanded += pf.lastExpanded();
        }
    }
    state.counters["expanded"] = static_cast<double>(expanded);
}
BENCHMARK(BM_AStar500RandomPairs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A whole frame (host actions and the core update) with the load scaled: 1,000 ghosts and
// 10,000 animated nodes per unit. items_per_second is nodes plus ghosts per second: it should
// stay about the same as the load grows.
static void BM_FrameScaledLoad(benchmark::State& state) {
    host::LogSink old = host::setLogSink([](std::string_view) {});
    host::Clock::useVirtual();
    host::Director& d = host::Director::getInstance();
    d.reset();
    resetAll();
    auto scene = host::Scene::create();
    d.runWithScene(scene);
    const int k = static_cast<int>(state.range(0));
    auto& nc = NativeNetClient::getInstance();
    auto map = nc.enterMap("bench", 400, 400);
    scene->addChild(map->getRoot());
    nc.addGhost(1, GHOST_THIS, 200, 200);
    const int ghosts = 1000 * k, nodes = 10000 * k;
    for (int i = 0; i < ghosts; ++i)
        nc.addGhost(100 + i, i % 3 ? GHOST_MONSTER : GHOST_PLAYER, i % 400, (i / 400) % 400);
    for (int i = 0; i < nodes; ++i) {
        auto n = host::Node::create();
        scene->addChild(n);
        if (i % 2)
            n->runAction(host::RepeatForever::create(
                host::Sequence::create({host::MoveBy::create(0.5, {0, 10}), host::MoveBy::create(0.5, {0, -10})})));
        else
            n->runAction(host::RepeatForever::create(
                host::Sequence::create({host::FadeOut::create(0.4), host::FadeIn::create(0.4)})));
    }
    auto av = GhostManager::getInstance().getMainAvatar();
    bool east = true;
    d.stepFrames(1);
    for (auto _ : state) {
        if (!av->isAutoMoving()) {
            av->autoMoveTo(east ? 250 : 150, 200);
            east = !east;
        }
        d.step(host::Director::kDefaultInterval);
        update(static_cast<float>(host::Director::kDefaultInterval));
    }
    state.SetItemsProcessed(state.iterations() * (ghosts + nodes));
    resetAll();
    d.reset();
    host::Clock::useReal();
    host::setLogSink(old);
}
BENCHMARK(BM_FrameScaledLoad)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// One ghost joining the map's actor layer at a random row and the oldest one leaving, among n
// drawn ghosts on a running scene. With frame=1 the layer's children are read in draw order
// after each pair, as the next frame's draw reads them (empty slots left in). The ghost manager
// is driven directly: the network client keeps fewer ghosts than the larger counts.
static void BM_GhostJoinLeave(benchmark::State& state) {
    host::LogSink old = host::setLogSink([](std::string_view) {});
    host::Director& d = host::Director::getInstance();
    d.reset();
    resetAll();
    auto scene = host::Scene::create();
    d.runWithScene(scene);
    auto& nc = NativeNetClient::getInstance();
    auto map = nc.enterMap("bench", 400, 400);
    scene->addChild(map->getRoot());
    d.stepFrames(1);
    auto& gm = GhostManager::getInstance();
    std::mt19937 rng(11);
    int64_t next = 100;
    std::deque<int64_t> joined;
    auto join = [&] {
        auto g = std::make_shared<NetGhost>(next, next % 3 ? GHOST_MONSTER : GHOST_PLAYER);
        g->setNetValue(attr::x, int64_t(rng() % 400));
        g->setNetValue(attr::y, int64_t(rng() % 400));
        gm.attach(g);
        joined.push_back(next++);
    };
    const int n = static_cast<int>(state.range(0));
    const bool frame = state.range(1) != 0;
    for (int i = 0; i < n; ++i)
        join();
    const host::NodePtr& layer = map->getActorLayer();
    benchmark::DoNotOptimize(layer->getChildren().data());
    for (auto _ : state) {
        join();
        gm.detach(joined.front());
        joined.pop_front();
        if (frame)
            benchmark::DoNotOptimize(layer->getChildSlots().data());
    }
    state.counters["drawn"] = static_cast<double>(layer->getChildrenCount());
    resetAll();
    d.reset();
    host::setLogSink(old);
}
BENCHMARK(BM_GhostJoinLeave)
    ->ArgsProduct({{0, 1000, 4000, 16000}, {0, 1}})
    ->ArgNames({"ghosts", "frame"})
    ->Unit(benchmark::kMicrosecond);

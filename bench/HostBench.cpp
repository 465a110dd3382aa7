// Host frame costs: many nodes running actions, and name look-ups in a screen-sized tree.
#include "host/Action.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Json.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace host;

static void BM_FrameWithNodesRunningActions(benchmark::State& state) {
    Clock::useVirtual();
    Director& d = Director::getInstance();
    d.reset();
    auto scene = Scene::create();
    d.runWithScene(scene);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto n = Node::create();
        scene->addChild(n);
        // A mix like a busy screen: bobbing, pulsing and blinking nodes.
        switch (i % 3) {
        case 0:
            n->runAction(RepeatForever::create(
                Sequence::create({EaseSineOut::create(MoveBy::create(0.5, {0, 10})), MoveBy::create(0.5, {0, -10})})));
            break;
        case 1:
            n->runAction(
                RepeatForever::create(Sequence::create({ScaleTo::create(0.5, 1.1f), ScaleTo::create(0.5, 0.9f)})));
            break;
        default:
            n->runAction(RepeatForever::create(
                Sequence::create({FadeOut::create(0.4), FadeIn::create(0.4), DelayTime::create(0.2)})));
            break;
        }
    }
    d.stepFrames(1);
    for (auto _ : state)
        d.step(Director::kDefaultInterval);
    state.SetItemsProcessed(state.iterations() * count);
    d.reset();
    Clock::useReal();
}
BENCHMARK(BM_FrameWithNodesRunningActions)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_FindByNameInTree(benchmark::State& state) {
    // 2,000 nodes: 20 panels of 10 rows of 9 widgets, plus the panels and rows themselves.
    auto root = Node::create();
    int made = 1;
    for (int p = 0; p < 20; ++p) {
        auto panel = Node::create();
        root->addChild(panel, 0, "panel" + std::to_string(p));
        ++made;
        for (int r = 0; r < 10; ++r) {
            auto row = Node::create();
            panel->addChild(row, 0, "row" + std::to_string(r));
            ++made;
            for (int w = 0; w < 9 && made < 2000; ++w, ++made)
                row->addChild(Node::create(), 0, "w" + std::to_string(made));
        }
    }
    const std::string last = "w" + std::to_string(made - 1); // visited last: the worst case
    for (auto _ : state) {
        benchmark::DoNotOptimize(root->findByName(last));
        benchmark::DoNotOptimize(root->findByName("missing"));
    }
    state.counters["nodes"] = made;
    root->removeFromParent();
}
BENCHMARK(BM_FindByNameInTree)->Unit(benchmark::kMicrosecond);

// Adding a node to a parent and removing it again, with few and with very many siblings: the
// cost should not depend on the number of siblings.
static void BM_NodeAddRemoveAmongSiblings(benchmark::State& state) {
    auto parent = Node::create();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        parent->addChild(Node::create());
    auto n = Node::create();
    for (auto _ : state) {
        parent->addChild(n);
        parent->removeChild(n, false);
    }
    benchmark::DoNotOptimize(parent->getChildrenCount());
}
BENCHMARK(BM_NodeAddRemoveAmongSiblings)->Arg(10)->Arg(10000)->Arg(160000);

// The same with the removed node taken from the middle of the list (a fresh node added each time).
static void BM_NodeAddRemoveFromTheMiddle(benchmark::State& state) {
    auto parent = Node::create();
    const int count = static_cast<int>(state.range(0));
    std::vector<NodePtr> kids;
    for (int i = 0; i < count; ++i) {
        kids.push_back(Node::create());
        parent->addChild(kids.back());
    }
    size_t victim = kids.size() / 2;
    for (auto _ : state) {
        auto n = Node::create();
        parent->addChild(n);
        parent->removeChild(kids[victim]);
        kids[victim] = std::move(n);
        victim = (victim + 1) % kids.size();
    }
    benchmark::DoNotOptimize(parent->getChildrenCount());
}
BENCHMARK(BM_NodeAddRemoveFromTheMiddle)->Arg(10)->Arg(10000)->Arg(160000);

// A pushed text decoded within the screens' caps (4 KiB texts, 1,000 entries): a list of 20,000
// records (as many as the decoder's budget of values lets through; the entries past the cap are
// skipped in the text), and one text of 1 MB. The byte rate is what a push's size costs before any
// screen sees it.
static std::string cappedSample(int64_t kind) {
    if (kind == 0) {
        const std::string one = R"({"id":123456,"name":"名字名字","num":3,"state":1,"list":[1,2,3]})";
        std::string out = "{\"data\":[";
        for (int i = 0; i < 20'000; ++i)
            out.append(i ? "," : "").append(one);
        return out.append("]}");
    }
    std::string out = "{\"text\":\"";
    while (out.size() < (1u << 20))
        out.append("中文abc");
    return out.append("\"}");
}
static void BM_DecodeJsonCapped(benchmark::State& state) {
    const std::string text = cappedSample(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(host::decodeJsonCapped(text, {4u << 10, 1000}));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetLabel(state.range(0) == 0 ? "20,000 records" : "1 MB text");
}
BENCHMARK(BM_DecodeJsonCapped)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

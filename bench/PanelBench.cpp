// What players feel when a screen opens: a 300-row layout read and built, a whole opening and
// closing through the panel manager (median over repetitions), the memory one open screen holds,
// and a server-script screen's push reaching its handler.
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UILayoutLoader.h"
#include "app/util/Encoding.h"
#include "app/zuvek/NetClient.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

// A screen-sized layout of 300 rows: panels holding images, texts, buttons, rich texts and lists,
// in the mix of a bag or skill screen.
std::string layout300() {
    std::string t = "id=1 parent=0 type=0 n=\"root\" w=900 h=600\n";
    int id = 2;
    while (id <= 300) {
        const int panel = id++;
        t += "id=" + std::to_string(panel) + " parent=1 type=0 n=\"box" + std::to_string(panel) +
             "\" x=10+20 y=40 w=200 h=100 v=true\n";
        for (int k = 0; k < 9 && id <= 300; ++k, ++id) {
            const std::string head = "id=" + std::to_string(id) + " parent=" + std::to_string(panel);
            switch (k % 5) {
            case 0:
                t += head + " type=1 n=\"icon\" res=\"img_slot\" x=5 y=5 v=true\n";
                break;
            case 1:
                t += head + " type=3 n=\"lbl\" text=\"等级 30\" fs=18 color=\"255|255|255\" v=true\n";
                break;
            case 2:
                t += head +
                     " type=2 n=\"btn\" res=\"btn_new2\" text=\"确定\" ud=\"outline(0e0600,1);zoomscale(-0.12)\" "
                     "v=true\n";
                break;
            case 3:
                t += head + " type=13 n=\"rich\" w=180 text=\"<font color=#ff0000>红</font>字\" v=true\n";
                break;
            default:
                t += head + " type=9 n=\"list\" w=180 h=60 v=true\n";
                break;
            }
        }
    }
    return t;
}

class LayoutScreen : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent&) override { return UILayoutLoader::load("uilayout/Bench300.uif"); }
};

// A server-script screen whose handler reads every entry of the pushed list, with the 300-row
// layout or a single node as its view.
size_t g_benchRowsRead = 0;
template <bool Big> class BenchScriptScreen : public ScriptPanel {
public:
    BenchScriptScreen() : ScriptPanel({"BenchScript", "gui.BenchScript.onPanelData", {}}) {
        on("rows", [](const nlohmann::json& body) {
            if (const nlohmann::json* rows = list(body, "rows"))
                for (int64_t i = 1; const nlohmann::json* r = at(*rows, i); ++i)
                    g_benchRowsRead +=
                        static_cast<size_t>(integer(*r, "id").value_or(0) >= 0) + text(*r, "name").size();
        });
    }
    host::WidgetPtr initView(const NotifyEvent&) override {
        if (Big)
            return loadView("uilayout/Bench300.uif");
        auto root = host::Widget::create();
        root->setContentSize({200, 100});
        return root;
    }
};

// A typical push: a 100-entry list of records.
std::string pushOf100() {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 1; i <= 100; ++i)
        rows.push_back({{"id", 1000 + i}, {"name", "物品" + std::to_string(i)}, {"num", i * 3}, {"state", i % 3}});
    return nlohmann::json{{"cmd", "rows"}, {"rows", rows}}.dump();
}

struct Setup {
    Setup() {
        host::Clock::useVirtual();
        host::Director::getInstance().reset();
        scene = host::Scene::create();
        host::Director::getInstance().runWithScene(scene);
        dir = std::filesystem::temp_directory_path() / "panel_bench";
        std::filesystem::create_directories(dir / "src/app/uilayout");
        std::ofstream(dir / "src/app/uilayout/Bench300.uif") << layout300();
        oldPaths = host::FileUtils::getInstance().getSearchPaths();
        std::vector<std::string> paths{dir.string()};
        paths.insert(paths.end(), oldPaths.begin(), oldPaths.end());
        host::FileUtils::getInstance().setSearchPaths(paths);
        GameEvent::links.isInGame = [] { return true; };
        PanelRegistry reg;
        PanelRow row;
        row.name = "Bench300";
        row.w = 900;
        row.h = 600;
        row.btnClose = true;
        row.make = makePanel<LayoutScreen>;
        reg["bench_300"] = row;
        row.name = "BenchScript";
        row.make = makePanel<BenchScriptScreen<true>>;
        reg["bench_script300"] = row;
        row.make = makePanel<BenchScriptScreen<false>>;
        reg["bench_script1"] = row;
        panels = LayerPanel::create(reg);
        scene->addChild(panels);
        host::Director::getInstance().stepFrames(1);
    }
    ~Setup() {
        scene->removeAllChildren();
        GameEvent::links.isInGame = nullptr;
        host::FileUtils::getInstance().setSearchPaths(oldPaths);
        std::filesystem::remove_all(dir);
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    void open(const std::string& key = "bench_300") {
        panels->handleOpenEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", key}}));
    }

    host::ScenePtr scene;
    std::filesystem::path dir;
    std::vector<std::string> oldPaths;
    LayerPanelPtr panels;
};

} // namespace

// The reading alone, to tell parsing from building.
static void BM_LayoutRead300Rows(benchmark::State& state) {
    const std::string text = layout300();
    for (auto _ : state) {
        auto rows = UILayoutReader::read(text, "bench");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_LayoutRead300Rows)->Unit(benchmark::kMicrosecond);

static void BM_LayoutLoadAndBuild300Rows(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        auto root = UILayoutLoader::load("uilayout/Bench300.uif");
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_LayoutLoadAndBuild300Rows)->Unit(benchmark::kMicrosecond);

// One opening and its closing: module made, layout read and built, frame, close button, guide
// calls and events; the median over the repetitions is the figure to read (goal: under 1 ms).
static void BM_PanelOpenAndClose300Rows(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        s.open();
        s.panels->closePanel("bench_300");
    }
}
BENCHMARK(BM_PanelOpenAndClose300Rows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Heap bytes and nodes that one open 300-row screen holds.
static void BM_PanelMemoryOfOneOpenScreen(benchmark::State& state) {
    Setup s;
    size_t bytes = 0, nodes = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        s.open();
        const size_t after = mallinfo2().uordblks;
        bytes = after > before ? after - before : 0;
        nodes = 0;
        s.panels->getPanel("bench_300")->walk([&](host::Node&) {
            ++nodes;
            return true;
        });
        s.panels->closePanel("bench_300");
    }
    state.counters["bytes_held"] = static_cast<double>(bytes);
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_PanelMemoryOfOneOpenScreen)->Unit(benchmark::kMicrosecond)->Iterations(20);

// A server-script screen's opening and closing: with the 300-row layout, and with one node, to
// tell the screen base's own cost from the layout's.
static void BM_ScriptPanelOpenAndClose(benchmark::State& state) {
    Setup s;
    const std::string key = state.range(0) ? "bench_script300" : "bench_script1";
    for (auto _ : state) {
        s.open(key);
        s.panels->closePanel(key);
    }
}
BENCHMARK(BM_ScriptPanelOpenAndClose)
    ->ArgName("layout300")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One push of a 100-entry list from the event to the handler, beside decoding its body alone.
static void BM_ScriptPanelPushToHandler(benchmark::State& state) {
    Setup s;
    s.open("bench_script1");
    const NotifyEvent push(Notify::EVENT_PUSH_PANEL_DATA, {{"type", "BenchScript"}, {"data", pushOf100()}});
    for (auto _ : state)
        NetClient.dispatchEvent(push);
    benchmark::DoNotOptimize(g_benchRowsRead);
    s.panels->closePanel("bench_script1");
}
BENCHMARK(BM_ScriptPanelPushToHandler)->Unit(benchmark::kMicrosecond);

static void BM_ScriptPanelBareDecode(benchmark::State& state) {
    const std::string body = pushOf100();
    for (auto _ : state) {
        auto v = util::decode(body);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ScriptPanelBareDecode)->Unit(benchmark::kMicrosecond);

// The dice screen: its answer redrawn from a push whose cost list has 10,000 entries beside one
// with one, and a whole opening (the opening request, the roll's sixteen faces, the report and the
// wait until the screen closes itself), through the real panel manager and the screen's layout.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelPagodanew.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/NativeCore.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr const char* kIconboxBenchAtlas = "uipic/PanelPagodanew";

std::string pagodanewAnswerOf(int entries, int level) {
    nlohmann::json gold = nlohmann::json::array();
    for (int i = 0; i < entries; ++i)
        gold.push_back({i + 1, 20000 + i});
    return nlohmann::json{{"cmd", "reqData"}, {"level", level}, {"data", {{"gold", gold}}}}.dump();
}

struct PagodanewStage : PanelStage {
    PagodanewStage() { open(PanelPagodanew::kKey, kIconboxBenchAtlas); }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelPagodanew::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    std::string label(const std::string& name) const {
        auto holder = panels->getPanel(PanelPagodanew::kKey);
        auto text = holder ? std::dynamic_pointer_cast<host::Text>(holder->findByName(name)) : nullptr;
        return text ? text->getString() : "";
    }
    PanelPagodanew* screen() const { return dynamic_cast<PanelPagodanew*>(panels->moduleOf(PanelPagodanew::kKey)); }
};

} // namespace

static void BM_PagodanewAnswer(benchmark::State& state) {
    PagodanewStage stage;
    const std::string body = pagodanewAnswerOf(static_cast<int>(state.range(0)), 85);
    for (auto _ : state)
        stage.push(body);
    if (stage.label("datainfo3") != "消耗金币*20000" || stage.label("datainfo1") != "85层")
        state.SkipWithError("the screen did not draw the answer");
}
BENCHMARK(BM_PagodanewAnswer)->ArgName("costs")->Arg(10'000)->Arg(1)->Unit(benchmark::kMicrosecond);

// One opening from the press to the close: 1.5 s of faces and 0.9 s of wait, or 2.9 s past the top.
static void BM_PagodanewRoll(benchmark::State& state) {
    PagodanewStage stage;
    host::Clock::seedRandom(7);
    const std::string body = pagodanewAnswerOf(1, static_cast<int>(state.range(0)));
    auto& director = host::Director::getInstance();
    int64_t rolled = 0, closed = 0;
    for (auto _ : state) {
        if (!stage.screen())
            stage.open(PanelPagodanew::kKey, kIconboxBenchAtlas);
        stage.push(body);
        bool kept = false;
        if (auto* screen = stage.screen()) {
            screen->roll();
            for (int f = 0; f < 400 && stage.screen(); ++f) {
                director.stepFrames(1);
                if (auto* s = stage.screen(); s && s->count())
                    kept = true;
            }
        }
        rolled += kept;
        closed += stage.screen() == nullptr;
    }
    if (rolled != closed || closed != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a roll was not kept or the screen did not close");
}
BENCHMARK(BM_PagodanewRoll)->ArgName("floor")->Arg(10)->Arg(85)->Unit(benchmark::kMillisecond);

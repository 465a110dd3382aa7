// The appearance activation screen: one "fresh" push of 200 entries, each with an effect, a cost
// and attributes, rebuilding the cards and the large view, through the real panel manager.
#include "app/panels/looks/PanelActivate.h"
#include "app/ui/UITableView.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds the push body that the benchmark feeds again and again. Neighbouring entries differ in
// jihuo, which alternates 0 and 1, and resources1 runs through the five values 71104 to 71108.
// Entry 0 is named 霓裳0, the text BM_ActivateFresh looks for at its end, so a change of the name
// has to be made in both places.
std::string titleBenchFresh() {
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < 200; ++i)
        data.push_back({{"name", "霓裳" + std::to_string(i)},
                        {"jihuo", i % 2},
                        {"resources1", 71104 + i % 5},
                        {"positionxX", 100},
                        {"positionxY", 60},
                        {"positionX", 230},
                        {"positionY", 150},
                        {"cost", nlohmann::json::parse("[[10001,2],[10002,3]]")},
                        {"buffattinfo", nlohmann::json::parse(R"([["DC",10],["DCMax",20],["HpMax",500]])")}});
    return nlohmann::json{{"cmd", "fresh"}, {"Appaarel", {1, 0, 0, 0}}, {"Data", data}}.dump();
}

} // namespace

static void BM_ActivateFresh(benchmark::State& state) {
    PanelStage stage;
    stage.open(PanelActivate::kKey, "uipic/PanelActivate");
    // The cast gives null both when no module is there and when the module is of another type, so
    // one test covers either case.
    auto* s = dynamic_cast<PanelActivate*>(stage.panels->moduleOf(PanelActivate::kKey));
    if (!s) {
        state.SkipWithError("the screen did not open");
        return;
    }
    // Made once before the loop, so that building and dumping the JSON stays out of the measured
    // time.
    const std::string body = titleBenchFresh();
    for (auto _ : state) {
        s->onPushPanelData(PanelActivate::kKey, body);
        host::Director::getInstance().stepFrames(1); // the cards in view are drawn
    }
    // A missing step gives null and the next lookup passes it on, so the last test covers the
    // whole chain. Cell index 1 has to show entry 0, as the table counts from 1.
    auto holder = stage.panels->getPanel(PanelActivate::kKey);
    auto list = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("bossList")) : nullptr;
    auto card = list ? list->getModelByIndex(1) : nullptr;
    auto name = card ? std::dynamic_pointer_cast<host::Text>(card->findByName("name")) : nullptr;
    if (!name || name->getString() != "霓裳0")
        state.SkipWithError("the cards were not drawn");
}
BENCHMARK(BM_ActivateFresh)->Unit(benchmark::kMicrosecond);

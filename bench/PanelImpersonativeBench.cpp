// The transformation looks: one "reqData" push of 200 looks in reverse id order, sorted and drawn as
// cards with their effects, and the first look drawn large, through the real panel manager.
#include "app/panels/looks/PanelImpersonative.h"
#include "app/ui/UITableView.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times the sorting and drawing of a long list of looks, apart from the network decoding. The list
// is built once as JSON text and given straight to the panel's push handler, followed by one frame
// in each iteration. At the end the first card is read back to prove the order.
std::string looksBenchList() {
    nlohmann::json data = nlohmann::json::array();
    // Ids run from 200 down to 1, so a list left in arrival order would show 幻影200 first and fail
    // the check. The buffinfo pairs are parsed from text because nlohmann::json turns a braced
    // list of pairs that begin with strings into an object, not an array of arrays.
    for (int i = 200; i >= 1; --i)
        data.push_back({{"id", i},
                        {"names", "幻影" + std::to_string(i)},
                        {"lingqu", i % 3},
                        {"ngeffid", 71104 + i % 5},
                        {"ngeffidx", 100},
                        {"ngeffidy", 60},
                        {"ngeffscale", 50},
                        {"dngeffidx", 230},
                        {"dngeffidy", 150},
                        {"dngeffscale", 120},
                        {"item", nlohmann::json::parse("[[10001,2]]")},
                        {"buffinfo", nlohmann::json::parse(R"([["DC",10],["DCMax",20],["HpMax",500]])")}});
    return nlohmann::json{{"cmd", "reqData"}, {"typ", 1}, {"data", data}}.dump();
}

} // namespace

static void BM_ImpersonativeList(benchmark::State& state) {
    PanelStage stage;
    stage.open(PanelImpersonative::kKey, "uipic/PanelImpersonative");
    // The pointer does not own the panel; it stays usable because the stage outlives the loop and
    // nothing there closes the panel.
    auto* s = dynamic_cast<PanelImpersonative*>(stage.panels->moduleOf(PanelImpersonative::kKey));
    if (!s) {
        state.SkipWithError("the screen did not open");
        return;
    }
    const std::string body = looksBenchList();
    for (auto _ : state) {
        s->onPushPanelData(PanelImpersonative::kModule, body);
        host::Director::getInstance().stepFrames(1); // the cards in view are drawn
    }
    auto holder = stage.panels->getPanel(PanelImpersonative::kKey);
    auto list = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("datalist")) : nullptr;
    auto card = list ? list->getModelByIndex(1) : nullptr;
    auto name = card ? std::dynamic_pointer_cast<host::Text>(card->findByName("name")) : nullptr;
    if (!name || name->getString() != "幻影1")
        state.SkipWithError("the cards were not drawn in id order");
}
BENCHMARK(BM_ImpersonativeList)->Unit(benchmark::kMicrosecond);

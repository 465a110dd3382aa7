// The become-stronger guide redrawn from a "fresh" of 1,000 ways beside one of 10, with its four
// recommended items (the list draws the rows in view), through the real panel manager, the guide's
// layout and the network client's push decoding.
#include "app/NetProtocol.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/growth/PanelStrengthen.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string strengthenFreshOf(int ways) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < ways; ++i)
        rows.push_back({{"name", "途径" + std::to_string(i)}, {"operate", "前往"}, {"star", i % 6}});
    return nlohmann::json{{"cmd", "fresh"}, {"item", {10001, 10002, 10003, 10004}}, {"panelData", rows}}.dump();
}

struct StrengthenStage : PanelStage {
    StrengthenStage() { open(PanelStrengthen::kKey, "uipic/PanelStrengthen"); }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelStrengthen::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    int64_t rows() const {
        auto holder = panels->getPanel(PanelStrengthen::kKey);
        auto view = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("recommandList")) : nullptr;
        return view ? view->getTotalLength() : 0;
    }
};

} // namespace

static void BM_StrengthenFresh(benchmark::State& state) {
    StrengthenStage stage;
    const auto ways = static_cast<int>(state.range(0));
    const std::string body = strengthenFreshOf(ways);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1); // the rows in view are drawn
    }
    if (stage.rows() != ways)
        state.SkipWithError("the guide did not take the ways");
}
BENCHMARK(BM_StrengthenFresh)->ArgName("ways")->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

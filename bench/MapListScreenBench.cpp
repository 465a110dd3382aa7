// The idle-map list refilled from a push of 1,000 entries (six items each) beside one of 10,
// through the real panel manager, the screen's layout and the network client's push decoding.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelSafeGuaJi.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/NativeCore.h"
#include "host/Clock.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string mapListPushOf(int entries) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < entries; ++i)
        list.push_back({{"Name", "地图" + std::to_string(i)},
                        {"show", i % 3 != 0},
                        {"minimap", "00102"},
                        {"item", {10001, 10002, 10003, 10004, 10005, 10006}}});
    return nlohmann::json{{"cmd", "reqData"}, {"realRecharge", 1}, {"data", list}}.dump();
}

struct MapListStage : PanelStage {
    MapListStage() {
        open(PanelSafeGuaJi::kKey, "uipic/PanelSafeGuaJi"); // the row loads the screen's atlas first
    }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelSafeGuaJi::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    // The rows the list holds, so that a screen that drew nothing does not pass unnoticed.
    int64_t rows() const {
        auto holder = panels->getPanel(PanelSafeGuaJi::kKey);
        auto list = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("dalulist")) : nullptr;
        return list ? list->getTotalLength() : 0;
    }
};

} // namespace

static void BM_MapListRefill(benchmark::State& state) {
    MapListStage stage;
    const auto entries = static_cast<int>(state.range(0));
    const std::string body = mapListPushOf(entries);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1); // the rows in view are drawn
    }
    if (stage.rows() != entries)
        state.SkipWithError("the screen did not take the list");
}
BENCHMARK(BM_MapListRefill)->ArgName("entries")->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

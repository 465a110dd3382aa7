// A map-entry screen redrawn from its data answer through the real panel manager, the screen's
// layout and the network client's push decoding: the three-column screen with a list of the rows
// it shows and with one of 10,000 rows (only its slots are read), and the tempering screen, whose
// answer also marks its maps and fills its item slots.
#include "app/NetProtocol.h"
#include "app/panels/world/MapEntryScreen.h"
#include "app/ui/UIRichLabel.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct MapEntryStage : PanelStage {
    explicit MapEntryStage(const std::string& key) : key(key) {
        const auto* m = MapEntryScreen::member(key);
        module = m ? m->module : "";
        open(key);
    }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(module).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    // The pieces a rich label of the screen shows, so that a screen that drew nothing does not pass
    // unnoticed.
    size_t shown(const std::string& name) const {
        auto holder = panels->getPanel(key);
        auto label = holder ? std::dynamic_pointer_cast<UIRichLabel>(holder->findByName(name)) : nullptr;
        return label ? label->getRichText()->getElements().size() : 0;
    }
    std::string key, module;
};

std::string mapEntryColumnsOf(int rows) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({i, 0, "地图" + std::to_string(i), 100 + i});
    return nlohmann::json{{"cmd", "updateData"}, {"dataTable", list}}.dump();
}

} // namespace

static void BM_MapEntryColumns(benchmark::State& state) {
    MapEntryStage stage("Panel_Fashion_Map");
    const std::string body = mapEntryColumnsOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
    }
    if (stage.shown("contenta3") == 0)
        state.SkipWithError("the screen drew nothing");
}
BENCHMARK(BM_MapEntryColumns)->ArgName("rows")->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_MapEntryTempering(benchmark::State& state) {
    MapEntryStage stage("Panel__Sixiangcuiti");
    // Each answer moves one map in and out of reach, so marks come and go.
    const std::string reached =
        R"({"cmd":"postdata","dataTable":[[1000,0,"青龙",0,1],[2000,0,"白虎",0,3],[3000,0,"朱雀",0,5],)"
        R"([4000,0,"玄武",0,7]],"level":[1001,2003,3005,4007]})";
    const std::string short_of =
        R"({"cmd":"postdata","dataTable":[[1000,0,"青龙",0,1],[2000,0,"白虎",0,3],[3000,0,"朱雀",0,5],)"
        R"([4000,0,"玄武",0,7]],"level":[1001,2002,3005,4007]})";
    bool flip = false;
    for (auto _ : state) {
        stage.push((flip = !flip) ? reached : short_of);
        host::Director::getInstance().stepFrames(1);
    }
    if (stage.shown("name4txt") == 0)
        state.SkipWithError("the screen drew nothing");
}
BENCHMARK(BM_MapEntryTempering)->Unit(benchmark::kMicrosecond);

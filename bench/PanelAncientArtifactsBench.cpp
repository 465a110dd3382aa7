// The ancient artifacts rebuilt from an "init" answer of 8 and of 200 artifacts, through the real
// panel manager, the screen's layout and the network client's push decoding: every card copied
// from the card model, its pictures, three item slots, level and button drawn.
#include "app/NetProtocol.h"
#include "app/panels/looks/PanelAncientArtifacts.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ancientBenchAnswer(int artifacts) {
    nlohmann::json data = nlohmann::json::array(), red = nlohmann::json::array();
    for (int i = 0; i < artifacts; ++i) {
        data.push_back(
            {{"needItems", {{20001 + i, 3}, {20002, 1}}}, {"item", {30001, 1}}, {"level", i % 11}, {"max_level", 10}});
        red.push_back(i % 2 == 0);
    }
    return nlohmann::json{{"cmd", "init"}, {"data", data}, {"red_data", red}}.dump();
}

struct AncientStage : PanelStage {
    AncientStage() { open(PanelAncientArtifacts::kKey, "uipic/PanelAncientArtifacts"); }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelAncientArtifacts::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    std::size_t cards() const {
        auto* s = dynamic_cast<PanelAncientArtifacts*>(panels->moduleOf(PanelAncientArtifacts::kKey));
        return s ? s->cardCount() : 0;
    }
};

} // namespace

static void BM_AncientArtifactsInit(benchmark::State& state) {
    const auto artifacts = static_cast<int>(state.range(0));
    AncientStage stage;
    const std::string body = ancientBenchAnswer(artifacts);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
    }
    if (stage.cards() != static_cast<std::size_t>(artifacts))
        state.SkipWithError("the screen did not build the cards");
}
BENCHMARK(BM_AncientArtifactsInit)->Arg(8)->Arg(200)->Unit(benchmark::kMicrosecond);

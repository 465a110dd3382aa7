// The special forging screen redrawn from a recipe answer of 10 and of 1,000 recipes of three
// materials each, through the real panel manager, the screen's layout and the network client's
// push decoding: the table view reloaded, the chosen recipe's product and material row built anew,
// the rows in view drawn on the frame after.
#include "app/NetProtocol.h"
#include "app/panels/forging/PanelSpecialForge.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string specialForgeBenchAnswer(int recipes) {
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < recipes; ++i)
        data.push_back({{"conflate", {{10001 + i, 1}}},
                        {"items", {{20001, 3}, {20002, 1}, {20003, 5}}},
                        {"info", "配方" + std::to_string(i)},
                        {"isRecommend", i % 3 == 0 ? 1 : 0}});
    return nlohmann::json{{"cmd", "reqData"}, {"confData", data}}.dump();
}

struct SpecialForgeStage : PanelStage {
    SpecialForgeStage() { open(PanelSpecialForge::kKey, "uipic/PanelSpecialForge"); }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelSpecialForge::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    int64_t rows() const {
        auto holder = panels->getPanel(PanelSpecialForge::kKey);
        auto list = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("mapTypelist")) : nullptr;
        return list ? list->getTotalLength() : 0;
    }
};

} // namespace

static void BM_SpecialForgeRecipeAnswer(benchmark::State& state) {
    const auto recipes = static_cast<int>(state.range(0));
    SpecialForgeStage stage;
    const std::string body = specialForgeBenchAnswer(recipes);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
    }
    if (stage.rows() != recipes)
        state.SkipWithError("the screen did not draw the recipes");
}
BENCHMARK(BM_SpecialForgeRecipeAnswer)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

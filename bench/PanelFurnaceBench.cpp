// The body-tempering screen redrawn from a "fresh" reply of page 4 through the real panel manager,
// the screen's layout and the network client's push decoding: the ladder (12 and 200 pieces) and
// the 10-entry shop reloaded, the preview, counts, captions and attribute rows drawn.
#include "app/NetProtocol.h"
#include "app/panels/looks/PanelFurnace.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string furnaceBenchReply(int pieces) {
    nlohmann::json ids = nlohmann::json::array(), shop = nlohmann::json::array();
    for (int i = 0; i < pieces; ++i)
        ids.push_back({{"id", 50001 + i}});
    for (int i = 0; i < 10; ++i)
        shop.push_back(
            {{"id", 10001 + i}, {"name", "碎片"}, {"money", 20 + i}, {"storeId", i + 1}, {"MoneyKind", 102}});
    return nlohmann::json{{"cmd", "fresh"}, {"openFunc", {1}}, {"curId", 50003},     {"nextId", 50004}, {"needNum", 5},
                          {"stonePool", 3}, {"ids", ids},      {"langyaShop", shop}, {"breath", true}}
        .dump();
}

struct FurnaceStage : PanelStage {
    FurnaceStage() {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", PanelFurnace::kKey}, {"tab", 4}}));
        frames_callback("uipic/PanelFurnace");
        host::Director::getInstance().stepFrames(1);
    }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelFurnace::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    // The shop's first cell holds its entry's name once the reply is drawn.
    bool drawn() const {
        auto holder = panels->getPanel(PanelFurnace::kKey);
        auto list = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("listshop")) : nullptr;
        auto cell = list ? list->getModelByIndex(1) : nullptr;
        auto name = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName("modelname")) : nullptr;
        return name && name->getString() == "碎片";
    }
};

} // namespace

static void BM_FurnaceFresh(benchmark::State& state) {
    FurnaceStage stage;
    const std::string body = furnaceBenchReply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
    }
    if (!stage.drawn())
        state.SkipWithError("the screen did not draw the reply");
}
BENCHMARK(BM_FurnaceFresh)->Arg(12)->Arg(200)->Unit(benchmark::kMicrosecond);

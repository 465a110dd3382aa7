// The title wardrobe's lists taken from one list reply (owned and shop lists of 1,000 titles each,
// and of 20), and another screen's push, which it decodes and drops, through the real panel
// manager, the layout and the push decoding.
#include "app/NetProtocol.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/looks/PanelChengHao.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string chengHaoBenchReply(int entries) {
    nlohmann::json owned = nlohmann::json::array(), shop = nlohmann::json::array();
    for (int i = 1; i <= entries; ++i) {
        owned.push_back({{"id", 200 + i}, {"attr", "<font color=#2DFF00>生命+" + std::to_string(i) + "</font>"}});
        shop.push_back({{"id", 5000 + i}, {"attr", "<font color=#2DFF00>攻击+" + std::to_string(i) + "</font>"}});
    }
    return nlohmann::json{{"cmd", "getFashionPreview"}, {"Data", shop}, {"Has", owned}}.dump();
}

struct ChengHaoBenchStage : PanelStage {
    ChengHaoBenchStage() { open(PanelChengHao::kKey, "uipic/PanelChengHao"); }
    void push(const std::string& type, const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(type).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    PanelChengHao* screen() const { return dynamic_cast<PanelChengHao*>(panels->moduleOf(PanelChengHao::kKey)); }
    // The owned list shown whole, so that a reply that listed nothing does not pass unnoticed.
    bool listed(int entries) const {
        auto root = panels->getPanel(PanelChengHao::kKey);
        auto list = root ? std::dynamic_pointer_cast<UITableView>(root->findByName("fashionList")) : nullptr;
        auto* s = screen();
        return list && s && s->curTab() == 1 && list->getTotalLength() == entries &&
               s->has().size() == static_cast<std::size_t>(entries);
    }
};

} // namespace

static void BM_ChengHaoListReply(benchmark::State& state) {
    ChengHaoBenchStage stage;
    const auto entries = static_cast<int>(state.range(0));
    const std::string body = chengHaoBenchReply(entries);
    for (auto _ : state) {
        stage.push("PanelChengHao", body);
        host::Director::getInstance().stepFrames(1); // the rows in view are drawn
    }
    if (!stage.listed(entries))
        state.SkipWithError("the title wardrobe did not list the reply");
}
BENCHMARK(BM_ChengHaoListReply)->ArgName("titles")->Arg(1000)->Arg(20)->Unit(benchmark::kMicrosecond);

static void BM_ChengHaoOtherScreensPush(benchmark::State& state) {
    ChengHaoBenchStage stage;
    stage.push("PanelChengHao", chengHaoBenchReply(1000));
    const std::string other = R"({"cmd":"fresh","level":3,"attrs":[["DC",10],["AC",5]]})";
    for (auto _ : state)
        stage.push("PanelWing", other);
    if (!stage.listed(1000))
        state.SkipWithError("another screen's push changed the title wardrobe");
}
BENCHMARK(BM_ChengHaoOtherScreensPush)->Unit(benchmark::kMicrosecond);

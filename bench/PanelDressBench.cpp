// The wardrobe's list rebuilt from a catalogue reply of 1,000 looks beside the 19 of the largest
// real kind, with 200 bag items and a worn look in the mirror, and the rebuild an item change
// asks for, through the real panel manager, the layout and the push decoding.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/looks/PanelDress.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int32_t kDressBenchFirst = 88913201;

std::string dressBenchReply(int entries) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < entries; ++i)
        rows.push_back({{"id", kDressBenchFirst + i},
                        {"name", "时装" + std::to_string(i)},
                        {"accessway", "获取途径：材料合成获得"},
                        {"jihuo", i % 2}});
    return nlohmann::json{{"cmd", "dress_fashion"}, {"data", rows}}.dump();
}

struct DressBenchStage : PanelStage {
    DressBenchStage() {
        NetClient.mItems.clear();
        for (int pos = 0; pos < 200; ++pos) {
            NetItem item;
            item.position = pos;
            item.mTypeID = pos % 3 == 0 ? kDressBenchFirst + pos : 40000000 + pos;
            item.mNumber = 1;
            NetClient.mItems[pos] = item;
        }
        NetItem worn;
        worn.position = Const::ITEM_FASHION_CLOTH_POSITION;
        worn.mTypeID = kDressBenchFirst + 1;
        worn.mNumber = 1;
        NetClient.mItems[worn.position] = worn;
        open(PanelDress::kKey, "uipic/PanelDress");
    }
    ~DressBenchStage() { NetClient.mItems.clear(); }
    DressBenchStage(const DressBenchStage&) = delete;
    DressBenchStage& operator=(const DressBenchStage&) = delete;
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelDress::kListType).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    // The rows the list holds and the owned look it leads with, so that a rebuild that listed
    // nothing or skipped the ownership pass does not pass unnoticed.
    bool listed(int entries) const {
        auto root = panels->getPanel(PanelDress::kKey);
        auto list = root ? std::dynamic_pointer_cast<UITableView>(root->findByName("fashionList")) : nullptr;
        auto* screen = dynamic_cast<PanelDress*>(panels->moduleOf(PanelDress::kKey));
        return list && screen && list->getTotalLength() == entries && !screen->entries().empty() &&
               screen->entries().front().owned && screen->entries().back().position < 0;
    }
};

} // namespace

static void BM_DressListReply(benchmark::State& state) {
    DressBenchStage stage;
    const auto entries = static_cast<int>(state.range(0));
    const std::string body = dressBenchReply(entries);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1); // the rows in view are drawn
    }
    if (!stage.listed(entries))
        state.SkipWithError("the wardrobe did not list the catalogue");
}
BENCHMARK(BM_DressListReply)->ArgName("looks")->Arg(1000)->Arg(19)->Unit(benchmark::kMicrosecond);

static void BM_DressItemChange(benchmark::State& state) {
    DressBenchStage stage;
    const auto entries = static_cast<int>(state.range(0));
    stage.push(dressBenchReply(entries));
    const NotifyEvent change(Notify::EVENT_ITEM_CHANGE, {{"pos", 3}});
    for (auto _ : state) {
        NetClient.dispatchEvent(change);
        host::Director::getInstance().stepFrames(1);
    }
    // Without the worn step the worn copy still lies at a negative position, last.
    if (!stage.listed(entries))
        state.SkipWithError("the wardrobe did not rebuild its list");
}
BENCHMARK(BM_DressItemChange)->ArgName("looks")->Arg(1000)->Arg(19)->Unit(benchmark::kMicrosecond);

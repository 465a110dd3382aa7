// The NPC dialog redrawn in place from a refresh record: 200 items (texts, buttons and item slots,
// a third each) beside a record with none, through the real panel manager and the dialog's layout.
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelTalkNpc.h"
#include "app/zuvek/NetClient.h"
#include "core/NativeCore.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/ScrollView.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

nlohmann::json talkRecordOf(int items) {
    nlohmann::json con = nlohmann::json::array(), fixed = nlohmann::json::array();
    for (int i = 0; i < items; ++i) {
        const int x = 60 + (i % 6) * 120, y = 30 + (i / 6) * 70;
        switch (i % 3) {
        case 0:
            con.push_back({{"mtype", "text"},
                           {"str", "第" + std::to_string(i) + "行"},
                           {"posX", x},
                           {"posY", y},
                           {"anch", 3},
                           {"color", "0xf1e8d0"}});
            break;
        case 1:
            con.push_back({{"mtype", "button"}, {"name", "选择"}, {"posX", x}, {"posY", y}, {"funcIndex", i}});
            break;
        default:
            con.push_back({{"mtype", "itemicon"}, {"id", 10000 + i}, {"posX", x}, {"posY", y}});
            break;
        }
    }
    fixed.push_back({{"mtype", "button"}, {"name", "离开"}, {"posX", 400}, {"posY", 50}, {"funcIndex", "leave"}});
    return {{"title", {{"str", "老兵"}}}, {"func", "npc.laobing.onTalk"}, {"con_tab", con}, {"fixed_tab", fixed}};
}

struct TalkNpcStage : PanelStage {
    TalkNpcStage() { open(PanelTalkNpc::kKey); }
    // The scroll area's item count, so that a dialog that drew nothing does not pass unnoticed.
    size_t drawn() const {
        auto holder = panels->getPanel(PanelTalkNpc::kKey);
        auto scroll = holder ? std::dynamic_pointer_cast<host::ScrollView>(holder->findByName("npc_scroll")) : nullptr;
        return scroll ? scroll->getInnerContainer()->getChildrenCount() : 0;
    }
};

} // namespace

static void BM_TalkNpcRedraw(benchmark::State& state) {
    TalkNpcStage stage;
    const auto items = static_cast<int>(state.range(0));
    const NotifyEvent refresh(Notify::EVENT_FRESH_NPC, {{"talk_tab", talkRecordOf(items)}});
    for (auto _ : state)
        NetClient.dispatchEvent(refresh);
    if (stage.drawn() != static_cast<size_t>(items))
        state.SkipWithError("the dialog did not draw the record");
}
BENCHMARK(BM_TalkNpcRedraw)->ArgName("items")->Arg(200)->Arg(0)->Unit(benchmark::kMicrosecond);

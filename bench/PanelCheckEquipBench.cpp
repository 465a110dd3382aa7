// The inspection screen with a fully dressed player: opening it (building, 20 slots, the figure)
// and closing it, and one item notification redrawing its 20 slots and two tap areas.
#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/panels/character/PanelCheckEquip.h"
#include "app/ui/UIItem.h"
#include "app/zuvek/NetClient.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int32_t kCheckEquipBenchType = 90100;

// Every row of the table worn, each of its own type with a configuration.
void checkEquipBenchDress() {
    NetClient.mOthersItems.clear();
    const WornSlotTable rows = PanelCheckEquip::equipInfo();
    for (size_t i = 0; i < rows.size(); ++i) {
        ItemCfg c;
        c.Id = kCheckEquipBenchType + static_cast<int32_t>(i);
        c.Name = "piece" + std::to_string(i);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.InternalShow = 7001;
        c.InternalShowDynamic = 1;
        c.InternalShowScale = 100;
        ItemConfig.LoadConfig(c);
        NetOtherItem item;
        item.mPosition = rows[i].pos;
        item.mTypeID = c.Id;
        item.mLevel = 5;
        item.mZLevel = 2;
        item.mNumber = 1;
        NetClient.mOthersItems[rows[i].pos] = item;
    }
}

// The belt box shows its piece: the slot holds the type and the empty mark is hidden.
bool checkEquipBenchDrawn(PanelStage& stage) {
    auto holder = stage.panels->getPanel(PanelCheckEquip::kKey);
    auto box = holder ? holder->findByName("item_box4") : nullptr;
    auto flag = box ? box->getChildByName(PanelCheckEquip::kFlagName) : nullptr;
    auto st = box ? UIItem::slotState(box->getChildByName(UIItem::kSlotName)) : nullptr;
    return flag && !flag->isVisible() && st && st->typeId == kCheckEquipBenchType + 3;
}

void BM_CheckEquipOpenClose(benchmark::State& state) {
    PanelStage stage;
    checkEquipBenchDress();
    stage.open(PanelCheckEquip::kKey, "uipic/PanelCheckEquip");
    if (!checkEquipBenchDrawn(stage)) {
        state.SkipWithError("the inspection screen drew nothing");
        return;
    }
    const NotifyEvent close(Notify::EVENT_CLOSE_PANEL, {{"str", PanelCheckEquip::kKey}});
    for (auto _ : state) {
        NetClient.dispatchEvent(close);
        stage.open(PanelCheckEquip::kKey, "uipic/PanelCheckEquip");
    }
    if (!checkEquipBenchDrawn(stage))
        state.SkipWithError("the inspection screen drew nothing");
    state.SetItemsProcessed(state.iterations());
}

void BM_CheckEquipRefresh(benchmark::State& state) {
    PanelStage stage;
    checkEquipBenchDress();
    stage.open(PanelCheckEquip::kKey, "uipic/PanelCheckEquip");
    if (!checkEquipBenchDrawn(stage)) {
        state.SkipWithError("the inspection screen drew nothing");
        return;
    }
    const NotifyEvent change(Notify::EVENT_PLAYEREQUIP_INFO);
    for (auto _ : state)
        NetClient.dispatchEvent(change);
    if (!checkEquipBenchDrawn(stage))
        state.SkipWithError("the inspection screen drew nothing");
    state.SetItemsProcessed(state.iterations());
    NetClient.mOthersItems.clear();
}

} // namespace

BENCHMARK(BM_CheckEquipOpenClose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckEquipRefresh)->Unit(benchmark::kMicrosecond);

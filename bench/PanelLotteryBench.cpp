// The treasure depot page: 300 filled depot positions shown in the page's grid, then the 300 item
// changes of a take-all reaching the open page; beside it the same changes reaching one item slot
// of a depot position, the cost of the changes themselves.
#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/panels/events/PanelLottery.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kLotteryBenchKey = "extend_lottory";

void lotteryBenchFill() {
    NetClient.mItems.clear();
    ItemCfg c;
    c.Id = 10001;
    c.Name = "宝物";
    ItemConfig.LoadConfig(c);
    for (int32_t pos = Const::ITEM_LOTTERYDEPOT_BEGIN; pos < Const::ITEM_LOTTERYDEPOT_BEGIN + Const::ITEM_LOTTERYSIZE;
         ++pos) {
        NetItem item;
        item.position = pos;
        item.mTypeID = 10001;
        item.mNumber = 1;
        NetClient.mItems[pos] = item;
    }
}

// The filled depot for one benchmark, emptied again however the benchmark leaves, so no other
// benchmark of the run finds it.
struct LotteryBenchItems {
    LotteryBenchItems() { lotteryBenchFill(); }
    ~LotteryBenchItems() {
        NetClient.mItems.clear();
        ItemConfig.reset();
    }
    LotteryBenchItems(const LotteryBenchItems&) = delete;
    LotteryBenchItems& operator=(const LotteryBenchItems&) = delete;
};

void lotteryBenchTakeAll() {
    for (int32_t pos = Const::ITEM_LOTTERYDEPOT_BEGIN; pos < Const::ITEM_LOTTERYDEPOT_BEGIN + Const::ITEM_LOTTERYSIZE;
         ++pos)
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", pos}}));
}

} // namespace

static void BM_LotteryDepotTakeAllOnThePage(benchmark::State& state) {
    PanelStage stage;
    LotteryBenchItems items;
    stage.open(kLotteryBenchKey, "uipic/PanelLottery");
    auto* screen = dynamic_cast<PanelLottery*>(stage.panels->moduleOf(kLotteryBenchKey));
    auto holder = stage.panels->getPanel(kLotteryBenchKey);
    auto tab = holder ? std::dynamic_pointer_cast<UITab>(holder->findByName("box_tab")) : nullptr;
    if (!screen || !tab) {
        state.SkipWithError("the treasure hunt did not open");
        return;
    }
    tab->setSelectedTab(2);
    host::Director::getInstance().stepFrames(2);
    auto page = screen->bagPage();
    auto grid = page ? std::dynamic_pointer_cast<UITableView>(page->findByName("listBag")) : nullptr;
    auto cell = grid ? grid->getModelByIndex(1) : nullptr;
    auto st = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
    if (!st || st->typeId != 10001) {
        state.SkipWithError("the depot page did not draw its first cell");
        return;
    }
    for (auto _ : state)
        lotteryBenchTakeAll();
    state.SetItemsProcessed(state.iterations() * Const::ITEM_LOTTERYSIZE);
}
BENCHMARK(BM_LotteryDepotTakeAllOnThePage)->Unit(benchmark::kMicrosecond);

static void BM_LotteryDepotTakeAllOneCell(benchmark::State& state) {
    PanelStage stage;
    LotteryBenchItems items;
    auto cell = host::Widget::create();
    cell->setContentSize({68, 68});
    stage.scene->addChild(cell);
    ItemSlotParam p;
    p.parent = cell;
    p.pos = Const::ITEM_LOTTERYDEPOT_BEGIN;
    UIItem::getItem(p);
    for (auto _ : state)
        lotteryBenchTakeAll();
    state.SetItemsProcessed(state.iterations() * Const::ITEM_LOTTERYSIZE);
}
BENCHMARK(BM_LotteryDepotTakeAllOneCell)->Unit(benchmark::kMicrosecond);

// The trade window opened over a full bag of 75 unbound items and closed again, through the real
// panel manager and the window's layout; and the redraw of both offer rows on an item change.
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/panels/guild/PanelTrade.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

namespace {

struct TradeStage : PanelStage {
    TradeStage() {
        for (int32_t pos = 0; pos < PanelTrade::kBagCells; ++pos) {
            NetItem it;
            it.position = pos;
            it.mTypeID = 30000 + pos;
            it.mNumber = 1;
            NetClient.mItems[pos] = it;
        }
        offer();
    }
    // Both sides' five offers; closing the window ends the trade and clears them.
    static void offer() {
        for (int32_t slot = 0; slot < PanelTrade::kOfferRows; ++slot) {
            TradeItem t;
            t.position = slot;
            t.mTypeID = 30000 + slot;
            t.mNumber = 2;
            NetClient.mThisTradeItems[slot] = t;
            NetClient.mDesTradeItems[slot] = t;
        }
        NetClient.mTradeInfo.mTradeTarget = "对手";
    }
    ~TradeStage() {
        NetClient.mItems.clear();
        NetClient.mThisTradeItems.clear();
        NetClient.mDesTradeItems.clear();
        game::panelTradeOpen = false;
    }
    TradeStage(const TradeStage&) = delete;
    TradeStage& operator=(const TradeStage&) = delete;
    // The bag cells built with a slot, so that a window that drew nothing does not pass unnoticed.
    bool drawn() const {
        auto holder = panels->getPanel(PanelTrade::kKey);
        auto bag = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("list_bag")) : nullptr;
        auto first = bag ? bag->getModelByIndex(1) : nullptr;
        return first && first->findByName("item_icon");
    }
};

} // namespace

static void BM_TradeOpenAndClose(benchmark::State& state) {
    TradeStage stage;
    bool drew = true;
    for (auto _ : state) {
        stage.open(PanelTrade::kKey);
        host::Director::getInstance().stepFrames(1);
        drew = drew && stage.drawn();
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", PanelTrade::kKey}}));
        TradeStage::offer();
    }
    if (!drew)
        state.SkipWithError("the window did not draw its bag list");
}
BENCHMARK(BM_TradeOpenAndClose)->Unit(benchmark::kMicrosecond);

static void BM_TradeItemRedraw(benchmark::State& state) {
    TradeStage stage;
    stage.open(PanelTrade::kKey);
    const NotifyEvent change(Notify::EVENT_TRADE_ITEMCHANGE, {{"mType", "faceTrade"}});
    for (auto _ : state) {
        NetClient.dispatchEvent(change);
        host::Director::getInstance().stepFrames(1);
    }
    if (!stage.drawn())
        state.SkipWithError("the window did not draw its bag list");
}
BENCHMARK(BM_TradeItemRedraw)->Unit(benchmark::kMicrosecond);

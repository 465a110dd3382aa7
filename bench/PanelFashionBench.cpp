// The role screen: a whole opening (frame, 26 worn slots, looks, role page) and closing, and the
// redraw of the looks and of the slots with every worn row filled, through the real panel manager.
#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/panels/character/PanelFashion.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/NetGhost.h"
#include "core/PixesGhost.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Supplies a main role and one configured item for each worn slot, then times the screen built
// from them. The role reaches the game through a shared hook and the items through the client's
// table, both filled before the screen opens and cleared by the destructor. One run repeats
// opening and closing through client events, while the other keeps the screen open and calls its
// two update methods directly.
struct FashionBenchStage : PanelStage {
    FashionBenchStage() {
        auto ghost = std::make_shared<core::NetGhost>(7, 0);
        ghost->setNetValue(Const::net_name, std::string("侠客"));
        ghost->setNetValue(Const::net_job, int64_t(101));
        ghost->setNetValue(Const::net_gender, int64_t(201));
        ghost->setNetValue(Const::net_guild_name, std::string("青龙会"));
        ghost->setNetValue(Const::net_wing, int64_t(3));
        role = std::make_shared<core::PixesGhost>(ghost);
        // The hook captures this stage, so it must be cleared before the stage goes away. A copied
        // stage would clear the hook while the first still needs it, which is why copying is
        // deleted.
        game::hooks.getMainRole = [this] { return role; };
        NetClient.mItems.clear();
        int typeId = 96000;
        for (const WornSlotRow& row : PanelFashion::equipInfo()) {
            ItemCfg c;
            // The number is raised before use, so the first row gets 96001 and each slot has a
            // type of its own.
            c.Id = ++typeId;
            c.Name = "item" + std::to_string(typeId);
            c.Type = Const::ITEM_TYPE_EQUIP;
            c.IconId = typeId;
            // Banner runs 1, 2, 3, 4, 0 along the rows: 96001 gives 1 and 96005 gives 0.
            c.Banner = typeId % 5;
            ItemConfig.LoadConfig(c);
            NetItem item;
            item.position = row.pos;
            item.mTypeID = typeId;
            item.mNumber = 1;
            NetClient.mItems[row.pos] = item;
        }
    }
    ~FashionBenchStage() {
        NetClient.mItems.clear();
        ItemConfig.reset();
        game::hooks.getMainRole = nullptr;
    }
    FashionBenchStage(const FashionBenchStage&) = delete;
    FashionBenchStage& operator=(const FashionBenchStage&) = delete;
    void openRole() { open(PanelFashion::kKey, "uipic/PanelFashion"); }
    PanelFashion* screen() const { return dynamic_cast<PanelFashion*>(panels->moduleOf(PanelFashion::kKey)); }
    // The role page and the halo of every slot, so that a screen that drew nothing does not pass.
    bool drawn() const {
        auto* s = screen();
        auto holder = panels->getPanel(PanelFashion::kKey);
        if (!s || !holder || !s->pageRoot("role"))
            return false;
        // The node names count from 1, so the last one carries the table's size. One missing slot
        // or halo fails the whole check.
        for (std::size_t i = 1; i <= PanelFashion::equipInfo().size(); ++i) {
            auto cell = holder->findByName("equip_" + std::to_string(i));
            if (!cell || !cell->getChildByName("spriteEffect"))
                return false;
        }
        return true;
    }
    std::shared_ptr<core::PixesGhost> role;
};

} // namespace

static void BM_FashionOpenClose(benchmark::State& state) {
    FashionBenchStage stage;
    bool drew = true;
    for (auto _ : state) {
        stage.openRole();
        // Checked while the screen is still open, and inside the timing. A failed opening keeps
        // drew false to the end.
        drew = drew && stage.drawn();
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", PanelFashion::kKey}}));
        host::Director::getInstance().stepFrames(1);
    }
    if (!drew)
        state.SkipWithError("the screen did not draw its role page and slots");
}
BENCHMARK(BM_FashionOpenClose)->Unit(benchmark::kMicrosecond);

static void BM_FashionLooksAndSlots(benchmark::State& state) {
    FashionBenchStage stage;
    stage.openRole();
    PanelFashion* s = stage.screen();
    if (!s || !stage.drawn()) {
        state.SkipWithError("the screen did not open");
        return;
    }
    for (auto _ : state) {
        // No event is sent and no frame is stepped, so the time covers the work done within these
        // two calls.
        s->updateInnerLooks();
        s->updateEquips();
    }
    if (!stage.drawn())
        state.SkipWithError("the slots lost their halos");
}
BENCHMARK(BM_FashionLooksAndSlots)->Unit(benchmark::kMicrosecond);

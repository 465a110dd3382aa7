// What the player feels on the bag screen: 120 bag slots on screen taking the 120 item changes of
// a sort refresh (every slot re-decides its better arrow on every change), against one slot taking
// the same changes; and a tap on an item refilling the kept equipment tips.
#include "app/Const.h"
#include "app/Notify.h"
#include "app/config/AttrConfig.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITips.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/NetGhost.h"
#include "core/PixesGhost.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

namespace {

// Times item-change events and equipment tips against a world held in process-wide singletons.
// BagScene fills the item and attribute configs, the bag and one worn weapon, hooks in a main role
// and hangs the requested number of item slots on the scene; its destructor clears the shared
// state again. sortRefresh sends its events through NetClient to those slots, while the tips
// benchmark uses a scene without slots and calls UITips::showTips repeatedly. Because the state is
// shared, one BagScene must be gone before the next is built.
constexpr int kWeapon = 70001, kWornWeapon = 70002;

struct BagScene {
    explicit BagScene(int slots) {
        host::Clock::useVirtual();
        host::Director::getInstance().reset();
        scene = host::Scene::create();
        host::Director::getInstance().runWithScene(scene);
        NetClient.removeAllEventListeners();
        NetClient.mItems.clear();
        NetClient.mSortFlag.reset();
        ItemConfig.reset();
        AttrConfig.reset();
        // Both weapons use attribute row 1, so the bag weapon and the worn one differ in id but
        // not in attributes.
        for (int id : {kWeapon, kWornWeapon}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "weapon";
            c.Type = Const::ITEM_TYPE_EQUIP;
            c.SubType = Const::EQUIP_TYPE_WEAPON;
            c.AttrId = 1;
            c.Banner = 2;
            ItemConfig.LoadConfig(c);
        }
        AttrCfg a;
        a.Id = 1;
        a.DC = 10;
        a.DCMAX = 20;
        a.Hp = 100;
        a.SmitePro = 150;
        AttrConfig.LoadConfig(a);
        role = std::make_shared<core::PixesGhost>(std::make_shared<core::NetGhost>(7, 0));
        // The lambda captures this, so the hook is valid only while this object lives; the
        // destructor clears it.
        game::hooks.getMainRole = [this] { return role; };
        // The whole bag is filled whatever slots is, so the one-slot run works on the same items
        // as the full run.
        for (int p = 0; p < Const::ITEM_BAG_SIZE; ++p) {
            NetItem it;
            it.position = p;
            it.mTypeID = kWeapon;
            it.mNumber = 1;
            NetClient.mItems[p] = it;
        }
        NetItem worn;
        worn.position = Const::ITEM_WEAPON_POSITION;
        worn.mTypeID = kWornWeapon;
        NetClient.mItems[worn.position] = worn;
        for (int p = 0; p < slots; ++p) {
            auto cell = host::Widget::create();
            cell->setContentSize({78, 78});
            scene->addChild(cell);
            ItemSlotParam param;
            param.parent = cell;
            param.pos = p;
            param.iconType = Const::ICONTYPE::BAG;
            param.tipsType = Const::TIPS_TYPE::BAG;
            param.compare = true;
            UIItem::getItem(param);
        }
    }
    ~BagScene() {
        NetClient.removeAllEventListeners();
        NetClient.mItems.clear();
        game::hooks.getMainRole = nullptr;
        ItemConfig.reset();
        AttrConfig.reset();
        UITips::reset();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    host::ScenePtr scene;
    std::shared_ptr<core::PixesGhost> role;
};

// Each iteration sends one event per bag position and leaves mItems untouched, so every round
// repeats the same work. With 120 slots that makes 120 * 120 = 14,400 arrow decisions, with one
// slot 120; the reported item count is events, not decisions, in both.
void sortRefresh(benchmark::State& state, int slots) {
    BagScene bag(slots);
    for (auto _ : state)
        for (int p = 0; p < Const::ITEM_BAG_SIZE; ++p)
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", p}}));
    state.SetItemsProcessed(state.iterations() * Const::ITEM_BAG_SIZE);
}

void BM_SortRefresh120BagSlots(benchmark::State& state) {
    sortRefresh(state, Const::ITEM_BAG_SIZE);
}
BENCHMARK(BM_SortRefresh120BagSlots)->Unit(benchmark::kMicrosecond);

void BM_SortRefreshOneSlot(benchmark::State& state) {
    sortRefresh(state, 1);
}
BENCHMARK(BM_SortRefreshOneSlot)->Unit(benchmark::kMicrosecond);

// A tap on a bag weapon with the comparison: the kept widget is refilled, the worn tips built anew.
void BM_RefillKeptEquipTips(benchmark::State& state) {
    BagScene bag(0);
    UITips::ShowTipsParam param;
    param.request.visible = true;
    param.request.itemPos = 5;
    param.request.typeId = kWeapon;
    param.request.tipsType = Const::TIPS_TYPE::BAG;
    param.request.compare = state.range(0) != 0;
    // This untimed call supplies the widget to keep; with it stored in param, the timed calls
    // refill it. Position 5 holds kWeapon, in agreement with typeId.
    param.tips = UITips::showTips(param);
    // Without a widget there is nothing to refill or add to the scene, so the run ends before the
    // loop.
    if (!param.tips) {
        state.SkipWithError("the equipment tips layout did not load");
        return;
    }
    bag.scene->addChild(param.tips);
    for (auto _ : state)
        benchmark::DoNotOptimize(UITips::showTips(param));
}
BENCHMARK(BM_RefillKeptEquipTips)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

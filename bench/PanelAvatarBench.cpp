// The five-page character sheet: a whole opening (frame, role page with its 49 worn slots, values,
// bars and looks) and closing, and the role page's redraw on an attribute and a looks change,
// through the real panel manager.
#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/panels/character/PanelAvatar.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/NetGhost.h"
#include "core/PixesGhost.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Times a character sheet being opened and closed, then its redraw on two events. The stage fills
// the shared NetClient, ItemConfig and main-role hook with one role and his gear, opens the sheet
// by key, and clears or restores those globals when it is destroyed, so both benchmarks build a
// stage of their own. drawn() inspects the node tree, and a failed check turns the run into a
// reported error instead of a time.
struct AvatarSheetBenchStage : PanelStage {
    AvatarSheetBenchStage() : savedMainRole(game::hooks.getMainRole) {
        auto ghost = std::make_shared<core::NetGhost>(7, 0);
        ghost->setNetValue(Const::net_name, std::string("侠客"));
        ghost->setNetValue(Const::net_job, int64_t(101));
        ghost->setNetValue(Const::net_level, int64_t(220));
        ghost->setNetValue(Const::net_guild_name, std::string("青龙会"));
        ghost->setNetValue(Const::net_wing, int64_t(70100));
        role = std::make_shared<core::PixesGhost>(ghost);
        // The lambda reads the member through this, so the hook is valid only while the stage
        // lives and stays at its address; the destructor therefore has to put the saved hook back.
        game::hooks.getMainRole = [this] { return role; };
        NetClient.mItems.clear();
        int typeId = 97000;
        // Each slot gets its own item type, counted up before use: the first is 97001 with
        // InternalShowDynamic 1, the second 97002 with 0, and so on in turn.
        for (const WornSlotRow& row : RolePage::equipInfo()) {
            ItemCfg c;
            c.Id = ++typeId;
            c.Name = "item" + std::to_string(typeId);
            c.Type = Const::ITEM_TYPE_EQUIP;
            c.IconId = typeId;
            c.InternalShow = typeId;
            c.InternalShowDynamic = typeId % 2;
            ItemConfig.LoadConfig(c);
            NetItem item;
            item.position = row.pos;
            item.mTypeID = typeId;
            item.mNumber = 1;
            NetClient.mItems[row.pos] = item;
        }
        NetCharacter& ch = NetClient.mCharacter;
        // critProb is in hundredths of a percent: 1234 has to appear as "12.34%", the text drawn()
        // compares.
        ch.mDC = 10, ch.mMaxDC = 20, ch.critProb = 1234, ch.mFightPoint = 987654;
    }
    ~AvatarSheetBenchStage() {
        NetClient.mItems.clear();
        NetClient.mCharacter = NetCharacter{};
        ItemConfig.reset();
        game::hooks.getMainRole = savedMainRole;
    }
    // A copy would leave the hook pointing at the first stage and restore the globals twice.
    AvatarSheetBenchStage(const AvatarSheetBenchStage&) = delete;
    AvatarSheetBenchStage& operator=(const AvatarSheetBenchStage&) = delete;
    void openSheet() { open(PanelAvatar::kKey, "uipic/PanelAvatar"); }
    PanelAvatar* screen() const { return dynamic_cast<PanelAvatar*>(panels->moduleOf(PanelAvatar::kKey)); }
    // The role page, a value text and the halo of every slot, so that a sheet that drew nothing
    // does not pass.
    bool drawn() const {
        auto* s = screen();
        auto page = s ? s->pageRoot("role") : nullptr;
        if (!page)
            return false;
        auto crit = std::dynamic_pointer_cast<host::Text>(page->findByName("lbl_crit_prob"));
        if (!crit || crit->getString() != "12.34%")
            return false;
        // Slot nodes are numbered from 1, so the loop includes size() itself.
        for (std::size_t i = 1; i <= RolePage::equipInfo().size(); ++i) {
            auto cell = page->findByName("equip_" + std::to_string(i));
            if (!cell || !cell->getChildByName("spriteEffect"))
                return false;
        }
        return true;
    }
    std::function<std::shared_ptr<core::PixesGhost>()> savedMainRole;
    std::shared_ptr<core::PixesGhost> role;
};

} // namespace

static void BM_AvatarSheetOpenClose(benchmark::State& state) {
    AvatarSheetBenchStage stage;
    bool drew = true;
    for (auto _ : state) {
        stage.openSheet();
        // The check runs inside the timed loop and counts towards the figure. After one failure
        // the && skips it, and drew stays false to the end.
        drew = drew && stage.drawn();
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", PanelAvatar::kKey}}));
        host::Director::getInstance().stepFrames(1);
    }
    if (!drew)
        state.SkipWithError("the sheet did not draw its role page and slots");
}
BENCHMARK(BM_AvatarSheetOpenClose)->Unit(benchmark::kMicrosecond);

static void BM_AvatarSheetAttributeAndLooks(benchmark::State& state) {
    AvatarSheetBenchStage stage;
    stage.openSheet();
    if (!stage.drawn()) {
        state.SkipWithError("the sheet did not open");
        return;
    }
    // Both events are built once, outside the loop, so only their dispatch is timed. No frame is
    // stepped between them either.
    const NotifyEvent attrs(Notify::EVENT_ATTRIBUTE_CHANGE), looks(Notify::EVENT_AVATAR_CHANGE);
    for (auto _ : state) {
        NetClient.dispatchEvent(attrs);
        NetClient.dispatchEvent(looks);
    }
    if (!stage.drawn())
        state.SkipWithError("the role page lost what it drew");
}
BENCHMARK(BM_AvatarSheetAttributeAndLooks)->Unit(benchmark::kMicrosecond);

// The character sheet under fire: 1,000 HP changes of the own character (one per hit taken) with the
// sheet open on its attribute list, beside the same burst with no screen open, and with the sheet
// open while the HP stays the same (its rows worked out, nothing redrawn).
#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/character/PanelAvatarnew.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GhostManager.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"
#include "host/TouchDispatcher.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Measures what a burst of HP events costs with the sheet absent, open and changing, or open with
// the HP left alone. SheetWorld prepares the role and, when asked, opens the sheet and taps
// through to the attribute list, reporting through ok whether that worked. The benchmark must look
// at ok before timing, then sends the same event 1,000 times an iteration. The world writes to
// process-wide singletons and hooks, which its destructor resets.
enum SheetCase { kNoScreen = 0, kSheetOpen = 1, kSheetOpenSameHp = 2 };

struct SheetWorld : BenchStage {
    explicit SheetWorld(bool withSheet) {
        auto& nc = core::NativeNetClient::getInstance();
        nc.enterMap("bench", 300, 300);
        nc.addGhost(1, Const::GHOST_THIS, 150, 150, "me");
        // Looks the ghost up by id on every call and captures nothing, so the hook doesn't keep
        // the ghost alive; id 1 must match the one given to addGhost.
        game::hooks.getMainRole = [] { return core::GhostManager::getInstance().getPixesGhostByID(1); };
        me = game::GetMainRole();
        if (!me) {
            // Returning early still completes the constructor, so the destructor runs and has to
            // cope with me and panels being null.
            ok = false;
            return;
        }
        me->setNetValue(Const::net_job, int64_t(Const::JOB_ZS));
        me->setNetValue(Const::net_level, int64_t(80));
        me->setNetValue(Const::net_mp, int64_t(52000));
        // A full attribute record, in the sizes a level-80 character has.
        int64_t v = 1250;
        // v grows before it is stored, so every field gets a different value: HpMax 4821, MpMax
        // 8392, Hit 11963 and so on.
        for (const char* field : {"HpMax",
                                  "MpMax",
                                  "Hit",
                                  "Dodge",
                                  "DC",
                                  "DCMax",
                                  "AC",
                                  "ACMax",
                                  "MAC",
                                  "MACMax",
                                  "RealHurt",
                                  "BurstRate",
                                  "PKIncrement",
                                  "PKReduce",
                                  "MonDamIncrement",
                                  "MonDamReduce",
                                  "AttackTreatPres",
                                  "HpRecoverValue",
                                  "DCUpPer",
                                  "ACUpPer",
                                  "ParryPres",
                                  "SlicingPer",
                                  "SlicingAllProb",
                                  "SlicingAllPres",
                                  "ACNeglectedPer",
                                  "HpUpPer",
                                  "SmitePro",
                                  "SmitePer",
                                  "ParalyticPro",
                                  "RevivePro",
                                  "ReboundPer",
                                  "CiShaIncrement",
                                  "ZhuRiIncrement",
                                  "KaiTianIncrement",
                                  "LieHuoIncrement",
                                  "BurstPlayerRate",
                                  "BurstReduce",
                                  "BreakReviveProb"})
            NetClient.mCharAttr[field] = v += 3571;
        // Replaces the 4821 from the loop, so that the maximum lies above the 2,000,000 HP the
        // burst starts from.
        NetClient.mCharAttr["HpMax"] = 2500000;
        NetClient.mCharacter.mMC = 1200;
        NetClient.mCharacter.mMaxMC = 150000;
        NetClient.mCharacter.mSC = 900;
        NetClient.mCharacter.mMaxSC = 2000;
        NetClient.mCharacter.mGameMoney = 1234567;
        // The bare world stops here with ok still true and panels null: no panel layer exists to
        // react to the events.
        if (!withSheet)
            return;
        GameEvent::links.isInGame = [] { return true; };
        // The running scene is asked for at each touch instead of being captured, so the provider
        // holds no pointer of its own.
        host::TouchDispatcher::shared().setRootProvider(
            [] { return host::Director::getInstance().getRunningScene().get(); });
        panels = LayerPanel::create();
        scene->addChild(panels);
        host::Director::getInstance().stepFrames(1);
        // The event asks for the panel, the callback is then called by hand with the atlas name,
        // and a frame runs before the holder is looked up.
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", PanelAvatarnew::kKey}}));
        frames_callback("uipic/PanelAvatarnew");
        host::Director::getInstance().stepFrames(1);
        auto holder = panels->getPanel(PanelAvatarnew::kKey);
        auto tab = holder ? holder->findByName("PanelAvatarnew_inatt") : nullptr;
        if (!tab) {
            ok = false;
            return;
        }
        // The attribute tab, tapped as a finger does.
        const host::Size s = tab->getContentSize();
        // The tab's centre in its own coordinates, turned into world ones: a tab of 100 by 40 is
        // touched at its local point (50, 20).
        const host::Vec2 at = tab->convertToWorldSpace({s.width / 2, s.height / 2});
        // Both calls use touch id 1 and the same point, which makes them one tap without a drag.
        host::TouchDispatcher::shared().touchBegan(1, at);
        host::TouchDispatcher::shared().touchEnded(1, at);
        host::Director::getInstance().stepFrames(2);
        auto* sheet = dynamic_cast<PanelAvatarnew*>(panels->moduleOf(PanelAvatarnew::kKey));
        // Finding the tab isn't enough: the sheet must also report role type 3 after the tap, or
        // the benchmark would time another page.
        ok = sheet && sheet->roletype() == 3;
    }
    // The order matters: the scene lets go of its nodes and the panels and role are released
    // first, while the client, core and director they may use still stand. Those are reset
    // afterwards, and the real clock comes back last.
    ~SheetWorld() {
        scene->removeAllChildren();
        panels.reset();
        me.reset();
        GameEvent::links.isInGame = nullptr;
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(nullptr);
        NetClient.mCharAttr.clear();
        static_cast<NetSession&>(NetClient).mCharacter = NetCharacter{};
        game::hooks.getMainRole = nullptr;
        core::resetAll();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    std::shared_ptr<core::PixesGhost> me;
    LayerPanelPtr panels;
    bool ok = true;
};

void BM_SheetHpMpBurst(benchmark::State& state) {
    const auto which = static_cast<SheetCase>(state.range(0));
    SheetWorld world(which != kNoScreen);
    if (!world.ok) {
        state.SkipWithError("the sheet did not open on its attribute list");
        return;
    }
    // The event is the same in all three cases, with srcid 1 for the own ghost and the MP it
    // already has. Its hp stays 0; the changing HP is written to the ghost instead.
    const NotifyEvent hit(Notify::EVENT_SELF_HPMP_CHANGE, {{"param", {{"srcid", 1}, {"hp", 0}, {"mp", 52000}}}});
    // Counts down across iterations without starting again, so no value repeats: the first hit
    // writes 1999999, and the second iteration begins at 1998999.
    int64_t hp = 2000000;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // The case without a screen writes the HP too, so its difference from the open sheet
            // is the sheet's own work.
            if (which != kSheetOpenSameHp)
                world.me->setNetValue(Const::net_hp, --hp);
            NetClient.dispatchEvent(hit);
        }
    }
    // Counts hits instead of bursts, so the reported rate is per HP event: 50 iterations make
    // 50,000 items.
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel(which == kNoScreen ? "no screen" : which == kSheetOpen ? "sheet, HP changing" : "sheet, same HP");
}

} // namespace

// Each Arg reaches the function as state.range(0) and is cast back to SheetCase, so the enum's
// numbers also appear in the benchmark names.
BENCHMARK(BM_SheetHpMpBurst)->Arg(kNoScreen)->Arg(kSheetOpen)->Arg(kSheetOpenSameHp)->Unit(benchmark::kMicrosecond);

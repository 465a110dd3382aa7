// The main screen under load: a burst of the events that redraw the HUD (attributes, HP and MP,
// money, experience) in one frame with the status parts built beside the same dispatch with none,
// and one mini-map refresh with 300 nearby ghosts and 20 boss points beside one with none.
#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/ui/UICenterBottom.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILeftTop.h"
#include "app/ui/UIRightTop.h"
#include "app/ui/UITopCenter.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GhostManager.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Scene.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds a bench stage holding one player ghost and a few fixed character numbers, then times work
// on it. The constructor fills process-wide singletons and can attach four status layouts to the
// scene, and the destructor clears the listeners, the hook and the core state again, so one run at
// a time can own them. Each benchmark makes its own world, checks ok before its timed loop and
// keeps all the setup outside that loop.
struct HudWorld : BenchStage {
    explicit HudWorld(bool withParts) {
        auto& nc = core::NativeNetClient::getInstance();
        nc.enterMap("bench", 300, 300);
        nc.addGhost(1, Const::GHOST_THIS, 150, 150, "me");
        // The ghost is looked up by id on every call, so the hook holds no pointer of its own.
        game::hooks.getMainRole = [] { return core::GhostManager::getInstance().getPixesGhostByID(1); };
        NetClient.mCharacter.mGameMoney = 123456;
        NetClient.mCharacter.mFightPoint = 99999;
        NetClient.mCharacter.mCurExperience = 10;
        NetClient.mCharacter.mCurrentLevelMaxExp = 100;
        // The bare world returns with ok still true, so the baseline run is measured and not
        // skipped.
        if (!withParts)
            return;
        // The order matters: the init calls below pick their roots by index, so LTPart must stay
        // parts[0] and TCPart parts[3].
        for (const char* name : {"LTPart", "CBPart", "RTPart", "TCPart"}) {
            auto root = UILayoutLoader::load(std::string("uilayout/") + name + ".uif");
            if (!root) {
                ok = false;
                return;
            }
            scene->addChild(root);
            parts.push_back(root);
        }
        // Reached only when all four layouts have loaded; one failed load leaves every part
        // uninitialised.
        UILeftTop::init_ui(parts[0]);
        UICenterBottom::init_ui(parts[1]);
        UIRightTop::init_ui(parts[2]);
        UITopCenter::init_ui(parts[3]);
    }
    ~HudWorld() {
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(nullptr);
        game::hooks.getMainRole = nullptr;
        core::resetAll();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    std::vector<host::WidgetPtr> parts;
    bool ok = true;
};

void BM_HudEventBurst(benchmark::State& state) {
    HudWorld world(state.range(0) != 0);
    if (!world.ok) {
        state.SkipWithError("layouts not found");
        return;
    }
    const NotifyEvent events[] = {NotifyEvent(Notify::EVENT_ATTRIBUTE_CHANGE),
                                  NotifyEvent(Notify::EVENT_SELF_HPMP_CHANGE),
                                  NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE), NotifyEvent(Notify::EVENT_EXP_CHANGE)};
    for (auto _ : state) {
        for (const auto& e : events)
            for (int i = 0; i < 1000; ++i)
                NetClient.dispatchEvent(e);
        // The frame step is inside the timed loop, so its cost is spread over the 4000 dispatches
        // (4 events, 1000 times each).
        host::Director::getInstance().stepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_HudEventBurst)->Arg(0)->Arg(1)->ArgName("parts")->Unit(benchmark::kMillisecond);

void BM_MiniMapRefresh(benchmark::State& state) {
    HudWorld world(true);
    if (!world.ok) {
        state.SkipWithError("layouts not found");
        return;
    }
    // Ghosts fill rows of 20 around the player at 150,150: i = 299 lands on 159,154. Every fifth
    // is an NPC, so 300 gives 60 NPCs and 240 monsters.
    const int ghosts = int(state.range(0));
    auto& nc = core::NativeNetClient::getInstance();
    for (int i = 0; i < ghosts; ++i)
        nc.addGhost(1000 + i, i % 5 == 0 ? Const::GHOST_NPC : Const::GHOST_MONSTER, 140 + i % 20, 140 + i / 20);
    // The list lives in the global client, so it is emptied first to leave the zero-ghost run
    // without points.
    NetClient.mMapMonGen.clear();
    if (ghosts > 0)
        for (int i = 0; i < 20; ++i)
            NetClient.mMapMonGen.push_back(NetMonGen{5000 + i, "boss", 10 * i, 10 * i, i % 2 ? 0 : 30});
    for (auto _ : state)
        UIRightTop::initsmallmapGhosts();
    state.counters["dots"] = double(UIRightTop::view().dots);
}
BENCHMARK(BM_MiniMapRefresh)->Arg(0)->Arg(300)->ArgName("ghosts")->Unit(benchmark::kMicrosecond);

} // namespace

// The full map's half-second refresh with 300 named NPC marks on the picture: with a drawn path of
// 200 marked steps (the self mark moves beside it, so every refresh looks at each path mark) beside
// one without a path; and the path drawn anew after a tap, the host's planning included.
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelMiniMap.h"
#include "app/zuvek/NetClient.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "host/Director.h"
#include "host/Widget.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct FullMapStage : PanelStage {
    static constexpr int kMapSide = 400, kPathY = 200, kFromX = 10, kSteps = 200;

    FullMapStage() {
        host::setPictureSizeResolver([](const std::string& name, host::TextureResType) -> std::optional<host::Size> {
            return name.rfind("minimap/", 0) == 0 ? host::Size{1116, 732} : host::Size{64, 64};
        });
        core::NativeNetClient::getInstance().enterMap("m1", kMapSide, kMapSide);
        NetClient.mNetMap.mMapID = "m1";
        NetClient.mNetMap.mMiniMapID = 102; // a mark on every step
        NetClient.mNetMap.mName = "青石城";
        for (int i = 0; i < static_cast<int>(PanelMiniMap::kMarkCap); ++i) {
            NetMiniNpc n;
            n.mMapID = "m1";
            n.mNpcName = "守卫" + std::to_string(i) + "(Lv:30)";
            n.mX = 20 + i;
            n.mY = 50 + i % 40;
            n.mShowNpcFlag = 1;
            NetClient.mMiniNpc.push_back(n);
        }
        core::NativeNetClient::getInstance().addGhost(7, core::GHOST_THIS, kFromX, kPathY, "me");
        avatar = core::GhostManager::getInstance().getMainAvatar();
        open(PanelMiniMap::kKey, "uipic/PanelMiniMap"); // the screen's atlas is in: it is built
        screen = dynamic_cast<PanelMiniMap*>(panels->moduleOf(PanelMiniMap::kKey));
    }
    ~FullMapStage() {
        host::setPictureSizeResolver(nullptr);
        static_cast<NetSession&>(NetClient) = NetSession{};
    }
    // Plans the walk along the path row and draws its marks.
    void drawPath() {
        avatar->forcePlace(kFromX, kPathY, 2);
        screen->touchTarget({static_cast<float>(kFromX + kSteps), static_cast<float>(kPathY)});
        screen->refresh();
    }
    bool npcMarksDrawn() const {
        return screen && screen->npcMarks() && screen->npcMarks()->getChildrenCount() == 2 * PanelMiniMap::kMarkCap;
    }

    PanelMiniMap* screen = nullptr;
    std::shared_ptr<core::MainAvatar> avatar;
};

} // namespace

static void BM_FullMapRefresh(benchmark::State& state) {
    FullMapStage stage;
    const auto steps = static_cast<size_t>(state.range(0));
    if (!stage.screen || !stage.avatar) {
        state.SkipWithError("the full map did not open");
        return;
    }
    if (steps)
        stage.drawPath();
    // Far from the path row, so no mark is trimmed and each refresh moves the self mark.
    int x = FullMapStage::kFromX;
    for (auto _ : state) {
        x = x == 10 ? 11 : 10;
        stage.avatar->forcePlace(x, 100, 2);
        stage.screen->refresh();
    }
    if (!stage.npcMarksDrawn() || stage.screen->road().size() != steps) {
        state.SkipWithError("the full map did not draw its marks");
    }
}
BENCHMARK(BM_FullMapRefresh)->ArgName("path")->Arg(200)->Arg(0)->Unit(benchmark::kMicrosecond);

static void BM_FullMapPathRedraw(benchmark::State& state) {
    FullMapStage stage;
    if (!stage.screen || !stage.avatar) {
        state.SkipWithError("the full map did not open");
        return;
    }
    for (auto _ : state)
        stage.drawPath();
    if (!stage.npcMarksDrawn() || stage.screen->road().size() != FullMapStage::kSteps)
        state.SkipWithError("the full map did not draw the path");
}
BENCHMARK(BM_FullMapPathRedraw)->Unit(benchmark::kMicrosecond);

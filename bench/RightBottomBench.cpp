// The right-bottom part's tenth-frame refresh with its players list shown: 100 attackable players
// nearby beside none. The candidate list is handed in ready-made, as the game scene will build it;
// what is measured is the part's own share (rows, texts, the sweep's check, the fight button).
#include "app/Const.h"
#include "app/MainRole.h"
#include "app/ui/HudTargetLinks.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRightBottom.h"
#include "app/zuvek/NetClient.h"
#include "core/NativeCore.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Scene.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct RightBottomWorld : BenchStage {
    explicit RightBottomWorld(int players) {
        saved = HudTarget::links;
        for (int i = 0; i < players; ++i) {
            mainrole::AimGhost g;
            g.mID = 1000 + i;
            g.mName = "玩家" + std::to_string(i);
            g.mLevel = 40 + i % 20;
            g.mHp = 500 + i;
            g.mMaxHp = 1000;
            g.mType = Const::GHOST_PLAYER;
            nearby.push_back(std::move(g));
        }
        HudTarget::links.getAimGhosts = [this](int kind, int) {
            return kind == Const::GHOST_PLAYER ? nearby : std::vector<mainrole::AimGhost>{};
        };
        root = UILayoutLoader::load("uilayout/RBPart.uif");
        if (!root)
            return;
        scene->addChild(root);
        UIRightBottom::init_ui(root);
        if (auto box = root->findByName("monBox"))
            box->setVisible(true);
    }
    ~RightBottomWorld() {
        HudTarget::links = saved;
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(nullptr);
        core::resetAll();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    host::WidgetPtr root;
    HudTarget::Links saved;
    std::vector<mainrole::AimGhost> nearby;
};

void BM_RightBottomUpdate(benchmark::State& state) {
    RightBottomWorld world(int(state.range(0)));
    if (!world.root) {
        state.SkipWithError("layout not found");
        return;
    }
    for (auto _ : state)
        UIRightBottom::update();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RightBottomUpdate)->Arg(0)->Arg(100);

} // namespace

// What players feel of the pop-up tips and the notice bands: one frame of a flood of shows into a
// full tips queue against a show and hide on an empty queue, and a burst of 1,000 notices in one frame with the bands
// built against the network client's queueing alone.
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/tips/UITipsManager.h"
#include "app/ui/UIInfoPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct TipsStage {
    TipsStage() {
        host::Clock::useVirtual();
        host::Director::getInstance().reset();
        scene = host::Scene::create();
        host::Director::getInstance().runWithScene(scene);
        NetClient.removeAllEventListeners();
        UITipsManager::reset();
        NetClient.m_alertListAlert.clear();
    }
    ~TipsStage() {
        UITipsManager::reset();
        UIInfoPart::reset();
        NetClient.removeAllEventListeners();
        NetClient.m_alertListAlert.clear();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    host::ScenePtr scene;
};

NotifyEvent showEvent(int i) {
    return NotifyEvent(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"}, {"lblConfirm", "确认 " + std::to_string(i)}});
}
const NotifyEvent kHide(Notify::EVENT_HIDE_TIPS, {{"str", "confirm"}});

// One frame of a flood: 1,000 shows from the server into a full queue, then one hide. A player
// closes one tip a tap, so a full queue drains over as many frames as it holds tips; each of those
// frames costs what a show and hide on an empty queue cost (BM_TipsShowHideEmptyQueue).
void BM_TipsFullQueue(benchmark::State& state) {
    TipsStage stage;
    stage.scene->addChild(UITipsManager::init(), 105);
    for (size_t i = 0; i < UITipsManager::kQueueCap; ++i)
        NetClient.dispatchEvent(showEvent(static_cast<int>(i)));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            NetClient.dispatchEvent(showEvent(i));
        NetClient.dispatchEvent(kHide);
        host::Director::getInstance().stepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(BM_TipsFullQueue)->Unit(benchmark::kMillisecond);

void BM_TipsShowHideEmptyQueue(benchmark::State& state) {
    TipsStage stage;
    stage.scene->addChild(UITipsManager::init(), 105);
    for (auto _ : state) {
        NetClient.dispatchEvent(showEvent(1));
        NetClient.dispatchEvent(kHide);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TipsShowHideEmptyQueue)->Unit(benchmark::kMicrosecond);

// 1,000 "alert" notices in one frame, the bands built and drawing.
void BM_AlertBurstWithBands(benchmark::State& state) {
    TipsStage stage;
    auto part = UILayoutLoader::load("uilayout/InfoPart.uif");
    if (!part) {
        state.SkipWithError("InfoPart layout missing");
        return;
    }
    stage.scene->addChild(part, 300);
    UIInfoPart::init_ui(part);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            NetClient.alertLocalMsg("背包已满 " + std::to_string(i));
        host::Director::getInstance().stepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AlertBurstWithBands)->Unit(benchmark::kMillisecond);

void BM_AlertBurstNoBand(benchmark::State& state) {
    TipsStage stage;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            NetClient.alertLocalMsg("背包已满 " + std::to_string(i));
        host::Director::getInstance().stepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AlertBurstNoBand)->Unit(benchmark::kMillisecond);

} // namespace

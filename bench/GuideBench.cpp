// What the step guide and the red dots cost the frame: the tenth-frame refresh while the target is
// missing from a 2,000-widget main screen (a depth-first search each time) beside one that follows
// a found target, and every red-dot id switched on and off with its screens open.
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerGuide.h"
#include "app/layers/LayerPanel.h"
#include "app/ui/UIRedDot.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class NamedScreen : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent&) override {
        auto root = host::Widget::create();
        root->setContentSize({600, 300});
        for (const char* prefix : {"paylist_btn", "welfarelist_btn", "listbutton", "monthcard_btn"})
            for (int i = 1; i <= 12; ++i) {
                auto w = host::Widget::create();
                w->setName(prefix + std::to_string(i));
                w->setContentSize({100, 50});
                root->addChild(w);
            }
        return root;
    }
};

struct Stage {
    Stage() {
        host::Clock::useVirtual();
        host::Director::getInstance().reset();
        scene = host::Scene::create();
        host::Director::getInstance().runWithScene(scene);
        NetClient.removeAllEventListeners();
        // A main screen of 2,000 widgets in 40 groups.
        part = host::Widget::create();
        for (int g = 0; g < 40; ++g) {
            auto group = host::Widget::create();
            for (int i = 0; i < 49; ++i) {
                auto w = host::Widget::create();
                w->setName("w" + std::to_string(g * 49 + i));
                w->setContentSize({100, 50});
                group->addChild(w);
            }
            part->addChild(group);
        }
        scene->addChild(part, 13);
        UISceneGame.m_rbPartUI = part;
    }
    ~Stage() {
        UISceneGame.m_rbPartUI = nullptr;
        UISceneGame.m_rtPartUI = nullptr;
        UISceneGame.m_LayerPanel = nullptr;
        NetClient.removeAllEventListeners();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    host::ScenePtr scene;
    host::WidgetPtr part;
};

void refresh(benchmark::State& state, const char* node, bool found) {
    Stage stage;
    LayerGuide::GuideTable table;
    LayerGuide::GuideStep step;
    step.root = "m_rbPartUI";
    step.node = node;
    table[1][1] = step;
    stage.scene->addChild(LayerGuide::init(table), 200);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_GUIDE, {{"lv", 1}}));
    if (found != !LayerGuide::state().guideWidget.expired())
        state.SkipWithError("the target is not where the case puts it");
    for (auto _ : state)
        LayerGuide::updateGuidePosition();
    state.SetItemsProcessed(state.iterations());
}

// The target is absent: every refresh searches the whole main screen again.
void BM_GuideRefreshTargetAbsent(benchmark::State& state) {
    refresh(state, "absent", false);
}
BENCHMARK(BM_GuideRefreshTargetAbsent);

// The target was found: the refresh places the arrow and the mask only.
void BM_GuideRefreshTargetFound(benchmark::State& state) {
    refresh(state, "w1959", true);
}
BENCHMARK(BM_GuideRefreshTargetFound);

// Every red-dot id switched on, then off, with every screen of the table open.
void BM_RedDotEveryIdOnAndOff(benchmark::State& state) {
    Stage stage;
    PanelRegistry reg;
    for (const auto& entry : UIRedDot::redTable())
        for (const auto& row : entry.second)
            if (row.root == "LayerPanel") {
                PanelRow r;
                r.name = "NamedScreen";
                r.w = 600;
                r.h = 300;
                reg[row.panel] = r.screen(makePanel<NamedScreen>);
            }
    auto panels = LayerPanel::create(reg);
    stage.scene->addChild(panels, 50);
    UISceneGame.m_LayerPanel = panels;
    UISceneGame.m_rtPartUI = stage.part;
    UIRedDot::init(stage.scene);
    for (const auto& entry : reg)
        panels->handleOpenEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", entry.first}}));
    int64_t switches = 0;
    for (auto _ : state) {
        for (const auto& entry : UIRedDot::redTable())
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_REDPOINT, {{"lv", entry.first}}));
        for (const auto& entry : UIRedDot::redTable())
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_REMOVE_REDPOINT, {{"lv", entry.first}}));
        switches += 2 * static_cast<int64_t>(UIRedDot::redTable().size());
    }
    state.SetItemsProcessed(switches);
}
BENCHMARK(BM_RedDotEveryIdOnAndOff);

} // namespace

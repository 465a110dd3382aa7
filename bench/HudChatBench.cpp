// The chat strip under a chat storm: 1,000 records in one frame with the strip built (each filtered,
// escaped, built into a line, the oldest lines dropped) beside the cost of building one line.
#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILeftBottom.h"
#include "app/zuvek/NetClient.h"
#include "core/NativeCore.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Scene.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct ChatWorld : BenchStage {
    ChatWorld() {
        root = UILayoutLoader::load("uilayout/LBPart.uif");
        if (!root)
            return;
        scene->addChild(root);
        UILeftBottom::init_ui(root);
    }
    ~ChatWorld() {
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(nullptr);
        UILeftBottom::reset();
        core::resetAll();
        host::Director::getInstance().reset();
        host::Clock::useReal();
    }
    host::WidgetPtr root;
};

nlohmann::json record(int i) {
    netChat c;
    c.m_strName = "player" + std::to_string(i % 50);
    c.m_strMsg = "<b>hello</b> /01 帮会 line " + std::to_string(i) + " /12";
    c.m_strType = std::string(i % 3 ? Const::str_chat_world : Const::str_chat_guild);
    return nlohmann::json(c);
}

// Arg 0: one line built; arg 1: 1,000 records through the built strip in one frame.
void BM_ChatStrip(benchmark::State& state) {
    ChatWorld world;
    if (!world.root) {
        state.SkipWithError("layout not found");
        return;
    }
    const bool strip = state.range(0) != 0;
    std::vector<NotifyEvent> events;
    for (int i = 0; i < 1000; ++i)
        events.emplace_back(Notify::EVENT_CHAT_MSG, nlohmann::json{{"msg", record(i)}});
    const nlohmann::json one = record(7);
    for (auto _ : state) {
        if (strip) {
            for (const auto& e : events)
                NetClient.dispatchEvent(e);
            host::Director::getInstance().stepFrames(1);
        } else {
            benchmark::DoNotOptimize(UILeftBottom::newChatMsg(one));
        }
    }
    state.SetItemsProcessed(state.iterations() * (strip ? 1000 : 1));
}
BENCHMARK(BM_ChatStrip)->Arg(0)->Arg(1)->ArgName("strip")->Unit(benchmark::kMicrosecond);

} // namespace

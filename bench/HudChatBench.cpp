// The chat strip under a chat storm: 1,000 records in one frame with the strip built (each filtered,
// escaped, built into a line, the oldest lines dropped) beside the cost of building one line; and
// a flood of chat messages through the message parser at 20 a second, frames stepped between them.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILeftBottom.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/NativeCore.h"
#include "core/SocketManager.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"
#include "host/Scene.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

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

// CPU seconds of this thread: the client runs on one.
double hudChatCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Arg 0: another player's line on the world, guild or near channel as players write them; arg 1:
// a flood line with a long name and a long text of mark-up, emoticon codes and wide characters;
// arg 2: a long server notice that lands in the chat history only.
core::ByteArray chatFloodMessage(int k, int kind) {
    static const uint16_t kChannels[] = {NetProtocol::cNotifyWorldChat, NetProtocol::cNotifyGuildChat,
                                         NetProtocol::cNotifyNoramlChat};
    std::string name = "玩家" + std::to_string(k % 50);
    std::string text = "<b>hello</b> /01 帮会 line " + std::to_string(k) + " /12";
    core::ByteArray m;
    if (kind == 2) {
        while (text.size() < 60000)
            text += " <font color='#ff0000'>大</font> /01 &amp; 帮会";
        m.writeUShort(NetProtocol::cNotifyAlert).writeInt(10).writeInt(0).writeString("[world]" + text);
        return m;
    }
    if (kind == 1) {
        name.resize(600, 'n');
        while (text.size() < 4000)
            text += " <b>大</b> /01 &amp; [url] 帮会";
    }
    m.writeUShort(kChannels[k % 3]).writeInt(100000 + k).writeString(name);
    m.writeInt(60).writeInt(200).writeInt(100).writeInt(1).writeString("guild").writeString(text);
    return m;
}

// CPU time per chat message through ParseMsg with the strip built, 20 messages a second of
// virtual time (three frames of 1/60 s after each), and the share of one core that rate takes.
void BM_ChatFlood(benchmark::State& state) {
    constexpr int kMessages = 200;
    constexpr int kFramesPerMessage = 3;
    constexpr double kFrame = 1.0 / 60;
    host::LogSink quiet = host::setLogSink([](std::string_view) {});
    ChatStripStage world;
    if (!world.root) {
        host::setLogSink(quiet);
        state.SkipWithError("layout not found");
        return;
    }
    std::vector<core::ByteArray> messages;
    for (int k = 0; k < kMessages; ++k)
        messages.push_back(chatFloodMessage(k, int(state.range(0))));
    auto& director = host::Director::getInstance();
    director.stepFrames(1);
    double cpu = 0;
    for (auto _ : state) {
        const double start = hudChatCpuSeconds();
        for (const core::ByteArray& m : messages) {
            core::ByteArray copy = m;
            NetClient.ParseMsg(copy);
            for (int f = 0; f < kFramesPerMessage; ++f)
                director.step(kFrame);
        }
        cpu += hudChatCpuSeconds() - start;
    }
    host::setLogSink(quiet);
    const double count = double(state.iterations()) * kMessages;
    state.SetItemsProcessed(int64_t(count));
    state.counters["cpu_us_per_msg"] = cpu / count * 1e6;
    state.counters["core_share_at_20_per_s"] = cpu / (count * kFramesPerMessage * kFrame);
}
BENCHMARK(BM_ChatFlood)->Arg(0)->Arg(1)->Arg(2)->ArgName("kind")->Unit(benchmark::kMillisecond);

} // namespace

// The boss challenge list redrawn from an answer of 1,000 bosses (four drops each, every tenth
// hidden in the settings) beside one of 10, through the real panel manager, the screen's layout
// and the network client's push decoding; and the time keeper's pass of each second over 1,000
// shown bosses, with the count-downs of the rows in view.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/UserConfig.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelChallengeLeader.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/NativeCore.h"
#include "host/Clock.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Far enough off that no boss is up before a run ends.
constexpr int64_t kChallengeBenchLongWait = 100'000'000;

std::string challengeAnswerOf(int bosses, bool allWaiting = false) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < bosses; ++i)
        list.push_back({{"id", i},
                        {"parameter1", "首领" + std::to_string(i)},
                        {"time", allWaiting   ? kChallengeBenchLongWait
                                 : i % 3 == 0 ? 0
                                              : 60 * i},
                        {"itemdro", {10001, 10002, 10003, 10004, 10005}},
                        {"item", "宝物"},
                        {"mapname", "炎狱"},
                        {"xiaohao", 500},
                        {"num", 3},
                        {"chishutongji", 1},
                        {"pos_x", 0},
                        {"pos_y", 0},
                        {"sace", 100},
                        {"saceid", 20001}});
    return nlohmann::json{{"cmd", "reqData"}, {"dataname", {"世界首领", "个人首领"}}, {"data", list}}.dump();
}

struct ChallengeLeaderStage : PanelStage {
    // Every tenth boss hidden, or none.
    explicit ChallengeLeaderStage(int bosses, bool hideSome = true) {
        UserConfig::reset();
        for (int i = 0; hideSome && i < bosses; i += 10)
            UserConfig::setConf(std::string(PanelChallengeLeader::zhiduan) + std::to_string(i), 1, false);
        open(PanelChallengeLeader::kKey, "uipic/PanelChallengeLeader");
    }
    ~ChallengeLeaderStage() { UserConfig::reset(); }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelChallengeLeader::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    // The boss rows the list holds, so that a screen that drew nothing does not pass unnoticed.
    int64_t rows() const {
        auto holder = panels->getPanel(PanelChallengeLeader::kKey);
        auto list = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("touxiang_list")) : nullptr;
        return list ? list->getTotalLength() : 0;
    }
    const PanelChallengeLeader* screen() const {
        return dynamic_cast<const PanelChallengeLeader*>(panels->moduleOf(PanelChallengeLeader::kKey));
    }
};

} // namespace

static void BM_ChallengeLeaderAnswer(benchmark::State& state) {
    const auto bosses = static_cast<int>(state.range(0));
    ChallengeLeaderStage stage(bosses);
    const std::string body = challengeAnswerOf(bosses);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1); // the rows in view are drawn
    }
    if (stage.rows() != bosses - (bosses + 9) / 10)
        state.SkipWithError("the screen did not list the shown bosses");
}
BENCHMARK(BM_ChallengeLeaderAnswer)->ArgName("bosses")->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

static void BM_ChallengeLeaderKeeperSecond(benchmark::State& state) {
    const auto bosses = static_cast<int>(state.range(0));
    ChallengeLeaderStage stage(bosses, false);
    stage.push(challengeAnswerOf(bosses, true));
    host::Director::getInstance().stepFrames(1);
    auto& director = host::Director::getInstance();
    for (auto _ : state)
        director.step(1); // a second of the stage clock: the keeper's pass and the rows' ticks
    // Every boss counted down once a second, so that a keeper that did nothing does not pass.
    const auto* screen = stage.screen();
    const int64_t left = kChallengeBenchLongWait - static_cast<int64_t>(state.iterations());
    bool counted = screen && stage.rows() == bosses && static_cast<int>(screen->dataconf().size()) == bosses;
    for (std::size_t i = 0; counted && i < screen->dataconf().size(); ++i)
        counted = screen->dataconf()[i].time == left;
    if (!counted)
        state.SkipWithError("the keeper did not count every shown boss down by the seconds run");
}
BENCHMARK(BM_ChallengeLeaderKeeperSecond)->ArgName("bosses")->Arg(1000)->Unit(benchmark::kMicrosecond);

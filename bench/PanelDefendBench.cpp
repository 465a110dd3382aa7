// The guard challenge redrawn from its pushes: a level record (rewards, states, gem flag, the scroll
// to its level) and red-dot lists of 10,000 entries beside one of two, through the real panel
// manager, the screen's layout and the network client's push decoding.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelDefend.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/NativeCore.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds two kinds of JSON push body, feeds them to an open screen through the client's message
// parser and steps a frame so that the result is drawn. The bodies are made before the timed
// loops, so their construction is not measured. After each loop the stage reads the drawn nodes
// back by name and reports an error if the expected text or dots are absent.
std::string defendRecordOf(int awards) {
    nlohmann::json total = nlohmann::json::array();
    for (int i = 0; i < awards; ++i)
        total.push_back({{"id", 10001 + i % 6}, {"count", i + 1}});
    return nlohmann::json{{"cmd", "updatePanel"},
                          {"bossName", "守关魔将"},
                          {"recommendFight", 120000},
                          {"remainTimes", 3},
                          {"remainDesp", "今日剩余3次"},
                          {"firstAward", {{"id", 10001}, {"count", 2}}},
                          {"totalAward", total},
                          {"firstAwardState", 1},
                          {"challengeState", 2},
                          {"sweepState", 1},
                          {"openGemTips", "开启宝石头部"},
                          {"openGemIcon", "img_gem_head"},
                          {"level", 7}}
        .dump();
}

std::string defendDotsOf(int entries) {
    nlohmann::json dots = nlohmann::json::array();
    // Even places run through 1 to 20 and repeat: place 38 gives 20 and place 40 gives 1 again.
    // Odd places give their own negative, so 10,000 entries hold 5,000 usable levels, each 250
    // times.
    for (int i = 0; i < entries; ++i)
        dots.push_back(i % 2 == 0 ? (i / 2) % 20 + 1 : -i); // every other one outside 1 to 20
    return nlohmann::json{{"cmd", "updateTabRedDot"}, {"redDots", dots}}.dump();
}

struct DefendStage : PanelStage {
    DefendStage() { open(PanelDefend::kKey, "uipic/PanelDefend"); }
    void push(const std::string& body) {
        core::ByteArray b;
        // The message number goes first, then the module name, a zero and the body. The fields are
        // written without names, so this order is what gives them their meaning.
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelDefend::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    host::NodePtr find(const std::string& name) const {
        auto holder = panels->getPanel(PanelDefend::kKey);
        return holder ? holder->findByName(name) : nullptr;
    }
    // A missing panel or label gives an empty string, which cannot match the name in the record,
    // so the caller's comparison covers that case too.
    std::string bossName() const {
        auto label = std::dynamic_pointer_cast<host::Text>(find("lbl_boss_name"));
        return label ? label->getString() : "";
    }
    // The drawn tabs that carry a red dot.
    int dotted() const {
        auto list = std::dynamic_pointer_cast<UITableView>(find("list_tab"));
        int n = 0;
        // Cells count from 1. A null cell is passed over, and a missing list ends the loop at once
        // with a count of zero. The presence of the redPoint node is what counts, not whether it
        // is visible.
        for (int64_t i = 1; list && i <= PanelDefend::kLevels; ++i)
            if (auto cell = list->getModelByIndex(i); cell && cell->findByName("redPoint"))
                ++n;
        return n;
    }
};

} // namespace

static void BM_DefendLevelRecord(benchmark::State& state) {
    DefendStage stage;
    const std::string body = defendRecordOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
    }
    if (stage.bossName() != "守关魔将")
        state.SkipWithError("the screen did not draw the record");
}
BENCHMARK(BM_DefendLevelRecord)->ArgName("awards")->Arg(10000)->Arg(2)->Unit(benchmark::kMicrosecond);

static void BM_DefendRedDots(benchmark::State& state) {
    DefendStage stage;
    host::Director::getInstance().stepFrames(1); // the tabs in view are drawn
    const std::string body = defendDotsOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
    }
    // With two entries the list is 1 and -1, which leaves a single usable level, so one dot is
    // enough to pass at either size.
    if (stage.dotted() == 0)
        state.SkipWithError("the screen drew no red dot");
}
BENCHMARK(BM_DefendRedDots)->ArgName("entries")->Arg(10000)->Arg(2)->Unit(benchmark::kMicrosecond);

// The chapter tower redrawn from a tower answer of 10,000 stages beside one of 30, and the stage
// information with six rewards, through the real panel manager, the screen's layout and the
// network client's push decoding.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelPagoda.h"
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

// Times two answers of the same panel: the whole tower, whose cost may grow with the stage count,
// and the details of one stage, whose size is fixed. Both bodies are built before the loop and go
// through the client's message decoding. The tower run also steps a frame per push, while the
// stage information is timed without one. Each run ends by reading the screen back.
std::string pagodaTowerOf(int stages) {
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < stages; ++i)
        data.push_back({{"firstCon", i % 2}, {"section", i + 1}});
    return nlohmann::json{{"cmd", "fresh"},  {"data", data}, {"curChapter", 1},
                          {"curSection", 4}, {"ticket", 3},  {"challengeTimes", "1/3"}}
        .dump();
}

std::string pagodaStageInfo() {
    nlohmann::json award = nlohmann::json::array();
    // The six rewards differ in both id and count: 10001 with 1 up to 10006 with 6.
    for (int i = 0; i < 6; ++i)
        award.push_back({{"id", 10001 + i}, {"num", i + 1}});
    // con is a string that itself holds JSON, so dump escapes its quotes and the reader has to
    // parse it a second time.
    return nlohmann::json{{"cmd", "getTaskInfo"},
                          {"config",
                           {{"section", 5},
                            {"name", "5"},
                            {"limitlv", "60级"},
                            {"ticket", 1},
                            {"con", R"({"passtimes":1})"},
                            {"challengeTimes", 3},
                            {"power", 120000},
                            {"award", award}}}}
        .dump();
}

struct PagodaStage : PanelStage {
    PagodaStage() { open(PanelPagoda::kKey, "uipic/PanelPagoda"); }
    void push(const std::string& body) {
        core::ByteArray b;
        // The decoder reads these fields in sequence, so their order and types are part of the
        // message format.
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelPagoda::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    // Null stands for both a closed panel and a node that is missing or not a widget, and the
    // callers below pass it on through their casts.
    host::WidgetPtr find(const std::string& name) const {
        auto holder = panels->getPanel(PanelPagoda::kKey);
        return holder ? std::dynamic_pointer_cast<host::Widget>(holder->findByName(name)) : nullptr;
    }
    // The stages the list holds, so that a screen that drew nothing does not pass unnoticed.
    int64_t stages() const {
        auto list = std::dynamic_pointer_cast<UITableView>(find("pagodaList"));
        // 0 can't be mistaken for success, as the runs expect 10,000 or 30 stages.
        return list ? list->getTotalLength() : 0;
    }
    std::string stageLine() const {
        auto line = std::dynamic_pointer_cast<host::Text>(find("lbl_section"));
        return line ? line->getString() : "";
    }
};

} // namespace

static void BM_PagodaTower(benchmark::State& state) {
    PagodaStage stage;
    const auto stages = static_cast<int>(state.range(0));
    const std::string body = pagodaTowerOf(stages);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1); // the floors in view are drawn
    }
    // The whole length is compared, not the floors built for the view, so a list cut short would
    // fail too.
    if (stage.stages() != stages)
        state.SkipWithError("the tower was not drawn");
}
BENCHMARK(BM_PagodaTower)->ArgName("stages")->Arg(10000)->Arg(30)->Unit(benchmark::kMicrosecond);

static void BM_PagodaStageInfo(benchmark::State& state) {
    PagodaStage stage;
    const std::string body = pagodaStageInfo();
    // The same body is pushed each time, so after the first iteration this measures a redraw over
    // equal content. The line checked below must be set during the push, since no frame follows.
    for (auto _ : state)
        stage.push(body);
    if (stage.stageLine() != "第 5 层")
        state.SkipWithError("the stage information was not drawn");
}
BENCHMARK(BM_PagodaStageInfo)->Unit(benchmark::kMicrosecond);

// The spirit-tower ranking redrawn from an answer of 10,000 places beside one of 10 (the rows in
// view with their medals, floor names and reward slots), through the real panel manager, the
// screen's layout and the network client's push decoding.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelYuanshenChart.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/NativeCore.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string yuanshenAnswerOf(int places) {
    nlohmann::json charts = nlohmann::json::array();
    for (int i = 0; i < places; ++i)
        charts.push_back({{"name", i % 7 == 0 ? std::string() : "玩家" + std::to_string(i)},
                          {"lv", 84 - i % 90},
                          {"award", 10001 + i % 5},
                          {"num", 1 + i % 3}});
    return nlohmann::json{{"charts", charts}, {"myMaxTower", 40}, {"myRanking", 12}, {"isGetAward", true}}.dump();
}

struct YuanshenChartStage : PanelStage {
    YuanshenChartStage() {
        open(PanelYuanshenChart::kKey, "uipic/PanelYuanshenChart"); // the row loads the screen's atlas first
    }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelYuanshenChart::kAnswerType).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    std::shared_ptr<UITableView> list() const {
        auto holder = panels->getPanel(PanelYuanshenChart::kKey);
        return holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("chartList")) : nullptr;
    }
    // The places the list holds and the first row's name as drawn, so that a screen that drew
    // nothing does not pass unnoticed.
    bool drew(int places) const {
        auto view = list();
        if (!view || view->getTotalLength() != places)
            return false;
        auto first = view->getModelByIndex(1);
        auto name = first ? std::dynamic_pointer_cast<host::Text>(first->findByName("lbl_name")) : nullptr;
        return name && name->getString() == PanelYuanshenChart::kFreePlace;
    }
};

} // namespace

static void BM_YuanshenChartAnswer(benchmark::State& state) {
    const auto places = static_cast<int>(state.range(0));
    YuanshenChartStage stage;
    const std::string body = yuanshenAnswerOf(places);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1); // the rows in view are drawn
    }
    if (!stage.drew(places))
        state.SkipWithError("the screen did not list the ranking");
}
BENCHMARK(BM_YuanshenChartAnswer)->ArgName("places")->Arg(10000)->Arg(10)->Unit(benchmark::kMicrosecond);

// The boss overview redrawn from a full answer (twelve continents, their types, and a chosen type
// of 1,000 bosses beside one of 4), and the continent column laid out again by taps on two
// continents, through the real panel manager, the screen's layout and the push decoding.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelTaskOverview.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"
#include "host/TouchDispatcher.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string taskOverviewPushOf(int bosses) {
    nlohmann::json lands = nlohmann::json::array(), types = nlohmann::json::array(), lists = nlohmann::json::array();
    for (int i = 1; i <= 12; ++i) {
        lands.push_back({"大陆" + std::to_string(i), 0, 1});
        nlohmann::json t = nlohmann::json::array();
        for (int k = 1; k <= 4; ++k)
            t.push_back({"类型" + std::to_string(k), 0, k % 2});
        types.push_back(t);
    }
    nlohmann::json list = nlohmann::json::array();
    for (int b = 0; b < bosses; ++b)
        list.push_back({{"jsbossname", "首领" + std::to_string(b)},
                        {"jsbossmapname", "地图"},
                        {"buffinfo", {{"DC", 10}, {"DCMax", 20}, {"HpMax", 300}}},
                        {"modeid", 301},
                        {"bossx", 70},
                        {"bossy", 20},
                        {"bosssace", 80},
                        {"ji_num", b % 6},
                        {"jsnum", 5},
                        {"jh_num", b % 3 == 0 ? 1 : 0},
                        {"buffinfotz", {{"HpMax", 1000}}},
                        {"taozhaungjh", 0}});
    lists.push_back(list);
    return nlohmann::json{{"cmd", "reqData"}, {"bossdata", lands}, {"datalist", types}, {"daludata", lists}}.dump();
}

struct TaskOverviewStage : PanelStage {
    TaskOverviewStage() {
        host::TouchDispatcher::shared().setRootProvider(
            [] { return host::Director::getInstance().getRunningScene().get(); });
        open(PanelTaskOverview::kKey, "uipic/PanelTaskOverview");
    }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelTaskOverview::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    host::NodePtr find(const std::string& name) const {
        auto holder = panels->getPanel(PanelTaskOverview::kKey);
        return holder ? holder->findByName(name) : nullptr;
    }
    // The boss rows the list holds, so that a screen that drew nothing does not pass unnoticed.
    int64_t rows() const {
        auto list = std::dynamic_pointer_cast<UITableView>(find("datalistbac"));
        return list ? list->getTotalLength() : 0;
    }
    void tap(const std::string& name) const {
        auto w = find(name);
        if (!w)
            return;
        const host::Size s = w->getContentSize();
        const host::Vec2 at = w->convertToWorldSpace({s.width / 2, s.height / 2});
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        touches.touchEnded(1, at);
    }
};

} // namespace

static void BM_TaskOverviewRedraw(benchmark::State& state) {
    TaskOverviewStage stage;
    const auto bosses = static_cast<int>(state.range(0));
    const std::string body = taskOverviewPushOf(bosses);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1); // the rows in view are drawn
    }
    if (stage.rows() != bosses)
        state.SkipWithError("the screen did not take the bosses");
}
BENCHMARK(BM_TaskOverviewRedraw)->ArgName("bosses")->Arg(1000)->Arg(4)->Unit(benchmark::kMicrosecond);

static void BM_TaskOverviewContinentTaps(benchmark::State& state) {
    TaskOverviewStage stage;
    stage.push(taskOverviewPushOf(4));
    host::Director::getInstance().stepFrames(1);
    for (auto _ : state) {
        // The chosen continent closes and reopens its list: the column is laid out twice.
        stage.tap("listbutton1");
        stage.tap("listbutton1");
        host::Director::getInstance().stepFrames(1);
    }
    // One tap more leaves the list closed, which only a tap that arrived can do.
    stage.tap("listbutton1");
    auto* screen = dynamic_cast<PanelTaskOverview*>(stage.panels->moduleOf(PanelTaskOverview::kKey));
    if (!screen || screen->typeListOpen() || stage.rows() != 4)
        state.SkipWithError("the taps did not reach the column");
}
BENCHMARK(BM_TaskOverviewContinentTaps)->Unit(benchmark::kMicrosecond);

// The material dungeons refilled from a tab list of 1,000 dungeons beside one of 10 (the default
// rule walks the list, the grid draws the tabs in view), and the detail drawn again, through the
// real panel manager, the screen's layout and the network client's push decoding.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelCaiLiao.h"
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

std::string caiLiaoTabsOf(int entries) {
    nlohmann::json list = nlohmann::json::array();
    // Every entry but the last is used up, so the default rule walks the whole list.
    for (int i = 0; i < entries; ++i)
        list.push_back({{"title", "副本" + std::to_string(i)},
                        {"index", i + 1},
                        {"useTimes", i + 1 == entries ? 0 : 3},
                        {"allTimes", 3}});
    return nlohmann::json{{"cmd", "req_open"}, {"data", list}}.dump();
}

struct CaiLiaoStage : PanelStage {
    CaiLiaoStage() {
        open(PanelCaiLiao::kKey, "uipic/PanelCaiLiao"); // the row loads the screen's atlas first
    }
    void push(const char* type, const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(type).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    host::WidgetPtr find(const char* name) const {
        auto holder = panels->getPanel(PanelCaiLiao::kKey);
        return holder ? std::dynamic_pointer_cast<host::Widget>(holder->findByName(name)) : nullptr;
    }
    // The tabs the grid holds and the one chosen, so that a screen that drew nothing does not pass
    // unnoticed.
    int64_t tabs() const {
        auto list = std::dynamic_pointer_cast<UITableView>(find("tabList"));
        return list ? list->getTotalLength() : 0;
    }
    int64_t selected() const {
        auto* screen = dynamic_cast<PanelCaiLiao*>(panels->moduleOf(PanelCaiLiao::kKey));
        return screen ? screen->selectedTab() : 0;
    }
};

} // namespace

static void BM_CaiLiaoTabList(benchmark::State& state) {
    CaiLiaoStage stage;
    const auto entries = static_cast<int>(state.range(0));
    const std::string body = caiLiaoTabsOf(entries);
    for (auto _ : state) {
        stage.push(PanelCaiLiao::kModule, body);
        host::Director::getInstance().stepFrames(1); // the tabs in view are drawn
    }
    if (stage.tabs() != entries || stage.selected() != entries)
        state.SkipWithError("the screen did not take the list or chose the wrong tab");
}
BENCHMARK(BM_CaiLiaoTabList)->ArgName("entries")->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

static void BM_CaiLiaoDetail(benchmark::State& state) {
    CaiLiaoStage stage;
    const std::string body = nlohmann::json{
        {"award", {{{"id", 10001}, {"num", 2}}, {{"id", 10002}, {"num", 1}}}},
        {"times", 3},
        {"juan", 1},
        {"time", 30},
        {"lv", 40},
        {"index", 2}}.dump();
    for (auto _ : state)
        stage.push(PanelCaiLiao::kDetailType, body);
    auto* times = dynamic_cast<host::Text*>(stage.find("txt_times").get());
    if (!times || times->getString() != "3次")
        state.SkipWithError("the screen did not draw the detail");
}
BENCHMARK(BM_CaiLiaoDetail)->Unit(benchmark::kMicrosecond);

// The boss screen refilled from a list of 1,000 bosses beside one of 10 (the tab chosen again,
// untimed, before each refill, so that each list walks to its default row on arrival), a boss's
// details with six drops and two enter conditions, and the list scrolled a screenful at a time,
// through the real panel manager, the layout and the push decoding.
#include "app/NetProtocol.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelBoss.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string bossListPushOf(int entries) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 1; i <= entries; ++i)
        rows.push_back({{"monName", "首领" + std::to_string(i) + "[个人]"},
                        {"index", i},
                        {"useTimes", i == entries / 2 ? 0 : 3},
                        {"allTimes", 3}});
    return nlohmann::json{{"cmd", "updatePersonalBossName"}, {"monTable", rows}}.dump();
}

std::string bossDetailPush() {
    return nlohmann::json{{"cmd", "senderPersonalBossDesp"},
                          {"monTable",
                           {{"monName", "首领"},
                            {"monLev", 80},
                            {"freshTime", 180000},
                            {"drop", {10001, 10002, 10003, 10004, 10005, 10006}},
                            {"monImg", 5001}}},
                          {"needDesp", {"<font color=#00ff00>等级80级</font>", "<font color=#ff0000>门票1张</font>"}}}
        .dump();
}

struct BossStage : PanelStage {
    BossStage() { open(PanelBoss::kKey, "uipic/PanelBoss"); }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelBoss::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    host::WidgetPtr root() const { return panels->getPanel(PanelBoss::kKey); }
    std::shared_ptr<UITableView> list() const {
        auto r = root();
        return r ? std::dynamic_pointer_cast<UITableView>(r->findByName(PanelBoss::kListName)) : nullptr;
    }
    int64_t rows() const {
        auto l = list();
        return l ? l->getTotalLength() : 0;
    }
    PanelBoss* screen() const { return dynamic_cast<PanelBoss*>(panels->moduleOf(PanelBoss::kKey)); }
    int64_t chosen() const {
        auto* m = screen();
        return m ? m->chosenRow() : 0;
    }
    // The tab again: the choice is forgotten, so the next list takes its default row.
    void retapTab() {
        auto r = root();
        auto tab = r ? std::dynamic_pointer_cast<host::Widget>(r->findByName("btn_personal_boss")) : nullptr;
        if (auto* m = screen(); m && tab)
            m->pushTab(*tab);
    }
};

} // namespace

static void BM_BossListRefill(benchmark::State& state) {
    BossStage stage;
    const auto entries = static_cast<int>(state.range(0));
    const std::string body = bossListPushOf(entries);
    for (auto _ : state) {
        state.PauseTiming();
        stage.retapTab();
        state.ResumeTiming();
        stage.push(body);
        host::Director::getInstance().stepFrames(1); // the rows in view are drawn
    }
    if (stage.rows() != entries || stage.chosen() != entries / 2)
        state.SkipWithError("the screen did not take the list or choose its default row");
}
BENCHMARK(BM_BossListRefill)->ArgName("entries")->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

static void BM_BossDetail(benchmark::State& state) {
    BossStage stage;
    stage.push(bossListPushOf(10));
    const std::string body = bossDetailPush();
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
    }
    auto root = stage.root();
    auto name = root ? std::dynamic_pointer_cast<host::Text>(root->findByName("labBossName")) : nullptr;
    auto lev = root ? std::dynamic_pointer_cast<UIRichLabel>(root->findByName("txtLev")) : nullptr;
    if (!name || name->getString().empty() || !lev || lev->getRichText()->getElements().empty())
        state.SkipWithError("the details were not drawn");
}
BENCHMARK(BM_BossDetail)->Unit(benchmark::kMicrosecond);

// A screenful further each time, back to the top at the bottom: the rows coming into view are drawn
// again, which asks the server nothing.
static void BM_BossListScroll(benchmark::State& state) {
    BossStage stage;
    stage.push(bossListPushOf(1000));
    host::Director::getInstance().stepFrames(1);
    auto list = stage.list();
    if (!list) {
        state.SkipWithError("no list");
        return;
    }
    const float top = list->getTableView()->minContainerOffset().y;
    const float step = list->getViewSize().height;
    float y = top;
    for (auto _ : state) {
        y = y + step > 0 ? top : y + step;
        list->setContentOffset({0, y});
        host::Director::getInstance().stepFrames(1);
    }
    if (stage.rows() != 1000 || list->getTableView()->getCellsInUse().empty())
        state.SkipWithError("nothing was drawn");
}
BENCHMARK(BM_BossListScroll)->Unit(benchmark::kMicrosecond);

// The guard screen: one redraw from a guard record, and the pill box's rows reloaded from a reply of
// 200 rows beside one of 2, through the real panel manager and the screen's layouts.
#include "app/NetProtocol.h"
#include "app/panels/growth/PanelHuWei.h"
#include "app/ui/UITableView.h"
#include "core/ByteArray.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times the way from message bytes to changed nodes. The stage opens the panel once, the builders
// make the reply bodies before the timed loop, and each iteration wraps a body in a message and
// hands it to the network client. After the loop a node is looked up by name and its text compared
// with one that follows from the body, so a dropped reply ends as an error and not as a fast
// result.
struct HuWeiStage : PanelStage {
    HuWeiStage() { open(PanelHuWei::kKey, "uipic/PanelHuWei"); }
    void push(const std::string& body) {
        // The fields go in the order the decoder takes them: message number, module name, an
        // integer 0, then the JSON text. The buffer is built anew per push, so its cost is in the
        // timing.
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelHuWei::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    host::NodePtr find(const std::string& name) const {
        auto holder = panels->getPanel(PanelHuWei::kKey);
        return holder ? holder->findByName(name) : nullptr;
    }
    std::string label(const std::string& name) const {
        // Casting a null pointer gives null, so a closed panel, a missing node and a node of
        // another type all end as "", which matches no expected text.
        auto text = std::dynamic_pointer_cast<host::Text>(find(name));
        return text ? text->getString() : "";
    }
};

// needLevel 40 and curData's wgmin 10 and wgmax 25 return in the texts the benchmark expects, so a
// change here needs one there.
std::string huWeiBenchRecord() {
    return nlohmann::json{{"cmd", "updateHuWei"},
                          {"curData", {{"maxhp", 1200}, {"wgmin", 10}, {"wgmax", 25}, {"huixue", 15}}},
                          {"nextData", {{"maxhp", 1500}, {"wgmin", 14}, {"wgmax", 30}, {"huixue", 18}}},
                          {"addFightPoint", 8800},
                          {"failNum", 3},
                          {"curLevel", 35},
                          {"needLevel", 40},
                          {"curExp", 120},
                          {"needExp", 300},
                          {"curDanNum", 2},
                          {"needDanNum", 6},
                          {"name", "青铜护卫"},
                          {"curJie", 3},
                          {"clothRes", 1001},
                          {"weapRes", 2001},
                          {"state", 0},
                          {"canUpgrade", 1}}
        .dump();
}

std::string huWeiBenchPills(int rows) {
    nlohmann::json data = nlohmann::json::array();
    // Row 2 has vcion 52 and bvcion 30; the check after the run expects the price 30, which tells
    // the two fields apart.
    for (int i = 1; i <= rows; ++i)
        data.push_back({{"id", 40000040 + i},
                        {"name", "进阶丹" + std::to_string(i)},
                        {"vcion", 50 + i},
                        {"bvcion", i % 2 ? 0 : 30},
                        {"con", i % 5},
                        {"maxNum", 5},
                        {"num", i}});
    return nlohmann::json{{"cmd", "senderDanData"}, {"data", data}}.dump();
}

} // namespace

static void BM_HuWeiRecord(benchmark::State& state) {
    HuWeiStage stage;
    const std::string body = huWeiBenchRecord();
    // No frame is stepped, so the labels read below must be set while the push is handled.
    for (auto _ : state)
        stage.push(body);
    if (stage.label("labTiaoJian") != "护卫等级达到40级" || stage.label("curGj") != "10-25")
        state.SkipWithError("the screen did not draw the record");
}
BENCHMARK(BM_HuWeiRecord)->Unit(benchmark::kMicrosecond);

static void BM_HuWeiPillRows(benchmark::State& state) {
    HuWeiStage stage;
    const std::string body = huWeiBenchPills(static_cast<int>(state.range(0)));
    for (auto _ : state)
        stage.push(body);
    // The list builds its cells on the next frame.
    host::Director::getInstance().stepFrames(1);
    auto list = std::dynamic_pointer_cast<UITableView>(stage.find("listBuyDan"));
    auto cell = list ? list->getModelByIndex(2) : nullptr;
    auto price = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName("labPrice")) : nullptr;
    if (!price || price->getString() != "30")
        state.SkipWithError("the box did not draw its rows");
}
// Two rows is the shortest list that still holds the row checked.
BENCHMARK(BM_HuWeiPillRows)->ArgName("rows")->Arg(200)->Arg(2)->Unit(benchmark::kMicrosecond);

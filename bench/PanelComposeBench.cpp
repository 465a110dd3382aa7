// The synthesis screen refilled from an answer of 1,000 categories and 1,000 products beside one of
// 10 each (the lists draw the rows in view, the category at the chosen position asks again), through
// the real panel manager, the screen's layout and the network client's push decoding.
#include "app/NetProtocol.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/forging/PanelCompose.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string composeAnswerOf(int entries) {
    nlohmann::json left = nlohmann::json::array();
    nlohmann::json right = nlohmann::json::array();
    for (int i = 0; i < entries; ++i) {
        left.push_back({{"str", "套装" + std::to_string(i)}, {"typeId", 10001 + i}, {"equipType", 21 + i % 14}});
        right.push_back({{"id", i + 1},
                         {"typeId", 10001 + i},
                         {"num", i % 4},
                         {"needNum", 3},
                         {"info", std::to_string(i % 12) + "转头盔"}});
    }
    return nlohmann::json{{"cmd", "getComposeData"}, {"leftData", left}, {"rightData", right}, {"notice", "锁"}}.dump();
}

struct ComposeStage : PanelStage {
    ComposeStage() { open(PanelCompose::kKey, "uipic/PanelCompose"); }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelCompose::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    int64_t rows(const char* list) const {
        auto holder = panels->getPanel(PanelCompose::kKey);
        auto view = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName(list)) : nullptr;
        return view ? view->getTotalLength() : 0;
    }
};

} // namespace

static void BM_ComposeAnswer(benchmark::State& state) {
    ComposeStage stage;
    const auto entries = static_cast<int>(state.range(0));
    const std::string body = composeAnswerOf(entries);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1); // the rows in view are drawn
    }
    if (stage.rows("tabhecheng") != entries || stage.rows("listhecheng") != entries)
        state.SkipWithError("the screen did not take the lists");
}
BENCHMARK(BM_ComposeAnswer)->ArgName("entries")->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

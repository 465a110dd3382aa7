// The award claim opened by the server's "open" push and closed again: its layout, the six
// experience figures and their lines, through the real panel manager and the network client's push
// decoding; a record that also carries 10,000 fields the screen does not read beside the plain one.
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelShaozhuAward.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string shaozhuOpenOf(int extraFields) {
    nlohmann::json extend{
        {"pass_title_str", "通过最大波数:10/10"}, {"exp_str", "本次累计获得经验:123456789"}, {"exp", 123456789}};
    for (int i = 0; i < extraFields; ++i)
        extend["f" + std::to_string(i)] = i;
    return nlohmann::json{{"name", PanelShaozhuAward::kKey}, {"extend", extend}}.dump();
}

struct ShaozhuAwardStage : PanelStage {
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString("open").writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    void close() {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", PanelShaozhuAward::kKey}}));
    }
    std::string lastExp() const {
        auto holder = panels->getPanel(PanelShaozhuAward::kKey);
        auto label = holder ? std::dynamic_pointer_cast<host::Text>(holder->findByName("lbl_exp6")) : nullptr;
        return label ? label->getString() : "";
    }
};

} // namespace

static void BM_ShaozhuAwardOpen(benchmark::State& state) {
    ShaozhuAwardStage stage;
    const std::string body = shaozhuOpenOf(static_cast<int>(state.range(0)));
    std::string shown;
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
        shown = stage.lastExp();
        stage.close();
        host::Director::getInstance().stepFrames(1);
    }
    if (shown != "987654312经验")
        state.SkipWithError("the screen did not draw the record");
}
BENCHMARK(BM_ShaozhuAwardOpen)->ArgName("extra")->Arg(10000)->Arg(0)->Unit(benchmark::kMicrosecond);

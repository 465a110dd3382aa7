// The inner power page in the sheet: a plain update drawn from its push bytes, and a whole level
// gain (the update, the one-second fill with the spark riding it and the refill to the pool).
#include "app/NetProtocol.h"
#include "app/panels/character/InnerPowerPage.h"
#include "app/panels/character/PanelAvatar.h"
#include "app/ui/UILoadingBar.h"
#include "core/ByteArray.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct InnerPowerStage : PanelStage {
    InnerPowerStage() {
        open(PanelAvatar::kKey, "uipic/PanelAvatar");
        if (auto* sheet = dynamic_cast<PanelAvatar*>(panels->moduleOf(PanelAvatar::kKey)))
            sheet->showPanelPage(2);
        host::Director::getInstance().stepFrames(1);
    }
    host::NodePtr page() const {
        auto* sheet = dynamic_cast<PanelAvatar*>(panels->moduleOf(PanelAvatar::kKey));
        return sheet ? sheet->pageRoot(InnerPowerPage::key()) : nullptr;
    }
    std::string text(const std::string& name) const {
        auto p = page();
        auto t = p ? std::dynamic_pointer_cast<host::Text>(p->findByName(name)) : nullptr;
        return t ? t->getString() : "";
    }
    double barValue() const {
        auto p = page();
        auto bar = p ? std::dynamic_pointer_cast<UILoadingBar>(p->findByName("progressBar")) : nullptr;
        return bar ? bar->getValue() : -1;
    }
    static void push(const nlohmann::json& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(InnerPowerPage::kPushType).writeInt(0).writeString(body.dump());
        NetClient.ParseMsg(b);
    }
};

nlohmann::json innerPowerUpdate(int pool, int need, bool up) {
    nlohmann::json body{{"cmd", "update"},
                        {"level", 12},
                        {"expPool", pool},
                        {"Data", {{"exp", need}, {"dtr", 1234}, {"valWarrior", 1}, {"valMage", 2}, {"valPriests", 3}}}};
    if (up)
        body["up"] = true;
    return body;
}

} // namespace

static void BM_InnerPowerUpdate(benchmark::State& state) {
    InnerPowerStage stage;
    InnerPowerStage::push(innerPowerUpdate(0, 100, false));
    const nlohmann::json full = innerPowerUpdate(900, 600, false), short_ = innerPowerUpdate(300, 600, false);
    bool flip = false;
    for (auto _ : state) {
        // Alternating puts the ready effect and the halo on and the halo off each round.
        InnerPowerStage::push((flip = !flip) ? full : short_);
    }
    if (stage.text("lbl_reduce_injury") != "12.34%" || stage.barValue() < 0)
        state.SkipWithError("the page drew no update");
}
BENCHMARK(BM_InnerPowerUpdate)->Unit(benchmark::kMicrosecond);

static void BM_InnerPowerLevelGain(benchmark::State& state) {
    InnerPowerStage stage;
    InnerPowerStage::push(innerPowerUpdate(0, 100, false));
    const nlohmann::json gain = innerPowerUpdate(250, 600, true);
    for (auto _ : state) {
        InnerPowerStage::push(gain);
        // The fill, then the refill to the pool.
        host::Director::getInstance().stepFrames(125);
    }
    if (stage.barValue() != 250)
        state.SkipWithError("the level gain did not end on the pool");
}
BENCHMARK(BM_InnerPowerLevelGain)->Unit(benchmark::kMillisecond);

// The dice dungeon's entry screen redrawn from an answer of 10,000 rewards beside one of six, and
// the three pack cards bound and drawn anew from an answer, through the real panel manager, the
// screens' layouts and the network client's push decoding.
#include "app/NetProtocol.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelApotheosize.h"
#include "app/panels/world/PanelApotheosizeExtend.h"
#include "app/ui/UIItem.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds script-push answers as JSON, sends them through NetClient.ParseMsg to an opened panel,
// and afterwards reads widgets back to prove that the data was drawn. ApotheosizeStage opens the
// panel for its key and addresses each push to the module belonging to that key. Both answers use
// running ids, so the checks after the timed loops can name the exact id a cell must show: rewards
// count up from 10001, which puts 10006 in sixth place.
std::string apotheosizeAnswerOf(int rewards) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < rewards; ++i)
        items.push_back(10001 + i);
    return nlohmann::json{{"cmd", "reqData"}, {"num", 3}, {"num_mf", 1}, {"data", {{"items", items}}}}.dump();
}

// Ids run on across the packs as 20001 + i * 3 + j, each paired with j + 2: the third item of the
// third pack is 20001 + 6 + 2 = 20009, paired with 4.
std::string apotheosizePacksAnswer() {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < 3; ++i) {
        nlohmann::json pack = nlohmann::json::array();
        for (int j = 0; j < 3; ++j)
            pack.push_back({20001 + i * 3 + j, j + 2});
        items.push_back(pack);
    }
    return nlohmann::json{{"cmd", "init"},
                          {"payid", {101, 102, 103}},
                          {"prize", {68, 128, 328}},
                          {"isBuyed", {0, 1, 0}},
                          {"items", items}}
        .dump();
}

struct ApotheosizeStage : PanelStage {
    explicit ApotheosizeStage(const char* key) : key(key) { open(key, std::string("uipic/") + moduleOf(key)); }
    // Any key other than PanelApotheosize::kKey yields the extend screen's module, so a further
    // screen needs its own case here.
    static const char* moduleOf(const std::string& key) {
        return key == PanelApotheosize::kKey ? PanelApotheosize::kModule : PanelApotheosizeExtend::kModule;
    }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(moduleOf(key)).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    host::WidgetPtr find(const std::string& name) const {
        auto holder = panels->getPanel(key);
        return holder ? std::dynamic_pointer_cast<host::Widget>(holder->findByName(name)) : nullptr;
    }
    // The type id shown in a cell, so that a screen that drew nothing does not pass unnoticed.
    int32_t shownIn(const host::WidgetPtr& cell) const {
        // A missing cell, slot or type id ends as 0, which equals none of the expected ids, so the
        // caller's check fails instead of crashing.
        auto st = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
        return st && st->typeId ? *st->typeId : 0;
    }
    std::string key;
};

} // namespace

static void BM_ApotheosizeRewards(benchmark::State& state) {
    ApotheosizeStage stage(PanelApotheosize::kKey);
    const std::string body = apotheosizeAnswerOf(static_cast<int>(state.range(0)));
    // No frame is stepped here, unlike in the packs benchmark, so the time covers the push alone.
    for (auto _ : state)
        stage.push(body);
    auto tokens = std::dynamic_pointer_cast<host::Text>(stage.find("info11"));
    // The token line must show the answer's num, 3. Both argument sizes contain a sixth reward; an
    // Arg below 6 would fail this check.
    if (stage.shownIn(stage.find("item_box6")) != 10006 || !tokens || tokens->getString() != "当前拥有令牌:3")
        state.SkipWithError("the rewards were not drawn");
}
BENCHMARK(BM_ApotheosizeRewards)->ArgName("rewards")->Arg(10000)->Arg(6)->Unit(benchmark::kMicrosecond);

static void BM_ApotheosizePacks(benchmark::State& state) {
    ApotheosizeStage stage(PanelApotheosizeExtend::kKey);
    const std::string body = apotheosizePacksAnswer();
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
    }
    // The cell is looked up under the third card, so finding 20009 shows that the last pack
    // reached that card.
    auto card = stage.find("apotheosize_bg3");
    auto cell = card ? std::dynamic_pointer_cast<host::Widget>(card->findByName("apotheosize_item3")) : nullptr;
    if (stage.shownIn(cell) != 20009)
        state.SkipWithError("the packs were not drawn");
}
BENCHMARK(BM_ApotheosizePacks)->Unit(benchmark::kMicrosecond);

// The compound screen redrawn from a recipe answer ("upData1") of 10 and of 1,000 recipes with
// their red-dot flags, through the real panel manager, the screen's layout and the network
// client's push decoding, the rows in view drawn on the frame after.
#include "app/NetProtocol.h"
#include "app/panels/forging/RecipeListScreen.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The stage opens the screen once, a "reqData" answer fills it before timing, and the loop then
// pushes one prepared "upData1" body and steps a frame per iteration. Both bodies come from the
// same builder with the same recipe count, so they differ in cmd alone. After the loop the list's
// length is compared with that count.
std::string recipeBenchAnswer(const char* cmd, int recipes) {
    nlohmann::json data = nlohmann::json::array();
    nlohmann::json flags = nlohmann::json::array();
    for (int i = 0; i < recipes; ++i) {
        data.push_back({{"itemname", "配方" + std::to_string(i)},
                        {"hechenq", {{10001 + i, 1}}},
                        {"hechenh", {{20001 + i, 1}}},
                        {"xiaohao", {{30001, 5}}},
                        {"probability", i % 2 ? 100 : 80},
                        {"expend", 200}});
        // Flags run parallel to data: with 10 recipes, numbers 0 and 7 are true.
        flags.push_back(i % 7 == 0);
    }
    // red_data holds three lists beside the three names in dataname; the first is as long as data,
    // the others have one flag each.
    return nlohmann::json{
        {"cmd", cmd}, {"dataname", {"装备", "首饰", "神器"}}, {"data", data}, {"red_data", {flags, {false}, {true}}}}
        .dump();
}

struct RecipeListStage : PanelStage {
    RecipeListStage() { open(RecipeListScreen::kCompoundKey, "uipic/PanelCompound"); }
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(RecipeListScreen::kCompoundModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    // A missing panel or list counts as 0 rows, which fails the final check for either registered
    // size.
    int64_t rows() const {
        auto holder = panels->getPanel(RecipeListScreen::kCompoundKey);
        auto list = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("data_itembglist")) : nullptr;
        return list ? list->getTotalLength() : 0;
    }
};

} // namespace

static void BM_RecipeListRecipeAnswer(benchmark::State& state) {
    const auto recipes = static_cast<int>(state.range(0));
    RecipeListStage stage;
    // Sent outside the timed loop and without a frame of its own, so the first frame after it is
    // the one stepped in the loop.
    stage.push(recipeBenchAnswer("reqData", recipes));
    const std::string body = recipeBenchAnswer("upData1", recipes);
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
    }
    if (stage.rows() != recipes)
        state.SkipWithError("the screen did not draw the recipes");
}
BENCHMARK(BM_RecipeListRecipeAnswer)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

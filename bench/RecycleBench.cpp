// The recycle choice, as the automatic recycling runs it after single-item changes once the bag holds
// more than 80 items: a full bag (its 120 positions and 40 bought slots) over five categories of 20
// level groups, every group ticked and every other item type; beside the same choice over an empty bag.
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/util/Recycle.h"
#include "app/zuvek/NetClient.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kRecycleBenchBought = 40;
constexpr int kRecycleBenchTypes = 100;
constexpr int kRecycleBenchFirstType = 97000;

struct RecycleBenchStage : BenchStage {
    explicit RecycleBenchStage(bool fullBag) {
        UserConfig::reset();
        NetClient.mItems.clear();
        NetClient.mBagSlotAdd = kRecycleBenchBought;
        for (int c = 1; c <= 5; ++c) {
            nlohmann::json list = nlohmann::json::array();
            for (int k = 1; k <= 20; ++k) {
                list.push_back({{"recinfo", std::to_string(k)}, {"levellist", {2 * k - 1, 2 * k}}});
                UserConfig::setInfos("RECYCCLE_" + std::to_string(c) + "_" + std::to_string(k), true, "Data");
            }
            lists.push_back(std::move(list));
        }
        for (int i = 0; i < kRecycleBenchTypes; ++i) {
            ItemCfg cfg;
            cfg.Id = kRecycleBenchFirstType + i;
            cfg.Name = "bench" + std::to_string(i);
            cfg.SellType = 1 + i % 5;
            cfg.SellLevel = 1 + i % 40;
            ItemConfig.LoadConfig(cfg);
            if (i % 2 == 0)
                UserConfig::setInfos(std::to_string(cfg.Id) + "rec", true, "Data");
        }
        for (int pos = 0; fullBag && pos < Const::ITEM_BAG_SIZE + kRecycleBenchBought; ++pos) {
            NetItem item;
            item.position = pos;
            item.mTypeID = kRecycleBenchFirstType + pos % kRecycleBenchTypes;
            item.mNumber = 1;
            NetClient.mItems[pos] = item;
        }
        source = util::ownBagSource(NetClient, &lists);
        // Counted, not sent: the request's way out is not what is measured.
        source.push = [this](const std::string&, const std::string& payload) {
            ++sent;
            bytes += payload.size();
        };
    }
    ~RecycleBenchStage() {
        NetClient.mItems.clear();
        NetClient.mBagSlotAdd = 0;
        ItemConfig.reset();
        UserConfig::reset();
        NetClient.setSocketManager(nullptr);
    }
    RecycleBenchStage(const RecycleBenchStage&) = delete;
    RecycleBenchStage& operator=(const RecycleBenchStage&) = delete;

    nlohmann::json lists = nlohmann::json::array();
    util::RecycleSource source;
    int64_t sent = 0;
    std::size_t bytes = 0;
};

void runRecycleChoice(benchmark::State& state, bool fullBag) {
    RecycleBenchStage stage(fullBag);
    for (auto _ : state)
        benchmark::DoNotOptimize(util::GetRecItemList(stage.source));
    const int64_t expected = fullBag ? static_cast<int64_t>(state.iterations()) : 0;
    if (stage.sent != expected)
        state.SkipWithError("the choice did not send as the bag asks");
    // Fifty ticked types of five-digit ids.
    if (fullBag && stage.sent > 0 && stage.bytes / static_cast<std::size_t>(stage.sent) < 50 * 6)
        state.SkipWithError("the request did not carry every ticked type");
}

} // namespace

static void BM_RecycleChoiceFullBag(benchmark::State& state) {
    runRecycleChoice(state, true);
}
BENCHMARK(BM_RecycleChoiceFullBag)->Unit(benchmark::kMicrosecond);

static void BM_RecycleChoiceEmptyBag(benchmark::State& state) {
    runRecycleChoice(state, false);
}
BENCHMARK(BM_RecycleChoiceEmptyBag)->Unit(benchmark::kMicrosecond);

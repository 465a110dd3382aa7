// The guild screen's join page over 1,000 guilds: the list reloaded as a new guild list arrives,
// then scrolled to its end, through the real panel manager and the screen's layout. The cells
// made must stay bounded by the rows in view, whatever the list's length.
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/guild/PanelGuildNew.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "host/Director.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct GuildNewStage : PanelStage {
    explicit GuildNewStage(int guilds) {
        NetClient.mGuildList.clear();
        for (int i = 1; i <= guilds; ++i) {
            GuildRecord g;
            g.mName = "行会" + std::to_string(i);
            g.mLeader = "会长" + std::to_string(i);
            g.mMemberNumber = i % 100;
            g.mLevelGuild = 1 + i % 7;
            g.entering = i % 5 == 0;
            NetClient.mGuildList.push_back(std::move(g));
        }
        open(PanelGuildNew::kKey, "uipic/PanelGuildNew");
    }
    ~GuildNewStage() { NetClient.mGuildList.clear(); }
    std::shared_ptr<UITableView> list() const {
        auto holder = panels->getPanel(PanelGuildNew::kKey);
        return holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("datalist")) : nullptr;
    }
    // The name drawn in the row of that index, "" when the row is not built.
    std::string rowName(int64_t index) const {
        auto view = list();
        auto cell = view ? view->getModelByIndex(index) : nullptr;
        auto label = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName("guild_name")) : nullptr;
        return label ? label->getString() : std::string();
    }
};

} // namespace

static void BM_GuildNewJoinReloadAndScroll(benchmark::State& state) {
    const auto guilds = static_cast<int>(state.range(0));
    GuildNewStage stage(guilds);
    auto view = stage.list();
    if (!view) {
        state.SkipWithError("the join page has no list");
        return;
    }
    const NotifyEvent listed(Notify::EVENT_GUILD_LIST);
    size_t cells = 0;
    for (auto _ : state) {
        NetClient.dispatchEvent(listed);
        host::Director::getInstance().stepFrames(1);
        // A vertical table's end is at offset 0.
        view->setContentOffset({0, 0});
        host::Director::getInstance().stepFrames(1);
        cells = std::max(cells, view->getContainer()->getChildrenCount());
    }
    state.counters["cells"] = static_cast<double>(cells);
    if (stage.rowName(guilds) != "行会" + std::to_string(guilds))
        state.SkipWithError("the last guild was not drawn");
    // Six rows in view; a few more for the rows half in view and the recycled ones.
    if (cells > 12)
        state.SkipWithError("cells grew with the list");
}
BENCHMARK(BM_GuildNewJoinReloadAndScroll)->ArgName("guilds")->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

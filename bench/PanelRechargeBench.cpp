// The recharge screen: a whole opening (the layout, the amount box, the opening request), a first
// answer of 100 offers drawn into the shown cells, and the closing, through the real panel
// manager; beside the opening and closing of a screen of the same size whose layout is its root
// alone.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/recharge/PanelRecharge.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/NativeCore.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Two benchmarks share one stage that opens and closes screens by dispatching NetClient events and
// delivers offers as a pushed byte record, stepping one frame after each. RechargeBenchStage
// writes the plain layout into a temporary directory, adds that directory to the search paths and
// builds a LayerPanel over a registry with one extra row. Its destructor undoes these global
// changes. Both loops gather their check in a flag and report a failure once timing is over.
constexpr const char* kRechargeBenchAtlas = "uipic/PanelRecharge";
constexpr const char* kRechargeBenchEmptyKey = "bench_recharge_empty";
constexpr const char* kRechargeBenchEmptyLayout = "uilayout/RechargeBenchEmpty.uif";

class RechargeBenchEmpty : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent&) override { return UILayoutLoader::load(kRechargeBenchEmptyLayout); }
};

// Built on the first call and kept for the process, so the returned reference stays valid for any
// stage and the copying is not repeated.
const PanelRegistry& rechargeBenchRegistry() {
    static const PanelRegistry table = [] {
        PanelRegistry r = panel_all();
        // The 1000 by 620 here matches the w and h in the layout text the stage writes; change
        // them together.
        r[kRechargeBenchEmptyKey] = PanelRow::row("BenchEmpty", 1000, 620,
                                                  {PanelRow::Flag::NoBoader, PanelRow::Flag::BtnClose,
                                                   PanelRow::Flag::NoBg, PanelRow::Flag::NoMask})
                                        .screen(makePanel<RechargeBenchEmpty>);
        return r;
    }();
    return table;
}

// Offer 0 has goldid 1000, gold 6, info "0" and lingq 1; offer 1 has 1001, 7, the bonus text and
// 0. The first price is what drawn() looks for, so the two must agree.
std::string rechargeBenchOffers(int count) {
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        data.push_back({{"goldid", 1000 + i},
                        {"gold", 6 + i},
                        {"item", {{10001, i + 1}, {10002, 1}}},
                        {"info", i % 2 ? "加赠10%" : "0"},
                        {"lingq", i % 3 == 0 ? 1 : 0}});
    return nlohmann::json{{"cmd", "reqData"}, {"data", data}}.dump();
}

struct RechargeBenchStage : BenchStage {
    RechargeBenchStage() {
        auto& files = host::FileUtils::getInstance();
        // Taken before the temporary directory is added, so the destructor can put back the paths
        // of the process-wide FileUtils.
        savedPaths = files.getSearchPaths();
        // Layouts are looked up under "src/app/" of each search path.
        std::filesystem::create_directories(art.path + "src/app/uilayout");
        // The stream is a temporary that closes at the end of this statement, so the layout is
        // written out before a screen loads it.
        std::ofstream(art.path + "src/app/" + kRechargeBenchEmptyLayout)
            << "id=1 parent=0 type=0 n=\"RechargeBenchEmpty\" w=1000 h=620 v=true\n";
        files.addSearchPath(art.path, true);
        GameEvent::links.isInGame = [] { return true; };
        panels = LayerPanel::create(rechargeBenchRegistry());
        scene->addChild(panels);
        // Steps the first frame here, outside the timed loops.
        host::Director::getInstance().stepFrames(1);
    }
    // Both references to the panel layer, the scene's and the stage's own, are dropped before the
    // shared state is reset. Left to member destruction, panels would outlive those resets.
    ~RechargeBenchStage() {
        scene->removeAllChildren();
        panels.reset();
        GameEvent::links.isInGame = nullptr;
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(nullptr);
        core::resetAll();
        host::Director::getInstance().reset();
        host::Clock::useReal();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
    }
    RechargeBenchStage(const RechargeBenchStage&) = delete;
    RechargeBenchStage& operator=(const RechargeBenchStage&) = delete;

    // With the default empty atlas frames_callback is skipped, as for the plain screen; otherwise
    // it runs between the open event and the frame.
    void open(const std::string& key, const std::string& atlas = "") {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", key}}));
        if (!atlas.empty())
            frames_callback(atlas);
        host::Director::getInstance().stepFrames(1);
    }
    void close(const std::string& key) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", key}}));
        host::Director::getInstance().stepFrames(1);
    }
    // The record is the message id, module name, an integer and the JSON body, written in that
    // order and handed straight to ParseMsg without a socket.
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelRecharge::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
        host::Director::getInstance().stepFrames(1);
    }
    // The list took every offer and its first cell shows the first price: a screen that drew
    // nothing does not pass.
    bool drawn() const {
        // Each lookup yields null once an earlier one has, so a missing panel, list, cell or label
        // ends as false.
        auto holder = panels->getPanel(PanelRecharge::kKey);
        auto list = holder ? std::dynamic_pointer_cast<UITableView>(holder->findByName("datalist")) : nullptr;
        auto cell = list ? list->getModelByIndex(1) : nullptr;
        auto gold = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName("gold")) : nullptr;
        // The 100 is the count the benchmark passes to rechargeBenchOffers, and "$6" comes from
        // gold = 6 + 0 of its first offer.
        return list && list->getTotalLength() == 100 && gold && gold->getString() == "$6";
    }
    BenchTempDir art;
    std::vector<std::string> savedPaths;
    LayerPanelPtr panels;
};

} // namespace

static void BM_RechargeOpenOffersClose(benchmark::State& state) {
    RechargeBenchStage stage;
    // Built once ahead of the loop, so producing the JSON text is not timed.
    const std::string body = rechargeBenchOffers(100);
    bool drew = true;
    for (auto _ : state) {
        stage.open(PanelRecharge::kKey, kRechargeBenchAtlas);
        stage.push(body);
        // The check has to run before the close, so its lookups are part of the measured time. One
        // failure keeps the flag false for the rest of the run.
        drew = drew && stage.drawn();
        stage.close(PanelRecharge::kKey);
    }
    if (!drew)
        state.SkipWithError("the screen did not draw its offers");
}
BENCHMARK(BM_RechargeOpenOffersClose)->Unit(benchmark::kMicrosecond);

static void BM_RechargeEmptyLayoutOpenClose(benchmark::State& state) {
    RechargeBenchStage stage;
    bool opened = true;
    for (auto _ : state) {
        stage.open(kRechargeBenchEmptyKey);
        auto holder = stage.panels->getPanel(kRechargeBenchEmptyKey);
        // This name is the n= value in the temporary layout file, which ties the check to that
        // layout's root.
        opened = opened && holder && holder->findByName("RechargeBenchEmpty");
        stage.close(kRechargeBenchEmptyKey);
    }
    if (!opened)
        state.SkipWithError("the empty layout did not open");
}
BENCHMARK(BM_RechargeEmptyLayoutOpenClose)->Unit(benchmark::kMicrosecond);

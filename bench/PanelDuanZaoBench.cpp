// The strengthening screen: a whole opening (frame, strengthening page, 76 picker cells drawn) and
// closing with every worn slot and the whole bag holding equipment, beside the opening and closing
// of a screen that loads a layout holding nothing but its root; and one redraw of the strengthening page from an
// "updateQiangHua" push, through the real panel manager.
#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/panels/forging/PanelDuanZao.h"
#include "app/panels/forging/QiangHuaPage.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times a full screen against a near-empty one opened through the same manager, so the difference
// shows what the content costs. The stage writes the small layout to a temporary directory, adds
// that directory to the search paths, creates the panels from an extended registry and fills the
// shared item table before a screen opens. Opening and closing go through client events followed
// by one frame. The redraw run opens the screen once and then hands the record straight to its
// handler.
constexpr const char* kDzBenchKey = "main_forge";
constexpr const char* kDzBenchEmptyKey = "bench_empty";
// The same relative path serves to write the file and to load it, so the two cannot drift apart.
constexpr const char* kDzBenchEmptyLayout = "uilayout/DuanZaoBenchEmpty.uif";

// The baseline: a screen of the same size whose layout is its root alone.
class DuanZaoBenchEmpty : public PanelModule {
public:
    host::WidgetPtr initView(const NotifyEvent&) override { return UILayoutLoader::load(kDzBenchEmptyLayout); }
};

// Copies the full registry and adds one row for the baseline. The table is static, so it is built
// on the first call and the returned reference stays valid for the later stages.
const PanelRegistry& duanZaoBenchRegistry() {
    static const PanelRegistry table = [] {
        PanelRegistry r = panel_all();
        r[kDzBenchEmptyKey] = PanelRow::row("BenchEmpty", 1010, 600,
                                            {PanelRow::Flag::NoBoader, PanelRow::Flag::BtnClose, PanelRow::Flag::NoBg,
                                             PanelRow::Flag::NoMask})
                                  .screen(makePanel<DuanZaoBenchEmpty>);
        return r;
    }();
    return table;
}

struct DuanZaoBenchStage : BenchStage {
    DuanZaoBenchStage() {
        auto& files = host::FileUtils::getInstance();
        // Saved before the temporary directory is added, so the destructor can put back exactly
        // the paths that were there.
        savedPaths = files.getSearchPaths();
        // Layouts resolve under src/app/ of a search path.
        std::filesystem::create_directories(art.path + "src/app/uilayout");
        // The stream is a temporary that closes at the end of this statement, so the layout is
        // complete on disk before a screen loads it.
        std::ofstream(art.path + "src/app/" + kDzBenchEmptyLayout)
            << "id=1 parent=0 type=0 n=\"DuanZaoBenchEmpty\" w=1010 h=600 v=true\n";
        files.addSearchPath(art.path, true);
        GameEvent::links.isInGame = [] { return true; };
        panels = LayerPanel::create(duanZaoBenchRegistry());
        scene->addChild(panels);
        NetClient.mItems.clear();
        ItemCfg c;
        c.Id = 96100;
        c.Name = "战刃";
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.SubType = Const::EQUIP_TYPE_WEAPON;
        ItemConfig.LoadConfig(c);
        // Puts one piece at a position. All pieces share type 96100, so a single loaded
        // configuration serves them and only position and level tell them apart.
        const auto place = [](int32_t pos, int level) {
            NetItem item;
            item.position = pos;
            item.mTypeID = 96100;
            item.mNumber = 1;
            item.mLevel = level;
            NetClient.mItems[pos] = item;
        };
        // Levels cycle through 0 to 19 in table order; the bag loop does the same by position, so
        // position 25 holds level 5.
        int level = 0;
        for (const WornSlotRow& row : PanelDuanZao::roleEquipPos())
            place(row.pos, level++ % 20);
        for (int32_t pos = 0; pos < Const::ITEM_BAG_SIZE; ++pos)
            place(pos, pos % 20);
        host::Director::getInstance().stepFrames(1);
    }
    ~DuanZaoBenchStage() {
        // The scene's hold on the panels and the stage's own are both dropped first, before the
        // items, configurations and listeners that the screens work with are cleared. The search
        // paths are restored here because the temporary directory is a member and outlives this
        // body.
        scene->removeAllChildren();
        panels.reset();
        GameEvent::links.isInGame = nullptr;
        NetClient.mItems.clear();
        ItemConfig.reset();
        NetClient.removeAllEventListeners();
        NetClient.setSocketManager(nullptr);
        core::resetAll();
        host::Director::getInstance().reset();
        host::Clock::useReal();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
    }
    DuanZaoBenchStage(const DuanZaoBenchStage&) = delete;
    DuanZaoBenchStage& operator=(const DuanZaoBenchStage&) = delete;

    void open(const std::string& key, const std::string& atlas = "") {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", key}}));
        // The baseline passes no atlas name and so skips this callback.
        if (!atlas.empty())
            frames_callback(atlas);
        host::Director::getInstance().stepFrames(1);
    }
    void close(const std::string& key) {
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", key}}));
        host::Director::getInstance().stepFrames(1);
    }
    PanelDuanZao* screen() const { return dynamic_cast<PanelDuanZao*>(panels->moduleOf(kDzBenchKey)); }
    // The page and the picker's first cell holding the first worn piece: a screen that drew nothing
    // does not pass.
    bool drawn() const {
        auto* s = screen();
        auto holder = panels->getPanel(kDzBenchKey);
        if (!s || !holder || !s->pageAs<QiangHuaPage>())
            return false;
        auto list = std::dynamic_pointer_cast<UITableView>(holder->findByName("equipList"));
        auto cell = list ? list->getModelByIndex(1) : nullptr;
        auto icon = cell ? cell->getChildByName("icon") : nullptr;
        auto st = icon ? UIItem::slotState(icon->getChildByName(UIItem::kSlotName)) : nullptr;
        // The position is compared rather than the type, since worn and bag pieces are all of one
        // type and only the position shows that the worn weapon comes first.
        return st && st->itemPos == Const::ITEM_WEAPON_POSITION;
    }
    BenchTempDir art;
    std::vector<std::string> savedPaths;
    LayerPanelPtr panels;
};

// The ownNum of 4 is the value that the redraw run later looks for in the label.
nlohmann::json duanZaoBenchRecord() {
    return {{"cmd", "updateQiangHua"},
            {"dataTable",
             {{"level", 14},
              {"chipTypeId", 96101},
              {"chipNum", 6},
              {"ownNum", 4},
              {"needMoney", 12000},
              {"needVcion", 30},
              {"winPro", 55},
              {"curValues", {"攻击+140", "防御+70", "生命+700"}},
              {"nextValues", {"攻击+150", "防御+75", "生命+750"}}}}};
}

} // namespace

static void BM_DuanZaoOpenClose(benchmark::State& state) {
    DuanZaoBenchStage stage;
    bool drew = true;
    for (auto _ : state) {
        stage.open(kDzBenchKey, "uipic/PanelDuanZao");
        // The check must come before the close, so its lookups are part of the measured time. Once
        // an opening fails, drew stays false, and later good ones cannot hide it.
        drew = drew && stage.drawn();
        stage.close(kDzBenchKey);
    }
    if (!drew)
        state.SkipWithError("the screen did not draw its page and picker");
}
BENCHMARK(BM_DuanZaoOpenClose)->Unit(benchmark::kMicrosecond);

static void BM_DuanZaoEmptyLayoutOpenClose(benchmark::State& state) {
    DuanZaoBenchStage stage;
    bool opened = true;
    for (auto _ : state) {
        stage.open(kDzBenchEmptyKey);
        auto holder = stage.panels->getPanel(kDzBenchEmptyKey);
        // The root is found by the name written into the layout file, which shows that this file
        // was loaded.
        opened = opened && holder && holder->findByName("DuanZaoBenchEmpty");
        stage.close(kDzBenchEmptyKey);
    }
    if (!opened)
        state.SkipWithError("the empty layout did not open");
}
BENCHMARK(BM_DuanZaoEmptyLayoutOpenClose)->Unit(benchmark::kMicrosecond);

static void BM_DuanZaoQiangHuaRedraw(benchmark::State& state) {
    DuanZaoBenchStage stage;
    stage.open(kDzBenchKey, "uipic/PanelDuanZao");
    // This plain pointer is fetched once and used throughout the loop, which holds only because
    // nothing there closes the screen.
    PanelDuanZao* s = stage.screen();
    if (!s || !stage.drawn()) {
        state.SkipWithError("the screen did not open");
        return;
    }
    const std::string body = duanZaoBenchRecord().dump();
    // The handler is called directly, without the client's message decoding or a frame step, so
    // neither is in the time. The body is still text, as a push would deliver it.
    for (auto _ : state)
        s->onPushPanelData(PanelDuanZao::kModule, body);
    auto holder = stage.panels->getPanel(kDzBenchKey);
    auto own = holder ? std::dynamic_pointer_cast<host::Text>(holder->findByName("labOwnStone")) : nullptr;
    // The text carries the 4 from the record's ownNum, so a label still holding other content
    // fails.
    if (!own || own->getString() != "背包拥有:4个")
        state.SkipWithError("the page did not draw the record");
}
BENCHMARK(BM_DuanZaoQiangHuaRedraw)->Unit(benchmark::kMicrosecond);

// The imperial-city war screen redrawn from its answers: three occupied seats (cloth, weapon, wing)
// beside holder lists of 10,000 entries, of which only the first counts, through the real panel
// manager, the screen's layout and the network client's push decoding.
#include "app/GameEvent.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelImpericalCity.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "core/NativeCore.h"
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

// Times a full redraw of the screen, from the encoded answer through one host frame and one core
// update. The stage first puts everything a figure needs in place (picture files in a temporary
// directory, item entries that lead to their icons) and then opens the panel. The answer is built
// once per run and pushed again in each iteration. Search paths and item table are shared by the
// whole process, so the stage puts the paths back and resets the table when it ends.
std::string impericalAnswerOf(int holders) {
    nlohmann::json lists = nlohmann::json::object();
    int n = 0;
    for (const char* key : {"kingInfo", "ViceAdminInfo", "ViceInfo"}) {
        nlohmann::json list = nlohmann::json::array();
        // The seat number n shifts the looks: the first holders of the three lists wear cloth
        // 30001, 30002, 30001 and weapons 20001, 20002, 20003. All these ids are among the items
        // the stage loads.
        for (int i = 0; i < holders; ++i)
            list.push_back({{"cloth", 30001 + (i + n) % 2},
                            {"weapon", 20001 + (i + n) % 3},
                            {"wing", 19002 + i % 4},
                            {"gender", 200 + i % 2},
                            {"name", "持有者" + std::to_string(i)}});
        lists[key] = list;
        ++n;
    }
    lists["cmd"] = "panel";
    lists["openTime"] = "每日20:00";
    lists["guildName"] = "龙腾";
    return lists.dump();
}

struct ImpericalStage : PanelStage {
    // The figure pictures are on the device, as after their first download.
    ImpericalStage() {
        auto& files = host::FileUtils::getInstance();
        // The paths must be saved before the temporary one is added, or the destructor would
        // restore a list that still names it.
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path, true);
        std::vector<std::string> pictures;
        for (int id : {10000000, 10000001, 500, 501, 502})
            pictures.push_back("vipassana/cloth/" + std::to_string(id) + ".png");
        for (int id : {300, 301, 302})
            pictures.push_back("vipassana/weapon/" + std::to_string(id) + ".png");
        for (const auto& p : pictures) {
            // The parts are joined as plain text, so art.path has to end in a separator. The
            // directories are made first because ofstream does not create them.
            const std::filesystem::path at = art.path + p;
            std::filesystem::create_directories(at.parent_path());
            std::ofstream(at, std::ios::binary) << "png";
        }
        // One record serves both loads, with id and icon set anew each time: item 20002 gets icon
        // 301 and item 30002 icon 501, both among the pictures written above.
        for (int i = 0; i < 3; ++i) {
            ItemCfg c;
            c.Id = 20001 + i;
            c.IconId = 300 + i;
            ItemConfig.LoadConfig(c);
            c.Id = 30001 + i;
            c.IconId = 500 + i;
            ItemConfig.LoadConfig(c);
        }
        open(PanelImpericalCity::kKey, "uipic/PanelImpericalCity");
    }
    // This body runs before the members are destroyed, so the search paths no longer name the
    // directory when art goes.
    ~ImpericalStage() {
        ItemConfig.reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
    }
    // A copy would reset the shared item table and paths a second time, perhaps while the other
    // stage still needs them.
    ImpericalStage(const ImpericalStage&) = delete;
    ImpericalStage& operator=(const ImpericalStage&) = delete;
    void push(const std::string& body) {
        core::ByteArray b;
        b.writeUShort(NetProtocol::cNotifyPushScriptTable);
        b.writeString(PanelImpericalCity::kModule).writeInt(0).writeString(body);
        NetClient.ParseMsg(b);
    }
    std::string kingName() const {
        auto holder = panels->getPanel(PanelImpericalCity::kKey);
        auto label = std::dynamic_pointer_cast<host::Text>(holder ? holder->findByName("lbl_name1") : nullptr);
        return label ? label->getString() : "";
    }
    BenchTempDir art;
    std::vector<std::string> savedPaths;
};

} // namespace

static void BM_ImpericalCityAnswer(benchmark::State& state) {
    ImpericalStage stage;
    const std::string body = impericalAnswerOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stage.push(body);
        host::Director::getInstance().stepFrames(1);
        core::update(1.f / 60);
    }
    // Names carry the holder's index, so with 10,000 entries a screen that took the last one would
    // show 持有者9999 and fail here.
    if (stage.kingName() != "持有者0")
        state.SkipWithError("the screen did not draw the answer");
}
// The answers hold 30,000 and 3 holder objects; decoding still grows with them even though the
// figures drawn stay three.
BENCHMARK(BM_ImpericalCityAnswer)->ArgName("holders")->Arg(10000)->Arg(1)->Unit(benchmark::kMicrosecond);

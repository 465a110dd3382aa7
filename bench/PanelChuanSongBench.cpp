// The teleport screen's self-mark refresh, twenty times a second: a character that steps to a new
// tile before each refresh beside one that stands still, through the real panel manager and the
// screen's layout.
#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerPanel.h"
#include "app/panels/world/PanelChuanSong.h"
#include "app/zuvek/NetClient.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include "BenchStage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Puts an avatar on a map, opens the screen over it and times frames in which the avatar either
// moves or stays put. The map, the avatar and the picture size are set before the panel opens, and
// the destructor undoes the client's map record and the size resolver. After the timing, the drawn
// nodes are looked up by name, so a run that showed nothing ends in an error.
struct ChuanSongStage : PanelStage {
    ChuanSongStage() {
        // Every picture name gets the same size, so the result does not depend on the picture
        // files.
        host::setPictureSizeResolver([](const std::string&, host::TextureResType) -> std::optional<host::Size> {
            return host::Size{500, 380};
        });
        core::NativeNetClient::getInstance().enterMap("v001", 100, 50);
        core::NativeNetClient::getInstance().addGhost(7, core::GHOST_THIS, 50, 25, "me");
        NetClient.mNetMap.mMapID = "v001";
        open(PanelChuanSong::kChuanSong.key, "uipic/PanelChuanSong");
    }
    ~ChuanSongStage() {
        NetClient.mNetMap = NetMap{};
        host::setPictureSizeResolver(nullptr);
    }
    template <class T> std::shared_ptr<T> find(const std::string& name) const {
        auto holder = panels->getPanel(PanelChuanSong::kChuanSong.key);
        return holder ? std::dynamic_pointer_cast<T>(holder->findByName(name)) : nullptr;
    }
};

} // namespace

static void BM_ChuanSongRefresh(benchmark::State& state) {
    ChuanSongStage stage;
    const bool moving = state.range(0) != 0;
    auto avatar = core::GhostManager::getInstance().getMainAvatar();
    int step = 0;
    for (auto _ : state) {
        if (moving && avatar) {
            ++step;
            // The first tile is x 41, x reaches 59 at step 19 and wraps to 40 at step 20, so two
            // steps in a row never share a tile.
            avatar->forcePlace(40 + step % 20, 25, step % 8);
        }
        host::Director::getInstance().stepFrames(3); // one refresh
    }
    auto pos = stage.find<host::Text>("pos_current");
    auto mark = stage.find<host::ImageView>("selfImg");
    // Both runs need a visible mark, but the position text is demanded of the moving run alone.
    if (!mark || !mark->isVisible() || (moving && (!pos || pos->getString().empty())))
        state.SkipWithError("the screen drew no self mark");
}
BENCHMARK(BM_ChuanSongRefresh)->ArgName("moving")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

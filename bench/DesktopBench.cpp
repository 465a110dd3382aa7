// One frame of a 2,000-node scene drawn with the software renderer, against the same frame headless.
#if CLIENT_DESKTOP
#include "desktop/DesktopFrontEnd.h"
#include "host/Action.h"
#include "host/Button.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Layer.h"
#include "host/Scene.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace host;

namespace {

// A busy screen: panels of pictures, nine-slice frames, Chinese labels, buttons and colour
// layers, a quarter of them moving. Pictures come from a temporary folder; one in ten is missing.
ScenePtr buildScene(const std::string& dir, int count) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
    IMG_SavePNG(s, (dir + "/pic.png").c_str());
    SDL_FreeSurface(s);
    auto scene = Scene::create();
    NodePtr panel;
    for (int i = 0; i < count; ++i) {
        if (i % 50 == 0) {
            panel = Node::create();
            panel->setPosition(static_cast<float>((i / 50) % 8 * 160), static_cast<float>((i / 400) * 140));
            scene->addChild(panel);
        }
        NodePtr n;
        switch (i % 5) {
        case 0:
            n = Sprite::create(i % 10 == 0 ? "missing.png" : "pic.png");
            break;
        case 1: {
            auto iv = ImageView::create("pic.png");
            iv->setScale9Enabled(true);
            iv->setContentSize({60, 24});
            n = iv;
            break;
        }
        case 2:
            n = Text::create("经验 " + std::to_string(i), "", 18);
            break;
        case 3: {
            auto b = Button::create("pic.png");
            b->setTitleText("确定");
            n = b;
            break;
        }
        default:
            n = LayerColor::create({20, 40, 90, 160}, 40, 16);
            break;
        }
        n->setPosition(static_cast<float>(i % 7 * 20), static_cast<float>(i % 6 * 20));
        if (i % 4 == 0)
            n->runAction(
                RepeatForever::create(Sequence::create({MoveBy::create(0.5, {4, 0}), MoveBy::create(0.5, {-4, 0})})));
        panel->addChild(n);
    }
    return scene;
}

struct BenchFolder {
    std::string path;
    BenchFolder() {
        path = (std::filesystem::temp_directory_path() / "desktop-bench").string();
        std::filesystem::create_directories(path);
        FileUtils::getInstance().setSearchPaths({path});
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        FileUtils::getInstance().reset();
    }
};

void frame(benchmark::State& state, bool draw) {
    Clock::useVirtual();
    BenchFolder folder;
    Director& d = Director::getInstance();
    d.reset();
    Display::getInstance().setDesignResolutionSize(1280, 720, ResolutionPolicy::FixedHeight);
    desktop::FrontEndOptions o;
    o.window = false; // an off-screen canvas: the software renderer, no display
    o.frameSize = {1280, 720};
    auto fe = desktop::DesktopFrontEnd::create(o);
    if (!fe) {
        state.SkipWithError("no canvas");
        return;
    }
    fe->attach(); // the same font metrics for both runs
    if (!draw)
        d.setFrontEnd({});
    d.runWithScene(buildScene(folder.path, static_cast<int>(state.range(0))));
    d.stepFrames(2); // pictures and text lines loaded
    for (auto _ : state)
        d.stepFrames(1);
    state.counters["nodes_drawn"] = draw ? fe->nodeRenderer().stats().nodes : 0;
    fe.reset();
    d.reset();
    Display::getInstance().reset();
    Clock::useReal();
}

} // namespace

static void BM_FrameDrawnSoftware(benchmark::State& state) {
    frame(state, true);
}
BENCHMARK(BM_FrameDrawnSoftware)->Arg(2000)->Unit(benchmark::kMillisecond);

static void BM_FrameHeadless(benchmark::State& state) {
    frame(state, false);
}
BENCHMARK(BM_FrameHeadless)->Arg(2000)->Unit(benchmark::kMillisecond);

#endif

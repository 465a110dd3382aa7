// One frame of a 2,000-node scene drawn with the software renderer, against the same frame headless
// and against bare SDL putting the same pictures and texts on the same canvas.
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
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

std::unique_ptr<desktop::DesktopFrontEnd> desktopBenchFrontEnd() {
    Clock::useVirtual();
    Director::getInstance().reset();
    Display::getInstance().setDesignResolutionSize(1280, 720, ResolutionPolicy::FixedHeight);
    desktop::FrontEndOptions o;
    o.window = false; // an off-screen canvas: the software renderer, no display
    o.frameSize = {1280, 720};
    auto fe = desktop::DesktopFrontEnd::create(o);
    if (fe)
        fe->attach(); // the same font metrics for every run
    return fe;
}

void desktopBenchEnd(std::unique_ptr<desktop::DesktopFrontEnd>& fe) {
    fe.reset();
    Director::getInstance().reset();
    Display::getInstance().reset();
    Clock::useReal();
}

void frame(benchmark::State& state, bool draw) {
    BenchFolder folder;
    auto fe = desktopBenchFrontEnd();
    if (!fe) {
        state.SkipWithError("no canvas");
        return;
    }
    Director& d = Director::getInstance();
    if (!draw)
        d.setFrontEnd({});
    d.runWithScene(buildScene(folder.path, static_cast<int>(state.range(0))));
    d.stepFrames(2); // pictures and text lines loaded
    for (auto _ : state)
        d.stepFrames(1);
    state.counters["nodes_drawn"] = draw ? fe->nodeRenderer().stats().nodes : 0;
    desktopBenchEnd(fe);
}

// Output pixels (y down) around a rectangle of a node's space.
SDL_Rect desktopBenchScreenBox(const Node& n, Rect local) {
    Affine m = n.nodeToWorldTransform();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : {Vec2(local.minX(), local.minY()), Vec2(local.maxX(), local.minY()), Vec2(local.minX(), local.maxY()),
                   Vec2(local.maxX(), local.maxY())}) {
        Vec2 f = Display::getInstance().designToFrame(m.apply(p));
        x0 = std::min(x0, f.x), x1 = std::max(x1, f.x), y0 = std::min(y0, f.y), y1 = std::max(y1, f.y);
    }
    return {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
            static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
}

// Where a node's picture lands: its box, or, for a node of no size, the picture's own size
// placed by the anchor (as the renderer draws it).
SDL_Rect desktopBenchPictureBox(const Node& n, int w, int h) {
    Size cs = n.getContentSize();
    if (cs.width > 0 && cs.height > 0)
        return desktopBenchScreenBox(n, Rect(0, 0, cs.width, cs.height));
    Vec2 a = n.getAnchorPoint();
    auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    return desktopBenchScreenBox(n, Rect(-a.x * fw, -a.y * fh, fw, fh));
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

namespace {

// What the frame puts on the canvas, done with bare SDL: every picture, nine-slice frame and text
// line of the same scene is one SDL_RenderCopy from a texture made beforehand (and, with fills,
// every colour layer one SDL_RenderFillRect). The floor for the drawn frame on this renderer.
void desktopBenchBareSdl(benchmark::State& state, bool withFills) {
    BenchFolder folder;
    auto fe = desktopBenchFrontEnd();
    if (!fe) {
        state.SkipWithError("no canvas");
        return;
    }
    Director& d = Director::getInstance();
    d.setFrontEnd({});
    ScenePtr scene = buildScene(folder.path, static_cast<int>(state.range(0)));
    d.runWithScene(scene);
    d.stepFrames(1);
    SDL_Renderer* r = fe->renderer();
    SDL_Texture* pic = IMG_LoadTexture(r, (folder.path + "/pic.png").c_str());
    SDL_Texture* frameTex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 60, 24);
    SDL_SetTextureBlendMode(frameTex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(r, frameTex);
    SDL_RenderCopy(r, pic, nullptr, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect at;
    };
    std::vector<Copy> copies;
    std::vector<SDL_Rect> fills;
    std::vector<SDL_Texture*> texts;
    auto addText = [&](const Text& t, SDL_Rect box) {
        const TextLayout& l = t.getLayout();
        TTF_Font* font = fe->fonts()->font(t.getFontName(), static_cast<int>(std::lround(t.getFontSize())));
        if (!font || l.lines.empty())
            return;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.lines[0].c_str(), SDL_Color{255, 255, 255, 255});
        if (!s)
            return;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r, s);
        texts.push_back(tex);
        copies.push_back({tex, {box.x + (box.w - s->w) / 2, box.y + (box.h - s->h) / 2, s->w, s->h}});
        SDL_FreeSurface(s);
    };
    scene->walk([&](Node& n) {
        Size cs = n.getContentSize();
        SDL_Rect box = desktopBenchScreenBox(n, Rect(0, 0, cs.width, cs.height));
        if (auto* t = dynamic_cast<Text*>(&n)) {
            addText(*t, box);
        } else if (auto* b = dynamic_cast<Button*>(&n)) {
            if (box.w > 0 && box.h > 0) // a button of no size shows its title only
                copies.push_back({pic, box});
            addText(b->getTitleRenderer(), box);
        } else if (auto* iv = dynamic_cast<ImageView*>(&n)) {
            copies.push_back({iv->isScale9Enabled() ? frameTex : pic,
                              iv->isScale9Enabled() ? box : desktopBenchPictureBox(n, 32, 32)});
        } else if (auto* s = dynamic_cast<Sprite*>(&n); s && s->getPictureName() == "pic.png") {
            copies.push_back({pic, desktopBenchPictureBox(n, 32, 32)});
        } else if (dynamic_cast<LayerColor*>(&n)) {
            fills.push_back(box);
        }
        return true;
    });
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 20, 40, 90, 160);
        if (withFills)
            for (const SDL_Rect& f : fills)
                SDL_RenderFillRect(r, &f);
        for (const Copy& c : copies)
            SDL_RenderCopy(r, c.texture, nullptr, &c.at);
        SDL_RenderFlush(r);
    }
    state.counters["copies"] = static_cast<double>(copies.size());
    state.counters["fills"] = withFills ? static_cast<double>(fills.size()) : 0;
    for (SDL_Texture* t : texts)
        SDL_DestroyTexture(t);
    SDL_DestroyTexture(frameTex);
    SDL_DestroyTexture(pic);
    scene.reset();
    desktopBenchEnd(fe);
}

} // namespace

static void BM_FrameBareSdlCopies(benchmark::State& state) {
    desktopBenchBareSdl(state, false);
}
BENCHMARK(BM_FrameBareSdlCopies)->Arg(2000)->Unit(benchmark::kMillisecond);

static void BM_FrameBareSdlCopiesAndFills(benchmark::State& state) {
    desktopBenchBareSdl(state, true);
}
BENCHMARK(BM_FrameBareSdlCopiesAndFills)->Arg(2000)->Unit(benchmark::kMillisecond);

#endif

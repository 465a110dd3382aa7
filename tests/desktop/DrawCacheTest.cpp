// The renderer's shortcuts change no pixel: a busy screen drawn with the draw cache, the opaque and
// text-margin copies and culling is compared pixel for pixel with the same screen drawn piece by
// piece; and the cache itself stays within its bounds, least recently used first.
#include "DesktopFixture.h"

#include "desktop/DrawCache.h"
#include "host/Button.h"
#include "host/ClippingNode.h"
#include "host/DrawNode.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/LoadingBar.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace draw_cache_test {

using namespace host;

// A picture whose every pixel differs, so a piece sampled from the wrong place shows.
void writeDrawCachePicture(const std::string& path, int w, int h,
                           const std::function<SDL_Color(int x, int y)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Color c = colour(x, y);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

Uint8 drawCacheByte(int v) {
    return static_cast<Uint8>(v & 255);
}

class DrawCacheRender : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // A frame with soft, half-transparent borders round an opaque middle.
        writeDrawCachePicture(dir / "panel.png", 30, 30, [](int x, int y) {
            int edge = std::min({x, y, 29 - x, 29 - y});
            return SDL_Color{drawCacheByte(x * 8), drawCacheByte(y * 8), drawCacheByte(100 + x * y),
                             drawCacheByte(edge >= 8 ? 255 : 40 + edge * 25)};
        });
        // Opaque everywhere, every pixel its own colour.
        writeDrawCachePicture(dir / "solid.png", 24, 16, [](int x, int y) {
            return SDL_Color{drawCacheByte(40 + x * 9), drawCacheByte(200 - y * 11), drawCacheByte(x * y * 3), 255};
        });
        // An actor: round, fading out towards its rim.
        writeDrawCachePicture(dir / "actor.png", 20, 28, [](int x, int y) {
            float d = std::hypot((x - 9.5f) / 10, (y - 13.5f) / 14);
            return SDL_Color{drawCacheByte(200 - y * 5), drawCacheByte(60 + x * 7), 90,
                             drawCacheByte(d >= 1 ? 0 : static_cast<int>((1 - d) * 400))};
        });
    }

    std::vector<Uint32> shot() {
        std::vector<Uint32> px(static_cast<size_t>(kW) * kH);
        EXPECT_EQ(SDL_RenderReadPixels(fe->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4), 0)
            << SDL_GetError();
        return px;
    }

    // The frame drawn piece by piece, then the same frame twice with the shortcuts (a first sight
    // of a nine-slice or fill draws it piece by piece, the second composes it), pixel for pixel.
    void expectSameAsPieceByPiece(const std::string& what) {
        desktop::NodeRenderer& r = fe->nodeRenderer();
        r.setFastPaths(false);
        frame();
        std::vector<Uint32> want = shot();
        ASSERT_EQ(r.stats().fromCache, 0);
        ASSERT_EQ(r.stats().culled, 0);
        r.setFastPaths(true);
        for (int pass = 0; pass < 2; ++pass) {
            frame();
            std::vector<Uint32> got = shot();
            fromCache += r.stats().fromCache;
            culled += r.stats().culled;
            int wrong = 0;
            for (size_t i = 0; i < want.size(); ++i)
                if (got[i] != want[i] && ++wrong <= 5)
                    ADD_FAILURE() << what << ", pass " << pass << ": pixel (" << i % kW << ", " << i / kW << ") is "
                                  << std::hex << got[i] << ", piece by piece " << want[i];
            EXPECT_EQ(wrong, 0) << what << ", pass " << pass;
        }
    }

    // HUD frames, buttons, panels, fills, 50 actors with names, a clipping node, and pieces lying
    // off the window or off their parents.
    void buildBusyScene() {
        auto background = LayerColor::create({30, 60, 40, 255}, kW, kH);
        scene->addChild(background, -10);
        auto top = ImageView::create("panel.png");
        top->setScale9Enabled(true);
        top->setCapInsets(Rect(8, 8, 14, 14));
        top->setContentSize({300.5f, 41.3f});
        top->setPosition(kW / 2.0f, kH - 24.0f);
        scene->addChild(top);
        nine.push_back(top);
        struct Frame {
            Size size;
            Vec2 at;
            Color3B colour;
            uint8_t opacity;
            bool grey;
            const char* picture;
        };
        const Frame frames[] = {
            {{50, 20}, {40.3f, 150.6f}, {255, 255, 255}, 255, false, "panel.png"},
            {{17, 9}, {90.5f, 150.2f}, {255, 255, 255}, 255, false, "panel.png"},    // smaller than its borders
            {{120, 70}, {230.7f, 150.4f}, {200, 150, 100}, 255, false, "panel.png"}, // tinted
            {{64, 33}, {60.2f, 95.9f}, {255, 255, 255}, 150, false, "panel.png"},    // faded
            {{70, 30}, {140.6f, 96.3f}, {255, 255, 255}, 255, true, "panel.png"},    // grey
            {{90, 25}, {300.5f, 60.5f}, {255, 255, 255}, 255, false, "panel.png"},   // over the right edge
            {{48, 30}, {30.4f, 40.7f}, {255, 255, 255}, 255, false, "solid.png"},    // opaque
            {{33, 21}, {100.8f, 40.1f}, {180, 255, 200}, 255, false, "solid.png"},   // opaque, tinted
        };
        for (const Frame& f : frames) {
            auto iv = ImageView::create(f.picture);
            iv->setScale9Enabled(true);
            iv->setContentSize(f.size);
            iv->setPosition(f.at);
            iv->setColor(f.colour);
            iv->setOpacity(f.opacity);
            if (f.grey)
                iv->setShading({NodeShading::Kind::Grey});
            scene->addChild(iv);
            nine.push_back(iv);
        }
        for (int i = 0; i < 3; ++i) {
            auto b = Button::create(i == 1 ? "solid.png" : "panel.png");
            b->setScale9Enabled(true);
            b->setContentSize({70, 26});
            b->setTitleText("确定");
            b->setPosition(200.3f + 40 * i, 20.6f + 3 * i);
            scene->addChild(b);
        }
        auto box = Layout::create();
        box->setContentSize({80, 50});
        box->setPosition(10.5f, 170.5f);
        box->setBackGroundColorType(Layout::BackGroundColorType::Gradient);
        box->setBackGroundColor({250, 0, 0}, {0, 0, 250});
        box->setBackGroundColorOpacity(170);
        box->setBackGroundImage("panel.png");
        box->setBackGroundImageScale9Enabled(true);
        scene->addChild(box);
        auto bar = LoadingBar::create("panel.png");
        bar->setScale9Enabled(true);
        bar->setContentSize({100, 14});
        bar->setPercent(37);
        bar->setPosition(160.2f, 200.8f);
        scene->addChild(bar);
        for (int i = 0; i < 6; ++i) {
            auto fill = LayerColor::create({static_cast<uint8_t>(40 * i), 90, 200, static_cast<uint8_t>(60 + 30 * i)},
                                           30.5f + i, 12.25f);
            fill->setPosition(5.3f + 52 * i, 118.6f);
            scene->addChild(fill);
            movers.push_back(fill);
        }
        // Actors, some turned, flipped, scaled or faded, some partly or wholly off the window.
        for (int i = 0; i < 50; ++i) {
            auto actor = Sprite::create(i % 9 == 4 ? "solid.png" : "actor.png");
            actor->setPosition(std::fmod(i * 37.3f, kW + 60.0f) - 30, std::fmod(i * 23.7f, kH + 40.0f) - 20);
            if (i % 7 == 3)
                actor->setRotation(30.0f * (i % 5));
            if (i % 6 == 1)
                actor->setFlippedX(true);
            if (i % 8 == 5)
                actor->setScale(1.5f);
            if (i % 5 == 2)
                actor->setOpacity(120);
            if (i % 10 == 0) {
                auto name = Text::create("角色" + std::to_string(i), "", 12);
                name->setPosition(0, 20);
                if (i % 20 == 0)
                    name->enableOutline({0, 0, 0, 255}, 1);
                else
                    name->enableShadow();
                actor->addChild(name);
            }
            scene->addChild(actor);
            movers.push_back(actor);
        }
        // A clipping node cutting nine-slices, a fill and actors.
        auto stencil = DrawNode::create();
        stencil->drawSolidRect({0, 0}, {110, 55}, {1, 1, 1, 1});
        auto clip = ClippingNode::create(stencil);
        clip->setPosition(190.5f, 60.3f);
        auto clipped = ImageView::create("panel.png");
        clipped->setScale9Enabled(true);
        clipped->setContentSize({150, 40});
        clipped->setPosition(60, 10);
        clip->addChild(clipped);
        auto inside = ImageView::create("panel.png");
        inside->setScale9Enabled(true);
        inside->setContentSize({40, 20});
        inside->setPosition(40, 30);
        clip->addChild(inside);
        nine.push_back(inside);
        clip->addChild(LayerColor::create({255, 255, 0, 90}, 200, 20));
        for (int i = 0; i < 3; ++i) {
            auto a = Sprite::create("actor.png");
            a->setPosition(30.0f * i + 5, 40);
            clip->addChild(a);
        }
        scene->addChild(clip);
        // A parent far off the window with a child back on it; a clipping panel wholly off it.
        auto away = Node::create();
        away->setPosition(-400, 0);
        auto back = ImageView::create("panel.png");
        back->setScale9Enabled(true);
        back->setContentSize({44, 22});
        back->setPosition(430.5f, 215.5f);
        away->addChild(back);
        auto gone = ImageView::create("panel.png");
        gone->setScale9Enabled(true);
        gone->setContentSize({44, 22});
        gone->setPosition(40, 40);
        away->addChild(gone);
        scene->addChild(away);
        auto offPanel = Layout::create();
        offPanel->setContentSize({60, 60});
        offPanel->setPosition(kW + 50.0f, 100);
        offPanel->setClippingEnabled(true);
        auto below = LayerColor::create({255, 0, 255, 255}, 60, 60);
        below->setPosition(-kW - 40.0f, 0); // outside its panel: cut away with it
        offPanel->addChild(below);
        scene->addChild(offPanel);
        auto label = Text::create("经验 1234", "", 18);
        label->setPosition(60.5f, 215.3f);
        scene->addChild(label);
    }

    std::vector<ImageViewPtr> nine;
    std::vector<NodePtr> movers;
    int fromCache = 0, culled = 0;
};

TEST_F(DrawCacheRender, ABusyScreenDrawsTheSamePixelsWithTheShortcutsAsPieceByPiece) {
    ASSERT_TRUE(fe->fonts()->ok());
    struct Case {
        const char* what;
        Size design;
    };
    // One design unit one output pixel, and a scale that puts every edge between pixels.
    for (const Case& c : {Case{"scale 1", {kW, kH}}, Case{"scale 0.8", {kW * 1.25f, kH * 1.25f}}}) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        nine.clear();
        movers.clear();
        Display::getInstance().setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::FixedHeight);
        buildBusyScene();
        expectSameAsPieceByPiece("as built");
        // Moved between pixels, the pieces of the moved frames round differently.
        for (int step = 1; step <= 3; ++step) {
            for (const NodePtr& n : movers)
                n->setPosition(n->getPosition() + Vec2(0.37f * step, -0.29f * step));
            nine[1]->setPosition(nine[1]->getPosition() + Vec2(0.43f, 0.21f));
            expectSameAsPieceByPiece("moved " + std::to_string(step));
        }
        // A changed inset, size or picture is a new entry, never the old one's pixels.
        nine[0]->setCapInsets(Rect(5, 6, 18, 17));
        nine[2]->setContentSize({23, 31});
        nine[3]->loadTexture("solid.png");
        expectSameAsPieceByPiece("changed");
    }
    EXPECT_GT(fromCache, 0);
    EXPECT_GT(culled, 0);
    // Both kinds of entry were drawn: whole, and with the stretched half-transparent pixels apart.
    const desktop::DrawCache& cache = fe->nodeRenderer().drawCache();
    EXPECT_GT(cache.split(), 0u);
    EXPECT_GT(cache.size(), cache.split());
}

TEST(DrawCache, DropsTheLeastRecentlyUsedEntriesPastItsBounds) {
    // No textures: the bookkeeping alone.
    auto entry = [](int w, int h) { return desktop::DrawCache::Entry{nullptr, nullptr, w, h, false}; };
    struct Case {
        const char* what;
        size_t maxEntries, maxPixels;
    };
    for (const Case& c : {Case{"by count", 3, 1000}, Case{"by pixels", 100, 300}}) {
        SCOPED_TRACE(c.what);
        desktop::DrawCache cache(c.maxEntries, c.maxPixels);
        cache.insert("a", entry(10, 10));
        cache.insert("b", entry(10, 10));
        cache.insert("c", entry(10, 10));
        EXPECT_EQ(cache.size(), 3u);
        ASSERT_NE(cache.find("a"), nullptr); // now the most recently used
        cache.insert("d", entry(10, 10));
        EXPECT_EQ(cache.size(), 3u);
        EXPECT_EQ(cache.find("b"), nullptr);
        EXPECT_NE(cache.find("c"), nullptr);
        EXPECT_NE(cache.find("a"), nullptr);
        EXPECT_NE(cache.find("d"), nullptr);
        EXPECT_EQ(cache.pixels(), 300u);
    }
    // One entry above the bound is kept alone; the same key again replaces its entry.
    desktop::DrawCache small(4, 50);
    small.insert("x", entry(5, 5));
    small.insert("big", entry(10, 10));
    EXPECT_EQ(small.size(), 1u);
    EXPECT_EQ(small.find("x"), nullptr);
    small.insert("big", entry(4, 4));
    EXPECT_EQ(small.size(), 1u);
    EXPECT_EQ(small.pixels(), 16u);
    ASSERT_NE(small.find("big"), nullptr);
    EXPECT_EQ(small.find("big")->w, 4);
}

TEST(DrawCache, AKeyCountsAsSeenFromItsSecondAsking) {
    desktop::DrawCache cache(8, 1000);
    EXPECT_FALSE(cache.seenBefore("k"));
    EXPECT_TRUE(cache.seenBefore("k"));
    EXPECT_FALSE(cache.seenBefore("other"));
    cache.clear();
    EXPECT_FALSE(cache.seenBefore("k"));
}

} // namespace draw_cache_test

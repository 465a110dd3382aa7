// The node tree as drawn: text glyphs, pictures and their placeholders, colour layers, clipping,
// progress timers, and input at the drawn positions.
#include "DesktopFixture.h"

#include "app/init.h"
#include "app/util/Effects.h"
#include "core/AnimationManager.h"
#include "host/Button.h"
#include "host/ClippingNode.h"
#include "host/DrawNode.h"
#include "host/ImageView.h"
#include "host/Layout.h"
#include "host/ProgressTimer.h"
#include "host/RichText.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace render_test {

using namespace host;

// A solid picture file of the given size and colour.
void writePicture(const std::string& path, int w, int h, SDL_Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// Bounding box of the lit (not black) pixels in a rectangle of the output, and their count.
struct Ink {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    int width() const { return x1 >= x0 ? x1 - x0 + 1 : 0; }
    int height() const { return y1 >= y0 ? y1 - y0 + 1 : 0; }
};

class Render : public DesktopTest {
protected:
    Ink ink(int x, int y, int w, int h) {
        Ink k;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                if (!isBlack(pixel(xx, yy))) {
                    k.x0 = std::min(k.x0, xx), k.y0 = std::min(k.y0, yy);
                    k.x1 = std::max(k.x1, xx), k.y1 = std::max(k.y1, yy);
                    ++k.count;
                }
        return k;
    }
};

TEST_F(Render, ChineseTextIsMeasuredByTheFontAndDrawnAsGlyphsOfThatSize) {
    ASSERT_TRUE(fe->fonts()->ok()) << "no CJK font installed";
    auto t = Text::create("中文测试", "", 24);
    t->setAnchorPoint({0, 0});
    t->setPosition(20, 100);
    scene->addChild(t);
    // The real font: a CJK character is about one em wide, not the headless fixed metric's guess.
    Size cs = t->getContentSize();
    EXPECT_NEAR(cs.width, 4 * 24, 8);
    EXPECT_GE(cs.height, 24);
    EXPECT_LE(cs.height, 40);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().textLines, 1);
    // Output rows run down: the text's top edge is at kH - 100 - height.
    int top = kH - 100 - static_cast<int>(cs.height);
    Ink all = ink(0, 0, kW, kH);
    EXPECT_GE(all.x0, 20);
    EXPECT_LE(all.x1, 20 + static_cast<int>(cs.width) + 1);
    EXPECT_GE(all.y0, top);
    EXPECT_LE(all.y1, kH - 100);
    EXPECT_GT(all.width(), 4 * 24 * 3 / 4);
    EXPECT_GT(all.height(), 24 / 2);
    // Every one of the four characters leaves ink in its own em-wide column.
    for (int i = 0; i < 4; ++i) {
        Ink g = ink(20 + i * 24, top, 24, static_cast<int>(cs.height));
        EXPECT_GT(g.count, 20) << "glyph " << i;
        EXPECT_GT(g.height(), 12) << "glyph " << i;
    }
}

TEST_F(Render, TextOutlineAndColourAreDrawn) {
    ASSERT_TRUE(fe->fonts()->ok());
    auto plain = Text::create("口", "", 40);
    plain->setTextColor({255, 0, 0, 255});
    plain->setAnchorPoint({0, 0});
    plain->setPosition(10, 10);
    auto outlined = Text::create("口", "", 40);
    outlined->setTextColor({255, 0, 0, 255});
    outlined->enableOutline({0, 0, 255, 255}, 3);
    outlined->setAnchorPoint({0, 0});
    outlined->setPosition(160, 10);
    scene->addChild(plain);
    scene->addChild(outlined);
    frame();
    Ink a = ink(0, kH - 80, 150, 80), b = ink(150, kH - 80, 170, 80);
    EXPECT_GT(b.count, a.count); // the outline adds a rim
    EXPECT_GT(count(150, kH - 80, 170, 80, [](SDL_Color c) { return c.r > 200 && c.b < 60; }), 20);
    EXPECT_GT(count(150, kH - 80, 170, 80, [](SDL_Color c) { return c.b > 200 && c.r < 60; }), 20);
}

TEST_F(Render, BitmapFontTextIsDrawnWithItsLetterSpacing) {
    ASSERT_TRUE(fe->fonts()->ok());
    auto wide = TextBMFont::create("8888", "fonts/damage.fnt");
    auto tight = TextBMFont::create("8888", "fonts/damage.fnt");
    tight->setLetterSpacing(-6);
    for (const auto& t : {wide, tight})
        t->setAnchorPoint({0, 0});
    wide->setPosition(10, 10);
    tight->setPosition(170, 10);
    scene->addChild(wide);
    scene->addChild(tight);
    frame();
    Ink a = ink(0, kH - 80, 160, 80), b = ink(160, kH - 80, 160, 80);
    ASSERT_GT(a.count, 20);
    ASSERT_GT(b.count, 20);
    // Three gaps of 6 closer: the drawn run is that much narrower, as its measured size says.
    EXPECT_NEAR(a.width() - b.width(), 18, 3);
    EXPECT_NEAR(wide->getContentSize().width - tight->getContentSize().width, 18, 0.01);
}

TEST_F(Render, AMissingPictureIsAPlaceholderOfItsSizeAndAPresentOneIsDrawn) {
    writePicture(dir / "red.png", 8, 8, {255, 0, 0, 255});
    auto missing = ImageView::create("nothere.png");
    missing->setScale9Enabled(true);
    missing->setContentSize({60, 40});
    missing->setAnchorPoint({0, 0});
    missing->setPosition(10, 10);
    auto present = Sprite::create("red.png"); // not in the size caches: drawn at the file's size
    present->setScale(4);
    present->setPosition(200, 120);
    scene->addChild(missing);
    scene->addChild(present);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 1);
    // Its outline on its edges, see-through inside; just outside it: nothing.
    EXPECT_TRUE(same(pixelAtDesign({10.5f, 30}), desktop::NodeRenderer::kPlaceholderEdge))
        << int(pixelAtDesign({10.5f, 30}).r);
    EXPECT_TRUE(same(pixelAtDesign({69.5f, 30}), desktop::NodeRenderer::kPlaceholderEdge));
    EXPECT_TRUE(isBlack(pixelAtDesign({40, 20})));
    EXPECT_TRUE(isBlack(pixelAtDesign({75, 30})));
    EXPECT_TRUE(isBlack(pixelAtDesign({20, 55})));
    // The sprite: 8 x 8 scaled by 4 about its centre.
    EXPECT_TRUE(same(pixelAtDesign({200 - 14, 120 + 14}), {255, 0, 0, 255}));
    EXPECT_TRUE(isBlack(pixelAtDesign({200 - 18, 120})));
}

TEST_F(Render, AMissingPictureWithNoSizeDrawsNothingAndNeverFails) {
    auto s = Sprite::create("nothere.png");
    s->setPosition(100, 100);
    scene->addChild(s);
    auto frameSprite = Sprite::createWithSpriteFrameName("no-such-frame");
    scene->addChild(frameSprite);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 0);
    EXPECT_EQ(ink(0, 0, kW, kH).count, 0);
}

// An effect whose animation is not on the device, turned and scaled as the HUD plays its own:
// the sprite stays without a picture and draws nothing, no outline and no name.
TEST_F(Render, AMissingEffectAnimationDrawsNothing) {
    auto layer = Layer::create();
    scene->addChild(layer);
    for (bool async : {true, false}) {
        auto s = util::addEffect(layer, async ? "late" : "now", AVATAR_RES::EFFECT, 1140019,
                                 util::OptionalPos{160, 120}, Vec2{0.5f, 0.5f}, async);
        ASSERT_TRUE(s);
        s->setRotation(-90);
        s->setScale(1.4f);
    }
    for (int i = 0; i < 3; ++i) {
        core::AnimationManager::getInstance().update();
        frame();
    }
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 0);
    EXPECT_EQ(ink(0, 0, kW, kH).count, 0);
    core::AnimationManager::getInstance().reset();
}

TEST_F(Render, ColourLayersOpacityAndPanelClipping) {
    auto layer = LayerColor::create({0, 0, 255, 255}, kW, kH);
    scene->addChild(layer, -1);
    auto panel = Layout::create();
    panel->setContentSize({100, 100});
    panel->setPosition(50, 50);
    panel->setClippingEnabled(true);
    panel->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor({0, 255, 0});
    scene->addChild(panel);
    // A child reaching past the panel's right edge is cut there.
    auto red = LayerColor::create({255, 0, 0, 255}, 200, 20);
    red->setPosition(50, 10);
    panel->addChild(red);
    auto half = LayerColor::create({255, 255, 255, 255}, 20, 20);
    half->setOpacity(128);
    half->setPosition(250, 180);
    scene->addChild(half);
    frame();
    EXPECT_TRUE(same(pixelAtDesign({10, 10}), {0, 0, 255, 255}));
    EXPECT_TRUE(same(pixelAtDesign({60, 120}), {0, 255, 0, 255}));
    EXPECT_TRUE(same(pixelAtDesign({140, 70}), {255, 0, 0, 255}));
    EXPECT_TRUE(same(pixelAtDesign({160, 70}), {0, 0, 255, 255})); // clipped
    EXPECT_TRUE(same(pixelAtDesign({260, 190}), {128, 128, 255, 255}, 12));
}

TEST_F(Render, ProgressTimersRevealTheirPercentage) {
    writePicture(dir / "bar.png", 100, 20, {255, 255, 0, 255});
    auto bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(30);
    bar->setContentSize({100, 20});
    bar->setAnchorPoint({0, 0});
    bar->setPosition(10, 10);
    scene->addChild(bar);
    auto radial = ProgressTimer::create(Sprite::create("bar.png"));
    radial->setPercentage(25); // the quarter from twelve to three o'clock
    radial->setContentSize({100, 20});
    radial->setAnchorPoint({0, 0});
    radial->setPosition(10, 100);
    scene->addChild(radial);
    frame();
    EXPECT_TRUE(same(pixelAtDesign({15, 20}), {255, 255, 0, 255}));
    EXPECT_TRUE(same(pixelAtDesign({35, 20}), {255, 255, 0, 255}));
    EXPECT_TRUE(isBlack(pixelAtDesign({45, 20})));
    EXPECT_TRUE(isBlack(pixelAtDesign({90, 20})));
    EXPECT_TRUE(same(pixelAtDesign({100, 115}), {255, 255, 0, 255})); // upper right
    EXPECT_TRUE(isBlack(pixelAtDesign({20, 115})));                   // upper left
    EXPECT_TRUE(isBlack(pixelAtDesign({100, 103})));                  // lower right
}

TEST_F(Render, RichTextPiecesAreDrawn) {
    ASSERT_TRUE(fe->fonts()->ok());
    auto rt = RichText::create();
    rt->ignoreContentAdaptWithSize(false);
    rt->setContentSize({300, 100});
    rt->pushBackElement(RichElement::makeText(1, {255, 0, 0}, 255, "红色", "", 24));
    rt->pushBackElement(RichElement::makeText(2, {0, 255, 0}, 255, "绿色", "", 24));
    rt->formatText();
    rt->setAnchorPoint({0, 0});
    rt->setPosition(0, 100);
    scene->addChild(rt);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().textLines, 2);
    EXPECT_GT(count(0, 0, kW, kH, [](SDL_Color c) { return c.r > 200 && c.g < 60; }), 20);
    EXPECT_GT(count(0, 0, kW, kH, [](SDL_Color c) { return c.g > 200 && c.r < 60; }), 20);
}

TEST_F(Render, AClickAtAButtonsDrawnPositionReachesItsListener) {
    // Half-size frame: design units are two output pixels apart from each other's view.
    host::Display::getInstance().setDesignResolutionSize(kW * 2, kH * 2, ResolutionPolicy::FixedHeight);
    auto b = Button::create("missing-button.png");
    b->setScale9Enabled(true);
    b->setContentSize({120, 60});
    b->setPosition(400, 300); // centre, in design units
    b->setTouchEnabled(true);
    int clicks = 0;
    b->addClickEventListener([&](Widget&) { ++clicks; });
    scene->addChild(b);
    frame();
    // Find the button on screen: the placeholder's outline.
    Ink box;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (same(pixel(x, y), desktop::NodeRenderer::kPlaceholderEdge)) {
                box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
            }
    ASSERT_GT(box.width(), 50);
    EXPECT_NEAR(box.width(), 60, 2);
    EXPECT_NEAR(box.height(), 30, 2);
    click(box.x0 + 5, box.y1 - 5);
    EXPECT_EQ(clicks, 1);
    click(box.x1 + 10, box.y1 - 5); // beside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(Render, EscapeAndBackspaceAreTheBackKeyAndFocusIsBackgroundAndForeground) {
    int backs = 0;
    TouchDispatcher::shared().addKeyListener(scene, [&](KeyCode k) { backs += k == KeyCode::Back; });
    std::vector<std::string> changes;
    host::AppState::getInstance().setListener(
        "test", [&](AppChange c) { changes.push_back(c == AppChange::DidEnterBackground ? "bg" : "fg"); });
    auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.type = SDL_KEYUP;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    };
    auto focus = [](Uint8 ev) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = ev;
        SDL_PushEvent(&e);
    };
    key(SDLK_ESCAPE);
    key(SDLK_BACKSPACE);
    key(SDLK_a);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    frame();
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(changes, (std::vector<std::string>{"bg", "fg"}));
}

TEST_F(Render, TheWindowClosingAsksTheLoopToStop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(fe->quitRequested());
    frame();
    EXPECT_TRUE(fe->quitRequested());
}

// A picture whose left half and right half differ, with a one-colour frame of `border` pixels.
void writeTwoTone(const std::string& path, int w, int h, int border) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_Rect left{border, border, w / 2 - border, h - 2 * border}, right{w / 2, border, w / 2 - border, h - 2 * border};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

TEST_F(Render, FlipsRotationAndNineSliceKeepThePictureInPlace) {
    writeTwoTone(dir / "two.png", 40, 20, 0);
    writeTwoTone(dir / "framed.png", 30, 30, 10);
    SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    auto flipped = Sprite::create("two.png");
    flipped->setFlippedX(true);
    flipped->setPosition(40, 200);
    auto turned = Sprite::create("two.png");
    turned->setRotation(90); // clockwise: the left half goes to the top
    turned->setPosition(120, 180);
    auto nine = ImageView::create("framed.png");
    nine->setScale9Enabled(true);
    nine->setCapInsets(Rect(10, 10, 10, 10));
    nine->setContentSize({90, 60});
    nine->setAnchorPoint({0, 0});
    nine->setPosition(200, 20);
    scene->addChild(flipped);
    scene->addChild(turned);
    scene->addChild(nine);
    frame();
    EXPECT_TRUE(same(pixelAtDesign({30, 200}), blue));
    EXPECT_TRUE(same(pixelAtDesign({50, 200}), red));
    EXPECT_TRUE(same(pixelAtDesign({120, 195}), red));
    EXPECT_TRUE(same(pixelAtDesign({120, 165}), blue));
    EXPECT_TRUE(isBlack(pixelAtDesign({135, 180})));
    // The frame keeps its 10 units on every side; the middle stretches.
    EXPECT_TRUE(same(pixelAtDesign({205, 50}), green));
    EXPECT_TRUE(same(pixelAtDesign({285, 50}), green));
    EXPECT_TRUE(same(pixelAtDesign({245, 75}), green));
    EXPECT_TRUE(same(pixelAtDesign({215, 50}), red));
    EXPECT_TRUE(same(pixelAtDesign({275, 50}), blue));
}

TEST_F(Render, GreyShadingGreysTheNodesOwnPictureOnly) {
    writePicture(dir / "red.png", 20, 20, {200, 0, 0, 255});
    auto parent = ImageView::create("red.png");
    parent->setPosition(60, 60);
    parent->setShading({NodeShading::Kind::Grey});
    auto child = ImageView::create("red.png");
    child->setPosition(60, 10);
    parent->addChild(child);
    scene->addChild(parent);
    frame();
    // Without a size resolver both are 0 x 0 nodes drawn at their pictures' size around their origins.
    EXPECT_TRUE(same(pixelAtDesign({60, 60}), {80, 80, 80, 255}, 3)); // 0.4 x 200
    EXPECT_TRUE(same(pixelAtDesign({120, 70}), {200, 0, 0, 255}));    // the child keeps its colours
}

TEST_F(Render, APictureWhoseHeaderPromisesAHugeSizeIsRefusedBeforeDecoding) {
    // A PNG signature and a header for 100000 x 100000 pixels, nothing behind it.
    const unsigned char header[] = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                                    'R',  0,   1,   0x86, 0xa0, 0,    1,    0x86, 0xa0, 8, 6, 0,  0,   0};
    std::ofstream(dir / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    auto iv = ImageView::create("huge.png");
    iv->setScale9Enabled(true);
    iv->setContentSize({40, 40});
    iv->setPosition(100, 100);
    scene->addChild(iv);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 1);
}

TEST_F(Render, ClippingNodesClipToTheirStencilsRectangle) {
    auto stencil = DrawNode::create();
    stencil->drawSolidRect({0, 0}, {50, 40}, {1, 1, 1, 1});
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(20, 20);
    clip->addChild(LayerColor::create({255, 0, 0, 255}, 100, 100));
    scene->addChild(clip);
    auto open = ClippingNode::create(LayerColor::create({0, 0, 0, 0}, 10, 10));
    open->setInverted(true); // not clipped: drawn whole
    open->setPosition(200, 20);
    open->addChild(LayerColor::create({0, 255, 0, 255}, 100, 100));
    scene->addChild(open);
    frame();
    EXPECT_TRUE(same(pixelAtDesign({30, 30}), {255, 0, 0, 255}));
    EXPECT_TRUE(same(pixelAtDesign({65, 55}), {255, 0, 0, 255}));
    EXPECT_TRUE(isBlack(pixelAtDesign({75, 30})));
    EXPECT_TRUE(isBlack(pixelAtDesign({30, 65})));
    EXPECT_TRUE(same(pixelAtDesign({290, 110}), {0, 255, 0, 255}));
}

// Pictures laid edge to edge, as the map's ground pieces are, leave no unpainted seam between
// them at any scale or sub-pixel offset of their parent.
TEST_F(Render, PicturesLaidEdgeToEdgeLeaveNoSeamAtAnyScaleOrOffset) {
    writePicture(dir / "piece.png", 40, 40, {90, 160, 60, 255});
    struct Case {
        float scale, x, y;
    };
    for (const Case& c : {Case{1, 10.5f, 20.25f}, Case{0.93f, 10.3f, 20.7f}, Case{1.37f, 3.6f, 5.5f},
                          Case{0.61f, 7.8f, 30.1f}, Case{1.27f, -20.4f, -10.6f}}) {
        scene->removeAllChildren();
        auto ground = Node::create();
        ground->setScale(c.scale);
        ground->setPosition(c.x, c.y);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 6; ++col) {
                auto piece = Sprite::create("piece.png");
                piece->setAnchorPoint({0, 1});
                piece->setPosition(col * 40.f, 160.f - row * 40.f);
                ground->addChild(piece, -1);
            }
        scene->addChild(ground);
        frame();
        // The pixels well inside the laid area, in frame pixels.
        const host::Vec2 a = host::Display::getInstance().designToFrame({c.x + 2, c.y + 158 * c.scale});
        const host::Vec2 b = host::Display::getInstance().designToFrame({c.x + 238 * c.scale, c.y + 2});
        const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x)));
        const int x1 = std::min(kW - 1, static_cast<int>(std::max(a.x, b.x)));
        const int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y)));
        const int y1 = std::min(kH - 1, static_cast<int>(std::max(a.y, b.y)));
        ASSERT_LT(x0, x1);
        ASSERT_LT(y0, y1);
        EXPECT_EQ(count(x0, y0, x1 - x0 + 1, y1 - y0 + 1, isBlack), 0)
            << "scale " << c.scale << " at " << c.x << ", " << c.y;
    }
}

} // namespace render_test

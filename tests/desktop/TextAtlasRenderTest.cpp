// Glyph-strip labels as drawn: each glyph shows only its own cell of the picture, upright, at its
// place in the run; characters outside the strip leave no mark and no gap.
#include "DesktopFixture.h"

#include "core/SpriteFrameManager.h"
#include "host/TextAtlas.h"
#include "host/Widget.h"

#include <SDL_image.h>

#include <fstream>
#include <optional>
#include <string>

namespace text_atlas_render_test {

// Cell colours of the test strip, cell 0 first; every cell's top four rows are white.
constexpr SDL_Color kTextAtlasCell[5] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
constexpr SDL_Color kTextAtlasWhite{255, 255, 255, 255};
constexpr int kTextAtlasCellW = 10, kTextAtlasCellH = 12;

// A picture of w x h in `around`, holding the five-cell strip with its top left at (x, y).
void textAtlasWriteStrip(const std::string& path, int w, int h, int x, int y, SDL_Color around) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, around.r, around.g, around.b, around.a));
    for (int i = 0; i < 5; ++i) {
        SDL_Color c = kTextAtlasCell[i];
        SDL_Rect cell{x + i * kTextAtlasCellW, y, kTextAtlasCellW, kTextAtlasCellH};
        SDL_FillRect(s, &cell, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        SDL_Rect top{cell.x, cell.y, kTextAtlasCellW, 4};
        SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

class TextAtlasRender : public DesktopTest {
protected:
    void TearDown() override {
        host::setPictureSizeResolver(nullptr);
        core::SpriteFrameManager::getInstance().reset();
        DesktopTest::TearDown();
    }
    // The host knows the strip's size, as the size caches would tell it.
    void knowSize(const std::string& name, host::Size size) {
        host::setPictureSizeResolver([name, size](const std::string& n, host::TextureResType) {
            return n == name ? std::optional<host::Size>(size) : std::nullopt;
        });
    }
    // A label at (20, 100), bottom left, twice the picture's size: glyph k covers design x
    // 20 + 20k to 40 + 20k and y 100 to 124, its white top band above y 116.
    host::TextAtlasPtr place(const std::string& text, const std::string& picture,
                             host::TextureResType type = host::TextureResType::Local) {
        auto a = host::TextAtlas::create(text, picture, kTextAtlasCellW, kTextAtlasCellH, U'0', type);
        a->setAnchorPoint({0, 0});
        a->setPosition(20, 100);
        a->setScale(2);
        scene->addChild(a);
        return a;
    }
    // The colours at glyph k: in its body and in its top band.
    SDL_Color body(int k) { return pixelAtDesign({30.0f + 20.0f * k, 106}); }
    SDL_Color band(int k) { return pixelAtDesign({30.0f + 20.0f * k, 120}); }
};

TEST_F(TextAtlasRender, EachGlyphShowsItsOwnCellUprightAndOutsideCharactersLeaveNoGap) {
    textAtlasWriteStrip(dir / "strip.png", 50, 12, 0, 0, {0, 0, 0, 255});
    knowSize("strip.png", {50, 12});
    auto a = place("4/1:02", "strip.png");
    ASSERT_EQ(a->getGlyphs().size(), 4u);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 0);
    const int cells[] = {4, 1, 0, 2};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(same(body(k), kTextAtlasCell[cells[k]])) << int(body(k).r) << "," << int(body(k).g);
        EXPECT_TRUE(same(band(k), kTextAtlasWhite));
        // No neighbouring cell bleeds in at the glyph's edges.
        EXPECT_TRUE(same(pixelAtDesign({21.0f + 20.0f * k, 106}), kTextAtlasCell[cells[k]]));
        EXPECT_TRUE(same(pixelAtDesign({39.0f + 20.0f * k, 106}), kTextAtlasCell[cells[k]]));
    }
    EXPECT_TRUE(isBlack(body(4)));
    EXPECT_TRUE(isBlack(pixelAtDesign({30, 128})));
}

TEST_F(TextAtlasRender, CellsPastTheEndOfAPictureOfUnknownSizeDrawNothing) {
    // The host cannot tell the strip's length: "5" counts, but its cell is not in the picture, and
    // the picture ends halfway through cell 4, which draws its left half.
    textAtlasWriteStrip(dir / "strip.png", 45, 12, 0, 0, {0, 0, 0, 255});
    auto a = place("3543", "strip.png");
    ASSERT_EQ(a->getGlyphs().size(), 4u);
    frame();
    EXPECT_TRUE(same(body(0), kTextAtlasCell[3]));
    EXPECT_TRUE(isBlack(body(1)));
    EXPECT_TRUE(isBlack(band(1)));
    EXPECT_TRUE(same(pixelAtDesign({62, 106}), kTextAtlasCell[4]));
    EXPECT_TRUE(same(pixelAtDesign({62, 120}), kTextAtlasWhite));
    EXPECT_TRUE(isBlack(pixelAtDesign({78, 106})));
    EXPECT_TRUE(same(body(3), kTextAtlasCell[3]));
}

TEST_F(TextAtlasRender, AStripThatIsASpriteFrameIsCutFromItsPlaceInTheSheet) {
    // The sheet around the strip is magenta: a cell cut from the sheet's origin would show it.
    textAtlasWriteStrip(dir / "sheet.png", 80, 20, 20, 4, {255, 0, 255, 255});
    std::ofstream(dir / "sheet.atlas") << "frame digits 20 4 50 12\n";
    ASSERT_TRUE(core::SpriteFrameManager::getInstance().addSpriteFrames("sheet", ".png"));
    knowSize("digits", {50, 12});
    place("0425", "digits", host::TextureResType::Plist);
    frame();
    const int cells[] = {0, 4, 2};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(same(body(k), kTextAtlasCell[cells[k]]));
        EXPECT_TRUE(same(band(k), kTextAtlasWhite));
    }
    EXPECT_TRUE(isBlack(body(3))); // "5" is past the frame's five cells
}

TEST_F(TextAtlasRender, AMissingPictureIsOnePlaceholderOverTheRun) {
    place("123", "nothere.png");
    place("", "nothere.png")->setPosition(200, 100);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 1);
    // The run's outline, see-through inside.
    EXPECT_TRUE(same(pixelAtDesign({20.5f, 112}), desktop::NodeRenderer::kPlaceholderEdge));
    EXPECT_TRUE(isBlack(pixelAtDesign({50, 103})));
    EXPECT_TRUE(isBlack(pixelAtDesign({85, 110})));
}

} // namespace text_atlas_render_test

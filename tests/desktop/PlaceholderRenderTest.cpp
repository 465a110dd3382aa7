// What stands in for missing pictures as drawn: a see-through outline with the missing name in
// its corner, so text under it stays readable; buttons without a picture outlined around their
// title; each missing name logged once however many frames draw it.
#include "DesktopFixture.h"

#include "desktop/TextureStore.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Log.h"
#include "host/Text.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace placeholder_render_test {

bool placeholderIsEdge(SDL_Color c) {
    SDL_Color e = desktop::NodeRenderer::kPlaceholderEdge;
    return std::abs(c.r - e.r) <= 8 && std::abs(c.g - e.g) <= 8 && std::abs(c.b - e.b) <= 8;
}

class PlaceholderRender : public DesktopTest {
protected:
    int lit(int x, int y, int w, int h) {
        return count(x, y, w, h, [](SDL_Color c) { return !isBlack(c); });
    }
    // Output pixels of the whole frame, row by row.
    std::vector<SDL_Color> grab() {
        std::vector<SDL_Color> out;
        out.reserve(static_cast<size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                out.push_back(pixel(x, y));
        return out;
    }
    // A widget of a size, bottom-left at a design point (one design unit is one output pixel).
    static void place(host::Widget& w, float x, float y, host::Size size) {
        w.ignoreContentAdaptWithSize(false);
        w.setContentSize(size);
        w.setAnchorPoint({0, 0});
        w.setPosition(x, y);
    }
};

TEST_F(PlaceholderRender, ALabelUnderAMissingPictureStaysReadable) {
    ASSERT_TRUE(fe->fonts()->ok());
    auto label = host::Text::create("战斗开始", "", 24);
    label->setTextColor({255, 220, 0, 255});
    label->setPosition(160, 120);
    scene->addChild(label);
    frame();
    std::vector<SDL_Color> alone = grab();

    // A missing panel over the label, as a screen whose art is absent draws it.
    auto panel = host::ImageView::create("ui/panels/missing_panel.png");
    panel->setScale9Enabled(true);
    place(*panel, 40, 60, {240, 120});
    scene->addChild(panel);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 1);
    std::vector<SDL_Color> covered = grab();

    // Every pixel of the label is as it was without the panel: nothing hides it.
    host::Size ls = label->getContentSize();
    int lx = static_cast<int>(160 - ls.width / 2), ly = static_cast<int>(kH - 120 - ls.height / 2);
    int yellow = 0, changed = 0;
    for (int y = ly; y < ly + static_cast<int>(ls.height); ++y)
        for (int x = lx; x < lx + static_cast<int>(ls.width); ++x) {
            size_t i = static_cast<size_t>(y) * kW + x;
            changed += !same(alone[i], covered[i], 0);
            yellow += covered[i].r > 200 && covered[i].g > 150 && covered[i].b < 80;
        }
    EXPECT_EQ(changed, 0);
    EXPECT_GT(yellow, 100);
    EXPECT_EQ(count(lx, ly, static_cast<int>(ls.width), static_cast<int>(ls.height), placeholderIsEdge), 0);

    // The panel shows as its outline (output rows 60 to 179 for design y 180 down to 60) ...
    EXPECT_TRUE(placeholderIsEdge(pixel(40, 150)));
    EXPECT_TRUE(placeholderIsEdge(pixel(279, 150)));
    EXPECT_TRUE(placeholderIsEdge(pixel(150, 60)));
    EXPECT_TRUE(placeholderIsEdge(pixel(150, 179)));
    EXPECT_TRUE(isBlack(pixel(39, 150)));
    EXPECT_TRUE(isBlack(pixel(60, 160))); // see-through inside
    // ... with its name, without its folders, in the top-left corner.
    EXPECT_GT(count(42, 61, 120, 14, placeholderIsEdge), 30);
    EXPECT_EQ(lit(160, 140, 110, 30), 0);
}

TEST_F(PlaceholderRender, TheNameStaysInsideItsBoxAndWithoutItsFolders) {
    ASSERT_TRUE(fe->fonts()->ok());
    auto longName = host::ImageView::create("a_very_long_missing_picture_name_past_its_box.png");
    longName->setScale9Enabled(true);
    place(*longName, 20, 20, {60, 30}); // output x 20..79, rows 190..219
    auto tiny = host::ImageView::create("tiny_but_named.png");
    tiny->setScale9Enabled(true);
    place(*tiny, 120, 20, {10, 8});
    auto bare = host::ImageView::create("x.png");
    bare->setScale9Enabled(true);
    place(*bare, 20, 120, {80, 40});
    auto foldered = host::ImageView::create("ui/deep/folder/x.png");
    foldered->setScale9Enabled(true);
    place(*foldered, 180, 120, {80, 40});
    for (const auto& w : {longName, tiny, bare, foldered})
        scene->addChild(w);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 4);

    // The long name is cut at the outline: nothing lit right of or around the box.
    EXPECT_GT(count(21, 191, 58, 14, placeholderIsEdge), 20);
    EXPECT_EQ(lit(80, 180, 40, 60), 0);
    EXPECT_EQ(lit(0, 180, 20, 60), 0);
    // A box smaller than a line of text is its outline alone.
    EXPECT_LE(lit(120, 212, 10, 8), 2 * (10 + 8));
    EXPECT_GT(lit(120, 212, 10, 8), 0);
    // The same file name under folders shows the same.
    int differ = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 0; x < 80; ++x)
            differ += !same(pixel(20 + x, y), pixel(180 + x, y), 0);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(count(20, 80, 80, 40, placeholderIsEdge), 2 * 80 + 2 * 38 + 10); // outline plus the name
}

TEST_F(PlaceholderRender, AButtonWithoutAPictureShowsItsOutlineAndItsTitleOrName) {
    ASSERT_TRUE(fe->fonts()->ok());
    auto titled = host::Button::create();
    titled->setTitleText("战斗");
    titled->setTitleFontSize(20);
    place(*titled, 20, 20, {100, 40}); // output x 20..119, rows 180..219
    titled->setTouchEnabled(true);
    int clicks = 0;
    titled->addClickEventListener([&](host::Widget&) { ++clicks; });
    auto named = host::Button::create();
    named->setName("btnBag");
    place(*named, 180, 20, {100, 40});
    auto anonymous = host::Button::create();
    place(*anonymous, 180, 120, {100, 40});
    for (const auto& b : {titled, named, anonymous})
        scene->addChild(b);
    frame();
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 3);

    // The titled one: its outline and its white title in the middle, nothing else.
    EXPECT_TRUE(placeholderIsEdge(pixel(20, 200)));
    EXPECT_TRUE(placeholderIsEdge(pixel(119, 200)));
    EXPECT_GT(count(45, 185, 50, 30, [](SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 30);
    EXPECT_EQ(lit(22, 182, 20, 12), 0) << "no name in the corner of a titled button";
    // The named one: its name in the corner; the one with neither: its outline alone.
    EXPECT_GT(count(182, 181, 60, 14, placeholderIsEdge), 20);
    EXPECT_EQ(lit(181, 81, 98, 38), 0);
    EXPECT_GT(count(180, 80, 100, 40, placeholderIsEdge), 2 * 100);

    // Where it is drawn, it is clicked.
    click(70, 200);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PlaceholderRender, EachMissingOrBrokenNameIsLoggedOnceHoweverManyFramesDrawIt) {
    {
        std::ofstream broken(dir / "broken.png", std::ios::binary);
        broken << "not a picture at all";
    }
    // As the client starts: no host notice per file lookup, only the renderer's own lines.
    host::FileUtils::getInstance().setPopupNotify(false);
    std::vector<std::string> lines;
    host::LogSink previous = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    auto missing = host::ImageView::create("nothere.png");
    auto greyMissing = host::ImageView::create("nothere.png");
    greyMissing->setShading({host::NodeShading::Kind::Grey});
    auto damaged = host::ImageView::create("broken.png");
    auto frameName = host::ImageView::create("no_such_frame", host::TextureResType::Plist);
    float x = 10;
    for (const auto& w : {missing, greyMissing, damaged, frameName}) {
        w->setScale9Enabled(true);
        place(*w, x, 10, {40, 40});
        x += 60;
        scene->addChild(w);
    }
    auto linesWith = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    director().stepFrames(static_cast<int>(desktop::TextureStore::kRetryFrames) - 1);
    EXPECT_EQ(linesWith("picture missing: nothere.png"), 1);
    EXPECT_EQ(linesWith("picture not decoded: broken.png"), 1);
    // A frame's sheet may still be loading: it is reported once it stayed missing a while.
    EXPECT_EQ(linesWith("no_such_frame"), 0);
    director().stepFrames(static_cast<int>(desktop::TextureStore::kRetryFrames) * 4);
    host::setLogSink(previous);
    EXPECT_EQ(fe->nodeRenderer().stats().placeholders, 4);
    EXPECT_EQ(linesWith("nothere.png"), 1);
    EXPECT_EQ(linesWith("broken.png"), 1);
    EXPECT_EQ(linesWith("sprite frame missing: no_such_frame"), 1);
}

} // namespace placeholder_render_test

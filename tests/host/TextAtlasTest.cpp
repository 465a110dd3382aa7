// Labels drawn from a strip of glyph cells: which characters draw, their cells and the size they take.
#include "host/TextAtlas.h"
#include "host/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace text_atlas_test {

// Cell indexes of the drawn glyphs, with their sources and places checked against the cell size.
std::vector<int> textAtlasCells(const host::TextAtlas& a) {
    std::vector<int> cells;
    // Dividing back to a whole index is exact for the 20-point cells used here. Fractional widths
    // such as 12.3 could miss the floor check by rounding, so their test compares glyphs directly.
    const float w = a.getCellWidth(), h = a.getCellHeight();
    for (size_t k = 0; k < a.getGlyphs().size(); ++k) {
        const auto& g = a.getGlyphs()[k];
        const float index = g.source.minX() / w;
        EXPECT_EQ(index, std::floor(index)) << "glyph " << k << " is not on a cell boundary";
        EXPECT_EQ(g.source, host::Rect(index * w, 0, w, h)) << "glyph " << k;
        // Places count drawn glyphs, not characters of the text: a skipped character leaves no
        // gap.
        EXPECT_EQ(g.x, static_cast<float>(k) * w) << "glyph " << k;
        cells.push_back(static_cast<int>(index));
    }
    return cells;
}

// Stands in for the picture size lookup: names in `sizes` have a known size, all others are
// unknown. Each lookup is recorded with its picture type, found or not.
class TextAtlasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host::setPictureSizeResolver(
            [this](const std::string& name, host::TextureResType type) -> std::optional<host::Size> {
                asked.emplace_back(name, type);
                auto it = sizes.find(name);
                if (it == sizes.end())
                    return std::nullopt;
                return it->second;
            });
    }
    // The resolver captures the fixture and is set globally, so it must not outlive the test.
    void TearDown() override { host::setPictureSizeResolver(nullptr); }

    // Ten digit cells of 20 x 32, "0" first.
    std::map<std::string, host::Size> sizes{{"fonts/digits.png", {200, 32}}, {"fonts/price.png", {123, 25}}};
    std::vector<std::pair<std::string, host::TextureResType>> asked;
};

TEST_F(TextAtlasFixture, EachCharacterOfTheStripTakesItsCellAndOthersTakeNothing) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> cells;
    };
    // The strip covers "0" to "9". ":" follows "9" directly and would be cell 10, while "/" comes
    // just before "0" and would be cell -1, so these two probe both ends. The broken byte is a
    // literal of its own because a hex escape would otherwise take the "7" as another digit.
    const Case cases[] = {
        {"one digit", "0", {0}},
        {"a run", "12345", {1, 2, 3, 4, 5}},
        {"empty", "", {}},
        {"the last cell", "99", {9, 9}},
        {"just past the end", "1:2", {1, 2}},
        {"just before the first", "/5", {5}},
        {"letters and a blank", "a 8b", {8}},
        {"a wide character", "中3", {3}},
        {"a broken byte",
         "\xff"
         "7",
         {7}},
        {"nothing in the strip", "-:;", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = host::TextAtlas::create(c.text, "fonts/digits.png", 20, 32, U'0');
        EXPECT_EQ(a->getCellCount(), std::optional<size_t>(10));
        EXPECT_EQ(textAtlasCells(*a), c.cells);
        // The label keeps its whole text, including characters that draw nothing.
        EXPECT_EQ(a->getString(), c.text);
        // With no glyph drawn the width is 0 but the height stays 32, unlike a label with invalid
        // cell sides, whose size is empty both ways.
        EXPECT_EQ(a->getContentSize(), host::Size(20.0f * static_cast<float>(c.cells.size()), 32));
    }
}

TEST_F(TextAtlasFixture, TheStripStartsAtItsFirstCharacterAndFractionalCellsFillThePicture) {
    // 123 / 12.3 is ten cells, though the division in floats falls a hair short of 10.
    auto price = host::TextAtlas::create("0189", "fonts/price.png", 12.3f, 25, U'0');
    EXPECT_EQ(price->getCellCount(), std::optional<size_t>(10));
    ASSERT_EQ(price->getGlyphs().size(), 4u);
    // The fourth glyph shows "9": its source is cell 9, while its place is the fourth slot, 3
    // cells in.
    EXPECT_FLOAT_EQ(price->getGlyphs()[3].source.minX(), 9 * 12.3f);
    EXPECT_FLOAT_EQ(price->getGlyphs()[3].x, 3 * 12.3f);
    EXPECT_FLOAT_EQ(price->getContentSize().width, 4 * 12.3f);

    // A strip of letters from "A": digits fall before it, "J" is its tenth and last cell.
    auto letters = host::TextAtlas::create("0AJKC", "fonts/digits.png", 20, 32, U'A');
    // "0" lies before "A" and "K" would be cell 10, so both drop out; "A", "J" and "C" give 0, 9
    // and 2.
    EXPECT_EQ(textAtlasCells(*letters), (std::vector<int>{0, 9, 2}));
}

// Without a picture size there is no upper limit, only the lower one: "/" is still dropped, but
// ":" draws as cell 10, which makes three glyphs and a width of 60.
TEST_F(TextAtlasFixture, APictureOfUnknownSizeDrawsEveryCharacterFromTheFirstOneUp) {
    auto a = host::TextAtlas::create("/09:", "fonts/notloaded.png", 20, 32, U'0');
    EXPECT_EQ(a->getCellCount(), std::nullopt);
    EXPECT_EQ(textAtlasCells(*a), (std::vector<int>{0, 9, 10}));
    EXPECT_EQ(a->getContentSize(), host::Size(60, 32));

    // Once the picture is in the size caches, the next text is measured against its real length.
    sizes["fonts/notloaded.png"] = {200, 32};
    // The text is the same as before, so setString must lay it out again even when nothing in the
    // string changed.
    a->setString("/09:");
    EXPECT_EQ(a->getCellCount(), std::optional<size_t>(10));
    EXPECT_EQ(textAtlasCells(*a), (std::vector<int>{0, 9}));
    EXPECT_EQ(a->getContentSize(), host::Size(40, 32));
}

TEST_F(TextAtlasFixture, CellSidesThatAreNotPositiveNumbersDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each pair spoils one side. NaN needs its own cases because every ordered comparison with it
    // is false, so a plain "<= 0" check would let it through.
    const std::pair<float, float> sides[] = {{0, 32}, {20, 0}, {-20, 32}, {nan, 32}, {20, nan}, {inf, 32}};
    for (auto [w, h] : sides) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        auto a = host::TextAtlas::create("123", "fonts/digits.png", w, h, U'0');
        EXPECT_TRUE(a->getGlyphs().empty());
        EXPECT_EQ(a->getContentSize(), host::Size());
    }
    // A tiny width is a huge strip, never an overflow.
    auto thin = host::TextAtlas::create("12", "fonts/digits.png", 1e-30f, 32, U'0');
    EXPECT_EQ(thin->getGlyphs().size(), 2u);
    auto none = host::TextAtlas::create("12", "", 20, 32, U'0');
    EXPECT_TRUE(none->getGlyphs().empty());
}

TEST_F(TextAtlasFixture, PlacesByItsAnchorAndAsksForThePictureOfItsKind) {
    auto a = host::TextAtlas::create("123", "digit_frame", 20, 32, U'0', host::TextureResType::Plist);
    // This name is not in `sizes`, yet all three characters draw, which is why the boxes below are
    // 60 wide.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), std::make_pair(std::string("digit_frame"), host::TextureResType::Plist));
    EXPECT_EQ(a->getPictureType(), host::TextureResType::Plist);
    a->setPosition(100, 50);
    // The default anchor is the middle: 100 - 60 / 2 = 70 and 50 - 32 / 2 = 34.
    EXPECT_EQ(a->getBoundingBox(), host::Rect(70, 34, 60, 32)); // centred, as widgets are
    a->setAnchorPoint({0, 0.5f});
    EXPECT_EQ(a->getBoundingBox(), host::Rect(100, 34, 60, 32));
    a->setString("1");
    // With the anchor on the left edge, a shorter text shrinks from the right and x stays at 100.
    EXPECT_EQ(a->getBoundingBox(), host::Rect(100, 34, 20, 32));
}

TEST_F(TextAtlasFixture, ACloneIsAnIndependentCopyAndAReleasedLabelIgnoresNewText) {
    auto a = host::TextAtlas::create("42", "fonts/digits.png", 20, 32, U'0');
    a->setName("powerNum");
    auto copy = std::dynamic_pointer_cast<host::TextAtlas>(a->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getName(), "powerNum");
    EXPECT_EQ(copy->getGlyphs(), a->getGlyphs());
    EXPECT_EQ(copy->getContentSize(), host::Size(40, 32));
    copy->setString("7");
    EXPECT_EQ(textAtlasCells(*copy), std::vector<int>{7});
    EXPECT_EQ(textAtlasCells(*a), (std::vector<int>{4, 2}));

    // The parent is there so that removeFromParent has something to detach the label from; this
    // releases it while the local pointer keeps the object readable.
    auto holder = host::Node::create();
    holder->addChild(a);
    a->removeFromParent();
    ASSERT_TRUE(a->isReleased());
    a->setString("999");
    EXPECT_EQ(a->getString(), "42");
    EXPECT_EQ(a->getGlyphs().size(), 2u);
}

} // namespace text_atlas_test

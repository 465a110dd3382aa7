/*
 * Calls the colour, direction and markup helpers directly with fixed inputs and compares the
 * results with literal values, so no scene or network is set up. Larger input sets sit in local
 * case tables, and a failure there prints the input that caused it. Two coordinate systems meet
 * here: on the logic grid y grows downwards, while angles and screen positions take y as growing
 * upwards. The direction and step helpers are also checked against each other, because they have
 * to agree on the numbering of directions.
 */
#include "app/zuvek/GameColourRules.h"
#include "app/Const.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game_colour_rules_test {

using host::Color3B;
using host::Color4B;
namespace R = game;

TEST(GameColour, ColourNumbers) {
    EXPECT_EQ(R::getColor(0x30ff30), (Color3B{48, 255, 48}));
    EXPECT_EQ(R::getColor(0x7f30ff30), (Color3B{48, 255, 48})); // bits above 23 ignored
    EXPECT_EQ(R::getColor4(0x102030), (Color4B{16, 32, 48, 255}));
    Color4F f = R::getColor4f(0x19F319);
    EXPECT_FLOAT_EQ(f.r, 25 / 255.0f);
    EXPECT_FLOAT_EQ(f.g, 243 / 255.0f);
    EXPECT_FLOAT_EQ(f.b, 25 / 255.0f);
    EXPECT_FLOAT_EQ(f.a, 1.0f);
}

TEST(GameColour, HexToColor) {
    struct Case {
        const char* text;
        Color4B want;
    };
    // Digits are read in pairs after the leading # and 0x marks are dropped. In #fff red is ff,
    // green is the lone f, giving 15, and blue has nothing left and becomes 255. A pair that does
    // not parse, such as gg or 1g, also gives 255.
    const Case cases[] = {
        {"#ff8800", {255, 136, 0, 255}},   {"#aabbcc80", {170, 187, 204, 128}}, {"0xaabbcc80", {170, 187, 204, 128}},
        {"#fff", {255, 15, 255, 255}},     {"#gg0000", {255, 0, 0, 255}},       {"", {255, 255, 255, 255}},
        {"##0x0A0b0C", {10, 11, 12, 255}}, {"#1g2233", {255, 34, 51, 255}},
    };
    for (const Case& c : cases) {
        auto got = R::HexToColor(std::string_view(c.text));
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(*got, c.want) << c.text;
    }
    // No text at all yields no colour, unlike the empty text above, which yields opaque white.
    EXPECT_FALSE(R::HexToColor(std::nullopt));
}

TEST(GameColour, ItemQualityColours) {
    EXPECT_EQ(R::getItemColor(2), (Color3B{30, 184, 255}));
    EXPECT_EQ(R::getItemColor(5), (Color3B{255, 248, 67}));
    EXPECT_EQ(R::getItemColor(7), (Color3B{255, 247, 236}));
    EXPECT_EQ(R::getItemColor(-1), (Color3B{255, 247, 236}));
    // The float variant has its own values: 7 gives (54, 222, 0) here, while getItemColor gives it
    // the same colour as -1.
    EXPECT_EQ(R::getItemColor4f(7), R::getColor4f(0x36de00));
    EXPECT_EQ(R::getItemColor4f(4), R::getColor4f(0xff0a00));
}

TEST(GameColour, C3bToC4b) {
    EXPECT_EQ(R::c3b_to_c4b({10, 20, 30}, 150), (Color4B{10, 20, 30, 150}));
    EXPECT_EQ(R::c3b_to_c4b({10, 20, 30}), (Color4B{10, 20, 30, 255}));
    // Alpha is clamped to 0..255 and does not wrap; cut to eight bits, 999 would become 231.
    EXPECT_EQ(R::c3b_to_c4b({10, 20, 30}, 999), (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(R::c3b_to_c4b({10, 20, 30}, -4), (Color4B{10, 20, 30, 0}));
}

TEST(GameDirection, Angles) {
    struct Case {
        float x, y;
        double angle;
    };
    const Case cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {-1, -1, 225}, {1, 1, 45}};
    for (const Case& c : cases)
        EXPECT_NEAR(R::getAngle({0, 0}, {c.x, c.y}), c.angle, 1e-9) << c.x << "," << c.y;
    // Equal points have no angle and give NaN, which a caller has to test for, since ordered
    // comparisons with NaN are false.
    EXPECT_TRUE(std::isnan(R::getAngle({3, 3}, {3, 3})));
}

TEST(GameDirection, LogicDirectionOnTheGrid) {
    struct Case {
        float x, y;
        int dir;
    };
    // (12, 11) lies 26.6 degrees off the horizontal and counts as diagonal, while (15, 12) lies
    // 21.8 degrees off and counts as plain right. The cell itself gives DIR_UP.
    const Case cases[] = {
        {10, 9, Const::DIR_UP},        {11, 11, Const::DIR_DOWN_RIGHT}, {12, 11, Const::DIR_DOWN_RIGHT},
        {15, 12, Const::DIR_RIGHT},    {10, 10, Const::DIR_UP},         {10, 11, Const::DIR_DOWN},
        {9, 11, Const::DIR_DOWN_LEFT}, {9, 10, Const::DIR_LEFT},        {9, 9, Const::DIR_UP_LEFT},
        {11, 9, Const::DIR_UP_RIGHT},  {11, 10, Const::DIR_RIGHT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::getLogicDirection({10, 10}, {c.x, c.y}), c.dir) << c.x << "," << c.y;
}

TEST(GameDirection, PixesDirectionOnTheScreen) {
    struct Case {
        float x, y;
        int dir;
    };
    // Here (0, 1) is up, the reverse of the grid, and equal points give DIR_DOWN where the grid
    // gives DIR_UP.
    const Case cases[] = {
        {0, 1, Const::DIR_UP},       {0, 0, Const::DIR_DOWN},        {0, -1, Const::DIR_DOWN},
        {1, 1, Const::DIR_UP_RIGHT}, {-1, -1, Const::DIR_DOWN_LEFT}, {5, 2, Const::DIR_RIGHT}, // 21.8 degrees
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::getPixesDirection({0, 0}, {c.x, c.y}), c.dir) << c.x << "," << c.y;
}

TEST(GameDirection, StepsAndPoints) {
    EXPECT_EQ(R::getDirectionPoint(3, 2, 5, 5), (std::pair{7, 7}));
    EXPECT_EQ(R::getDirectionPoint(7, 1, 5, 5), (std::pair{4, 4}));
    EXPECT_EQ(R::getDirectionPoint(Const::DIR_UP, 1, 5, 5), (std::pair{5, 4}));
    // 8 is no direction, so the point comes back unmoved.
    EXPECT_EQ(R::getDirectionPoint(8, 1, 5, 5), (std::pair{5, 5}));
    // Walking one step in the direction towards a neighbour reaches it.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            // The cell itself has to be skipped: its direction is DIR_UP, which would step to (0,
            // -1).
            if (!dx && !dy)
                continue;
            int dir = R::getLogicDirection({0, 0}, {float(dx), float(dy)});
            EXPECT_EQ(R::getDirectionPoint(dir, 1, 0, 0), (std::pair{dx, dy}));
        }
}

TEST(GameText, ClearHtmlText) {
    struct Case {
        const char* in;
        const char* out;
        int removed;
    };
    // A tag runs from a < to the next >, so in a<b<c>d the whole of <b<c> goes as one tag.
    // Brackets left without a partner are dropped too but are not counted.
    const Case cases[] = {
        {"<font color='#ff0000'>word</font>", "word", 2},
        {"a<b<c>d", "ad", 1},
        {"x>y", "xy", 0},
        {"a<b", "ab", 0},
        {"plain", "plain", 0},
        {"<>", "", 1},
    };
    for (const Case& c : cases) {
        auto [text, n] = R::clearHtmlText(c.in);
        EXPECT_EQ(text, c.out) << c.in;
        EXPECT_EQ(n, c.removed) << c.in;
    }
}

} // namespace game_colour_rules_test

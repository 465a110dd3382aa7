/*
 * Stateless colour conversions, direction arithmetic on points and mark-up stripping. The integer
 * colour functions build on getColor, which splits a packed 0xRRGGBB value into bytes. The two
 * point-to-direction functions share one chain, getAngle and then sectorOf, and differ in the
 * table that turns a sector into a Const direction and in their answer for equal points.
 * Out-of-range input gets a fallback value or an empty optional.
 */
#include "app/zuvek/GameColourRules.h"

#include "app/Const.h"
#include "app/util/NumberText.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

namespace {

// Indexed by quality, 0 to 5. Both item colour getters take their bound from this array, so an
// added entry widens the accepted range.
constexpr int64_t kItemColors[] = {0xfff7ec, 0x36de00, 0x1eb8ff, 0xff1fec, 0xff0a00, 0xfff843};

// Grid steps by direction, y growing downward.
constexpr int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Characters [pos, pos + 2) as hex; a short tail reads what is there, nothing there or a bad digit gives 255.
uint8_t hexComponent(const std::string& s, size_t pos) {
    if (pos >= s.size())
        return 255;
    int value = 0;
    // For "fff" the component at 0 is 255, the one at 2 sees a single digit and gives 15, and the
    // one at 4 lies past the end and gives 255.
    for (size_t i = pos; i < pos + 2 && i < s.size(); ++i) {
        int d = util::hexDigit(s[i]);
        if (d < 0)
            return 255;
        value = value * 16 + d;
    }
    return static_cast<uint8_t>(value);
}

// Sector index 0..7 counter-clockwise from +x (0 = right, 2 = up-screen); -1 for an undefined angle.
int sectorOf(double angle) {
    if (std::isnan(angle))
        return -1;
    // The sector around 0 degrees wraps past 360, so it needs its own test. The others start at
    // 22.5: for 90, 67.5 / 45 truncates to 1, plus 1 is sector 2.
    if (angle >= 337.5 || angle < 22.5)
        return 0;
    return static_cast<int>((angle - 22.5) / 45.0) + 1;
}

} // namespace

host::Color3B game::getColor(int64_t color) {
    return {static_cast<uint8_t>((color >> 16) & 0xff), static_cast<uint8_t>((color >> 8) & 0xff),
            static_cast<uint8_t>(color & 0xff)};
}

host::Color4B game::getColor4(int64_t color) {
    auto c = getColor(color);
    return {c.r, c.g, c.b, 255};
}

Color4F game::getColor4f(int64_t color) {
    auto c = getColor(color);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

std::optional<host::Color4B> game::HexToColor(std::optional<std::string_view> hex) {
    if (!hex)
        return std::nullopt;
    std::string noHash;
    for (char c : *hex)
        if (c != '#')
            noHash.push_back(c);
    std::string s;
    // Works on the text already freed of '#', and drops a "0x" anywhere, not just in front:
    // "#0xff8000" becomes "ff8000", read as 255, 128, 0 and alpha 255.
    for (size_t i = 0; i < noHash.size(); ++i) {
        if (noHash[i] == '0' && i + 1 < noHash.size() && noHash[i + 1] == 'x') {
            ++i;
            continue;
        }
        s.push_back(noHash[i]);
    }
    return host::Color4B{hexComponent(s, 0), hexComponent(s, 2), hexComponent(s, 4), hexComponent(s, 6)};
}

host::Color3B game::getItemColor(int64_t quality) {
    // An unknown quality falls back to entry 0 here, but to entry 1 in getItemColor4f.
    if (quality < 0 || quality >= static_cast<int64_t>(std::size(kItemColors)))
        quality = 0;
    return getColor(kItemColors[quality]);
}

Color4F game::getItemColor4f(int64_t quality) {
    if (quality < 0 || quality >= static_cast<int64_t>(std::size(kItemColors)))
        quality = 1;
    return getColor4f(kItemColors[quality]);
}

host::Color4B game::c3b_to_c4b(host::Color3B c3b, std::optional<double> a) {
    uint8_t alpha = 255;
    // std::clamp lets NaN through and converting NaN to an integer is undefined, so NaN counts as
    // a missing alpha. Fractions are cut: 127.9 gives 127.
    if (a && !std::isnan(*a))
        alpha = static_cast<uint8_t>(std::clamp(*a, 0.0, 255.0));
    return {c3b.r, c3b.g, c3b.b, alpha};
}

double game::getAngle(host::Vec2 from, host::Vec2 to) {
    double dx = static_cast<double>(to.x) - from.x;
    double dy = static_cast<double>(to.y) - from.y;
    double angle;
    if (dx == 0) {
        if (dy == 0)
            return std::numeric_limits<double>::quiet_NaN();
        angle = dy > 0 ? 90.0 : -90.0;
    } else {
        angle = std::atan(dy / dx) * 180.0 / std::numbers::pi;
    }
    // atan covers only -90 to 90, so points to the left are turned by half a circle. From (0, 0)
    // to (-1, -1): 45 + 180 + 360 = 585, which the last line folds to 225.
    if (to.x < from.x)
        angle += 180;
    if (to.y <= from.y)
        angle += 360;
    return angle - 360.0 * std::floor(angle / 360.0);
}

int game::getPixesDirection(host::Vec2 from, host::Vec2 to) {
    static const int bySector[8] = {Const::DIR_RIGHT, Const::DIR_UP_RIGHT,  Const::DIR_UP,   Const::DIR_UP_LEFT,
                                    Const::DIR_LEFT,  Const::DIR_DOWN_LEFT, Const::DIR_DOWN, Const::DIR_DOWN_RIGHT};
    int s = sectorOf(getAngle(from, to));
    return s < 0 ? Const::DIR_DOWN : bySector[s];
}

int game::getLogicDirection(host::Vec2 from, host::Vec2 to) {
    // With y growing downward an angle of 90 points down the map, so the up and down entries trade
    // places against getPixesDirection's table.
    static const int bySector[8] = {Const::DIR_RIGHT, Const::DIR_DOWN_RIGHT, Const::DIR_DOWN, Const::DIR_DOWN_LEFT,
                                    Const::DIR_LEFT,  Const::DIR_UP_LEFT,    Const::DIR_UP,   Const::DIR_UP_RIGHT};
    int s = sectorOf(getAngle(from, to));
    return s < 0 ? Const::DIR_UP : bySector[s];
}

std::optional<std::pair<int, int>> game::getDirectionStep(int dir) {
    if (dir < 0 || dir > 7)
        return std::nullopt;
    return std::pair{kStepX[dir], kStepY[dir]};
}

std::pair<int, int> game::getDirectionPoint(int dir, int num, int dx, int dy) {
    auto step = getDirectionStep(dir);
    if (!step)
        return {dx, dy};
    return {dx + step->first * num, dy + step->second * num};
}

std::pair<std::string, int> game::clearHtmlText(std::string_view str) {
    std::string noTags;
    int removed = 0;
    size_t i = 0;
    // The first ">" after the current "<": still valid while it lies ahead, so a run of "<"
    // without any ">" is searched once, not once per "<".
    size_t close = 0;
    while (i < str.size()) {
        if (str[i] == '<') {
            // A tag is "<", a run without ">", then ">": an inner "<" belongs to the run.
            if (close != std::string_view::npos && close <= i)
                close = str.find('>', i + 1);
            if (close != std::string_view::npos) {
                ++removed;
                i = close + 1;
                continue;
            }
        }
        noTags.push_back(str[i]);
        ++i;
    }
    std::string out;
    // Brackets that formed no tag are dropped here without being counted: "x<<b>y>" gives "xy" and
    // 1.
    for (char c : noTags)
        if (c != '<' && c != '>')
            out.push_back(c);
    return {std::move(out), removed};
}

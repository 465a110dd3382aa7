// Colours, clocks, eight-way directions and mark-up clean-up shared by the session table's rules.
#pragma once
#include "host/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The engine's float colour: four channels from 0 to 1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color4F&) const = default;
};

namespace game {

// 0xRRGGBB; bits above 23 are ignored.
host::Color3B getColor(int64_t color);
host::Color4B getColor4(int64_t color);
Color4F getColor4f(int64_t color);
// "#rrggbbaa" (or behind "0x"); a missing or non-hex component reads 255; nothing without a text.
std::optional<host::Color4B> HexToColor(std::optional<std::string_view> hex);
host::Color3B getItemColor(int64_t quality);
Color4F getItemColor4f(int64_t quality);
// Alpha 255 when `a` is missing; out-of-range alphas are clamped to 0..255.
host::Color4B c3b_to_c4b(host::Color3B c3b, std::optional<double> a = std::nullopt);

// Degrees in [0, 360), counter-clockwise from +x with y growing upward; NaN for equal points.
double getAngle(host::Vec2 from, host::Vec2 to);
// Screen points (y up).
int getPixesDirection(host::Vec2 from, host::Vec2 to);
// Map cells (y down).
int getLogicDirection(host::Vec2 from, host::Vec2 to);
// The grid step of each direction; nothing for a direction outside 0..7.
std::optional<std::pair<int, int>> getDirectionStep(int dir);
// (dx, dy) moved `num` steps in `dir`; a direction outside 0..7 leaves the point where it is.
std::pair<int, int> getDirectionPoint(int dir, int num, int dx, int dy);

// The text without tags, and how many tags were removed.
std::pair<std::string, int> clearHtmlText(std::string_view str);
} // namespace game

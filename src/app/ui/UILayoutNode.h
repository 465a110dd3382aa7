// One record of a layout file, and the reader of the layout text format (docs/layout.md).
// Layout files are data: the reader parses them, it never runs anything.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UILayoutNode {
    // Line of the record in its file, for messages.
    int line = 0;

    std::optional<int64_t> id, parent, type;
    std::optional<std::string> n;
    std::optional<bool> v;
    std::optional<double> x, y, w, h, ax, ay, r;
    std::optional<std::string> res, sel, dis;
    std::optional<bool> ss;
    std::optional<double> sx, sy, sw, sh;
    std::optional<std::string> text;
    std::optional<double> fs;
    std::optional<std::string> color, tcolor;
    std::optional<int64_t> ht, vt;
    std::optional<std::string> fr, olc;
    std::optional<double> ols;
    std::optional<std::string> fnt;
    std::optional<bool> c;
    std::optional<int64_t> d;
    std::optional<std::string> nbf, nnf;
    std::optional<bool> selstate;
    std::optional<std::string> ud;
};

namespace UILayoutReader {

// Far above any screen, low enough that a broken or hostile file cannot exhaust memory.
inline constexpr size_t kMaxRows = 20000;
inline constexpr size_t kMaxLineBytes = 64 * 1024;
inline constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
// No position, size or other number of a layout is this large.
inline constexpr double kMaxMagnitude = 1e6;
// Parent chains deeper than this are refused (no screen nests that deep).
inline constexpr int kMaxDepth = 64;

// Parses a whole layout text into its records in file order. A malformed text (bad syntax, an
// absurd number or count, a parent cycle, a tree nested too deep) yields nothing, with one log
// line naming the file and the line.
std::optional<std::vector<UILayoutNode>> read(std::string_view text, std::string_view fileName);

} // namespace UILayoutReader

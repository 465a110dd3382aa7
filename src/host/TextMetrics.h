// Text measurement behind text widgets and button titles. Headless runs use a fixed metric so
// sizes are deterministic; the desktop front end installs a font-backed one through setTextMetrics.
#pragma once
#include "host/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct TextStyle {
    std::string fontName;
    float fontSize = 20;
    float letterSpacing = 0; // extra advance between neighbouring characters
};

struct TextLayout {
    std::vector<std::string> lines; // UTF-8, one entry per laid-out line
    std::vector<float> lineWidths;
    float lineHeight = 0;
    Size size; // widest line by the sum of line heights
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Lays out text: explicit "\n" breaks lines; with maxWidth > 0 lines also wrap to that width.
    virtual TextLayout layout(const std::string& text, const TextStyle& style, float maxWidth) const = 0;
    // The advance of each character on one line, without the letter spacing, so that a run's
    // width is the sum of its advances (plus the spacing between them). Layout code measures a
    // text once with this and finds its breaks from running sums. The default lays out each
    // character alone.
    virtual void advances(std::u32string_view text, const TextStyle& style, std::vector<float>& out) const;
};

// The wrapping rule every metric shares, over a per-character advance (in the style's units) and a
// line height: explicit "\n" breaks; with maxWidth > 0 a line breaks after the last blank that fits,
// else before the overflowing character (any character may start a line when a word alone is too
// wide); blanks at a break vanish. Letter spacing goes between neighbouring characters.
using CharAdvance = std::function<float(char32_t)>;
TextLayout wrapText(const std::string& text, const TextStyle& style, float maxWidth, float lineHeight,
                    const CharAdvance& advance);

// Fixed metric: characters below U+0080 advance 0.5 x size, all others 1.0 x size; lines are
// 1.2 x size high. Wrapping breaks after the last blank that fits, else before the overflowing
// character (any character may start a line when a word alone is too wide).
class HeadlessTextMetrics : public TextMetrics {
public:
    TextLayout layout(const std::string& text, const TextStyle& style, float maxWidth) const override;
    void advances(std::u32string_view text, const TextStyle& style, std::vector<float>& out) const override;
    static float advance(char32_t cp, float fontSize);
};

// The installed metrics (HeadlessTextMetrics until replaced). Passing null restores the headless one.
const TextMetrics& textMetrics();
void setTextMetrics(std::shared_ptr<TextMetrics> metrics);

} // namespace host

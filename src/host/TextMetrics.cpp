/*
 * Holds the installed text metrics and the line-breaking rule. HeadlessTextMetrics passes its
 * fixed advances to wrapText, which decodes the text, breaks it into lines using a running width,
 * then measures each finished line and encodes it back to UTF-8. The running width and the final
 * measurement have to add up the same way, or a line judged to fit could be reported wider than
 * the limit.
 */
#include "host/TextMetrics.h"

#include "host/Utf8.h"

#include <algorithm>

namespace host {

namespace {
std::shared_ptr<TextMetrics>& installed() {
    static std::shared_ptr<TextMetrics> m = std::make_shared<HeadlessTextMetrics>();
    return m;
}

float widthOf(const std::u32string& line, const TextStyle& st, const CharAdvance& advance) {
    float w = 0;
    for (char32_t c : line)
        w += advance(c);
    // Spacing goes only between characters: three advances of 10 with a spacing of 2 measure 34.
    if (line.size() > 1)
        w += st.letterSpacing * static_cast<float>(line.size() - 1);
    return w;
}
} // namespace

const TextMetrics& textMetrics() {
    return *installed();
}

void setTextMetrics(std::shared_ptr<TextMetrics> metrics) {
    // Null is replaced here, so the slot is never empty and textMetrics can dereference it
    // unchecked. Fetch the metrics again after this call, as the replaced object may be gone.
    installed() = metrics ? std::move(metrics) : std::make_shared<HeadlessTextMetrics>();
}

float HeadlessTextMetrics::advance(char32_t cp, float fontSize) {
    // A carriage return takes no width, so "\r\n" text measures like "\n" text.
    if (cp == U'\r')
        return 0;
    return cp < 0x80 ? 0.5f * fontSize : fontSize;
}

void TextMetrics::advances(std::u32string_view text, const TextStyle& style, std::vector<float>& out) const {
    out.clear();
    out.reserve(text.size());
    TextStyle one = style;
    // Callers add the spacing themselves, so it must not be part of an advance.
    one.letterSpacing = 0;
    for (char32_t c : text)
        out.push_back(layout(utf8::encode(std::u32string_view(&c, 1)), one, 0).size.width);
}

void HeadlessTextMetrics::advances(std::u32string_view text, const TextStyle& style, std::vector<float>& out) const {
    out.clear();
    out.reserve(text.size());
    for (char32_t c : text)
        out.push_back(advance(c, style.fontSize));
}

TextLayout HeadlessTextMetrics::layout(const std::string& text, const TextStyle& style, float maxWidth) const {
    return wrapText(text, style, maxWidth, style.fontSize * 1.2f,
                    [size = style.fontSize](char32_t c) { return advance(c, size); });
}

TextLayout wrapText(const std::string& text, const TextStyle& style, float maxWidth, float lineHeight,
                    const CharAdvance& advance) {
    TextLayout out;
    out.lineHeight = lineHeight;
    std::vector<std::u32string> lines;
    std::u32string all = utf8::decode(text);
    std::u32string cur;
    // Running sum of the advances on the current line, added in the same order as widthOf adds
    // them, so a line's running width equals its measured width.
    float curAdvance = 0;
    auto restart = [&] {
        curAdvance = 0;
        for (char32_t c : cur)
            curAdvance += advance(c);
    };
    auto flush = [&] {
        lines.push_back(cur);
        cur.clear();
        curAdvance = 0;
    };
    for (size_t i = 0; i < all.size(); ++i) {
        char32_t c = all[i];
        if (c == U'\n') {
            flush();
            continue;
        }
        // An empty line accepts any character, however wide, so each line makes progress even when
        // the limit is below one advance.
        if (maxWidth > 0 && !cur.empty()) {
            // The width of cur + c: its advances and the spacing between its cur.size() + 1 characters.
            float tryWidth = curAdvance + advance(c) + style.letterSpacing * static_cast<float>(cur.size());
            if (tryWidth > maxWidth) {
                if (c == U' ') { // a blank at the break disappears
                    flush();
                    continue;
                }
                size_t blank = cur.find_last_of(U' ');
                bool asciiWord = c < 0x80;
                // Moves the unfinished word to the next line. With advances of 10 and a limit of
                // 50, "aa bbb" overflows at the last b: "aa" is flushed, "bb" is carried over and
                // the b joins it. A character from U+0080 up breaks right before itself instead,
                // even with a blank earlier on the line.
                if (asciiWord && blank != std::u32string::npos && blank + 1 < cur.size()) {
                    std::u32string rest = cur.substr(blank + 1);
                    cur.resize(blank);
                    flush();
                    cur = std::move(rest);
                } else {
                    while (!cur.empty() && cur.back() == U' ')
                        cur.pop_back(); // blanks at a break vanish
                    flush();
                }
                // flush zeroed the running width, but a carried word already takes up part of the
                // new line.
                restart();
            }
        }
        cur.push_back(c);
        curAdvance += advance(c);
    }
    // The last line has no break to flush it. A text ending in "\n" therefore gets an empty last
    // line: "a\n" at size 20 is 48 high in the headless metrics.
    lines.push_back(cur);
    for (auto& l : lines) {
        float w = widthOf(l, style, advance);
        out.lines.push_back(utf8::encode(l));
        out.lineWidths.push_back(w);
        out.size.width = std::max(out.size.width, w);
    }
    out.size.height = out.lineHeight * static_cast<float>(lines.size());
    // Empty text still yields one empty line, but takes no space.
    if (text.empty())
        out.size = {0, 0};
    return out;
}

} // namespace host

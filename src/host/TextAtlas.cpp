/*
 * Lays a string out as cells of a one-row picture strip. Setting the properties, setting the
 * string and copying from a model each store their inputs and then run relayout, which rebuilds
 * the cell count, glyph list and renderer size from nothing, then updates the content size.
 * Nothing derived survives between runs, so a new input only has to be stored before that call.
 */
#include "host/TextAtlas.h"

#include "host/Utf8.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
bool textAtlasSide(float v) {
    return std::isfinite(v) && v > 0;
}
} // namespace

TextAtlasPtr TextAtlas::create() {
    return std::make_shared<TextAtlas>();
}

TextAtlasPtr TextAtlas::create(const std::string& text, const std::string& picture, float cellWidth, float cellHeight,
                               char32_t firstChar, TextureResType type) {
    auto a = create();
    a->setProperty(text, picture, cellWidth, cellHeight, firstChar, type);
    return a;
}

void TextAtlas::setProperty(const std::string& text, const std::string& picture, float cellWidth, float cellHeight,
                            char32_t firstChar, TextureResType type) {
    if (isReleased())
        return;
    m_text = text;
    m_picture = {picture, type, {}};
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    m_firstChar = firstChar;
    relayout();
}

void TextAtlas::setString(const std::string& text) {
    if (isReleased())
        return;
    m_text = utf8::widgetText(text);
    relayout();
}

void TextAtlas::relayout() {
    m_glyphs.clear();
    m_cellCount.reset();
    const bool usable = textAtlasSide(m_cellWidth) && textAtlasSide(m_cellHeight) && !m_picture.name.empty();
    // Looked up again each time: the picture may have reached the size caches since.
    m_picture.size = pictureSize(m_picture.name, m_picture.type);
    if (usable && m_picture.size.width > 0) {
        // Fractional cells ("15.2 wide") must still fill a picture they divide exactly.
        double cells = std::floor(static_cast<double>(m_picture.size.width) / m_cellWidth + 1e-4);
        // A 153 wide picture with 15.3 wide cells divides to about 9.9999999; the added 1e-4 makes
        // that 10 cells instead of 9. The clamp keeps the conversion in range when a tiny cell
        // gives a huge quotient.
        m_cellCount = static_cast<size_t>(std::clamp(cells, 0.0, 1e9));
    }
    if (usable) {
        for (char32_t c : utf8::decode(m_text)) {
            // Must come before the subtraction: the codes are unsigned, so a smaller one would
            // wrap to a huge index.
            if (c < m_firstChar)
                continue;
            size_t index = c - m_firstChar;
            if (m_cellCount && index >= *m_cellCount)
                continue;
            // Counts drawn glyphs, so skipped characters leave no gap: with '0' first and ten
            // cells 10 wide, "1a2" takes sources 10 and 20 at x 0 and 10.
            float x = static_cast<float>(m_glyphs.size()) * m_cellWidth;
            m_glyphs.push_back({Rect(static_cast<float>(index) * m_cellWidth, 0, m_cellWidth, m_cellHeight), x});
        }
    }
    m_rendererSize = usable ? Size(static_cast<float>(m_glyphs.size()) * m_cellWidth, m_cellHeight) : Size();
    updateContentSize();
}

void TextAtlas::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const TextAtlas&>(model);
    m_text = m.m_text;
    m_picture = m.m_picture;
    m_cellWidth = m.m_cellWidth;
    m_cellHeight = m.m_cellHeight;
    m_firstChar = m.m_firstChar;
    relayout();
}

} // namespace host

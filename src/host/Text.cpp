/*
 * Holds the text and style of two label widgets and measures them again after each change that
 * affects their size. Setters store a cleaned value and call relayout, which asks textMetrics for
 * the size, stores it in m_rendererSize and ends in updateContentSize. After release, the setters
 * that lay out do nothing.
 */
#include "host/Text.h"

#include "host/Utf8.h"

#include <cmath>

namespace host {

TextPtr Text::create() {
    return std::make_shared<Text>();
}

TextPtr Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto t = create();
    // The style is set directly, so the text is measured just once, by setString with the final
    // font.
    t->m_style.fontName = fontName;
    t->m_style.fontSize = fontSize;
    t->setString(text);
    return t;
}

void Text::setString(const std::string& text) {
    if (isReleased())
        return;
    m_text = utf8::widgetText(text);
    relayout();
}

size_t Text::getStringLength() const {
    return utf8::length(m_text);
}

void Text::setFontName(const std::string& name) {
    if (isReleased())
        return;
    m_style.fontName = name;
    relayout();
}

void Text::setFontSize(float size) {
    if (isReleased())
        return;
    // The comparison is false for NaN as well, so that also becomes 0.
    m_style.fontSize = size > 0 ? size : 0;
    relayout();
}

void Text::setLetterSpacing(float spacing) {
    if (isReleased())
        return;
    m_style.letterSpacing = spacing;
    relayout();
}

void Text::setTextAreaSize(Size area) {
    if (isReleased())
        return;
    // An axis of 0 means not fixed, and relayout then uses the measured length there.
    m_area = {area.width > 0 ? area.width : 0, area.height > 0 ? area.height : 0};
    relayout();
}

// Effects do not enter the layout call, so switching them leaves the widget's size as it is.
void Text::enableOutline(Color4B color, int size) {
    m_outline = {true, color, size > 0 ? size : 0};
}

void Text::enableShadow(Color4B color, Size offset, int blur) {
    m_shadow = {true, color, offset, blur};
}

// Only the flags are cleared; colours, sizes and offsets keep their values.
void Text::disableEffect() {
    m_outline.enabled = false;
    m_shadow.enabled = false;
}

void Text::relayout() {
    m_layout = textMetrics().layout(m_text, m_style, m_area.width);
    bool fixed = m_area.width > 0 || m_area.height > 0;
    if (fixed) {
        // Each axis is chosen separately: an area of 200 x 0 with text measured at 180 x 60 gives
        // 200 x 60. The area's height is not passed to the layout, so m_layout.size may be taller
        // than the widget.
        m_rendererSize = {m_area.width > 0 ? m_area.width : m_layout.size.width,
                          m_area.height > 0 ? m_area.height : m_layout.size.height};
    } else {
        m_rendererSize = m_layout.size;
    }
    updateContentSize();
}

void Text::copySpecialProperties(const Widget& model) {
    // The cast is unchecked, so the model must be a Text. Fields are copied directly and one
    // relayout at the end measures them all together.
    auto& m = static_cast<const Text&>(model);
    m_text = m.m_text;
    m_style = m.m_style;
    m_textColor = m.m_textColor;
    m_area = m.m_area;
    m_hAlign = m.m_hAlign;
    m_vAlign = m.m_vAlign;
    m_outline = m.m_outline;
    m_shadow = m.m_shadow;
    relayout();
}

TextBMFontPtr TextBMFont::create() {
    return std::make_shared<TextBMFont>();
}

TextBMFontPtr TextBMFont::create(const std::string& text, const std::string& fntFile) {
    auto t = create();
    // Set without a layout of its own, since setString measures with this font straight after.
    t->m_fnt = fntFile;
    t->setString(text);
    return t;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    if (isReleased())
        return;
    m_fnt = fntFile;
    relayout();
}

void TextBMFont::setString(const std::string& text) {
    if (isReleased())
        return;
    m_text = utf8::widgetText(text);
    relayout();
}

void TextBMFont::setLetterSpacing(float spacing) {
    // An infinite or NaN spacing is ignored and the previous one stays.
    if (isReleased() || !std::isfinite(spacing))
        return;
    m_letterSpacing = spacing;
    relayout();
}

void TextBMFont::relayout() {
    // The font file takes the place of the font name, at the fixed kNominalSize. This widget has
    // no text area, so the width passed is always 0.
    m_rendererSize = textMetrics().layout(m_text, TextStyle{m_fnt, kNominalSize, m_letterSpacing}, 0).size;
    updateContentSize();
}

void TextBMFont::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const TextBMFont&>(model);
    m_fnt = m.m_fnt;
    m_text = m.m_text;
    m_letterSpacing = m.m_letterSpacing;
    relayout();
}

} // namespace host

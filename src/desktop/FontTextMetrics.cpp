#include "desktop/FontTextMetrics.h"

#include <algorithm>
#include <cmath>

namespace desktop {

host::TextLayout FontTextMetrics::layout(const std::string& text, const host::TextStyle& style, float maxWidth) const {
    // Fonts open at whole pixel sizes: measure at the nearest one and scale to the asked size.
    float size = std::isfinite(style.fontSize) && style.fontSize > 0 ? style.fontSize : 1;
    int pixels = std::clamp(static_cast<int>(std::lround(size)), 1, FontLibrary::kMaxPixels);
    TTF_Font* font = m_fonts->font(style.fontName, pixels);
    if (!font)
        return host::HeadlessTextMetrics().layout(text, style, maxWidth);
    float k = size / static_cast<float>(pixels);
    float lineHeight = static_cast<float>(TTF_FontHeight(font)) * k;
    FontLibrary& fonts = *m_fonts;
    return host::wrapText(text, style, maxWidth, lineHeight,
                          [&fonts, font, k](char32_t c) { return fonts.advance(font, c) * k; });
}

} // namespace desktop

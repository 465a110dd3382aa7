/*
 * Renders a line of text once in white and keeps its texture under the font and the text. line()
 * hands out a copy of the entry while the cache keeps ownership of the texture, so a Line must not
 * be used after a trim() or clear() that drops it. Each lookup stamps the entry with the frame
 * count, and trim() judges age by that stamp.
 */
#include "desktop/TextCache.h"

#include <algorithm>

namespace desktop {

namespace {
// The rectangle around a surface's pixels that are not wholly transparent (all of it when the
// surface cannot be read so).
SDL_Rect textCacheInk(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->BytesPerPixel != 4 || f->Amask == 0 || SDL_MUSTLOCK(s))
        return {0, 0, s->w, s->h};
    // Starts inside out, so x1 stays -1 when no pixel has any alpha. Pixels from column 3 to 7
    // give x 3 and width 5.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] & f->Amask) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
} // namespace

TextCache::~TextCache() {
    clear();
}

void TextCache::clear() {
    for (auto& [key, e] : m_lines)
        if (e.line.texture)
            SDL_DestroyTexture(e.line.texture);
    m_lines.clear();
}

TextCache::Line TextCache::line(TTF_Font* font, const std::string& text, uint64_t now) {
    if (!font || text.empty())
        return {};
    auto key = std::make_pair(font, text);
    auto it = m_lines.find(key);
    if (it != m_lines.end()) {
        it->second.used = now;
        return it->second.line;
    }
    Entry e;
    e.used = now;
    // White, because SDL's colour modulation multiplies: it can turn white into any tint.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        e.line.texture = SDL_CreateTextureFromSurface(m_renderer, s);
        e.line.width = s->w;
        e.line.height = s->h;
        e.line.ink = textCacheInk(s);
        SDL_FreeSurface(s);
        if (e.line.texture)
            SDL_SetTextureBlendMode(e.line.texture, SDL_BLENDMODE_BLEND);
    }
    // Stored even when rendering failed, so a line that cannot be drawn is not tried again on
    // every frame.
    m_lines.emplace(std::move(key), e);
    return e.line;
}

// Up to kMaxLines nothing is dropped, however old. Above it only age counts, so the cache stays
// larger while all its lines are in recent use.
void TextCache::trim(uint64_t now) {
    if (m_lines.size() <= kMaxLines)
        return;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        // A line last used in frame 100 survives through frame 220 and goes in 221. Adding to the
        // stamp avoids the unsigned wrap that now - used would have for a stamp ahead of now.
        if (it->second.used + kKeepFrames < now) {
            if (it->second.line.texture)
                SDL_DestroyTexture(it->second.line.texture);
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace desktop

#include "desktop/TextCache.h"

namespace desktop {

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
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        e.line.texture = SDL_CreateTextureFromSurface(m_renderer, s);
        e.line.width = s->w;
        e.line.height = s->h;
        SDL_FreeSurface(s);
        if (e.line.texture)
            SDL_SetTextureBlendMode(e.line.texture, SDL_BLENDMODE_BLEND);
    }
    m_lines.emplace(std::move(key), e);
    return e.line;
}

void TextCache::trim(uint64_t now) {
    if (m_lines.size() <= kMaxLines)
        return;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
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

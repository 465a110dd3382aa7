#include "desktop/TextureStore.h"

#include "core/SpriteFrameManager.h"
#include "host/FileUtils.h"
#include "host/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace desktop {

TextureStore::~TextureStore() {
    clear();
}

void TextureStore::clear() {
    for (auto& [name, e] : m_files)
        if (e.texture)
            SDL_DestroyTexture(e.texture);
    m_files.clear();
}

SDL_Texture* TextureStore::file(const std::string& name, uint64_t now) {
    if (name.empty())
        return nullptr;
    auto it = m_files.find(name);
    if (it != m_files.end() && (it->second.texture || now < it->second.missingSince + kRetryFrames))
        return it->second.texture;
    Entry& e = m_files[name];
    e.missingSince = now;
    std::string full = host::FileUtils::getInstance().fullPathForFilename(name);
    if (full.empty())
        return nullptr;
    SDL_Surface* surface = IMG_Load(full.c_str());
    if (!surface) {
        host::log("picture not decoded: " + name);
        return nullptr;
    }
    if (surface->w > kMaxSide || surface->h > kMaxSide)
        host::log("picture too large: " + name);
    else
        e.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    SDL_FreeSurface(surface);
    if (e.texture)
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return e.texture;
}

Picture TextureStore::get(const std::string& name, host::TextureResType type, uint64_t now) {
    Picture p;
    std::string fileName = name;
    SDL_Rect part{0, 0, -1, -1};
    if (type == host::TextureResType::Plist) {
        const core::SpriteFrame* f = core::SpriteFrameManager::getInstance().getSpriteFrame(name);
        if (!f)
            return p;
        fileName = f->texture;
        part = {static_cast<int>(std::lround(f->rect.origin.x)), static_cast<int>(std::lround(f->rect.origin.y)),
                static_cast<int>(std::lround(f->rect.size.width)), static_cast<int>(std::lround(f->rect.size.height))};
    }
    SDL_Texture* t = file(fileName, now);
    if (!t)
        return p;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    if (part.w < 0) {
        part = {0, 0, w, h};
    } else {
        // A frame that reaches outside its sheet is cut to the sheet; one wholly outside shows nothing.
        part.x = std::clamp(part.x, 0, w);
        part.y = std::clamp(part.y, 0, h);
        part.w = std::clamp(part.w, 0, w - part.x);
        part.h = std::clamp(part.h, 0, h - part.y);
    }
    if (part.w <= 0 || part.h <= 0)
        return p;
    p.texture = t;
    p.source = part;
    return p;
}

} // namespace desktop

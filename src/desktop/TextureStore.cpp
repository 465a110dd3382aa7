/*
 * Turns a picture name into a texture and the part of it to draw. get() resolves a sprite frame to
 * its sheet and rectangle, then file() finds, checks, decodes and uploads the file, or answers
 * from m_files. Misses are entries too: they hold a null texture and the frame of the last
 * attempt, which spaces out the retries. The textures stay owned by the store, so a Picture is
 * valid only until clear().
 */
#include "desktop/TextureStore.h"

#include "core/SpriteFrameManager.h"
#include "host/FileUtils.h"
#include "host/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace desktop {

TextureStore::~TextureStore() {
    clear();
}

// Forgets textures and misses but not the names already logged, so a reload does not log them
// again. Textures belong to their renderer, so this has to run while the renderer still exists.
void TextureStore::clear() {
    for (auto& [name, e] : m_files)
        if (e.texture)
            SDL_DestroyTexture(e.texture);
    m_files.clear();
    m_framesMissingSince.clear();
}

// Logs a name at its first report only. The first 4096 names get their own line, the next one
// produces the closing line instead, and after that the set stops growing.
void TextureStore::report(const char* what, const std::string& name) {
    if (m_reported.size() > kMaxReported || !m_reported.insert(name).second)
        return;
    if (m_reported.size() > kMaxReported)
        host::log("pictures: more missing ones are not logged");
    else
        host::log(what + name);
}

namespace {
// Files come from downloads too: a bounded file, and a PNG whose header promises a bounded
// picture, before anything is decoded.
bool acceptable(const std::string& path) {
    std::error_code ec;
    auto bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes > TextureStore::kMaxFileBytes)
        return false;
    // A PNG starts with 8 signature bytes, then the header chunk's length and type, so its width
    // lies at byte 16 and its height at byte 20, both big-endian. The bytes 00 00 20 00 read as
    // 8192, which is still accepted.
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) != 0)
        return true; // not a PNG: the decoder's own checks apply
    auto word = [&](int at) {
        return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) | uint32_t(h[at + 3]);
    };
    return word(16) <= uint32_t(TextureStore::kMaxSide) && word(20) <= uint32_t(TextureStore::kMaxSide);
}

// Whether every pixel is fully opaque: no alpha and no colour key, or alpha at its top everywhere.
bool textureStoreOpaque(SDL_Surface* s) {
    // False is the cautious answer for formats not examined here: it only costs blending, while a
    // wrong true would let see-through pixels be drawn solid. A palette may carry alpha of its
    // own, so indexed surfaces count as not opaque.
    const SDL_PixelFormat* f = s->format;
    if (SDL_ISPIXELFORMAT_INDEXED(f->format) || f->BytesPerPixel < 3 || SDL_HasColorKey(s) || SDL_MUSTLOCK(s))
        return false;
    if (f->Amask == 0)
        return true;
    if (f->BytesPerPixel != 4)
        return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & f->Amask) != f->Amask)
                return false;
    }
    return true;
}

// Grey shading in place on a 32-bit ARGB surface.
void makeGrey(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            // The weights add up to 1.2, so the result is brighter than an average and needs the
            // cap: (100, 50, 50) gives 80, but white would give 306 and is held at 255.
            auto v = static_cast<Uint8>(std::min(255.0f, 0.4f * (r + g + b)));
            row[x] = SDL_MapRGBA(s->format, v, v, v, a);
        }
    }
}
} // namespace

const TextureStore::Entry* TextureStore::file(const std::string& name, uint64_t now, bool grey) {
    if (name.empty())
        return nullptr;
    // A name holds no newline: the grey variant cannot clash with a file.
    std::string key = grey ? name + "\n#grey" : name;
    auto it = m_files.find(key);
    // A loaded texture is returned for good; a miss is returned as it is, with its null texture,
    // until kRetryFrames have passed. One noted at frame 10 is tried again from frame 130.
    if (it != m_files.end() && (it->second.texture || now < it->second.missingSince + kRetryFrames))
        return &it->second;
    // The time is noted before the attempt, so every early return below leaves a dated miss
    // behind.
    Entry& e = m_files[key];
    e.missingSince = now;
    std::string full = host::FileUtils::getInstance().fullPathForFilename(name);
    if (full.empty()) {
        report("picture missing: ", name);
        return nullptr;
    }
    if (!acceptable(full)) {
        report("picture refused: ", name);
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(full.c_str());
    if (!surface) {
        report("picture not decoded: ", name);
        return nullptr;
    }
    // Checked again after decoding, since only PNG headers were looked at beforehand.
    if (surface->w > kMaxSide || surface->h > kMaxSide) {
        report("picture too large: ", name);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (grey) {
        // makeGrey() walks the rows as 32-bit pixels, so the surface is converted first whatever
        // the file held.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = argb;
        if (!surface)
            return nullptr;
        makeGrey(surface);
    }
    // Has to be read from the surface, before it is freed; the texture's pixels are not examined
    // later.
    e.opaque = textureStoreOpaque(surface);
    e.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    SDL_FreeSurface(surface);
    if (e.texture)
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return &e;
}

Picture TextureStore::get(const std::string& name, host::TextureResType type, uint64_t now, bool grey) {
    Picture p;
    std::string fileName = name;
    // A negative width stands for the whole texture, whose size is not known until it is loaded.
    SDL_Rect part{0, 0, -1, -1};
    if (type == host::TextureResType::Plist) {
        const core::SpriteFrame* f = core::SpriteFrameManager::getInstance().getSpriteFrame(name);
        if (!f) {
            if (m_framesMissingSince.size() >= kMaxReported * 16)
                m_framesMissingSince.clear(); // names from data: bounded, at worst a late line
            // try_emplace keeps the frame of the first miss, so the wait is measured from there
            // and not restarted by each lookup.
            auto [since, fresh] = m_framesMissingSince.try_emplace(name, now);
            if (!fresh && now >= since->second + kRetryFrames)
                report("sprite frame missing: ", name);
            return p;
        }
        // A frame that has turned up starts a new wait if it goes missing again.
        if (!m_framesMissingSince.empty())
            m_framesMissingSince.erase(name);
        fileName = f->texture;
        part = {static_cast<int>(std::lround(f->rect.origin.x)), static_cast<int>(std::lround(f->rect.origin.y)),
                static_cast<int>(std::lround(f->rect.size.width)), static_cast<int>(std::lround(f->rect.size.height))};
    }
    const Entry* e = file(fileName, now, grey);
    SDL_Texture* t = e ? e->texture : nullptr;
    if (!t)
        return p;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    // On a sheet 100 wide, a frame at x 90 with width 20 is cut to 10; one at x 120 is moved to
    // 100 and left with width 0, which the check below rejects.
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
    p.opaque = e->opaque;
    return p;
}

} // namespace desktop

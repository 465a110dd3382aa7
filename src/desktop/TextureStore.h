// Pictures for drawing: files found through the host's search paths and frames of the loaded
// sprite sheets, loaded once per renderer. A picture that cannot be found or decoded yields
// nothing (the renderer draws a placeholder); it is looked for again a while later, since a
// download may bring it. Each such name is logged once: a file at its first miss, a sprite frame
// only when it is still missing kRetryFrames later (its sheet may be loading meanwhile).
#pragma once
#include "host/Widget.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace desktop {

struct Picture {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{0, 0, 0, 0}; // the part of the texture the picture is
    bool opaque = false;         // every pixel of the texture fully opaque
    explicit operator bool() const { return texture != nullptr; }
};

class TextureStore {
public:
    explicit TextureStore(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // `now` is a frame count: a missing file is looked for again after kRetryFrames. Grey gives
    // the picture in grey shading: every colour channel 0.4 x (r + g + b), alpha kept.
    Picture get(const std::string& name, host::TextureResType type, uint64_t now, bool grey = false);
    void clear();

    static constexpr uint64_t kRetryFrames = 120;
    // Pictures wider or higher than this are refused (a broken or hostile file).
    static constexpr int kMaxSide = 8192;
    static constexpr uintmax_t kMaxFileBytes = 32u << 20;
    // Names logged as missing, at most; past it, one line says the rest go unlogged.
    static constexpr size_t kMaxReported = 4096;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t missingSince = 0;
        bool opaque = false;
    };
    const Entry* file(const std::string& name, uint64_t now, bool grey);
    void report(const char* what, const std::string& name);

    SDL_Renderer* m_renderer;
    std::unordered_map<std::string, Entry> m_files;
    std::unordered_map<std::string, uint64_t> m_framesMissingSince;
    std::unordered_set<std::string> m_reported;
};

} // namespace desktop

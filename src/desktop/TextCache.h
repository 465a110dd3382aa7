// Drawn lines of text: one white texture per font and line, kept across frames and tinted when
// drawn. Lines not drawn for a while are dropped once the cache grows past its bound.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

namespace desktop {

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        SDL_Rect ink{0, 0, 0, 0}; // the pixels not wholly transparent; empty when none
    };
    // Null texture for an empty line or a font that cannot draw it. `now` is a frame count.
    Line line(TTF_Font* font, const std::string& text, uint64_t now);
    // Drops lines unused for kKeepFrames when more than kMaxLines are held.
    void trim(uint64_t now);
    size_t size() const { return m_lines.size(); }
    void clear();

    static constexpr size_t kMaxLines = 4096;
    static constexpr uint64_t kKeepFrames = 120;

private:
    struct Entry {
        Line line;
        uint64_t used = 0;
    };
    using Key = std::pair<TTF_Font*, std::string>;
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<std::string>{}(k.second) * 31 + std::hash<const void*>{}(k.first);
        }
    };
    SDL_Renderer* m_renderer;
    std::unordered_map<Key, Entry, KeyHash> m_lines;
};

} // namespace desktop

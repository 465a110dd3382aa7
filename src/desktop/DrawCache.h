// Pictures the renderer composes once and then copies whole: a nine-slice frame at one size, a colour
// fill. An entry is found by a key that spells out everything its pixels depend on (the source
// texture, every piece's source and destination rectangle, the colours), so a changed picture, size
// or inset is a new entry and an entry never goes stale. Bounded by count and by pixels; the least
// recently used entries are dropped first.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace desktop {

class DrawCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        // Only where a plain copy of `texture` would blend some pixels otherwise than the pieces
        // drawn one by one: those pixels, each twice side by side (see NodeRenderer).
        SDL_Texture* stretched = nullptr;
        int w = 0, h = 0;
        bool opaque = false; // every pixel of `texture` fully opaque
    };

    DrawCache(size_t maxEntries, size_t maxPixels) : m_maxEntries(maxEntries), m_maxPixels(maxPixels) {}
    ~DrawCache();
    DrawCache(const DrawCache&) = delete;
    DrawCache& operator=(const DrawCache&) = delete;

    // The entry, now the most recently used; null when there is none.
    const Entry* find(const std::string& key);
    // True from the second time a key is asked for: what is drawn once only is not worth composing.
    bool seenBefore(const std::string& key);
    // Takes the entry's textures; drops the least recently used entries past the bounds.
    const Entry* insert(const std::string& key, Entry e);
    void clear();

    size_t size() const { return m_index.size(); }
    size_t pixels() const { return m_pixels; }
    size_t maxPixels() const { return m_maxPixels; }
    // Entries that have a stretched texture.
    size_t split() const { return m_split; }

private:
    struct Item {
        std::string key;
        Entry entry;
    };
    static size_t area(const Entry& e);
    void destroy(Entry& e);

    size_t m_maxEntries, m_maxPixels;
    size_t m_pixels = 0;
    size_t m_split = 0;
    std::list<Item> m_lru; // most recently used first
    std::unordered_map<std::string, std::list<Item>::iterator> m_index;
    std::unordered_set<size_t> m_seen; // hashes of keys asked for once
};

} // namespace desktop

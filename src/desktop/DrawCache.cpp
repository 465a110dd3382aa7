/*
 * Keeps composed textures in a recency-ordered list, with an index from key to list node and
 * running totals that must change together with it. find and insert put an entry at the front, and
 * insert trims from the back. The cache owns the textures, so a returned pointer must not be kept
 * across a later insert or clear.
 */
#include "desktop/DrawCache.h"

#include <functional>

namespace desktop {

namespace {
// Keys asked for once, remembered at most; past it the memory starts again.
constexpr size_t kDrawCacheSeenMax = 4096;
} // namespace

DrawCache::~DrawCache() {
    clear();
}

// A 100 x 50 entry counts as 5000 pixels, or 15000 with a stretched texture.
size_t DrawCache::area(const Entry& e) {
    // The stretched texture is twice as wide.
    return static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * (e.stretched ? 3 : 1);
}

void DrawCache::destroy(Entry& e) {
    if (e.stretched)
        --m_split;
    if (e.texture)
        SDL_DestroyTexture(e.texture);
    if (e.stretched)
        SDL_DestroyTexture(e.stretched);
    e = {};
}

void DrawCache::clear() {
    for (Item& it : m_lru)
        destroy(it.entry);
    m_lru.clear();
    m_index.clear();
    m_seen.clear();
    m_pixels = 0;
    m_split = 0;
}

const DrawCache::Entry* DrawCache::find(const std::string& key) {
    auto it = m_index.find(key);
    if (it == m_index.end())
        return nullptr;
    // Splicing relinks the node without copying it, so the iterator in m_index stays valid.
    if (it->second != m_lru.begin())
        m_lru.splice(m_lru.begin(), m_lru, it->second);
    return &it->second->entry;
}

bool DrawCache::seenBefore(const std::string& key) {
    // Only the hash is kept. A collision makes a new key look seen, which merely gets it composed
    // one request early.
    size_t h = std::hash<std::string>{}(key);
    if (m_seen.count(h))
        return true;
    if (m_seen.size() >= kDrawCacheSeenMax)
        m_seen.clear();
    m_seen.insert(h);
    return false;
}

const DrawCache::Entry* DrawCache::insert(const std::string& key, Entry e) {
    if (auto it = m_index.find(key); it != m_index.end()) {
        // The area must be read first, because destroy blanks the entry.
        m_pixels -= area(it->second->entry);
        destroy(it->second->entry);
        m_lru.erase(it->second);
        m_index.erase(it);
    }
    if (e.stretched)
        ++m_split;
    m_lru.push_front({key, e});
    m_index.emplace(key, m_lru.begin());
    m_pixels += area(e);
    // The newest entry stays even when it alone exceeds the pixel bound, so the pointer returned
    // below is valid.
    while (m_lru.size() > 1 && (m_lru.size() > m_maxEntries || m_pixels > m_maxPixels)) {
        Item& last = m_lru.back();
        m_pixels -= area(last.entry);
        destroy(last.entry);
        m_index.erase(last.key);
        m_lru.pop_back();
    }
    return &m_lru.front().entry;
}

} // namespace desktop

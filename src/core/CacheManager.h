// The texture cache: pictures loaded at once or asynchronously, held until released.
//
// A texture is held by the cache and by whoever keeps its pointer. releaseUnused drops the
// textures that nothing else holds, unless they were loaded with the retain flag. Asynchronous
// loads complete on a later update(), in request order.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace core {

struct Texture {
    std::string path;     // the name it was asked by
    std::string fullPath; // where it was found
    int width = 0, height = 0;
    size_t bytes = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

class CacheManager {
public:
    static CacheManager& getInstance();

    using Listener = std::function<void(const std::string& path, const TexturePtr& texture)>;
    // Starts an asynchronous load; the listener gets the texture on a later update. False, and
    // no call, when the path is empty or the file is not on the device.
    bool addImageAsync(const std::string& path, Listener listener, bool retain = false);
    // Loads at once; nothing when the file is missing.
    TexturePtr addImage(const std::string& path, bool retain = false);
    TexturePtr getTextureForKey(const std::string& path) const;
    // Releases one cached file (its holders keep their pointer).
    void removeTextureForKey(const std::string& path);
    // Releases what nothing holds (retained textures stay).
    void removeUnusedTextures();
    void removeAllTextures();
    size_t textureCount() const { return m_textures.size(); }

    void update();
    size_t pendingCount() const { return m_pending.size(); }
    void reset();

    static constexpr size_t kMaxFileBytes = 32u << 20;

private:
    struct Entry {
        TexturePtr texture;
        bool retain = false;
    };
    struct Pending {
        std::string path;
        Listener listener;
        bool retain;
        uint64_t frame;
    };
    TexturePtr load(const std::string& path, bool retain);
    std::unordered_map<std::string, Entry> m_textures;
    std::vector<Pending> m_pending;
    uint64_t m_frame = 0;
};

} // namespace core

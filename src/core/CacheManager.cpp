#include "core/CacheManager.h"

#include "host/FileUtils.h"
#include "host/Guard.h"
#include "host/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace core {

namespace {
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Reads the picture size from a PNG header; other formats report 0 by 0.
void readSize(Texture& t) {
    std::ifstream in(t.fullPath, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h))
        return;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::equal(sig, sig + 8, h) && h[12] == 'I' && h[13] == 'H' && h[14] == 'D' && h[15] == 'R') {
        uint32_t w = be32(h + 16), hh = be32(h + 20);
        if (w <= 65536 && hh <= 65536) {
            t.width = static_cast<int>(w);
            t.height = static_cast<int>(hh);
        }
    }
}
} // namespace

CacheManager& CacheManager::getInstance() {
    static CacheManager instance;
    return instance;
}

TexturePtr CacheManager::load(const std::string& path, bool retain) {
    if (path.empty())
        return nullptr;
    if (auto it = m_textures.find(path); it != m_textures.end()) {
        it->second.retain = it->second.retain || retain;
        return it->second.texture;
    }
    std::string full = host::FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty())
        return nullptr;
    std::error_code ec;
    auto size = std::filesystem::file_size(full, ec);
    if (ec || size > kMaxFileBytes) {
        host::log("texture refused: " + path);
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->path = path;
    t->fullPath = full;
    t->bytes = static_cast<size_t>(size);
    readSize(*t);
    m_textures[path] = {t, retain};
    return t;
}

bool CacheManager::addImageAsync(const std::string& path, Listener listener, bool retain) {
    if (path.empty() || (!m_textures.count(path) && !host::FileUtils::getInstance().isFileExist(path)))
        return false;
    m_pending.push_back({path, std::move(listener), retain, m_frame});
    return true;
}

TexturePtr CacheManager::addImage(const std::string& path, bool retain) {
    return load(path, retain);
}

TexturePtr CacheManager::getTextureForKey(const std::string& path) const {
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

void CacheManager::removeTextureForKey(const std::string& path) {
    m_textures.erase(path);
}

void CacheManager::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (!it->second.retain && it->second.texture.use_count() == 1)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

void CacheManager::removeAllTextures() {
    m_textures.clear();
}

void CacheManager::update() {
    ++m_frame;
    std::vector<Pending> due, later;
    for (auto& p : m_pending)
        (p.frame < m_frame ? due : later).push_back(std::move(p));
    m_pending = std::move(later);
    for (auto& p : due) {
        TexturePtr t = load(p.path, p.retain);
        if (!t || !p.listener)
            continue; // the file went away meanwhile: nothing to deliver
        host::guarded("texture loaded " + p.path, [&] { p.listener(p.path, t); });
    }
}

void CacheManager::reset() {
    m_textures.clear();
    m_pending.clear();
}

} // namespace core

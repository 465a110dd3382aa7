/*
 * Reads index files whole into memory, one byte buffer per group.
 */
#include "core/BinaryResLoader.h"

#include "host/FileUtils.h"
#include "host/Log.h"

namespace core {

BinaryResLoader& BinaryResLoader::getInstance() {
    static BinaryResLoader loader;
    return loader;
}

bool BinaryResLoader::load(int group, const std::string& file) {
    if (!host::FileUtils::isSafeRelativePath(file)) {
        host::log("binary index: refused path " + file);
        return false;
    }
    auto bytes = host::FileUtils::getInstance().getContents(file);
    if (!bytes) {
        host::log("binary index " + file + ": not found");
        return false;
    }
    // A second successful load of a group replaces its bytes instead of adding to them.
    m_groups[group] = std::vector<unsigned char>(bytes->begin(), bytes->end());
    return true;
}

// Gives 0 both for an unloaded group and for an empty file; isLoaded tells them apart.
size_t BinaryResLoader::bytesOf(int group) const {
    auto it = m_groups.find(group);
    return it == m_groups.end() ? 0 : it->second.size();
}

} // namespace core

// Where the core finds resource files: the writable folder first, then the search paths. The
// host's file utilities can take over the lookup through setLocator.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core {

class ResourceFiles {
public:
    static ResourceFiles &getInstance();

    void setSearchPaths(std::vector<std::string> paths) { m_search = std::move(paths); }
    void setWritablePath(std::string path) { m_writable = std::move(path); }
    const std::string &getWritablePath() const { return m_writable; }
    // Replaces the lookup: relative path -> full path, or the empty text when missing.
    void setLocator(std::function<std::string(const std::string &)> locator) { m_locator = std::move(locator); }

    // The full path of a resource, or the empty text when it is not on the device.
    std::string fullPath(const std::string &relPath) const;
    bool exists(const std::string &relPath) const { return !fullPath(relPath).empty(); }
    // The file's bytes, or nothing when missing or larger than maxBytes.
    std::optional<std::string> read(const std::string &relPath, size_t maxBytes = 16u << 20) const;
    // Writes into the writable folder through a temporary file and a rename; refuses unsafe paths.
    bool writeAtomically(const std::string &relPath, const std::string &data) const;

    // A relative path of [A-Za-z0-9_.-] segments joined by "/", without "..", "." or empty segments.
    static bool isSafeRelativePath(const std::string &relPath);

    void reset();

private:
    std::vector<std::string> m_search;
    std::string m_writable;
    std::function<std::string(const std::string &)> m_locator;
};

} // namespace core

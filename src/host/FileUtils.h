// File utilities: resource search paths, the writable folder, and file I/O.
//
// One instance (getInstance), reset() returns it to its start state. Relative search paths are
// taken relative to the resource root; absolute ones (for example folders under the writable
// path) are used as given. Lookups walk the search paths in order: the first hit wins, so paths
// added in front override the ones behind them.
//
// Every write is atomic: the data goes to a temporary file in the target's folder, is synced,
// and then renamed over the target. A crash mid-write leaves the old file or the new one, never
// half of one. Below the writable folder no symbolic link is followed: a write whose folder on
// the way, or whose target, is a link is refused with a log line, so it cannot land outside.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Back to the start state: search paths {""} (the resource root itself), resource root ".",
    // default writable folder, missing-file notice on.
    void reset();

    // --- search paths
    // Folder that relative search paths are taken from (default: the working directory).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return m_resourceRoot; }
    // Adds a search path at the end, or in front of all others. A path already in the list is
    // moved rather than listed twice. A trailing "/" is added when missing.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // Full path of the first match through the search paths; "" when none. An absolute name is
    // checked as it is.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    // When on, a failed lookup logs a notice line.
    void setPopupNotify(bool on) { m_popupNotify = on; }
    bool isPopupNotify() const { return m_popupNotify; }

    // --- writable folder (always ends with "/")
    // Default: $XDG_DATA_HOME/rpgclient/, else $HOME/.local/share/rpgclient/, else ./writable/.
    const std::string& getWritablePath() const { return m_writablePath; }
    void setWritablePath(const std::string& dir);

    // --- reading (names go through the search paths)
    std::optional<std::string> getContents(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // --- writing and folders (full paths); each returns false on failure
    bool writeStringToFile(std::string_view data, const std::string& fullPath);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);
    bool removeFile(const std::string& fullPath);
    // Removes a folder and all it holds.
    bool removeDirectory(const std::string& fullPath);
    // Creates the folder and any missing parents.
    bool createDirectory(const std::string& fullPath);
    // Entries of a folder as full paths in byte order; folders carry a trailing "/".
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    // --- names that come from outside (servers, update data)
    // True for a non-empty relative path whose parts never climb out: no leading "/", no drive
    // letter, no backslash, no ".." part, no control characters, at most 1024 bytes.
    static bool isSafeRelativePath(std::string_view path);
    // Full path under the writable folder for an outside name; "" (and a log line) when refused.
    std::string writablePathFor(std::string_view relativePath) const;
    // Writes an outside-named file under the writable folder, creating its folders; refuses
    // unsafe names with a log line.
    bool writeToWritable(std::string_view relativePath, std::string_view data);

    // Files larger than this are not read.
    static constexpr size_t kMaxReadBytes = 256u << 20;

private:
    FileUtils();
    std::string candidatePath(const std::string& searchPath, const std::string& filename) const;
    bool atomicWrite(const char* data, size_t size, const std::string& fullPath);

    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    bool m_popupNotify = true;
};

} // namespace host

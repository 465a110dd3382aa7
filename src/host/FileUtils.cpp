/*
 * Finds resources through an ordered list of search paths, reads them up to a size limit, and
 * replaces files by renaming a synced temporary file. Reading starts from fullPathForFilename,
 * which tries the paths built by candidatePath. Both write calls end in atomicWrite, which treats
 * targets below the writable folder more strictly than others. Names from outside go through
 * writablePathFor, which checks them before joining them to that folder. The paths and the notice
 * flag belong to one shared instance, so changing them affects later calls everywhere.
 */
#include "host/FileUtils.h"

#include "host/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace host {

namespace {

// An empty path stays empty: as a search path it means the resource root, and a "/" would turn it
// into the file system root.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/')
        p.push_back('/');
    return p;
}

bool isAbsolute(const std::string& p) {
    return !p.empty() && p[0] == '/';
}

// Environment values count only when absolute. With XDG_DATA_HOME unset and HOME at /home/u the
// result is /home/u/.local/share/rpgclient/.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return withSlash(xdg) + "rpgclient/";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return withSlash(home) + ".local/share/rpgclient/";
    return "writable/";
}

// write may take fewer bytes than asked: if 6 of 10 are taken, the loop goes on with the remaining
// 4. A call interrupted by a signal is repeated.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Temporary file next to the target in the open folder dirfd, then fsync and rename: readers see
// the old or the new file. Neither the temporary file nor the target may be a symbolic link.
bool atomicWriteAt(int dirfd, const std::string& name, const char* data, size_t size) {
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    struct stat st {};
    // A target that does not exist yet makes fstatat fail, which skips this refusal and lets a new
    // file be created.
    if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        log("write refused: the target is a symbolic link");
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates calls within one, so two
    // writers of the same target use different temporary files. O_EXCL makes the open fail if the
    // name is taken anyway.
    std::string tmp = name + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::openat(dirfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The data must be synced before the rename; otherwise a crash could leave the target's name
    // on incomplete contents.
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even when writing has failed.
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::renameat(dirfd, tmp.c_str(), dirfd, name.c_str()) == 0;
    if (!ok) {
        ::unlinkat(dirfd, tmp.c_str(), 0);
        return false;
    }
    ::fsync(dirfd);
    return true;
}

// Opens the folder `dirs` (parts joined by "/", may be empty) below the open folder `fd`, creating
// missing parts, never through a symbolic link. Takes fd; returns the new folder's fd or -1.
int openBelowNoFollow(int fd, std::string_view dirs, bool create) {
    // Opens one part at a time relative to the last folder, because O_NOFOLLOW guards only the
    // final part of a path. "a//b" opens a, then b inside it. A negative fd skips the loop and is
    // returned, so callers can pass the result of a failed open.
    size_t start = 0;
    while (fd >= 0 && start < dirs.size()) {
        size_t end = dirs.find('/', start);
        if (end == std::string_view::npos)
            end = dirs.size();
        std::string part(dirs.substr(start, end - start));
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST means someone else made the entry after the first open failed; opening it
            // again still rejects a link or a plain file.
            if (::mkdirat(fd, part.c_str(), 0755) == 0 || errno == EEXIST)
                next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        // With O_DIRECTORY set, a link can be reported as ENOTDIR instead of ELOOP, so both lead
        // to the same message.
        if (next < 0 && (errno == ELOOP || errno == ENOTDIR))
            log("write refused: a folder on the way is a symbolic link or no folder");
        ::close(fd);
        // On failure next is -1, which ends the loop with the parent already closed, so no
        // descriptor is left open.
        fd = next;
    }
    return fd;
}

// Splits a full path into its folder (with trailing "/", or "") and its file name.
std::pair<std::string, std::string> splitPath(const std::string& fullPath) {
    auto slash = fullPath.find_last_of('/');
    if (slash == std::string::npos)
        return {std::string(), fullPath};
    // "a/b.txt" gives "a/" and "b.txt"; "/x" gives "/" and "x".
    return {fullPath.substr(0, slash + 1), fullPath.substr(slash + 1)};
}

} // namespace

bool FileUtils::atomicWrite(const char* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/')
        return false;
    // Below the writable folder no symbolic link is followed, so a write cannot land outside it.
    if (fullPath.starts_with(m_writablePath) && fullPath.size() > m_writablePath.size()) {
        std::string_view rel = std::string_view(fullPath).substr(m_writablePath.size());
        if (!isSafeRelativePath(rel))
            return false;
        auto slash = rel.find_last_of('/');
        // For "save/a.txt" dirs is "save" and name is "a.txt"; without a slash dirs is empty and
        // the writable folder itself is used.
        std::string_view dirs = slash == std::string_view::npos ? std::string_view() : rel.substr(0, slash);
        std::string name(slash == std::string_view::npos ? rel : rel.substr(slash + 1));
        int root = ::open(m_writablePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Creates nothing: a missing folder fails the write. writeToWritable makes the folders
        // beforehand.
        int dir = openBelowNoFollow(root, dirs, false);
        if (dir < 0)
            return false;
        bool ok = atomicWriteAt(dir, name, data, size);
        ::close(dir);
        return ok;
    }
    // Outside the writable folder the folder path is opened in the ordinary way, links included;
    // only the target itself must not be a link.
    auto [folder, name] = splitPath(fullPath);
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    bool ok = atomicWriteAt(dir, name, data, size);
    ::close(dir);
    return ok;
}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    reset();
}

void FileUtils::reset() {
    m_resourceRoot = "./";
    m_searchPaths = {""};
    m_writablePath = defaultWritablePath();
    m_popupNotify = true;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    m_resourceRoot = withSlash(dir.empty() ? "." : dir);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    // Compared after the slash is added, so "res" and "res/" count as the same path.
    m_searchPaths.erase(std::remove(m_searchPaths.begin(), m_searchPaths.end(), p), m_searchPaths.end());
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), p);
    else
        m_searchPaths.push_back(p);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    // Of repeated entries the last one sets the position: "a", "b", "a" ends as "b/", "a/".
    for (const auto& p : paths)
        addSearchPath(p);
}

// Plain joining works because both stored parts are empty or end in "/": "./", "res/" and "a.png"
// give "./res/a.png".
std::string FileUtils::candidatePath(const std::string& searchPath, const std::string& filename) const {
    if (isAbsolute(searchPath))
        return searchPath + filename;
    return m_resourceRoot + searchPath + filename;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return {};
    // The error_code overloads do not throw on a file system error; a path that cannot be examined
    // counts as no match.
    std::error_code ec;
    if (isAbsolute(filename))
        return fs::is_regular_file(filename, ec) ? filename : std::string();
    for (const auto& sp : m_searchPaths) {
        std::string c = candidatePath(sp, filename);
        if (fs::is_regular_file(c, ec))
            return c;
    }
    if (m_popupNotify)
        log("file not found: " + filename);
    return {};
}

// Walks the paths itself instead of calling fullPathForFilename, so asking about a missing file
// logs no notice.
bool FileUtils::isFileExist(const std::string& filename) const {
    if (filename.empty())
        return false;
    std::error_code ec;
    if (isAbsolute(filename))
        return fs::is_regular_file(filename, ec);
    for (const auto& sp : m_searchPaths)
        if (fs::is_regular_file(candidatePath(sp, filename), ec))
            return true;
    return false;
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty())
        return false;
    std::error_code ec;
    if (isAbsolute(path))
        return fs::is_directory(path, ec);
    for (const auto& sp : m_searchPaths)
        if (fs::is_directory(candidatePath(sp, path), ec))
            return true;
    return false;
}

void FileUtils::setWritablePath(const std::string& dir) {
    m_writablePath = dir.empty() ? defaultWritablePath() : withSlash(dir);
}

std::optional<std::string> FileUtils::getContents(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty())
        return std::nullopt;
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) > kMaxReadBytes) {
        ::close(fd);
        if (st.st_size > 0)
            log("file too large to read: " + filename);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means end of file, so an empty file returns an empty string, while nullopt
        // stands for a failed read.
        if (n <= 0) {
            ::close(fd);
            if (n < 0)
                return std::nullopt;
            return out;
        }
        // Checked again for each block, because a file can grow after fstat or report a smaller
        // size than it delivers.
        if (out.size() + static_cast<size_t>(n) > kMaxReadBytes) {
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
    }
}

// A missing or unreadable file and an empty one both give ""; callers that must tell them apart
// need getContents.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    auto c = getContents(filename);
    return c ? std::move(*c) : std::string();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    auto c = getContents(filename);
    if (!c)
        return {};
    return std::vector<uint8_t>(c->begin(), c->end());
}

bool FileUtils::writeStringToFile(std::string_view data, const std::string& fullPath) {
    return atomicWrite(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return atomicWrite(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link is removed and its target stays. Folders
    // are refused.
    if (!fs::is_regular_file(fs::symlink_status(fullPath, ec)) && !fs::is_symlink(fs::symlink_status(fullPath, ec)))
        return false;
    return fs::remove(fullPath, ec);
}

bool FileUtils::removeDirectory(const std::string& fullPath) {
    std::error_code ec;
    // A link to a folder does not count as a folder here, so nothing is removed through it.
    if (!fs::is_directory(fs::symlink_status(fullPath, ec)))
        return false;
    fs::remove_all(fullPath, ec);
    return !ec;
}

bool FileUtils::createDirectory(const std::string& fullPath) {
    if (fullPath.empty())
        return false;
    std::error_code ec;
    fs::create_directories(fullPath, ec);
    // create_directories returns false for a folder that already exists, so success is read from
    // the folder being there.
    return fs::is_directory(fullPath, ec);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> out;
    std::error_code ec;
    std::string dir = withSlash(dirPath);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string p = dir + it->path().filename().string();
        // This test follows links, so a link to a folder gets the trailing "/" too.
        if (it->is_directory(ec))
            p.push_back('/');
        out.push_back(std::move(p));
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

bool FileUtils::isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.size() > 1024)
        return false;
    if (path.front() == '/')
        return false;
    if (path.size() >= 2 && path[1] == ':')
        return false; // drive letter
    // Taken as unsigned so that UTF-8 bytes from 0x80 up are not negative and mistaken for control
    // characters.
    for (unsigned char ch : path)
        if (ch == '\\' || ch < 0x20 || ch == 0x7f)
            return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        // Only a whole part equal to ".." is refused: "a/../b" fails, "a..b" passes.
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::writablePathFor(std::string_view relativePath) const {
    if (!isSafeRelativePath(relativePath)) {
        // The logged name is cut to 200 bytes and its control characters become "?", so a line
        // break in it cannot split the log line.
        std::string shown(relativePath.substr(0, std::min<size_t>(relativePath.size(), 200)));
        for (char& ch : shown)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
                ch = '?';
        log("refused unsafe file name from outside: \"" + shown + "\"");
        return {};
    }
    return m_writablePath + std::string(relativePath);
}

bool FileUtils::writeToWritable(std::string_view relativePath, std::string_view data) {
    std::string full = writablePathFor(relativePath);
    // The name is checked before any folder is created, so a refused name leaves the disk
    // unchanged.
    if (full.empty() || !createDirectory(m_writablePath))
        return false;
    // The folders on the way are made here, below the writable folder, without following a link.
    auto slash = relativePath.find_last_of('/');
    if (slash != std::string_view::npos) {
        int root = ::open(m_writablePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int dir = openBelowNoFollow(root, relativePath.substr(0, slash), true);
        if (dir < 0)
            return false;
        ::close(dir);
    }
    return writeStringToFile(data, full);
}

} // namespace host

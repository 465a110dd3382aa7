/*
 * Turns relative resource names into full paths and reads or writes the files behind them. The
 * lookups share a writable folder, a list of search folders and an optional locator, and read
 * finds its file through the same lookup as the existence check. Writes go to the writable folder
 * alone, so while no locator is set, a written file hides one of the same name in the search
 * folders.
 */
#include "core/ResourceFiles.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace core {

namespace fs = std::filesystem;

ResourceFiles &ResourceFiles::getInstance() {
    static ResourceFiles instance;
    return instance;
}

void ResourceFiles::reset() {
    m_search.clear();
    m_writable.clear();
    m_locator = nullptr;
}

bool ResourceFiles::isSafeRelativePath(const std::string &p) {
    if (p.empty() || p.size() > 512 || p.front() == '/')
        return false;
    size_t start = 0;
    // The "<=" gives a trailing slash one more round: for "a/" start becomes 2, equal to the size,
    // and the empty last segment is refused.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        std::string seg = p.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..")
            return false;
        for (char c : seg) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '.' || c == '-';
            if (!ok)
                return false;
        }
        start = end + 1;
    }
    return true;
}

std::string ResourceFiles::fullPath(const std::string &relPath) const {
    if (relPath.empty())
        return {};
    // A locator takes over completely: when it finds nothing, the folders below are not tried.
    if (m_locator)
        return m_locator(relPath);
    std::error_code ec;
    auto probe = [&](const std::string &dir) -> std::string {
        fs::path full = fs::path(dir) / relPath;
        return fs::is_regular_file(full, ec) ? full.string() : std::string();
    };
    if (!m_writable.empty())
        if (auto f = probe(m_writable); !f.empty())
            return f;
    for (const auto &dir : m_search)
        if (auto f = probe(dir); !f.empty())
            return f;
    return {};
}

std::optional<std::string> ResourceFiles::read(const std::string &relPath, size_t maxBytes) const {
    std::string full = fullPath(relPath);
    if (full.empty())
        return std::nullopt;
    std::error_code ec;
    auto size = fs::file_size(full, ec);
    if (ec || size > maxBytes)
        return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken gives a short read, which counts as a failure.
    // An empty file passes and yields an empty text, not nullopt.
    if (static_cast<size_t>(in.gcount()) != size)
        return std::nullopt;
    return data;
}

bool ResourceFiles::writeAtomically(const std::string &relPath, const std::string &data) const {
    if (m_writable.empty() || !isSafeRelativePath(relPath))
        return false;
    std::error_code ec;
    fs::path target = fs::path(m_writable) / relPath;
    // The error is not checked here because a folder that could not be made lets the open below
    // fail.
    fs::create_directories(target.parent_path(), ec);
    fs::path tmp = target;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Pushes buffered bytes out now, so that a write error shows in the check that follows.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    // The inner block has closed the stream by now. The temporary file lies beside its target,
    // "a/b.txt.part" for "a/b.txt", so the rename stays within one folder.
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace core

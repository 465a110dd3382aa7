/*
 * Updates a folder tree of resources in three steps: compare versions, download what differs,
 * switch folders. checkUpdate() fetches the version file, then the project file, and fills m_todo
 * with the assets whose live copy does not match. update() builds a staging folder from links and
 * downloads, and after the last reply install() writes the manifests and renames the folders.
 * Callbacks hold only a weak pointer, so releasing the manager drops the work still under way.
 * m_busy bars a second operation meanwhile, and m_remote must be set before update() does
 * anything. Outcomes reach the listener through emit().
 */
#include "core/UpdatePackageManager.h"

#include "core/Codec.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/Json.h"
#include "host/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace core {

namespace fs = std::filesystem;
using Code = UpdateEvent::Code;

namespace {

// What an update may carry: data and resources. Scripts, libraries and programs are not on the list.
constexpr std::array<std::string_view, 19> kDataTypes = {"png", "jpg", "jpeg", "webp",  "plist", "json", "txt",
                                                         "uif", "map", "fnt",  "ttf",   "otf",   "mp3",  "ogg",
                                                         "wav", "csv", "xml",  "atlas", "dat"};

bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

// Upper-case digits are refused because matches() compares digests as plain text, without folding
// case.
bool isMd5Hex(std::string_view s) {
    return s.size() == 32 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Renames and sibling names need the bare form: "tl/" becomes "tl", from which "tl.staging/" is
// built. A lone "/" is kept.
std::string withoutSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// symlink_status does not follow links, so a symbolic link is not a plain file even when it points
// to one. A missing path or an error also gives false.
bool isPlainFile(const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

// A path that does not exist is no error here, so callers need not test first. A failure is only
// logged and the caller goes on.
void removeAll(const std::string& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
    if (ec)
        host::log("update: cannot remove " + p + ": " + ec.message());
}

bool renamePath(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec)
        host::log("update: cannot rename " + from + ": " + ec.message());
    return !ec;
}

// A path without a slash has no parent folder to create and counts as success.
bool makeParents(const std::string& fullPath) {
    const auto slash = fullPath.find_last_of('/');
    return slash == std::string::npos || host::FileUtils::getInstance().createDirectory(fullPath.substr(0, slash));
}

bool writeFile(const std::string& fullPath, std::string_view data) {
    return makeParents(fullPath) && host::FileUtils::getInstance().writeStringToFile(data, fullPath);
}

// A hard link when the file system allows it, else a copy: the live tree is never written in place
// (every write replaces a file by renaming), so sharing the file with it is safe.
bool linkOrCopy(const std::string& from, const std::string& to) {
    if (!isPlainFile(from) || !makeParents(to))
        return false;
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (!ec)
        return true;
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

// The free bytes of the nearest folder on the way to `path` that exists (the live tree may not yet).
std::optional<uint64_t> updateFreeSpace(const std::string& path) {
    std::error_code ec;
    fs::path p = withoutSlash(path);
    // Climbs until a folder exists: for "/data/app/tl" with no "tl" yet, the space of "/data/app"
    // is measured. A relative path can climb to the empty path, which stands for the current
    // folder below.
    while (p.has_relative_path() && !fs::exists(p, ec))
        p = p.parent_path();
    const fs::space_info info = fs::space(p.empty() ? fs::path(".") : p, ec);
    if (ec)
        return std::nullopt;
    return static_cast<uint64_t>(info.available);
}

std::string updateBytesText(uint64_t bytes) {
    return std::to_string(bytes) + " bytes (" + std::to_string(bytes >> 20) + " MiB)";
}

std::string updateDownloadError(const std::string& name, const host::HttpResponse& r) {
    return name + ": " + (r.failed ? r.error : "HTTP " + std::to_string(r.status));
}

// The size is compared first, so bytes of the wrong length are turned down without being hashed.
bool matches(const std::string& bytes, const UpdateAsset& a) {
    return bytes.size() == a.size && codec::md5Hex(bytes) == a.md5;
}

// Whether the live tree already holds the asset as the manifest describes it.
bool liveCopyMatches(const std::string& storage, const UpdateAsset& a) {
    const std::string full = storage + a.path;
    if (!isPlainFile(full))
        return false;
    // The whole file is read and hashed, so a file with the right name and size but other content
    // still counts as missing and is fetched again.
    auto bytes = host::FileUtils::getInstance().getContents(full);
    return bytes && matches(*bytes, a);
}

} // namespace

bool isWholeVersion(std::string_view v) {
    return !v.empty() && v.size() <= 18 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares without converting to integers: once leading zeros are gone, the longer string is the
// larger number, and equal lengths compare digit by digit. "007" against "10" becomes "7" against
// "10", giving -1. The last digit is kept, so "000" becomes "0".
int compareVersions(std::string_view a, std::string_view b) {
    auto strip = [](std::string_view s) {
        while (s.size() > 1 && s.front() == '0')
            s.remove_prefix(1);
        return s;
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool isUpdateAssetPath(std::string_view path) {
    if (path.empty() || path.size() > 512 || !host::FileUtils::isSafeRelativePath(path))
        return false;
    size_t start = 0;
    for (;;) {
        // For "ui/a.png" the parts are "ui" and "a.png". A doubled, leading or trailing slash
        // yields an empty part and is refused.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || !std::all_of(part.begin(), part.end(), nameChar))
            return false;
        if (end == path.size())
            break;
        start = end + 1;
    }
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // The last dot must lie in the last part: "v1.2/readme" has its dot before the slash, so it
    // has no file type and is refused.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return false;
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    // The default manifest names end in "manifest", which is not a listed type, so under those
    // names an asset cannot replace the files that install() writes.
    return std::find(kDataTypes.begin(), kDataTypes.end(), ext) != kDataTypes.end();
}

std::optional<UpdateManifest> parseUpdateManifest(std::string_view text, bool project, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<UpdateManifest> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    const std::optional<nlohmann::json> parsed = host::decodeJson(text);
    if (!parsed || !parsed->is_object())
        return fail("not a JSON object within the decoder's budget");
    const nlohmann::json& j = *parsed;
    auto v = j.find("version");
    if (v == j.end() || !v->is_string() || !isWholeVersion(v->get_ref<const std::string&>()))
        return fail("version is not a whole number");
    UpdateManifest m;
    m.version = v->get<std::string>();
    // A version file needs nothing but its version; an assets member in it is not looked at.
    if (!project)
        return m;
    auto assets = j.find("assets");
    if (assets == j.end() || !assets->is_object())
        return fail("no assets");
    if (assets->size() > UpdatePackageManager::kMaxAssets)
        return fail("too many assets");
    for (auto it = assets->begin(); it != assets->end(); ++it) {
        const std::string& path = it.key();
        // The first bad entry refuses the whole manifest, so a caller never gets a partial list.
        // The path is cut to 80 bytes to keep the reason short.
        if (!isUpdateAssetPath(path))
            return fail("refused asset path: " + path.substr(0, 80));
        const nlohmann::json& e = it.value();
        if (!e.is_object())
            return fail("asset entry is not an object: " + path);
        UpdateAsset a;
        a.path = path;
        auto md5 = e.find("md5");
        auto size = e.find("size");
        if (md5 == e.end() || !md5->is_string() || !isMd5Hex(md5->get_ref<const std::string&>()))
            return fail("bad digest: " + path);
        // A negative or fractional size is not an unsigned number and fails here; zero is allowed.
        // The cap also bounds the sum that onProjectFile() takes over the assets.
        if (size == e.end() || !size->is_number_unsigned() ||
            size->get<uint64_t>() > UpdatePackageManager::kMaxAssetBytes)
            return fail("bad size: " + path);
        a.md5 = md5->get<std::string>();
        a.size = size->get<uint64_t>();
        // The flag is optional and absent means false, which is why writeUpdateManifest() writes
        // it only when true.
        if (auto z = e.find("compressed"); z != e.end()) {
            if (!z->is_boolean())
                return fail("bad compressed flag: " + path);
            a.compressed = z->get<bool>();
        }
        m.assets.push_back(std::move(a));
    }
    return m;
}

std::string writeUpdateManifest(const UpdateManifest& m, bool project) {
    nlohmann::ordered_json j = {{"version", m.version}};
    if (project) {
        nlohmann::ordered_json assets = nlohmann::ordered_json::object();
        // Appended, not looked up: the ordered object's look-up is linear, which would make the
        // writing quadratic in the assets. The paths are unique, as parsing made them.
        auto& entries = assets.get_ref<nlohmann::ordered_json::object_t&>();
        entries.reserve(m.assets.size());
        for (const UpdateAsset& a : m.assets) {
            nlohmann::ordered_json e = {{"md5", a.md5}, {"size", a.size}};
            if (a.compressed)
                e["compressed"] = true;
            entries.emplace_back(a.path, std::move(e));
        }
        j["assets"] = std::move(assets);
    }
    return j.dump(2);
}

std::string UpdatePackageManager::stagingPath(const std::string& storagePath) {
    return withoutSlash(storagePath) + ".staging/";
}

std::string UpdatePackageManager::oldPath(const std::string& storagePath) {
    return withoutSlash(storagePath) + ".old/";
}

void UpdatePackageManager::recoverStorage(const std::string& storagePath) {
    const std::string live = withoutSlash(storagePath);
    const std::string staging = withoutSlash(stagingPath(storagePath));
    const std::string old = withoutSlash(oldPath(storagePath));
    // With no live folder, the switch stopped between its two renames: the old tree had moved away
    // and the staged one had not yet moved in. Complete staging is moved forward; otherwise the
    // old tree is moved back.
    if (!exists(live)) {
        // A finished staging folder holds both manifests (the version file is written last).
        if (isPlainFile(staging + "/project.manifest") && isPlainFile(staging + "/version.manifest")) {
            host::log("update: finishing the switch to the staged version");
            renamePath(staging, live);
        } else if (exists(old)) {
            host::log("update: restoring the version before the interrupted switch");
            renamePath(old, live);
        }
    }
    // Once a live folder is in place, the siblings are leftovers: an old version not yet deleted,
    // or a staging folder from an update that never reached its switch.
    if (exists(old))
        removeAll(old);
    if (exists(staging))
        removeAll(staging);
}

std::shared_ptr<UpdatePackageManager> UpdatePackageManager::create(Config config) {
    // Later code joins folder and file name by plain concatenation, so both settings must end in a
    // slash.
    if (!config.storagePath.empty() && config.storagePath.back() != '/')
        config.storagePath += '/';
    if (!config.packageUrl.empty() && config.packageUrl.back() != '/')
        config.packageUrl += '/';
    // Recovery moves folders about, so it runs before the local manifest is looked up.
    if (!config.storagePath.empty())
        recoverStorage(config.storagePath);
    // The constructor is private, which rules out make_shared. The manager must be owned by a
    // shared_ptr, since emit() and the callbacks take shared and weak pointers from it.
    std::shared_ptr<UpdatePackageManager> m(new UpdatePackageManager(std::move(config)));
    if (auto text = host::FileUtils::getInstance().getContents(m->m_config.localManifest)) {
        std::string why;
        // An unreadable or refused manifest does not stop creation: m_local stays empty and
        // checkUpdate() reports ErrorNoLocalManifest.
        m->m_local = parseUpdateManifest(*text, false, &why);
        if (!m->m_local)
            host::log("update: local manifest refused: " + why);
    }
    return m;
}

void UpdatePackageManager::emit(UpdateEvent::Code code, std::string assetId, std::string message) {
    UpdateEvent e;
    e.code = code;
    e.assetId = std::move(assetId);
    e.totalBytes = m_total;
    e.downloadedBytes = m_done;
    // Nothing to download counts as complete, which also avoids dividing by zero. With 100 of 400
    // bytes done the value is 0.25.
    e.percent = m_total == 0 ? 1.0f : float(double(m_done) / double(m_total));
    e.message = std::move(message);
    // The listener may release this manager or remove itself.
    auto self = shared_from_this();
    Listener l = m_listener;
    if (l)
        l(e);
}

void UpdatePackageManager::checkUpdate() {
    if (m_busy)
        return;
    if (!m_local) {
        emit(UpdateEvent::Code::ErrorNoLocalManifest);
        return;
    }
    m_busy = true;
    // The previous offer is dropped, so update() cannot act on it if this check fails or finds
    // nothing new.
    m_remote.reset();
    fetchManifest(m_config.versionFileName, host::Http::kMaxDocumentBytes, &UpdatePackageManager::onVersionFile);
}

void UpdatePackageManager::fetchManifest(const std::string& name, size_t maxBytes,
                                         void (UpdatePackageManager::*then)(const host::HttpResponse&)) {
    host::HttpRequest req;
    req.url = m_config.packageUrl + name;
    req.timeoutMs = m_config.manifestTimeoutMs;
    req.maxBodyBytes = maxBytes;
    std::weak_ptr<UpdatePackageManager> weak = weak_from_this();
    host::Http::getInstance().send(std::move(req), [weak, then](const host::HttpResponse& r) {
        // The locked pointer keeps the manager alive for the whole handler, even if a listener
        // lets go of it.
        if (auto self = weak.lock())
            ((*self).*then)(r);
    });
}

void UpdatePackageManager::onVersionFile(const host::HttpResponse& r) {
    if (!r.ok()) {
        // Cleared before the event is sent, so the listener may call checkUpdate() again from
        // inside it.
        m_busy = false;
        const std::string why = updateDownloadError(m_config.versionFileName, r);
        host::log("update: cannot fetch the version file: " + why);
        emit(UpdateEvent::Code::ErrorDownloadManifest, std::string(VERSION_ID), why);
        return;
    }
    std::string why;
    auto version = parseUpdateManifest(r.body, false, &why);
    if (!version) {
        m_busy = false;
        host::log("update: version file refused: " + why);
        emit(UpdateEvent::Code::ErrorParseManifest, std::string(VERSION_ID), why);
        return;
    }
    emit(UpdateEvent::Code::UpdateProgression, std::string(VERSION_ID));
    // Only equality ends the check: a lower version on the server is followed just as a higher one
    // is.
    if (compareVersions(version->version, m_local->version) == 0) {
        m_busy = false;
        emit(UpdateEvent::Code::AlreadyUpToDate, std::string(VERSION_ID));
        return;
    }
    // Until the project file arrives m_remote holds the version alone, with no assets; m_busy
    // keeps update() from using it in that state.
    m_remote = std::move(version);
    fetchManifest(m_config.projectFileName, kMaxProjectFileBytes, &UpdatePackageManager::onProjectFile);
}

void UpdatePackageManager::onProjectFile(const host::HttpResponse& r) {
    m_busy = false;
    if (!r.ok()) {
        // Nothing to update from: update() does nothing until a project file is taken.
        m_remote.reset();
        const std::string why = updateDownloadError(m_config.projectFileName, r);
        host::log("update: cannot fetch the project file: " + why);
        emit(UpdateEvent::Code::ErrorDownloadManifest, std::string(MANIFEST_ID), why);
        return;
    }
    std::string why;
    auto project = parseUpdateManifest(r.body, true, &why);
    // The two files are fetched separately and may come from different releases. Here the project
    // parsed well but the reason is filled in, so the test below looks at both.
    if (project && project->version != m_remote->version)
        why = "project version " + project->version + " is not the version file's " + m_remote->version;
    if (!project || !why.empty()) {
        refuseProjectFile(why);
        return;
    }
    m_remote = std::move(project);
    m_todo.clear();
    m_failed.clear();
    m_total = 0;
    m_done = 0;
    uint64_t whole = 0;
    for (const UpdateAsset& a : m_remote->assets)
        whole += a.size; // at most kMaxAssets times kMaxAssetBytes: no overflow
    if (whole > kMaxUpdateBytes) {
        refuseProjectFile("the assets come to " + updateBytesText(whole) + ", over the cap of " +
                          updateBytesText(kMaxUpdateBytes));
        return;
    }
    // Only assets that are missing or differ are queued and counted. If three assets of 10, 20 and
    // 30 bytes are named and the first is already installed, m_total is 50.
    for (const UpdateAsset& a : m_remote->assets)
        if (!liveCopyMatches(m_config.storagePath, a)) {
            m_todo[a.path] = a;
            m_total += a.size;
        }
    // Assets already installed are linked across and need no room.
    const std::optional<uint64_t> room =
        m_config.freeSpace ? m_config.freeSpace(m_config.storagePath) : updateFreeSpace(m_config.storagePath);
    // Unknown space does not block the update; only a known shortage does. Room exactly equal to
    // m_total is enough.
    if (!room) {
        host::log("update: free space unknown, going on");
    } else if (*room < m_total) {
        const std::string why =
            "the download needs " + updateBytesText(m_total) + ", only " + updateBytesText(*room) + " free";
        // The offer is withdrawn with its list and total, so update() does nothing until another
        // check succeeds.
        m_remote.reset();
        m_todo.clear();
        m_total = 0;
        host::log("update: " + why);
        emit(UpdateEvent::Code::ErrorNoSpace, std::string(MANIFEST_ID), why);
        return;
    }
    emit(UpdateEvent::Code::UpdateProgression, std::string(MANIFEST_ID));
    emit(UpdateEvent::Code::NewVersionFound, std::string(MANIFEST_ID));
}

void UpdatePackageManager::refuseProjectFile(const std::string& why) {
    m_remote.reset();
    m_todo.clear();
    m_total = 0;
    host::log("update: project file refused: " + why);
    emit(UpdateEvent::Code::ErrorParseManifest, std::string(MANIFEST_ID), why);
}

void UpdatePackageManager::prepareStaging() {
    const std::string& live = m_config.storagePath;
    const std::string staging = stagingPath(live);
    // Staging starts empty, so files of an abandoned attempt cannot slip into the new version.
    removeAll(staging);
    host::FileUtils::getInstance().createDirectory(staging);
    std::set<std::string> named;
    for (const UpdateAsset& a : m_remote->assets) {
        named.insert(a.path);
        // Assets not in m_todo matched at the check and are shared from the live tree. If that
        // fails now, the asset joins the downloads, so m_todo must not be copied into the queue
        // before this function has run.
        if (!m_todo.contains(a.path) && !linkOrCopy(live + a.path, staging + a.path)) {
            m_todo[a.path] = a; // the live copy went away: fetch it
            m_total += a.size;
        }
    }
    // Files of the live tree that no update brought (on-demand downloads) go across as they are;
    // those the installed version's project file named and the new one drops stay behind.
    if (auto text = host::FileUtils::getInstance().getContents(live + m_config.projectFileName))
        if (auto installed = parseUpdateManifest(*text, true))
            for (const UpdateAsset& a : installed->assets)
                named.insert(a.path);
    std::error_code ec;
    if (!fs::is_directory(live, ec))
        return;
    for (auto it = fs::recursive_directory_iterator(live, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        const std::string rel = it->path().lexically_relative(withoutSlash(live)).generic_string();
        // The manifests are left out because install() writes new ones. If the installed version
        // named a.png and b.png, the new one names only a.png, and c.png was fetched on demand,
        // then a.png is already handled, b.png is left behind and c.png is carried over.
        if (rel == m_config.versionFileName || rel == m_config.projectFileName || named.contains(rel))
            continue;
        linkOrCopy(live + rel, staging + rel);
    }
}

void UpdatePackageManager::update() {
    if (m_busy || !m_remote)
        return;
    m_busy = true;
    prepareStaging();
    m_queue.clear();
    for (auto& [path, a] : m_todo)
        m_queue.push_back(path);
    startDownloads();
}

void UpdatePackageManager::downloadFailedAssets() {
    if (m_busy || !m_remote)
        return;
    m_busy = true;
    // Only the failed assets are queued again. Staging is not rebuilt, so what already arrived
    // there is kept.
    m_queue.assign(m_failed.begin(), m_failed.end());
    m_failed.clear();
    startDownloads();
}

void UpdatePackageManager::startDownloads() {
    // Called at the start and again after each reply, so a finished download frees a slot that is
    // filled here. With a limit of 4 and 10 paths, 4 requests go out and the other 6 follow one by
    // one.
    while (m_running < m_maxConcurrent && !m_queue.empty()) {
        const std::string path = m_queue.back();
        m_queue.pop_back();
        ++m_running;
        host::HttpRequest req;
        req.url = m_config.packageUrl + path;
        req.stallTimeoutMs = m_config.assetStallMs;
        req.maxBodyBytes = kMaxAssetBytes;
        std::weak_ptr<UpdatePackageManager> weak = weak_from_this();
        host::Http::getInstance().send(std::move(req), [weak, path](const host::HttpResponse& r) {
            // On failure the third argument carries the error text instead of the file's bytes;
            // onAsset() puts it into its message.
            if (auto self = weak.lock())
                self->onAsset(path, r.ok(), r.ok() ? r.body : "HTTP " + std::to_string(r.status) + " " + r.error);
        });
    }
    // The queue may be empty while replies are still due, so both conditions are needed before the
    // batch counts as over.
    if (m_running == 0 && m_queue.empty())
        afterDownloads();
}

void UpdatePackageManager::onAsset(const std::string& path, bool ok, std::string bytes) {
    // The slot is given back first, on success and failure alike; otherwise startDownloads() would
    // never see the count reach zero.
    --m_running;
    const UpdateAsset& a = m_todo.at(path);
    std::string error;
    Code code = Code::ErrorUpdating;
    if (!ok) {
        error = "download failed: " + path + " (" + bytes + ")";
    } else if (bytes.size() > kMaxAssetBytes) {
        error = "too large: " + path;
    } else if (a.compressed) {
        code = Code::ErrorDecompress;
        auto inflated = codec::inflateZlib(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), a.size);
        if (inflated)
            bytes = std::move(*inflated);
        else
            error = "cannot inflate: " + path;
    }
    // The check runs on the inflated bytes, since size and digest describe the file as installed.
    // The steps form a chain: once an error is set, the later ones are skipped and nothing is
    // written.
    if (error.empty() && !matches(bytes, a))
        error = "digest mismatch: " + path;
    if (error.empty() && !writeFile(stagingPath(m_config.storagePath) + path, bytes))
        error = "cannot write: " + path;
    if (error.empty()) {
        // Progress counts installed size, not bytes transferred, so it uses the same unit as
        // m_total.
        m_done += a.size;
        emit(Code::UpdateProgression, path);
        emit(Code::AssetUpdated, path);
    } else {
        m_failed.insert(path);
        emit(code, path, error);
    }
    // One failure does not stop the batch: the remaining assets are still tried, and UpdateFailed
    // comes after the last reply.
    startDownloads();
}

void UpdatePackageManager::afterDownloads() {
    // Released before UpdateFailed goes out, so the listener can call downloadFailedAssets()
    // directly from that event. On success the flag is taken again to cover the wait for
    // install().
    m_busy = false;
    if (!m_failed.empty()) {
        emit(Code::UpdateFailed, {}, std::to_string(m_failed.size()) + " assets failed");
        return;
    }
    m_busy = true;
    emit(Code::DecompressionBegins);
    // One frame later, so the text of this step is drawn before the work.
    std::weak_ptr<UpdatePackageManager> weak = weak_from_this();
    host::Director::getInstance().getScheduler().nextFrame(
        [weak] {
            if (auto self = weak.lock())
                self->install();
        },
        "update install");
}

void UpdatePackageManager::install() {
    m_busy = false;
    const std::string staging = stagingPath(m_config.storagePath);
    // The order matters: the version file is written last and marks staging as complete for
    // recoverStorage(), and the switch is tried only when both writes succeeded.
    if (!writeFile(staging + m_config.projectFileName, writeUpdateManifest(*m_remote, true)) ||
        !writeFile(staging + m_config.versionFileName, writeUpdateManifest({m_remote->version, {}}, false)) ||
        !switchToStaging()) {
        emit(Code::ErrorUpdating, {}, "cannot switch to the new version");
        emit(Code::UpdateFailed, {}, "switch failed");
        return;
    }
    // The next checkUpdate() compares with this version, so without it the same package would be
    // offered again.
    m_local = UpdateManifest{m_remote->version, {}};
    emit(Code::UpdateFinished);
}

bool UpdatePackageManager::switchToStaging() {
    const std::string live = withoutSlash(m_config.storagePath);
    const std::string staging = withoutSlash(stagingPath(m_config.storagePath));
    const std::string old = withoutSlash(oldPath(m_config.storagePath));
    // A leftover old folder would block the rename below, as a folder cannot be renamed onto one
    // that is not empty.
    removeAll(old);
    // On a first install there is no live folder and nothing to set aside.
    if (exists(live) && !renamePath(live, old))
        return false;
    if (!renamePath(staging, live)) {
        // The new tree did not move in, so the previous one is put back under the live name.
        if (exists(old))
            renamePath(old, live);
        return false;
    }
    // The old tree is deleted only after the new one is in place; until then it is the way back.
    removeAll(old);
    return true;
}

} // namespace core

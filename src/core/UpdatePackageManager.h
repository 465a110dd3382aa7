// The update-package manager: brings the hot-update tree in the writable folder's "tl/" up to the
// version a package folder on the download server offers, in the manifest format of
// docs/update.md.
//
// Downloads go over the host's HTTP client and arrive on the main thread; every asset is checked
// against its manifest entry (size and MD5, after inflating a zlib-compressed one) before it is
// used. Assets are data and resources only: a path that leaves the tree or names a file type
// that could be run is refused with the whole manifest. A new version is built in a staging
// folder beside the live tree ("tl.staging/", never searched) and becomes live in one switch of
// folders; a switch cut short by a crash is finished or undone when the next manager is created,
// so the client always starts with one whole version (or the shipped files).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {
struct HttpResponse;
}

namespace core {

// --- manifests (pure)

// A version is a whole decimal number: 1 to 18 digits, nothing else.
bool isWholeVersion(std::string_view v);
// Compares two whole versions by value (leading zeros do not count): <0, 0, >0.
int compareVersions(std::string_view a, std::string_view b);
// An asset path under "tl/": names of [A-Za-z0-9_.-] joined by "/", none "." or "..", at most 512
// bytes, ending in a data or resource file type (pictures, atlases, layouts, texts, sounds, fonts,
// maps); code, libraries and programs are never accepted.
bool isUpdateAssetPath(std::string_view path);

struct UpdateAsset {
    std::string path;
    std::string md5; // 32 lower-case hex digits, of the file as installed
    uint64_t size = 0;
    bool compressed = false; // served as one zlib stream
};

struct UpdateManifest {
    std::string version;
    std::vector<UpdateAsset> assets; // by path; empty for a version file
};

// Reads a version file ("version.manifest") or, with `project`, a project file
// ("project.manifest"). Nothing (and the reason in `why`) for anything malformed: not JSON, a
// version that is not whole, a hostile or duplicate path, a bad digest or size.
std::optional<UpdateManifest> parseUpdateManifest(std::string_view text, bool project, std::string* why = nullptr);
// The text of a manifest whose paths are unique (as parseUpdateManifest gives them), indented.
std::string writeUpdateManifest(const UpdateManifest& m, bool project);

// --- the manager

struct UpdateEvent {
    enum class Code {
        ErrorNoLocalManifest,
        ErrorDownloadManifest,
        ErrorParseManifest,
        NewVersionFound,
        AlreadyUpToDate,
        UpdateProgression,
        AssetUpdated,
        ErrorUpdating,
        UpdateFinished,
        UpdateFailed,
        ErrorDecompress,
        DecompressionBegins,
        ErrorNoSpace, // the version's downloads need more room than the device has
    };
    Code code;
    std::string assetId;
    float percent = 0; // fraction done, 0 to 1
    uint64_t totalBytes = 0;
    uint64_t downloadedBytes = 0;
    std::string message;
};

class UpdatePackageManager : public std::enable_shared_from_this<UpdatePackageManager> {
public:
    // Asset ids of the two manifest files in events.
    static constexpr std::string_view VERSION_ID = "@version";
    static constexpr std::string_view MANIFEST_ID = "@manifest";
    // Downloads at once unless told otherwise.
    static constexpr int kDefaultConcurrent = 4;
    // One asset as installed, and as served: its fetch gets this body cap, not the HTTP default.
    static constexpr uint64_t kMaxAssetBytes = 64u << 20;
    // The assets of one version, and its project file: room for kMaxAssets indented entries of 256
    // bytes (a 140-byte path), checked on the inflated body while it arrives. The count also keeps
    // the file within the JSON decoder's value budget (four values an entry).
    static constexpr size_t kMaxAssets = 32768;
    static constexpr size_t kMaxProjectFileBytes = kMaxAssets * 256;
    // All assets of one version together, whatever is already installed.
    static constexpr uint64_t kMaxUpdateBytes = 1ull << 30;
    // The manifests are small: a whole-request time-out, so a server that trickles them cannot hold
    // the update screen. An asset may be large on a slow link: it fails only when no byte came for
    // the stall time-out (and is fetched again by the retry).
    static constexpr long kManifestTimeoutMs = 30000;
    static constexpr long kAssetStallMs = 30000;

    struct Config {
        std::string localManifest = "version.manifest"; // found through the search paths
        std::string storagePath;                        // full path of the live tree, ending in "tl/"
        std::string packageUrl;                         // the version's folder, ending in "/"
        std::string versionFileName = "version.manifest";
        std::string projectFileName = "project.manifest";
        long manifestTimeoutMs = kManifestTimeoutMs;
        long assetStallMs = kAssetStallMs;
        // Bytes free for the new tree, given the live tree's path; nothing when it cannot be told.
        // Empty: std::filesystem::space of the nearest folder that exists.
        std::function<std::optional<uint64_t>(const std::string& storagePath)> freeSpace;
    };
    using Listener = std::function<void(const UpdateEvent&)>;

    // Finishes or undoes a switch of folders cut short, then reads the local manifest.
    static std::shared_ptr<UpdatePackageManager> create(Config config);

    bool isLocalManifestLoaded() const { return m_local.has_value(); }
    // The installed version; "" when the local manifest is not loaded.
    std::string localVersion() const { return m_local ? m_local->version : std::string(); }
    void setMaxConcurrentTask(int n) { m_maxConcurrent = n < 1 ? 1 : n; }
    void setEventListener(Listener l) { m_listener = std::move(l); }
    void removeEventListener() { m_listener = nullptr; }

    // Fetches the version file and, when it offers another version, the project file; reports
    // NewVersionFound (with the bytes to download), AlreadyUpToDate or a manifest error.
    void checkUpdate();
    // Downloads what the project file names and the live tree lacks, into the staging folder;
    // reports progress and, once all are in, DecompressionBegins for the switch (a frame later)
    // and UpdateFinished after it; or UpdateFailed with the assets that failed kept for
    // downloadFailedAssets(). A compressed asset is inflated as it arrives.
    void update();
    void downloadFailedAssets();
    const std::set<std::string>& failedAssets() const { return m_failed; }

    // Folder names beside the live tree.
    static std::string stagingPath(const std::string& storagePath);
    static std::string oldPath(const std::string& storagePath);
    // Completes or rolls back an interrupted switch (run by create()).
    static void recoverStorage(const std::string& storagePath);

private:
    explicit UpdatePackageManager(Config c) : m_config(std::move(c)) {}
    void emit(UpdateEvent::Code code, std::string assetId = {}, std::string message = {});
    void fetchManifest(const std::string& name, size_t maxBytes,
                       void (UpdatePackageManager::*then)(const host::HttpResponse&));
    void onVersionFile(const host::HttpResponse& r);
    void onProjectFile(const host::HttpResponse& r);
    void refuseProjectFile(const std::string& why);
    void prepareStaging();
    void startDownloads();
    void onAsset(const std::string& path, bool ok, std::string bytes);
    void afterDownloads();
    void install();
    bool switchToStaging();

    Config m_config;
    std::optional<UpdateManifest> m_local;
    std::optional<UpdateManifest> m_remote;
    std::map<std::string, UpdateAsset> m_todo; // assets to fetch, by path
    std::vector<std::string> m_queue;
    std::set<std::string> m_failed;
    int m_running = 0;
    int m_maxConcurrent = kDefaultConcurrent;
    uint64_t m_total = 0;
    uint64_t m_done = 0;
    bool m_busy = false;
    Listener m_listener;
};

} // namespace core

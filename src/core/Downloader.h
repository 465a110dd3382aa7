// On-demand file fetch and background downloads into the writable folder's "tl/" tree, the one the
// hot update fills and the client's search order looks in first.
//
// The bytes come from a transport (the host's HTTP client, bound by core::bindHost); without one every
// fetch fails. Completions are delivered on a later update(): an on-demand fetch calls its
// callback with a success flag; a background download raises engine event 35 (file name) for
// each finished file and 37 (file name) for each failed one.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class FetchTransport {
public:
    virtual ~FetchTransport() = default;
    // Fetches a resource by relative path; `done` runs once on the main thread.
    virtual void fetch(const std::string& relPath, std::function<void(bool ok, std::string bytes)> done) = 0;
};

class Downloader {
public:
    static Downloader& getInstance();

    void setTransport(std::shared_ptr<FetchTransport> t) { m_transport = std::move(t); }

    // Fetches a file that is not on the device; callback(success) on a later update. Paths must be
    // safe relative paths; several fetches of one path share one transfer.
    void fetchFile(const std::string& relPath, std::function<void(bool ok)> callback);
    // Background downloads run only while allowed (the game scene allows them).
    void setDownloadAllowed(bool allowed) { m_allowed = allowed; }
    bool isDownloadAllowed() const { return m_allowed; }
    void downloadFiles(const std::vector<std::string>& relPaths);
    size_t backgroundQueued() const { return m_queue.size(); }
    // Drops the background files not started yet; those in flight still finish and report.
    void clearBackgroundQueue() { m_queue.clear(); }

    // Background transfers in flight at once.
    static constexpr int kParallel = 2;
    static constexpr size_t kMaxFileBytes = 64u << 20;
    // Folder under the writable path that fetched files are stored in, by their relative path.
    static constexpr std::string_view kStoreFolder = "tl/";

    void update();
    void reset();

private:
    struct Done {
        std::string path;
        bool ok;
        bool background;
        uint64_t frame;
    };
    void start(const std::string& relPath, bool background);
    void finish(const std::string& relPath, bool ok, bool background);
    std::shared_ptr<FetchTransport> m_transport;
    std::map<std::string, std::vector<std::function<void(bool)>>> m_waiting;
    std::deque<std::string> m_queue;
    int m_running = 0;
    bool m_allowed = false;
    std::vector<Done> m_done;
    uint64_t m_frame = 0;
    uint64_t m_generation = 0; // transfers of an older generation (before reset) are ignored
};

} // namespace core

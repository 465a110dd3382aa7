#include "core/Downloader.h"

#include "core/ScriptEvents.h"
#include "host/FileUtils.h"
#include "host/Guard.h"
#include "host/Log.h"

namespace core {

Downloader& Downloader::getInstance() {
    static Downloader instance;
    return instance;
}

void Downloader::finish(const std::string& relPath, bool ok, bool background) {
    m_done.push_back({relPath, ok, background, m_frame});
}

void Downloader::start(const std::string& relPath, bool background) {
    if (!m_transport || !host::FileUtils::isSafeRelativePath(relPath)) {
        if (!m_transport)
            host::logDetail("download unavailable: " + relPath);
        else
            host::log("download path refused");
        finish(relPath, false, background);
        return;
    }
    const uint64_t gen = m_generation;
    m_transport->fetch(relPath, [this, relPath, background, gen](bool ok, const std::string& bytes) {
        if (gen != m_generation)
            return;
        if (ok && bytes.size() <= kMaxFileBytes)
            ok = host::FileUtils::getInstance().writeToWritable(std::string(kStoreFolder) + relPath, bytes);
        else
            ok = false;
        finish(relPath, ok, background);
    });
}

void Downloader::fetchFile(const std::string& relPath, std::function<void(bool)> callback) {
    auto& list = m_waiting[relPath];
    list.push_back(std::move(callback));
    if (list.size() == 1)
        start(relPath, false);
}

void Downloader::downloadFiles(const std::vector<std::string>& relPaths) {
    for (auto& p : relPaths)
        m_queue.push_back(p);
}

void Downloader::update() {
    ++m_frame;
    while (m_allowed && m_running < kParallel && !m_queue.empty()) {
        std::string p = m_queue.front();
        m_queue.pop_front();
        ++m_running;
        start(p, true);
    }
    std::vector<Done> due, later;
    for (auto& d : m_done)
        (d.frame < m_frame ? due : later).push_back(std::move(d));
    m_done = std::move(later);
    auto& se = ScriptEvents::getInstance();
    for (auto& d : due) {
        if (d.background) {
            --m_running;
            se.dispatchEvent(d.ok ? SCRIPTEVENT_DOWNLOAD_SUCCESS : SCRIPTEVENT_DOWNLOAD_FAILED, {d.path});
            continue;
        }
        auto it = m_waiting.find(d.path);
        if (it == m_waiting.end())
            continue;
        auto callbacks = std::move(it->second);
        m_waiting.erase(it);
        for (auto& cb : callbacks)
            if (cb)
                host::guarded("file fetched " + d.path, [&] { cb(d.ok); });
    }
}

void Downloader::reset() {
    ++m_generation;
    m_waiting.clear();
    m_queue.clear();
    m_running = 0;
    m_done.clear();
    m_allowed = false;
    m_transport.reset();
}

} // namespace core

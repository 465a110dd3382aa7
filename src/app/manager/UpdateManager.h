// The update driver: runs the update-package manager for one version folder of the download
// server and reports progress, success and errors to the hot-update scene.
#pragma once
#include "core/UpdatePackageManager.h"
#include "host/Http.h"
#include "host/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct UpdateParams {
    std::string packageUrl;
    std::string localManifest;
    std::string rootPath;
    std::string versionFileName;
    std::string projectFileName;
    std::function<void(const std::shared_ptr<core::UpdatePackageManager>&)> onFindNewVersion;
    std::function<void(const std::shared_ptr<core::UpdatePackageManager>&, float percent, uint64_t total,
                       uint64_t downloaded)>
        onProgress;
    std::function<void()> onSuccess;
    std::function<void()> onAlreadyUpdate;
    std::function<void(const std::string&)> onError;
};

class UpdateManager {
public:
    // GET of a plain text: callback(true, body) for status 200 with a body, else (false, "服务器无响应")
    // for an empty 200 and (false, "链接失败") for anything else, a stalled, endless or over-long
    // answer included. With a guard node, the callback is dropped when the node has gone by then.
    static void get(const std::string& url, std::function<void(bool, const std::string&)> callback,
                    const host::NodePtr& guard = nullptr, long timeoutMs = kListTimeoutMs);
    // The version list is a small document, fetched under the manifests' rules: their body cap
    // (counted as decoded) and a whole-request time-out, so a host that stalls or trickles cannot
    // hold the update scene.
    static constexpr size_t kListMaxBytes = host::Http::kMaxDocumentBytes;
    static constexpr long kListTimeoutMs = core::UpdatePackageManager::kManifestTimeoutMs;
    static UpdateManager& create();

    // One update step for the version folder params.packageUrl.
    void update(UpdateParams params);

    // The version list last fetched.
    std::vector<std::string> versions;

    // Failed downloads are fetched again after a pause, at most this many times; then the update
    // stops with kDownloadFailedText.
    static constexpr int kMaxRetries = 5;
    static constexpr double kRetryPauseSeconds = 3.0;
    static constexpr const char* kDownloadFailedText = "下载游戏资源失败,请检查网络后重新启动游戏";
    // The version's assets need more room than the device has.
    static constexpr const char* kNoSpaceText = "存储空间不足,请清理后重新启动游戏";

    // The storage folder of the hot-update tree: the writable path + "tl/".
    static std::string storagePath();
    // Whether a package manager is held (from creation to its final event).
    bool busy() const { return m_manager != nullptr; }
    int retries() const { return m_retries; }
    // Drops the held manager and any retry timer (tests, shutdown).
    void reset();

private:
    void release();
    void onEvent(const core::UpdateEvent& e);

    UpdateParams m_params;
    std::shared_ptr<core::UpdatePackageManager> m_manager;
    int m_retries = 0;
    uint64_t m_retryTimer = 0;
};

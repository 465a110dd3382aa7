/*
 * Drives one package update at a time and turns the manager's events into the caller's handlers.
 * update stores the parameters, puts the storage folders on the search path, creates the manager
 * and starts the check; from then on onEvent decides what happens. Final events pass through
 * release, which drops the manager and any retry timer, before the handler is called, while a
 * failed download keeps the manager and schedules another attempt. The single instance from create
 * holds all this state, so a new update replaces the one in progress.
 */
#include "app/manager/UpdateManager.h"

#include "app/PlatformTool.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

using Code = core::UpdateEvent::Code;

void UpdateManager::get(const std::string& url, std::function<void(bool, const std::string&)> callback,
                        const host::NodePtr& guard, long timeoutMs) {
    host::HttpRequest req;
    req.url = url;
    req.timeoutMs = timeoutMs;
    req.maxBodyBytes = kListMaxBytes;
    // An empty callback is allowed: the request is still sent and its answer ignored.
    auto answer = [callback = std::move(callback)](const host::HttpResponse& r) {
        if (!callback)
            return;
        if (r.ok() && !r.body.empty())
            callback(true, r.body);
        else if (r.ok())
            callback(false, "服务器无响应");
        else
            callback(false, "链接失败");
    };
    if (guard)
        host::Http::getInstance().send(std::move(req), host::NodeWeak(guard), std::move(answer));
    else
        host::Http::getInstance().send(std::move(req), std::move(answer));
}

// Returns the same instance on each call, with its version list and any running update intact.
UpdateManager& UpdateManager::create() {
    static UpdateManager instance;
    return instance;
}

std::string UpdateManager::storagePath() {
    return host::FileUtils::getInstance().getWritablePath() + "tl/";
}

void UpdateManager::reset() {
    release();
    versions.clear();
    m_params = {};
}

// Can be called repeatedly, also with nothing held. It leaves versions, m_params and the retry
// count alone; reset clears the first two as well.
void UpdateManager::release() {
    if (m_retryTimer != 0)
        host::Director::getInstance().getScheduler().cancel(m_retryTimer);
    m_retryTimer = 0;
    // Others may still share the manager, as handlers receive it, so its events are cut off before
    // this reference goes.
    if (m_manager)
        m_manager->removeEventListener();
    m_manager.reset();
}

// The manifest names and root path are fixed here and overwrite whatever the caller set. Missing
// handlers become empty functions, so onEvent can call them unchecked.
void UpdateManager::update(UpdateParams params) {
    params.localManifest = "version.manifest";
    params.rootPath = "tl/";
    params.versionFileName = "version.manifest";
    params.projectFileName = "project.manifest";
    if (!params.onFindNewVersion)
        params.onFindNewVersion = [](const std::shared_ptr<core::UpdatePackageManager>&) {};
    if (!params.onProgress)
        params.onProgress = [](const std::shared_ptr<core::UpdatePackageManager>&, float, uint64_t, uint64_t) {};
    if (!params.onSuccess)
        params.onSuccess = [] {};
    if (!params.onAlreadyUpdate)
        params.onAlreadyUpdate = [] {};
    if (!params.onError)
        params.onError = [](const std::string&) {};
    // Ends a previous update and its pending retry before their parameters are replaced; the new
    // update starts with its full number of retries.
    release();
    m_params = std::move(params);
    m_retries = 0;

    // "tl/src/" ends up first, then "tl/res/", then "tl/".
    auto& files = host::FileUtils::getInstance();
    const std::string storage = storagePath();
    for (const char* sub : {"", "res/", "src/"})
        files.addSearchPath(storage + sub, true);

    core::UpdatePackageManager::Config config;
    config.localManifest = m_params.localManifest;
    config.storagePath = storage;
    config.packageUrl = m_params.packageUrl;
    config.versionFileName = m_params.versionFileName;
    config.projectFileName = m_params.projectFileName;
    m_manager = core::UpdatePackageManager::create(config);
    if (PlatformTool::platform() == PlatformKind::Android)
        m_manager->setMaxConcurrentTask(2);
    if (!m_manager->isLocalManifestLoaded()) {
        m_manager.reset();
        m_params.onError("获取不到本地版本文件");
        return;
    }
    // Attached before checkUpdate, so no event of the check is missed.
    m_manager->setEventListener([this](const core::UpdateEvent& e) { onEvent(e); });
    m_manager->checkUpdate();
}

void UpdateManager::onEvent(const core::UpdateEvent& e) {
    // Handlers may start the next step (the scene's success handler runs the chain again), so
    // every final event releases first and then calls out, with the handlers copied.
    auto manager = m_manager;
    const UpdateParams p = m_params;
    // The two manifest files are downloaded as assets too, but their progress is only logged, so
    // the bar reflects game assets alone.
    const bool manifestAsset =
        e.assetId == core::UpdatePackageManager::VERSION_ID || e.assetId == core::UpdatePackageManager::MANIFEST_ID;
    switch (e.code) {
    case Code::NewVersionFound:
        host::log("update: new version found " + e.assetId + " total " + std::to_string(e.totalBytes));
        p.onFindNewVersion(manager);
        break;
    case Code::UpdateProgression: {
        // The event carries a fraction and the handler expects percent: 0.42 becomes 42.
        const float percent = e.percent * 100;
        if (manifestAsset)
            host::logDetail("update: fetched " + e.assetId);
        else
            p.onProgress(manager, percent, e.totalBytes, e.downloadedBytes);
        break;
    }
    // Unpacking begins after the download, so the bar is shown full.
    case Code::DecompressionBegins:
        p.onProgress(manager, 100, e.totalBytes, e.downloadedBytes);
        break;
    case Code::AlreadyUpToDate:
        release();
        p.onAlreadyUpdate();
        break;
    case Code::UpdateFinished: {
        // The version is stored and flushed before onSuccess, which may start the next step at
        // once and should find it saved.
        auto& kv = host::KeyValueStore::getInstance();
        kv.setStringForKey("Version", manager ? manager->localVersion() : std::string());
        kv.flush();
        release();
        p.onSuccess();
        break;
    }
    case Code::ErrorDownloadManifest:
        release();
        p.onError("下载版本文件出错");
        break;
    case Code::ErrorParseManifest:
        release();
        p.onError("解析版本文件出错");
        break;
    case Code::ErrorNoSpace:
        release();
        p.onError(kNoSpaceText);
        break;
    case Code::ErrorNoLocalManifest:
        release();
        p.onError("获取不到本地版本文件");
        break;
    case Code::UpdateFailed:
        // The first five failures each schedule a retry, raising the count from 0 to 5; the sixth
        // finds 5 >= kMaxRetries and ends the update.
        if (m_retries >= kMaxRetries) {
            host::log("update: giving up after " + std::to_string(m_retries) + " retries: " + e.message);
            release();
            p.onError(kDownloadFailedText);
            break;
        }
        ++m_retries;
        host::log("update: " + e.message + "; retry " + std::to_string(m_retries) + " in " +
                  std::to_string(int(kRetryPauseSeconds)) + " s");
        m_retryTimer = host::Director::getInstance().getScheduler().scheduleOnce(
            [this, manager] {
                // The timer has fired, so its id is forgotten first; release would otherwise try
                // to cancel a spent one.
                m_retryTimer = 0;
                // Downloads again only if the manager that failed is still the current one, not
                // one put in place by a later update.
                if (m_manager == manager && manager)
                    manager->downloadFailedAssets();
            },
            kRetryPauseSeconds, "update retry");
        break;
    // Not final here: the manager stays held and no handler is called, so the update can still go
    // on to a retry or a finish.
    case Code::ErrorUpdating:
    case Code::ErrorDecompress:
        host::log("-----下载文件出错: " + e.message);
        break;
    case Code::AssetUpdated:
        break;
    }
}

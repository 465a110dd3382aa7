// The voice-message service beside the audio engine: logs the player in and plays chat voice clips
// by URL. Nothing here records or uploads.
//
// The service keeps the reports and hands the work to a backend: a headless one by default (it
// records every call, and a test ends a clip or raises a record or upload report through it), or
// a real one (HttpVoiceBackend) that fetches clips and plays them through the audio engine.
// Every report reaches its receiver on the main thread, inside host::guarded.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class VoiceService;

class VoiceBackend {
public:
    virtual ~VoiceBackend() = default;
    // Whether the service can be used at all.
    virtual bool present() const = 0;
    virtual void login(const std::string& roleName, const std::string& seedName) = 0;
    // Plays the clip at that address; its end (or failure) comes back through
    // VoiceService::notifyPlayFinished with the flag.
    virtual void play(const std::string& url, const std::string& flag) = 0;
};

// Plays nothing and remembers every call in order.
class HeadlessVoiceBackend : public VoiceBackend {
public:
    struct Call {
        std::string op; // "login", "play"
        std::string a;  // role name, or url
        std::string b;  // seed name, or flag
    };
    std::vector<Call> calls;
    bool isPresent = true;

    bool present() const override { return isPresent; }
    void login(const std::string& roleName, const std::string& seedName) override {
        calls.push_back({"login", roleName, seedName});
    }
    void play(const std::string& url, const std::string& flag) override { calls.push_back({"play", url, flag}); }
};

class VoiceService {
public:
    using PlayFinishReport = std::function<void(const std::string& flag)>;
    using RecordStopReport =
        std::function<void(const std::string& filepath, int64_t durationMs, const std::string& extra)>;
    using UploadReport = std::function<void(const std::string& url, const std::string& extra)>;

    static VoiceService& getInstance();
    // A fresh headless backend; the report receivers stay.
    void reset();

    void setBackend(std::unique_ptr<VoiceBackend> backend);
    // The installed backend when it is the headless one, else nullptr.
    HeadlessVoiceBackend* headless() { return dynamic_cast<HeadlessVoiceBackend*>(m_backend.get()); }

    bool present() const { return m_backend && m_backend->present(); }
    // Both do nothing when the service is not present.
    void login(const std::string& roleName, const std::string& seedName);
    void play(const std::string& url, const std::string& flag);

    void setPlayFinishReport(PlayFinishReport report) { m_onFinish = std::move(report); }
    void setRecordReports(RecordStopReport onStop, UploadReport onUpload) {
        m_onRecordStop = std::move(onStop);
        m_onUpload = std::move(onUpload);
    }
    // Backends (and tests) report here.
    void notifyPlayFinished(const std::string& flag);
    void notifyRecordStopped(const std::string& filepath, int64_t durationMs, const std::string& extra);
    void notifyUploaded(const std::string& url, const std::string& extra);

private:
    VoiceService();
    std::unique_ptr<VoiceBackend> m_backend;
    PlayFinishReport m_onFinish;
    RecordStopReport m_onRecordStop;
    UploadReport m_onUpload;
};

} // namespace host

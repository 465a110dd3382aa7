/*
 * Passes voice requests to the installed backend and carries its reports to the stored receivers.
 * Requests are dropped unless present() holds; reports don't depend on it, and one without a
 * receiver is dropped, not queued.
 */
#include "host/VoiceService.h"

#include "host/Guard.h"

namespace host {

VoiceService& VoiceService::getInstance() {
    static VoiceService instance;
    return instance;
}

VoiceService::VoiceService() : m_backend(std::make_unique<HeadlessVoiceBackend>()) {}

void VoiceService::reset() {
    // The old backend is destroyed with its recorded calls, so a pointer taken earlier from
    // headless() is no longer valid.
    m_backend = std::make_unique<HeadlessVoiceBackend>();
}

void VoiceService::setBackend(std::unique_ptr<VoiceBackend> backend) {
    // A null backend is accepted: present() is then false and requests do nothing.
    m_backend = std::move(backend);
}

void VoiceService::login(const std::string& roleName, const std::string& seedName) {
    if (present())
        m_backend->login(roleName, seedName);
}

void VoiceService::play(const std::string& url, const std::string& flag) {
    if (present())
        m_backend->play(url, flag);
}

void VoiceService::notifyPlayFinished(const std::string& flag) {
    if (m_onFinish)
        guarded("voice play finish", [&] { m_onFinish(flag); });
}

void VoiceService::notifyRecordStopped(const std::string& filepath, int64_t durationMs, const std::string& extra) {
    if (m_onRecordStop)
        guarded("voice record stop", [&] { m_onRecordStop(filepath, durationMs, extra); });
}

void VoiceService::notifyUploaded(const std::string& url, const std::string& extra) {
    if (m_onUpload)
        guarded("voice upload", [&] { m_onUpload(url, extra); });
}

} // namespace host

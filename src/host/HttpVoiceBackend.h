// The voice service's real backend: a clip is fetched over the host's Http (http and https
// addresses only, its size capped) into the writable folder's "voice/" under the SHA-256 digest of
// its address, then played through the audio engine. The end of the sound, or any failure on the
// way, is reported to the service with the clip's flag, so a waiting queue always moves on.
#pragma once
#include "host/Audio.h"
#include "host/Http.h"
#include "host/VoiceService.h"

#include <memory>
#include <string>
#include <string_view>

namespace host {

class HttpVoiceBackend : public VoiceBackend {
public:
    static constexpr size_t kMaxClipBytes = 4u << 20;
    static constexpr long kFetchTimeoutMs = 15000;

    // writableDir: where "voice/" is made (ends with "/").
    HttpVoiceBackend(Http& http, AudioEngine& audio, VoiceService& service, std::string writableDir);

    bool present() const override { return true; }
    void login(const std::string& roleName, const std::string& seedName) override;
    void play(const std::string& url, const std::string& flag) override;

    // The file a clip of that address is kept in.
    std::string clipPath(std::string_view url) const;
    const std::string& roleName() const { return m_role; }
    // The clip that plays now (kInvalidAudioId when none).
    AudioId playing() const { return m_playing; }

private:
    void start(const std::string& file, const std::string& flag);
    void fail(const std::string& flag, const std::string& why);

    Http& m_http;
    AudioEngine& m_audio;
    VoiceService& m_service;
    std::string m_dir;
    std::string m_role, m_seed;
    AudioId m_playing = kInvalidAudioId;
    // Counts plays, so that an answer to an older play starts nothing.
    uint64_t m_generation = 0;
    // Answers and sound ends that come after the backend has gone are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace host

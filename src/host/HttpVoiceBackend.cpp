/*
 * Plays a voice clip from a local copy, fetching it first when there is none. play() stops the
 * current sound, refuses an address that is not http or https, then goes to start() at once or
 * from the HTTP callback. fail() and the sound's finish callback both end in notifyPlayFinished
 * with the clip's flag, while a fetch overtaken by a later play() ends silently. m_generation and
 * m_alive tell late callbacks whether they still count.
 */
#include "host/HttpVoiceBackend.h"

#include "host/FileUtils.h"
#include "host/Log.h"

#include <openssl/evp.h>

#include <array>
#include <cctype>

namespace host {

namespace {

bool isWebAddress(std::string_view url) {
    auto lower = [](std::string_view s, std::string_view prefix) {
        if (s.size() < prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (static_cast<char>(std::tolower(static_cast<unsigned char>(s[i]))) != prefix[i])
                return false;
        return true;
    };
    return (lower(url, "http://") && url.size() > 7) || (lower(url, "https://") && url.size() > 8);
}

// Two digits per byte, high half first: 0xA3 gives "a3". Empty when the digest fails.
std::string sha256Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md.data(), &len, EVP_sha256(), nullptr) != 1)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 15];
    }
    return out;
}

} // namespace

HttpVoiceBackend::HttpVoiceBackend(Http& http, AudioEngine& audio, VoiceService& service, std::string writableDir)
    : m_http(http), m_audio(audio), m_service(service), m_dir(std::move(writableDir)) {
    if (!m_dir.empty() && m_dir.back() != '/')
        m_dir += '/';
}

void HttpVoiceBackend::login(const std::string& roleName, const std::string& seedName) {
    m_role = roleName;
    m_seed = seedName;
}

std::string HttpVoiceBackend::clipPath(std::string_view url) const {
    return m_dir + "voice/" + sha256Hex(url) + ".clip";
}

void HttpVoiceBackend::fail(const std::string& flag, const std::string& why) {
    log("voice clip not played: " + why);
    m_service.notifyPlayFinished(flag);
}

void HttpVoiceBackend::play(const std::string& url, const std::string& flag) {
    // Raised even for an address refused below, so an older fetch is dropped either way: after
    // plays 1 and 2, the answer to 1 finds m_generation at 2 and is neither stored nor played.
    const uint64_t generation = ++m_generation;
    // A new clip replaces the one that plays; the replaced one reports no end.
    if (m_playing != kInvalidAudioId)
        m_audio.stop(m_playing);
    m_playing = kInvalidAudioId;
    if (!isWebAddress(url)) {
        fail(flag, "not a web address");
        return;
    }
    const std::string file = clipPath(url);
    if (FileUtils::getInstance().isFileExist(file)) {
        start(file, flag);
        return;
    }
    HttpRequest req;
    req.url = url;
    req.timeoutMs = kFetchTimeoutMs;
    req.maxBodyBytes = kMaxClipBytes;
    std::weak_ptr<int> alive = m_alive;
    m_http.send(std::move(req), [this, alive, file, flag, generation](const HttpResponse& r) {
        // The alive check comes first: once the backend is gone, reading m_generation would touch
        // freed memory.
        if (alive.expired() || generation != m_generation)
            return; // another clip was asked for meanwhile
        if (!r.ok() || r.body.empty()) {
            fail(flag, r.failed ? r.error : "status " + std::to_string(r.status));
            return;
        }
        auto& files = FileUtils::getInstance();
        if (!files.createDirectory(m_dir + "voice/") || !files.writeStringToFile(r.body, file)) {
            fail(flag, "cannot store the clip");
            return;
        }
        start(file, flag);
    });
}

void HttpVoiceBackend::start(const std::string& file, const std::string& flag) {
    AudioId id = m_audio.playEffect(file);
    if (id == kInvalidAudioId) {
        fail(flag, "the audio engine refused it");
        return;
    }
    m_playing = id;
    std::weak_ptr<int> alive = m_alive;
    m_audio.setFinishCallback(id, [this, alive, flag](AudioId done, const std::string&) {
        if (alive.expired())
            return;
        // A late end of an older sound leaves the newer id alone.
        if (done == m_playing)
            m_playing = kInvalidAudioId;
        m_service.notifyPlayFinished(flag);
    });
}

} // namespace host

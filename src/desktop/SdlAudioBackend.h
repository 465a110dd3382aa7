// The host audio engine's backend over SDL2_mixer: every sound is a decoded chunk on its own
// mixer channel (looping ones loop forever). Files come through the host's search paths. A sound
// that ends by itself is reported to the engine on the main thread, from pollFinished() or the
// engine's update().
#pragma once
#include "host/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace desktop {

class SdlAudioBackend : public host::AudioBackend {
public:
    // Opens the audio device; null when there is none (the engine then keeps its headless backend).
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;

    bool play(host::AudioId id, const std::string& file, bool loop, float volume) override;
    void stop(host::AudioId id) override;
    void pause(host::AudioId id) override;
    void resume(host::AudioId id) override;
    void setVolume(host::AudioId id, float volume) override;
    void preload(const std::string& file) override;
    void uncache(const std::string& file) override;
    void uncacheAll() override;

    std::vector<host::AudioId> takeFinished() override;
    // Hands the sounds that ended since the last call to the audio engine.
    void pollFinished();
    static constexpr int kChannels = host::AudioEngine::kMaxInstances;

private:
    SdlAudioBackend() = default;
    static void onChannelFinished(int channel);
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(host::AudioId id) const;

    std::map<std::string, Mix_Chunk*> m_chunks;
    std::array<host::AudioId, kChannels> m_playing{}; // id per channel, kInvalidAudioId when free
    std::array<std::string, kChannels> m_files;
    // Counts the plays of each channel, so the end of an earlier sound is not taken for a later one's.
    std::array<std::atomic<uint32_t>, kChannels> m_generation{};
    // Filled on the audio thread: channel and generation.
    static std::mutex s_mutex;
    static std::vector<std::pair<int, uint32_t>> s_finished;
    static SdlAudioBackend* s_instance;
};

} // namespace desktop

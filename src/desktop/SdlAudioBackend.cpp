/*
 * Plays every sound as a decoded chunk on a mixer channel and finds it again by its audio id.
 * play() claims a channel and writes the id into m_playing, which stop(), pause(), resume() and
 * setVolume() search through channelOf(). The end of a sound travels the other way: the mixer's
 * callback queues channel and generation in s_finished under s_mutex, and takeFinished() later
 * turns the pairs still current into ids. The callback does not touch m_playing, m_files or
 * m_chunks, so these carry no lock.
 */
#include "desktop/SdlAudioBackend.h"

#include "host/FileUtils.h"
#include "host/Log.h"

#include <algorithm>
#include <cmath>

namespace desktop {

// Static because the mixer's finish callback is a plain function without a user pointer;
// s_instance leads it back to the object.
std::mutex SdlAudioBackend::s_mutex;
std::vector<std::pair<int, uint32_t>> SdlAudioBackend::s_finished;
SdlAudioBackend* SdlAudioBackend::s_instance = nullptr;

namespace {
// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. Values outside are clamped, but NaN and both
// infinities become silence.
int mixVolume(float v) {
    if (!std::isfinite(v))
        v = 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

// Each failure undoes the steps before it, so a later call can start afresh.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (s_instance) // one mixer per process
        return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        host::log(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        host::log(std::string("no audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer starts with 8 channels; the per-channel arrays are indexed by channel number, so
    // both counts must agree.
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    b->m_playing.fill(host::kInvalidAudioId);
    s_instance = b.get();
    // Hooked up last, since the callback does nothing until s_instance is set.
    Mix_ChannelFinished(onChannelFinished);
    return b;
}

// The order matters: the callback is unhooked first so that halting queues nothing, and channels
// are halted before their chunks are freed, because the mixer reads the samples straight from
// them.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [file, c] : m_chunks)
        Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL as a whole is shut down only when no other subsystem is still in use.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
    std::lock_guard lock(s_mutex);
    s_finished.clear();
    s_instance = nullptr;
}

// Runs on the audio thread when a sound ends by itself, but inside Mix_HaltChannel on the halting
// thread. So s_mutex must not be held around a halt, and no mixer function may be called from
// here.
void SdlAudioBackend::onChannelFinished(int channel) {
    if (!s_instance || channel < 0 || channel >= kChannels)
        return;
    uint32_t gen = s_instance->m_generation[channel];
    std::lock_guard lock(s_mutex);
    s_finished.emplace_back(channel, gen);
}

// Decodes a file once; m_chunks owns the result until it is uncached. Failures are not remembered,
// so the next call searches for the file again.
Mix_Chunk* SdlAudioBackend::chunk(const std::string& file) {
    auto it = m_chunks.find(file);
    if (it != m_chunks.end())
        return it->second;
    std::string full = host::FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty())
        return nullptr;
    // The file is closed here: the mixer leaks it when decoding fails.
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    if (!c) {
        host::logError("sound not decoded: " + file);
        return nullptr;
    }
    m_chunks.emplace(file, c);
    return c;
}

// Gives -1 for an id that is on no channel, which turns the calls for an ended sound into no-ops.
int SdlAudioBackend::channelOf(host::AudioId id) const {
    for (int ch = 0; ch < kChannels; ++ch)
        if (m_playing[ch] == id)
            return ch;
    return -1;
}

bool SdlAudioBackend::play(host::AudioId id, const std::string& file, bool loop, float volume) {
    Mix_Chunk* c = chunk(file);
    if (!c)
        return false;
    // The channel is chosen and marked before the sound starts, so its end is never taken for
    // an earlier sound's (nor the earlier one's for its own).
    int ch = 0;
    // A sound that has ended keeps its id here until takeFinished() collects it. Its channel is
    // not reused before that, or its end would never be reported.
    while (ch < kChannels && (m_playing[ch] != host::kInvalidAudioId || Mix_Playing(ch)))
        ++ch;
    if (ch == kChannels)
        return false;
    // If the earlier sound here was play 4, this one is play 5, and a leftover report (channel, 4)
    // no longer matches.
    ++m_generation[ch];
    m_playing[ch] = id;
    m_files[ch] = file;
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) != ch) {
        m_playing[ch] = host::kInvalidAudioId;
        return false;
    }
    return true;
}

void SdlAudioBackend::stop(host::AudioId id) {
    int ch = channelOf(id);
    if (ch < 0)
        return;
    // The halt queues a report with the current generation, so only the cleared id marks it as
    // stale.
    m_playing[ch] = host::kInvalidAudioId; // the finish report of a stopped sound is dropped
    Mix_HaltChannel(ch);
}

void SdlAudioBackend::pause(host::AudioId id) {
    if (int ch = channelOf(id); ch >= 0)
        Mix_Pause(ch);
}

void SdlAudioBackend::resume(host::AudioId id) {
    if (int ch = channelOf(id); ch >= 0)
        Mix_Resume(ch);
}

void SdlAudioBackend::setVolume(host::AudioId id, float volume) {
    if (int ch = channelOf(id); ch >= 0)
        Mix_Volume(ch, mixVolume(volume));
}

void SdlAudioBackend::preload(const std::string& file) {
    chunk(file);
}

void SdlAudioBackend::uncache(const std::string& file) {
    auto it = m_chunks.find(file);
    if (it == m_chunks.end())
        return;
    // A chunk must not be freed while a channel plays it. m_files keeps the last name after a
    // sound ends, hence the check of the id too. Sounds cut off here are not reported as finished.
    for (int ch = 0; ch < kChannels; ++ch)
        if (m_playing[ch] != host::kInvalidAudioId && m_files[ch] == file) {
            m_playing[ch] = host::kInvalidAudioId;
            Mix_HaltChannel(ch);
        }
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

void SdlAudioBackend::uncacheAll() {
    m_playing.fill(host::kInvalidAudioId);
    Mix_HaltChannel(-1);
    for (auto& [file, c] : m_chunks)
        Mix_FreeChunk(c);
    m_chunks.clear();
}

// Only the swap happens under the lock, so the audio thread never waits for the checks below.
std::vector<host::AudioId> SdlAudioBackend::takeFinished() {
    std::vector<std::pair<int, uint32_t>> done;
    {
        std::lock_guard lock(s_mutex);
        done.swap(s_finished);
    }
    std::vector<host::AudioId> ended;
    for (auto [ch, gen] : done) {
        // A report from before the channel's latest play, or while it still plays, is stale.
        if (m_playing[ch] == host::kInvalidAudioId || m_generation[ch] != gen || Mix_Playing(ch))
            continue;
        ended.push_back(m_playing[ch]);
        m_playing[ch] = host::kInvalidAudioId;
    }
    return ended;
}

// The lock is released and the channels are freed before the engine hears of it, so its reaction
// may call back into this backend.
void SdlAudioBackend::pollFinished() {
    for (host::AudioId id : takeFinished())
        host::AudioEngine::getInstance().notifyFinished(id);
}

} // namespace desktop

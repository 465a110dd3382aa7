/*
 * Tracks playing sounds in a map by id and hands the sound work to the installed backend; the two
 * backends here make no sound. A play is offered to the backend first and recorded only if
 * accepted. Later calls look the id up and do nothing for one no longer in the map. A sound leaves
 * the map by a stop, by a reset, or through update(), which asks the backend what ended and runs
 * the finish callbacks.
 */
#include "host/Audio.h"

#include "host/FileUtils.h"
#include "host/Guard.h"
#include "host/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

namespace {
float clampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
} // namespace

// The call is recorded even when the file is refused.
bool HeadlessAudioBackend::play(AudioId id, const std::string& file, bool loop, float volume) {
    calls.push_back({"play", id, file, loop, volume});
    return unplayable.count(file) == 0;
}

void HeadlessAudioBackend::preload(const std::string& file) {
    calls.push_back({"preload", kInvalidAudioId, file, false, 0});
    preloaded.insert(file);
}

void HeadlessAudioBackend::uncache(const std::string& file) {
    calls.push_back({"uncache", kInvalidAudioId, file, false, 0});
    preloaded.erase(file);
}

void HeadlessAudioBackend::uncacheAll() {
    calls.push_back({"uncacheAll", kInvalidAudioId, {}, false, 0});
    preloaded.clear();
}

bool SilentAudioBackend::play(AudioId id, const std::string& file, bool loop, float) {
    if (!FileUtils::getInstance().isFileExist(file))
        return false;
    m_playing[id] = Sound{loop, false};
    return true;
}

void SilentAudioBackend::pause(AudioId id) {
    if (auto it = m_playing.find(id); it != m_playing.end())
        it->second.paused = true;
}

void SilentAudioBackend::resume(AudioId id) {
    if (auto it = m_playing.find(id); it != m_playing.end())
        it->second.paused = false;
}

// Erases what it reports, so a sound is reported once. With 3 looping, 4 paused and 5 plain it
// returns only 5; 4 follows in the first call after its resume.
std::vector<AudioId> SilentAudioBackend::takeFinished() {
    std::vector<AudioId> done;
    for (auto it = m_playing.begin(); it != m_playing.end();) {
        if (it->second.loop || it->second.paused) {
            ++it;
            continue;
        }
        done.push_back(it->first);
        it = m_playing.erase(it);
    }
    return done;
}

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine e;
    return e;
}

AudioEngine::AudioEngine() {
    reset();
}

// Finish callbacks are dropped uncalled. The id counter is kept, so an id from before the reset
// does not soon name a new sound.
void AudioEngine::reset() {
    m_instances.clear();
    m_backend = std::make_unique<HeadlessAudioBackend>();
    m_max = kMaxInstances;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend)
        return;
    // Stopped while the old backend is still installed, since that is the one that started them.
    stopAll();
    m_backend = std::move(backend);
}

void AudioEngine::setMaxAudioInstance(int n) {
    m_max = std::clamp(n, 1, kMaxInstances);
}

AudioId AudioEngine::play(const std::string& file, bool loop, float volume) {
    if (file.empty())
        return kInvalidAudioId;
    // The count can exceed the limit after it was lowered: with 5 playing and a limit of 3, plays
    // are refused until 2 are left.
    if (instanceCount() >= m_max) {
        logError("audio: " + std::to_string(m_max) + " sounds already playing, refused " + file);
        return kInvalidAudioId;
    }
    // Ids stay non-negative and are not reused while an old one may still be held.
    do {
        // Wraps to 0 before the int would overflow; the loop then skips ids still in the map.
        m_nextId = m_nextId == std::numeric_limits<int>::max() ? 0 : m_nextId + 1;
    } while (m_instances.count(m_nextId));
    AudioId id = m_nextId;
    float v = clampVolume(volume);
    // A refused sound leaves no instance, but its id is used up.
    if (!m_backend->play(id, file, loop, v))
        return kInvalidAudioId;
    m_instances[id] = Instance{file, loop, v, false, nullptr};
    return id;
}

void AudioEngine::setFinishCallback(AudioId id, FinishCallback callback) {
    auto it = m_instances.find(id);
    if (it != m_instances.end())
        it->second.onFinish = std::move(callback);
}

void AudioEngine::stop(AudioId id) {
    auto it = m_instances.find(id);
    if (it == m_instances.end())
        return;
    // Erased before the backend is told, so a backend that reports the end from inside its stop
    // finds no instance and no finish callback runs.
    m_instances.erase(it);
    m_backend->stop(id);
}

void AudioEngine::stopAll() {
    // The loop walks a local map, so the engine already counts no sounds while the backend stops
    // them.
    auto instances = std::move(m_instances);
    m_instances.clear();
    for (const auto& [id, inst] : instances)
        m_backend->stop(id);
}

void AudioEngine::pause(AudioId id) {
    auto it = m_instances.find(id);
    if (it == m_instances.end() || it->second.paused)
        return;
    it->second.paused = true;
    m_backend->pause(id);
}

void AudioEngine::pauseAll() {
    // pause() changes only a flag in the entry, never the map's shape, so calling it during the
    // walk is fine.
    for (const auto& [id, inst] : m_instances)
        if (!inst.paused)
            pause(id);
}

void AudioEngine::resume(AudioId id) {
    auto it = m_instances.find(id);
    if (it == m_instances.end() || !it->second.paused)
        return;
    it->second.paused = false;
    m_backend->resume(id);
}

void AudioEngine::resumeAll() {
    for (const auto& [id, inst] : m_instances)
        if (inst.paused)
            resume(id);
}

void AudioEngine::setVolume(AudioId id, float volume) {
    auto it = m_instances.find(id);
    if (it == m_instances.end())
        return;
    it->second.volume = clampVolume(volume);
    m_backend->setVolume(id, it->second.volume);
}

float AudioEngine::getVolume(AudioId id) const {
    auto it = m_instances.find(id);
    return it == m_instances.end() ? 0.0f : it->second.volume;
}

AudioState AudioEngine::getState(AudioId id) const {
    auto it = m_instances.find(id);
    if (it == m_instances.end())
        return AudioState::None;
    return it->second.paused ? AudioState::Paused : AudioState::Playing;
}

// The pointer leads into the instance and dangles once that sound stops or finishes; copy the name
// to keep it longer.
const std::string* AudioEngine::fileOf(AudioId id) const {
    auto it = m_instances.find(id);
    return it == m_instances.end() ? nullptr : &it->second.file;
}

void AudioEngine::preload(const std::string& file) {
    if (!file.empty())
        m_backend->preload(file);
}

void AudioEngine::uncache(const std::string& file) {
    // Ids are gathered first, because stop() erases from the map being walked.
    std::vector<AudioId> ids;
    for (const auto& [id, inst] : m_instances)
        if (inst.file == file)
            ids.push_back(id);
    for (AudioId id : ids)
        stop(id);
    m_backend->uncache(file);
}

void AudioEngine::uncacheAll() {
    stopAll();
    m_backend->uncacheAll();
}

void AudioEngine::notifyFinished(AudioId id) {
    auto it = m_instances.find(id);
    if (it == m_instances.end())
        return;
    // Moved out and erased before the callback runs: the callback sees the sound as None, can use
    // its freed slot for a new play, and stays alive in the local until it returns.
    Instance inst = std::move(it->second);
    m_instances.erase(it);
    if (inst.onFinish)
        guarded("audio finish", [&] { inst.onFinish(id, inst.file); });
}

void AudioEngine::update() {
    // Taken first: a finish handler that starts another sound changes the backend's list.
    for (AudioId id : m_backend->takeFinished())
        notifyFinished(id);
}

} // namespace host

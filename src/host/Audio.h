// Audio engine: looping music and one-shot effects by file name, each playing sound an instance
// with its own id and volume.
//
// At most getMaxAudioInstance() sounds (never more than 32) exist at once, paused ones included.
// At the limit a new play is refused: it returns kInvalidAudioId and logs a line, and what
// already plays is left alone, so the music is never cut off for a click.
//
// The engine keeps the bookkeeping and hands the sound work to a backend: headless (records what
// was asked, for tests) by default; the client starts on the silent one (no sound device) and the
// desktop front end installs a real one when a device opens.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace host {

using AudioId = int;
constexpr AudioId kInvalidAudioId = -1;

enum class AudioState { None, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a sound; false when the file cannot be played.
    virtual bool play(AudioId id, const std::string& file, bool loop, float volume) = 0;
    virtual void stop(AudioId id) = 0;
    virtual void pause(AudioId id) = 0;
    virtual void resume(AudioId id) = 0;
    virtual void setVolume(AudioId id, float volume) = 0;
    virtual void preload(const std::string& file) = 0;
    virtual void uncache(const std::string& file) = 0;
    virtual void uncacheAll() = 0;
    // The sounds that ended by themselves since the last call, in order; update() asks.
    virtual std::vector<AudioId> takeFinished() { return {}; }
};

// Plays nothing and remembers every call in order.
class HeadlessAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op; // "play", "stop", "pause", "resume", "volume", "preload", "uncache", "uncacheAll"
        AudioId id = kInvalidAudioId;
        std::string file;
        bool loop = false;
        float volume = 0;
    };
    std::vector<Call> calls;
    std::set<std::string> preloaded;
    // Files that play() refuses, as a missing or broken file would be.
    std::set<std::string> unplayable;

    bool play(AudioId id, const std::string& file, bool loop, float volume) override;
    void stop(AudioId id) override { calls.push_back({"stop", id, {}, false, 0}); }
    void pause(AudioId id) override { calls.push_back({"pause", id, {}, false, 0}); }
    void resume(AudioId id) override { calls.push_back({"resume", id, {}, false, 0}); }
    void setVolume(AudioId id, float volume) override { calls.push_back({"volume", id, {}, false, volume}); }
    void preload(const std::string& file) override;
    void uncache(const std::string& file) override;
    void uncacheAll() override;
};

// No sound device: plays nothing. A file that is not found is refused, as a device's backend
// refuses it; a found one-shot sound ends at the next update (there is no length to wait for),
// unless it is paused; a looping one plays until it is stopped. So sounds never pile up as
// playing and later ones are not refused for want of a slot.
class SilentAudioBackend : public AudioBackend {
public:
    bool play(AudioId id, const std::string& file, bool loop, float volume) override;
    void stop(AudioId id) override { m_playing.erase(id); }
    void pause(AudioId id) override;
    void resume(AudioId id) override;
    void setVolume(AudioId, float) override {}
    void preload(const std::string&) override {}
    void uncache(const std::string&) override {}
    void uncacheAll() override {}
    std::vector<AudioId> takeFinished() override;

private:
    struct Sound {
        bool loop = false;
        bool paused = false;
    };
    std::map<AudioId, Sound> m_playing;
};

class AudioEngine {
public:
    static constexpr int kMaxInstances = 32;
    using FinishCallback = std::function<void(AudioId, const std::string& file)>;

    static AudioEngine& getInstance();
    // Drops every instance (without backend calls), installs a fresh headless backend, limit 32.
    void reset();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }
    // The installed backend when it is the headless one, else nullptr.
    HeadlessAudioBackend* headless() { return dynamic_cast<HeadlessAudioBackend*>(m_backend.get()); }

    // Clamped to 1..32. Lowering it stops nothing; new plays wait until the count is below it.
    void setMaxAudioInstance(int n);
    int getMaxAudioInstance() const { return m_max; }

    // Volumes are clamped to 0..1. Each returns kInvalidAudioId when refused.
    AudioId playMusic(const std::string& file, float volume = 1) { return play(file, true, volume); }
    AudioId playEffect(const std::string& file, float volume = 1) { return play(file, false, volume); }
    AudioId play(const std::string& file, bool loop, float volume);

    // Called once when the sound ends by itself (never for stop()).
    void setFinishCallback(AudioId id, FinishCallback callback);
    void stop(AudioId id);
    void stopAll();
    void pause(AudioId id);
    void pauseAll();
    void resume(AudioId id);
    void resumeAll();
    void setVolume(AudioId id, float volume);
    float getVolume(AudioId id) const;
    AudioState getState(AudioId id) const;
    const std::string* fileOf(AudioId id) const;
    int instanceCount() const { return static_cast<int>(m_instances.size()); }

    void preload(const std::string& file);
    // Stops the file's instances and forgets its data.
    void uncache(const std::string& file);
    // Stops everything and forgets all data.
    void uncacheAll();

    // Backends report a sound that ended by itself here, on the main thread.
    void notifyFinished(AudioId id);
    // Once a frame: reports the sounds the backend says have ended (takeFinished).
    void update();

private:
    AudioEngine();
    struct Instance {
        std::string file;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        FinishCallback onFinish;
    };
    std::unique_ptr<AudioBackend> m_backend;
    std::map<AudioId, Instance> m_instances;
    int m_max = kMaxInstances;
    AudioId m_nextId = 0;
};

} // namespace host

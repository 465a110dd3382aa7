/*
 * Exercises the audio engine's instance limit, state tracking and finish callbacks without a sound
 * device. The first tests use a recording backend and report ends by hand through
 * notifyFinished(). The later ones install a silent backend over real temporary files, where
 * update() reports the ends. The engine is a singleton, so each test starts and finishes with a
 * reset, and log lines are captured so that refusals and caught exceptions can be checked.
 */
#include "host/Audio.h"
#include "host/FileUtils.h"
#include "host/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace audio_test {

using host::AudioEngine;
using host::AudioState;
using host::kInvalidAudioId;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio.reset();
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture is destroyed.
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override {
        host::setLogSink(oldSink);
        audio.reset();
    }
    AudioEngine& audio = AudioEngine::getInstance();
    std::vector<std::string> logs;
    host::LogSink oldSink;
};

TEST_F(AudioTest, AtMost32AtOnceAndTheNewOneIsRefused) {
    // A request above the hard ceiling is clamped: 100 becomes 32.
    audio.setMaxAudioInstance(100);
    EXPECT_EQ(audio.getMaxAudioInstance(), 32);
    host::AudioId music = audio.playMusic("sound/login.mp3", 0.5f);
    ASSERT_NE(music, kInvalidAudioId);
    std::vector<host::AudioId> ids;
    // One music plus 31 effects fills the 32 slots exactly, so the next play is the first to be
    // refused.
    for (int i = 0; i < 31; ++i)
        ids.push_back(audio.playEffect("sound/click.mp3"));
    for (auto id : ids)
        EXPECT_NE(id, kInvalidAudioId);
    EXPECT_EQ(audio.instanceCount(), 32);
    // Paused sounds still count.
    audio.pause(ids[0]);
    EXPECT_EQ(audio.playEffect("sound/hurt.mp3"), kInvalidAudioId);
    // The refusal is the only thing logged so far; neither clamping the limit nor filling the
    // slots writes a line.
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(audio.getState(music), AudioState::Playing); // the music keeps its slot
    // A finished effect frees its slot.
    audio.notifyFinished(ids[5]);
    // Finishing ids[5] brings the count from 32 to 31, which leaves room for just this one.
    host::AudioId again = audio.playEffect("sound/hurt.mp3");
    EXPECT_NE(again, kInvalidAudioId);
    // Ids are unique among the living instances.
    std::set<host::AudioId> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    EXPECT_EQ(unique.count(music), 0u);
    // A lower limit stops nothing but holds new plays back.
    audio.setMaxAudioInstance(4);
    EXPECT_EQ(audio.instanceCount(), 32);
    EXPECT_EQ(audio.playEffect("sound/gold.mp3"), kInvalidAudioId);
    audio.stopAll();
    EXPECT_EQ(audio.instanceCount(), 0);
    // With the limit at 4 and nothing playing, four plays fit and the fifth is refused.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(audio.playEffect("sound/gold.mp3"), kInvalidAudioId);
    EXPECT_EQ(audio.playEffect("sound/gold.mp3"), kInvalidAudioId);
}

TEST_F(AudioTest, RecordsWhatWasAskedAndTracksState) {
    auto* rec = audio.headless();
    ASSERT_NE(rec, nullptr);
    audio.preload("sound/click.mp3");
    EXPECT_TRUE(rec->preloaded.count("sound/click.mp3"));
    host::AudioId m = audio.playMusic("sound/tucheng.mp3", 2.0f); // clamped
    ASSERT_NE(m, kInvalidAudioId);
    EXPECT_FLOAT_EQ(audio.getVolume(m), 1.0f);
    ASSERT_FALSE(rec->calls.empty());
    EXPECT_EQ(rec->calls.back().op, "play");
    // playMusic() asks the backend to loop and playEffect() does not; the calls differ in this
    // flag, not only in name.
    EXPECT_TRUE(rec->calls.back().loop);
    host::AudioId e = audio.playEffect("sound/click.mp3", 0.5f);
    EXPECT_FALSE(rec->calls.back().loop);
    EXPECT_FLOAT_EQ(rec->calls.back().volume, 0.5f);
    audio.pauseAll();
    EXPECT_EQ(audio.getState(m), AudioState::Paused);
    EXPECT_EQ(audio.getState(e), AudioState::Paused);
    audio.resume(e);
    EXPECT_EQ(audio.getState(e), AudioState::Playing);
    audio.stop(m);
    EXPECT_EQ(audio.getState(m), AudioState::None);
    EXPECT_EQ(rec->calls.back().op, "stop");
    audio.stop(m); // unknown ids are ignored
    EXPECT_EQ(rec->calls.back().op, "stop");
    EXPECT_EQ(audio.playEffect(""), kInvalidAudioId);
    rec->unplayable.insert("sound/missing.mp3");
    EXPECT_EQ(audio.playEffect("sound/missing.mp3"), kInvalidAudioId);
    // Only e is left: m was stopped, and neither the empty name nor the unplayable file took a
    // slot.
    EXPECT_EQ(audio.instanceCount(), 1);
    // Dropping a file from the cache also ends the instances still playing it, so e becomes
    // unknown.
    audio.uncache("sound/click.mp3");
    EXPECT_EQ(audio.getState(e), AudioState::None);
    EXPECT_FALSE(rec->preloaded.count("sound/click.mp3"));
}

TEST_F(AudioTest, FinishCallbackRunsOnceGuardedAndNotOnStop) {
    int finished = 0;
    std::string name;
    host::AudioId a = audio.playEffect("sound/lvup.mp3");
    audio.setFinishCallback(a, [&](host::AudioId id, const std::string& f) {
        EXPECT_EQ(id, a);
        name = f;
        ++finished;
        // The exception must stay inside the engine. It is caught and logged, and the instance is
        // still removed, as the count of 0 below shows.
        throw std::runtime_error("handler bug");
    });
    host::AudioId b = audio.playEffect("sound/lvup.mp3");
    audio.setFinishCallback(b, [&](host::AudioId, const std::string&) { ++finished; });
    audio.stop(b);
    audio.notifyFinished(a);
    // The first report already removed a, so its callback cannot run again. The report for b finds
    // nothing either, because stop() dropped the instance together with its callback.
    audio.notifyFinished(a);
    audio.notifyFinished(b);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(name, "sound/lvup.mp3");
    EXPECT_EQ(audio.instanceCount(), 0);
    bool logged = false;
    for (const auto& l : logs)
        logged |= l.find("handler bug") != std::string::npos;
    EXPECT_TRUE(logged);
}

// No sound device: the silent backend over real files in a search path.
class SilentAudioTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        files.reset();
        files.setPopupNotify(false);
        files.setSearchPaths({dir.path()});
        std::filesystem::create_directories(dir / "sound");
        for (const char* name : {"sound/click.mp3", "sound/login.mp3"})
            std::ofstream(dir / name) << "data";
        // The base SetUp has already reset the engine, so the silent backend goes into a fresh
        // one. It needs the files to exist but not to hold real audio, as the four bytes written
        // above are enough.
        audio.setBackend(std::make_unique<host::SilentAudioBackend>());
    }
    void TearDown() override {
        // The engine is reset first, while the search path and the temporary directory are still
        // there.
        AudioTest::TearDown();
        files.reset();
    }
    // Plays and counts the ends reported for it.
    host::AudioId playCounted(const std::string& file, bool loop = false) {
        host::AudioId id = audio.play(file, loop, 1);
        // The callback can be attached after play() returns only because an end is never reported
        // from inside play(). A refused play has no instance to attach to.
        if (id != kInvalidAudioId)
            audio.setFinishCallback(id, [this](host::AudioId done, const std::string&) { ended.push_back(done); });
        return id;
    }
    testsupport::TempDir dir;
    host::FileUtils& files = host::FileUtils::getInstance();
    std::vector<host::AudioId> ended;
};

TEST_F(SilentAudioTest, AOneShotEndsAtTheNextUpdateAndALoopPlaysOn) {
    host::AudioId music = playCounted("sound/login.mp3", true);
    host::AudioId click = playCounted("sound/click.mp3");
    ASSERT_NE(music, kInvalidAudioId);
    ASSERT_NE(click, kInvalidAudioId);
    EXPECT_EQ(audio.getState(click), AudioState::Playing) << "the end is reported later, never inside play()";
    audio.update();
    // One update ends the effect but not the loop, which goes on until it is stopped.
    EXPECT_EQ(ended, std::vector<host::AudioId>{click});
    EXPECT_EQ(audio.getState(click), AudioState::None);
    EXPECT_EQ(audio.getState(music), AudioState::Playing);
    audio.update();
    EXPECT_EQ(ended.size(), 1u) << "reported once";
    EXPECT_EQ(audio.getState(music), AudioState::Playing);
    audio.stop(music);
    audio.update();
    EXPECT_EQ(ended.size(), 1u) << "a stop is no end";
}

TEST_F(SilentAudioTest, MissingFilesArePausedAndStoppedSoundsAreHeldOrDropped) {
    EXPECT_EQ(playCounted("sound/none.mp3"), kInvalidAudioId) << "refused, as a device refuses it";
    EXPECT_EQ(audio.instanceCount(), 0);
    host::AudioId paused = playCounted("sound/click.mp3");
    host::AudioId stopped = playCounted("sound/click.mp3");
    audio.pause(paused);
    audio.stop(stopped);
    // Neither sound may end here: the paused one is held until it is resumed, and the stopped one
    // is gone for good.
    audio.update();
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(audio.getState(paused), AudioState::Paused);
    audio.resume(paused);
    audio.update();
    EXPECT_EQ(ended, std::vector<host::AudioId>{paused});
    // Swapping the backend stops what plays: nothing is reported afterwards.
    playCounted("sound/click.mp3");
    // The sound just started is dropped with the old backend, so the list keeps the single end
    // recorded before the swap.
    audio.setBackend(std::make_unique<host::SilentAudioBackend>());
    audio.update();
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(audio.instanceCount(), 0);
}

TEST_F(SilentAudioTest, ASoundStartedByAnEndEndsOneUpdateLaterAndTheLimitIsNeverReached) {
    // A queue that starts its next sound when one ends, as the voice clips do: each update moves
    // it by one, and far more sounds than the limit pass through.
    int left = 3 * AudioEngine::kMaxInstances;
    // A std::function lets the lambda call itself by name. The finish callbacks hold it by
    // reference, which works because all updates run before this test body returns.
    std::function<void()> next = [&] {
        if (left-- <= 0)
            return;
        host::AudioId id = audio.playEffect("sound/click.mp3");
        ASSERT_NE(id, kInvalidAudioId);
        audio.setFinishCallback(id, [&](host::AudioId done, const std::string&) {
            ended.push_back(done);
            next();
        });
    };
    // This starts the first sound; each later one is started by the callback of the one before it.
    next();
    for (int frame = 0; frame < 3 * AudioEngine::kMaxInstances; ++frame) {
        audio.update();
        EXPECT_EQ(ended.size(), size_t(frame + 1));
        // The finished instance must release its slot for its successor, and that successor must
        // not end within the same update. Otherwise the count would climb, or several ends would
        // be reported in one frame.
        EXPECT_LE(audio.instanceCount(), 1);
    }
    // The last end calls next() with left at 0, so nothing new is started and the engine is empty.
    EXPECT_EQ(audio.instanceCount(), 0);
    for (const auto& l : logs)
        EXPECT_EQ(l.find("refused"), std::string::npos) << l;
}

} // namespace audio_test

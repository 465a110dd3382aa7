#include "host/Audio.h"
#include "host/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

using host::AudioEngine;
using host::AudioState;
using host::kInvalidAudioId;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio.reset();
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
    audio.setMaxAudioInstance(100);
    EXPECT_EQ(audio.getMaxAudioInstance(), 32);
    host::AudioId music = audio.playMusic("sound/login.mp3", 0.5f);
    ASSERT_NE(music, kInvalidAudioId);
    std::vector<host::AudioId> ids;
    for (int i = 0; i < 31; ++i)
        ids.push_back(audio.playEffect("sound/click.mp3"));
    for (auto id : ids)
        EXPECT_NE(id, kInvalidAudioId);
    EXPECT_EQ(audio.instanceCount(), 32);
    // Paused sounds still count.
    audio.pause(ids[0]);
    EXPECT_EQ(audio.playEffect("sound/hurt.mp3"), kInvalidAudioId);
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(audio.getState(music), AudioState::Playing); // the music keeps its slot
    // A finished effect frees its slot.
    audio.notifyFinished(ids[5]);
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
    EXPECT_EQ(audio.instanceCount(), 1);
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
        throw std::runtime_error("handler bug");
    });
    host::AudioId b = audio.playEffect("sound/lvup.mp3");
    audio.setFinishCallback(b, [&](host::AudioId, const std::string&) { ++finished; });
    audio.stop(b);
    audio.notifyFinished(a);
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

} // namespace

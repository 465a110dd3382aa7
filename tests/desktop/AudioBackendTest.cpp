// Sound through SDL2_mixer on SDL's dummy audio driver: plays, refusals and stops through the
// host's audio engine.
#include "desktop/SdlAudioBackend.h"
#include "host/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace audio_backend_test {

// A short mono 16-bit PCM WAV file of silence.
void writeWav(const std::string& path, int samples) {
    std::ofstream out(path, std::ios::binary);
    // Writes the value in the machine's own byte order. WAV fields are little-endian, so the file
    // is valid on little-endian machines.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = static_cast<uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 36 of the 44 header bytes plus the
    // samples, so 22050 samples give 36 + 44100 = 44136.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    // The 16-byte format block: PCM, one channel, 22050 samples a second, 22050 * 2 = 44100 bytes
    // a second, 2 bytes per sample frame, 16 bits.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    for (int i = 0; i < samples; ++i)
        u16(0);
}

struct AudioBackend : ::testing::Test {
    // The driver has to be chosen before a backend opens, because SDL reads the variable when it
    // starts audio.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        host::FileUtils::getInstance().setSearchPaths({dir.path()});
        host::AudioEngine::getInstance().reset();
    }
    void TearDown() override {
        host::AudioEngine::getInstance().reset(); // the backend closes with the engine's old one
        host::FileUtils::getInstance().reset();
    }
    testsupport::TempDir dir;
};

TEST_F(AudioBackend, PlaysKnownFilesRefusesMissingOrBrokenOnesAndStops) {
    // One second of sound at 22050 Hz, long enough to be still playing when the states are
    // checked.
    writeWav(dir / "click.wav", 22050);
    std::ofstream(dir / "broken.wav") << "not a sound";
    auto backend = desktop::SdlAudioBackend::open();
    ASSERT_TRUE(backend);
    EXPECT_FALSE(desktop::SdlAudioBackend::open()) << "one mixer per process";
    // setBackend takes the ownership, so this plain pointer is good only while the engine keeps
    // the backend.
    auto* b = backend.get();
    auto& engine = host::AudioEngine::getInstance();
    engine.setBackend(std::move(backend));

    host::AudioId music = engine.playMusic("click.wav", 0.5f);
    ASSERT_NE(music, host::kInvalidAudioId);
    EXPECT_EQ(engine.getState(music), host::AudioState::Playing);
    EXPECT_EQ(engine.playEffect("missing.wav"), host::kInvalidAudioId);
    EXPECT_EQ(engine.playEffect("broken.wav"), host::kInvalidAudioId);
    host::AudioId effect = engine.playEffect("click.wav");
    ASSERT_NE(effect, host::kInvalidAudioId);
    int finished = 0;
    engine.setFinishCallback(effect, [&](host::AudioId, const std::string&) { ++finished; });
    engine.pause(music);
    engine.resume(music);
    engine.stop(effect);
    b->pollFinished(); // a stop is not an end by itself
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(engine.getState(effect), host::AudioState::None);
    // The music is still active here; after this and one more poll no instance may be left.
    engine.uncacheAll();
    b->pollFinished();
    EXPECT_EQ(engine.instanceCount(), 0);
}

} // namespace audio_backend_test

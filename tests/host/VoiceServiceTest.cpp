/*
 * Tests drive the one shared voice service through two backends: a headless one that records each
 * request, and one that fetches clips from a loopback HTTP peer and plays them through the audio
 * engine. Results come back through report callbacks, which the fixture collects in vectors for
 * comparison. The service and the audio engine are singletons that outlive a test, so the fixtures
 * reset them on the way in and on the way out. Tests that wait for a network answer poll http
 * until a condition holds and only then check the outcome.
 */
#include "host/VoiceService.h"
#include "host/Audio.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/HttpVoiceBackend.h"
#include "host/Log.h"
#include "support/HttpPeer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace voice_service_test {

using host::HeadlessVoiceBackend;
using host::HttpVoiceBackend;
using host::VoiceService;
using testsupport::HttpPeer;

// gtest builds a new fixture object for each test, so the vectors start empty while the service
// keeps its state from one test to the next.
class VoiceServiceTest : public ::testing::Test {
protected:
    VoiceServiceTest() {
        // The tests on this plain fixture use headless() without setting a backend, so the reset
        // has to leave a present headless one in place, even after a test that removed it.
        voice.reset();
        oldSink = host::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
        voice.setPlayFinishReport([this](const std::string& flag) { finished.push_back(flag); });
    }
    ~VoiceServiceTest() override {
        // The service outlives this object and the report captures this, so it is dropped before
        // the vectors go away.
        voice.setPlayFinishReport(nullptr);
        // The record reports refer to a vector local to a test body, which is already gone here.
        voice.setRecordReports(nullptr, nullptr);
        voice.reset();
        // Restored last, so lines logged during the reset still reach logs while it exists.
        host::setLogSink(oldSink);
    }
    VoiceService& voice = VoiceService::getInstance();
    std::vector<std::string> finished;
    std::vector<std::string> logs;
    host::LogSink oldSink;
};

TEST_F(VoiceServiceTest, TheHeadlessDefaultRecordsCallsAndReportsWhatATestRaises) {
    ASSERT_TRUE(voice.present());
    voice.login("hero", "seed1");
    voice.play("http://v/1", "7");
    HeadlessVoiceBackend* h = voice.headless();
    ASSERT_TRUE(h);
    // One entry per request, in call order; for play, a holds the address and b the flag.
    ASSERT_EQ(h->calls.size(), 2u);
    EXPECT_EQ(h->calls[0].op, "login");
    EXPECT_EQ(h->calls[0].b, "seed1");
    EXPECT_EQ(h->calls[1].a, "http://v/1");
    EXPECT_EQ(h->calls[1].b, "7");
    voice.notifyPlayFinished("7");
    EXPECT_EQ(finished, std::vector<std::string>{"7"});

    std::vector<std::string> records;
    voice.setRecordReports([&](const std::string& path, int64_t ms,
                               const std::string& ex) { records.push_back(path + std::to_string(ms) + ex); },
                           [&](const std::string& url, const std::string& ex) { records.push_back(url + ex); });
    // The receiver joins its three arguments, so "/a1200c|1" shows that path, duration and extra
    // text each arrive in their place.
    voice.notifyRecordStopped("/a", 1200, "c|1");
    voice.notifyUploaded("http://u", "c|1");
    EXPECT_EQ(records, (std::vector<std::string>{"/a1200c|1", "http://uc|1"}));

    // A receiver that throws is caught; the service goes on.
    voice.setPlayFinishReport([](const std::string&) { throw std::runtime_error("boom"); });
    voice.notifyPlayFinished("1");
    voice.play("http://v/2", "2");
    // The login and the first play make two, this play the third; the notify calls add no entry.
    EXPECT_EQ(h->calls.size(), 3u);
}

// Absence comes in two forms: a backend that says it is not present, and no backend at all.
TEST_F(VoiceServiceTest, AnAbsentServiceNeitherLogsInNorPlays) {
    voice.headless()->isPresent = false;
    EXPECT_FALSE(voice.present());
    voice.login("hero", "seed");
    voice.play("http://v/1", "1");
    EXPECT_TRUE(voice.headless()->calls.empty());
    voice.setBackend(nullptr);
    EXPECT_FALSE(voice.present());
    voice.play("http://v/1", "1"); // no backend at all: nothing, no crash
}

// The base constructor runs first, so the service is already reset when the HTTP backend replaces
// the headless one.
class HttpVoiceBackendTest : public VoiceServiceTest {
protected:
    HttpVoiceBackendTest() {
        audio.reset();
        auto b = std::make_unique<HttpVoiceBackend>(http, audio, voice, dir.path());
        // The service takes ownership in the next statement; this raw pointer only observes, and
        // holds until the service drops or replaces the backend.
        backend = b.get();
        voice.setBackend(std::move(b));
    }
    ~HttpVoiceBackendTest() override { audio.reset(); }
    // Polls like the frame loop until done holds, with a real-time bound for loopback I/O.
    template <class P> bool pollUntil(P done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the first poll, so one that already holds returns true
        // without touching the network.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Searches from the newest call backwards and gives null when nothing was played. The result
    // points into the engine's own call log, so read it at once.
    const host::HeadlessAudioBackend::Call* lastPlay() {
        auto* h = audio.headless();
        for (auto it = h->calls.rbegin(); it != h->calls.rend(); ++it)
            if (it->op == "play")
                return &*it;
        return nullptr;
    }

    // Members are destroyed in reverse order, so http goes before the peer it talks to and before
    // the directory.
    testsupport::TempDir dir;
    HttpPeer peer;
    host::Http http;
    host::AudioEngine& audio = host::AudioEngine::getInstance();
    HttpVoiceBackend* backend = nullptr;
};

TEST_F(HttpVoiceBackendTest, AClipIsFetchedOnceKeptUnderItsDigestPlayedAndItsEndReported) {
    peer.route("GET", "/clip/1", HttpPeer::Response{200, "RIFFclipbytes"});
    const std::string url = peer.url("/clip/1");
    voice.login("hero", "seed");
    EXPECT_EQ(backend->roleName(), "hero");
    voice.play(url, "42");
    ASSERT_TRUE(pollUntil([&] { return backend->playing() != host::kInvalidAudioId; }));
    const std::string file = backend->clipPath(url);
    // rfind limited to position 0 is a prefix test: the clip lies under voice/ in the given
    // directory.
    EXPECT_EQ(file.rfind(dir.path() + "voice/", 0), 0u);
    EXPECT_EQ(file.size(), (dir.path() + "voice/").size() + 64 + 5); // hex SHA-256 + ".clip"
    EXPECT_EQ(host::FileUtils::getInstance().getContents(file).value_or(""), "RIFFclipbytes");
    ASSERT_TRUE(lastPlay());
    EXPECT_EQ(lastPlay()->file, file);
    EXPECT_TRUE(finished.empty());
    // The end of the sound is raised by hand; the backend has to match the audio id to the flag
    // "42" it was given with the address.
    audio.notifyFinished(backend->playing());
    EXPECT_EQ(finished, std::vector<std::string>{"42"});
    EXPECT_EQ(backend->playing(), host::kInvalidAudioId);

    // The second play of the same address reads the kept file.
    voice.play(url, "43");
    // There is no polling before this check, so a kept clip must start inside play itself.
    EXPECT_NE(backend->playing(), host::kInvalidAudioId);
    EXPECT_EQ(peer.requestCount(), 1u);
}

TEST_F(HttpVoiceBackendTest, EveryFailureReportsTheEndSoAQueueMovesOn) {
    peer.route("GET", "/missing", HttpPeer::Response{404, "no"});
    // One byte over the limit, the smallest body that has to be refused.
    peer.route("GET", "/huge", HttpPeer::Response{200, std::string(HttpVoiceBackend::kMaxClipBytes + 1, 'x')});
    // Not web addresses: nothing is fetched or read, the end comes at once.
    for (const char* bad : {"", "/sdcard/voice.amr", "file:///etc/passwd", "ftp://h/x", "http://"}) {
        finished.clear();
        voice.play(bad, "9");
        EXPECT_EQ(finished, std::vector<std::string>{"9"}) << bad;
    }
    EXPECT_EQ(peer.requestCount(), 0u);
    for (const char* path : {"/missing", "/huge"}) {
        finished.clear();
        voice.play(peer.url(path), "5");
        ASSERT_TRUE(pollUntil([&] { return !finished.empty(); })) << path;
        EXPECT_EQ(finished, std::vector<std::string>{"5"});
        // A file left behind would pass for a kept clip the next time the same address is played.
        EXPECT_FALSE(std::filesystem::exists(backend->clipPath(peer.url(path)))) << path;
    }
    EXPECT_FALSE(lastPlay());
    // A clip the audio engine refuses ends at once too.
    peer.route("GET", "/broken", HttpPeer::Response{200, "bytes"});
    // The path depends on the address alone, so the clip can be marked unplayable before it is
    // fetched.
    audio.headless()->unplayable.insert(backend->clipPath(peer.url("/broken")));
    finished.clear();
    voice.play(peer.url("/broken"), "6");
    ASSERT_TRUE(pollUntil([&] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<std::string>{"6"});
}

TEST_F(HttpVoiceBackendTest, ANewClipReplacesThePlayingOneAndALateAnswerStartsNothing) {
    peer.route("GET", "/a", HttpPeer::Response{200, "aaaa"});
    // The delay keeps this answer on its way until the third play has started.
    peer.route("GET", "/slow", HttpPeer::Response{200, "ssss", {}, std::chrono::milliseconds(200)});
    voice.play(peer.url("/a"), "1");
    ASSERT_TRUE(pollUntil([&] { return backend->playing() != host::kInvalidAudioId; }));
    const host::AudioId first = backend->playing();
    voice.play(peer.url("/slow"), "2");
    EXPECT_EQ(audio.getState(first), host::AudioState::None); // stopped, without an end report
    voice.play(peer.url("/a"), "3");                          // kept: plays at once
    const host::AudioId third = backend->playing();
    EXPECT_NE(third, host::kInvalidAudioId);
    // Once nothing is pending the slow answer has been dealt with, so the checks below can show
    // that it changed nothing.
    ASSERT_TRUE(pollUntil([&] { return http.pendingCount() == 0; }));
    EXPECT_EQ(backend->playing(), third);
    // Clips 1 and 2 were replaced, which reports no end, and clip 3 is still playing.
    EXPECT_TRUE(finished.empty());
}

} // namespace voice_service_test

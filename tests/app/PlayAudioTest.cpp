/*
 * Checks music and effect playback through recorded engine calls, then the resource lists against
 * folders made for each test. PlayAudio keeps the engine's ids in a cache, the music under "music"
 * and an effect under its file name, so the tests compare that cache with the instances the engine
 * really has. Engine, cache, configuration and switches are shared state and are put back around
 * each test. The list tests ask which listed files the search paths cannot find, including after a
 * download into the writable folder.
 */
#include "BridgeTestUtil.h"

#include "app/Const.h"
#include "app/FileList.h"
#include "app/PlayAudio.h"
#include "config.h"
#include "core/Downloader.h"
#include "host/HttpVoiceBackend.h"
#include "host/Log.h"
#include "host/VoiceService.h"
#include "support/FakeTransport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace play_audio_test {

class PlayAudioTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        // With a switch off, its kind of sound is not started at all, so both begin switched on.
        // Loading the configuration sets the music switch again, and tests that load it must raise
        // it afterwards.
        G_SwitchMusic = 1;
        G_SwitchEffect = 1;
    }
    void TearDown() override {
        // The voice backend holds the engine and the Http instance, which the base tears down.
        host::VoiceService::getInstance().setPlayFinishReport(nullptr);
        host::VoiceService::getInstance().reset();
        host::AudioEngine::getInstance().reset();
        BridgeTest::TearDown();
    }
    host::AudioEngine& engine() { return host::AudioEngine::getInstance(); }
    // The plays in the order the engine received them, without the other recorded operations. It
    // needs the headless backend to be in place.
    std::vector<host::HeadlessAudioBackend::Call> plays() {
        std::vector<host::HeadlessAudioBackend::Call> out;
        for (const auto& c : engine().headless()->calls)
            if (c.op == "play")
                out.push_back(c);
        return out;
    }
};

TEST_F(PlayAudioTest, MapMusicForTheTownRestartsAndOtherMapsStopIt) {
    PlayAudio::mapMusic("10001");
    auto p = plays();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].file, "sound/tucheng.mp3");
    EXPECT_TRUE(p[0].loop);
    EXPECT_FLOAT_EQ(p[0].volume, 0.5f) << "absent volume counts as 50";
    EXPECT_EQ(PlayAudio::musicName, "sound/tucheng.mp3");
    const host::AudioId first = PlayAudio::cache.at("music");

    PlayAudio::mapMusic("10001"); // entered again: from the beginning
    EXPECT_EQ(plays().size(), 2u);
    // The old instance is ended and a new one started, so the count stays at one although there
    // were two plays.
    EXPECT_EQ(engine().getState(first), host::AudioState::None);
    EXPECT_EQ(engine().instanceCount(), 1);

    PlayAudio::mapMusic("10002");
    EXPECT_EQ(engine().instanceCount(), 0);
    EXPECT_EQ(PlayAudio::musicName, "");
    // Leaving the town clears the cache entry as well as the name, so no dead id is left under
    // "music".
    EXPECT_FALSE(PlayAudio::cache.count("music"));
}

TEST_F(PlayAudioTest, SwitchesAndVolumes) {
    UserConfig::loadConfig();
    EXPECT_EQ(G_SwitchMusic, 0) << "mirrored from SwitchMusic; the login scene sets it from the volume";
    G_SwitchMusic = 1;
    G_SwitchEffect = 1;
    PlayAudio::music("sound/login.mp3");
    // Switching off does not stop what already plays; it only makes later calls return without
    // effect.
    G_SwitchMusic = 0;
    PlayAudio::music("sound/role.mp3");
    EXPECT_EQ(PlayAudio::musicName, "sound/login.mp3") << "forbidden music changes nothing";
    EXPECT_EQ(engine().instanceCount(), 1);

    // Volumes are stored as 0 to 100 and handed to the engine as a fraction: 80 becomes 0.8. A
    // value of 400 is held to 1.0.
    UserConfig::setConf("establishGameZoom", 80);
    PlayAudio::play("sound/click.mp3");
    G_SwitchEffect = 0;
    PlayAudio::play("sound/click.mp3");
    UserConfig::setConf("establishBackgroundZoom", 400); // out of range from a damaged store
    G_SwitchMusic = 1;
    PlayAudio::music("sound/role.mp3");
    auto p = plays();
    // Five calls give three plays: the login music, one click and the role music. The two made
    // while their switch was off never reach the engine.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[1].volume, 0.8f);
    EXPECT_FALSE(p[1].loop);
    EXPECT_FLOAT_EQ(p[2].volume, 1.0f);
}

TEST_F(PlayAudioTest, OverlappingEffectsAndStopAll) {
    PlayAudio::music("sound/login.mp3");
    PlayAudio::play("sound/hurt.mp3");
    const host::AudioId a = PlayAudio::cache.at("sound/hurt.mp3");
    PlayAudio::play("sound/hurt.mp3");
    // The cache has one entry per file, so the second play replaces the first id although both
    // instances sound.
    const host::AudioId b = PlayAudio::cache.at("sound/hurt.mp3");
    ASSERT_NE(a, b);
    // The end of a sound removes the entry by file name without comparing ids. It thereby drops
    // the entry of the second instance, which a stop by name can no longer reach.
    engine().notifyFinished(a); // the first ends and takes the entry with it
    EXPECT_FALSE(PlayAudio::cache.count("sound/hurt.mp3"));
    PlayAudio::stop(std::string("sound/hurt.mp3"));
    EXPECT_EQ(engine().getState(b), host::AudioState::Playing) << "the second plays to its end";

    PlayAudio::pause(std::string("music"));
    EXPECT_EQ(engine().getState(PlayAudio::cache.at("music")), host::AudioState::Paused);
    PlayAudio::resume();
    PlayAudio::stop();
    EXPECT_EQ(engine().instanceCount(), 0);
    // After a bare stop the cached ids no longer belong to living instances; clear is what empties
    // the cache.
    EXPECT_TRUE(PlayAudio::cache.count("music")) << "a bare stop keeps the entries";
    PlayAudio::clear();
    EXPECT_TRUE(PlayAudio::cache.empty());
}

// No sound device, as the client starts: 200 effects in a row, one a frame, each plays and ends
// with the town music looping under them, and 200 voice clips the same, none refused.
TEST_F(PlayAudioTest, WithoutASoundDeviceTwoHundredSoundsAndClipsAllPlayAndEnd) {
    auto& files = host::FileUtils::getInstance();
    files.setPopupNotify(false);
    // The folder holds the town music and more effects than the loop uses, so every name resolves
    // to a real file.
    files.setSearchPaths({dir / "res/"});
    std::filesystem::create_directories(dir / "res/sound");
    for (const char* name : {"tucheng", "e0", "e1", "e2", "e3", "e4", "e5", "e6"})
        std::ofstream(dir / ("res/sound/" + std::string(name) + ".mp3")) << "mp3";
    std::vector<std::string> logs;
    host::LogSink oldSink = host::setLogSink([&](std::string_view l) { logs.emplace_back(l); });
    startSilentAudio();
    auto& director = host::Director::getInstance();

    PlayAudio::mapMusic("10001");
    ASSERT_EQ(PlayAudio::cache.count("music"), 1u);
    int played = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "sound/e" + std::to_string(i % 7) + ".mp3";
        PlayAudio::play(name);
        // The entry exists right after the call only if the sound was started, so a total of 200
        // means that none was turned away.
        played += static_cast<int>(PlayAudio::cache.count(name));
        director.stepFrames(1);
        // One frame has to be enough for the sound to end and its entry to go. Otherwise instances
        // would pile up towards the engine's limit.
        ASSERT_EQ(PlayAudio::cache.count(name), 0u) << "sound " << i << " reported its end";
    }
    EXPECT_EQ(played, 200);
    EXPECT_EQ(engine().instanceCount(), 1) << "only the music plays on";
    EXPECT_EQ(PlayAudio::cache.count("music"), 1u);

    // Clips already fetched are played from the writable folder's "voice/".
    auto& voice = host::VoiceService::getInstance();
    ASSERT_TRUE(voice.present());
    std::vector<std::string> finished;
    voice.setPlayFinishReport([&](const std::string& flag) { finished.push_back(flag); });
    // This second backend only works out file names. Having the same writable path, it names a
    // clip's file just as the one in use does.
    host::HttpVoiceBackend naming(host::Http::getInstance(), engine(), voice, files.getWritablePath());
    std::filesystem::create_directories(dir / "voice");
    for (int i = 0; i < 200; ++i) {
        const std::string url = "http://127.0.0.1:9/clip" + std::to_string(i % 4);
        // The clip is written before it is played, so it counts as fetched and nothing goes over
        // the network.
        std::ofstream(naming.clipPath(url)) << "clip";
        voice.play(url, std::to_string(i));
        director.stepFrames(1);
        // Exactly one end report per clip, within the frame; the flag passed to play comes back in
        // it.
        ASSERT_EQ(finished.size(), size_t(i + 1)) << "clip " << i << " reported its end";
        EXPECT_EQ(finished.back(), std::to_string(i));
    }
    EXPECT_EQ(engine().instanceCount(), 1);
    // The sink goes back before the lines are searched, so failure output cannot add to the list
    // being read.
    host::setLogSink(std::move(oldSink));
    for (const auto& l : logs) {
        EXPECT_EQ(l.find("refused"), std::string::npos) << l;
        EXPECT_EQ(l.find("not played"), std::string::npos) << l;
    }
}

TEST_F(PlayAudioTest, PreloadSetsTheLimitAndLoadsTheListInOrder) {
    // A low limit first, so the 32 can only come from preload.
    engine().setMaxAudioInstance(4);
    PlayAudio::preload();
    EXPECT_EQ(engine().getMaxAudioInstance(), 32);
    auto list = PlayAudio::preloadList();
    EXPECT_EQ(list.size(), 58u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    std::vector<std::string> preloaded;
    for (const auto& c : engine().headless()->calls)
        if (c.op == "preload")
            preloaded.push_back(c.file);
    // The preload calls must match the sorted list exactly, with none missing, repeated or out of
    // order.
    EXPECT_EQ(preloaded, std::vector<std::string>(list.begin(), list.end()));
}

TEST_F(PlayAudioTest, InjuryAndDeathVoicesAreShippedPreloadedFiles) {
    auto list = PlayAudio::preloadList();
    for (std::string_view name :
         {Const::SOUND::die_male, Const::SOUND::die_female, Const::SOUND::injure_male, Const::SOUND::injure_female}) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(list.begin(), list.end(), name), list.end());
    }
    // The endings differ on purpose of the check: injuries use "_w" for the female voice and
    // deaths use "_f". A constant changed to look uniform would no longer name a file in the list.
    EXPECT_EQ(Const::SOUND::injure_male, "sound/injure_m.mp3");
    EXPECT_EQ(Const::SOUND::injure_female, "sound/injure_w.mp3");
    EXPECT_EQ(Const::SOUND::die_male, "sound/die_m.mp3");
    EXPECT_EQ(Const::SOUND::die_female, "sound/die_f.mp3");
}

TEST_F(PlayAudioTest, InitSilencesEverythingAfterTwentyMinutes) {
    UserConfig::loadConfig();
    // Loading the configuration has just set this to 0, and the music below would not start.
    G_SwitchMusic = 1;
    PlayAudio::music("sound/login.mp3");
    PlayAudio::init();
    // 1199 and then 2 seconds bracket the 1200 of twenty minutes.
    stepSeconds(1199);
    EXPECT_EQ(engine().instanceCount(), 1);
    stepSeconds(2);
    EXPECT_EQ(engine().instanceCount(), 0);
    // The stored music volume goes to 0 too, not only the sounds playing at that moment.
    EXPECT_EQ(UserConfig::getConf("establishBackgroundZoom"), 0);
}

class FileListTest : public BridgeTest {};

TEST_F(FileListTest, ListsAreInDescendingOrder) {
    EXPECT_EQ(FileList::WEAPON().names.size(), 366u);
    EXPECT_EQ(FileList::WING().names.size(), 45u);
    EXPECT_EQ(FileList::CLOTH().names.front(), "4202400.png");
    EXPECT_EQ(FileList::CLOTH().names.back(), "3156871.png");
    EXPECT_EQ(FileList::MAP().names.front(), "v422/v422_r9_c9.jpg");
    // Sorted when read backwards means descending when read forwards.
    for (const auto& l : FileList::lists())
        EXPECT_TRUE(std::is_sorted(l.names.rbegin(), l.names.rend())) << l.folder;
    const auto& m = FileList::MAP().names;
    auto at = [&](const char* n) { return std::find(m.begin(), m.end(), n) - m.begin(); };
    // The order goes by characters, not by numbers: "c9" comes before "c12" because "9" is greater
    // than "1", and "c10." before "c1." because "0" is greater than ".".
    EXPECT_LT(at("v422/v422_r3_c9.jpg"), at("v422/v422_r3_c12.jpg"));
    EXPECT_LT(at("v422/v422_r3_c10.jpg"), at("v422/v422_r3_c1.jpg"));
}

TEST_F(FileListTest, MissingFilesComeListByListInAscendingOrder) {
    auto& files = host::FileUtils::getInstance();
    // The resource root has no files, so each listed name must be reported missing.
    files.setResourceRoot(dir / "res");
    auto [missing, total] = FileList::getList();
    size_t all = 0;
    for (const auto& l : FileList::lists())
        all += l.names.size();
    EXPECT_EQ(total, int(all));
    ASSERT_EQ(missing.size(), all);
    // The lists are stored descending but reported ascending, so the result begins with the last
    // cloth name and ends with the first map name.
    EXPECT_EQ(missing.front(), "cloth/" + FileList::CLOTH().names.back());
    EXPECT_EQ(missing.back(), "map/" + FileList::MAP().names.front());
    auto w = std::find(missing.begin(), missing.end(), "weapon/5000400.png");
    ASSERT_NE(w, missing.end());
    EXPECT_EQ(*(w + 1), "weapon/5000402.png");
    EXPECT_EQ(*(w + 2), "weapon/5000403.png");

    // A file present only in the writable download folder counts as present.
    ASSERT_TRUE(files.writeToWritable("tl/res/wing/7000000.png", "x"));
    files.addSearchPath(dir / "tl/res/", true);
    auto [missing2, total2] = FileList::getList();
    // The total counts listed names, whether present or not, so only the missing list gets
    // shorter.
    EXPECT_EQ(total2, total);
    EXPECT_EQ(missing2.size(), all - 1);
    EXPECT_EQ(std::count(missing2.begin(), missing2.end(), "wing/7000000.png"), 0);
}

TEST_F(FileListTest, DownloadsLandWhereTheStartUpSearchOrderLooks) {
    // The search paths as the client's start-up sets them, over the real writable folder.
    auto& files = host::FileUtils::getInstance();
    files.setResourceRoot(dir / "app");
    files.setWritablePath(dir / "writable");
    // The hooks pass start-up's own choice of search paths to the real file layer, so the test
    // fails if downloads and start-up disagree about the folder.
    StartupHooks hooks;
    hooks.writablePath = [&] { return files.getWritablePath(); };
    hooks.setSearchPaths = [&](const std::vector<std::string>& paths) { files.setSearchPaths(paths); };
    const char* argv[] = {"client"};
    // Start-up may change this global, so it is saved and put back for later tests.
    const host::Rect visible = VISIBLE_RECT;
    startUp(1, argv, hooks);
    VISIBLE_RECT = visible;
    ASSERT_EQ(files.getSearchPaths().front(), files.getWritablePath() + "tl/src/");

    auto transport = std::make_shared<testsupport::FakeTransport>();
    transport->files["wing/7000000.png"] = "png";
    auto& dl = core::Downloader::getInstance();
    // The downloader is shared by the whole process. It is reset before the fake transport goes in
    // and again at the end, so the transport does not stay behind.
    dl.reset();
    dl.setTransport(transport);
    std::vector<bool> results;
    dl.fetchFile("wing/7000000.png", [&](bool ok) { results.push_back(ok); });
    // Answering only completes the transfer; the updates after it are what deliver the result to
    // the callback.
    transport->answerAll();
    dl.update();
    dl.update();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(files.isFileExist("wing/7000000.png"));
    EXPECT_EQ(files.getStringFromFile("wing/7000000.png"), "png");
    auto [missing, total] = FileList::getList();
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "wing/7000000.png"), 0);
    // A listed neighbour that was not fetched is still missing, so the 0 above is due to the
    // download.
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "wing/7000002.png"), 1);
    dl.reset();
    // Returns the switches to their defaults after start-up has run.
    buildSwitches = BuildSwitches{};
}

TEST_F(FileListTest, NothingMissingWhenEveryFileIsThere) {
    auto& files = host::FileUtils::getInstance();
    files.setResourceRoot(dir / "res");
    // Empty files are enough, because only presence is checked and not size. The folder names
    // already end in a slash.
    for (const auto& l : FileList::lists())
        for (const auto& n : l.names)
            ASSERT_TRUE(files.writeToWritable("res/" + l.folder + n, ""));
    auto [missing, total] = FileList::getList();
    EXPECT_TRUE(missing.empty());
    // Guards against an empty result that comes merely from empty lists.
    EXPECT_GT(total, 0);
}

} // namespace play_audio_test

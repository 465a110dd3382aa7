// The core driven by the real frame loop: downloads over loopback HTTP, frame animations with
// their sounds, picture sizes from loaded atlases.
#include "core/HostBindings.h"
#include "core/AnimationManager.h"
#include "core/Downloader.h"
#include "core/NativeCore.h"
#include "core/ScriptEvents.h"
#include "core/SpriteFrameManager.h"
#include "host/AppState.h"
#include "host/FileUtils.h"
#include "host/HostFixture.h"
#include "host/Http.h"
#include "host/Sprite.h"
#include "support/HttpPeer.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

namespace host_bindings_test {

using namespace core;

class HostBindings : public HostFrameTest {
protected:
    void SetUp() override {
        HostFrameTest::SetUp();
        resetAll();
        auto& fu = host::FileUtils::getInstance();
        fu.setWritablePath(dir.path()); // downloads land in its "tl/"
        fu.setSearchPaths({dir.path() + "/tl", dir.path() + "/res"});
        fu.createDirectory(dir.path() + "/res");
    }
    void TearDown() override {
        resetAll();
        host::Http::destroyInstance();
        host::FileUtils::getInstance().reset();
        host::setPictureSizeResolver(nullptr);
        HostFrameTest::TearDown();
    }
    // Steps frames until pred holds; HTTP answers come on real time, so bound it by the wall clock.
    bool stepUntil(const std::function<bool()>& pred) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            director().step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    testsupport::TempDir dir;
};

TEST_F(HostBindings, OnDemandFetchDownloadsIntoTheWritableFolder) {
    testsupport::HttpPeer peer;
    peer.route("GET", "/res/pic/a.png", {200, "PNGDATA", {}});
    bindHost({peer.url("/res"), 2000});
    std::vector<bool> results;
    Downloader::getInstance().fetchFile("pic/a.png", [&](bool ok) { results.push_back(ok); });
    Downloader::getInstance().fetchFile("pic/missing.png", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(stepUntil([&] { return results.size() == 2; }));
    // The missing file answers 404 and fails; order follows the answers, so compare as counts.
    EXPECT_EQ(std::count(results.begin(), results.end(), true), 1);
    EXPECT_EQ(host::FileUtils::getInstance().getStringFromFile("pic/a.png"), "PNGDATA");
    EXPECT_FALSE(host::FileUtils::getInstance().isFileExist("pic/missing.png"));
}

// Downloads fail on a stall, not on a whole-transfer time-out, and take files up to the
// downloader's own cap.
TEST_F(HostBindings, OnDemandFetchesFailOnAStallOnly) {
    testsupport::HttpPeer peer;
    const std::string slow(40, 's');
    peer.route("GET", "/res/slow.bin", {200, slow, {}, {}, false, 2, std::chrono::milliseconds(25)});
    peer.route("GET", "/res/stalled.bin", {200, "0123456789", {}, {}, false, 0, {}, 4});
    static_assert(host::Http::kMaxBodyBytes < Downloader::kMaxFileBytes);
    const std::string big(host::Http::kMaxBodyBytes + 1, 'b');
    peer.route("GET", "/res/big.bin", {200, big});
    bindHost({peer.url("/res"), 300});
    std::map<std::string, bool> results;
    for (const char* name : {"slow.bin", "stalled.bin", "big.bin"})
        Downloader::getInstance().fetchFile(name, [&results, name](bool ok) { results[name] = ok; });
    ASSERT_TRUE(stepUntil([&] { return results.size() == 3; }));
    EXPECT_TRUE(results["slow.bin"]) << "500 ms in all, but never 300 ms without a byte";
    EXPECT_FALSE(results["stalled.bin"]);
    EXPECT_TRUE(results["big.bin"]) << "over the HTTP client's default body cap";
    EXPECT_EQ(host::FileUtils::getInstance().getStringFromFile("slow.bin"), slow);
}

TEST_F(HostBindings, AnimationsPlayFrameByFrameWithSounds) {
    host::FileUtils::getInstance().createDirectory(dir.path() + "/res/anim/1");
    std::ofstream(dir.path() + "/res/anim/1/7.atlas") << "frame f0 0 0 10 10\nframe f1 0 0 12 12\nsound f1 boom\n";
    bindHost();
    std::vector<std::string> sounds;
    ScriptEvents::getInstance().registerFunction(fn::play_effect_sound, [&](const Args& a) {
        sounds.push_back(toText(argAt(a, 0)));
        return Value();
    });
    auto anim = AnimationManager::getInstance().getAnimation(1, 7);
    ASSERT_TRUE(anim);
    auto sprite = host::Sprite::create();
    scene->addChild(sprite);
    AnimationManager::getInstance().runOn(sprite, anim);
    director().stepFrames(2);
    EXPECT_EQ(sprite->getPictureName(), "f0");
    director().stepFrames(10);
    EXPECT_EQ(sprite->getPictureName(), "f1");
    EXPECT_EQ(sounds, std::vector<std::string>{"boom"});
    // The frame size of a loaded atlas becomes the sprite's content size.
    EXPECT_EQ(sprite->getContentSize(), host::Size(12, 12));
}

TEST_F(HostBindings, FramesBuiltWithTheirOwnUnitsHoldTheirTime) {
    bindHost();
    // 1/30 s per unit: f0 for 1 unit, f1 for 3, f2 for 2; 6 units = 12 frames at 60 per second.
    auto anim = createAnimation({{"f0", "", 1}, {"f1", "", 3}, {"f2", "", 2}}, 1.f / 30, 1);
    ASSERT_EQ(anim->totalUnits(), 6);
    auto action = animationAction(anim);
    ASSERT_TRUE(action);
    EXPECT_NEAR(action->getDuration(), 6.0 / 30, 1e-6);
    auto sprite = host::Sprite::create();
    scene->addChild(sprite);
    sprite->runAction(action);
    std::vector<std::string> shown;
    for (int i = 0; i < 14; ++i) {
        director().step(1.0 / 60);
        shown.push_back(sprite->getPictureName());
    }
    // Frame switches land on unit bounds: f1 from 1/30 s, f2 from 4/30 s.
    EXPECT_EQ(shown[0], "f0");
    EXPECT_EQ(shown[2], "f1");
    EXPECT_EQ(shown[6], "f1");
    EXPECT_EQ(shown[8], "f2");
    EXPECT_TRUE(action->isDone());
    EXPECT_FALSE(animationAction(createAnimation({}, 1.f / 30, 1)));
}

TEST_F(HostBindings, WindowFocusRaisesBackgroundAndForegroundOnceWithTheHostTime) {
    bindHost();
    bindHost(); // bound again after a Director reset: still one event per change
    auto& se = ScriptEvents::getInstance();
    std::vector<std::pair<std::string, int64_t>> seen;
    se.registerFunction("bg", [&](const Args& a) {
        seen.push_back({"bg", toInt(argAt(a, 0))});
        return Value();
    });
    se.registerFunction("fg", [&](const Args& a) {
        seen.push_back({"fg", toInt(argAt(a, 0))});
        return Value();
    });
    se.registerEvent(SCRIPTEVENT_APPLICATION_DID_ENTER_BACKGROUND, "bg");
    se.registerEvent(SCRIPTEVENT_APPLICATION_WILL_ENTER_FOREGROUND, "fg");
    auto& app = host::AppState::getInstance();
    int64_t t0 = host::Clock::millis();
    app.enterBackground();
    app.enterBackground();
    host::Clock::advance(31);
    app.enterForeground();
    app.reset();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("bg"), t0));
    EXPECT_EQ(seen[1], std::make_pair(std::string("fg"), t0 + 31000));
}

} // namespace host_bindings_test

/*
 * These tests drive the frame, texture and animation caches and the downloader against a temporary
 * folder, with frames advanced only by explicit update() calls. Asynchronous requests return first
 * and report on a later update(), so a typical check looks for no result, steps a frame, then
 * looks for the result. The managers are singletons shared by the whole process, which is why the
 * fixture resets them on both sides of a test. Script-side effects are seen through functions
 * registered in ScriptEvents that append to vectors. The last test works on ScriptEvents alone and
 * does its own resetting.
 */
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/Downloader.h"
#include "core/NativeCore.h"
#include "core/ScriptEvents.h"
#include "core/SpriteFrameManager.h"
#include "host/FileUtils.h"
#include "host/Log.h"
#include "support/FakeTransport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace caches_test {

using namespace core;
namespace fs = std::filesystem;

class Caches : public ::testing::Test {
protected:
    // The reset comes before the paths and the script function are set, so that state left in the
    // singletons by an earlier test is gone and the new setup is not wiped with it.
    void SetUp() override {
        resetAll();
        // Process id plus test name keeps test processes running side by side out of each other's
        // files. The remove_all below clears a folder left by an aborted run that had the same id.
        root = fs::temp_directory_path() / ("core_caches_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "res");
        fs::create_directories(root / "tl");
        // The writable folder is searched first, as the client sets it up.
        host::FileUtils::getInstance().setSearchPaths({(root / "tl").string(), (root / "res").string()});
        host::FileUtils::getInstance().setWritablePath(root.string()); // downloads land in its "tl/"
        // The lambda captures the fixture, so it must not be called once the fixture is destroyed.
        se.registerFunction("frames_callback", [this](const Args& a) {
            frameEvents.push_back(toText(argAt(a, 0)));
            return Value();
        });
        se.registerEvent(SCRIPTEVENT_ASYNCLOAD_FRAMES, "frames_callback");
    }
    void TearDown() override {
        resetAll();
        host::FileUtils::getInstance().reset();
        fs::remove_all(root);
    }
    // Files go under "res", the second search path, so a file of the same name under "tl" would be
    // found first. The parent folders are created here because ofstream does not create them, and
    // binary mode keeps the bytes of the PNG data unchanged.
    void write(const std::string& rel, const std::string& data) {
        fs::path p = root / "res" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }
    fs::path root;
    ScriptEvents& se = ScriptEvents::getInstance();
    // First argument of each frames event, in order of arrival. The replacement handler in the
    // first test appends here too, so the counts run on across both handlers.
    std::vector<std::string> frameEvents;
};

using testsupport::FakeTransport;

TEST_F(Caches, AsyncAtlasCompletesOnALaterUpdateAsEvent2) {
    // The comment line and the incomplete "bad" line must be skipped without spoiling the rest:
    // four lines in, two frames out, as the size check below confirms.
    write("uipic/MainUI.atlas", "# main\nframe btn_ok.png 0 0 10 20\nframe btn_no.png 10 0 10 20\nframe bad 1\n");
    auto& sf = SpriteFrameManager::getInstance();
    sf.addSpriteFramesAsync("uipic/MainUI", ".png");
    EXPECT_TRUE(frameEvents.empty()); // never within the call
    EXPECT_FALSE(sf.hasSpriteFrame("btn_ok.png"));
    update(0.016f);
    ASSERT_EQ(frameEvents, (std::vector<std::string>{"uipic/MainUI"}));
    EXPECT_TRUE(sf.hasSpriteFrame("btn_ok.png"));
    EXPECT_EQ(sf.getSpriteFrame("btn_no.png")->rect, host::Rect(10, 0, 10, 20));
    EXPECT_EQ(sf.getSpriteFrame("btn_no.png")->texture, "uipic/MainUI.png");
    EXPECT_EQ(sf.getAtlasFrames("uipic/MainUI").size(), 2u);
    // A request made inside the completion handler waits for the next frame.
    se.registerFunction("frames_callback", [&](const Args& a) {
        frameEvents.push_back(toText(argAt(a, 0)));
        // The first load left one entry, so the size is 2 exactly when the repeated "uipic/MainUI"
        // completes. That makes the nested request happen once.
        if (frameEvents.size() == 2)
            sf.addSpriteFramesAsync("uipic/Other", ".png");
        return Value();
    });
    // The atlas is already loaded, yet asking again must still raise the event, and again on an
    // update.
    sf.addSpriteFramesAsync("uipic/MainUI", ".png");
    update(0.016f);
    // Still 2 although "uipic/Other" was requested during this update: a request queued by a
    // handler must not be served in the same pass. The third event comes with the next update.
    EXPECT_EQ(frameEvents.size(), 2u);
    update(0.016f);
    // A missing atlas still completes, without frames.
    ASSERT_EQ(frameEvents.size(), 3u);
    EXPECT_EQ(frameEvents[2], "uipic/Other");
    // The event tells that a request has ended, not that it succeeded; isAtlasLoaded tells the two
    // apart.
    EXPECT_FALSE(sf.isAtlasLoaded("uipic/Other"));
    sf.removeSpriteFramesFromFile("uipic/MainUI");
    EXPECT_FALSE(sf.hasSpriteFrame("btn_ok.png"));
    // Removing an atlas that was never loaded must do nothing. There is no check to make; the test
    // passes by getting through the call.
    sf.removeSpriteFramesFromFile("never/loaded");
}

TEST_F(Caches, TexturesAsyncAtOnceAndReleaseUnused) {
    // A 3 by 2 PNG header is enough for the size.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02", 24);
    // The string was built with an explicit length because it holds zero bytes, at which a plain
    // literal would be cut. 8 signature bytes, 4 of chunk length, 4 of chunk type and 4 each of
    // width and height make 24.
    write("pic/a.png", png);
    write("pic/b.png", png);
    auto& tc = CacheManager::getInstance();
    int calls = 0;
    TexturePtr got;
    // The callback stores the texture in `got`, and that reference is what keeps "pic/a.png" alive
    // through the first removeUnusedTextures below.
    EXPECT_TRUE(tc.addImageAsync("pic/a.png", [&](const std::string& p, const TexturePtr& t) {
        ++calls;
        EXPECT_EQ(p, "pic/a.png");
        got = t;
    }));
    EXPECT_EQ(calls, 0);
    update(0.016f);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(got->width, 3);
    EXPECT_EQ(got->height, 2);
    // Missing pictures are a normal case: refused at once, no call, no crash.
    EXPECT_FALSE(tc.addImageAsync("pic/none.png", [&](auto&, auto&) { ++calls; }));
    // An empty name is refused as well, here with no callback to call.
    EXPECT_FALSE(tc.addImageAsync("", nullptr));
    EXPECT_FALSE(tc.addImage("pic/none.png"));
    // This extra frame shows that the refused requests left nothing queued: the count stays at 1.
    update(0.016f);
    EXPECT_EQ(calls, 1);
    auto b = tc.addImage("pic/b.png", /*retain=*/true);
    ASSERT_TRUE(b);
    // Dropping the test's own handle leaves the retain flag as the reason why this texture
    // outlives the cleanup.
    b.reset();
    tc.removeUnusedTextures();
    EXPECT_TRUE(tc.getTextureForKey("pic/a.png")); // still held by `got`
    EXPECT_TRUE(tc.getTextureForKey("pic/b.png")); // retained
    got.reset();
    tc.removeUnusedTextures();
    EXPECT_FALSE(tc.getTextureForKey("pic/a.png"));
    // Removal by key works on a retained texture too, so the cache ends up empty.
    tc.removeTextureForKey("pic/b.png");
    EXPECT_EQ(tc.textureCount(), 0u);
}

TEST_F(Caches, AnimationsAtOnceAsyncOntoANodeAndMissing) {
    // The sound line names the second frame, so it belongs to index 1 in the frameShown calls
    // below.
    write("anim/9/50010.atlas", "frame 50010_00 0 0 8 8\nframe 50010_01 8 0 8 8\nsound 50010_01 10000\n");
    auto& am = AnimationManager::getInstance();
    auto anim = am.getAnimation(9, 50010, 4, 3);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->frames.size(), 2u);
    // The third argument, 4, becomes a delay of 4/30, about 0.133.
    EXPECT_FLOAT_EQ(anim->delayPerUnit, 4.f / 30);
    EXPECT_FALSE(am.getAnimation(9, 424242));
    EXPECT_FALSE(am.getAnimation(9, 424242)); // asked again: still nothing
    std::vector<std::string> sounds;
    se.registerFunction(fn::play_effect_sound, [&](const Args& a) {
        sounds.push_back(toText(argAt(a, 0)));
        return Value();
    });
    // Frame 0 has no sound, frame 1 has one, and index 7 lies beyond the two frames and must be
    // ignored. Three calls therefore give a single entry.
    am.frameShown(*anim, 0, 1);
    am.frameShown(*anim, 1, 1);
    am.frameShown(*anim, 7, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"10000"}));

    auto node = host::Node::create();
    auto gone = host::Node::create();
    auto missing = host::Node::create();
    // All three loads are queued before any update, so one frame settles the normal, the released
    // and the missing case together.
    am.loadAnimationAsync(node, 9, 50010);
    am.loadAnimationAsync(gone, 9, 50010);
    am.loadAnimationAsync(missing, 9, 777);
    gone->removeFromParent();
    auto parent = host::Node::create();
    parent->addChild(gone);
    // The test still holds `gone`, so the node itself stays alive. Its pending load must be
    // dropped because of the removal, not because the node was destroyed. `node` never had a
    // parent and still gets its animation.
    parent->removeChild(gone); // released
    EXPECT_FALSE(node->getUserValue("animation"));
    update(0.016f);
    EXPECT_TRUE(node->getUser<AnimationPtr>("animation"));
    EXPECT_FALSE(gone->getUserValue("animation"));
    EXPECT_FALSE(missing->getUserValue("animation"));
    am.removeAllAnimations();
    // Clearing the animations must also unload the atlas that was loaded for them.
    EXPECT_FALSE(SpriteFrameManager::getInstance().isAtlasLoaded("anim/9/50010"));
}

TEST_F(Caches, OnDemandFetchAndBackgroundDownloads) {
    auto& dl = Downloader::getInstance();
    std::vector<bool> results;
    // No transport: a failure, on a later frame.
    dl.fetchFile("pic/x.png", [&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty());
    update(0.016f);
    EXPECT_EQ(results, (std::vector<bool>{false}));

    auto t = std::make_shared<FakeTransport>();
    t->files["pic/x.png"] = "bytes";
    dl.setTransport(t);
    results.clear();
    dl.fetchFile("pic/x.png", [&](bool ok) { results.push_back(ok); });
    // The second request for the same path joins the first transfer, and both callbacks still run.
    dl.fetchFile("pic/x.png", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(t->open.size(), 1u); // one transfer for both
    dl.fetchFile("../etc/passwd", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(t->open.size(), 1u); // refused before any transfer
    t->answerAll();
    update(0.016f);
    // The refused path reports first although it was asked for last, since its failure does not
    // depend on the transport's answers. The two joined requests follow.
    EXPECT_EQ(results, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(host::FileUtils::getInstance().isFileExist("pic/x.png"));
    EXPECT_TRUE(fs::exists(root / "tl" / "pic" / "x.png"));

    std::vector<std::string> done, failed;
    se.registerFunction("downFileSuccess", [&](const Args& a) {
        done.push_back(toText(argAt(a, 0)));
        return Value();
    });
    se.registerFunction("downFailed", [&](const Args& a) {
        failed.push_back(toText(argAt(a, 0)));
        return Value();
    });
    se.registerEvent(SCRIPTEVENT_DOWNLOAD_SUCCESS, "downFileSuccess");
    se.registerEvent(SCRIPTEVENT_DOWNLOAD_FAILED, "downFailed");
    t->files["res/a.png"] = "a";
    t->files["res/b.png"] = "b";
    dl.downloadFiles({"res/a.png", "res/b.png", "res/missing.png"});
    update(0.016f);
    // Unlike fetchFile, which opened its transfer without permission, the background queue holds
    // everything back until setDownloadAllowed(true).
    EXPECT_TRUE(t->open.empty()); // not allowed yet
    dl.setDownloadAllowed(true);
    // Answers given in one round are reported by the update of the next. Three files with two
    // parallel places need several rounds, and six leave room to spare.
    for (int i = 0; i < 6; ++i) {
        update(0.016f);
        t->answerAll();
    }
    EXPECT_EQ(done, (std::vector<std::string>{"res/a.png", "res/b.png"}));
    EXPECT_EQ(failed, (std::vector<std::string>{"res/missing.png"}));
}

TEST_F(Caches, ClearingTheBackgroundQueueLetsTheTransfersInFlightFinish) {
    auto& dl = Downloader::getInstance();
    auto t = std::make_shared<FakeTransport>();
    for (const char* p : {"res/1.png", "res/2.png", "res/3.png", "res/4.png", "res/5.png"})
        t->files[p] = p;
    dl.setTransport(t);
    std::vector<std::string> done;
    se.registerFunction("downFileSuccess", [&](const Args& a) {
        done.push_back(toText(argAt(a, 0)));
        return Value();
    });
    se.registerEvent(SCRIPTEVENT_DOWNLOAD_SUCCESS, "downFileSuccess");
    dl.setDownloadAllowed(true);
    dl.downloadFiles({"res/1.png", "res/2.png", "res/3.png", "res/4.png"});
    update(0.016f);
    // With four files and two places, two are in flight and two wait. The first two in the list
    // are the ones started, as the results below show.
    ASSERT_EQ(t->open.size(), size_t(Downloader::kParallel));
    EXPECT_EQ(dl.backgroundQueued(), 2u);

    dl.clearBackgroundQueue();
    EXPECT_EQ(dl.backgroundQueued(), 0u);
    EXPECT_EQ(t->open.size(), 2u); // nothing in flight is dropped
    // More rounds than two transfers need, so that files 3 and 4 would show up in `done` if
    // clearing had left them queued.
    for (int i = 0; i < 4; ++i) {
        t->answerAll();
        update(0.016f);
    }
    EXPECT_EQ(done, (std::vector<std::string>{"res/1.png", "res/2.png"}));
    EXPECT_TRUE(fs::exists(root / "tl" / "res" / "2.png"));
    EXPECT_FALSE(fs::exists(root / "tl" / "res" / "3.png"));

    // Both places are free again: a new queue starts at once, in its order.
    dl.downloadFiles({"res/5.png", "res/3.png"});
    update(0.016f);
    // This must be an ASSERT, since the lines below index into the list.
    ASSERT_EQ(t->open.size(), 2u);
    EXPECT_EQ(t->open[0].first, "res/5.png");
    EXPECT_EQ(t->open[1].first, "res/3.png");
}

TEST(ScriptEventsTest, BindingsMissingFunctionsAndHandledResults) {
    auto& se = ScriptEvents::getInstance();
    se.reset();
    std::vector<std::string> lines;
    // The sink captures the local `lines`, so the old sink has to be restored before this test
    // returns.
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_TRUE(isNothing(se.dispatchEvent(27, {}))); // unbound id
    se.registerEvent(27, "mainrole_action_start");
    EXPECT_TRUE(isNothing(se.dispatchEvent(27, {}))); // bound, function missing
    EXPECT_TRUE(isNothing(se.dispatchEvent(27, {})));
    // Three dispatches, one line: the unbound id logs nothing, and the missing function is
    // reported on its first dispatch only.
    EXPECT_EQ(lines.size(), 1u); // logged once
    se.registerFunction("mainrole_action_start",
                        [](const Args& a) -> Value { return toInt(argAt(a, 0)) == 2 ? Value(int64_t(1)) : Value(); });
    // An argument of 2 makes the function return 1, which counts as handled; an argument of 1
    // returns an empty Value, which does not.
    EXPECT_TRUE(isHandled(se.dispatchEvent(27, {int64_t(2)})));
    EXPECT_FALSE(isHandled(se.dispatchEvent(27, {int64_t(1)})));
    EXPECT_EQ(se.getEventFunction(27), "mainrole_action_start");
    host::setLogSink(old);
    se.reset();
    // Value conversions.
    EXPECT_EQ(toInt(Value(std::string("12"))), 12);
    // Text must be a number as a whole: "1x" gives the fallback -1, not 1.
    EXPECT_EQ(toInt(Value(std::string("1x")), -1), -1);
    EXPECT_EQ(toText(Value(3.0)), "3");
    EXPECT_EQ(toText(Value(2.5)), "2.5");
    EXPECT_FALSE(toBool(Value()));
    EXPECT_FALSE(toBool(Value(int64_t(0))));
}

} // namespace caches_test

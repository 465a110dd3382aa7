// The hot-update scene and its driver: the version list, sizes and the progress bar, the answers
// of the version list, and the capped retries of failed downloads on the virtual clock, against
// a real loopback HTTP peer.
#include "BridgeTestUtil.h"
#include "app/manager/UpdateManager.h"
#include "app/scenes/SceneHotUpdate.h"
#include "app/util/Encoding.h"
#include "core/Codec.h"
#include "host/Layout.h"
#include "host/Text.h"
#include "support/HttpPeer.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace hot_update_test {

// Plain function checks, without a peer or a scene: size formatting, splitting of the version list
// and the choice of the next version.
TEST(HotUpdateRules, SizesVersionListAndTheChosenVersion) {
    struct Size {
        uint64_t bytes;
        const char* text;
    };
    // Units step by 1000, not 1024, so 1536 gives 1.536 and shows as "1.54KB". The unit is picked
    // before rounding: 999999999 is still below a GB, and its 999.999999 MB rounds up to
    // "1000.00MB".
    for (const Size& s : {Size{0, "0B"}, Size{999, "999B"}, Size{1000, "1.00KB"}, Size{1536, "1.54KB"},
                          Size{2500000, "2.50MB"}, Size{999999999, "1000.00MB"}, Size{1000000000, "1.00GB"}})
        EXPECT_EQ(SceneHotUpdate::FormatFileSize(s.bytes), s.text) << s.bytes;

    // The order of the list is kept, because chooseVersion() depends on it.
    EXPECT_EQ(splitVersionList("1|2|3"), (std::vector<std::string>{"1", "2", "3"}));
    // Entries that are not whole numbers never reach a package address.
    EXPECT_EQ(splitVersionList("1|../x|2.5||-3|4\n|5"), (std::vector<std::string>{"1", "5"}));

    using V = std::vector<std::string>;
    // The result is the first entry newer than the local version, not the highest one: from "1"
    // the list 1, 2, 3 leads to "2", so versions are taken one step at a time.
    EXPECT_EQ(chooseVersion(V{"1", "2", "3"}, "1"), "2");
    EXPECT_EQ(chooseVersion(V{"3", "2"}, "1"), "3") << "a descending list jumps to its first entry";
    // With nothing newer in the list the local version itself comes back, which a caller can read
    // as up to date.
    EXPECT_EQ(chooseVersion(V{"1"}, "1"), "1");
    EXPECT_EQ(chooseVersion(V{"9", "10"}, "9"), "10") << "compared as numbers, not as texts";
    EXPECT_EQ(chooseVersion(V{}, "4"), "4");
    EXPECT_EQ(chooseVersion(V{"2"}, ""), "2") << "without a local version every entry is newer";
}

// Fixture with a loopback peer that plays the package host, a shipped version 1 on disk and a
// clean driver for the next test. The scene and the driver both find the peer through addresses
// built from peer.url().
class HotUpdate : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // The store's instance is destroyed before and after a test, so a test does not go on with
        // the instance an earlier one used.
        host::KeyValueStore::destroyInstance();
        std::filesystem::create_directories(dir / "shipped");
        // The stream is a temporary, closed at the end of this statement, so the manifest is
        // complete on disk before the search paths point at its directory. Its version 1 is what
        // the tests' package version 2 is measured against.
        std::ofstream(dir / "shipped/version.manifest") << R"({"version": "1"})";
        host::FileUtils::getInstance().setSearchPaths({dir / "shipped"});
        // The scene's version list is therefore requested at /up/version.hud, the path the tests
        // route and count.
        buildSwitches.HOT_UPDATE_URL = peer.url("/up/");
    }
    void TearDown() override {
        // The driver outlives a test body, while callbacks handed to it capture that body's locals
        // by reference. It is reset first, before the store and the base fixture go.
        UpdateManager::create().reset();
        host::KeyValueStore::destroyInstance();
        BridgeTest::TearDown();
    }
    // Counts the requests the peer has seen for exactly this path since the test began. The peer
    // belongs to the fixture object, so counts do not carry over between tests.
    size_t requestsFor(const std::string& path) const {
        size_t n = 0;
        for (auto& r : peer.requests())
            n += r.path == path;
        return n;
    }
    // Makes the scene the running one and returns it, so that a test can read its label and call
    // update() or showProgress() by hand. Routes have to be set before this call, as entering the
    // scene starts the version list request.
    std::shared_ptr<SceneHotUpdate> enter() {
        auto scene = SceneHotUpdate::create();
        host::Director::getInstance().runWithScene(scene);
        return scene;
    }

    // Built with the fixture object, so it already has an address when SetUp() asks for one.
    testsupport::HttpPeer peer;
};

// A 200 answer without a usable list and an error status lead to different texts, so the player
// can tell a silent server from a failed connection.
TEST_F(HotUpdate, TheVersionListAnswersShowInTheLabel) {
    peer.route("GET", "/up/version.hud", {200, ""});
    auto scene = enter();
    // Read before the first poll, so this is the text the scene starts with, not one set by an
    // answer.
    EXPECT_EQ(scene->label()->getString(), "正在下载游戏资源...");
    ASSERT_TRUE(pollHttpUntil([&] { return scene->label()->getString() == "服务器无响应"; }));

    peer.route("GET", "/up/version.hud", {503, "busy"});
    // Runs the pass by hand, so the new route is asked at once without stepping the clock through
    // the retry pause.
    scene->update();
    ASSERT_TRUE(pollHttpUntil([&] { return scene->label()->getString() == "链接失败"; }));
}

// Follows the scene's own retry timer on the virtual clock: nothing before the pause, one request
// after it, and still a single timer after an extra pass by hand.
TEST_F(HotUpdate, AFailedVersionListIsAskedForAgainAfterThePause) {
    peer.route("GET", "/up/version.hud", {503, ""});
    auto scene = enter();
    ASSERT_TRUE(pollHttpUntil([&] { return scene->label()->getString() == "链接失败"; }));
    EXPECT_EQ(requestsFor("/up/version.hud"), 1u);
    // Stops half a second short of the pause. The 1 second step below then ends half a second past
    // it, so the retry has to fall between the two.
    stepSeconds(SceneHotUpdate::kListRetrySeconds - 0.5);
    EXPECT_EQ(requestsFor("/up/version.hud"), 1u) << "not before the pause";

    peer.route("GET", "/up/version.hud", {200, ""});
    stepSeconds(1);
    ASSERT_TRUE(pollHttpUntil([&] { return scene->label()->getString() == "服务器无响应"; }));
    EXPECT_EQ(requestsFor("/up/version.hud"), 2u);
    // A pass run by hand meanwhile does not leave a second retry behind.
    scene->update();
    ASSERT_TRUE(pollHttpUntil([&] { return requestsFor("/up/version.hud") == 3; }));
    // The failure of request 2 had already scheduled a retry when the pass by hand made request 3.
    // Had both retries stayed, this step would bring requests 4 and 5; just one more may come.
    stepSeconds(SceneHotUpdate::kListRetrySeconds + 0.5);
    ASSERT_TRUE(pollHttpUntil([&] { return requestsFor("/up/version.hud") == 4; }));
    // A little more time gives a leftover timer the chance to show itself before the final count.
    stepSeconds(0.1);
    EXPECT_EQ(requestsFor("/up/version.hud"), 4u);
}

// A version host that stalls, trickles or sends without end fails the fetch instead of holding it.
TEST_F(HotUpdate, TheVersionListIsCappedAndTimedOut) {
    // One way for the peer to misbehave. The three cases all answer with status 200, so the
    // failure has to come from the time or size limit and not from the status.
    struct Case {
        const char* name;
        testsupport::HttpPeer::Response answer;
    };
    // One byte over the cap, the smallest body that must be refused. It is made of digits, so its
    // content alone would not rule it out.
    const std::string big(UpdateManager::kListMaxBytes + 1, '1');
    for (const Case& c :
         {Case{"stalled", {200, "1|2|3", {}, {}, false, 0, {}, 2}},
          Case{"trickled", {200, std::string(400, '1'), {}, {}, false, 1, std::chrono::milliseconds(20)}},
          Case{"over the cap", {200, big}}}) {
        SCOPED_TRACE(c.name);
        peer.route("GET", "/list", c.answer);
        // Stays empty until the callback has run, which keeps "no answer yet" apart from "answered
        // with a failure".
        std::optional<std::pair<bool, std::string>> got;
        UpdateManager::get(
            peer.url("/list"), [&](bool ok, const std::string& body) { got.emplace(ok, body); }, nullptr, 500);
        ASSERT_TRUE(pollHttpUntil([&] { return got.has_value(); }));
        // The three cases end alike for the caller: ok is false, and the second argument carries
        // the text to show instead of a partial body.
        EXPECT_FALSE(got->first);
        EXPECT_EQ(got->second, "链接失败");
    }
    // Checked at compile time: the default limits cannot be switched off by a zero timeout, nor
    // the cap raised past 1 MiB.
    static_assert(UpdateManager::kListTimeoutMs > 0 && UpdateManager::kListMaxBytes <= (1u << 20));
}

// Drives showProgress() directly with percent, total bytes and received bytes, in that order. The
// 404 keeps the version list from starting a download that would move the bar as well.
TEST_F(HotUpdate, TheBarIsAtLeast100PixelsAndFullShowsTheDecompressionText) {
    peer.route("GET", "/up/version.hud", {404, ""});
    auto scene = enter();
    EXPECT_EQ(scene->mask()->getContentSize().width, 0) << "empty until the first progress";
    scene->showProgress(3, 2500000, 1536);
    // 3 percent of the full width of 1136 is about 34, so the minimum of 100 applies.
    EXPECT_EQ(scene->mask()->getContentSize().width, 100);
    EXPECT_EQ(scene->mask()->getContentSize().height, 227);
    // The light sits 200 to the left of the mask's right edge: 100 - 200 = -100 here, and 568 -
    // 200 = 368 at 50 percent.
    EXPECT_EQ(scene->light()->getPosition().x, -100);
    EXPECT_EQ(scene->label()->getString(), "正在下载游戏资源...(1.54KB/2.50MB)");
    scene->showProgress(50, 2000, 1000);
    EXPECT_EQ(scene->mask()->getContentSize().width, 568);
    EXPECT_EQ(scene->light()->getPosition().x, 368);
    scene->showProgress(100, 2000, 2000);
    EXPECT_EQ(scene->mask()->getContentSize().width, 1136);
    // At 100 percent the sizes give way to the unpacking text, which warns against closing the
    // game.
    EXPECT_EQ(scene->label()->getString(), "正在解压资源(⚠请不要关闭游戏)...");
}

// Walks one file through its first attempt and the capped retries. Both manifests load, so what
// fails is the download of the asset alone.
TEST_F(HotUpdate, FailedDownloadsAreRetriedAfterAPauseUpToTheCapThenTheErrorShows) {
    // The 25 characters here match the size given in the manifest, and the md5 is taken from them,
    // so the manifest entry is consistent and the 503 is the only reason for failure.
    const std::string bytes = "a file that never arrives";
    peer.route("GET", "/up/2/version.manifest", {200, R"({"version": "2"})"});
    peer.route("GET", "/up/2/project.manifest",
               {200, nlohmann::json{{"version", "2"},
                                    {"assets", {{"res/a.txt", {{"md5", core::codec::md5Hex(bytes)}, {"size", 25}}}}}}
                         .dump()});
    peer.route("GET", "/up/2/res/a.txt", {503, ""});

    UpdateManager& driver = UpdateManager::create();
    std::vector<std::string> errors;
    UpdateParams p;
    p.packageUrl = peer.url("/up/2/");
    // Finding a newer version does not start the download by itself; this callback has to call
    // update() on the package manager.
    p.onFindNewVersion = [](const std::shared_ptr<core::UpdatePackageManager>& m) { m->update(); };
    p.onError = [&](const std::string& e) { errors.push_back(e); };
    p.onSuccess = [] { ADD_FAILURE() << "nothing arrives"; };
    driver.update(std::move(p));

    // In pass n the n-th attempt has failed: retries() already reads n, while the peer has seen n
    // requests. The counter thus rises when a retry is scheduled, not when it is sent.
    for (int retry = 1; retry <= UpdateManager::kMaxRetries; ++retry) {
        ASSERT_TRUE(pollHttpUntil([&] { return driver.retries() == retry; })) << retry;
        EXPECT_EQ(requestsFor("/up/2/res/a.txt"), size_t(retry));
        stepSeconds(UpdateManager::kRetryPauseSeconds - 0.1);
        // Polled by hand, so a request started too early would reach the peer before the count
        // below is taken.
        host::Http::getInstance().poll();
        EXPECT_EQ(requestsFor("/up/2/res/a.txt"), size_t(retry)) << "no retry before the pause";
        // Together with the step above this ends 0.1 s past the pause, which releases the next
        // attempt.
        stepSeconds(0.2);
    }
    ASSERT_TRUE(pollHttpUntil([&] { return !errors.empty(); }));
    // The failed attempts in between are not reported: one error in total, after the last retry.
    // With the first attempt that makes kMaxRetries + 1 requests.
    EXPECT_EQ(errors, std::vector<std::string>{UpdateManager::kDownloadFailedText});
    EXPECT_EQ(requestsFor("/up/2/res/a.txt"), size_t(UpdateManager::kMaxRetries + 1));
    EXPECT_FALSE(driver.busy());
    stepSeconds(10);
    host::Http::getInstance().poll();
    EXPECT_EQ(requestsFor("/up/2/res/a.txt"), size_t(UpdateManager::kMaxRetries + 1)) << "and then nothing more";
    // A file that was never delivered must not leave an empty or partial one in the update tree.
    EXPECT_FALSE(std::filesystem::exists(dir / "tl/res/a.txt"));
}

// Three runs of the same driver, each ending in a different error: an unreadable remote manifest,
// a missing remote one and a missing local one.
TEST_F(HotUpdate, TheDriverReportsManifestErrorsAndPutsTheTreeInFrontOfTheSearchPaths) {
    peer.route("GET", "/up/2/version.manifest", {200, R"({"version": "two"})"});
    UpdateManager& driver = UpdateManager::create();
    std::vector<std::string> errors;
    UpdateParams p;
    p.packageUrl = peer.url("/up/2/");
    p.onError = [&](const std::string& e) { errors.push_back(e); };
    // The parameters are passed as a copy this time, because the same set serves three runs.
    driver.update(p);
    const auto& paths = host::FileUtils::getInstance().getSearchPaths();
    ASSERT_GE(paths.size(), 3u);
    // The paths are in place as soon as update() returns, before any answer. Updated files come
    // first, so they win over shipped ones of the same name, with src ahead of res and of the tree
    // itself.
    EXPECT_EQ(paths[0], dir / "tl/src/");
    EXPECT_EQ(paths[1], dir / "tl/res/");
    EXPECT_EQ(paths[2], dir / "tl/");
    ASSERT_TRUE(pollHttpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors.back(), "解析版本文件出错");

    peer.route("GET", "/up/2/version.manifest", {404, ""});
    driver.update(p);
    ASSERT_TRUE(pollHttpUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors.back(), "下载版本文件出错");

    std::filesystem::remove(dir / "shipped/version.manifest");
    driver.update(p);
    // No polling here: without a local version there is nothing to compare with, so the error
    // arrives inside update() itself.
    EXPECT_EQ(errors.back(), "获取不到本地版本文件");
    EXPECT_FALSE(driver.busy());
}

// The text answers beside the update (server list, login answers, notices) share the small
// documents' cap, checked as they arrive.
TEST_F(HotUpdate, TextAnswersAreCappedAtTheDocumentSize) {
    const size_t cap = host::Http::kMaxDocumentBytes;
    // The two sides of the limit: a body of exactly the cap is delivered whole, one byte more is
    // refused.
    for (size_t bytes : {cap, cap + 1}) {
        peer.route("GET", "/list", {200, std::string(bytes, 'n')});
        auto node = host::Node::create();
        std::optional<host::HttpResponse> got;
        util::httpRequest(
            peer.url("/list"), [&](const host::HttpResponse& r) { got = r; }, node);
        ASSERT_TRUE(pollHttpUntil([&] { return got.has_value(); })) << bytes;
        EXPECT_EQ(got->ok(), bytes == cap) << bytes;
        EXPECT_EQ(got->tooLarge, bytes > cap) << bytes;
        // An oversized answer comes with an empty body, not one cut off at the cap, so a caller
        // cannot take a truncated document for a whole one.
        EXPECT_EQ(got->body.size(), bytes == cap ? cap : 0u) << bytes;
    }
}

} // namespace hot_update_test

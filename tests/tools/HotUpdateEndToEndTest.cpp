// The hot update end to end: the hot-update scene against the local test server over real HTTP,
// with the frames stepped on the virtual clock. A chain of versions, a corrupted file that is
// refused until the error shows, and a good update that the next start uses.
#include "TestServer.h"

#include "app/BridgeTestUtil.h"
#include "app/GameEvent.h"
#include "app/LoginSceneReset.h"
#include "app/manager/UpdateManager.h"
#include "app/scenes/SceneHotUpdate.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/base.h"
#include "app/zuvek/scenes/login.h"
#include "core/UpdatePackageManager.h"
#include "host/Text.h"

#include <filesystem>
#include <fstream>

namespace hot_update_end_to_end_test {

namespace fs = std::filesystem;

class HotUpdateEndToEnd : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        host::KeyValueStore::destroyInstance();
        fs::create_directories(dir / "app/res/testserver");
        std::ofstream(dir / "app/res/version.manifest") << R"({"version": "1"})";
        std::ofstream(dir / "app/res/testserver/hello.txt") << "shipped\n";
        startUpPaths();
    }
    void TearDown() override {
        UpdateManager::create().reset();
        forgetLoginScene();
        host::KeyValueStore::destroyInstance();
        if (server)
            server->stop();
        BridgeTest::TearDown();
    }
    // The search order a start of the client sets: the writable "tl/" tree before the shipped files.
    void startUpPaths() {
        auto& fu = host::FileUtils::getInstance();
        fu.setResourceRoot(dir / "app");
        fu.setSearchPaths(searchPaths(fu.getWritablePath(), {}));
    }
    void serve(std::vector<std::string> versions, std::map<std::string, std::vector<std::string>> corrupt = {}) {
        testserver::Scenario s = testserver::Scenario::defaults();
        s.versions = std::move(versions);
        s.updateFiles = {{"2", {{"res/testserver/hello.txt", "version 2\n"}}},
                         {"3", {{"res/testserver/hello.txt", "version 3\n"}}}};
        s.updateCorrupt = std::move(corrupt);
        if (server)
            server->stop();
        server = std::make_unique<testserver::TestServer>(s);
        ASSERT_TRUE(server->start());
        buildSwitches.HOT_UPDATE_URL = server->httpUrl("/update/");
    }
    std::string sceneName() const {
        auto s = host::Director::getInstance().getRunningScene();
        return s ? s->getName() : std::string();
    }
    std::string version() { return host::KeyValueStore::getInstance().getStringForKey("Version", "(none)"); }
    // Frames on the virtual clock with real loopback I/O between them, until pred holds; every
    // change of the stored version is kept.
    template <class P> bool runUntil(P pred, std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!pred()) {
            host::Http::getInstance().poll();
            host::Director::getInstance().step(1.0 / 60);
            const std::string v = version();
            if (v != "(none)" && (versionsSeen.empty() || versionsSeen.back() != v))
                versionsSeen.push_back(v);
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
    std::string hello() { return host::FileUtils::getInstance().getStringFromFile("testserver/hello.txt"); }

    std::unique_ptr<testserver::TestServer> server;
    std::vector<std::string> versionsSeen;
};

TEST_F(HotUpdateEndToEnd, VersionsInstallOneAfterAnotherThenTheLoginSceneOpens) {
    serve({"1", "2", "3"});
    auto scene = SceneHotUpdate::create();
    host::Director::getInstance().runWithScene(scene);
    ASSERT_TRUE(runUntil([&] { return sceneName() == "login"; })) << scene->label()->getString();
    EXPECT_EQ(versionsSeen, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(hello(), "version 3\n");
    EXPECT_TRUE(host::FileUtils::getInstance().isFileExist("map/m001.map")) << "the compressed map file";
}

TEST_F(HotUpdateEndToEnd, ACorruptedFileIsRefusedTheErrorShowsAndTheNextStartStillRunsTheOldVersion) {
    serve({"1", "2"}, {{"2", {"res/testserver/hello.txt"}}});
    auto scene = SceneHotUpdate::create();
    host::Director::getInstance().runWithScene(scene);
    ASSERT_TRUE(runUntil([&] { return scene->label()->getString() == UpdateManager::kDownloadFailedText; }))
        << scene->label()->getString();
    EXPECT_EQ(sceneName(), "SceneHotUpdate") << "the scene stays with the error";
    EXPECT_EQ(version(), "1");
    EXPECT_FALSE(fs::exists(dir / "tl/res/testserver/hello.txt"));
    EXPECT_FALSE(fs::exists(dir / "tl/version.manifest"));

    // The next start: the staging folder left behind is cleared and the shipped version is in use.
    host::Director::getInstance().reset();
    UpdateManager::create().reset();
    startUpPaths();
    core::UpdatePackageManager::Config c;
    c.storagePath = UpdateManager::storagePath();
    EXPECT_EQ(core::UpdatePackageManager::create(c)->localVersion(), "1");
    EXPECT_FALSE(fs::exists(core::UpdatePackageManager::stagingPath(c.storagePath)));
    EXPECT_EQ(hello(), "shipped\n");
}

TEST_F(HotUpdateEndToEnd, AGoodUpdateAppliesAndTheNextStartUsesIt) {
    serve({"1", "2"});
    host::Director::getInstance().runWithScene(SceneHotUpdate::create());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "login"; }));
    EXPECT_EQ(version(), "2");

    // The next start: the same search order finds the updated file, and the update finds nothing to do.
    host::Director::getInstance().reset();
    UpdateManager::create().reset();
    SceneLogin::resetModule();
    startUpPaths();
    EXPECT_EQ(hello(), "version 2\n");
    versionsSeen.clear();
    host::Director::getInstance().runWithScene(SceneHotUpdate::create());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "login"; }));
    EXPECT_EQ(versionsSeen, std::vector<std::string>{"2"});
}

} // namespace hot_update_end_to_end_test

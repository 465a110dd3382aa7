// The update-package manager: version rules, manifests from a hostile server, digests checked
// before use, and the staged switch of the "tl/" tree, against a real loopback HTTP peer.
#include "core/UpdatePackageManager.h"
#include "core/Codec.h"
#include "host/FileUtils.h"
#include "host/HostFixture.h"
#include "host/Http.h"
#include "support/HttpPeer.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace core;
using Code = UpdateEvent::Code;
namespace fs = std::filesystem;

namespace {

TEST(UpdateVersions, WholeNumbersOnlyComparedByValue) {
    for (const char* good : {"1", "10", "007", "123456789012345678"})
        EXPECT_TRUE(isWholeVersion(good)) << good;
    for (const char* bad : {"", "1.2", "-1", "+1", " 2", "2 ", "2a", "0x10", "1234567890123456789", "1\n"})
        EXPECT_FALSE(isWholeVersion(bad)) << bad;
    struct Case {
        const char *a, *b;
        int want;
    };
    for (const Case& c : {Case{"1", "2", -1}, Case{"10", "9", 1}, Case{"2", "2", 0}, Case{"02", "2", 0},
                          Case{"100", "99", 1}, Case{"0", "0000", 0}, Case{"19", "91", -1}})
        EXPECT_EQ(compareVersions(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

std::string project(const std::string& version, const std::string& path, const std::string& md5 = std::string(32, 'a'),
                    uint64_t size = 1) {
    nlohmann::json j = {{"version", version}, {"assets", {{path, {{"md5", md5}, {"size", size}}}}}};
    return j.dump();
}

TEST(UpdateManifests, HostilePathsAndNonWholeVersionsRefuseTheWholeManifest) {
    for (const char* path : {"../evil.png", "/etc/passwd.txt", "res\\a.png", "res/../../a.png", "res//a.png", "./a.png",
                             "res/./a.png", "C:/a.png", "res/a b.png", "res/a.png\n", "", "res/"})
        EXPECT_FALSE(parseUpdateManifest(project("2", path), true)) << path;
    // Data and resources only: nothing that could be run or loaded as code.
    for (const char* path : {"src/main.lua", "src/main.luac", "lib/libgame.so", "game.dll", "run.sh", "client",
                             "res/readme", "tools/x.py", "res/a.png.exe"})
        EXPECT_FALSE(parseUpdateManifest(project("2", path), true)) << path;
    for (const char* path : {"res/a.png", "src/app/uilayout/PanelBag.uif", "res/map/m001.map", "res/x-1_2.TXT"})
        EXPECT_TRUE(parseUpdateManifest(project("2", path), true)) << path;

    for (const char* text :
         {R"({"version": "1.5"})", R"({"version": 2})", R"({"version": "-3"})", R"({"version": ""})", R"([])",
          "not json", R"({"version": "2", "assets": []})", R"({"version": "2", "assets": {"a.png": 1}})"})
        EXPECT_FALSE(parseUpdateManifest(text, true)) << text;
    EXPECT_FALSE(parseUpdateManifest(project("2", "a.png", "ABCDEF"), true)) << "digest of 32 lower-case hex digits";
    EXPECT_FALSE(parseUpdateManifest(project("2", "a.png", std::string(32, 'a'), 1ull << 40), true)) << "size cap";
    auto ok = parseUpdateManifest(R"({"version": "3", "packageUrl": "ignored"})", false);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->version, "3");

    // What we write reads back the same.
    UpdateManifest m{"4", {{"res/a.png", codec::md5Hex("x"), 1, true}}};
    auto back = parseUpdateManifest(writeUpdateManifest(m, true), true);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->assets.size(), 1u);
    EXPECT_TRUE(back->assets[0].compressed);
    EXPECT_EQ(back->assets[0].md5, m.assets[0].md5);
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class UpdatePackage : public HostFrameTest {
protected:
    void SetUp() override {
        HostFrameTest::SetUp();
        auto& fu = host::FileUtils::getInstance();
        fu.setWritablePath(dir.path());
        storage = dir.path() + "tl/";
        writeFile(dir / "shipped/version.manifest", R"({"version": "1"})");
        fu.setSearchPaths({storage, dir / "shipped"});
        files["res/a.txt"] = "alpha of version 2";
        files["res/map/m.map"] = std::string(3000, '\x01');
    }
    void TearDown() override {
        host::Http::destroyInstance();
        host::FileUtils::getInstance().reset();
        HostFrameTest::TearDown();
    }
    // Serves version `v` from `files`; the listed paths go zlib-compressed; `served` overrides bytes.
    void serve(const std::string& v, const std::set<std::string>& compressed = {}) {
        nlohmann::json assets = nlohmann::json::object();
        for (auto& [path, bytes] : files) {
            assets[path] = {{"md5", codec::md5Hex(bytes)}, {"size", bytes.size()}};
            std::string body = served.contains(path) ? served[path] : bytes;
            if (compressed.contains(path)) {
                assets[path]["compressed"] = true;
                auto z = codec::deflateZlib(body);
                body.assign(z.begin(), z.end());
            }
            peer.route("GET", "/pkg/" + path, [this, path = path, body](const testsupport::HttpPeer::Request&) {
                return testsupport::HttpPeer::Response{failing.contains(path) ? 503 : 200, body};
            });
        }
        peer.route("GET", "/pkg/version.manifest", {200, nlohmann::json{{"version", v}}.dump()});
        peer.route("GET", "/pkg/project.manifest", {200, nlohmann::json{{"version", v}, {"assets", assets}}.dump()});
    }
    std::shared_ptr<UpdatePackageManager> make() {
        UpdatePackageManager::Config c;
        c.storagePath = storage;
        c.packageUrl = peer.url("/pkg/");
        auto m = UpdatePackageManager::create(c);
        m->setEventListener([this](const UpdateEvent& e) { events.push_back(e); });
        return m;
    }
    bool saw(Code c) const {
        return std::any_of(events.begin(), events.end(), [c](const UpdateEvent& e) { return e.code == c; });
    }
    // Real loopback I/O with the frames stepped on the virtual clock, until `c` is reported.
    bool runUntil(Code c) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!saw(c)) {
            host::Http::getInstance().poll();
            director().step(1.0 / 60);
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::vector<std::string> errorsFor(Code c) const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.code == c)
                out.push_back(e.assetId);
        return out;
    }

    testsupport::TempDir dir;
    testsupport::HttpPeer peer;
    std::string storage;
    std::map<std::string, std::string> files, served;
    std::set<std::string> failing;
    std::vector<UpdateEvent> events;
};

TEST_F(UpdatePackage, ACorruptedAssetIsRefusedAndNothingGoesLiveUntilItArrivesWhole) {
    // Version 1 is live, with a file of its own and an on-demand download beside it.
    writeFile(storage + "version.manifest", R"({"version": "1"})");
    writeFile(storage + "project.manifest",
              project("1", "res/old.txt", codec::md5Hex("old"), 3)); // named by version 1, dropped by 2
    writeFile(storage + "res/old.txt", "old");
    writeFile(storage + "res/icons/fetched.png", "on demand");
    served["res/a.txt"] = "alpha of version 2 but tampered";
    served["res/map/m.map"] = std::string(3000, '\x02'); // inflates fine, digest wrong
    serve("2", {"res/map/m.map"});

    auto m = make();
    ASSERT_TRUE(m->isLocalManifestLoaded());
    EXPECT_EQ(m->localVersion(), "1");
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::NewVersionFound));
    EXPECT_EQ(events.back().totalBytes, files["res/a.txt"].size() + 3000);
    m->update();
    ASSERT_TRUE(runUntil(Code::UpdateFailed));
    EXPECT_EQ(errorsFor(Code::ErrorUpdating), std::vector<std::string>{"res/a.txt"});
    EXPECT_EQ(errorsFor(Code::ErrorDecompress), std::vector<std::string>{"res/map/m.map"});
    EXPECT_EQ(m->failedAssets(), (std::set<std::string>{"res/a.txt", "res/map/m.map"}));
    EXPECT_FALSE(saw(Code::UpdateFinished));
    // The live tree is version 1 as it was.
    EXPECT_EQ(readFile(storage + "version.manifest"), R"({"version": "1"})");
    EXPECT_FALSE(fs::exists(storage + "res/a.txt"));
    EXPECT_EQ(readFile(storage + "res/old.txt"), "old");

    // The server mends its files: only the failed ones are fetched again, and the switch follows.
    served.clear();
    serve("2", {"res/map/m.map"});
    peer.clearRequests();
    events.clear();
    m->downloadFailedAssets();
    ASSERT_TRUE(runUntil(Code::UpdateFinished));
    EXPECT_EQ(peer.requestCount(), 2u);
    EXPECT_TRUE(saw(Code::DecompressionBegins));
    EXPECT_EQ(m->localVersion(), "2");
    EXPECT_EQ(parseUpdateManifest(readFile(storage + "version.manifest"), false)->version, "2");
    EXPECT_EQ(readFile(storage + "res/a.txt"), files["res/a.txt"]);
    EXPECT_EQ(readFile(storage + "res/map/m.map"), files["res/map/m.map"]);
    EXPECT_FALSE(fs::exists(storage + "res/map/m.map.z"));
    EXPECT_EQ(readFile(storage + "res/icons/fetched.png"), "on demand") << "on-demand files go across";
    EXPECT_FALSE(fs::exists(storage + "res/old.txt")) << "a file version 2 no longer names stays behind";
    EXPECT_FALSE(fs::exists(UpdatePackageManager::stagingPath(storage)));
    EXPECT_FALSE(fs::exists(UpdatePackageManager::oldPath(storage)));

    // The next manager reads version 2 and finds nothing to do; unchanged files are not fetched again.
    events.clear();
    auto next = make();
    EXPECT_EQ(next->localVersion(), "2");
    next->checkUpdate();
    ASSERT_TRUE(runUntil(Code::AlreadyUpToDate));
}

TEST_F(UpdatePackage, AnUnchangedLiveFileIsKeptWithoutDownloadAndProgressCountsTheRest) {
    writeFile(storage + "res/a.txt", files["res/a.txt"]);
    serve("2");
    auto m = make();
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::NewVersionFound));
    EXPECT_EQ(events.back().totalBytes, 3000u);
    peer.clearRequests();
    m->update();
    ASSERT_TRUE(runUntil(Code::UpdateFinished));
    EXPECT_EQ(peer.requestCount(), 1u);
    auto progress = std::find_if(events.begin(), events.end(), [](const UpdateEvent& e) {
        return e.code == Code::UpdateProgression && e.assetId == "res/map/m.map";
    });
    ASSERT_NE(progress, events.end());
    EXPECT_FLOAT_EQ(progress->percent, 1.0f);
    EXPECT_EQ(readFile(storage + "res/a.txt"), files["res/a.txt"]);
}

TEST_F(UpdatePackage, ManifestErrorsAndAMissingLocalManifestAreReported) {
    peer.route("GET", "/pkg/version.manifest", {200, R"({"version": "2"})"});
    peer.route("GET", "/pkg/project.manifest", {200, project("2", "../../escape.png")});
    auto m = make();
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::ErrorParseManifest));
    EXPECT_EQ(events.back().assetId, UpdatePackageManager::MANIFEST_ID);
    EXPECT_FALSE(fs::exists(dir / "escape.png"));

    events.clear();
    peer.route("GET", "/pkg/project.manifest", {200, project("3", "res/a.png")});
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::ErrorParseManifest)) << "the project file's version must be the version file's";

    events.clear();
    peer.route("GET", "/pkg/version.manifest", {404, ""});
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::ErrorDownloadManifest));

    fs::remove(dir / "shipped/version.manifest");
    events.clear();
    auto none = make();
    EXPECT_FALSE(none->isLocalManifestLoaded());
    none->checkUpdate();
    EXPECT_TRUE(saw(Code::ErrorNoLocalManifest));
}

TEST(UpdateStorage, AnInterruptedSwitchIsFinishedOrUndoneAtTheNextStart) {
    struct Case {
        const char* name;
        bool live, stagingComplete, stagingPartial, old;
        const char* want; // the version live afterwards, "" for no tree
    };
    for (const Case& c : {Case{"crash after moving the live tree aside", false, true, false, true, "2"},
                          Case{"crash while staging, live tree moved", false, false, true, true, "1"},
                          Case{"crash while downloading", true, false, true, false, "1"},
                          Case{"crash before removing the old tree", true, false, false, true, "1"},
                          Case{"nothing ever installed", false, false, false, false, ""}}) {
        testsupport::TempDir d;
        const std::string live = d.path() + "tl/";
        const std::string staging = UpdatePackageManager::stagingPath(live);
        const std::string old = UpdatePackageManager::oldPath(live);
        if (c.live)
            writeFile(live + "version.manifest", R"({"version": "1"})");
        if (c.old)
            writeFile(old + "version.manifest", R"({"version": "1"})");
        if (c.stagingComplete) {
            writeFile(staging + "project.manifest", project("2", "res/a.png"));
            writeFile(staging + "version.manifest", R"({"version": "2"})");
        }
        if (c.stagingPartial)
            writeFile(staging + "res/a.png", "half");
        UpdatePackageManager::recoverStorage(live);
        const std::string version = fs::exists(live + "version.manifest")
                                        ? parseUpdateManifest(readFile(live + "version.manifest"), false)->version
                                        : std::string();
        EXPECT_EQ(version, c.want) << c.name;
        EXPECT_FALSE(fs::exists(staging)) << c.name;
        EXPECT_FALSE(fs::exists(old)) << c.name;
    }
}

} // namespace

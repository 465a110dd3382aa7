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
#include <functional>
#include <optional>
#include <thread>

namespace update_package_manager_test {

using namespace core;
using Code = UpdateEvent::Code;
namespace fs = std::filesystem;

TEST(UpdateVersions, WholeNumbersOnlyComparedByValue) {
    // Digits only, with leading zeros allowed. The longest accepted sample has 18 digits, and any
    // such number fits a signed 64-bit integer; the 19-digit one is refused. The trailing newline
    // is listed because some pattern matchers let an end anchor match in front of it.
    for (const char* good : {"1", "10", "007", "123456789012345678"})
        EXPECT_TRUE(isWholeVersion(good)) << good;
    for (const char* bad : {"", "1.2", "-1", "+1", " 2", "2 ", "2a", "0x10", "1234567890123456789", "1\n"})
        EXPECT_FALSE(isWholeVersion(bad)) << bad;
    struct Case {
        const char *a, *b;
        int want;
    };
    // The result is exactly -1, 0 or 1. As text "10" would sort before "9" and "02" would differ
    // from "2"; by value 10 is greater and the other two are equal.
    for (const Case& c : {Case{"1", "2", -1}, Case{"10", "9", 1}, Case{"2", "2", 0}, Case{"02", "2", 0},
                          Case{"100", "99", 1}, Case{"0", "0000", 0}, Case{"19", "91", -1}})
        EXPECT_EQ(compareVersions(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

// Builds a project file with a single asset. The default digest has the right form and the default
// size is small, so a test that passes only a version and a path is judged on those two alone.
std::string project(const std::string& version, const std::string& path, const std::string& md5 = std::string(32, 'a'),
                    uint64_t size = 1) {
    nlohmann::json j = {{"version", version}, {"assets", {{path, {{"md5", md5}, {"size", size}}}}}};
    return j.dump();
}

TEST(UpdateManifests, HostilePathsAndNonWholeVersionsRefuseTheWholeManifest) {
    // One bad path refuses the manifest as a whole; it is not skipped. The list covers climbing
    // out, absolute and drive paths, backslashes, empty and dot segments, spaces, a trailing
    // newline, an empty path and a path with no file name.
    for (const char* path : {"../evil.png", "/etc/passwd.txt", "res\\a.png", "res/../../a.png", "res//a.png", "./a.png",
                             "res/./a.png", "C:/a.png", "res/a b.png", "res/a.png\n", "", "res/"})
        EXPECT_FALSE(parseUpdateManifest(project("2", path), true)) << path;
    // Data and resources only: nothing that could be run or loaded as code.
    for (const char* path : {"src/main.lua", "src/main.luac", "lib/libgame.so", "game.dll", "run.sh", "client",
                             "res/readme", "tools/x.py", "res/a.png.exe"})
        EXPECT_FALSE(parseUpdateManifest(project("2", path), true)) << path;
    // Ordinary resource paths still pass, including deep ones under src/ and an extension in
    // capitals, so the rules above do not refuse too much.
    for (const char* path : {"res/a.png", "src/app/uilayout/PanelBag.uif", "res/map/m001.map", "res/x-1_2.TXT"})
        EXPECT_TRUE(parseUpdateManifest(project("2", path), true)) << path;

    // Covers versions that are not whole numbers or not strings, a top level that is not an
    // object, text that is not JSON, and assets or an asset entry of the wrong type. Each must
    // come back as a refusal.
    for (const char* text :
         {R"({"version": "1.5"})", R"({"version": 2})", R"({"version": "-3"})", R"({"version": ""})", R"([])",
          "not json", R"({"version": "2", "assets": []})", R"({"version": "2", "assets": {"a.png": 1}})"})
        EXPECT_FALSE(parseUpdateManifest(text, true)) << text;
    EXPECT_FALSE(parseUpdateManifest(project("2", "a.png", "ABCDEF"), true)) << "digest of 32 lower-case hex digits";
    EXPECT_FALSE(parseUpdateManifest(project("2", "a.png", std::string(32, 'a'), 1ull << 40), true)) << "size cap";
    // Checks both sides of the boundary: a size equal to the limit passes and one byte more
    // refuses the manifest.
    const uint64_t limit = UpdatePackageManager::kMaxAssetBytes;
    EXPECT_TRUE(parseUpdateManifest(project("2", "a.png", std::string(32, 'a'), limit), true)) << "at the asset limit";
    EXPECT_FALSE(parseUpdateManifest(project("2", "a.png", std::string(32, 'a'), limit + 1), true)) << "one over";
    // With false as the second argument a file holding no assets is accepted, as a version file
    // needs, and an extra packageUrl key does no harm.
    auto ok = parseUpdateManifest(R"({"version": "3", "packageUrl": "ignored"})", false);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->version, "3");

    // What we write reads back the same.
    UpdateManifest m{"4", {{"res/a.png", codec::md5Hex("x"), 1, true}}};
    // The compressed flag and the digest must survive writing, since an updated tree is later read
    // back from manifests on disk.
    auto back = parseUpdateManifest(writeUpdateManifest(m, true), true);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->assets.size(), 1u);
    EXPECT_TRUE(back->assets[0].compressed);
    EXPECT_EQ(back->assets[0].md5, m.assets[0].md5);
}

// The largest project file the limits allow: kMaxAssets compressed entries with long paths, written
// indented as the servers write it, fits the file cap and the JSON decoder's budget; one asset more
// is refused.
TEST(UpdateManifests, TheLargestAllowedProjectFileFitsItsCapAndTheDecoder) {
    UpdateManifest m{"2", {}};
    // 4 + 100 + 1 = 105 characters of directory in front of each file name.
    const std::string dir = "res/" + std::string(100, 'd') + "/";
    // Adding 100000 keeps the numbers at six digits while i stays below 900000, so the entries are
    // equally long: 105 + 6 + 4 = 115 characters of path.
    for (size_t i = 0; i < UpdatePackageManager::kMaxAssets; ++i)
        m.assets.push_back({dir + std::to_string(100000 + i) + ".png", std::string(32, 'a'), 67108864, true});
    const std::string text = writeUpdateManifest(m, true);
    EXPECT_LE(text.size(), UpdatePackageManager::kMaxProjectFileBytes);
    // The lower bound keeps the test meaningful: a text far below the cap would fit without
    // proving that the two limits suit each other.
    EXPECT_GT(text.size(), UpdatePackageManager::kMaxProjectFileBytes * 3 / 4)
        << "the entries are as generous as meant";
    std::string why;
    auto back = parseUpdateManifest(text, true, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->assets.size(), UpdatePackageManager::kMaxAssets);

    // One more, in short entries.
    UpdateManifest over{"2", {}};
    // The <= makes one entry more than the limit. Short paths keep the text small, and the reason
    // checked below confirms that the count, not the file size, caused the refusal.
    for (size_t i = 0; i <= UpdatePackageManager::kMaxAssets; ++i)
        over.assets.push_back({std::to_string(i) + ".png", std::string(32, 'a'), 1, false});
    EXPECT_FALSE(parseUpdateManifest(writeUpdateManifest(over, true), true, &why));
    EXPECT_EQ(why, "too many assets");
}

// What "Content-Encoding: deflate" carries (a zlib stream).
std::string updateTestDeflate(const std::string& text) {
    const std::vector<uint8_t> z = core::codec::deflateZlib(text);
    return std::string(z.begin(), z.end());
}

// Parent directories are made first, as opening an ofstream does not create them. The stream is a
// temporary and closes at the end of its statement, so the bytes are in the file when the function
// returns.
void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, so tests that care about absence ask fs::exists
// instead.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a temporary writable tree with version 1 shipped, an HTTP peer to download from,
// and a list of the events reported. The usual order is to fill files, call serve() and make(),
// then checkUpdate() and update(), waiting with runUntil() after each.
class UpdatePackage : public HostFrameTest {
protected:
    void SetUp() override {
        HostFrameTest::SetUp();
        auto& fu = host::FileUtils::getInstance();
        fu.setWritablePath(dir.path());
        storage = dir.path() + "tl/";
        writeFile(dir / "shipped/version.manifest", R"({"version": "1"})");
        // Storage is searched before the shipped directory, so a version.manifest installed by an
        // update takes precedence over the shipped version 1. At this point storage does not exist
        // yet.
        fu.setSearchPaths({storage, dir / "shipped"});
        // The first asset is 18 bytes and the second 3000; the totals expected in the tests come
        // from these sizes.
        files["res/a.txt"] = "alpha of version 2";
        files["res/map/m.map"] = std::string(3000, '\x01');
    }
    void TearDown() override {
        // The HTTP instance and the search paths are shared between tests, so they are torn down
        // here, ahead of the base fixture that was set up first.
        host::Http::destroyInstance();
        host::FileUtils::getInstance().reset();
        HostFrameTest::TearDown();
    }
    // Serves version `v` from `files`; the listed paths go zlib-compressed; `served` overrides bytes.
    void serve(const std::string& v, const std::set<std::string>& compressed = {}) {
        // Made an object explicitly, because a default json value is null and would be written as
        // such if files were empty.
        nlohmann::json assets = nlohmann::json::object();
        for (auto& [path, bytes] : files) {
            // Digest and size describe the true, uncompressed bytes from files, even when other
            // bytes are served or the body is compressed. That is what makes an entry in served a
            // mismatch.
            assets[path] = {{"md5", codec::md5Hex(bytes)}, {"size", bytes.size()}};
            std::string body = served.contains(path) ? served[path] : bytes;
            if (compressed.contains(path)) {
                assets[path]["compressed"] = true;
                auto z = codec::deflateZlib(body);
                body.assign(z.begin(), z.end());
            }
            // The route keeps its own copy of the body, so a later change to files or served has
            // no effect until serve() is called again.
            peer.route("GET", "/pkg/" + path, [this, path = path, body](const testsupport::HttpPeer::Request&) {
                return testsupport::HttpPeer::Response{failing.contains(path) ? 503 : 200, body};
            });
        }
        peer.route("GET", "/pkg/version.manifest", {200, nlohmann::json{{"version", v}}.dump()});
        peer.route("GET", "/pkg/project.manifest", {200, nlohmann::json{{"version", v}, {"assets", assets}}.dump()});
    }
    // The tweak runs before create(), since the config is handed over there. Managers made in the
    // same test report into the same events list.
    std::shared_ptr<UpdatePackageManager> make(const std::function<void(UpdatePackageManager::Config&)>& tweak = {}) {
        UpdatePackageManager::Config c;
        c.storagePath = storage;
        c.packageUrl = peer.url("/pkg/");
        if (tweak)
            tweak(c);
        auto m = UpdatePackageManager::create(c);
        m->setEventListener([this](const UpdateEvent& e) { events.push_back(e); });
        return m;
    }
    bool saw(Code c) const {
        return std::any_of(events.begin(), events.end(), [c](const UpdateEvent& e) { return e.code == c; });
    }
    // Real loopback I/O with the frames stepped on the virtual clock, until `c` is reported.
    bool runUntil(Code c) {
        // A limit in real time, since the transfers are real even though the frames run on a
        // virtual clock; a code that never comes fails the test after five seconds instead of
        // hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Looks through everything recorded so far, so a code seen earlier ends the wait at once.
        // Tests that wait for the same code again clear events first.
        while (!saw(c)) {
            host::Http::getInstance().poll();
            director().step(1.0 / 60);
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The message of the last event `c`.
    std::string messageOf(Code c) const {
        // Searches from the back, so that the latest of several events with this code is the one
        // found.
        auto it = std::find_if(events.rbegin(), events.rend(), [c](const UpdateEvent& e) { return e.code == c; });
        return it == events.rend() ? std::string() : it->message;
    }
    // Keeps the order and any repeats, so comparing with a list of one also checks that the asset
    // was reported only once.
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
    // files holds the true content and drives the manifest; served holds bytes to send in its
    // place, for paths that are to arrive damaged.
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
    // Sent uncompressed and 31 bytes long where the manifest names 18.
    served["res/a.txt"] = "alpha of version 2 but tampered";
    served["res/map/m.map"] = std::string(3000, '\x02'); // inflates fine, digest wrong
    serve("2", {"res/map/m.map"});

    auto m = make();
    ASSERT_TRUE(m->isLocalManifestLoaded());
    EXPECT_EQ(m->localVersion(), "1");
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::NewVersionFound));
    // Sizes are counted uncompressed: 18 + 3000 = 3018, although the map file travels as a zlib
    // stream.
    EXPECT_EQ(events.back().totalBytes, files["res/a.txt"].size() + 3000);
    m->update();
    ASSERT_TRUE(runUntil(Code::UpdateFailed));
    // The two failures carry different codes: the plain file fails as an update error, while the
    // compressed one fails as a decompression error even though it inflates, because the digest is
    // checked on the inflated bytes.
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
    // The routes still hold the damaged bodies, so they have to be registered again.
    serve("2", {"res/map/m.map"});
    peer.clearRequests();
    events.clear();
    m->downloadFailedAssets();
    ASSERT_TRUE(runUntil(Code::UpdateFinished));
    // Two requests for the two failed assets: the manifests are not fetched a second time.
    EXPECT_EQ(peer.requestCount(), 2u);
    EXPECT_TRUE(saw(Code::DecompressionBegins));
    EXPECT_EQ(m->localVersion(), "2");
    EXPECT_EQ(parseUpdateManifest(readFile(storage + "version.manifest"), false)->version, "2");
    EXPECT_EQ(readFile(storage + "res/a.txt"), files["res/a.txt"]);
    EXPECT_EQ(readFile(storage + "res/map/m.map"), files["res/map/m.map"]);
    // The compressed form of a download must not be left beside the inflated file in the live
    // tree.
    EXPECT_FALSE(fs::exists(storage + "res/map/m.map.z"));
    EXPECT_EQ(readFile(storage + "res/icons/fetched.png"), "on demand") << "on-demand files go across";
    EXPECT_FALSE(fs::exists(storage + "res/old.txt")) << "a file version 2 no longer names stays behind";
    // After the switch neither the staging tree nor the replaced tree may remain, or the next
    // start would find an unfinished switch.
    EXPECT_FALSE(fs::exists(UpdatePackageManager::stagingPath(storage)));
    EXPECT_FALSE(fs::exists(UpdatePackageManager::oldPath(storage)));

    // The next manager reads version 2 and finds nothing to do; unchanged files are not fetched again.
    events.clear();
    // A new manager shows that the version is read from disk and not merely remembered by the one
    // that updated. It finds 2 in storage although the shipped manifest still says 1.
    auto next = make();
    EXPECT_EQ(next->localVersion(), "2");
    next->checkUpdate();
    ASSERT_TRUE(runUntil(Code::AlreadyUpToDate));
}

TEST_F(UpdatePackage, AnUnchangedLiveFileIsKeptWithoutDownloadAndProgressCountsTheRest) {
    // No manifest is written to storage, so the local version is the shipped 1. The file on disk
    // already has the digest that version 2 names.
    writeFile(storage + "res/a.txt", files["res/a.txt"]);
    serve("2");
    auto m = make();
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::NewVersionFound));
    // Only the map file counts; the 18 bytes already in place are left out of the total.
    EXPECT_EQ(events.back().totalBytes, 3000u);
    peer.clearRequests();
    m->update();
    ASSERT_TRUE(runUntil(Code::UpdateFinished));
    // The manifest requests were cleared before update(), so the single request is the map file.
    // The unchanged file still has to reach the new tree, which the last check confirms.
    EXPECT_EQ(peer.requestCount(), 1u);
    auto progress = std::find_if(events.begin(), events.end(), [](const UpdateEvent& e) {
        return e.code == Code::UpdateProgression && e.assetId == "res/map/m.map";
    });
    // Checked before the iterator is used, as an end iterator must not be dereferenced.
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
    // The file is valid in itself, but it says 3 while the version file still says 2. The same
    // manager is used throughout, so each check also shows that a failed one can be repeated.
    peer.route("GET", "/pkg/project.manifest", {200, project("3", "res/a.png")});
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::ErrorParseManifest)) << "the project file's version must be the version file's";

    events.clear();
    peer.route("GET", "/pkg/version.manifest", {404, ""});
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::ErrorDownloadManifest));

    // With the shipped file gone and nothing in storage there is no manifest left to find.
    fs::remove(dir / "shipped/version.manifest");
    events.clear();
    auto none = make();
    EXPECT_FALSE(none->isLocalManifestLoaded());
    none->checkUpdate();
    // Looked up without stepping a frame, so the error has to be reported from within
    // checkUpdate() itself.
    EXPECT_TRUE(saw(Code::ErrorNoLocalManifest));
}

TEST(UpdateStorage, AnInterruptedSwitchIsFinishedOrUndoneAtTheNextStart) {
    // The flags describe what a crash left on disk: the live tree, the staging tree with or
    // without its manifests, and the old tree that was moved aside.
    struct Case {
        const char* name;
        bool live, stagingComplete, stagingPartial, old;
        const char* want; // the version live afterwards, "" for no tree
    };
    // With no live tree, a complete staging tree is taken forward to version 2, while a partial
    // one is discarded and the old tree put back as version 1. If a live tree exists it stays,
    // whatever lies beside it.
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
        // Both manifests mark staging as complete; the partial case has an asset but no manifest.
        // The res/a.png named here is not written, so the expected version 2 rests on the
        // manifests.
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
        // Whichever way recovery went, both side trees have to be gone, so that a later start does
        // not decide again on stale leftovers.
        EXPECT_FALSE(fs::exists(staging)) << c.name;
        EXPECT_FALSE(fs::exists(old)) << c.name;
    }
}

TEST_F(UpdatePackage, TheWholeUpdateIsCappedAndMustFitTheFreeSpaceBeforeAnyFetch) {
    const uint64_t asset = UpdatePackageManager::kMaxAssetBytes;
    const uint64_t cap = UpdatePackageManager::kMaxUpdateBytes;
    // The cap must be a whole number of largest assets, or the list below would add up to less
    // than the cap and the boundary would not be tested.
    ASSERT_EQ(cap % asset, 0u);
    // Parentheses, not braces: cap / asset elements, each of size asset, adding up to exactly the
    // cap. Braces would make a list of two numbers. Adding a single 1 then puts overCap one byte
    // over.
    const std::vector<uint64_t> atCap(cap / asset, asset);
    std::vector<uint64_t> overCap = atCap;
    overCap.push_back(1);
    const uint64_t plenty = 1ull << 40;
    struct Case {
        const char* name;
        std::vector<uint64_t> sizes;
        bool firstInstalled; // the live tree already holds the first asset as named
        std::optional<uint64_t> free;
        const char* refusal; // nullptr: accepted
        Code refusedWith = Code::ErrorParseManifest;
    };
    // Two separate rules are tried at their edges. The cap counts the sizes of the manifest's
    // assets, installed or not, whereas free space is compared with what must be fetched: 1000 +
    // 2000 passes with 3000 free and fails with 2999. An unknown amount of free space does not
    // block the update.
    for (const Case& c : {Case{"assets at the cap", atCap, false, plenty, nullptr},
                          Case{"one byte over the cap", overCap, false, plenty, "over the cap"},
                          Case{"an installed asset still counts to the cap", overCap, true, plenty, "over the cap"},
                          Case{"free space just enough", {1000, 2000}, false, 3000, nullptr},
                          Case{"free space one byte short", {1000, 2000}, false, 2999, "free", Code::ErrorNoSpace},
                          Case{"an installed asset needs no room", {18, 2000}, true, 2000, nullptr},
                          Case{"free space unknown", {1000, 2000}, false, std::nullopt, nullptr}}) {
        SCOPED_TRACE(c.name);
        // Each case starts without a live tree, so a file installed for the previous one cannot
        // lower the amount to fetch.
        fs::remove_all(storage);
        events.clear();
        nlohmann::json assets = nlohmann::json::object();
        uint64_t toFetch = 0;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const std::string path = "res/f" + std::to_string(i) + ".dat";
            std::string md5 = std::string(32, 'a');
            // The installed file is really written and named by its true digest, so the manager
            // can recognise it. It is left out of toFetch: sizes 18 and 2000 leave 2000, which
            // just fits.
            if (i == 0 && c.firstInstalled) {
                const std::string bytes(c.sizes[0], 'i');
                writeFile(storage + path, bytes);
                md5 = codec::md5Hex(bytes);
            } else {
                toFetch += c.sizes[i];
            }
            assets[path] = {{"md5", md5}, {"size", c.sizes[i]}};
        }
        peer.route("GET", "/pkg/version.manifest", {200, R"({"version": "2"})"});
        peer.route("GET", "/pkg/project.manifest", {200, nlohmann::json{{"version", "2"}, {"assets", assets}}.dump()});
        peer.clearRequests();
        std::vector<std::string> asked;
        // Replaces the query for free space with the case's own answer and records the paths asked
        // about.
        auto m = make([&](UpdatePackageManager::Config& config) {
            config.freeSpace = [&](const std::string& path) {
                asked.push_back(path);
                return c.free;
            };
        });
        m->checkUpdate();
        ASSERT_TRUE(runUntil(c.refusal ? c.refusedWith : Code::NewVersionFound));
        if (!c.refusal) {
            EXPECT_EQ(events.back().totalBytes, toFetch);
            // One question only, and for the storage path, which is where the files will go.
            EXPECT_EQ(asked, std::vector<std::string>{storage});
            continue;
        }
        EXPECT_EQ(events.back().assetId, UpdatePackageManager::MANIFEST_ID);
        EXPECT_NE(events.back().message.find(c.refusal), std::string::npos) << events.back().message;
        EXPECT_FALSE(saw(Code::NewVersionFound));
        // Nothing is fetched, not even when asked to update after the refusal.
        m->update();
        // Ten frames give an unwanted download the chance to start before the requests are
        // counted.
        for (int i = 0; i < 10; ++i) {
            host::Http::getInstance().poll();
            director().step(1.0 / 60);
        }
        // The two manifests and nothing else.
        EXPECT_EQ(peer.requestCount(), 2u);
        EXPECT_FALSE(fs::exists(UpdatePackageManager::stagingPath(storage)));
    }
}

TEST_F(UpdatePackage, TheManifestsAreCappedAsTheyArriveAndAZippedBombIsRefused) {
    const std::string version = R"({"version": "2"})";
    const std::string projectFile = project("2", "res/a.txt");
    const size_t versionCap = host::Http::kMaxDocumentBytes;
    const size_t projectCap = UpdatePackageManager::kMaxProjectFileBytes;
    // Trailing spaces are legal after a JSON value, so the text stays valid at the size wanted.
    // That size must not be below the text's own length, as the unsigned subtraction would wrap.
    auto padded = [](const std::string& text, size_t size) { return text + std::string(size - text.size(), ' '); };
    // 30 << 20 is 31457280 opening brackets, which deflate to a small fraction of that. The
    // refusal expected below names the size cap, so the limit has to apply to the inflated bytes
    // and not just to those on the wire.
    const testsupport::HttpPeer::Response bomb{
        200,
        updateTestDeflate("{\"version\": \"2\", \"assets\": " + std::string(30u << 20, '[')),
        {{"Content-Encoding", "deflate"}}};
    struct Case {
        const char* name;
        testsupport::HttpPeer::Response versionFile, projectFile;
        Code want;
        std::string_view assetId;
    };
    for (const Case& c : {Case{"both at their caps",
                               {200, padded(version, versionCap)},
                               {200, padded(projectFile, projectCap)},
                               Code::NewVersionFound,
                               UpdatePackageManager::MANIFEST_ID},
                          Case{"version file one byte over",
                               {200, padded(version, versionCap + 1)},
                               {200, projectFile},
                               Code::ErrorDownloadManifest,
                               UpdatePackageManager::VERSION_ID},
                          Case{"project file one byte over",
                               {200, version},
                               {200, padded(projectFile, projectCap + 1)},
                               Code::ErrorDownloadManifest,
                               UpdatePackageManager::MANIFEST_ID},
                          Case{"project file a deflated bomb",
                               {200, version},
                               bomb,
                               Code::ErrorDownloadManifest,
                               UpdatePackageManager::MANIFEST_ID}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        peer.route("GET", "/pkg/version.manifest", c.versionFile);
        peer.route("GET", "/pkg/project.manifest", c.projectFile);
        // A fresh manager for each case, so no state from an earlier refusal carries over.
        auto m = make();
        m->checkUpdate();
        ASSERT_TRUE(runUntil(c.want));
        EXPECT_EQ(events.back().assetId, c.assetId);
        if (c.want == Code::ErrorDownloadManifest) {
            // Each document has its own cap, and the message must quote the one that belongs to
            // the file that failed.
            const size_t cap = c.assetId == UpdatePackageManager::VERSION_ID ? versionCap : projectCap;
            EXPECT_NE(events.back().message.find("answer larger than " + std::to_string(cap) + " bytes"),
                      std::string::npos)
                << events.back().message;
        }
    }
}

TEST_F(UpdatePackage, AnAssetOverTheHttpDefaultCapButWithinTheAssetLimitArrives) {
    // Stops the build if the asset limit ever drops to the HTTP default or below, since the file
    // used here would then no longer lie between the two.
    static_assert(UpdatePackageManager::kMaxAssetBytes > host::Http::kMaxBodyBytes);
    files.clear();
    // One byte more than an ordinary request may carry, so it arrives only if the asset request
    // raises that limit.
    files["res/big.dat"] = std::string(host::Http::kMaxBodyBytes + 1, 'b');
    serve("2");
    auto m = make();
    m->checkUpdate();
    ASSERT_TRUE(runUntil(Code::NewVersionFound));
    m->update();
    ASSERT_TRUE(runUntil(Code::UpdateFinished));
    EXPECT_EQ(fs::file_size(storage + "res/big.dat"), host::Http::kMaxBodyBytes + 1);
}

TEST_F(UpdatePackage, AssetsFailOnlyWhenStalledWhileManifestsHaveAWholeTimeOut) {
    // Twenty bytes, one every 100 ms: longer in all than the shortened time-outs, a gap far shorter.
    files.clear();
    files["res/slow.txt"] = "slow but sure to come";
    testsupport::HttpPeer::Response trickle{200, files["res/slow.txt"]};
    // One byte every 100 ms adds up to about two seconds, past the 1500 ms set below, while no
    // single gap comes near it.
    trickle.pieceBytes = 1;
    trickle.pieceGap = std::chrono::milliseconds(100);
    testsupport::HttpPeer::Response stops = trickle;
    // The body breaks off after four bytes and nothing follows, so the stall limit is what ends
    // it.
    stops.sendOnly = 4;
    nlohmann::json assets = {
        {"res/slow.txt", {{"md5", codec::md5Hex(files["res/slow.txt"])}, {"size", files["res/slow.txt"].size()}}}};
    testsupport::HttpPeer::Response projectFile{200, nlohmann::json{{"version", "2"}, {"assets", assets}}.dump()};
    testsupport::HttpPeer::Response slowProjectFile = projectFile;
    // The project file runs to more than 60 bytes, so it would take over six seconds. Its gaps are
    // as short as the asset's, so only a limit on the whole transfer can stop it.
    slowProjectFile.pieceBytes = 1;
    slowProjectFile.pieceGap = std::chrono::milliseconds(100);
    struct Case {
        const char* name;
        testsupport::HttpPeer::Response projectFile, asset;
        Code want;
        const char* error; // in the failure's message
    };
    for (const Case& c :
         {Case{"a trickling asset arrives", projectFile, trickle, Code::UpdateFinished, nullptr},
          Case{"an asset that stops fails stalled", projectFile, stops, Code::ErrorUpdating, "stalled: no data"},
          Case{"a trickling manifest times out", slowProjectFile, trickle, Code::ErrorDownloadManifest, "Timeout"}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(storage);
        events.clear();
        peer.route("GET", "/pkg/version.manifest", {200, R"({"version": "2"})"});
        peer.route("GET", "/pkg/project.manifest", c.projectFile);
        peer.route("GET", "/pkg/res/slow.txt", c.asset);
        // Both limits get the same value, so the different outcomes come from what each one
        // measures: the whole transfer for a manifest, the silence between bytes for an asset.
        auto m = make([](UpdatePackageManager::Config& config) {
            config.manifestTimeoutMs = 1500;
            config.assetStallMs = 1500;
        });
        m->checkUpdate();
        // A manifest that times out never leads to NewVersionFound, so waiting for it would only
        // run into the deadline, and there is nothing to update.
        if (c.want != Code::ErrorDownloadManifest) {
            ASSERT_TRUE(runUntil(Code::NewVersionFound));
            m->update();
        }
        ASSERT_TRUE(runUntil(c.want));
        if (c.error) {
            EXPECT_NE(messageOf(c.want).find(c.error), std::string::npos) << messageOf(c.want);
            continue;
        }
        EXPECT_EQ(readFile(storage + "res/slow.txt"), files["res/slow.txt"]);
    }
}

} // namespace update_package_manager_test

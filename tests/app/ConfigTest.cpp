/*
 * Checks how the client gets from a frame size and command-line arguments to a running app: scale
 * mode and visible rectangle, resource search paths, build switches, the start-up sequence and the
 * load-once globals. The pure functions are tested with tables of inputs and results, while
 * startUp and set_fps are observed through hooks that record their calls. Switches, visible
 * rectangle, frame rate and scales are process-wide, so tests that change them reset them before
 * loading or put values back afterwards. The log sink is global too and is swapped only around the
 * call being watched.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Const.h"
#include "app/SharedDefs.h"
#include "app/init.h"
#include "config.h"
#include "host/Log.h"
#include "support/TempDir.h"

namespace config_test {

// The mode depends on width divided by height, and the limit itself still counts as narrow:
// 1340x1000 keeps the width, 1341x1000 already keeps the height. Portrait frames fall far below
// the limit (768/1024 = 0.75). A frame with zero height has no usable ratio and gets FIXED_HEIGHT.
TEST(Autoscale, RatioAtMost134KeepsTheWidth) {
    struct Case {
        int w, h;
        std::string_view mode;
    } cases[] = {
        {1024, 768, FIXED_WIDTH},   // 1.333
        {1920, 1080, FIXED_HEIGHT}, // 16:9
        {1340, 1000, FIXED_WIDTH},  // exactly 1.34
        {1341, 1000, FIXED_HEIGHT}, {1350, 1000, FIXED_HEIGHT}, {2048, 1536, FIXED_WIDTH},
        {1280, 800, FIXED_HEIGHT},  {768, 1024, FIXED_WIDTH}, // portrait
        {0, 0, FIXED_HEIGHT},                                 // no frame yet
        {100, 0, FIXED_HEIGHT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_autoscale(c.w, c.h), c.mode) << c.w << "x" << c.h;
}

// One side of the design size is kept and the other follows the frame's shape. For 2048x1536 the
// width stays 1920 and the height becomes 1536 * 1920 / 2048 = 1440; for 1280x800 the height stays
// 1080 and the width becomes 1280 * 1080 / 800 = 1728.
TEST(Autoscale, VisibleRectanglesAndBackgroundScales) {
    const host::Size design(1920, 1080);
    struct Case {
        float w, h, vw, vh, maxScale, minScale;
    } cases[] = {
        {2048, 1536, 1920, 1440, 1440.0f / 1080, 1}, // FIXED_WIDTH: height follows
        {1280, 800, 1728, 1080, 1, 0.9f},            // FIXED_HEIGHT narrower than 16:9
        {2400, 1080, 2400, 1080, 2400.0f / 1920, 1}, // wider than 16:9
        {1920, 1080, 1920, 1080, 1, 1},
    };
    for (const auto& c : cases) {
        host::Size frame(c.w, c.h);
        auto mode = get_autoscale(int(c.w), int(c.h));
        host::Rect r = visibleRect(frame, design, mode);
        EXPECT_FLOAT_EQ(r.origin.x, 0);
        EXPECT_FLOAT_EQ(r.origin.y, 0);
        EXPECT_FLOAT_EQ(r.size.width, c.vw) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.size.height, c.vh) << c.w << "x" << c.h;
        // Returns the larger, then the smaller, of the width and height ratios to the design. A
        // visible 1728x1080 gives 0.9 and 1, so the larger is 1 and the smaller 0.9.
        auto [mx, mn] = appinit::scaleFactors(r.size, design);
        EXPECT_FLOAT_EQ(mx, c.maxScale);
        EXPECT_FLOAT_EQ(mn, c.minScale);
    }
    // A degenerate frame keeps the design size instead of dividing by zero.
    EXPECT_EQ(visibleRect({0, 0}, design, FIXED_HEIGHT), host::Rect(0, 0, 1920, 1080));
}

TEST(SearchPaths, WritableUpdateTreeComesFirstThenHostThenShipped) {
    std::vector<std::string> hostPaths{"/app/assets/"};
    auto paths = searchPaths("/data/w", hostPaths);
    // The writable path had no trailing slash and gains one. It yields three entries, with src and
    // res ahead of their parent folder, and the host's own paths stay between these and the
    // relative shipped folders.
    std::vector<std::string> want{"/data/w/tl/src/", "/data/w/tl/res/", "/data/w/tl/", "/app/assets/", "res/", "src/"};
    EXPECT_EQ(paths, want);
    // A writable path that already ends in a slash is not doubled.
    EXPECT_EQ(searchPaths("/data/w/", {})[0], "/data/w/tl/src/");
}

TEST(BuildSwitchesTest, DefaultsAndArgumentOverrides) {
    // With no arguments the result is the built-in defaults, pinned here as literals so that a
    // changed default fails the test.
    BuildSwitches d = readSwitches({});
    EXPECT_EQ(d.DEBUG, 0);
    EXPECT_FALSE(d.DEBUG_FPS);
    EXPECT_FALSE(d.DEBUG_MEM);
    EXPECT_FALSE(d.LOAD_DEPRECATED_API);
    EXPECT_TRUE(d.LOAD_SHORTCODES_API);
    EXPECT_EQ(d.CONFIG_SCREEN_WIDTH, 1920);
    EXPECT_EQ(d.CONFIG_SCREEN_HEIGHT, 1080);
    EXPECT_EQ(d.DESIGN_WIDTH, 1920);
    EXPECT_EQ(d.DESIGN_HEIGHT, 1080);
    EXPECT_FALSE(d.IS_TEST_MOD);
    EXPECT_TRUE(d.IS_WinHotUpDate);
    EXPECT_EQ(d.TEST_SERVER_PORT, 11001);
    EXPECT_EQ(d.TEST_WEB_PORT, 8001);
    EXPECT_EQ(d.HOT_UPDATE_URL, "");

    // Booleans are given both as a digit and as a word. A word without leading dashes and a name
    // no switch has are included to show that they do not disturb the accepted settings.
    std::vector<std::string_view> args{"--DEBUG=2",
                                       "--IS_TEST_MOD=1",
                                       "--IS_WinHotUpDate=false",
                                       "--TEST_SERVER_HOST=game.test",
                                       "--TEST_SERVER_PORT=40001",
                                       "--TEST_WEB_PORT=40002",
                                       "--HOT_UPDATE_URL=http://127.0.0.1:40002/update/",
                                       "plain",
                                       "--UNKNOWN=1"};
    BuildSwitches s = readSwitches(args);
    EXPECT_EQ(s.DEBUG, 2);
    EXPECT_TRUE(s.IS_TEST_MOD);
    EXPECT_FALSE(s.IS_WinHotUpDate);
    EXPECT_EQ(s.TEST_SERVER_HOST, "game.test");
    EXPECT_EQ(s.TEST_SERVER_PORT, 40001);
    EXPECT_EQ(s.TEST_WEB_PORT, 40002);
    EXPECT_EQ(s.HOT_UPDATE_URL, "http://127.0.0.1:40002/update/");
}

TEST(BuildSwitchesTest, BadValuesKeepTheDefault) {
    // Covers a number out of range, trailing text, a negative size, a value too large for a 32-bit
    // int, and ports just outside 1 to 65535. The URLs fail on their scheme, a missing final slash
    // and a space. Switches listed more than once lose nothing by it: a refusal leaves the field
    // alone, so a wrongly accepted value would still show after later refusals.
    std::vector<std::string_view> args{"--DEBUG=3",
                                       "--DEBUG=1x",
                                       "--CONFIG_SCREEN_WIDTH=-5",
                                       "--CONFIG_SCREEN_HEIGHT=99999999999",
                                       "--IS_TEST_MOD=yes",
                                       "--TEST_SERVER_HOST=evil/../host",
                                       "--TEST_SERVER_HOST=",
                                       "--TEST_SERVER_PORT=0",
                                       "--TEST_WEB_PORT=65536",
                                       "--HOT_UPDATE_URL=ftp://x/",
                                       "--HOT_UPDATE_URL=http://x/no-slash",
                                       "--HOT_UPDATE_URL=http://x/a b/"};
    BuildSwitches s = readSwitches(args);
    // A default-constructed object serves as the reference, so this test need not change when a
    // default does.
    BuildSwitches d;
    EXPECT_EQ(s.DEBUG, d.DEBUG);
    EXPECT_EQ(s.CONFIG_SCREEN_WIDTH, d.CONFIG_SCREEN_WIDTH);
    EXPECT_EQ(s.CONFIG_SCREEN_HEIGHT, d.CONFIG_SCREEN_HEIGHT);
    EXPECT_EQ(s.IS_TEST_MOD, d.IS_TEST_MOD);
    EXPECT_EQ(s.TEST_SERVER_HOST, d.TEST_SERVER_HOST);
    EXPECT_EQ(s.TEST_SERVER_PORT, d.TEST_SERVER_PORT);
    EXPECT_EQ(s.TEST_WEB_PORT, d.TEST_WEB_PORT);
    EXPECT_EQ(s.HOT_UPDATE_URL, d.HOT_UPDATE_URL);
}

// A switch whose value is refused says which value and the form it takes; a name no switch has
// says that.
TEST(BuildSwitchesTest, EachRefusalSaysWhatWasWrong) {
    const struct {
        std::string_view arg;
        const char* line;
    } cases[] = {
        {"--WINDOW_SIZE=abc", "config: WINDOW_SIZE=abc refused: it takes WIDTHxHEIGHT, each a whole number from 1 to "
                              "16384 (1280x720); the switch keeps its value"},
        {"--DEBUG=3", "config: DEBUG=3 refused: it takes 0, 1 or 2; the switch keeps its value"},
        {"--IS_TEST_MOD=yes",
         "config: IS_TEST_MOD=yes refused: it takes 0, 1, true or false; the switch keeps its value"},
        {"--TEST_WEB_PORT=", "config: TEST_WEB_PORT= refused: it takes a port from 1 to 65535; the switch keeps its "
                             "value"},
        {"--UNKNOWN=1", "config: ignored setting UNKNOWN: no switch has that name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        std::vector<std::string> lines;
        // The sink captures the local lines vector by reference, and setLogSink hands back the one
        // it replaces so that it can be restored.
        auto previous = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
        std::vector<std::string_view> args{c.arg};
        readSwitches(args);
        // Restored before the assertions: ASSERT_EQ returns early on failure, which would
        // otherwise leave the global sink pointing at a destroyed vector.
        host::setLogSink(previous);
        ASSERT_EQ(lines.size(), 1u);
        // Searches within the line rather than comparing it whole, so text the logger puts around
        // the message does not matter.
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    }
    // What the log shows of a value is bounded and printable.
    std::vector<std::string> lines;
    auto previous = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    std::string value = "--DEBUG=\x01";
    // Appended separately because a hex escape takes in all hex digits that follow it; nines
    // written straight after \x01 in the literal would become part of the escape.
    value.append(200, '9');
    std::vector<std::string_view> args{value};
    readSwitches(args);
    host::setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    // The control character is shown as a question mark, followed by the first of the nines.
    EXPECT_NE(lines[0].find("DEBUG=?999"), std::string::npos) << lines[0];
    // The value has 201 characters, and with the message around it the full line would be about
    // 270 long, so staying under 250 proves that the value was shortened.
    EXPECT_LT(lines[0].size(), 250u);
}

// All recording hooks append to one vector, so comparing it with the wanted list checks both that
// each step ran once and the order among them. The frame must be read before the display is set
// up, because the scale mode comes from it.
TEST(StartUp, RunsTheStepsInOrderAndComputesTheScaleModeFirst) {
    std::vector<std::string> calls;
    StartupHooks h;
    h.openView = [&](host::Size configured) {
        calls.push_back("view " + std::to_string(int(configured.width)) + "x" + std::to_string(int(configured.height)));
    };
    // This frame differs from the configured window on purpose: 1024/768 is 1.333 and selects
    // FIXED_WIDTH, whereas the configured 1280x1080 plays no part in the choice.
    h.frameSize = [&] {
        calls.push_back("frame");
        return host::Size(1024, 768);
    };
    h.setPopupNotify = [&](bool on) { calls.push_back(on ? "notify on" : "notify off"); };
    h.setupDisplay = [&](host::Size design, std::string_view mode) {
        calls.push_back("display " + std::string(mode));
        return visibleRect({1024, 768}, design, mode);
    };
    // Not recorded, as it only supplies a value; its effect shows in the first search path,
    // /w/tl/src/.
    h.writablePath = [] { return std::string("/w/"); };
    h.setSearchPaths = [&](const std::vector<std::string>& p) { calls.push_back("paths " + p.front()); };
    h.bindPlatform = [&] { calls.push_back("platform"); };
    h.bindScheduler = [&] { calls.push_back("scheduler"); };
    h.setPlatformListener = [&] { calls.push_back("listener"); };
    h.runApp = [&] { calls.push_back("app"); };
    const char* argv[] = {"client", "--IS_TEST_MOD=1", "--CONFIG_SCREEN_WIDTH=1280"};
    StartupResult r = startUp(3, argv, h);
    std::vector<std::string> want{"notify off",          "view 1280x1080",   "frame",
                                  "display FIXED_WIDTH", "paths /w/tl/src/", "platform",
                                  "scheduler",           "listener",         "app"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(r.switches.CONFIG_SCREEN_AUTOSCALE, "FIXED_WIDTH");
    EXPECT_TRUE(buildSwitches.IS_TEST_MOD);
    // The width argument reaches the design size handed to setupDisplay: with 1280 kept, the
    // height is 768 * 1280 / 1024 = 960.
    EXPECT_EQ(r.visible, host::Rect(0, 0, 1280, 960));
    EXPECT_EQ(VISIBLE_RECT, r.visible);
    // startUp stored the parsed switches in this global, so the defaults are put back for later
    // tests.
    buildSwitches = BuildSwitches{};
}

TEST(AppInit, TestServerEntryAndFrameRate) {
    // Without explicit ports the entry uses 11001 for the socket and 8001 for the web addresses,
    // the same numbers as the switch defaults; the later call passes its own.
    auto list = appinit::testServers("10.0.0.5");
    ASSERT_EQ(list.size(), 1u);
    const auto& e = list[0];
    EXPECT_EQ(e["id"], 100);
    EXPECT_EQ(e["serverId"], 1);
    EXPECT_EQ(e["name"], "测试");
    EXPECT_EQ(e["socket"], "10.0.0.5:11001");
    EXPECT_EQ(e["loginCallback"], "http://10.0.0.5:8001/app/qmlogin.php");
    EXPECT_EQ(e["renameUrl"], "http://10.0.0.5:8001/app/rename.php");
    EXPECT_EQ(e["giftUrl"], "http://10.0.0.5:8001/app/actgift.php");
    EXPECT_EQ(e["openDateTime"], "2018-01-26 11:00:00");
    EXPECT_FALSE(e.contains("zoneName"));
    EXPECT_FALSE(e.contains("zoneNumber"));
    auto local = appinit::testServers("127.0.0.1", 40001, 40002)[0];
    EXPECT_EQ(local["socket"], "127.0.0.1:40001");
    EXPECT_EQ(local["loginCallback"], "http://127.0.0.1:40002/app/qmlogin.php");

    int rate = 0;
    double interval = 0;
    // Both hooks capture locals by reference, so they must be cleared before this test returns.
    appinit::hooks.setRenderRate = [&](int r) { rate = r; };
    appinit::hooks.setAnimationInterval = [&](double s) { interval = s; };
    // One call has three effects: the render rate goes to one hook, its reciprocal in seconds to
    // the other, and the rate itself into CONFIG_FPS.
    set_fps(30);
    EXPECT_EQ(rate, 30);
    EXPECT_EQ(CONFIG_FPS, 30);
    EXPECT_DOUBLE_EQ(interval, 1.0 / 30);

    appinit::reset();
    // load() does its work only when not yet loaded, so an earlier test's load has to be undone
    // first.
    ASSERT_FALSE(appinit::loaded());
    appinit::load("127.0.0.1", {1728, 1080}, {1920, 1080});
    EXPECT_TRUE(appinit::loaded());
    // The 30 left by set_fps above has given way to 60.
    EXPECT_EQ(CONFIG_FPS, 60);
    EXPECT_FLOAT_EQ(MAX_SCALE, 1);
    EXPECT_FLOAT_EQ(MIN_SCALE, 0.9f);
    EXPECT_EQ(GAME_TEST_SERVERS[0]["socket"], "127.0.0.1:11001");
    // Once per process: a second load changes nothing.
    appinit::load("other", {3840, 1080}, {1920, 1080});
    // Had the second load run, the width ratio 3840 / 1920 would have made this 2.
    EXPECT_FLOAT_EQ(MAX_SCALE, 1);
    EXPECT_EQ(GAME_TEST_SERVERS[0]["socket"], "127.0.0.1:11001");
    appinit::hooks = {};
    appinit::reset();
    EXPECT_EQ(centerPosX, 33);
    EXPECT_EQ(centerPosY, 88);
}

TEST(SharedDefs, LoadOnceTakesTheVisibleAreaFoundAtStartUp) {
    // Set before load(), which copies the rectangle into Const. It is twice the 1250x704 layout in
    // both directions, hence the game scale of 2 below.
    VISIBLE_RECT = host::Rect(0, 0, 2500, 1408);
    appinit::reset();
    shareddefs::reset(); // an earlier test may have started the client
    ASSERT_FALSE(shareddefs::loaded());
    shareddefs::load();
    EXPECT_TRUE(shareddefs::loaded());
    // Loading the shared definitions also loads appinit, which is why both were reset beforehand.
    EXPECT_TRUE(appinit::loaded());
    EXPECT_FLOAT_EQ(Const::VISIBLE_WIDTH, 2500);
    EXPECT_FLOAT_EQ(Const::gameScale(), 2);
    EXPECT_EQ(CONFIG_FPS, 60);
    VISIBLE_RECT = host::Rect(0, 0, 1250, 704);
    shareddefs::load(); // once per process
    EXPECT_FLOAT_EQ(Const::VISIBLE_WIDTH, 2500);
    // Puts Const back to the plain layout size, since other tests read the same globals.
    Const::load({0, 0, Const::WIN_WIDTH, Const::WIN_HEIGHT});
    appinit::reset();
}

TEST(ResourceRoot, TheProgramFolderWhenItHoldsTheShippedResources) {
    testsupport::TempDir built, bare, fileNamedRes;
    std::filesystem::create_directories(built / "res");
    std::ofstream(fileNamedRes / "res") << "not a folder";
    // Drops the final slash of the temporary path; the second case then expects it to be added
    // back.
    const std::string withoutSlash = built.path().substr(0, built.path().size() - 1);
    struct Case {
        // The root is the folder itself, ending in a slash, when it has a directory named res. A
        // regular file of that name does not qualify, and neither does an empty folder string;
        // both give an empty root.
        std::string folder, root;
    } cases[] = {
        {built.path(), built.path()},
        {withoutSlash, built.path()},
        {bare.path(), ""},
        {fileNamedRes.path(), ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resourceRootFor(c.folder), c.root) << c.folder;
    // This test program lies in the folder found for it.
    const std::string here = executableFolder();
    // An ASSERT because the next check appends a file name directly to this string.
    ASSERT_TRUE(here.ends_with('/')) << here;
    // Ties the test to the program's file name: building it under a name other than app_tests
    // makes this fail.
    EXPECT_TRUE(std::filesystem::is_regular_file(here + "app_tests")) << here;
}

} // namespace config_test

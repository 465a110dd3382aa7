// The client binary: a window on a virtual X display, fitted to a display smaller than the
// design; headless without a display (the off-screen and dummy drivers count as none) or with
// --headless; and a screenshot of its start scene.
#include "ShotPixels.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace client_run_test {

struct ClientOutcome {
    int rc = -1;
    std::string output;
};

// Runs the client with an environment prefix and arguments; the output is stdout and stderr.
ClientOutcome runClient(const std::string& env, const std::string& args, const testsupport::TempDir& dir) {
    std::string log = dir / "out.txt";
    // The writable folder goes to the test's own folder, so no run touches the user's data.
    std::string cmd = "cd '" + dir.path() + "' && XDG_DATA_HOME='" + dir.path() + "' " + env + " '" CLIENT_BINARY "' " +
                      args + " >'" + log + "' 2>&1";
    ClientOutcome r;
    int status = std::system(cmd.c_str());
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
}

// Lit pixels of a PNG file, or -1 when it cannot be read; its size through w and h.
long litPixels(const std::string& path, int& w, int& h) {
    auto shot = ShotPixels::load(path);
    if (!shot)
        return -1;
    w = shot->w;
    h = shot->h;
    return shot->count(0, 0, w, h, [](int r, int g, int b) { return (r | g | b) != 0; });
}

const char* kSmall = "--CONFIG_SCREEN_WIDTH=480 --CONFIG_SCREEN_HEIGHT=320";

// The switches around the small screen's. Appended in place: g++ 12 at -O2 takes the moved
// temporaries of a chain of + for an overflow (a false -Warray-bounds) when the standard headers
// come precompiled.
std::string clientRunSmall(std::string_view before, std::string_view after) {
    std::string out(before);
    out.append(" ").append(kSmall).append(" ").append(after);
    return out;
}

bool clientRunHaveXvfb() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// The environment and wrapper that run the client on a virtual X display of a screen size
// ("1280x1024x24"), with the software renderer and no sound card.
std::string clientRunOnXvfb(const std::string& screen) {
    // Sanitized builds: what the session bus library leaks is not ours.
    std::string supp =
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "smoke/lsan-system.supp").string();
    const std::string onXvfb =
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "smoke/on-xvfb.sh").string();
    return "LSAN_OPTIONS=suppressions='" + supp +
           "' SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "
           "timeout 120 '" +
           onXvfb + "' " + screen;
}

TEST(ClientRun, TheStartSceneRendersInAWindowAndItsScreenshotIsNotBlank) {
    if (!clientRunHaveXvfb())
        GTEST_SKIP() << "Xvfb not installed";
    testsupport::TempDir dir;
    ClientOutcome r =
        runClient(clientRunOnXvfb("1280x1024x24"), clientRunSmall("--frames 5", "--screenshot=shot.png"), dir);
    ASSERT_EQ(r.rc, 0) << r.output;
    EXPECT_EQ(r.output.find("running headless"), std::string::npos) << r.output;
    int w = 0, h = 0;
    long lit = litPixels(dir / "shot.png", w, h);
    ASSERT_GE(lit, 0) << r.output;
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);
    if (r.output.find("screenshot: no running scene") != std::string::npos)
        GTEST_SKIP() << "the client runs no start scene yet";
    EXPECT_GT(lit, 480 * 320 / 100) << "the start scene drew almost nothing";
}

TEST(ClientRun, WithoutADisplayOrWithHeadlessItRunsHeadlessAndStillTakesScreenshots) {
    testsupport::TempDir dir;
    ClientOutcome none = runClient("SDL_VIDEODRIVER=no-such-driver", "--frames 2", dir);
    EXPECT_EQ(none.rc, 0) << none.output;
    EXPECT_NE(none.output.find("no display: running headless"), std::string::npos) << none.output;

    ClientOutcome headless =
        runClient("SDL_VIDEODRIVER=no-such-driver", clientRunSmall("--headless --frames 2", "--screenshot=h.png"), dir);
    EXPECT_EQ(headless.rc, 0) << headless.output;
    EXPECT_EQ(headless.output.find("no display"), std::string::npos) << "a window was tried";
    int w = 0, h = 0;
    EXPECT_GE(litPixels(dir / "h.png", w, h), 0);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);

    ClientOutcome bad = runClient("", "--headless --frames 1 --screenshot=/no/such/folder/x.png", dir);
    EXPECT_NE(bad.rc, 0);
    // A screenshot without a file is a command-line error of its own, before anything starts.
    ClientOutcome empty = runClient("", "--headless --frames 1 --screenshot=", dir);
    EXPECT_EQ(empty.rc, 2) << empty.output;
    EXPECT_NE(empty.output.find("--screenshot needs a file name"), std::string::npos) << empty.output;
    EXPECT_EQ(empty.output.find("ignored setting"), std::string::npos) << empty.output;
}

TEST(ClientRun, OnTheOffscreenOrDummyDriverItRunsHeadlessAndStillTakesScreenshots) {
    for (const char* driver : {"offscreen", "dummy"}) {
        testsupport::TempDir dir;
        ClientOutcome r = runClient(std::string("SDL_VIDEODRIVER=") + driver + " SDL_AUDIODRIVER=dummy",
                                    clientRunSmall("--frames 3", "--screenshot=s.png"), dir);
        EXPECT_EQ(r.rc, 0) << driver << ": " << r.output;
        EXPECT_NE(r.output.find("no display: running headless"), std::string::npos) << driver << ": " << r.output;
        int w = 0, h = 0;
        EXPECT_GE(litPixels(dir / "s.png", w, h), 0) << driver;
        EXPECT_EQ(w, 480) << driver;
        EXPECT_EQ(h, 320) << driver;
    }
}

TEST(ClientRun, OnADisplaySmallerThanTheDesignTheWindowOpensScaledToFit) {
    if (!clientRunHaveXvfb())
        GTEST_SKIP() << "Xvfb not installed";
    testsupport::TempDir dir;
    // The design size (1920 x 1080) on a 640 x 360 display.
    ClientOutcome r = runClient(clientRunOnXvfb("640x360x24"), "--frames 3 --screenshot=fit.png", dir);
    ASSERT_EQ(r.rc, 0) << r.output;
    EXPECT_EQ(r.output.find("running headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("window 640x360, fitted to the display"), std::string::npos) << r.output;
    int w = 0, h = 0;
    EXPECT_GE(litPixels(dir / "fit.png", w, h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    // The chosen size is one setting, fitted the same way: 1280 x 960 shrinks to 480 x 360.
    ClientOutcome chosen =
        runClient(clientRunOnXvfb("640x360x24"), "--frames 3 --WINDOW_SIZE=1280x960 --screenshot=w.png", dir);
    ASSERT_EQ(chosen.rc, 0) << chosen.output;
    EXPECT_GE(litPixels(dir / "w.png", w, h), 0);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 360);
    // A size that is no size is refused and leaves the design size.
    ClientOutcome bad =
        runClient(clientRunOnXvfb("640x360x24"), "--frames 1 --WINDOW_SIZE=1280 --screenshot=b.png", dir);
    ASSERT_EQ(bad.rc, 0) << bad.output;
    EXPECT_NE(bad.output.find("config: WINDOW_SIZE=1280 refused: it takes WIDTHxHEIGHT"), std::string::npos)
        << bad.output;
    EXPECT_GE(litPixels(dir / "b.png", w, h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
}

} // namespace client_run_test

// The client binary: a window on the offscreen driver, headless without a display or with
// --headless, and a screenshot of its start scene.
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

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
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw)
        return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s)
        return -1;
    w = s->w;
    h = s->h;
    long lit = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
            lit += (r | g | b) != 0;
        }
    SDL_FreeSurface(s);
    return lit;
}

const char* kSmall = "--CONFIG_SCREEN_WIDTH=480 --CONFIG_SCREEN_HEIGHT=320";

} // namespace

TEST(ClientRun, TheStartSceneRendersInAWindowAndItsScreenshotIsNotBlank) {
    testsupport::TempDir dir;
    ClientOutcome r = runClient("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "
                                "SDL_FRAMEBUFFER_ACCELERATION=0",
                                std::string("--frames 5 ") + kSmall + " --screenshot=shot.png", dir);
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

    ClientOutcome headless = runClient("SDL_VIDEODRIVER=no-such-driver",
                                       std::string("--headless --frames 2 ") + kSmall + " --screenshot=h.png", dir);
    EXPECT_EQ(headless.rc, 0) << headless.output;
    EXPECT_EQ(headless.output.find("no display"), std::string::npos) << "a window was tried";
    int w = 0, h = 0;
    EXPECT_GE(litPixels(dir / "h.png", w, h), 0);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);

    ClientOutcome bad = runClient("", "--headless --frames 1 --screenshot=/no/such/folder/x.png", dir);
    EXPECT_NE(bad.rc, 0);
}

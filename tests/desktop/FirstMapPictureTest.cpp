// What a player sees on the first map: the built client logs in at the local test server (in this
// process) in a window on a virtual X display (headless where there is none) and its last frame is
// checked by pixel statistics over where things stand: the ground, the own character at the
// centre, a monster nearby, and the buttons of the right-bottom part.
#include "ShotPixels.h"
#include "TestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace first_map_picture_test {

TEST(FirstMapPicture, TheGroundTheOwnCharacterAMonsterAndTheHudButtonsAreDrawn) {
    testserver::TestServer server(testserver::Scenario::defaults());
    std::string error;
    ASSERT_TRUE(server.start(0, 0, &error)) << error;
    testsupport::TempDir dir;
    const bool xvfb = std::system("command -v Xvfb >/dev/null 2>&1") == 0;
    const std::filesystem::path smoke = std::filesystem::path(__FILE__).parent_path().parent_path() / "smoke";
    const std::string supp = (smoke / "lsan-system.supp").string();
    const std::string wrapper = xvfb ? "SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "
                                       "timeout 120 '" +
                                           (smoke / "on-xvfb.sh").string() + "' 1920x1080x24"
                                     : "timeout 120";
    const std::string web = std::to_string(server.httpPort());
    const std::string cmd =
        "cd '" + dir.path() + "' && XDG_DATA_HOME='" + dir.path() + "' LSAN_OPTIONS=suppressions='" + supp +
        "' SDL_AUDIODRIVER=dummy " + wrapper + " '" CLIENT_BINARY "'" +
        " --IS_TEST_MOD=1 --TEST_SERVER_HOST=127.0.0.1 --TEST_SERVER_PORT=" + std::to_string(server.gamePort()) +
        " --TEST_WEB_PORT=" + web + " --HOT_UPDATE_URL=http://127.0.0.1:" + web +
        "/update/ --PROBE_URL=http://127.0.0.1:" + web +
        "/api/versions --login t1:123456 --frames 300 --screenshot=map.png" + (xvfb ? "" : " --headless") +
        " >out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "out.txt");
    std::stringstream out;
    out << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.str();
    ASSERT_NE(out.str().find("scene: SceneGame"), std::string::npos) << out.str();
    auto loaded = ShotPixels::load(dir / "map.png");
    ASSERT_TRUE(loaded) << out.str();
    const ShotPixels& shot = *loaded;
    ASSERT_EQ(shot.w, 1920);
    ASSERT_EQ(shot.h, 1080);
    auto ground = [](int r, int g, int b) { return g > r + 15 && g > b + 15; };
    auto blueBody = [](int r, int g, int b) { return b > r + 60 && b > g + 30; };
    auto redBody = [](int r, int g, int b) { return r > g + 80 && r > b + 80; };
    auto drawn = [](int r, int g, int b) { return !(g > r + 15 && g > b + 15) && (r | g | b) != 0; };
    // The ground covers most of the map between the HUD's corners.
    EXPECT_GT(shot.count(400, 150, 1300, 850, ground), 900L * 700 / 2) << "no ground";
    // The camera keeps the own character at the centre.
    EXPECT_GT(shot.count(860, 380, 1100, 640, blueBody), 400) << "no own character at the centre";
    // The default scenario puts monsters beside the starting tile.
    EXPECT_GT(shot.count(400, 150, 1300, 850, redBody), 400) << "no monster near the own character";
    // The right-bottom part's buttons are drawn where they are (its corner of the screen).
    EXPECT_GT(shot.count(1380, 680, 1920, 1080, drawn), 540L * 400 / 4) << "the right-bottom buttons are not drawn";
}

} // namespace first_map_picture_test

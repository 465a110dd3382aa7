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
#include <optional>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace first_map_picture_test {

// The built client's run against the server to the first map, in a 1920x1080 window on a virtual
// X display (headless where there is none): its last frame, with the run's output on failure.
void firstMapShot(const testserver::Scenario& scenario, std::optional<ShotPixels>& shot) {
    testserver::TestServer server(scenario);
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
    shot = ShotPixels::load(dir / "map.png");
    ASSERT_TRUE(shot) << out.str();
    ASSERT_EQ(shot->w, 1920);
    ASSERT_EQ(shot->h, 1080);
}

TEST(FirstMapPicture, TheGroundTheOwnCharacterAMonsterAndTheHudButtonsAreDrawn) {
    std::optional<ShotPixels> loaded;
    ASSERT_NO_FATAL_FAILURE(firstMapShot(testserver::Scenario::defaults(), loaded));
    const ShotPixels& shot = *loaded;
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

// A screen opened over the map is drawn whole: the notice band above the screens draws nothing
// while it has no notice, so the character sheet's tab row is not hidden under a dark bar. The
// server opens the sheet in its answer to a request the game scene sends once it is built.
TEST(FirstMapPicture, AScreenOpenedOverTheMapShowsItsTabRow) {
    testserver::Scenario scenario = testserver::Scenario::defaults();
    testserver::Push open;
    open.type = "open";
    open.body = {{"name", "extend_Avatarnew"}};
    scenario.pushPaths["gui.PanelVorkas.onPanelData"] = {open};
    std::optional<ShotPixels> loaded;
    ASSERT_NO_FATAL_FAILURE(firstMapShot(scenario, loaded));
    const ShotPixels& shot = *loaded;
    auto blue = [](int r, int g, int b) { return b > r + 40 && b > g + 10; };
    auto dark = [](int r, int g, int b) { return r < 70 && g < 70 && b < 80 && b > r; };
    // The lower part of the tab row, across its three tabs (the stand-in buttons are blue).
    constexpr int x0 = 820, x1 = 1250, y0 = 140, y1 = 154;
    EXPECT_GT(shot.count(x0, y0, x1, y1, blue), (x1 - x0) * (y1 - y0) * 3L / 4)
        << "the character sheet's tabs are hidden";
    // Left of the sheet, where the empty band lay over the map: the ground shows.
    EXPECT_EQ(shot.count(460, 150, 620, 195, dark), 0) << "an empty notice band is drawn";
}

} // namespace first_map_picture_test

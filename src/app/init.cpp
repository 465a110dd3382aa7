/*
 * Sets the app-wide constants and passes the font and frame rate on to the installed hooks. load()
 * does its work once, guarded by a process-wide flag, and takes its values from testServers,
 * set_fps and scaleFactors. Hooks have to be installed before load(), since it skips an empty hook
 * and does not come back to it.
 */
#include "app/init.h"

#include <string>

// A rate of zero or less changes nothing, which also keeps 1.0 / fps from dividing by zero. At 60
// the interval is about 0.0167 seconds.
void set_fps(int fps) {
    if (fps <= 0)
        return;
    if (appinit::hooks.setRenderRate)
        appinit::hooks.setRenderRate(fps);
    CONFIG_FPS = fps;
    if (appinit::hooks.setAnimationInterval)
        appinit::hooks.setAnimationInterval(1.0 / fps);
}

namespace appinit {

namespace {
bool g_loaded = false;
}

bool loaded() {
    return g_loaded;
}

void reset() {
    g_loaded = false;
}

nlohmann::json testServers(std::string_view hostName, int gamePort, int webPort) {
    const std::string h(hostName);
    const std::string web = "http://" + h + ":" + std::to_string(webPort);
    nlohmann::json entry = {
        {"id", 100},
        {"serverId", 1},
        {"name", "测试"},
        {"serial", 1},
        {"sequence", 1},
        {"socket", h + ":" + std::to_string(gamePort)},
        {"loginCallback", web + "/app/qmlogin.php"},
        {"renameUrl", web + "/app/rename.php"},
        {"giftUrl", web + "/app/actgift.php"},
        {"status", 1},
        {"isNew", 1},
        {"isHot", 1},
        {"openDateTime", "2018-01-26 11:00:00"},
        {"checkDate", 1},
    };
    return nlohmann::json::array({entry});
}

// Visible 1280 x 720 on design 960 x 640 gives ratios 1.333 and 1.125, so the result is {1.333,
// 1.125}. A design side of zero or less gives {1, 1}.
std::pair<float, float> scaleFactors(host::Size visible, host::Size design) {
    if (design.width <= 0 || design.height <= 0)
        return {1, 1};
    float sx = visible.width / design.width;
    float sy = visible.height / design.height;
    return {sx > sy ? sx : sy, sx < sy ? sx : sy};
}

void load(std::string_view testServerHost, host::Size visibleSize, host::Size designSize, int gamePort, int webPort) {
    if (g_loaded)
        return;
    g_loaded = true;
    CONFIG_CENTER_URL.clear();
    if (hooks.setDefaultFont)
        hooks.setDefaultFont(FONT_NAME);
    PLATFORM_BANSHU = false;
    PLATFORM_MILI_LOGIN = false;
    GAME_TEST_SERVERS = testServers(testServerHost, gamePort, webPort);
    set_fps(60);
    auto [mx, mn] = scaleFactors(visibleSize, designSize);
    MAX_SCALE = mx;
    MIN_SCALE = mn;
}

} // namespace appinit

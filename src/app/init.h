// App-wide constants, set once per process when the login scene first loads (after the hot
// update): tile size, damage-number anchor, font, edition flags, the built-in test server list,
// the frame rate, look-part and avatar-resource codes and the background scale factors.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/Types.h"

inline std::string CONFIG_CENTER_URL;
inline constexpr int TILE_WIDTH = 66;
inline constexpr int TILE_HEIGHT = 44;
inline constexpr int centerPosX = TILE_WIDTH / 2;
inline constexpr int centerPosY = 110 - TILE_HEIGHT / 2;
inline constexpr std::string_view FONT_NAME = "DFYuan.ttf";
inline bool PLATFORM_BANSHU = false;
inline bool PLATFORM_MILI_LOGIN = false;
inline nlohmann::json GAME_TEST_SERVERS = nlohmann::json::array();
inline int CONFIG_FPS = 0; // last rate given to set_fps
inline float MAX_SCALE = 1;
inline float MIN_SCALE = 1;

namespace GROUP_TYPE {
inline constexpr int CLOTH = 0;
inline constexpr int WEAPON = 1;
inline constexpr int MOUNT = 2;
inline constexpr int WING = 3;
inline constexpr int EFFECT = 4;
} // namespace GROUP_TYPE

// Resource groups of avatar and effect animations; the native managers take these codes.
namespace AVATAR_RES {
inline constexpr int CLOTH = 1;
inline constexpr int WING = 2;
inline constexpr int MONSTER = 3;
inline constexpr int NPC = 4;
inline constexpr int WEAPON = 5;
inline constexpr int FABAO = 6;
inline constexpr int TITLE = 7;
inline constexpr int BEAM = 8;
inline constexpr int EFFECT = 9;
inline constexpr int EQUIP = 10;
inline constexpr int ICLOTH = 11;
inline constexpr int SKILL = 12;
inline constexpr int DOULI = 13;
inline constexpr int MOUNT = 14;
inline constexpr int SHIELD = 15;
} // namespace AVATAR_RES

namespace appinit {

// Host and native services used here; each does nothing until installed.
struct Hooks {
    std::function<void(int)> setRenderRate;           // native core render rate
    std::function<void(double)> setAnimationInterval; // engine frame interval, seconds
    std::function<void(std::string_view)> setDefaultFont;
};
inline Hooks hooks;

// Whether load() has run in this process.
bool loaded();
// Forgets that load() ran (a fresh process, for tests).
void reset();

// Sets the constants in order; the test server entry takes the given host and ports. Later calls
// do nothing (the module loads once per process).
void load(std::string_view testServerHost, host::Size visibleSize, host::Size designSize, int gamePort = 11001,
          int webPort = 8001);

// The built-in server entry for a test host: its game port and the port of its web addresses.
nlohmann::json testServers(std::string_view host, int gamePort = 11001, int webPort = 8001);

// The larger and the smaller of visible / design on each axis.
std::pair<float, float> scaleFactors(host::Size visible, host::Size design);

} // namespace appinit

// Frame rate: native render rate, CONFIG_FPS, engine frame interval 1 / fps.
void set_fps(int fps);

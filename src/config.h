// Build switches and start-up of the client: the switches the client reads at start, the design
// resolution with its scale mode, the visible rectangle, the file search order, where the
// resources are found, and the sound until a device opens.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/Types.h"

struct BuildSwitches {
    int DEBUG = 0; // host verbosity 0..2; 1 also lets the skill cool-down check show its notices
    bool DEBUG_FPS = false;
    bool DEBUG_MEM = false;
    bool LOAD_DEPRECATED_API = false;
    bool LOAD_SHORTCODES_API = true;
    int CONFIG_SCREEN_WIDTH = 1920;
    int CONFIG_SCREEN_HEIGHT = 1080;
    int DESIGN_WIDTH = 1920;
    int DESIGN_HEIGHT = 1080;
    std::string CONFIG_SCREEN_AUTOSCALE = "FIXED_HEIGHT";
    // The window's size in pixels ("WIDTHxHEIGHT"); 0 x 0: the design size. Either way it shrinks
    // evenly to fit a smaller display; the layout stays that of the design size.
    host::Size WINDOW_SIZE{0, 0};
    bool IS_TEST_MOD = false;
    bool IS_WinHotUpDate = true;
    // Host of the built-in test server entry, its game port and the port of its web addresses
    // (login callback, renaming, gift codes).
    std::string TEST_SERVER_HOST = "127.0.0.1";
    int TEST_SERVER_PORT = 11001;
    int TEST_WEB_PORT = 8001;
    // Download base URL of the hot update ("http://" or "https://", ending in "/"); empty: none set.
    std::string HOT_UPDATE_URL;
    // The page the start scene probes until it answers 200 (an absolute http(s) address).
    std::string PROBE_URL = "https://www.example.com/";
    // The channel build ("platform_tag" and "version_code" of the host configuration) that
    // hit-tests the two statues by their whole picture; empty: none.
    std::string STATUE_SHAPE_OFF_TAG;
    std::string STATUE_SHAPE_OFF_VERSION;
    // The gift-code screen's codes, compared exactly and in this order, each with the gift name sent
    // beside a typed code that equals it, and the newbie code of the hint. Set as
    // "code:gift,code:gift"; the server checks every code itself.
    struct GiftCode {
        std::string code;
        std::string gift;
    };
    std::vector<GiftCode> CONFIG_GIFT_CODES = {{"518", "xinshou"}, {"青云锦囊", "ruqun"}, {"VIP364", "kefu"}};
    // The code the claim screen takes for an empty box.
    std::string CONFIG_DEFAULT_GIFT_CODE = "tor374";
    // The community group-join page (an absolute http(s) address); empty: none.
    std::string CONFIG_GROUP_LINK;
};

// The switches in force; set by startUp().
inline BuildSwitches buildSwitches;

inline constexpr std::string_view FIXED_WIDTH = "FIXED_WIDTH";
inline constexpr std::string_view FIXED_HEIGHT = "FIXED_HEIGHT";

// Scale mode for a frame of the given pixel size: FIXED_WIDTH when width / height <= 1.34.
std::string_view get_autoscale(int frameWidth, int frameHeight);

// Visible rectangle in design units for a frame, a design size and a scale mode: the fixed side
// keeps its design length, the other follows the frame's aspect. Origin (0, 0).
host::Rect visibleRect(host::Size frame, host::Size design, std::string_view mode);

// Search order: the writable "tl/src/", "tl/res/", "tl/" first, then the host's own paths, then
// the shipped "res/" and "src/".
std::vector<std::string> searchPaths(std::string_view writablePath, std::span<const std::string> hostPaths);

// The folder the running program lies in, ending in "/" (from /proc/self/exe); "" when unknown.
std::string executableFolder();
// The resource root for a program in that folder: the folder itself when it holds the shipped
// "res/" beside the program (as the build puts it), else "" (the working folder stays the root).
std::string resourceRootFor(std::string_view programFolder);

// No sound device yet: sounds play silently and a one-shot one ends at the next frame, voice clips
// are fetched and end the same way, so nothing waits for an end that never comes. The desktop
// front end replaces both when it opens a device. Adds the Director's "audio" poller.
void startSilentAudio();

// Switches from defaults overridden by "--NAME=VALUE" arguments (and "--config=FILE", a file of
// NAME=VALUE lines). Bad values are refused with a log line and leave the default.
BuildSwitches readSwitches(std::span<const std::string_view> args);

// Host services the start-up needs; each is optional until the host provides it.
struct StartupHooks {
    // Opens the view (a window, or nothing headless) at the configured screen size, before its
    // frame size is asked for.
    std::function<void(host::Size configured)> openView;
    std::function<host::Size()> frameSize; // view's frame in pixels
    std::function<host::Rect(host::Size design, std::string_view mode)> setupDisplay;
    std::function<void(bool)> setPopupNotify; // missing-file notice
    std::function<std::string()> writablePath;
    std::function<std::vector<std::string>()> hostSearchPaths;
    std::function<void(const std::vector<std::string>&)> setSearchPaths;
    std::function<void()> bindPlatform;        // PlatformTool
    std::function<void()> bindScheduler;       // Scheduler
    std::function<void()> setPlatformListener; // PlatformTool.setPlatfromListener
    std::function<void()> runApp;              // creates the application and runs it
};

struct StartupResult {
    BuildSwitches switches;
    host::Rect visible;
    std::vector<std::string> searchPaths;
};

// The entry module's start-up, in order: switches, display, search paths, bridge, scheduler,
// listener, application.
StartupResult startUp(int argc, const char* const* argv, const StartupHooks& hooks = {});

// The visible rectangle found at start-up (design units).
inline host::Rect VISIBLE_RECT{0, 0, 1920, 1080};

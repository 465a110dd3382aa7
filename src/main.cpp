// Entry point of the client: starts the app and runs the frame loop until asked to stop, in a
// window when the desktop front end is built and a display exists, else headless.
#include "app/AppLinks.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/scenes/SceneNewCreateRole.h"
#include "app/zuvek/scenes/login.h"
#include "app/zuvek/scenes/selectserver.h"
#include "config.h"
#include "core/HostBindings.h"
#include "host/Director.h"
#include "host/EditBox.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#if CLIENT_DESKTOP
#include "desktop/DesktopFrontEnd.h"
#include "desktop/WindowFit.h"
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void onStopSignal(int) {
    g_stop = 1;
}

struct RunOptions {
    bool headless = false;
    std::string screenshot; // PNG written when the run ends
};

#if CLIENT_DESKTOP
std::unique_ptr<desktop::DesktopFrontEnd> g_frontEnd;

// The window: the chosen size (the design size when none), shrunk evenly to fit the display.
host::Size windowSizeFor(host::Size configured, host::Size display) {
    host::Size wanted = buildSwitches.WINDOW_SIZE.width > 0 ? buildSwitches.WINDOW_SIZE : configured;
    host::Size fit = desktop::fitWindow(wanted, display);
    if (fit != desktop::fitWindow(wanted, {}))
        host::log("window " + std::to_string(static_cast<int>(fit.width)) + "x" +
                  std::to_string(static_cast<int>(fit.height)) + ", fitted to the display");
    return fit;
}

// A window when a display a person can see exists (SDL's off-screen and dummy drivers are none);
// headless a window is never tried, but a screenshot still draws into an off-screen canvas.
void openView(const RunOptions& run, host::Size configured) {
    desktop::FrontEndOptions o;
    o.frameSize = configured;
    o.window = !run.headless;
    if (o.window) {
        if (auto display = desktop::DesktopFrontEnd::probeDisplay()) {
            o.windowSize = windowSizeFor(configured, *display);
            g_frontEnd = desktop::DesktopFrontEnd::create(o);
        }
        if (!g_frontEnd)
            host::log("no display: running headless");
    }
    if (!g_frontEnd && !run.screenshot.empty()) {
        o.window = false;
        g_frontEnd = desktop::DesktopFrontEnd::create(o);
    }
    if (g_frontEnd)
        g_frontEnd->attach();
}
#endif

// Resources are found beside the program, as the build lays them out, so a run from any working
// folder behaves as one from the project root.
void useResourcesBesideProgram() {
    std::string root = resourceRootFor(executableFolder());
    if (root.empty()) {
        host::log("resources: none beside the program, reading them from the working folder");
        return;
    }
    host::FileUtils::getInstance().setResourceRoot(root);
}

// Headless, nobody watches the screen: each change of the running scene is one log line.
void logSceneChanges() {
    auto last = std::make_shared<host::NodeWeak>();
    host::Director::getInstance().addFrameCallback("scene log", [last](float) {
        auto scene = host::Director::getInstance().getRunningScene();
        if (scene == last->lock())
            return;
        *last = scene;
        if (scene)
            host::log("scene: " + (scene->getName().empty() ? std::string("(unnamed)") : scene->getName()));
    });
}

// Stand-in for the player in scripted runs: types the account and the password into the first
// login scene that shows the box and presses its login button, presses Enter once on the server
// selection, and on the character scene enters with the first character or creates one.
void playScriptedLogin(std::string account, std::string password) {
    struct Done {
        bool login = false, server = false, role = false;
    };
    auto done = std::make_shared<Done>();
    host::Director::getInstance().addFrameCallback(
        "scripted login", [done, account = std::move(account), password = std::move(password)](float) {
            auto running = host::Director::getInstance().getRunningScene();
            if (auto scene = std::dynamic_pointer_cast<SceneLogin>(running)) {
                if (done->login || !scene->accountBox() || !scene->passwordBox())
                    return;
                done->login = true;
                scene->accountBox()->setText(account);
                scene->passwordBox()->setText(password);
                scene->onLoginButton();
            } else if (auto select = std::dynamic_pointer_cast<selectserver>(running)) {
                if (done->server || !select->root() || game::disEnterButton)
                    return;
                done->server = true;
                select->pushLoginButton();
            } else if (auto role = std::dynamic_pointer_cast<SceneNewCreateRole>(running)) {
                if (done->role || !role->root())
                    return;
                done->role = true;
                if (NetClient._netChars.empty())
                    role->onSubmit();
                else
                    role->onEnterGame();
            }
        });
}

void printUsage(const char* argv0) {
    std::printf(
        "Usage: %s [--frames N] [--headless] [--verbose] [--screenshot=FILE] [--login ACCOUNT:PASSWORD] [--NAME=VALUE "
        "...]"
        " [--config=FILE] [--help]\n"
        "  --frames N     run N frames, then exit (default: run until SIGINT or SIGTERM)\n"
        "  --headless     no window even when a display exists\n"
        "  --verbose      log every step (platform calls, link slots, fetched files), not only what a player needs\n"
        "  --screenshot=FILE  write the last frame to a PNG file when the run ends\n"
        "  --login A:P    log in with this account and password, enter the first server and character\n"
        "  --NAME=VALUE   set a build switch (DEBUG, IS_TEST_MOD, WINDOW_SIZE=1280x720, ...)\n"
        "  --config=FILE  read build switches from a file of NAME=VALUE lines\n"
        "  --help         show this text\n",
        argv0);
}

bool parseCount(const char* text, unsigned long long& out) {
    if (!text || !*text || *text == '-')
        return false;
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return end && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
    unsigned long long frames = 0;
    bool limited = false;
    RunOptions run;
    std::optional<std::pair<std::string, std::string>> login;
    std::vector<const char*> switchArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            run.headless = true;
            continue;
        }
        if (std::strcmp(argv[i], "--verbose") == 0) {
            host::setLogDetail(true);
            continue;
        }
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            if (argv[i][13] == '\0') {
                std::fprintf(stderr, "--screenshot needs a file name: --screenshot=FILE\n");
                return 2;
            }
            run.screenshot = argv[i] + 13;
            continue;
        }
        if (std::strncmp(argv[i], "--", 2) == 0 && std::strchr(argv[i], '=')) {
            switchArgs.push_back(argv[i]);
            continue;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            printUsage(argv[0]);
            return 0;
        }
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc && parseCount(argv[i + 1], frames)) {
            limited = true;
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--login") == 0 && i + 1 < argc && std::strchr(argv[i + 1], ':')) {
            std::string pair = argv[++i];
            auto colon = pair.find(':');
            login.emplace(pair.substr(0, colon), pair.substr(colon + 1));
            continue;
        }
        std::fprintf(stderr, "unknown or incomplete argument: %s\n", argv[i]);
        printUsage(argv[0]);
        return 2;
    }

    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    host::Director& director = host::Director::getInstance();
    useResourcesBesideProgram();
    startSilentAudio();
    StartupHooks startup = hostStartupHooks();
    startup.runApp = [] { myapp().run(); };
#if CLIENT_DESKTOP
    startup.openView = [run](host::Size configured) { openView(run, configured); };
#endif
    startUp(static_cast<int>(switchArgs.size()), switchArgs.data(), startup);
    core::bindHost();
    bindAppLinks();
    logEmptyLinkSlots(startup);
    logSceneChanges();
    if (login)
        playScriptedLogin(login->first, login->second);
    auto stop = [] {
#if CLIENT_DESKTOP
        if (g_frontEnd && g_frontEnd->quitRequested())
            return true;
#endif
        return g_stop != 0;
    };
    uint64_t ran = limited && frames == 0 ? 0 : director.run(stop, frames);
    int rc = 0;
#if CLIENT_DESKTOP
    if (!run.screenshot.empty() && !director.getRunningScene())
        host::logError("screenshot: no running scene");
    if (!run.screenshot.empty() && !(g_frontEnd && g_frontEnd->saveScreenshot(run.screenshot))) {
        std::fprintf(stderr, "screenshot not written\n");
        rc = 1;
    }
    g_frontEnd.reset(); // detaches from the Director, the metrics and the audio engine
#else
    if (!run.screenshot.empty()) {
        std::fprintf(stderr, "screenshot needs the desktop front end, which this build lacks\n");
        rc = 1;
    }
#endif
    director.reset(); // scenes exit and release while everything is still alive
    host::Http::destroyInstance();
    host::KeyValueStore::destroyInstance();
    host::log("client stopped after " + std::to_string(ran) + " frames");
    host::flushLog();
    return rc;
}

// Entry point of the client: starts the app and runs the frame loop headless until asked to stop.
#include "app/AppLinks.h"
#include "app/zuvek/scenes/login.h"
#include "config.h"
#include "core/HostBindings.h"
#include "host/Director.h"
#include "host/Display.h"
#include "host/EditBox.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/KeyValueStore.h"
#include "host/Layer.h"
#include "host/Log.h"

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

// The host services the entry module's start-up drives.
StartupHooks hostStartupHooks() {
    StartupHooks h;
    h.frameSize = [] { return host::Display::getInstance().getFrameSize(); };
    h.setupDisplay = [](host::Size design, std::string_view mode) {
        auto& display = host::Display::getInstance();
        auto policy = host::parseResolutionPolicy(mode).value_or(host::ResolutionPolicy::FixedHeight);
        display.setDesignResolutionSize(design.width, design.height, policy);
        host::Director::getInstance().setDesignSize(design);
        host::Layer::setDefaultSize(display.getVisibleRect().size);
        return display.getVisibleRect();
    };
    h.setPopupNotify = [](bool on) { host::FileUtils::getInstance().setPopupNotify(on); };
    h.writablePath = [] { return host::FileUtils::getInstance().getWritablePath(); };
    h.hostSearchPaths = [] { return host::FileUtils::getInstance().getSearchPaths(); };
    h.setSearchPaths = [](const std::vector<std::string>& paths) {
        host::FileUtils::getInstance().setSearchPaths(paths);
    };
    bindStartupHooks(h);
    return h;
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

// Headless stand-in for the player at the account box: types the account and the password into
// the first login scene that shows the box and presses its login button.
void typeLoginOnce(std::string account, std::string password) {
    auto done = std::make_shared<bool>(false);
    host::Director::getInstance().addFrameCallback(
        "headless login", [done, account = std::move(account), password = std::move(password)](float) {
            if (*done)
                return;
            auto scene = std::dynamic_pointer_cast<SceneLogin>(host::Director::getInstance().getRunningScene());
            if (!scene || !scene->accountBox() || !scene->passwordBox())
                return;
            *done = true;
            scene->accountBox()->setText(account);
            scene->passwordBox()->setText(password);
            scene->onLoginButton();
        });
}

void printUsage(const char* argv0) {
    std::printf("Usage: %s [--frames N] [--login ACCOUNT:PASSWORD] [--NAME=VALUE ...] [--config=FILE] [--help]\n"
                "  --frames N     run N frames, then exit (default: run until SIGINT or SIGTERM)\n"
                "  --login A:P    headless: log in at the account box with this account and password\n"
                "  --NAME=VALUE   set a build switch (DEBUG, IS_TEST_MOD, CONFIG_SCREEN_WIDTH, ...)\n"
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
    std::optional<std::pair<std::string, std::string>> login;
    std::vector<const char*> switchArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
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
    core::bindHost();
    bindAppLinks();
    logSceneChanges();
    if (login)
        typeLoginOnce(login->first, login->second);
    startUp(static_cast<int>(switchArgs.size()), switchArgs.data(), hostStartupHooks());
    uint64_t ran = limited && frames == 0 ? 0 : director.run([] { return g_stop != 0; }, frames);
    director.reset(); // scenes exit and release while everything is still alive
    host::Http::destroyInstance();
    host::KeyValueStore::destroyInstance();
    host::log("client stopped after " + std::to_string(ran) + " frames");
    return 0;
}

// Entry point of the client: starts the app and runs the frame loop headless until asked to stop.
#include "app/AppLinks.h"
#include "config.h"
#include "core/HostBindings.h"
#include "host/Director.h"
#include "host/Http.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void onStopSignal(int) {
    g_stop = 1;
}

void printUsage(const char* argv0) {
    std::printf("Usage: %s [--frames N] [--NAME=VALUE ...] [--config=FILE] [--help]\n"
                "  --frames N     run N frames, then exit (default: run until SIGINT or SIGTERM)\n"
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
        std::fprintf(stderr, "unknown or incomplete argument: %s\n", argv[i]);
        printUsage(argv[0]);
        return 2;
    }

    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    host::Director& director = host::Director::getInstance();
    const StartupHooks startup = hostStartupHooks();
    startUp(static_cast<int>(switchArgs.size()), switchArgs.data(), startup);
    core::bindHost();
    bindAppLinks();
    logEmptyLinkSlots(startup);
    uint64_t ran = limited && frames == 0 ? 0 : director.run([] { return g_stop != 0; }, frames);
    director.reset(); // scenes exit and release while everything is still alive
    host::Http::destroyInstance();
    host::KeyValueStore::destroyInstance();
    host::log("client stopped after " + std::to_string(ran) + " frames");
    return 0;
}

// Entry point of the client: starts the app and runs the frame loop headless until asked to stop.
#include "host/Director.h"
#include "host/Log.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void onStopSignal(int) {
    g_stop = 1;
}

// The app's start-up (its entry module) is called from here, once, before the first frame.
// Nothing is wired yet: until it is, the host runs an empty frame loop.
void (*const g_appStartup)() = nullptr;

void printUsage(const char *argv0) {
    std::printf("Usage: %s [--frames N] [--help]\n"
                "  --frames N  run N frames, then exit (default: run until SIGINT or SIGTERM)\n"
                "  --help      show this text\n",
                argv0);
}

bool parseCount(const char *text, unsigned long long &out) {
    if (!text || !*text || *text == '-')
        return false;
    char *end = nullptr;
    out = std::strtoull(text, &end, 10);
    return end && *end == '\0';
}

} // namespace

int main(int argc, char **argv) {
    unsigned long long frames = 0;
    bool limited = false;
    for (int i = 1; i < argc; ++i) {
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

    host::Director &director = host::Director::getInstance();
    if (g_appStartup)
        g_appStartup();
    uint64_t ran = limited && frames == 0 ? 0 : director.run([] { return g_stop != 0; }, frames);
    director.reset(); // scenes exit and release while everything is still alive
    host::log("client stopped after " + std::to_string(ran) + " frames");
    return 0;
}

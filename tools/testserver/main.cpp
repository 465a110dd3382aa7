// The local test server as a program: serves a scenario on 127.0.0.1 until it gets SIGINT or
// SIGTERM or its parent process exits. It prints the chosen ports on its first two lines:
//   game_port=<port>
//   http_port=<port>
#include "Scenario.h"
#include "TestServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Set by the signal handler and polled by the loop in main; volatile sig_atomic_t is a type that a
// handler may write safely.
volatile std::sig_atomic_t g_stop = 0;

extern "C" void onStopSignal(int) {
    g_stop = 1;
}

void usage(const char* argv0) {
    std::printf("Usage: %s [--scenario FILE] [--game-port N] [--http-port N] [--verbose] [--help]\n"
                "  --scenario FILE  the world to serve (default: the shipped default scenario)\n"
                "  --game-port N    game server port (default 0: a free port)\n"
                "  --http-port N    HTTP port of the login platform and hot update (default 0: a free port)\n"
                "  --verbose        log refused and ignored requests to stderr\n",
                argv0);
}

// Accepts a whole decimal number from 0 to 65535 and leaves out untouched on failure. "80x" fails
// because strtol stops at the x, "70000" fails the range check, and null or empty text is refused
// too.
bool parsePort(const char* text, uint16_t& out) {
    char* end = nullptr;
    long v = std::strtol(text ? text : "", &end, 10);
    if (!text || !*text || *end || v < 0 || v > 65535)
        return false;
    out = uint16_t(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Read before prctl: if the parent exits in between, no death signal comes, but getppid() no
    // longer matches this value and the loop ends.
    const pid_t parent = getppid();
    // Stop with the parent: the kernel signals us when it goes, and the loop below checks too.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::string scenarioPath;
    uint16_t gamePort = 0, httpPort = 0;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Null after the last argument, so an option that lacks its value falls through to the bad
        // argument branch.
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(a, "--help") == 0) {
            usage(argv[0]);
            return 0;
        } else if (std::strcmp(a, "--scenario") == 0 && next) {
            scenarioPath = next;
            ++i;
        } else if (std::strcmp(a, "--game-port") == 0 && parsePort(next, gamePort)) {
            ++i;
        } else if (std::strcmp(a, "--http-port") == 0 && parsePort(next, httpPort)) {
            ++i;
        } else if (std::strcmp(a, "--verbose") == 0) {
            verbose = true;
        } else {
            // A known option with a missing or invalid value also lands here, and the message
            // names the option, not the value.
            std::fprintf(stderr, "testserver: bad argument %s\n", a);
            usage(argv[0]);
            return 2;
        }
    }
    std::string error;
    std::optional<testserver::Scenario> scenario =
        scenarioPath.empty() ? testserver::Scenario::defaults() : testserver::Scenario::load(scenarioPath, error);
    if (!scenario) {
        std::fprintf(stderr, "testserver: %s\n", error.c_str());
        return 2;
    }
    testserver::TestServer server(std::move(*scenario));
    if (verbose)
        server.setLogger([](const std::string& line) { std::fprintf(stderr, "testserver: %s\n", line.c_str()); });
    if (!server.start(gamePort, httpPort, &error)) {
        std::fprintf(stderr, "testserver: %s\n", error.c_str());
        return 1;
    }
    // Installed before the ports are printed, so a parent that has read them can send SIGTERM and
    // still get an orderly stop.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    std::printf("game_port=%u\nhttp_port=%u\n", unsigned(server.gamePort()), unsigned(server.httpPort()));
    // Stdout is block-buffered when it is a pipe; without the flush a waiting parent would not see
    // the ports while the loop runs.
    std::fflush(stdout);
    // A stop request or a changed parent is noticed within about 100 ms.
    while (!g_stop && getppid() == parent)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}

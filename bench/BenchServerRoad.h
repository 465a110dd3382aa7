// The road to the local test server for a benchmark that runs the whole client: the server on
// its own thread, the virtual clock, no log lines, and a folder of the run's own for the client's
// files, removed at the end; and the way from the login scene into the game.
#pragma once
#include "ClientRun.h"
#include "TestServer.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/scenes/SceneNewCreateRole.h"
#include "app/zuvek/scenes/selectserver.h"
#include "host/Clock.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

struct BenchServerRoad {
    testserver::TestServer server{testserver::Scenario::defaults()};
    std::string folder;
    explicit BenchServerRoad(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
        folder = ::mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
        host::Clock::useVirtual();
        host::setLogSink([](std::string_view) {});
        server.start();
    }
    ~BenchServerRoad() {
        host::KeyValueStore::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        host::setLogSink(nullptr);
        host::Clock::useReal();
    }
    BenchServerRoad(const BenchServerRoad&) = delete;
    BenchServerRoad& operator=(const BenchServerRoad&) = delete;
};

// From the login scene into the game scene: the test account logs in, the server list's button
// is pushed and the first character enters.
inline bool benchLoginToGame(testserver::ClientRun& run) {
    if (!run.typeLogin("t1", "123456") || !run.runUntil([] {
            auto s = testserver::ClientRun::runningAs<selectserver>();
            return s && s->root() && !game::disEnterButton;
        }))
        return false;
    testserver::ClientRun::runningAs<selectserver>()->pushLoginButton();
    if (!run.runUntil([] {
            auto s = testserver::ClientRun::runningAs<SceneNewCreateRole>();
            return s && s->root() && !NetClient._netChars.empty();
        }))
        return false;
    testserver::ClientRun::runningAs<SceneNewCreateRole>()->onEnterGame();
    return run.runUntilScene("SceneGame");
}

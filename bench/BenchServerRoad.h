// The road to the local test server for a benchmark that runs the whole client: the server on
// its own thread, the virtual clock, no log lines, and a folder of the run's own for the client's
// files, removed at the end.
#pragma once
#include "TestServer.h"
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

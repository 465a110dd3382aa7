// The run command (scripts/run) as a user types it: a bad --server is one clear line and exit code
// 2 before anything is built or started, --help puts its own options before the client's, and
// --server with a web port logs in to that server as the local mode does, --login honoured.
#include "TestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace run_script_test {

struct RunScriptOutcome {
    int rc = -1;
    std::string out, err;
};

std::string runScriptRead(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The folder of this test binary: the build folder, where the client lies beside it.
std::string runScriptBuildDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// scripts/run with arguments, never building (RUN_BUILD=0); the client's writable folder is the
// test's own.
RunScriptOutcome runScript(const std::string& args, const testsupport::TempDir& dir,
                           const std::string& buildDir = runScriptBuildDir()) {
    const std::string cmd = "cd '" + std::string(CLIENT_SOURCE_DIR) + "' && RUN_BUILD=0 BUILD_DIR='" + buildDir +
                            "' XDG_DATA_HOME='" + dir.path() + "' scripts/run " + args + " >'" + (dir / "out.txt") +
                            "' 2>'" + (dir / "err.txt") + "' </dev/null";
    RunScriptOutcome r;
    const int status = std::system(cmd.c_str());
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = runScriptRead(dir / "out.txt");
    r.err = runScriptRead(dir / "err.txt");
    return r;
}

// scripts/run with arguments in the background, never building, its output in log: its process
// id, or 0 when it did not start.
long runScriptInBackground(const std::string& args, const testsupport::TempDir& dir, const std::string& log) {
    const std::string cmd = "cd '" + std::string(CLIENT_SOURCE_DIR) + "' && { RUN_BUILD=0 BUILD_DIR='" +
                            runScriptBuildDir() + "' XDG_DATA_HOME='" + dir.path() + "' scripts/run " + args + " >'" +
                            log + "' 2>&1 </dev/null & echo $!; }";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return 0;
    long pid = 0;
    if (std::fscanf(p, "%ld", &pid) != 1)
        pid = 0;
    ::pclose(p);
    return pid;
}

bool runScriptClientBuilt() {
    return std::filesystem::exists(runScriptBuildDir() + "/client");
}

TEST(RunScript, ABadServerArgumentIsOneClearLineAndExitCode2BeforeAnythingIsBuilt) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--server", "--server needs HOST:PORT:WEBPORT"},
        {"--server --frames 5", "--server needs HOST:PORT:WEBPORT"},
        {"--server=", "--server needs HOST:PORT:WEBPORT"},
        {"--server ''", "--server needs HOST:PORT:WEBPORT"},
        {"--server 127.0.0.1:7000", "no web port"},
        {"--server=127.0.0.1:7000:", "no web port"},
        {"--server 127.0.0.1", "no game port"},
        {"--server :7000:8001", "no host"},
        {"--server 127.0.0.1:abc:8001", "the game port 'abc' is not a number from 1 to 65535"},
        {"--server 127.0.0.1:70000:8001", "the game port '70000' is not a number"},
        {"--server 127.0.0.1:0:8001", "the game port '0' is not a number"},
        {"--server 127.0.0.1:7000:web", "the web port 'web' is not a number"},
        {"--server 127.0.0.1:7000:-1", "the web port '-1' is not a number"},
        {"--server 127.0.0.1:7000:8001:9", "too many parts"},
        {"--server 127.0.0.1:7000:8001 --scenario x.json", "--scenario is for the local server"},
        {"--scenario", "--scenario needs a file"},
    };
    testsupport::TempDir dir;
    // A build folder that does not exist: a bad line must stop before the client is looked for.
    const std::string nowhere = dir / "no-build";
    for (const Case& c : cases) {
        RunScriptOutcome r = runScript(c.args, dir, nowhere);
        EXPECT_EQ(r.rc, 2) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("scripts/run: ", 0), 0u) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("scripts/run --help"), std::string::npos) << c.args;
        EXPECT_EQ(r.err.find("client"), std::string::npos) << "nothing ran: " << c.args << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args << "\n" << r.out;
        EXPECT_FALSE(std::filesystem::exists(nowhere)) << c.args;
    }
}

TEST(RunScript, HelpListsItsOwnOptionsBeforeTheClients) {
    if (!runScriptClientBuilt())
        GTEST_SKIP() << "the client is not built in " << runScriptBuildDir();
    testsupport::TempDir dir;
    RunScriptOutcome r = runScript("--help", dir);
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto own = r.out.find("Usage: scripts/run");
    const auto server = r.out.find("--server HOST:PORT:WEBPORT");
    const auto scenario = r.out.find("--scenario FILE");
    const auto client = r.out.find("Usage: " + runScriptBuildDir() + "/client");
    ASSERT_NE(own, std::string::npos) << r.out;
    ASSERT_NE(client, std::string::npos) << r.out;
    EXPECT_LT(own, client);
    EXPECT_LT(server, client);
    EXPECT_LT(scenario, client);
    EXPECT_NE(r.out.find("--login A:P", client), std::string::npos) << "the client's own options follow";
}

TEST(RunScript, ServerWithAWebPortLogsInThereWithTheGivenAccount) {
    if (!runScriptClientBuilt())
        GTEST_SKIP() << "the client is not built in " << runScriptBuildDir();
    // t2 holds a character here, so the scripted login enters with it rather than making one.
    testserver::Scenario scenario = testserver::Scenario::defaults();
    testserver::Character veteran;
    veteran.name = "s1.新兵";
    veteran.seedName = "seed-t2-1";
    scenario.characters["t2"] = {veteran};
    testserver::TestServer server(scenario);
    ASSERT_TRUE(server.start());
    testsupport::TempDir dir;
    // In the background: its process id comes back, and the run stops once the map is reached.
    const std::string log = dir / "run.txt";
    const long pid = runScriptInBackground("--server 127.0.0.1:" + std::to_string(server.gamePort()) + ":" +
                                               std::to_string(server.httpPort()) +
                                               " --headless --verbose --frames 7200 --login t2:123456",
                                           dir, log);
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool onMap = false;
    while (!onMap && std::chrono::steady_clock::now() < deadline && ::kill(pid_t(pid), 0) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        onMap = runScriptRead(log).find("scene: SceneGame") != std::string::npos;
    }
    ::kill(pid_t(pid), SIGTERM);
    for (int i = 0; i < 100 && ::kill(pid_t(pid), 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string out = runScriptRead(log);
    EXPECT_TRUE(onMap) << out;
    EXPECT_NE(out.find("server: game 127.0.0.1:" + std::to_string(server.gamePort())), std::string::npos) << out;
    EXPECT_EQ(out.find("scene: SceneHotUpdate"), std::string::npos) << "no hot update from another server";
    EXPECT_NE(out.find("gameRoleName = s1.新兵"), std::string::npos)
        << "the given account's character entered, not the default account's\n"
        << out;
    EXPECT_EQ(out.find("s1.老兵"), std::string::npos) << out;
    server.stop();
}

bool runScriptLocalBuilt() {
    return runScriptClientBuilt() && std::filesystem::exists(runScriptBuildDir() + "/testserver");
}

// What a run against the local server prints: without --verbose what a person needs (the scenes,
// errors), link slots and fetched files (and the platform's dumps) only with it; an empty --login
// leaves the login scene to the player.
TEST(RunScript, WhatARunPrintsFollowsItsSwitches) {
    if (!runScriptLocalBuilt())
        GTEST_SKIP() << "the client or the test server is not built in " << runScriptBuildDir();
    const struct {
        const char* args;
        std::vector<std::string> shown, notShown;
    } cases[] = {
        {"--headless --frames 200", {"scene: SceneHotUpdate"}, {"links empty:", "update: fetched"}},
        {"--headless --verbose --frames 200", {"links empty:", "update: fetched"}, {}},
        {"--login= --headless --frames 400", {"scene: login"}, {"scene: notice", "ignored setting"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        testsupport::TempDir dir;
        const RunScriptOutcome r = runScript(c.args, dir);
        ASSERT_EQ(r.rc, 0) << r.err;
        const std::string all = r.out + r.err;
        for (const auto& line : c.shown)
            EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
        for (const auto& line : c.notShown)
            EXPECT_EQ(all.find(line), std::string::npos) << line << "\n" << all;
    }
}

// The processes whose environment holds that entry.
std::vector<long> runScriptProcessesWith(const std::string& entry) {
    std::vector<long> out;
    for (const auto& d : std::filesystem::directory_iterator("/proc")) {
        const std::string name = d.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream env(d.path() / "environ", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(env)), std::istreambuf_iterator<char>());
        size_t at = 0;
        for (size_t end; (end = all.find('\0', at)) != std::string::npos; at = end + 1)
            if (all.compare(at, end - at, entry) == 0) {
                out.push_back(std::stol(name));
                break;
            }
    }
    return out;
}

TEST(RunScript, StoppingTheRunStopsTheClientAndTheServer) {
    if (!runScriptLocalBuilt())
        GTEST_SKIP() << "the client or the test server is not built in " << runScriptBuildDir();
    testsupport::TempDir dir;
    const std::string log = dir / "run.txt";
    const long pid = runScriptInBackground("--headless --frames 1000000", dir, log);
    ASSERT_GT(pid, 0);
    // Every process of the run carries the run's own data folder in its environment.
    const std::string mark = "XDG_DATA_HOME=" + dir.path();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool started = false;
    while (!started && std::chrono::steady_clock::now() < deadline && ::kill(pid_t(pid), 0) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        started = runScriptRead(log).find("scene: ") != std::string::npos;
    }
    ASSERT_TRUE(started) << runScriptRead(log);
    EXPECT_GE(runScriptProcessesWith(mark).size(), 3u) << "the script, the server and the client";
    ::kill(pid_t(pid), SIGTERM);
    std::vector<long> left = runScriptProcessesWith(mark);
    for (int i = 0; i < 100 && !left.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        left = runScriptProcessesWith(mark);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " processes left\n" << runScriptRead(log);
    for (long other : left)
        ::kill(pid_t(other), SIGKILL);
}

} // namespace run_script_test

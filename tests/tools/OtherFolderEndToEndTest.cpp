// The built client as a process, started from a working folder that holds nothing of the project,
// against the local test server (in-process here): it finds its resources beside its executable
// and goes from the start scene through the hot update and the login to the first map, as the run
// command does from the project root. Progress lines arrive on its standard output.
#include "TestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace other_folder_end_to_end_test {

// The client of this build: the test programs lie beside it in the build folder.
std::string otherFolderClientPath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (exe.parent_path() / "client").string();
}

struct OtherFolderRun {
    std::string out; // standard output as read so far
    bool reached = false;
    int status = -1; // waitpid status
};

// Appends what the pipe holds within 200 ms; false once it is closed.
bool otherFolderReadSome(int fd, std::string& out) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0)
        return true;
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
        return true;
    if (n <= 0)
        return false;
    out.append(buf, static_cast<size_t>(n));
    return true;
}

// Runs the client with cwd as its working folder and XDG_DATA_HOME=writable until its standard
// output shows `until` (then stops it with SIGTERM) or it exits, within `limit` of real time.
OtherFolderRun otherFolderRunClient(const std::string& client, const std::vector<std::string>& args,
                                    const std::string& cwd, const std::string& writable, const std::string& errFile,
                                    const std::string& until, std::chrono::seconds limit) {
    OtherFolderRun result;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0 && std::strncmp(*e, "SDL_", 4) != 0)
            env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + writable);
    std::vector<char*> envp, argv;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{client};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return result;
    const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec: the test server's thread runs.
        if (::chdir(cwd.c_str()) != 0 || ::dup2(pipeFds[1], 1) < 0 || errFd < 0 || ::dup2(errFd, 2) < 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (errFd >= 0)
        ::close(errFd);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool open = true;
    while (open && !result.reached && std::chrono::steady_clock::now() < deadline) {
        open = otherFolderReadSome(pipeFds[0], result.out);
        result.reached = result.out.find(until) != std::string::npos;
    }
    ::kill(pid, SIGTERM);
    // Read on to the end: the client writes its last lines as it stops, and a closed pipe would
    // kill it with SIGPIPE.
    const auto drainDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (open && std::chrono::steady_clock::now() < drainDeadline)
        open = otherFolderReadSome(pipeFds[0], result.out);
    ::close(pipeFds[0]);
    ::waitpid(pid, &result.status, 0);
    return result;
}

std::string otherFolderRead(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(OtherFolderEndToEnd, StartedFromAnotherFolderTheClientReachesTheFirstMap) {
    const std::string client = otherFolderClientPath();
    ASSERT_TRUE(std::filesystem::is_regular_file(client)) << "build the client target first: " << client;
    testserver::TestServer server(testserver::Scenario::defaults());
    ASSERT_TRUE(server.start());
    testsupport::TempDir cwd, writable;
    const std::string web = std::to_string(server.httpPort());
    const std::string base = "http://127.0.0.1:" + web;
    // The run command's switches; at most a minute of frames.
    const std::vector<std::string> args = {"--headless",
                                           "--frames",
                                           "3600",
                                           "--IS_TEST_MOD=1",
                                           "--TEST_SERVER_HOST=127.0.0.1",
                                           "--TEST_SERVER_PORT=" + std::to_string(server.gamePort()),
                                           "--TEST_WEB_PORT=" + web,
                                           "--HOT_UPDATE_URL=" + base + "/update/",
                                           "--PROBE_URL=" + base + "/api/versions",
                                           "--login",
                                           "t1:123456"};
    const std::string errFile = writable / "stderr.txt";
    OtherFolderRun run = otherFolderRunClient(client, args, cwd.path(), writable.path(), errFile, "scene: SceneGame\n",
                                              std::chrono::seconds(90));
    const std::string err = otherFolderRead(errFile);
    EXPECT_TRUE(run.reached) << "stdout:\n" << run.out << "\nstderr:\n" << err;
    EXPECT_NE(run.out.find("scene: SceneHotUpdate"), std::string::npos) << "the hot update ran first:\n" << run.out;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status << "\n" << err;
    // The update landed in the chosen writable folder, nothing in the working folder.
    EXPECT_TRUE(std::filesystem::is_directory(writable / "rpgclient/tl")) << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

} // namespace other_folder_end_to_end_test

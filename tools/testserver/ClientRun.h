// The client in-process against a local test server, for end-to-end tests and benchmarks: the
// entry module's start-up with the switches the run command gives, then frames on the virtual
// clock. Loopback answers take real time: between frames that made no progress the run yields
// the processor for a moment, and every wait is bounded by a frame count and a real-time limit.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "host/Director.h"
#include "host/Scene.h"

namespace testserver {

class TestServer;

class ClientRun {
public:
    // The client's writable folder (settings, server list) is `writable`.
    ClientRun(TestServer& server, std::string writable);
    ~ClientRun();
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    // The client's process-wide state back to a fresh start (modules, scenes, session, caches);
    // run before start() and after the run.
    static void freshClientState();
    // Ends a run: scenes exit, the socket closes, the links start() installed are emptied, the
    // network client starts afresh.
    static void shutdownClient();

    // Start-up: switches, display, search paths, bridge, links; the start scene runs.
    void start();
    // Steps frames of 1/60 s until pred holds; false after maxFrames or the real-time limit. The
    // first kFreeLeadSeconds of frames run free, later ones at most kMaxSpeedup times real time.
    static constexpr double kFreeLeadSeconds = 2, kMaxSpeedup = 60;
    bool runUntil(const std::function<bool()>& pred, unsigned maxFrames = 60 * 600,
                  std::chrono::milliseconds limit = std::chrono::seconds(60));
    bool runUntilScene(const std::string& name, unsigned maxFrames = 60 * 600);
    static std::string runningName();
    template <class T> static std::shared_ptr<T> runningAs() {
        return std::dynamic_pointer_cast<T>(host::Director::getInstance().getRunningScene());
    }
    // Types the account and password into the running login scene's box and presses login.
    bool typeLogin(const std::string& account, const std::string& password);
    // Frames stepped so far.
    unsigned long long frames() const { return m_frames; }
    // A lower cap than kMaxSpeedup, for runs whose client time-outs must not overtake loopback
    // answers: at 16, 8 s of client time leave the server about half a second.
    void setMaxSpeedup(double speedup) { m_maxSpeedup = speedup; }

private:
    TestServer& m_server;
    std::string m_writable;
    unsigned long long m_frames = 0;
    double m_maxSpeedup = kMaxSpeedup;
};

} // namespace testserver

// The local test server in one object: the game server on our wire and the HTTP server (login
// platform, account centre, login verification, hot update), both on 127.0.0.1 only, served by
// one thread of their own. Tests start it in-process:
//
//   testserver::TestServer server(testserver::Scenario::defaults());
//   server.start();                       // ports 0: free ports chosen by the system
//   ... connect to server.gamePort(), GET server.httpUrl("/api/serverList") ...
//
// The program (main.cpp) wraps it for the run command and for tests that start a process.
#pragma once
#include "Realm.h"
#include "Scenario.h"

#include "core/ByteArray.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace testserver {

class TestServer {
public:
    explicit TestServer(Scenario scenario);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Binds both servers on 127.0.0.1 (a port of 0 lets the system choose) and starts serving.
    // False, with the reason in error, when a port cannot be bound.
    bool start(uint16_t gamePort = 0, uint16_t httpPort = 0, std::string* error = nullptr);
    // Closes every connection and stops the thread; the destructor calls it.
    void stop();

    uint16_t gamePort() const { return m_gamePort; }
    uint16_t httpPort() const { return m_httpPort; }
    // "http://127.0.0.1:<http port>" + path.
    std::string httpUrl(const std::string& path) const;

    const Scenario& scenario() const { return *m_scenario; }
    Realm& realm() { return *m_realm; }

    // Sends the server-close message to every game connection, then closes them.
    void closeAllSessions();
    // The game server dying: its listener and every game connection close at once, with no message.
    void killGame();
    // The game server back on the port it had; false when the port cannot be bound again.
    bool reviveGame();
    // Writes a message to every game connection open now.
    void sendToAllSessions(const core::ByteArray& message);
    // Game connections open now.
    size_t sessionCount() const;

    // Log lines of the servers (refused requests, connections); none by default.
    void setLogger(std::function<void(const std::string&)> logger);

private:
    struct Impl;
    std::unique_ptr<Scenario> m_scenario;
    std::unique_ptr<Realm> m_realm;
    std::unique_ptr<Impl> m_impl;
    uint16_t m_gamePort = 0, m_httpPort = 0;
};

} // namespace testserver

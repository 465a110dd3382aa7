// Fixture of the end-to-end login tests: the local test server in-process with its default
// scenario, the client's state fresh for each test, and the client run by testserver::ClientRun.
#pragma once
#include "ClientRun.h"
#include "TestServer.h"
#include "app/BridgeTestUtil.h"
#include "app/UserConfig.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "app/zuvek/scenes/SceneNewCreateRole.h"
#include "app/zuvek/scenes/login.h"
#include "app/zuvek/scenes/selectserver.h"
#include "host/SystemAlert.h"

#include <memory>
#include <string>

// Starts a server and a fresh client for each test and takes both down again, with thin wrappers
// that pass the stepping and typing on to the run. The run works against the server, so it is made
// after the server has started and released before it stops. Derived fixtures choose the scenario
// through the constructor and call this SetUp first.
class LoginFlow : public BridgeTest {
protected:
    explicit LoginFlow(testserver::Scenario scenario = testserver::Scenario::defaults())
        : server(std::move(scenario)) {}
    void SetUp() override {
        BridgeTest::SetUp();
        savedHooks = game::hooks;
        testserver::ClientRun::freshClientState();
        // On failure SetUp returns here with run still null, which TearDown's reset allows.
        ASSERT_TRUE(server.start());
        run = std::make_unique<testserver::ClientRun>(server, dir.path());
    }
    void TearDown() override {
        testserver::ClientRun::shutdownClient();
        // Restored after the shutdown, which empties hooks itself and would otherwise wipe the
        // saved ones.
        game::hooks = savedHooks;
        run.reset();
        server.stop();
        BridgeTest::TearDown();
    }
    bool startClient() {
        run->start();
        return true;
    }
    bool runUntil(const std::function<bool()>& pred) { return run->runUntil(pred); }
    bool runUntilScene(const std::string& name) { return run->runUntilScene(name); }
    bool typeLogin(const std::string& account, const std::string& password) {
        return run->typeLogin(account, password);
    }
    static std::string runningName() { return testserver::ClientRun::runningName(); }
    template <class T> static std::shared_ptr<T> runningAs() { return testserver::ClientRun::runningAs<T>(); }

    testserver::TestServer server;
    std::unique_ptr<testserver::ClientRun> run;
    game::Hooks savedHooks;
};

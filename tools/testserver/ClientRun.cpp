/*
 * Drives the real client inside the test process against a local TestServer. start launches it
 * with loopback addresses and the server's ports, runUntil then steps the director frame by frame
 * until a condition holds, and the scene and login helpers are built on that. The client keeps its
 * state in process-wide singletons and modules, so shutdownClient must clear them before another
 * run can begin from a fresh state.
 */
#include "ClientRun.h"

#include "TestServer.h"
#include "app/AppLinks.h"
#include "app/GameEvent.h"
#include "app/SharedDefs.h"
#include "app/init.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/api.h"
#include "app/zuvek/base.h"
#include "app/zuvek/game.h"
#include "app/zuvek/myapp.h"
#include "app/zuvek/scenes/login.h"
#include "config.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "host/Clock.h"
#include "host/EditBox.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/SystemAlert.h"

#include <thread>
#include <vector>

namespace testserver {

ClientRun::ClientRun(TestServer& server, std::string writable) : m_server(server), m_writable(std::move(writable)) {}

ClientRun::~ClientRun() = default;

void ClientRun::freshClientState() {
    core::resetAll();
    GameEvent::reset();
    zuvekscenes::clear();
    SceneLogin::resetModule();
    SceneLogin::links = {};
    zuvekinit::reset();
    appinit::reset();
    shareddefs::reset();
    loginkeys::uninstall();
    game::resetSession();
    host::SystemAlert::getInstance().reset();
}

// The director is reset first and the module state last, after the connection, the HTTP requests
// and the app links have been dealt with.
void ClientRun::shutdownClient() {
    host::Director::getInstance().reset();
    NetClient.disconnect();
    NetClient.reload();
    host::Http::getInstance().cancelAll();
    unbindAppLinks();
    freshClientState();
}

// The writable path is set before startUp, and the host and app links are bound after it.
void ClientRun::start() {
    host::FileUtils::getInstance().setWritablePath(m_writable);
    StartupHooks startup = hostStartupHooks();
    startup.runApp = [] { myapp().run(); };
    const std::string game = std::to_string(m_server.gamePort());
    const std::string web = std::to_string(m_server.httpPort());
    const std::string base = "http://127.0.0.1:" + web;
    std::vector<std::string> args = {"client",
                                     "--IS_TEST_MOD=1",
                                     "--TEST_SERVER_HOST=127.0.0.1",
                                     "--TEST_SERVER_PORT=" + game,
                                     "--TEST_WEB_PORT=" + web,
                                     "--HOT_UPDATE_URL=" + base + "/update/",
                                     "--PROBE_URL=" + base + "/api/versions",
                                     "--IS_WinHotUpDate=0"};
    // These pointers borrow the strings in args, so args must stay alive and unchanged until
    // startUp returns.
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    startUp(static_cast<int>(argv.size()), argv.data(), startup);
    core::bindHost();
    bindAppLinks();
}

// The condition is tested before each frame and once more after the last, so maxFrames 0 still
// tests it once. False means that the frames or the time limit ran out first.
bool ClientRun::runUntil(const std::function<bool()>& pred, unsigned maxFrames, std::chrono::milliseconds limit) {
    auto& director = host::Director::getInstance();
    const auto began = std::chrono::steady_clock::now();
    const auto deadline = began + limit;
    for (unsigned i = 0; i < maxFrames; ++i) {
        if (pred())
            return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // The client's time-outs count frames, the server answers in real time: on a loaded machine
        // free-running frames would time out a request the server has not had the processor to
        // answer. Past a short lead, frames run at most m_maxSpeedup times real time.
        const double virtualSeconds = i / 60.0;
        // Virtual time counts this call's frames, not m_frames. At frame 600 it is 10 seconds;
        // with a speed-up of 20 and the lead already passed, the loop sleeps until half a second
        // of real time has gone by.
        while (virtualSeconds > kFreeLeadSeconds &&
               virtualSeconds > m_maxSpeedup * std::chrono::duration<double>(now - began).count()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            now = std::chrono::steady_clock::now();
        }
        director.step(1.0 / 60);
        ++m_frames;
        // Loopback answers arrive on the server's thread: give it the processor now and then.
        if (i % 8 == 7)
            std::this_thread::yield();
    }
    return pred();
}

bool ClientRun::runUntilScene(const std::string& name, unsigned maxFrames) {
    return runUntil([&name] { return runningName() == name; }, maxFrames);
}

// Gives an empty string while no scene is running.
std::string ClientRun::runningName() {
    auto scene = host::Director::getInstance().getRunningScene();
    return scene ? scene->getName() : std::string();
}

// Waits until the login scene is running and has both input boxes. True means that the button
// handler was called, not that the login succeeded; on false nothing was typed.
bool ClientRun::typeLogin(const std::string& account, const std::string& password) {
    std::shared_ptr<SceneLogin> scene;
    if (!runUntil([&scene] {
            // Stored outside the lambda so the scene that met the condition is the one typed into
            // below.
            scene = runningAs<SceneLogin>();
            return scene && scene->accountBox() && scene->passwordBox();
        }))
        return false;
    scene->accountBox()->setText(account);
    scene->passwordBox()->setText(password);
    scene->onLoginButton();
    return true;
}

} // namespace testserver

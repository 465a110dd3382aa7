// The reconnect wait scene: after a lost connection has been re-established it resets the session
// mirror, sends the enter-game request whenever the server accepts an authentication, waits for
// the first map and enters a new native game scene; it returns to login when the socket is closed
// or no map comes within 8 s, and retries the authentication after "still online" answers.
#pragma once
#include <cstdint>
#include <memory>

#include "app/NotifyEvent.h"
#include "host/Scene.h"
#include "host/Widget.h"

// The module's state, kept across its scenes from one load of the module to the next.
namespace waitingmodule {
struct State {
    int delayConnectNeed = 0;    // 1: the clock runs the login manager's connected step again
    uint64_t timerreconnect = 0; // the one-shot armed by an answer 103
    uint64_t timer = 0;          // the repeating 3-second clock
    double outtimenomapid = 0;   // the no-map count, seconds
};
State& state();
// A load of the module: the retry flag 0, no one-shot, and the clock (an earlier one stopped).
void load();
// Starts the repeating 3-second clock.
void delayConnect();
// Stops the clock and the one-shot (tests, and the end of the run).
void unload();
inline constexpr double kNoMapSeconds = 8;
} // namespace waitingmodule

class waiting : public host::Scene {
public:
    static std::shared_ptr<waiting> create();
    waiting();
    void onEnter() override;
    void onEnterTransitionFinish();
    void onExit() override;
    void onAuth(const NotifyEvent& event);
    void onResEnterGame(const NotifyEvent& event);
    // One check (run every 0.1 s once the bar light's atlas has loaded).
    void check();

    int percent() const { return _percent; }
    bool checking() const { return m_checking; }
    std::shared_ptr<host::Widget> root() const { return _loadUI; }

private:
    void stopChecks();
    void startChecks();

    std::shared_ptr<host::Widget> _loadUI;
    int _percent = 0;
    bool m_checking = false;
};

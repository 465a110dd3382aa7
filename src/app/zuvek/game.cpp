/*
 * Resets the session table, runs the ways out of a running game and answers small queries about
 * the main role and the clock. Both exits share one sequence: leave the in-game state, disconnect,
 * clean up, then reset session parts, and only then move on to the next scene or logout. How much
 * of the session is reset decides where the player can go next. Calls to other modules pass
 * through hooks that are tested before use.
 */
#include "app/zuvek/game.h"

#include <chrono>

#include "core/MainAvatar.h"
#include "host/Log.h"

namespace game {

namespace {

void bridgeLog(const std::string& line) {
    if (hooks.bridgeLog)
        hooks.bridgeLog(line);
}

bool onWindows() {
    return hooks.isWindows ? hooks.isWindows() : true;
}

// Loads an atlas, then continues; without a loader the continuation runs at once.
void afterAtlas(const std::string& atlas, std::function<void()> then) {
    if (hooks.loadAtlasAsync)
        hooks.loadAtlasAsync(atlas, std::move(then));
    else
        then();
}

void setInGame(bool v) {
    if (hooks.setInGame)
        hooks.setInGame(v);
}

void disconnectReinit() {
    // Passes reinit as false; both callers run cleanGame() straight afterwards, which calls the
    // netInit hook.
    if (hooks.netDisconnect)
        hooks.netDisconnect(false);
}

} // namespace

nlohmann::json emptyTimelimit() {
    return {{"act_type", nlohmann::json::array()},
            {"times", nlohmann::json::array()},
            {"startDate", nlohmann::json::array()},
            {"endDates", nlohmann::json::array()}};
}

void resetSession() {
    // Both handles are cancelled first, since overwriting a TimerHandle drops its cancel function
    // without calling it.
    session.play.itemSchedule.reset();
    session.serverTimeFreshActor.reset();
    // Assigned in place: references such as game::serverIP are bound to members of this one object
    // and stay valid.
    session = Session{};
}

void initSvrVar() {
    session.server = ServerChoice{};
    // Another server has its own time-limited table.
    session.timelimit = emptyTimelimit();
}

void initVar() {
    // The item slot's timer must not outlive the handle that could cancel it.
    session.play.itemSchedule.reset();
    session.play = PlayState{};
}

void cleanGame() {
    ClockTick = 0;
    if (hooks.bridgeLog) {
        bridgeLog("-----Reset ClockTick-----");
        bridgeLog(std::to_string(ClockTick));
    }
    if (hooks.releaseNativeCaches)
        hooks.releaseNativeCaches();
    if (hooks.netInit)
        hooks.netInit();
    if (hooks.mainRoleInitVar)
        hooks.mainRoleInitVar();
}

void ExitToRelogin() {
    if (hooks.setKuaFuHome)
        hooks.setKuaFuHome();
    setInGame(false);
    // Neither initVar() nor initSvrVar() covers this field, so it is zeroed by hand.
    tishengdsq = 0;
    disconnectReinit();
    cleanGame();
    initVar();
    initSvrVar();
    if (onWindows()) {
        afterAtlas("uipic/SceneSelectServer", [] {
            if (hooks.showLoginScene)
                hooks.showLoginScene();
        });
    } else if (hooks.sdkLogout) {
        hooks.sdkLogout();
    }
}

void connectByTransfer() {
    if (!hooks.netConnect)
        return;
    std::optional<std::pair<std::string, int>> kuaFu;
    if (hooks.kuaFuAddress)
        kuaFu = hooks.kuaFuAddress();
    if (kuaFu)
        hooks.netConnect(kuaFu->first, kuaFu->second, 1);
    else
        hooks.netConnect(serverIP, serverPort, 2);
}

void ExitToRelogin2() {
    if (hooks.sdkLogout2)
        hooks.sdkLogout2();
}

void ExitToReSelect() {
    setInGame(false);
    disconnectReinit();
    cleanGame();
    initVar();
    // Needs serverIP and serverPort when no cross-server address is held, so this exit must not
    // call initSvrVar() before it.
    connectByTransfer();
    afterAtlas("uipic/SceneNewCreateRole", [] {
        if (hooks.showRoleScene)
            hooks.showRoleScene(1, 0);
    });
}

void ShowExit() {}

void Conneted() {
    bridgeLog("----game Conneted");
    // The listener lies outside the play and server parts, so it survives initVar() and
    // initSvrVar(); resetSession() drops it.
    if (ManagerLogin)
        ManagerLogin->onConnected();
    else
        host::log("game.Conneted: no login manager");
}

void ConnetedMore() {
    bridgeLog("----game Conneted more");
    if (ManagerLogin)
        ManagerLogin->onConnected();
    else
        host::log("game.ConnetedMore: no login manager");
}

bool MainRoleLevelHigherThen(int lv) {
    if (!hooks.mainRoleLevel)
        return false;
    auto have = hooks.mainRoleLevel();
    // Equality passes: level 40 satisfies 40. An unknown level gives false, even for 0.
    return have && *have >= lv;
}

std::shared_ptr<core::PixesGhost> GetMainRole() {
    return hooks.getMainRole ? hooks.getMainRole() : nullptr;
}

void stopAutoFight() {
    // A null role or another kind of avatar skips this step, but the hook below still runs.
    if (auto avatar = std::dynamic_pointer_cast<core::MainAvatar>(GetMainRole()))
        avatar->clearAutoMove();
    if (hooks.mainRoleStopAutoFight)
        hooks.mainRoleStopAutoFight();
}

std::int64_t getTime() {
    if (hooks.clockMs)
        return hooks.clockMs();
    using namespace std::chrono;
    // Fixed by the first call that gets here, so the fallback clock counts from about 0.
    static const auto start = steady_clock::now();
    return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

std::int64_t getSkipTime() {
    if (!initTime)
        return 0;
    // initTime must come from the same clock as getTime(): connected at 5000 and asked at 7500
    // gives 2500.
    return getTime() - *initTime;
}

} // namespace game

/*
 * Thin forwarding functions that give the network client access to game globals, the zuvekKuaFu
 * table, the host's clock and scheduler, and the shared text checks. They hold no state of their
 * own, so a setter's effect shows at once to whatever else reads the same global. The getters
 * replace a missing value with a plain default, an empty string or a number, so callers handle no
 * optionals or JSON.
 */
#include "app/zuvek/NetClientHost.h"

#include "app/init.h"
#include "app/util.h"
#include "app/util/NumberText.h"
#include "app/zuvek/api.h"
#include "app/zuvek/game.h"

#include "host/Clock.h"
#include "host/Director.h"

namespace netHost {

int64_t wallSeconds() {
    return host::Clock::wallSeconds();
}

uint64_t startTimer(double seconds, std::function<void()> fn) {
    return host::Director::getInstance().getScheduler().scheduleOnce(std::move(fn), seconds, "net timer");
}

void stopTimer(uint64_t id) {
    host::Director::getInstance().getScheduler().cancel(id);
}

void setDisEnterButton(bool on) {
    game::disEnterButton = on;
}
void markConnected() {
    game::initTime = game::getTime();
}
void conneted() {
    game::Conneted();
}
void enteringGame() {
    game::ClockTick = 0;
    game::mpaAreatype = 1;
}
std::string zoneIdText() {
    return game::zoneId;
}
int32_t zoneIdNumber() {
    // Wrapping the zone id in a JSON value lets jsonInteger do the parsing; when it yields no
    // integer the result is 0.
    auto n = util::jsonInteger(nlohmann::json(game::zoneId));
    return n ? int32_t(*n) : 0;
}
int64_t currentServerNumber() {
    if (!game::lastSvr.is_object())
        return 1;
    auto it = game::lastSvr.find("serial");
    // A chosen server without a serial gives 0, unlike the 1 returned when lastSvr is no object.
    if (it == game::lastSvr.end())
        return 0;
    return util::jsonInteger(*it).value_or(0);
}
void setCharName(const std::string& fullName) {
    game::charName = fullName;
    game::chrName = fullName;
}
std::string chrName() {
    return game::chrName;
}
std::string seedName() {
    return game::seedName;
}
void setNewRole() {
    game::newRole = true;
}
void clearStoryIndex() {
    game::storyIndex.reset();
}
bool guiding() {
    return game::guiding;
}
void exitToRelogin() {
    game::ExitToRelogin();
}
bool platformBanshu() {
    return PLATFORM_BANSHU;
}
std::string kuaFuTicket() {
    // An unset ticket and an empty one look the same to the caller.
    return zuvekKuaFu.ticket.value_or("");
}
std::string kuaFuLocalTicket() {
    return zuvekKuaFu.localTicket.value_or("");
}
bool insideKuaFu() {
    return zuvekKuaFu.state == 1;
}
void setKuaFuServerStatus(int status) {
    zuvekKuaFu.ServerStatus = status;
}
void setKuaFuLocalTicket(const std::string& ticket) {
    zuvekKuaFu.localTicket = ticket;
}
void leaveKuaFuTable() {
    // localTicket keeps its value here; only the cross ticket is cleared. State 0 also makes
    // insideKuaFu() return false.
    zuvekKuaFu.state = 0;
    zuvekKuaFu.ticket.reset();
    zuvekKuaFu.ServerStatus = 0;
}
bool checkInvalidChar(const std::string& text, bool symbol) {
    return util::checkInvalidChar(text, symbol);
}
bool containsBlockedWord(const std::string& text) {
    return zuvekPingbiBlocks(text);
}

} // namespace netHost

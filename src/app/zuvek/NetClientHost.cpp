#include "app/zuvek/NetClientHost.h"

#include "app/Const.h"

#include <chrono>
#include <map>
#include <string_view>

namespace netHost {
namespace {

struct Pending {
    std::map<uint64_t, std::function<void()>> timers;
    uint64_t last = 0;
};
Pending& pending() {
    static Pending p;
    return p;
}

} // namespace

int64_t wallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

uint64_t startTimer(double, std::function<void()> fn) {
    auto& p = pending();
    p.timers.emplace(++p.last, std::move(fn));
    return p.last;
}

void stopTimer(uint64_t id) { pending().timers.erase(id); }

void setDisEnterButton(bool) {}
void markConnected() {}
void conneted() {}
void enteringGame() {}
std::string zoneIdText() { return ""; }
int32_t zoneIdNumber() { return 0; }
int64_t currentServerNumber() { return 1; }
void setCharName(const std::string&) {}
std::string chrName() { return ""; }
std::string seedName() { return ""; }
void setNewRole() {}
void clearStoryIndex() {}
bool guiding() { return false; }
void exitToRelogin() {}
bool platformBanshu() { return false; }
std::string kuaFuTicket() { return ""; }
std::string kuaFuLocalTicket() { return ""; }
bool insideKuaFu() { return false; }
void setKuaFuServerStatus(int) {}
bool checkInvalidChar(const std::string&, bool) { return false; }
bool containsBlockedWord(const std::string&) { return false; }

} // namespace netHost

// What the network client reads and writes of the session table, the login platform's
// cross-server state, the shared checks and the host's clocks and timers: one narrow seam.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace netHost {

// Host clocks and the global scheduler.
int64_t wallSeconds();
uint64_t startTimer(double seconds, std::function<void()> fn);
void stopTimer(uint64_t id);

// Session table.
void setDisEnterButton(bool on);
void markConnected();
void conneted();
void enteringGame();
std::string zoneIdText();
int32_t zoneIdNumber();
// The last chosen server's serial as a number: 0 when it is not a number, 1 when none is chosen.
int64_t currentServerNumber();
void setCharName(const std::string& fullName);
std::string chrName();
std::string seedName();
void setNewRole();
void clearStoryIndex();
bool guiding();
void exitToRelogin();
bool platformBanshu();

// Cross-server state of the login platform client.
std::string kuaFuTicket();
std::string kuaFuLocalTicket();
bool insideKuaFu();
void setKuaFuServerStatus(int status);
void setKuaFuLocalTicket(const std::string& ticket);
// The login platform's cross-server table back to its home values (state 0, no cross ticket).
void leaveKuaFuTable();

// Name checks.
bool checkInvalidChar(const std::string& text, bool symbol = false);
bool containsBlockedWord(const std::string& text);

} // namespace netHost

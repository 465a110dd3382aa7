// Globals of the login platform client shared across the client: the cross-server state, the
// blocked substrings of names, the bridge's one-shot player-info flag, and game-wide switches,
// interval timers and scratch values. Plain globals, read and written directly, never saved.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct ZuvekKuaFu {
    int state = 0;                          // 1 while inside the cross-server battlefield
    std::optional<std::string> localTicket; // home server ticket
    std::optional<std::string> ticket;      // cross-server ticket
    int ServerStatus = 0;                   // 1 once a character was created inside the cross-server
    std::string localIp;                    // home server host and port, kept for the way back
    std::string localport;
};
inline ZuvekKuaFu zuvekKuaFu;

// The blocked substrings, in list order.
std::span<const std::string_view> zuvek_pingbi();
// True when the text contains any blocked substring (plain, case-sensitive).
bool zuvekPingbiBlocks(std::string_view text);

// The admitted server's zone id, name prefix and login-centre server id.
inline std::string zuvek_ZoneId;
inline std::string zuvek_prefix;
inline std::string zuvek_nowServerId;

// One-shot flag: while set, the panel manager reports the player's data to the phone bridge at its
// next holder and clears it. Set when the integration module loads (zuvekinit::load).
inline bool zuvek_quick_setplayer = false;
// The tile at which the last footprint was asked for.
inline std::optional<int> STEP1_X, STEP1_Y;
// Automatic-recycle switches Tab_huishou1 .. Tab_huishou21 (index 0 holds Tab_huishou1).
inline std::array<double, 21> Tab_huishou{};
// Bag sorting during automatic pick-up: at most once per ZLtimeCD ms; ZLtimeok: game time of the last.
inline int64_t ZLtimeCD = 15000;
inline int64_t ZLtimeok = 0;
// Random-teleport stone while fighting searches for monsters: at most once per SJtimeCD ms.
inline int64_t SJtimeCD = 5000;
inline int64_t SJtimeok = 0;
// Revive countdown in seconds.
inline int64_t fuhuotime = 0;
// Attribute lines locked on the refining screen.
inline int locknums = 0;
// The last text typed into a broadcast sender.
inline std::string StepVoskPK;

namespace zuvekinit {
// Gives every global above and the cross-server table its start value; once per process (later
// calls do nothing, so a return to login keeps what the run wrote).
void load();
bool loaded();
// Forgets that load() ran (tests).
void reset();
} // namespace zuvekinit

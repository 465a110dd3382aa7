// Globals of the login platform client that the network client shares: the cross-server state
// and the blocked substrings of character names.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct ZuvekKuaFu {
    int state = 0;                          // 1 while inside the cross-server battlefield
    std::optional<std::string> localTicket; // home server ticket
    std::optional<std::string> ticket;      // cross-server ticket
    int ServerStatus = 0;                   // 1 once a character was created inside the cross-server
};
inline ZuvekKuaFu zuvekKuaFu;

// The blocked substrings, in list order.
std::span<const std::string_view> zuvek_pingbi();
// True when the text contains any blocked substring (plain, case-sensitive).
bool zuvekPingbiBlocks(std::string_view text);

// One-shot flag of the login platform module: while set, the panel manager reports the player's
// data to the phone bridge at its next holder and clears it.
inline bool zuvek_quick_setplayer = false;

/*
 * Keeps numeric switches as plain global doubles and also makes them reachable by settings key.
 * One table ties each key to its global and start value, and resetting, writing and reading all go
 * through it. Keys outside that table go to a side map, so a setting without a global can still be
 * stored and read back. load puts everything back to the start state, mirror writes a JSON value
 * as a number, and get reads it again.
 */
#include "app/GlobalDef.h"

#include <map>
#include <nlohmann/json.hpp>

namespace {

// Holds the address of the global, not a copy, so code that reads the global directly sees each
// change at once.
struct NamedSwitch {
    std::string_view key;
    double* value;
    double start;
};

// Every numeric switch with its settings key and start value, in the order they are set.
const NamedSwitch kSwitches[] = {
    {"SmartEatHP", &G_SmartEatHP, 0},
    {"SmartEatHPPercent", &G_SmartEatHPPercent, 0},
    {"SmartEatMP", &G_SmartEatMP, 0},
    {"SmartEatMPPercent", &G_SmartEatMPPercent, 0},
    {"SmartLowHP", &G_SmartLowHP, 0},
    {"SmartLowHPPercent", &G_SmartLowHPPercent, 0},
    {"AutoPickEquip", &G_AutoPickEquip, 1},
    {"AutoPickDrug", &G_AutoPickDrug, 1},
    {"AutoPickStaff", &G_AutoPickStaff, 1},
    {"AutoPickOther", &G_AutoPickOther, 1},
    {"AutoRetrieve", &G_AutoRetrieve, 0},
    {"AutoLiehuo", &G_AutoLiehuo, 0},
    {"AutoShield", &G_AutoShield, 0},
    {"AutoRoar", &G_AutoRoar, 0},
    {"AutoCall", &G_AutoCall, 0},
    {"AutoLock", &G_AutoLock, 1},
    {"AutoAttackBack", &G_AutoAttackBack, 0},
    {"ShieldEffect", &G_ShieldEffect, 0},
    {"ShieldGuild", &G_ShieldGuild, 0},
    {"ShieldPet", &G_ShieldPet, 0},
    {"SwitchMusic", &G_SwitchMusic, 0},
    {"CloseTrade", &G_CloseTrade, 0},
    {"ShieldWing", &G_ShieldWing, 0},
    {"ShieldTitle", &G_ShieldTitle, 0},
    {"SwitchEffect", &G_SwitchEffect, 0},
    {"PerformanceModel", &G_PerformanceModel, 0},
    {"Settings_RemnantBloodShow", &G_Settings_RemnantBloodShow, 0},
    {"Settings_PlayerClothing", &G_Settings_PlayerClothing, 0},
    {"Settings_MonsterClothing", &G_Settings_MonsterClothing, 0},
    {"ShieldGSM", &G_ShieldGSM, 0},
    {"AutoHuoqiang", &G_AutoHuoqiang, 0},
    {"AttackGuild", &G_AttackGuild, 0},
    {"AttackCamp", &G_AttackCamp, 0},
    {"Cache_Limit", &G_Cache_Limit, 1200},
    {"AutoPickCoin", &G_AutoPickCoin, 0},
    {"OpenRocker", &G_OpenRocker, 0},
    {"ShieldAddFriend", &G_ShieldAddFriend, 0},
    {"ShieldMonster", &G_ShieldMonster, 0},
    {"AutoPickGaojiStaff", &G_AutoPickGaojiStaff, 1},
};

// Switches of settings keys that have no named global.
std::map<std::string, double, std::less<>>& sideTable() {
    // Created on first use. The transparent comparison lets find take a string_view without
    // building a string.
    static std::map<std::string, double, std::less<>> table;
    return table;
}

// Turns any JSON value into a number: 0.5 stays 0.5, true is 1, false and null are 0. Text counts
// as 1 whatever it says, even "0".
double mirroredValue(const nlohmann::json& v) {
    if (v.is_number())
        return v.get<double>();
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    if (v.is_null())
        return 0;
    return 1; // any other stored value counts as set
}

} // namespace

namespace Settings {
std::span<const SettingEntry> page(int n) {
    if (n == 1)
        return page1;
    if (n == 2)
        return page2;
    // An unknown page number gives an empty span, so a loop over it simply does nothing.
    return {};
}
} // namespace Settings

namespace GlobalDef {

void load() {
    for (const auto& s : kSwitches)
        *s.value = s.start;
    G_AnonymName = "神秘人";
    // Drops mirrored keys as well, so after a reset get no longer finds them.
    sideTable().clear();
}

// Null means that the key has no global; mirror and get then turn to the side map.
double* switchFor(std::string_view key) {
    for (const auto& s : kSwitches)
        if (s.key == key)
            return s.value;
    return nullptr;
}

void mirror(std::string_view key, const nlohmann::json& value) {
    double v = mirroredValue(value);
    if (double* p = switchFor(key)) {
        *p = v;
        return;
    }
    auto& side = sideTable();
    auto it = side.find(key);
    if (it == side.end())
        side.emplace(std::string(key), v);
    else
        it->second = v;
}

std::optional<double> get(std::string_view key) {
    if (const double* p = switchFor(key))
        return *p;
    auto& side = sideTable();
    auto it = side.find(key);
    // No value means the key was not mirrored since the last load, which differs from a stored 0.
    if (it == side.end())
        return std::nullopt;
    return it->second;
}

} // namespace GlobalDef

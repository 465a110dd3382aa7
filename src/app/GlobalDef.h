// Global switches (G_ + a settings key) with their start values, and the option pages of the
// settings screen. The local settings mirror every setting into its switch (see mirror()).
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

inline double G_SmartEatHP = 0;
inline double G_SmartEatHPPercent = 0;
inline double G_SmartEatMP = 0;
inline double G_SmartEatMPPercent = 0;
inline double G_SmartLowHP = 0;
inline double G_SmartLowHPPercent = 0;
inline double G_AutoPickEquip = 1;
inline double G_AutoPickDrug = 1;
inline double G_AutoPickStaff = 1;
inline double G_AutoPickOther = 1;
inline double G_AutoRetrieve = 0;
inline double G_AutoLiehuo = 0;
inline double G_AutoShield = 0;
inline double G_AutoRoar = 0;
inline double G_AutoCall = 0;
inline double G_AutoLock = 1;
inline double G_AutoAttackBack = 0;
inline double G_ShieldEffect = 0;
inline double G_ShieldGuild = 0;
inline double G_ShieldPet = 0;
inline double G_SwitchMusic = 0;
inline double G_CloseTrade = 0;
inline double G_ShieldWing = 0;
inline double G_ShieldTitle = 0;
inline double G_SwitchEffect = 0;
inline double G_PerformanceModel = 0;
inline double G_Settings_RemnantBloodShow = 0;
inline double G_Settings_PlayerClothing = 0;
inline double G_Settings_MonsterClothing = 0;
inline double G_ShieldGSM = 0;
inline double G_AutoHuoqiang = 0;
inline std::string G_AnonymName = "神秘人";
inline double G_AttackGuild = 0;
inline double G_AttackCamp = 0;
inline double G_Cache_Limit = 1200;
// Switches that take their value from the local settings alone (0 until mirrored).
inline double G_AutoPickCoin = 0;
inline double G_OpenRocker = 0;
inline double G_ShieldAddFriend = 0;
inline double G_ShieldMonster = 0;
// Our choice: the high-grade materials switch starts on, like the other pick-up switches, and is
// fed by the setting key "AutoPickGaojiStaff".
inline double G_AutoPickGaojiStaff = 1;

// One option of a settings page.
struct SettingEntry {
    std::string_view con;  // setting key
    std::string_view name; // label
    int font;              // label font size
    bool hide = false;     // true: off by default
};

// One row of the pick-up page (three check boxes keyed con + row + box).
struct PickupRow {
    std::string_view name;
    std::string_view con;
    bool hide = false;
};

namespace Settings {
inline constexpr std::array<SettingEntry, 19> page1{{
    {"NameShow", "人名显示", 23},
    {"BloodText", "数字显血", 23},
    {"FloatText", "数字飘血", 23},
    {"BloodBar", "显示血条", 23},
    {"MonsterNameShow", "怪物显名", 23},
    {"RemnantBloodShow", "残血提示", 23},
    {"RoleNameShow", "只显人名", 23, true},
    {"JobLevelShow", "职业等级", 23},
    {"EquipCompare", "装备比较", 23},
    {"LastingHint", "持久提示", 23},
    {"PlayerClothing", "人物简装", 23, true},
    {"MonsterClothing", "怪物简装", 23, true},
    {"BloodUnit", "血量单位简写", 20},
    {"TaskFold", "上线折叠任务栏", 18, true},
    {"TopFold", "上线折叠顶部按钮", 16, true},
    {"MessageFold", "上线折叠信息总览", 16, true},
    {"Rocker", "单双摇杆", 23},
    {"Repair", "自动修理", 23},
    {"ExpFiltration", "经验过滤", 23, true},
}};
inline constexpr std::array<SettingEntry, 21> page2{{
    {"HighRate", "高帧率模式", 23},          {"HideSummoned", "屏蔽召唤物", 23, true},
    {"HideEffect", "屏蔽特效", 23, true},    {"HideBuddy", "屏蔽己方玩家", 22, true},
    {"HidePlayer", "屏蔽玩家", 23, true},    {"HideMonster", "屏蔽怪物", 23, true},
    {"AutoBlocking", "自动走位", 23, true},  {"KeepAttack", "持续攻击", 23},
    {"AutoAttackBack", "自动反击", 23},      {"HideTitle", "隐藏称号", 23, true},
    {"LockSkill", "魔法锁定", 23},           {"AutoPractice", "自动练功", 23, true},
    {"ClearBody", "清理尸体", 23},           {"AutoCiSha", "刀刀刺杀", 23},
    {"AutoZhuRi", "自动逐日剑法", 20},       {"PartCiSha", "隔位刺杀", 20, true},
    {"MoveCiSha", "移动隔位刺杀", 20, true}, {"AutoBanYue", "智能半月", 23},
    {"AutoPoTian", "自动开天斩", 22},        {"AutoLieHuo", "自动烈火剑法", 20},
    {"AutoMoFaDun", "自动魔法盾", 23},
}};
// The pick-up page has no rows.
inline constexpr std::span<const PickupRow> pickup{};

// Page 1 (display) or 2 (combat); empty for any other number.
std::span<const SettingEntry> page(int n);
// Default of an option without a stored value: on unless hide.
constexpr bool defaultOn(const SettingEntry& e) {
    return !e.hide;
}
} // namespace Settings

namespace GlobalDef {

// Sets every switch above to its start value (process start; also the reset point for tests).
void load();

// The numeric switch named "G_" + key, or nullptr when the key has no named switch.
double* switchFor(std::string_view key);

// Mirror rule of the local settings: G_ + key becomes the value when it is a number, 1 for
// true, 0 for false or no value. Keys without a named switch are kept in a side table.
void mirror(std::string_view key, const nlohmann::json& value);

// Current value of G_ + key (named or side table); nothing when it was never set.
std::optional<double> get(std::string_view key);

} // namespace GlobalDef

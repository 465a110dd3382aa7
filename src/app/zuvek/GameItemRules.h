// What kind of thing an item is and where a position lies. Pure tests over ItemConfig and their arguments.
#pragma once
#include <optional>
#include <string>

// The pick-up switches (G_AutoPick* mirrors of the local settings).
struct PickSwitches {
    double G_AutoPickDrug = 0;
    double G_AutoPickStaff = 0;
    double G_AutoPickCoin = 0;
    double G_AutoPickOther = 0;
};

namespace game {

// By item type code (ItemCfg.Type / SubType).
bool isEquipMent(int code);
bool isMoney(int code);
bool isDrug(int code);
bool isMaterial(int code);
bool isSkillBook(int code);
bool isGemType(int code); // the code test; IsGem is the id-range test
bool isGift(int code);
bool isChest(int code);
bool isBuffItem(int code);
bool isScroll(int code);
bool isOther(int code);
bool isFashionWeapon(int code);
bool isFashionCloth(int code);
bool isFashionWing(int code);
bool isFashionType(int code); // the code test; IsFashion is the id-range test

// By the configuration of a type id; false without configuration.
bool IsEquipment(int typeId);
bool IsDrug(int typeId);
bool IsStuff(int typeId);
bool IsWeapon(int typeId);
bool IsCloth(int typeId);
bool IsHat(int typeId);
bool IsNecklace(int typeId);
bool IsGlove(int typeId);
bool IsRing(int typeId);
bool IsBelt(int typeId);
bool IsBoot(int typeId);
bool IsFACE_CLOTH(int typeId);
bool IsJADE_PENDANT(int typeId);
bool IsDRAGON_HEART(int typeId);
bool IsSHIELD(int typeId); // worn sub-type; IsShieldTalisman is the id range
bool IsDRAGON_BONE(int typeId);
bool IsCATILLA(int typeId);
bool IsWOLFANG(int typeId);
bool IsMIRROR_ARMOUR(int typeId);
bool IsVOSKTEJIE1(int typeId);
bool IsVOSKTEJIE2(int typeId);
bool IsVOSKSHENBING(int typeId);
bool IsVOSKSHENJIA(int typeId);
bool IsVOSKFABAO(int typeId);
bool IsVOSKKUANGBAO(int typeId);

// By type-id range.
bool isCoin(int typeId);
bool IsMedal(int typeId);
bool IsSoul(int typeId);
bool IsCloak(int typeId);
bool IsWing(int typeId);
bool IsFashion(int typeId);
// The level inside the range, nothing outside it.
std::optional<int> IsShieldTalisman(int typeId); // blood talismans 190001..190010
std::optional<int> IsJewel(int typeId);
std::optional<int> IsCrittoken(int typeId);

// Positions; false for an absent position.
bool IsPosInBag(std::optional<int> pos);
bool IsPosInDepot(std::optional<int> pos);
bool IsPosInLottoryDepot(std::optional<int> pos);
bool IsPosInAvatar(std::optional<int> pos);

// Whether the automatic pick-up takes a dropped item of this type.
bool getPickState(int typeId, const PickSwitches& switches);
// The same with the current G_AutoPick* switches.
bool getPickState(int typeId);

// Whether the type is equipment worn at the position: its sub-type is the position's slot number
// (position / -2). False without configuration and for a position that is no worn slot.
bool IsSameFashion(int typeId, int position);

// Fixed answers: no vice or furnace equipment, no box match.
inline bool IsViceEquipment(int) {
    return false;
}
inline bool checkBoxMatch(int) {
    return false;
}
inline bool IsFurnaceEquipment(int) {
    return false;
}

std::string getItemType(int typeId);
} // namespace game

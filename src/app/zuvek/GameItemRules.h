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

struct GameItemRules {
    // By item type code (ItemCfg.Type / SubType).
    static bool isEquipMent(int code);
    static bool isMoney(int code);
    static bool isDrug(int code);
    static bool isMaterial(int code);
    static bool isSkillBook(int code);
    static bool isGemType(int code); // the code test; IsGem is the id-range test
    static bool isGift(int code);
    static bool isChest(int code);
    static bool isBuffItem(int code);
    static bool isScroll(int code);
    static bool isOther(int code);
    static bool isFashionWeapon(int code);
    static bool isFashionCloth(int code);
    static bool isFashionWing(int code);
    static bool isFashionType(int code); // the code test; IsFashion is the id-range test

    // By the configuration of a type id; false without configuration.
    static bool IsEquipment(int typeId);
    static bool IsDrug(int typeId);
    static bool IsStuff(int typeId);
    static bool IsWeapon(int typeId);
    static bool IsCloth(int typeId);
    static bool IsHat(int typeId);
    static bool IsNecklace(int typeId);
    static bool IsGlove(int typeId);
    static bool IsRing(int typeId);
    static bool IsBelt(int typeId);
    static bool IsBoot(int typeId);
    static bool IsFACE_CLOTH(int typeId);
    static bool IsJADE_PENDANT(int typeId);
    static bool IsDRAGON_HEART(int typeId);
    static bool IsSHIELD(int typeId); // worn sub-type; IsShieldTalisman is the id range
    static bool IsDRAGON_BONE(int typeId);
    static bool IsCATILLA(int typeId);
    static bool IsWOLFANG(int typeId);
    static bool IsMIRROR_ARMOUR(int typeId);
    static bool IsVOSKTEJIE1(int typeId);
    static bool IsVOSKTEJIE2(int typeId);
    static bool IsVOSKSHENBING(int typeId);
    static bool IsVOSKSHENJIA(int typeId);
    static bool IsVOSKFABAO(int typeId);
    static bool IsVOSKKUANGBAO(int typeId);

    // By type-id range.
    static bool isCoin(int typeId);
    static bool IsMedal(int typeId);
    static bool IsSoul(int typeId);
    static bool IsCloak(int typeId);
    static bool IsWing(int typeId);
    static bool IsFashion(int typeId);
    // The level inside the range, nothing outside it.
    static std::optional<int> IsShieldTalisman(int typeId); // blood talismans 190001..190010
    static std::optional<int> IsJewel(int typeId);
    static std::optional<int> IsCrittoken(int typeId);

    // Positions; false for an absent position.
    static bool IsPosInBag(std::optional<int> pos);
    static bool IsPosInDepot(std::optional<int> pos);
    static bool IsPosInLottoryDepot(std::optional<int> pos);
    static bool IsPosInAvatar(std::optional<int> pos);

    // Whether the automatic pick-up takes a dropped item of this type.
    static bool getPickState(int typeId, const PickSwitches &switches);
    // The same with the current G_AutoPick* switches.
    static bool getPickState(int typeId);

    // Fixed answers: no vice or furnace equipment, no box match, no same-fashion filter.
    static bool IsViceEquipment(int) { return false; }
    static bool checkBoxMatch(int) { return false; }
    static bool IsFurnaceEquipment(int) { return false; }
    static bool IsSameFashion(int, int) { return false; }

    static std::string getItemType(int typeId);
};

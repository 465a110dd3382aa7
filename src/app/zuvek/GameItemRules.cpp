/*
 * Answers what an item or a position is, and whether an item should be picked up. Three sources
 * are used: the functions taking a code compare it directly, many of those taking a type id read
 * Type or SubType from ItemConfig, and the rest test fixed id ranges without any lookup.
 * getPickState and getItemType build on these tests.
 */
#include "app/zuvek/GameItemRules.h"

#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/config/ItemConfig.h"

namespace {

// An id without a configuration is of no type, so the callers return false for it and need no null
// check.
bool typeIs(int typeId, int code) {
    const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
    return cfg && cfg->Type == code;
}

// Looks at SubType alone, not at Type. A caller that needs real equipment must also ask
// IsEquipment, as isBetterInAvatar and getEquipmentType do.
bool subTypeIs(int typeId, int code) {
    const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
    return cfg && cfg->SubType == code;
}

// Ids run from base + 1 to base + maxLevel, and the offset is the level: with base 190000 and
// maxLevel 10, 190001 is level 1, 190010 is level 10, and 190000 and 190011 give nothing.
std::optional<int> levelIn(int typeId, int base, int maxLevel) {
    if (typeId >= base + 1 && typeId <= base + maxLevel)
        return typeId - base;
    return std::nullopt;
}

} // namespace

bool game::isEquipMent(int code) {
    return code == Const::ITEM_TYPE_EQUIP;
}
bool game::isMoney(int code) {
    return code == Const::ITEM_TYPE_MONEY;
}
bool game::isDrug(int code) {
    return code == Const::ITEM_TYPE_DRUG;
}
bool game::isMaterial(int code) {
    return code == Const::ITEM_TYPE_MATERIAL;
}
bool game::isSkillBook(int code) {
    return code == Const::ITEM_TYPE_SKILLBOOK;
}
// Compares a Type code, whereas IsGem tests a type id against a range; the two take different
// numbers and are not interchangeable.
bool game::isGemType(int code) {
    return code == Const::ITEM_TYPE_GEM;
}
bool game::isGift(int code) {
    return code == Const::ITEM_TYPE_GIFT;
}
bool game::isChest(int code) {
    return code == Const::ITEM_TYPE_CHEST;
}
bool game::isBuffItem(int code) {
    return code == Const::ITEM_TYPE_BUFF;
}
bool game::isScroll(int code) {
    return code == Const::ITEM_TYPE_SCROLL;
}
bool game::isOther(int code) {
    return code == Const::ITEM_TYPE_OTHER;
}
bool game::isFashionWeapon(int code) {
    return code == Const::EQUIP_TYPE_FASHION_WEAPON;
}
bool game::isFashionCloth(int code) {
    return code == Const::EQUIP_TYPE_FASHION_CLOTH;
}
bool game::isFashionWing(int code) {
    return code == Const::EQUIP_TYPE_FASHION_WING;
}
// Expects an EQUIP_TYPE code, which is what SubType holds, not an ITEM_TYPE code.
bool game::isFashionType(int code) {
    return isFashionWeapon(code) || isFashionCloth(code) || isFashionWing(code);
}

bool game::IsEquipment(int typeId) {
    return typeIs(typeId, Const::ITEM_TYPE_EQUIP);
}
bool game::IsDrug(int typeId) {
    return typeIs(typeId, Const::ITEM_TYPE_DRUG);
}
bool game::IsStuff(int typeId) {
    return typeIs(typeId, Const::ITEM_TYPE_MATERIAL);
}
bool game::IsWeapon(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_WEAPON);
}
bool game::IsCloth(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_CLOTH);
}
bool game::IsHat(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_HAT);
}
bool game::IsNecklace(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_NICKLACE);
}
bool game::IsGlove(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_GLOVE);
}
bool game::IsRing(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_RING);
}
bool game::IsBelt(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_BELT);
}
bool game::IsBoot(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_BOOT);
}
bool game::IsFACE_CLOTH(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_FACE_CLOTH);
}
bool game::IsJADE_PENDANT(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_JADE_PENDANT);
}
bool game::IsDRAGON_HEART(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_DRAGON_HEART);
}
bool game::IsSameFashion(int typeId, int position) {
    // A fashion position is the subtype times -2, so only negative even numbers qualify: -8 stands
    // for subtype 4. The remainder of a negative odd number is -1 in C++, hence the test against 0
    // and not 1.
    if (position >= 0 || position % 2 != 0)
        return false;
    return typeIs(typeId, Const::ITEM_TYPE_EQUIP) && subTypeIs(typeId, position / -2);
}
bool game::IsSHIELD(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_SHIELD);
}
bool game::IsDRAGON_BONE(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_DRAGON_BONE);
}
bool game::IsCATILLA(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_CATILLA);
}
bool game::IsWOLFANG(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_WOLFANG);
}
bool game::IsMIRROR_ARMOUR(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_MIRROR_ARMOUR);
}
bool game::IsVOSKTEJIE1(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKTEJIE1);
}
bool game::IsVOSKTEJIE2(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKTEJIE2);
}
bool game::IsVOSKSHENBING(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKSHENBING);
}
bool game::IsVOSKSHENJIA(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKSHENJIA);
}
bool game::IsVOSKFABAO(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKFABAO);
}
bool game::IsVOSKKUANGBAO(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKKUANGBAO);
}

// Goes by two fixed ids and needs no configuration entry.
bool game::isCoin(int typeId) {
    return typeId == 40000003 || typeId == 40000004;
}
// Both bounds are excluded: 110001 to 119998 pass. IsSoul tests the same range, so the two agree
// for every id.
bool game::IsMedal(int typeId) {
    return typeId > 110000 && typeId < 119999;
}
bool game::IsSoul(int typeId) {
    return typeId > 110000 && typeId < 119999;
}
bool game::IsCloak(int typeId) {
    return typeId > 120000 && typeId < 129999;
}
// Decided by id range, unlike the equipment tests above that read SubType. An item can thus match
// this and a subtype test at once, which makes the order of the kinds in kKinds matter.
bool game::IsWing(int typeId) {
    return typeId > 130000 && typeId < 139999;
}
bool game::IsFashion(int typeId) {
    return typeId > 150000 && typeId < 159999;
}
std::optional<int> game::IsShieldTalisman(int typeId) {
    return levelIn(typeId, 190000, 10);
}
std::optional<int> game::IsJewel(int typeId) {
    return levelIn(typeId, 200000, 12);
}
std::optional<int> game::IsCrittoken(int typeId) {
    return levelIn(typeId, 210000, 24);
}

// An absent position is in no container, so each of these position tests returns false for it.
bool game::IsPosInBag(std::optional<int> pos) {
    return pos && *pos >= Const::ITEM_BAG_BEGIN && *pos < Const::ITEM_BAG_MAX;
}
bool game::IsPosInDepot(std::optional<int> pos) {
    return pos && *pos >= Const::ITEM_DEPOT_BEGIN && *pos < Const::ITEM_DEPOT_END;
}
bool game::IsPosInLottoryDepot(std::optional<int> pos) {
    return pos && *pos >= Const::ITEM_LOTTERYDEPOT_BEGIN &&
           *pos < Const::ITEM_LOTTERYDEPOT_BEGIN + Const::ITEM_LOTTERYSIZE;
}
// Worn slots have negative positions, here -998 to -1; 0 and -999 are outside.
bool game::IsPosInAvatar(std::optional<int> pos) {
    return pos && *pos > -999 && *pos < 0;
}

// The first matching group decides: a coin id configured as a material follows the material
// switch, not the coin one. Whatever matches no group, equipment and unconfigured ids included,
// follows G_AutoPickOther. A switch is on when above 0.
bool game::getPickState(int typeId, const PickSwitches& s) {
    if (IsDrug(typeId))
        return s.G_AutoPickDrug > 0;
    if (IsStuff(typeId))
        return s.G_AutoPickStaff > 0;
    if (isCoin(typeId))
        return s.G_AutoPickCoin > 0;
    return s.G_AutoPickOther > 0;
}

bool game::getPickState(int typeId) {
    // The globals are read afresh on each call. The initialisers are positional, so their order
    // must match the members of PickSwitches.
    return getPickState(typeId, PickSwitches{G_AutoPickDrug, G_AutoPickStaff, G_AutoPickCoin, G_AutoPickOther});
}

std::string game::getItemType(int typeId) {
    // An id without a configuration also ends here and gets the general item text.
    if (!IsEquipment(typeId))
        return "道具";
    // The 56 spaces are part of the displayed text, setting the creator label apart from the "made
    // by NPC" part.
    return "创建者" + std::string(56, ' ') + "：NPC制造";
}

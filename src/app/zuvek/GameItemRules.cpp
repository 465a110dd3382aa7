#include "app/zuvek/GameItemRules.h"

#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/config/ItemConfig.h"

namespace {

bool typeIs(int typeId, int code) {
    const ItemCfg *cfg = ItemConfig.GetConfig(typeId);
    return cfg && cfg->Type == code;
}

bool subTypeIs(int typeId, int code) {
    const ItemCfg *cfg = ItemConfig.GetConfig(typeId);
    return cfg && cfg->SubType == code;
}

std::optional<int> levelIn(int typeId, int base, int maxLevel) {
    if (typeId >= base + 1 && typeId <= base + maxLevel)
        return typeId - base;
    return std::nullopt;
}

} // namespace

bool GameItemRules::isEquipMent(int code) {
    return code == Const::ITEM_TYPE_EQUIP;
}
bool GameItemRules::isMoney(int code) {
    return code == Const::ITEM_TYPE_MONEY;
}
bool GameItemRules::isDrug(int code) {
    return code == Const::ITEM_TYPE_DRUG;
}
bool GameItemRules::isMaterial(int code) {
    return code == Const::ITEM_TYPE_MATERIAL;
}
bool GameItemRules::isSkillBook(int code) {
    return code == Const::ITEM_TYPE_SKILLBOOK;
}
bool GameItemRules::isGemType(int code) {
    return code == Const::ITEM_TYPE_GEM;
}
bool GameItemRules::isGift(int code) {
    return code == Const::ITEM_TYPE_GIFT;
}
bool GameItemRules::isChest(int code) {
    return code == Const::ITEM_TYPE_CHEST;
}
bool GameItemRules::isBuffItem(int code) {
    return code == Const::ITEM_TYPE_BUFF;
}
bool GameItemRules::isScroll(int code) {
    return code == Const::ITEM_TYPE_SCROLL;
}
bool GameItemRules::isOther(int code) {
    return code == Const::ITEM_TYPE_OTHER;
}
bool GameItemRules::isFashionWeapon(int code) {
    return code == Const::EQUIP_TYPE_FASHION_WEAPON;
}
bool GameItemRules::isFashionCloth(int code) {
    return code == Const::EQUIP_TYPE_FASHION_CLOTH;
}
bool GameItemRules::isFashionWing(int code) {
    return code == Const::EQUIP_TYPE_FASHION_WING;
}
bool GameItemRules::isFashionType(int code) {
    return isFashionWeapon(code) || isFashionCloth(code) || isFashionWing(code);
}

bool GameItemRules::IsEquipment(int typeId) {
    return typeIs(typeId, Const::ITEM_TYPE_EQUIP);
}
bool GameItemRules::IsDrug(int typeId) {
    return typeIs(typeId, Const::ITEM_TYPE_DRUG);
}
bool GameItemRules::IsStuff(int typeId) {
    return typeIs(typeId, Const::ITEM_TYPE_MATERIAL);
}
bool GameItemRules::IsWeapon(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_WEAPON);
}
bool GameItemRules::IsCloth(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_CLOTH);
}
bool GameItemRules::IsHat(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_HAT);
}
bool GameItemRules::IsNecklace(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_NICKLACE);
}
bool GameItemRules::IsGlove(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_GLOVE);
}
bool GameItemRules::IsRing(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_RING);
}
bool GameItemRules::IsBelt(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_BELT);
}
bool GameItemRules::IsBoot(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_BOOT);
}
bool GameItemRules::IsFACE_CLOTH(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_FACE_CLOTH);
}
bool GameItemRules::IsJADE_PENDANT(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_JADE_PENDANT);
}
bool GameItemRules::IsDRAGON_HEART(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_DRAGON_HEART);
}
bool GameItemRules::IsSHIELD(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_SHIELD);
}
bool GameItemRules::IsDRAGON_BONE(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_DRAGON_BONE);
}
bool GameItemRules::IsCATILLA(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_CATILLA);
}
bool GameItemRules::IsWOLFANG(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_WOLFANG);
}
bool GameItemRules::IsMIRROR_ARMOUR(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_MIRROR_ARMOUR);
}
bool GameItemRules::IsVOSKTEJIE1(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKTEJIE1);
}
bool GameItemRules::IsVOSKTEJIE2(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKTEJIE2);
}
bool GameItemRules::IsVOSKSHENBING(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKSHENBING);
}
bool GameItemRules::IsVOSKSHENJIA(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKSHENJIA);
}
bool GameItemRules::IsVOSKFABAO(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKFABAO);
}
bool GameItemRules::IsVOSKKUANGBAO(int typeId) {
    return subTypeIs(typeId, Const::EQUIP_TYPE_VOSKKUANGBAO);
}

bool GameItemRules::isCoin(int typeId) {
    return typeId == 40000003 || typeId == 40000004;
}
bool GameItemRules::IsMedal(int typeId) {
    return typeId > 110000 && typeId < 119999;
}
bool GameItemRules::IsSoul(int typeId) {
    return typeId > 110000 && typeId < 119999;
}
bool GameItemRules::IsCloak(int typeId) {
    return typeId > 120000 && typeId < 129999;
}
bool GameItemRules::IsWing(int typeId) {
    return typeId > 130000 && typeId < 139999;
}
bool GameItemRules::IsFashion(int typeId) {
    return typeId > 150000 && typeId < 159999;
}
std::optional<int> GameItemRules::IsShieldTalisman(int typeId) {
    return levelIn(typeId, 190000, 10);
}
std::optional<int> GameItemRules::IsJewel(int typeId) {
    return levelIn(typeId, 200000, 12);
}
std::optional<int> GameItemRules::IsCrittoken(int typeId) {
    return levelIn(typeId, 210000, 24);
}

bool GameItemRules::IsPosInBag(std::optional<int> pos) {
    return pos && *pos >= Const::ITEM_BAG_BEGIN && *pos < Const::ITEM_BAG_MAX;
}
bool GameItemRules::IsPosInDepot(std::optional<int> pos) {
    return pos && *pos >= Const::ITEM_DEPOT_BEGIN && *pos < Const::ITEM_DEPOT_END;
}
bool GameItemRules::IsPosInLottoryDepot(std::optional<int> pos) {
    return pos && *pos >= Const::ITEM_LOTTERYDEPOT_BEGIN &&
           *pos < Const::ITEM_LOTTERYDEPOT_BEGIN + Const::ITEM_LOTTERYSIZE;
}
bool GameItemRules::IsPosInAvatar(std::optional<int> pos) {
    return pos && *pos > -999 && *pos < 0;
}

bool GameItemRules::getPickState(int typeId, const PickSwitches &s) {
    if (IsDrug(typeId))
        return s.G_AutoPickDrug > 0;
    if (IsStuff(typeId))
        return s.G_AutoPickStaff > 0;
    if (isCoin(typeId))
        return s.G_AutoPickCoin > 0;
    return s.G_AutoPickOther > 0;
}

bool GameItemRules::getPickState(int typeId) {
    return getPickState(typeId, PickSwitches{G_AutoPickDrug, G_AutoPickStaff, G_AutoPickCoin, G_AutoPickOther});
}

std::string GameItemRules::getItemType(int typeId) {
    if (!IsEquipment(typeId))
        return "道具";
    return "创建者" + std::string(56, ' ') + "：NPC制造";
}

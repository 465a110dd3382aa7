/*
 * Rates equipment by a weighted sum of its attributes and compares a candidate with what is worn.
 * The public comparison functions reduce their input to a Candidate; CompareItem tests it against
 * one given slot, while isBetterInAvatar first finds the slot or slots through kKinds. Both end in
 * compareCandidate, which fetches the two definitions through the mirror and weighs them with
 * getFightPoint for the avatar's job. The mirror is only read, and definitions it cannot supply
 * yet lead to a neutral code, not a verdict.
 */
#include "app/zuvek/GameFightRules.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/GameItemRules.h"

#include <algorithm>
#include <array>

namespace {

// pointTable: one row per job, in FIGHT_RECORD_FIELDS order.
struct Weights {
#define WEIGHT_DECLARE(name) int64_t name;
    // The macro expands to one int64_t per record field, so the members follow the order of
    // FIGHT_RECORD_FIELDS. The tables below are initialised by position: moving a field in that
    // list shifts the weights without a compile error.
    FIGHT_RECORD_FIELDS(WEIGHT_DECLARE)
#undef WEIGHT_DECLARE
};

// mAddPower mMaxHp mMaxMp mDC mDCMax mMC mMCMax mSC mSCMax mAC mACMax mMAC mMACMax
// mBaojiProb critProb mBaojiPres critPoint mAccuracy mDodge mLuck tenacity
constexpr Weights kWarrior{900,  1800, 0,     32000, 16000, 0,     0, 0, 0,       7000, 5000,
                           7000, 5000, 60000, 60000, 10000, 10000, 0, 0, 4000000, 30000};
constexpr Weights kWizard{2400, 4800, 0,     0,     0,     32000, 16000, 0, 0,       7000, 5000,
                          7000, 5000, 60000, 60000, 10000, 10000, 0,     0, 4000000, 30000};
constexpr Weights kTaoist{1500, 3000, 0,     0,     0,     0,     0, 32000, 16000,   7000, 5000,
                          7000, 5000, 60000, 60000, 10000, 10000, 0, 0,     4000000, 30000};

// Rows exist for jobs 100, 101 and 102 only. The null result for another job makes getFightPoint
// return 0.
const Weights* weightsOf(int job) {
    switch (job) {
    case 100:
        return &kWarrior;
    case 101:
        return &kWizard;
    case 102:
        return &kTaoist;
    default:
        return nullptr;
    }
}

// What a comparison needs to know of the item on offer. The default value, with configured false,
// stands for no item and makes compareCandidate answer ITEM_UNUSE_SELF.
struct Candidate {
    int typeId = 0;
    std::optional<int> level;
    bool configured = false;
};

// Ties a kind test to the slot it is worn in and to its tag. Tags must stay distinct, because
// getEquipmentType orders the rows by them.
struct KindSlot {
    bool (*predicate)(int);
    int slot1;
    std::optional<int> slot2; // the second slot of a ring or bracelet couple
    int tag;
};

using T = game::EQUIP_TAG;
namespace R = game;

// In the order isBetterInAvatar tries them.
const std::array<KindSlot, 25> kKinds = {{
    {R::IsWeapon, Const::ITEM_WEAPON_POSITION, {}, T::WEAPON},
    {R::IsCloth, Const::ITEM_CLOTH_POSITION, {}, T::CLOTH},
    {R::IsHat, Const::ITEM_HAT_POSITION, {}, T::HAT},
    {R::IsRing, Const::ITEM_RING1_POSITION, Const::ITEM_RING2_POSITION, T::RING},
    {R::IsGlove, Const::ITEM_GLOVE1_POSITION, Const::ITEM_GLOVE2_POSITION, T::GLOVE},
    {R::IsNecklace, Const::ITEM_NICKLACE_POSITION, {}, T::NECKLACE},
    {R::IsBelt, Const::ITEM_BELT_POSITION, {}, T::BELT},
    {R::IsVOSKTEJIE1, Const::ITEM_VOSKTEJIE1_POSITION, {}, T::VOSKTEJIE1},
    {R::IsVOSKTEJIE2, Const::ITEM_VOSKTEJIE2_POSITION, {}, T::VOSKTEJIE2},
    {R::IsFACE_CLOTH, Const::ITEM_FACE_CLOTH_POSITION, {}, T::FACE_CLOTH},
    {R::IsJADE_PENDANT, Const::ITEM_JADE_PENDANT_POSITION, {}, T::JADE_PENDANT},
    {R::IsDRAGON_HEART, Const::ITEM_DRAGON_HEART_POSITION, {}, T::DRAGON_HEART},
    {R::IsSHIELD, Const::ITEM_SHIELD_POSITION, {}, T::SHIELD},
    {R::IsDRAGON_BONE, Const::ITEM_DRAGON_BONE_POSITION, {}, T::DRAGON_BONE},
    {R::IsCATILLA, Const::ITEM_CATILLA_POSITION, {}, T::CATILLA},
    {R::IsWOLFANG, Const::ITEM_WOLFANG_POSITION, {}, T::WOLFANG},
    {R::IsMIRROR_ARMOUR, Const::ITEM_MIRROR_ARMOUR_POSITION, {}, T::MIRROR_ARMOUR},
    {R::IsVOSKSHENBING, Const::ITEM_VOSKSHENBING_POSITION, {}, T::VOSKSHENBING},
    {R::IsVOSKSHENJIA, Const::ITEM_VOSKSHENJIA_POSITION, {}, T::VOSKSHENJIA},
    {R::IsVOSKFABAO, Const::ITEM_VOSKFABAO_POSITION, {}, T::VOSKFABAO},
    {R::IsVOSKKUANGBAO, Const::ITEM_VOSKKUANGBAO_POSITION, {}, T::VOSKKUANGBAO},
    {R::IsBoot, Const::ITEM_BOOT_POSITION, {}, T::BOOT},
    {R::IsWing, Const::ITEM_WING_POSITION, {}, T::WING},
    {R::IsSoul, Const::ITEM_GUANZHI_POSITION, {}, T::SOUL},
    {R::IsFashion, Const::ITEM_FASHION_POSITION, {}, T::FASHION},
}};

CompareResult compareCandidate(const ItemMirrorView& mirror, const Candidate& cand, int posAvatar) {
    if (!cand.configured)
        return {Const::ITEM_UNUSE_SELF, {}};
    // A missing job becomes 0, which has no weights. Both sums are then 0, so a candidate can be
    // better only where the slot is empty.
    int job = mirror.avatarJob.value_or(0);
    auto worn = mirror.itemAt(posAvatar);
    // An empty slot wins before any definition is looked up, so this answer does not depend on
    // data from the server.
    if (!worn)
        return {Const::ITEM_BETTER_SELF, {posAvatar}};
    if (!ItemConfig.GetConfig(worn->mTypeID))
        return {Const::ITEM_WORSE_SELF, {}};
    auto candDef = mirror.getItemDefByID ? mirror.getItemDefByID(cand.typeId) : std::nullopt;
    auto wornDef = mirror.getItemDefByID ? mirror.getItemDefByID(worn->mTypeID) : std::nullopt;
    // A definition still on its way from the server: we cannot say the candidate is better.
    if (!candDef || !wornDef)
        return {Const::ITEM_NONE_SELF, {}};
    int64_t candPoints = game::getFightPoint(*candDef, job, cand.level, mirror);
    int64_t wornPoints = game::getFightPoint(*wornDef, job, worn->mLevel, mirror);
    // Strictly greater: equal points never count as better.
    if (candPoints > wornPoints)
        return {Const::ITEM_BETTER_SELF, {posAvatar}};
    // A candidate that is not better is called worse only if its mNeedParam differs from the worn
    // item's; with the same mNeedParam the answer stays neutral even when its points are lower.
    return {candDef->mNeedParam == wornDef->mNeedParam ? Const::ITEM_NONE_SELF : Const::ITEM_WORSE_SELF, {}};
}

Candidate fromItem(const RuleItem& item) {
    return {item.mTypeID, item.mLevel, ItemConfig.GetConfig(item.mTypeID) != nullptr};
}

CompareResult betterInAvatar(const ItemMirrorView& mirror, const Candidate& cand, bool worn) {
    if (!ItemConfig.GetConfig(cand.typeId))
        return {Const::ITEM_WORSE_SELF, {}};
    if (!game::IsEquipment(cand.typeId) || worn)
        return {Const::ITEM_NONE_SELF, {}};
    // The first matching row decides, and later rows are not tried. Equipment that matches none
    // falls through to ITEM_NONE_SELF.
    for (const KindSlot& kind : kKinds) {
        if (!kind.predicate(cand.typeId))
            continue;
        CompareResult first = compareCandidate(mirror, cand, kind.slot1);
        if (!kind.slot2)
            return first;
        // Both slots of a couple are compared before deciding, so the caller learns of each one
        // the candidate would improve.
        CompareResult second = compareCandidate(mirror, cand, *kind.slot2);
        bool better1 = first.code == Const::ITEM_BETTER_SELF;
        bool better2 = second.code == Const::ITEM_BETTER_SELF;
        if (better1 && better2)
            return {Const::ITEM_BETTER_SELF, {kind.slot1, *kind.slot2}};
        if (better1)
            return {Const::ITEM_BETTER_SELF, {kind.slot1}};
        if (better2)
            return {Const::ITEM_BETTER_SELF, {*kind.slot2}};
        // Neither slot improves, so the numerically smaller code is reported. The outcome
        // therefore rests on the numeric order of the Const codes.
        return {std::min(first.code, second.code), {}};
    }
    return {Const::ITEM_NONE_SELF, {}};
}

} // namespace

int64_t game::getFightPoint(const FightRecord& rec, int job, std::optional<int> mUpdLevel,
                            const ItemMirrorView& mirror) {
    const Weights* w = weightsOf(job);
    if (!w)
        return 0;
    // The bonus lookup needs a level above 0, a known equipment type and a callback that is set;
    // otherwise the zero-initialised UpgradeBonus below applies.
    std::optional<UpgradeBonus> bonus;
    // The key packs job, type and level in decimal: job 101, type 5, level 3 gives 1010000 + 500 +
    // 3 = 1010503. A level of 100 or more would run into the type digits.
    if (mUpdLevel && *mUpdLevel > 0 && rec.mEquipType && mirror.getUpgradeDesp)
        bonus = mirror.getUpgradeDesp(int64_t{job} * 10000 + *rec.mEquipType * 100 + *mUpdLevel);
    UpgradeBonus b = bonus.value_or(UpgradeBonus{});
    int64_t sum = 0;
    // An absent attribute adds nothing, not even its upgrade bonus. A value of 10 with an extra of
    // 2 at weight 32000 adds 384000.
    auto add = [&](const std::optional<int64_t>& value, int64_t extra, int64_t weight) {
        if (value)
            sum += (*value + extra) * weight;
    };
// The fields listed here and those of UPGRADE_BONUS_FIELDS must not overlap, or a field would
// count twice; one in neither list would not count at all.
#define FIGHT_ADD_PLAIN(name) add(rec.name, 0, w->name);
    FIGHT_ADD_PLAIN(mAddPower)
    FIGHT_ADD_PLAIN(mMaxHp)
    FIGHT_ADD_PLAIN(mMaxMp)
    FIGHT_ADD_PLAIN(mBaojiProb)
    FIGHT_ADD_PLAIN(critProb)
    FIGHT_ADD_PLAIN(mBaojiPres)
    FIGHT_ADD_PLAIN(critPoint)
    FIGHT_ADD_PLAIN(mAccuracy)
    FIGHT_ADD_PLAIN(mDodge)
    FIGHT_ADD_PLAIN(mLuck)
    FIGHT_ADD_PLAIN(tenacity)
#undef FIGHT_ADD_PLAIN
#define FIGHT_ADD_BONUS(name) add(rec.name, b.name, w->name);
    UPGRADE_BONUS_FIELDS(FIGHT_ADD_BONUS)
#undef FIGHT_ADD_BONUS
    return sum;
}

CompareResult game::CompareItem(const ItemMirrorView& mirror, std::optional<int> posBag, int posAvatar,
                                const ItemCfg* itemCfg) {
    // A position with no item in it is treated like no position and falls through to itemCfg. With
    // neither, the default candidate gives ITEM_UNUSE_SELF.
    if (posBag)
        if (auto item = mirror.itemAt(*posBag))
            return compareCandidate(mirror, fromItem(*item), posAvatar);
    Candidate cand;
    if (itemCfg)
        cand = {itemCfg->Id, std::nullopt, true};
    return compareCandidate(mirror, cand, posAvatar);
}

CompareResult game::CompareItem(const ItemMirrorView& mirror, const RuleItem& item, int posAvatar, const ItemCfg*) {
    return compareCandidate(mirror, fromItem(item), posAvatar);
}

CompareResult game::isBetterInAvatar(const ItemMirrorView& mirror, int pos) {
    auto item = mirror.itemAt(pos);
    // An empty position is judged as type 0, which gives ITEM_WORSE_SELF unless a type 0 is
    // configured.
    Candidate cand = item ? fromItem(*item) : Candidate{};
    return betterInAvatar(mirror, cand, game::IsPosInAvatar(pos));
}

CompareResult game::isBetterInAvatar(const ItemMirrorView& mirror, const RuleItem& item) {
    return betterInAvatar(mirror, fromItem(item), false);
}

std::optional<int> game::getEquipmentType(int typeId) {
    if (!game::IsEquipment(typeId))
        return std::nullopt;
    std::array<const KindSlot*, kKinds.size()> byTag;
    for (size_t i = 0; i < kKinds.size(); ++i)
        byTag[i] = &kKinds[i];
    // Pointers are sorted so that kKinds keeps its own order for isBetterInAvatar. If several
    // predicates match, the two functions may pick different kinds: an id in IsSoul's range whose
    // subtype is a shield gets tag 11 here, yet is compared in the shield slot.
    std::sort(byTag.begin(), byTag.end(), [](const KindSlot* a, const KindSlot* b) { return a->tag < b->tag; });
    for (const KindSlot* kind : byTag)
        if (kind->predicate(typeId))
            return kind->tag;
    return std::nullopt;
}

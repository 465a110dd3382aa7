/*
 * Checks how item records are scored as fight points and how a candidate item is judged against
 * worn ones. Each case fills the fixture's configurations, definitions, upgrades and item
 * positions, then hands a view() of them to the rules, so this data must be in place before the
 * call. getFightPoint gives the number for one job, CompareItem judges a candidate against one
 * slot, and isBetterInAvatar finds the slot or ring pair itself and returns a code with the
 * winning positions. Bag and worn items are placed by the same put(), and the position alone tells
 * them apart.
 */
#include "app/zuvek/GameFightRules.h"
#include "RulesFixture.h"
#include "app/Const.h"

namespace game_fight_rules_test {

namespace R = game;

// Builds a definition from the values the comparisons depend on: attack for the points and
// mNeedParam for the need level. mEquipType is also part of the upgrade key, so the weapon cases
// pass 1 to match theirs.
FightRecord attackDef(int64_t dc, int64_t need, int64_t equipType = Const::EQUIP_TYPE_RING) {
    FightRecord d;
    d.mDC = dc;
    d.mNeedParam = need;
    d.mEquipType = equipType;
    return d;
}

class GameFightTest : public RulesFixture {};

TEST_F(GameFightTest, WarriorFightPointWeighsOnlyItsOwnAttack) {
    FightRecord d;
    d.mDC = 10;
    d.mDCMax = 20;
    d.mAC = 1;
    d.mMC = 50;
    d.mSC = 50;
    // mAC gives 7000 and the attack pair 10 and 20 gives the other 640000. The 50s in mMC and mSC
    // add nothing for job 100.
    EXPECT_EQ(R::getFightPoint(d, 100, std::nullopt, view()), 647000);
    // One of the two 50s counts, not both: 50 * 32000 + 7000 = 1607000. The mDC pair is now
    // ignored.
    EXPECT_EQ(R::getFightPoint(d, 101, std::nullopt, view()), 50 * 32000 + 7000);
    EXPECT_EQ(R::getFightPoint(d, 102, std::nullopt, view()), 50 * 32000 + 7000);
    // An unknown job scores 0 outright; even the 7000 for mAC, which the other jobs share, is
    // dropped.
    EXPECT_EQ(R::getFightPoint(d, 103, std::nullopt, view()), 0);
}

TEST_F(GameFightTest, CharacterRecordFieldsAndLuck) {
    struct Character {
        std::optional<int> critProb = 2;
        std::optional<int> critPoint;
        int tenacity = 1;
    } ch;
    // Fields are matched by name, and both plain and optional members are accepted. One that is
    // empty, like critPoint, or not declared, like mDC, stays empty in the record and adds no
    // points.
    FightRecord r = toFightRecord(ch);
    EXPECT_FALSE(r.critPoint);
    EXPECT_FALSE(r.mDC);
    EXPECT_EQ(R::getFightPoint(r, 100, std::nullopt, view()), 2 * 60000 + 30000);
    FightRecord luck;
    luck.mLuck = 1;
    luck.mMaxHp = 10;
    // One point of luck is worth 4000000, while 10 of mMaxHp add 48000, or 4800 each.
    EXPECT_EQ(R::getFightPoint(luck, 101, std::nullopt, view()), 4000000 + 48000);
}

TEST_F(GameFightTest, UpgradeBonusRaisesOnlyCarriedAttackAndDefence) {
    FightRecord d;
    d.mDC = 1;
    d.mEquipType = 1;
    UpgradeBonus b;
    b.mDC = 2;
    b.mACMax = 100; // the record carries no mACMax: adds nothing
    // The key is job * 10000 + kind * 100 + level, here 1000103 for job 100, kind 1, level 3.
    upgrades[100 * 10000 + 1 * 100 + 3] = b;
    // The bonus is added to the attribute before weighing: (1 + 2) * 32000 = 96000.
    EXPECT_EQ(R::getFightPoint(d, 100, 3, view()), 3 * 32000);
    EXPECT_EQ(R::getFightPoint(d, 100, 0, view()), 32000);
    EXPECT_EQ(R::getFightPoint(d, 100, 4, view()), 32000); // no description for level 4
    // Without a kind no upgrade key can be formed, so level 3 falls back to the plain 32000.
    d.mEquipType.reset();
    EXPECT_EQ(R::getFightPoint(d, 100, 3, view()), 32000);
}

TEST_F(GameFightTest, CompareItemAgainstOneSlot) {
    addCfg(1, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
    addCfg(2, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
    addCfg(3, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
    addCfg(4, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
    // Definitions 1 and 2 are equal, 3 differs from them just in need level and 4 just in attack,
    // so each comparison below turns on one difference.
    defs[1] = attackDef(10, 30);
    defs[2] = attackDef(10, 30);
    defs[3] = attackDef(10, 40);
    defs[4] = attackDef(5, 30);
    const int ring = Const::ITEM_RING1_POSITION;
    put(0, 1);

    // Empty worn slot.
    EXPECT_EQ(R::CompareItem(view(), 0, ring, nullptr), (CompareResult{Const::ITEM_BETTER_SELF, {ring}}));

    struct Case {
        int worn;
        int code;
    };
    const Case cases[] = {
        {2, Const::ITEM_NONE_SELF},  // equal points, same need level
        {3, Const::ITEM_WORSE_SELF}, // equal points, other need level
        {4, Const::ITEM_BETTER_SELF},
    };
    for (const Case& c : cases) {
        put(ring, c.worn);
        EXPECT_EQ(R::CompareItem(view(), 0, ring, nullptr).code, c.code) << c.worn;
    }
    // Lower points with the same need level.
    put(0, 4);
    // The roles are swapped: attack 5 against 10, both with need 30. Fewer points alone give NONE;
    // in the equal-points case above it was the differing need level that gave WORSE.
    put(ring, 1);
    EXPECT_EQ(R::CompareItem(view(), 0, ring, nullptr).code, Const::ITEM_NONE_SELF);

    // A worn item without configuration.
    put(ring, 77);
    // A worn item that cannot be looked up is not treated as an empty slot, which would have given
    // BETTER.
    EXPECT_EQ(R::CompareItem(view(), 0, ring, nullptr).code, Const::ITEM_WORSE_SELF);
}

TEST_F(GameFightTest, CompareItemCandidateForms) {
    addCfg(1, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_WEAPON);
    addCfg(2, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_WEAPON);
    defs[1] = attackDef(10, 30, 1);
    defs[2] = attackDef(10, 30, 1);
    UpgradeBonus b;
    b.mDC = 1;
    // Key 1000102: job 100, kind 1, level 2.
    upgrades[100 * 10000 + 100 + 2] = b;
    const int weapon = Const::ITEM_WEAPON_POSITION;
    put(weapon, 2);

    // An item record with an upgrade level beats the same item unupgraded.
    EXPECT_EQ(R::CompareItem(view(), RuleItem{1, 2}, weapon).code, Const::ITEM_BETTER_SELF);
    EXPECT_EQ(R::CompareItem(view(), RuleItem{1, 0}, weapon).code, Const::ITEM_NONE_SELF);
    // By configuration alone (empty position), without a level.
    const ItemCfg* cfg = ItemConfig.GetConfig(1);
    EXPECT_EQ(R::CompareItem(view(), std::nullopt, weapon, cfg).code, Const::ITEM_NONE_SELF);
    // Position 50 holds nothing, so the configuration passed as the last argument stands in for
    // the item, just as with no position at all.
    EXPECT_EQ(R::CompareItem(view(), 50, weapon, cfg).code, Const::ITEM_NONE_SELF);
    // No configuration at all.
    EXPECT_EQ(R::CompareItem(view(), std::nullopt, weapon, nullptr).code, Const::ITEM_UNUSE_SELF);
    EXPECT_EQ(R::CompareItem(view(), RuleItem{99, 0}, weapon).code, Const::ITEM_UNUSE_SELF);
    // A definition not yet known cannot make the candidate better.
    defs.erase(1);
    // The configuration still exists, so the answer is NONE and not UNUSE, which is kept for
    // candidates without one.
    EXPECT_EQ(R::CompareItem(view(), RuleItem{1, 9}, weapon).code, Const::ITEM_NONE_SELF);
}

TEST_F(GameFightTest, RingCouple) {
    addCfg(1, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
    addCfg(2, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
    addCfg(3, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
    defs[1] = attackDef(10, 30);
    defs[2] = attackDef(20, 30);
    defs[3] = attackDef(5, 40);
    const int r1 = Const::ITEM_RING1_POSITION, r2 = Const::ITEM_RING2_POSITION;
    put(0, 1);

    // A ring can go into either slot, so positions lists each slot where the candidate wins, ring
    // 1 first.
    EXPECT_EQ(R::isBetterInAvatar(view(), 0), (CompareResult{Const::ITEM_BETTER_SELF, {r1, r2}}));

    put(r1, 2);
    // Attack 10 loses to the 20 in ring 1, which leaves the empty second slot.
    EXPECT_EQ(R::isBetterInAvatar(view(), 0), (CompareResult{Const::ITEM_BETTER_SELF, {r2}}));

    put(r2, 3); // better than ring 2 only
    EXPECT_EQ(R::isBetterInAvatar(view(), 0), (CompareResult{Const::ITEM_BETTER_SELF, {r2}}));

    put(r1, 3);
    put(r2, 2);
    EXPECT_EQ(R::isBetterInAvatar(view(), 0), (CompareResult{Const::ITEM_BETTER_SELF, {r1}}));

    // Neither better: the lower code of NONE (ring 1, same need) and WORSE (ring 2, other need).
    addCfg(4, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
    defs[4] = attackDef(20, 40);
    put(r1, 2);
    put(r2, 4);
    // The candidate now has attack 20, equal to both worn rings. Ring 1 shares its need of 30 and
    // gives NONE; ring 2 needs 40 and gives WORSE.
    put(0, 2);
    CompareResult both = R::isBetterInAvatar(view(), 0);
    // std::min keeps the check valid whichever of the two codes has the lower number.
    EXPECT_EQ(both.code, std::min(Const::ITEM_NONE_SELF, Const::ITEM_WORSE_SELF));
    EXPECT_TRUE(both.positions.empty());
}

TEST_F(GameFightTest, IsBetterInAvatarOutsideComparison) {
    addCfg(1, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_WEAPON);
    addCfg(2, Const::ITEM_TYPE_DRUG);
    addCfg(3, Const::ITEM_TYPE_EQUIP, 99); // a kind without a slot
    defs[1] = attackDef(10, 30, 1);
    put(0, 99);
    // A missing configuration or an empty position gives WORSE, while known items that cannot be
    // compared give NONE below. Callers can tell the two apart.
    EXPECT_EQ(R::isBetterInAvatar(view(), 0).code, Const::ITEM_WORSE_SELF); // no configuration
    EXPECT_EQ(R::isBetterInAvatar(view(), 5).code, Const::ITEM_WORSE_SELF); // empty position
    put(1, 2);
    EXPECT_EQ(R::isBetterInAvatar(view(), 1).code, Const::ITEM_NONE_SELF);
    put(Const::ITEM_WEAPON_POSITION, 1);
    EXPECT_EQ(R::isBetterInAvatar(view(), Const::ITEM_WEAPON_POSITION).code, Const::ITEM_NONE_SELF); // worn
    put(2, 3);
    EXPECT_EQ(R::isBetterInAvatar(view(), 2).code, Const::ITEM_NONE_SELF);
    // Empties the weapon slot, so that the item passed directly, without a position, has a free
    // place to win.
    items.erase(Const::ITEM_WEAPON_POSITION);
    EXPECT_EQ(R::isBetterInAvatar(view(), RuleItem{1, 0}),
              (CompareResult{Const::ITEM_BETTER_SELF, {Const::ITEM_WEAPON_POSITION}}));
}

TEST_F(GameFightTest, EquipmentTags) {
    addCfg(1, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_BOOT);
    addCfg(2, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_VOSKKUANGBAO);
    addCfg(130005, Const::ITEM_TYPE_EQUIP, 0);
    addCfg(3, Const::ITEM_TYPE_DRUG, Const::EQUIP_TYPE_BOOT);
    addCfg(4, Const::ITEM_TYPE_EQUIP, 99);
    EXPECT_EQ(R::getEquipmentType(1), R::EQUIP_TAG::BOOT);
    EXPECT_EQ(R::getEquipmentType(2), R::EQUIP_TAG::VOSKKUANGBAO);
    // The kind is 0 here, so the wing tag comes from the item id and not from the configured kind.
    EXPECT_EQ(R::getEquipmentType(130005), R::EQUIP_TAG::WING);
    // Item 3 has the boot kind but is a drug: the item type is tested too, and the kind alone
    // gives no tag.
    EXPECT_FALSE(R::getEquipmentType(3));
    EXPECT_FALSE(R::getEquipmentType(4));
    EXPECT_FALSE(R::getEquipmentType(99));
}

} // namespace game_fight_rules_test

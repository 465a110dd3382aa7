/*
 * Pins the item rules of namespace game with table rows that sit on both sides of a bound. The
 * first four tests feed literal ids, positions and type codes to rules that need no item
 * configuration. The later ones run on RulesFixture, where addCfg registers a row that the
 * predicates then look up by type id. Id 99 is never registered here and plays the unknown item
 * throughout.
 */
#include "app/zuvek/GameItemRules.h"
#include "RulesFixture.h"
#include "app/Const.h"

namespace game_item_rules_test {

namespace R = game;

// Medal and soul agree in each row: both start at 110001, still hold at 119998 and end before
// 119999. Both 150000 and 159999 lie outside the fashion range, and 40000003 and 40000004 are
// coins while 40000005 is not. A change to a range should move the pair of rows around its bound.
TEST(GameItemRanges, BoundsOfTheIdRanges) {
    struct Case {
        int id;
        bool medal, soul, cloak, wing, fashion, coin;
    };
    const Case cases[] = {
        {110000, false, false, false, false, false, false},  {110001, true, true, false, false, false, false},
        {119998, true, true, false, false, false, false},    {119999, false, false, false, false, false, false},
        {120001, false, false, true, false, false, false},   {129999, false, false, false, false, false, false},
        {130001, false, false, false, true, false, false},   {139998, false, false, false, true, false, false},
        {150000, false, false, false, false, false, false},  {150001, false, false, false, false, true, false},
        {159999, false, false, false, false, false, false},  {40000003, false, false, false, false, false, true},
        {40000004, false, false, false, false, false, true}, {40000005, false, false, false, false, false, false},
    };
    // The id is streamed into each check because a failure inside the loop would otherwise not
    // tell which row broke.
    for (const Case& c : cases) {
        EXPECT_EQ(R::IsMedal(c.id), c.medal) << c.id;
        EXPECT_EQ(R::IsSoul(c.id), c.soul) << c.id;
        EXPECT_EQ(R::IsCloak(c.id), c.cloak) << c.id;
        EXPECT_EQ(R::IsWing(c.id), c.wing) << c.id;
        EXPECT_EQ(R::IsFashion(c.id), c.fashion) << c.id;
        EXPECT_EQ(R::isCoin(c.id), c.coin) << c.id;
    }
}

// These rules return the level encoded in the id, which is the id minus the base of its range:
// 200012 - 200000 gives 12. The base itself yields no value rather than level 0, and so does the
// first id past the top level (10 for shield talismans, 12 for jewels, 24 for crittokens).
TEST(GameItemRanges, LevelledRanges) {
    struct Case {
        // The three rules share one signature, so a plain function pointer lets one table cover
        // them all.
        std::optional<int> (*test)(int);
        int id;
        std::optional<int> level;
    };
    const Case cases[] = {
        {R::IsShieldTalisman, 190000, {}}, {R::IsShieldTalisman, 190001, 1}, {R::IsShieldTalisman, 190010, 10},
        {R::IsShieldTalisman, 190011, {}}, {R::IsJewel, 200000, {}},         {R::IsJewel, 200012, 12},
        {R::IsJewel, 200013, {}},          {R::IsCrittoken, 210001, 1},      {R::IsCrittoken, 210024, 24},
        {R::IsCrittoken, 210025, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.test(c.id), c.level) << c.id;
}

// The position ranges are inclusive and leave gaps: 0 to 119 is the bag, 1000 to 1199 the depot,
// 3000 to 3299 the lottery depot and -1 down to -998 the avatar. Positions such as 120, 999, 1200
// and -999 belong to none of them, and neither does an absent position, the last row.
TEST(GameItemPositions, RangeBounds) {
    struct Case {
        std::optional<int> pos;
        bool bag, depot, lottery, avatar;
    };
    const Case cases[] = {
        {0, true, false, false, false},     {119, true, false, false, false},  {120, false, false, false, false},
        {999, false, false, false, false},  {1000, false, true, false, false}, {1199, false, true, false, false},
        {1200, false, false, false, false}, {3000, false, false, true, false}, {3299, false, false, true, false},
        {3300, false, false, false, false}, {-1, false, false, false, true},   {-998, false, false, false, true},
        {-999, false, false, false, false}, {{}, false, false, false, false},
    };
    for (const Case& c : cases) {
        // An absent position is printed as INT32_MIN, since -1 is a real avatar position and would
        // make the message ambiguous.
        int shown = c.pos.value_or(INT32_MIN);
        EXPECT_EQ(R::IsPosInBag(c.pos), c.bag) << shown;
        EXPECT_EQ(R::IsPosInDepot(c.pos), c.depot) << shown;
        EXPECT_EQ(R::IsPosInLottoryDepot(c.pos), c.lottery) << shown;
        EXPECT_EQ(R::IsPosInAvatar(c.pos), c.avatar) << shown;
    }
}

// These rules take the type or sub-type code itself, not an item id, so nothing has to be
// registered first.
TEST(GameItemCodes, TypeCodeTests) {
    EXPECT_TRUE(R::isEquipMent(Const::ITEM_TYPE_EQUIP));
    EXPECT_FALSE(R::isEquipMent(Const::ITEM_TYPE_DRUG));
    EXPECT_TRUE(R::isGemType(Const::ITEM_TYPE_GEM));
    EXPECT_TRUE(R::isFashionType(Const::EQUIP_TYPE_FASHION_WEAPON));
    EXPECT_TRUE(R::isFashionType(Const::EQUIP_TYPE_FASHION_WING));
    EXPECT_FALSE(R::isFashionType(Const::EQUIP_TYPE_WEAPON));
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class GameItemConfigTest : public RulesFixture {};

// Each positive check is paired with a near miss, so a predicate that ignored the type or the
// sub-type would be caught. Item 1 is equipment and a ring but no glove, and item 2 is a drug and
// therefore no equipment.
TEST_F(GameItemConfigTest, ConfigPredicates) {
    addCfg(1, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING);
    addCfg(2, Const::ITEM_TYPE_DRUG);
    addCfg(3, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_SHIELD);
    EXPECT_TRUE(R::IsEquipment(1));
    EXPECT_TRUE(R::IsRing(1));
    EXPECT_FALSE(R::IsGlove(1));
    EXPECT_TRUE(R::IsDrug(2));
    EXPECT_FALSE(R::IsEquipment(2));
    EXPECT_TRUE(R::IsSHIELD(3));
    // 190003 is a blood talisman by its id but carries no shield sub-type.
    EXPECT_FALSE(R::IsSHIELD(190003));
    // The talisman rule reads only the id, so it gives level 3 (190003 - 190000) although no row
    // was added for that id.
    EXPECT_EQ(R::IsShieldTalisman(190003), 3);
    // Without a configuration nothing holds.
    for (auto test : {R::IsEquipment, R::IsDrug, R::IsStuff, R::IsWeapon, R::IsRing, R::IsBoot, R::IsVOSKKUANGBAO})
        EXPECT_FALSE(test(99));
}

// Exactly one switch decides for an item, chosen by its kind. The two sets are complements, so
// each kind is seen both following its own switch and ignoring the others.
TEST_F(GameItemConfigTest, PickStateByKindInOrder) {
    addCfg(2, Const::ITEM_TYPE_DRUG);
    addCfg(3, Const::ITEM_TYPE_MATERIAL);
    addCfg(4, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_WEAPON);
    // The last switch is the "other" one. With it alone on, a kind that has its own switch must be
    // refused.
    PickSwitches onlyOther{0, 0, 0, 1};
    EXPECT_FALSE(R::getPickState(2, onlyOther));
    EXPECT_FALSE(R::getPickState(3, onlyOther));
    // No row is added for the coin id, yet it does not fall through to "other" as 99 does below.
    // The coin test by id therefore has to come before the fallback for items without
    // configuration.
    EXPECT_FALSE(R::getPickState(40000003, onlyOther));
    EXPECT_TRUE(R::getPickState(4, onlyOther));  // equipment follows the "other" switch
    EXPECT_TRUE(R::getPickState(99, onlyOther)); // no configuration: "other"
    PickSwitches allButOther{1, 1, 1, 0};
    EXPECT_TRUE(R::getPickState(2, allButOther));
    EXPECT_TRUE(R::getPickState(3, allButOther));
    EXPECT_TRUE(R::getPickState(40000004, allButOther));
    EXPECT_FALSE(R::getPickState(99, allButOther));
}

// An item without configuration gets the generic label, while configured equipment gets the maker
// line.
TEST_F(GameItemConfigTest, ItemTypeLabel) {
    addCfg(4, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_WEAPON);
    EXPECT_EQ(R::getItemType(99), "道具");
    // The padding is exactly 56 spaces; building it from a count keeps that number readable and
    // checkable.
    EXPECT_EQ(R::getItemType(4), "创建者" + std::string(56, ' ') + "：NPC制造");
}

// An item matches a position when it is equipment and its sub-type equals the slot of the
// position, which is the negated position divided by two. Positions that are no worn slot have to
// be refused before that comparison.
TEST_F(GameItemConfigTest, SameFashionMatchesTheSlotOfThePosition) {
    addCfg(1, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_FASHION_CLOTH);
    // The sub-type is derived from the mount position by the slot formula itself, so this item
    // matches there and nowhere else in the table.
    addCfg(2, Const::ITEM_TYPE_EQUIP, -Const::ITEM_MOUNT_POSITION / 2);
    addCfg(3, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_FASHION_WEAPON);
    // The sub-type of a fashion cloth, but not equipment.
    addCfg(4, Const::ITEM_TYPE_DRUG, Const::EQUIP_TYPE_FASHION_CLOTH);
    // Despite the name of the rule, an ordinary weapon matches its own slot as well; see the row
    // with ITEM_WEAPON_POSITION.
    addCfg(5, Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_WEAPON);
    struct Case {
        int typeId;
        int position;
        bool same;
    };
    // Two rows guard the arithmetic. Position -3 would truncate to slot 1 (3 / 2), so odd
    // positions need their own refusal. INT32_MIN cannot be negated in an int without overflow, so
    // it has to be turned away before the slot is computed.
    const Case cases[] = {
        {1, Const::ITEM_FASHION_CLOTH_POSITION, true},
        {1, Const::ITEM_MOUNT_POSITION, false},
        {1, Const::ITEM_FASHION_WEAPON_POSITION, false},
        {2, Const::ITEM_MOUNT_POSITION, true},
        {2, Const::ITEM_FASHION_CLOTH_POSITION, false},
        {3, Const::ITEM_FASHION_WEAPON_POSITION, true},
        {4, Const::ITEM_FASHION_CLOTH_POSITION, false},
        {5, Const::ITEM_WEAPON_POSITION, true},
        // Positions that are no worn slot: the bag, the fashion depot, the odd second bracelet,
        // and 0, whose "slot" would match a sub-type of 0.
        {5, 2, false},
        {1, Const::ITEM_FASHIONDEPOT_BEGIN, false},
        {1, -Const::ITEM_FASHION_CLOTH_POSITION, false},
        {5, -3, false},
        {99, Const::ITEM_FASHION_CLOTH_POSITION, false},
        {1, INT32_MIN, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::IsSameFashion(c.typeId, c.position), c.same) << c.typeId << " at " << c.position;
}

} // namespace game_item_rules_test

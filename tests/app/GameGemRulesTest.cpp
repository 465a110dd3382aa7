/*
 * Checks how item ids are sorted into gem types, and how the gems in the bag or in a table of gems
 * are listed and counted. Type and priority follow from the id range alone. getGemsAndSort applies
 * them to the bag positions of a view and returns positions, not ids, while the table helpers work
 * on items handed to them directly.
 */
#include "app/zuvek/GameGemRules.h"
#include "RulesFixture.h"
#include "app/Const.h"

namespace game_gem_rules_test {

namespace R = game;

TEST(GameGemRanges, BoundsBelongToNoRange) {
    struct Case {
        int begin, end, type;
        bool (*test)(std::optional<int>);
    };
    const Case cases[] = {
        {Const::ITEM_GEM_HOLY_BEGIN, Const::ITEM_GEM_HOLY_END, Const::GEM_TYPE_HOLY, R::IsHolyGem},
        {Const::ITEM_GEM_CRI_PROB_BEGIN, Const::ITEM_GEM_CRI_PROB_END, Const::GEM_TYPE_CRI_PROB, R::IsCriProbGem},
        {Const::ITEM_GEM_CRI_BEGIN, Const::ITEM_GEM_CRI_END, Const::GEM_TYPE_CRI, R::IsCriGem},
        {Const::ITEM_GEM_ATTACK_BEGIN, Const::ITEM_GEM_ATTACK_END, Const::GEM_TYPE_ATTACK, R::IsAttackGem},
        {Const::ITEM_GEM_AC_BEGIN, Const::ITEM_GEM_AC_END, Const::GEM_TYPE_AC, R::IsACkGem},
        {Const::ITEM_GEM_MAC_BEGIN, Const::ITEM_GEM_MAC_END, Const::GEM_TYPE_MAC, R::IsMACkGem},
        {Const::ITEM_GEM_HP_BEGIN, Const::ITEM_GEM_HP_END, Const::GEM_TYPE_HP, R::IsHpGem},
        {Const::ITEM_GEM_MP_BEGIN, Const::ITEM_GEM_MP_END, Const::GEM_TYPE_MP, R::IsMpGem},
    };
    // The rows above must stand in priority order, since the expected value simply counts up from
    // 1 for holy to 8 for mp.
    int priority = 1;
    for (const Case& c : cases) {
        EXPECT_FALSE(c.test(c.begin)) << c.begin;
        EXPECT_FALSE(c.test(c.end)) << c.end;
        EXPECT_TRUE(c.test(c.begin + 1)) << c.begin;
        EXPECT_TRUE(c.test(c.end - 1)) << c.end;
        EXPECT_TRUE(R::IsGem(c.begin + 1));
        EXPECT_EQ(R::getGemType(c.begin + 1), c.type);
        EXPECT_EQ(R::getGemPriority(c.end - 1), priority++);
        // A bound may lie inside a neighbouring range, but never gives this range's type.
        EXPECT_NE(R::getGemType(c.begin), c.type);
        EXPECT_NE(R::getGemType(c.end), c.type);
    }
    EXPECT_FALSE(R::IsGem(Const::ITEM_GEM_BEGIN));
    EXPECT_FALSE(R::IsGem(Const::ITEM_GEM_END));
    EXPECT_FALSE(R::IsGem(std::nullopt));
    EXPECT_TRUE(R::IsSpecialGem(Const::ITEM_GEM_SPECIAL_BEGIN + 1));
    // Special gems have neither type nor priority, so a caller must handle the empty result; the
    // sorted list places them last.
    EXPECT_FALSE(R::getGemType(Const::ITEM_GEM_SPECIAL_BEGIN + 1));
    EXPECT_FALSE(R::getGemPriority(Const::ITEM_GEM_SPECIAL_BEGIN + 1));
}

class GameGemSortTest : public RulesFixture {};

TEST_F(GameGemSortTest, PriorityThenHigherIdFirst) {
    const int attack = Const::ITEM_GEM_ATTACK_BEGIN, holy = Const::ITEM_GEM_HOLY_BEGIN;
    const int special = Const::ITEM_GEM_SPECIAL_BEGIN + 1;
    put(0, attack + 1);
    put(1, special);
    put(2, holy + 1);
    put(3, attack + 5);
    put(4, 12345); // no gem
    put(5, Const::ITEM_GEM_HP_BEGIN + 2);
    // Holy at 2 comes first, then the attack gems with the higher id at 3 before 0, hp at 5 and
    // the special gem at 1. Position 4 is left out.
    EXPECT_EQ(R::getGemsAndSort(view()), (std::vector<int>{2, 3, 0, 5, 1}));
    EXPECT_EQ(R::getGemsAndSort(view(), Const::GEM_TYPE_ATTACK), (std::vector<int>{3, 0}));
    // The types act as a filter, not an order: hp is asked for first, yet the holy gem still
    // leads.
    EXPECT_EQ(R::getGemsAndSort(view(), std::vector<int>{Const::GEM_TYPE_HP, Const::GEM_TYPE_HOLY}),
              (std::vector<int>{2, 5}));
    EXPECT_TRUE(R::getGemsAndSort(view(), Const::GEM_TYPE_MP).empty());
    // An empty list matches no type, unlike leaving the argument out, which lists all gems.
    EXPECT_TRUE(R::getGemsAndSort(view(), std::vector<int>{}).empty());
}

TEST_F(GameGemSortTest, ScansTheBagWithItsAddedSlots) {
    const int gem = Const::ITEM_GEM_AC_BEGIN + 1;
    // This position is one past the regular bag, so the gem stays unseen until bagSlotAdd covers
    // it.
    put(Const::ITEM_BAG_SIZE, gem);    // first added slot
    put(Const::ITEM_DEPOT_BEGIN, gem); // never a bag position
    EXPECT_TRUE(R::getGemsAndSort(view()).empty());
    bagSlotAdd = 1;
    EXPECT_EQ(R::getGemsAndSort(view()), (std::vector<int>{Const::ITEM_BAG_SIZE}));
    // The scan end must be capped: unlimited, it would also return the gem at ITEM_DEPOT_BEGIN.
    bagSlotAdd = 1 << 30; // an absurd claim stays below the depot
    EXPECT_EQ(R::getGemsAndSort(view()), (std::vector<int>{Const::ITEM_BAG_SIZE}));
    bagSlotAdd = -50;
    EXPECT_TRUE(R::getGemsAndSort(view()).empty());
}

TEST(GameGemTable, GemItemsListsAndCounts) {
    std::map<int, RuleItem> gems{{4, {7, 0}}, {1, {5, 0}}, {9, {7, 0}}};
    // The table is walked from the highest position down, 9, 4, 1, giving types 7, 7, 5.
    auto list = R::getTypeGems(gems);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].mTypeID, 7); // position 9 walked last
    EXPECT_EQ(list[2].mTypeID, 5);
    // Counts are keyed by the type id as a string, and the two gems of type 7 share one entry.
    EXPECT_EQ(R::getGemNums(gems), (std::map<std::string, int>{{"5", 1}, {"7", 2}}));
    std::vector<RuleItem> items{{9, 0}, {3, 0}, {6, 0}};
    auto sorted = R::sortGemAscend(items);
    EXPECT_EQ(sorted[0].mTypeID, 3);
    // The vector passed in is itself reordered: it starts as 9, 3, 6 and ends with 9 last. A
    // caller needing the old order must copy it first.
    EXPECT_EQ(items[2].mTypeID, 9);
}

} // namespace game_gem_rules_test

/*
 * Pins the numeric constants of Const and checks the lookups built on them: item positions, ids,
 * attribute names, screen anchors, colours and chat channels. Literal expectations catch a value
 * that has shifted, while loops over families and ranges catch two values that collide. Most tests
 * only read constants; those using the ConstAnchors fixture reload the global screen values, which
 * the fixture then puts back.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/Const.h"

namespace const_test {

// wornPosition multiplies the sub-type by -2, so sub-type 5 gives -10 and sub-type 6 gives -12. A
// constant added for a worn slot has to follow the same rule to pass in this table.
TEST(ConstPositions, WornSlotsAreMinusTwiceTheSubTypeWithTwoPairs) {
    struct Case {
        int subType, position;
    } basic[] = {
        {Const::EQUIP_TYPE_WEAPON, Const::ITEM_WEAPON_POSITION},
        {Const::EQUIP_TYPE_CLOTH, Const::ITEM_CLOTH_POSITION},
        {Const::EQUIP_TYPE_HAT, Const::ITEM_HAT_POSITION},
        {Const::EQUIP_TYPE_NICKLACE, Const::ITEM_NICKLACE_POSITION},
        {Const::EQUIP_TYPE_GLOVE, Const::ITEM_GLOVE1_POSITION},
        {Const::EQUIP_TYPE_RING, Const::ITEM_RING1_POSITION},
        {Const::EQUIP_TYPE_BELT, Const::ITEM_BELT_POSITION},
        {Const::EQUIP_TYPE_BOOT, Const::ITEM_BOOT_POSITION},
        {Const::EQUIP_RING_MABI, Const::ITEM_JADE_PENDANT_POSITION},
        {Const::EQUIP_RING_WUXING, Const::ITEM_ACHIEVE_FABAO6_POSITION},
        {Const::EQUIP_TYPE_SHIELD, Const::ITEM_SHIELD_POSITION},
        {Const::EQUIP_TYPE_MIRROR_ARMOUR, Const::ITEM_MIRROR_ARMOUR_POSITION},
        {Const::EQUIP_TYPE_FACE_CLOTH, Const::ITEM_FACE_CLOTH_POSITION},
        {Const::EQUIP_TYPE_DRAGON_HEART, Const::ITEM_DRAGON_HEART_POSITION},
        {Const::EQUIP_TYPE_WOLFANG, Const::ITEM_WOLFANG_POSITION},
        {Const::EQUIP_TYPE_DRAGON_BONE, Const::ITEM_DRAGON_BONE_POSITION},
        {Const::EQUIP_TYPE_CATILLA, Const::ITEM_CATILLA_POSITION},
        {Const::EQUIP_TYPE_FASHION_WEAPON, Const::ITEM_FASHION_WEAPON_POSITION},
        {Const::EQUIP_TYPE_FASHION_CLOTH, Const::ITEM_FASHION_CLOTH_POSITION},
        {Const::EQUIP_TYPE_FASHION_WING, Const::ITEM_FASHION_WING_POSITION},
        {Const::EQUIP_TYPE_VOSKSHENBING, Const::ITEM_VOSKSHENBING_POSITION},
        {Const::EQUIP_TYPE_VOSKSHENJIA, Const::ITEM_VOSKSHENJIA_POSITION},
        {Const::EQUIP_TYPE_VOSKFABAO, Const::ITEM_VOSKFABAO_POSITION},
        {Const::EQUIP_TYPE_VOSKTEJIE1, Const::ITEM_VOSKTEJIE1_POSITION},
        {Const::EQUIP_TYPE_VOSKTEJIE2, Const::ITEM_VOSKTEJIE2_POSITION},
        {Const::EQUIP_TYPE_VOSKKUANGBAO, Const::ITEM_VOSKKUANGBAO_POSITION},
    };
    for (const auto& c : basic)
        EXPECT_EQ(Const::wornPosition(c.subType), c.position) << "sub-type " << c.subType;
    // The two exceptions: the second bracelet and ring one below the first.
    EXPECT_EQ(Const::ITEM_GLOVE2_POSITION, -11);
    // Odd, like the second bracelet: doubling a sub-type gives an even number, so wornPosition
    // cannot return either of them, and code that wants the second slot must name it.
    EXPECT_EQ(Const::ITEM_RING2_POSITION, -13);
    EXPECT_EQ(Const::ITEM_GLOVE1_POSITION, -10);
    EXPECT_EQ(Const::ITEM_RING1_POSITION, -12);
}

TEST(ConstPositions, NumberedFamilies) {
    // This family follows -122 - 2n: n = 1 gives -124, n = 12 gives -146 and n = 37 gives -196.
    EXPECT_EQ(Const::ITEM_EQUIP_TYPE_NEW1, -124);
    EXPECT_EQ(Const::ITEM_EQUIP_TYPE_NEW37, -196);
    // The _1 variants take the odd number just below their base: entry 4 is -130, so this is -131.
    EXPECT_EQ(Const::ITEM_EQUIP_TYPE_NEW4_1, -131);
    EXPECT_EQ(Const::ITEM_EQUIP_TYPE_NEW5_1, -133);
    EXPECT_EQ(Const::ITEM_EQUIP_TYPE_NEW12, -146);
    EXPECT_EQ(Const::ITEM_EQUIP_TYPE_NEW35, -192);
    // The second family follows -200 - 2n, from -202 for n = 1 to -250 for n = 25.
    EXPECT_EQ(Const::ITEM_NEW1_POSITION, -202);
    EXPECT_EQ(Const::ITEM_NEW25_POSITION, -250);
    EXPECT_EQ(Const::ITEM_SZSHENDUN_POSITION, -280);
    EXPECT_EQ(Const::ITEM_SQTULONGDAO_POSITION, -286);
}

// Gathers the positions already taken into one set, then requires each chosen position to lie
// outside that set and to differ from the other chosen ones. Two slots with the same number could
// not be told apart by position.
TEST(ConstPositions, ChosenWornPositionsAreDistinctAndInTheWornRange) {
    const int chosen[] = {
        Const::ITEM_WING_POSITION,       Const::ITEM_FASHION_POSITION,       Const::ITEM_GUANZHI_POSITION,
        Const::ITEM_DOULI_POSITION,      Const::ITEM_DUNPAI_POSITION,        Const::ITEM_LUNHUI_POSITION,
        Const::ITEM_TEJIE1_POSITION,     Const::ITEM_TEJIE2_POSITION,        Const::ITEM_TAOZ_POSITION,
        Const::ITEM_TAOZ1_POSITION,      Const::ITEM_TAOZ2_POSITION,         Const::ITEM_LBSS_POSITION,
        Const::ITEM_LBSW_POSITION,       Const::ITEM_LBSZ_POSITION,          Const::ITEM_LBXL_POSITION,
        Const::ITEM_SHEN_CHUI_POSITION,  Const::ITEM_SHEN_CLOCK_POSITION,    Const::ITEM_SHEN_FU_POSITION,
        Const::ITEM_SHEN_QIN_POSITION,   Const::ITEM_CS_WEPON_POSITION,      Const::ITEM_CS_CATILLA_POSITION,
        Const::ITEM_XIAN_WEPON_POSITION, Const::ITEM_XIAN_SHOULDER_POSITION, Const::ITEM_XZ1_POSITION,
        Const::ITEM_XZ12_POSITION,
    };
    // Every position given a fixed value.
    std::set<int> fixed;
    // Gives the even positions -2 to -16.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8})
        fixed.insert(-2 * k);
    // Positions outside the regular runs, among them the odd second bracelet and ring.
    fixed.insert({-11, -13, -56, -62, -64, -66});
    for (int p = -22; p >= -40; p -= 2)
        fixed.insert(p);
    for (int p = -80; p >= -90; p -= 2)
        fixed.insert(p);
    // Takes -124 to -196 from the same function that numbers the family, so the set follows the
    // formula; the two odd _1 variants do not come out of it and are added by hand.
    for (int n = 1; n <= 37; ++n)
        fixed.insert(Const::equipTypeNewPosition(n));
    fixed.insert({-131, -133});
    for (int n = 1; n <= 25; ++n)
        fixed.insert(Const::newPosition(n));
    for (int p = -262; p >= -286; p -= 2)
        fixed.insert(p);
    std::set<int> seen;
    for (int p : chosen) {
        // Zero is the first bag position, so a worn position has to be negative; -999 is excluded
        // as well.
        EXPECT_TRUE(p > -999 && p < 0) << p;
        EXPECT_FALSE(fixed.count(p)) << p;
        // insert() reports false when the value is already present, which marks a repeat within
        // the chosen list itself.
        EXPECT_TRUE(seen.insert(p).second) << "duplicate " << p;
    }
}

TEST(ConstPositions, BagAndDepotRangesAreHalfOpen) {
    EXPECT_EQ(Const::ITEM_BAG_BEGIN, 0);
    // The end is the first position past the range: the depot starts at 1000 and holds 200, so its
    // end is 1200 and its last slot 1199.
    EXPECT_EQ(Const::ITEM_BAG_BEGIN + Const::ITEM_BAG_SIZE, Const::ITEM_BAG_END);
    EXPECT_EQ(Const::ITEM_BAG_MAX, 120);
    EXPECT_EQ(Const::ITEM_DEPOT_BEGIN, 1000);
    EXPECT_EQ(Const::ITEM_DEPOT_BEGIN + Const::ITEM_DEPOT_SIZE, Const::ITEM_DEPOT_END);
    EXPECT_EQ(Const::ITEM_DEPOT_END, 1200);
    EXPECT_EQ(Const::ITEM_LOTTERYDEPOT_BEGIN + Const::ITEM_LOTTERYSIZE, 3300);
    EXPECT_LT(Const::ITEM_DEPOT_END, Const::ITEM_LOTTERYDEPOT_BEGIN);
    // Equality is allowed here because, with an excluded end, one range may begin exactly where
    // the previous one stops.
    EXPECT_LE(Const::ITEM_LOTTERYDEPOT_BEGIN + Const::ITEM_LOTTERYSIZE, Const::ITEM_XUANJING_BEGIN);
    EXPECT_LE(Const::ITEM_XUANJING_BEGIN + Const::ITEM_XUANJING_SIZE, Const::ITEM_FASHIONDEPOT_BEGIN);
}

TEST(ConstIndexes, SharedWithTheNativeCore) {
    // Written as plain numbers on purpose: inserting or reordering an entry shifts those after it,
    // and a comparison between constants alone would not notice.
    EXPECT_EQ(Const::net_id, 0);
    EXPECT_EQ(Const::net_level, 22);
    EXPECT_EQ(Const::net_job, 24);
    EXPECT_EQ(Const::net_name, 33);
    EXPECT_EQ(Const::net_item_owner, 42);
    EXPECT_EQ(Const::net_attacked_time, 52);
    EXPECT_EQ(Const::net_low, 54);
    // One past net_low, and so the number of indexes from 0 to 54.
    EXPECT_EQ(Const::net_attr_num, 55);
    EXPECT_EQ(Const::avatar_attr_max, 12);
    EXPECT_EQ(Const::AVATAR_AUTOMOVE_FLAG, 12);
    EXPECT_EQ(Const::STATE_JUMP, 13);
    // The counts sit one above the last index, here 13 + 1; a state added at the end must move the
    // count along with it.
    EXPECT_EQ(Const::STATE_COUNT, 14);
    EXPECT_EQ(Const::map_fightstate, 8);
    EXPECT_EQ(Const::map_count, 9);
    EXPECT_EQ(Const::DIR_UP_LEFT, 7);
}

TEST(ConstIds, SkillsJobsAndBits) {
    // A difference of 2 between neighbouring names shows that the number between them is left
    // unused, so these ids cannot be treated as a gapless run.
    EXPECT_EQ(Const::SKILL_TYPE_ZhuRiJianFa - Const::SKILL_TYPE_PoTianZhan, 2);   // no 108
    EXPECT_EQ(Const::SKILL_TYPE_HuoLongQiYan - Const::SKILL_TYPE_BingPaoXiao, 2); // no 415
    EXPECT_GT(Const::SKILL_TYPE_ZhaoHuanYueLing, Const::SKILL_TYPE_JinShenLiZhanFa);
    for (int id :
         {Const::SKILL_TYPE_ShiDuShu, Const::SKILL_TYPE_LingHunHuoFu, Const::SKILL_TYPE_YouLingDun,
          Const::SKILL_TYPE_ShenShengZhanJiaShu, Const::SKILL_TYPE_QunTiZhiLiao, Const::SKILL_TYPE_JiTiYinShenShu,
          Const::SKILL_TYPE_ZhaoHuanShenShou, Const::SKILL_TYPE_QiGongBo, Const::SKILL_TYPE_JinShenLiZhanFa})
        EXPECT_TRUE(id > Const::SKILL_TYPE_ZhiYuShu && id < Const::SKILL_TYPE_ZhaoHuanYueLing) << id;
    // The three jobs are consecutive numbers, with JOB_ZS the lowest.
    EXPECT_EQ(Const::JOB_FS, Const::JOB_ZS + 1);
    EXPECT_EQ(Const::JOB_DS, Const::JOB_ZS + 2);
    // The two flags combine to 3, as 1 and 2 do, so both can be held in one value.
    EXPECT_EQ(Const::WAR_STATE::VORKAS | Const::WAR_STATE::GROUP_WAR, 3);
    // From here on only the order is checked, not the values.
    EXPECT_LT(Const::TSACCE, Const::TSCOMP);
    EXPECT_LT(Const::TSACED, Const::TSCOMP);
    EXPECT_LT(Const::ITEM_NONE_SELF, Const::ITEM_WORSE_SELF);
}

TEST(ConstIds, GemRangesNestAndDoNotOverlap) {
    // Must stay in ascending order, because the loop compares each range only with the one before
    // it; a new range belongs at its place in the sequence, not at the end.
    const int ranges[][2] = {
        {Const::ITEM_GEM_HOLY_BEGIN, Const::ITEM_GEM_HOLY_END},
        {Const::ITEM_GEM_CRI_PROB_BEGIN, Const::ITEM_GEM_CRI_PROB_END},
        {Const::ITEM_GEM_CRI_BEGIN, Const::ITEM_GEM_CRI_END},
        {Const::ITEM_GEM_ATTACK_BEGIN, Const::ITEM_GEM_ATTACK_END},
        {Const::ITEM_GEM_AC_BEGIN, Const::ITEM_GEM_AC_END},
        {Const::ITEM_GEM_MAC_BEGIN, Const::ITEM_GEM_MAC_END},
        {Const::ITEM_GEM_HP_BEGIN, Const::ITEM_GEM_HP_END},
        {Const::ITEM_GEM_MP_BEGIN, Const::ITEM_GEM_MP_END},
        {Const::ITEM_GEM_SPECIAL_BEGIN, Const::ITEM_GEM_SPECIAL_END},
    };
    // Starting from the outer beginning makes the first pass check the lower bound too. After
    // that, each range may start at the previous end but not below it.
    int prevEnd = Const::ITEM_GEM_BEGIN;
    for (const auto& r : ranges) {
        EXPECT_LT(r[0], r[1]);
        EXPECT_GE(r[0], prevEnd);
        EXPECT_LT(r[1], Const::ITEM_GEM_END);
        prevEnd = r[1];
    }
}

TEST(ConstAttr, PositionsOfTheAttributeChangeValues) {
    EXPECT_EQ(Const::Attr.size(), 79u);
    // Index 0 is a valid find, so callers must test whether a result is present rather than
    // whether it is non-zero. The last of the 79 names has index 78.
    EXPECT_EQ(Const::attrIndex("DC"), 0);
    EXPECT_EQ(Const::attrIndex("DCMax"), 1);
    EXPECT_EQ(Const::attrIndex("HpMax"), 10);
    EXPECT_EQ(Const::attrIndex("LieHuoReduce"), 78);
    for (auto key : {"AC", "ACMax", "MAC", "MACMax", "MpMax", "Hit", "Dodge", "DCUpPer", "HpUpPer", "ACUpPer",
                     "Slicing", "BurstRate", "AtkSpeed"})
        EXPECT_TRUE(Const::attrIndex(key)) << key;
    EXPECT_FALSE(Const::attrIndex("Id"));
    // A repeated name would shrink the set; with a duplicate in the table, one name would stand
    // for two positions.
    std::set<std::string_view> unique(Const::Attr.begin(), Const::Attr.end());
    EXPECT_EQ(unique.size(), Const::Attr.size());
}

class ConstAnchors : public ::testing::Test {
protected:
    // Runs even when an assertion has ended the test early, so the altered rectangle does not leak
    // into tests that expect the plain layout.
    void TearDown() override { Const::load({0, 0, Const::WIN_WIDTH, Const::WIN_HEIGHT}); }
};

TEST_F(ConstAnchors, PointsOfTheVisibleRectangleAndTheLayoutCentre) {
    // An origin away from zero and unequal sides expose a forgotten offset or swapped axes. The
    // left anchor is x = 10 and y = 20 + 1000 / 2 = 520, to which the arguments 1 and 2 are added.
    Const::load({10, 20, 2000, 1000});
    EXPECT_EQ(Const::leftBottom(), host::Vec2(10, 20));
    EXPECT_EQ(Const::left(1, 2), host::Vec2(11, 522));
    EXPECT_EQ(Const::right(), host::Vec2(2010, 520));
    EXPECT_EQ(Const::top(), host::Vec2(1010, 1020));
    EXPECT_EQ(Const::bottom(0, 5), host::Vec2(1010, 25));
    EXPECT_EQ(Const::leftTop(), host::Vec2(10, 1020));
    EXPECT_EQ(Const::rightTop(), host::Vec2(2010, 1020));
    EXPECT_EQ(Const::rightBottom(-3), host::Vec2(2007, 20));
    // Taken from the 1250x704 layout and not from the rectangle, whose own middle would be (1010,
    // 520).
    EXPECT_EQ(Const::center(), host::Vec2(625, 352));
    EXPECT_EQ(Const::center(5, -2), host::Vec2(630, 350));
}

TEST_F(ConstAnchors, GameScaleIsTheSmallerRatioAndIsKept) {
    struct Case {
        // For 2500x1056 the ratios to the layout are 2 and 1.5, so the scale is 1.5. Taking the
        // smaller one keeps the whole layout inside the visible area.
        float w, h, scale;
    } cases[] = {{1250, 704, 1}, {2500, 704, 1}, {1250, 1408, 1}, {2500, 1056, 1.5f}, {625, 704, 0.5f}};
    for (const auto& c : cases) {
        // Each load replaces the scale kept from the previous case; without that, all rows would
        // report the first result.
        Const::load({0, 0, c.w, c.h});
        EXPECT_FLOAT_EQ(Const::gameScale(), c.scale) << c.w << "x" << c.h;
    }
    // Cached: later changes of the ratios do not move it.
    Const::SCALE_X = 9;
    Const::SCALE_Y = 9;
    // Still the 0.5 of the last table row; working it out again from the changed ratios would give
    // 9.
    EXPECT_FLOAT_EQ(Const::gameScale(), 0.5f);
}

TEST(ConstPalette, NineColours) {
    // Colours are numbered from 1 to 9, so the numbers on either side, 0 and 10, give no colour.
    EXPECT_FALSE(Const::color(0));
    EXPECT_FALSE(Const::color(10));
    // Guards the dereference on the next line.
    ASSERT_TRUE(Const::color(1));
    EXPECT_EQ(*Const::color(1), (host::Color3B{255, 255, 240}));
    EXPECT_EQ(*Const::color(8), (host::Color3B{255, 0, 0}));
    EXPECT_EQ(*Const::color(9), (host::Color3B{20, 160, 20}));
    EXPECT_EQ(Const::job_name(Const::JOB_DS), "道士");
    // An unknown job yields an empty name rather than an error.
    EXPECT_EQ(Const::job_name(7), "");
}

TEST(ConstChat, ChannelTagsAreTheChatScreensTabNumbersAndIndexTheirTables) {
    // The numbers other modules send as a chat screen tab: world 2, guild 3, team 4, near 5, private 6.
    struct Case {
        int tag, tab;
        std::string_view label;
    };
    // The first column is the constant and the second the number it must equal. COMMON is 0
    // although it is listed near the end.
    const Case cases[] = {
        {Const::CHANNEL_TAG::ALL, 1, Const::str_chat_all},
        {Const::CHANNEL_TAG::WORLD, 2, Const::str_chat_world},
        {Const::CHANNEL_TAG::GUILD, 3, Const::str_chat_guild},
        {Const::CHANNEL_TAG::GROUP, 4, Const::str_chat_group},
        {Const::CHANNEL_TAG::NEAR, 5, Const::str_chat_near},
        {Const::CHANNEL_TAG::PRIVATE, 6, Const::str_chat_private},
        {Const::CHANNEL_TAG::SYSTEM, 7, Const::str_chat_system},
        {Const::CHANNEL_TAG::HORN, 8, Const::str_chat_horn},
        {Const::CHANNEL_TAG::COMMON, 0, Const::str_chat_common},
        {Const::CHANNEL_TAG::SHOUT, 9, Const::str_chat_shout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.tag, c.tab);
        // Must come before the subscripts below. The cast turns a negative tag into a huge number,
        // so this one comparison rejects both ends.
        ASSERT_LT(static_cast<size_t>(c.tag), Const::channelInfo.size());
        // The table is indexed by tag, so each record has to sit at the position its own tag
        // names; reordering the records breaks this.
        EXPECT_EQ(Const::channelInfo[c.tag].tag, c.tag);
        EXPECT_EQ(Const::channelInfo[c.tag].strChannel, c.label);
        // Channel_Str gives the label without its brackets, so putting them back must reproduce
        // the full one.
        EXPECT_EQ("【" + std::string(Const::Channel_Str(c.tag)) + "】", c.label);
    }
    // Valid tags run from 0 to 9; the first number outside on each side gives an empty string.
    EXPECT_EQ(Const::Channel_Str(-1), "");
    EXPECT_EQ(Const::Channel_Str(10), "");
}

TEST(ConstChat, EveryChatTypeHasAChannelAndADisplayRecord) {
    std::set<std::string_view> types;
    for (const auto& c : Const::channelInfo) {
        // The display record is looked up by the bracketed label, so a channel whose label is
        // changed in one table only fails here.
        EXPECT_TRUE(Const::msg_img_key(c.strChannel)) << c.strChannel;
        EXPECT_FALSE(Const::Channel_Str(c.tag).empty());
        types.insert(c.strChannel);
    }
    // A smaller set would mean that two channels share a label and could not be told apart by it.
    EXPECT_EQ(types.size(), Const::channelInfo.size());
    EXPECT_EQ(Const::channelInfo[Const::CHANNEL_TAG::PRIVATE].strChannel, "【私聊】");
    EXPECT_FALSE(Const::msg_img_key("【无】"));
    for (const auto& e : Const::expressions_item)
        EXPECT_EQ(e.code.front(), '/');
    EXPECT_TRUE(Const::pingbizhi("admin"));
    // Only the whole word matches: a longer name that merely begins with a listed word is let
    // through.
    EXPECT_FALSE(Const::pingbizhi("admin2"));
    EXPECT_EQ(Const::nums(21), "二十一");
    // Zero has no numeral here and comes back empty, so a caller that can pass 0 must expect no
    // text.
    EXPECT_EQ(Const::nums(0), "");
}

} // namespace const_test

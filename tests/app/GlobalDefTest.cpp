/*
 * Checks the global settings switches, the rule that copies a changed setting into its G_
 * variable, and the tables behind the settings pages. The switches are process-wide, so the start
 * values are loaded around each test. mirror() turns the given value into a number and stores it,
 * and get() reads it back by key.
 */
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GlobalDef.h"

namespace global_def_test {

// Loading again in TearDown keeps a mirrored value from reaching tests of other suites in the same
// program.
class GlobalDefTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalDef::load(); }
    void TearDown() override { GlobalDef::load(); }
};

TEST_F(GlobalDefTest, StartValues) {
    EXPECT_EQ(G_AutoPickEquip, 1);
    EXPECT_EQ(G_AutoPickDrug, 1);
    EXPECT_EQ(G_AutoPickStaff, 1);
    EXPECT_EQ(G_AutoPickOther, 1);
    EXPECT_EQ(G_AutoLock, 1);
    EXPECT_EQ(G_SmartEatHP, 0);
    EXPECT_EQ(G_SwitchMusic, 0);
    EXPECT_EQ(G_AnonymName, "神秘人");
    EXPECT_EQ(G_Cache_Limit, 1200);
}

// Booleans become 1 or 0, null becomes 0, and numbers are stored as they are. Each switch is given
// a value that differs from its previous one where the conversion matters: AutoPickDrug starts at
// 1 and must drop to 0.
TEST_F(GlobalDefTest, MirrorRule) {
    GlobalDef::mirror("SmartEatHPPercent", 35);
    EXPECT_EQ(G_SmartEatHPPercent, 35);
    GlobalDef::mirror("AutoPickDrug", false);
    EXPECT_EQ(G_AutoPickDrug, 0);
    GlobalDef::mirror("CloseTrade", true);
    EXPECT_EQ(G_CloseTrade, 1);
    GlobalDef::mirror("AutoPickOther", nullptr);
    EXPECT_EQ(G_AutoPickOther, 0);
    GlobalDef::mirror("AutoPickCoin", 1);
    EXPECT_EQ(G_AutoPickCoin, 1);
    // A key without a named switch still gets its G_ mirror.
    EXPECT_FALSE(GlobalDef::get("scale30"));
    // Keys without a variable go to a side table that keeps fractions, so 1.4 is not cut to 1.
    // get() is empty for such a key until it has been mirrored, and it answers for named switches
    // too.
    GlobalDef::mirror("scale30", 1.4);
    ASSERT_TRUE(GlobalDef::get("scale30"));
    EXPECT_DOUBLE_EQ(*GlobalDef::get("scale30"), 1.4);
    EXPECT_EQ(GlobalDef::get("AutoPickCoin"), 1);
    // load() restores the start values and forgets the side table.
    GlobalDef::load();
    EXPECT_EQ(G_AutoPickDrug, 1);
    EXPECT_FALSE(GlobalDef::get("scale30"));
    EXPECT_EQ(G_AnonymName, "神秘人");
}

// Only pages 1 and 2 exist; any other number tested gives an empty page, not an error.
TEST_F(GlobalDefTest, SettingsPages) {
    auto p1 = Settings::page(1);
    auto p2 = Settings::page(2);
    // The sizes are asserted, not merely expected, because the checks below index as far as p1[14]
    // and p2[20].
    ASSERT_EQ(p1.size(), 19u);
    ASSERT_EQ(p2.size(), 21u);
    EXPECT_TRUE(Settings::page(0).empty());
    EXPECT_TRUE(Settings::page(3).empty());
    EXPECT_TRUE(Settings::pickup.empty());

    EXPECT_EQ(p1[0].con, "NameShow");
    EXPECT_EQ(p1[0].name, "人名显示");
    EXPECT_EQ(p1[12].con, "BloodUnit");
    EXPECT_EQ(p1[12].font, 20);
    EXPECT_EQ(p1[14].font, 16);
    EXPECT_EQ(p2[20].con, "AutoMoFaDun");
    EXPECT_EQ(p2[3].font, 22);

    // Collects the entries of both pages that start switched off and compares them as a set, so
    // order does not matter. A new entry that is off by default has to be added to the expected
    // names as well.
    std::set<std::string_view> offByDefault;
    for (auto page : {p1, p2})
        for (const auto& e : page)
            if (!Settings::defaultOn(e))
                offByDefault.insert(e.con);
    std::set<std::string_view> want{"RoleNameShow", "PlayerClothing", "MonsterClothing", "TaskFold",   "TopFold",
                                    "MessageFold",  "ExpFiltration",  "HideSummoned",    "HideEffect", "HideBuddy",
                                    "HidePlayer",   "HideMonster",    "AutoBlocking",    "HideTitle",  "AutoPractice",
                                    "PartCiSha",    "MoveCiSha"};
    EXPECT_EQ(offByDefault, want);
}

} // namespace global_def_test

/*
 * Checks how item and attribute records are decoded from flat value lists and kept in global
 * registries, which find them by id and, for items, also by name or by sale type and level.
 * itemValues builds a list in wire order and cfg a bare record, so decoding and lookup are tested
 * apart. The sale index is read after SetAllConfigsType, which follows the loading.
 */
#include "app/config/ItemConfig.h"
#include "app/Const.h"
#include "app/config/AttrConfig.h"

#include <gtest/gtest.h>

namespace item_config_test {

// A full record has 38 values: the id, the name, 33 numbers and 3 texts. Each of the 33 numbers
// equals its place in the list counted from 1, so a field that reads 16 was taken from place 16.
ConfigValues itemValues(int id, const std::string& name) {
    ConfigValues v;
    v.emplace_back(std::in_place_type<int64_t>, id);
    v.push_back(name);
    for (int i = 3; i <= 35; ++i)
        v.emplace_back(std::in_place_type<int64_t>, i);
    v.push_back(std::string("script"));
    v.push_back(std::string("desp"));
    v.push_back(std::string("0"));
    return v;
}

ItemCfg cfg(int id, const std::string& name, int sellType = 0, int sellLevel = 0) {
    ItemCfg c;
    c.Id = id;
    c.Name = name;
    c.SellType = sellType;
    c.SellLevel = sellLevel;
    return c;
}

class ItemConfigTest : public ::testing::Test {
protected:
    // ItemConfig is global, so it is emptied before and after each test; otherwise records would
    // leak into the next one.
    void SetUp() override { ItemConfig.reset(); }
    void TearDown() override { ItemConfig.reset(); }
};

std::vector<int> ids(const std::vector<ItemConfigTable::CfgPtr>& list) {
    std::vector<int> out;
    for (const auto& c : list)
        out.push_back(c->Id);
    return out;
}

TEST(ItemCfgWire, FieldsFollowWireOrder) {
    auto c = ItemCfg::fromValues(itemValues(7, "剑"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Id, 7);
    EXPECT_EQ(c->Name, "剑");
    EXPECT_EQ(c->Type, 3);
    EXPECT_EQ(c->SubType, 4);
    EXPECT_EQ(c->Color, 16);
    EXPECT_EQ(c->NeedLevel, 22);
    EXPECT_EQ(c->SellType, 23);
    EXPECT_EQ(c->SellLevel, 24);
    EXPECT_EQ(c->CanUse, 29);
    EXPECT_EQ(c->StackMax, 35);
    EXPECT_EQ(c->Script, "script");
    EXPECT_EQ(c->Desp, "desp");
    EXPECT_EQ(c->Source, "0");
}

TEST(ItemCfgWire, RejectsWrongCountKindOrRange) {
    auto v = itemValues(1, "a");
    // Leaves 37 values instead of 38. The list is built anew for each case, so each one has a
    // single fault.
    v.pop_back();
    EXPECT_FALSE(ItemCfg::fromValues(v));
    v = itemValues(1, "a");
    v[1] = int64_t{5}; // Name must be text
    EXPECT_FALSE(ItemCfg::fromValues(v));
    v = itemValues(1, "a");
    v[2] = std::string("3"); // Type must be a number
    EXPECT_FALSE(ItemCfg::fromValues(v));
    v = itemValues(1, "a");
    v[0] = int64_t{1} << 40; // does not fit a 32-bit field
    EXPECT_FALSE(ItemCfg::fromValues(v));
}

TEST_F(ItemConfigTest, LookupByIdAndNameWithReplacement) {
    ItemConfig.LoadConfig(cfg(1, "old"));
    ItemConfig.LoadConfig(cfg(1, "new"));
    ItemConfig.LoadConfig(cfg(2, "twin"));
    ItemConfig.LoadConfig(cfg(3, "twin"));
    ASSERT_TRUE(ItemConfig.GetConfig(1));
    EXPECT_EQ(ItemConfig.GetConfig(1)->Name, "new");
    // The old name still points to the earlier record.
    ASSERT_TRUE(ItemConfig.GetConfigByName("old"));
    EXPECT_EQ(ItemConfig.GetConfigByName("old")->Id, 1);
    // Records 2 and 3 share this name, and the one loaded last wins.
    EXPECT_EQ(ItemConfig.GetConfigByName("twin")->Id, 3);
    EXPECT_EQ(ItemConfig.GetConfig(99), nullptr);
    EXPECT_EQ(ItemConfig.GetConfigByName("none"), nullptr);
    EXPECT_EQ(ItemConfig.GetConfig(int64_t{1} << 40), nullptr);
}

TEST_F(ItemConfigTest, RecordsAndOldNamesAreCappedOldestFirst) {
    const int n = int(Const::CAP::itemCfgEntries);
    for (int id = 1; id <= n + 5; ++id)
        ItemConfig.LoadConfig(cfg(id, "n" + std::to_string(id)));
    EXPECT_EQ(ItemConfig.GetAllConfigs().size(), Const::CAP::itemCfgEntries);
    // Loading n + 5 records into room for n drops ids 1 to 5, so 6 is the oldest one left.
    EXPECT_EQ(ItemConfig.GetConfig(5), nullptr);
    EXPECT_EQ(ItemConfig.GetConfigByName("n5"), nullptr) << "an evicted record leaves no name behind";
    ASSERT_TRUE(ItemConfig.GetConfig(6));
    ASSERT_TRUE(ItemConfig.GetConfigByName("n6"));
    // One id renamed over and over: its old names stay found, up to their own cap.
    for (int k = 0; k < n; ++k)
        ItemConfig.LoadConfig(cfg(7, "r" + std::to_string(k)));
    EXPECT_EQ(ItemConfig.GetConfig(7)->Name, "r" + std::to_string(n - 1));
    // After n renames the old names are n7 and r0 to r(n-2). r0 has made way for later ones, while
    // the latest old name still leads to record 7.
    EXPECT_EQ(ItemConfig.GetConfigByName("r0"), nullptr);
    ASSERT_TRUE(ItemConfig.GetConfigByName("r" + std::to_string(n - 2)));
    EXPECT_EQ(ItemConfig.GetConfigByName("r" + std::to_string(n - 2))->Id, 7);
}

TEST_F(ItemConfigTest, SaleIndexSortedAndWithoutUnsoldRecords) {
    ItemConfig.LoadConfig(cfg(30, "c", 3, 1));
    ItemConfig.LoadConfig(cfg(10, "a", 3, 1));
    ItemConfig.LoadConfig(cfg(20, "b", 3, 1));
    // A sell level of 0, like a sell type of 0, keeps a record out of the sale index. It can still
    // be found by id and name, as 40 shows below.
    ItemConfig.LoadConfig(cfg(40, "d", 3, 0));
    ItemConfig.LoadConfig(cfg(50, "e", 0, 2));
    ItemConfig.SetAllConfigsType();
    const auto& levels = ItemConfig.GetAllConfigsType(3);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(ids(levels.at(1)), (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(ItemConfig.GetConfig(40));
    EXPECT_TRUE(ItemConfig.GetConfigByName("d"));
    EXPECT_TRUE(ItemConfig.GetAllConfigsType(0).empty());
    EXPECT_TRUE(ItemConfig.GetAllConfigsType(7).empty());
}

TEST_F(ItemConfigTest, EnteringTheGameSceneTwiceDoesNotDuplicate) {
    ItemConfig.LoadConfig(cfg(10, "a", 3, 1));
    ItemConfig.SetAllConfigsType();
    ItemConfig.LoadConfig(cfg(5, "b", 3, 1));
    // The index is built afresh and not added to: 10 appears once, and 5 goes in front although it
    // was loaded later.
    ItemConfig.SetAllConfigsType();
    EXPECT_EQ(ids(ItemConfig.GetAllConfigsType(3).at(1)), (std::vector<int>{5, 10}));
}

TEST(ItemConfigNames, KindAndEquipmentTypeNames) {
    EXPECT_EQ(ItemConfigTable::GetTypeName(Const::ITEM_TYPE_EQUIP), "装备");
    EXPECT_EQ(ItemConfigTable::GetTypeName(Const::TEM_TYPE_SPECIALFABAO), "本命法宝");
    EXPECT_FALSE(ItemConfigTable::GetTypeName(Const::ITEM_TYPE_DRUG));
    // A type without a name gives a result that tests false, so callers have to check it before
    // use.
    EXPECT_FALSE(ItemConfigTable::GetEquipTypeName(23));
    EXPECT_FALSE(ItemConfigTable::GetEquipTypeName(25));
    EXPECT_EQ(ItemConfigTable::GetEquipTypeName(301), "麻痹");
    EXPECT_EQ(ItemConfigTable::GetEquipTypeName(205), "狮子");
    EXPECT_EQ(ItemConfigTable::GetEquipTypeName(207), "双子");
    EXPECT_EQ(ItemConfigTable::GetEquipTypeName(1), "武器");
}

TEST(AttrCfgWire, SixtyFourBitFieldsAndOrder) {
    ConfigValues v;
    for (int i = 1; i <= 80; ++i)
        v.emplace_back(std::in_place_type<int64_t>, i);
    // This is 2147483653, just over the 32-bit maximum of 2147483647, so DC and Hp can only return
    // it unchanged from 64-bit fields.
    const int64_t big = (int64_t{1} << 31) + 5;
    v[1] = big;      // DC
    v[11] = big * 3; // Hp
    auto c = AttrCfg::fromValues(v);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Id, 1);
    EXPECT_EQ(c->DC, big);
    EXPECT_EQ(c->DCMAX, 3);
    EXPECT_EQ(c->MC, 4);
    EXPECT_EQ(c->Hp, big * 3);
    EXPECT_EQ(c->Mp, 13);
    EXPECT_EQ(c->SmitePro, 35);
    EXPECT_EQ(c->LieHuoReduce, 80);

    // The same value that DC takes makes the whole record fail here; it is not cut down to fit.
    v[3] = big; // MC is 32-bit
    EXPECT_FALSE(AttrCfg::fromValues(v));
    v.resize(79);
    EXPECT_FALSE(AttrCfg::fromValues(v));
}

TEST(AttrConfigRegistry, ReplacesById) {
    // This test has no fixture, so it empties the global registry itself at both ends.
    AttrConfig.reset();
    AttrCfg a;
    a.Id = 9;
    a.DC = 1;
    AttrConfig.LoadConfig(a);
    a.DC = 2;
    AttrConfig.LoadConfig(a);
    ASSERT_TRUE(AttrConfig.GetConfig(9));
    EXPECT_EQ(AttrConfig.GetConfig(9)->DC, 2);
    EXPECT_EQ(AttrConfig.GetConfig(10), nullptr);
    AttrConfig.reset();
}

} // namespace item_config_test

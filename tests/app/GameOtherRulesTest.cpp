/*
 * Checks a mixed set of display and gameplay rules: glow tiers, head pictures, guild caps and
 * titles, main task states, buttons and bag items. The plain tests pass literal values and read
 * the result back. Those that depend on the shared state in game call game::initVar() before
 * setting a flag and again afterwards, so no test inherits or leaves one. The bag tests run on
 * RulesFixture, which supplies item configurations and the slots read through view().
 */
#include "app/zuvek/GameOtherRules.h"
#include "RulesFixture.h"
#include "app/Const.h"
#include "app/zuvek/game.h"

#include <nlohmann/json.hpp>

namespace game_other_rules_test {

namespace R = game;
using nlohmann::json;

// The glow follows the weakest piece, lowered to its tier: 85, 140 and 200 have the minimum 85,
// which gives 80. A minimum below 80 gives 0 and one above 200 stays at 200. Objects are read by
// their values, and entries that are not numbers are skipped. An empty array has nothing to pull
// the result down and gives 200, whereas null or a bare number gives no value at all.
TEST(GameGlow, Tiers) {
    struct Case {
        json data;
        std::optional<int> glow;
    };
    const Case cases[] = {
        {json::array({85, 140, 200}), 80},
        {json::array({79}), 0},
        {json::array({300, 450}), 200},
        {json::object({{"weapon", 195}, {"cloth", 210}}), 190},
        {json::array({170, "junk", nullptr}), 170},
        {json::array(), 200},
        {json(), std::nullopt},
        {json(5), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::qiangHuaGlowLevel(c.data), c.glow) << c.data.dump();
    EXPECT_EQ(R::getLow(std::nullopt), std::nullopt);
    EXPECT_EQ(R::getLow(110), 110);
    // The resource lookup accepts exact tiers only. A raw level such as 85 finds nothing and must
    // first be lowered to 80, and tier 0 has no resources because it means no glow.
    EXPECT_EQ(R::getQiangHuaResid(80), (std::pair{1000300, 1000301}));
    EXPECT_EQ(R::getQiangHuaResid(200), (std::pair{1000800, 1000801}));
    EXPECT_FALSE(R::getQiangHuaResid(0));
    EXPECT_FALSE(R::getQiangHuaResid(85));
}

// A null table must leave the present equipment table alone and must not call the handler. A real
// one replaces the table and reports its glow, here 80 from the minimum 85, exactly once.
TEST(GameGlow, TableReplacesEquipTableAndSetsGlow) {
    json equipTable = json::array({1});
    std::vector<int> handed;
    auto handler = [&](int level) { handed.push_back(level); };
    R::setQiangHuaTable(json(), equipTable, handler);
    EXPECT_EQ(equipTable, json::array({1}));
    EXPECT_TRUE(handed.empty());
    R::setQiangHuaTable(json::array({85, 140, 200}), equipTable, handler);
    EXPECT_EQ(equipTable, json::array({85, 140, 200}));
    EXPECT_EQ(handed, (std::vector<int>{80}));
}

// A missing job or sex falls back to head_mzs, even when the other value is known, as with job
// 101. Values that are present but unknown give no picture. The last two rows would both reach
// index 0 under (job - 100) * 2 + (sex - 200), so job and sex each need a range check of their
// own.
TEST(GameHeads, HeadResources) {
    struct Case {
        std::optional<int> job, sex;
        std::optional<std::string_view> want;
    };
    const Case cases[] = {
        {100, 200, "head_mzs"}, {100, 201, "head_fzs"}, {101, 200, "head_mfs"}, {101, 201, "head_ffs"},
        {102, 200, "head_mds"}, {102, 201, "head_fds"}, {{}, 200, "head_mzs"},  {101, {}, "head_mzs"},
        {103, 200, {}},         {101, 198, {}},         {99, 202, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::getHeadRes(c.job, c.sex), c.want) << c.job.value_or(-1) << "/" << c.sex.value_or(-1);
}

// The cap shrinks as the level rises, from 100 at level 1 to 50 at level 7, and is 0 outside those
// levels, negative ones included.
TEST(GameGuild, MemberCapsAndTitles) {
    const std::pair<int, int> caps[] = {{0, 0}, {1, 100}, {2, 90}, {5, 60}, {6, 55}, {7, 50}, {8, 0}, {-1, 0}};
    for (auto [level, cap] : caps)
        EXPECT_EQ(R::getGuildMemberMax(level), cap) << level;
    EXPECT_EQ(R::getpartyRoleName(std::string("龙门"), 1000), "龙门[会长]");
    EXPECT_EQ(R::getpartyRoleName(std::string("龙门"), 102), "龙门[弟子]");
    EXPECT_EQ(R::getpartyRoleName(std::string("龙门"), 101), "龙门");
    // Without a guild name, whether empty or absent, the placeholder replaces the whole text and
    // no title is appended, not even for 1000.
    EXPECT_EQ(R::getpartyRoleName(std::string(""), 1000), "无帮会名称");
    EXPECT_EQ(R::getpartyRoleName(std::nullopt, 1000), "无帮会名称");
}

// The size of the state does not decide: 2 and 12 are usable while 10 and 21 are not. An absent
// state is not usable.
TEST(GameMainTask, States) {
    struct Case {
        std::optional<int64_t> state;
        bool usable;
    };
    const Case cases[] = {{12, true}, {21, false}, {10, false}, {2, true}, {3339, true}, {{}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(R::checkMainTaskUsable(c.state), c.usable) << c.state.value_or(-1);

    // Either flag alone pauses the main task. The reset between the two halves makes sure the
    // second one is not answered by rechargeOn.
    game::initVar();
    EXPECT_FALSE(R::checkMainTaskPaused());
    game::rechargeOn = true;
    EXPECT_TRUE(R::checkMainTaskPaused());
    game::initVar();
    game::isQiangHua = false;
    EXPECT_FALSE(R::checkMainTaskPaused());
    game::isQiangHua = true;
    EXPECT_TRUE(R::checkMainTaskPaused());
    game::initVar();
    EXPECT_FALSE(R::checkMainTaskPaused());
}

TEST(GameButtons, MainButtonsAndText) {
    EXPECT_TRUE(R::isMainButton("btn_main_avatar"));
    EXPECT_TRUE(R::isMainButton("btn_main_consign"));
    EXPECT_FALSE(R::isMainButton("btn_vip"));
    EXPECT_FALSE(R::isMainButton(""));
    // Digits are dropped wherever they stand, and the remaining characters keep their order.
    EXPECT_EQ(R::clearNumStr("a1b22c9"), "abc");
    // The setter writes the shared session flag, so initVar() releases the rocker too.
    game::initVar();
    EXPECT_FALSE(R::isTouchingRocker());
    R::setTouchingRocker(true);
    EXPECT_TRUE(R::isTouchingRocker());
    game::initVar();
    EXPECT_FALSE(R::isTouchingRocker());
}

class GameBagRulesTest : public RulesFixture {};

// The callback receives the panel key together with the item id, and only when the item opens
// something. The exact list proves that the refused id 24020005 did not reach it.
TEST_F(GameBagRulesTest, ItemsThatOpenAScreen) {
    std::vector<std::pair<std::string, int>> opened;
    auto open = [&](std::string_view key, int id) { opened.emplace_back(std::string(key), id); };
    EXPECT_TRUE(R::useItemOpen(24020003, open));
    EXPECT_TRUE(R::useItemOpen(24120005, open));
    EXPECT_FALSE(R::useItemOpen(24020005, open));
    EXPECT_EQ(opened,
              (std::vector<std::pair<std::string, int>>{{"main_forge", 24020003}, {"extend_ChuanYin", 24120005}}));
    // This variant only names the panel and opens nothing.
    EXPECT_EQ(R::itemOpenPanel(24060001), "extend_lottory");
    EXPECT_EQ(R::itemOpenPanel(24000001), "extend_mars");
}

TEST_F(GameBagRulesTest, QuickSlotBatchAndSale) {
    addCfg(20001099, Const::ITEM_TYPE_DRUG);
    addCfg(32010001, Const::ITEM_TYPE_NORMAL);
    ItemCfg batch;
    batch.Id = 555;
    batch.CanUse = 2;
    // This row is loaded directly because it needs CanUse, a field the addCfg calls here do not
    // set. The value 2 is what makes item 555 usable in batches.
    ItemConfig.LoadConfig(batch);
    EXPECT_TRUE(R::checkShortCutItem(20001099));  // a drug
    EXPECT_TRUE(R::checkShortCutItem(32010001));  // listed
    EXPECT_FALSE(R::checkShortCutItem(32010002)); // listed but without configuration
    EXPECT_TRUE(R::canBatchUse(555));
    EXPECT_FALSE(R::canBatchUse(32010001));
    EXPECT_FALSE(R::canBatchUse(9));
    EXPECT_TRUE(R::checkBatchSell(20001001));
    EXPECT_FALSE(R::checkBatchSell(20001007));
    EXPECT_TRUE(R::isBloodStone(20003003));
    EXPECT_TRUE(R::isUsageTipProp(20003001));
    EXPECT_FALSE(R::isBloodStone(std::nullopt));
}

// Slots 0 and 119 are the ends of the basic bag, 120 is the first slot beyond it and 1000 belongs
// to the depot. Raising bagSlotAdd brings 120 into the scan but never the depot. The positions
// come back in ascending order.
TEST_F(GameBagRulesTest, BagScansUseTheBagWithItsAddedSlots) {
    put(0, 33000001);
    put(119, 33001809);
    put(120, 33000500);
    // 33001810 is one past the last puzzle id 33001809, so it is ignored although it lies inside
    // the bag.
    put(50, 33001810); // not a puzzle piece
    put(1000, 33000002);
    EXPECT_EQ(R::getPinTuPos(view()), (std::vector<int>{0, 119}));
    EXPECT_FALSE(R::checkBagItem(view(), 33000500));
    bagSlotAdd = 1;
    EXPECT_EQ(R::getPinTuPos(view()), (std::vector<int>{0, 119, 120}));
    EXPECT_TRUE(R::checkBagItem(view(), 33000500));
    EXPECT_FALSE(R::checkBagItem(view(), 33000002));
    EXPECT_TRUE(R::isPinTu(33000001));
    EXPECT_FALSE(R::isPinTu(33000000));
}

} // namespace game_other_rules_test

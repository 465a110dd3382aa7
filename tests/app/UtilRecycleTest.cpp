/*
 * Checks how util::isRecItem decides from sale type and level whether an item type may be
 * recycled, and how util::GetRecItemList turns the bag into one message. The fixture plays the
 * settings, the bag, the item configuration and the message channel: source() wires callbacks to
 * its members, so a test edits a member and the next call sees the change. Groups are JSON with
 * one array per sale type, and ticks are the setting keys found in a set.
 */
#include "app/config/ItemConfig.h"
#include "app/util/Recycle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace util_recycle_test {

using nlohmann::json;

struct RecycleTest : ::testing::Test {
    // Sale type 1: levels 1-10 (group 1), 5-20 (group 2); sale type 2: levels 1-99.
    json groups = json::array({
        json::array({json{{"levellist", {1, 10}}}, json{{"levellist", {5, 20}}}}),
        json::array({json{{"levellist", {1, 99}}}}),
    });
    std::set<std::string> ticked;
    std::map<int, int64_t> bag;
    std::map<int64_t, ItemCfg> configs;
    std::vector<std::pair<std::string, std::string>> sent;

    // The callbacks capture this and groups goes in by address, so a source is valid only while
    // the fixture lives, and later edits to ticked, bag or configs reach a source built earlier.
    util::RecycleSource source() {
        util::RecycleSource s;
        s.groups = &groups;
        s.setting = [this](const std::string& key) { return ticked.count(key) > 0; };
        s.bagTypeAt = [this](int pos) -> std::optional<int64_t> {
            auto it = bag.find(pos);
            return it == bag.end() ? std::nullopt : std::optional<int64_t>(it->second);
        };
        s.config = [this](int64_t id) -> const ItemCfg* {
            auto it = configs.find(id);
            return it == configs.end() ? nullptr : &it->second;
        };
        s.push = [this](const std::string& path, const std::string& payload) { sent.emplace_back(path, payload); };
        return s;
    }
    void item(int64_t id, int sellType, int sellLevel) {
        ItemCfg cfg;
        cfg.Id = static_cast<int32_t>(id);
        cfg.SellType = sellType;
        cfg.SellLevel = sellLevel;
        configs[id] = cfg;
    }
};

TEST_F(RecycleTest, TheFirstGroupThatCoversTheLevelDecides) {
    auto s = source();
    // Two ticks are needed: the group key holds the sale type and the group's place counted from
    // 1, the other key is the type id followed by rec. At level 7 group 1 (1-10) is found first
    // and its missing tick settles the answer, although the ticked group 2 (5-20) covers 7 as
    // well.
    ticked = {"RECYCCLE_1_2", "28000012rec"};
    EXPECT_FALSE(util::isRecItem(28000012, 1, 7, s));  // group 1 covers 7 and is not ticked
    EXPECT_TRUE(util::isRecItem(28000012, 1, 15, s));  // only group 2 covers 15
    EXPECT_FALSE(util::isRecItem(28000013, 1, 15, s)); // group ticked, type not
    EXPECT_FALSE(util::isRecItem(28000012, 1, 21, s)); // no group covers it
    ticked = {"28000012rec"};
    EXPECT_FALSE(util::isRecItem(28000012, 1, 15, s)); // type ticked, group not
    ticked = {"RECYCCLE_2_1", "5rec"};
    EXPECT_TRUE(util::isRecItem(5, 2, 99, s));
    EXPECT_FALSE(util::isRecItem(5, 3, 1, s)); // sale type beyond the received entries
    EXPECT_FALSE(util::isRecItem(5, 0, 1, s));
    // The ticks still fit sale type 2 at level 1, so the null groups alone cause the refusal.
    s.groups = nullptr;
    EXPECT_FALSE(util::isRecItem(5, 2, 1, s));
}

TEST_F(RecycleTest, LevelRangesAtTheirEdges) {
    struct Case {
        const char* what;
        json levellist;
        std::vector<int64_t> matched; // of the levels below
    };
    const std::vector<int64_t> levels = {INT32_MIN, -5, 0, 1, 5, 7, 10, 50, INT32_MAX};
    const std::vector<Case> cases = {
        {"a huge range covers every level", {-1e300, 1e300}, levels},
        {"the bounds themselves count", {1, 10}, {1, 5, 7, 10}},
        {"a reversed range covers nothing", {10, 1}, {}},
        {"texts that read as numbers", {" 1 ", "0xA"}, {1, 5, 7, 10}},
        {"a text too big for a number", {"1e400", 5}, {}},
        {"an upper bound too big for a number", {5, "1e400"}, {}},
        {"a lower bound too small for a number", {"-1e400", 5}, {}},
        {"an infinite number", {-std::numeric_limits<double>::infinity(), 5}, {}},
        {"a text that is no number", {"1-", 5}, {}},
        {"a yes is no number", {true, 5}, {}},
    };
    ticked = {"RECYCCLE_1_1", "7rec"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One sale type with one group keeps the ticks above matching, so the range alone decides.
        groups = json::array({json::array({json{{"levellist", c.levellist}}})});
        std::vector<int64_t> matched;
        for (int64_t level : levels)
            if (util::isRecItem(7, 1, level, source()))
                matched.push_back(level);
        EXPECT_EQ(matched, c.matched);
    }
}

TEST_F(RecycleTest, SendsEachTickedTypeOnceInTheFixedForm) {
    item(101, 1, 3);
    item(102, 1, 3);
    item(103, 2, 50);
    ticked = {"RECYCCLE_1_1", "RECYCCLE_2_1", "101rec", "103rec"};
    // Types 101 and 103 lie at two positions yet are listed once; 102 has a ticked group but no
    // tick of its own, and 999 has no sale type to look up.
    bag = {{0, 101}, {5, 101}, {6, 102}, {119, 103}, {120, 103}, {7, 999 /* no configuration */}};
    EXPECT_TRUE(util::GetRecItemList(source())) << "reports that it sent";
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "gui.PanelRecycle.handlePanelData");
    EXPECT_EQ(sent[0].second, R"({"actionid":"Recitem","recdata":[101,103]})");
}

TEST_F(RecycleTest, NothingTickedOrNoGroupsSendsNothing) {
    item(101, 1, 3);
    bag = {{0, 101}};
    EXPECT_FALSE(util::GetRecItemList(source()));
    ticked = {"RECYCCLE_1_1", "101rec"};
    // Both ticks are now in place, so the empty group list is what stops the sending.
    groups = json::array();
    EXPECT_FALSE(util::GetRecItemList(source()));
    EXPECT_TRUE(sent.empty());
}

} // namespace util_recycle_test

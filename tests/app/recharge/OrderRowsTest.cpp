/*
 * Checks that orderRows sorts the entries of a pushed list by a rank and writes each entry's place
 * in the push, counted from 1, into a chosen field. The two rank functions turn a row into a group
 * number, lower groups first, and orderRowsField reads the places back so an expected order is a
 * plain list of integers. A table covers grouping and odd input, a second test compares whole
 * rows, and the last checks a long list for stability.
 */
#include "app/panels/recharge/OrderRows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace order_rows_test {

using nlohmann::json;

int orderRowsUnclaimedFirst(const json& row) {
    return row.value("isfinished", 0) == 0 ? 0 : 1;
}

// Claimable, then unreached, then claimed.
int orderRowsByTierState(const json& row) {
    // Any other state, or none at all, falls into the last group with the claimed rows.
    const std::string state = row.value("state", "");
    return state == "claimable" ? 0 : state == "unreached" ? 1 : 2;
}

// The values of one field of each row, in order (-1 where the row lacks it).
std::vector<int> orderRowsField(const json& rows, const std::string& field) {
    std::vector<int> out;
    // contains is false for an entry that is no object, so such an entry gives -1 instead of
    // throwing on the lookup.
    for (const auto& r : rows)
        out.push_back(r.contains(field) && r[field].is_number_integer() ? r[field].get<int>() : -1);
    return out;
}

TEST(OrderRows, GroupsKeepThePushedOrderAndEveryRowItsPlace) {
    struct Case {
        const char* what;
        json rows;
        std::string field;
        // Null keeps the pushed order. The place is written before the rank runs: ranking by -pos
        // gives -1, -2, -3 and so the order 3, 2, 1, while an unset place would tie the rows at 0
        // and leave 1, 2, 3.
        RowRank rank;
        std::vector<int> positions; // of the rows as ordered
    } cases[] = {
        {"claimed rows go last",
         json::parse(R"([{"isfinished":1},{"isfinished":0},{"isfinished":1},{"isfinished":0}])"),
         "task_id",
         orderRowsUnclaimedFirst,
         {2, 4, 1, 3}},
        {"three groups",
         json::parse(R"([{"state":"claimed"},{"state":"claimable"},{"state":"unreached"},
                         {"state":"claimable"},{"state":"claimed"},{"state":"unreached"}])"),
         "id",
         orderRowsByTierState,
         {2, 4, 3, 6, 1, 5}},
        {"one group",
         json::parse(R"([{"isfinished":0},{"isfinished":0},{"isfinished":0}])"),
         "task_id",
         orderRowsUnclaimedFirst,
         {1, 2, 3}},
        {"no rank", json::parse(R"([{"isfinished":1},{"isfinished":0}])"), "task_id", nullptr, {1, 2}},
        // The server's own field of that name gives way to the place.
        {"pushed field replaced",
         json::parse(R"([{"id":70,"isfinished":1},{"id":"x","isfinished":0}])"),
         "id",
         orderRowsUnclaimedFirst,
         {2, 1}},
        // Places count every entry of the push, records or not.
        {"entries that are no records",
         json::parse(R"([5,{"isfinished":1},null,"a",[1],{"isfinished":0}])"),
         "task_id",
         orderRowsUnclaimedFirst,
         {6, 2}},
        {"negative ranks first",
         json::parse(R"([{"r":3},{"r":-2},{"r":0},{"r":-2}])"),
         "pos",
         [](const json& row) { return row.value("r", 0); },
         {2, 4, 3, 1}},
        {"the rank sees the place",
         json::parse(R"([{},{},{}])"),
         "pos",
         [](const json& row) { return -row.value("pos", 0); },
         {3, 2, 1}},
        {"empty list", json::array(), "task_id", orderRowsUnclaimedFirst, {}},
        {"an object, not a list", json::parse(R"({"1":{"isfinished":0}})"), "task_id", orderRowsUnclaimedFirst, {}},
        {"a text", json("[]"), "task_id", orderRowsUnclaimedFirst, {}},
        {"null", json(), "task_id", orderRowsUnclaimedFirst, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json out = orderRows(c.rows, c.field, c.rank);
        ASSERT_TRUE(out.is_array());
        EXPECT_EQ(orderRowsField(out, c.field), c.positions);
    }
}

TEST(OrderRows, RowsComeBackWhole) {
    json rows = json::parse(R"([{"isfinished":1,"brief":"a","awardItem":[[101,5]]},{"isfinished":0,"brief":"b"}])");
    json out = orderRows(rows, "task_id", orderRowsUnclaimedFirst);
    // Objects compare by key and value whatever the key order, so a lost, changed or extra field
    // fails here.
    EXPECT_EQ(out, json::parse(R"([{"isfinished":0,"brief":"b","task_id":2},
                                   {"isfinished":1,"brief":"a","awardItem":[[101,5]],"task_id":1}])"));
}

// A sort that is not stable keeps small lists in order by chance; a long one shows it.
TEST(OrderRows, LongListsStayStableInEachGroup) {
    json rows = json::array();
    // 7919 leaves 2 when divided by 3, so exactly the indexes divisible by 3 are unclaimed: 3334
    // rows against 6666.
    for (int i = 0; i < 10000; ++i)
        rows.push_back({{"isfinished", (i * 7919) % 3 == 0 ? 0 : 1}});
    json out = orderRows(rows, "task_id", orderRowsUnclaimedFirst);
    ASSERT_EQ(out.size(), 10000u);
    int last = 0;
    bool secondGroup = false;
    for (const auto& r : out) {
        const int pos = r["task_id"].get<int>();
        const bool claimed = r["isfinished"].get<int>() != 0;
        // The place less one is the index the row was built from, so its flag can be worked out
        // again and compared.
        ASSERT_EQ(claimed, (pos - 1) * 7919 % 3 != 0) << "row " << pos << " lost its place";
        // Places start low again in the second group: the last unclaimed row is 10000 and the
        // first claimed one is 2, so the comparison has to restart.
        if (claimed && !secondGroup) {
            secondGroup = true;
            last = 0;
        }
        ASSERT_FALSE(!claimed && secondGroup) << "an unclaimed row after the claimed ones";
        ASSERT_GT(pos, last) << "group order broken at " << pos;
        last = pos;
    }
}

} // namespace order_rows_test

// The test server's dice tower: the floor and the cost it answers, a move by a whole roll of 1 to 6
// (never past the top), every other roll value refused without a move, and the path's other
// actions left to the scenario's scripted pushes.
#include "ScriptSession.h"

#include "app/NetProtocol.h"
#include "core/ByteArray.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace dice_tower_script_test {

// Sends raw payloads to one script path and judges the server by its pushes, its log lines and the
// floor it reports afterwards. Rolls get no push, so a move is seen only by asking for the floor
// again. The floor lasts through a session, which makes the order of requests within a test
// matter, while each test's own fixture starts again at floor 1.
constexpr const char* kDiceTowerPath = "gui.PanelApotheosize.handlePanelData";

testserver::Scenario diceTowerScenario() {
    auto s = testserver::Scenario::defaults();
    // Scripted on the tower's own path, so a push of this type shows that the tower left the
    // request to the scenario.
    s.pushPaths[kDiceTowerPath] = {testserver::Push{"PanelApotheosize", nlohmann::json{{"cmd", "init"}}}};
    return s;
}

class DiceTowerScript : public ::testing::Test, protected scripttest::ScriptSession {
protected:
    DiceTowerScript() : ScriptSession(diceTowerScenario()) { EXPECT_TRUE(enter()); }

    // The pushes answering one request on the tower's path, as (type, body).
    std::vector<std::pair<std::string, nlohmann::json>> ask(const std::string& payload) {
        return scriptPushes(kDiceTowerPath, payload);
    }
    // The floor the server answers the opening request with.
    std::optional<int64_t> floor() {
        auto pushes = ask(R"({"actionid":"pagupdate"})");
        // Any other answer becomes nullopt, which equals no floor, so the comparison fails without
        // reading a push that is not there.
        if (pushes.size() != 1 || pushes[0].first != "PanelPagodanew")
            return std::nullopt;
        return pushes[0].second.value("level", int64_t(-1));
    }
};

TEST_F(DiceTowerScript, TheOpeningGetsTheFloorAndTheCost) {
    auto pushes = ask(R"({"actionid":"pagupdate"})");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].first, "PanelPagodanew");
    EXPECT_EQ(pushes[0].second, nlohmann::json::parse(R"({"cmd":"reqData","level":1,"data":{"gold":[[1,20000]]}})"));
}

TEST_F(DiceTowerScript, OnlyAWholeRollOfOneToSixMoves) {
    struct Case {
        const char* payload;
        bool refused;
        int64_t floorAfter;
    };
    // The cases run in one session and build on each other: 1 + 3 = 4, the refusals stay at 4,
    // then 4 + 6 = 10 and 10 + 1 = 11. Even 3.0 is refused, as JSON reads it as a floating-point
    // number, and 18446744073709551615 does not fit a signed 64-bit integer.
    const Case cases[] = {
        {R"({"actionid":"pagupdatenum","index":3})", false, 4},
        {R"({"actionid":"pagupdatenum","index":0})", true, 4},
        {R"({"actionid":"pagupdatenum","index":7})", true, 4},
        {R"({"actionid":"pagupdatenum","index":-2})", true, 4},
        {R"({"actionid":"pagupdatenum","index":2.5})", true, 4},
        {R"({"actionid":"pagupdatenum","index":3.0})", true, 4},
        {R"({"actionid":"pagupdatenum","index":"5"})", true, 4},
        {R"({"actionid":"pagupdatenum","index":18446744073709551615})", true, 4},
        {R"({"actionid":"pagupdatenum","index":-9223372036854775808})", true, 4},
        {R"({"actionid":"pagupdatenum","index":null})", true, 4},
        {R"({"actionid":"pagupdatenum"})", true, 4},
        {R"({"actionid":"pagupdatenum","index":6})", false, 10},
        {R"({"actionid":"pagupdatenum","index":1})", false, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        // Cleared for each case so that the one line expected below belongs to this roll; the
        // floor is asked for only after the log has been checked.
        logs.clear();
        EXPECT_TRUE(ask(c.payload).empty()) << "a roll is not answered";
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].rfind("refused dice index", 0) == 0, c.refused) << logs[0];
        EXPECT_EQ(floor(), c.floorAfter);
    }
}

TEST_F(DiceTowerScript, TheTopFloorIsNeverPassed) {
    // Fourteen sixes lead from 1 to 85. The fifteenth would reach 91 and is cut to 88, not
    // refused.
    for (int i = 0; i < 15; ++i)
        ask(R"({"actionid":"pagupdatenum","index":6})");
    EXPECT_EQ(floor(), 88);
    ask(R"({"actionid":"pagupdatenum","index":1})");
    EXPECT_EQ(floor(), 88);
}

TEST_F(DiceTowerScript, OtherActionsOnThePathGetTheScriptedPushes) {
    // An unknown action, an action that is not a string, text that is not JSON and an array; the
    // bare word pagupdate does not count as the opening request.
    for (const char* payload : {R"({"actionid":"init"})", R"({"actionid":5})", "pagupdate", R"([1,2])"}) {
        SCOPED_TRACE(payload);
        auto pushes = ask(payload);
        ASSERT_EQ(pushes.size(), 1u);
        EXPECT_EQ(pushes[0].first, "PanelApotheosize");
    }
    EXPECT_EQ(floor(), 1);
}

} // namespace dice_tower_script_test

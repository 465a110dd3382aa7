// The test server's star signs: the sign list it answers the opening with, a reported draw that
// lights its sign and takes one material (the first even at rate 0, nothing being lit to land on),
// and every claim it cannot stand behind (a sign outside the twelve or of another kind, a lit sign
// while the rate is sure, an unlit one while it is 0, no material) refused unanswered; the path's
// other actions are the scenario's.
#include "ScriptSession.h"

#include "app/NetProtocol.h"
#include "core/ByteArray.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace star_sign_script_test {

constexpr const char* kStarSignPath = "gui.PanelConstellation.onPanelData";

testserver::Scenario starSignScenario() {
    auto s = testserver::Scenario::defaults();
    s.pushPaths[kStarSignPath] = {testserver::Push{"PanelNotice", nlohmann::json{{"cmd", "tip"}}}};
    return s;
}

class StarSignScript : public ::testing::Test, protected scripttest::ScriptSession {
protected:
    StarSignScript() : ScriptSession(starSignScenario()) { EXPECT_TRUE(enter()); }

    // The pushes answering one request on the path, as (type, body).
    std::vector<std::pair<std::string, nlohmann::json>> ask(const std::string& payload) {
        return scriptPushes(kStarSignPath, payload);
    }
    std::string avatar(int64_t sign) { return nlohmann::json({{"actionid", "avatar"}, {"index", sign}}).dump(); }
    // The signs lit and the material held, from the server's answer to the opening.
    struct Signs {
        std::vector<int> lit;
        int64_t held = -1;
        bool operator==(const Signs&) const = default;
    };
    Signs signs() {
        auto pushes = ask(R"({"actionid":"reqData"})");
        EXPECT_EQ(pushes.size(), 1u);
        if (pushes.empty())
            return {};
        return read(pushes[0].second);
    }
    static Signs read(const nlohmann::json& body) {
        Signs s;
        const auto& data = body.at("data");
        for (size_t i = 0; i < data.size(); ++i)
            if (data[i].value("lingqu", 0) > 0)
                s.lit.push_back(static_cast<int>(i) + 1);
        s.held = body.value("ismaterials", int64_t(-1));
        return s;
    }
};

TEST_F(StarSignScript, TheOpeningGetsTwelveUnlitSignsTheirRatesAndTheMaterial) {
    auto pushes = ask(R"({"actionid":"reqData"})");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].first, "PanelConstellation");
    const auto& body = pushes[0].second;
    EXPECT_EQ(body.value("cmd", ""), "reqData");
    ASSERT_TRUE(body.contains("data") && body["data"].is_array());
    ASSERT_EQ(body["data"].size(), 12u);
    const int64_t rates[] = {0, 10000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500, 0};
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(body["data"][i].value("lingqu", -1), 0);
        EXPECT_EQ(body["data"][i].value("probability", int64_t(-1)), rates[i]);
    }
    EXPECT_EQ(body["data"][0].value("item", 0), 5001);
    EXPECT_EQ(body["data"][0].value("num", 0), 1);
    EXPECT_EQ(body.value("ismaterials", 0), 100);
    EXPECT_EQ(body["buffinfo"], nlohmann::json::parse(R"([["HpMax",500],["DC",20],["DCMax",40]])"));
}

TEST_F(StarSignScript, ASoundClaimLightsItsSignTakesOneMaterialAndIsAnswered) {
    // The first rate is 0, yet with nothing lit the draw can only land on an unlit sign.
    auto pushes = ask(avatar(7));
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].first, "PanelConstellation");
    EXPECT_EQ(read(pushes[0].second), (Signs{{7}, 99}));
    EXPECT_EQ(pushes[1].first, "PanelNotice") << "then the path's scripted pushes";
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "star sign 7: 1 lit");

    // The second rate is sure; from the third on a lit sign is a sound claim too.
    ask(avatar(1));
    EXPECT_EQ(signs(), (Signs{{1, 7}, 98}));
    logs.clear();
    ask(avatar(7));
    EXPECT_EQ(signs(), (Signs{{1, 7}, 97})) << "a miss still costs its material";
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "star sign 7: 2 lit");
}

TEST_F(StarSignScript, ClaimsTheServerCannotStandBehindAreRefusedUnanswered) {
    ask(avatar(3)); // one lit; the next rate is still sure
    struct Case {
        const char* payload;
    };
    const Case cases[] = {
        {R"({"actionid":"avatar","index":0})"},
        {R"({"actionid":"avatar","index":13})"},
        {R"({"actionid":"avatar","index":-1})"},
        {R"({"actionid":"avatar","index":4.0})"},
        {R"({"actionid":"avatar","index":4.5})"},
        {R"({"actionid":"avatar","index":"4"})"},
        {R"({"actionid":"avatar","index":null})"},
        {R"({"actionid":"avatar","index":[4]})"},
        {R"({"actionid":"avatar","index":18446744073709551615})"},
        {R"({"actionid":"avatar","index":-9223372036854775808})"},
        {R"({"actionid":"avatar"})"},
        {R"({"actionid":"avatar","index":3})"}, // lit, while the rate allows only unlit signs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        logs.clear();
        EXPECT_TRUE(ask(c.payload).empty());
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].rfind("refused star sign claim", 0), 0u) << logs[0];
        EXPECT_EQ(signs(), (Signs{{3}, 99}));
    }
}

TEST_F(StarSignScript, TheLastSignNeverLightsAndNoClaimIsSoundOnceTheMaterialIsGone) {
    for (int k = 1; k <= 11; ++k)
        ask(avatar(k));
    EXPECT_EQ(signs(), (Signs{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 89}));
    // Eleven lit, the rate is 0: only a lit sign is a sound claim.
    struct Case {
        int64_t sign;
        bool sound;
    };
    const Case cases[] = {{12, false}, {5, true}, {11, true}, {1, true}};
    int64_t held = 89;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        logs.clear();
        EXPECT_EQ(ask(avatar(c.sign)).size(), c.sound ? 2u : 0u);
        ASSERT_EQ(logs.size(), 1u);
        if (c.sound) {
            --held;
            EXPECT_EQ(logs[0], "star sign " + std::to_string(c.sign) + ": 11 lit");
        } else {
            EXPECT_EQ(logs[0].rfind("refused star sign claim", 0), 0u) << logs[0];
        }
        EXPECT_EQ(signs(), (Signs{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, held}));
    }

    // A fresh session: misses on sign 1 until the material runs out, then no claim goes through.
    scripttest::ScriptSession other(scenario);
    ASSERT_TRUE(other.enter());
    auto claim = [&](int64_t sign) { return other.answers(kStarSignPath, avatar(sign)).size(); };
    EXPECT_EQ(claim(1), 2u);
    EXPECT_EQ(claim(2), 2u);
    for (int i = 0; i < 98; ++i)
        ASSERT_EQ(claim(1), 2u) << i;
    other.logs.clear();
    EXPECT_EQ(claim(3), 0u) << "no material left";
    ASSERT_EQ(other.logs.size(), 1u);
    EXPECT_EQ(other.logs[0].rfind("refused star sign claim", 0), 0u);
}

TEST_F(StarSignScript, OtherActionsOnThePathGetTheScriptedPushes) {
    for (const char* payload : {R"({"actionid":"fresh"})", R"({"actionid":5})", "reqData", R"([1,2])"}) {
        SCOPED_TRACE(payload);
        auto pushes = ask(payload);
        ASSERT_EQ(pushes.size(), 1u);
        EXPECT_EQ(pushes[0].first, "PanelNotice");
    }
    EXPECT_EQ(signs(), (Signs{{}, 100}));
}

} // namespace star_sign_script_test

// The test server's check of the artifact level requests: on the three step paths a level-up or
// exchange request must claim the level that the own inner power gives (0, the only power the
// session tells) and the next one; any other claim is refused unanswered, a sound one and the
// paths' other requests get the scenario's scripted pushes.
#include "ScriptSession.h"

#include "app/NetProtocol.h"
#include "core/ByteArray.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace artifact_level_claim_test {

struct ArtifactPath {
    const char* path;
    const char* type;
};
const ArtifactPath kArtifactPaths[] = {
    {"gui.StepCutting.handlePanelData", "PanelCutting"},
    {"gui.StepCuDouli.handlePanelData", "PanelCuDouli"},
    {"gui.StepCuHudun.handlePanelData", "PanelCuHudun"},
};

testserver::Scenario artifactScenario() {
    auto s = testserver::Scenario::defaults();
    for (const auto& p : kArtifactPaths)
        s.pushPaths[p.path] = {testserver::Push{p.type, nlohmann::json{{"cmd", "update"}}}};
    return s;
}

class ArtifactLevelClaim : public ::testing::Test, protected scripttest::ScriptSession {
protected:
    ArtifactLevelClaim() : ScriptSession(artifactScenario()) { EXPECT_TRUE(enter()); }

    // The push types answering one request on a path.
    std::vector<std::string> ask(const char* path, const std::string& payload) {
        std::vector<std::string> types;
        for (const auto& [type, body] : scriptPushes(path, payload))
            types.push_back(type);
        return types;
    }
};

TEST_F(ArtifactLevelClaim, OnlyTheClaimOfTheOwnPowerIsAnswered) {
    const struct {
        const char* payload;
        bool refused;
    } cases[] = {
        {R"({"btn":"btnJinJie","NowLv":0,"NetLv":1})", false},
        {R"({"btn":"btnDuihuan","NowLv":0,"NetLv":1})", false},
        {R"({"btn":"btnJinJie","NowLv":0.0,"NetLv":1.0})", false},
        {R"({"btn":"btnJinJie","NowLv":2.5,"NetLv":3.5})", true},
        {R"({"btn":"btnJinJie","NowLv":0,"NetLv":2})", true},
        {R"({"btn":"btnJinJie","NowLv":0,"NetLv":0})", true},
        {R"({"btn":"btnJinJie","NowLv":0.01,"NetLv":1.01})", true},
        {R"({"btn":"btnDuihuan","NowLv":-1,"NetLv":0})", true},
        {R"({"btn":"btnJinJie","NowLv":"0","NetLv":"1"})", true},
        {R"({"btn":"btnJinJie","NowLv":null,"NetLv":1})", true},
        {R"({"btn":"btnJinJie","NowLv":0})", true},
        {R"({"btn":"btnJinJie","NetLv":1})", true},
        {R"({"btn":"btnJinJie"})", true},
        {R"({"btn":"btnJinJie","NowLv":18446744073709551615,"NetLv":1})", true},
        {R"({"btn":"btnJinJie","NowLv":1e308,"NetLv":1e308})", true},
        {R"({"btn":"btnJinJie","NowLv":[0],"NetLv":[1]})", true},
    };
    for (const auto& p : kArtifactPaths) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.path) + " " + c.payload);
            logs.clear();
            const auto answered = ask(p.path, c.payload);
            if (c.refused) {
                EXPECT_TRUE(answered.empty()) << "a refused claim is not answered";
                ASSERT_EQ(logs.size(), 1u);
                EXPECT_EQ(logs[0].rfind("refused artifact level claim", 0), 0u) << logs[0];
            } else {
                EXPECT_EQ(answered, std::vector<std::string>{p.type});
                EXPECT_TRUE(logs.empty()) << logs[0];
            }
        }
    }
}

TEST_F(ArtifactLevelClaim, OtherRequestsOnThePathsGetTheScriptedPushes) {
    for (const auto& p : kArtifactPaths) {
        for (const char* payload :
             {R"({"btn":"openbg"})", R"({"btn":"btnOther","NowLv":7})", R"({"btn":5})", "openbg", R"([1,2])"}) {
            SCOPED_TRACE(std::string(p.path) + " " + payload);
            EXPECT_EQ(ask(p.path, payload), std::vector<std::string>{p.type});
        }
    }
    // Another path is not checked: a claim there goes to its own scripted pushes or none.
    logs.clear();
    EXPECT_TRUE(ask("gui.PanelCutting.handlePanelData", R"({"btn":"btnJinJie","NowLv":9,"NetLv":3})").empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].rfind("no scripted push", 0), 0u) << logs[0];
}

} // namespace artifact_level_claim_test

// The test server's recharge screen: the offer list it answers the opening with, the path's other
// actions left to the scenario's scripted pushes; and the client's recharge screen filling its
// list from that answer over the loopback connection.
#include "LoginFlow.h"
#include "ScriptSession.h"

#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/ui/UITableView.h"
#include "core/ByteArray.h"
#include "host/Director.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace recharge_script_test {

constexpr const char* kRechargeScriptPath = "gui.PanelRecharge.onPanelData";

testserver::Scenario rechargeScenario() {
    auto s = testserver::Scenario::defaults();
    s.pushPaths[kRechargeScriptPath] = {testserver::Push{"PanelNotice", nlohmann::json{{"cmd", "tip"}}}};
    return s;
}

class RechargeScript : public ::testing::Test, protected scripttest::ScriptSession {
protected:
    RechargeScript() : ScriptSession(rechargeScenario()) { EXPECT_TRUE(enter()); }

    // The pushes answering one request on the path, as (type, body).
    std::vector<std::pair<std::string, nlohmann::json>> ask(const std::string& payload) {
        return scriptPushes(kRechargeScriptPath, payload);
    }
};

TEST_F(RechargeScript, TheOpeningGetsThreeUntakenOffers) {
    auto pushes = ask(R"({"actionid":"fresh"})");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].first, "PanelRecharge");
    EXPECT_EQ(pushes[0].second, nlohmann::json::parse(R"({"cmd":"reqData","data":[
        {"goldid":1001,"gold":6,"item":[[5001,1],[5002,1]],"info":"0","lingq":0},
        {"goldid":1002,"gold":30,"item":[[5001,5],[5002,2]],"info":"0","lingq":0},
        {"goldid":1003,"gold":68,"item":[[5001,10],[5002,5]],"info":"加赠10%","lingq":0}]})"));
    EXPECT_TRUE(logs.empty());
}

TEST_F(RechargeScript, OtherActionsOnThePathGetTheScriptedPushes) {
    for (const char* payload :
         {R"({"actionid":"chargels","payId":1001,"num":6})", R"({"actionid":"charge","payId":1,"current":0,"accu":0})",
          R"({"actionid":5})", "fresh", R"(["fresh"])"}) {
        SCOPED_TRACE(payload);
        auto pushes = ask(payload);
        ASSERT_EQ(pushes.size(), 1u);
        EXPECT_EQ(pushes[0].first, "PanelNotice");
    }
}

// The client against the server: the main screen's recharge key opens the screen, whose opening
// request the server answers with its offers.
class RechargeEndToEnd : public LoginFlow {};

std::shared_ptr<UITableView> rechargeEndToEndList() {
    auto scene = host::Director::getInstance().getRunningScene();
    auto panel = scene ? scene->findByName("extend_Recharge") : nullptr;
    return panel ? std::dynamic_pointer_cast<UITableView>(panel->findByName("datalist")) : nullptr;
}

std::string rechargeEndToEndCell(int64_t index, const std::string& name) {
    auto list = rechargeEndToEndList();
    auto cell = list ? list->getModelByIndex(index) : nullptr;
    auto text = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName(name)) : nullptr;
    return text ? text->getString() : "(no " + name + ")";
}

TEST_F(RechargeEndToEnd, TheRechargeScreenFillsItsListFromTheServer) {
    ASSERT_TRUE(loginToMap());
    // The main screen's parts are built over the first frames of the map.
    ASSERT_TRUE(runUntil([] {
        auto scene = host::Director::getInstance().getRunningScene();
        return scene && scene->findByName("recharge");
    }));
    auto scene = host::Director::getInstance().getRunningScene();
    auto button = scene ? scene->findByName("recharge") : nullptr;
    ASSERT_TRUE(button);
    const host::Size size = button->getContentSize();
    const host::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
    host::TouchDispatcher::shared().touchBegan(1, at);
    host::TouchDispatcher::shared().touchEnded(1, at);
    ASSERT_TRUE(runUntil([] {
        auto list = rechargeEndToEndList();
        return list && list->getTotalLength() == 3 && rechargeEndToEndCell(3, "gold") == "$68";
    })) << "the list did not fill";
    EXPECT_EQ(rechargeEndToEndCell(1, "gold"), "$6");
    EXPECT_EQ(rechargeEndToEndCell(2, "gold"), "$30");
    EXPECT_EQ(rechargeEndToEndCell(3, "info1"), "加赠10%");
}

} // namespace recharge_script_test

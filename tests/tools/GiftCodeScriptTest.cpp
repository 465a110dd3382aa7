// The test server's gift codes: the code of the request checked against the scenario's list and
// the player told of the gift it names or of the refusal, whatever gift name comes beside it; the
// scenario's own list; and the client's gift-code screen redeeming a code over the loopback
// connection.
#include "LoginFlow.h"
#include "ScriptSession.h"

#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "core/ByteArray.h"
#include "host/Director.h"
#include "host/EditBox.h"
#include "host/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace gift_code_script_test {

constexpr const char* kGiftScriptPath = "npc.voskui.a3libaoma.luaitem";
constexpr const char* kGiftScriptUnknown = "激活码不存在，请核对后再试！";

class GiftCodeScript : public ::testing::Test, protected scripttest::ScriptSession {
protected:
    // Each message answering one request on the path: "alert <kinds> <flags> <text>", or the id of
    // any other message.
    std::vector<std::string> ask(const std::string& payload) {
        std::vector<std::string> out;
        for (auto& b : answers(kGiftScriptPath, payload)) {
            const uint16_t id = b.readUShort();
            if (id != NetProtocol::cNotifyAlert) {
                out.push_back(std::to_string(id));
                continue;
            }
            const int32_t kinds = b.readInt(), flags = b.readInt();
            out.push_back("alert " + std::to_string(kinds) + " " + std::to_string(flags) + " " + b.readString());
        }
        return out;
    }
};

TEST_F(GiftCodeScript, OnlyTheCodeDecidesAndNamesTheGift) {
    ASSERT_TRUE(enter());
    struct Case {
        std::string payload;
        std::string answer;
    };
    const std::string refused = std::string("alert 1 0 ") + kGiftScriptUnknown;
    const std::vector<Case> cases{
        {R"({"gift":"xinshou","code":"518"})", "alert 1 0 礼包领取成功：xinshou"},
        {R"({"code":"青云锦囊"})", "alert 1 0 礼包领取成功：ruqun"},
        // The name beside the code is not looked at: the code's own gift is handed out.
        {R"({"gift":"kefu","code":"518"})", "alert 1 0 礼包领取成功：xinshou"},
        {R"({"gift":"kefu","code":"VIP364"})", "alert 1 0 礼包领取成功：kefu"},
        // A name alone, a code unknown or not exact, or no JSON object claims nothing.
        {"kefu", refused},
        {R"({"gift":"kefu"})", refused},
        {R"({"gift":"kefu","code":"vip364"})", refused},
        {R"({"code":"518 "})", refused},
        {R"({"code":518})", refused},
        {R"(["518"])", refused},
        {"", refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(ask(c.payload), std::vector<std::string>{c.answer});
    }
    for (const auto& line : logs)
        for (const char* code : {"518", "青云锦囊", "VIP364", "vip364"})
            EXPECT_EQ(line.find(code), std::string::npos) << line;
}

TEST_F(GiftCodeScript, TheScenarioListsItsOwnCodes) {
    std::string error;
    auto own = testserver::Scenario::parse(
        R"({"giftCodes":[{"code":"A1","gift":"first"},{"code":"A1","gift":"second"}]})", error);
    ASSERT_TRUE(own) << error;
    scenario.giftCodes = own->giftCodes;
    ASSERT_TRUE(enter());
    EXPECT_EQ(ask(R"({"code":"A1"})"), std::vector<std::string>{"alert 1 0 礼包领取成功：first"});
    EXPECT_EQ(ask(R"({"gift":"xinshou","code":"518"})"),
              std::vector<std::string>{std::string("alert 1 0 ") + kGiftScriptUnknown})
        << "the default codes are gone with the default list";

    for (const char* broken :
         {R"({"giftCodes":{"A1":"first"}})", R"({"giftCodes":[{"code":"A1"}]})",
          R"({"giftCodes":[{"code":"","gift":"g"}]})", R"({"giftCodes":[{"code":5,"gift":"g"}]})"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(testserver::Scenario::parse(broken, error));
    }
}

// The client against the server: the gift-code screen opened by its key sends the typed code,
// and the server's answer reaches the player as an alert.
class GiftCodeEndToEnd : public LoginFlow {};

host::NodePtr giftCodeEndToEndPanel() {
    auto scene = host::Director::getInstance().getRunningScene();
    return scene ? scene->findByName("extend_breakup") : nullptr;
}

bool giftCodeEndToEndAlerted(const std::string& text) {
    auto* q = NetClient.alertQueue("alert");
    return q && std::find(q->begin(), q->end(), text) != q->end();
}

TEST_F(GiftCodeEndToEnd, ACodeTypedOnTheScreenIsCheckedByTheServer) {
    ASSERT_TRUE(loginToMap());
    // The main screen's parts, the panel layer among them, are built over the first frames of the map.
    ASSERT_TRUE(runUntil([] {
        auto scene = host::Director::getInstance().getRunningScene();
        return scene && scene->findByName("recharge");
    }));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "extend_breakup"}}));
    ASSERT_TRUE(runUntil([] {
        auto panel = giftCodeEndToEndPanel();
        return panel && panel->findByName("breakup_code") && panel->findByName("btn_10");
    })) << "the screen did not open";
    const std::vector<std::pair<std::string, std::string>> redeems{{"518", "礼包领取成功：xinshou"},
                                                                   {"GUESS-1", kGiftScriptUnknown}};
    for (const auto& redeem : redeems) {
        const std::string code = redeem.first, answer = redeem.second;
        SCOPED_TRACE(code);
        auto panel = giftCodeEndToEndPanel();
        ASSERT_TRUE(panel);
        auto box = std::dynamic_pointer_cast<host::EditBox>(panel->findByName("breakup_code"));
        ASSERT_TRUE(box);
        box->setText(code);
        auto button = panel->findByName("btn_10");
        ASSERT_TRUE(button);
        const host::Size size = button->getContentSize();
        const host::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        host::TouchDispatcher::shared().touchBegan(1, at);
        host::TouchDispatcher::shared().touchEnded(1, at);
        EXPECT_TRUE(runUntil([answer] { return giftCodeEndToEndAlerted(answer); })) << answer;
    }
}

} // namespace gift_code_script_test

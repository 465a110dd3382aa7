/*
 * Checks the platform layer from both sides: messages the host sends in, and the calls, toasts,
 * wait indicators and prints that go out to a recording bridge. Incoming messages change static
 * fields of PlatformTool and run whatever slots are registered; outgoing traffic is gathered in
 * hostLog, where the tests read it. Phone payment joins the two, since the init message supplies
 * the centre address, an HTTP peer answers the order request, and only then does the bridge get
 * the pay call. Time-outs are reached by stepping the clock.
 */
#include "BridgeTestUtil.h"

#include "app/util/Encoding.h"
#include "app/zuvek/game.h"
#include "host/Log.h"
#include "support/HttpPeer.h"

namespace platform_tool_test {

using nlohmann::json;

class PlatformToolTest : public BridgeTest {};

TEST_F(PlatformToolTest, StartValuesBeforeAnyInit) {
    EXPECT_EQ(PlatformTool::getSku(), "TARVEN");
    EXPECT_EQ(PlatformTool::getPlatformId(), 0);
    EXPECT_EQ(PlatformTool::getCenterUrl(), "");
    EXPECT_EQ(PlatformTool::platform(), PlatformKind::Desktop);
    EXPECT_EQ(PlatformTool::getConfigString("version"), "1.0");
    EXPECT_EQ(PlatformTool::getConfigString("system_code"), "");
    EXPECT_EQ(PlatformTool::getNetState(), 2);
}

TEST_F(PlatformToolTest, LoginMessageGivesAccountAndKey) {
    int logins = 0;
    PlatformTool::setSDKLoginCallBack([&] { ++logins; });
    PlatformTool::injectHostMessage("onLogin|A|B");
    EXPECT_EQ(PlatformTool::getAccount(), "A");
    // The token is everything after "onLogin|", bars included, while the account is only the first
    // field.
    EXPECT_EQ(PlatformTool::getToken(), "A|B");
    PlatformTool::injectHostMessage("onLogin|K");
    EXPECT_EQ(PlatformTool::getAccount(), "K");
    EXPECT_EQ(PlatformTool::getToken(), "K");
    EXPECT_EQ(logins, 2);
}

TEST_F(PlatformToolTest, InitMessageStoresThePresentFieldsOnly) {
    int inits = 0;
    PlatformTool::setSDKInitCallBack([&] { ++inits; });
    platform_listener("onInit|ch|7|SKU|os|maker|dev|type|http://centre/");
    EXPECT_EQ(PlatformTool::getCenterUrl(), "http://centre/");
    // A shorter message changes only the fields it carries: the platform name becomes "chan",
    // while the SKU and device id of the first message stay.
    platform_listener("onInit|chan|7");
    EXPECT_EQ(PlatformTool::getPlatform(), "chan");
    EXPECT_EQ(PlatformTool::getPlatformId(), 7);
    EXPECT_EQ(PlatformTool::getSku(), "SKU");
    EXPECT_EQ(PlatformTool::getDeviceId(), "dev");
    // A field that is present but empty does overwrite. The two empty fields clear the SKU and the
    // OS, and the vendor, which the message does not reach, keeps "maker".
    platform_listener("onInit|chan|x||");
    EXPECT_EQ(PlatformTool::getPlatformId(), 0) << "not a number";
    EXPECT_EQ(PlatformTool::getSku(), "");
    EXPECT_EQ(PlatformTool::getDeviceOs(), "");
    EXPECT_EQ(PlatformTool::getDeviceVender(), "maker");
    // The callback runs for each init message, including the short one and the one with a bad
    // number.
    EXPECT_EQ(inits, 3);
    PlatformTool::initVar();
    EXPECT_EQ(PlatformTool::getSku(), "TARVEN");
}

TEST_F(PlatformToolTest, OtherMessagesRunTheirSlotsOrNothing) {
    std::vector<std::string> ran;
    PlatformTool::setSDKLoginOutCallBack([&] { ran.push_back("logout"); });
    PlatformTool::setSDKChangeAccount([&] { ran.push_back("change"); });
    PlatformTool::setSDKSessionInvalid([&] { ran.push_back("invalid"); });
    int started = 0;
    PlatformTool::links.sceneStartHandStart = [&] { ++started; };
    // Names are matched with their case, so "ONLOGOUT" runs nothing and "logout" appears once. The
    // empty, bars-only and unknown messages must pass without effect.
    for (const char* m : {"onLogout", "onChangeAccount", "onSessionInvalid", "onRelogin", "onPay|1|2", "onAnnc",
                          "ONLOGOUT", "", "|||", "sdkinit", "onBattery|77", "onNetwork|5", "onBattery"})
        platform_listener(m);
    EXPECT_EQ(ran, (std::vector<std::string>{"logout", "change", "invalid"}));
    EXPECT_EQ(started, 1);
    // The last message, "onBattery" without a value, leaves the earlier 77 in place.
    EXPECT_EQ(PlatformTool::getBattery(), 77);
    EXPECT_EQ(PlatformTool::getNetworkKind(), 5);
    EXPECT_EQ(PlatformTool::getAccount(), "");
    // A network kind no int can hold is no kind at all.
    for (const char* m : {"onNetwork|1e300", "onNetwork|-3e9", "onNetwork|2147483648"}) {
        // A valid kind is set first, so the 0 must come from the bad message and not from an
        // earlier turn. The last case, 2147483648, is one above the largest 32-bit int.
        platform_listener("onNetwork|5");
        platform_listener(m);
        EXPECT_EQ(PlatformTool::getNetworkKind(), 0) << m;
    }
}

TEST_F(PlatformToolTest, ListenerLogsTheKeyOnly) {
    std::vector<std::string> lines;
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    platform_listener("onLogin|secret-key-123");
    // The sink refers to the local list and must not outlive it.
    host::setLogSink(old);
    for (const auto& l : lines)
        EXPECT_EQ(l.find("secret-key-123"), std::string::npos) << l;
}

TEST_F(PlatformToolTest, PlatformCallsGoToTheBridgeExceptInTestMode) {
    installBridge(PlatformKind::Android);
    PlatformTool::callPlatformFunc("login"); // not a table
    PlatformTool::doSdkLogin();
    PlatformTool::doTestLogin("acc", "pw");
    // Three calls were made but two arrive: the bare string is dropped before the bridge.
    ASSERT_EQ(hostLog.calls.size(), 2u);
    // Comparing the dumped text also fixes the key order, with "func" first.
    EXPECT_EQ(hostLog.calls[0].dump(), R"({"func":"login"})");
    EXPECT_EQ(hostLog.calls[1].dump(), R"({"func":"testlogin","account":"acc","password":"pw"})");
    buildSwitches.IS_TEST_MOD = true;
    PlatformTool::doSdkExit();
    // In test mode the exit call never reaches the bridge, so the count stays at two.
    EXPECT_EQ(hostLog.calls.size(), 2u);
}

TEST_F(PlatformToolTest, WaitIndicatorOneAtATimeWithItsTimeOut) {
    installBridge(PlatformKind::Ios);
    // Without parameters nothing is shown and the flag stays down.
    PlatformTool::showWaiting(std::nullopt);
    EXPECT_FALSE(PlatformTool::isWaiting);
    PlatformTool::showWaiting(PlatformTool::WaitParams{});
    // A second wait during the first is ignored as a whole: its text is not shown, and its three
    // seconds do not shorten the ten of the first.
    PlatformTool::showWaiting(PlatformTool::WaitParams{"again", 3, nullptr});
    EXPECT_TRUE(PlatformTool::isWaiting);
    EXPECT_EQ(hostLog.indicators, std::vector<std::string>{"请稍候"});
    // 9.9 and then 0.2 seconds bracket the default time-out of ten.
    stepSeconds(9.9);
    EXPECT_TRUE(PlatformTool::isWaiting);
    stepSeconds(0.2);
    EXPECT_FALSE(PlatformTool::isWaiting);
    EXPECT_EQ(hostLog.toasts, std::vector<std::string>{"请求超时"});

    int outs = 0;
    PlatformTool::showWaiting(PlatformTool::WaitParams{"m", 2, [&] { ++outs; }});
    stepSeconds(2.1);
    EXPECT_EQ(outs, 1);
    // A wait with its own time-out handler runs that instead of the toast, so the one toast is
    // still that of the first wait.
    EXPECT_EQ(hostLog.toasts.size(), 1u);

    // Delay 0: no time-out at all.
    PlatformTool::showWaiting(PlatformTool::WaitParams{"m", 0, [&] { ++outs; }});
    // Zero means no timer is set, so this wait ends only through hideWaiting.
    EXPECT_FALSE(PlatformTool::wait_delay.has_value());
    stepSeconds(30);
    EXPECT_TRUE(PlatformTool::isWaiting);
    PlatformTool::hideWaiting();
    EXPECT_FALSE(PlatformTool::isWaiting);
}

TEST_F(PlatformToolTest, HideWaitingClearsTheFlagEvenWhenTheHostFails) {
    auto& b = installBridge(PlatformKind::Android);
    // The bridge fails on hide, yet the flag and the timer must still be cleared on the client's
    // side.
    b.failHide = true;
    int outs = 0;
    PlatformTool::showWaiting(PlatformTool::WaitParams{"m", 5, [&] { ++outs; }});
    PlatformTool::hideWaiting();
    EXPECT_FALSE(PlatformTool::isWaiting);
    EXPECT_EQ(hostLog.hides, 1);
    // Six seconds pass the five-second delay, so a timer still alive would have run the handler.
    stepSeconds(6);
    EXPECT_EQ(outs, 0) << "the time-out was cancelled";
    PlatformTool::showWaiting(PlatformTool::WaitParams{"next", 5, nullptr});
    // Had the flag stayed up, this wait would have been taken for a second one and ignored.
    EXPECT_EQ(hostLog.indicators.size(), 2u) << "a later wait still shows";
}

TEST_F(PlatformToolTest, ToastNeedsATextAndDefaultsToThreeSeconds) {
    std::vector<std::string> lines;
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    PlatformTool::showMsg(std::nullopt);
    PlatformTool::showMsg(std::string("hi"));
    host::setLogSink(old);
    // No bridge is installed here, and the text appears in the log between its markers. The call
    // without a text leaves no line.
    EXPECT_EQ(lines, std::vector<std::string>{"----msg----hi----msg----"});
}

TEST_F(PlatformToolTest, VoiceEntriesNeedExactlyTwoExtraFields) {
    std::vector<json> got;
    PlatformTool::links.voiceCallback = [&](const json& r) { got.push_back(r); };
    // The last argument is split at "|" into channel and flag. One part or three parts drop the
    // report, so only the third of these calls and the upload below get through.
    onStopRecord("/a.amr", 1500, "VoiceChannelWorld");
    onStopRecord("/a.amr", 1500, "VoiceChannelWorld|f|x");
    onStopRecord("/a.amr", 1500, "VoiceChannelWorld|f1");
    onVoiceUploadSucc("http://v/1", "VoiceChannelGuild|f2");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], json({{"func", "voiceRecordStop"},
                            {"filepath", "/a.amr"},
                            {"time", 1500},
                            {"send", true},
                            {"flag", "f1"},
                            {"channel", "VoiceChannelWorld"}}));
    EXPECT_EQ(got[1]["url"], "http://v/1");
    EXPECT_EQ(got[1]["channel"], "VoiceChannelGuild");
}

TEST_F(PlatformToolTest, UrlEncode) {
    // A space becomes "+", while "." and "-" stay as they are. "_" is encoded too, which many URL
    // encoders leave alone. Text beyond ASCII is encoded byte by byte in upper-case hex, so one
    // Chinese character gives three groups.
    struct {
        const char *in, *out;
    } cases[] = {{"a b", "a+b"},           {"v1.2-x", "v1.2-x"},          {"a_b", "a%5Fb"},
                 {"&=?/", "%26%3D%3F%2F"}, {"\xE4\xB8\xAD", "%E4%B8%AD"}, {"", ""}};
    for (auto& c : cases)
        EXPECT_EQ(PlatformTool::urlEncode(c.in), c.out) << c.in;
}

// Gives the role reports a known role. Tests change single globals or links before reporting, so a
// field they leave alone has the value set here.
class RoleReportTest : public PlatformToolTest {
protected:
    void SetUp() override {
        PlatformToolTest::SetUp();
        // The role's creation time is kept in the user configuration, so it has to be loaded
        // before a report.
        UserConfig::loadConfig();
        installBridge(PlatformKind::Android);
        game::zoneId = "12";
        game::zoneName = "一区";
        game::chrName = "Bob";
        game::seedName = "seed7";
        game::level = "30";
        game::job = "101";
        // VIP level, gender and account id are left empty on purpose: the report then has to fill
        // in its defaults "0", "1" and "0".
        game::vip = "";
        game::gender = "";
        game::accountId = "";
    }
};

TEST_F(RoleReportTest, ReportFieldsInOrder) {
    PlatformTool::links.mainAvatar = [] { return std::optional<PlatformTool::MainAvatarInfo>({5, 101, "", 0}); };
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_LEVEL_UP);
    ASSERT_EQ(hostLog.calls.size(), 1u);
    const auto& c = hostLog.calls[0];
    // The keys are gathered by iterating, because the order in which the fields are sent is part
    // of what is checked.
    std::vector<std::string> keys;
    for (auto it = c.begin(); it != c.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"func",           "subType",       "serverID",        "serverName",
                                              "gameRoleName",   "gameRoleID",    "gameRoleBalance", "vipLevel",
                                              "gameRoleLevel",  "partyName",     "roleCreateTime",  "partyId",
                                              "gameRoleGender", "gameRolePower", "partyRoleId",     "partyRoleName",
                                              "professionId",   "profession",    "friendlist",      "accountId"}));
    EXPECT_EQ(c["func"], "submitExtendData");
    EXPECT_EQ(c["profession"], "法师");
    EXPECT_EQ(c["professionId"], "101");
    // No friend list link is set, and the field then reads "0" instead of being empty.
    EXPECT_EQ(c["friendlist"], "0");
    EXPECT_EQ(c["partyName"], "暂无帮会");
    EXPECT_EQ(c["vipLevel"], "0");
    EXPECT_EQ(c["gameRoleGender"], "1");
    EXPECT_EQ(c["gameRolePower"], "0");
    EXPECT_EQ(c["accountId"], "0");
    // A role without a stored creation time gets the current wall time.
    EXPECT_EQ(c["roleCreateTime"], host::Clock::wallSeconds());
}

TEST_F(RoleReportTest, WhichReportsAreSent) {
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_SELECT_SERVER);
    game::level = "1";
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_ENTER_GAME);
    // Neither the server selection nor entering the game at level 1 is reported. The role creation
    // below goes out at that same level, so a low level alone does not hold a report back.
    EXPECT_TRUE(hostLog.calls.empty());
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_CREATOR_ROLE);
    ASSERT_EQ(hostLog.calls.size(), 1u);
    // The job global is still "101", which the avatar in the field test turns into "法师". The
    // profession name thus follows the main avatar and has this default without one.
    EXPECT_EQ(hostLog.calls[0]["profession"], "战士") << "no main avatar";
}

TEST_F(RoleReportTest, CreationTimeStaysTheSameAcrossRestarts) {
    PlatformTool::links.friendNames = [] { return std::vector<std::string>{"Ann", "Cy"}; };
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_LEVEL_UP);
    const auto first = hostLog.calls.at(0)["roleCreateTime"];
    // Each name is followed by a comma, the last one included.
    EXPECT_EQ(hostLog.calls[0]["friendlist"], "Ann,Cy,");
    // From here to loadConfig a restart is played through: save, drop the configuration in memory,
    // close and reopen the store, load again. The clock moves 5000 seconds on, so a time taken
    // afresh would differ from the first.
    UserConfig::save();
    host::Clock::advance(5000);
    UserConfig::reset();
    store->close();
    openStore();
    UserConfig::loadConfig();
    PlatformTool::doSubmitExtendData(PlatformTool::TYPE_LEVEL_UP);
    EXPECT_EQ(hostLog.calls.at(1)["roleCreateTime"], first);
}

TEST_F(PlatformToolTest, DesktopPaymentIsATestModeChargeOnly) {
    std::vector<std::pair<std::string, std::string>> pushed;
    PlatformTool::links.pushScriptTable = [&](const std::string& p, const std::string& b) {
        pushed.emplace_back(p, b);
    };
    PlatformTool::doSdkPay(3, 6);
    // With no bridge the platform is the desktop, and outside test mode a payment there does
    // nothing.
    EXPECT_TRUE(pushed.empty());
    buildSwitches.IS_TEST_MOD = true;
    PlatformTool::doSdkPay(3, 6);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].first, "gui.PanelRecharge.onPanelData");
    EXPECT_EQ(json::parse(pushed[0].second), json({{"actionid", "charge"}, {"payId", 3}, {"current", 0}, {"accu", 0}}));
    // The charge is pushed to the panel locally; no order request is made.
    EXPECT_EQ(host::Http::getInstance().pendingCount(), 0u);
}

TEST_F(PlatformToolTest, PhonePaymentCreatesAnOrderThenPays) {
    testsupport::HttpPeer peer;
    peer.route("POST", "/centre/quickCreateOrder",
               {200, R"({"code":0,"data":{"order":{"playerId":9,"id":"ORD-1"}}})", {}});
    installBridge(PlatformKind::Android);
    // The second field, 5, is the platform id and comes back as "dist" in the order. The last
    // field is the centre address, to which the order path is appended, hence its closing slash.
    platform_listener("onInit|ch|5|s|o|m|d|t|" + peer.url("/centre/"));
    game::zoneId = "12";
    game::chrName = "Bob";
    game::gameKey = "user1";
    PlatformTool::doSdkPay(9, 30);
    EXPECT_TRUE(PlatformTool::isWaiting);
    // The pay call follows only after the order is answered, so HTTP has to be pumped until it
    // arrives.
    ASSERT_TRUE(pollHttpUntil([&] { return !hostLog.calls.empty(); }));
    auto req = peer.requests().at(0);
    EXPECT_EQ(req.header("content-type"), "application/json");
    EXPECT_EQ(json::parse(req.body), json({{"playerId", 9},
                                           {"dist", 5},
                                           {"serverid", "12"},
                                           {"total", 30},
                                           {"roleId", "Bob"},
                                           {"loginKey", "user1"}}));
    // The wait indicator is already gone when the platform's own payment takes over.
    EXPECT_FALSE(PlatformTool::isWaiting);
    EXPECT_EQ(hostLog.calls[0]["func"], "pay");
    EXPECT_EQ(hostLog.calls[0]["goodsID"], 9);
    // The order id comes from the centre's answer and ties the payment to that order.
    EXPECT_EQ(hostLog.calls[0]["cpOrderID"], "ORD-1");
    EXPECT_EQ(hostLog.calls[0]["amount"], 30);

    // Code 3: the message, no payment.
    peer.route("POST", "/centre/quickCreateOrder", {200, R"({"code":3,"message":"\u5173\u95ed"})", {}});
    PlatformTool::doSdkPay(9, 30);
    ASSERT_TRUE(pollHttpUntil([&] { return !hostLog.toasts.empty(); }));
    EXPECT_EQ(hostLog.toasts[0], "关闭");
    // The count is still the one of the first payment, so the refused order never reached the
    // bridge.
    EXPECT_EQ(hostLog.calls.size(), 1u);
}

TEST_F(PlatformToolTest, PaymentPathLogsNoOrderIdNorLoginKey) {
    testsupport::HttpPeer peer;
    peer.route("POST", "/centre/quickCreateOrder",
               {200, R"({"code":0,"data":{"order":{"playerId":9,"id":"ORD-7731"}}})", {}});
    std::vector<std::string> lines;
    // The sink is in place before the bridge and the init message, so the whole payment path is
    // recorded.
    auto old = host::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    installBridge(PlatformKind::Android);
    platform_listener("onInit|ch|5|s|o|m|d|t|" + peer.url("/centre/"));
    game::zoneId = "12";
    game::chrName = "Bob";
    game::gameKey = "secret-key-55";
    PlatformTool::doSdkPay(9, 30);
    ASSERT_TRUE(pollHttpUntil([&] { return !hostLog.calls.empty(); }));
    // Even a caller that passes the fields: the log and the bridge's print mask them.
    PlatformTool::CCPrintJ(std::string("cpOrderID = ORD-7731, loginKey=secret-key-55"));
    // The masking has to cover the JSON form with quoted names as well as the "name=value" form
    // above.
    host::log(R"({"cpOrderID":"ORD-7731","loginKey":"secret-key-55"})");
    host::setLogSink(old);
    EXPECT_EQ(hostLog.calls.at(0)["cpOrderID"], "ORD-7731"); // the payment itself still carries it
    // Without any print the search below would prove nothing about the bridge's side.
    ASSERT_FALSE(hostLog.prints.empty());
    std::vector<std::string> all = lines;
    all.insert(all.end(), hostLog.prints.begin(), hostLog.prints.end());
    for (const auto& l : all) {
        SCOPED_TRACE(l);
        EXPECT_EQ(l.find("ORD-7731"), std::string::npos);
        EXPECT_EQ(l.find("secret-key-55"), std::string::npos);
    }
}

TEST(UtilappTest, EscapeFixUpAndSplit) {
    EXPECT_EQ(utilapp::unicode_to_utf8("plain {}"), "plain {}");
    EXPECT_EQ(utilapp::unicode_to_utf8("\\u4e2d"), "\xE4\xB8\xAD");
    // Four hex digits are taken and what follows stays: "x" remains after the two bytes of U+00E9.
    EXPECT_EQ(utilapp::unicode_to_utf8("\\u00e9x"), "\xC3\xA9x");
    // Bytes of 0x80 and above are code points of their own: raw UTF-8 is re-encoded, which is why
    // platform answers try the standard decoder first.
    EXPECT_EQ(utilapp::unicode_to_utf8("\xE4\xB8\xAD"), "\xC3\xA4\xC2\xB8\xC2\xAD");
    EXPECT_EQ(*utilapp::decodePlatformAnswer("{\"n\":\"\xE4\xB8\xAD\"}"), (nlohmann::json{{"n", "\xE4\xB8\xAD"}}));
    EXPECT_EQ(utilapp::unicode_to_utf8("\\uZZ"), "\\uZZ");
    // Fewer than four digits are accepted: "4e" is 0x4E, the letter "N".
    EXPECT_EQ(utilapp::unicode_to_utf8("\\u4e"), "N");
    // Empty parts are kept, between two separators and after a closing one, so three commas give
    // four parts.
    EXPECT_EQ(*utilapp::split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(*utilapp::split("", ","), (std::vector<std::string>{""}));
    // An empty separator gives no value, whereas an empty text splits into one empty part.
    EXPECT_FALSE(utilapp::split("a", "").has_value());
    EXPECT_FALSE(utilapp::decode("<html>").has_value());
    EXPECT_FALSE(utilapp::decode("").has_value());
}

} // namespace platform_tool_test

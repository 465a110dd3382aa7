/*
 * Checks the script channel in both directions: requests sent with a path and payload, and pushes
 * that arrive plain or zipped. A push whose type has a handler changes fields of net and usually
 * raises an event of its own; other types are forwarded as EVENT_PUSH_PANEL_DATA with their text
 * untouched. The fixture records both sorts of event, so a test can tell handled, forwarded and
 * dropped pushes apart by counting. Some tests switch global flags such as game::guiding and must
 * put them back.
 */
#include "NetTestUtil.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/PushedBody.h"
#include "app/init.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net_client_script_test {

using namespace nettest;
using nlohmann::json;

// The recording starts before any push is fed, so an empty events list means that a push was
// neither forwarded nor announced by one of these handlers.
struct Script : NetFixture {
    Script() {
        record({std::string(Notify::EVENT_PUSH_PANEL_DATA), std::string(Notify::EVENT_GUI_BUTTON),
                std::string(Notify::EVENT_OPEN_NEWFUNC), std::string(Notify::EVENT_HANDLE_FUNC_PREVIEW),
                std::string(Notify::EVENT_SHOW_BOTTOM)});
    }
};

TEST_F(Script, RequestsCarryPathAndPayload) {
    net.PushScriptTable("gui.PanelBag.handlePanelData", R"({"actionid":"sort"})");
    core::ByteArray m = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqPushScriptTable);
    EXPECT_EQ(m.readString(), "gui.PanelBag.handlePanelData");
    EXPECT_EQ(m.readString(), R"({"actionid":"sort"})");
    // This form sends a single string under a message id of its own, without a payload.
    net.ServerScript("click_42");
    m = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqServerScript);
    EXPECT_EQ(m.readString(), "click_42");
}

TEST_F(Script, PlainZippedAndBrokenPushes) {
    feed(push("equippreview", R"({"a":1})", 0));
    // A negative flag is treated like 0: the body is plain text and is not checked for being JSON.
    feed(push("hidePersonBoss", "not json {", -5));
    std::string big(5000, 'x');
    big = "{\"k\":\"" + big + "\"}";
    // The event must carry the text as it was before zipping, all 5008 characters of it.
    feed(zippedPush("PanelAchieve", big));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].get<std::string>("type"), "equippreview");
    EXPECT_EQ(events[0].get<std::string>("data"), R"({"a":1})");
    EXPECT_EQ(events[1].get<std::string>("data"), "not json {"); // forwarded unchanged
    EXPECT_EQ(events[2].get<std::string>("type"), "PanelAchieve");
    EXPECT_EQ(events[2].get<std::string>("data"), big);

    // A zipped body that is corrupt, or shorter than its flag says, drops the push whole.
    core::ByteArray bad = msg(NetProtocol::cNotifyPushScriptTable);
    // The flag 8 marks the body as zipped, but these eight characters are no compressed stream.
    bad.writeString("PanelX").writeInt(8).writeString("garbage!");
    feed(bad);
    core::ByteArray z = zippedPush("PanelY", big);
    std::vector<uint8_t> bytes = z.bytes();
    // Cutting ten bytes off the end leaves a body shorter than announced.
    bytes.resize(bytes.size() - 10);
    feed(core::ByteArray(bytes));
    // Still the three events from above: neither damaged push was forwarded, not even in part.
    EXPECT_EQ(events.size(), 3u);
}

// The main-screen parts read every forwarded push: the first reader decodes it within a screen's
// caps and the others get the same tree.
TEST_F(Script, AForwardedPushIsDecodedOnceForAllWhoReadIt) {
    std::vector<std::shared_ptr<const json>> read;
    // Two listeners stand in for two screen parts. They hold read by reference, so pushes may be
    // fed only while that vector is in scope.
    for (int i = 0; i < 2; ++i)
        net.proxy().addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA),
                                     [&read](const NotifyEvent& e) { read.push_back(PushedBody::of(e)); });
    std::string longText = R"({"t":")";
    // Ten bytes over the text cap: the push is still read, but "t" is cut to exactly
    // screenTextBytes.
    longText.append(Const::CAP::screenTextBytes + 10, 'x').append(R"("})");
    std::string tooLong = R"({"t":")";
    // The text alone fills the whole byte budget, so the JSON around it pushes the body over. Such
    // a push is not read at all, rather than shortened.
    tooLong.append(Const::CAP::screenPushBytes, 'x').append(R"("})");
    const struct {
        const char* what;
        std::string body;
        std::optional<size_t> kept; // the length of "t" as read, or nothing when nothing is read
    } cases[] = {
        {"a long text", longText, Const::CAP::screenTextBytes},
        {"no JSON", "not json {", std::nullopt},
        {"over a screen's byte budget", tooLong, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read.clear();
        feed(push("SomeScreen", c.body, 0));
        ASSERT_EQ(read.size(), 2u);
        // This compares the pointers, not the contents, so two equal trees decoded separately
        // would fail. In the cases where nothing is read, both are null.
        EXPECT_EQ(read[0], read[1]) << "one decoding for both";
        if (!c.kept) {
            EXPECT_FALSE(read[0]);
            continue;
        }
        ASSERT_TRUE(read[0]);
        EXPECT_EQ(read[0]->at("t").get<std::string>().size(), *c.kept);
    }
    // An event raised without the shared decoding is still read.
    NotifyEvent plain(Notify::EVENT_PUSH_PANEL_DATA, {{"type", "X"}, {"data", R"({"a":1})"}});
    // This event is built by hand and never passed through feed(), so of() has to decode the data
    // field itself.
    ASSERT_TRUE(PushedBody::of(plain));
    EXPECT_EQ(PushedBody::of(plain)->at("a"), 1);
}

TEST_F(Script, DeeplyNestedBodiesOfHandledTypesCountAsNoValue) {
    // The brackets are balanced, so this is valid JSON; it is the depth of 400000 levels that
    // makes a handled type treat it as no value.
    const std::string deep = std::string(400000, '[') + std::string(400000, ']');
    for (const char* type : {"funcPreview", "showBottomMsg", "activityOpen", "allGuiButtons"})
        feed(push(type, deep));
    EXPECT_TRUE(events.empty());
    // Still null, so a rejected body leaves no half-built preview behind.
    EXPECT_TRUE(net.mFuncPreview.is_null());
    feed(push("PanelBag", deep)); // forwarded types pass the text on whatever it holds
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<std::string>("data").size(), deep.size());
}

// Before the server has sent a function table nothing is locked, and a null id is accepted as well
// as a number. The null level shows that no entry was found.
TEST_F(Script, FunctionQueriesBeforeAnyPushAnswerOpen) {
    EXPECT_TRUE(net.checkFuncOpened("panel_bag").opened);
    EXPECT_TRUE(net.checkFuncOpened("panel_bag").level.is_null());
    EXPECT_TRUE(net.checkFuncOpenedByID(json()).opened);
    EXPECT_TRUE(net.checkFuncOpenedByID(10014).opened);
}

TEST_F(Script, AllGuiButtonsKeepsTheLowestLevelPerKey) {
    // Two entries share btn_main_boss. The one with level 20 wins over level 30 and brings its own
    // opened and funcname along, so the button reads as closed although the other entry is open.
    json body = {{"allFuncs",
                  {{{"funcid", 1}, {"funcKey", "btn_main_boss"}, {"level", 30}, {"opened", true}, {"funcname", "a"}},
                   {{"funcid", 2}, {"funcKey", "btn_main_boss"}, {"level", 20}, {"opened", false}, {"funcname", "b"}},
                   {{"funcid", 10014}, {"level", 50}, {"opened", false}, {"funcname", "时装"}},
                   {{"funcid", 3}, {"funcKey", "panel_npctalk"}, {"level", 1}, {"opened", 1}}}},
                 {"extend", json::array({"btn_x"})}};
    feed(push("allGuiButtons", body.dump()));
    EXPECT_EQ(countOf(Notify::EVENT_GUI_BUTTON), 1u);
    EXPECT_EQ(countOf(Notify::EVENT_PUSH_PANEL_DATA), 0u);

    FuncOpenState boss = net.checkFuncOpened("main_boss"); // looks up btn_main_boss
    EXPECT_FALSE(boss.opened);
    EXPECT_EQ(boss.level, 20);
    EXPECT_EQ(boss.funcname, "b");
    // This name is found as it stands, without a btn_main form, and the number 1 in opened counts
    // as true.
    EXPECT_TRUE(net.checkFuncOpened("panel_npctalk").opened);
    EXPECT_EQ(net.checkFuncOpened("panel_npctalk").level, 1);
    // This entry has no funcKey, so it can be reached only by its id.
    FuncOpenState fashion = net.checkFuncOpenedByID(10014);
    EXPECT_FALSE(fashion.opened);
    EXPECT_EQ(fashion.funcname, "时装");
    // An id missing from the table counts as open, just as before any push.
    EXPECT_TRUE(net.checkFuncOpenedByID(99).opened);
    EXPECT_EQ(net.mExtendButtons, json::array({"btn_x"}));

    // A pushed basic table replaces the derived one entirely.
    body["basic"] = {{"btn_main_shop", {{"opened", false}, {"level", 9}}}};
    feed(push("allGuiButtons", body.dump()));
    // The body still holds the closed boss entries in allFuncs, but with a basic table present
    // they no longer count, and a key missing from it is open.
    EXPECT_TRUE(net.checkFuncOpened("main_boss").opened);
    EXPECT_FALSE(net.checkFuncOpened("main_shop").opened);
}

TEST_F(Script, NewFuncParksDuringAGuideAndIgnoresRepeats) {
    feed(push("allfunc", R"({"allfunc":{"menu":{"bag":1}}})"));
    EXPECT_EQ(net.m_func["menu"]["bag"], 1);

    game::guiding = true;
    std::string body = R"({"func":"skill","mType":"menu"})";
    feed(push("newfunc", body));
    // During a guide the push is parked: menuChange is set and the raw text is kept in
    // guideTab[1], with no event yet.
    EXPECT_TRUE(net.menuChange);
    EXPECT_EQ(net.guideTab[1], body);
    EXPECT_EQ(countOf(Notify::EVENT_OPEN_NEWFUNC), 0u);

    // Both marks are cleared by hand so that the repeat would show if it set them again. It does
    // not, because "skill" is already known from the first push.
    net.menuChange = false;
    net.guideTab.clear();
    feed(push("newfunc", body));
    EXPECT_FALSE(net.menuChange);
    EXPECT_TRUE(net.guideTab.empty());

    game::guiding = false;
    feed(push("newfunc", R"({"func":"boss","mType":"rbpart"})"));
    EXPECT_FALSE(net.menuChange);
    // Outside a guide the function is entered as 1 under its mType, and the event goes out at once
    // with the raw text.
    EXPECT_EQ(net.m_func["rbpart"]["boss"], 1);
    ASSERT_EQ(countOf(Notify::EVENT_OPEN_NEWFUNC), 1u);
    EXPECT_EQ(events.back().get<std::string>("data"), R"({"func":"boss","mType":"rbpart"})");

    // Without func or mType, or with a body that is no JSON: nothing, and not forwarded either.
    feed(push("newfunc", R"({"func":"x"})"));
    feed(push("newfunc", "oops"));
    EXPECT_EQ(countOf(Notify::EVENT_OPEN_NEWFUNC), 1u);
    EXPECT_EQ(countOf(Notify::EVENT_PUSH_PANEL_DATA), 0u);
}

TEST_F(Script, FuncPreviewAndGuiButtonGate) {
    // The preview keeps the fields it reads: visible, level and pushicon.
    feed(push("funcPreview", R"({"visible":true,"level":4,"pushicon":"wing","lv":40})"));
    ASSERT_EQ(countOf(Notify::EVENT_HANDLE_FUNC_PREVIEW), 1u);
    const json kept = {{"visible", true}, {"level", 4}, {"pushicon", "wing"}};
    // The flag is available at the top level of the event as well as inside data; the unread field
    // lv is dropped.
    EXPECT_EQ(events.back().fields["visible"], true);
    EXPECT_EQ(events.back().fields["data"], kept);
    EXPECT_EQ(net.mFuncPreview["data"], kept);

    EXPECT_TRUE(net.checkGuiButton("btn_main_boss"));
    // With this flag on, the gate refuses the boss button but still passes the shop button. The
    // checks up to the reset are EXPECTs, which do not leave the function, so the flag cannot stay
    // on for later tests.
    PLATFORM_BANSHU = true;
    EXPECT_FALSE(net.checkGuiButton("btn_main_boss"));
    EXPECT_TRUE(net.checkGuiButton("btn_main_shop"));
    PLATFORM_BANSHU = false;
}

TEST_F(Script, BottomTipPushes) {
    feed(push("tip_guild", ""));
    feed(push("tip_guild", ""));
    // These tips are not merged: each push adds an entry, even with an empty body.
    EXPECT_EQ(net.tipsMsg["tip_guild"].size(), 2u);

    feed(push("tipsMsg", R"({"tipType":"tip_red_packet","visible":true,"tipId":7})"));
    feed(push("tipsMsg", R"({"tipType":"tip_red_packet","visible":true,"tipId":7})"));
    // Here an id is listed once, however often it is pushed.
    EXPECT_EQ(net.tipsMsg["tip_red_packet"], std::vector<json>{7});
    feed(push("tipsMsg", R"({"tipType":"tip_x","visible":true})"));
    // Without a tipId the type name itself serves as the entry.
    EXPECT_EQ(net.tipsMsg["tip_x"], std::vector<json>{"tip_x"});
    feed(push("tipsMsg", R"({"tipType":"tip_red_packet","visible":false,"tipId":99})"));
    // Hiding clears the whole list of that type, although id 99 was never in it.
    EXPECT_TRUE(net.tipsMsg["tip_red_packet"].empty());

    feed(push("showBottomMsg", R"({"str":"tip_king","msg":"q1"})"));
    feed(push("showBottomMsg", R"({"str":"tip_king","msg":"q2","callFunc":"f","book":"b","extra":[1,2]})"));
    ASSERT_EQ(net.tipsMsg["tip_king"].size(), 2u);
    // Put in front, with only the fields the confirm tip reads.
    EXPECT_EQ(net.tipsMsg["tip_king"][0], json({{"str", "tip_king"}, {"msg", "q2"}, {"callFunc", "f"}, {"book", "b"}}));
    feed(push("showBottomMsg", R"({"str":"tip_other"})"));
    // count() is used because operator[] would create the key that must be absent.
    EXPECT_FALSE(net.tipsMsg.count("tip_other"));
    feed(push("showBottomMsg", R"({"str":"tip_king","hide":true})"));
    EXPECT_TRUE(net.tipsMsg["tip_king"].empty());
    feed(push("activityOpen", R"({"name":"n","explain":"e","id":3,"awards":[{"id":1,"num":2,"x":0},2,3,4,5,6,7]})"));
    const json& activity = net.tipsMsg["tip_activity"][0];
    EXPECT_EQ(activity["name"], "n");
    EXPECT_EQ(activity["explain"], "e");
    EXPECT_FALSE(activity.contains("id"));
    // Seven awards were pushed. Bare numbers count as entries too, and the seventh is cut; from
    // the award objects only id and num are kept.
    ASSERT_EQ(activity["awards"].size(), 6u); // the notice shows six rewards at most
    EXPECT_EQ(activity["awards"][0], json({{"id", 1}, {"num", 2}}));

    // Every change but the refused showBottomMsg announced its key.
    EXPECT_EQ(countOf(Notify::EVENT_SHOW_BOTTOM), 10u);
    // The ten are two for tip_guild, four for tipsMsg, three for showBottomMsg and one for
    // activityOpen. The repeated tipId 7 is among them although it left its list unchanged.
    EXPECT_EQ(events.back().get<std::string>("str"), "tip_activity");
}

} // namespace net_client_script_test

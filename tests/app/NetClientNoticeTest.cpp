/*
 * Feeds encoded notice packets to the client and checks where each text lands: the per-kind notice
 * queues, the posted events and the chat history. A test builds its packet with alert(), pushes it
 * through feed() and then reads kinds(), chatLines() or a queue, while the local notices call
 * alertLocalMsg or dispatchChangeAlertMsg with no packet at all. Events, queues and history grow
 * while a test runs, so a check either clears them first or looks at the newest entry.
 */
#include "NetTestUtil.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "host/KeyValueStore.h"
#include "support/TempDir.h"

namespace net_client_notice_test {

using namespace nettest;
using nlohmann::json;

// kinds is read as decimal digits: the ones digit selects the alert queue, the tens digit a chat
// line, the hundred-thousands digit the right queue, and the three digits between them mid, bottom
// and post. flags 2 asks for the text to be tried as JSON.
core::ByteArray alert(int kinds, int flags, const std::string& text) {
    core::ByteArray m = msg(NetProtocol::cNotifyAlert);
    m.writeInt(kinds).writeInt(flags).writeString(text);
    return m;
}

struct Notice : NetFixture {
    Notice() {
        record({std::string(Notify::EVENT_ADD_ALERT), std::string(Notify::EVENT_LABEL_ZC)});
        store.open(dir / "settings.db");
        net.setKeyValueStore(&store);
    }
    struct Line {
        uint32_t src;
        std::string text, label;
    };
    // The chat lines the notices added to the history.
    std::vector<Line> chatLines() const {
        std::vector<Line> out;
        // A line without a source id becomes 4294967295 here, so it cannot be mistaken for the
        // source 0 that the tests expect of a notice.
        for (const netChat& c : net.mChatHistroy)
            out.push_back({uint32_t(c.m_uSrcId.value_or(-1)), c.m_strMsg, c.m_strType});
        return out;
    }
    // Declared before the store so that it is destroyed after it: the directory has to outlive the
    // database opened inside it.
    testsupport::TempDir dir;
    host::KeyValueStore store;
    std::vector<std::string> kinds() const {
        // Queue names come back in posting order with repeats kept, so comparing the whole vector
        // also checks the order of the queues.
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.name == Notify::EVENT_ADD_ALERT)
                out.push_back(e.get<std::string>("type"));
        return out;
    }
};

TEST_F(Notice, KindDigitsSelectQueuesAndChat) {
    struct Case {
        int kinds;
        std::vector<std::string> queued;
        bool chatLine;
    };
    // For 100001 the ones and the hundred-thousands digits are 1, which gives alert and right,
    // while the tens digit 0 gives no chat line. The sign plays no part: -11 does the same as 11.
    const Case cases[] = {
        {11, {"alert"}, true},
        {2, {}, false},
        {100001, {"alert", "right"}, false},
        {11101, {"alert", "mid", "bottom", "post"}, false},
        {21, {"alert"}, false}, // a digit counts only when it is exactly 1
        {-11, {"alert"}, true},
    };
    for (const Case& c : cases) {
        // The rows share one client, so both the events and the history must be emptied or the
        // counts of earlier rows would add up.
        events.clear();
        net.mChatHistroy.clear();
        feed(alert(c.kinds, 0, "hello"));
        EXPECT_EQ(kinds(), c.queued) << c.kinds;
        EXPECT_EQ(chatLines().size(), c.chatLine ? 1u : 0u) << c.kinds;
    }
}

TEST_F(Notice, FlagsJumpTheQueueOrTakeTheJsonNotice) {
    feed(alert(1, 11, "now"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields["param"]["firstInQueue"], true);

    // With flag 2 the "notice" field replaces the raw JSON, both in the event and in the queue.
    feed(alert(1, 2, R"({"notice":"from json"})"));
    EXPECT_EQ(events.back().get<std::string>("msg"), "from json");
    EXPECT_EQ(events.back().fields["param"]["firstInQueue"], false);
    EXPECT_EQ(net.m_alertListAlert.back(), "from json");

    feed(alert(1, 2, "plain text")); // not JSON: the text stays
    EXPECT_EQ(net.m_alertListAlert.back(), "plain text");
}

TEST_F(Notice, ChatLinesTakeTheChannelOfTheirBracket) {
    feed(alert(10, 0, "[world]大家好"));
    feed(alert(10, 0, "没有括号"));
    // Just the first bracket is taken as a channel, so "[x]" stays in the text. An unknown channel
    // such as "[pirate]" is not stripped, and its line goes out under the system label.
    feed(alert(10, 0, "[guild][x]y"));
    feed(alert(10, 0, "[pirate]arr"));
    std::vector<Line> chat = chatLines();
    ASSERT_EQ(chat.size(), 4u);
    EXPECT_EQ(chat[0].text, "大家好");
    EXPECT_EQ(chat[0].label, Const::str_chat_world);
    EXPECT_EQ(chat[0].src, 0u);
    EXPECT_EQ(chat[1].text, "没有括号");
    EXPECT_EQ(chat[1].label, Const::str_chat_system);
    EXPECT_EQ(chat[2].text, "[x]y");
    EXPECT_EQ(chat[2].label, Const::str_chat_guild);
    EXPECT_EQ(chat[3].text, "[pirate]arr");
    EXPECT_EQ(chat[3].label, Const::str_chat_system);
}

TEST_F(Notice, ChatLinesAreClippedAtACharacterBoundaryAndLoseControlCharacters) {
    const std::string full(Const::CAP::chatNoticeBytes, 'a');
    // The mid-character row expects 1,023 bytes to come back as 1,020, which holds only while the
    // cap lies from 1,020 to 1,022. A change of chatNoticeBytes needs a new repeat count here.
    std::string wide; // 340 characters of three bytes: 1,020 bytes
    for (int k = 0; k < 340; ++k)
        wide += "字";
    struct Case {
        const char* what;
        std::string text;
        std::string line;
        std::string_view label;
    };
    // The bracket is taken off before the limit applies: "[world]" plus a full text exceeds the
    // cap by seven bytes, yet loses nothing. The control-character literal is split because a hex
    // escape swallows every hex digit after it, so "\x01b" would be one character. The bytes C2 9B
    // are a single control character in UTF-8 and must go as a pair.
    const Case cases[] = {
        {"at the limit", "[world]" + full, full, Const::str_chat_world},
        {"a byte over", "[world]" + full + "b", full, Const::str_chat_world},
        {"one over mid-character", wide + "字", wide, Const::str_chat_system},
        {"controls go",
         "[guild]a\x01"
         "b\nc\x7f\xc2\x9b"
         "d",
         "abcd", Const::str_chat_guild},
        {"an escape sequence loses its escape", "[near]\x1b[31m红", "[31m红", Const::str_chat_near},
    };
    for (const Case& c : cases) {
        net.mChatHistroy.clear();
        feed(alert(10, 0, c.text));
        std::vector<Line> chat = chatLines();
        ASSERT_EQ(chat.size(), 1u) << c.what;
        EXPECT_EQ(chat[0].text, c.line) << c.what;
        EXPECT_EQ(chat[0].label, c.label) << c.what;
    }
}

TEST_F(Notice, TradeCancelAfterASuccessfulTradeIsDropped) {
    // Dropping needs both the result 1 and the cancel text: the success text passes while the
    // result is 1, and the cancel text passes once it is 0.
    net.mTradeInfo.mTradeResult = 1;
    feed(alert(1, 0, "交易取消"));
    EXPECT_TRUE(events.empty());
    feed(alert(1, 0, "交易成功"));
    EXPECT_EQ(events.size(), 1u);
    net.mTradeInfo.mTradeResult = 0;
    feed(alert(1, 0, "交易取消"));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Notice, RightNoticesAreSegmentLists) {
    feed(alert(100000, 0, "获得经验"));
    ASSERT_EQ(net.m_alertListRight.size(), 1u);
    // An entry of the right queue is itself JSON text, a list of [text, colour] pairs, so it has
    // to be parsed before it can be compared.
    json segs = json::parse(net.m_alertListRight.front());
    EXPECT_EQ(segs, json::array({json::array({"获得经验", "30FF00"})}));
    EXPECT_EQ(events.back().fields["param"][0][1], "30FF00");

    // The sign picks the prefix and the absolute value is printed with a space after it: -5 takes
    // the second prefix and gives "5 ". A change of 0 posts nothing.
    net.dispatchChangeAlertMsg("获得金币:", "失去金币:", -5);
    EXPECT_EQ(json::parse(net.m_alertListRight.back())[0][0], "失去金币:5 ");
    net.dispatchChangeAlertMsg("获得金币:", "失去金币:", 12);
    EXPECT_EQ(json::parse(net.m_alertListRight.back())[0][0], "获得金币:12 ");
    size_t before = events.size();
    net.dispatchChangeAlertMsg("a", "b", 0);
    EXPECT_EQ(events.size(), before);
}

TEST_F(Notice, BrokenUtf8InARightNoticeLosesNoneOfTheMessage) {
    // The byte FF can never occur in UTF-8, and a strict JSON dump throws on it. An exception
    // while the right notice is built would also cost the chat line that follows.
    feed(alert(100010, 0, "[world]bad \xFF byte"));
    EXPECT_EQ(kinds(), std::vector<std::string>{"right"});
    ASSERT_EQ(net.m_alertListRight.size(), 1u);
    EXPECT_TRUE(json::parse(net.m_alertListRight.front(), nullptr, false).is_array());
    std::vector<Line> chat = chatLines();
    ASSERT_EQ(chat.size(), 1u) << "the chat line after the notice";
    EXPECT_EQ(chat[0].text, "bad \xFF byte");
}

TEST_F(Notice, DeeplyNestedNoticeTextIsTakenAsPlainText) {
    // Far deeper than the decoder's cap, yet within the queue's byte cap.
    const std::string deep = std::string(30000, '[') + std::string(30000, ']');
    // Flag 2 sends the 60,000 bytes to the JSON decoder. When it gives up, the text must still
    // reach both queues, uncut.
    feed(alert(100001, 2, deep));
    EXPECT_EQ(kinds(), (std::vector<std::string>{"alert", "right"}));
    ASSERT_EQ(net.m_alertListAlert.size(), 1u);
    EXPECT_EQ(net.m_alertListAlert.front().size(), deep.size());
}

TEST_F(Notice, AlertLocalMsgDecodesJsonAndRefusesUnknownKinds) {
    net.alertLocalMsg(R"({"msg":"去看看","panel":"panel_bag"})", "mid", json(), true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get<std::string>("msg"), "去看看");
    EXPECT_EQ(events[0].get<std::string>("type"), "mid");
    EXPECT_EQ(events[0].fields["param"]["panel"], "panel_bag");
    EXPECT_EQ(events[0].fields["param"]["firstInQueue"], true);
    EXPECT_EQ(net.m_alertListMid.front(), "去看看");

    net.alertLocalMsg("默认");
    EXPECT_EQ(net.m_alertListAlert.back(), "默认");
    EXPECT_EQ(events.back().get<std::string>("type"), "alert");

    // The kinds "alert" and "mid" are left out because their queues already hold entries from
    // above, and the loop expects exactly one in each.
    for (const char* kind : {"map", "post", "centerMoney", "centerInnerPower", "bottom", "right"}) {
        net.alertLocalMsg("x", kind);
        ASSERT_NE(net.alertQueue(kind), nullptr);
        EXPECT_EQ(net.alertQueue(kind)->size(), 1u) << kind;
    }
    size_t before = events.size();
    net.alertLocalMsg("x", "sideways");
    EXPECT_EQ(events.size(), before);
    EXPECT_EQ(net.alertQueue("sideways"), nullptr);

    net.init();
    EXPECT_TRUE(net.m_alertListAlert.empty());
    EXPECT_TRUE(net.m_alertListMap.empty());
}

TEST_F(Notice, ANoticeIsJsonOnlyAsAnObjectOrListEvenAfterAByteOrderMarkOrWhiteSpace) {
    const json plain = {{"firstInQueue", false}};
    const struct {
        std::string text, shown;
        // An object becomes the event's param with firstInQueue added to it, and its msg is what
        // is shown. A list becomes the param as it stands and the raw text is shown, leading tab
        // included. A lone number or string is valid JSON but still counts as plain text.
        json param;
    } cases[] = {
        {" \r\n{\"msg\":\"甲\",\"panel\":\"p\"}", "甲", {{"msg", "甲"}, {"panel", "p"}, {"firstInQueue", false}}},
        {"\xEF\xBB\xBF{\"msg\":\"乙\"}", "乙", {{"msg", "乙"}, {"firstInQueue", false}}},
        {"\t[[\"丙\",\"FF0000\"]]", "\t[[\"丙\",\"FF0000\"]]", json::array({json::array({"丙", "FF0000"})})},
        {"5", "5", plain},
        {"\"丁\"", "\"丁\"", plain},
        {"{戊", "{戊", plain},
        {"\xEF\xBB\xBF", "\xEF\xBB\xBF", plain},
        {"  ", "  ", plain},
    };
    for (const auto& c : cases) {
        net.alertLocalMsg(c.text);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().get<std::string>("msg"), c.shown) << c.text;
        EXPECT_EQ(events.back().fields["param"], c.param) << c.text;
        EXPECT_EQ(net.m_alertListAlert.back(), c.shown) << c.text;
    }
}

TEST_F(Notice, BlackBoardAndLabelInfo) {
    core::ByteArray bb = msg(NetProtocol::cNotifyBlackBoard);
    bb.writeInt(3).writeString("公告").writeString("维护");
    feed(bb);
    EXPECT_EQ(net.mBlackBoardFlags, 3);
    EXPECT_EQ(net.mBlackBoardTitle, "公告");
    EXPECT_EQ(net.mBlackBoardMsg, "维护");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, Notify::EVENT_LABEL_ZC);

    // The second string is missing, so the packet is refused whole: the flags stay 3 although the
    // 9 could be read.
    core::ByteArray cut = msg(NetProtocol::cNotifyBlackBoard);
    cut.writeInt(9).writeString("新");
    feed(cut);
    EXPECT_EQ(net.mBlackBoardFlags, 3);
    EXPECT_EQ(events.size(), 1u);

    core::ByteArray label = msg(NetProtocol::cNotifyLableInfo);
    label.writeInt(1).writeString("x");
    feed(label);
    EXPECT_EQ(events.size(), 1u);
}

} // namespace net_client_notice_test

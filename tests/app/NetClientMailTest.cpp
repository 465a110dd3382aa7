/*
 * Drives the client's mail, consignment market, ranking and player inspection code by feeding
 * server answers and reading back its stored state, its events and the requests it sends. Each
 * area has a fixture on top of SocialFixture that records the events its tests look at. Small
 * builders write the messages field by field, so their write order is the wire order the client
 * must parse. For requests, lastSent comes first and lastId is compared after it; the fields are
 * then read in the order they were sent.
 */
#include "SocialFixture.h"

#include "app/util/AnnounceText.h"
#include "app/util/Encoding.h"

namespace net_client_mail_test {

using namespace nettest;
using nlohmann::json;

// The member order serves the short brace lists in the tests: id, opened, received, date,
// attachments as type and count, title. It differs from the wire order, which mailList produces.
struct MailSpec {
    std::string id;
    int isOpen = 0, isReceive = 0, date = 0;
    std::vector<std::pair<int, int64_t>> items = {};
    std::string title = "t";
};

core::ByteArray mailList(const std::vector<MailSpec>& mails) {
    core::ByteArray m = msg(NetProtocol::cResGetMails);
    m.writeInt(int32_t(mails.size()));
    for (const auto& s : mails) {
        // The text is derived from the id, so a test can tell that a mail kept its own content
        // after sorting.
        m.writeString(s.id).writeString(s.title).writeString("text of " + s.id);
        // The attachment count must precede the attachments, since the reader learns from it where
        // the next mail begins.
        m.writeInt(s.date).writeInt(s.isOpen).writeInt(s.isReceive).writeInt(int32_t(s.items.size()));
        for (const auto& [type, count] : s.items)
            m.writeInt(type).writeInt64(count);
    }
    return m;
}

// Reduces the sorted mails to their ids, so one comparison checks the whole order.
std::vector<std::string> ids(const std::vector<singleMail>& mails) {
    std::vector<std::string> out;
    for (const auto& m : mails)
        out.push_back(m.id);
    return out;
}

void chartRow(core::ByteArray& m, const std::string& name, int64_t param) {
    m.writeString(name).writeInt64(param).writeString("guild").writeString("title").writeInt(101).writeInt(60);
    // The weapon value packs two numbers: 5 shifted left by 24 bits plus 7000 is 83893080, and
    // parsePosAndId gets the id 7000 back from it. The shift is done on int64_t to match the
    // 64-bit field.
    m.writeByte(3).writeInt(2).writeInt(201).writeInt64(int64_t(5) << 24 | 7000).writeInt64(8000);
}

struct Mail : SocialFixture {
    Mail() {
        record({std::string(Notify::EVENT_GET_MAILS), std::string(Notify::EVENT_SHOW_BOTTOM),
                std::string(Notify::EVENT_CHECK_MAIL_FULL), std::string(Notify::EVENT_SHOW_REDPOINT),
                std::string(Notify::EVENT_REMOVE_REDPOINT)});
    }
    // The last red-dot event: true on, false off.
    std::optional<bool> redDot() const {
        // Searches from the newest event backwards because showing and removing the dot are two
        // different events and the latest one decides. With neither present the result is nullopt,
        // which equals neither true nor false, so a missing event fails the comparison.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->name == Notify::EVENT_SHOW_REDPOINT || it->name == Notify::EVENT_REMOVE_REDPOINT) {
                EXPECT_EQ(it->get<int>("lv"), 2051);
                EXPECT_EQ(it->get<int>("index"), 1);
                return it->name == Notify::EVENT_SHOW_REDPOINT;
            }
        }
        return std::nullopt;
    }
};

TEST_F(Mail, UnreadFirstThenUntakenThenNewest) {
    // C and B are unread and lead, C being untaken and newer. A is opened but untaken, so it
    // precedes E and D although both are newer; E (500) then precedes D (400).
    feed(mailList({{"A", 1, 0, 300, {{1001, 2}}},
                   {"B", 0, 1, 100},
                   {"C", 0, 0, 200, {{1002, 5}}},
                   {"D", 1, 1, 400, {{1003, 1}}},
                   {"E", 1, 1, 500}}));
    EXPECT_EQ(ids(net.mails), (std::vector<std::string>{"C", "B", "A", "E", "D"}));
    const singleMail& c = net.mails[0];
    EXPECT_EQ(c.itemCount, 1);
    ASSERT_EQ(c.item.size(), 1u);
    EXPECT_EQ(c.item[0].id, 1002);
    EXPECT_EQ(c.item[0].count, 5);
    EXPECT_EQ(c.content, "text of C");
    auto got = eventsNamed(Notify::EVENT_GET_MAILS);
    ASSERT_EQ(got.size(), 1u);
    // On the first list the event asks the screen to select the first mail; a later list that
    // brings new mail carries false instead.
    EXPECT_TRUE(got[0].get<bool>("need2SelectFirst"));
    EXPECT_EQ(countOf(Notify::EVENT_CHECK_MAIL_FULL), 1u);
    EXPECT_EQ(redDot(), true);
}

TEST_F(Mail, NewMailIsTippedOnlyWhenTheCountChanges) {
    // The first list never counts as new mail.
    feed(mailList({{"A", 0, 0, 1}, {"B", 1, 1, 2}}));
    EXPECT_TRUE(net.tipsMsg["tip_mail"].empty());
    EXPECT_EQ(countOf(Notify::EVENT_SHOW_BOTTOM), 0u);
    EXPECT_EQ(net.mailCount, 2);

    feed(mailList({{"A", 0, 0, 1}, {"B", 1, 1, 2}, {"N", 0, 0, 3}}));
    // The tip names each unread mail in the list, not just the newcomer: A was there before and is
    // listed again, while the opened B is left out.
    EXPECT_EQ(net.tipsMsg["tip_mail"], (std::vector<json>{"A", "N"}));
    EXPECT_EQ(countOf(Notify::EVENT_SHOW_BOTTOM), 1u);
    EXPECT_FALSE(eventsNamed(Notify::EVENT_GET_MAILS).back().get<bool>("need2SelectFirst"));

    // Same count again: the tip list is emptied, unread mail or not.
    feed(mailList({{"A", 0, 0, 1}, {"B", 1, 1, 2}, {"N", 0, 0, 3}}));
    EXPECT_TRUE(net.tipsMsg["tip_mail"].empty());
    // Still one from the previous list, so the repeated list raised no second tip.
    EXPECT_EQ(countOf(Notify::EVENT_SHOW_BOTTOM), 1u);

    // A new session starts counting anew.
    net.init();
    EXPECT_FALSE(net.mailCount);
}

TEST_F(Mail, RedDotFollowsUntakenAttachmentsAndUnreadPlainMail) {
    struct Case {
        MailSpec mail;
        bool on;
    };
    // With attachments, the received flag alone decides, so "taken" is off although it was never
    // opened. Without attachments, the opened flag alone decides, so "opened plain" is off
    // although its received flag is 0.
    const Case cases[] = {
        {{"opened plain", 1, 0, 1}, false},
        {{"taken", 0, 1, 1, {{1, 1}}}, false},
        {{"unread plain", 0, 1, 1}, true},
        {{"untaken", 1, 0, 1, {{1, 1}}}, true},
    };
    for (const Case& c : cases) {
        feed(mailList({c.mail}));
        EXPECT_EQ(redDot(), c.on) << c.mail.id;
    }
    // Two mails share an id here, and the confirmation, which carries nothing but the id, must
    // mark both. If one stayed untaken, the dot would remain on.
    feed(mailList({{"m1", 1, 0, 1, {{1, 1}}}, {"m1", 1, 0, 2, {{1, 1}}}}));
    EXPECT_EQ(redDot(), true);
    // Clearing first makes sure that the dot state and the list event read below come from the
    // confirmation and not from the list before it.
    events.clear();
    core::ByteArray taken = msg(NetProtocol::cNotifyMailReceiveSuccess);
    taken.writeString("m1");
    feed(taken);
    EXPECT_EQ(net.mails[0].isReceive, 1);
    EXPECT_EQ(net.mails[1].isReceive, 1);
    EXPECT_EQ(redDot(), false);
    ASSERT_EQ(countOf(Notify::EVENT_GET_MAILS), 1u);
    // The refresh after a confirmation carries no need2SelectFirst field, unlike the one raised by
    // a list.
    EXPECT_TRUE(eventsNamed(Notify::EVENT_GET_MAILS)[0].fields.empty());
}

TEST_F(Mail, RequestsAndTheMailNumberNotice) {
    net.deleteMail("m9");
    core::ByteArray s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqDeleteMail);
    // The delete request is a list on the wire, so a single id is preceded by the count 1.
    EXPECT_EQ(s.readInt(), 1);
    EXPECT_EQ(s.readString(), "m9");

    feed(mailList({{"m1", 0, 1, 1}}));
    events.clear();
    net.readMail("m1");
    s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqOpenMail);
    EXPECT_EQ(s.readString(), "m1");
    EXPECT_EQ(redDot(), true); // the state before the answer

    // The notice brings a number and no mails; the client answers it by requesting the list.
    core::ByteArray num = msg(NetProtocol::cNotifyMailNum);
    num.writeInt(4);
    feed(num);
    lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqGetMails);
}

TEST_F(Mail, MailTextsAreEscapedForMarkUp) {
    // Titles come from outside and are shown as rich text, so they are escaped when the list is
    // parsed and the stored title already holds no raw angle bracket.
    feed(mailList({{"m", 0, 0, 1, {}, "<img src=x>"}}));
    EXPECT_EQ(net.mails[0].title, util::escapeRichText("<img src=x>"));
    EXPECT_EQ(net.mails[0].title.find('<'), std::string::npos);
}

// ---------------------------------------------------------------- market

struct Market : SocialFixture {
    Market() {
        record({std::string(Notify::EVENT_CONSIGN_BUY_RESULT), std::string(Notify::EVENT_CONSIGN_LIST),
                std::string(Notify::EVENT_TAKE_CONSIGN_RESULT), std::string(Notify::EVENT_TAKE_VCOIN_RESULT),
                std::string(Notify::EVENT_CONSIGN_RESULT)});
    }
};

TEST_F(Market, BuyAnswersShowTheirTextAndAlwaysTellTheScreen) {
    // A null text marks a code without a message: for 7 the player sees no notice, but the result
    // event still has to arrive with code and seed id.
    const std::pair<int, const char*> cases[] = {
        {-1, "该物品不存在"}, {0, "购买成功"}, {1, "背包剩余空间不足"}, {2, "元宝不足"}, {7, nullptr}};
    for (const auto& [code, text] : cases) {
        // Each case expects exactly one result event, so those of the previous case have to go
        // first.
        events.clear();
        core::ByteArray m = msg(NetProtocol::cResBuyConsignableItem);
        m.writeInt(code).writeInt(4242);
        feed(m);
        EXPECT_EQ(notices(), text ? std::vector<std::string>{text} : std::vector<std::string>{}) << code;
        auto ev = eventsNamed(Notify::EVENT_CONSIGN_BUY_RESULT);
        ASSERT_EQ(ev.size(), 1u) << code;
        EXPECT_EQ(ev[0].get<int>("ret"), code);
        EXPECT_EQ(ev[0].get<int>("mSeedId"), 4242);
    }
}

TEST_F(Market, ListsTakeBacksAndIncome) {
    core::ByteArray list = msg(NetProtocol::cResGetConsignableItems);
    list.writeInt(1).writeInt(101).writeInt(2).writeInt(2);
    writeRun(list, ConsignItem::kLetters);
    // Starting the second run at position 100 makes the items distinguishable: their first values
    // are 10 and 1000.
    writeRun(list, ConsignItem::kLetters, 100);
    feed(list);
    auto ev = eventsNamed(Notify::EVENT_CONSIGN_LIST);
    ASSERT_EQ(ev.size(), 1u);
    // The reference points into ev, so ev has to stay alive as long as p is used.
    const json& p = ev[0].fields["param"];
    EXPECT_EQ(p["mType"], 1);
    EXPECT_EQ(p["job"], 101);
    EXPECT_EQ(p["condition"], 2);
    EXPECT_EQ(p["count"], 2);
    ASSERT_EQ(p["items"].size(), 2u);
    EXPECT_EQ(p["items"][0]["mSeedId"], 10);
    EXPECT_EQ(p["items"][0]["mPrice"], 30000000000LL);
    // This field's letter writes the bare position, 9, instead of ten times it.
    EXPECT_EQ(p["items"][0]["mLuck"], 9);
    EXPECT_EQ(p["items"][0]["mzuvek_net_extra7"], "v35");
    EXPECT_EQ(p["items"][1]["mSeedId"], 1000);

    core::ByteArray back = msg(NetProtocol::cResTakeBackConsignableItem);
    // The two numbers in this answer are read off the wire but not passed on; the event has no
    // fields.
    back.writeInt(-1).writeInt(9);
    feed(back);
    EXPECT_EQ(countOf(Notify::EVENT_TAKE_CONSIGN_RESULT), 1u);
    EXPECT_TRUE(eventsNamed(Notify::EVENT_TAKE_CONSIGN_RESULT)[0].fields.empty());

    core::ByteArray income = msg(NetProtocol::cResTakeBackVCoin);
    // Income travels as a double; 1500.5 has an exact binary form, so plain equality is enough.
    income.writeDouble(1500.5);
    feed(income);
    EXPECT_EQ(eventsNamed(Notify::EVENT_TAKE_VCOIN_RESULT)[0].get<double>("ret"), 1500.5);

    ConsignItem offer;
    offer.mSeedId = 77;
    net.reqBuyConsignItem(offer);
    core::ByteArray s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqBuyConsignableItem);
    EXPECT_EQ(s.readInt(), 77);
    net.reqConsignableItems({5, 20, 101, 3, "剑"});
    s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqGetConsignableItems);
    EXPECT_EQ(s.readInt(), 5);
    EXPECT_EQ(s.readInt(), 20);
    EXPECT_EQ(s.readInt(), 101);
    EXPECT_EQ(s.readInt(), 3);
    EXPECT_EQ(s.readString(), "剑");
    net.consignItem({12, 3, 99999999999LL, 48});
    s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqConsignItem);
    EXPECT_EQ(s.readInt(), 12);
    EXPECT_EQ(s.readInt(), 3);
    // The price exceeds 32 bits and is sent as a 64-bit value; reading it as an int would also
    // misplace the duration-like value after it.
    EXPECT_EQ(s.readInt64(), 99999999999LL);
    EXPECT_EQ(s.readInt(), 48);
}

// ---------------------------------------------------------------- rankings and inspection

struct Charts : SocialFixture {
    Charts() {
        record({std::string(Notify::EVENT_REQCHART_LIST), std::string(Notify::EVENT_OPEN_PANEL),
                std::string(Notify::EVENT_PLAYER_INFO)});
    }
};

TEST_F(Charts, APageReplacesItsTypeAndMarksTheOwnRow) {
    core::ByteArray m = msg(NetProtocol::cResGetChartInfo);
    m.writeInt(109).writeInt(1).writeInt(9);
    // The seventh row bears the player's own name, which is how the client finds chartRank 7.
    // Scores fall from 999 to 991, so the rows arrive already in rank order.
    for (int i = 1; i <= 9; ++i)
        chartRow(m, i == 7 ? "me" : "p" + std::to_string(i), 1000 - i);
    feed(m);
    ASSERT_EQ(net.mChartData.count(109), 1u);
    const ChartList& list = net.mChartData.at(109);
    ASSERT_EQ(list.rows.size(), 9u);
    EXPECT_EQ(list.chartRank, 7);
    EXPECT_EQ(list.rows[0].name, "p1");
    EXPECT_EQ(list.rows[0].param, 999);
    EXPECT_EQ(list.rows[0].state, 3);
    EXPECT_EQ(list.rows[0].zslv, 2);
    EXPECT_EQ(list.rows[0].gender, 201);
    EXPECT_EQ(util::parsePosAndId(list.rows[0].weapon).id, 7000);
    EXPECT_EQ(list.rows[0].cloth, 8000);
    EXPECT_EQ(net.mChartType, 109);
    EXPECT_EQ(eventsNamed(Notify::EVENT_REQCHART_LIST)[0].get<int>("page"), 1);

    // Another page of the same type replaces it; without the own name there is no rank.
    core::ByteArray page2 = msg(NetProtocol::cResGetChartInfo);
    page2.writeInt(109).writeInt(2).writeInt(1);
    chartRow(page2, "p10", 5);
    feed(page2);
    EXPECT_EQ(net.mChartData.at(109).rows.size(), 1u);
    // The rank belongs to the page just received, so the 7 found on page 1 must not survive the
    // replacement.
    EXPECT_FALSE(net.mChartData.at(109).chartRank);
    EXPECT_EQ(eventsNamed(Notify::EVENT_REQCHART_LIST).back().get<int>("page"), 2);
}

TEST_F(Charts, AnInspectionAnswerOpensTheScreenForTheAskedName) {
    // A new inspection forgets the worn items of the last one.
    core::ByteArray worn = msg(NetProtocol::cNotifyInfoItemChange);
    writeOtherItem(worn, 9, -4, 1004);
    feed(worn);
    ASSERT_EQ(net.mOthersItems.size(), 1u);
    // Asking does three things before any answer: it empties the worn items, remembers the name as
    // the target and creates the entry the answer will fill.
    net.CheckPlayerEquip("lead");
    EXPECT_TRUE(net.mOthersItems.empty());
    core::ByteArray s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqInfoPlayer);
    EXPECT_EQ(s.readString(), "lead");
    EXPECT_EQ(net.checkTargetName, "lead");
    ASSERT_EQ(net.m_PlayerEquip.count("lead"), 1u);

    auto answer = [](const std::string& name) {
        core::ByteArray m = msg(NetProtocol::cResInfoPlayer);
        m.writeInt(2).writeString(name).writeString("love").writeString("g2").writeInt(101).writeInt(201);
        // The mount value 305 holds two numbers, 3 hundreds and a remainder of 5, which come out
        // below as mountJie 3 and mountXing 5.
        m.writeInt(88000).writeInt(70).writeInt(5).writeInt(305).writeInt(9);
        return m;
    };
    feed(answer("lead"));
    const playerEquip& e = net.m_PlayerEquip.at("lead");
    EXPECT_EQ(e.player_id, 2);
    EXPECT_EQ(e.loverName, "love");
    EXPECT_EQ(e.fightpoint, 88000);
    EXPECT_EQ(e.vipLv, 5);
    EXPECT_EQ(e.mountJie, 3);
    EXPECT_EQ(e.mountXing, 5);
    EXPECT_EQ(e.wingLv, 9);
    auto open = eventsNamed(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].get<std::string>("str"), "panel_checkequip");
    EXPECT_EQ(open[0].get<std::string>("pName"), "lead");
    EXPECT_EQ(countOf(Notify::EVENT_PLAYER_INFO), 1u);

    // An answer for a name nobody asked for is told but not kept.
    feed(answer("stranger"));
    EXPECT_EQ(net.m_PlayerEquip.count("stranger"), 0u);
    EXPECT_EQ(countOf(Notify::EVENT_OPEN_PANEL), 1u);
    EXPECT_EQ(countOf(Notify::EVENT_PLAYER_INFO), 2u);
}

} // namespace net_client_mail_test

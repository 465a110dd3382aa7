/*
 * Feeds NetClient trade messages as a server would send them and checks what it keeps, which
 * events it raises and what it sends back. State and item messages fill the client's copy of the
 * running trade; a reported result turns that copy into a rich-text record, and CloseTrade()
 * clears it for the next trade. Order matters: amounts must arrive before the result, and the
 * tests call CloseTrade() before starting another trade. Invitations, storing the records and the
 * plain requests are covered as well.
 */
#include "SocialFixture.h"
#include "support/TempDir.h"

#include "app/ui/UIRichLabel.h"
#include "app/util/AnnounceText.h"
#include "app/util/Encoding.h"
#include "host/Clock.h"
#include "host/KeyValueStore.h"

#include <ctime>

namespace net_client_trade_test {

using namespace nettest;
using nlohmann::json;

// Everything defaults to 0 or empty, so a test names just the fields it needs in designated
// initialisers, which must follow the declaration order. Fields starting with des belong to the
// partner's side.
struct TradeState {
    int64_t money = 0, vcoin = 0;
    int submit = 0;
    std::string partner;
    int64_t desMoney = 0, desVcoin = 0;
    int desSubmit = 0, desLevel = 0, result = 0;
};

// Each message carries the whole state: a field the test leaves out is sent as 0 or empty, not
// skipped. Amounts that should still stand must therefore be repeated.
core::ByteArray tradeInfo(const TradeState& t) {
    core::ByteArray m = msg(NetProtocol::cNotifyTradeInfo);
    m.writeInt64(t.money).writeInt64(t.vcoin).writeInt(t.submit).writeString(t.partner);
    m.writeInt64(t.desMoney).writeInt64(t.desVcoin).writeInt(t.desSubmit).writeInt(t.desLevel).writeInt(t.result);
    return m;
}

// Side 100 is the player's own offer and 101 the partner's. The attributes after the number are
// fixed and mostly differ, so a value read at the wrong position shows up.
core::ByteArray tradeItem(int side, int slot, int typeId, int number) {
    core::ByteArray m = msg(NetProtocol::cNotifyTradeItemChange);
    m.writeInt(side).writeInt(slot).writeInt(typeId).writeInt(50).writeInt(40).writeInt(0).writeInt(3).writeInt(number);
    m.writeShort(1).writeShort(2).writeInt64(3).writeShort(4).writeShort(5);
    m.writeShort(6).writeShort(7).writeInt64(8).writeShort(9).writeShort(10).writeShort(11);
    m.writeInt(1); // show flag
    m.writeShort(12).writeInt64(13).writeInt64(14).writeInt(15).writeInt64(16).writeInt(17).writeInt(18);
    return m;
}

core::ByteArray tradeInvite(const std::string& name) {
    core::ByteArray m = msg(NetProtocol::cNotifyTradeInvite);
    m.writeString(name);
    return m;
}

// Formats the test clock in the machine's local time zone, so the expected text follows the zone
// the tests run in. The 16 characters and the terminator fit the buffer.
std::string minuteNow() {
    std::time_t t = std::time_t(host::Clock::wallSeconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

struct Trade : SocialFixture {
    Trade() {
        host::Clock::setWallSeconds(1767000000);
        record({std::string(Notify::EVENT_OPEN_PANEL), std::string(Notify::EVENT_CLOSE_PANEL),
                std::string(Notify::EVENT_TRADE_MONEYCHANGE), std::string(Notify::EVENT_TRADE_ITEMCHANGE),
                std::string(Notify::EVENT_SHOW_BOTTOM)});
        ItemCfg sword;
        sword.Id = 11;
        sword.Name = "屠龙<刀>";
        ItemConfig.LoadConfig(sword);
        ItemCfg potion;
        potion.Id = 12;
        potion.Name = "药水";
        ItemConfig.LoadConfig(potion);
        game::panelTradeOpen = false;
    }
    ~Trade() override {
        host::Clock::setWallSeconds(0);
        game::panelTradeOpen = false;
    }
    std::string header(const std::string& partner) const {
        return "<font color=#00FF00>" + minuteNow() + "</font><br>对象:<font color=#FF0000>" + partner + "</font><br>";
    }
};

TEST_F(Trade, AFinishedTradeRecordsItemsAndYuanbaoOnce) {
    feed(tradeInfo({.partner = "bob", .desLevel = 40}));
    ASSERT_EQ(eventsNamed(Notify::EVENT_OPEN_PANEL).size(), 1u);
    EXPECT_EQ(eventsNamed(Notify::EVENT_OPEN_PANEL)[0].get<std::string>("str"), "panel_trade");
    game::panelTradeOpen = true;
    feed(tradeItem(100, 1, 12, 5));
    // Slot 1 was sent before slot 0, yet the record lists slot 0 first: items are ordered by slot,
    // not by arrival.
    feed(tradeItem(100, 0, 11, 1));
    feed(tradeItem(100, 2, 999, 1)); // no configuration: left out
    feed(tradeInfo({.partner = "bob", .desVcoin = 100, .desLevel = 40}));
    feed(tradeInfo({.submit = 1, .partner = "bob", .desVcoin = 100, .desSubmit = 1, .desLevel = 40}));
    EXPECT_TRUE(net.mTradeLocalRecord.empty());
    // The server clears its amounts in the messages that report the result, and repeats it.
    feed(tradeInfo({.partner = "bob", .result = 1}));
    feed(tradeInfo({.partner = "", .result = 1}));
    ASSERT_EQ(net.mTradeLocalRecord.size(), 1u);
    EXPECT_EQ(net.mTradeLocalRecord[0],
              header("bob") + "失去:" + util::escapeRichText("屠龙<刀>") + "*1、药水*5<br>获得:100元宝<br>");
    ASSERT_EQ(eventsNamed(Notify::EVENT_CLOSE_PANEL).size(), 1u);
    EXPECT_EQ(countOf(Notify::EVENT_TRADE_MONEYCHANGE), 5u);
    EXPECT_EQ(net.mTradeInfo.mTradeDesLevel, 0);

    // The next trade gives its own record.
    net.CloseTrade();
    game::panelTradeOpen = false;
    feed(tradeInfo({.partner = "ann"}));
    feed(tradeInfo({.vcoin = 30, .partner = "ann"}));
    feed(tradeInfo({.partner = "ann", .result = 1}));
    ASSERT_EQ(net.mTradeLocalRecord.size(), 2u);
    // New records go in at the front, which moves bob's to index 1.
    EXPECT_EQ(net.mTradeLocalRecord[0], header("ann") + "失去:30元宝<br>");
}

TEST_F(Trade, MoneyOnlyTradesAddNoRecordAndPartnerNamesAreEscaped) {
    feed(tradeInfo({.money = 500, .partner = "bob", .desMoney = 700}));
    feed(tradeInfo({.money = 500, .partner = "bob", .desMoney = 700, .result = 1}));
    EXPECT_TRUE(net.mTradeLocalRecord.empty());

    net.CloseTrade();
    feed(tradeInfo({.partner = "<font color=#FFFFFF>x"}));
    feed(tradeItem(101, 4, 12, 2));
    feed(tradeInfo({.partner = "<font color=#FFFFFF>x", .result = 1}));
    ASSERT_EQ(net.mTradeLocalRecord.size(), 1u);
    EXPECT_EQ(net.mTradeLocalRecord[0], header(util::escapeRichText("<font color=#FFFFFF>x")) + "获得:药水*2<br>");

    // Through the rich label's parser the partner's name stays text: only the record's own tags.
    std::vector<std::string> tags;
    for (const HtmlPiece& p : parserHtml(net.mTradeLocalRecord[0]))
        if (p.type != HtmlPiece::Type::Content)
            tags.push_back((p.type == HtmlPiece::Type::End ? "/" : "") + p.tag);
    // Two font pairs with a break after each come from the header, then the break after the items.
    // An unescaped name would add a third font tag.
    EXPECT_EQ(tags, (std::vector<std::string>{"font", "/font", "br", "font", "/font", "br", "br"}));
}

TEST_F(Trade, ItemSlotsBySideAndRange) {
    feed(tradeItem(100, 3, 11, 1));
    feed(tradeItem(101, 11, 12, 4));
    feed(tradeItem(102, 5, 12, 4)); // another side: told, not kept
    ASSERT_EQ(net.mThisTradeItems.count(3), 1u);
    const TradeItem& mine = net.mThisTradeItems.at(3);
    EXPECT_EQ(mine.position, 3);
    EXPECT_EQ(mine.mTypeID, 11);
    EXPECT_EQ(mine.mDuraMax, 50);
    // 11 is the last short before the show flag and 12 the first after it, so this pair shows that
    // the flag in between was read.
    EXPECT_EQ(mine.mLuck, 11);
    EXPECT_EQ(mine.mProtect, 12);
    EXPECT_EQ(mine.mAddHp, 13);
    EXPECT_EQ(mine.mSellPrice, 16);
    EXPECT_EQ(mine.mLock, 18);
    EXPECT_TRUE(net.mThisChangeItems.at(3));
    EXPECT_EQ(net.mDesTradeItems.at(11).mNumber, 4);
    EXPECT_TRUE(net.mDesChangeItems.at(11));
    EXPECT_EQ(net.mDesTradeItems.size(), 1u);
    EXPECT_EQ(countOf(Notify::EVENT_TRADE_ITEMCHANGE), 3u);

    events.clear();
    // Position 4003 lies outside the trade slots: the item is passed on in the event and is not
    // put in the chat trade list. From side 100, position 4009 below does go into that list.
    feed(tradeItem(101, 4003, 12, 1));
    auto ev = eventsNamed(Notify::EVENT_TRADE_ITEMCHANGE);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].get<std::string>("mType"), "showItemDef");
    EXPECT_EQ(ev[0].fields["nItem"]["position"], 4003);
    EXPECT_TRUE(net.mChatTradeItemList.empty());

    feed(tradeItem(100, 4009, 12, 1));
    EXPECT_EQ(eventsNamed(Notify::EVENT_TRADE_ITEMCHANGE).back().get<std::string>("mType"), "chatTrade");
    EXPECT_EQ(net.mChatTradeItemList.count(4009), 1u);

    events.clear();
    feed(tradeItem(100, 15, 12, 1));
    feed(tradeItem(100, -1, 12, 1));
    EXPECT_TRUE(events.empty());
    // Just slot 3 from the start: neither the chat item at 4009 nor the bad slots 15 and -1 were
    // added.
    EXPECT_EQ(net.mThisTradeItems.size(), 1u);
}

TEST_F(Trade, InvitationsQueueNewestFirstOrAreRefusedByChat) {
    feed(tradeInvite("ann"));
    feed(tradeInvite("bob"));
    EXPECT_EQ(net.tipsMsg["tip_trade"], (std::vector<json>{"bob", "ann"}));
    EXPECT_EQ(net.mTradeInviter, "bob");
    EXPECT_EQ(countOf(Notify::EVENT_SHOW_BOTTOM), 2u);

    G_CloseTrade = 1;
    uint64_t before = sentCount();
    feed(tradeInvite("cid"));
    EXPECT_EQ(net.tipsMsg["tip_trade"].size(), 2u);
    ASSERT_EQ(sentCount(), before + 1);
    core::ByteArray chat = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqPrivateChat);
    EXPECT_EQ(chat.readString(), "cid");
    EXPECT_EQ(chat.readString(), "我已关闭交易，请不要再烦我！");
    EXPECT_EQ(net.lastChatChannel, std::string(Const::str_chat_private));
    feed(tradeInvite("")); // without the name it needs
    EXPECT_EQ(sentCount(), before + 1);
    // The refused cid was still noted as inviter, while the nameless invitation was dropped before
    // it could replace the name.
    EXPECT_EQ(net.mTradeInviter, "cid");
}

TEST_F(Trade, CloseTradeSendsTheInviterAndResetsTheMirror) {
    feed(tradeInvite("bob"));
    feed(tradeItem(100, 1, 11, 1));
    feed(tradeInfo({.money = 5, .vcoin = 6, .submit = 1, .partner = "bob", .desLevel = 30, .result = 1}));
    net.CloseTrade();
    core::ByteArray s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqCloseTrade);
    // The inviter's name has to be written to the request before the reset, which leaves
    // mTradeInviter empty.
    EXPECT_EQ(s.readString(), "bob");
    EXPECT_EQ(net.mTradeInviter, "");
    EXPECT_TRUE(net.mThisTradeItems.empty());
    EXPECT_TRUE(net.mThisChangeItems.empty());
    EXPECT_EQ(net.mTradeInfo.mTradeVcoin, 0);
    EXPECT_EQ(net.mTradeInfo.mTradeTarget, "");
    EXPECT_EQ(net.mTradeInfo.mTradeResult, 1); // left as it was
    EXPECT_EQ(net.mTradeRecord.mTradeTarget, "");

    net.CloseTrade(); // the player invited: no inviter
    s = lastSent();
    EXPECT_EQ(s.readString(), "");
}

TEST_F(Trade, RecordsAreStoredAsBase64JsonUnderTheSeedName) {
    testsupport::TempDir dir;
    host::KeyValueStore store;
    ASSERT_TRUE(store.open(dir / "kv.db"));
    // The client is given a pointer to a local store, so it must be taken away again before the
    // test ends.
    net.setKeyValueStore(&store);

    EXPECT_TRUE(net.storeTradeRecord("seedX"));
    EXPECT_EQ(store.get("tradeRecordseedX"), util::ToBase64("[]"));

    net.mTradeLocalRecord = {"a<br>", "b"};
    game::seedName = "mySeed";
    // Without an argument the name comes from game::seedName, and the main role must exist; the
    // call after the hook is cleared fails for that reason.
    EXPECT_TRUE(net.storeTradeRecord()); // the main role exists
    auto stored = store.get("tradeRecordmySeed");
    ASSERT_TRUE(stored);
    EXPECT_EQ(util::FromBase64(*stored), R"(["a<br>","b"])");

    // A store key built from server data must be a plain name.
    EXPECT_FALSE(net.storeTradeRecord("bad\nname"));
    EXPECT_FALSE(net.storeTradeRecord(std::string(100, 'x')));
    game::hooks.getMainRole = nullptr;
    EXPECT_FALSE(net.storeTradeRecord());
    net.setKeyValueStore(nullptr);
}

TEST_F(Trade, RequestsWriteTheirFields) {
    net.TradeSubItem(7, 1001);
    core::ByteArray s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqTradeAddItem);
    EXPECT_EQ(s.readInt(), 7);
    EXPECT_EQ(s.readInt(), 1001);
    // The 0 and the 2 are not arguments; the client adds them itself to the request, which goes
    // out under the add-item id.
    EXPECT_EQ(s.readInt64(), 0);
    EXPECT_EQ(s.readInt(), 2);
    net.TradeBuyItem("ann", 4001, 55, 1, 2);
    s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqTradeBuyItem);
    EXPECT_EQ(s.readString(), "ann");
    EXPECT_EQ(s.readInt(), 4001);
    EXPECT_EQ(s.readInt(), 55);
    EXPECT_EQ(s.readInt(), 1);
    EXPECT_EQ(s.readInt(), 2);
    // 2^40 does not fit in 32 bits, where it would be cut to 0, so this shows that the amount
    // travels at full width.
    net.TradeAddVcoin(1LL << 40);
    s = lastSent();
    EXPECT_EQ(lastId, NetProtocol::cReqTradeAddVcoin);
    EXPECT_EQ(s.readInt64(), 1LL << 40);
}

} // namespace net_client_trade_test

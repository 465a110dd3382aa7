// The trade window: the amount entries and their notices, the partner's confirmation, the put-in
// step and its limit of five, the bag list without bound items, the close that waits for an amount
// box, the confirm and cancel buttons, and the record list kept per character in the settings store.
#include "app/panels/guild/PanelTrade.h"

#include "app/NetTestUtil.h"
#include "app/config/ItemConfig.h"
#include "app/layers/LayerTips.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "app/ui/UITips.h"
#include "app/util/Encoding.h"
#include "app/zuvek/game.h"
#include "core/NativeCore.h"
#include "host/Button.h"
#include "host/EditBox.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/KeyValueStore.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace panel_trade_test {

// Item type ids used by these tests. The fixture registers a name for each, so a row with one of
// them can show its label.
constexpr int kTradeSword = 30101, kTradeHerb = 30102, kTradeRing = 30103;

// What a trade info notification carries.
struct PanelTradeOffer {
    // The player's own offer, used to fill the two amount boxes. The members are set by designated
    // initializers, which must follow the order of declaration.
    int64_t money = 0, vcoin = 0;
    int submit = 0;
    // An empty partner name stands for no trade: it closes an open window, while any name opens
    // one.
    std::string partner = "对手";
    int64_t desMoney = 0, desVcoin = 0;
    // A desSubmit of 1 is the partner's confirmation. A result of 1 marks the trade as done and
    // leads to a record.
    int desSubmit = 0, desLevel = 40, result = 0;
};

// A trade request as it reached the server: its id and its fields in order.
struct PanelTradeSent {
    uint16_t id = 0;
    // Position, type, price and a last number for an item, the one amount for gold or ingots, and
    // nothing for a confirmation or the end of the trade.
    std::vector<int64_t> fields;
    bool operator==(const PanelTradeSent&) const = default;
};

// The test framework finds this by the type's namespace, so it has to stay beside the struct. It
// turns a failed comparison into readable ids and fields.
void PrintTo(const PanelTradeSent& s, std::ostream* os) {
    *os << "{" << s.id;
    for (int64_t f : s.fields)
        *os << ", " << f;
    *os << "}";
}

// Runs the trade window against the shared network client. Notifications are parsed as if the
// server had sent them, the boxes are typed into through the host keyboard, and sent() reads back
// what the client asked for.
class PanelTradeWindow : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = PanelTrade::kKey;

    PanelTradeWindow() {
        // Items and records are kept in the global client and outlast a window, so each test
        // begins by emptying them. The seed is cleared as well, since it tells whose records are
        // in memory.
        NetClient.mItems.clear();
        NetClient.mTradeLocalRecord.clear();
        NetClient.mTradeRecordSeed.clear();
        const std::pair<int, const char*> defs[] = {
            {kTradeSword, "屠龙刀"}, {kTradeHerb, "金创药"}, {kTradeRing, "戒指"}};
        for (const auto& [id, name] : defs) {
            ItemCfg c;
            c.Id = id;
            c.Name = name;
            // Rows take their names from this registry. An id that is not in it draws an empty
            // name.
            ItemConfig.LoadConfig(c);
        }
        makeRole(10, 10);
        // Records are stored under "tradeRecord" followed by this seed, here "tradeRecordseedA".
        // Changing it stands for switching to another character.
        game::seedName = "seedA";
        game::chrName = "我自己";
        frames(1);
        // Last in the setup, so that nothing sent while the role was made counts as a trade
        // request.
        forget();
    }
    ~PanelTradeWindow() override {
        NetClient.mItems.clear();
        NetClient.mTradeLocalRecord.clear();
        NetClient.mTradeRecordSeed.clear();
        // Null returns the client to the shared settings store. A test that fails early may leave
        // it pointing at a local store that is gone by now.
        NetClient.setKeyValueStore(nullptr);
    }

    // Writes the item straight into the client's bag without a message, so an open window is not
    // told. Fill the bag before opening. An item already at the position is replaced.
    static void own(int pos, int typeId, int number = 1, int flags = 0) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = number;
        it.mItemFlags = flags;
        NetClient.mItems[pos] = it;
    }
    static void purse(int64_t gold, int64_t vcoin) {
        // The two amounts passed as 0 are not used by these tests. Only gold and ingots are
        // compared with what is typed.
        core::ByteArray m = nettest::moneyChange(gold, 0, vcoin, 0);
        NetClient.ParseMsg(m);
    }
    static void info(const PanelTradeOffer& t) {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyTradeInfo);
        // The own side comes first, then the partner's, as the parser reads them in this order.
        // The amounts are 64-bit and the states 32-bit.
        m.writeInt64(t.money).writeInt64(t.vcoin).writeInt(t.submit).writeString(t.partner);
        m.writeInt64(t.desMoney).writeInt64(t.desVcoin).writeInt(t.desSubmit).writeInt(t.desLevel).writeInt(t.result);
        NetClient.ParseMsg(m);
    }
    // An offered item of a side (100 the player, 101 the partner) in a slot.
    static void offered(int side, int slot, int typeId, int number) {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyTradeItemChange);
        // Slots count from 0 here while list entries count from 1, so slot 4 is drawn as entry 5.
        // The numbers after the type id are filler.
        m.writeInt(side).writeInt(slot).writeInt(typeId).writeInt(50).writeInt(40).writeInt(0).writeInt(3);
        m.writeInt(number);
        // Filler, but not free to change: each write must keep its width and place, or the parser
        // would read the fields after it from the wrong bytes.
        m.writeShort(0).writeShort(0).writeInt64(0).writeShort(0).writeShort(0);
        m.writeShort(0).writeShort(0).writeInt64(0).writeShort(0).writeShort(0).writeShort(0);
        m.writeInt(1);
        m.writeShort(0).writeInt64(0).writeInt64(0).writeInt(0).writeInt64(0).writeInt(7).writeInt(0);
        NetClient.ParseMsg(m);
    }
    // Opens the window as the network client does, on a trade info naming the partner.
    void openTrade(const PanelTradeOffer& t = {}) {
        info(t);
        // The window is opened by the notification above and not by a direct call. The frames let
        // it come up before its widgets are looked up.
        frames(2);
        ASSERT_TRUE(isOpen(kKey));
    }
    void forget() {
        forgetRequests();
        // Everything the peer has received so far is skipped by sent() from here on.
        base = peer.messageCount();
    }

    // The trade requests sent since the last forget.
    std::vector<PanelTradeSent> sent() {
        (void)requests();
        std::vector<PanelTradeSent> out;
        auto all = peer.messages();
        for (size_t i = base; i < all.size(); ++i) {
            // A reference into the local list is enough, as reading moves the position of that
            // copy alone.
            core::ByteArray& m = all[i];
            PanelTradeSent s;
            s.id = m.readUShort();
            if (s.id == NetProtocol::cReqTradeAddItem) {
                // Declarators are evaluated from left to right, as are the braces in the next
                // line, so the four reads follow the wire order. Moving them into function
                // arguments would lose that guarantee.
                const int64_t pos = m.readInt(), type = m.readInt(), price = m.readInt64();
                s.fields = {pos, type, price, m.readInt()};
            } else if (s.id == NetProtocol::cReqTradeAddVcoin || s.id == NetProtocol::cReqTradeAddGameMoney) {
                s.fields = {m.readInt64()};
            } else if (s.id != NetProtocol::cReqTradeSubmit && s.id != NetProtocol::cReqCloseTrade) {
                // Other traffic, such as sync marks, is passed over so that the expected lists
                // hold trade requests alone.
                continue;
            }
            out.push_back(s);
        }
        return out;
    }

    // Throughout this file true picks the ingot box and false the gold box.
    host::EditBoxPtr box(bool vcoin) {
        return widget<host::EditBox>(kKey, vcoin ? PanelTrade::kVcoinBox : PanelTrade::kMoneyBox);
    }
    std::string boxText(bool vcoin) {
        auto b = box(vcoin);
        return b ? b->getText() : "<none>";
    }
    // Types into the box as the keyboard does; with enter, leaves it with the return key.
    void typeInto(bool vcoin, const std::string& typed, bool enter = true) {
        auto b = box(vcoin);
        ASSERT_TRUE(b);
        b->openKeyboard();
        // The box holds the current offer when it is taken. Emptying it makes the typed text the
        // whole content, where "50" could otherwise end up joined to the "30" already there.
        b->setText("");
        host::keyboard::type(typed);
        // The return key hands the amount in. Closing the keyboard takes nothing, and the offer
        // comes back one frame later.
        if (enter)
            host::keyboard::pressReturn();
        else
            host::keyboard::close();
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kKey, name);
        return t ? t->getString() : "<none>";
    }
    PanelTrade* screen() { return module<PanelTrade>(kKey); }

    // The clone of a list entry (from 1), drawn.
    host::WidgetPtr entry(const std::string& list, int64_t n) {
        // Entries are made and filled on later frames, so a lookup right after a notification
        // could find the old row or none.
        frames(2);
        auto table = widget<UITableView>(kKey, list);
        return table ? table->getModelByIndex(n) : nullptr;
    }
    // Walks from the entry to the named cell and on to the slot inside it. Null means that a step
    // was missing, so callers assert the result before reading it.
    std::shared_ptr<UIItem::SlotState> slotIn(const std::string& list, int64_t n, const std::string& cell) {
        auto e = entry(list, n);
        auto host = e ? e->findByName(cell) : nullptr;
        return host ? UIItem::slotState(host->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // The double tap of a bag cell: the put-in step.
    void putIn(int64_t n) {
        // Counts list entries from 1, not bag positions. With items at positions 0 to 5, entry 5
        // is the item at position 4.
        auto e = entry("list_bag", n);
        ASSERT_TRUE(e);
        auto slot =
            std::dynamic_pointer_cast<host::Widget>(e->findByName("bag_cell")->getChildByName(UIItem::kSlotName));
        // Calls the handler of the double tap directly, so the outcome does not depend on the time
        // between two taps.
        UIItem::doubleClickItem(slot);
    }

    // Index into the peer's messages at which sent() starts, moved forward by forget().
    size_t base = 0;
};

PanelTradeSent tradeAdd(uint16_t id, int64_t amount) {
    return {id, {amount}};
}
// A put-in from this window carries 0 for both the price and the last number, so just the position
// and type vary.
PanelTradeSent tradeItemAdd(int32_t pos, int32_t typeId) {
    return {NetProtocol::cReqTradeAddItem, {pos, typeId, 0, 0}};
}

TEST(PanelTradeTyped, OnlyAWholeNumberInSixtyFourBitsIsAnAmount) {
    // The whole text has to be one decimal integer, with blanks around it and a single sign
    // allowed. 9223372036854775807 is the largest that fits and one more gives no amount. A
    // negative number is still an amount here and is turned down later, by the entry.
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"50", 50},
        {" 7 ", 7},
        {"+12", 12},
        {"0", 0},
        {"-3", -3},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"1.5", std::nullopt},
        {"1e5", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"+-3", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"五十", std::nullopt},
    };
    for (const auto& [text, amount] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(PanelTrade::typedAmount(text), amount);
    }
}

// The typed number is the new total, not an addition. With 30 offered and 20 in the purse, 50
// sends 50 - 30 = 20, while 51 would need 21 and is refused.
TEST_F(PanelTradeWindow, TypedAmountsSendTheIncreaseOrPutTheOfferBack) {
    struct Case {
        const char* what;
        bool vcoin;
        // The purse and the present offer, both in the currency chosen by the flag above. The
        // other currency is set to 0.
        int64_t own, offer;
        std::string typed;
        std::vector<PanelTradeSent> sends;
        std::string boxAfter; // "" when the box keeps what was typed
        std::vector<std::string> notices;
    };
    const uint16_t V = NetProtocol::cReqTradeAddVcoin, G = NetProtocol::cReqTradeAddGameMoney;
    const std::string noV = "您的元宝不足！", noG = "您的金币不足！";
    // The two currencies differ in one spot. For an amount below the offer but above the purse,
    // such as 120 against 150 offered and 100 owned, gold gives the notice and ingots stay silent.
    // Texts that are no number put the offer back without a notice.
    const Case cases[] = {
        {"ingots grow by the difference", true, 20, 30, "50", {tradeAdd(V, 20)}, "", {}},
        {"a lower ingot amount puts the offer back", true, 20, 30, "20", {}, "30", {}},
        {"an equal ingot amount puts the offer back", true, 20, 30, "30", {}, "30", {}},
        {"an ingot increase beyond the purse", true, 20, 30, "51", {}, "30", {noV}},
        {"ingots below the offer, above the purse: no notice", true, 100, 150, "120", {}, "150", {}},
        {"gold grows by the difference", false, 100, 50, "120", {tradeAdd(G, 70)}, "", {}},
        {"a lower gold amount puts the offer back", false, 100, 50, "40", {}, "50", {}},
        {"a gold increase beyond the purse", false, 100, 50, "151", {}, "50", {noG}},
        {"gold below the offer, above the purse: the notice", false, 100, 150, "120", {}, "150", {noG}},
        {"gold the whole purse", false, 100, 0, "100", {tradeAdd(G, 100)}, "", {}},
        {"zero", true, 20, 30, "0", {}, "30", {}},
        {"negative", false, 100, 50, "-5", {}, "50", {}},
        {"a fraction", true, 20, 30, "40.5", {}, "30", {}},
        {"an exponent", false, 1000000, 50, "1e5", {}, "50", {}},
        {"no number", true, 20, 30, "abc", {}, "30", {}},
        {"nothing typed", false, 100, 50, "", {}, "50", {}},
        {"beyond 64 bits", true, 20, 30, "99999999999999999999", {}, "30", {}},
        {"the largest 64-bit amount", true, 20, 30, "9223372036854775807", {}, "30", {noV}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With the other currency at 0, a check made against the wrong purse would refuse the
        // amounts that should go through.
        purse(c.vcoin ? 0 : c.own, c.vcoin ? c.own : 0);
        openTrade({.money = c.vcoin ? 0 : c.offer, .vcoin = c.vcoin ? c.offer : 0});
        // The box begins with the offer from the notification, which is also the text it returns
        // to on refusal.
        ASSERT_EQ(boxText(c.vcoin), std::to_string(c.offer));
        // Clears the requests and the events of the opening, so the lists below hold just what the
        // typing caused.
        forget();
        events.clear();
        typeInto(c.vcoin, c.typed);
        EXPECT_EQ(sent(), c.sends);
        // After an accepted amount the box keeps the typed text, as no new trade info has arrived
        // to replace it.
        EXPECT_EQ(boxText(c.vcoin), c.boxAfter.empty() ? c.typed : c.boxAfter);
        EXPECT_EQ(alertTexts(), c.notices);
        EXPECT_TRUE(screen()->closeEnabled());
        // Each case opens its own window, so that a text or an offer left by the one before cannot
        // help it pass.
        close(kKey);
        frames(1);
        ASSERT_FALSE(isOpen(kKey));
    }
}

TEST_F(PanelTradeWindow, AfterThePartnerConfirmsAmountsAreRefusedAndItemsStillGo) {
    // The purse is large enough for both amounts typed below, so the partner's confirmation is the
    // one reason left to refuse them.
    purse(1000, 1000);
    own(4, kTradeSword);
    openTrade({.money = 10, .vcoin = 20});
    EXPECT_FALSE(seen(kKey, "Image_HighLight_2"));
    info({.money = 10, .vcoin = 20, .desVcoin = 5, .desSubmit = 1});
    EXPECT_TRUE(seen(kKey, "Image_HighLight_2"));
    EXPECT_EQ(label("other_vcoin"), "5");
    forget();
    typeInto(true, "500");
    typeInto(false, "600");
    EXPECT_EQ(boxText(true), "20");
    EXPECT_EQ(boxText(false), "10");
    // The refusal is silent. The notices are about a short purse, which is not the case here.
    EXPECT_TRUE(alertTexts().empty());
    // The bag holds one item, at position 4, so it is entry 1. Items pass even though the amounts
    // were refused.
    putIn(1);
    EXPECT_EQ(sent(), (std::vector<PanelTradeSent>{tradeItemAdd(4, kTradeSword)}));

    // The mark stays once the partner has confirmed, whatever the next trade info says.
    info({.money = 10, .vcoin = 20});
    EXPECT_TRUE(seen(kKey, "Image_HighLight_2"));
}

TEST_F(PanelTradeWindow, FiveOfferedItemsStopPutIns) {
    for (int pos = 0; pos < 6; ++pos)
        own(pos, kTradeHerb, pos + 1);
    openTrade();
    for (int slot = 0; slot < 4; ++slot)
        offered(100, slot, kTradeHerb, slot + 1);
    // The count follows what the server reports as offered, not the put-ins that were asked for.
    EXPECT_EQ(screen()->tradeNum(), 4);
    forget();
    // With four offered there is room for one more, so this request goes out for position 4. It
    // does not raise the count by itself.
    putIn(5);
    EXPECT_EQ(sent(), (std::vector<PanelTradeSent>{tradeItemAdd(4, kTradeHerb)}));

    offered(100, 4, kTradeHerb, 5);
    // Slot 4 is the fifth place, and at five the put-in is closed.
    EXPECT_EQ(screen()->tradeNum(), 5);
    // The partner's items do not count.
    offered(101, 0, kTradeRing, 1);
    EXPECT_EQ(screen()->tradeNum(), 5);
    forget();
    // Tried twice, so that a refusal which merely skips one press would be noticed.
    putIn(6);
    putIn(6);
    EXPECT_TRUE(sent().empty());

    // The own row draws the fifth offer from its slot, as a slot that opens no tips.
    auto st = slotIn("self_list", 5, "self_item");
    ASSERT_TRUE(st);
    EXPECT_EQ(st->typeId, kTradeHerb);
    EXPECT_EQ(st->iconType, Const::ICONTYPE::DEPOT);
}

TEST_F(PanelTradeWindow, APutInOfAnEmptiedPositionSendsNothing) {
    own(2, kTradeRing);
    openTrade();
    // Removed behind the window's back, so the cell still lists the item. The put-in has to look
    // the position up again instead of relying on what was drawn.
    NetClient.mItems.erase(2);
    forget();
    putIn(1);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PanelTradeWindow, BoundItemsAreNeverListedAndTheListHasSeventyFiveCells) {
    // The bind flag is tested as a bit: combined with 0x4 two lines below it still hides the item,
    // while 0x4 alone leaves position 7 in the list.
    own(0, kTradeSword, 1, Const::ITEM_FLAG_BIND);
    own(1, kTradeHerb, 3);
    own(3, kTradeRing, 1, Const::ITEM_FLAG_BIND | 0x4);
    own(7, kTradeRing, 1, 0x4);
    // The last position that is read, as 75 positions from 0 end at 74.
    own(74, kTradeSword);
    own(75, kTradeHerb); // past the 75 positions the list reads
    openTrade();
    // Positions in rising order, without gaps: the three free items fill entries 1 to 3 although
    // they lie far apart in the bag.
    EXPECT_EQ(screen()->bagList(), (std::vector<int32_t>{1, 7, 74}));
    auto table = widget<UITableView>(kKey, "list_bag");
    ASSERT_TRUE(table);
    // The cell count is fixed and does not follow the three items listed.
    EXPECT_EQ(table->getTotalLength(), 75);

    auto first = slotIn("list_bag", 1, "bag_cell");
    ASSERT_TRUE(first);
    // Entry 1 stands for position 1, because position 0 holds a bound item. This is why a slot
    // keeps its position and does not derive it from the entry.
    EXPECT_EQ(first->itemPos, 1);
    EXPECT_EQ(first->tipsType, Const::TIPS_TYPE::TRADE);
    EXPECT_TRUE(first->customCallFunc);
    // A cell past the list is an empty slot that takes no put-in.
    auto past = slotIn("list_bag", 4, "bag_cell");
    ASSERT_TRUE(past);
    EXPECT_FALSE(past->itemPos);
    EXPECT_FALSE(past->customCallFunc);
}

TEST_F(PanelTradeWindow, ACloseWhileAnAmountBoxIsEditedWaitsForTheBox) {
    // A way of asking for the close, and whether the box is then left with the return key.
    struct Case {
        const char* what;
        std::function<void()> closeBy;
        bool enter;
    };
    const Case cases[] = {
        {"the close event", [this] { close(kKey); }, true},
        {"a trade info without a partner", [] { info({.vcoin = 30, .partner = ""}); }, true},
        // Left without return: nothing typed is taken, and the close still happens.
        {"the keyboard closed without return", [this] { close(kKey); }, false},
        {"the cancel tip's confirmation",
         [this] {
             // Clears older events so that the one tip found is the tip of this tap.
             events.clear();
             utiltest::tapThrough(widget(kKey, "btnCancel"));
             auto tips = named(Notify::EVENT_SHOW_TIPS);
             ASSERT_EQ(tips.size(), 1u);
             // Points at the function inside the event, so it is used while the list of tips is
             // still alive.
             const auto* run = tips[0].ref<std::function<void()>>("confirmCallBack");
             ASSERT_TRUE(run);
             (*run)();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 100 owned and 30 offered make the typed 50 an increase of 20, which is within the purse.
        purse(0, 100);
        openTrade({.vcoin = 30});
        auto b = box(true);
        ASSERT_TRUE(b);
        b->openKeyboard();
        // Taking the box is enough to hold the close back. Nothing has to be typed first.
        EXPECT_FALSE(screen()->closeEnabled());
        forget();
        c.closeBy();
        frames(1);
        ASSERT_TRUE(isOpen(kKey));
        // A postponed close must not end the trade early, since the amount typed next would then
        // reach a server that no longer has the trade.
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(game::panelTradeOpen);

        b->setText("");
        host::keyboard::type("50");
        if (c.enter)
            host::keyboard::pressReturn();
        else
            host::keyboard::close();
        frames(1);
        EXPECT_FALSE(isOpen(kKey));
        EXPECT_FALSE(game::panelTradeOpen);
        // The end of the trade carries no fields. It is expected once in each case, whichever way
        // the close was asked for.
        const PanelTradeSent end{NetProtocol::cReqCloseTrade, {}};
        if (c.enter) {
            // The typed amount first, then the end of the trade.
            EXPECT_EQ(sent(), (std::vector<PanelTradeSent>{tradeAdd(NetProtocol::cReqTradeAddVcoin, 20), end}));
        } else {
            EXPECT_EQ(sent(), (std::vector<PanelTradeSent>{end}));
            // The box outlives the window through the pointer held here, so its last text can
            // still be read. It went back to the offer before the close.
            EXPECT_EQ(b->getText(), "30");
        }
    }
}

TEST_F(PanelTradeWindow, AnEditWithoutACloseKeepsTheWindowOpen) {
    purse(0, 100);
    openTrade({.vcoin = 30});
    // 40 - 30 = 10 is within the purse, so the entry ends normally. Leaving the box carries out a
    // postponed close and must not cause one by itself.
    typeInto(true, "40");
    frames(1);
    EXPECT_TRUE(isOpen(kKey));
    // The next close goes at once.
    close(kKey);
    frames(1);
    EXPECT_FALSE(isOpen(kKey));
}

TEST_F(PanelTradeWindow, ABoxLeftWithoutReturnPutsTheOfferBackAfterAFrame) {
    purse(100, 100);
    openTrade({.money = 10, .vcoin = 30});
    forget();
    for (bool vcoin : {true, false}) {
        SCOPED_TRACE(vcoin ? "ingots" : "gold");
        // 50 would be a valid increase for both boxes, so the offer coming back shows that the
        // missing return decides and not the amount.
        typeInto(vcoin, "50", false);
        // A return may still follow in this frame.
        EXPECT_FALSE(screen()->closeEnabled());
        // The decision waits for this frame, as the keyboard may report its closing before the
        // return key.
        frames(1);
        EXPECT_EQ(boxText(vcoin), vcoin ? "30" : "10");
        EXPECT_TRUE(screen()->closeEnabled());
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(isOpen(kKey));
}

TEST_F(PanelTradeWindow, APendingCloseWaitsWhileTheKeyboardMovesToTheOtherBox) {
    purse(100, 100);
    openTrade({.money = 10, .vcoin = 30});
    box(true)->openKeyboard();
    host::keyboard::type("5");
    // Asked for while the ingot box is taken, so the close is put off.
    close(kKey);
    frames(1);
    ASSERT_TRUE(isOpen(kKey));
    forget();
    // Taking the gold box ends the ingot box without a return.
    box(false)->openKeyboard();
    frames(1);
    // The ingot box is done, but the gold box was taken in the same moment. The pending close has
    // to look at both boxes before it runs.
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(boxText(true), "30");
    // Now it is the gold box that holds the close back.
    EXPECT_FALSE(screen()->closeEnabled());
    box(false)->setText("");
    host::keyboard::type("60");
    host::keyboard::pressReturn();
    frames(1);
    EXPECT_FALSE(isOpen(kKey));
    // 60 - 10 = 50 goes out first and the end of the trade after it. The ingots send nothing, as
    // their box was left without a return.
    EXPECT_EQ(sent(), (std::vector<PanelTradeSent>{tradeAdd(NetProtocol::cReqTradeAddGameMoney, 50),
                                                   {NetProtocol::cReqCloseTrade, {}}}));
}

TEST_F(PanelTradeWindow, OnlyAPartnerWhoHasNotConfirmedLetsAmountsGo) {
    struct Case {
        int desSubmit;
        bool mark, taken;
    };
    // Exactly 0 lets amounts through and exactly 1 sets the mark. Other values such as 2 and -1 do
    // neither, so the two conditions cannot be written as each other's opposite.
    const Case cases[] = {{0, false, true}, {1, true, false}, {2, false, false}, {-1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desSubmit);
        purse(0, 100);
        openTrade({.vcoin = 30, .desSubmit = c.desSubmit});
        EXPECT_EQ(seen(kKey, "Image_HighLight_2"), c.mark);
        forget();
        typeInto(true, "50");
        if (c.taken) {
            EXPECT_EQ(sent(), (std::vector<PanelTradeSent>{tradeAdd(NetProtocol::cReqTradeAddVcoin, 20)}));
        } else {
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(boxText(true), "30");
        }
        // The mark stays for the life of a window, so the next state needs a new one.
        close(kKey);
        frames(1);
        ASSERT_FALSE(isOpen(kKey));
    }
}

TEST_F(PanelTradeWindow, AnOldCancelTipLeavesALaterWindowOpen) {
    openTrade();
    events.clear();
    utiltest::tapThrough(widget(kKey, "btnCancel"));
    auto tips = named(Notify::EVENT_SHOW_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    const auto* run = tips[0].ref<std::function<void()>>("confirmCallBack");
    ASSERT_TRUE(run);
    // Copied so that it can still be called after the window that made it is gone.
    const std::function<void()> oldConfirm = *run;
    // A trade info without a partner closes the first window while its tip is still unanswered.
    info({.partner = ""});
    frames(1);
    ASSERT_FALSE(isOpen(kKey));

    openTrade({.partner = "乙"});
    forget();
    // The confirmation belongs to the window that asked. Acting on whichever window is open would
    // end the trade with the second partner.
    oldConfirm();
    frames(1);
    EXPECT_TRUE(isOpen(kKey));
    EXPECT_TRUE(game::panelTradeOpen);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PanelTradeWindow, ThePutInButtonOfTheItemTipsOffersTheItemWhileTheWindowLives) {
    // The item tips are drawn by this layer, which the test has to add to the scene itself.
    auto tipsLayer = LayerTips::init();
    scene->addChild(tipsLayer, LayerTips::kZOrder);
    own(3, kTradeRing);
    openTrade();
    // A single tap on the first bag cell, which brings up the tips and not the put-in of the
    // double tap.
    auto showTips = [this] {
        auto e = entry("list_bag", 1);
        ASSERT_TRUE(e);
        UIItem::singleClickItem(
            std::dynamic_pointer_cast<host::Widget>(e->findByName("bag_cell")->getChildByName(UIItem::kSlotName)));
        frames(1);
    };
    // The tips are held weakly by the layer's state, so null comes back when none are up.
    auto putButton = [] {
        auto tips = LayerTips::state().propsTips.lock();
        return tips ? std::dynamic_pointer_cast<host::Button>(tips->findByName("btn_tips_use")) : nullptr;
    };
    forget();
    showTips();
    auto put = putButton();
    ASSERT_TRUE(put);
    EXPECT_EQ(put->getTitleText(), "放入");
    // Pressing the button in the tips gives the same request as the double tap does.
    UITips::pushTipsUseButton(*put);
    EXPECT_EQ(sent(), (std::vector<PanelTradeSent>{tradeItemAdd(3, kTradeRing)}));

    // Tips shown by a window that has closed since put in nothing, even with a new window open.
    LayerTips::close();
    showTips();
    put = putButton();
    // Holding the button keeps it alive after its window has closed, so the late press below is
    // possible.
    ASSERT_TRUE(put);
    close(kKey);
    frames(1);
    ASSERT_FALSE(isOpen(kKey));
    // The ring is still in the bag and the new window would accept it, so silence can just come
    // from the tie to the closed window.
    openTrade({.partner = "乙"});
    forget();
    UITips::pushTipsUseButton(*put);
    frames(1);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PanelTradeWindow, TearingDownThePanelLayerWithTheWindowOpenClearsTheFlag) {
    openTrade();
    ASSERT_TRUE(game::panelTradeOpen);
    // The window goes away with its layer and without a close event, so the flag has to be cleared
    // on that path too.
    scene->removeChild(panels);
    // Assigning the new layer also drops the fixture's hold on the old one.
    panels = LayerPanel::create(panel_all());
    frames(1);
    EXPECT_FALSE(game::panelTradeOpen);
    // The next trade info opens a window in the new layer.
    scene->addChild(panels, 50);
    // A flag left standing could make the client take the window for open. The opening helper
    // asserts that it really comes up.
    openTrade({.partner = "乙"});
}

TEST_F(PanelTradeWindow, TheAmountBoxesAreMadeOverTheirHosts) {
    openTrade();
    // Each box lies in its own background picture, which gives it place and size. The flag names
    // the box expected there.
    const std::pair<const char*, bool> hosts[] = {{"self_vcoin_bg", true}, {"self_money_bg", false}};
    for (const auto& [hostName, vcoin] : hosts) {
        SCOPED_TRACE(hostName);
        auto b = box(vcoin);
        ASSERT_TRUE(b);
        auto hostWidget = widget(kKey, hostName);
        ASSERT_TRUE(hostWidget);
        // A direct child, so position 0, 0 with anchor 0, 0 puts the box on the host's lower left
        // corner.
        EXPECT_EQ(b->getParent(), hostWidget.get());
        EXPECT_EQ(b->getFontSize(), 20);
        EXPECT_EQ(b->getFontColor(), (host::Color4B{169, 169, 169, 255}));
        EXPECT_EQ(b->getBackground(), "picicon/null.png");
        EXPECT_EQ(b->getAnchorPoint(), (host::Vec2{0, 0}));
        EXPECT_EQ(b->getPosition(), (host::Vec2{0, 0}));
        for (const auto& child : hostWidget->getChildren())
            if (child != b) {
                // The box must lie above whatever else the host holds, or it would be covered.
                EXPECT_GT(b->getLocalZOrder(), child->getLocalZOrder());
            }
    }
}

TEST_F(PanelTradeWindow, OfferedRowsAndTheBackgroundShowTheirPictures) {
    testsupport::TempDir art;
    auto& files = host::FileUtils::getInstance();
    const auto savedPaths = files.getSearchPaths();
    // Put in front of the other paths, so the picture below is found even if another folder has
    // the same name.
    files.addSearchPath(art.path(), true);
    std::filesystem::create_directories(art.path() + "needload");
    // Three letters are no real picture. The check is on the name the view was given, which just
    // needs the file to exist.
    std::ofstream(art.path() + "needload/bg_vosk.png", std::ios::binary) << "png";
    openTrade();
    settle();
    auto bg = widget<host::ImageView>(kKey, "bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTextureName(), "needload/bg_vosk.png");
    // Restored before the temporary folder goes, so no later lookup searches a path that is no
    // longer there.
    files.setSearchPaths(savedPaths);

    offered(100, 0, kTradeSword, 1);
    offered(101, 0, kTradeHerb, 2);
    // Entry 1 of both lists is filled and entry 2 is empty. An empty own row changes to a picture
    // of its own, while an empty partner row keeps the one of a filled row.
    const std::tuple<const char*, int64_t, const char*, const char*> rows[] = {
        {"self_list", 1, "self_item", "img_cell_max"},
        {"other_list", 1, "other_item", "img_cell_max"},
        {"other_list", 2, "other_item", "img_cell_max"},
        {"self_list", 2, "self_item", "trade_gezi"},
    };
    for (const auto& [list, n, cell, picture] : rows) {
        SCOPED_TRACE(std::string(list) + " " + std::to_string(n));
        auto row = entry(list, n);
        ASSERT_TRUE(row);
        auto image = std::dynamic_pointer_cast<host::ImageView>(row->findByName(cell));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getTextureName(), picture);
    }
}

TEST_F(PanelTradeWindow, EachCharacterOfARunSeesOnlyItsOwnRecords) {
    auto& store = host::KeyValueStore::getInstance();
    // The stored form is a JSON list of texts, encoded as Base64, under the key of the character.
    ASSERT_TRUE(store.set("tradeRecordseedA", util::ToBase64(R"(["a1"])")));
    ASSERT_TRUE(store.set("tradeRecordseedC", util::ToBase64(R"(["c1","c2"])")));
    openTrade();
    EXPECT_EQ(NetClient.mTradeLocalRecord, (std::vector<std::string>{"a1"}));
    close(kKey);
    frames(1);

    // The next character of the same run, with nothing stored and then with its own list.
    const std::pair<const char*, std::vector<std::string>> next[] = {
        {"seedB", {}}, {"seedC", {"c1", "c2"}}, {"seedA", {"a1"}}};
    for (const auto& [seed, records] : next) {
        SCOPED_TRACE(seed);
        game::seedName = seed;
        openTrade();
        EXPECT_EQ(NetClient.mTradeLocalRecord, records);
        close(kKey);
        frames(1);
    }
    // Nothing of one character was written under another's key.
    EXPECT_EQ(util::FromBase64(store.get("tradeRecordseedB").value_or("")), "[]");
    // Closing writes the list back, as the "[]" under seedB shows. A list carried over from
    // another character would have been written here as well.
    EXPECT_EQ(util::FromBase64(store.get("tradeRecordseedC").value_or("")), R"(["c1","c2"])");
}

TEST_F(PanelTradeWindow, ConfirmMarksAtOnceAndEveryPressSends) {
    openTrade();
    EXPECT_FALSE(seen(kKey, "Image_HighLight"));
    forget();
    auto confirm = widget<host::Button>(kKey, "btnConfirm");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->getTitleText(), "确认");
    utiltest::tapThrough(confirm);
    // The press itself sets the mark and the title, as no answer has come from the server.
    EXPECT_TRUE(seen(kKey, "Image_HighLight"));
    EXPECT_EQ(confirm->getTitleText(), "已确认");
    // The changed title does not lock the button, so two presses make two requests.
    utiltest::tapThrough(confirm);
    const PanelTradeSent submit{NetProtocol::cReqTradeSubmit, {}};
    EXPECT_EQ(sent(), (std::vector<PanelTradeSent>{submit, submit}));
}

TEST_F(PanelTradeWindow, CancelAsksFirstAndClosingEndsTheTrade) {
    openTrade();
    auto cancel = widget<host::Button>(kKey, "btnCancel");
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->getTitleText(), "取消");
    forget();
    events.clear();
    utiltest::tapThrough(cancel);
    auto tips = named(Notify::EVENT_SHOW_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    // The tip's kind and texts travel as named fields of the event, and the action to run on "yes"
    // is among them.
    EXPECT_EQ(tips[0].get<std::string>("str"), "confirm");
    EXPECT_EQ(tips[0].get<std::string>("lblConfirm"), "是否取消交易？");
    EXPECT_EQ(tips[0].get<std::string>("btnConfirm"), "是");
    EXPECT_EQ(tips[0].get<std::string>("btnCancel"), "否");
    EXPECT_TRUE(isOpen(kKey));
    // Up to here the tap has just asked. The trade ends when the tip is confirmed.
    EXPECT_TRUE(sent().empty());

    // The hint event looked for below must come from the close. The tips found above are a
    // separate list and stay usable.
    events.clear();
    (*tips[0].ref<std::function<void()>>("confirmCallBack"))();
    frames(1);
    EXPECT_FALSE(isOpen(kKey));
    EXPECT_EQ(sent(), (std::vector<PanelTradeSent>{{NetProtocol::cReqCloseTrade, {}}}));
    // The partner's name is cleared with the close, so the client does not take the ended trade
    // for a running one.
    EXPECT_EQ(NetClient.mTradeInfo.mTradeTarget, "");
    // Other alerts may be raised too, so one that hides the "hint" panel is enough. An event that
    // leaves out the visible field counts as showing.
    bool hintHidden = false;
    for (const auto& e : named(Notify::EVENT_PANEL_ON_ALERT))
        hintHidden |= e.get<std::string>("panel") == "hint" && !e.get<bool>("visible", true);
    EXPECT_TRUE(hintHidden);

    // Closed, the next trade info opens a new window.
    openTrade();
    EXPECT_TRUE(isOpen(kKey));
}

TEST_F(PanelTradeWindow, OpeningDrawsNamesPursesOffersAndTheRows) {
    // Set before the opening, as the money labels are filled when a trade info arrives.
    purse(1234, 567);
    // All four amounts differ, so a label that shows the wrong side or currency is noticed.
    openTrade({.money = 5, .vcoin = 6, .partner = "买家", .desMoney = 70, .desVcoin = 80});
    EXPECT_TRUE(game::panelTradeOpen);
    EXPECT_EQ(label("title_other_trade"), "买家");
    EXPECT_EQ(label("title_self_trade"), "我自己");
    EXPECT_EQ(label("my_money"), "1234");
    EXPECT_EQ(label("my_vcoin"), "567");
    EXPECT_EQ(label("other_money"), "70");
    EXPECT_EQ(label("other_vcoin"), "80");
    EXPECT_EQ(boxText(true), "6");
    EXPECT_EQ(boxText(false), "5");
    auto vbox = box(true);
    ASSERT_TRUE(vbox);
    EXPECT_EQ(vbox->getInputMode(), host::EditBox::InputMode::Numeric);
    EXPECT_EQ(vbox->getContentSize().width, widget(kKey, "self_vcoin_bg")->getContentSize().width);

    // Slot 2 is the third entry of the partner's list. The slots before it stay empty and are not
    // closed up.
    offered(101, 2, kTradeSword, 1);
    offered(101, 3, 99999, 2); // not in the registry: no name
    auto row3 = entry("other_list", 3);
    ASSERT_TRUE(row3);
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(row3->findByName("lbl_name_other"))->getString(), "屠龙刀");
    auto partnerSlot = slotIn("other_list", 3, "other_item");
    ASSERT_TRUE(partnerSlot);
    EXPECT_EQ(partnerSlot->typeId, kTradeSword);
    // Own offers use the icon type that opens no tips. The partner's must not, as their items are
    // there to be looked at.
    EXPECT_NE(partnerSlot->iconType, Const::ICONTYPE::DEPOT);
    auto row4 = entry("other_list", 4);
    ASSERT_TRUE(row4);
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(row4->findByName("lbl_name_other"))->getString(), "");
    // The unknown id still reaches the slot. Just the name is missing, as it needs the registry.
    EXPECT_EQ(slotIn("other_list", 4, "other_item")->typeId, 99999);
    // An empty own row: no name, the empty cell picture and an empty slot.
    auto ownRow = entry("self_list", 1);
    ASSERT_TRUE(ownRow);
    EXPECT_EQ(std::dynamic_pointer_cast<host::ImageView>(ownRow->findByName("self_item"))->getTextureName(),
              "trade_gezi");
    EXPECT_FALSE(slotIn("self_list", 1, "self_item")->typeId);
    // The money rows follow the trade info, not the purse alone.
    purse(2000, 567);
    // The purse message alone leaves the label as it was. The trade info that follows brings the
    // new 2000 in.
    EXPECT_EQ(label("my_money"), "1234");
    info({.money = 5, .vcoin = 6, .partner = "买家", .desMoney = 70, .desVcoin = 80});
    EXPECT_EQ(label("my_money"), "2000");
}

TEST_F(PanelTradeWindow, TheLayoutHoldsEveryNamedWidget) {
    openTrade();
    // Each lookup also casts to the class that the window uses, so a node of the right name but
    // the wrong type fails here as well.
    for (const char* name : {"bg", "self_vcoin_bg", "self_money_bg", "Image_HighLight", "Image_HighLight_2"})
        EXPECT_TRUE(widget<host::ImageView>(kKey, name)) << name;
    for (const char* name :
         {"title_other_trade", "title_self_trade", "my_vcoin", "my_money", "other_vcoin", "other_money"})
        EXPECT_TRUE(widget<host::Text>(kKey, name)) << name;
    for (const char* name : {"other_list", "self_list", "list_bag"})
        EXPECT_TRUE(widget<UITableView>(kKey, name)) << name;
    for (const char* name : {"btnConfirm", "btnCancel"})
        EXPECT_TRUE(widget<host::Button>(kKey, name)) << name;
    // The names inside a row exist in its clones, so both lists are drawn once and searched in
    // their first entry.
    auto own = entry("self_list", 1), other = entry("other_list", 1);
    ASSERT_TRUE(own && other);
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(own->findByName("lbl_name_self")));
    EXPECT_TRUE(std::dynamic_pointer_cast<host::ImageView>(own->findByName("self_item")));
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(other->findByName("lbl_name_other")));
    EXPECT_TRUE(std::dynamic_pointer_cast<host::ImageView>(other->findByName("other_item")));
}

TEST_F(PanelTradeWindow, RecordsSurviveReopeningTheStoreAndBelongToOneCharacter) {
    openTrade({.partner = "甲"});
    // What the partner offers is what the player gains, so these three herbs are the expected
    // content of the record.
    offered(101, 0, kTradeHerb, 3);
    // The finished trade is written down on this notification, while the offered items are still
    // known.
    info({.partner = "甲", .result = 1});
    info({.partner = "", .result = 1}); // the network client closes the window
    frames(1);
    ASSERT_FALSE(isOpen(kKey));
    // The result of 1 arrived twice, the second time with the close, and still makes one record.
    ASSERT_EQ(NetClient.mTradeLocalRecord.size(), 1u);
    const std::vector<std::string> kept = NetClient.mTradeLocalRecord;
    // Just this part is compared, so the rest of the record's text is left free.
    EXPECT_NE(kept[0].find("获得:金创药*3"), std::string::npos);

    // A new run: the file is opened again and the list starts empty.
    reopenSettings();
    NetClient.mTradeLocalRecord.clear();
    openTrade({.partner = "乙"});
    // The list in memory was emptied, so the records can have come from nowhere but the reopened
    // store.
    EXPECT_EQ(NetClient.mTradeLocalRecord, kept);
    events.clear();
    // Static, so the record list can be shown without a window at hand. It reads the client's
    // list.
    PanelTrade::showTradeRecord();
    auto hint = named(Notify::EVENT_PANEL_ON_ALERT);
    ASSERT_EQ(hint.size(), 1u);
    // The whole list goes out as a JSON array in one field, not as a joined text.
    EXPECT_EQ(hint[0].fields["lblAlert2"], nlohmann::json(kept));
    EXPECT_EQ(hint[0].get<std::string>("lblAlert1"), std::string(Const::str_trade_record));
    EXPECT_EQ(hint[0].get<std::string>("alertTitle"), std::string(Const::str_close));
    close(kKey);
    frames(1);

    // Another character of the device reads its own key only.
    reopenSettings();
    NetClient.mTradeLocalRecord.clear();
    game::seedName = "seedB";
    openTrade({.partner = "丙"});
    // The records of seedA are in the same store, so an empty list shows that the key depends on
    // the character.
    EXPECT_TRUE(NetClient.mTradeLocalRecord.empty());
    close(kKey);
    frames(1);
    reopenSettings();
    game::seedName = "seedA";
    openTrade({.partner = "丁"});
    EXPECT_EQ(NetClient.mTradeLocalRecord, kept);
    // A list already in memory is not read again.
    close(kKey);
    frames(1);
    // Differs from what is stored for the same seed. Reading again on opening would put the old
    // records back over it.
    NetClient.mTradeLocalRecord = {"新的"};
    openTrade({.partner = "丁"});
    EXPECT_EQ(NetClient.mTradeLocalRecord, (std::vector<std::string>{"新的"}));
}

TEST_F(PanelTradeWindow, AStoredListThatIsNoBase64JsonListOfTextsLeavesTheRecordsEmpty) {
    // One wrong element spoils the whole list: with "a" and 1 stored, not even "a" is kept. Broken
    // encoding, broken JSON and JSON of another shape end the same way, with no records and the
    // window still opening.
    const std::pair<const char*, std::string> cases[] = {
        {"not Base64", "@@@###"},
        {"Base64 of no JSON", util::ToBase64("[\"a\"")},
        {"a JSON object", util::ToBase64(R"({"a":"b"})")},
        {"a JSON text", util::ToBase64(R"("a")")},
        {"a list with a number", util::ToBase64(R"(["a",1])")},
        {"a list with a list", util::ToBase64(R"(["a",["b"]])")},
        {"JSON without Base64", R"(["a"])"},
        {"empty", ""},
    };
    for (const auto& [what, value] : cases) {
        SCOPED_TRACE(what);
        // A filled list in memory could hide a failed read, so it is emptied for each value.
        NetClient.mTradeLocalRecord.clear();
        // Set anew in each pass, because closing the window writes the current list under this
        // same key.
        ASSERT_TRUE(host::KeyValueStore::getInstance().set("tradeRecordseedA", value));
        openTrade();
        EXPECT_TRUE(NetClient.mTradeLocalRecord.empty());
        close(kKey);
        frames(1);
    }
    // The same key with a good list is read.
    NetClient.mTradeLocalRecord.clear();
    ASSERT_TRUE(host::KeyValueStore::getInstance().set("tradeRecordseedA", util::ToBase64(R"(["x","y"])")));
    openTrade();
    // Read after all the bad values, which shows that none of them left the client unable to load.
    EXPECT_EQ(NetClient.mTradeLocalRecord, (std::vector<std::string>{"x", "y"}));
}

TEST_F(PanelTradeWindow, RecordsAreReadFromAndWrittenToTheNetworkClientsStore) {
    testsupport::TempDir dir;
    // Declared after the folder and so destroyed before it, which closes the database while its
    // file still exists.
    host::KeyValueStore store;
    ASSERT_TRUE(store.open(dir / "own.db"));
    ASSERT_TRUE(store.set("tradeRecordseedA", util::ToBase64(R"(["mine"])")));
    NetClient.setKeyValueStore(&store);
    // The client keeps a pointer to the given store and makes no copy, so the store has to live
    // until another is set.
    EXPECT_EQ(&NetClient.keyValueStore(), &store);
    openTrade();
    EXPECT_EQ(NetClient.mTradeLocalRecord, (std::vector<std::string>{"mine"}));
    // Added in memory alone. It reaches the store when the window closes.
    NetClient.mTradeLocalRecord.push_back("more");
    close(kKey);
    frames(1);
    EXPECT_EQ(util::FromBase64(store.get("tradeRecordseedA").value_or("")), R"(["mine","more"])");
    // The shared store must stay untouched, which rules out a write to both.
    EXPECT_FALSE(host::KeyValueStore::getInstance().get("tradeRecordseedA"));
    // Has to come before the local store goes out of scope. Null means the shared store, as the
    // next check shows.
    NetClient.setKeyValueStore(nullptr);
    EXPECT_EQ(&NetClient.keyValueStore(), &host::KeyValueStore::getInstance());
}

} // namespace panel_trade_test

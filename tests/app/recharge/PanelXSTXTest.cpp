// The time-limited expedition: draws that go to the server or to the ticket dialog, the draw lock,
// the reward pop-up, the tiers, the quantity buttons and field, the totals split against the bound
// balance, the checks and the remembered confirm tip, and a page without its price record.
#include "app/panels/recharge/PanelXSTX.h"

#include "PurchaseScreenFixture.h"
#include "host/Button.h"
#include "host/Text.h"
#include "host/TextField.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_xstx_test {

using utiltest::tapThrough;

// The page is opened and closed by this key, but pushes address it as "PanelXSTX", and what it
// sends is picked out by the path below. The three strings are not interchangeable.
constexpr const char* kXstxKey = "timelimit_tx";
constexpr const char* kXstxPath = "gui.PanelXSTX.onPanelData";
constexpr const char* kXstxLayout = "uilayout/PanelXSTX.uif";
constexpr int kXstxTicket = 20001;

// A "fresh" with both draw records (owning `tickets`), two tiers and the price [currency, price].
nlohmann::json xstxFresh(nlohmann::json tickets, std::optional<std::pair<int, nlohmann::json>> price = {{103, 8}}) {
    // The type tells the records apart: 1 is a draw, with its size in `num` and the ticket count
    // in `txMaterialNUm`; 2 is a tier, with its percentage in `num`; 3 is the price. An inner pair
    // such as {kXstxTicket, 1} starts with a number, so nlohmann keeps it an array, while a pair
    // that starts with a string becomes an object member.
    nlohmann::json data = nlohmann::json::array({
        {{"type", 1}, {"num", 1}, {"txMaterialNUm", tickets}, {"items", {{kXstxTicket, 1}}}},
        {{"type", 1}, {"num", 10}, {"txMaterialNUm", tickets}, {"items", {{kXstxTicket, 10}}}},
        {{"type", 2}, {"num", 30}, {"items", {{10001, 1}, {10002, 2}, {10003, 3}}}},
        {{"type", 2}, {"num", 60}, {"items", {{10004, 1}}}},
    });
    // With nullopt the type 3 record is left out altogether, which differs from a price of 0. The
    // price stays json, so a test can also send a negative one or a text.
    if (price)
        data.push_back({{"type", 3}, {"items", {{price->first, price->second}}}});
    return {{"cmd", "fresh"}, {"itemData", data}};
}

class ExpeditionPage : public purchasetest::PurchaseScreen {
protected:
    ExpeditionPage() {
        // The names are registered before a test opens the page, because the dialog title and the
        // confirm tip are expected to show the ticket's name.
        addItem(kXstxTicket, "探险券");
        for (int id : {10001, 10002, 10003, 10004})
            addItem(id, "奖励" + std::to_string(id));
        frames(1);
    }

    // Brings the page to its filled state and then drops what opening it caused. Opening sends a
    // "fresh" request of its own, so without the two clearing calls the first request check in a
    // test would find that one beside the draw or purchase.
    void xstxOpen(const nlohmann::json& fresh) {
        open(kXstxKey);
        frames(1);
        push("PanelXSTX", fresh);
        frames(1);
        forgetRequests();
        events.clear();
    }
    host::WidgetPtr xstxDialog() { return widget(kXstxKey, "sort_mainitemgm"); }
    bool xstxDialogShown() { return seen(kXstxKey, "sort_mainitemgm"); }
    void xstxPress(const std::string& name) { tapThrough(widget(kXstxKey, name)); }
    std::shared_ptr<host::TextField> xstxField() { return widget<host::TextField>(kXstxKey, "xstx_quantity"); }
    std::string xstxLabel() { return text(xstxDialog(), "goumainum"); }
    std::string xstxFieldText() {
        auto f = xstxField();
        return f ? f->getString() : "<none>";
    }
    // The first string is the unbound part and the second the bound part, both as the dialog shows
    // them.
    std::pair<std::string, std::string> xstxTotals() { return totalsOf(xstxDialog()); }
    // Types into the field as the keyboard does: a tap gives it the keyboard, the text goes in,
    // and the keyboard closes.
    void xstxType(const std::string& typed) {
        // The ASSERT leaves this helper alone, and the calling test runs on. Taking the keyboard
        // empties the field, so the typed text replaces the old quantity, and typing "" leaves an
        // empty entry behind.
        auto f = xstxField();
        ASSERT_TRUE(f);
        f->attachWithIME();
        host::keyboard::type(typed);
        host::keyboard::close();
    }
    // Taking also removes: a second call reports just the requests sent since the first, so one
    // test can check several presses in turn.
    std::vector<nlohmann::json> xstxRequests() { return takeRequests(kXstxPath); }
    bool xstxDrawsEnabled() {
        // A mismatch between the two buttons is reported as a failure here, and the state of the
        // single draw button is still returned, so callers need to look at one value.
        auto one = widget(kXstxKey, "Button_tx1"), ten = widget(kXstxKey, "Button_tx10");
        EXPECT_EQ(one->isTouchEnabled(), ten->isTouchEnabled()) << "both draw buttons lock together";
        return one->isTouchEnabled();
    }
};

TEST(ExpeditionLayout, TheLayoutHoldsTheNamedNodes) {
    using screentest::LayoutNode;
    const char* f = kXstxLayout;
    std::vector<LayoutNode> want;
    for (const char* n : {"Button_dh", "Button_tx1", "Button_tx10"})
        want.push_back({f, n, "PanelXSTX", 2, std::nullopt, true});
    for (const char* n : {"Label_tip", "Label_dh", "Label_yyytxq", "Label_txqNum"})
        want.push_back({f, n, "PanelXSTX", 3, std::nullopt, true});
    for (const char* n : {"box_tx1", "box_tx10"})
        want.push_back({f, n, "PanelXSTX", 1, std::nullopt, true});
    // Each tier adds itself, one label and four slots, so four tiers give 4 * (1 + 1 + 4) = 24
    // rows. The child names repeat from tier to tier, and the parent name keeps the rows apart.
    for (int i = 1; i <= 4; ++i) {
        const std::string tier = "PanelXSTX_di" + std::to_string(i);
        want.push_back({f, tier, "PanelXSTX", 0, std::nullopt, true});
        want.push_back({f, "Label", tier, 3, "", true});
        for (int k = 1; k <= 4; ++k)
            want.push_back({f, "reward" + std::to_string(k), tier, 1, std::nullopt, true});
    }
    want.push_back({f, "sort_mainitemgm", "PanelXSTX", 0, std::nullopt, false});
    for (const char* n : {"sort_itemclose", "stort_jian", "stort_jia", "Button"})
        want.push_back({f, n, "sort_mainitemgm", 2, std::nullopt, true});
    for (const char* n : {"sort_itembg", "sort_numbg"})
        want.push_back({f, n, "sort_mainitemgm", 1, std::nullopt, true});
    for (const char* n : {"itemname", "goumainum_sortxuan", "totalpricesnum", "totalpricesnumbind"})
        want.push_back({f, n, "sort_mainitemgm", 3, std::nullopt, true});
    want.push_back({f, "goumainum", "sort_mainitemgm", 3, std::nullopt, false});
    for (const char* n : {"totalprices_zs", "totalprices_ls"})
        want.push_back({f, n, "sort_mainitemgm", 0, std::nullopt, false});
    // Both blocks hold two icons, and the totals test expects at most one of the four to show:
    // sortzs1 for currency 101, sortzs for 102, and in the other block sort1 for 103 and sort for
    // 104.
    for (const char* n : {"LTPart_zuanshi_sortzs1", "LTPart_zuanshi_sortzs"})
        want.push_back({f, n, "totalprices_zs", 1, std::nullopt, false});
    for (const char* n : {"LTPart_lingshi_sort1", "LTPart_lingshi_sort"})
        want.push_back({f, n, "totalprices_ls", 1, std::nullopt, false});
    screentest::expectLayoutRows(f, "PanelXSTX", want);
}

TEST_F(ExpeditionPage, OpeningAsksAndTheFreshDrawsTiersSlotsAndTickets) {
    // Opens by hand because xstxOpen would throw away the very request that is checked here.
    open(kXstxKey);
    frames(1);
    EXPECT_EQ(scriptsTo(kXstxPath), (std::vector<nlohmann::json>{{{"actionid", "fresh"}}}));
    push("PanelXSTX", xstxFresh(3));
    frames(1);
    auto root = holder(kXstxKey);
    EXPECT_EQ(text(root, "Label_txqNum"), "3");
    for (const auto& [name, width] : {std::pair{"Label_txqNum", 1}, std::pair{"Label_tip", 2}}) {
        const host::TextOutline outline = w<host::Text>(root, name)->getOutline();
        EXPECT_TRUE(outline.enabled) << name;
        EXPECT_EQ(outline.size, width) << name;
    }
    // The icons are not in the layout rows above; they appear under the boxes once the draw
    // records with their items have arrived.
    EXPECT_TRUE(w(root, "box_tx1")->findByName("item_icon"));
    EXPECT_TRUE(w(root, "box_tx10")->findByName("item_icon"));
    auto tier1 = widget(kXstxKey, "PanelXSTX_di1"), tier2 = widget(kXstxKey, "PanelXSTX_di2");
    EXPECT_EQ(text(tier1, "Label"), "30%");
    EXPECT_TRUE(w<host::Text>(tier1, "Label")->getOutline().enabled);
    EXPECT_EQ(text(tier2, "Label"), "60%");
    // The tiers take the type 2 records in the order they come. The first has three items, so its
    // fourth slot hides; the second has one item, so three slots hide.
    const std::vector<bool> shown1{true, true, true, false}, shown2{true, false, false, false};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(w(tier1, "reward" + std::to_string(k))->isVisible(), shown1[k - 1]) << k;
        EXPECT_EQ(w(tier2, "reward" + std::to_string(k))->isVisible(), shown2[k - 1]) << k;
    }
    EXPECT_EQ(text(widget(kXstxKey, "PanelXSTX_di3"), "Label"), "") << "tiers not pushed stay as laid out";
    EXPECT_TRUE(xstxDrawsEnabled());

    auto field = xstxField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getTouchSize(), (host::Size{100, 45}));
    EXPECT_EQ(field->getFontSize(), 20);
    EXPECT_TRUE(field->isMaxLengthEnabled());
    // The field lets through up to 100 characters, so it does not hold the quantity to 9999. That
    // limit is checked when buying.
    EXPECT_EQ(field->getMaxLength(), 100);
    EXPECT_EQ(field->getPosition(), (host::Vec2{78, 15}));

    // A tier without items hides its slots; a malformed record is passed over.
    push("PanelXSTX", R"({"cmd":"fresh","itemData":[{"type":2,"num":5},{"type":"2"},7,{"type":1,"num":1,)"
                      R"("txMaterialNUm":9,"items":[]}]})");
    frames(1);
    // The record with a text as its type and the bare 7 do not end the walk through the list: the
    // draw record after them still sets the ticket count to 9.
    EXPECT_EQ(text(tier1, "Label"), "5%");
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(w(tier1, "reward" + std::to_string(k))->isVisible()) << k;
    EXPECT_EQ(text(root, "Label_txqNum"), "9");
}

TEST_F(ExpeditionPage, ADrawGoesOutWhenTheTicketsSufficeElseTheDialogProposesTheMissingOnes) {
    struct Case {
        const char* what;
        int64_t tickets;
        const char* button;
        std::optional<int> proposed; // the dialog opens with this quantity; nothing: the draw goes out
    };
    // The proposed quantity is the draw size less the tickets owned, so 3 tickets for a ten draw
    // give 10 - 3 = 7, and exactly 10 already let the draw go out. A negative count has to become
    // 0 before the subtraction: 10 less the lowest int64 would overflow.
    const Case cases[] = {
        {"ten with none", 0, "Button_tx10", 10},
        {"ten with three", 3, "Button_tx10", 7},
        {"ten with ten", 10, "Button_tx10", std::nullopt},
        {"ten with more", 25, "Button_tx10", std::nullopt},
        {"one with none", 0, "Button_tx1", 1},
        {"one with one", 1, "Button_tx1", std::nullopt},
        // A negative count from the server reads as none.
        {"ten with a negative count", -5, "Button_tx10", 10},
        {"ten with the lowest count", std::numeric_limits<int64_t>::min(), "Button_tx10", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own page and list, so the lock left by a sent draw does not reach the
        // next case.
        xstxOpen(xstxFresh(c.tickets));
        xstxPress(c.button);
        // The request's "index" carries the size of the draw, 1 or 10, and not a position in the
        // list.
        const int size = std::string(c.button) == "Button_tx10" ? 10 : 1;
        if (c.proposed) {
            EXPECT_TRUE(xstxDialogShown());
            EXPECT_EQ(xstxLabel(), std::to_string(*c.proposed));
            EXPECT_EQ(xstxFieldText(), std::to_string(*c.proposed));
            EXPECT_TRUE(xstxRequests().empty());
            EXPECT_TRUE(xstxDrawsEnabled());
            EXPECT_EQ(text(xstxDialog(), "itemname"), "探险券");
            EXPECT_EQ(text(xstxDialog(), "goumainum_sortxuan"), "8");
        } else {
            EXPECT_FALSE(xstxDialogShown());
            EXPECT_EQ(xstxRequests(), (std::vector<nlohmann::json>{{{"actionid", "getReward"}, {"index", size}}}));
            EXPECT_FALSE(xstxDrawsEnabled());
        }
        // The size is remembered on both paths, since a purchase from the dialog sends it again as
        // its "index".
        EXPECT_EQ(module<PanelXSTX>(kXstxKey)->drawSize(), size);
        close(kXstxKey);
    }
}

TEST_F(ExpeditionPage, TheDrawLockHoldsUntilTheAnswer) {
    // Twenty tickets cover every draw below. The reward answers carry no ticket count, so the page
    // goes on counting 20 and no press ends in the dialog.
    xstxOpen(xstxFresh(20));
    xstxPress("Button_tx10");
    EXPECT_EQ(xstxRequests().size(), 1u);
    xstxPress("Button_tx10");
    xstxPress("Button_tx1");
    EXPECT_TRUE(xstxRequests().empty()) << "no second draw while one is under way";

    // An empty answer opens nothing but frees the buttons.
    push("PanelXSTX", R"({"cmd":"getReward","rewards":[]})");
    frames(1);
    EXPECT_TRUE(xstxDrawsEnabled());
    EXPECT_FALSE(isOpen("extend_Rewards"));
    EXPECT_TRUE(named(Notify::EVENT_OPEN_PANEL).empty());

    xstxPress("Button_tx1");
    EXPECT_FALSE(xstxDrawsEnabled());
    push("PanelXSTX", R"({"cmd":"getReward"})");
    frames(1);
    EXPECT_TRUE(xstxDrawsEnabled()) << "no rewards at all frees them too";
    EXPECT_FALSE(isOpen("extend_Rewards"));

    xstxPress("Button_tx1");
    push("PanelXSTX", R"({"cmd":"getReward","rewards":[[10001,2],[10002,1]]})");
    frames(1);
    EXPECT_TRUE(xstxDrawsEnabled());
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().get<std::string>("str"), "extend_Rewards");
    // The reward list is handed to the pop-up unchanged, as [id, amount] pairs in the order of the
    // answer.
    EXPECT_EQ(opened.back().fields["rewards"], nlohmann::json::parse("[[10001,2],[10002,1]]"));
    // The pop-up is looked for after its atlas is reported complete; the event checked above comes
    // before that.
    completeAtlas("extend_Rewards");
    EXPECT_TRUE(isOpen("extend_Rewards"));
    close("extend_Rewards");

    // A refused draw answered by a new list frees them as well.
    xstxPress("Button_tx1");
    EXPECT_FALSE(xstxDrawsEnabled());
    push("PanelXSTX", xstxFresh(20));
    frames(1);
    EXPECT_TRUE(xstxDrawsEnabled());
}

TEST_F(ExpeditionPage, MinusPlusAndTheFieldSetTheQuantity) {
    // Nine tickets leave one missing for a ten draw, so the dialog starts right at the lower bound
    // that the minus button is tested against.
    xstxOpen(xstxFresh(9));
    xstxPress("Button_tx10");
    ASSERT_TRUE(xstxDialogShown());
    EXPECT_EQ(xstxLabel(), "1");
    xstxPress("stort_jian");
    EXPECT_EQ(xstxLabel(), "1") << "minus stops at 1";
    EXPECT_EQ(xstxFieldText(), "1");
    xstxPress("stort_jia");
    xstxPress("stort_jia");
    EXPECT_EQ(xstxLabel(), "3");
    EXPECT_EQ(xstxFieldText(), "3");
    // 3 tickets at 8 make 24, all of it unbound because there is no bound balance to draw on.
    EXPECT_EQ(xstxTotals(), (std::pair<std::string, std::string>{"24", "0"}));
    xstxPress("stort_jian");
    EXPECT_EQ(xstxLabel(), "2");
    EXPECT_TRUE(takeAlerts().empty()) << "the buttons show no notices here";

    // Editing: the field empties at once and the totals drop to 0 until a number is typed.
    auto f = xstxField();
    f->attachWithIME();
    EXPECT_EQ(xstxFieldText(), "");
    EXPECT_EQ(xstxLabel(), "");
    EXPECT_EQ(module<PanelXSTX>(kXstxKey)->quantity(), 0);
    EXPECT_EQ(xstxTotals(), (std::pair<std::string, std::string>{"0", "0"}));
    host::keyboard::type("5");
    EXPECT_EQ(module<PanelXSTX>(kXstxKey)->quantity(), 5);
    EXPECT_EQ(xstxTotals(), (std::pair<std::string, std::string>{"40", "0"}));
    host::keyboard::type("a");
    EXPECT_EQ(module<PanelXSTX>(kXstxKey)->quantity(), 0) << "\"5a\" is no number";
    // The field keeps "5a" while it is edited and just the quantity falls to 0. Deleting the
    // letter brings back 5, which would fail if a bad entry rewrote the text.
    host::keyboard::backspace();
    EXPECT_EQ(module<PanelXSTX>(kXstxKey)->quantity(), 5);
    host::keyboard::close();
    EXPECT_EQ(xstxLabel(), "5");
    EXPECT_EQ(xstxFieldText(), "5");

    xstxType("2.5");
    EXPECT_EQ(module<PanelXSTX>(kXstxKey)->quantity(), 0) << "a fraction is no quantity";
    EXPECT_EQ(xstxLabel(), "0");
    // A rejected entry leaves the quantity at 0, and plus counts on from there to 1.
    xstxPress("stort_jia");
    EXPECT_EQ(xstxLabel(), "1");
    xstxType("");
    // Minus from 0 also lands on 1: the lower bound applies to the result, so an empty entry
    // cannot lead to -1.
    xstxPress("stort_jian");
    EXPECT_EQ(xstxLabel(), "1");

    // Plus has no cap of its own; buying past 9999 is refused.
    xstxType("9999");
    xstxPress("stort_jia");
    EXPECT_EQ(xstxLabel(), "10000");
    // Past 9999 the totals read 0 and not 10000 * 8 = 80000.
    EXPECT_EQ(xstxTotals(), (std::pair<std::string, std::string>{"0", "0"}));
    // Both ingot balances cover the 80000, so the refusal can come from the quantity limit alone.
    setMoney(0, 0, 999999, 999999);
    xstxPress("Button");
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"输入数量错误最大9999！"}));
    EXPECT_FALSE(confirmTip());
    EXPECT_TRUE(xstxRequests().empty());

    // Closing the dialog keeps the quantity for the next one.
    xstxPress("sort_itemclose");
    EXPECT_FALSE(xstxDialogShown());
    EXPECT_EQ(xstxLabel(), "10000");
}

TEST_F(ExpeditionPage, TotalsSplitAgainstTheBoundBalanceAlone) {
    struct Case {
        const char* what;
        int currency;
        // Kept as json so that a case can send a text: "8" counts like 8 and gives 80, while -1
        // gives a total of 0.
        nlohmann::json price;
        int64_t gold, bindGold, ingots, bindIngots;
        // For currencies 101 and 103 the bound part is the smaller of the cost and the bound
        // balance, and the rest is unbound. With 80 to pay, 50 bound ingots give 30 and 50, and 20
        // bound gold give 60 and 20. For 102 and 104 the whole cost is unbound, even with bound
        // money at hand.
        std::pair<std::string, std::string> totals;
        // An empty name matches no node, so the case with currency 105 expects both blocks and all
        // four icons hidden.
        const char* block;
        const char* icon;
    };
    // Ten tickets missing.
    const Case cases[] = {
        {"bound ingots short", 103, 8, 0, 0, 1000, 50, {"30", "50"}, "totalprices_ls", "LTPart_lingshi_sort1"},
        {"bound ingots enough", 103, 8, 0, 0, 0, 100, {"0", "80"}, "totalprices_ls", "LTPart_lingshi_sort1"},
        {"bound ingots exact", 103, 8, 0, 0, 0, 80, {"0", "80"}, "totalprices_ls", "LTPart_lingshi_sort1"},
        {"unbound does not count", 101, 8, 1000, 20, 0, 0, {"60", "20"}, "totalprices_zs", "LTPart_zuanshi_sortzs1"},
        {"gold", 102, 8, 0, 1000, 0, 0, {"80", "0"}, "totalprices_zs", "LTPart_zuanshi_sortzs"},
        {"ingots", 104, 8, 0, 0, 0, 1000, {"80", "0"}, "totalprices_ls", "LTPart_lingshi_sort"},
        {"another currency", 105, 8, 99, 99, 99, 99, {"0", "0"}, "", ""},
        {"a negative price", 104, -1, 0, 0, 0, 0, {"0", "0"}, "totalprices_ls", "LTPart_lingshi_sort"},
        {"a price as text", 104, "8", 0, 0, 0, 0, {"80", "0"}, "totalprices_ls", "LTPart_lingshi_sort"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The balance is set before the dialog opens, because the totals are read straight after
        // that with no further push or frame.
        setMoney(c.gold, c.bindGold, c.ingots, c.bindIngots);
        xstxOpen(xstxFresh(0, std::pair<int, nlohmann::json>{c.currency, c.price}));
        xstxPress("Button_tx10");
        ASSERT_TRUE(xstxDialogShown());
        EXPECT_EQ(xstxTotals(), c.totals);
        auto d = xstxDialog();
        for (const char* block : {"totalprices_zs", "totalprices_ls"})
            EXPECT_EQ(w(d, block)->isVisible(), std::string(block) == c.block) << block;
        for (const char* icon :
             {"LTPart_zuanshi_sortzs1", "LTPart_zuanshi_sortzs", "LTPart_lingshi_sort1", "LTPart_lingshi_sort"})
            EXPECT_EQ(w(d, icon)->isVisible(), std::string(icon) == c.icon) << icon;
        close(kXstxKey);
    }
}

TEST_F(ExpeditionPage, ABuyIsCheckedConfirmedAndSent) {
    struct Refusal {
        const char* what;
        int currency;
        int64_t gold, bindGold, ingots, bindIngots;
        std::vector<std::string> notices;
        // An unknown currency gives the player no notice; one log line that starts with
        // "expedition" is all that tells of the refusal.
        bool logs;
    };
    // Ten tickets at 8 cost 80, and the four known currencies each fall short by 1. For 101 and
    // 103 bound and unbound money add up, 40 + 39 = 79; for 102 and 104 the 1000 bound do not
    // help.
    const Refusal refusals[] = {
        {"ingots short, bound ingots do not count", 104, 0, 0, 79, 1000, {"元宝不足"}, false},
        {"bound ingots and ingots short", 103, 0, 0, 40, 39, {"绑定元宝不足"}, false},
        {"gold short", 102, 79, 1000, 0, 0, {"金币不足"}, false},
        {"bound gold and gold short", 101, 40, 39, 0, 0, {"绑定金币不足"}, false},
        {"another currency", 105, 999, 999, 999, 999, {}, true},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        setMoney(r.gold, r.bindGold, r.ingots, r.bindIngots);
        xstxOpen(xstxFresh(0, std::pair<int, nlohmann::json>{r.currency, 8}));
        xstxPress("Button_tx10");
        // Cleared after the dialog is open, so the count covers the press on the buy button alone.
        logs.clear();
        xstxPress("Button");
        EXPECT_EQ(takeAlerts(), r.notices);
        EXPECT_EQ(
            std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.starts_with("expedition"); }),
            r.logs ? 1 : 0);
        // The balance is checked ahead of the tip, and a refusal leaves the dialog open so that
        // the player can change the quantity.
        EXPECT_FALSE(confirmTip());
        EXPECT_TRUE(xstxRequests().empty());
        EXPECT_TRUE(xstxDialogShown());
        close(kXstxKey);
    }

    // Enough with unbound making up the bound part: the tip, then the purchase.
    setMoney(0, 0, 30, 50);
    xstxOpen(xstxFresh(3));
    xstxPress("Button_tx10");
    // Three tickets owned make the dialog propose 7, and three presses on plus raise it to 10.
    xstxPress("stort_jia");
    xstxPress("stort_jia");
    xstxPress("stort_jia");
    xstxPress("Button");
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    // The tip names the whole 80 under the bound currency, although 30 of it is paid in unbound
    // ingots.
    EXPECT_EQ(text(tip, "lbl_confirm_content"), "你确定要花费80绑定元宝购买探险券？");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnConfirm"))->getTitleText(), "确定");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnCancel"))->getTitleText(), "取消");
    tapThrough(w(tip, "btnCancel"));
    EXPECT_TRUE(xstxDialogShown());
    EXPECT_EQ(xstxLabel(), "10");
    EXPECT_TRUE(xstxRequests().empty());

    xstxPress("Button");
    tip = confirmTip();
    ASSERT_TRUE(tip);
    auto box = std::dynamic_pointer_cast<AlertCheckbox>(tip->findByName("checkBox"));
    ASSERT_TRUE(box);
    // The box is ticked before confirming; the purchase further down relies on that choice being
    // remembered.
    box->setSelected(true);
    tapThrough(w(tip, "btnConfirm"));
    // Here "index", the draw size, and "num", the quantity, are both 10. The next purchase sends
    // 10 and 7 and so tells them apart.
    EXPECT_EQ(xstxRequests(), (std::vector<nlohmann::json>{{{"actionid", "buy"}, {"index", 10}, {"num", 10}}}));
    EXPECT_FALSE(xstxDialogShown());
    // A sent purchase sets the quantity back to 1, unlike closing the dialog by hand, which keeps
    // it.
    EXPECT_EQ(xstxLabel(), "1");
    EXPECT_EQ(module<PanelXSTX>(kXstxKey)->quantity(), 1);
    EXPECT_TRUE(xstxDrawsEnabled()) << "a purchase is no draw";

    // Remembered: the next purchase goes without the tip.
    xstxPress("Button_tx10");
    // Buying does not touch the ticket count by itself. Until a new list arrives the page still
    // counts 3, so it proposes 10 - 3 = 7 again.
    EXPECT_EQ(xstxLabel(), "7");
    xstxPress("Button");
    EXPECT_FALSE(confirmTip());
    EXPECT_EQ(xstxRequests(), (std::vector<nlohmann::json>{{{"actionid", "buy"}, {"index", 10}, {"num", 7}}}));
    EXPECT_FALSE(xstxDialogShown());
}

TEST_F(ExpeditionPage, AConfirmAfterThePageClosedStillBuysAndDrawsNothing) {
    setMoney(0, 0, 0, 100);
    xstxOpen(xstxFresh(3));
    xstxPress("Button_tx10");
    xstxPress("Button");
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    // The tip outlives the page, so its confirm has to carry the draw size and the quantity itself
    // and must not reach for the closed page's widgets.
    close(kXstxKey);
    frames(1);
    tapThrough(w(tip, "btnConfirm"));
    frames(1);
    EXPECT_EQ(xstxRequests(), (std::vector<nlohmann::json>{{{"actionid", "buy"}, {"index", 10}, {"num", 7}}}));
    EXPECT_FALSE(isOpen(kXstxKey));
}

TEST_F(ExpeditionPage, WithoutAPriceRecordAShortDrawOpensNothing) {
    xstxOpen(xstxFresh(0, std::nullopt));
    // Clearing the log here means the single line counted below belongs to the press on the draw
    // button.
    logs.clear();
    xstxPress("Button_tx10");
    EXPECT_FALSE(xstxDialogShown());
    EXPECT_TRUE(xstxRequests().empty());
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.starts_with("expedition"); }),
              1);
    EXPECT_TRUE(xstxDrawsEnabled());

    // A dialog opened under a price that a later list drops refuses to buy.
    push("PanelXSTX", xstxFresh(0));
    frames(1);
    xstxPress("Button_tx10");
    ASSERT_TRUE(xstxDialogShown());
    push("PanelXSTX", xstxFresh(0, std::nullopt));
    frames(1);
    // There is money enough for the 80, so the missing price is the one thing left that can stop
    // the purchase.
    setMoney(0, 0, 999, 999);
    xstxPress("Button");
    EXPECT_FALSE(confirmTip());
    EXPECT_TRUE(xstxRequests().empty());
}

TEST_F(ExpeditionPage, TheExchangeButtonOpensTheExchangeAndOtherPushesAreIgnored) {
    xstxOpen(xstxFresh(3));
    xstxPress("Button_dh");
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().get<std::string>("str"), "timelimit_txdh");
    EXPECT_EQ(opened.back().fields.size(), 1u) << "the key alone";
    close("timelimit_txdh");

    for (const char* body : {R"({"cmd":"other","itemData":[]})", R"({"cmd":"fresh","itemData":"x"})",
                             R"({"cmd":"getReward","rewards":"x"})", "[1,2]", "not json"})
        push("PanelXSTX", body);
    // Fifty tickets would let a ten draw go out, so the empty request list at the end also shows
    // that a push under another panel's name was not taken.
    push("PanelOther", xstxFresh(50));
    frames(1);
    // None of the malformed bodies closes the page or opens the reward pop-up.
    EXPECT_TRUE(isOpen(kXstxKey));
    EXPECT_FALSE(isOpen("extend_Rewards"));
    xstxPress("Button_tx10");
    EXPECT_TRUE(xstxRequests().empty()) << "no draw record after an empty list";
}

} // namespace panel_xstx_test

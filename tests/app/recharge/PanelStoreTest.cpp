// The store: tabs and their requests, the offer rows, the quantity buttons and their caps, the
// totals split between unbound and bound money, the checks before the confirm tip, the purchase
// request and the remembered tip, balances that follow money changes, and malformed offers.
#include "app/panels/recharge/PanelStore.h"

#include "PurchaseScreenFixture.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/EditBox.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace panel_store_test {

using utiltest::tapThrough;

// One panel goes by three names here: this key opens, closes and searches it, requests are
// collected under kStorePath, and pushes address it by the type "PanelStore". Mixing them up makes
// a helper look in the wrong place.
constexpr const char* kStoreKey = "extend_store";
constexpr const char* kStorePath = "gui.PanelStore.onPanelData";
constexpr const char* kStoreLayout = "uilayout/PanelStore.uif";

// Builds one well-formed offer row. Without extra it has no salable, xiangounum or purchasenum, so
// the row carries no mark and no limit, and the quantity cap is the general 9999.
nlohmann::json storeOffer(int currency, nlohmann::json price, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json o{{"itemID", 10001},  {"itemnum", 1},         {"bind", 1},
                     {"Name", "强化石"}, {"currency", currency}, {"currencynum", std::move(price)}};
    // Runs after the defaults are set, so a key in extra replaces the default of the same name.
    // {"Name", "金创药"}, for instance, renames the offer while it keeps itemID 10001.
    for (auto& [k, v] : extra.items())
        o[k] = v;
    return o;
}

// Fixture for the tests that need a live store. Its helpers address offers by their 1-based place
// in the list, the same number that the purchase request carries as id.
class StoreScreen : public purchasetest::PurchaseScreen {
protected:
    // The item ids that the offers refer to are registered before a test opens the store, so the
    // rows have items to draw from the first push on.
    StoreScreen() {
        addItem(10001, "强化石");
        addItem(10002, "金创药");
        frames(1);
    }

    void openStore() {
        open(kStoreKey);
        frames(1);
    }
    // Opens the store, shows the offers as tab 1's list and forgets the opening's requests.
    void storeWith(const nlohmann::json& offers) {
        openStore();
        storeOffers(offers);
        forgetRequests();
        events.clear();
    }
    // Delivers a list the way the server does, as a "fresh" push, then runs frames so that the
    // grid has drawn its cells before a test reads or taps them.
    void storeOffers(const nlohmann::json& offers) {
        push("PanelStore", nlohmann::json{{"cmd", "fresh"}, {"storeData", offers}});
        frames(2);
    }
    std::shared_ptr<UITableView> storeGrid() { return widget<UITableView>(kStoreKey, "sort_itembglist"); }
    // entry counts from 1. The result is null when the store has no grid or the grid has no cell
    // for that entry, so tests assert it before looking inside.
    host::WidgetPtr storeCell(int64_t entry) {
        auto grid = storeGrid();
        return grid ? grid->getModelByIndex(entry) : nullptr;
    }
    void tapStoreOffer(int64_t entry) { tapThrough(storeCell(entry)); }
    // The dialog node can be found while it is hidden, so a non-null result does not mean that it
    // is open. Tests ask storeDialogShown() for that.
    host::WidgetPtr storeDialog() { return widget(kStoreKey, "sort_mainitemgm"); }
    bool storeDialogShown() { return seen(kStoreKey, "sort_mainitemgm"); }
    // Searches below the dialog instead of the whole panel, because the dialog and the grid cells
    // share some node names, such as itemname.
    void storePress(const std::string& name) { tapThrough(w(storeDialog(), name)); }

    host::EditBoxPtr storeBox() { return widget<host::EditBox>(kStoreKey, "store_quantity"); }
    std::string storeQuantity() {
        auto b = storeBox();
        return b ? b->getText() : "<none>";
    }
    // Enters a quantity through the keyboard, so the store sees an edit that begins and ends as a
    // player's does. The assert leaves only this helper, not the calling test.
    void storeType(const std::string& typed) {
        auto b = storeBox();
        ASSERT_TRUE(b);
        // The old text goes first, so that the typed characters replace it: typing 7 into a box
        // showing 1 has to give 7 and not 17.
        b->setText("");
        b->openKeyboard();
        host::keyboard::type(typed);
        host::keyboard::pressReturn();
    }
    // The first string is the unbound part of the cost, the second the bound part. Three pieces at
    // 100 read {"300", "0"} in gold, and {"0", "300"} in bound gold when the balance covers them.
    std::pair<std::string, std::string> storeTotals() { return totalsOf(storeDialog()); }
    // Reading takes the requests away, so each call returns what was sent since the previous one.
    // A second check for the same request would find nothing.
    std::vector<nlohmann::json> storeRequests() { return takeRequests(kStorePath); }
    // The balances are stored before the event goes out, because a store that is already open
    // redraws from them when it hears it. The event is then cleared from the record, so a test
    // does not count it among its own.
    void storeMoney(int64_t gold, int64_t bindGold, int64_t ingots, int64_t bindIngots) {
        setMoney(gold, bindGold, ingots, bindIngots);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
        events.clear();
    }
};

// Checks the names, parents and starting visibility that the store's code and these tests rely on.
// itemname is listed twice, under render and under sort_mainitemgm, so a search for it has to
// start from a cell or from the dialog.
TEST(StoreLayout, TheLayoutHoldsTheNamedNodes) {
    using screentest::LayoutNode;
    const char* f = kStoreLayout;
    std::vector<LayoutNode> want;
    for (int i = 1; i <= 4; ++i)
        want.push_back({f, "Button_store" + std::to_string(i), "PanelStore", 2, std::nullopt, true});
    for (const char* n : {"goldnum1", "goldnum2", "goldnum3", "goldnum4"})
        want.push_back({f, n, "PanelStore", 3, "0", true});
    want.push_back({f, "sort_itembglist", "PanelStore", 9, std::nullopt, true});
    want.push_back({f, "render", "sort_itembglist", 0, std::nullopt, true});
    for (const char* n : {"sort_itembgbox", "sort_zhekou"})
        want.push_back({f, n, "render", 1, std::nullopt, true});
    // Marks and currency icons start hidden in the layout, so drawing a row has to show the ones
    // that apply. A cell that is used again also has to hide those of its previous offer.
    for (const char* n :
         {"sort_remai", "sort_xiangou", "LTPart_zuanshi1", "LTPart_zuanshi", "LTPart_lingshi1", "LTPart_lingshi"})
        want.push_back({f, n, "render", 1, std::nullopt, false});
    for (const char* n : {"itemname", "price"})
        want.push_back({f, n, "render", 3, "", true});
    want.push_back({f, "xiangouname", "render", 3, "", false});
    want.push_back({f, "sort_mainitemgm", "PanelStore", 0, std::nullopt, false});
    for (const char* n : {"sort_itemclose", "stort_jian", "stort_jia", "Button"})
        want.push_back({f, n, "sort_mainitemgm", 2, std::nullopt, true});
    for (const char* n : {"sort_itembg", "sort_numbg"})
        want.push_back({f, n, "sort_mainitemgm", 1, std::nullopt, true});
    for (const char* n : {"itemname", "goumainum_sortxuan", "totalpricesnum", "totalpricesnumbind"})
        want.push_back({f, n, "sort_mainitemgm", 3, std::nullopt, true});
    for (const char* n : {"totalprices_zs", "totalprices_ls"})
        want.push_back({f, n, "sort_mainitemgm", 0, std::nullopt, false});
    for (const char* n : {"LTPart_zuanshi_sortzs1", "LTPart_zuanshi_sortzs"})
        want.push_back({f, n, "totalprices_zs", 1, std::nullopt, false});
    for (const char* n : {"LTPart_lingshi_sort1", "LTPart_lingshi_sort"})
        want.push_back({f, n, "totalprices_ls", 1, std::nullopt, false});
    screentest::expectLayoutRows(f, "PanelStore", want);
}

TEST_F(StoreScreen, OpeningAsksForTabOneAndOnlyANewTabAsksAgain) {
    // Three of the four balances are set and the bound ingots are left out, which is the case the
    // "0" in goldnum4 covers. The labels do not follow the order of the money: goldnum1 is gold,
    // goldnum3 bound gold, goldnum2 ingots and goldnum4 bound ingots.
    NetClient.mCharacter.mGameMoney = 1234;
    NetClient.mCharacter.mGameMoneyBind = 56;
    NetClient.mCharacter.mVCoin = 78;
    openStore();
    EXPECT_EQ(scriptsTo(kStorePath), (std::vector<nlohmann::json>{{{"actionid", "fresh"}, {"tab", 1}}}));
    EXPECT_TRUE(widget(kStoreKey, "Button_store1")->isHighlighted());
    EXPECT_FALSE(widget(kStoreKey, "Button_store2")->isHighlighted());
    EXPECT_EQ(text(holder(kStoreKey), "goldnum1"), "1234");
    EXPECT_EQ(text(holder(kStoreKey), "goldnum3"), "56");
    EXPECT_EQ(text(holder(kStoreKey), "goldnum2"), "78");
    EXPECT_EQ(text(holder(kStoreKey), "goldnum4"), "0") << "an absent balance shows 0";
    EXPECT_EQ(storeQuantity(), "1");
    auto box = storeBox();
    ASSERT_TRUE(box);
    // The layout test does not list store_quantity, so the size and font of the box are checked
    // here on the live widget.
    EXPECT_EQ(box->getContentSize(), (host::Size{100, 45}));
    EXPECT_EQ(box->getFontSize(), 25);
    EXPECT_FALSE(storeDialogShown()) << "the layout keeps the dialog hidden";
    // Drops the opening's own request, so that the next check sees just what the tab tap sent.
    forgetRequests();

    tapThrough(widget(kStoreKey, "Button_store3"));
    EXPECT_EQ(storeRequests(), (std::vector<nlohmann::json>{{{"actionid", "fresh"}, {"tab", 3}}}));
    EXPECT_TRUE(widget(kStoreKey, "Button_store3")->isHighlighted());
    EXPECT_FALSE(widget(kStoreKey, "Button_store1")->isHighlighted());

    // The current tab's tap closes the dialog and resets the quantity, and asks for nothing.
    storeOffers(nlohmann::json::array({storeOffer(102, 10)}));
    tapStoreOffer(1);
    ASSERT_TRUE(storeDialogShown());
    storeType("7");
    tapThrough(widget(kStoreKey, "Button_store3"));
    EXPECT_FALSE(storeDialogShown());
    EXPECT_EQ(storeQuantity(), "1");
    EXPECT_TRUE(widget(kStoreKey, "Button_store3")->isHighlighted());
    EXPECT_TRUE(storeRequests().empty());

    // Another tab also closes the dialog.
    tapStoreOffer(1);
    storeType("4");
    tapThrough(widget(kStoreKey, "Button_store2"));
    EXPECT_FALSE(storeDialogShown());
    EXPECT_EQ(storeQuantity(), "1");
    EXPECT_EQ(storeRequests(), (std::vector<nlohmann::json>{{{"actionid", "fresh"}, {"tab", 2}}}));
}

// Each row sets one combination of mark, limit and currency. The limit label reads
// xiangounum/purchasenum, bought over allowed: 2 of 5 is green, 5 of 5 is red. salable 1 shows
// sort_remai, 2 shows sort_xiangou, and 3 shows neither.
TEST_F(StoreScreen, RowsShowTheOfferTheLimitAndTheMarks) {
    storeWith(nlohmann::json::array({
        storeOffer(101, 100, {{"salable", 1}, {"xiangounum", 2}, {"purchasenum", 5}}),
        storeOffer(104, 20, {{"salable", 2}, {"xiangounum", 5}, {"purchasenum", 5}, {"Name", "金创药"}}),
        storeOffer(103, 7, {{"salable", 3}}),
        storeOffer(105, 1),
        {{"itemID", 10002}, {"Name", "无价"}, {"currency", 102}, {"xiangounum", 2}},
    }));
    struct Row {
        int64_t entry;
        const char* name;
        const char* price;
        std::optional<std::string> limit; // xiangouname shown with this text
        host::Color4B limitColour;
        bool remai, xiangou;
        const char* icon; // the one currency icon shown, "" none
    };
    const host::Color4B green{0, 255, 0, 255}, red{255, 0, 0, 255};
    const Row rows[] = {
        {1, "强化石", "100", "2/5", green, true, false, "LTPart_zuanshi1"},
        {2, "金创药", "20", "5/5", red, false, true, "LTPart_lingshi"},
        {3, "强化石", "7", std::nullopt, {}, false, false, "LTPart_lingshi1"},
        {4, "强化石", "1", std::nullopt, {}, false, false, ""},
        // A count without its limit reads as a limit of 0, already reached; no price shows nothing.
        {5, "无价", "", "2/0", red, false, false, "LTPart_zuanshi"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.entry);
        auto cell = storeCell(r.entry);
        ASSERT_TRUE(cell);
        EXPECT_EQ(text(cell, "itemname"), r.name);
        EXPECT_EQ(text(cell, "price"), r.price);
        auto limit = w<host::Text>(cell, "xiangouname");
        EXPECT_EQ(limit->isVisible(), r.limit.has_value());
        // sort_zhekou and the limit label exclude each other: a row without a limit shows the
        // first, a row with one shows the second.
        EXPECT_EQ(w(cell, "sort_zhekou")->isVisible(), !r.limit.has_value());
        if (r.limit) {
            EXPECT_EQ(limit->getString(), *r.limit);
            EXPECT_EQ(limit->getTextColor(), r.limitColour);
        }
        EXPECT_EQ(w(cell, "sort_remai")->isVisible(), r.remai);
        EXPECT_EQ(w(cell, "sort_xiangou")->isVisible(), r.xiangou);
        for (const char* icon : {"LTPart_zuanshi1", "LTPart_zuanshi", "LTPart_lingshi1", "LTPart_lingshi"})
            EXPECT_EQ(w(cell, icon)->isVisible(), std::string(icon) == r.icon) << icon;
        EXPECT_TRUE(w(cell, "sort_itembgbox")->findByName("item_icon")) << "an item slot";
    }
}

// A fresh cell would pass this test trivially, since the layout hides its icons. The set of drawn
// cells exists to prove that the last offer lands on a node which had shown an icon, a mark and a
// limit before.
TEST_F(StoreScreen, ACellDrawnAgainForAnOfferOfAnotherCurrencyShowsNoneOfTheLastRowsIcons) {
    openStore();
    // The grid hands out its freed cells in turn: every one of them draws a marked offer in bound
    // ingots.
    std::set<host::Node*> drawn;
    for (int i = 0; i < 4; ++i) {
        storeOffers(
            nlohmann::json::array({storeOffer(101, 100, {{"salable", 1}, {"xiangounum", 2}, {"purchasenum", 5}})}));
        ASSERT_TRUE(storeCell(1));
        ASSERT_TRUE(w(storeCell(1), "LTPart_zuanshi1")->isVisible());
        drawn.insert(storeCell(1).get());
    }
    storeOffers(nlohmann::json::array({storeOffer(105, 1)}));
    const host::WidgetPtr cell = storeCell(1);
    ASSERT_TRUE(cell);
    // Without this check the expectations below could hold on an untouched cell and say nothing
    // about clearing an old row.
    ASSERT_TRUE(drawn.count(cell.get())) << "a reused cell";
    for (const char* icon : {"LTPart_zuanshi1", "LTPart_zuanshi", "LTPart_lingshi1", "LTPart_lingshi"})
        EXPECT_FALSE(w(cell, icon)->isVisible()) << icon;
    EXPECT_FALSE(w(cell, "sort_remai")->isVisible());
    EXPECT_FALSE(w<host::Text>(cell, "xiangouname")->isVisible());
}

// The upper cap is 9999, or purchasenum minus xiangounum when the offer has a daily limit: 5 - 2
// leaves 3, 5 - 5 leaves 0. Going past a cap puts the quantity on it and shows a notice, while
// reaching it exactly is silent, as 9998 plus one gives 9999.
TEST_F(StoreScreen, MinusAndPlusFollowTheCapsOfTheOffer) {
    const nlohmann::json unlimited = storeOffer(102, 10);
    const nlohmann::json threeLeft = storeOffer(102, 10, {{"xiangounum", 2}, {"purchasenum", 5}});
    const nlohmann::json noneLeft = storeOffer(102, 10, {{"xiangounum", 5}, {"purchasenum", 5}});
    // typed is what the box holds before the button is pressed, shown what it holds afterwards.
    // Text that is no whole number becomes 1 without a notice, whichever button is pressed.
    struct Case {
        const char* what;
        nlohmann::json offer;
        const char* typed;
        const char* button;
        const char* shown;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"no number, minus", unlimited, "abc", "stort_jian", "1", {}},
        {"no number, plus", unlimited, "abc", "stort_jia", "1", {}},
        {"a fraction reads as no number", unlimited, "2.5", "stort_jian", "1", {}},
        {"minus at 1", unlimited, "1", "stort_jian", "1", {"已达到最小底限!"}},
        {"minus below 1", unlimited, "-4", "stort_jian", "1", {"已达到最小底限!"}},
        {"minus", unlimited, "5", "stort_jian", "4", {}},
        {"plus", unlimited, "5", "stort_jia", "6", {}},
        {"plus to the cap", unlimited, "9998", "stort_jia", "9999", {}},
        {"plus at the cap", unlimited, "9999", "stort_jia", "9999", {"已达到最大上限!"}},
        {"plus far above the cap", unlimited, "20000", "stort_jia", "9999", {"已达到最大上限!"}},
        {"plus below the day's rest", threeLeft, "2", "stort_jia", "3", {}},
        {"plus at the day's rest", threeLeft, "3", "stort_jia", "3", {"已达到最大上限!"}},
        {"plus above the day's rest", threeLeft, "8", "stort_jia", "3", {"已达到最大上限!"}},
        {"plus with nothing left today", noneLeft, "1", "stort_jia", "0", {"已达到最大上限!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeWith(nlohmann::json::array({c.offer}));
        tapStoreOffer(1);
        ASSERT_TRUE(storeDialogShown());
        storeType(c.typed);
        // Empties the notices collected so far, so the comparison below covers the button press
        // alone.
        takeAlerts();
        storePress(c.button);
        EXPECT_EQ(storeQuantity(), c.shown);
        EXPECT_EQ(takeAlerts(), c.notices);
        EXPECT_TRUE(storeRequests().empty());
        // Each case opens the store anew, so the quantity and the offer of one case cannot leak
        // into the next.
        close(kStoreKey);
    }
}

// For a bound currency the bound part is the smaller of the cost and both balances added together,
// and the unbound part is what remains. With 50 gold and 100 bound gold, a cost of 300 gives 150
// bound and 150 unbound. With 100 and 200 the sum covers it, so all 300 count as bound.
TEST_F(StoreScreen, TotalsSplitBoundCurrenciesAgainstTheWholeBalance) {
    // For an unbound currency the balances play no part in the totals: 300 gold is shown in full
    // although the player holds 50. A quantity outside 1 to 9999, or a price that gives no usable
    // total, shows 0 in both places. 9999 times 1000000000 needs more than 32 bits and must still
    // come out exactly.
    struct Case {
        const char* what;
        int currency;
        nlohmann::json price;
        const char* typed;
        int64_t gold, bindGold, ingots, bindIngots;
        std::pair<std::string, std::string> totals;
    };
    const Case cases[] = {
        {"bound gold covered", 101, 100, "3", 50, 400, 0, 0, {"0", "300"}},
        {"bound gold exactly covered", 101, 100, "3", 100, 200, 0, 0, {"0", "300"}},
        {"bound gold short", 101, 100, "3", 50, 100, 0, 0, {"150", "150"}},
        {"gold", 102, 100, "3", 50, 400, 0, 0, {"300", "0"}},
        {"bound ingots exactly covered", 103, 25, "4", 0, 0, 40, 60, {"0", "100"}},
        {"ingots", 104, 25, "4", 0, 0, 0, 900, {"100", "0"}},
        {"vouchers are no store currency", 105, 25, "4", 0, 0, 900, 900, {"0", "0"}},
        {"no quantity", 102, 100, "abc", 0, 0, 0, 0, {"0", "0"}},
        {"quantity 0", 102, 100, "0", 0, 0, 0, 0, {"0", "0"}},
        {"quantity past 9999", 102, 100, "10000", 0, 0, 0, 0, {"0", "0"}},
        {"9999 of a large price", 104, 1000000000, "9999", 0, 0, 0, 0, {"9999000000000", "0"}},
        {"a price beyond exact totals", 104, 1e300, "2", 0, 0, 0, 0, {"0", "0"}},
        {"a negative price", 104, -5, "2", 0, 0, 0, 0, {"0", "0"}},
        {"no price", 104, nullptr, "2", 0, 0, 0, 0, {"0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeMoney(c.gold, c.bindGold, c.ingots, c.bindIngots);
        nlohmann::json offer = storeOffer(c.currency, c.price);
        // storeOffer would send currencynum as an explicit null. Erasing the key makes this the
        // case of an offer that has no price field at all.
        if (c.price.is_null())
            offer.erase("currencynum");
        storeWith(nlohmann::json::array({offer}));
        tapStoreOffer(1);
        storeType(c.typed);
        // No button is pressed between typing and this check, so ending the edit has to be enough
        // to recompute the totals.
        EXPECT_EQ(storeTotals(), c.totals);
        close(kStoreKey);
    }
}

TEST_F(StoreScreen, TheDialogShowsTheOfferAndItsCurrency) {
    storeWith(nlohmann::json::array({storeOffer(101, 100), storeOffer(104, 25, {{"Name", "金创药"}})}));
    tapStoreOffer(2);
    ASSERT_TRUE(storeDialogShown());
    // This node is taken once and read again after the dialog was closed and opened on the other
    // offer. The store therefore has to refill the same dialog, not build a new one.
    auto d = storeDialog();
    EXPECT_EQ(text(d, "itemname"), "金创药");
    EXPECT_EQ(text(d, "goumainum_sortxuan"), "25");
    EXPECT_TRUE(w(d, "totalprices_ls")->isVisible());
    EXPECT_FALSE(w(d, "totalprices_zs")->isVisible());
    EXPECT_TRUE(w(d, "LTPart_lingshi_sort")->isVisible());
    for (const char* n : {"LTPart_lingshi_sort1", "LTPart_zuanshi_sortzs", "LTPart_zuanshi_sortzs1"})
        EXPECT_FALSE(w(d, n)->isVisible()) << n;
    // Nothing has been typed yet, so the total is the price times the starting quantity of 1.
    EXPECT_EQ(storeTotals(), (std::pair<std::string, std::string>{"25", "0"}));

    // Showing another offer keeps the quantity; closing the dialog resets it.
    storeType("2");
    tapThrough(widget(kStoreKey, "sort_itemclose"));
    EXPECT_FALSE(storeDialogShown());
    EXPECT_EQ(storeQuantity(), "1");
    tapStoreOffer(1);
    storeType("3");
    EXPECT_TRUE(storeDialogShown());
    EXPECT_EQ(text(d, "itemname"), "强化石");
    EXPECT_TRUE(w(d, "totalprices_zs")->isVisible());
    EXPECT_FALSE(w(d, "totalprices_ls")->isVisible());
    EXPECT_TRUE(w(d, "LTPart_zuanshi_sortzs1")->isVisible());
    EXPECT_FALSE(w(d, "LTPart_lingshi_sort")->isVisible());
    EXPECT_EQ(storeQuantity(), "3");
    EXPECT_TRUE(storeRequests().empty());
}

// Follows a purchase through the tip twice, once cancelled and once confirmed. The second offer is
// the one bought, so an id of 2 shows that the request names the place in the list and not itemID,
// which is 10001 for both offers.
TEST_F(StoreScreen, ABuyIsCheckedConfirmedAndSent) {
    storeMoney(50, 400, 0, 0);
    storeWith(nlohmann::json::array({storeOffer(102, 5), storeOffer(101, 100)}));
    tapStoreOffer(2);
    storeType("3");
    EXPECT_EQ(storeTotals(), (std::pair<std::string, std::string>{"0", "300"}));
    storePress("Button");
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(text(tip, "lbl_confirm_content"), "你确定要花费300绑定金币购买强化石？");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnConfirm"))->getTitleText(), "确定");
    EXPECT_EQ(std::dynamic_pointer_cast<host::Button>(tip->findByName("btnCancel"))->getTitleText(), "取消");
    EXPECT_TRUE(w(tip, "checkBox")->isVisible());
    EXPECT_TRUE(storeRequests().empty()) << "nothing before the confirmation";

    tapThrough(w(tip, "btnCancel"));
    EXPECT_TRUE(storeDialogShown()) << "cancel changes nothing";
    EXPECT_EQ(storeQuantity(), "3");
    EXPECT_TRUE(storeRequests().empty());

    // The cancelled tip left the dialog and the quantity as they were, so pressing the button
    // again asks the same question without any new input.
    storePress("Button");
    tip = confirmTip();
    ASSERT_TRUE(tip);
    tapThrough(w(tip, "btnConfirm"));
    EXPECT_EQ(storeRequests(), (std::vector<nlohmann::json>{{{"actionid", "buy"}, {"id", 2}, {"tab", 1}, {"num", 3}}}));
    EXPECT_FALSE(storeDialogShown());
    EXPECT_EQ(storeQuantity(), "1");
    EXPECT_TRUE(takeAlerts().empty());
    // The box was left unticked, so confirming must not store the key that would skip later tips.
    EXPECT_FALSE(NetClient.AlertCheckbox.count("storeNotShowAgain"));
}

// Three pieces at 10 cost 30, and each case holds exactly 30, so a check that demanded more than
// the cost would fail here. The bound currencies reach it with both balances together, 10 + 20 and
// 12 + 18.
TEST_F(StoreScreen, AnExactBalancePassesInEveryCurrency) {
    struct Case {
        const char* what;
        int currency;
        int64_t gold, bindGold, ingots, bindIngots;
        const char* question;
    };
    const Case cases[] = {
        {"bound gold and gold", 101, 10, 20, 0, 0, "你确定要花费30绑定金币购买强化石？"},
        {"gold", 102, 30, 0, 0, 0, "你确定要花费30金币购买强化石？"},
        {"bound ingots and ingots", 103, 0, 0, 12, 18, "你确定要花费30绑定元宝购买强化石？"},
        {"ingots", 104, 0, 0, 30, 0, "你确定要花费30元宝购买强化石？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeMoney(c.gold, c.bindGold, c.ingots, c.bindIngots);
        storeWith(nlohmann::json::array({storeOffer(c.currency, 10)}));
        tapStoreOffer(1);
        storeType("3");
        takeAlerts();
        storePress("Button");
        EXPECT_TRUE(takeAlerts().empty());
        auto tip = confirmTip();
        ASSERT_TRUE(tip);
        EXPECT_EQ(text(tip, "lbl_confirm_content"), c.question);
        tapThrough(w(tip, "btnConfirm"));
        EXPECT_EQ(storeRequests(),
                  (std::vector<nlohmann::json>{{{"actionid", "buy"}, {"id", 1}, {"tab", 1}, {"num", 3}}}));
        close(kStoreKey);
    }
}

// The tip outlives the panel. What it needs to buy, here offer 2, tab 1 and quantity 4, must be
// kept apart from the store's widgets, because these are gone when the confirm button is tapped.
TEST_F(StoreScreen, AConfirmAfterTheStoreClosedStillBuysAndDrawsNothing) {
    storeMoney(0, 0, 100, 0);
    storeWith(nlohmann::json::array({storeOffer(102, 5), storeOffer(104, 10)}));
    tapStoreOffer(2);
    storeType("4");
    storePress("Button");
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    close(kStoreKey);
    // Lets the closing take effect before the tap, so the confirmation really meets a closed
    // store.
    frames(1);
    tapThrough(w(tip, "btnConfirm"));
    frames(1);
    EXPECT_EQ(storeRequests(), (std::vector<nlohmann::json>{{{"actionid", "buy"}, {"id", 2}, {"tab", 1}, {"num", 4}}}));
    EXPECT_FALSE(isOpen(kStoreKey));
}

// The slot lies inside the cell, and both react to taps. The slot has to keep the tap to itself,
// or the dialog would open on top of the tips.
TEST_F(StoreScreen, ATapOnTheItemSlotShowsTheItemsTipsAndNotTheDialog) {
    storeWith(nlohmann::json::array({storeOffer(102, 10)}));
    auto cell = storeCell(1);
    ASSERT_TRUE(cell);
    events.clear();
    tapThrough(w(cell, "sort_itembgbox"));
    // The tips event is looked for after half a second has passed, not directly after the tap. The
    // dialog must still be closed by then.
    seconds(0.5);
    frames(1);
    EXPECT_FALSE(storeDialogShown());
    const auto tipsShown = named(Notify::EVENT_HANDLE_TIPS);
    ASSERT_EQ(tipsShown.size(), 1u);
    EXPECT_EQ(tipsShown[0].fields.value("typeId", 0), 10001);
    EXPECT_TRUE(storeRequests().empty());

    // The rest of the cell still opens the dialog.
    tapStoreOffer(1);
    EXPECT_TRUE(storeDialogShown());
}

// The refusals fall into two kinds. Those a player can act on show a notice, while an offer the
// store cannot price or charge for writes one log line and shows nothing. In both kinds the dialog
// stays open and no tip appears.
TEST_F(StoreScreen, RefusalsShowTheirNoticeAndSendNothing) {
    struct Case {
        const char* what;
        nlohmann::json offer;
        const char* typed;
        int64_t gold, bindGold, ingots, bindIngots;
        std::vector<std::string> notices;
        bool logs;
    };
    const nlohmann::json ok = storeOffer(102, 10);
    // The balances leave one reason for each refusal. 10000 pieces at 10 cost 100000 and 999999
    // gold would pay for them, so the quantity alone is at fault. The short cases miss 30 by one:
    // 29 gold, 10 + 19 bound gold, 15 + 14 bound ingots.
    const Case cases[] = {
        {"no number", ok, "abc", 999, 0, 0, 0, {"输入数量错误最大9999！"}, false},
        {"a fraction", ok, "1.5", 999, 0, 0, 0, {"输入数量错误最大9999！"}, false},
        {"zero", ok, "0", 999, 0, 0, 0, {"输入数量错误最大9999！"}, false},
        {"past 9999", ok, "10000", 999999, 0, 0, 0, {"输入数量错误最大9999！"}, false},
        {"gold short", ok, "3", 29, 999, 0, 0, {"金币不足"}, false},
        {"bound gold short", storeOffer(101, 10), "3", 10, 19, 0, 0, {"绑定金币不足"}, false},
        {"bound ingots short", storeOffer(103, 10), "3", 0, 0, 15, 14, {"绑定元宝不足"}, false},
        {"ingots short, bound ingots do not count", storeOffer(104, 10), "3", 0, 0, 29, 9999, {"元宝不足"}, false},
        {"all bought today",
         storeOffer(102, 10, {{"xiangounum", 5}, {"purchasenum", 5}}),
         "1",
         999,
         0,
         0,
         0,
         {"今日该物品已达到限购次数!"},
         false},
        {"a currency outside the store's", storeOffer(105, 10), "1", 999, 999, 999, 999, {}, true},
        {"no price", {{"itemID", 10001}, {"Name", "强化石"}, {"currency", 102}}, "1", 999, 0, 0, 0, {}, true},
        {"a price beyond exact totals", storeOffer(102, 1e300), "1", 999, 0, 0, 0, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeMoney(c.gold, c.bindGold, c.ingots, c.bindIngots);
        storeWith(nlohmann::json::array({c.offer}));
        tapStoreOffer(1);
        storeType(c.typed);
        takeAlerts();
        // Opening the store and typing may log too, so the record is emptied right before the
        // press that is being judged.
        logs.clear();
        storePress("Button");
        EXPECT_EQ(takeAlerts(), c.notices);
        EXPECT_FALSE(confirmTip());
        EXPECT_TRUE(storeRequests().empty());
        EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.starts_with("store"); }),
                  c.logs ? 1 : 0);
        EXPECT_TRUE(storeDialogShown());
        close(kStoreKey);
    }
}

// Two of five are already bought, so 10 is cut to 3 and the question names 3 x 20 = 60. The plus
// button gives a notice when it stops at the same cap, but the purchase button corrects the box
// without one.
TEST_F(StoreScreen, TheDaysRestCutsATypedQuantitySilently) {
    storeMoney(0, 0, 1000, 0);
    storeWith(nlohmann::json::array({storeOffer(104, 20, {{"xiangounum", 2}, {"purchasenum", 5}})}));
    tapStoreOffer(1);
    storeType("10");
    takeAlerts();
    storePress("Button");
    EXPECT_EQ(storeQuantity(), "3");
    EXPECT_TRUE(takeAlerts().empty());
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(text(tip, "lbl_confirm_content"), "你确定要花费60元宝购买强化石？");
    tapThrough(w(tip, "btnConfirm"));
    EXPECT_EQ(storeRequests(), (std::vector<nlohmann::json>{{{"actionid", "buy"}, {"id", 1}, {"tab", 1}, {"num", 3}}}));
}

TEST_F(StoreScreen, AMoneyChangeRedrawsTheBalancesAndTheNextCheckUsesIt) {
    storeMoney(100, 0, 0, 0);
    storeWith(nlohmann::json::array({storeOffer(102, 150)}));
    tapStoreOffer(1);
    storePress("Button");
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"金币不足"}));
    EXPECT_EQ(text(holder(kStoreKey), "goldnum1"), "100");

    storeMoney(150, 7, 8, 9);
    EXPECT_EQ(text(holder(kStoreKey), "goldnum1"), "150");
    EXPECT_EQ(text(holder(kStoreKey), "goldnum3"), "7");
    EXPECT_EQ(text(holder(kStoreKey), "goldnum2"), "8");
    EXPECT_EQ(text(holder(kStoreKey), "goldnum4"), "9");
    // The refusal above left the dialog open, so the same offer is tried again without a new tap
    // and has to be judged by the new balance.
    storePress("Button");
    EXPECT_TRUE(takeAlerts().empty()) << "a balance equal to the cost passes";
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(text(tip, "lbl_confirm_content"), "你确定要花费150金币购买强化石？");
}

TEST_F(StoreScreen, ATickedBoxMakesLaterPurchasesGoWithoutTheTip) {
    storeMoney(0, 0, 0, 500);
    storeWith(nlohmann::json::array({storeOffer(103, 10)}));
    tapStoreOffer(1);
    storeType("2");
    storePress("Button");
    auto tip = confirmTip();
    ASSERT_TRUE(tip);
    auto box = std::dynamic_pointer_cast<AlertCheckbox>(tip->findByName("checkBox"));
    ASSERT_TRUE(box);
    // Ticking the box is not the whole step: the choice is checked after the confirm button,
    // together with the purchase it belongs to.
    box->setSelected(true);
    tapThrough(w(tip, "btnConfirm"));
    EXPECT_TRUE(NetClient.AlertCheckbox.count("storeNotShowAgain"));
    EXPECT_EQ(storeRequests(), (std::vector<nlohmann::json>{{{"actionid", "buy"}, {"id", 1}, {"tab", 1}, {"num", 2}}}));

    // The confirmed purchase closed the dialog, so it has to be opened again. This time the press
    // itself sends the request, and it closes the dialog as a confirmation would.
    tapStoreOffer(1);
    storeType("5");
    storePress("Button");
    EXPECT_FALSE(confirmTip());
    EXPECT_EQ(storeRequests(), (std::vector<nlohmann::json>{{{"actionid", "buy"}, {"id", 1}, {"tab", 1}, {"num", 5}}}));
    EXPECT_FALSE(storeDialogShown());
}

TEST_F(StoreScreen, OtherPushesAndMalformedListsLeaveTheStoreStanding) {
    storeWith(nlohmann::json::array({storeOffer(102, 10)}));
    // Each of the two pushes is wrong in one respect, the cmd or the type, and both carry an empty
    // list. If either were accepted, the grid would drop from one entry to none.
    push("PanelStore", R"({"cmd":"other","storeData":[]})");
    push("PanelOther", R"({"cmd":"fresh","storeData":[]})");
    frames(2);
    EXPECT_EQ(storeGrid()->getTotalLength(), 1) << "other cmds and types are ignored";

    // In turn: a string in place of the list, no list at all, a list whose elements are not
    // objects, and text that does not parse.
    for (const char* body : {R"({"cmd":"fresh","storeData":"x"})", R"({"cmd":"fresh"})",
                             R"({"cmd":"fresh","storeData":[5,null,"a",[1,2]]})", "not json"}) {
        SCOPED_TRACE(body);
        push("PanelStore", body);
        frames(2);
        // Whether a cell remains after such a push is left open. The buttons are pressed either
        // way, with the dialog shown or hidden, and the store has to survive both.
        if (auto cell = storeCell(1))
            tapThrough(cell);
        storePress("stort_jia");
        storePress("Button");
    }
    EXPECT_TRUE(storeRequests().empty());
    EXPECT_TRUE(isOpen(kStoreKey));

    // Only the low bit of the bind flag matters, whatever its size.
    struct BindRow {
        const char* bind;
        bool marked;
    };
    // The values are at or beyond the edges of 32 bits where that matters: 4294967297 is 2^32 + 1,
    // so its low bit is set, and so is that of -1. The smallest 64-bit number and 2 are even and
    // leave the item unmarked.
    for (const BindRow& r : {BindRow{"-9223372036854775808", false}, BindRow{"4294967297", true}, BindRow{"-1", true},
                             BindRow{"2", false}}) {
        SCOPED_TRACE(r.bind);
        // The body is put together as text, so that the number reaches the parser digit for digit
        // as it is written in the table.
        const std::string body = std::string(R"({"cmd":"fresh","storeData":[{"itemID":10001,"itemnum":1,"bind":)") +
                                 r.bind + R"(,"Name":"强化石","currency":102,"currencynum":10}]})";
        push("PanelStore", body.c_str());
        frames(2);
        auto cell = storeCell(1);
        ASSERT_TRUE(cell);
        auto mark = w(cell, "sort_itembgbox")->findByName("img_bind_mark");
        // A slot without a mark node counts as unmarked, the same as one whose mark is hidden.
        EXPECT_EQ(mark && mark->isVisible(), r.marked);
    }
}

} // namespace panel_store_test

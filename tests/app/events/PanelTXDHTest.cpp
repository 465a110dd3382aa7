// The expedition points exchange: three cards to a row read from the top row down, the taken
// state, the exchange request and its answer, the points label, and cards reused while scrolling.
#include "app/panels/events/PanelTXDH.h"

#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace panel_txdh_test {

using utiltest::tapThrough;

constexpr const char* kTxdhKey = "timelimit_txdh";
constexpr const char* kTxdhPath = "gui.PanelTXDH.onPanelData";

// n entries with prices 10, 20, ... and rewards 10001, 10002, ...; the listed ids taken.
nlohmann::json txdhEntries(int n, const std::vector<int>& taken = {}) {
    // Entry i has id i, price 10 * i and the single reward 10000 + i. As the price follows from
    // the id, txdhCardOf() can find a card by the price it shows. txdhEntries(7, {5}) gives
    // isExchange 1 to entry 5 alone.
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= n; ++i)
        list.push_back({{"id", i},
                        {"num", 10 * i},
                        {"items", {{10000 + i, 1}}},
                        {"isExchange", std::find(taken.begin(), taken.end(), i) != taken.end() ? 1 : 0}});
    return list;
}

class ExchangePage : public screentest::ScreenFixture {
protected:
    ExchangePage() {
        for (int i = 1; i <= 40; ++i)
            addItem(10000 + i, "奖励" + std::to_string(i));
        frames(1);
    }

    // The page lists nothing until the first fresh push, so one is sent right after opening. The
    // requests made so far are forgotten last, so that a test sees only what its own taps send.
    void txdhOpen(const nlohmann::json& entries, int points = 120) {
        open(kTxdhKey);
        frames(1);
        txdhFresh(entries, points);
        forgetRequests();
    }
    void txdhFresh(const nlohmann::json& entries, int points) {
        push("PanelTXDH", nlohmann::json{{"cmd", "fresh"}, {"itemData", entries}, {"exchangeScore", points}});
        frames(1);
    }
    std::shared_ptr<host::TableView> txdhTable() { return module<PanelTXDH>(kTxdhKey)->table(); }
    // Card k (1 to 3) of the row at an index counted from the bottom, when that row is shown.
    host::WidgetPtr txdhCard(size_t row, int k) {
        auto t = txdhTable();
        auto cell = t ? t->cellAtIndex(row) : nullptr;
        return cell ? w(cell, "PanelTXDH_k" + std::to_string(k)) : nullptr;
    }
    // What a shown card says: its price, or "" for a hidden card.
    std::string txdhPrice(const host::WidgetPtr& card) {
        // A hidden card and a missing one both give "", so a search by price never stops at
        // either.
        return card && card->isVisible() ? text(card, "Label_jf") : "";
    }
    bool txdhTaken(const host::WidgetPtr& card) {
        // Besides reading the mark, this checks on each call that the button and PanelTXDH_z2 are
        // shown exactly when the mark is not.
        const bool mark = w(card, "PanelTXDH_ylq")->isVisible();
        EXPECT_EQ(w(card, "Button_dh")->isVisible(), !mark);
        EXPECT_EQ(w(card, "PanelTXDH_z2")->isVisible(), !mark);
        return mark;
    }
    // The shown card of an entry, found by its price.
    host::WidgetPtr txdhCardOf(int entry) {
        auto t = txdhTable();
        // Looks only through the cells in use, so a null result can mean that the entry is
        // scrolled out of view and not that it is gone.
        for (const auto& [idx, cell] : t->getCellsInUse())
            for (int k = 1; k <= 3; ++k)
                if (auto card = txdhCard(idx, k); txdhPrice(card) == "积分：" + std::to_string(10 * entry))
                    return card;
        return nullptr;
    }
    std::string txdhPoints() { return text(holder(kTxdhKey), "Label_1"); }
};

TEST(ExchangeLayout, TheLayoutHoldsTheNamedNodes) {
    using screentest::LayoutNode;
    const char* f = "uilayout/PanelTXDH.uif";
    screentest::expectLayoutRows(f, "PanelTXDH",
                                 {
                                     {f, "Label_1", "PanelTXDH", 3, std::nullopt, true},
                                     {f, "Label_2", "PanelTXDH", 3, std::nullopt, true},
                                     {f, "PanelTXDH_bg", "PanelTXDH", 1, std::nullopt, true},
                                     {f, "PanelTXDH_k", "PanelTXDH", 0, std::nullopt, false},
                                     {f, "Label_name", "PanelTXDH_k", 3, "", true},
                                     {f, "icon", "PanelTXDH_k", 1, std::nullopt, true},
                                     {f, "Label_jf", "PanelTXDH_k", 3, "", true},
                                     {f, "Button_dh", "PanelTXDH_k", 2, std::nullopt, true},
                                     {f, "PanelTXDH_z2", "PanelTXDH_k", 1, std::nullopt, true},
                                     {f, "PanelTXDH_ylq", "PanelTXDH_k", 1, std::nullopt, false},
                                 });
}

TEST(ExchangeRows, RowsFromTheBottomShowTheEntriesFromTheTop) {
    // Entries are rounded up to full rows of three: 4 need 2 rows, 7 need 3. Rows count from the
    // bottom but entries from 1 at the top, so of 3 rows, row 2 starts at entry 1 and row 0 at (3
    // - 1 - 0) * 3 + 1 = 7.
    EXPECT_EQ(PanelTXDH::rowCount(0), 0);
    EXPECT_EQ(PanelTXDH::rowCount(1), 1);
    EXPECT_EQ(PanelTXDH::rowCount(3), 1);
    EXPECT_EQ(PanelTXDH::rowCount(4), 2);
    EXPECT_EQ(PanelTXDH::rowCount(7), 3);
    EXPECT_EQ(PanelTXDH::firstEntryOfRow(3, 2), 1);
    EXPECT_EQ(PanelTXDH::firstEntryOfRow(3, 1), 4);
    EXPECT_EQ(PanelTXDH::firstEntryOfRow(3, 0), 7);
    EXPECT_EQ(PanelTXDH::firstEntryOfRow(1, 0), 1);
}

TEST_F(ExchangePage, SevenEntriesFillThreeRowsTheSeventhAloneAtTheBottom) {
    // Opened by hand, since txdhOpen() would already have pushed a list and forgotten the opening
    // request checked here.
    open(kTxdhKey);
    frames(1);
    EXPECT_EQ(scriptsTo(kTxdhPath), (std::vector<nlohmann::json>{{{"actionid", "fresh"}}}));
    EXPECT_EQ(txdhTable()->numberOfCells(), 0u) << "empty until the first list";
    txdhFresh(txdhEntries(7, {5}), 120);
    auto t = txdhTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->numberOfCells(), 3u);
    EXPECT_EQ(t->getViewSize(), (host::Size{960, 640}));
    EXPECT_EQ(t->getPosition(), (host::Vec2{90, 130}));
    EXPECT_EQ(txdhPoints(), "当前积分：120");
    for (const char* name : {"Label_1", "Label_2"}) {
        const host::TextOutline outline = w<host::Text>(holder(kTxdhKey), name)->getOutline();
        EXPECT_TRUE(outline.enabled) << name;
        EXPECT_EQ(outline.size, 2) << name;
    }
    // Indexed as the table counts, bottom row first. Entry 7 stands alone in row 0, so its two
    // neighbours are hidden and txdhPrice() gives "" for them.
    const std::vector<std::vector<std::string>> rows{
        {"积分：70", "", ""}, // bottom row
        {"积分：40", "积分：50", "积分：60"},
        {"积分：10", "积分：20", "积分：30"}, // top row
    };
    for (size_t r = 0; r < rows.size(); ++r)
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(std::to_string(r) + "/" + std::to_string(k));
            auto card = txdhCard(r, k);
            ASSERT_TRUE(card);
            EXPECT_EQ(txdhPrice(card), rows[r][k - 1]);
            // Hidden cards are checked too: they exist and hold their place. Card k stands at x =
            // 163 + 315 * (k - 1), that is at 163, 478 and 793.
            EXPECT_EQ(card->getPosition(), (host::Vec2{163.f + 315.f * (k - 1), 86}));
        }
    EXPECT_GT(t->cellOrigin(2).y, t->cellOrigin(0).y) << "the first entries stand at the top";

    auto fifth = txdhCard(1, 2);
    EXPECT_EQ(text(fifth, "Label_name"), "奖励5");
    EXPECT_TRUE(w(fifth, "icon")->findByName("item_icon"));
    EXPECT_TRUE(txdhTaken(fifth)) << "a taken entry shows the mark and no button";
    EXPECT_FALSE(txdhTaken(txdhCard(1, 1)));
    EXPECT_FALSE(widget(kTxdhKey, "PanelTXDH_k")->isVisible()) << "the template stays out of sight";
}

TEST_F(ExchangePage, AnEmptyListShowsNoRowsButThePoints) {
    txdhOpen(txdhEntries(4), 10);
    ASSERT_EQ(txdhTable()->numberOfCells(), 2u);
    txdhFresh(nlohmann::json::array(), 35);
    EXPECT_EQ(txdhTable()->numberOfCells(), 0u);
    EXPECT_EQ(txdhPoints(), "当前积分：35");
    // itemData is a string here and works like an empty list, while the points in the same push
    // are still taken.
    push("PanelTXDH", R"({"cmd":"fresh","itemData":"x","exchangeScore":36})");
    frames(1);
    EXPECT_EQ(txdhTable()->numberOfCells(), 0u);
    EXPECT_EQ(txdhPoints(), "当前积分：36");
}

TEST_F(ExchangePage, AnExchangeIsAskedAndTheAnswerMarksItsEntry) {
    txdhOpen(txdhEntries(5));
    // This same widget is read again after the answer, so the test holds only if the drawn card is
    // updated in place.
    auto second = txdhCardOf(2);
    ASSERT_TRUE(second);
    tapThrough(w(second, "Button_dh"));
    EXPECT_EQ(scriptsTo(kTxdhPath), (std::vector<nlohmann::json>{{{"actionid", "getReward"}, {"id", 2}}}));
    EXPECT_FALSE(txdhTaken(second)) << "nothing changes before the answer";
    forgetRequests();

    // Refusals and ids that name no entry change nothing.
    for (const char* body :
         {R"({"cmd":"getReward"})", R"({"cmd":"getReward","id":0})", R"({"cmd":"getReward","id":99})",
          R"({"cmd":"getReward","id":-1})", R"({"cmd":"getReward","id":"x"})", R"({"cmd":"getReward","id":[2]})"}) {
        SCOPED_TRACE(body);
        push("PanelTXDH", body);
        frames(1);
        // All five entries are examined, as a misread id could mark another entry than the one it
        // names. Id 99 lies beyond the list, and [2] holds a valid id in the wrong shape.
        for (int e = 1; e <= 5; ++e)
            EXPECT_FALSE(txdhTaken(txdhCardOf(e))) << e;
        EXPECT_EQ(txdhPoints(), "当前积分：120");
    }

    push("PanelTXDH", R"({"cmd":"getReward","id":2})");
    frames(1);
    EXPECT_TRUE(txdhTaken(second));
    EXPECT_FALSE(txdhTaken(txdhCardOf(1)));
    EXPECT_EQ(txdhPoints(), "当前积分：120") << "points change only when the answer carries them";
    // The two fields of the answer work apart: without an id only the points change, without
    // exchangeScore only the mark, and one answer may carry both.
    push("PanelTXDH", R"({"cmd":"getReward","exchangeScore":100})");
    frames(1);
    EXPECT_EQ(txdhPoints(), "当前积分：100");
    push("PanelTXDH", R"({"cmd":"getReward","id":4,"exchangeScore":60})");
    frames(1);
    EXPECT_TRUE(txdhTaken(txdhCardOf(4)));
    EXPECT_EQ(txdhPoints(), "当前积分：60");
    EXPECT_TRUE(scriptsTo(kTxdhPath).empty());

    // A card without an id sends nothing.
    nlohmann::json noId = txdhEntries(1);
    // The price stays in the entry, so the card is still found by it; only the id to send is
    // missing.
    noId[0].erase("id");
    txdhFresh(noId, 5);
    tapThrough(w(txdhCardOf(1), "Button_dh"));
    EXPECT_TRUE(scriptsTo(kTxdhPath).empty());
}

TEST_F(ExchangePage, TheTakenStateSurvivesScrollingOutAndBack) {
    txdhOpen(txdhEntries(30));
    auto t = txdhTable();
    ASSERT_EQ(t->numberOfCells(), 10u);
    auto first = txdhCardOf(1);
    ASSERT_TRUE(first) << "the list opens at its top";
    EXPECT_FALSE(txdhCardOf(30));

    // Entry 30 stands in row 0, the bottom one. The largest offset brings that row into view, and
    // the smallest one, used further down, brings back the top.
    t->setContentOffset(t->maxContainerOffset());
    frames(1);
    ASSERT_TRUE(txdhCardOf(30));
    EXPECT_FALSE(txdhCardOf(1));
    // The card that showed entry 1 is reused for an entry further down; the answer for entry 1
    // must not mark that one.
    push("PanelTXDH", R"({"cmd":"getReward","id":1})");
    frames(1);
    // Entry 1 is out of sight at this point, so a mark on any shown card would have gone to the
    // wrong entry.
    for (const auto& [idx, cell] : t->getCellsInUse())
        for (int k = 1; k <= 3; ++k)
            if (auto card = txdhCard(idx, k); card && card->isVisible()) {
                EXPECT_FALSE(txdhTaken(card)) << txdhPrice(card);
            }

    t->setContentOffset(t->minContainerOffset());
    frames(1);
    // Looked up again instead of reading first, whose widget may by now show another entry. No
    // list was pushed in between, so the mark has to come from what the page kept for entry 1.
    auto back = txdhCardOf(1);
    ASSERT_TRUE(back);
    EXPECT_TRUE(txdhTaken(back));
    EXPECT_FALSE(txdhTaken(txdhCardOf(2)));
}

TEST_F(ExchangePage, MalformedEntriesAndOtherPushesLeaveThePageStanding) {
    // The four elements keep their positions, so they need two rows although two of them are
    // unusable: 5 hides card 1 of the top row, null hides card 3, and the fourth element starts
    // the bottom row.
    txdhOpen(nlohmann::json::parse(R"([5,{"id":2,"num":"x","items":"y"},null,{"id":4,"items":[[]]}])"));
    auto t = txdhTable();
    ASSERT_EQ(t->numberOfCells(), 2u);
    EXPECT_EQ(txdhPrice(txdhCard(1, 1)), "") << "an entry that is no record hides its card";
    EXPECT_EQ(txdhPrice(txdhCard(1, 2)), "积分：x") << "a price is shown as pushed";
    EXPECT_EQ(text(txdhCard(1, 2), "Label_name"), "");
    EXPECT_EQ(txdhPrice(txdhCard(1, 3)), "");
    EXPECT_EQ(txdhPrice(txdhCard(0, 1)), "积分：");
    // No record here has the id 1, the first element being a plain 5; its card has to stay hidden.
    push("PanelTXDH", R"({"cmd":"getReward","id":1})");
    push("PanelTXDH", R"({"cmd":"other","itemData":[]})");
    push("PanelOther", R"({"cmd":"fresh","itemData":[]})");
    push("PanelTXDH", "not json");
    frames(1);
    // An accepted empty list would have left no rows, so two rows show that the other cmd and the
    // other type were passed over.
    EXPECT_EQ(t->numberOfCells(), 2u);
    EXPECT_EQ(txdhPrice(txdhCard(1, 1)), "");
    EXPECT_TRUE(isOpen(kTxdhKey));
}

} // namespace panel_txdh_test

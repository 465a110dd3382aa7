// The mystery store and castle-war pages of the celebration and merged-server halls. The store:
// its own script's requests, the refresh count on the server's clock (one "time_fresh" when it runs
// out, whatever the device clock says), the goods with their currency and each hall's buy button.
// The castle war: the days of the second and fourth merge day in their boxes, the time left, and the
// claim of the celebration hall with the day's position.
#include "EventHallPageFixture.h"
#include "app/zuvek/NetClient.h"
#include "host/Clock.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace event_hall_store_castle_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kStorePath = "gui.PanelMysteryStore.handlePanelData";
// Server time in whole seconds. The refresh times pushed by storeRecord are points on this clock,
// not spans.
constexpr int64_t kStoreServerNow = 1'750'000'000;

const hallpagetest::HallOf& kStoreCelebration = hallpagetest::kCelebrationHall;
const hallpagetest::HallOf& kStoreHeQu = hallpagetest::kHeQuHall;

// Serves both the store and the castle tests. NetClient.serverTime is global, so the fixture
// replaces it with a fixed start and puts the old value back in its destructor, which also runs
// when an ASSERT leaves a test early.
class EventHallPagesFixture : public hallpagetest::HallPages {
protected:
    EventHallPagesFixture() : savedServerTime(NetClient.serverTime) {
        NetClient.serverTime = kStoreServerNow;
        loadItems({10001, 10002, 10003}, "宝物");
    }
    ~EventHallPagesFixture() override { NetClient.serverTime = savedServerTime; }

    // The hall open on one tab (the first tab is chosen at once).
    void openOn(const hallpagetest::HallOf& hall, const char* tab) {
        // The second tab is there to move away to: choosing row 2 and then row 1 makes a fresh
        // choice of the page under test.
        openHall(hall);
        hallPush(hall, {{"cmd", "updateQinDianTabs"},
                        {"actType", 1},
                        {"tabTable", json::array({{{"name", "页"}, {"nameStr", tab}},
                                                  {{"name", "瑞兽"}, {"nameStr", "tabName1"}}})}});
    }
    // Seconds of the server's clock and of the device, together.
    void serverSeconds(int n) {
        // The server clock is moved first, so the tick that falls in the device second already
        // sees the new server time.
        for (int i = 0; i < n; ++i) {
            *NetClient.serverTime += 1;
            seconds(1);
        }
    }
    std::vector<std::string> storeActions() { return actionsOf(scriptsTo(kStorePath)); }

    std::optional<int64_t> savedServerTime;
};

using EventHallStore = EventHallPagesFixture;
using EventHallCastle = EventHallPagesFixture;

// timei is a span, the 7200 seconds that labCount shows as two hours; time is the server second of
// the next refresh. A time of 0 or below means that no refresh is to come.
json storeRecord(double refreshAt, json goods = json::array()) {
    return {{"cmd", "updateupdateSmsd"}, {"timei", 7200}, {"time", refreshAt}, {"iteminfo", std::move(goods)}};
}

TEST_F(EventHallStore, EachChoiceAsksTheStoreScriptAndTheRefreshButtonBuysARefresh) {
    for (const auto& hall : {kStoreCelebration, kStoreHeQu}) {
        SCOPED_TRACE(hall.key);
        forgetRequests();
        openOn(hall, "tabName11");
        EXPECT_EQ(scriptsTo(kStorePath), (std::vector<json>{{{"actionid", "getPanelData"}}}));
        auto p = page(hall, "smsd");
        ASSERT_TRUE(p);
        forgetRequests();
        tapThrough(in(p, "Button_3"));
        frames(1);
        choose(hall, 2);
        choose(hall, 1);
        // Leaving for row 2 asks the store nothing; coming back to row 1 asks for its data again.
        EXPECT_EQ(storeActions(), (std::vector<std::string>{"buy_fresh", "getPanelData"}));
        // The refresh button is bound again at each choice, not once more per choice.
        forgetRequests();
        // p is still the page from before the two choices. Had the second choice added a handler
        // instead of replacing the first, one tap would send buy_fresh twice.
        tapThrough(in(p, "Button_3"));
        frames(1);
        EXPECT_EQ(storeActions(), (std::vector<std::string>{"buy_fresh"}));
        close(hall.key);
        frames(1);
    }
}

// The count is shown one second short of the gap: a refresh 1 second ahead gives 1 - 1 = 0. The
// request is due at the first tick that finds the count used up.
TEST_F(EventHallStore, ARefreshOneSecondAheadShowsZeroAndAsksForTheRefreshOnceAtTheFirstTick) {
    openOn(kStoreCelebration, "tabName11");
    auto p = page(kStoreCelebration, "smsd");
    forgetRequests();
    hallPush(kStoreCelebration, storeRecord(double(kStoreServerNow + 1)));
    EXPECT_EQ(textIn(p, "labDesp2"), "00时00分00S");
    EXPECT_EQ(textIn(p, "labCount"), "02时00分00S");
    serverSeconds(1);
    EXPECT_EQ(storeActions(), (std::vector<std::string>{"time_fresh"}));
    serverSeconds(5);
    EXPECT_EQ(storeActions(), (std::vector<std::string>{"time_fresh"})) << "once, then the server's next record";
}

TEST_F(EventHallStore, TheRefreshCountFollowsTheServerClockNotTheDevice) {
    openOn(kStoreCelebration, "tabName11");
    auto p = page(kStoreCelebration, "smsd");
    // The device an hour ahead of the server: on the device's clock every refresh would be due.
    host::Clock::setWallSeconds(host::Clock::wallSeconds() + 3600);
    forgetRequests();
    hallPush(kStoreCelebration, storeRecord(double(kStoreServerNow + 3661)));
    // 3661 - 1 = 3660 seconds, one hour and one minute; three ticks later 3657 seconds read
    // 01时00分57S.
    EXPECT_EQ(textIn(p, "labDesp2"), "01时01分00S");
    serverSeconds(3);
    EXPECT_EQ(textIn(p, "labDesp2"), "01时00分57S");
    EXPECT_TRUE(storeActions().empty());

    // A server clock that jumps is followed at the next tick.
    *NetClient.serverTime += 3650;
    // After three ticks 3658 seconds were left. The jump takes 3650 and this tick one more,
    // leaving 7, shown as 6: the count is worked out anew from the server time at the tick, not
    // just lowered by one.
    serverSeconds(1);
    EXPECT_EQ(textIn(p, "labDesp2"), "00时00分06S");
    // Six ticks bring the shown 6 to 0, and with that the request goes out.
    serverSeconds(6);
    EXPECT_EQ(storeActions(), (std::vector<std::string>{"time_fresh"}));
}

TEST_F(EventHallStore, ALostServerClockHoldsTheCountAndSendsNothingUntilItReturns) {
    openOn(kStoreCelebration, "tabName11");
    auto p = page(kStoreCelebration, "smsd");
    forgetRequests();
    hallPush(kStoreCelebration, storeRecord(double(kStoreServerNow + 5)));
    const auto clock = NetClient.serverTime;
    const auto shown = textIn(p, "labDesp2");
    NetClient.serverTime.reset();
    // Uses seconds() and not serverSeconds(), which would dereference the empty optional. Ten
    // device seconds exceed the five-second gap, so a count that fell back on the device clock
    // would have run out here.
    seconds(10);
    EXPECT_TRUE(storeActions().empty());
    EXPECT_EQ(textIn(p, "labDesp2"), shown);
    NetClient.serverTime = clock;
    // Back on the old server time plus one, 4 of the 5 seconds are left, so nothing is due yet;
    // five more ticks pass the refresh.
    serverSeconds(1);
    EXPECT_TRUE(storeActions().empty());
    serverSeconds(5);
    EXPECT_EQ(storeActions(), (std::vector<std::string>{"time_fresh"}));
}

TEST_F(EventHallStore, NoRefreshToComeLeavesARunningCountAndTheHallsDiffer) {
    struct Case {
        hallpagetest::HallOf hall;
        std::string shown; // labDesp2 right after a record without a refresh
    };
    for (const Case& c : {Case{kStoreCelebration, "00:00:00"}, Case{kStoreHeQu, "00时00分00秒"}}) {
        SCOPED_TRACE(c.hall.key);
        openOn(c.hall, "tabName11");
        auto p = page(c.hall, "smsd");
        hallPush(c.hall, storeRecord(0));
        EXPECT_EQ(textIn(p, "labDesp2"), c.shown);
        // Read from the live server time, since the first hall's round has already moved it on by
        // a second.
        hallPush(c.hall, storeRecord(double(*NetClient.serverTime + 11)));
        hallPush(c.hall, storeRecord(-5));
        serverSeconds(1);
        // 11 - 1 for the tick - 1 for the display = 9. The record with -5 in between neither
        // stopped nor reset the count.
        EXPECT_EQ(textIn(p, "labDesp2"), "00时00分09S") << "the running count goes on";
        close(c.hall.key);
        frames(1);
    }
}

TEST_F(EventHallStore, GoodsShowTheirItemPriceCurrencyAndEachHallsBuyButton) {
    // The four goods go through the moneys 100 to 103 and the con values 0, 1, 2, 0. Their index
    // starts at 11, so it can't be mistaken for a row number.
    const json goods = json::array({
        {{"index", 11}, {"id", 10001}, {"num", 2}, {"money", 100}, {"moneyNum", 5000}, {"con", 0}},
        {{"index", 12}, {"id", 10002}, {"num", 1}, {"money", 101}, {"moneyNum", 800}, {"con", 1}},
        {{"index", 13}, {"id", 10003}, {"num", 1}, {"money", 102}, {"moneyNum", 66}, {"con", 2}},
        {{"index", 14}, {"id", 10001}, {"num", 1}, {"money", 103}, {"moneyNum", 10}, {"con", 0}},
    });
    // The trailing underscore keeps this name from hiding the fixture's frames(), which the loop
    // below calls.
    const std::vector<std::string> frames_{"coin", "coin_bind", "vcoin", "vcoin_bind"};
    const std::vector<std::string> prices{"5000", "800", "66", "10"};
    // The flags run parallel to goods. enabled and bright are kept apart because a greyed button
    // can still take a tap.
    struct Case {
        hallpagetest::HallOf hall;
        std::vector<bool> enabled, bright, sends;
    };
    const std::vector<Case> cases{
        // Celebration: greyed only for con 1, and every good still asks; the server decides.
        {kStoreCelebration, {true, true, true, true}, {true, false, true, true}, {true, true, true, true}},
        // Merged-server: bought goods are off (and drawn so).
        {kStoreHeQu, {true, false, false, true}, {true, false, false, true}, {true, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hall.key);
        openOn(c.hall, "tabName11");
        hallPush(c.hall, storeRecord(0, goods));
        auto list = in<UITableView>(page(c.hall, "smsd"), "cityList");
        ASSERT_TRUE(list);
        for (int64_t row = 1; row <= 4; ++row) {
            SCOPED_TRACE(row);
            auto cell = list->getModelByIndex(row);
            ASSERT_TRUE(cell);
            const size_t i = size_t(row - 1);
            EXPECT_EQ(textIn(cell, "itemName"), "宝物" + std::to_string(goods[i]["id"].get<int>()));
            EXPECT_EQ(textIn(cell, "txt_moneynum"), prices[i]);
            auto money = in<host::ImageView>(cell, "imgMoney");
            ASSERT_TRUE(money);
            EXPECT_EQ(money->getTextureName(), frames_[i]);
            auto slot = UIItem::slotState(in(cell, "icon1")->getChildByName(UIItem::kSlotName));
            ASSERT_TRUE(slot);
            EXPECT_EQ(slot->typeId, goods[i]["id"].get<int>());
            auto buy = in<host::Button>(cell, "btnLing");
            ASSERT_TRUE(buy);
            EXPECT_EQ(buy->isEnabled(), c.enabled[i]);
            EXPECT_EQ(buy->isBright(), c.bright[i]);
            forgetRequests();
            // Buttons that are off are tapped as well: the good with con 1 still sends in the
            // celebration hall and must send nothing in the merged-server hall.
            tapThrough(buy);
            frames(1);
            const auto sent = scriptsTo(kStorePath);
            if (c.sends[i]) {
                // The param is the good's own index, so row 3 sends 13.
                EXPECT_EQ(sent, (std::vector<json>{{{"actionid", "buy_mystery"}, {"param", 11 + int(i)}}}));
            } else {
                EXPECT_TRUE(sent.empty());
            }
        }
        close(c.hall.key);
        frames(1);
    }
}

TEST_F(EventHallStore, AnyOtherMoneyShowsBoundIngots) {
    openOn(kStoreCelebration, "tabName11");
    // Three ways to miss the known moneys: a text, no money field, and 104, one past the last
    // known value.
    const json goods = json::array({{{"index", 1}, {"id", 10001}, {"num", 1}, {"money", "金"}},
                                    {{"index", 2}, {"id", 10001}, {"num", 1}},
                                    {{"index", 3}, {"id", 10001}, {"num", 1}, {"money", 104}}});
    hallPush(kStoreCelebration, storeRecord(0, goods));
    auto list = in<UITableView>(page(kStoreCelebration, "smsd"), "cityList");
    ASSERT_TRUE(list);
    for (int64_t row = 1; row <= 3; ++row) {
        auto money = in<host::ImageView>(list->getModelByIndex(row), "imgMoney");
        ASSERT_TRUE(money) << row;
        EXPECT_EQ(money->getTextureName(), "vcoin_bind") << row;
    }
}

// ling is 0 for a reward still to be claimed and 1 for one already claimed.
json castleDay(int mergeDay, json awards, int ling) {
    return {{"mergeDay", mergeDay}, {"awards", std::move(awards)}, {"ling", ling}};
}

TEST_F(EventHallCastle, EachChoiceAsksForTheDaysOnTheHallsChannel) {
    for (const auto& hall : {kStoreCelebration, kStoreHeQu}) {
        SCOPED_TRACE(hall.key);
        forgetRequests();
        openOn(hall, "tabName10");
        choose(hall, 2);
        choose(hall, 1);
        std::vector<json> asks;
        for (const auto& j : scriptsTo(hall.path))
            if (j.value("actionid", "") == "updateCyzbData")
                asks.push_back(j);
        // The count constructor gives two equal requests: one from opening on the tab, one from
        // returning to it. The move to row 2 adds none.
        EXPECT_EQ(asks, (std::vector<json>(2, {{"actionid", "updateCyzbData"}, {"params", json::object()}})));
        close(hall.key);
        frames(1);
    }
}

TEST_F(EventHallCastle, TheSecondAndFourthDaysFillTheirBoxesEvenWhenTheEventHasEnded) {
    openOn(kStoreCelebration, "tabName10");
    auto p = page(kStoreCelebration, "cyzb");
    ASSERT_TRUE(p);
    // Cleared right before the push, so that the count of castle war lines below belongs to it
    // alone.
    logs.clear();
    hallPush(kStoreCelebration,
             {{"cmd", "updateWangChengData"},
              {"time", 0},
              {"dataTable",
               json::array({castleDay(2, json::array({{{"id", 10001}, {"num", 5}}, {{"id", 10002}, {"num", 1}}}), 0),
                            castleDay(3, json::array({{{"id", 10003}, {"num", 1}}}), 0),
                            castleDay(4, json::array({{{"id", 10003}, {"num", 2}}}), 1)})}});
    EXPECT_EQ(textIn(p, "labCount"), "活动已结束");
    auto box2 = in(p, "reward2");
    auto box4 = in(p, "reward4");
    EXPECT_EQ(textIn(box2, "itemName"), "合区第2天");
    EXPECT_EQ(textIn(box4, "itemName"), "合区第4天");
    // Tells three outcomes apart: nullopt for a cell that is missing or hidden, -1 for a visible
    // cell without a slot, and otherwise the item's id, or 0 if the slot has none.
    auto shows = [&](const host::WidgetPtr& box, const char* name) -> std::optional<int32_t> {
        auto cell = in(box, name);
        if (!cell || !cell->isVisible())
            return std::nullopt;
        auto st = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
        return st ? st->typeId.value_or(0) : -1;
    };
    EXPECT_EQ(shows(box2, "icon1"), 10001);
    EXPECT_EQ(shows(box2, "icon2"), 10002);
    EXPECT_EQ(shows(box4, "icon1"), 10003);
    EXPECT_EQ(shows(box4, "icon2"), std::nullopt);
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("castle war") != std::string::npos; }),
              1)
        << "the third day is not shown";
    // The celebration hall: claimable day 2, claimed day 4.
    EXPECT_TRUE(in(box2, "btnLing")->isVisible());
    EXPECT_FALSE(in(box2, "imgYLQ")->isVisible());
    EXPECT_FALSE(in(box4, "btnLing")->isVisible());
    EXPECT_TRUE(in(box4, "imgYLQ")->isVisible());
}

TEST_F(EventHallCastle, ADaysClaimSendsItsPositionInTheList) {
    openOn(kStoreCelebration, "tabName10");
    auto p = page(kStoreCelebration, "cyzb");
    hallPush(kStoreCelebration,
             {{"cmd", "updateWangChengData"},
              {"time", 600},
              {"dataTable",
               json::array({castleDay(1, json::array(), 0), castleDay(4, json::array({{{"id", 10001}, {"num", 1}}}), 0),
                            castleDay(2, json::array({{{"id", 10002}, {"num", 1}}}), 0)})}});
    // Day 4 stands second in the list and day 2 third. The sent index is that position counted
    // from 1, neither the day nor the box; the leading day 1 has no box yet still takes position
    // 1.
    for (const auto& [box, position] : {std::pair{"reward4", 2}, std::pair{"reward2", 3}}) {
        SCOPED_TRACE(box);
        forgetRequests();
        tapThrough(in(in(p, box), "btnLing"));
        frames(1);
        EXPECT_EQ(scriptsTo(kStoreCelebration.path),
                  (std::vector<json>{{{"actionid", "reqCyzbAwards"}, {"params", {{"index", position}}}}}));
    }
    // A later list without day 4 takes its box's claim away.
    hallPush(
        kStoreCelebration,
        {{"cmd", "updateWangChengData"}, {"time", 600}, {"dataTable", json::array({castleDay(2, json::array(), 1)})}});
    // Day 4 is missing from the new list, so its box must drop what the push before had drawn,
    // rewards and claim alike.
    EXPECT_FALSE(in(in(p, "reward4"), "btnLing")->isVisible());
    EXPECT_FALSE(in(in(p, "reward4"), "icon1")->isVisible());
    EXPECT_TRUE(in(in(p, "reward2"), "imgYLQ")->isVisible());
}

TEST_F(EventHallCastle, TheMergedHallShowsNoClaim) {
    openOn(kStoreHeQu, "tabName10");
    auto p = page(kStoreHeQu, "cyzb");
    ASSERT_TRUE(p);
    hallPush(kStoreHeQu, {{"cmd", "updateWangChengData"},
                          {"time", 90},
                          {"dataTable", json::array({castleDay(2, json::array({{{"id", 10001}, {"num", 1}}}), 0),
                                                     castleDay(4, json::array({{{"id", 10002}, {"num", 1}}}), 1)})}});
    // Day 2 is unclaimed and day 4 claimed, yet neither the button nor the claimed mark may show
    // in this hall; the rewards still do.
    for (const char* box : {"reward2", "reward4"}) {
        SCOPED_TRACE(box);
        EXPECT_FALSE(in(in(p, box), "btnLing")->isVisible());
        EXPECT_FALSE(in(in(p, box), "imgYLQ")->isVisible());
        EXPECT_TRUE(in(in(p, box), "icon1")->isVisible());
    }
    EXPECT_EQ(textIn(in(p, "reward4"), "itemName"), "合区第4天");
    EXPECT_EQ(textIn(p, "labCount"), "00时01分30S");
}

} // namespace event_hall_store_castle_test

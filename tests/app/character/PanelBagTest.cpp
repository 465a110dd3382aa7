// The bag: what its opening sends and shows, the pages and their tabs, the tidy cool-down, the
// refill after a finished sort, the recycle marks, the money rows, the buttons that move it beside
// the depot or the recycle screen, and the guide's reports.
#include "app/panels/character/PanelBag.h"

#include "ItemGridFixture.h"
#include "app/GlobalDef.h"
#include "app/UserConfig.h"
#include "app/tips/TipsWelcome.h"
#include "app/ui/UIItem.h"
#include "host/Button.h"
#include "host/Display.h"
#include "host/Text.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace panel_bag_test {

using nlohmann::json;
using utiltest::tapThrough;

// The herb's number also stands inside the stored choice key "80101rec" that the mark tests tick,
// so the constant and that key must change together.
constexpr int kBagHerb = 80101, kBagSword = 70001;

// Drives the bag from both ends: own() fills the client's records, pushes and parsed messages play
// the server, and the helpers below read back what the panel sent and drew. own() raises no item
// change by itself, so a test decides when the panel may notice a new item.
class BagScreen : public screentest::ItemGridFixture {
protected:
    static constexpr const char* kKey = PanelBag::kKey;

    BagScreen() : ItemGridFixture(kKey) { UserConfig::loadConfig(); }
    ~BagScreen() override {
        // The recycle flag and the item definitions are the game's globals: other tests start clean.
        game::isbagdagou = false;
        ItemConfig.reset();
        // Loading the settings set the switches they name (the stick among them).
        GlobalDef::load();
    }

    // Registers a definition with a name and the two sell fields, which are what the mark rule
    // looks up for an item.
    static void define(int typeId, int sellType, int sellLevel) {
        ItemCfg c;
        c.Id = typeId;
        c.Name = "item" + std::to_string(typeId);
        c.SellType = sellType;
        c.SellLevel = sellLevel;
        ItemConfig.LoadConfig(c);
    }
    std::string tabPicture(int i) {
        auto b = widget<host::Button>(kKey, "listtab" + std::to_string(i));
        return b ? b->getNormalTexture() : "<none>";
    }
    // The bag's own requests by action, and the guide's steps.
    std::vector<std::string> actions() { return actionsTo(PanelBag::kPath); }
    std::vector<int64_t> guideSteps() {
        std::vector<int64_t> out;
        // A body without an index is listed as -1 and not skipped, so a malformed report still
        // shows up in the comparison. The int64_t default also fixes the type that value()
        // returns.
        for (const auto& body : scriptsTo(TipsWelcome::kGuidePath))
            out.push_back(body.value("index", int64_t(-1)));
        return out;
    }
    // The sort requests since the fixture began, by their flag.
    std::vector<int32_t> sorts() {
        std::vector<int32_t> out;
        for (auto& m : sentWith(NetProtocol::cReqSortItem))
            out.push_back(m.readInt());
        return out;
    }
    // Goes through the message parser, unlike a test that sets the character's fields, so an open
    // panel learns of the change as it would from the server.
    void money(int64_t gold, int64_t goldBind, int64_t vcoin, int64_t vcoinBind) {
        core::ByteArray m = nettest::moneyChange(gold, goldBind, vcoin, vcoinBind);
        NetClient.ParseMsg(m);
    }
    // Flag 0 ends a bag sort and flag 1 a depot sort.
    void sortFinished(int32_t flag) {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyItemPanelFresh);
        m.writeInt(flag);
        NetClient.ParseMsg(m);
    }
    // One call delivers one list. The panel numbers lists by arrival, so the first call serves
    // sell type 1 and the second sell type 2.
    void bands(const json& list) { push(PanelBag::kModule, json{{"cmd", "sendreqData"}, {"data", list}}); }
    void marksPush(const char* cmd) { push(PanelBag::kModule, json{{"cmd", cmd}}); }
    // Asks for the scale as well as visibility, so a false result does not prove that the mark is
    // hidden. Tests that need a hidden mark ask shown() instead.
    bool marked(int i) {
        auto mark = widget(kKey, "dagou" + std::to_string(i));
        return mark && mark->isVisible() && mark->getScale() == PanelBag::kMarkScale;
    }
};

TEST_F(BagScreen, OpeningSendsItsRequestsInOrderAndShowsTheFirstPage) {
    // Owned before opening, so the first fill has to draw it.
    own(0, kBagHerb, 5);
    open(kKey);
    ASSERT_TRUE(isOpen(kKey));
    // Beside the manager's own guide check on opening.
    std::vector<std::pair<std::string, json>> all;
    // All paths are kept in one list, because actions() and guideSteps() each see a single path
    // and would lose the order between the two.
    for (auto& s : scripts())
        if (s.first != LayerPanel::kGuidePath)
            all.push_back(s);
    // Stops here on a wrong count, since the indexes below would run past the end.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (std::pair<std::string, json>{PanelBag::kPath, {{"actionid", "upDataDaGou"}}}));
    EXPECT_EQ(all[1], (std::pair<std::string, json>{TipsWelcome::kGuidePath, {{"actionid", "check"}, {"index", 9}}}));
    EXPECT_EQ(all[2], (std::pair<std::string, json>{PanelBag::kPath, {{"actionid", "sendreqData"}}}));
    EXPECT_EQ(all[3], (std::pair<std::string, json>{TipsWelcome::kGuidePath, {{"actionid", "check"}, {"index", 22}}}));

    // Cells count from 1 and bag positions from 0: cell 1 holds position 0 and cell 40 holds
    // position 39.
    for (int i = 1; i <= 40; ++i) {
        EXPECT_EQ(cellPos(i), i - 1);
        EXPECT_FALSE(shown(kKey, "dagou" + std::to_string(i))) << "marks wait for the first mark push";
        auto st = UIItem::slotState(cell(i)->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st);
        EXPECT_EQ(st->iconType, Const::ICONTYPE::BAG);
        EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::BAG);
        EXPECT_TRUE(st->compare);
    }
    EXPECT_EQ(cellType(1), kBagHerb);
    EXPECT_EQ(tabPicture(1), ItemPageGrid::kTabSelected);
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(tabPicture(i), ItemPageGrid::kTabNormal);
    EXPECT_EQ(text(holder(kKey), "bag_zl"), "刷新背包");
    EXPECT_EQ(text(holder(kKey), "bag_ck"), "在线仓库");
    EXPECT_EQ(text(holder(kKey), "bag_hs"), "在线回收");
    EXPECT_TRUE(shown(kKey, "bag_goldbg1"));
    EXPECT_FALSE(shown(kKey, "bag_goldbg2"));
    EXPECT_TRUE(seen(kKey, "goldnumzhuanshi"));
    EXPECT_TRUE(seen(kKey, "goldnumlingshi"));
    auto tidy = widget<host::Button>(kKey, "button1");
    EXPECT_TRUE(tidy->isTouchEnabled());
    // The title carries the cool-down count, so an empty one means that no count is running.
    EXPECT_EQ(tidy->getTitleText(), "");
}

TEST_F(BagScreen, EachPageShowsItsFortyPositionsPastTheBaseCapacityToo) {
    // Position 125 lies on page 4, which starts at 120, so it lands in cell 125 - 120 + 1 = 6.
    // Position 199 is the last of page 5 and lands in cell 199 - 160 + 1 = 40.
    own(125, kBagHerb, 2);
    own(199, kBagSword);
    open(kKey);
    // The first position is (tab - 1) * 40. Page 1 comes last because the bag opens on it and a
    // tap on the current tab does nothing; in this order each tap really changes the page.
    const struct {
        int tab, first, last;
    } cases[] = {{2, 40, 79}, {4, 120, 159}, {5, 160, 199}, {3, 80, 119}, {1, 0, 39}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        tab(c.tab);
        EXPECT_EQ(cellPos(1), c.first);
        EXPECT_EQ(cellPos(40), c.last);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(tabPicture(i), i == c.tab ? ItemPageGrid::kTabSelected : ItemPageGrid::kTabNormal) << i;
        // Both cells are checked on all five pages, so an item left over from the page before
        // would be caught as well as a missing one.
        EXPECT_EQ(cellType(6), c.tab == 4 ? std::optional<int32_t>(kBagHerb) : std::nullopt);
        EXPECT_EQ(cellType(40), c.tab == 5 ? std::optional<int32_t>(kBagSword) : std::nullopt);
    }
}

TEST_F(BagScreen, TheCurrentTabAgainRedrawsNothing) {
    open(kKey);
    tab(2);
    own(45, kBagHerb); // put there without an item change: only a refill draws it
    tab(2);
    // Position 45 belongs to cell 6 of page 2. The cell still being empty is the proof that the
    // second tap did not refill; a refill would have drawn the herb.
    EXPECT_EQ(cellType(6), std::nullopt);
    EXPECT_EQ(tabPicture(2), ItemPageGrid::kTabSelected);
    tab(3);
    tab(2);
    EXPECT_EQ(cellType(6), kBagHerb) << "another page and back refills";
}

TEST_F(BagScreen, TidyingCoolsDownForTheIntervalAndAReopenedBagIsReadyAtOnce) {
    open(kKey);
    auto button = widget<host::Button>(kKey, "button1");
    tapThrough(button);
    EXPECT_EQ(sorts(), std::vector<int32_t>{0});
    // The flag records which sort the client is waiting for, here the bag's own.
    EXPECT_EQ(NetClient.mSortFlag, 0);
    EXPECT_FALSE(shown(kKey, "bag_zl"));
    seconds(0.5); // each count is looked at halfway through its second
    // The first look, at half a second, sees the full interval, and each further second sees one
    // less. After the last pass the interval and half a second have gone by, so the button must be
    // ready.
    for (int left = Const::BagTidyIntrval; left >= 1; --left) {
        SCOPED_TRACE(left);
        EXPECT_EQ(button->getTitleText(), std::to_string(left));
        EXPECT_FALSE(button->isTouchEnabled());
        EXPECT_FALSE(button->isBright());
        // A tap during the count must neither send nor restart anything. The request list after
        // the loop and the falling numbers would show it.
        tapThrough(button);
        seconds(1);
    }
    EXPECT_EQ(sorts(), std::vector<int32_t>{0}) << "no tidy during the cool-down";
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_TRUE(button->isBright());
    EXPECT_EQ(button->getTitleText(), "");
    EXPECT_TRUE(shown(kKey, "bag_zl"));

    // A second request proves that the button works again and does not merely look enabled.
    tapThrough(button);
    EXPECT_EQ(sorts(), (std::vector<int32_t>{0, 0}));
    // The bag is closed with this second count begun two seconds ago, so a count that outlived the
    // panel would show on the reopened button.
    seconds(2);
    close(kKey);
    open(kKey);
    auto again = widget<host::Button>(kKey, "button1");
    EXPECT_TRUE(again->isTouchEnabled());
    EXPECT_EQ(again->getTitleText(), "");
    EXPECT_TRUE(shown(kKey, "bag_zl"));
}

TEST_F(BagScreen, OnlyAFinishedBagSortRefillsThePage) {
    own(3, kBagHerb);
    open(kKey);
    ASSERT_EQ(cellType(4), kBagHerb);
    // Puts the client in the state that a tap on tidy leaves, without sending the request.
    NetClient.mSortFlag = 0;
    // Position 3 is cell 4. The record now holds the sword while the cell still draws the herb, so
    // the cell tells whether a refill has happened.
    own(3, kBagSword);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", 3}}));
    EXPECT_EQ(cellType(4), kBagHerb) << "the slots wait for the sort";
    // The depot's flag has to come first: once the bag's own sort has refilled the page, a wrong
    // refill could no longer be seen.
    sortFinished(1);
    EXPECT_EQ(cellType(4), kBagHerb) << "a depot sort";
    sortFinished(0);
    EXPECT_EQ(cellType(4), kBagSword);
}

// A mark needs the recycle flag, an item definition and two ticked keys. The sell type picks the
// list by arrival, and the first band in it that holds the sell level gives the second number:
// type 1 with level 15 misses 1-10, fits 5-20 and asks for RECYCCLE_1_2. The other key is the type
// id with "rec" behind it. Broken bands and broken lists are passed over but still counted, so a
// good band after three bad ones is number 4.
TEST_F(BagScreen, TheMarkRuleOverTheBandsReceivedAndTheStoredChoices) {
    // The bands overlap from 5 to 10. Level 7 fits both, and the first one decides, so ticking
    // only RECYCCLE_1_2 gives no mark.
    const json lowHigh = json::array({{{"levellist", {1, 10}}, {"recinfo", "1-10"}}, {{"levellist", {5, 20}}}});
    const struct {
        const char* what;
        bool recycleOpen;
        std::vector<json> lists; // one sendreqData push each
        std::vector<std::string> ticked;
        int sellType, sellLevel;
        bool defined, marked;
    } cases[] = {
        {"band and type ticked", true, {lowHigh}, {"RECYCCLE_1_1", "80101rec"}, 1, 3, true, true},
        {"recycle screen closed", false, {lowHigh}, {"RECYCCLE_1_1", "80101rec"}, 1, 3, true, false},
        {"band not ticked", true, {lowHigh}, {"80101rec"}, 1, 3, true, false},
        {"type not ticked", true, {lowHigh}, {"RECYCCLE_1_1"}, 1, 3, true, false},
        {"the first band decides", true, {lowHigh}, {"RECYCCLE_1_2", "80101rec"}, 1, 7, true, false},
        {"a later band when the first misses", true, {lowHigh}, {"RECYCCLE_1_2", "80101rec"}, 1, 15, true, true},
        {"no band holds the level", true, {lowHigh}, {"RECYCCLE_1_1", "RECYCCLE_1_2", "80101rec"}, 1, 30, true, false},
        {"fewer lists than the sell type", true, {lowHigh}, {"RECYCCLE_2_1", "80101rec"}, 2, 3, true, false},
        {"the second list is sell type 2", true, {lowHigh, lowHigh}, {"RECYCCLE_2_1", "80101rec"}, 2, 3, true, true},
        {"no definition", true, {lowHigh}, {"RECYCCLE_1_1", "80101rec"}, 1, 3, false, false},
        {"bands without two numbers are passed over",
         true,
         {json::array({{{"levellist", {5}}}, {{"levellist", "1-10"}}, {{"recinfo", "x"}}, {{"levellist", {1, 10}}}})},
         {"RECYCCLE_1_4", "80101rec"},
         1,
         3,
         true,
         true},
        {"a broken list keeps the place of its sell type",
         true,
         {json("none"), lowHigh},
         {"RECYCCLE_2_1", "80101rec"},
         2,
         3,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Definitions outlast a case, so without the reset the case without a definition would
        // find the one from the case before.
        ItemConfig.reset();
        if (c.defined)
            define(kBagHerb, c.sellType, c.sellLevel);
        own(0, kBagHerb);
        // Stored choices outlast a case too. A key newly used in the table must be added here, or
        // its tick leaks into the cases that follow.
        for (const char* key : {"RECYCCLE_1_1", "RECYCCLE_1_2", "RECYCCLE_1_4", "RECYCCLE_2_1", "80101rec"})
            UserConfig::setConf(key, nullptr);
        for (const auto& key : c.ticked)
            UserConfig::setConf(key, true);
        game::isbagdagou = c.recycleOpen;
        open(kKey);
        // The lists go in before the mark push, since their arrival alone draws no mark.
        for (const auto& l : c.lists)
            bands(l);
        marksPush("upDataDaGou");
        EXPECT_EQ(marked(1), c.marked);
        EXPECT_FALSE(shown(kKey, "dagou2")) << "an empty cell";
        // The received lists must not carry over to the next opening. Otherwise the case with
        // fewer lists than the sell type would find a second list from an earlier case and show a
        // mark.
        close(kKey);
    }
}

TEST_F(BagScreen, MarksAreDrawnByTheirPushAndAfterAPageChangeAndAllHiddenOnClosing) {
    define(kBagHerb, 1, 3);
    own(0, kBagHerb);
    // Position 41 is cell 2 of page 2, so the same mark widget serves position 1 on the first page
    // and position 41 on the second.
    own(41, kBagHerb);
    UserConfig::setConf("RECYCCLE_1_1", true);
    UserConfig::setConf("80101rec", true);
    game::isbagdagou = true;
    open(kKey);
    bands(json::array({{{"levellist", {1, 10}}}}));
    EXPECT_FALSE(shown(kKey, "dagou1")) << "not before the mark push";
    marksPush("upDataDaGou");
    EXPECT_TRUE(marked(1));
    // Added after the mark push, so cell 2 of the first page now holds an item that qualifies but
    // has not been judged yet.
    own(1, kBagHerb);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", 1}}));
    EXPECT_FALSE(shown(kKey, "dagou2")) << "item changes do not redraw the marks";

    tab(2);
    EXPECT_FALSE(shown(kKey, "dagou1"));
    EXPECT_TRUE(marked(2)) << "position 41";
    // Coming back judges the whole page anew, which is why position 1 gets the mark that the item
    // change did not give it.
    tab(1);
    EXPECT_TRUE(marked(1));
    EXPECT_TRUE(marked(2));

    // This push hides the marks even though the recycle flag is still set.
    marksPush("CloseDaGou");
    for (int i = 1; i <= 40; ++i)
        EXPECT_FALSE(shown(kKey, "dagou" + std::to_string(i))) << i;
    marksPush("upDataDaGou");
    EXPECT_TRUE(marked(1));
    // The flag is read again at the next mark push; the test changes it without any event.
    game::isbagdagou = false;
    marksPush("upDataDaGou");
    EXPECT_FALSE(shown(kKey, "dagou1")) << "the recycle screen has closed";
    game::isbagdagou = true;
    // Restores the mark first, so the unknown command after it has something it could wrongly
    // hide.
    marksPush("upDataDaGou");
    marksPush("startOpenGeZi");
    EXPECT_TRUE(marked(1)) << "a push that changes nothing";
}

TEST_F(BagScreen, PushesThatDoNotDecodeOrPastTheCapChangeNothing) {
    open(kKey);
    auto* bag = module<PanelBag>(kKey);
    ASSERT_TRUE(bag);
    // In turn a cut-off object, a bare word, an empty body, and valid JSON that is not an object.
    for (const char* body : {"{\"cmd\":\"sendreqData\",\"data\":[", "sendreqData", "", "[1,2]"})
        push(PanelBag::kModule, body);
    EXPECT_TRUE(bag->bands().empty());
    push(PanelBag::kModule, R"({"cmd":"sendreqData"})");
    EXPECT_EQ(bag->bands(), json::array({json::array()})) << "a list without data keeps its place";
    // Starts at 1 because the empty list above already takes a place. Ten more lists than the cap
    // are offered in all, and the surplus is dropped without closing the panel.
    for (size_t i = 1; i < Const::CAP::recycleGroups + 10; ++i)
        bands(json::array({{{"levellist", {1, 10}}}}));
    EXPECT_EQ(bag->bands().size(), Const::CAP::recycleGroups);
    EXPECT_TRUE(isOpen(kKey));
}

TEST_F(BagScreen, MoneyRowsSumBothKindsInWholeDigitsAndEachChangeAsksForTheMarks) {
    // The largest value plus 1 would overflow; the row has to stay at the maximum and not wrap to
    // a negative number.
    const int64_t top = std::numeric_limits<int64_t>::max();
    const struct {
        // An amount the client does not have counts as 0 in the sum. Negative amounts are added as
        // they are: -5 and -6 show -11.
        std::optional<int64_t> gold, goldBind, vcoin, vcoinBind;
        const char *goldShown, *vcoinShown;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "0", "0"},
        {1234567, std::nullopt, 5, std::nullopt, "1234567", "5"},
        {1000000, 234567, 100000000, 1, "1234567", "100000001"},
        {top, 1, -5, -6, "9223372036854775807", "-11"},
    };
    for (const auto& c : cases) {
        NetCharacter& ch = NetClient.mCharacter;
        // Set directly before opening, so the rows are checked against what the panel reads as it
        // opens, with no change message involved.
        ch.mGameMoney = c.gold;
        ch.mGameMoneyBind = c.goldBind;
        ch.mVCoin = c.vcoin;
        ch.mVCoinBind = c.vcoinBind;
        open(kKey);
        EXPECT_EQ(text(holder(kKey), "goldnumzhuanshi"), c.goldShown);
        EXPECT_EQ(text(holder(kKey), "goldnumlingshi"), c.vcoinShown);
        close(kKey);
    }
    open(kKey);
    // Opening asks for the marks itself, so that request is dropped before counting the ones the
    // two money changes cause.
    forgetRequests();
    money(1234567, 0, 20, 30);
    EXPECT_EQ(text(holder(kKey), "goldnumzhuanshi"), "1234567");
    EXPECT_EQ(text(holder(kKey), "goldnumlingshi"), "50");
    money(1, 2, 3, 4);
    EXPECT_EQ(text(holder(kKey), "goldnumzhuanshi"), "3");
    EXPECT_EQ(actions(), (std::vector<std::string>{"upDataDaGou", "upDataDaGou"}));
}

TEST_F(BagScreen, TheDepotAndRecycleButtonsMoveTheBagBesideTheirScreens) {
    open(kKey);
    const host::Size screen = host::Display::getInstance().getVisibleSize();
    EXPECT_EQ(holder(kKey)->getPosition(), host::Vec2(screen.width / 2, screen.height / 2));
    forgetRequests();
    tapThrough(widget(kKey, "button3"));
    // The guide's step and the request travel on different paths, so their order is checked
    // through the last entry of the common list.
    EXPECT_EQ(guideSteps(), std::vector<int64_t>{23});
    EXPECT_EQ(scripts().back(), (std::pair<std::string, json>{PanelBag::kPath, {{"actionid", "flyHuiShou"}}}))
        << "after the guide's report";
    EXPECT_EQ(holder(kKey)->getPosition(), PanelBag::kBesideRecycle);

    tapThrough(widget(kKey, "button2"));
    EXPECT_TRUE(isOpen(PanelBag::kDepotKey));
    EXPECT_EQ(holder(kKey)->getPosition(), PanelBag::kBesideDepot);
    // Moves the bag away first. It already stands beside the depot, so without this the second
    // tap's move could not be seen.
    holder(kKey)->setPosition(PanelBag::kBesideRecycle);
    tapThrough(widget(kKey, "button2"));
    EXPECT_FALSE(isOpen(PanelBag::kDepotKey)) << "the key toggles";
    EXPECT_EQ(holder(kKey)->getPosition(), PanelBag::kBesideDepot);

    // The moved position lasts only as long as the opening; a reopened bag stands in the middle
    // again.
    close(kKey);
    open(kKey);
    EXPECT_EQ(holder(kKey)->getPosition(), host::Vec2(screen.width / 2, screen.height / 2));
}

TEST_F(BagScreen, TheCloseButtonClosesAndReportsItsGuideStep) {
    open(kKey);
    // Drops steps 9 and 22 that opening reports, leaving the closing step alone in the list.
    forgetRequests();
    tapThrough(widget(kKey, "panel_close"));
    EXPECT_FALSE(isOpen(kKey));
    EXPECT_EQ(guideSteps(), std::vector<int64_t>{12});
}

} // namespace panel_bag_test

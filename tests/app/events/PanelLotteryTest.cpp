// The treasure hunt through the real panel manager: the opening request and frame, the two mode
// ticks and their refusals, the draw requests on the two channels, the take-all walk against the
// bag's free positions, the depot page (its cells, sort, recycle and title), the personal record
// in the real settings store (capped, saved, read back in a new run), the world record, the cost
// labels, the boxes and their held description, and the showcase effects.
#include "app/panels/events/PanelLottery.h"

#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/layers/LayerAlert.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/NetGhost.h"
#include "core/PixesGhost.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_lottery_test {

using nlohmann::json;
using utiltest::tapThrough;

// Opening, closing and every widget lookup use this key, while server pushes are addressed by
// kLotteryType; the two are not interchangeable.
constexpr const char* kLotteryKey = "extend_lottory";
// Besides the draws of the first mode, the opening's showcase request and the box award request go
// to this path. Only draws of the second mode use kLotteryPath2.
constexpr const char* kLotteryPath = "gui.PanelLottery.handlePanelData";
constexpr const char* kLotteryPath2 = "gui.PanelLottery2.handlePanelData";
constexpr const char* kLotteryRecyclePath = "gui.PanelUpgrade.onPanelData";
constexpr const char* kLotteryType = "PanelLottery";
// UserConfig files the personal record under two keys, the cleaned role name and this store name,
// so both are needed to read it back.
constexpr const char* kLotteryStore = "LotteryList";
constexpr const char* kLotteryName = "寻宝者";
// The trailing spaces belong to the text: alerts are compared as whole strings, so trimming them
// here would fail the comparison.
constexpr const char* kLotteryNoMode = "<font color='#01ebff'>请选择勾选灵符或荣耀寻宝！             </font>";
constexpr const char* kLotteryBoth = "<font color='#01ebff'>不可同时勾选灵符和荣耀寻宝！             </font>";

// Tests drive the panel from outside by taps, touches and server pushes, then read back widgets,
// recorded requests and recorded events. NetClient is shared by all tests, so the fixture clears
// its items at both ends. Role, items and stored settings are put in place before openLottery,
// because the panel takes them up while it opens.
class LotteryScreen : public screentest::ScreenFixture {
protected:
    LotteryScreen() {
        NetClient.mItems.clear();
        lotteryRole(kLotteryName);
    }
    // NetClient outlives the fixture, so items left here would show up in the bag or depot of
    // whatever test runs next.
    ~LotteryScreen() override { NetClient.mItems.clear(); }

    // Replaces the whole player object. The name matters because the panel derives its store key
    // from it, so a test that wants another name calls this before opening.
    void lotteryRole(const std::string& name) {
        auto ghost = std::make_shared<core::NetGhost>(7, 0);
        ghost->setNetValue(Const::net_name, name);
        role = std::make_shared<core::PixesGhost>(ghost);
    }
    // ASSERT_TRUE returns from this helper only, not from the calling test. Once it has passed,
    // callers use screen() without checking it again.
    void openLottery() {
        open(kLotteryKey);
        frames(2);
        ASSERT_TRUE(screen());
    }
    // Closing first makes the next opening build a new panel, which reads the stored record again.
    // The frame in between lets the close finish before the same key is opened.
    void reopenLottery() {
        close(kLotteryKey);
        frames(1);
        openLottery();
    }
    PanelLottery* screen() { return module<PanelLottery>(kLotteryKey); }
    // The push is addressed by the panel's type. The frame after it lets the panel handle the
    // message before the caller checks the result.
    void lotteryPush(const json& body) {
        push(kLotteryType, body);
        frames(1);
    }
    void lotteryTap(const std::string& name) {
        tapThrough(widget(kLotteryKey, name));
        frames(1);
    }
    // Tabs count from 1: index 1 is the draw page, shown at opening, and index 2 is the depot.
    // Choosing 2 also sends a sort request, which tests counting requests must allow for.
    void chooseTab(int i) {
        auto tab = widget<UITab>(kLotteryKey, "box_tab");
        ASSERT_TRUE(tab);
        tapThrough(tab->getItemByIndex(i));
        frames(2);
    }
    // The position is both the map key and a field of the item, and the two must agree. A second
    // call for the same position replaces the item. Positions from 0 belong to the bag, 3000 to
    // 3299 to the depot.
    static void own(int32_t pos, int32_t type = 10001) {
        NetItem it;
        it.position = pos;
        it.mTypeID = type;
        it.mNumber = 1;
        NetClient.mItems[pos] = it;
    }
    // A bag of 120 positions with `free` of them empty.
    static void bagWithFree(int free) {
        // Fills from position 0 upward, so the gaps are at the end. With 3 free of 120, positions
        // 0 to 116 are taken and 117 to 119 are empty.
        for (int32_t pos = 0; pos < Const::ITEM_BAG_SIZE - free; ++pos)
            own(pos);
    }
    // The typed requests of one kind since the fixture began, each as its first `ints` numbers.
    std::vector<std::vector<int32_t>> typed(uint16_t id, int ints) {
        // Opening and closing the panel does not reset this list. Tests either compare growing
        // totals or note the count beforehand and look only at what follows. The requests must
        // carry at least `ints` numbers.
        std::vector<std::vector<int32_t>> out;
        for (auto& m : sentWith(id)) {
            std::vector<int32_t> values;
            for (int i = 0; i < ints; ++i)
                values.push_back(m.readInt());
            out.push_back(values);
        }
        return out;
    }
    std::string lotteryText(const std::string& name) {
        auto t = widget<host::Text>(kLotteryKey, name);
        if (t)
            return t->getString();
        auto b = widget<host::Button>(kLotteryKey, name);
        return b ? b->getTitleText() : "<none>";
    }
    // The texts of a record list's rows, top first.
    std::vector<std::string> rows(const std::string& list) {
        // An empty result means either no rows or no such list. Checks for an empty list therefore
        // say nothing about whether the widget exists.
        std::vector<std::string> out;
        auto view = widget<host::ListView>(kLotteryKey, list);
        if (!view)
            return out;
        for (const auto& item : view->getItems()) {
            // Starts empty for each row, so an item that is not a rich label still counts as a
            // row, with an empty text. Only text elements are joined; colours and other element
            // kinds are ignored.
            std::string t;
            if (auto rich = std::dynamic_pointer_cast<UIRichLabel>(item))
                for (const auto& e : rich->getRichText()->getElements())
                    if (e.type == host::RichElement::Type::Text)
                        t += e.text;
            out.push_back(t);
        }
        return out;
    }
    // Reads the settings held in memory, and only for kLotteryName. It is null when nothing has
    // been stored under that name.
    static json stored() { return UserConfig::getInfos(kLotteryName, kLotteryStore); }
    // The settings are reopened and loaded again before reading, so the result shows what reached
    // the device and not what was only in memory. The order matters: reading before loadConfig
    // would not prove the write.
    json storedOnDevice() {
        reopenSettings();
        UserConfig::loadConfig();
        return stored();
    }
    // Both ends are included: lotteryLines(11, 30) gives twenty texts, numbered 11 to 30.
    static std::vector<std::string> lotteryLines(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i)
            out.push_back("记录" + std::to_string(i));
        return out;
    }
    // Rows count from 1, so row 5 is depot position 3004. The result is null while the panel is
    // closed, before the depot tab has been chosen, or when the row has no cell.
    host::WidgetPtr bagCell(int64_t row) {
        auto page = screen() ? screen()->bagPage() : nullptr;
        auto grid = page ? std::dynamic_pointer_cast<UITableView>(page->findByName("listBag")) : nullptr;
        return grid ? grid->getModelByIndex(row) : nullptr;
    }
    // The blinking of a box is a child widget with this name, so its presence alone tells whether
    // the box blinks.
    static bool haloed(const host::WidgetPtr& w) { return w && w->getChildByName("img_bln"); }
};

TEST_F(LotteryScreen, OpeningAsksForTheShowcaseAndDrawsTheFrame) {
    // Both amounts are set before opening, because the first check expects the labels filled
    // without any change event.
    NetClient.mCharacter.mVCoin = 8800;
    NetClient.mCharacter.mGameMoneyBind = 123456;
    openLottery();
    // Compares the whole list, so a second request at opening would fail as well as a wrong one.
    EXPECT_EQ(scriptsTo(kLotteryPath),
              std::vector<json>{json({{"actionid", "reqShowItems"}, {"params", json::object()}})});
    for (const char* tick : {"btnOneKey", "btnOneKey1"})
        EXPECT_EQ(widget<host::Button>(kLotteryKey, tick)->getTitleText(), "") << tick;
    // The three frame parts must stay above the depot page, which is placed at order 10, or the
    // page would cover the title and the close button.
    EXPECT_EQ(widget(kLotteryKey, "panelBg")->getLocalZOrder(), 12);
    EXPECT_EQ(widget(kLotteryKey, "imgTitle")->getLocalZOrder(), 13);
    EXPECT_EQ(widget(kLotteryKey, "panel_close")->getLocalZOrder(), 14);
    auto bar = widget<UILoadingBar>(kLotteryKey, "bar");
    ASSERT_TRUE(bar);
    // Passes when the bar has no label at all as well as when the label is hidden.
    EXPECT_FALSE(bar->getLabel() && bar->getLabel()->isVisible());
    EXPECT_TRUE(seen(kLotteryKey, "lotteryBglayer"));
    EXPECT_FALSE(screen()->bagPage()) << "the depot page waits for its tab";
    EXPECT_EQ(widget<UITab>(kLotteryKey, "box_tab")->getCurIndex(), 1);
    EXPECT_EQ(lotteryText("labVcion"), "8800");
    EXPECT_EQ(lotteryText("lblBMoney"), "123456");
    EXPECT_TRUE(typed(NetProtocol::cReqSortItem, 1).empty()) << "no sort before the depot tab";

    // Both fields change before the single event, which has to refresh both labels. The reset
    // field holds no value and must be drawn as 0, not left at 8800.
    NetClient.mCharacter.mVCoin.reset();
    NetClient.mCharacter.mGameMoneyBind = 5;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_EQ(lotteryText("labVcion"), "0") << "an unset field reads 0";
    EXPECT_EQ(lotteryText("lblBMoney"), "5");
}

TEST_F(LotteryScreen, TheModeTicksChooseTheChannelAndRefuseNoneOrBoth) {
    // A draw needs exactly one ticked mode. The mode picks the path and the button picks the
    // number of draws, so the cases vary both. Either `path` or `alert` is null in each case,
    // never both.
    const struct {
        const char* what;
        std::vector<std::string> ticks; // tapped in order before the draw
        const char* draw;
        int times;
        const char* path; // nullptr: nothing sent
        const char* alert;
    } cases[] = {
        {"no tick", {}, "btnLottery1", 1, nullptr, kLotteryNoMode},
        {"mode 1", {"btnOneKey"}, "btnLottery5", 5, kLotteryPath, nullptr},
        {"mode 2", {"btnOneKey1"}, "btnLottery10", 10, kLotteryPath2, nullptr},
        {"both", {"btnOneKey", "btnOneKey1"}, "btnLottery1", 1, nullptr, kLotteryBoth},
        {"a second tap unticks", {"btnOneKey", "btnOneKey"}, "btnLottery5", 5, nullptr, kLotteryNoMode},
        {"both, one unticked again",
         {"btnOneKey", "btnOneKey1", "btnOneKey"},
         "btnLottery1",
         1,
         kLotteryPath2,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a new panel, so both modes start unticked and the taps listed are the
        // only ones that count.
        openLottery();
        for (const auto& t : c.ticks)
            lotteryTap(t);
        // Counts the taps on each tick, since an odd number leaves it on and an even number off.
        // Ticks 1, 2, 1 give once = 2 and twice = 1, so only mode two is on and the draw goes to
        // the second path.
        int once = 0, twice = 0;
        for (const auto& t : c.ticks)
            (t == "btnOneKey" ? once : twice) += 1;
        EXPECT_EQ(screen()->modeOne(), once % 2 == 1);
        EXPECT_EQ(screen()->modeTwo(), twice % 2 == 1);
        EXPECT_EQ(widget(kLotteryKey, "btnOneKey")->isHighlighted(), once % 2 == 1) << "a ticked mode looks pressed";
        EXPECT_EQ(widget(kLotteryKey, "btnOneKey1")->isHighlighted(), twice % 2 == 1);
        // Drops the opening's showcase request and any events caused by the ticks, so that what
        // follows comes from the draw button alone.
        forgetRequests();
        events.clear();
        lotteryTap(c.draw);
        auto sent = scripts();
        if (c.path) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].first, c.path);
            EXPECT_EQ(sent[0].second, json({{"actionid", "startLottery"}, {"params", {{"times", c.times}}}}));
            EXPECT_TRUE(alertTexts().empty());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(alertTexts(), std::vector<std::string>{c.alert});
        }
        close(kLotteryKey);
        frames(1);
    }
}

TEST_F(LotteryScreen, TakeAllWalksTheDepotUntilTheBagIsFull) {
    // The walk goes up through positions 3000 to 3299 and stops when the bag has no room. With 3
    // free and 5 items, the requests are 3000, 3007 and 3100. Three items for three places move
    // completely, yet the message is still the one for a full bag, because the last item used the
    // last place. The neighbours 2999 and 3300 are ignored.
    const struct {
        const char* what;
        int free;
        std::vector<int32_t> depot;
        std::vector<int32_t> undressed;
        const char* message;
    } cases[] = {
        {"three free, five items",
         3,
         {3000, 3007, 3100, 3200, 3299},
         {3000, 3007, 3100},
         "已成功提取3个，背包已满无法继续提取！"},
        {"three free, three items", 3, {3001, 3150, 3299}, {3001, 3150, 3299}, "已成功提取3个，背包已满无法继续提取！"},
        {"room for all", 10, {3002, 3299}, {3002, 3299}, "已成功提取仓库内所有物品！"},
        {"an empty depot", 5, {}, {}, "仓库内没有物品可以提取！"},
        {"a full bag", 0, {3000, 3001}, {}, "背包已满无法提取！"},
        // Positions outside the depot are not its items.
        {"only past the depot", 5, {2999, 3300}, {}, "仓库内没有物品可以提取！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Items of the previous case are still in NetClient and would change both the free places
        // and the depot.
        NetClient.mItems.clear();
        bagWithFree(c.free);
        for (int32_t pos : c.depot)
            own(pos);
        openLottery();
        chooseTab(2);
        // The request list runs on through all cases, so the count before the tap marks where this
        // case's own requests begin.
        const size_t before = typed(NetProtocol::cReqUndressItem, 1).size();
        events.clear();
        tapThrough(screen()->bagPage()->findByName("btnGetAll"));
        frames(1);
        auto undress = typed(NetProtocol::cReqUndressItem, 1);
        // Cuts off the requests of earlier cases. The cast is there because iterator arithmetic
        // takes a signed offset while the count is unsigned.
        undress.erase(undress.begin(), undress.begin() + static_cast<std::ptrdiff_t>(before));
        std::vector<std::vector<int32_t>> want;
        for (int32_t pos : c.undressed)
            want.push_back({pos});
        EXPECT_EQ(undress, want);
        // One alert per tap is expected, whichever way the walk ends, including when nothing was
        // moved.
        EXPECT_EQ(alertTexts(), std::vector<std::string>{c.message});
        close(kLotteryKey);
        frames(1);
    }
}

TEST_F(LotteryScreen, TheDepotPageShowsThreeHundredPositionsAndSortsAtEveryChoice) {
    // Position 3004 should appear in row 5, since row r shows position 3000 + r - 1.
    own(3004, 10001);
    // Takes the first bag position, so the take-out further down has to aim at position 1. With an
    // empty bag the target would be 0 and would not show that taken positions are passed over.
    own(0);
    openLottery();
    chooseTab(2);
    auto page = screen()->bagPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getLocalZOrder(), 10);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(widget(kLotteryKey, "lotteryBglayer")->isVisible());
    EXPECT_LT(page->getLocalZOrder(), widget(kLotteryKey, "panelBg")->getLocalZOrder()) << "under the frame";
    // Choosing the tab has sent exactly one sort, whose number 3 names the depot.
    EXPECT_EQ(typed(NetProtocol::cReqSortItem, 1), (std::vector<std::vector<int32_t>>{{3}}));

    auto grid = std::dynamic_pointer_cast<UITableView>(page->findByName("listBag"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->getTotalLength(), 300);
    // Row 5 holds an item while rows 1 and 11 are empty. Empty cells must carry the same slot
    // state, because their position and callback are needed too.
    for (int64_t row : {int64_t{1}, int64_t{5}, int64_t{11}}) {
        SCOPED_TRACE(row);
        auto cell = bagCell(row);
        ASSERT_TRUE(cell);
        auto st = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st);
        EXPECT_EQ(st->itemPos, 3000 + row - 1);
        EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::UPGRADE);
        EXPECT_EQ(st->enmuPos, 6);
        EXPECT_TRUE(st->compare);
        ASSERT_TRUE(st->customCallFunc);
    }
    EXPECT_EQ(UIItem::slotState(bagCell(5)->getChildByName(UIItem::kSlotName))->typeId, 10001);

    // The tips' take-out moves the item to the first free bag position; an empty cell sends nothing.
    UIItem::slotState(bagCell(5)->getChildByName(UIItem::kSlotName))->customCallFunc();
    UIItem::slotState(bagCell(1)->getChildByName(UIItem::kSlotName))->customCallFunc();
    // The first two numbers are the source and target positions. Only one request is expected
    // although two callbacks ran, as row 1 stands for the empty position 3000.
    EXPECT_EQ(typed(NetProtocol::cReqItemPositionExchange, 3), (std::vector<std::vector<int32_t>>{{3004, 1, 0}}));

    tapThrough(page->findByName("btnTidy"));
    frames(1);
    // From here on the totals keep growing: 1 from the first choice of the tab, 2 with this
    // button, 3 with the second choice and 4 with the server's push.
    EXPECT_EQ(typed(NetProtocol::cReqSortItem, 1).size(), 2u);

    chooseTab(1);
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(widget(kLotteryKey, "lotteryBglayer")->isVisible());
    // Leaving the depot must not sort, so the total stays at 2.
    EXPECT_EQ(typed(NetProtocol::cReqSortItem, 1).size(), 2u);
    chooseTab(2);
    // The same object must come back: the page is hidden and shown again within one opening, not
    // rebuilt.
    EXPECT_EQ(screen()->bagPage(), page) << "built once an opening";
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(typed(NetProtocol::cReqSortItem, 1).size(), 3u) << "every choice of the depot sorts";

    auto recycle = std::dynamic_pointer_cast<host::Widget>(page->findByName("btnHuiShou"));
    ASSERT_TRUE(recycle);
    EXPECT_FALSE(recycle->isVisible()) << "the recycle button is never seen";

    // "startSort" from the server sorts the depot again.
    lotteryPush({{"cmd", "startSort"}});
    EXPECT_EQ(typed(NetProtocol::cReqSortItem, 1).size(), 4u);
}

TEST_F(LotteryScreen, APressDraggedOffOrCancelledKeepsTheTickLookingAsItIs) {
    openLottery();
    lotteryTap("btnOneKey");
    auto ticked = widget(kLotteryKey, "btnOneKey");
    auto unticked = widget(kLotteryKey, "btnOneKey1");
    ASSERT_TRUE(ticked && unticked);
    auto& touches = host::TouchDispatcher::shared();
    // Touches are given in world coordinates, so the middle of the widget is converted from its
    // own space first.
    auto centre = [](const host::WidgetPtr& w) {
        return w->convertToWorldSpace({w->getContentSize().width / 2, w->getContentSize().height / 2});
    };
    for (const auto& w : {ticked, unticked}) {
        // Taken before the first touch, because pressing may change the look. Both gestures must
        // bring back this value, which is true for the ticked button and false for the other.
        const bool was = w->isHighlighted();
        SCOPED_TRACE(was ? "ticked" : "unticked");
        touches.touchBegan(1, centre(w));
        // Moves far outside the button before letting go, so the release must not count as a tap.
        touches.touchMoved(1, {-500, -500});
        touches.touchEnded(1, {-500, -500});
        frames(1);
        EXPECT_EQ(w->isHighlighted(), was) << "dragged off";
        touches.touchBegan(1, centre(w));
        touches.touchCancelled(1, centre(w));
        frames(1);
        EXPECT_EQ(w->isHighlighted(), was) << "cancelled";
    }
    // The look and the mode are separate things, so the modes are checked as well, and the draw
    // below shows that the request still follows mode one.
    EXPECT_TRUE(screen()->modeOne());
    EXPECT_FALSE(screen()->modeTwo());
    forgetRequests();
    events.clear();
    lotteryTap("btnLottery1");
    EXPECT_EQ(scriptsTo(kLotteryPath),
              std::vector<json>{json({{"actionid", "startLottery"}, {"params", {{"times", 1}}}})});
    EXPECT_TRUE(alertTexts().empty());
}

TEST_F(LotteryScreen, TheRecycleTitleFollowsTheServerDayHeldAtTheFirstShowing) {
    // The title changes between day 7 and day 8. Without any showcase push there is no day yet,
    // and the title is the same as for day 7.
    const struct {
        const char* what;
        std::optional<int> day;
        const char* title;
    } cases[] = {
        {"before the showcase", std::nullopt, "回收90级以下装备"},
        {"day 7", 7, "回收90级以下装备"},
        {"day 8", 8, "回收2转以下装备"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openLottery();
        // The day has to arrive before the depot tab is chosen, because the title is fixed when
        // the page is first shown. Sending it afterwards would test nothing but the first title.
        if (c.day)
            lotteryPush({{"cmd", "updateShowItems"}, {"dataTable", json::array()}, {"serverday", *c.day}});
        chooseTab(2);
        auto recycle = std::dynamic_pointer_cast<host::Button>(screen()->bagPage()->findByName("btnHuiShou"));
        ASSERT_TRUE(recycle);
        EXPECT_EQ(recycle->getTitleText(), c.title);
        // A later day does not rename it.
        lotteryPush({{"cmd", "updateShowItems"}, {"dataTable", json::array()}, {"serverday", 30}});
        // Leaves the depot and returns, so the title is checked after a second showing with day 30
        // already received.
        chooseTab(1);
        chooseTab(2);
        EXPECT_EQ(recycle->getTitleText(), c.title);
        close(kLotteryKey);
        frames(1);
    }
}

TEST_F(LotteryScreen, TheRecycleRequestGoesToTheUpgradeScript) {
    openLottery();
    chooseTab(2);
    auto recycle = std::dynamic_pointer_cast<host::Widget>(screen()->bagPage()->findByName("btnHuiShou"));
    ASSERT_TRUE(recycle);
    // Made visible in place for the test: the layout keeps it out of sight.
    recycle->setVisible(true);
    // A visible button still needs an area and a place on the screen, otherwise the tap would not
    // reach it.
    recycle->setContentSize({80, 40});
    recycle->setPosition(400, 300);
    forgetRequests();
    tapThrough(recycle);
    frames(1);
    // This request carries its arguments as a list under "param", unlike the draw and showcase
    // requests, which send an object under "params".
    EXPECT_EQ(scriptsTo(kLotteryRecyclePath),
              std::vector<json>{json({{"actionid", "lotteryhuishou"}, {"param", json::array()}})});
}

TEST_F(LotteryScreen, ThePersonalRecordKeepsThirtyInTheStoreAndTwentyRowsInTheView) {
    // The store is filled to its limit of thirty before opening, so that the next record has to
    // push one out.
    UserConfig::setInfos(kLotteryName, json(lotteryLines(1, 30)), kLotteryStore);
    openLottery();
    EXPECT_EQ(rows("myList"), lotteryLines(11, 30)) << "the stored list, its newest twenty rows";
    EXPECT_EQ(screen()->roleName(), kLotteryName);

    lotteryPush({{"cmd", "updateLotteryRecord"}, {"curJiFen", 10}, {"curRecord", "记录31"}, {"keyNum", 0}});
    // View and store are capped separately. After record 31 the view holds 12 to 31, twenty rows,
    // while the store holds 2 to 31, thirty entries.
    EXPECT_EQ(rows("myList"), lotteryLines(12, 31));
    EXPECT_EQ(stored(), json(lotteryLines(2, 31))) << "the oldest leaves the store";
    EXPECT_EQ(storedOnDevice(), json(lotteryLines(2, 31))) << "written to the device at once";

    // A new run, a new opening: the list comes back from the device.
    reopenLottery();
    EXPECT_EQ(rows("myList"), lotteryLines(12, 31));
    // The panel's own list keeps all thirty entries, not just the twenty that have rows. Were it
    // cut to twenty, the next save would lose ten.
    EXPECT_EQ(screen()->myRecords(), lotteryLines(2, 31));
}

TEST_F(LotteryScreen, TheStoreKeyIsTheBoundedCleanName) {
    // Two line-breaking or control characters sit among the first letters, followed by a hundred
    // more letters, so both the cleaning and the length limit are needed.
    const std::string hostile = "甲\n乙\x01" + std::string(100, 'x');
    lotteryRole(hostile);
    openLottery();
    const std::string key = screen()->roleName();
    EXPECT_EQ(key.find('\n'), std::string::npos);
    EXPECT_EQ(key.find('\x01'), std::string::npos);
    EXPECT_EQ(key.rfind("甲乙", 0), 0u);
    // The limit counts characters but size() counts bytes. The two Chinese characters take three
    // bytes each in UTF-8, so 32 characters make 6 + 30 = 36 bytes.
    EXPECT_EQ(key.size(), std::string("甲乙").size() + 30) << "thirty-two characters at most";
    lotteryPush({{"cmd", "updateLotteryRecord"}, {"curRecord", "一条"}});
    EXPECT_EQ(UserConfig::getInfos(key, kLotteryStore), json({"一条"}));
    // Nothing may be filed under the raw name, or the record would be looked up under a different
    // key than the one it was saved with.
    EXPECT_TRUE(UserConfig::getInfos(hostile, kLotteryStore).is_null());
}

TEST_F(LotteryScreen, AnEmptyStoreDrawsNothingAndBadEntriesAreSkipped) {
    openLottery();
    EXPECT_TRUE(rows("myList").empty());
    reopenLottery();
    EXPECT_TRUE(rows("myList").empty());

    // Number, null and object entries are dropped one by one while the texts around them stay, in
    // their order.
    UserConfig::setInfos(kLotteryName, json::array({"一", 7, nullptr, "二", json::object()}), kLotteryStore);
    reopenLottery();
    EXPECT_EQ(rows("myList"), (std::vector<std::string>{"一", "二"}));
    // A stored value that is no list at all is read as an empty record.
    UserConfig::setInfos(kLotteryName, "not a list", kLotteryStore);
    reopenLottery();
    EXPECT_TRUE(rows("myList").empty());
}

TEST_F(LotteryScreen, TheRecordPushWritesPointsWorldRowsAndCosts) {
    openLottery();
    // The caption the layout starts with is remembered instead of written out, since the test only
    // needs to know that it has not changed.
    const std::string start10 = lotteryText("labNeed10");
    lotteryPush({{"cmd", "updateLotteryRecord"},
                 {"curJiFen", 120},
                 {"curWorldRecord", {"乙寻得宝物", "丙寻得宝物"}},
                 {"keyNum", 6}});
    EXPECT_EQ(lotteryText("labJiFen"), "120");
    EXPECT_EQ(rows("worldList"), (std::vector<std::string>{"乙寻得宝物", "丙寻得宝物"}));
    EXPECT_TRUE(rows("myList").empty()) << "no record of the player's own";
    // A cost label changes once the keys cover its number of draws: 6 keys reach 1 and 5 but not
    // 10. The change is not undone when the keys drop to 0, and exactly 10 keys are enough for the
    // last label.
    EXPECT_EQ(lotteryText("labNeed1"), "宝藏钥匙*1");
    EXPECT_EQ(lotteryText("labNeed5"), "宝藏钥匙*5");
    EXPECT_EQ(lotteryText("labNeed10"), start10) << "six keys do not reach ten";

    lotteryPush({{"cmd", "updateLotteryRecord"}, {"curJiFen", 90}, {"keyNum", 0}});
    EXPECT_EQ(lotteryText("labNeed1"), "宝藏钥匙*1") << "fewer keys leave the labels";
    EXPECT_EQ(lotteryText("labNeed5"), "宝藏钥匙*5");
    EXPECT_EQ(lotteryText("labNeed10"), start10);
    lotteryPush({{"cmd", "updateLotteryRecord"}, {"keyNum", 10}});
    EXPECT_EQ(lotteryText("labNeed10"), "宝藏钥匙*10");
    // The latest push had no points in it, so the label keeps the 90 from the push before.
    EXPECT_EQ(lotteryText("labJiFen"), "90");

    // The world list appends and keeps its newest twenty rows.
    std::vector<std::string> many = lotteryLines(1, 25);
    lotteryPush({{"cmd", "updateLotteryRecord"}, {"curWorldRecord", many}});
    // The list already held two rows, so 25 more make 27. The cut leaves the newest twenty, which
    // are 6 to 25.
    EXPECT_EQ(rows("worldList"), lotteryLines(6, 25));
    // Entries of other kinds are skipped; a record of the wrong kind is no record.
    lotteryPush({{"cmd", "updateLotteryRecord"}, {"curWorldRecord", {1, "新记录", nullptr}}, {"curRecord", {5}}});
    EXPECT_EQ(rows("worldList").back(), "新记录");
    EXPECT_TRUE(rows("myList").empty());
    // A list sent as the player's record must neither show a row nor create an entry in the store.
    EXPECT_TRUE(stored().is_null());
    // A number is a record, as its text.
    lotteryPush({{"cmd", "updateLotteryRecord"}, {"curRecord", 5}});
    EXPECT_EQ(stored(), json({"5"}));
}

TEST_F(LotteryScreen, ReachedBoxesBlinkOrShowTheirMarkAndOthersStayAsTheyAre) {
    openLottery();
    // With 25 draws made, box 1 is reached and claimed, so it shows its mark. Box 2 is reached but
    // unclaimed, so it blinks. Box 3 needs 30 and stays plain despite its claim flag. Box 4 has no
    // needed number and is left alone. Box 5 needs exactly 25, which counts as reached, and a
    // missing flag counts as unclaimed.
    lotteryPush({{"cmd", "updateBoxsState"},
                 {"lotteryNum", 25},
                 {"dataTable",
                  {{{"needNum", 10}, {"ling", 1}},
                   {{"needNum", 20}, {"ling", 0}},
                   {{"needNum", 30}, {"ling", 1}},
                   {{"ling", 0}},
                   {{"needNum", 25}}}}});
    auto bar = widget<UILoadingBar>(kLotteryKey, "bar");
    EXPECT_DOUBLE_EQ(bar->getValue(), 25);
    // The push carries no maximum; the bar keeps 50 whatever the number of draws.
    EXPECT_DOUBLE_EQ(bar->getMax(), 50);
    EXPECT_FALSE(bar->getLabel() && bar->getLabel()->isVisible());
    const struct {
        int box;
        bool mark, halo;
    } want[] = {{1, true, false}, {2, false, true}, {3, false, false}, {4, false, false}, {5, false, true}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.box);
        const std::string n = std::to_string(w.box);
        EXPECT_EQ(widget(kLotteryKey, "imgLing" + n)->isVisible(), w.mark);
        EXPECT_EQ(haloed(widget(kLotteryKey, "btnBox" + n)), w.halo);
    }
    auto halo = std::dynamic_pointer_cast<host::ImageView>(widget(kLotteryKey, "btnBox2")->getChildByName("img_bln"));
    ASSERT_TRUE(halo);
    EXPECT_EQ(halo->getTextureName(), "btn_normal_light10");
    EXPECT_FLOAT_EQ(halo->getContentSize().width, 75);
    EXPECT_FLOAT_EQ(halo->getContentSize().height, 70);

    // Box 2 claimed: the mark shows and the blinking stops.
    lotteryPush({{"cmd", "updateBoxsState"},
                 {"lotteryNum", 25},
                 {"dataTable", {{{"needNum", 10}, {"ling", 1}}, {{"needNum", 20}, {"ling", 1}}}}});
    EXPECT_TRUE(widget(kLotteryKey, "imgLing2")->isVisible());
    EXPECT_FALSE(haloed(widget(kLotteryKey, "btnBox2")));
    // The second push lists only two boxes, so box 5 gets no record and keeps the blinking from
    // the first push.
    EXPECT_TRUE(haloed(widget(kLotteryKey, "btnBox5"))) << "a box without its record stays as it was";

    // An empty list changes nothing, the bar included; more than five records reach five boxes.
    lotteryPush({{"cmd", "updateBoxsState"}, {"lotteryNum", 50}, {"dataTable", json::array()}});
    EXPECT_DOUBLE_EQ(bar->getValue(), 25);
    json seven = json::array();
    for (int i = 0; i < 7; ++i)
        seven.push_back({{"needNum", 1}, {"ling", 1}});
    lotteryPush({{"cmd", "updateBoxsState"}, {"lotteryNum", 80}, {"dataTable", seven}});
    // The value is kept at 80 even though it is above the bar's maximum of 50.
    EXPECT_DOUBLE_EQ(bar->getValue(), 80);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(widget(kLotteryKey, "imgLing" + std::to_string(i))->isVisible()) << i;
}

TEST_F(LotteryScreen, ABoxDescriptionShowsOnlyWhileTheBoxIsHeld) {
    openLottery();
    auto box = widget(kLotteryKey, "btnBox3");
    ASSERT_TRUE(box);
    // Worked out once while the box is at rest and used for both the press and the release, so
    // that both hit the same point.
    const host::Vec2 at = box->convertToWorldSpace({box->getContentSize().width / 2, box->getContentSize().height / 2});
    auto& touches = host::TouchDispatcher::shared();
    // Collects the contents of tips alerts only, in the order they were raised, and passes over
    // alerts of other kinds.
    auto tipsShown = [&] {
        std::vector<json> out;
        for (const auto& e : named(Notify::EVENT_PANEL_ON_ALERT))
            if (e.get<std::string>("panel", "") == "tips")
                out.push_back(e.fields.value("infoTable", json()));
        return out;
    };
    // The alert layer holds its tips box by a weak pointer, so a box already destroyed counts as
    // not shown. Visibility is checked up through the parents, as a hidden parent hides it too.
    auto tipsBoxShown = [] {
        auto tips = LayerAlert::state().tips.lock();
        return tips && tips->isVisibleInTree();
    };
    forgetRequests();
    events.clear();
    // The touch is begun but not ended, which keeps the box held while the pushes below arrive.
    // The request has to go out on the press, not on the release.
    touches.touchBegan(1, at);
    frames(1);
    EXPECT_TRUE(screen()->boxHeld());
    EXPECT_EQ(scriptsTo(kLotteryPath),
              std::vector<json>{json({{"actionid", "reqBoxAward"}, {"params", {{"index", 3}}}})});
    lotteryPush({{"cmd", "showBoxTips"}, {"desp", "<font color='#ffff00'>十次可领</font>"}});
    lotteryPush({{"cmd", "showBoxTips"}, {"desp", {"一", 2, "三"}}});
    lotteryPush({{"cmd", "showBoxTips"}, {"desp", 12}});
    // Whatever form the description comes in, the alert gets a list of texts: a single text or
    // number becomes a list of one, and the 2 inside the list becomes "2".
    EXPECT_EQ(tipsShown(), (std::vector<json>{json({"<font color='#ffff00'>十次可领</font>"}), json({"一", "2", "三"}),
                                              json({"12"})}));
    EXPECT_TRUE(tipsBoxShown());
    touches.touchEnded(1, at);
    frames(1);
    EXPECT_FALSE(screen()->boxHeld());
    EXPECT_FALSE(tipsBoxShown()) << "the release closes every alert";

    events.clear();
    lotteryPush({{"cmd", "showBoxTips"}, {"desp", "迟到的说明"}});
    EXPECT_TRUE(tipsShown().empty()) << "after the release it is dropped";
    // Requests were last cleared before the press, so the one counted here is the press itself.
    // Neither the release nor the late description adds another.
    EXPECT_EQ(scriptsTo(kLotteryPath).size(), 1u) << "the release sends nothing";
}

TEST_F(LotteryScreen, ShowcaseCellsPlayTheEffectOfTheirBanner) {
    screentest::DeviceFiles device;
    // The atlases are put in place before the panel opens, so that each effect has pictures to
    // load when its cell is drawn.
    for (int id : {65076, 65077, 65078, 65079, 65080, 60015})
        device.atlas(AVATAR_RES::EFFECT, id, "e" + std::to_string(id) + "_");
    // A missing item record, a banner of 0 or below, and a banner of 6 all fall back to 65078.
    // Banners 1, 3 and 5 give 65076, 65078 and 65080, and 7 and 9 both give 60015.
    const struct {
        int32_t type;
        std::optional<int> banner; // nothing: no item record
        int effect;
    } cells[] = {{30001, std::nullopt, 65078},
                 {30002, 0, 65078},
                 {30003, -2, 65078},
                 {30004, 1, 65076},
                 {30005, 3, 65078},
                 {30006, 5, 65080},
                 {30007, 6, 65078},
                 {30008, 7, 60015},
                 {30009, 9, 60015}};
    json table = json::array();
    for (const auto& c : cells) {
        // Type 30001 gets no item record on purpose, yet it must still be drawn with the fallback
        // effect.
        if (c.banner) {
            ItemCfg cfg;
            cfg.Id = c.type;
            cfg.Name = "宝物" + std::to_string(c.type);
            cfg.Banner = *c.banner;
            ItemConfig.LoadConfig(cfg);
        }
        // Ids are sent in table order, so entry i of `cells` ends up in the widget named icon with
        // i + 1.
        table.push_back(c.type);
    }
    openLottery();
    lotteryPush({{"cmd", "updateShowItems"}, {"dataTable", table}, {"serverday", 3}});
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        SCOPED_TRACE(cells[i].type);
        auto cell = widget(kLotteryKey, "icon" + std::to_string(i + 1));
        auto st = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st);
        EXPECT_EQ(st->typeId, cells[i].type);
        auto sprite = std::dynamic_pointer_cast<host::Sprite>(cell->getChildByName("spriteEffect"));
        ASSERT_TRUE(sprite);
        const auto* a = sprite->getUser<core::AnimationPtr>("animation");
        // getUser gives a pointer to the stored shared pointer, so both levels have to be checked
        // before the animation is read.
        ASSERT_TRUE(a && *a);
        EXPECT_EQ((*a)->group, AVATAR_RES::EFFECT);
        EXPECT_EQ((*a)->id, cells[i].effect);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), 33);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), 32);
    }
    // Only nine ids were sent, so cells 10 to 14 must not have been given a slot.
    for (int i = 10; i <= 14; ++i)
        EXPECT_FALSE(widget(kLotteryKey, "icon" + std::to_string(i))->getChildByName(UIItem::kSlotName))
            << "no id, no change: " << i;

    // A shorter list leaves the cells past it; entries that are no ids are skipped; past fourteen
    // nothing is drawn.
    json next = json::array({30009, "x", nullptr});
    // The list grows to twenty entries: 30009, two that are no ids, then seventeen of 30001.
    // Skipped entries still use up their place, so icon2 keeps its earlier 30002 and entry 14
    // fills icon14.
    for (int i = 4; i <= 20; ++i)
        next.push_back(30001);
    lotteryPush({{"cmd", "updateShowItems"}, {"dataTable", next}});
    EXPECT_EQ(UIItem::slotState(widget(kLotteryKey, "icon1")->getChildByName(UIItem::kSlotName))->typeId, 30009);
    EXPECT_EQ(UIItem::slotState(widget(kLotteryKey, "icon2")->getChildByName(UIItem::kSlotName))->typeId, 30002);
    EXPECT_EQ(UIItem::slotState(widget(kLotteryKey, "icon14")->getChildByName(UIItem::kSlotName))->typeId, 30001);
    // icon1 has been drawn twice by now, so an effect added on each drawing would be counted as 2.
    int effects = 0;
    for (const auto& c : widget(kLotteryKey, "icon1")->getChildren())
        effects += c->getName() == "spriteEffect";
    EXPECT_EQ(effects, 1) << "the effect is reused, not stacked";
}

TEST_F(LotteryScreen, TheExchangeAndRechargeButtonsOpenTheirScreens) {
    openLottery();
    for (const auto& [button, key] :
         {std::pair{"btnDuiHuan", "main_convert"}, std::pair{"btnChongZhi", "panel_charge"}}) {
        // Opening the panel raised an open event of its own, and the previous button raised
        // another, so the list is emptied before each tap.
        events.clear();
        lotteryTap(button);
        auto opened = named(Notify::EVENT_OPEN_PANEL);
        ASSERT_EQ(opened.size(), 1u) << button;
        EXPECT_EQ(opened[0].get<std::string>("str"), key);
        // The opened screen is closed before the next round, so it cannot lie over the lottery
        // panel and take the next tap.
        close(key);
        frames(1);
    }
}

} // namespace panel_lottery_test

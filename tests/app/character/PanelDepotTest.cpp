// The depot: what it shows when built, its pages, taking items out to the bag by a double tap, the
// pages of the positions the server adds, storing into them from the bag, the tidy cool-down with
// its redraw, and the gold.
#include "app/panels/character/PanelDepot.h"

#include "ItemGridFixture.h"
#include "app/panels/character/PanelBag.h"
#include "app/ui/UIItem.h"
#include "app/util/Services.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/ScrollView.h"
#include "host/Text.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace panel_depot_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr int kOre = 80101, kBlade = 70001;

// Keeps mDepotSlotAdd at 0 before and after each test, because the client is shared and the added
// positions decide how many pages a depot gets. The tests set it directly before opening, or
// through a slot message while the depot is open.
class DepotScreen : public screentest::ItemGridFixture {
protected:
    static constexpr const char* kKey = PanelDepot::kKey;

    DepotScreen() : ItemGridFixture(kKey) { NetClient.mDepotSlotAdd = 0; }
    ~DepotScreen() override { NetClient.mDepotSlotAdd = 0; }

    // The end is exclusive: fill(0, Const::ITEM_BAG_SIZE) takes the positions from 0 to one below
    // the size. The same form fits ITEM_DEPOT_BEGIN and ITEM_DEPOT_END.
    static void fill(int first, int end) {
        for (int p = first; p < end; ++p)
            own(p, kOre);
    }
    // No time passes between the two taps, so they count as one double tap. The half second
    // afterwards lets anything delayed happen before the caller checks.
    void doubleTap(const host::WidgetPtr& w) {
        tapThrough(w);
        tapThrough(w);
        seconds(0.5);
    }
    // The typed requests of one id since the fixture began, each as its 32-bit fields.
    std::vector<std::vector<int32_t>> sent(uint16_t id, int fields) {
        // The caller states how many fields to read: 3 for a position exchange and 1 for a sort
        // request. Clearing the events does not shorten this list, so a test that repeats an
        // action must skip the earlier entries itself.
        std::vector<std::vector<int32_t>> out;
        for (auto& m : sentWith(id)) {
            std::vector<int32_t> f;
            for (int i = 0; i < fields; ++i)
                f.push_back(m.readInt());
            out.push_back(f);
        }
        return out;
    }
    std::vector<std::string> notices() {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg", ""));
        return out;
    }
};

// The depot is opened from the bag and stores from its cells: however the bag closes, the depot
// goes with it; the depot closes alone.
TEST_F(DepotScreen, ClosingTheBagClosesTheDepot) {
    // The three ways to close the bag. KeyAgain sends the open request for a bag that is already
    // open, which closes it.
    enum class Way { Button, KeyAgain, Request };
    const struct {
        const char* what;
        Way way;
    } cases[] = {
        {"its close button", Way::Button}, {"its key again", Way::KeyAgain}, {"a close request", Way::Request}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(PanelBag::kKey);
        open(PanelDepot::kKey);
        ASSERT_TRUE(isOpen(PanelBag::kKey));
        ASSERT_TRUE(isOpen(PanelDepot::kKey));
        if (c.way == Way::Button)
            tapThrough(node(PanelBag::kKey, "panel_close"));
        else if (c.way == Way::KeyAgain)
            open(PanelBag::kKey);
        else
            close(PanelBag::kKey);
        frames(1);
        EXPECT_FALSE(isOpen(PanelBag::kKey));
        EXPECT_FALSE(isOpen(PanelDepot::kKey));
    }
    // The other direction: closing the depot must leave the bag open.
    open(PanelBag::kKey);
    open(PanelDepot::kKey);
    close(PanelDepot::kKey);
    frames(1);
    EXPECT_TRUE(isOpen(PanelBag::kKey));
    EXPECT_FALSE(isOpen(PanelDepot::kKey));
}

TEST_F(DepotScreen, BuiltOnTheFirstPageWithItsBackgroundLabelAndGold) {
    own(1000, kOre, 3);
    NetClient.mCharacter.mGameMoney = 1000000;
    NetClient.mCharacter.mGameMoneyBind = 234567;
    // This must stay out of the gold label: adding it would give 1234666 instead of 1234567.
    NetClient.mCharacter.mVCoin = 99;
    // The background picture, where the device keeps it.
    testsupport::TempDir files;
    std::filesystem::create_directories(files / "needload");
    // The content is not a real picture, since the test compares just the texture's name. The
    // temporary stream is closed at the end of the statement, so the file is complete before the
    // depot looks for it.
    std::ofstream(files / PanelDepot::kBackground) << "png";
    auto& paths = host::FileUtils::getInstance();
    const std::vector<std::string> saved = paths.getSearchPaths();
    // The temporary directory goes in front of the saved paths, so its file is found first while
    // everything else the screen loads is still found behind it.
    std::vector<std::string> withFiles{files.path()};
    withFiles.insert(withFiles.end(), saved.begin(), saved.end());
    paths.setSearchPaths(withFiles);
    open(kKey);
    ASSERT_TRUE(isOpen(kKey));
    for (int tick = 0; tick < 2; ++tick) // the core's ticks that deliver background loads
        core::CacheManager::getInstance().update();
    EXPECT_EQ(widget<host::ImageView>(kKey, "bag_kuangti")->getTextureName(), PanelDepot::kBackground);
    // The paths are put back once the picture is checked, before the temporary directory goes away
    // at the end of the test.
    paths.setSearchPaths(saved);
    EXPECT_EQ(text(holder(kKey), "goldnumzhuanshi"), "1234567") << "gold and bound gold, unshortened";
    EXPECT_EQ(text(holder(kKey), "bag_ckzl"), "仓库整理");
    EXPECT_FALSE(shown(kKey, "panel_close1"));
    EXPECT_FALSE(holder(kKey)->findByName("listtab6")) << "no added positions, no sixth page";
    for (int i = 1; i <= 40; ++i) {
        // Cell i of the first page stands for position 1000 + i - 1, so cell 1 is 1000 and cell 40
        // is 1039.
        EXPECT_EQ(cellPos(i), 1000 + i - 1);
        auto st = UIItem::slotState(slot(kKey, i));
        ASSERT_TRUE(st);
        EXPECT_EQ(st->iconType, Const::ICONTYPE::DEPOT);
        EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::DEPOT);
    }
    EXPECT_EQ(cellType(1), kOre);
    for (const auto& r : requests())
        EXPECT_EQ(r.path, LayerPanel::kGuidePath) << "the depot asks the server nothing; the manager asks its guide";

    // Changing the field tells nobody; the label is rewritten when the money event arrives. The
    // bound part then counts as 0, leaving 1000000.
    NetClient.mCharacter.mGameMoneyBind.reset();
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_EQ(text(holder(kKey), "goldnumzhuanshi"), "1000000") << "an unset field counts as 0";
}

TEST_F(DepotScreen, EachPageShowsItsFortyPositionsAndNoneFrom1200On) {
    // The last position of the five basic pages: page 5 starts at 1000 + 4 * 40 = 1160, so its
    // cell 40 is 1199. The blade must appear there and on no other page's cell 40.
    own(1199, kBlade);
    open(kKey);
    // The order jumps backwards and forwards, and page 2 is chosen twice in a row, to show that
    // tapping the current tab again keeps its page.
    const struct {
        int tab, first, last;
    } cases[] = {{5, 1160, 1199}, {2, 1040, 1079}, {2, 1040, 1079}, {3, 1080, 1119}, {4, 1120, 1159}, {1, 1000, 1039}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        tab(c.tab);
        EXPECT_EQ(cellPos(1), c.first);
        EXPECT_EQ(cellPos(40), c.last);
        EXPECT_EQ(cellType(40), c.tab == 5 ? std::optional<int32_t>(kBlade) : std::nullopt);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(widget<host::Button>(kKey, "listtab" + std::to_string(i))->getNormalTexture(),
                      i == c.tab ? ItemPageGrid::kTabSelected : ItemPageGrid::kTabNormal);
        for (int i = 1; i <= 40; ++i)
            EXPECT_TRUE(shown(kKey, "bag_cellbox" + std::to_string(i)));
    }
}

TEST_F(DepotScreen, ADoubleTapTakesAFilledCellOutToTheBag) {
    // The first field of a move is the position taken from: cell 4 of the first page is 1003. A
    // full bag must produce the notice and no request, and an empty cell neither of them.
    const struct {
        const char* what;
        int cell;
        bool bagFull;
        std::vector<std::vector<int32_t>> moves;
        std::vector<std::string> notices;
    } cases[] = {
        {"room in the bag", 4, false, {{1003, -9999, 0}}, {}},
        {"a full bag", 4, true, {}, {"背包空间不足"}},
        {"an empty cell", 5, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the bag filled in the second case would still be full in the third.
        NetClient.mItems.clear();
        own(1003, kOre, 7);
        if (c.bagFull)
            fill(0, Const::ITEM_BAG_SIZE);
        open(kKey);
        const size_t before = sent(NetProtocol::cReqItemPositionExchange, 3).size();
        events.clear();
        doubleTap(slot(kKey, c.cell));
        auto moves = sent(NetProtocol::cReqItemPositionExchange, 3);
        // The list runs on through all the cases, so the moves sent before this double tap are cut
        // off and what remains belongs to this case.
        moves.erase(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(notices(), c.notices);
        EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty()) << "depot cells show no tips";
        close(kKey);
    }
}

TEST_F(DepotScreen, AddedPositionsGetAsManyFurtherPagesAsTheyNeed) {
    // There are five basic pages, plus one for each started group of 40 added positions: 40 still
    // fit on page 6, and 41 need page 7.
    const struct {
        int64_t added;
        int pages;
    } cases[] = {{0, 5}, {5, 6}, {40, 6}, {41, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        NetClient.mDepotSlotAdd = c.added;
        open(kKey);
        for (int i = 6; i <= 8; ++i) {
            auto t = holder(kKey)->findByName("listtab" + std::to_string(i));
            // A tab that was never made and one that is hidden both count as absent. Going up to 8
            // also checks that no page too many appears.
            EXPECT_EQ(t && t->isVisible(), i <= c.pages) << i;
        }
        close(kKey);
    }

    NetClient.mDepotSlotAdd = 5;
    own(1202, kBlade);
    open(kKey);
    auto sixth = widget<host::Button>(kKey, "listtab6");
    auto fifth = widget<host::Button>(kKey, "listtab5");
    auto fourth = widget<host::Button>(kKey, "listtab4");
    // The new tab continues the column: it stands as far from the fifth as the fifth stands from
    // the fourth.
    EXPECT_EQ(sixth->getPosition(), fifth->getPosition() + (fifth->getPosition() - fourth->getPosition()));
    EXPECT_EQ(sixth->getTitleText(), "6");
    tab(6);
    EXPECT_EQ(sixth->getNormalTexture(), ItemPageGrid::kTabSelected);
    EXPECT_EQ(fifth->getNormalTexture(), ItemPageGrid::kTabNormal);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(cellPos(i), 1200 + i - 1);
    EXPECT_EQ(cellType(3), kBlade);
    // Five added positions fill cells 1 to 5 with 1200 to 1204. The other cells are hidden and
    // have no position, so nothing can be stored into a place that does not exist.
    for (int i = 6; i <= 40; ++i) {
        EXPECT_FALSE(shown(kKey, "bag_cellbox" + std::to_string(i))) << i;
        EXPECT_EQ(cellPos(i), std::nullopt);
    }
    // Slots the server adds while the partly filled page is shown: its new cells show at once.
    own(1207, kBlade);
    // The blade at 1207 is owned before the message but lies past the last position, 1204. Once
    // ten are added, it belongs to cell 8, since 1200 + 8 - 1 = 1207.
    core::ByteArray grow = nettest::msg(NetProtocol::cNotifySlotAdd);
    // The first number is the new total and not an increase: 10 after 5 gives 10 added positions,
    // not 15.
    grow.writeInt(10).writeInt(0).writeInt(120);
    NetClient.ParseMsg(grow);
    ASSERT_EQ(NetClient.mDepotSlotAdd, 10);
    EXPECT_EQ(sixth->getNormalTexture(), ItemPageGrid::kTabSelected);
    for (int i = 6; i <= 10; ++i) {
        EXPECT_TRUE(shown(kKey, "bag_cellbox" + std::to_string(i))) << i;
        EXPECT_EQ(cellPos(i), 1200 + i - 1);
    }
    EXPECT_EQ(cellType(8), kBlade);
    EXPECT_FALSE(shown(kKey, "bag_cellbox11"));
    tab(1);
    EXPECT_TRUE(shown(kKey, "bag_cellbox40")) << "the full pages show every cell again";

    // Slots the server adds while the depot is open.
    core::ByteArray m = nettest::msg(NetProtocol::cNotifySlotAdd);
    // Of the 45 positions, 40 fill page 6 and 5 go to page 7. That page starts at 1240, so its
    // cell 5 is 1244.
    m.writeInt(45).writeInt(0).writeInt(120);
    NetClient.ParseMsg(m);
    ASSERT_EQ(NetClient.mDepotSlotAdd, 45);
    auto seventh = widget(kKey, "listtab7");
    EXPECT_TRUE(seventh && seventh->isVisible());
    EXPECT_FALSE(holder(kKey)->findByName("listtab8"));
    tab(7);
    EXPECT_EQ(cellPos(5), 1244);
    EXPECT_FALSE(shown(kKey, "bag_cellbox6"));

    // Fewer added positions while the depot is open: the pages past them go at once.
    core::ByteArray fewer = nettest::msg(NetProtocol::cNotifySlotAdd);
    // Back to 5 added positions, so page 7, which is on show, no longer exists. The depot has to
    // move to page 6 by itself and draw its five cells.
    fewer.writeInt(5).writeInt(0).writeInt(120);
    NetClient.ParseMsg(fewer);
    ASSERT_EQ(NetClient.mDepotSlotAdd, 5);
    EXPECT_FALSE(seventh->isVisible());
    EXPECT_EQ(sixth->getNormalTexture(), ItemPageGrid::kTabSelected) << "the last page left is shown";
    EXPECT_EQ(cellPos(5), 1204);
    EXPECT_FALSE(shown(kKey, "bag_cellbox6"));
}

TEST_F(DepotScreen, TabsThatWouldRunBelowTheFrameScrollInsideIt) {
    // The frame's own coordinates of a node's corners.
    const auto box = [this](const host::NodePtr& n) {
        // Both corners go through world coordinates into the frame's space, so a tab inside the
        // scroll view can be compared with one that stands directly on the frame.
        const host::Size s = n->getContentSize();
        const host::Vec2 lo = holder(kKey)->convertToNodeSpace(n->convertToWorldSpace({0, 0}));
        const host::Vec2 hi = holder(kKey)->convertToNodeSpace(n->convertToWorldSpace({s.width, s.height}));
        return std::pair{lo, hi};
    };
    // Nine pages fit in the column: the tabs stay on the frame.
    NetClient.mDepotSlotAdd = 160;
    // 160 added positions make 4 further pages, nine in all, which is the most the column holds
    // without scrolling.
    open(kKey);
    EXPECT_FALSE(holder(kKey)->findByName("listtab_scroll"));
    ASSERT_TRUE(widget(kKey, "listtab9"));
    EXPECT_GE(box(widget(kKey, "listtab9")).first.y, 0);
    close(kKey);

    // 161 is the first count that needs a tenth page, and 1800 makes 5 + 45 = 50 pages, far more
    // than the frame can hold.
    for (int64_t added : {161, 1800}) {
        SCOPED_TRACE(added);
        NetClient.mDepotSlotAdd = added;
        open(kKey);
        const int pages = ItemPageGrid::pagesFor(added);
        auto scroll = std::dynamic_pointer_cast<host::ScrollView>(holder(kKey)->findByName("listtab_scroll"));
        ASSERT_TRUE(scroll);
        const host::Size frame = holder(kKey)->getContentSize();
        const auto [lo, hi] = box(scroll);
        EXPECT_GE(lo.x, 0);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.y, frame.height);
        for (int i = 1; i <= pages; ++i) {
            auto t = widget(kKey, "listtab" + std::to_string(i));
            ASSERT_TRUE(t) << i;
            // All the tabs move into the scroll view, the first five as well; otherwise some would
            // stay fixed while the rest scroll.
            EXPECT_EQ(t->getParent(), scroll->getInnerContainer().get()) << i;
            EXPECT_TRUE(t->isVisible()) << i;
        }
        // The first tabs stand where the layout put them; the last one is reached by scrolling.
        auto tab1 = widget(kKey, "listtab1");
        const host::Vec2 first = box(tab1).first;
        // The layout places the centre of the first tab at 70, 650, and half its size leads to the
        // lower left corner. Half a unit is allowed for rounding in the conversions.
        EXPECT_NEAR(first.x, 70 - tab1->getContentSize().width / 2, 0.5f);
        EXPECT_NEAR(first.y, 650 - tab1->getContentSize().height / 2, 0.5f);
        scroll->jumpToBottom();
        const auto last = box(widget(kKey, "listtab" + std::to_string(pages)));
        EXPECT_GE(last.first.y, lo.y - 0.5f);
        tab(pages);
        // For 161 added positions the tenth page starts at 1000 + 9 * 40 = 1360, and for 1800 the
        // fiftieth starts at 2960.
        EXPECT_EQ(cellPos(1), 1000 + (pages - 1) * 40);
        close(kKey);
    }

    // Pages dropped while the depot is open go from the scroll view as well.
    NetClient.mDepotSlotAdd = 200;
    open(kKey);
    ASSERT_TRUE(holder(kKey)->findByName("listtab_scroll"));
    core::ByteArray fewer = nettest::msg(NetProtocol::cNotifySlotAdd);
    // From 200 added positions to 40 means from ten pages to six. The tabs from 7 on can still be
    // found by name but must no longer be visible.
    fewer.writeInt(40).writeInt(0).writeInt(120);
    NetClient.ParseMsg(fewer);
    EXPECT_TRUE(widget(kKey, "listtab6")->isVisible());
    EXPECT_FALSE(widget(kKey, "listtab7")->isVisible());
    EXPECT_FALSE(widget(kKey, "listtab10")->isVisible());
}

TEST_F(DepotScreen, StoringIntoAFullDepotFillsTheAddedPositionsWhichHaveTheirPage) {
    util::services().getPanel = [this](const std::string& key) -> host::NodePtr { return panels->getPanel(key); };
    // Fills the basic positions of the depot, so a free place can come only from the added ones.
    fill(Const::ITEM_DEPOT_BEGIN, Const::ITEM_DEPOT_END);
    NetClient.mDepotSlotAdd = 0;
    own(3, kBlade);
    open(PanelBag::kKey);
    tapThrough(widget(PanelBag::kKey, "button2"));
    // The depot is opened here by the bag's button and not by open(), so the test completes the
    // loading of its atlas itself.
    completeAtlas(kKey);
    ASSERT_TRUE(isOpen(kKey));
    events.clear();
    doubleTap(slot(PanelBag::kKey, 4));
    EXPECT_TRUE(sent(NetProtocol::cReqItemPositionExchange, 3).empty()) << "no added position: the depot is full";
    EXPECT_EQ(notices(), std::vector<std::string>{"仓库空间不足"});

    core::ByteArray added = nettest::msg(NetProtocol::cNotifySlotAdd);
    added.writeInt(5).writeInt(0).writeInt(120);
    NetClient.ParseMsg(added);
    doubleTap(slot(PanelBag::kKey, 4));
    // Cell 4 of the bag is position 3, and the first free place is the first added one, 1200. This
    // is the one request so far, since the attempt on the full depot sent none.
    EXPECT_EQ(sent(NetProtocol::cReqItemPositionExchange, 3), (std::vector<std::vector<int32_t>>{{3, 1200, 0}}));
    // The server's answer: the item now lies at 1200.
    NetClient.mItems.erase(3);
    own(1200, kBlade);
    // The items were changed by hand, so the event tells the screens about it, as the client would
    // after a real answer.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", 1200}}));
    tab(6);
    EXPECT_EQ(cellType(1), kBlade);
}

TEST_F(DepotScreen, TidyingCoolsDownApartFromTheBagAndRedrawsThePageAtItsEnd) {
    open(PanelBag::kKey);
    tapThrough(widget(PanelBag::kKey, "button2")); // the bag beside, as its depot button opens the depot
    completeAtlas(kKey);
    auto button = widget<host::Button>(kKey, "button1");
    tapThrough(button);
    EXPECT_EQ(sent(NetProtocol::cReqSortItem, 1), (std::vector<std::vector<int32_t>>{{1}}));
    EXPECT_EQ(NetClient.mSortFlag, 1);
    EXPECT_FALSE(shown(kKey, "bag_ckzl"));
    EXPECT_TRUE(widget<host::Button>(PanelBag::kKey, "button1")->isTouchEnabled()) << "the bag's own cool-down";
    own(1001, kOre); // the tidied order, with the slots' redraws held back by the sort
    // Half a second moves the checks into the middle of each countdown second, away from the
    // moment when the number changes.
    seconds(0.5);
    for (int left = Const::BagTidyIntrval; left >= 1; --left) {
        SCOPED_TRACE(left);
        EXPECT_EQ(button->getTitleText(), std::to_string(left));
        EXPECT_FALSE(button->isTouchEnabled());
        // Position 1001 is cell 2. It already holds the ore, but the cell must stay empty until
        // the cool-down ends.
        EXPECT_EQ(cellType(2), std::nullopt);
        // Tapping the disabled button in each second must send nothing, which the single sort
        // request counted after the loop confirms.
        tapThrough(button);
        seconds(1);
    }
    EXPECT_EQ(sent(NetProtocol::cReqSortItem, 1).size(), 1u);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getTitleText(), "");
    EXPECT_TRUE(shown(kKey, "bag_ckzl"));
    EXPECT_EQ(cellType(2), kOre) << "the end of the cool-down redraws the page";
}

} // namespace panel_depot_test

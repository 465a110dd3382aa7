// The strengthening screen and its frame: both keys, the page tabs that remove the other page, the
// picker (its fixed cells, the first cell's name, what each page lists, a full bag, nothing worn,
// taps), the money labels, the strengthening record (stars, bar, costs, lines, bad records), the
// strengthen button and its notice, the result effects, pushes for a page that is gone, and the
// stone shop.
#include "app/panels/forging/PanelDuanZao.h"
#include "app/panels/base/ResultEffect.h"
#include "app/panels/forging/QiangHuaPage.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace panel_duan_zao_test {

using utiltest::tapThrough;

// Items the fixture registers. Sword and ring get the equipment type; potion and stone get Type 0,
// so neither can enter the picker.
constexpr int kDzSword = 70701, kDzRing = 70702, kDzPotion = 70703, kDzStone = 70704;
// What the panel reports for an empty cell and for no chosen piece. Bag positions start at 0 and
// the worn ones used here go down to -246, so -9999 cannot be mistaken for a real position. Zero
// would not do, since it is the first bag slot.
constexpr int32_t kDzEmpty = -9999;
constexpr const char* kDzType = "PanelDuanZao";
constexpr const char* kDzEffect = "spriteEffect";
// Cost colours: gold when the player has enough, red when short.
const host::Color3B kDzGold{247, 186, 52}, kDzRed{255, 0, 0};

// Tests place items first, open the screen with openForge, then act by taps or by pushes in the
// server's form, and read back widgets, data() or the requests sent. NetClient, the search paths
// and the two managers are shared by the whole process, so the fixture resets them on both sides
// of a test.
class DuanZaoScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "main_forge";
    static constexpr const char* kPath = "gui.PanelDuanZao.handlePanelData";

    // Members are built before this body runs, so art already has its folder when the search path
    // and the atlas files need it.
    DuanZaoScreen() {
        for (int id : {kDzSword, kDzRing, kDzPotion, kDzStone}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "物品" + std::to_string(id);
            c.Type = id == kDzPotion || id == kDzStone ? 0 : Const::ITEM_TYPE_EQUIP;
            c.SubType = id == kDzRing ? Const::EQUIP_TYPE_RING : Const::EQUIP_TYPE_WEAPON;
            ItemConfig.LoadConfig(c);
        }
        NetClient.mItems.clear();
        auto& files = host::FileUtils::getInstance();
        // Taken before the temporary folder is added, so that the destructor can put back the list
        // without it.
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        // Plays animations as node actions, so the frames and seconds a test lets pass move them
        // on. An animation that yields no action is skipped.
        core::AnimationManager::getInstance().setRunner([](const host::NodePtr& node, const core::AnimationPtr& a) {
            if (auto action = core::animationAction(a))
                node->runAction(action);
        });
        // The two results, and the looping marks of the picker column, the grid and the stone.
        for (int id : {60015, 65400, 80060, 300031, 34048})
            atlas(id, "fx" + std::to_string(id) + "_");
    }
    // This body runs before the members are destroyed, so the search list no longer names the
    // folder when art goes.
    ~DuanZaoScreen() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
        NetClient.mItems.clear();
    }

    // Writes a three-picture effect under the id. Id 60015 with prefix "fx60015_" gives
    // fx60015_00, fx60015_01 and fx60015_02, so a sprite's picture name tells which effect it
    // plays.
    void atlas(int id, const std::string& prefix) {
        const std::string folder = art.path() + "anim/" + std::to_string(AVATAR_RES::EFFECT);
        std::filesystem::create_directories(folder);
        std::ofstream out(folder + "/" + std::to_string(id) + ".atlas");
        for (int i = 0; i < 3; ++i)
            out << "frame " << prefix << "0" << i << " 0 0 8 8\n";
    }
    // Puts one piece straight into the client's item map, with the map key and the item's own
    // position kept equal; a piece already there is replaced. No event is sent, so an open picker
    // does not list it until something rebuilds the list.
    static void item(int32_t pos, int typeId, int level) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        it.mLevel = level;
        NetClient.mItems[pos] = it;
    }

    // Opens the screen and then drops the requests and events gathered so far, so the checks that
    // follow see what the test itself caused. A failed ASSERT ends this helper, not the calling
    // test.
    void openForge(const std::string& key = kKey) {
        open(key);
        frames(2);
        ASSERT_TRUE(isOpen(key));
        forgetRequests();
        events.clear();
    }
    PanelDuanZao* screen(const std::string& key = kKey) { return module<PanelDuanZao>(key); }
    // Null when the screen is closed and also when another page is shown, which is how tests see
    // that the strengthening page is gone.
    QiangHuaPage* qhPage() { return screen() ? screen()->pageAs<QiangHuaPage>() : nullptr; }
    // Tabs count from 1, as curTab does: n = 2 presses the entry at index 1. The two frames let
    // the page change before the caller looks.
    void pressTab(const char* bar, int n) {
        auto tab = widget<UITab>(kKey, bar);
        ASSERT_TRUE(tab);
        ASSERT_GE(tab->getTabs().size(), static_cast<size_t>(n));
        tapThrough(tab->getTabs()[static_cast<size_t>(n - 1)]);
        frames(2);
    }
    // Cells count from 1. The result is null when there is no grid or the grid has no such cell at
    // hand.
    host::WidgetPtr cell(int64_t n) {
        auto list = widget<UITableView>(kKey, "equipList");
        return list ? list->getModelByIndex(n) : nullptr;
    }
    // The item slot hangs under the cell's "icon" child, and it is the slot that takes taps. A
    // missing link on the way gives null instead of a crash.
    host::WidgetPtr cellSlot(int64_t n) {
        auto c = cell(n);
        auto icon = c ? c->getChildByName("icon") : nullptr;
        return icon ? std::dynamic_pointer_cast<host::Widget>(icon->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // An empty cell still has a slot state and gives kDzEmpty; nullopt means that no slot state or
    // no position was found. Tests can therefore tell an empty cell from one that was not drawn.
    std::optional<int32_t> cellShows(int64_t n) {
        auto st = UIItem::slotState(cellSlot(n));
        return st ? st->itemPos : std::nullopt;
    }
    // A single tap acts after a short wait in which a second one could follow, so the half second
    // must pass before its request can be seen.
    void tapCell(int64_t n) {
        tapThrough(cellSlot(n));
        seconds(0.5);
    }
    // The cells the grid shows in all.
    int64_t cellCount() {
        auto list = widget<UITableView>(kKey, "equipList");
        // With no grid the answer is -1, which no expected count can equal.
        return list ? list->getTotalLength() : -1;
    }
    // Scrolls the grid to its last rows, which are then drawn.
    void scrollToEnd() {
        auto list = widget<UITableView>(kKey, "equipList");
        ASSERT_TRUE(list);
        // Offset zero is the bottom end of the list, not its top.
        list->setContentOffset({0, 0});
        frames(2);
    }
    host::TextPtr label(const std::string& name) { return widget<host::Text>(kKey, name); }
    std::string textOf(const std::string& name) {
        auto l = label(name);
        return l ? l->getString() : "<none>";
    }
    // Holds just the requests to this panel's script path; requests() is used where traffic of any
    // kind matters.
    std::vector<nlohmann::json> sent() { return scriptsTo(kPath); }
    // Builds an expected request. It is compared as JSON, so the order of keys plays no part.
    static nlohmann::json action(const char* id, nlohmann::json params) {
        return {{"actionid", id}, {"params", std::move(params)}};
    }
    // Sends a strengthening record in the server's form and lets one frame pass so that the page
    // has drawn it.
    void record(nlohmann::json dataTable) {
        push(kDzType, nlohmann::json{{"cmd", "updateQiangHua"}, {"dataTable", std::move(dataTable)}});
        frames(1);
    }
    // A record in which 5 stones are owned and 3 needed, so the stone cost is met, while 100 gold
    // is asked, which a test meets or misses through the character's money. It has two current
    // lines and three next ones, so one current label is left over.
    static nlohmann::json sample(int64_t level) {
        return {{"level", level},
                {"chipTypeId", kDzStone},
                {"chipNum", 3},
                {"ownNum", 5},
                {"needMoney", 100},
                {"needVcion", 20},
                {"winPro", 40},
                {"curValues", {"攻击+10", "防御+5"}},
                {"nextValues", {"攻击+12", "防御+6", "生命+50"}}};
    }
    // The stars as the pictures show them: lit count and the picture family.
    std::pair<int, std::string> stars() {
        int lit = 0;
        std::string family;
        for (int i = 1; i <= 10; ++i) {
            const std::string pic = picture(kKey, "star" + std::to_string(i));
            if (pic.find("_light") != std::string::npos)
                ++lit;
            // Overwritten on each turn, so the family returned is that of the tenth star. A
            // picture of neither family is returned by its full name, which makes the comparison
            // fail with a readable text.
            family = pic.rfind("img_yang", 0) == 0 ? "yang" : pic.rfind("img_star", 0) == 0 ? "star" : pic;
        }
        return {lit, family};
    }
    std::string barText() {
        auto bar = widget<UILoadingBar>(kKey, "bar");
        return bar && bar->getLabel() ? bar->getLabel()->getString() : "<none>";
    }
    // Names the picture now shown. An animated sprite may be at any of its three pictures, so
    // callers compare the prefix unless they look right after the start.
    static std::string shows(const host::NodePtr& node) {
        auto* s = dynamic_cast<host::Sprite*>(node.get());
        return s ? s->getPictureName() : "<no sprite>";
    }

    // Holds the atlas files for as long as the test runs.
    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
};

// ---- opening and the frame

TEST_F(DuanZaoScreen, BothKeysOpenTheStrengtheningPageOverTheWornList) {
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 3);
    // The keys are opened one after the other, with a close and a frame between them, so the
    // second starts from a new screen.
    for (const char* key : {"main_forge", "menu_duanzao"}) {
        SCOPED_TRACE(key);
        openForge(key);
        ASSERT_TRUE(screen(key));
        EXPECT_EQ(screen(key)->data().curTab, 1);
        EXPECT_TRUE(screen(key)->pageAs<QiangHuaPage>());
        EXPECT_EQ(screen(key)->data().curEquipType, "roleEquips");
        EXPECT_EQ(screen(key)->data().curEquips, std::vector<int32_t>{Const::ITEM_WEAPON_POSITION});
        EXPECT_EQ(screen(key)->data().curQhPos, kDzEmpty);
        EXPECT_FALSE(screen(key)->data().openVcion);
        EXPECT_FALSE(screen(key)->data().openStone);
        EXPECT_FALSE(widget(key, "fastBuyBox")->isVisible()) << "the shop box stays closed";
        EXPECT_FALSE(widget(key, "btnBuyMoney")->isVisible());
        // The looping marks: the column's and the grid's, each its own effect at its own place.
        const std::tuple<const char*, const char*, host::Vec2> marks[] = {{"contentRight", "fx80060_", {-95, 566}},
                                                                          {"equipList", "fx300031_", {-299, -35}}};
        // The position is checked along with the pictures, since both marks have the same child
        // name and differ in parent, effect and place.
        for (const auto& [name, pictures, at] : marks) {
            SCOPED_TRACE(name);
            auto fx = widget(key, name)->getChildByName(kDzEffect);
            ASSERT_TRUE(fx);
            EXPECT_EQ(shows(fx).rfind(pictures, 0), 0u) << shows(fx);
            EXPECT_EQ(fx->getPosition(), at);
        }
        EXPECT_TRUE(sent().empty()) << "opening asks for nothing";
        close(key);
        frames(1);
    }
    EXPECT_EQ(panels->registry().count("menu_forge"), 0u) << "no screen is named for it";
}

TEST_F(DuanZaoScreen, ThePickerAlwaysHasItsCellsAndOnlyTheFirstBearsTheGuideName) {
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 1);
    openForge();
    // One worn sword gives one entry, yet the grid has its 76 cells: the count does not follow the
    // list.
    EXPECT_EQ(cellCount(), 76);
    ASSERT_TRUE(cell(1));
    // The name is given to the first cell alone, so a search from the screen's holder, as in the
    // next check, finds one definite cell.
    EXPECT_EQ(cell(1)->getName(), "item_upgrade");
    EXPECT_TRUE(holder(kKey)->findByName("item_upgrade"));
    for (int64_t n : {2, 3, 5, 8}) {
        auto c = cell(n);
        ASSERT_TRUE(c) << n;
        EXPECT_EQ(c->getName(), "") << n;
    }
    EXPECT_EQ(cellShows(1), Const::ITEM_WEAPON_POSITION);
    EXPECT_EQ(cellShows(2), kDzEmpty);
}

TEST_F(DuanZaoScreen, MoneyLabelsShowGoldIngotsAndBoundGoldAndFollowTheirEvent) {
    // The label names do not match the fields: lblVcoin shows mGameMoney, lblBVcoin shows mVCoin
    // and lblBMoney shows mGameMoneyBind.
    NetClient.mCharacter.mGameMoney = 1200;
    NetClient.mCharacter.mVCoin = 35;
    // A bound amount that is not known yet has to show as "0".
    NetClient.mCharacter.mGameMoneyBind = std::nullopt;
    openForge();
    EXPECT_EQ(textOf("lblVcoin"), "1200");
    EXPECT_EQ(textOf("lblBVcoin"), "35");
    EXPECT_EQ(textOf("lblBMoney"), "0");
    // Writing the fields draws nothing by itself; the money event makes the labels read them
    // again.
    NetClient.mCharacter.mGameMoneyBind = 77;
    NetClient.mCharacter.mVCoin = 36;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_EQ(textOf("lblBMoney"), "77");
    EXPECT_EQ(textOf("lblBVcoin"), "36");
}

// ---- the picker

TEST_F(DuanZaoScreen, EachPageListsItsLevelsOfTheWornPieces) {
    // The four levels sit on the limits. Page 1 takes levels below 20, here 19 and 0; page 2, with
    // no source chosen, takes 1 to 20, here 19 and 20. The ring at 21 is on neither.
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 19);
    item(Const::ITEM_CLOTH_POSITION, kDzSword, 20);
    item(Const::ITEM_RING1_POSITION, kDzRing, 21);
    item(Const::ITEM_HAT_POSITION, kDzSword, 0);
    openForge();
    EXPECT_EQ(screen()->data().curEquips, (std::vector<int32_t>{Const::ITEM_WEAPON_POSITION, Const::ITEM_HAT_POSITION}))
        << "19 is listed here, 20 is not";
    pressTab("tablistv", 2);
    ASSERT_EQ(screen()->data().curTab, 2);
    EXPECT_EQ(screen()->data().curEquips,
              (std::vector<int32_t>{Const::ITEM_WEAPON_POSITION, Const::ITEM_CLOTH_POSITION}))
        << "the inheritance page lists 20 but no level-0 piece before a source";
    // Going back must list by the first page's rule again, not keep what the second page listed.
    pressTab("tablistv", 1);
    EXPECT_EQ(screen()->data().curEquips,
              (std::vector<int32_t>{Const::ITEM_WEAPON_POSITION, Const::ITEM_HAT_POSITION}));
}

TEST_F(DuanZaoScreen, TheWornListFollowsItsTableOrderAndTheBagListItsPositions) {
    // Worn out of table order, plus a bag of equipment, non-equipment and a level-20 piece.
    item(Const::newPosition(23), kDzSword, 1);
    item(Const::ITEM_RING2_POSITION, kDzRing, 1);
    item(Const::ITEM_VOSKTEJIE1_POSITION, kDzRing, 1);
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 1);
    item(-60, kDzSword, 1); // a worn position the table does not have
    // Of the bag pieces the potion is no equipment and the ring at 9 has level 20, which leaves
    // positions 5 and 0. They were added in that order but are listed as 0, 5.
    item(5, kDzSword, 2);
    item(2, kDzPotion, 0);
    item(9, kDzRing, 20);
    item(0, kDzRing, 0);
    openForge();
    EXPECT_EQ(screen()->data().curEquips,
              (std::vector<int32_t>{Const::ITEM_WEAPON_POSITION, Const::ITEM_RING2_POSITION,
                                    Const::ITEM_VOSKTEJIE1_POSITION, Const::newPosition(23)}));
    pressTab("tablisth", 2);
    EXPECT_EQ(screen()->data().curEquipType, "bagEquips");
    EXPECT_EQ(screen()->data().curEquips, (std::vector<int32_t>{0, 5}));
    // Position 0 is a real bag slot and must not be read as "empty".
    EXPECT_EQ(cellShows(1), 0);
    EXPECT_EQ(cellShows(2), 5);
    EXPECT_EQ(cellShows(3), kDzEmpty);
    EXPECT_EQ(PanelDuanZao::roleEquipPos().size(), 47u);
}

TEST_F(DuanZaoScreen, EveryRowOfTheWornTableIsListedInItsOrder) {
    // Written out by hand instead of read from roleEquipPos, so a change to the table's order
    // fails here. The order is not numeric: -16 comes before -6.
    std::vector<int32_t> want{-2,  -4,  -10, -12, -16, -6,  -8,  -11, -13, -14, -86, -88,
                              -28, -22, -30, -24, -34, -36, -32, -26, -80, -82, -84, -90};
    // From -202 to -246 in steps of two is 23 positions, which with the 24 above make 47.
    for (int32_t pos = -202; pos >= -246; pos -= 2)
        want.push_back(pos);
    ASSERT_EQ(want.size(), 47u);
    for (int32_t pos : want)
        item(pos, kDzSword, 1);
    item(-18, kDzSword, 1); // worn, but in no row
    openForge();
    EXPECT_EQ(screen()->data().curEquips, want);
    EXPECT_EQ(cellShows(1), -2);
}

TEST_F(DuanZaoScreen, AFullBagShowsTheFirstSeventySixEligiblePiecesByPosition) {
    // With 20 added slots the bag ends at ITEM_BAG_SIZE + 19, so the piece put at ITEM_BAG_SIZE +
    // 20 below is the first one outside.
    NetClient.mBagSlotAdd = 20;
    // Each fifth position gets a potion and, of the others, each seventh a level-20 sword.
    // Positions 1, 2, 3, 4, 6 and 8 are therefore the first eligible ones; 0, 5 and 7 drop out.
    for (int32_t pos = 0; pos < Const::ITEM_BAG_SIZE + 20; ++pos)
        item(pos, pos % 5 == 0 ? kDzPotion : kDzSword, pos % 7 == 0 ? 20 : 1);
    item(Const::ITEM_BAG_SIZE + 20, kDzSword, 1); // past the added slots
    openForge();
    pressTab("tablisth", 2);
    std::vector<int32_t> eligible;
    for (int32_t pos = 0; pos < Const::ITEM_BAG_SIZE + 20; ++pos)
        if (pos % 5 != 0 && pos % 7 != 0)
            eligible.push_back(pos);
    // Guards the test itself: with 76 pieces or fewer the cut at the grid's end would not be
    // tried.
    ASSERT_GT(eligible.size(), 76u);
    // The list in the data keeps all eligible pieces; the cut comes in the grid, not here.
    EXPECT_EQ(screen()->data().curEquips, eligible);
    EXPECT_EQ(cellCount(), 76) << "the grid keeps its cell count";
    for (int64_t n : {1, 40, 76})
        EXPECT_EQ(screen()->cellPosition(n), eligible[static_cast<size_t>(n - 1)]) << n;
    // A 77th eligible piece exists, but there is no cell for it, so asking for that cell gives the
    // empty value.
    EXPECT_EQ(screen()->cellPosition(77), kDzEmpty);
    // Cells are drawn as they come into view, so cell 76 can be read only once the grid stands at
    // its end. It shows index 75, the cells counting from 1.
    scrollToEnd();
    EXPECT_EQ(cellShows(76), eligible[75]);
}

TEST_F(DuanZaoScreen, HugeAddedBagSlotsWalkOnlyTheItemsHeld) {
    // 2^40 does not fit in 32 bits, and a loop over that many slots would not end in useful time.
    // The list has to come from the items held, with a wide slot count.
    NetClient.mBagSlotAdd = int64_t(1) << 40;
    item(3, kDzSword, 1);
    // The last position before the depot, so it still belongs to the bag.
    item(999, kDzSword, 1);
    // The depot begins at 1000: however many slots are added, its pieces are no bag pieces.
    for (int32_t depot : {1000, 1'000'000})
        item(depot, kDzSword, 1);
    openForge();
    pressTab("tablisth", 2);
    EXPECT_EQ(screen()->data().curEquips, (std::vector<int32_t>{3, 999}));
}

TEST_F(DuanZaoScreen, NothingWornShowsEmptyCellsThatTakeNoTapAndTheButtonGivesTheNotice) {
    openForge();
    EXPECT_TRUE(screen()->data().curEquips.empty());
    EXPECT_EQ(cellCount(), 76);
    for (int64_t n : {1, 2, 3})
        EXPECT_EQ(cellShows(n), kDzEmpty) << n;
    // Both the first cell, which has the guide name, and a plain one are tried. An empty cell may
    // neither send a request nor change the chosen position.
    tapCell(1);
    tapCell(2);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty()) << "a picker cell opens no tips";
    EXPECT_EQ(screen()->data().curQhPos, kDzEmpty);

    tapThrough(widget(kKey, "btnQh"));
    frames(1);
    // The alert text is compared with its colour markup, and the list must hold this one notice
    // and no other.
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>请先放入需要强化的装备"});
    EXPECT_TRUE(sent().empty());
}

// ---- choosing and strengthening

TEST_F(DuanZaoScreen, AChosenPieceIsAskedForAndStrengthenedWithBothSwitchesOff) {
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 4);
    openForge();
    tapCell(1);
    // -2 is the weapon position. Choosing a piece both stores it and asks the server for its
    // record; the page does not work the record out itself.
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("curQiangHuaEquip", {{"pos", -2}})});
    EXPECT_EQ(screen()->data().curQhPos, -2);
    auto st = UIItem::slotState(widget(kKey, "iconEquip")->getChildByName(UIItem::kSlotName));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->itemPos, -2);
    // The slot is drawn with the bag icon type although the piece is worn.
    EXPECT_EQ(st->iconType, Const::ICONTYPE::BAG);
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());

    // Drops the question sent by choosing the piece, so that what remains comes from the button.
    forgetRequests();
    tapThrough(widget(kKey, "btnQh"));
    frames(1);
    const auto out = requests();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].path, kPath);
    // Compared as raw text, unlike the other requests: this pins the order of the fields and shows
    // both flags as false, not left out.
    EXPECT_EQ(out[0].payload, R"({"actionid":"startQiangHua","params":{"pos":-2,"flag1":false,"flag2":false}})");
    EXPECT_TRUE(alertTexts().empty());
}

TEST_F(DuanZaoScreen, ADoubleTapOnAPickerCellDoesNothing) {
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 4);
    openForge();
    // No time passes between the two taps, so they count as a double tap and the first must not
    // act as a single one either.
    tapThrough(cellSlot(1));
    tapThrough(cellSlot(1));
    seconds(0.5);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(NetClient.getNetItem(Const::ITEM_WEAPON_POSITION)) << "nothing is taken off";
    // Looks at requests to any path, so a double tap that acted through some other service would
    // be noticed too.
    EXPECT_TRUE(requests().empty());
}

TEST_F(DuanZaoScreen, TheCheckBoxTurnsTheIngotSwitchOnAndOff) {
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 4);
    openForge();
    tapCell(1);
    // The record's level decides whether the box is shown, so one below 10 has to arrive before
    // the box can be used.
    record(sample(4));
    auto box = widget(kKey, "btnOneKey");
    ASSERT_TRUE(box->isVisible()) << "switched on below level 10";
    // The layout keeps it off-page; the tap reaches it as a touch on its place would.
    for (bool on : {true, false, true}) {
        hudtest::tap(box);
        EXPECT_EQ(screen()->data().openVcion, on);
        EXPECT_EQ(box->isHighlighted(), on);
    }
    forgetRequests();
    tapThrough(widget(kKey, "btnQh"));
    // The three taps leave the switch on, which travels as flag1. Flag2 stays false, as this page
    // gives no way to change it.
    EXPECT_EQ(sent(),
              std::vector<nlohmann::json>{action("startQiangHua", {{"pos", -2}, {"flag1", true}, {"flag2", false}})});
    EXPECT_FALSE(holder(kKey)->findByName("btnAutoVcion")) << "the page has no stone switch";
}

// ---- the strengthening record

TEST_F(DuanZaoScreen, StarsBarAndButtonsFollowTheLevel) {
    struct Case {
        int64_t level;
        // Levels 1 to 10 light that many stars. From 11 the count starts again in the second
        // family: 11 gives 1, 20 gives 10 and 29 gives 9. Level 30 gives 0 and 45 gives 5; a
        // negative level lights none.
        int lit;
        const char* family;
        // Whether the one-key box and its text are shown: yes at 9, no from 10 on.
        bool oneKey;
        const char* bar;
        // Whether the button is shown. It goes at 30 and above, where the bar reads "Max" and both
        // costs read 0.
        bool strengthen;
        const char* stone;
        const char* money;
        host::Color3B moneyColour;
    };
    // The record asks 100 gold of a player who has 99: red until the top level clears the costs.
    const Case cases[] = {
        {9, 9, "star", true, "当前阶段成功率:40%", true, "3", "100", kDzRed},
        {10, 10, "star", false, "当前阶段成功率:40%", true, "3", "100", kDzRed},
        {11, 1, "yang", false, "当前阶段成功率:40%", true, "3", "100", kDzRed},
        {20, 10, "yang", false, "当前阶段成功率:40%", true, "3", "100", kDzRed},
        {29, 9, "yang", false, "当前阶段成功率:40%", true, "3", "100", kDzRed},
        {30, 0, "yang", false, "Max", false, "0", "0", kDzGold},
        {0, 0, "star", true, "当前阶段成功率:40%", true, "3", "100", kDzRed},
        {-3, 0, "star", true, "当前阶段成功率:40%", true, "3", "100", kDzRed},
        {45, 5, "yang", false, "Max", false, "0", "0", kDzGold},
    };
    NetClient.mCharacter.mGameMoney = 90;
    // Bound and free gold count together: 90 + 9 = 99, one short of the 100 asked.
    NetClient.mCharacter.mGameMoneyBind = 9;
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 4);
    openForge();
    // The records are drawn one after another on the same page, so their order matters. Level 0
    // comes after 30 and shows that the button, the one-key box, the costs and the bar come back
    // after the top level took them away.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        record(sample(c.level));
        EXPECT_EQ(stars(), (std::pair<int, std::string>{c.lit, c.family}));
        EXPECT_EQ(shown(kKey, "btnOneKey"), c.oneKey);
        EXPECT_EQ(shown(kKey, "oneKeyDesp"), c.oneKey);
        EXPECT_EQ(barText(), c.bar);
        auto bar = widget<UILoadingBar>(kKey, "bar");
        // A chance of 40 fills 0.4 of the bar; at the top level the bar is full. The ratio is
        // compared because the bar's own maximum is not fixed here.
        EXPECT_DOUBLE_EQ(bar->getValue() / bar->getMax(), c.strengthen ? 0.4 : 1.0);
        EXPECT_EQ(bar->getLabel()->getTextColor(), (host::Color4B{0x30, 0xff, 0x00, 255}));
        EXPECT_EQ(shown(kKey, "btnQh"), c.strengthen);
        EXPECT_EQ(textOf("labNeedStone"), c.stone);
        // Gold at each level: 5 stones are owned against 3, and the 0 of the top level is met as
        // well.
        EXPECT_EQ(label("labNeedStone")->getColor(), kDzGold);
        EXPECT_EQ(textOf("labNeedMoney"), c.money);
        EXPECT_EQ(label("labNeedMoney")->getColor(), c.moneyColour);
        EXPECT_EQ(picture(kKey, "imgStone"), "vosk_qianghua");
        EXPECT_FALSE(shown(kKey, "labMan")) << "never shown";
    }
}

TEST_F(DuanZaoScreen, CostsAndLinesAreDrawnFromTheRecord) {
    NetClient.mCharacter.mGameMoney = 60;
    // 60 + 40 = 100 gold, exactly the price in the sample, so the cases can stand on the limit.
    NetClient.mCharacter.mGameMoneyBind = 40;
    openForge();
    struct Case {
        nlohmann::json patch;
        host::Color3B stone, money;
    };
    // Owning just as much as is needed counts as enough. In turn: 2 of 3 stones is red; 3 of 3 is
    // gold but a price of 101 against 100 is red; 9 stones with a price of 100 is gold for both.
    const Case cases[] = {
        {{{"ownNum", 2}, {"chipNum", 3}}, kDzRed, kDzGold},
        {{{"ownNum", 3}, {"chipNum", 3}, {"needMoney", 101}}, kDzGold, kDzRed},
        {{{"ownNum", 9}, {"chipNum", 3}, {"needMoney", 100}}, kDzGold, kDzGold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patch.dump());
        // Each case starts from a new sample and update replaces only the patched keys, so nothing
        // carries over from the case before.
        nlohmann::json r = sample(5);
        r.update(c.patch);
        record(r);
        EXPECT_EQ(label("labNeedStone")->getColor(), c.stone);
        EXPECT_EQ(label("labNeedMoney")->getColor(), c.money);
        EXPECT_EQ(textOf("labNeedMoney"), std::to_string(r["needMoney"].get<int>()));
        EXPECT_EQ(textOf("labOwnStone"), "背包拥有:" + std::to_string(r["ownNum"].get<int>()) + "个");
        EXPECT_EQ(textOf("Text_10_0"), "20");
    }
    EXPECT_FALSE(seen(kKey, "labNeedMoney")) << "the layout keeps the gold cost out of sight";

    // Two current lines: the third is emptied and hidden; five next lines: two are cut.
    nlohmann::json r = sample(5);
    // Five lines for three labels: "d" and "e" have no place and are dropped.
    r["nextValues"] = {"a", "b", "c", "d", "e"};
    record(r);
    const std::vector<std::pair<std::string, bool>> want{{"攻击+10", true}, {"防御+5", true}, {"", false},
                                                         {"a", true},       {"b", true},      {"c", true}};
    // Text and visibility are collected in pairs, so a hidden label that kept old text would fail
    // as well.
    std::vector<std::pair<std::string, bool>> got;
    for (const char* prefix : {"labCurValue", "labNextValue"})
        for (int j = 1; j <= 3; ++j)
            got.emplace_back(textOf(prefix + std::to_string(j)), shown(kKey, prefix + std::to_string(j)));
    EXPECT_EQ(got, want);
}

TEST_F(DuanZaoScreen, TheStoneAreaIsAnInvisibleSlotOfTheStoneThatOpensItsTips) {
    openForge();
    record(sample(5));
    auto area = widget(kKey, "icon1");
    EXPECT_TRUE(area->isVisible());
    // The area is see-through but still visible as a widget, and that is why it can take the tap
    // below.
    EXPECT_EQ(area->getOpacity(), 0);
    auto mark = area->getChildByName(kDzEffect);
    ASSERT_TRUE(mark);
    EXPECT_EQ(shows(mark).rfind("fx34048_", 0), 0u) << shows(mark);
    EXPECT_EQ(mark->getPosition(), (host::Vec2{28, 318}));
    auto slot = area->getChildByName(UIItem::kSlotName);
    ASSERT_TRUE(slot);
    EXPECT_FALSE(slot->isVisible()) << "its icon is hidden";
    EXPECT_EQ(UIItem::slotState(slot)->typeId, kDzStone);
    // The tap goes to the area, not to the hidden slot inside it.
    tapThrough(area);
    seconds(0.5);
    auto tips = named(Notify::EVENT_HANDLE_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    // The tips name the item's type and not a position, as the stone here stands for a kind of
    // item and not for a piece held.
    EXPECT_EQ(tips[0].get<int64_t>("typeId"), kDzStone);
}

TEST_F(DuanZaoScreen, AMissingOrMalformedRecordLeavesThePage) {
    openForge();
    // Level 12 shows two stars of the second family, while the rejected bodies that hold a full
    // record use level 1. Drawing one of them by mistake would change the stars.
    record(sample(12));
    const auto before = std::make_tuple(stars(), barText(), textOf("labNeedStone"), textOf("labCurValue1"));
    // In turn: no table, a text, an array, null, an unknown command that begins like the real one,
    // and a command that is a number. None may alter the page or stop it from taking later pushes.
    const nlohmann::json bodies[] = {
        {{"cmd", "updateQiangHua"}},
        {{"cmd", "updateQiangHua"}, {"dataTable", "x"}},
        {{"cmd", "updateQiangHua"}, {"dataTable", {1, 2, 3}}},
        {{"cmd", "updateQiangHua"}, {"dataTable", nullptr}},
        {{"cmd", "updateQiangHuaX"}, {"dataTable", sample(1)}},
        {{"cmd", 5}, {"dataTable", sample(1)}},
    };
    for (const auto& b : bodies) {
        push(kDzType, b);
        frames(1);
        EXPECT_EQ(std::make_tuple(stars(), barText(), textOf("labNeedStone"), textOf("labCurValue1")), before)
            << b.dump();
    }
    push(kDzType, "{not json");
    // A correct body under a longer type that begins with this panel's name: the type has to match
    // as a whole.
    push("PanelDuanZaomy", nlohmann::json{{"cmd", "updateQiangHua"}, {"dataTable", sample(1)}});
    frames(1);
    EXPECT_EQ(std::make_tuple(stars(), barText(), textOf("labNeedStone"), textOf("labCurValue1")), before);
}

TEST_F(DuanZaoScreen, OddFieldsOfARecordDrawWithoutFault) {
    openForge();
    nlohmann::json r = sample(5);
    // A level that is no number counts as 0: no star is lit and the button stays.
    r["level"] = "abc";
    r["chipTypeId"] = -4;
    // An unusable line leaves its own label empty and hidden. The good second line stays in the
    // second label and does not move up.
    r["curValues"] = {nlohmann::json::object(), "行", nullptr};
    r["ownNum"] = "many";
    record(r);
    EXPECT_EQ(stars().first, 0);
    EXPECT_TRUE(shown(kKey, "btnQh"));
    EXPECT_EQ(textOf("labCurValue1"), "");
    EXPECT_FALSE(shown(kKey, "labCurValue1"));
    EXPECT_EQ(textOf("labCurValue2"), "行");
    // The slot state itself still exists for an unusable type id; only its type is empty.
    EXPECT_FALSE(UIItem::slotState(widget(kKey, "icon1")->getChildByName(UIItem::kSlotName))->typeId);
}

TEST_F(DuanZaoScreen, AChanceOutsideZeroToAHundredShowsAsSentAndTheFillStaysWithinTheBar) {
    openForge();
    auto bar = widget<UILoadingBar>(kKey, "bar");
    ASSERT_TRUE(bar);
    // The fill is measured against the bar's real width, so the test does not depend on the
    // layout's numbers.
    const float full = bar->getContentSize().width;
    ASSERT_GT(full, 0);
    // The text repeats the number as sent while the fill is limited: 250 gives the full width, -20
    // gives none and 50 gives half.
    const std::tuple<int64_t, const char*, float> cases[] = {
        {250, "当前阶段成功率:250%", full},
        {-20, "当前阶段成功率:-20%", 0.0f},
        {50, "当前阶段成功率:50%", full / 2},
    };
    for (const auto& [winPro, text, width] : cases) {
        SCOPED_TRACE(winPro);
        nlohmann::json r = sample(5);
        r["winPro"] = winPro;
        record(r);
        EXPECT_EQ(barText(), text);
        EXPECT_FLOAT_EQ(bar->getClip()->getContentSize().width, width);
    }
}

// ---- results and page switches

TEST_F(DuanZaoScreen, ResultsPlayOnThePageAndAfterASwitchShowNothing) {
    openForge();
    push(kDzType, R"({"cmd":"qiangHuaSucceed"})");
    frames(1);
    ASSERT_TRUE(qhPage());
    auto holderSprite = qhPage()->effectHolder();
    ASSERT_TRUE(holderSprite);
    // The effect hangs on the page's root, not on the frame, so it goes away together with the
    // page.
    EXPECT_EQ(holderSprite->getParent(), qhPage()->root().get());
    EXPECT_EQ(holderSprite->getPosition(), (host::Vec2{278, 490}));
    EXPECT_EQ(shows(holderSprite), "fx60015_00");
    push(kDzType, R"({"cmd":"qiangHuaFailed"})");
    frames(1);
    // The same sprite is used again, so two quick results do not play over each other.
    EXPECT_EQ(qhPage()->effectHolder(), holderSprite) << "a newer result restarts the holder";
    EXPECT_EQ(shows(holderSprite), "fx65400_00");

    pressTab("tablistv", 2);
    auto frame = screen()->frameRoot();
    // Counted after the switch, since changing the page may itself alter the frame's children.
    const size_t children = frame->getChildren().size();
    // The same commands that worked above now find no page. They must neither fail, nor make the
    // page again, nor play on the frame instead.
    for (const char* cmd : {"qiangHuaSucceed", "qiangHuaFailed", "updateQiangHua"})
        push(kDzType, nlohmann::json{{"cmd", cmd}, {"dataTable", sample(30)}});
    frames(1);
    EXPECT_FALSE(qhPage());
    EXPECT_EQ(frame->getChildren().size(), children) << "nothing plays without the page";
    EXPECT_FALSE(holder(kKey)->findByName(ResultEffect::kHolderName));
}

TEST_F(DuanZaoScreen, ATransferSuccessPlaysOnTheFrameWhateverPageIsShown) {
    openForge();
    for (int tab : {1, 2}) {
        SCOPED_TRACE(tab);
        pressTab("tablistv", tab);
        auto frame = screen()->frameRoot();
        const size_t before = frame->getChildren().size();
        push(kDzType, R"({"cmd":"successTransfer"})");
        frames(1);
        ASSERT_EQ(frame->getChildren().size(), before + 1);
        // The newest child is the effect. This is a reference into the child list, so it must not
        // be used after the two seconds below, when its entry is gone.
        const auto& fx = frame->getChildren().back();
        EXPECT_EQ(fx->getPosition(), (host::Vec2{295, 425}));
        EXPECT_EQ(shows(fx), "fx60015_00");
        seconds(2);
        EXPECT_EQ(frame->getChildren().size(), before) << "it plays once and goes";
    }
}

TEST_F(DuanZaoScreen, LeavingThePageAndComingBackStartsItEmpty) {
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 4);
    openForge();
    tapCell(1);
    record(sample(4));
    // Together with the chosen piece and the record, this fills each kind of state that leaving
    // the page has to clear.
    hudtest::tap(widget(kKey, "btnOneKey"));
    ASSERT_TRUE(screen()->data().openVcion);
    ASSERT_EQ(screen()->data().curQhPos, -2);
    // Keeps the old root alive after its removal, so its parent can still be asked for and the new
    // root cannot reuse its address in the later comparison.
    auto oldRoot = qhPage()->root();

    pressTab("tablistv", 2);
    EXPECT_FALSE(qhPage());
    EXPECT_FALSE(oldRoot->getParent()) << "the page is removed, not hidden";
    EXPECT_EQ(screen()->data().curQhPos, kDzEmpty);
    EXPECT_FALSE(screen()->data().openVcion);
    EXPECT_FALSE(screen()->data().openStone);
    EXPECT_FALSE(widget(kKey, "fastBuyBox")->isVisible());

    pressTab("tablistv", 1);
    ASSERT_TRUE(qhPage());
    EXPECT_NE(qhPage()->root(), oldRoot);
    EXPECT_EQ(qhPage()->root()->getPosition(), (host::Vec2{0, 0}));
    EXPECT_EQ(qhPage()->root()->getParent(), screen()->pageArea().get());
    // "0" and the empty text are what a new page shows before a record arrives; the sample's "3"
    // and "攻击+10" must not return.
    EXPECT_EQ(textOf("labNeedStone"), "0");
    EXPECT_EQ(textOf("labCurValue1"), "");
    EXPECT_FALSE(UIItem::slotState(widget(kKey, "iconEquip")->getChildByName(UIItem::kSlotName)));
    forgetRequests();
    // With no piece chosen the button must give the notice and send nothing, which shows that the
    // old position is not kept anywhere else.
    tapThrough(widget(kKey, "btnQh"));
    frames(1);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(alertTexts().size(), 1u);
}

TEST_F(DuanZaoScreen, HoldingTheHelpLabelShowsTheHelpUntilTheFingerLiftsOrTheTouchIsCancelled) {
    openForge();
    auto help = widget(kKey, "btnQhDesp");
    ASSERT_TRUE(help->isTouchEnabled());
    // Both ways a touch can end must close the help, or a cancelled touch would leave it on the
    // screen.
    for (bool lift : {true, false}) {
        SCOPED_TRACE(lift ? "lifted" : "cancelled");
        // Cleared in each round, because the counts below expect one alert after the press and two
        // after the release.
        events.clear();
        host::Touch t;
        t.location = t.startLocation = help->convertToWorldSpace({1, 1});
        ASSERT_TRUE(help->onTouchBegan(t));
        auto shownTips = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(shownTips.size(), 1u);
        EXPECT_EQ(shownTips[0].fields["panel"], "tips");
        EXPECT_EQ(shownTips[0].fields["visible"], true);
        const auto& lines = shownTips[0].fields["infoTable"];
        ASSERT_EQ(lines.size(), 20u);
        const std::string heading = lines[0].get<std::string>();
        EXPECT_NE(heading.find("size='18'"), std::string::npos) << heading;
        EXPECT_NE(heading.find("强化说明："), std::string::npos) << heading;
        if (lift)
            help->onTouchEnded(t);
        else
            help->onTouchCancelled(t);
        auto all = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(all.size(), 2u);
        // The help opens as "tips" but is closed by hiding "all".
        EXPECT_EQ(all[1].fields["panel"], "all");
        EXPECT_EQ(all[1].fields["visible"], false);
    }
}

TEST_F(DuanZaoScreen, PressingTheSelectedTabsAgainChangesNothing) {
    item(Const::ITEM_WEAPON_POSITION, kDzSword, 4);
    openForge();
    tapCell(1);
    ASSERT_EQ(screen()->data().curQhPos, -2);
    // Compared after the presses to show that the page object stayed the same and was not replaced
    // by one that looks alike.
    auto pageRoot = qhPage()->root();
    // Worn after the last listing: only a rebuild would list it.
    item(Const::ITEM_CLOTH_POSITION, kDzSword, 4);
    forgetRequests();
    for (const char* bar : {"tablistv", "tablisth"}) {
        SCOPED_TRACE(bar);
        pressTab(bar, 1);
        ASSERT_TRUE(qhPage());
        EXPECT_EQ(qhPage()->root(), pageRoot) << "the page is not made again";
        EXPECT_EQ(screen()->data().curQhPos, -2);
        EXPECT_EQ(screen()->data().curEquips, std::vector<int32_t>{-2}) << "the picker is not rebuilt";
    }
    EXPECT_TRUE(requests().empty());
}

// ---- the stone shop

TEST_F(DuanZaoScreen, TheShopButtonsAskForTheRowsAndOpenAndHideTheBox) {
    openForge();
    // The layout keeps both buttons hidden and out of sight; shown, as another layout could, they
    // take the taps that reach their place.
    for (const char* name : {"btnBuyMoney", "btnBuyMoneyHide"})
        widget(kKey, name)->setVisible(true);
    hudtest::tap(widget(kKey, "btnBuyMoney"));
    frames(1);
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("reqBuyData", nlohmann::json::object())});
    // The box opens on the tap itself; the rows it asked for have not arrived yet.
    EXPECT_TRUE(screen()->shopShown());
    EXPECT_TRUE(widget(kKey, "imgBg")->isTouchEnabled()) << "the box takes the touches that land on it";
    forgetRequests();
    hudtest::tap(widget(kKey, "btnBuyMoneyHide"));
    frames(1);
    EXPECT_FALSE(screen()->shopShown());
    EXPECT_TRUE(sent().empty());

    // Opens the box directly, with no request, so that the tab press alone accounts for its
    // closing.
    screen()->showShop(true);
    pressTab("tablistv", 2);
    EXPECT_FALSE(screen()->shopShown()) << "the inheritance page hides the box";
}

TEST_F(DuanZaoScreen, ShopRowsShowTheirItemAndAnIdThatIsNoWholeNumberGivesAnEmptySlot) {
    openForge();
    screen()->showShop(true);
    // Whether an id counts depends on its value, not on how the number is written: 70701.0 is
    // whole and names the sword, while 70704.5 and "abc" name nothing.
    push(kDzType, nlohmann::json{{"cmd", "senderShopData"},
                                 {"data",
                                  {{{"name", "强化石"}, {"vcion", 10}, {"id", kDzStone}},
                                   {{"name", "半块"}, {"vcion", 5}, {"id", 70704.5}},
                                   {{"name", "字"}, {"vcion", 5}, {"id", "abc"}},
                                   {{"name", "整"}, {"vcion", 7}, {"id", 70701.0}}}}});
    frames(3);
    auto list = widget<UITableView>(kKey, "listShop");
    ASSERT_TRUE(list);
    struct Want {
        const char* name;
        std::optional<int32_t> type;
    };
    const Want want[] = {{"强化石", kDzStone}, {"半块", std::nullopt}, {"字", std::nullopt}, {"整", kDzSword}};
    for (int64_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto row = list->getModelByIndex(n);
        ASSERT_TRUE(row);
        EXPECT_EQ(text(row, "labName"), want[n - 1].name);
        auto slot = row->findByName("icon")->getChildByName(UIItem::kSlotName);
        auto st = UIItem::slotState(slot);
        // A row without a slot state and one whose state has no type both read as nullopt, so
        // either form of an empty slot passes.
        EXPECT_EQ(st ? st->typeId : std::nullopt, want[n - 1].type);
    }
    EXPECT_EQ(screen()->data().shopData.size(), 4u);
    forgetRequests();
    // Row 2 is the one with the half id. It can still be bought, because the request carries the
    // row's index, counted from 1, and not the item's id.
    tapThrough(list->getModelByIndex(2)->findByName("btnBuy"));
    frames(1);
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("shopBuy", {{"index", 2}})});
}

} // namespace panel_duan_zao_test

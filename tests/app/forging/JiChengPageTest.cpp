// The inheritance page of the strengthening screen: what the picker lists before and after a source
// piece, placing and replacing the pieces with their requests and cost, taking the source out, the
// two notices and the request of the inheritance button, the server's lines, a success that the
// item slots' quick offer asked for, a switch to the other page, the help label, and pushes for the
// page once it is gone.
#include "app/panels/forging/JiChengPage.h"
#include "app/panels/forging/PanelDuanZao.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/layers/LayerTips.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIQuickSuccession.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/ui/UITips.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace ji_cheng_page_test {

using utiltest::tapThrough;

// The sword and the armour differ in equipment type. The armour is reused on the glove, ring, hat
// and necklace places as well, so the lists expected below follow from position and level, not
// from the item's type.
constexpr int kJcSword = 70601, kJcSword2 = 70602, kJcArmour = 70603;
// Stands for "no piece" in two places: in the screen's data, as oldPos or newPos, and in the slot
// of a blank picker cell. An emptied source or target slot is different: it holds no position at
// all and reads as nullopt.
constexpr int32_t kJcEmpty = -9999;
const host::Color3B kJcGold{247, 186, 52}, kJcRed{255, 0, 0};

// The worn set puts levels on both sides of the picker's limits. Levels 3, 7 and 20 can be a
// source, 21 is just too high, and 0 and -1 can only receive. So the list without a source is -2,
// -12, -6, and with one it is -4, -10, -11. Changing a level in the constructor shifts the cell
// numbers the tests tap.
class JiChengScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "main_forge";
    static constexpr const char* kPath = "gui.PanelDuanZao.handlePanelData";

    JiChengScreen() {
        for (int id : {kJcSword, kJcSword2, kJcArmour}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "装备" + std::to_string(id);
            c.Type = Const::ITEM_TYPE_EQUIP;
            c.SubType = id == kJcArmour ? Const::EQUIP_TYPE_CLOTH : Const::EQUIP_TYPE_WEAPON;
            ItemConfig.LoadConfig(c);
        }
        // The worn list's order: weapon, cloth, glove 1, ring 1, boot, hat, necklace, glove 2, ...
        wear(Const::ITEM_WEAPON_POSITION, kJcSword, 3);
        wear(Const::ITEM_CLOTH_POSITION, kJcArmour, 0);
        wear(Const::ITEM_GLOVE1_POSITION, kJcArmour, 0);
        wear(Const::ITEM_RING1_POSITION, kJcArmour, 7);
        wear(Const::ITEM_HAT_POSITION, kJcArmour, 20);
        wear(Const::ITEM_NICKLACE_POSITION, kJcArmour, 21);
        wear(Const::ITEM_GLOVE2_POSITION, kJcArmour, -1);
        tipsLayer = LayerTips::init();
        scene->addChild(tipsLayer, LayerTips::kZOrder);
        // The success effect, three frames long, played by the host's actions.
        auto& files = host::FileUtils::getInstance();
        // The search paths belong to a process-wide object, so they are kept here and put back in
        // the destructor; otherwise later tests would go on searching this test's temporary
        // folder.
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        // Turns an animation into an action on the node itself, so the frames a test steps through
        // also advance the effect, and effectsPlaying can see it as a running action. An animation
        // that yields no action plays nothing.
        core::AnimationManager::getInstance().setRunner([](const host::NodePtr& node, const core::AnimationPtr& a) {
            if (auto act = core::animationAction(a))
                node->runAction(act);
        });
        const std::string folder = art.path() + "anim/" + std::to_string(AVATAR_RES::EFFECT);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/60015.atlas") << "frame ok_00 0 0 8 8\nframe ok_01 0 0 8 8\nframe ok_02 0 0 8 8\n";
    }
    // Undoes what the tests left in shared objects. The body runs before the members are
    // destroyed, so the search paths stop naming the art folder while that folder still exists.
    ~JiChengScreen() override {
        UIQuickSuccession::init(nullptr);
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
        LayerTips::exit();
        UITips::reset();
        // The item table is global and filled by wear; without this, pieces of one test would turn
        // up in the next one's picker.
        NetClient.mItems.clear();
    }

    // Puts one piece straight into the client's item table, with no server message. The table is
    // keyed by position, so a second call for the same position replaces the piece. Negative
    // positions here are worn places, the others lie in the bag. Call it before the list is built,
    // or the picker will not show the piece yet.
    static void wear(int32_t pos, int typeId, int level) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        it.mLevel = level;
        NetClient.mItems[pos] = it;
    }

    PanelDuanZao* screen() { return module<PanelDuanZao>(kKey); }
    // Null when the screen is closed and also when it shows its other page, so a null result is
    // how the tests tell that the inheritance page is gone.
    JiChengPage* page() {
        auto* s = screen();
        return s ? s->pageAs<JiChengPage>() : nullptr;
    }
    // n counts from 1 while the tab vector counts from 0, hence the n - 1 below. A failed
    // assertion leaves only this helper; the calling test runs on.
    void pressPageTab(int n) {
        auto tab = widget<UITab>(kKey, "tablistv");
        ASSERT_TRUE(tab);
        ASSERT_GE(tab->getTabs().size(), static_cast<size_t>(n));
        tapThrough(tab->getTabs()[static_cast<size_t>(n - 1)]);
        frames(2);
    }
    // Opens the screen on the inheritance page, with nothing asked for yet.
    void openPage() {
        open(kKey);
        frames(1);
        pressPageTab(2);
        ASSERT_TRUE(page());
        // Opening the screen and switching pages may send requests and raise events of their own.
        // Dropping them here lets a test compare the whole of sent() or alertTexts() with what it
        // caused itself.
        forgetRequests();
        events.clear();
    }

    // Switches the picker between its lists, again counted from 1: 1 is the worn pieces and 2 the
    // bag. This is a different tab bar from the one that switches pages.
    void pressListTab(int n) {
        auto tab = widget<UITab>(kKey, "tablisth");
        ASSERT_TRUE(tab);
        ASSERT_GE(tab->getTabs().size(), static_cast<size_t>(n));
        tapThrough(tab->getTabs()[static_cast<size_t>(n - 1)]);
        frames(2);
    }
    // Opens the placed source's item tips and gives their one button, or null.
    host::ButtonPtr openSourceTips() {
        tapThrough(slotIn("iconEquip"));
        seconds(0.5);
        auto tips = LayerTips::state().equipTips.lock();
        if (!tips || !tips->isVisible())
            return nullptr;
        // The tips' one button carries different titles for different items, so the title is
        // checked too. Tips opened for some other purpose give null and are not mistaken for those
        // of a placed source.
        auto take = std::dynamic_pointer_cast<host::Button>(tips->findByName("btn_tips_use"));
        return take && take->getTitleText() == "取出" ? take : nullptr;
    }
    static bool equipTipsShown() {
        auto tips = LayerTips::state().equipTips.lock();
        return tips && tips->isVisible();
    }

    // Reads the positions the screen chose, before any cell is drawn. A closed screen also gives
    // an empty list, so a test expecting an empty list should know the screen is open.
    std::vector<int32_t> listed() { return screen() ? screen()->data().curEquips : std::vector<int32_t>{}; }
    // The position the picker's cell n shows, as its slot holds it.
    std::optional<int32_t> cellShows(int64_t n) {
        auto cell = cellSlot(n);
        auto st = cell ? UIItem::slotState(cell) : nullptr;
        return st ? st->itemPos : std::nullopt;
    }
    // Walks from the list to the cell, its icon and the item slot inside. A missing step gives
    // null instead of a crash, so the check that follows fails with a readable value.
    host::WidgetPtr cellSlot(int64_t n) {
        auto list = widget<UITableView>(kKey, "equipList");
        auto cell = list ? list->getModelByIndex(n) : nullptr;
        auto icon = cell ? cell->getChildByName("icon") : nullptr;
        return icon ? std::dynamic_pointer_cast<host::Widget>(icon->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    void tapCell(int64_t n) {
        tapThrough(cellSlot(n));
        // The half second parts this tap from the next one. Two taps with no time between them are
        // what the take-out test uses as a double tap, and that means something else to a slot.
        seconds(0.5);
    }
    host::WidgetPtr slotIn(const char* name) {
        auto holder = widget(kKey, name);
        return holder ? std::dynamic_pointer_cast<host::Widget>(holder->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // Gives nullopt for a slot that holds no piece. It does not tell an emptied slot from a holder
    // that was not found, so pair it with a check that the page is there.
    std::optional<int32_t> slotShows(const char* name) {
        auto st = UIItem::slotState(slotIn(name));
        return st ? st->itemPos : std::nullopt;
    }
    host::TextPtr label(const std::string& name) { return widget<host::Text>(kKey, name); }
    std::string cost() { return label("labNeedMoney") ? label("labNeedMoney")->getString() : "<none>"; }
    std::vector<nlohmann::json> sent() { return scriptsTo(kPath); }
    // Builds the body of a request in the shape the page sends. The comparisons are on the whole
    // object, so an extra or missing parameter fails the test as well.
    static nlohmann::json action(const char* id, nlohmann::json params) {
        return {{"actionid", id}, {"params", std::move(params)}};
    }
    // The six value lines as (text, shown), current lines first.
    std::vector<std::pair<std::string, bool>> lines() {
        std::vector<std::pair<std::string, bool>> out;
        for (const char* prefix : {"labCurValue", "labNextValue"})
            for (int j = 1; j <= 3; ++j) {
                auto l = label(prefix + std::to_string(j));
                out.emplace_back(l ? l->getString() : "<none>", l && l->isVisible());
            }
        return out;
    }
    void pushDuanZao(const nlohmann::json& body) { push("PanelDuanZao", body); }
    // The one-shot sprites on the frame at the inheritance effect's place.
    size_t effectsPlaying() {
        size_t n = 0;
        auto root = screen() ? screen()->frameRoot() : nullptr;
        if (root)
            for (const auto& c : root->getChildren())
                if (auto s = std::dynamic_pointer_cast<host::Sprite>(c);
                    s && s->getPosition() == host::Vec2{295, 425} && s->getNumberOfRunningActions() > 0)
                    ++n;
        return n;
    }

    host::WidgetPtr tipsLayer;
    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
};

// Before the tap the picker offers levels 1 to 20, so the necklace at 21 is left out. Placing the
// weapon turns the picker round to offer pieces that can receive, and the price shown is 1000 for
// each level: 3 gives 3000, as 7 gives 7000 further down.
TEST_F(JiChengScreen, ALevelThreeSourceShowsItsCostAndNarrowsThePickerToLevelZero) {
    openPage();
    // Strengthened pieces up to level 20, in the worn list's order.
    EXPECT_EQ(listed(), (std::vector<int32_t>{-2, -12, -6}));
    EXPECT_EQ(cellShows(1), -2);
    EXPECT_EQ(cellShows(3), -6);
    EXPECT_EQ(cellShows(4), kJcEmpty);
    EXPECT_EQ(cost(), "0");
    EXPECT_EQ(slotShows("iconEquip"), std::nullopt);

    tapCell(1);
    // Exactly one request goes out, with the position alone. The price checked next is on show
    // although no answer has been pushed, so the page works it out itself.
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("curJiChengEquip", {{"pos", -2}})});
    EXPECT_EQ(cost(), "3000");
    EXPECT_EQ(label("labNeedMoney")->getColor(), kJcGold);
    EXPECT_EQ(slotShows("iconEquip"), -2);
    auto st = UIItem::slotState(slotIn("iconEquip"));
    ASSERT_TRUE(st);
    // The tips type decides what the slot's item tips offer. The source slot uses one of its own,
    // while the receiving slot keeps the ordinary bag type, as the test of a second receiving
    // piece checks.
    EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::UPGRADE);
    EXPECT_EQ(st->enmuPos, 6);
    // Now only pieces at level 0 or below.
    EXPECT_EQ(listed(), (std::vector<int32_t>{-4, -10, -11}));
    frames(2);
    EXPECT_EQ(cellShows(1), -4);
    EXPECT_EQ(cellShows(4), kJcEmpty);
    const ForgeScreen::Data& d = screen()->data();
    // The screen's data, not the slot, is what later requests are built from: position, type and
    // level of the source. The level is kept on its own because receiving pieces are asked about
    // at that level.
    EXPECT_EQ(std::tie(d.oldPos, d.oldTypeid, d.qhLevel), std::make_tuple(-2, kJcSword, 3));
    EXPECT_TRUE(alertTexts().empty());
}

TEST_F(JiChengScreen, WithNoStrengthenedPieceInTheBagTheGridShowsOnlyEmptySlots) {
    // Three bag pieces at levels 0, 0 and -1: none is strengthened, so none can be a source, but
    // each can receive. The same pieces thus give an empty list first and a full one at the end.
    wear(3, kJcSword2, 0);
    wear(7, kJcArmour, 0);
    wear(8, kJcSword, -1);
    openPage();
    pressListTab(2);
    EXPECT_EQ(screen()->data().curEquipType, ForgeScreen::kBagEquips);
    EXPECT_TRUE(listed().empty());
    auto list = widget<UITableView>(kKey, "equipList");
    ASSERT_TRUE(list);
    // The grid keeps its full number of cells when nothing is listed; the cells are drawn with the
    // empty position instead of being dropped.
    EXPECT_EQ(list->getTotalLength(), 76);
    for (int64_t n : {1, 2, 3, 4})
        EXPECT_EQ(cellShows(n), kJcEmpty) << n;
    // An empty cell can still be tapped. Its position must not be taken for a piece, or a request
    // would go out with -9999 in it.
    tapCell(1);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(slotShows("iconEquip"), std::nullopt);
    EXPECT_EQ(slotShows("targetEquip"), std::nullopt);

    // The same bag pieces are listed once a worn source is placed.
    pressListTab(1);
    tapCell(1);
    frames(2);
    pressListTab(2);
    EXPECT_EQ(listed(), (std::vector<int32_t>{3, 7, 8}));
    EXPECT_EQ(cellShows(1), 3);
}

TEST_F(JiChengScreen, ASecondReceivingPieceReplacesTheFirstAndAsksForItsLinesAgain) {
    openPage();
    tapCell(1); // the level-3 weapon
    frames(2);
    forgetRequests();
    tapCell(1); // the cloth
    // The level sent is the source's 3, not the cloth's own 0: the question is what the cloth
    // would be like after the move.
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("reqNewLevelShow", {{"pos", -4}, {"level", 3}})});
    EXPECT_EQ(slotShows("targetEquip"), -4);
    auto st = UIItem::slotState(slotIn("targetEquip"));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::BAG);
    frames(2);
    forgetRequests();
    // Cell 3 is still glove 2, because placing the cloth did not take it out of the list. The
    // cloth stays listed and could be chosen again.
    tapCell(3); // glove 2, at level -1
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("reqNewLevelShow", {{"pos", -11}, {"level", 3}})});
    EXPECT_EQ(slotShows("targetEquip"), -11);
    EXPECT_EQ(slotShows("iconEquip"), -2) << "the source stays";
    EXPECT_EQ(screen()->data().newPos, -11);
    EXPECT_EQ(cost(), "3000");
    EXPECT_EQ(listed(), (std::vector<int32_t>{-4, -10, -11}));
}

TEST_F(JiChengScreen, TheButtonNamesTheMissingPieceThenAsksForTheMove) {
    openPage();
    // Clears events and requests before each press, so the notice of an earlier press is not
    // counted again and an empty result really means that this press raised nothing.
    const auto pressJC = [&] {
        events.clear();
        forgetRequests();
        tapThrough(widget(kKey, "btnJC"));
    };
    pressJC();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>请放入原始装备"});
    EXPECT_TRUE(sent().empty());

    // Cell 2 is the ring here and glove 1 a few lines on. The list is rebuilt once a source is
    // placed, so the same cell number names another piece.
    tapCell(2); // the level-7 ring
    frames(2);
    pressJC();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>请放入新装备"});
    EXPECT_TRUE(sent().empty());

    tapCell(2); // glove 1
    pressJC();
    EXPECT_TRUE(alertTexts().empty());
    // Both type ids are the armour's because ring and glove were given the same item; only the
    // positions tell the two apart. Old is the piece that gives its level, new the one that
    // receives it.
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action(
                          "startJiCheng",
                          {{"oldPos", -12}, {"oldTypeid", kJcArmour}, {"newPos", -10}, {"newTypeid", kJcArmour}})});
}

// Both ways of taking the source out must lead to the same state. The receiving piece goes with
// it, since its value lines were asked for at the level of the source that is leaving.
TEST_F(JiChengScreen, TakingTheSourceOutEmptiesBothSlotsTheCostAndTheLines) {
    struct Case {
        const char* what;
        std::function<void()> takeOut;
    };
    const Case cases[] = {
        {"取出 in the item tips",
         [this] {
             tapThrough(slotIn("iconEquip"));
             seconds(0.5);
             auto tips = LayerTips::state().equipTips.lock();
             ASSERT_TRUE(tips && tips->isVisible());
             auto take = std::dynamic_pointer_cast<host::Button>(tips->findByName("btn_tips_use"));
             ASSERT_TRUE(take);
             EXPECT_EQ(take->getTitleText(), "取出");
             tapThrough(take);
         }},
        {"a double tap on the source slot",
         [this] {
             // No time passes between these two taps, and that makes them a double tap. The wait
             // comes only after the second, to let the screen settle.
             tapThrough(slotIn("iconEquip"));
             tapThrough(slotIn("iconEquip"));
             seconds(0.5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPage();
        tapCell(1);
        frames(2);
        tapCell(2);
        // Two source lines show the first two labels and hide the third, while the three receiving
        // lines below show all of theirs. Taking out blanks the texts but leaves this visibility,
        // hence the single false in the expected lines.
        pushDuanZao({{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"攻击+30", "防御+20"}}}}});
        pushDuanZao({{"cmd", "updateNewValue"}, {"newTable", {"攻击+25", "防御+15", "生命+100"}}});
        ASSERT_EQ(lines()[0], (std::pair<std::string, bool>{"攻击+30", true}));
        forgetRequests();

        c.takeOut();
        frames(2);
        EXPECT_EQ(slotShows("iconEquip"), std::nullopt);
        EXPECT_EQ(slotShows("targetEquip"), std::nullopt);
        EXPECT_EQ(cost(), "0");
        EXPECT_EQ(label("labNeedMoney")->getColor(), kJcGold);
        // Emptied; shown or hidden as they were.
        EXPECT_EQ(lines(), (std::vector<std::pair<std::string, bool>>{
                               {"", true}, {"", true}, {"", false}, {"", true}, {"", true}, {"", true}}));
        const ForgeScreen::Data& d = screen()->data();
        EXPECT_EQ(std::tie(d.oldPos, d.newPos, d.oldTypeid, d.newTypeid), std::make_tuple(kJcEmpty, kJcEmpty, 0, 0));
        // The level outlives its source on purpose of the data's rules: a receiving piece chosen
        // with no source placed is still asked for at this level, as the quick offer test shows
        // with level 3.
        EXPECT_EQ(d.qhLevel, 3) << "the last source's level stays";
        EXPECT_EQ(listed(), (std::vector<int32_t>{-2, -12, -6}));
        EXPECT_EQ(cellShows(1), -2);
        // Taking a piece out changes only the client's screen; the server is not told.
        EXPECT_TRUE(sent().empty());
        close(kKey);
        frames(1);
    }
}

// The item tips live on their own layer and can stay open when their page is destroyed. Their
// button then refers to a page that is gone, and must touch neither the strengthening page nor a
// new inheritance page standing in the same place.
TEST_F(JiChengScreen, TakeOutInASourcesTipsLeftOpenAfterASwitchDoesNothing) {
    for (bool backAgain : {false, true}) {
        SCOPED_TRACE(backAgain ? "the inheritance page made anew, with a source of its own" : "the strengthening page");
        openPage();
        tapCell(1); // the level-3 weapon
        frames(2);
        auto take = openSourceTips();
        ASSERT_TRUE(take);

        screen()->showPage(1);
        frames(2);
        ASSERT_FALSE(page());
        if (backAgain) {
            screen()->showPage(2);
            frames(2);
            ASSERT_TRUE(page());
            // choose takes an item position, not a cell number, so it does not depend on what the
            // picker lists at the moment.
            screen()->choose(-12); // the level-7 ring
            frames(2);
            ASSERT_EQ(slotShows("iconEquip"), -12);
        }
        ASSERT_TRUE(equipTipsShown()) << "the tips outlive the page they came from";
        // This must be a copy. A reference would follow the screen's data and the comparison after
        // the tap would hold whatever the tap had done.
        const ForgeScreen::Data before = screen()->data();
        const auto linesBefore = lines();
        const std::string costBefore = cost();
        forgetRequests();

        tapThrough(take);
        frames(2);
        EXPECT_TRUE(sent().empty());
        const ForgeScreen::Data& d = screen()->data();
        // Compares the page number, both pieces' positions, the source's type and level, and the
        // picker's tab and list, so a late take-out that only rebuilt the list would be noticed
        // too.
        EXPECT_EQ(std::tie(d.curTab, d.oldPos, d.oldTypeid, d.newPos, d.qhLevel, d.curEquipType, d.curEquips),
                  std::tie(before.curTab, before.oldPos, before.oldTypeid, before.newPos, before.qhLevel,
                           before.curEquipType, before.curEquips));
        EXPECT_EQ(lines(), linesBefore);
        EXPECT_EQ(cost(), costBefore);
        if (backAgain) {
            EXPECT_EQ(slotShows("iconEquip"), -12) << "the new page's source stays";
            EXPECT_EQ(cost(), "7000");
        }
        close(kKey);
        frames(1);
    }
}

// A price can arrive after its source has left. The three cases reach "no source" by different
// routes, and in each the late 30 must not replace the 0, while the value lines of the same answer
// are still drawn.
TEST_F(JiChengScreen, APriceArrivingWhileNoSourceIsPlacedLeavesTheCostAtZero) {
    NetClient.mCharacter.mVCoin = 5000;
    struct Case {
        const char* what;
        std::function<void()> empty;
    };
    const Case cases[] = {
        {"before any source", [] {}},
        {"after 取出",
         [this] {
             tapCell(1);
             frames(2);
             auto take = openSourceTips();
             ASSERT_TRUE(take);
             tapThrough(take);
             frames(2);
         }},
        {"after a success",
         [this] {
             tapCell(1);
             frames(2);
             pushDuanZao({{"cmd", "successTransfer"}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPage();
        c.empty();
        ASSERT_EQ(screen()->data().oldPos, kJcEmpty);
        ASSERT_EQ(cost(), "0");
        // The colour is read after the page was emptied and compared after the push, so the test
        // asks only that it does not change.
        const host::Color3B colour = label("labNeedMoney")->getColor();
        pushDuanZao({{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"a"}}, {"needVcion", 30}}}});
        EXPECT_EQ(cost(), "0");
        EXPECT_EQ(label("labNeedMoney")->getColor(), colour);
        EXPECT_EQ(lines()[0], (std::pair<std::string, bool>{"a", true})) << "the lines are still drawn";

        // With a source placed the same answer names the price.
        screen()->choose(-2);
        // Placed by position because after a success the picker still lists the receiving pieces,
        // where cell 1 would be the cloth. No item was changed by the push, so the weapon is still
        // level 3 and costs 3000.
        ASSERT_EQ(cost(), "3000");
        pushDuanZao({{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"a"}}, {"needVcion", 30}}}});
        EXPECT_EQ(cost(), "30");
        close(kKey);
        frames(1);
    }
}

// A record without its list of source lines clears those three labels, but an answer with no
// usable record leaves them. The receiving lines have no record around them: a list redraws them,
// even an empty one, and anything else leaves them.
TEST_F(JiChengScreen, TheServersLinesShowAndMissingEntriesHide) {
    using Lines = std::vector<std::pair<std::string, bool>>;
    struct Case {
        const char* what;
        nlohmann::json push;
        Lines expected; // after the page held three lines of each
    };
    const Lines full{{"旧1", true}, {"旧2", true}, {"旧3", true}, {"新1", true}, {"新2", true}, {"新3", true}};
    // In nlohmann's brace form {"a", "b"} is a list, while {{"1", "x"}} is an object with one key.
    // The cases of a wrong kind rest on that difference, so mind the inner braces when adding one.
    const Case cases[] = {
        {"two source lines",
         {{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"a", "b"}}}}},
         {{"a", true}, {"b", true}, {"", false}, {"新1", true}, {"新2", true}, {"新3", true}}},
        {"five source lines are cut to three",
         {{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"a", "b", "c", "d", "e"}}}}},
         {{"a", true}, {"b", true}, {"c", true}, {"新1", true}, {"新2", true}, {"新3", true}}},
        {"entries of other kinds",
         {{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {nullptr, 12, {{"k", 1}}}}}}},
         {{"", false}, {"12", true}, {"", false}, {"新1", true}, {"新2", true}, {"新3", true}}},
        {"no source lines",
         {{"cmd", "updateTransfer"}, {"dataTable", nlohmann::json::object()}},
         {{"", false}, {"", false}, {"", false}, {"新1", true}, {"新2", true}, {"新3", true}}},
        {"no record", {{"cmd", "updateTransfer"}}, full},
        {"a record that is a list", {{"cmd", "updateTransfer"}, {"dataTable", {"a", "b"}}}, full},
        {"one receiving line",
         {{"cmd", "updateNewValue"}, {"newTable", {"x"}}},
         {{"旧1", true}, {"旧2", true}, {"旧3", true}, {"x", true}, {"", false}, {"", false}}},
        {"an empty receiving list",
         {{"cmd", "updateNewValue"}, {"newTable", nlohmann::json::array()}},
         {{"旧1", true}, {"旧2", true}, {"旧3", true}, {"", false}, {"", false}, {"", false}}},
        {"no receiving lines", {{"cmd", "updateNewValue"}}, full},
        {"receiving lines of another kind", {{"cmd", "updateNewValue"}, {"newTable", "x"}}, full},
        {"receiving lines in a record", {{"cmd", "updateNewValue"}, {"newTable", {{"1", "x"}}}}, full},
        {"an unknown cmd", {{"cmd", "updateTransferX"}, {"dataTable", {{"oldValues", {"a"}}}}}, full},
    };
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills all six labels again before each case, so a hidden or blank label afterwards comes
        // from the push under test and not from the case before it.
        pushDuanZao({{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"旧1", "旧2", "旧3"}}}}});
        pushDuanZao({{"cmd", "updateNewValue"}, {"newTable", {"新1", "新2", "新3"}}});
        ASSERT_EQ(lines(), full);
        pushDuanZao(c.push);
        EXPECT_EQ(lines(), c.expected);
    }
}

TEST_F(JiChengScreen, HugeAndMalformedPushesDrawAtMostThreeLines) {
    openPage();
    tapCell(1);
    nlohmann::json many = nlohmann::json::array();
    for (int i = 0; i < 10'000; ++i)
        many.push_back("行" + std::to_string(i));
    // 1e300 is a valid JSON number but far beyond a 64-bit integer. It must be turned down before
    // any conversion, since casting such a value to an integer is undefined in C++.
    pushDuanZao({{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", many}, {"needVcion", 1e300}}}});
    pushDuanZao({{"cmd", "updateNewValue"}, {"newTable", many}});
    EXPECT_EQ(lines(), (std::vector<std::pair<std::string, bool>>{
                           {"行0", true}, {"行1", true}, {"行2", true}, {"行0", true}, {"行1", true}, {"行2", true}}));
    EXPECT_EQ(cost(), "3000") << "no whole price: the cost stays";
    // The largest 64-bit value is a whole number and is shown digit for digit; passing it through
    // a double on the way would round it up by one.
    pushDuanZao({{"cmd", "updateTransfer"}, {"dataTable", {{"needVcion", INT64_MAX}}}});
    EXPECT_EQ(cost(), std::to_string(INT64_MAX));
    // These go out as raw text: two objects cut off before their end, then a list and a bare
    // number, which parse but have no cmd. The cut-off success matters most, as a reader that only
    // searched the text for its cmd would empty the page.
    for (const char* body : {R"({"cmd":"updateTransfer","dataTable":)", R"({"cmd":"successTransfer")", "[1,2]", "7"})
        push("PanelDuanZao", std::string(body));
    EXPECT_EQ(slotShows("iconEquip"), -2) << "no push that could not be read cleared the page";
}

TEST_F(JiChengScreen, TheCostFollowsTheServersPriceOnceItNamesOne) {
    NetClient.mCharacter.mVCoin = 5000;
    openPage();
    tapCell(1);
    ASSERT_EQ(cost(), "3000");
    struct Case {
        nlohmann::json needVcion;
        const char* shows;
        host::Color3B colour;
    };
    // The order counts. With 5000 coins, 4000 and 5000 are gold, as an exact match is enough, and
    // 5001 is red. The last three values are no usable price, so they must leave the 5001 and its
    // red from the case before.
    const Case cases[] = {
        {4000, "4000", kJcGold}, {5000, "5000", kJcGold}, {5001, "5001", kJcRed},
        {-1, "5001", kJcRed},    {"多", "5001", kJcRed},  {nullptr, "5001", kJcRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needVcion.dump());
        pushDuanZao({{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"a"}}, {"needVcion", c.needVcion}}}});
        EXPECT_EQ(cost(), c.shows);
        EXPECT_EQ(label("labNeedMoney")->getColor(), c.colour);
    }
}

TEST_F(JiChengScreen, ASuccessTheQuickOfferAskedForClearsTheOpenPageAndPlaysTheEffect) {
    NetClient.mCharacter.mVCoin = 50000;
    // Joins the client's item use to the quick offer. Through this hook BagUseItem below can open
    // the offer instead of simply putting the sword on.
    NetClient.links.useCheckJiCheng = [](int pos) { return UIQuickSuccession::useCheckJiCheng(pos); };
    UIQuickSuccession::init(scene);
    openPage();
    tapCell(1); // the level-3 weapon
    frames(2);
    tapCell(2); // glove 1
    ASSERT_EQ(slotShows("targetEquip"), -10);
    // Copied while the weapon is placed and before the bag sword exists, to be compared with the
    // list after the success.
    const std::vector<int32_t> levelZero = listed();

    // The bag sword would replace the strengthened worn one: the offer opens and asks by itself.
    wear(10, kJcSword2, 0);
    NetClient.BagUseItem(10, kJcSword2, 1);
    ASSERT_TRUE(UIQuickSuccession::view() && UIQuickSuccession::view()->isVisible());
    forgetRequests();
    tapThrough(UIQuickSuccession::view()->findByName("btnConfirm"));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0]["actionid"], "startJiCheng");
    // The page has glove 1 at -10 as its receiving piece, so a 10 here can only come from the
    // offer's own pair.
    EXPECT_EQ(sent()[0]["params"]["newPos"], 10) << "the offer's request, not the page's";

    // One answer serves two listeners: the offer closes and the open page empties its slots and
    // plays the effect, though the page did not send the request.
    pushDuanZao({{"cmd", "successTransfer"}});
    EXPECT_FALSE(UIQuickSuccession::view()->isVisible()) << "the offer took its answer";
    EXPECT_EQ(slotShows("iconEquip"), std::nullopt);
    EXPECT_EQ(slotShows("targetEquip"), std::nullopt);
    EXPECT_EQ(cost(), "0");
    EXPECT_EQ(effectsPlaying(), 1u);
    // The picker keeps the level-0 list until the next rebuild.
    EXPECT_EQ(listed(), levelZero);
    // Forty frames are ample for a three-frame effect played once; one that repeated would still
    // have a running action here.
    frames(40);
    EXPECT_EQ(effectsPlaying(), 0u) << "played once";

    // A receiving piece alone is asked for at the last source's level.
    forgetRequests();
    tapCell(1);
    // No source is placed, yet the request carries level 3, kept from the weapon. The tap also
    // rebuilds the picker, and with no source that brings back the strengthened pieces.
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("reqNewLevelShow", {{"pos", -4}, {"level", 3}})});
    EXPECT_EQ(listed(), (std::vector<int32_t>{-2, -12, -6})) << "no source: strengthened pieces again";
}

TEST_F(JiChengScreen, ASwitchForgetsTheChoiceAndPushesForTheGonePageChangeNothing) {
    openPage();
    tapCell(1);
    frames(2);
    tapCell(1);
    pushDuanZao({{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"a"}}}}});

    pressPageTab(1);
    EXPECT_FALSE(page());
    const ForgeScreen::Data& d = screen()->data();
    EXPECT_EQ(std::tie(d.oldPos, d.newPos), std::make_tuple(kJcEmpty, kJcEmpty));
    EXPECT_FALSE(holder(kKey)->findByName("btnJC")) << "the inheritance page is gone";

    // The strengthening page has value lines of the same names: the inheritance pushes leave them.
    const auto before = lines();
    forgetRequests();
    pushDuanZao({{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"x", "y", "z"}}, {"needVcion", 9}}}});
    pushDuanZao({{"cmd", "updateNewValue"}, {"newTable", {"x", "y", "z"}}});
    pushDuanZao({{"cmd", "successTransfer"}});
    EXPECT_EQ(lines(), before);
    EXPECT_TRUE(sent().empty());

    pressPageTab(2);
    ASSERT_TRUE(page());
    EXPECT_EQ(slotShows("iconEquip"), std::nullopt);
    EXPECT_EQ(slotShows("targetEquip"), std::nullopt);
    EXPECT_EQ(cost(), "0");
    // A page made anew starts with its value lines blank and hidden, unlike a page whose source
    // was taken out, where the labels stay as visible as they were.
    EXPECT_EQ(lines()[0], (std::pair<std::string, bool>{"", false}));
    EXPECT_EQ(listed(), (std::vector<int32_t>{-2, -12, -6}));
}

TEST_F(JiChengScreen, TheHelpShowsWhileHeldAndAReleaseOrACancelClosesIt) {
    openPage();
    auto help = widget(kKey, "btnJZDesp");
    ASSERT_TRUE(help);
    // The touch is driven by hand because the test has to look at the screen between press and
    // release; tapThrough would do both in one go.
    auto& touches = host::TouchDispatcher::shared();
    const host::Size s = help->getContentSize();
    // The middle of the button in world coordinates, since the dispatcher takes points of the
    // whole screen and not of one widget.
    const host::Vec2 at = help->convertToWorldSpace({s.width / 2, s.height / 2});
    const auto tipsShown = [] {
        auto tips = LayerAlert::state().tips.lock();
        return tips && tips->isVisibleInTree();
    };
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "released");
        events.clear();
        touches.touchBegan(1, at);
        EXPECT_TRUE(tipsShown());
        // Exactly one request for the tips per press, carrying the help lines as a JSON list. The
        // events were cleared at the top of the loop, so the first round's request is not counted
        // in the second.
        auto asks = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks[0].fields["infoTable"], nlohmann::json(JiChengPage::helpLines()));
        if (cancel)
            touches.touchCancelled(1, at);
        else
            touches.touchEnded(1, at);
        EXPECT_FALSE(tipsShown());
    }
    EXPECT_EQ(JiChengPage::helpLines().size(), 9u);
    EXPECT_EQ(JiChengPage::helpLines()[1], "<font color='#30ff00'>1、强化≥1，放入原装备槽</font>");
}

} // namespace ji_cheng_page_test

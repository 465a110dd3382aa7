// The refining screen: its key and frame, the worn table and the bag's groups, the refining record
// (stars, bar, costs, rows), the seven locks and the two ingot switches with the refine request,
// the lock reset, the refine results, the transfer page (placing by level, its record, its button,
// a success), pushes for a page that is gone, the shop rows and the help controls.
#include "app/panels/forging/PanelDuanZaomy.h"
#include "app/panels/base/ResultEffect.h"
#include "app/panels/forging/RefinePage.h"
#include "app/panels/forging/RefineTransferPage.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/layers/LayerTips.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/ui/UITips.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace panel_duan_zaomy_test {

using utiltest::tapThrough;

// The ids differ in how the constructor configures them: the sword and armour become equipment,
// the potion and stone get type 0 and so are not equipment. Messages and expectations refer to
// these same numbers.
constexpr int kJlSword = 70801, kJlArmour = 70802, kJlPotion = 70803, kJlStone = 70804;
// The position that stands for no piece in the screen's own data (curQhPos, oldPos, newPos) and in
// list cells past the last listed piece. An emptied icon slot reports no position at all instead,
// so tests compare that case with std::nullopt and not with this value.
constexpr int32_t kJlEmpty = -9999;
constexpr const char* kJlType = "PanelDuanZaomy";
// Gold marks a cost the player can pay and red one that is short. Holding exactly the cost counts
// as enough, so 100 needed with 100 owned is drawn gold.
const host::Color3B kJlGold{247, 186, 52}, kJlRed{255, 0, 0};

// Drives the real screen from both ends. A test fills NetClient with items, opens the screen,
// plays the server by pushing messages, and then reads back widgets, screen data, recorded events
// and recorded requests. The lookups go through the open screen each time, because pages are
// replaced on a tab switch and a kept pointer would belong to the removed page.
class RefineScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "PanelDuanZaomy";
    // The script path that sent() filters on. Requests of other kinds, such as the one for an item
    // definition, do not show up there and have to be looked for in requests().
    static constexpr const char* kPath = "gui.PanelDuanZaomy.handlePanelData";

    // Sets up what has to exist before a screen opens: item configurations, the tips layer, and
    // small effect atlases on the search path. The old search paths are read before the temporary
    // folder is added, so that the destructor can put back a list without it.
    RefineScreen() {
        for (int id : {kJlSword, kJlArmour, kJlPotion, kJlStone}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "精炼物" + std::to_string(id);
            // The potion and the stone also get the weapon subtype, but with type 0 it does not
            // make them equipment. Only the type separates the two kinds here.
            c.Type = id == kJlPotion || id == kJlStone ? 0 : Const::ITEM_TYPE_EQUIP;
            c.SubType = id == kJlArmour ? Const::EQUIP_TYPE_CLOTH : Const::EQUIP_TYPE_WEAPON;
            ItemConfig.LoadConfig(c);
        }
        NetClient.mItems.clear();
        tipsLayer = LayerTips::init();
        scene->addChild(tipsLayer, LayerTips::kZOrder);
        auto& files = host::FileUtils::getInstance();
        savedPaths = files.getSearchPaths();
        files.addSearchPath(art.path(), true);
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        // Animations reach a node as host actions, so they advance with the simulated time of the
        // tests. Without a runner that starts them, the checks that an effect moves to its next
        // frame or ends by itself would have nothing to observe. An animation that yields no
        // action is skipped.
        core::AnimationManager::getInstance().setRunner([](const host::NodePtr& node, const core::AnimationPtr& a) {
            if (auto action = core::animationAction(a))
                node->runAction(action);
        });
        // The success effect, the strengthening screen's failure effect (which must not play here),
        // and the looping marks of the column, the grid and the stone.
        for (int id : {60015, 65400, 80060, 300031, 34048})
            atlas(id, "fx" + std::to_string(id) + "_");
    }
    // Undoes the changes to shared managers, which outlive one test. The search paths are restored
    // in the body because the members, among them the temporary art folder, are destroyed only
    // after the body has run.
    ~RefineScreen() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().setSearchPaths(savedPaths);
        LayerTips::exit();
        UITips::reset();
        NetClient.mItems.clear();
    }

    // Writes an atlas of three 8 by 8 frames named after the prefix, for example fx60015_00 to
    // fx60015_02. Since the effect's id is in each picture name, a test can tell from a sprite's
    // picture which effect plays and which frame it has reached. The stream closes on return, so
    // the file is complete before anything loads it.
    void atlas(int id, const std::string& prefix) {
        const std::string folder = art.path() + "anim/" + std::to_string(AVATAR_RES::EFFECT);
        std::filesystem::create_directories(folder);
        std::ofstream out(folder + "/" + std::to_string(id) + ".atlas");
        for (int i = 0; i < 3; ++i)
            out << "frame " << prefix << "0" << i << " 0 0 8 8\n";
    }
    // Puts one piece straight into the client's item table, replacing what was at that position.
    // Worn pieces have negative positions, bag pieces start at 0. No event is sent, so an open
    // screen keeps its old listing until something makes it list again; the tests switch the list
    // tab away and back for that.
    static void item(int32_t pos, int typeId, int level) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        it.mLevel = level;
        NetClient.mItems[pos] = it;
    }
    // The server's definition of a type, naming its equipment group.
    static void group(int typeId, int32_t equipGroup) {
        ItemDesp d;
        d.mTypeID = typeId;
        d.mEquipGroup = equipGroup;
        NetClient.mItemDesp[typeId] = d;
    }

    // Forgets the requests and events of the opening, so that later checks see only what the test
    // itself causes. A failed assertion in here leaves just this helper, not the calling test,
    // which is why tests assert the screen or page again where they depend on it.
    void openRefine() {
        open(kKey);
        frames(2);
        ASSERT_TRUE(isOpen(kKey));
        forgetRequests();
        events.clear();
    }
    PanelDuanZaomy* screen() { return module<PanelDuanZaomy>(kKey); }
    // Null when the screen is closed or when the other page is the current one, so it also serves
    // as the test for which page is up.
    RefinePage* refinePage() { return screen() ? screen()->pageAs<RefinePage>() : nullptr; }
    RefineTransferPage* transferPage() { return screen() ? screen()->pageAs<RefineTransferPage>() : nullptr; }
    // Tabs count from 1. On tablistv 1 is refining and 2 is transfer; on tablisth 1 is the worn
    // list and 2 the bag. The size check covers only the upper end, so n must be at least 1. The
    // two frames let the new page or listing be built before it is read.
    void pressTab(const char* bar, int n) {
        auto tab = widget<UITab>(kKey, bar);
        ASSERT_TRUE(tab);
        ASSERT_GE(tab->getTabs().size(), static_cast<size_t>(n));
        tapThrough(tab->getTabs()[static_cast<size_t>(n - 1)]);
        frames(2);
    }
    // Walks from the list to the cell, its icon and the item slot inside, and gives null as soon
    // as a step is missing. Cells count from 1.
    host::WidgetPtr cellSlot(int64_t n) {
        auto list = widget<UITableView>(kKey, "equipList");
        auto cell = list ? list->getModelByIndex(n) : nullptr;
        auto icon = cell ? cell->getChildByName("icon") : nullptr;
        return icon ? std::dynamic_pointer_cast<host::Widget>(icon->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // An empty result means there is no slot state or no position in it. A cell that exists but
    // lies past the listed pieces reports kJlEmpty.
    std::optional<int32_t> cellShows(int64_t n) {
        auto st = UIItem::slotState(cellSlot(n));
        return st ? st->itemPos : std::nullopt;
    }
    // The half second lets the tap count as a single one. Two taps without that wait act as a
    // double tap, which is how the transfer test takes a piece straight out of its slot, so two
    // tapCell calls in a row remain two separate choices.
    void tapCell(int64_t n) {
        tapThrough(cellSlot(n));
        seconds(0.5);
    }
    host::WidgetPtr slotIn(const char* name) {
        auto w = holder(kKey)->findByName(name);
        return w ? std::dynamic_pointer_cast<host::Widget>(w->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    std::optional<int32_t> slotShows(const char* name) {
        auto st = UIItem::slotState(slotIn(name));
        return st ? st->itemPos : std::nullopt;
    }
    std::vector<int32_t> listed() { return screen() ? screen()->data().curEquips : std::vector<int32_t>{}; }
    host::TextPtr label(const std::string& name) { return widget<host::Text>(kKey, name); }
    // A missing label gives a marker text, so it cannot be mistaken for a label that is there but
    // empty.
    std::string textOf(const std::string& name) {
        auto l = label(name);
        return l ? l->getString() : "<none>";
    }
    std::vector<nlohmann::json> sent() { return scriptsTo(kPath); }
    // Builds the expected request. JSON objects compare by key, so the order in which the
    // parameters are written here does not matter; the exact text of a payload is checked
    // separately in the seventh-lock test.
    static nlohmann::json action(const char* id, nlohmann::json params) {
        return {{"actionid", id}, {"params", std::move(params)}};
    }
    // Plays the server's answer for the refining page and lets one frame pass so that the widgets
    // are drawn from it. It needs no chosen piece: the page draws whatever record arrives.
    void record(nlohmann::json dataTable) {
        push(kJlType, nlohmann::json{{"cmd", "updateQiangHua"}, {"dataTable", std::move(dataTable)}});
        frames(1);
    }
    // A valid record below the top for levels up to 7: 5 stones owned of 3 needed, 100 gold, a 37%
    // chance and three rows. Tests change single fields of it, so a difference on screen can be
    // traced to the changed field.
    static nlohmann::json sample(int64_t level) {
        return {{"level", level},   {"chipTypeId", kJlStone},
                {"chipNum", 3},     {"ownNum", 5},
                {"needMoney", 100}, {"needVcion", 20},
                {"winPro", 0.37},   {"curValues", {"攻击+10", "防御+5", "生命+80"}}};
    }
    // Lit stars and the picture family they take.
    std::pair<int, std::string> stars() {
        // Counts the lit pictures over all seven stars, while the family is overwritten on each
        // turn and ends up as that of the seventh star. A picture of neither family is returned by
        // name, so a failing comparison shows what was drawn.
        int lit = 0;
        std::string family;
        for (int i = 1; i <= 7; ++i) {
            const std::string pic = picture(kKey, "star" + std::to_string(i));
            if (pic.find("_light") != std::string::npos)
                ++lit;
            family = pic.rfind("img_yang", 0) == 0 ? "yang" : pic.rfind("img_star", 0) == 0 ? "star" : pic;
        }
        return {lit, family};
    }
    std::string barText() {
        auto bar = widget<UILoadingBar>(kKey, "bar");
        return bar && bar->getLabel() ? bar->getLabel()->getString() : "<none>";
    }
    // The filled share, taken as the width of the clipped part over the width of the bar. A
    // missing bar gives -1, which no expected fill between 0 and 1 can match.
    double barFill() {
        auto bar = widget<UILoadingBar>(kKey, "bar");
        return bar ? bar->getClip()->getContentSize().width / bar->getContentSize().width : -1;
    }
    static std::string shows(const host::NodePtr& node) {
        auto* s = dynamic_cast<host::Sprite*>(node.get());
        return s ? s->getPictureName() : "<no sprite>";
    }
    // The rows as (text, row shown, lock shown).
    std::vector<std::tuple<std::string, bool, bool>> rows() {
        std::vector<std::tuple<std::string, bool, bool>> out;
        for (int j = 1; j <= 7; ++j)
            out.emplace_back(textOf("labCurValue" + std::to_string(j)), shown(kKey, "labCurValue" + std::to_string(j)),
                             shown(kKey, "btnLock" + std::to_string(j)));
        return out;
    }
    // Rows count from 1 here and in the widget names, while locks().open counts from 0: lock 7 is
    // open[6].
    void tapLock(int row) { hudtest::tap(widget(kKey, "btnLock" + std::to_string(row))); }
    // A refining record with seven rows, so that every lock is shown.
    void sevenRows() {
        nlohmann::json r = sample(3);
        r["curValues"] = {"一", "二", "三", "四", "五", "六", "七"};
        record(r);
    }
    // Puts the first listed piece into the refining slot, shows its seven rows and forgets the rest.
    void refineFirstCell() {
        // The order matters: choosing a piece clears the locks and sends a request, then the
        // record shows all seven rows, and only then are requests and events dropped. Tests can so
        // expect exact lists of what follows.
        tapCell(1);
        sevenRows();
        forgetRequests();
        events.clear();
    }

    host::WidgetPtr tipsLayer;
    testsupport::TempDir art;
    std::vector<std::string> savedPaths;
};

// ---- opening, the frame and the picker

TEST_F(RefineScreen, TheKeyOpensTheRefiningPageOverTheWornListWithItsMarksAndMoney) {
    // The balances are set before the opening, as the labels are first filled then. The bound gold
    // is left without a value to check that it is shown as 0 and not as blank.
    NetClient.mCharacter.mVCoin = 35;
    NetClient.mCharacter.mGameMoney = 1200;
    NetClient.mCharacter.mGameMoneyBind = std::nullopt;
    item(Const::ITEM_WEAPON_POSITION, kJlSword, 3);
    openRefine();
    ASSERT_TRUE(screen());
    EXPECT_EQ(screen()->data().curTab, 1);
    EXPECT_TRUE(refinePage());
    EXPECT_EQ(screen()->data().curEquipType, "roleEquips");
    EXPECT_EQ(listed(), std::vector<int32_t>{Const::ITEM_WEAPON_POSITION});
    EXPECT_EQ(screen()->data().curQhPos, kJlEmpty);
    EXPECT_EQ(slotShows("iconEquip"), std::nullopt);
    EXPECT_FALSE(widget(kKey, "fastBuyBox")->isVisible());
    EXPECT_FALSE(holder(kKey)->findByName("btnBuyMoney")) << "no control opens the shop box";
    EXPECT_TRUE(widget(kKey, "imgBg")->isTouchEnabled());
    EXPECT_EQ(textOf("lblVcoin"), "35");
    EXPECT_EQ(textOf("lblMoney"), "1200");
    EXPECT_EQ(textOf("lblBMoney"), "0");
    // Changing the number alone is not what redraws the label here; the money event is dispatched
    // before the new 77 is expected.
    NetClient.mCharacter.mGameMoneyBind = 77;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    EXPECT_EQ(textOf("lblBMoney"), "77");

    const std::tuple<const char*, const char*, host::Vec2> marks[] = {{"contentRight", "fx80060_", {-95, 566}},
                                                                      {"equipList", "fx300031_", {-299, -50}}};
    for (const auto& [name, pictures, at] : marks) {
        SCOPED_TRACE(name);
        auto fx = widget(kKey, name)->getChildByName("spriteEffect");
        ASSERT_TRUE(fx);
        // Tests for the prefix only, since these marks loop and the frame reached after opening is
        // not part of what is being checked.
        EXPECT_EQ(shows(fx).rfind(pictures, 0), 0u) << shows(fx);
        EXPECT_EQ(fx->getPosition(), at);
    }
    // One piece is worn, yet the list is far longer: it also counts cells that hold nothing.
    EXPECT_EQ(widget<UITableView>(kKey, "equipList")->getTotalLength(), 76);
    EXPECT_TRUE(sent().empty()) << "opening asks for nothing";

    // With an empty slot the refine button must stop at a notice and send nothing.
    tapThrough(widget(kKey, "btnQh"));
    frames(1);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>请先放入需要精炼的装备"});
    EXPECT_TRUE(sent().empty());
}

TEST_F(RefineScreen, TheFrameAndEachPageLoadTheBackgroundIntoTheirPageBg) {
    std::filesystem::create_directories(art / "needload/PanelAvatar");
    // The content is no real picture. The test only compares the texture name, so it is enough
    // that a file of this name can be found, and it is written before the screen asks for it.
    std::ofstream(art / "needload/PanelAvatar/img_ditu9.png") << "png";
    const auto deliver = [] {
        for (int tick = 0; tick < 2; ++tick) // the core's ticks that deliver background loads
            core::CacheManager::getInstance().update();
    };
    // Looks at direct children only. The frame and the page inside it each own a child called
    // page_bg, and a deep search from the frame could return the page's and hide a missing one.
    const auto pictureIn = [](const host::NodePtr& parent) {
        auto img = std::dynamic_pointer_cast<host::ImageView>(parent ? parent->getChildByName("page_bg") : nullptr);
        return img ? img->getTextureName() : "<none>";
    };
    openRefine();
    deliver();
    EXPECT_EQ(pictureIn(screen()->frameRoot()), "needload/PanelAvatar/img_ditu9.png") << "the frame's own";
    ASSERT_TRUE(refinePage());
    EXPECT_EQ(pictureIn(refinePage()->root()), "needload/PanelAvatar/img_ditu9.png") << "the refining page's";
    pressTab("tablistv", 2);
    // The transfer page is created by the tab press and asks for its background then, so the load
    // has to be delivered a second time.
    deliver();
    ASSERT_TRUE(transferPage());
    EXPECT_EQ(pictureIn(transferPage()->root()), "needload/PanelAvatar/img_ditu9.png") << "the transfer page's";
}

TEST_F(RefineScreen, TheWornListShowsItsThirtyFourRowsInOrderBelowLevelTwentyOne) {
    // The expected order is the screen's own and is not sorted: -16 comes before -6. The twelve
    // positions here, the 21 even ones from -202 to -242 and -246 make 34. The vectors are
    // compared whole, so a changed order fails as well as a missing position.
    std::vector<int32_t> want{-2, -4, -10, -12, -16, -6, -11, -13, -14, -86, -88, -90};
    for (int32_t pos = -202; pos >= -242; pos -= 2)
        want.push_back(pos);
    want.push_back(-246);
    ASSERT_EQ(want.size(), 34u);
    for (int32_t pos : want)
        item(pos, kJlSword, 20);
    // Worn, but not offered: the necklace, the 22nd added slot, and a piece at level 21.
    item(Const::ITEM_NICKLACE_POSITION, kJlSword, 1);
    item(-244, kJlSword, 1);
    item(Const::ITEM_FACE_CLOTH_POSITION, kJlSword, 1);
    openRefine();
    EXPECT_EQ(listed(), want);

    // Replaces the cloth that was listed at level 20 with one at 21. The switch to the bag and
    // back makes the screen list again; without it the old listing would still be there and the
    // check would prove nothing about the bound.
    item(Const::ITEM_CLOTH_POSITION, kJlArmour, 21);
    pressTab("tablisth", 2);
    pressTab("tablisth", 1);
    const std::vector<int32_t> now = listed();
    EXPECT_EQ(std::count(now.begin(), now.end(), Const::ITEM_CLOTH_POSITION), 0) << "21 is not listed";
}

TEST_F(RefineScreen, TheBagOffersEquipmentOfGroupsFifteenToFortySixAtAnyLevel) {
    const int kG14 = 70811, kG15 = 70812, kG30 = 70813, kG46 = 70814, kG47 = 70815, kUnknown = 70816;
    for (int id : {kG14, kG15, kG30, kG46, kG47, kUnknown}) {
        ItemCfg c;
        c.Id = id;
        c.Name = "组" + std::to_string(id);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.SubType = Const::EQUIP_TYPE_WEAPON;
        ItemConfig.LoadConfig(c);
    }
    // The groups sit on both sides of each bound: 14 and 47 must be left out, 15 and 46 must be
    // in, and 30 lies between.
    group(kG14, 14);
    group(kG15, 15);
    group(kG30, 30);
    group(kG46, 46);
    group(kG47, 47);
    // The levels 0, 35 and 21 belong to pieces that must be listed, which shows that the bound
    // below 21 of the worn list does not apply to the bag. The listing follows the bag position,
    // so 1, 3 and 5 take the first three cells.
    item(0, kG14, 1);
    item(1, kG46, 0);
    item(2, kUnknown, 3); // its definition has not come
    item(3, kG15, 35);
    item(4, kG47, 2);
    item(5, kG30, 21);
    openRefine();
    pressTab("tablisth", 2);
    EXPECT_EQ(screen()->data().curEquipType, "bagEquips");
    EXPECT_EQ(listed(), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(cellShows(1), 1);
    // Three pieces are listed, so the fourth cell exists but is empty.
    EXPECT_EQ(cellShows(4), kJlEmpty);
    // This request does not go to the screen's script path, so all recorded requests are searched.
    // It stems from the bag listing, because those of the opening were already forgotten.
    bool asked = false;
    for (const auto& r : requests())
        asked = asked || r.id == NetProtocol::cReqGetItemDesp;
    EXPECT_TRUE(asked) << "the missing definition is asked for";

    // Once it has come, the next listing offers it.
    group(kUnknown, 20);
    pressTab("tablisth", 1);
    pressTab("tablisth", 2);
    EXPECT_EQ(listed(), (std::vector<int32_t>{1, 2, 3, 5}));

    // A piece of a refining group without a local item configuration: the server's definition
    // is what counts.
    const int kNoConfig = 70817;
    // Guards the premise of the next step: if this id had a configuration, the listing would not
    // show that the server's definition alone is enough.
    ASSERT_FALSE(ItemConfig.GetConfig(kNoConfig));
    group(kNoConfig, 40);
    item(6, kNoConfig, 4);
    pressTab("tablisth", 1);
    pressTab("tablisth", 2);
    EXPECT_EQ(listed(), (std::vector<int32_t>{1, 2, 3, 5, 6}));
}

// ---- the refining record

TEST_F(RefineScreen, StarsBarCostsAndButtonFollowTheLevel) {
    // One level and all it must draw. Up to level 10 the lit stars follow the level but stop at 7;
    // at 11 the other family starts again with 1. From 8 on the record counts as the top: the bar
    // is full and reads Max, the refine button goes, and both costs turn to 0 in gold although the
    // record still names 3 stones and 100 gold.
    struct Case {
        int64_t level;
        int lit;
        const char* family;
        bool oneKey;
        const char* bar;
        double fill;
        bool refine;
        const char* stone;
        const char* money;
        host::Color3B moneyColour;
    };
    // The record asks 100 gold of a player who has 99: red until the top clears the costs.
    const Case cases[] = {
        {0, 0, "star", true, "当前精炼升品概率:37%", 0.37, true, "3", "100", kJlRed},
        {7, 7, "star", true, "当前精炼升品概率:37%", 0.37, true, "3", "100", kJlRed},
        {8, 7, "star", true, "Max", 1.0, false, "0", "0", kJlGold},
        {10, 7, "star", false, "Max", 1.0, false, "0", "0", kJlGold},
        {11, 1, "yang", false, "Max", 1.0, false, "0", "0", kJlGold},
        {-3, 0, "star", true, "当前精炼升品概率:37%", 0.37, true, "3", "100", kJlRed},
    };
    // Plain and bound gold count together: 90 + 9 = 99, one short of the 100 asked.
    NetClient.mCharacter.mGameMoney = 90;
    NetClient.mCharacter.mGameMoneyBind = 9;
    openRefine();
    // All cases are drawn on the same page, one after the other. The last one, -3, follows the top
    // levels and so also shows that the hidden button, the full bar and the cleared costs come
    // back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        record(sample(c.level));
        EXPECT_EQ(stars(), (std::pair<int, std::string>{c.lit, c.family}));
        EXPECT_EQ(shown(kKey, "btnOneKey"), c.oneKey);
        EXPECT_EQ(shown(kKey, "oneKeyDesp"), c.oneKey);
        EXPECT_EQ(barText(), c.bar);
        EXPECT_NEAR(barFill(), c.fill, 1e-6);
        auto bar = widget<UILoadingBar>(kKey, "bar");
        EXPECT_EQ(bar->getLabel()->getTextColor(), (host::Color4B{0x30, 0xff, 0x00, 255}));
        EXPECT_EQ(shown(kKey, "btnQh"), c.refine);
        EXPECT_EQ(textOf("labNeedStone"), c.stone);
        EXPECT_EQ(label("labNeedStone")->getColor(), kJlGold);
        EXPECT_EQ(textOf("labNeedMoney"), c.money);
        EXPECT_EQ(label("labNeedMoney")->getColor(), c.moneyColour);
        EXPECT_EQ(picture(kKey, "imgStone"), "vosk_jinglian");
    }
}

TEST_F(RefineScreen, AChanceOutsideZeroToOneIsShownAsSentAndTheFillStaysWithinTheBar) {
    openRefine();
    // The text keeps the percentage as sent, even 250% or -20%, while the fill is held between 0
    // and 1. The fill follows the whole percentage: 0.374 must fill 0.37, and the tolerance of
    // 1e-6 would reject 0.374 itself. A chance that is no number counts as 0.
    const std::tuple<nlohmann::json, const char*, double> cases[] = {
        {0.37, "当前精炼升品概率:37%", 0.37},
        {0.374, "当前精炼升品概率:37%", 0.37},
        {1, "当前精炼升品概率:100%", 1.0},
        {2.5, "当前精炼升品概率:250%", 1.0},
        {-0.2, "当前精炼升品概率:-20%", 0.0},
        {"high", "当前精炼升品概率:0%", 0.0},
        // A chance too large to show is shown at the bar's largest value, the bar full.
        {1e300, "当前精炼升品概率:9000000000000000%", 1.0},
    };
    for (const auto& [winPro, text, fill] : cases) {
        SCOPED_TRACE(winPro.dump());
        // Level 5 is below the top; from 8 on the bar would read Max and ignore the chance.
        nlohmann::json r = sample(5);
        r["winPro"] = winPro;
        record(r);
        EXPECT_EQ(barText(), text);
        EXPECT_NEAR(barFill(), fill, 1e-6);
    }
}

TEST_F(RefineScreen, CostsTextsAndTheMaterialAreasAreDrawnFromTheRecord) {
    // Together 100 gold, so a cost of 100 is just payable and 101 is not. The first case leaves
    // the cost at the sample's 100 and changes only the stones, which shows that the two colours
    // are decided independently.
    NetClient.mCharacter.mGameMoney = 60;
    NetClient.mCharacter.mGameMoneyBind = 40;
    openRefine();
    const std::tuple<nlohmann::json, host::Color3B, host::Color3B> cases[] = {
        {{{"ownNum", 2}, {"chipNum", 3}}, kJlRed, kJlGold},
        {{{"ownNum", 3}, {"chipNum", 3}, {"needMoney", 101}}, kJlGold, kJlRed},
        {{{"ownNum", 9}, {"chipNum", 3}, {"needMoney", 100}}, kJlGold, kJlGold},
    };
    for (const auto& [patch, stone, money] : cases) {
        SCOPED_TRACE(patch.dump());
        nlohmann::json r = sample(5);
        r.update(patch);
        record(r);
        EXPECT_EQ(label("labNeedStone")->getColor(), stone);
        EXPECT_EQ(label("labNeedMoney")->getColor(), money);
        EXPECT_EQ(textOf("labOwnStone"), "背包拥有:" + std::to_string(r["ownNum"].get<int>()) + "个");
        EXPECT_EQ(textOf("oneKeyDesp"), "使用20灵符100%成功率");
    }
    // Two invisible tap areas: the stone's with its mark, and the second material's.
    const std::tuple<const char*, int, bool> areas[] = {{"icon1", kJlStone, true}, {"icon2", 13500022, false}};
    for (const auto& [name, type, mark] : areas) {
        SCOPED_TRACE(name);
        auto area = widget(kKey, name);
        EXPECT_TRUE(area->isVisible());
        // The area is visible in the node tree but has opacity 0, and its slot is hidden, yet it
        // must still take the tap checked below. Making it invisible as a node would be a
        // different state from the one expected here.
        EXPECT_EQ(area->getOpacity(), 0);
        auto fx = area->getChildByName("spriteEffect");
        EXPECT_EQ(static_cast<bool>(fx), mark);
        if (fx) {
            EXPECT_EQ(shows(fx).rfind("fx34048_", 0), 0u) << shows(fx);
            EXPECT_EQ(fx->getPosition(), (host::Vec2{28, 318}));
        }
        auto slot = area->getChildByName(UIItem::kSlotName);
        ASSERT_TRUE(slot);
        EXPECT_FALSE(slot->isVisible());
        EXPECT_EQ(UIItem::slotState(slot)->typeId, type);
    }
    // A tap on the stone's area asks for the stone's tips.
    events.clear();
    tapThrough(widget(kKey, "icon1"));
    seconds(0.5);
    auto tips = named(Notify::EVENT_HANDLE_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].get<int64_t>("typeId"), kJlStone);
}

TEST_F(RefineScreen, RowsAndTheirLocksShowWhatTheRecordHasAndLongerListsAreCut) {
    openRefine();
    using Row = std::tuple<std::string, bool, bool>;
    // A row without a value must lose its text as well as be hidden, and its lock must be hidden
    // with it.
    const Row none{"", false, false};
    nlohmann::json r = sample(3);
    r["curValues"] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    record(r);
    EXPECT_EQ(rows(), (std::vector<Row>{{"一", true, true},
                                        {"二", true, true},
                                        {"三", true, true},
                                        {"四", true, true},
                                        {"五", true, true},
                                        {"六", true, true},
                                        {"七", true, true}}));
    // A number is shown as its text and an object as an empty row. This record follows one with
    // seven rows, so it also shows that rows 4 to 7 of the earlier piece do not stay behind.
    r["curValues"] = {"甲", 12, nlohmann::json::object()};
    record(r);
    EXPECT_EQ(rows(), (std::vector<Row>{{"甲", true, true}, {"12", true, true}, none, none, none, none, none}));
    // A list that is no array draws no rows at all. In particular a plain string is not taken as a
    // single row.
    for (const nlohmann::json& bad : {nlohmann::json("一二三"), nlohmann::json(nullptr), nlohmann::json(7)}) {
        r["curValues"] = bad;
        record(r);
        EXPECT_EQ(rows(), std::vector<Row>(7, none)) << bad.dump();
    }
}

TEST_F(RefineScreen, AMissingOrMalformedRecordLeavesThePage) {
    openRefine();
    record(sample(5));
    // A snapshot of a level 5 record. The bad messages carry level 1 where they have a usable
    // table, so a wrongly applied one would change the lit stars from 5 to 1.
    const auto before = std::make_tuple(stars(), barText(), textOf("labNeedStone"), rows());
    const nlohmann::json bodies[] = {
        {{"cmd", "updateQiangHua"}},
        {{"cmd", "updateQiangHua"}, {"dataTable", "x"}},
        {{"cmd", "updateQiangHua"}, {"dataTable", {1, 2, 3}}},
        {{"cmd", "updateQiangHua"}, {"dataTable", nullptr}},
        {{"cmd", "updateNewValue"}, {"dataTable", sample(1)}},
        {{"cmd", 5}, {"dataTable", sample(1)}},
    };
    for (const auto& b : bodies) {
        push(kJlType, b);
        frames(1);
        EXPECT_EQ(std::make_tuple(stars(), barText(), textOf("labNeedStone"), rows()), before) << b.dump();
    }
    push(kJlType, "{not json");
    // The type is the beginning of this screen's own name. The message must still be ignored, so
    // the whole name has to match.
    push("PanelDuanZao", nlohmann::json{{"cmd", "updateQiangHua"}, {"dataTable", sample(1)}});
    frames(1);
    EXPECT_EQ(std::make_tuple(stars(), barText(), textOf("labNeedStone"), rows()), before);

    // Odd fields draw as nothing, without fault.
    nlohmann::json odd = sample(5);
    odd["level"] = "abc";
    odd["chipTypeId"] = -4;
    odd["ownNum"] = "many";
    odd["needVcion"] = nullptr;
    // This record is accepted, unlike those above, and each odd field falls back on its own: the
    // level counts as 0, so no star is lit and refining stays offered, the missing ingot cost
    // reads 0, and the negative type leaves the stone's slot without a type.
    record(odd);
    EXPECT_EQ(stars().first, 0);
    EXPECT_TRUE(shown(kKey, "btnQh"));
    EXPECT_EQ(textOf("oneKeyDesp"), "使用0灵符100%成功率");
    EXPECT_FALSE(UIItem::slotState(widget(kKey, "icon1")->getChildByName(UIItem::kSlotName))->typeId);
}

// ---- locks, switches and the refine request

TEST_F(RefineScreen, ASeventhLockIsRefusedWithItsNoticeUntilARowIsUnlocked) {
    item(Const::ITEM_WEAPON_POSITION, kJlSword, 4);
    openRefine();
    refineFirstCell();
    for (int row = 1; row <= 6; ++row)
        tapLock(row);
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(screen()->locks().count, 6);
    tapLock(7);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>精炼锁定不能超过6项"});
    // A refused lock must leave no trace: its flag, its highlight and the count all stay as they
    // were. Otherwise the next request would carry seven locks.
    EXPECT_FALSE(screen()->locks().open[6]);
    EXPECT_FALSE(widget(kKey, "btnLock7")->isHighlighted());
    EXPECT_EQ(screen()->locks().count, 6);

    // Unlocking takes the count from 6 to 5, which makes room for the seventh row and brings it
    // back to 6.
    tapLock(3);
    EXPECT_FALSE(widget(kKey, "btnLock3")->isHighlighted());
    events.clear();
    tapLock(7);
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_TRUE(widget(kKey, "btnLock7")->isHighlighted());
    EXPECT_EQ(screen()->locks().count, 6);

    tapThrough(widget(kKey, "btnQh"));
    // Takes all requests, not just those to the script path, so that nothing else may go out with
    // this one. The payload is compared as text, which fixes the order of the keys too.
    const auto out = requests();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].path, kPath);
    EXPECT_EQ(out[0].payload, R"({"actionid":"startQiangHua","params":{"pos":-2,"flag1":false,"flag2":false,)"
                              R"("lock1":true,"lock2":true,"lock3":false,"lock4":true,"lock5":true,"lock6":true,)"
                              R"("lock7":true}})");
}

TEST_F(RefineScreen, TheRefineRequestCarriesBothSwitchesAndAllSevenLocksAlsoForRowsNotShown) {
    item(Const::ITEM_WEAPON_POSITION, kJlSword, 4);
    openRefine();
    tapCell(1);
    record(sample(3)); // three rows: locks 4 to 7 hidden
    tapLock(2);
    hudtest::tap(widget(kKey, "btnOneKey"));
    // Three presses check both directions of the switch and leave it on for the request below. The
    // data and the highlight are compared on each press because they must not drift apart.
    for (bool on : {true, false, true}) {
        hudtest::tap(widget(kKey, "btnAutoVcion"));
        EXPECT_EQ(screen()->data().openStone, on);
        EXPECT_EQ(widget(kKey, "btnAutoVcion")->isHighlighted(), on);
    }
    EXPECT_TRUE(screen()->data().openVcion);
    EXPECT_TRUE(widget(kKey, "btnOneKey")->isHighlighted());
    EXPECT_TRUE(widget(kKey, "btnLock2")->isHighlighted());
    forgetRequests();
    tapThrough(widget(kKey, "btnQh"));
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("startQiangHua", {{"pos", -2},
                                                                           {"flag1", true},
                                                                           {"flag2", true},
                                                                           {"lock1", false},
                                                                           {"lock2", true},
                                                                           {"lock3", false},
                                                                           {"lock4", false},
                                                                           {"lock5", false},
                                                                           {"lock6", false},
                                                                           {"lock7", false}})});
    EXPECT_TRUE(alertTexts().empty());
}

TEST_F(RefineScreen, AnotherPieceClearsEveryLockButKeepsTheSwitches) {
    item(Const::ITEM_WEAPON_POSITION, kJlSword, 4);
    item(Const::ITEM_CLOTH_POSITION, kJlArmour, 2);
    openRefine();
    refineFirstCell();
    tapLock(1);
    tapLock(5);
    hudtest::tap(widget(kKey, "btnOneKey"));
    ASSERT_EQ(screen()->locks().count, 2);

    // The worn list starts with the weapon at -2 and the cloth at -4, so cell 2 is the other
    // piece.
    tapCell(2);
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("curQiangHuaEquip", {{"pos", -4}})});
    EXPECT_EQ(screen()->data().curQhPos, -4);
    EXPECT_EQ(slotShows("iconEquip"), -4);
    auto st = UIItem::slotState(slotIn("iconEquip"));
    ASSERT_TRUE(st);
    // The piece is worn, but in the slot it is set up with the bag's icon and tips types.
    EXPECT_EQ(st->iconType, Const::ICONTYPE::BAG);
    EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::BAG);
    EXPECT_EQ(screen()->locks().count, 0);
    for (int row = 1; row <= 7; ++row)
        EXPECT_FALSE(widget(kKey, "btnLock" + std::to_string(row))->isHighlighted()) << row;
    EXPECT_TRUE(screen()->data().openVcion);
    EXPECT_TRUE(widget(kKey, "btnOneKey")->isHighlighted());
    // Six locks can be set again.
    events.clear();
    for (int row = 1; row <= 6; ++row)
        tapLock(row);
    EXPECT_TRUE(alertTexts().empty());
}

TEST_F(RefineScreen, BothResetControlsClearTheLocksOpenTheReRollScreenAndSaySo) {
    item(Const::ITEM_WEAPON_POSITION, kJlSword, 4);
    openRefine();
    // Both controls must do the same, so they run through the same steps on one open screen. Each
    // pass drops the events first, which is why exactly one opening is expected each time.
    for (const char* control : {"reLock", "reLocktext"}) {
        SCOPED_TRACE(control);
        refineFirstCell();
        tapLock(2);
        tapLock(4);
        hudtest::tap(widget(kKey, control));
        frames(1);
        EXPECT_EQ(screen()->locks().count, 0);
        EXPECT_FALSE(widget(kKey, "btnLock2")->isHighlighted());
        auto opens = named(Notify::EVENT_OPEN_PANEL);
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0].get<std::string>("str"), "main_xilian");
        EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>精炼加锁已重置，请重新选择！"});
        EXPECT_EQ(screen()->data().curQhPos, -2) << "the piece stays";
        // The reset opened another panel. It is closed if it is there, so that the second control
        // is tested from the same state as the first.
        if (isOpen("main_xilian"))
            close("main_xilian");
        frames(1);
    }
}

// ---- results

TEST_F(RefineScreen, AFailureShowsNoSuccessAndASecondSuccessRestartsTheEffect) {
    openRefine();
    ASSERT_TRUE(refinePage());
    push(kJlType, R"({"cmd":"qiangHuaFailed"})");
    frames(1);
    EXPECT_FALSE(refinePage()->effectHolder()) << "a failure plays nothing";
    EXPECT_FALSE(holder(kKey)->findByName(ResultEffect::kHolderName));

    push(kJlType, R"({"cmd":"qiangHuaSucceed"})");
    frames(1);
    auto sprite = refinePage()->effectHolder();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getParent(), refinePage()->root().get());
    EXPECT_EQ(sprite->getPosition(), (host::Vec2{278, 490}));
    EXPECT_EQ(shows(sprite), "fx60015_00");
    // The wait of 0.15 s is longer than one frame of about 0.133 s and shorter than two, so the
    // sprite must be on its second picture.
    seconds(0.15); // a frame lasts 4/30 s
    ASSERT_EQ(shows(sprite), "fx60015_01");
    push(kJlType, R"({"cmd":"qiangHuaSucceed"})");
    frames(1);
    // A second success reuses the holder that is already there and does not stack another on it.
    // Only the picture jumps back to the first frame.
    EXPECT_EQ(refinePage()->effectHolder(), sprite) << "the same holder";
    EXPECT_EQ(shows(sprite), "fx60015_00") << "started again";

    // A failure while the success plays starts nothing: the success runs on as it was.
    seconds(0.15);
    ASSERT_EQ(shows(sprite), "fx60015_01");
    const std::size_t children = refinePage()->root()->getChildren().size();
    push(kJlType, R"({"cmd":"qiangHuaFailed"})");
    frames(1);
    EXPECT_EQ(refinePage()->effectHolder(), sprite);
    EXPECT_EQ(sprite->getParent(), refinePage()->root().get());
    EXPECT_EQ(shows(sprite), "fx60015_01") << "not started again";
    EXPECT_EQ(refinePage()->root()->getChildren().size(), children);
    for (const auto& c : refinePage()->root()->getChildren())
        EXPECT_EQ(shows(c).rfind("fx65400_", 0), std::string::npos) << "nor the strengthening failure";
    // Three frames take about 0.4 s, so after two seconds the effect must be over and its holder
    // removed.
    seconds(2);
    EXPECT_FALSE(holder(kKey)->findByName(ResultEffect::kHolderName)) << "the success ends by itself";
}

// ---- the transfer page

TEST_F(RefineScreen, PiecesArePlacedByLevelWithTheTwoRuleNotices) {
    const int kG20 = 70821;
    ItemCfg c;
    c.Id = kG20;
    c.Name = "转移装";
    c.Type = Const::ITEM_TYPE_EQUIP;
    c.SubType = Const::EQUIP_TYPE_WEAPON;
    ItemConfig.LoadConfig(c);
    // Group 20 lies within 15 to 46, so the bag lists the piece at every level tested and only its
    // level decides where it goes.
    group(kG20, 20);
    // Both notices are compared to the character, the doubled colour tag and the trailing spaces
    // included.
    const std::vector<std::string> rules{
        "<font color='#30ff00'><font color='#30ff00'>原装备槽需强化≥5，新装备槽需强化≤4！    ",
        "<font color='#30ff00'><font color='#30ff00'>装备类型不同，则无法精炼转移！      "};
    struct Case {
        int level;
        const char* slot; // the slot that takes it, or none
        std::vector<nlohmann::json> requests;
    };
    // The levels stand on each side of the bounds: up to 4 a piece goes to the receiving slot, 5
    // to 20 to the source slot, and 21 to neither, with no request and no notice. The receiving
    // request names level 0 because no source is placed yet.
    const Case cases[] = {
        {0, "targetEquip", {action("reqNewLevelShow", {{"pos", 7}, {"level", 0}})}},
        {4, "targetEquip", {action("reqNewLevelShow", {{"pos", 7}, {"level", 0}})}},
        {5, "iconEquip", {action("curJiChengEquip", {{"pos", 7}})}},
        {20, "iconEquip", {action("curJiChengEquip", {{"pos", 7}})}},
        {21, nullptr, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.level);
        NetClient.mItems.clear();
        item(7, kG20, k.level);
        // The screen is opened anew for each level and closed at the end of the pass, so a piece
        // placed in one case cannot alter the listing or the requests of the next.
        openRefine();
        pressTab("tablistv", 2);
        ASSERT_TRUE(transferPage());
        pressTab("tablisth", 2);
        ASSERT_EQ(listed(), std::vector<int32_t>{7}) << "the bag has no level bound";
        forgetRequests();
        events.clear();
        tapCell(1);
        EXPECT_EQ(sent(), k.requests);
        EXPECT_EQ(alertTexts(), k.slot ? rules : std::vector<std::string>{});
        EXPECT_EQ(slotShows("iconEquip"),
                  k.slot && std::string(k.slot) == "iconEquip" ? std::optional<int32_t>(7) : std::nullopt);
        EXPECT_EQ(slotShows("targetEquip"),
                  k.slot && std::string(k.slot) == "targetEquip" ? std::optional<int32_t>(7) : std::nullopt);
        const ForgeScreen::Data& d = screen()->data();
        const bool source = k.slot && std::string(k.slot) == "iconEquip";
        EXPECT_EQ(d.oldPos, source ? 7 : kJlEmpty);
        EXPECT_EQ(d.qhLevel, source ? k.level : 0);
        EXPECT_EQ(listed(), source ? std::vector<int32_t>{} : std::vector<int32_t>{7})
            << "a placed source empties the bag list";
        if (source) {
            auto st = UIItem::slotState(slotIn("iconEquip"));
            ASSERT_TRUE(st);
            EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::UPGRADE);
            EXPECT_EQ(st->enmuPos, 6);
            EXPECT_TRUE(st->showBetter);
        }
        close(kKey);
        frames(1);
    }
}

TEST_F(RefineScreen, TheWornListOffersStrengthenedPiecesThenOnlyUnstrengthenedOnes) {
    // One piece for each side of the bounds. Without a source the transfer page lists worn levels
    // 1 to 21, which drops the ring at 22, the cloth at 0 and the hat at -1. With a source it
    // lists those at 0 or below.
    item(Const::ITEM_WEAPON_POSITION, kJlSword, 21);
    item(Const::ITEM_CLOTH_POSITION, kJlArmour, 0);
    item(Const::ITEM_GLOVE1_POSITION, kJlArmour, 3);
    item(Const::ITEM_RING1_POSITION, kJlArmour, 22);
    item(Const::ITEM_BOOT_POSITION, kJlArmour, 9);
    item(Const::ITEM_HAT_POSITION, kJlArmour, -1);
    openRefine();
    EXPECT_EQ(listed(), (std::vector<int32_t>{-4, -10, -16, -6})) << "the refining page: below 21";
    pressTab("tablistv", 2);
    EXPECT_EQ(listed(), (std::vector<int32_t>{-2, -10, -16})) << "1 to 21 while no source";
    forgetRequests();
    events.clear();
    // The list goes up to 21 but placing stops at 20, so this piece can be seen and tapped without
    // any effect.
    tapCell(1); // 21: neither slot
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(alertTexts().empty());
    tapCell(2); // 3: the receiving slot, with the level 0 of an empty source
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("reqNewLevelShow", {{"pos", -10}, {"level", 0}})});
    EXPECT_EQ(listed(), (std::vector<int32_t>{-2, -10, -16}));
    forgetRequests();
    // The order of the two requests is part of the check: first the source is announced, then the
    // receiving piece is asked for with the source's level 9 in place of the 0 sent before.
    tapCell(3); // 9: the source, and the receiving piece is asked for again with its level
    EXPECT_EQ(sent(), (std::vector<nlohmann::json>{action("curJiChengEquip", {{"pos", -16}}),
                                                   action("reqNewLevelShow", {{"pos", -10}, {"level", 9}})}));
    // Placing the source turns the listing over at once, so the same cell numbers now mean other
    // pieces: cell 2 is the hat, no longer the glove.
    EXPECT_EQ(listed(), (std::vector<int32_t>{-4, -6}));
    forgetRequests();
    tapCell(2); // the hat at -1 replaces the receiving piece
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("reqNewLevelShow", {{"pos", -6}, {"level", 9}})});
    EXPECT_EQ(slotShows("targetEquip"), -6);
    EXPECT_EQ(slotShows("iconEquip"), -16);

    forgetRequests();
    events.clear();
    tapThrough(widget(kKey, "btnJC"));
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action(
                          "startJiCheng",
                          {{"oldPos", -16}, {"oldTypeid", kJlArmour}, {"newPos", -6}, {"newTypeid", kJlArmour}})});
}

TEST_F(RefineScreen, TheTransferButtonNamesTheMissingPiece) {
    item(Const::ITEM_WEAPON_POSITION, kJlSword, 6);
    openRefine();
    pressTab("tablistv", 2);
    forgetRequests();
    events.clear();
    // Both slots are empty here and only the source is named, so it is checked first. The
    // receiving piece is named once the source is in.
    tapThrough(widget(kKey, "btnJC"));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>请放入原始装备"});
    tapCell(1);
    events.clear();
    forgetRequests();
    tapThrough(widget(kKey, "btnJC"));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"<font color='#30ff00'>请放入新装备"});
    EXPECT_TRUE(sent().empty());
}

TEST_F(RefineScreen, TheTransferCostIsInGoldOrIngotsAndAZeroCostIsRed) {
    // Plain and bound gold add up to 50, so 50 can be paid and 51 cannot.
    NetClient.mCharacter.mGameMoney = 40;
    NetClient.mCharacter.mGameMoneyBind = 10;
    openRefine();
    pressTab("tablistv", 2);
    struct Case {
        // An ingot cost above 0 takes the place of the gold cost, even when the record names both.
        // It is compared with the vcion field of the same record: 30 against 12 is red, 30 against
        // 30 is gold. A cost of 0 is red although the player has 50 gold, and a cost that is no
        // number counts as 0.
        nlohmann::json record;
        const char* cost;
        host::Color3B colour;
        const char* caption;
        const char* picture;
    };
    const Case cases[] = {
        {{{"needMoney", 0}, {"needVcion", 0}}, "0", kJlRed, "消耗金币", "coin"},
        {{{"needMoney", 50}, {"needVcion", 0}}, "50", kJlGold, "消耗金币", "coin"},
        {{{"needMoney", 51}, {"needVcion", 0}}, "51", kJlRed, "消耗金币", "coin"},
        {{{"needMoney", 50}, {"needVcion", 30}, {"vcion", 12}}, "30", kJlRed, "消耗灵符", "vcoin"},
        {{{"needMoney", 0}, {"needVcion", 30}, {"vcion", 30}}, "30", kJlGold, "消耗灵符", "vcoin"},
        {{{"needMoney", "x"}}, "0", kJlRed, "消耗金币", "coin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        push(kJlType, nlohmann::json{{"cmd", "updateTransfer"}, {"dataTable", c.record}});
        frames(1);
        EXPECT_EQ(textOf("labNeedMoney"), c.cost);
        EXPECT_EQ(label("labNeedMoney")->getColor(), c.colour);
        EXPECT_EQ(textOf("Text_9"), c.caption);
        EXPECT_TRUE(shown(kKey, "Text_9"));
        EXPECT_EQ(picture(kKey, "Image_23"), c.picture);
    }
}

TEST_F(RefineScreen, TheSourcesRowsAreShownAndCutAtSeven) {
    openRefine();
    pressTab("tablistv", 2);
    // Reads text and visibility only, without the locks that rows() asks for on the refining page.
    const auto shownRows = [&] {
        std::vector<std::pair<std::string, bool>> out;
        for (int j = 1; j <= 7; ++j)
            out.emplace_back(textOf("labCurValue" + std::to_string(j)), shown(kKey, "labCurValue" + std::to_string(j)));
        return out;
    };
    push(kJlType, nlohmann::json{{"cmd", "updateTransfer"},
                                 {"dataTable", {{"oldValues", {"1", "2", "3", "4", "5", "6", "7", "8"}}}}});
    frames(1);
    EXPECT_EQ(shownRows(),
              (std::vector<std::pair<std::string, bool>>{
                  {"1", true}, {"2", true}, {"3", true}, {"4", true}, {"5", true}, {"6", true}, {"7", true}}));
    // The null takes up the second row but leaves it empty and hidden. Rows 3 to 7 were filled by
    // the push before and must be cleared by this shorter list.
    push(kJlType, nlohmann::json{{"cmd", "updateTransfer"}, {"dataTable", {{"oldValues", {"攻击+3", nullptr}}}}});
    frames(1);
    auto want = std::vector<std::pair<std::string, bool>>(7, {"", false});
    want[0] = {"攻击+3", true};
    EXPECT_EQ(shownRows(), want);
}

TEST_F(RefineScreen, TakingTheSourceOutOrASuccessEmptiesBothSlots) {
    item(Const::ITEM_WEAPON_POSITION, kJlSword, 6);
    item(Const::ITEM_CLOTH_POSITION, kJlArmour, 0);
    openRefine();
    pressTab("tablistv", 2);
    const auto placeBoth = [&] {
        // Both taps go to cell 1 but hit different pieces. Once the weapon is the source, the list
        // holds only pieces at level 0 or below, and the cloth moves up to the first cell.
        tapCell(1); // the source at 6
        tapCell(1); // then the cloth at 0
        // Sets a cost other than 0, so that the later check for 0 shows a real reset.
        push(kJlType, R"({"cmd":"updateTransfer","dataTable":{"needMoney":20}})");
        frames(1);
        ASSERT_EQ(slotShows("iconEquip"), -2);
        ASSERT_EQ(slotShows("targetEquip"), -4);
        ASSERT_EQ(textOf("labNeedMoney"), "20");
    };
    const auto emptied = [&] {
        EXPECT_EQ(slotShows("iconEquip"), std::nullopt);
        EXPECT_EQ(slotShows("targetEquip"), std::nullopt);
        const ForgeScreen::Data& d = screen()->data();
        EXPECT_EQ(std::make_tuple(d.oldPos, d.newPos, d.oldTypeid, d.newTypeid, d.qhLevel),
                  std::make_tuple(kJlEmpty, kJlEmpty, 0, 0, 0));
        EXPECT_EQ(textOf("labNeedMoney"), "0");
        // Emptying the page draws its 0 in gold, while a 0 that arrives in a transfer record is
        // drawn red. The colour tells the two apart.
        EXPECT_EQ(label("labNeedMoney")->getColor(), kJlGold);
    };

    placeBoth();
    // The first way out: a single tap opens the tips, and their button takes the piece out.
    // Removing the source also empties the receiving slot.
    tapThrough(slotIn("iconEquip"));
    seconds(0.5);
    auto tips = LayerTips::state().equipTips.lock();
    ASSERT_TRUE(tips && tips->isVisible());
    auto take = std::dynamic_pointer_cast<host::Button>(tips->findByName("btn_tips_use"));
    ASSERT_TRUE(take);
    EXPECT_EQ(take->getTitleText(), "取出");
    tapThrough(take);
    frames(2);
    emptied();
    EXPECT_EQ(listed(), std::vector<int32_t>{-2}) << "sources are listed again";

    placeBoth();
    // The second way out: two taps with no wait between them count as a double tap and take the
    // piece out directly, without the tips.
    tapThrough(slotIn("iconEquip"));
    tapThrough(slotIn("iconEquip"));
    seconds(0.5);
    emptied();

    placeBoth();
    auto frame = screen()->frameRoot();
    // Counted after both pieces are placed, so the one extra child can only come from the success
    // message. This effect hangs on the frame and not on the page as the refining one does.
    const size_t before = frame->getChildren().size();
    push(kJlType, R"({"cmd":"successTransfer"})");
    frames(1);
    emptied();
    ASSERT_EQ(frame->getChildren().size(), before + 1);
    EXPECT_EQ(frame->getChildren().back()->getPosition(), (host::Vec2{295, 425}));
    EXPECT_EQ(shows(frame->getChildren().back()), "fx60015_00");
    seconds(2);
    EXPECT_EQ(frame->getChildren().size(), before) << "it plays once and goes";
}

// ---- page switches

TEST_F(RefineScreen, APushForARemovedPageChangesNothing) {
    item(Const::ITEM_WEAPON_POSITION, kJlSword, 6);
    openRefine();
    tapCell(1);
    hudtest::tap(widget(kKey, "btnOneKey"));
    hudtest::tap(widget(kKey, "btnAutoVcion"));
    // Holds the page's root past its removal. Without this pointer there would be nothing left to
    // ask for its parent.
    auto oldPage = refinePage()->root();

    pressTab("tablistv", 2);
    EXPECT_FALSE(refinePage());
    EXPECT_FALSE(oldPage->getParent()) << "the page is removed, not hidden";
    EXPECT_EQ(screen()->data().curQhPos, kJlEmpty);
    // Leaving the page turns the switches off, whereas choosing another piece on the same page
    // keeps them.
    EXPECT_FALSE(screen()->data().openVcion);
    EXPECT_FALSE(screen()->data().openStone);
    tapCell(1);
    ASSERT_EQ(screen()->data().oldPos, -2);
    // Both pages have labels with these names, so a refining record that reached the transfer page
    // would show here as a changed cost or first row.
    const auto before = std::make_tuple(textOf("labNeedMoney"), textOf("Text_9"), textOf("labCurValue1"));
    auto frame = screen()->frameRoot();
    const size_t children = frame->getChildren().size();
    for (const char* cmd : {"updateQiangHua", "qiangHuaSucceed", "qiangHuaFailed"})
        push(kJlType, nlohmann::json{{"cmd", cmd}, {"dataTable", sample(8)}});
    frames(1);
    EXPECT_EQ(std::make_tuple(textOf("labNeedMoney"), textOf("Text_9"), textOf("labCurValue1")), before);
    EXPECT_EQ(frame->getChildren().size(), children);
    EXPECT_FALSE(holder(kKey)->findByName(ResultEffect::kHolderName));
    EXPECT_EQ(screen()->data().oldPos, -2);

    pressTab("tablistv", 1);
    ASSERT_TRUE(refinePage());
    EXPECT_EQ(screen()->data().oldPos, kJlEmpty) << "the transfer choice is forgotten";
    EXPECT_EQ(screen()->data().qhLevel, 0);
    // The same check the other way round: a transfer record with a cost and a row must not fill
    // the labels of the new refining page.
    push(kJlType, nlohmann::json{{"cmd", "updateTransfer"},
                                 {"dataTable", {{"needMoney", 9}, {"needVcion", 9}, {"oldValues", {"x"}}}}});
    frames(1);
    EXPECT_EQ(textOf("labNeedMoney"), "0");
    EXPECT_EQ(rows()[0], std::make_tuple(std::string(), false, false));
    EXPECT_EQ(slotShows("iconEquip"), std::nullopt) << "the refining slot starts empty";
    EXPECT_EQ(barText(), "0/100") << "nothing of the earlier piece";
    forgetRequests();
    events.clear();
    tapThrough(widget(kKey, "btnQh"));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(alertTexts().size(), 1u);
}

// ---- the shop and the help

TEST_F(RefineScreen, ShopRowsArriveOnlyFromTheServerAndBuyByTheirPlace) {
    openRefine();
    // Opened by a direct call, since no control of the screen does it.
    screen()->showShop(true);
    push(kJlType, nlohmann::json{{"cmd", "senderShopData"},
                                 {"data",
                                  {{{"name", "精炼石"}, {"vcion", 10}, {"id", kJlStone}},
                                   {{"name", "灵符"}, {"vcion", "5"}, {"id", "abc"}}}}});
    frames(3);
    auto list = widget<UITableView>(kKey, "listShop");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getTotalLength(), 2);
    auto first = list->getModelByIndex(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(text(first, "labName"), "精炼石");
    EXPECT_EQ(text(first, "labPrice"), "10");
    EXPECT_EQ(UIItem::slotState(first->findByName("icon")->getChildByName(UIItem::kSlotName))->typeId, kJlStone);
    EXPECT_EQ(screen()->data().shopData.size(), 2u);
    forgetRequests();
    tapThrough(list->getModelByIndex(2)->findByName("btnBuy"));
    frames(1);
    // The purchase names the row's place in the list, counted from 1, and not its id. The rows
    // must therefore stay in the order in which the server sent them.
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("shopBuy", {{"index", 2}})});

    pressTab("tablistv", 2);
    EXPECT_FALSE(screen()->shopShown()) << "the transfer page hides the box";
}

TEST_F(RefineScreen, EachPageHoldsItsHelpWhileTheFingerRests) {
    openRefine();
    // For each page: its tab, its help control, the number of lines the help must have, its title
    // and some rules that must appear in it.
    const std::tuple<int, const char*, size_t, const char*, std::vector<const char*>> pages[] = {
        {1, "btnQhDesp", 20, "精炼说明：", {"3、最高精炼7星"}},
        {2, "btnJZDesp", 18, "继承说明：", {"1、强化≥5，放入原装备槽", "2、强化≤4，放入新装备槽"}}};
    for (const auto& [tab, control, count, title, rules] : pages) {
        SCOPED_TRACE(control);
        pressTab("tablistv", tab);
        auto help = widget(kKey, control);
        ASSERT_TRUE(help->isTouchEnabled());
        events.clear();
        host::Touch t;
        // A point just inside the control's corner, turned into world coordinates because touches
        // are given in those. The start is set to the same point, so the finger rests and does not
        // drag.
        t.location = t.startLocation = help->convertToWorldSpace({1, 1});
        // The touch is begun by hand and left open, as the help must be up while the finger is
        // still down. A complete tap would have closed it before the lines could be read.
        ASSERT_TRUE(help->onTouchBegan(t));
        auto tips = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].fields["panel"], "tips");
        EXPECT_EQ(tips[0].fields["visible"], true);
        const auto& lines = tips[0].fields["infoTable"];
        ASSERT_EQ(lines.size(), count);
        const std::string heading = lines[0].get<std::string>();
        EXPECT_NE(heading.find("size='18'"), std::string::npos) << heading;
        EXPECT_NE(heading.find(title), std::string::npos) << heading;
        for (const char* rule : rules) {
            // The rules are searched as parts of lines, since the lines carry markup around them.
            // Entries that are no strings are passed over, because reading them as text would
            // throw.
            const bool carried = std::any_of(lines.begin(), lines.end(), [rule](const nlohmann::json& line) {
                return line.is_string() && line.get<std::string>().find(rule) != std::string::npos;
            });
            EXPECT_TRUE(carried) << rule;
        }
        // Lifting the finger must send a second alert that hides the tips. The events were not
        // cleared in between, so the list now holds the opening alert followed by this one.
        help->onTouchEnded(t);
        auto all = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1].fields["panel"], "all");
        EXPECT_EQ(all[1].fields["visible"], false);
    }
}

} // namespace panel_duan_zaomy_test

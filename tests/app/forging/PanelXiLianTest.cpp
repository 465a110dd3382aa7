// The re-roll screen: its key and row, what each page lists (worn and bag, before and after a
// source), a page change bringing the worn list back, putting a piece and re-rolling, the attribute
// and range lines (unnamed indexes, ten attributes, bad lists), the material and the full mark, the
// success effect, the inheritance choice with its requests and notices, its lines and cost, taking
// the source out, a transfer success, pushes for a page that is not shown, and the help buttons.
#include "app/panels/forging/PanelXiLian.h"
#include "app/panels/forging/XiLianJiChengPage.h"
#include "app/panels/forging/XiLianPage.h"

#include "app/Const.h"
#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/layers/LayerTips.h"
#include "app/panels/base/ResultEffect.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/ui/UITips.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace panel_xi_lian_test {

using utiltest::tapThrough;

// The fixture loads a configuration for the first five ids but not for kXlUnknown, so a piece of
// that type stands for an item the client holds but cannot look up.
constexpr int kXlSword = 70901, kXlSword2 = 70902, kXlArmour = 70903, kXlRing = 70904, kXlCrystal = 70905,
              kXlUnknown = 70999;
// The position the tests expect where no piece is set: in curXLPos, oldPos and newPos, and in a
// list cell past the last piece. Zero would not do, since 0 is the first bag position and worn
// pieces have negative ones.
constexpr int32_t kXlEmpty = -9999;
constexpr const char* kXlType = "PanelXiLian";
// Gold is expected when the material or gold held covers the need, red when it falls short.
const host::Color3B kXlGold{247, 186, 52}, kXlRed{255, 0, 0};

using Lines = std::vector<std::pair<std::string, bool>>;

// Gives each test the same stock of worn and bag pieces and the helpers to press, push and read
// back. The expected lists throughout the tests follow from the levels set in the constructor, so
// a changed piece there changes the results of several tests at once.
class XiLianScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = "main_xilian";
    static constexpr const char* kPath = "gui.PanelXiLian.handlePanelData";

    XiLianScreen() {
        // Two weapon types let a source and its target differ in type id while sharing a sub type.
        // The crystal has type 0, so it must stay out of the equipment lists although it has a
        // configuration.
        const std::tuple<int, const char*, int, int> types[] = {
            {kXlSword, "屠龙", Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_WEAPON},
            {kXlSword2, "倚天", Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_WEAPON},
            {kXlArmour, "战甲", Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_CLOTH},
            {kXlRing, "戒指", Const::ITEM_TYPE_EQUIP, Const::EQUIP_TYPE_RING},
            {kXlCrystal, "洗炼水晶", 0, 0},
        };
        for (const auto& [id, name, type, subType] : types) {
            ItemCfg c;
            c.Id = id;
            c.Name = name;
            c.Type = type;
            c.SubType = subType;
            ItemConfig.LoadConfig(c);
        }
        // Worn, in the list's order: weapon, cloth, glove 1, ring 1, boot, ..., mirror armour, ..., catilla.
        piece(Const::ITEM_WEAPON_POSITION, kXlSword, 3);
        piece(Const::ITEM_CLOTH_POSITION, kXlArmour, 0);
        // A second weapon at level 0 in a glove slot: the lists match on the configured sub type,
        // not on the slot, so this piece is offered as a target for the sword at -2.
        piece(Const::ITEM_GLOVE1_POSITION, kXlSword2, 0);
        piece(Const::ITEM_RING1_POSITION, kXlRing, 50);
        // Level 2 would make this a source for inheritance. It stays off the worn lists only
        // because its type has no configuration.
        piece(Const::ITEM_BOOT_POSITION, kXlUnknown, 2);
        piece(Const::ITEM_MIRROR_ARMOUR_POSITION, kXlArmour, 4);
        // Level -1 counts as not re-rolled, just like 0: the piece is a target for a weapon source
        // and is missing from the list of sources.
        piece(Const::ITEM_CATILLA_POSITION, kXlSword2, -1);
        piece(Const::ITEM_JADE_PENDANT_POSITION, kXlSword, 5); // not a slot of this screen
        // The bag.
        piece(0, kXlSword, 19);
        // The levels 19, 20 and 21 surround the limits for bag pieces. Re-rolling lists only the
        // 19, while inheritance offers 19 and 20 as sources but not 21. Worn pieces have no such
        // limit, as the ring at 50 shows.
        piece(1, kXlSword, 20);
        piece(2, kXlSword, 21);
        piece(3, kXlCrystal, 0);
        piece(4, kXlArmour, 0);
        piece(5, kXlSword2, 0);
        piece(6, kXlUnknown, 1);
        // The tips layer must be in the scene before a slot is tapped, because the test that takes
        // a source out looks for its button in these tips.
        tipsLayer = LayerTips::init();
        scene->addChild(tipsLayer, LayerTips::kZOrder);
        // Makes pictures for the re-roll effect (60050) and the transfer effect (50021). The
        // prefix ends up in the picture name, so a sprite on its first picture reads fx60050_00 or
        // fx50021_00.
        for (int id : {60050, 50021})
            device.atlas(AVATAR_RES::EFFECT, id, "fx" + std::to_string(id) + "_");
    }
    // The tips layer and UITips are reached through static calls and would outlast the fixture, so
    // they are put back here for the next test.
    ~XiLianScreen() override {
        LayerTips::exit();
        UITips::reset();
    }

    // Writes straight into the client's items, replacing what was at the position, and raises no
    // event of its own. A list already on the screen therefore shows the change only once
    // something makes it build again, which two inheritance tests rely on.
    static void piece(int32_t pos, int typeId, int16_t reRolled) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        it.extras.mXLId = reRolled;
        NetClient.mItems[pos] = it;
    }

    // Requests and events of the opening are dropped at the end, so a test sees only what it
    // causes itself. The assertion ends this helper, not the calling test.
    void openScreen() {
        open(kKey);
        frames(2);
        ASSERT_TRUE(screen());
        forgetRequests();
        events.clear();
    }
    PanelXiLian* screen() { return module<PanelXiLian>(kKey); }
    XiLianPage* xlPage() { return screen() ? screen()->pageAs<XiLianPage>() : nullptr; }
    XiLianJiChengPage* jcPage() { return screen() ? screen()->pageAs<XiLianJiChengPage>() : nullptr; }
    // n counts from 1. The bar tablistv changes between re-roll (1) and inheritance (2), tablisth
    // between worn (1) and bag (2). The press goes through the touch path, so a tab that refuses
    // presses is noticed.
    void pressTab(const char* bar, int n) {
        auto tab = widget<UITab>(kKey, bar);
        ASSERT_TRUE(tab);
        ASSERT_GE(tab->getTabs().size(), static_cast<size_t>(n));
        tapThrough(tab->getTabs()[static_cast<size_t>(n - 1)]);
        frames(2);
    }
    // openScreen clears the records before the tab is pressed, so they are cleared again here for
    // whatever the page change added.
    void openInheritance() {
        openScreen();
        pressTab("tablistv", 2);
        ASSERT_TRUE(jcPage());
        forgetRequests();
        events.clear();
    }

    // The positions held in the screen's data, in list order. cellShows reads the drawn cells
    // instead, so checking both catches a list that was computed but not redrawn.
    std::vector<int32_t> listed() { return screen() ? screen()->data().curEquips : std::vector<int32_t>{}; }
    // n counts from 1. Each step down from list to cell to icon to slot may find nothing, and then
    // the result is null instead of a crash.
    host::WidgetPtr cellSlot(int64_t n) {
        auto list = widget<UITableView>(kKey, "equipList");
        auto cell = list ? list->getModelByIndex(n) : nullptr;
        auto icon = cell ? cell->getChildByName("icon") : nullptr;
        return icon ? std::dynamic_pointer_cast<host::Widget>(icon->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // Tells two cases apart: no value when there is no slot state to read, kXlEmpty when the slot
    // is there but holds no piece.
    std::optional<int32_t> cellShows(int64_t n) {
        auto st = UIItem::slotState(cellSlot(n));
        return st ? st->itemPos : std::nullopt;
    }
    // The half second after the tap keeps two calls in a row from counting as a double tap, which
    // is two taps with no time between them.
    void tapCell(int64_t n) {
        tapThrough(cellSlot(n));
        seconds(0.5);
        frames(2);
    }
    host::WidgetPtr slotIn(const char* name) {
        auto holder = widget(kKey, name);
        return holder ? std::dynamic_pointer_cast<host::Widget>(holder->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // No value is what the tests expect of an emptied holder, unlike an empty list cell, which
    // reads kXlEmpty.
    std::optional<int32_t> slotShows(const char* name) {
        auto st = UIItem::slotState(slotIn(name));
        return st ? st->itemPos : std::nullopt;
    }
    // Both pages use some of the same label names, so the result belongs to the page that is shown
    // at the time of the call. Fetch it again after a page change.
    host::TextPtr label(const std::string& name) { return widget<host::Text>(kKey, name); }
    // A missing label gives a text no page draws, so it cannot pass for a label that was emptied.
    std::string textOf(const std::string& name) {
        auto l = label(name);
        return l ? l->getString() : "<none>";
    }
    // The labels prefix1 .. prefix<count> as (text, shown).
    Lines lines(const char* prefix, int count) {
        Lines out;
        for (int j = 1; j <= count; ++j) {
            auto l = label(prefix + std::to_string(j));
            out.emplace_back(l ? l->getString() : "<none>", l && l->isVisible());
        }
        return out;
    }
    // count labels: the given lines shown, the rest emptied and hidden.
    static Lines expectLines(const std::vector<std::string>& texts, int count) {
        // For one text and a count of 9, the result is that text shown, followed by eight empty
        // hidden lines. Comparing whole lists this way also catches lines left over from an
        // earlier push.
        Lines out;
        for (int j = 0; j < count; ++j)
            out.emplace_back(j < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(j)] : "",
                             j < static_cast<int>(texts.size()));
        return out;
    }
    // Only the requests to this screen's path since the last forgetRequests, in the form that
    // action builds.
    std::vector<nlohmann::json> sent() { return scriptsTo(kPath); }
    static nlohmann::json action(const char* id, nlohmann::json params) {
        return {{"actionid", id}, {"params", std::move(params)}};
    }
    // One frame passes after the push, so its result is drawn when the test reads the labels.
    void pushXiLian(const nlohmann::json& body) {
        push(kXlType, body);
        frames(1);
    }
    static std::string shows(const host::NodePtr& node) {
        auto* s = dynamic_cast<host::Sprite*>(node.get());
        return s ? s->getPictureName() : "<no sprite>";
    }
    // The one-shot sprites playing on the frame at the transfer effect's place.
    std::vector<host::NodePtr> transferEffects() {
        // The sprite is recognised by its exact place and by having an action running, as no
        // accessor is used for it. One that has finished playing does not count, even if it were
        // still a child of the frame.
        std::vector<host::NodePtr> out;
        auto root = screen() ? screen()->frameRoot() : nullptr;
        if (root)
            for (const auto& c : root->getChildren())
                if (auto s = std::dynamic_pointer_cast<host::Sprite>(c);
                    s && s->getPosition() == host::Vec2{292, 300} && s->getNumberOfRunningActions() > 0)
                    out.push_back(c);
        return out;
    }
    // The ten attributes, values 1 to 10, and their ranges.
    static nlohmann::json tenValues() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }
    static nlohmann::json tenRanges() {
        // Entry i runs from i to ten times i, so the third attribute reads 3-30. Each line has its
        // own numbers, and a range drawn at the wrong index shows up.
        nlohmann::json out = nlohmann::json::array();
        for (int i = 1; i <= 10; ++i)
            out.push_back({{"min", i}, {"max", i * 10}});
        return out;
    }

    screentest::DeviceFiles device;
    host::WidgetPtr tipsLayer;
};

// ---- the key and the lists

TEST_F(XiLianScreen, TheKeyOpensTheReRollPageOverTheWornList) {
    const auto row = panels->registry().find(kKey);
    ASSERT_NE(row, panels->registry().end());
    const PanelRow& r = row->second;
    EXPECT_EQ(r.name, "PanelXiLian");
    EXPECT_EQ(std::tie(r.res, r.noBoader, r.noCache, r.closeCall, r.btnClose, r.noBg, r.noMask),
              std::make_tuple(true, true, true, true, true, true, true));
    EXPECT_EQ(std::make_pair(r.w, r.h), std::make_pair(934.0f, 599.0f));

    openScreen();
    ASSERT_TRUE(xlPage());
    EXPECT_EQ(screen()->data().curTab, 1);
    EXPECT_EQ(screen()->data().curEquipType, "roleEquips");
    EXPECT_EQ(screen()->curXLPos, kXlEmpty);
    EXPECT_FALSE(shown(kKey, "labMan")) << "a new re-roll page hides the full mark";
    EXPECT_TRUE(shown(kKey, "btnXiLian"));
    EXPECT_TRUE(seen(kKey, "contentRight"));
    auto list = widget<UITableView>(kKey, "equipList");
    ASSERT_TRUE(list);
    // The list has its 76 cells whatever is worn. Only six pieces qualify here, so cell 1 shows
    // the weapon at -2 and cell 7 is the first without a piece.
    EXPECT_EQ(list->getTotalLength(), 76);
    EXPECT_EQ(list->getModelByIndex(1)->getName(), "item_upgrade");
    EXPECT_EQ(list->getModelByIndex(2)->getName(), "");
    EXPECT_EQ(cellShows(1), -2);
    EXPECT_EQ(cellShows(7), kXlEmpty);
    EXPECT_TRUE(sent().empty()) << "opening asks for nothing";
    // The key closes the screen when it is open.
    open(kKey);
    frames(1);
    EXPECT_FALSE(isOpen(kKey));
}

TEST_F(XiLianScreen, EachPageListsItsPiecesWornAndInTheBag) {
    struct Case {
        const char* what;
        int page;
        int list;
        std::optional<int32_t> source; // placed on the inheritance page first, from the worn list
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        // Configured worn pieces of the 14 slots at any level; no boot (no configuration), no jade pendant.
        {"re-roll, worn", 1, 1, std::nullopt, {-2, -4, -10, -12, -26, -36}},
        // Equipment below 20: not the level-20 or level-21 sword, the crystal or the unknown type.
        {"re-roll, bag", 1, 2, std::nullopt, {0, 4, 5}},
        {"inheritance, worn, no source", 2, 1, std::nullopt, {-2, -12, -26}},
        {"inheritance, bag, no source", 2, 2, std::nullopt, {0, 1}},
        // Never re-rolled weapons only: not the cloth at 0 nor the re-rolled pieces.
        {"inheritance, worn, weapon source", 2, 1, -2, {-10, -36}},
        {"inheritance, bag, weapon source", 2, 2, -2, {5}},
        {"inheritance, worn, cloth source", 2, 1, -26, {-4}},
        {"inheritance, bag, cloth source", 2, 2, -26, {4}},
    };
    // Each case opens and closes the screen, so a source placed in one case cannot narrow the list
    // of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openScreen();
        pressTab("tablistv", c.page);
        // The source is chosen before the list tab is pressed, while the worn list is shown. The
        // bag cases then also prove that the source survives a change between the two lists.
        if (c.source)
            screen()->choose(*c.source);
        pressTab("tablisth", c.list);
        EXPECT_EQ(listed(), c.expected);
        EXPECT_EQ(cellShows(1), c.expected.front());
        // The cell just after the last piece must be empty. With three expected pieces that is
        // cell 4, which would still hold a piece if the longer list before it had not been
        // cleared.
        EXPECT_EQ(cellShows(static_cast<int64_t>(c.expected.size()) + 1), kXlEmpty);
        close(kKey);
        frames(1);
    }
}

TEST_F(XiLianScreen, APageChangeBringsTheWornListBack) {
    openScreen();
    // The screen opens on page 1, so the sequence 2, 1, 2 makes every step a real change and
    // covers both directions.
    for (int page : {2, 1, 2}) {
        SCOPED_TRACE(page);
        pressTab("tablisth", 2);
        ASSERT_EQ(screen()->data().curEquipType, "bagEquips");
        pressTab("tablistv", page);
        EXPECT_EQ(screen()->data().curTab, page);
        EXPECT_EQ(screen()->data().curEquipType, "roleEquips");
        // The tab bar has to follow the data. If the bar still held the bag tab as selected, the
        // press on it further down would be ignored and the bag list could not be reached.
        EXPECT_EQ(widget<UITab>(kKey, "tablisth")->getCurIndex(), 1);
        EXPECT_EQ(listed(), page == 1 ? (std::vector<int32_t>{-2, -4, -10, -12, -26, -36})
                                      : (std::vector<int32_t>{-2, -12, -26}));
        EXPECT_EQ(cellShows(1), -2);
        // The bag tab, no longer the selected one, takes a press again.
        pressTab("tablisth", 2);
        EXPECT_EQ(screen()->data().curEquipType, "bagEquips");
    }
}

// ---- the re-roll page

TEST_F(XiLianScreen, APiecePutInIsAskedForAndReRolledAndAPageChangeForgetsIt) {
    openScreen();
    // Clears the records first, so the checks after a press see the alerts and requests of that
    // press alone.
    const auto press = [&] {
        events.clear();
        forgetRequests();
        tapThrough(widget(kKey, "btnXiLian"));
    };
    press();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"请先放入需要洗炼的装备"});
    EXPECT_EQ(named(Notify::EVENT_ADD_ALERT)[0].get<std::string>("type"), "alert");
    EXPECT_TRUE(sent().empty());

    // Cell 4 of -2, -4, -10, -12 is the ring. Putting the piece in already sends a request for its
    // attributes; the re-roll itself is asked for only by the button.
    tapCell(4); // the level-50 ring
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("curXiLianEquip", {{"pos", -12}})});
    EXPECT_EQ(slotShows("iconEquip"), -12);
    auto st = UIItem::slotState(slotIn("iconEquip"));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::BAG);
    EXPECT_EQ(screen()->curXLPos, -12);
    press();
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("startXiLian", {{"pos", -12}})});

    // A bag piece.
    pressTab("tablisth", 2);
    forgetRequests();
    // The bag list is 0, 4, 5, so the second cell holds position 4.
    tapCell(2);
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("curXiLianEquip", {{"pos", 4}})});

    // The chosen position is forgotten on leaving the page. Otherwise the button could ask to
    // re-roll a piece that the new, empty page no longer shows.
    pressTab("tablistv", 2);
    EXPECT_EQ(screen()->curXLPos, kXlEmpty);
    pressTab("tablistv", 1);
    EXPECT_EQ(slotShows("iconEquip"), std::nullopt) << "the page starts empty";
    press();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"请先放入需要洗炼的装备"});
    EXPECT_TRUE(sent().empty());
}

TEST_F(XiLianScreen, TheReRollLinesNameEachIndexAndShowAtMostNine) {
    // Indexes count from 1 and the tenth attribute is 防御. With nine labels, a full set of ten
    // leaves that one out, although it does appear when fewer lines come before it.
    const std::vector<std::string> nineValues{"攻击力:1",   "暴击伤害:2", "麻痹几率:3", "麻痹时间:4",  "切割几率:5",
                                              "倍攻几率:6", "移动速度:7", "攻击速度:8", "物品掉落率:9"};
    const std::vector<std::string> nineRanges{"攻击力:1-10",   "暴击伤害:2-20", "麻痹几率:3-30",
                                              "麻痹时间:4-40", "切割几率:5-50", "倍攻几率:6-60",
                                              "移动速度:7-70", "攻击速度:8-80", "物品掉落率:9-90"};
    // Values 11 and 12 stand at indexes that have no name and must add no line.
    nlohmann::json twelve = tenValues();
    twelve.push_back(11);
    twelve.push_back(12);
    struct Case {
        const char* what;
        nlohmann::json push;
        std::vector<std::string> cur, next;
    };
    // In a list the place gives the index, counted with skipped entries: 12.5 in second place is
    // 暴击伤害 and 4 in fifth is 切割几率. In an object the key gives it, and lines follow the number, not
    // the text: key 3 comes before key 10, though as text 10 sorts first. A missing max leaves its
    // side empty, as in 低-.
    const Case cases[] = {
        {"never re-rolled",
         {{"next", {{"id", kXlCrystal}, {"number", 1}, {"datas", {{{"min", 100}, {"max", 200}}}}}}},
         {"还未洗练"},
         {"攻击力:100-200"}},
        {"ten attributes: nine lines, no 防御",
         {{"cur", tenValues()}, {"next", {{"datas", tenRanges()}}}},
         nineValues,
         nineRanges},
        {"indexes past ten are skipped", {{"cur", twelve}, {"next", {{"datas", tenRanges()}}}}, nineValues, nineRanges},
        {"an object by index: 0 and 11 unnamed",
         {{"cur", {{"0", 5}, {"11", 9}, {"10", 2}, {"3", "7%"}}},
          {"next", {{"datas", {{"10", {{"min", 1}, {"max", 2}}}, {"x", {{"min", 1}}}}}}}},
         {"麻痹几率:7%", "防御:2"},
         {"防御:1-2"}},
        {"entries of other kinds are skipped",
         {{"cur", {nullptr, 12.5, {{"v", 1}}, true, 4}},
          {"next", {{"datas", {5, {{"min", 1}, {"max", 2}}, "x", {{"min", "低"}}}}}}},
         {"暴击伤害:12.5", "切割几率:4"},
         {"暴击伤害:1-2", "麻痹时间:低-"}},
        {"a current list of another kind counts as none",
         {{"cur", "攻击"}, {"next", {{"datas", "x"}}}},
         {"还未洗练"},
         {}},
        {"an empty current list", {{"cur", nlohmann::json::array()}, {"next", nlohmann::json::object()}}, {}, {}},
        {"no next: no ranges", {{"cur", {1}}}, {"攻击力:1"}, {}},
    };
    openScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills all nine lines in both columns before each case. A case with fewer lines then
        // passes only if the rest are really emptied and hidden.
        pushXiLian({{"cmd", "updateXiLian"}, {"cur", tenValues()}, {"next", {{"datas", tenRanges()}}}});
        ASSERT_EQ(lines("labCurValue", 9), expectLines(nineValues, 9));
        nlohmann::json body = c.push;
        body["cmd"] = "updateXiLian";
        pushXiLian(body);
        EXPECT_EQ(lines("labCurValue", 9), expectLines(c.cur, 9));
        EXPECT_EQ(lines("labNextValue", 9), expectLines(c.next, 9));
    }
}

TEST_F(XiLianScreen, TheMaterialShowsWhileAReRollIsPossibleAndTheFullMarkOtherwise) {
    openScreen();
    struct Case {
        const char* what;
        nlohmann::json push;
        bool canReRoll;
        const char* material;
        const char* count;
        host::Color3B colour;
    };
    // The cases run in order on one screen and build on each other. A push without a usable next
    // leaves the material as it was, so the third and fourth still read 5/2 from the second
    // although they bring a hasStone of 7. Having exactly the number needed, 4/4, counts as
    // enough.
    const Case cases[] = {
        {"enough material",
         {{"next", {{"id", kXlCrystal}, {"number", 3}, {"datas", nlohmann::json::array()}}}, {"hasStone", 10}},
         true,
         "洗炼水晶",
         "3/10",
         kXlGold},
        {"short of material",
         {{"next", {{"id", kXlCrystal}, {"number", 5}}}, {"hasStone", 2}},
         true,
         "洗炼水晶",
         "5/2",
         kXlRed},
        {"a full piece keeps the material shown", {{"cur", {1}}, {"hasStone", 7}}, false, "洗炼水晶", "5/2", kXlRed},
        {"a next of another kind is no next", {{"next", {1, 2}}, {"hasStone", 7}}, false, "洗炼水晶", "5/2", kXlRed},
        {"a material without a configuration",
         {{"next", {{"id", kXlUnknown}, {"number", 1}}}, {"hasStone", 1}},
         true,
         "",
         "1/1",
         kXlGold},
        {"exactly enough",
         {{"next", {{"id", kXlCrystal}, {"number", 4}}}, {"hasStone", 4}},
         true,
         "洗炼水晶",
         "4/4",
         kXlGold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json body = c.push;
        body["cmd"] = "updateXiLian";
        pushXiLian(body);
        // The button and the full mark exclude each other. What decides is whether next came as an
        // object, not how much material there is: 5/2 keeps the button.
        EXPECT_EQ(shown(kKey, "btnXiLian"), c.canReRoll);
        EXPECT_EQ(shown(kKey, "labMan"), !c.canReRoll);
        EXPECT_EQ(textOf("Text_10"), c.material);
        EXPECT_EQ(textOf("labNeedStone"), c.count);
        EXPECT_EQ(label("labNeedStone")->getColor(), c.colour);
    }
}

TEST_F(XiLianScreen, ASuccessfulReRollPlaysItsEffectOnceAndASecondRestartsIt) {
    openScreen();
    // The effect needs the boolean true. Both false and the number 0 draw the lines without
    // creating a sprite.
    pushXiLian({{"cmd", "updateXiLian"}, {"up", false}, {"cur", {1}}});
    EXPECT_FALSE(xlPage()->effectHolder());
    pushXiLian({{"cmd", "updateXiLian"}, {"up", 0}, {"cur", {1}}});
    EXPECT_FALSE(xlPage()->effectHolder()) << "0 is no success";
    pushXiLian({{"cmd", "updateXiLian"}, {"up", true}, {"cur", {1}}});
    auto fx = xlPage()->effectHolder();
    ASSERT_TRUE(fx);
    // This effect hangs on the page's own root, so it belongs to the page, unlike the transfer
    // effect, which is a child of the frame.
    EXPECT_EQ(fx->getParent(), xlPage()->root().get());
    EXPECT_EQ(shows(fx), "fx60050_00");
    EXPECT_EQ(textOf("labCurValue1"), "攻击力:1") << "the lines are drawn too";
    frames(1);
    // Arrives while the first effect is still playing. The sprite must be used again from its
    // first picture instead of a second one being laid over it.
    pushXiLian({{"cmd", "updateXiLian"}, {"up", true}});
    EXPECT_EQ(xlPage()->effectHolder(), fx) << "the same sprite restarts";
    EXPECT_EQ(shows(fx), "fx60050_00");
    // Forty frames are more than the effect lasts. Both the page's reference and the node in the
    // tree must be gone by then.
    frames(40);
    EXPECT_FALSE(xlPage()->effectHolder()) << "played once, then gone";
    EXPECT_FALSE(holder(kKey)->findByName(ResultEffect::kHolderName));
}

// ---- the inheritance page

TEST_F(XiLianScreen, TheSourceNarrowsTheListToTargetsOfItsSubTypeAndTheButtonAsksForTheMove) {
    openInheritance();
    const auto press = [&] {
        events.clear();
        forgetRequests();
        tapThrough(widget(kKey, "btnJC"));
    };
    // With both slots empty the source is asked for first; the alert for the target comes only
    // once a source is in.
    press();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"请放入原始装备"});
    EXPECT_TRUE(sent().empty());

    // A piece without a configuration places nothing, but the list is built again: a re-rolled
    // hat that came in meanwhile is offered.
    EXPECT_EQ(listed(), (std::vector<int32_t>{-2, -12, -26}));
    piece(Const::ITEM_HAT_POSITION, kXlArmour, 2);
    screen()->choose(Const::ITEM_BOOT_POSITION);
    frames(2);
    EXPECT_EQ(slotShows("iconEquip"), std::nullopt);
    EXPECT_EQ(slotShows("targetEquip"), std::nullopt);
    EXPECT_EQ(screen()->data().oldPos, kXlEmpty);
    // The hat at -6 stands between the ring at -12 and the mirror armour at -26: worn pieces
    // follow the screen's slot order, not their position numbers.
    EXPECT_EQ(listed(), (std::vector<int32_t>{-2, -12, -6, -26}));
    EXPECT_EQ(cellShows(3), -6);

    forgetRequests();
    // Once the source is in, the list holds targets instead of sources: pieces of the same sub
    // type that are not re-rolled yet. From here on the same cell number means another piece, so
    // cell 1 is -10 and cell 2 is -36.
    tapCell(1); // the re-rolled sword
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action("curJiChengEquip", {{"pos", -2}})});
    EXPECT_EQ(slotShows("iconEquip"), -2);
    auto st = UIItem::slotState(slotIn("iconEquip"));
    ASSERT_TRUE(st);
    // Source and target slots open different kinds of tips; those of the source offer the button
    // that takes it out.
    EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::UPGRADE);
    EXPECT_EQ(st->enmuPos, 6);
    EXPECT_EQ(screen()->oldEquipType, Const::EQUIP_TYPE_WEAPON);
    EXPECT_EQ(listed(), (std::vector<int32_t>{-10, -36}));
    press();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"请放入新装备"});
    EXPECT_TRUE(sent().empty());

    forgetRequests();
    tapCell(2); // the catilla's sword, never re-rolled
    EXPECT_TRUE(sent().empty()) << "a target asks for nothing";
    EXPECT_EQ(slotShows("targetEquip"), -36);
    st = UIItem::slotState(slotIn("targetEquip"));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::BAG);
    // With a source present a tap fills the target slot, whether or not it is taken. The list
    // stays the same because it depends on the source alone.
    tapCell(1); // another target replaces it
    EXPECT_EQ(slotShows("targetEquip"), -10);
    EXPECT_EQ(slotShows("iconEquip"), -2) << "the source stays";
    EXPECT_EQ(listed(), (std::vector<int32_t>{-10, -36}));
    press();
    EXPECT_TRUE(alertTexts().empty());
    // The request names both pieces by position and type id, and the target is the last one
    // chosen, -10, not the first.
    EXPECT_EQ(sent(), std::vector<nlohmann::json>{action(
                          "startJiCheng",
                          {{"oldPos", -2}, {"oldTypeid", kXlSword}, {"newPos", -10}, {"newTypeid", kXlSword2}})});
}

TEST_F(XiLianScreen, TheSourcesLinesShowInBothColumnsAtMostEight) {
    const std::vector<std::string> eight{"攻击力:1",   "暴击伤害:2", "麻痹几率:3", "麻痹时间:4",
                                         "切割几率:5", "倍攻几率:6", "移动速度:7", "攻击速度:8"};
    struct Case {
        const char* what;
        nlohmann::json push;
        std::vector<std::string> lines;
    };
    // This page has eight lines per column, one fewer than the re-roll page, and its own text for
    // a piece without values. Unnamed indexes take up no line, so index 9 alone lands on the
    // first.
    const Case cases[] = {
        {"ten attributes", {{"cur", tenValues()}}, eight},
        {"no current values", nlohmann::json::object(), {"未洗练"}},
        {"unnamed indexes", {{"cur", {{"0", 1}, {"9", 3}, {"12", 4}}}}, {"物品掉落率:3"}},
    };
    openInheritance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json body = c.push;
        body["cmd"] = "curJiChengEquip";
        pushXiLian(body);
        EXPECT_EQ(lines("labCurValue", 8), expectLines(c.lines, 8));
        // The right column repeats the source's values, since these are what the target would
        // receive; there are no ranges on this page.
        EXPECT_EQ(lines("labNextValue", 8), expectLines(c.lines, 8));
    }
}

TEST_F(XiLianScreen, TheCostShowsGoldOrIngotsInItsColour) {
    // Gold and bound gold count together: 300 and 300 cover a cost of 600 exactly, and 601 is one
    // too many. The ingots are zero to show that they play no part in the colour.
    NetClient.mCharacter.mGameMoney = 300;
    NetClient.mCharacter.mGameMoneyBind = 300;
    NetClient.mCharacter.mVCoin = 0;
    struct Case {
        const char* what;
        nlohmann::json money;
        const char* shows;
        host::Color3B colour;
        const char* icon;
        const char* caption;
    };
    // A needVcion above zero wins over needMoney, so 601 gold with 50 ingots shows 50. A pushed
    // cost of zero is red, and fields that are not numbers count as zero.
    const Case cases[] = {
        {"nothing to pay", {{"needMoney", 0}, {"needVcion", 0}}, "0", kXlRed, "coin", "消耗金币"},
        {"gold and bound gold cover it", {{"needMoney", 600}, {"needVcion", 0}}, "600", kXlGold, "coin", "消耗金币"},
        {"one short", {{"needMoney", 601}}, "601", kXlRed, "coin", "消耗金币"},
        // The player's ingots are not compared.
        {"ingots", {{"needMoney", 601}, {"needVcion", 50}}, "50", kXlGold, "vcoin", "消耗元宝"},
        {"fields of other kinds", {{"needMoney", "很多"}, {"needVcion", nullptr}}, "0", kXlRed, "coin", "消耗金币"},
    };
    openInheritance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pushXiLian({{"cmd", "curJiChengEquip"}, {"cur", {1}}, {"money", c.money}});
        EXPECT_EQ(textOf("labNeedMoney"), c.shows);
        EXPECT_EQ(label("labNeedMoney")->getColor(), c.colour);
        EXPECT_EQ(picture(kKey, "Image_23"), c.icon);
        EXPECT_EQ(textOf("Text_9"), c.caption);
    }
    // Sets a known cost of 601 in red, against which the next two steps can show that nothing
    // changed.
    pushXiLian({{"cmd", "curJiChengEquip"}, {"cur", {1}}, {"money", {{"needMoney", 601}}}});
    // Without a cost record the cost stays.
    pushXiLian({{"cmd", "curJiChengEquip"}, {"cur", {2}}, {"money", "601"}});
    EXPECT_EQ(textOf("labNeedMoney"), "601");
    EXPECT_EQ(textOf("labCurValue1"), "攻击力:2");
    // A money change redraws nothing: the colour is the one the cost arrived with.
    NetClient.mCharacter.mGameMoney = 100000;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GAME_MONEY_CHANGE));
    frames(1);
    ASSERT_TRUE(isOpen(kKey));
    // The 100000 gold now held would cover 601, so a redraw would have turned the label gold.
    EXPECT_EQ(label("labNeedMoney")->getColor(), kXlRed);
}

TEST_F(XiLianScreen, TakingTheSourceOutEmptiesThePageAndListsSourcesAgain) {
    struct Case {
        const char* what;
        std::function<void()> takeOut;
    };
    // Both ways out must leave the same state. They differ in timing: one tap followed by half a
    // second opens the tips, while two taps without a pause act at once on the slot.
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
             tapThrough(slotIn("iconEquip"));
             tapThrough(slotIn("iconEquip"));
             seconds(0.5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openInheritance();
        // Cell 3 of the sources -2, -12, -26 is the mirror armour. That leaves the cloth at -4 as
        // the only worn target, so the next tap goes to cell 1.
        tapCell(3); // the re-rolled mirror armour
        tapCell(1); // the cloth
        pushXiLian({{"cmd", "curJiChengEquip"}, {"cur", {1, 2}}, {"money", {{"needVcion", 50}}}});
        ASSERT_EQ(slotShows("targetEquip"), -4);
        ASSERT_EQ(textOf("labNeedMoney"), "50");
        forgetRequests();

        c.takeOut();
        frames(2);
        EXPECT_EQ(slotShows("iconEquip"), std::nullopt);
        EXPECT_EQ(slotShows("targetEquip"), std::nullopt);
        EXPECT_EQ(textOf("labNeedMoney"), "0");
        // An emptied page shows its 0 in gold, whereas a cost of 0 that arrives with a push is
        // drawn red.
        EXPECT_EQ(label("labNeedMoney")->getColor(), kXlGold);
        // Emptied; shown or hidden as they were.
        Lines emptied{{"", true},  {"", true},  {"", false}, {"", false},
                      {"", false}, {"", false}, {"", false}, {"", false}};
        // The push had two values, so two lines stay visible with empty text. Taking the source
        // out clears the texts but does not hide the labels, hence no expectLines here.
        EXPECT_EQ(lines("labCurValue", 8), emptied);
        EXPECT_EQ(lines("labNextValue", 8), emptied);
        const ForgeScreen::Data& d = screen()->data();
        // Target and source are both forgotten, type ids included. A target left behind would
        // otherwise be paired with the next source.
        EXPECT_EQ(std::tie(d.oldPos, d.oldTypeid, d.newPos, d.newTypeid), std::make_tuple(kXlEmpty, 0, kXlEmpty, 0));
        EXPECT_EQ(listed(), (std::vector<int32_t>{-2, -12, -26}));
        EXPECT_TRUE(sent().empty());
        close(kKey);
        frames(1);
    }
}

TEST_F(XiLianScreen, ATransferSuccessClearsTheInheritancePageAndPlaysOnTheFrameOnEitherPage) {
    openInheritance();
    tapCell(1); // the sword
    tapCell(2); // the catilla's sword
    pushXiLian({{"cmd", "curJiChengEquip"}, {"cur", {7, 8}}, {"money", {{"needMoney", 5}}}});
    // The server moves the attributes.
    piece(-2, kXlSword, 0);
    // The items change before the push arrives, because the list is built again from them on
    // success. The sword at -2, now at 0, drops out of the sources and the catilla's sword, now at
    // 3, joins them.
    piece(-36, kXlSword2, 3);

    pushXiLian({{"cmd", "successTransfer"}});
    EXPECT_EQ(slotShows("iconEquip"), std::nullopt);
    EXPECT_EQ(slotShows("targetEquip"), std::nullopt);
    EXPECT_EQ(textOf("labNeedMoney"), "0");
    EXPECT_EQ(label("labNeedMoney")->getColor(), kXlGold);
    EXPECT_EQ(lines("labCurValue", 2), (Lines{{"", true}, {"", true}}));
    EXPECT_EQ(lines("labNextValue", 2), (Lines{{"", true}, {"", true}}));
    EXPECT_EQ(screen()->data().oldPos, kXlEmpty);
    EXPECT_EQ(screen()->data().newPos, kXlEmpty);
    // No target is left on offer for the forgotten source: the re-rolled pieces again.
    EXPECT_EQ(listed(), (std::vector<int32_t>{-12, -26, -36}));
    auto fx = transferEffects();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(shows(fx[0]), "fx50021_00");
    // The transfer effect counts as gone once no sprite at its place has an action running.
    frames(40);
    EXPECT_TRUE(transferEffects().empty()) << "played once";

    // On the re-roll page only the effect plays.
    pressTab("tablistv", 1);
    // Puts a piece on the re-roll page, so that a success which also cleared this page would be
    // seen in its slot, lines and chosen position.
    screen()->choose(-12);
    pushXiLian({{"cmd", "updateXiLian"}, {"cur", {1}}});
    forgetRequests();
    pushXiLian({{"cmd", "successTransfer"}});
    EXPECT_EQ(transferEffects().size(), 1u);
    EXPECT_EQ(slotShows("iconEquip"), -12);
    EXPECT_EQ(textOf("labCurValue1"), "攻击力:1");
    EXPECT_EQ(screen()->curXLPos, -12);
    EXPECT_TRUE(sent().empty());
}

TEST_F(XiLianScreen, APushForAPageNotShownChangesNothing) {
    openScreen();
    screen()->choose(-2);
    pushXiLian({{"cmd", "updateXiLian"}, {"cur", {1}}, {"next", {{"id", kXlCrystal}, {"number", 2}}}, {"hasStone", 3}});
    // Both pages have labels of these names: the inheritance answer must leave the re-roll page's.
    const Lines reRollLines = lines("labCurValue", 9);
    // The inheritance answer would write both columns with up to eight lines, so a leak would fill
    // the right column, which is empty here because next came without datas.
    pushXiLian({{"cmd", "curJiChengEquip"}, {"cur", tenValues()}, {"money", {{"needVcion", 9}}}});
    EXPECT_EQ(lines("labCurValue", 9), reRollLines);
    EXPECT_EQ(lines("labNextValue", 9), expectLines({}, 9));
    EXPECT_EQ(textOf("labNeedStone"), "2/3");

    pressTab("tablistv", 2);
    tapCell(1);
    pushXiLian({{"cmd", "curJiChengEquip"}, {"cur", {1, 2}}, {"money", {{"needVcion", 9}}}});
    const Lines jcLines = lines("labCurValue", 8);
    // The effects are compared by the number of children on the frame, which would also catch a
    // sprite added there under another name.
    const size_t children = screen()->frameRoot()->getChildren().size();
    pushXiLian({{"cmd", "updateXiLian"}, {"up", true}, {"cur", tenValues()}});
    EXPECT_EQ(lines("labCurValue", 8), jcLines);
    EXPECT_EQ(textOf("labNeedMoney"), "9");
    EXPECT_EQ(screen()->frameRoot()->getChildren().size(), children) << "no re-roll effect without its page";
    EXPECT_FALSE(holder(kKey)->findByName(ResultEffect::kHolderName));
    EXPECT_EQ(screen()->data().oldPos, -2);
}

TEST_F(XiLianScreen, HugeAndMalformedPushesDrawAtMostTheirLines) {
    nlohmann::json many = nlohmann::json::array();
    nlohmann::json manyRanges = nlohmann::json::array();
    // The value is one less than its index, so the first line reads 0 and the ninth reads 8. A
    // maximum of 1e300 fits no integer type and must still give a line.
    for (int i = 0; i < 10'000; ++i) {
        many.push_back(i);
        manyRanges.push_back({{"min", i}, {"max", 1e300}});
    }
    openScreen();
    screen()->choose(-2);
    pushXiLian({{"cmd", "updateXiLian"},
                {"cur", many},
                {"next", {{"id", 1e300}, {"number", -1e300}, {"datas", manyRanges}}},
                {"hasStone", "多"}});
    const Lines cur = lines("labCurValue", 9);
    EXPECT_EQ(cur.front(), (std::pair<std::string, bool>{"攻击力:0", true}));
    EXPECT_EQ(cur.back(), (std::pair<std::string, bool>{"物品掉落率:8", true}));
    EXPECT_TRUE(lines("labNextValue", 9).back().second);
    EXPECT_EQ(textOf("Text_10"), "");
    // Sent as raw text, since text that is cut off cannot be built as a JSON value. The others are
    // valid JSON of the wrong shape: a list, a bare number, and a cmd that is itself a list.
    for (const char* body : {R"({"cmd":"updateXiLian","cur":)", R"([1,2])", "7", R"({"cmd":["updateXiLian"]})",
                             R"({"cmd":"successTransfer")"})
        push(kXlType, std::string(body));
    frames(1);
    EXPECT_EQ(slotShows("iconEquip"), -2) << "no unreadable push changed the page";
    EXPECT_EQ(lines("labCurValue", 9), cur);

    pressTab("tablistv", 2);
    pushXiLian(
        {{"cmd", "curJiChengEquip"}, {"cur", many}, {"money", {{"needMoney", 1e300}, {"needVcion", INT64_MAX}}}});
    EXPECT_EQ(lines("labNextValue", 8).back(), (std::pair<std::string, bool>{"攻击速度:7", true}));
    // The ingots win over the gold again, and the largest 64-bit value has to be printed in full,
    // without passing through a type that would round it.
    EXPECT_EQ(textOf("labNeedMoney"), std::to_string(INT64_MAX));
    EXPECT_TRUE(isOpen(kKey));
}

TEST_F(XiLianScreen, EachPagesHelpShowsWhileHeld) {
    openScreen();
    auto& touches = host::TouchDispatcher::shared();
    const std::tuple<int, const char*, std::vector<std::string>> pages[] = {
        {1, "btnQhDesp", XiLianPage::helpLines()},
        {2, "btnJZDesp", XiLianJiChengPage::helpLines()},
    };
    for (const auto& [page, name, help] : pages) {
        SCOPED_TRACE(name);
        pressTab("tablistv", page);
        auto button = widget<host::Button>(kKey, name);
        ASSERT_TRUE(button) << "a button, not a caption";
        const host::Size s = button->getContentSize();
        // The middle of the button in world coordinates, which is what the touch dispatcher takes.
        const host::Vec2 at = button->convertToWorldSpace({s.width / 2, s.height / 2});
        events.clear();
        // Press and release are sent separately instead of through tapThrough, because the help
        // has to be checked while the finger is still down.
        touches.touchBegan(1, at);
        auto asks = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks[0].fields["panel"], "tips");
        EXPECT_EQ(asks[0].fields["infoTable"], nlohmann::json(help));
        touches.touchEnded(1, at);
        asks = named(Notify::EVENT_PANEL_ON_ALERT);
        // The events were not cleared after the press, so its request is still the first and the
        // release must add at least one more. The last one hides the tips.
        ASSERT_GE(asks.size(), 2u);
        EXPECT_EQ(asks.back().fields["panel"], "all");
        EXPECT_EQ(asks.back().fields["visible"], false);
    }
    // The loop above compares the shown text with helpLines itself and would accept any wording,
    // so a few lines are pinned here, with the line count checked before they are indexed.
    const auto xl = XiLianPage::helpLines();
    ASSERT_EQ(xl.size(), 4u);
    EXPECT_EQ(xl[0], "<font color='#E7BA52' size='18'>洗炼说明：</font>");
    EXPECT_EQ(xl[3], "<font color='#f1e8d0'>3、当装备洗炼满属性后不可再洗炼</font>");
    const auto jc = XiLianJiChengPage::helpLines();
    ASSERT_EQ(jc.size(), 4u);
    EXPECT_EQ(jc[0], "<font color='#E7BA52' size='18'>继承说明：</font>");
    EXPECT_EQ(jc[1], "<font color='#f1e8d0'>1、目标装备必须为未洗炼装备</font>");
}

} // namespace panel_xi_lian_test

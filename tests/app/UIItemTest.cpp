/*
 * Builds item slots through UIItem, changes what lies under them and reads the resulting widgets
 * back. A test fills the item mirror with own() and the configuration with cfg() or equip(),
 * builds a slot into a cell with UIItem::getItem, then reports a change with itemChanged() or taps
 * the slot. A slot either follows a position in the mirror or draws a given type id. Writing the
 * mirror alone redraws nothing, so a new label needs itemChanged() after the write. The recorded
 * events pile up during a test, which is why they are cleared before the step that is counted.
 */
#include "ItemTipsFixture.h"

#include "app/util/ItemGesture.h"
#include "app/util/NumberText.h"
#include "host/Layout.h"

#include <cmath>
#include <limits>

namespace ui_item_test {

using namespace itemtest;

struct Slot : ItemTipsFixture {
    // Returns an empty parent already in the scene. The post-increment puts the cells 100 apart,
    // at x = 200, 300, 400; with the default size of 80 that leaves 20 between neighbours, so a
    // tap on one does not land on the next.
    host::WidgetPtr cell(float size = 80) {
        auto c = host::Widget::create();
        c->setContentSize({size, size});
        c->setPosition(200 + 100 * float(cells++), 200);
        scene->addChild(c);
        return c;
    }
    // Null until a slot has been built into the parent. label(), shownPart() and picture() use the
    // result unchecked, so a build has to come first.
    static host::WidgetPtr slotOf(const host::WidgetPtr& parent) {
        return std::dynamic_pointer_cast<host::Widget>(parent->getChildByName(UIItem::kSlotName));
    }
    // A missing label gives a marker text and not an empty string, which keeps it apart from a
    // label that is there but shows nothing.
    static std::string label(const host::WidgetPtr& parent, const char* name) {
        auto t = std::dynamic_pointer_cast<host::Text>(slotOf(parent)->getChildByName(name));
        return t ? t->getString() : "<none>";
    }
    // A part that was never created reads false just like a hidden one, so a false result does not
    // prove that the node exists.
    static bool shownPart(const host::WidgetPtr& parent, const char* name) {
        auto n = slotOf(parent)->getChildByName(name);
        return n && n->isVisible();
    }
    static std::string picture(const host::WidgetPtr& parent, const char* name) {
        auto img = std::dynamic_pointer_cast<host::ImageView>(slotOf(parent)->getChildByName(name));
        return img ? img->getTextureName() : "<none>";
    }
    // Returns the cell, not the slot, because the readers above take the cell.
    host::WidgetPtr posSlot(int pos, std::optional<int> iconType = std::nullopt) {
        ItemSlotParam p;
        p.parent = cell();
        p.pos = pos;
        p.iconType = iconType;
        UIItem::getItem(p);
        return p.parent;
    }
    int cells = 0;
};

// Large counts are divided and rounded up: 123456 / 10000 = 12.3456 reads 13W, 150000 gives 15W,
// and 100000000 moves on to the unit E, while 99999 is still written in full. The expected text
// for 1e300 is computed, as the number is beyond the built-in integer types. One, fractions below
// one, negatives, NaN and infinity leave a new label empty.
TEST_F(Slot, CountLabelFollowsTheShortFormAndKeepsTextsAndSmallNumbers) {
    struct Case {
        std::optional<ItemCount> num;
        std::string shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {std::nullopt, ""},
        {1.0, ""},
        {2.0, "2"},
        {99999.0, "99999"},
        {150000.0, "15W"},
        {123456.0, "13W"},
        {100000000.0, "1E"},
        {std::string("3/5"), "3/5"},
        {0.5, ""},
        {-5.0, ""},
        {nan, ""},
        {std::numeric_limits<double>::infinity(), ""},
        {1e300, util::numberText(std::ceil(1e300 / 100000000)) + "E"},
    };
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    for (const auto& c : cases) {
        ItemSlotParam p;
        p.parent = cell();
        p.typeId = kStuff;
        p.num = c.num;
        UIItem::getItem(p);
        EXPECT_EQ(label(p.parent, "lbl_num"), c.shown);
    }
    // A count below 1 keeps what the label holds.
    auto parent = cell();
    // Made directly so that updateItemNum runs twice on one label: 7 is written, then 0 leaves it
    // alone. A caller that wants the label empty has to clear it another way.
    auto slot = UIItem::newItem({80, 80});
    parent->addChild(slot);
    UIItem::updateItemNum(slot, ItemCount(7.0));
    UIItem::updateItemNum(slot, ItemCount(0.0));
    EXPECT_EQ(std::dynamic_pointer_cast<host::Text>(slot->getChildByName("lbl_num"))->getString(), "7");
}

// In type mode both levels come from the parameters and get a plus sign. In position mode they
// come from the item, and the second label drops the sign: 3 reads +3 in the first case and 3 in
// the second.
TEST_F(Slot, LevelsReadPlusInTypeModeAndTheItemsOwnInPositionMode) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    ItemSlotParam p;
    p.parent = cell();
    p.typeId = kStuff;
    p.mLevel = 5;
    p.mZLevel = 3;
    UIItem::getItem(p);
    EXPECT_EQ(label(p.parent, "lbl_upd_level"), "+5");
    EXPECT_EQ(label(p.parent, "lbl_zl_level"), "+3");

    // own() returns the stored item, so a field it takes no argument for can be set here. The item
    // has count 9 and level 2; the other type, the 50 and the 8 in q would show up if a parameter
    // won over the item.
    own(4, kStuff, 9, 2).mZLevel = 3;
    ItemSlotParam q;
    q.parent = cell();
    q.pos = 4;
    q.typeId = kDrug; // ignored with a position
    q.num = 50.0;
    q.mLevel = 8;
    UIItem::getItem(q);
    EXPECT_EQ(label(q.parent, "lbl_upd_level"), "+2");
    EXPECT_EQ(label(q.parent, "lbl_zl_level"), "3");
    EXPECT_EQ(label(q.parent, "lbl_num"), "9");
    EXPECT_EQ(UIItem::slotState(slotOf(q.parent))->typeId, kStuff);

    // Level 0 and negative levels show nothing.
    ItemSlotParam r;
    r.parent = cell();
    r.typeId = kStuff;
    r.mLevel = -4;
    UIItem::getItem(r);
    EXPECT_EQ(label(r.parent, "lbl_upd_level"), "");
}

// Position 0 is a valid position, so testing it for truth instead of for presence would lose this
// slot. It is built while the position is empty and still has to pick up the item that arrives
// later.
TEST_F(Slot, PositionZeroIsFollowedAndAnEmptiedPositionResetsButStaysFollowed) {
    auto parent = posSlot(0);
    EXPECT_EQ(label(parent, "lbl_num"), "");
    own(0, kStuff, 12, 0, Const::ITEM_FLAG_BIND);
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL).Frame = 3;
    itemChanged(0);
    EXPECT_EQ(label(parent, "lbl_num"), "12");
    EXPECT_TRUE(shownPart(parent, "img_bind_mark"));
    EXPECT_TRUE(shownPart(parent, "img_better_equipjie"));
    auto icon = slotOf(parent)->getChildByName("img_icon")->getChildByName("dyicon");
    ASSERT_TRUE(icon);

    NetClient.mItems.erase(0);
    itemChanged(0);
    EXPECT_EQ(label(parent, "lbl_num"), "");
    EXPECT_FALSE(shownPart(parent, "img_bind_mark"));
    EXPECT_FALSE(shownPart(parent, "img_better_equipjie"));
    EXPECT_EQ(slotOf(parent)->getChildByName("img_icon")->getChildrenCount(), 0u);
    // itemPos is an optional that has to hold 0 here. An empty one would compare unequal, and the
    // item put back below would go unnoticed.
    EXPECT_EQ(UIItem::slotState(slotOf(parent))->itemPos, 0);

    own(0, kStuff, 3);
    itemChanged(0);
    EXPECT_EQ(label(parent, "lbl_num"), "3");
}

// Frame picks the mark: 0 and -3 give none, 3 and 99 show the two jie parts, 105 shows the badge,
// whose picture name carries the number. The two kinds of mark exclude each other in all five
// cases.
TEST_F(Slot, TierMarksAndBindFlagsOfTypeMode) {
    struct Case {
        int frame;
        bool jie, badge;
        std::string badgePicture;
    };
    for (auto c : {Case{0, false, false, ""}, Case{-3, false, false, ""}, Case{3, true, false, ""},
                   Case{99, true, false, ""}, Case{105, false, true, "tiansheng_105"}}) {
        cfg(kStuff, Const::ITEM_TYPE_MATERIAL).Frame = c.frame;
        ItemSlotParam p;
        p.parent = cell();
        p.typeId = kStuff;
        p.bind = 3;
        UIItem::getItem(p);
        EXPECT_EQ(shownPart(p.parent, "img_better_equipjie"), c.jie) << c.frame;
        EXPECT_EQ(shownPart(p.parent, "img_better_jsnum"), c.jie) << c.frame;
        EXPECT_EQ(shownPart(p.parent, "img_better_equipjiet"), c.badge) << c.frame;
        if (c.badge) {
            EXPECT_EQ(picture(p.parent, "img_better_equipjiet"), c.badgePicture);
        }
        EXPECT_TRUE(shownPart(p.parent, "img_bind_mark"));
    }
    ItemSlotParam p;
    p.parent = cell();
    p.typeId = 999; // no configuration: the fallback icon, no marks
    p.bind = 2;
    bool described = false;
    // The callback takes the configuration by reference, so without one there is nothing to pass
    // and it must not run.
    p.updateDesp = [&](const ItemCfg&) { described = true; };
    UIItem::getItem(p);
    EXPECT_FALSE(shownPart(p.parent, "img_bind_mark"));
    EXPECT_FALSE(shownPart(p.parent, "img_better_equipjie"));
    EXPECT_FALSE(described);
    EXPECT_TRUE(slotOf(p.parent)->getChildByName("img_icon")->getChildByName("dyicon"));
}

// updateDesp runs once at the build and again when the description of the same type id arrives.
// Another id, or a type_id that is no number, leaves the count at 1.
TEST_F(Slot, TypeModeRedrawsOnItsOwnDescriptionOnly) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    int described = 0;
    ItemSlotParam p;
    p.parent = cell();
    p.typeId = kStuff;
    p.updateDesp = [&](const ItemCfg& c) {
        EXPECT_EQ(c.Id, kStuff);
        ++described;
    };
    UIItem::getItem(p);
    EXPECT_EQ(described, 1);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_NOTIFY_GETITEMDESP, {{"type_id", kDrug}}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_NOTIFY_GETITEMDESP, {{"type_id", "junk"}}));
    EXPECT_EQ(described, 1);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_NOTIFY_GETITEMDESP, {{"type_id", kStuff}}));
    EXPECT_EQ(described, 2);
}

// The slot is bound to position 5, then rebuilt for a type id in the same cell. As the node is
// reused, the old binding would live on unless the build drops it: the later change at 5 must
// neither raise updates to 2 nor write 40 into the label.
TEST_F(Slot, ARebuildDropsWhatTheEarlierBuildBound) {
    own(5, kStuff, 4);
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    cfg(kDrug, Const::ITEM_TYPE_DRUG);
    int updates = 0;
    ItemSlotParam p;
    p.parent = cell();
    p.pos = 5;
    p.updateFunc = [&](int32_t pos) {
        EXPECT_EQ(pos, 5);
        ++updates;
    };
    UIItem::getItem(p);
    auto first = slotOf(p.parent);
    EXPECT_EQ(updates, 1);

    ItemSlotParam q;
    q.parent = p.parent;
    q.typeId = kDrug;
    UIItem::getItem(q);
    EXPECT_EQ(slotOf(p.parent), first) << "the slot is reused";
    EXPECT_FALSE(UIItem::slotState(first)->itemPos);
    own(5, kStuff, 40);
    itemChanged(5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(label(p.parent, "lbl_num"), "");
    EXPECT_EQ(UIItem::slotState(first)->typeId, kDrug);

    // A build with the parent alone clears the cell and takes no taps.
    ItemSlotParam clear;
    clear.parent = p.parent;
    UIItem::getItem(clear);
    EXPECT_FALSE(UIItem::slotState(first)->typeId);
    // The touch listener and the icon record sit on the parent, not on the slot, so clearing the
    // slot's drawing alone would leave them behind.
    EXPECT_FALSE(p.parent->hasTouchEventListener());
    EXPECT_FALSE(p.parent->getUser<util::ItemIconRecord>(util::kItemIconKey));
}

// The sort flag holds back the container being sorted while the other stays live: 0 holds position
// 3, 1 holds position 1003. A held slot keeps its old label although the mirror already has the
// new count.
TEST_F(Slot, BagSortHoldsBagSlotsWhileDepotSlotsRedraw) {
    own(3, kStuff, 2);
    own(1003, kStuff, 2);
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    auto bag = posSlot(3), depot = posSlot(1003);
    NetClient.mSortFlag = 0;
    own(3, kStuff, 7);
    own(1003, kStuff, 7);
    itemChanged(3);
    itemChanged(1003);
    EXPECT_EQ(label(bag, "lbl_num"), "2") << "a bag sort is under way";
    EXPECT_EQ(label(depot, "lbl_num"), "7");

    NetClient.mSortFlag = 1;
    own(1003, kStuff, 9);
    itemChanged(1003);
    // Position 3 is reported a second time under the new flag, and the slot now reads the 7 that
    // has been in the mirror since the first report was held back.
    itemChanged(3);
    EXPECT_EQ(label(depot, "lbl_num"), "7") << "a depot sort is under way";
    EXPECT_EQ(label(bag, "lbl_num"), "7");

    NetClient.mSortFlag = 3;
    itemChanged(1003);
    EXPECT_EQ(label(depot, "lbl_num"), "9");
}

// The arrow compares the bag item with what is worn. With the weapon position empty kWeapon counts
// as better, with kWeapon2 worn it does not, so the slot has to react to the worn position as well
// as to its own.
TEST_F(Slot, BetterArrowFollowsTheWornEquipment) {
    equip(kWeapon);
    equip(kWeapon2);
    own(7, kWeapon);
    auto bag = posSlot(7, Const::ICONTYPE::BAG);
    EXPECT_TRUE(shownPart(bag, "img_better_equip"));
    own(Const::ITEM_WEAPON_POSITION, kWeapon2);
    itemChanged(Const::ITEM_WEAPON_POSITION);
    EXPECT_FALSE(shownPart(bag, "img_better_equip")) << "nothing changed at the bag position itself";

    // Worn slots are never rated better; nor is what is no equipment.
    auto worn = posSlot(Const::ITEM_WEAPON_POSITION);
    EXPECT_FALSE(shownPart(worn, "img_better_equip"));
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    own(8, kStuff);
    EXPECT_FALSE(shownPart(posSlot(8), "img_better_equip"));

    // Type mode with showBetter.
    NetClient.mItems.erase(Const::ITEM_WEAPON_POSITION);
    ItemSlotParam p;
    p.parent = cell();
    p.typeId = kWeapon;
    p.showBetter = true;
    UIItem::getItem(p);
    EXPECT_TRUE(shownPart(p.parent, "img_better_equip"));
}

// The mirror change alone leaves both arrows at true. A report for position 20, which no slot here
// follows, still has to decide both again, and a report for 9 has to refresh the slot at 7 too.
TEST_F(Slot, AChangeAnywhereDecidesTheArrowsOfAllSlotsAgain) {
    equip(kWeapon);
    equip(kWeapon2);
    own(7, kWeapon);
    own(9, kWeapon);
    auto seven = posSlot(7, Const::ICONTYPE::BAG), nine = posSlot(9, Const::ICONTYPE::BAG);
    auto arrows = [&] { return std::pair(shownPart(seven, "img_better_equip"), shownPart(nine, "img_better_equip")); };
    EXPECT_EQ(arrows(), std::pair(true, true));
    // The mirror changes under the slots without a change of their positions (a whole item list).
    own(Const::ITEM_WEAPON_POSITION, kWeapon2);
    EXPECT_EQ(arrows(), std::pair(true, true));
    itemChanged(20);
    EXPECT_EQ(arrows(), std::pair(false, false)) << "a change of another bag position";
    NetClient.mItems.erase(Const::ITEM_WEAPON_POSITION);
    itemChanged(9);
    EXPECT_EQ(arrows(), std::pair(true, true));
}

TEST_F(Slot, EmptyWornPositionsShowTheirPicture) {
    equip(kWeapon);
    ItemSlotParam p;
    p.parent = cell();
    p.pos = Const::ITEM_WEAPON_POSITION;
    p.mShowEquipFlag = true;
    UIItem::getItem(p);
    // Turns a hidden picture into an empty string, so a name left on a hidden node does not count
    // as shown.
    auto flag = [&](const host::WidgetPtr& parent) {
        return shownPart(parent, "img_equip_flag") ? picture(parent, "img_equip_flag") : std::string();
    };
    EXPECT_EQ(flag(p.parent), "PanelAvatarnew_wuqi");
    own(Const::ITEM_WEAPON_POSITION, kWeapon);
    itemChanged(Const::ITEM_WEAPON_POSITION);
    EXPECT_EQ(flag(p.parent), "");
    NetClient.mItems.erase(Const::ITEM_WEAPON_POSITION);
    itemChanged(Const::ITEM_WEAPON_POSITION);
    EXPECT_EQ(flag(p.parent), "PanelAvatarnew_wuqi");

    ItemSlotParam q;
    q.parent = cell();
    q.pos = -18; // no picture for this worn position
    q.mShowEquipFlag = true;
    UIItem::getItem(q);
    EXPECT_EQ(flag(q.parent), "");
    // The position is empty again by now, so it is the flag alone that keeps the picture away.
    p.mShowEquipFlag = false;
    UIItem::getItem(p);
    EXPECT_EQ(flag(p.parent), "");
    EXPECT_EQ(UIItem::equipFlagRes(Const::ITEM_RING2_POSITION), "PanelAvatarnew_jiez");
}

// At the build the type id has to be a red one and the position has to lie in the bag: the same
// item shows the dot at 120 and not at 121. A later change can hide the dot but does not bring it
// up.
TEST_F(Slot, RedDotIsDecidedAtTheBuildOnly) {
    EXPECT_TRUE(UIItem::isRedItem(1000));
    EXPECT_TRUE(UIItem::isRedItem(6000054));
    EXPECT_FALSE(UIItem::isRedItem(2002));
    EXPECT_FALSE(UIItem::isRedItem(1011));
    cfg(1005, Const::ITEM_TYPE_NORMAL);
    own(120, 1005);
    own(121, 1005);
    own(6, 1005);
    EXPECT_TRUE(shownPart(posSlot(120), "img_red_dot"));
    EXPECT_FALSE(shownPart(posSlot(121), "img_red_dot")) << "beyond the bag";
    auto empty = posSlot(9);
    own(9, 1005);
    itemChanged(9);
    EXPECT_FALSE(shownPart(empty, "img_red_dot")) << "a later change shows no dot";
    auto dot = posSlot(6);
    EXPECT_TRUE(shownPart(dot, "img_red_dot"));
    NetClient.mItems.erase(6);
    itemChanged(6);
    EXPECT_FALSE(shownPart(dot, "img_red_dot")) << "the reset hides it";
}

// Position, tips type, enmuPos and compare come from the parameters, the type id and the levels
// from the item at position 2, hence mLevel 4. The whole field set is compared, so a field added
// to the event has to be added here too.
TEST_F(Slot, SingleTapOpensTipsOrRunsTheCallback) {
    equip(kWeapon);
    own(2, kWeapon, 1, 4);
    ItemSlotParam p;
    p.parent = cell();
    p.pos = 2;
    p.tipsType = Const::TIPS_TYPE::BAG;
    p.iconType = Const::ICONTYPE::BAG;
    p.compare = true;
    p.enmuPos = 6;
    int custom = 0;
    p.customCallFunc = [&] { ++custom; };
    UIItem::getItem(p);
    events.clear();
    UIItem::singleClickItem(slotOf(p.parent));
    auto tips = named(Notify::EVENT_HANDLE_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].fields, (nlohmann::json{{"visible", true},
                                              {"itemPos", 2},
                                              {"typeId", kWeapon},
                                              {"mLevel", 4},
                                              {"mZLevel", 0},
                                              {"tipsType", Const::TIPS_TYPE::BAG},
                                              {"enmuPos", 6},
                                              {"compare", true}}));
    // The callback is not among the fields compared above. It has to travel with the event and
    // come out of fromEvent still callable.
    TipsRequest r = TipsRequest::fromEvent(tips[0]);
    ASSERT_TRUE(r.customCallFunc);
    r.customCallFunc();
    EXPECT_EQ(custom, 1);

    // An empty position sends no type id.
    events.clear();
    UIItem::singleClickItem(slotOf(posSlot(40)));
    ASSERT_EQ(named(Notify::EVENT_HANDLE_TIPS).size(), 1u);
    EXPECT_FALSE(named(Notify::EVENT_HANDLE_TIPS)[0].has("typeId"));

    // DEPOT and NOTIP (the bare 10 of the chat pickers) run their callback and open no tips.
    EXPECT_EQ(Const::ICONTYPE::NOTIP, 10);
    // Both kinds are tapped with a callback and, after a rebuild, without one. The events are not
    // cleared in between, so the last check covers both taps: a missing callback must not fall
    // back to tips.
    for (int kind : {Const::ICONTYPE::DEPOT, 10}) {
        int called = 0;
        ItemSlotParam q;
        q.parent = cell();
        q.typeId = kWeapon;
        q.iconType = kind;
        q.callBack = [&] { ++called; };
        UIItem::getItem(q);
        events.clear();
        UIItem::singleClickItem(slotOf(q.parent));
        EXPECT_EQ(called, 1);
        q.callBack = nullptr;
        UIItem::getItem(q);
        UIItem::singleClickItem(slotOf(q.parent));
        EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());
    }
}

// The custom callback goes before doubleCall, and doubleCall before the action of the slot's kind.
// doubleCall adds 1 to calls and the custom callback 10, so an expected 10 means the custom one
// ran alone; both would give 11.
TEST_F(Slot, DoubleTapTable) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    cfg(kDrug, Const::ITEM_TYPE_DRUG).CanUse = 2;
    struct Case {
        const char* what;
        int pos;
        std::optional<int> iconType;
        bool withItem, doubleCall, custom, depotOpen;
        // expected: the request sent (0 none) and its first fields
        uint16_t request;
        std::vector<int32_t> fields;
        int calls; // doubleCall or custom calls
    };
    const uint16_t use = NetProtocol::cReqBagUseItem, move = NetProtocol::cReqItemPositionExchange;
    const Case cases[] = {
        {"doubleCall first", 1000, Const::ICONTYPE::DEPOT, true, true, false, false, 0, {}, 1},
        {"custom over doubleCall", 3, Const::ICONTYPE::BAG, true, true, true, false, 0, {}, 10},
        {"depot to bag", 1000, Const::ICONTYPE::DEPOT, true, false, false, false, move, {1000, -9999}, 0},
        {"empty depot cell", 1001, Const::ICONTYPE::DEPOT, false, false, false, false, 0, {}, 0},
        {"bag into open depot", 3, Const::ICONTYPE::BAG, true, false, false, true, move, {3, 1001}, 0},
        {"empty bag cell, depot open", 4, Const::ICONTYPE::BAG, false, false, false, true, 0, {}, 0},
        {"bag use, whole stack", 3, Const::ICONTYPE::BAG, true, false, false, false, use, {3, kDrug, 6}, 0},
        {"worn to bag", -4, Const::ICONTYPE::AVATAR, true, false, false, false, move, {-4, 0}, 0},
        {"empty worn cell", -6, Const::ICONTYPE::AVATAR, false, false, false, false, 0, {}, 0},
        {"default kind", 3, std::nullopt, true, false, false, false, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearMirror();
        // Position 1000 is taken in all cases, which makes 1001 the free depot cell that the move
        // out of the bag has to name.
        own(1000, kStuff, 1);
        // Position 3 holds the drug because its row without an open depot expects a use request,
        // whose third field has to be the full count of 6. In the rows for position 1000 this
        // replaces the single item stored above.
        if (c.withItem)
            own(c.pos, c.pos == 3 ? kDrug : kStuff, 6);
        util::services().getPanel = [&](const std::string& key) -> host::NodePtr {
            return c.depotOpen && key == "panel_depot" ? scene : nullptr;
        };
        int calls = 0;
        ItemSlotParam p;
        p.parent = cell();
        p.pos = c.pos;
        p.iconType = c.iconType;
        if (c.doubleCall)
            p.doubleCall = [&] { ++calls; };
        if (c.custom)
            p.customCallFunc = [&] { calls += 10; };
        UIItem::getItem(p);
        // Counted after the build, so a request sent while building is not taken for the result of
        // the tap.
        const auto before = sentCount();
        UIItem::doubleClickItem(slotOf(p.parent));
        EXPECT_EQ(calls, c.calls);
        if (!c.request) {
            EXPECT_EQ(sentCount(), before);
            continue;
        }
        // Ends the whole test and not just this row, because without a new request lastReq would
        // read something else or nothing.
        ASSERT_EQ(sentCount(), before + 1);
        Req r = lastReq(c.fields.size());
        EXPECT_EQ(r.id, c.request);
        EXPECT_EQ(r.ints, c.fields);
    }
}

// Touches replace the direct calls to singleClickItem and doubleClickItem. A single tap can be
// reported only once it is clear that no second one follows, hence the half second before the
// counts are read.
TEST_F(Slot, TapsAndDragsGoThroughTheGestureListener) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    own(3, kStuff, 2);
    int doubles = 0;
    ItemSlotParam p;
    p.parent = cell();
    p.pos = 3;
    p.iconType = Const::ICONTYPE::BAG;
    p.doubleCall = [&] { ++doubles; };
    UIItem::getItem(p);
    auto* icon = p.parent->getUser<util::ItemIconRecord>(util::kItemIconKey);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->itemPos, 3);
    EXPECT_EQ(icon->iconType, Const::ICONTYPE::BAG);
    EXPECT_TRUE(p.parent->isTouchEnabled());
    EXPECT_FALSE(slotOf(p.parent)->isTouchEnabled());

    events.clear();
    tapCentre(p.parent);
    seconds(0.5);
    EXPECT_EQ(named(Notify::EVENT_HANDLE_TIPS).size(), 1u);
    // No time passes between these two taps, so they join into a double tap. Without the wait
    // before them, the earlier tap could pair with the first of these.
    tapCentre(p.parent);
    tapCentre(p.parent);
    seconds(0.5);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(named(Notify::EVENT_HANDLE_TIPS).size(), 1u) << "a double tap fires no single tap";

    // The touch filter, and a slot that only shows.
    p.hitTest = [](host::Widget&) { return false; };
    UIItem::getItem(p);
    tapCentre(p.parent);
    seconds(0.5);
    EXPECT_EQ(named(Notify::EVENT_HANDLE_TIPS).size(), 1u);
    // Cleared so that the silence that follows comes from isshowtip alone, which stops the single
    // and the double tap alike.
    p.hitTest = nullptr;
    p.isshowtip = true;
    UIItem::getItem(p);
    tapCentre(p.parent);
    tapCentre(p.parent);
    seconds(0.5);
    EXPECT_EQ(named(Notify::EVENT_HANDLE_TIPS).size(), 1u);
    EXPECT_EQ(doubles, 1);

    // A type-mode slot dragged out of the bag follows no position: no drop dialog.
    ItemSlotParam t;
    t.parent = cell();
    t.typeId = kStuff;
    t.iconType = Const::ICONTYPE::BAG;
    UIItem::getItem(t);
    EXPECT_FALSE(t.parent->getUser<util::ItemIconRecord>(util::kItemIconKey)->itemPos);
}

// Slots are 78 wide with a default gap of 30: 3 * 78 + 2 * 30 = 294, at x = 39, 39 + 108 = 147 and
// 255. A gap of 0 gives 2 * 78 = 156. An empty list yields an empty row, not null.
TEST_F(Slot, RowOfSlots) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    auto empty = UIItem::getItems({});
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    auto row = UIItem::getItems({{kStuff, 1.0}, {kDrug, 5.0}, {kStuff, std::string("2/3")}});
    EXPECT_EQ(row->getContentSize().width, 294);
    EXPECT_EQ(row->getContentSize().height, 78);
    std::vector<float> xs;
    for (const auto& c : row->getChildren()) {
        xs.push_back(c->getPositionX());
        EXPECT_EQ(c->getPositionY(), 39);
        EXPECT_TRUE(c->getChildByName(UIItem::kSlotName));
    }
    EXPECT_EQ(xs, (std::vector<float>{39, 147, 255}));
    auto spaced = UIItem::getItems({{kStuff, 1.0}, {kStuff, 1.0}}, 0.f);
    EXPECT_EQ(spaced->getContentSize().width, 156);
}

using namespace itemtest;

struct SlotDrag : ItemTipsFixture {};

TEST_F(SlotDrag, WithoutATouchLayerTheDraggedCopyCrossesTheRunningScene) {
    cfg(kStuff, Const::ITEM_TYPE_MATERIAL);
    own(3, kStuff, 2);
    util::services().getItemCfgIdByPos = [](int pos) -> std::optional<int32_t> {
        const ItemCfg* c = NetClient.getItemCfgByPos(pos);
        return c ? std::optional<int32_t>(c->Id) : std::nullopt;
    };
    auto cell = host::Widget::create();
    cell->setContentSize({80, 80});
    cell->setPosition(100, 100);
    scene->addChild(cell);
    ItemSlotParam p;
    p.parent = cell;
    p.pos = 3;
    p.iconType = Const::ICONTYPE::BAG;
    UIItem::getItem(p);
    auto& t = host::TouchDispatcher::shared();
    t.touchBegan(1, {140, 140});
    t.touchMoved(1, {300, 140});
    // Looked up while the finger is still down, since the release removes the copy again.
    auto copy = scene->getChildByName("item");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getScale(), util::kDragSpriteScale);
    t.touchEnded(1, {300, 140});
    EXPECT_FALSE(scene->getChildByName("item"));
}

// An emptied slot gives its parent back the touch flags it had before it was a slot, whether the
// slot was emptied in place or the screen took it out and built an empty one: a tap reaches what
// lies beneath.
TEST_F(Slot, AnEmptiedSlotNoLongerSwallowsTheTapsBeneathIt) {
    // In the first round the slot is still there when the empty build runs. In the second its node
    // is gone while the parent keeps its touch state, so restoring the flags must not depend on
    // finding the slot.
    for (bool takenOut : {false, true}) {
        SCOPED_TRACE(takenOut ? "taken out first" : "emptied in place");
        auto under = cell();
        int tapsBeneath = 0;
        under->setTouchEnabled(true);
        under->addTouchEventListener(
            [&](host::Widget&, host::TouchEventType t) { tapsBeneath += t == host::TouchEventType::Ended; });
        // Lies on top of under with touch off. If it kept the touch it gained as a slot, it would
        // take the tap and tapsBeneath would stay 0.
        auto parent = host::Widget::create();
        parent->setContentSize(under->getContentSize());
        under->addChild(parent);
        ItemSlotParam p;
        p.parent = parent;
        p.typeId = kDrug;
        UIItem::getItem(p);
        EXPECT_TRUE(parent->isTouchEnabled());
        if (takenOut)
            parent->removeAllChildren();
        ItemSlotParam empty;
        empty.parent = parent;
        UIItem::getItem(empty);
        EXPECT_FALSE(parent->isTouchEnabled());
        EXPECT_FALSE(parent->hasTouchEventListener());
        utiltest::tapThrough(parent);
        EXPECT_EQ(tapsBeneath, 1);
    }
}

} // namespace ui_item_test

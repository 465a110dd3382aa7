// The character sheet: the area it opens on and the tabs, the worn slots and the two figures, the
// state, attribute and skill rows, their refreshes, and the shortcut button.
#include "app/panels/character/PanelAvatarnew.h"
#include "app/init.h"
#include "app/layers/LayerTips.h"
#include "app/panels/skills/PanelQuickSet.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/Button.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace panel_avatarnew_test {

using utiltest::tapThrough;
using Row = PanelAvatarnew::Row;

// Three item type ids, kept apart because wear() loads one config per id. kRobe and kSword carry
// the looks here; kStillRobe is worn with InternalShowDynamic 0, so the cases about still looks do
// not overwrite the config of the animated ones.
constexpr int kRobe = 70201, kSword = 70001, kStillRobe = 70202;

// Fixture that feeds the sheet through the same global NetClient the panel reads: items are put
// straight into mItems, attributes into mCharAttr, and money and HP arrive as parsed messages. A
// change to that data does not by itself redraw an open sheet; a test has to dispatch the matching
// event or send the message.
class AvatarSheet : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = PanelAvatarnew::kKey;

    // The three atlases are registered before a sheet opens, so both looks and the bare body have
    // frames to show when the figures are first drawn.
    AvatarSheet() {
        makeRole(10, 10);
        NetClient.mItems.clear();
        atlas(kRobeLook, "robe_");
        atlas(kSwordLook, "sword_");
        atlas(PanelAvatarnew::kBareBody, "bare_");
    }
    // NetClient outlives the fixture, so worn items left behind would still be in mItems when the
    // next test starts.
    ~AvatarSheet() override { NetClient.mItems.clear(); }

    // These numbers serve twice: as the atlas id in the constructor and as the InternalShow value
    // passed to wear(). The two must match for the figure to find its frames.
    static constexpr int kRobeLook = 7001, kSwordLook = 7002;

    // Two frames <prefix>00 and <prefix>01 of an inner look.
    void atlas(int64_t id, const std::string& prefix) const { anims.atlas(AVATAR_RES::ICLOTH, id, prefix); }
    // An item type with an inner look, worn at a position.
    static void wear(int32_t pos, int typeId, int look, int dynamic, int scale, int x, int y) {
        // The config is loaded under the item's type id before the item enters mItems, so a reader
        // of the slot finds the look, scale and offset. Wearing the same type again with other
        // numbers loads a new config for that id, which the scale test relies on. No event goes
        // out here; an open sheet learns of the item when the test dispatches EVENT_AVATAR_CHANGE.
        ItemCfg c;
        c.Id = typeId;
        c.Name = "item" + std::to_string(typeId);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.InternalShow = look;
        c.InternalShowDynamic = dynamic;
        c.InternalShowScale = scale;
        c.InternalShowX = x;
        c.InternalShowY = y;
        ItemConfig.LoadConfig(c);
        NetItem item;
        item.position = pos;
        item.mTypeID = typeId;
        item.mNumber = 1;
        NetClient.mItems[pos] = item;
    }
    // The item is erased before the two events go out, since their handlers read mItems and must
    // find the slot already empty.
    static void takeOff(int32_t pos) {
        NetClient.mItems.erase(pos);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ITEM_CHANGE, {{"pos", pos}}));
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    }

    // A failed ASSERT leaves this helper, not the test that called it, so the calling test runs on
    // and may then meet null widgets.
    void openSheet(nlohmann::json extra = nlohmann::json::object()) {
        open(kKey, std::move(extra));
        frames(1);
        ASSERT_TRUE(isOpen(kKey));
    }
    PanelAvatarnew* sheet() const { return module<PanelAvatarnew>(kKey); }
    // Two frames pass after the tap, so the tests read the sheet after the tap's effects have been
    // processed.
    void tapOn(const std::string& name) {
        tapThrough(widget(kKey, name));
        frames(2);
    }
    // Which of the five areas show.
    std::array<bool, 5> areasShown() {
        // Index i stands for area i + 1, the number roletype() returns. The treasure area is
        // therefore index 4. A widget that is not found leaves its entry false and reads as
        // hidden.
        static constexpr std::array<const char*, 5> names{"PanelAvatarnew_zbeimain", "PanelAvatarnew_ztaimain",
                                                          "PanelAvatarnew_attmain", "PanelAvatarnew_skillmain",
                                                          "PanelAvatarnew_fabaomain"};
        std::array<bool, 5> out{};
        for (size_t i = 0; i < names.size(); ++i)
            if (auto a = widget(kKey, names[i]))
                out[i] = a->isVisible();
        return out;
    }
    // The picture of each tab.
    std::array<std::string, 4> tabPictures() {
        // In tab order, so index 0 is tab 1. A button that cannot be found leaves an empty string,
        // which fails the comparison with a picture name instead of crashing.
        static constexpr std::array<const char*, 4> names{"PanelAvatarnew_inzb", "PanelAvatarnew_inzt",
                                                          "PanelAvatarnew_inatt", "PanelAvatarnew_inskil"};
        std::array<std::string, 4> out;
        for (size_t i = 0; i < names.size(); ++i)
            if (auto b = widget<host::Button>(kKey, names[i]))
                out[i] = b->getNormalTexture();
        return out;
    }
    // Rows count from 1, as the tests pass them. A missing list gives null, just like a missing
    // row, so callers need a single check.
    host::WidgetPtr listRow(const std::string& list, int64_t row) {
        auto view = widget<UITableView>(kKey, list);
        return view ? view->getModelByIndex(row) : nullptr;
    }
    // A row of a list as its two texts.
    Row shownRow(const std::string& list, int64_t row) {
        // The marker text turns an absent row into a readable mismatch in the test output rather
        // than a null access.
        auto cell = listRow(list, row);
        if (!cell)
            return {"<no row>", ""};
        return {text(cell, "ztainame"), text(cell, "ztaivalue")};
    }
    // The role's own values are set before the message is parsed, so whatever the message sets off
    // already reads the new numbers. Calling this with unchanged numbers still sends the message,
    // which the redraw test uses to show that an equal value causes no redraw.
    void hpmp(int64_t hp, int64_t mp) {
        role->setNetValue(Const::net_hp, hp);
        role->setNetValue(Const::net_mp, mp);
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyHPMPChange);
        m.writeUInt(7).writeInt64(hp).writeInt64(mp).writeInt64(0).writeInt64(0);
        NetClient.ParseMsg(m);
        frames(1);
    }
    // The amounts go in by message, as they would from the server. The state list does not follow
    // this message alone; it picks the sums up at its first drawing or at EVENT_ATTRIBUTE_CHANGE.
    void money(int64_t gold, int64_t goldBind, int64_t vcoin, int64_t vcoinBind) {
        core::ByteArray m = nettest::moneyChange(gold, goldBind, vcoin, vcoinBind);
        NetClient.ParseMsg(m);
        frames(1);
    }
    // Gives null for a missing holder, a missing child and a child that is not a sprite. shows()
    // accepts that null, but a direct getScale() or getPosition() on the result does not, so check
    // it first where the layer may be absent.
    static host::SpritePtr layer(const host::NodePtr& holder, const char* name) {
        return std::dynamic_pointer_cast<host::Sprite>(holder ? holder->getChildByName(name) : nullptr);
    }
    // The walk starts at the parent, so a node does not count as inside itself. A null node or a
    // null area gives false.
    static bool inside(const host::NodePtr& node, const host::NodePtr& area) {
        for (host::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
            if (n == area.get())
                return true;
        return false;
    }
    static std::string shows(const host::SpritePtr& s) { return s ? s->getPictureName() : "<no layer>"; }

    // Declared last, yet already built when the constructor body calls atlas(), because members
    // are initialised before the body runs.
    screentest::DeviceFiles anims;
};

// ---- areas and tabs

TEST_F(AvatarSheet, EveryOpeningStartsOnTheEquipmentWhateverTheRecordAsks) {
    // Records with a valid-looking area, an unrelated source, and values of the wrong type or
    // range. The sheet has to treat each of them like the empty record.
    const nlohmann::json records[] = {
        nlohmann::json::object(),
        {{"tab", 5}, {"mParam", {{"tab", 5}, {"index", 5}}}}, // a gem used from the bag
        {{"from", "btn_main_rank"}},
        {{"tab", "x"}, {"index", -1}},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.dump());
        // Each record gets its own opening, and the close and the extra frame at the end of the
        // loop make the next one a new sheet rather than the one still open.
        openSheet(record);
        EXPECT_EQ(sheet()->roletype(), 1);
        EXPECT_EQ(areasShown(), (std::array<bool, 5>{true, false, false, false, false}));
        // A highlighted tab has its normal picture name with "1" appended, so
        // "PanelAvatarnew_infozbei1" is tab 1 lit and the other three are unlit.
        EXPECT_EQ(tabPictures(), (std::array<std::string, 4>{"PanelAvatarnew_infozbei1", "PanelAvatarnew_infozt",
                                                             "PanelAvatarnew_infoatt", "PanelAvatarnew_infoskill"}));
        EXPECT_FLOAT_EQ(widget(kKey, "weapon_area")->getRotation(), -45);
        // drawn() is false for area 1 too, although that area is on screen: the flag follows the
        // tabs being tapped, not the area being visible. The tab test below sees it turn true for
        // areas 1 to 4.
        for (int area = 1; area <= 4; ++area)
            EXPECT_FALSE(sheet()->drawn(area)) << area;
        for (const auto& r : requests())
            EXPECT_EQ(r.path, LayerPanel::kGuidePath) << "the sheet sends nothing of its own";
        close(kKey);
        frames(1);
    }
}

TEST_F(AvatarSheet, TabsAndAreaButtonsSwitchAreasAndTheTreasureAreaKeepsTheEquipmentTab) {
    // Area and tab are separate numbers because they differ in one case: area 5 has no tab of its
    // own.
    struct Step {
        const char* tap;
        int area;
        int tab; // the highlighted tab
    };
    // The order matters. The treasure button comes right after tab 1, so area 5 is expected with
    // tab 1 still lit, and the next step returns from it to area 1 by the other area button. The
    // last two steps jump between tabs without passing through tab 1.
    const Step steps[] = {
        {"PanelAvatarnew_inzt", 2, 2},   {"PanelAvatarnew_inatt", 3, 3}, {"PanelAvatarnew_inskil", 4, 4},
        {"PanelAvatarnew_inzb", 1, 1},   {"PanelAvatarnew_fabao", 5, 1}, {"PanelAvatarnew_zbei", 1, 1},
        {"PanelAvatarnew_inskil", 4, 4}, {"PanelAvatarnew_inzt", 2, 2},
    };
    const std::array<const char*, 4> normal{"PanelAvatarnew_infozbei", "PanelAvatarnew_infozt",
                                            "PanelAvatarnew_infoatt", "PanelAvatarnew_infoskill"};
    openSheet();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tap);
        tapOn(s.tap);
        EXPECT_EQ(sheet()->roletype(), s.area);
        // Starts all false and sets one entry, so the comparison also proves that the previous
        // area was hidden. For area 5 that is index 4.
        std::array<bool, 5> areas{};
        areas[static_cast<size_t>(s.area - 1)] = true;
        EXPECT_EQ(areasShown(), areas);
        std::array<std::string, 4> tabs;
        // Builds the expected pictures from the normal names: with tab 1 lit, i = 0 gives
        // "PanelAvatarnew_infozbei1" and the rest stay without the suffix.
        for (size_t i = 0; i < tabs.size(); ++i)
            tabs[i] = std::string(normal[i]) + (static_cast<int>(i) + 1 == s.tab ? "1" : "");
        EXPECT_EQ(tabPictures(), tabs);
    }
    // By now the steps have tapped all four tabs, so each of these areas has been drawn at least
    // once.
    for (int area = 1; area <= 4; ++area)
        EXPECT_TRUE(sheet()->drawn(area)) << area;
}

TEST_F(AvatarSheet, TheShortcutButtonOpensTheEditorWithItsKeyOnlyAndTheSheetStays) {
    openSheet();
    tapOn("PanelAvatarnew_inskil");
    // Drops the events of opening the sheet and switching to the skills, so the single open event
    // counted below belongs to the shortcut tap.
    events.clear();
    tapOn("PanelAvatarnew_jneng");
    auto opened = named(Notify::EVENT_OPEN_PANEL);
    ASSERT_EQ(opened.size(), 1u);
    // The whole record is compared, so an additional field, such as a tab or a source, would fail
    // here as well as a wrong key.
    EXPECT_EQ(opened[0].fields, (nlohmann::json{{"str", "panel_quickset"}}));
    // The editor's atlas is completed by hand before the editor is looked up; the open event alone
    // is not taken as proof that the panel exists.
    completeAtlas("panel_quickset");
    EXPECT_TRUE(module<PanelQuickSet>("panel_quickset")) << "the editor itself opened";
    EXPECT_TRUE(isOpen(kKey));
}

// ---- worn slots and figures

TEST_F(AvatarSheet, TwentyWornSlotsInTheTablesOrderWithTheFigureTapAreasOnClothAndWeapon) {
    // Entry i belongs to the widget bagimg_cell(i + 1). Reordering this table means reordering the
    // pictures below in step, as both are read with the same index.
    const std::array<int32_t, 20> order{
        Const::ITEM_WEAPON_POSITION,        Const::ITEM_GLOVE1_POSITION,        Const::ITEM_RING1_POSITION,
        Const::ITEM_BELT_POSITION,          Const::ITEM_BOOT_POSITION,          Const::ITEM_RING2_POSITION,
        Const::ITEM_GLOVE2_POSITION,        Const::ITEM_NICKLACE_POSITION,      Const::ITEM_HAT_POSITION,
        Const::ITEM_CLOTH_POSITION,         Const::ITEM_JADE_PENDANT_POSITION,  Const::ITEM_SHIELD_POSITION,
        Const::ITEM_MIRROR_ARMOUR_POSITION, Const::ITEM_FACE_CLOTH_POSITION,    Const::ITEM_DRAGON_HEART_POSITION,
        Const::ITEM_WOLFANG_POSITION,       Const::ITEM_DRAGON_BONE_POSITION,   Const::ITEM_CATILLA_POSITION,
        Const::ITEM_ACHIEVE_MEDAL_POSITION, Const::ITEM_ACHIEVE_FABAO6_POSITION};
    // Paired positions share a picture: both rings (entries 2 and 5) use the jiez one and both
    // gloves (entries 1 and 6) the shouzuo one.
    const std::array<const char*, 20> empty{
        "PanelAvatarnew_wuqi",   "PanelAvatarnew_shouzuo", "PanelAvatarnew_jiez",    "PanelAvatarnew_yaodai",
        "PanelAvatarnew_xiez",   "PanelAvatarnew_jiez",    "PanelAvatarnew_shouzuo", "PanelAvatarnew_xianglian",
        "PanelAvatarnew_toukui", "PanelAvatarnew_yifu",    "PanelAvatarnew_mabi",    "PanelAvatarnew_fantan",
        "PanelAvatarnew_fuhuo",  "PanelAvatarnew_shengli", "PanelAvatarnew_yszr",    "PanelAvatarnew_jslt",
        "PanelAvatarnew_tyjp",   "PanelAvatarnew_wxlj",    "PanelAvatarnew_hdby",    "PanelAvatarnew_lhhj"};
    // The type is the sword's, but the item lies at the first ring position. The slot goes by
    // position, so cell 3 is the one that counts as filled.
    wear(Const::ITEM_RING1_POSITION, kSword, 0, 0, 0, 0, 0);
    openSheet();
    auto zbei = widget(kKey, "PanelAvatarnew_zbeimain");
    auto fabao = widget(kKey, "PanelAvatarnew_fabaomain");
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string name = "bagimg_cell" + std::to_string(i + 1);
        SCOPED_TRACE(name);
        auto cell = widget(kKey, name);
        ASSERT_TRUE(cell);
        // Cells 1 to 14 belong to the equipment area and cells 15 to 20 to the treasure area; the
        // panel switches them by showing one parent or the other.
        EXPECT_TRUE(inside(cell, i < 14 ? zbei : fabao));
        auto st = UIItem::slotState(cell->getChildByName(UIItem::kSlotName));
        ASSERT_TRUE(st);
        EXPECT_EQ(st->itemPos, order[i]);
        EXPECT_EQ(st->iconType, Const::ICONTYPE::AVATAR);
        EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::GENERAL);
        auto flag = w<host::ImageView>(cell, "img_equip_flag");
        ASSERT_TRUE(flag);
        if (order[i] == Const::ITEM_RING1_POSITION) {
            EXPECT_FALSE(flag->isVisible()) << "a worn piece shows no empty-slot picture";
        } else {
            EXPECT_TRUE(flag->isVisible());
            EXPECT_EQ(flag->getTextureName(), empty[i]);
        }
    }
    // Besides the cells, cloth and weapon each have a second slot laid over the figure. Its icon
    // is hidden, yet it must carry a full slot state, since taps on the figure act through it.
    for (const auto& [area, pos] :
         {std::pair{"role_area", Const::ITEM_CLOTH_POSITION}, std::pair{"weapon_area", Const::ITEM_WEAPON_POSITION}}) {
        SCOPED_TRACE(area);
        auto icon = widget(kKey, area)->getChildByName(UIItem::kSlotName);
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->isVisible()) << "the figure is the picture";
        auto st = UIItem::slotState(icon);
        ASSERT_TRUE(st);
        EXPECT_EQ(st->itemPos, pos);
        EXPECT_EQ(st->iconType, Const::ICONTYPE::AVATAR);
    }
}

TEST_F(AvatarSheet, ADoubleTapOnTheFigureTakesTheClothOffAndOnAnEmptySlotDoesNothing) {
    wear(Const::ITEM_CLOTH_POSITION, kRobe, kRobeLook, 1, 100, 118, 220);
    // Bag cell 0 is taken, so the free-cell search has to step over it and arrive at 1. With an
    // empty bag, a search that ignored the contents would give the same answer as a correct one.
    NetClient.mItems[0] = NetItem{};
    NetClient.mItems[0].position = 0;
    NetClient.mItems[0].mTypeID = kSword;
    openSheet();
    // Clears what the opening itself requested, so that exactly one request can be expected
    // afterwards.
    forgetRequests();
    events.clear();
    auto roleArea = widget(kKey, "role_area");
    // Two taps in a row make the double tap. The half second that follows gives a delayed
    // single-tap reaction time to appear, which the check for tips events would then catch.
    tapThrough(roleArea);
    tapThrough(roleArea);
    seconds(0.5);
    auto sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].id, NetProtocol::cReqItemPositionExchange);
    int32_t from = 0, to = 0;
    // The payload is read in the order it is sent: the source position first, then the target.
    // Swapping the two reads would swap the meaning of both checks below.
    for (auto& m : sentWith(NetProtocol::cReqItemPositionExchange)) {
        from = m.readInt();
        to = m.readInt();
    }
    EXPECT_EQ(from, Const::ITEM_CLOTH_POSITION);
    EXPECT_EQ(to, 1) << "the first free bag cell";
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());

    forgetRequests();
    events.clear();
    // Cell 4 is table entry 3, the belt, where this test wears nothing.
    auto belt = widget(kKey, "bagimg_cell4");
    tapThrough(belt);
    tapThrough(belt);
    seconds(0.5);
    EXPECT_TRUE(requests().empty()) << "nothing to take off";
}

TEST_F(AvatarSheet, BothFiguresShowTheWornLooksAndTheBareBodyWithoutCloth) {
    // The configured scale is in hundredths: 150 gives 1.5 for the robe, and 80 gives 0.8 for the
    // weapon. Scale and offset differ between the two items, so mixed-up layers would show.
    wear(Const::ITEM_CLOTH_POSITION, kRobe, kRobeLook, 1, 150, 100, 200);
    wear(Const::ITEM_WEAPON_POSITION, kSword, kSwordLook, 1, 80, 30, 40);
    openSheet();
    frames(1);
    // The sheet keeps one figure in the equipment area and one in the treasure area, and both have
    // to follow the same items.
    for (const char* name : {"PanelAvatarnew_rolebgeff", "PanelAvatarnew_rolebgfb"}) {
        SCOPED_TRACE(name);
        auto holder = widget(kKey, name);
        auto body = layer(holder, "img_role");
        auto weapon = layer(holder, "img_weapon");
        EXPECT_EQ(shows(body), "robe_00");
        EXPECT_FLOAT_EQ(body->getScale(), 1.5f);
        EXPECT_EQ(body->getPosition(), (host::Vec2{100, 200}));
        EXPECT_EQ(shows(weapon), "sword_00");
        EXPECT_FLOAT_EQ(weapon->getScale(), 0.8f);
        EXPECT_EQ(weapon->getPosition(), (host::Vec2{30, 40}));
        EXPECT_TRUE(weapon->isVisible());
    }

    // Both come off: the bare body at its place and scale, the weapon hidden, in both holders.
    takeOff(Const::ITEM_CLOTH_POSITION);
    // The weapon has no bare form to fall back on: its layer is kept but hidden, while the body
    // layer switches to the bare atlas.
    takeOff(Const::ITEM_WEAPON_POSITION);
    frames(1);
    for (const char* name : {"PanelAvatarnew_rolebgeff", "PanelAvatarnew_rolebgfb"}) {
        SCOPED_TRACE(name);
        auto holder = widget(kKey, name);
        auto body = layer(holder, "img_role");
        EXPECT_EQ(shows(body), "bare_00");
        EXPECT_FLOAT_EQ(body->getScale(), 2.5f);
        EXPECT_EQ(body->getPosition(), (host::Vec2{118, 220}));
        // One running action means the robe's animation was stopped before the bare body's began.
        // Two would have both writing frames to the same sprite.
        EXPECT_EQ(body->getNumberOfRunningActions(), 1u);
        EXPECT_FALSE(layer(holder, "img_weapon")->isVisible());
    }

    // A still cloth leaves the body as it was; a new opening without cloth shows the bare body.
    wear(Const::ITEM_CLOTH_POSITION, kStillRobe, 7003, 0, 100, 5, 5);
    // wear() only changes the data, so the event is what makes the open sheet look at the new
    // cloth. With InternalShowDynamic 0 it keeps the bare body and ignores the new scale and
    // offset.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    frames(1);
    EXPECT_EQ(shows(layer(widget(kKey, "PanelAvatarnew_rolebgeff"), "img_role")), "bare_00");
    // Reopening builds new figures, so this checks the first drawing without cloth, as opposed to
    // the change back to the bare body above.
    close(kKey);
    frames(1);
    NetClient.mItems.clear();
    openSheet();
    frames(1);
    EXPECT_EQ(shows(layer(widget(kKey, "PanelAvatarnew_rolebgeff"), "img_role")), "bare_00");
}

TEST_F(AvatarSheet, AnAnimatedLookTakesItsItemsScaleAsConfigured) {
    // Scale in hundredths against the sprite's factor: 25 becomes 0.25, and 0 stays 0. A zero is
    // not replaced by a default, so such a look is drawn with no size.
    const struct {
        int scale;
        float shown;
    } cases[] = {{150, 1.5f}, {100, 1}, {25, 0.25f}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        wear(Const::ITEM_CLOTH_POSITION, kRobe, kRobeLook, 1, c.scale, 100, 200);
        wear(Const::ITEM_WEAPON_POSITION, kSword, kSwordLook, 1, c.scale, 30, 40);
        // Opened anew for each scale, so the values come from the first drawing of the figures and
        // not from a later refresh.
        openSheet();
        for (const char* name : {"PanelAvatarnew_rolebgeff", "PanelAvatarnew_rolebgfb"}) {
            auto holder = widget(kKey, name);
            EXPECT_FLOAT_EQ(layer(holder, "img_role")->getScale(), c.shown) << name;
            EXPECT_FLOAT_EQ(layer(holder, "img_weapon")->getScale(), c.shown) << name;
        }
        close(kKey);
        frames(1);
    }
}

TEST_F(AvatarSheet, AStillLookLeavesItsLayerAsItWasWhateverItsId) {
    // Still looks with an id and with id 0 are listed separately, because the result must depend
    // on InternalShowDynamic and not on whether the look id is set.
    const struct {
        const char* what;
        int32_t pos;
        int look;
    } cases[] = {
        {"still cloth", Const::ITEM_CLOTH_POSITION, 7003},
        {"still cloth without a look id", Const::ITEM_CLOTH_POSITION, 0},
        {"still weapon", Const::ITEM_WEAPON_POSITION, 7004},
        {"still weapon without a look id", Const::ITEM_WEAPON_POSITION, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetClient.mItems.clear();
        // The starting state for each case: an animated sword and no cloth. The body is therefore
        // the bare one, and both layers have something that could be wrongly replaced.
        wear(Const::ITEM_WEAPON_POSITION, kSword, kSwordLook, 1, 100, 30, 40);
        openSheet();
        // Put on after the opening, with a scale of 120 and an offset of 5, 5 that match neither
        // layer. If the still item were applied, those numbers would show up below. In the weapon
        // cases it takes the sword's place in mItems, and the sword's picture must remain all the
        // same.
        wear(c.pos, kStillRobe, c.look, 0, 120, 5, 5);
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
        frames(1);
        for (const char* name : {"PanelAvatarnew_rolebgeff", "PanelAvatarnew_rolebgfb"}) {
            SCOPED_TRACE(name);
            auto holder = widget(kKey, name);
            auto body = layer(holder, "img_role");
            ASSERT_TRUE(body);
            EXPECT_TRUE(body->isVisible());
            EXPECT_EQ(shows(body), "bare_00");
            EXPECT_FLOAT_EQ(body->getScale(), PanelAvatarnew::kBareScale);
            EXPECT_EQ(body->getPosition(), (host::Vec2{118, 220}));
            // The running action is checked as well as the picture, so a layer that kept its frame
            // but had its animation stopped would fail.
            EXPECT_EQ(body->getNumberOfRunningActions(), 1u);
            auto weapon = layer(holder, "img_weapon");
            ASSERT_TRUE(weapon);
            EXPECT_TRUE(weapon->isVisible());
            EXPECT_EQ(shows(weapon), "sword_00");
            EXPECT_FLOAT_EQ(weapon->getScale(), 1);
            EXPECT_EQ(weapon->getNumberOfRunningActions(), 1u);
        }
        close(kKey);
        frames(1);
    }
}

TEST_F(AvatarSheet, ALookChangeOfAnyActorStartsAWornAnimatedLookAfresh) {
    wear(Const::ITEM_CLOTH_POSITION, kRobe, kRobeLook, 1, 150, 100, 200);
    wear(Const::ITEM_WEAPON_POSITION, kSword, kSwordLook, 1, 80, 30, 40);
    openSheet();
    // These two sprites are kept across the wait loop so that their frames can be watched; after
    // the event the layers are looked up again by name.
    auto body = layer(widget(kKey, "PanelAvatarnew_rolebgeff"), "img_role");
    auto weapon = layer(widget(kKey, "PanelAvatarnew_rolebgeff"), "img_weapon");
    ASSERT_TRUE(body);
    ASSERT_TRUE(weapon);
    // Runs until body and weapon both show their second frame at the same moment. The limit of 100
    // frames keeps a stalled animation from hanging the test; the asserts after the loop then
    // report it.
    for (int i = 0; i < 100 && (shows(body) != "robe_01" || shows(weapon) != "sword_01"); ++i)
        frames(1);
    ASSERT_EQ(shows(body), "robe_01");
    ASSERT_EQ(shows(weapon), "sword_01");
    // The event carries no fields, so nothing in it says whose look changed. The worn items are
    // the same as before, and the looks still have to start again.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    frames(1);
    for (const char* name : {"PanelAvatarnew_rolebgeff", "PanelAvatarnew_rolebgfb"}) {
        SCOPED_TRACE(name);
        auto holder = widget(kKey, name);
        for (const auto& [layerName, first] : {std::pair{"img_role", "robe_00"}, std::pair{"img_weapon", "sword_00"}}) {
            auto s = layer(holder, layerName);
            EXPECT_EQ(shows(s), first) << layerName << ": the look begins again";
            EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << layerName << ": the old look is gone";
        }
        EXPECT_FLOAT_EQ(layer(holder, "img_role")->getScale(), 1.5f);
        EXPECT_EQ(layer(holder, "img_role")->getPosition(), (host::Vec2{100, 200}));
    }
}

TEST_F(AvatarSheet, TapsOnWornSlotsTipsAndNoticesOnlyForAWornItem) {
    // Tips and notices are expected separately: a single tap on a worn item shows tips, a double
    // tap tries to take it off. With a full bag that ends in a notice, while an empty slot gives
    // neither, even when the bag is full.
    const struct {
        const char* what;
        const char* cell;
        bool doubleTap, bagFull;
        bool tips; // the item tips show
        std::vector<std::string> notices;
    } cases[] = {
        {"a worn ring, single tap", "bagimg_cell3", false, false, true, {}},
        {"an empty belt, single tap", "bagimg_cell4", false, false, false, {}},
        {"an empty belt, double tap", "bagimg_cell4", true, false, false, {}},
        {"an empty belt, double tap, full bag", "bagimg_cell4", true, true, false, {}},
        {"a worn ring, double tap, full bag", "bagimg_cell3", true, true, false, {"背包空间不足"}},
    };
    // The tips layer has to be in the scene before the first tap, because the checks read its
    // visibility and the tips panel held in its state.
    auto tipsLayer = LayerTips::init();
    scene->addChild(tipsLayer, LayerTips::kZOrder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The layer is shared by all cases, so tips left by the worn ring's single tap would
        // otherwise still be visible in the next case.
        LayerTips::close();
        NetClient.mItems.clear();
        wear(Const::ITEM_RING1_POSITION, kSword, 0, 0, 0, 0, 0);
        // The bag flag is part of the loop condition, so the loop does not run at all for the
        // other cases. When it does, positions 0 to ITEM_BAG_SIZE - 1 are filled and no free cell
        // is left.
        for (int32_t pos = 0; c.bagFull && pos < Const::ITEM_BAG_SIZE; ++pos) {
            NetItem stuff;
            stuff.position = pos;
            stuff.mTypeID = kSword;
            stuff.mNumber = 1;
            NetClient.mItems[pos] = stuff;
        }
        openSheet();
        forgetRequests();
        events.clear();
        auto cell = widget(kKey, c.cell);
        tapThrough(cell);
        if (c.doubleTap)
            tapThrough(cell);
        // Half a second passes before the checks, enough for the single tap's tips to be up and
        // for a second tap to have been counted with the first.
        seconds(0.5);
        // The state holds a weak pointer, which gives null when no equipment tips exist. The check
        // below treats that like hidden tips.
        const auto equipTips = LayerTips::state().equipTips.lock();
        EXPECT_EQ(tipsLayer->isVisible(), c.tips);
        EXPECT_EQ(equipTips && equipTips->isVisible(), c.tips);
        std::vector<std::string> notices;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            notices.push_back(e.get<std::string>("msg", ""));
        EXPECT_EQ(notices, c.notices);
        // Guide steps go out as script requests, so these are let through, while an item exchange
        // would fail the check.
        for (const auto& r : requests())
            EXPECT_TRUE(r.isScript()) << "no item is moved; the tips report their guide steps";
        close(kKey);
        frames(1);
    }
    // The tips layer's state is static and outlives the fixture, so it is released here and not
    // left for the next test.
    LayerTips::exit();
}

TEST_F(AvatarSheet, AfterClosingItsEventsReachNothing) {
    // The limits are set before the opening, because the attribute rows are built from them at the
    // first tap on that tab.
    NetClient.mCharAttr = {{"HpMax", 1000}, {"MpMax", 50}};
    money(100, 0, 0, 0);
    hpmp(500, 20);
    openSheet();
    // Both lists are drawn at the first tap on their tab. Without these two taps there would be no
    // rows to hold on to below.
    tapOn("PanelAvatarnew_inzt");
    tapOn("PanelAvatarnew_inatt");
    // Holding these pointers keeps the nodes alive after the sheet closes, which lets the test see
    // whether a handler still writes to them.
    auto body = layer(widget(kKey, "PanelAvatarnew_rolebgeff"), "img_role");
    auto hpRow = w<host::Text>(listRow("attlist", 1), "ztaivalue");
    auto goldRow = w<host::Text>(listRow("zhuangtailist", 3), "ztaivalue");
    ASSERT_TRUE(body);
    ASSERT_TRUE(hpRow);
    ASSERT_TRUE(goldRow);
    ASSERT_EQ(hpRow->getString(), "500/1000");
    ASSERT_EQ(goldRow->getString(), "100");
    const std::string bodyBefore = shows(body);
    // rfind with position 0 finds the prefix at the very start of the name or not at all. Either
    // bare frame is accepted, since the animation may have moved on.
    ASSERT_EQ(bodyBefore.rfind("bare_", 0), 0u);
    close(kKey);
    frames(1);
    ASSERT_FALSE(isOpen(kKey));

    // Cloth, gold and HP all change while the sheet is closed, so a handler that was still
    // registered would leave a visible difference in one of the three nodes.
    wear(Const::ITEM_CLOTH_POSITION, kRobe, kRobeLook, 1, 150, 100, 200);
    money(900, 0, 0, 0);
    forgetRequests();
    events.clear();
    hpmp(300, 10);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SELF_HPMP_CHANGE));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ATTRIBUTE_CHANGE));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_AVATAR_CHANGE));
    frames(2);
    EXPECT_EQ(shows(body), bodyBefore) << "the closed sheet's figure is not drawn again";
    EXPECT_EQ(hpRow->getString(), "500/1000");
    EXPECT_EQ(goldRow->getString(), "100");
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(isOpen(kKey));

    // The counterproof: a new opening shows the robe, so the unchanged picture above was due to
    // the closed sheet and not to a change that did nothing.
    openSheet();
    EXPECT_EQ(shows(layer(widget(kKey, "PanelAvatarnew_rolebgeff"), "img_role")), "robe_00");
}

// ---- rows

TEST_F(AvatarSheet, StateRowsJobLevelAndUnshortenedMoney) {
    struct Case {
        // An empty optional is stored as an empty core::Value, which is different from a stored 0.
        std::optional<int64_t> job, level;
        int64_t gold, goldBind, vcoin, vcoinBind;
        std::array<const char*, 4> values;
    };
    // Each money row is the sum of the free and the bound amount: 100000 + 23 gives "100023", and
    // 999999999999 + 1 gives "1000000000000" without a short form. A missing job shows as empty
    // text and a missing level as 1. The last job is 2^32 + 100, so cutting it to 32 bits would
    // wrongly yield the job of the first case.
    const Case cases[] = {
        {100, 30, 1234567, 0, 100000, 23, {"战士", "30", "1234567", "100023"}},
        {101, 1, 5, 7, 0, 0, {"法师", "1", "12", "0"}},
        {102, 85, 0, 0, 0, 0, {"道士", "85", "0", "0"}},
        {std::nullopt, std::nullopt, 999999999999, 1, 0, 0, {"", "1", "1000000000000", "0"}},
        {4294967396, 7, 0, 0, 0, 0, {"", "7", "0", "0"}}, // no job id, though 100 in its low 32 bits
    };
    const std::array<const char*, 4> labels{"职业：", "等级：", "金币：", "元宝："};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values[0]);
        role->getNetGhost()->setNetValue(Const::net_job, c.job ? core::Value(*c.job) : core::Value{});
        role->getNetGhost()->setNetValue(Const::net_level, c.level ? core::Value(*c.level) : core::Value{});
        money(c.gold, c.goldBind, c.vcoin, c.vcoinBind);
        // A new opening per case, because the state list is drawn at the first tap on its tab and
        // does not follow the role's values by itself.
        openSheet();
        tapOn("PanelAvatarnew_inzt");
        for (size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(shownRow("zhuangtailist", static_cast<int64_t>(i + 1)), (Row{labels[i], c.values[i]})) << i;
        close(kKey);
        frames(1);
    }
}

TEST_F(AvatarSheet, TheStateListFollowsAttributeChangesOnlyEvenWhileHidden) {
    role->getNetGhost()->setNetValue(Const::net_job, int64_t(100));
    money(100, 0, 0, 0);
    openSheet();
    tapOn("PanelAvatarnew_inzt");
    EXPECT_EQ(shownRow("zhuangtailist", 3).value, "100");
    // The new sum is 250 + 50 = 300, but the list must still say 100: neither this message nor the
    // HP one belongs to its refreshes.
    money(250, 50, 0, 0);
    hpmp(10, 10);
    EXPECT_EQ(shownRow("zhuangtailist", 3).value, "100") << "money and HP changes leave the state list";
    tapOn("PanelAvatarnew_inatt");
    // Sent while area 3 is on screen. The list must redraw at once and not wait for its tab, which
    // the check before the switch back proves.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ATTRIBUTE_CHANGE));
    frames(2);
    EXPECT_EQ(shownRow("zhuangtailist", 3).value, "300") << "redrawn while area 2 is hidden";
    tapOn("PanelAvatarnew_inzt");
    EXPECT_EQ(shownRow("zhuangtailist", 3).value, "300");
}

TEST_F(AvatarSheet, AttributeRowsInTheirOrderWithTheirNumberForms) {
    // The order is fixed by this table, and the cases below address rows by their place in it,
    // counted from 1. A row inserted in the middle shifts every number after it.
    const std::array<const char*, 37> labels{
        "生命值：",       "魔法值：",       "准  确：",     "敏  捷：",   "攻  击：",   "魔  法：",   "道  术：",
        "防  御：",       "魔  御：",       "真  伤：",     "杀怪爆率：", "PK增伤：",   "PK减伤：",   "对怪增伤：",
        "对怪减伤：",     "吸血：",         "每秒回血：",   "倍攻",       "倍防：",     "格挡：",     "切割倍率：",
        "群体切割概率：", "群体切割比例：", "倍忽视防御：", "体力：",     "暴击：",     "暴击伤害：", "麻痹：",
        "复活：",         "反弹：",         "刺杀伤害：",   "逐日伤害：", "开天伤害：", "烈火伤害：", "杀人爆率",
        "死亡爆率降低：", "破复活几率："};
    auto rows = PanelAvatarnew::attrRows();
    ASSERT_EQ(rows.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(rows[i].label, labels[i]) << i + 1;
    EXPECT_EQ(rows[0].value, "0/0") << "an empty record and no current HP count as 0";

    struct Case {
        const char* field; // of the attribute record
        int64_t stored;
        size_t row;
        const char* value;
        std::optional<int64_t> hp = std::nullopt; // the own avatar's current HP
    };
    // HP and MP shorten from 100000 on: W divides by 10^4 and E by 10^8. Whole results have no
    // decimals, others have two, so 100000 is "10W", 100005 is "10.00W" and 123456 is "12.35W".
    // Hit and RealHurt stay unshortened. Percent rows take hundredths, in the plain form ("12.5%"
    // for 1250) or rounded to a whole number with halves going to the even one ("12%" for 1250,
    // "14%" for 1350).
    const Case cases[] = {
        {"HpMax", 99999, 1, "0/99999"},
        {"HpMax", 100000, 1, "0/10W"},
        {"HpMax", 100005, 1, "0/10.00W"},
        {"HpMax", 123456, 1, "0/12.35W"},
        {"HpMax", 1234567, 1, "0/123.46W"},
        {"HpMax", 99990000, 1, "0/9999W"},
        {"HpMax", 100000000, 1, "0/1E"},
        {"HpMax", 123456789, 1, "0/1.23E"},
        {"HpMax", 250000000, 1, "0/2.50E"},
        {"MpMax", 150000, 2, "0/15W"},
        {"Hit", 123456, 3, "123456"},
        {"Dodge", 7, 4, "7"},
        {"RealHurt", 100000, 10, "100000"},
        {"HpRecoverValue", 35, 17, "35"},
        {"PKIncrement", 1250, 12, "12.5%"},
        {"BurstRate", 1250, 11, "12%"},
        {"PKIncrement", 1350, 12, "13.5%"},
        {"BurstRate", 1350, 11, "14%"},
        {"PKIncrement", 1200, 12, "12%"},
        {"BurstRate", 1200, 11, "12%"},
        {"SmitePro", 5, 26, "0.05%"},
        {"BurstPlayerRate", 5, 35, "0%"},
        {"BurstReduce", 250, 36, "2%"},
        {"BreakReviveProb", 251, 37, "3%"},
        {"BreakReviveProb", -250, 37, "-2%"},
        {"BreakReviveProb", -350, 37, "-4%"},
        {"DCUpPer", 15000, 18, "150%"},
        {"LieHuoIncrement", -75, 34, "-0.75%"},
        {"HpMax", 1000, 1, "92233720368.55E/1000", std::numeric_limits<int64_t>::max()},
        {"HpMax", 1000, 1, "1000/1000", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored));
        // Cleared first, so each case has a single field in the record and the HP left side comes
        // from the role alone.
        NetClient.mCharAttr.clear();
        NetClient.mCharAttr[c.field] = c.stored;
        role->getNetGhost()->setNetValue(Const::net_hp, c.hp ? core::Value(*c.hp) : core::Value{});
        // Rows in the table count from 1, hence the minus one; at() throws on a row outside the
        // list instead of reading past it.
        EXPECT_EQ(PanelAvatarnew::attrRows().at(c.row - 1).value, c.value);
    }

    // The attack range from the attribute record, the magic and Taoist ranges from the character.
    NetClient.mCharAttr = {{"DC", 1200}, {"DCMax", 150000}, {"AC", 3}, {"ACMax", 4}, {"MAC", 5}, {"MACMax", 6}};
    // These differ from the record's numbers, so a range taken from the wrong source would show.
    // Each end of a range is shortened on its own: "1200-15W" and "11-22W".
    NetClient.mCharacter.mMC = 11;
    NetClient.mCharacter.mMaxMC = 220000;
    NetClient.mCharacter.mSC = 33;
    NetClient.mCharacter.mMaxSC = 44;
    // HpMax and MpMax are absent from this record, so the right side of both rows is 0 while the
    // left side still shows the current value.
    role->getNetGhost()->setNetValue(Const::net_hp, int64_t(150000));
    role->getNetGhost()->setNetValue(Const::net_mp, int64_t(42));
    rows = PanelAvatarnew::attrRows();
    EXPECT_EQ(rows[0].value, "15W/0");
    EXPECT_EQ(rows[1].value, "42/0");
    EXPECT_EQ(rows[4].value, "1200-15W");
    EXPECT_EQ(rows[5].value, "11-22W");
    EXPECT_EQ(rows[6].value, "33-44");
    EXPECT_EQ(rows[7].value, "3-4");
    EXPECT_EQ(rows[8].value, "5-6");
}

// Needs no role or sheet: both functions are static and work on the number alone, so the cases run
// without the fixture.
TEST(AvatarSheetPercent, PlainAndRoundedFormsOfStoredHundredths) {
    struct Case {
        int64_t stored;
        const char* plain;
        const char* rounded;
    };
    // Plain form: divide by 100 and drop trailing zeros, so 1250 is "12.5%" and 1200 is "12%".
    // Rounded form: halves go to the even number, so 50 gives 0, 150 gives 2 and -1350 gives -14.
    // A negative that rounds to zero loses its sign: -5 is "0%". The long values check that no
    // digit is lost, with 99999999999999 keeping its ".99" in the plain form.
    const Case cases[] = {
        {0, "0%", "0%"},
        {1250, "12.5%", "12%"},
        {1350, "13.5%", "14%"},
        {1200, "12%", "12%"},
        {1210, "12.1%", "12%"},
        {1299, "12.99%", "13%"},
        {5, "0.05%", "0%"},
        {50, "0.5%", "0%"},
        {150, "1.5%", "2%"},
        {-5, "-0.05%", "0%"},
        {-1250, "-12.5%", "-12%"},
        {-1350, "-13.5%", "-14%"},
        {99999999999999, "999999999999.99%", "1000000000000%"},
        {100000000000000, "1000000000000%", "1000000000000%"},
        {-100000000000050, "-1000000000000.5%", "-1000000000000%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(PanelAvatarnew::plainPercent(c.stored), c.plain);
        EXPECT_EQ(PanelAvatarnew::roundedPercent(c.stored), c.rounded);
    }
}

TEST_F(AvatarSheet, TheAttributeListRedrawsOnHpMpChangesOnlyWhenAValueDiffers) {
    NetClient.mCharAttr = {{"HpMax", 1000}, {"MpMax", 50}, {"Hit", 9}};
    // Current values are in place before the first drawing, so the same message sent again later
    // really brings nothing new.
    hpmp(500, 20);
    openSheet();
    tapOn("PanelAvatarnew_inatt");
    EXPECT_EQ(shownRow("attlist", 1), (Row{"生命值：", "500/1000"}));
    EXPECT_EQ(shownRow("attlist", 3), (Row{"准  确：", "9"}));

    // A mark on a drawn row tells whether the list drew its rows again.
    auto mark = [&] { w<host::Text>(listRow("attlist", 3), "ztaivalue")->setString("mark"); };
    // The mark sits on the Hit row, which HP and MP do not touch. If it disappears, the whole list
    // was drawn again and not just the row that changed.
    mark();
    hpmp(500, 20);
    EXPECT_EQ(shownRow("attlist", 3).value, "mark") << "nothing changed: no redraw";
    // From here on the stored value and the drawn text disagree. Both the attribute event and the
    // tab switch below have to leave that as it is.
    NetClient.mCharAttr["Hit"] = 77;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_ATTRIBUTE_CHANGE));
    frames(1);
    EXPECT_EQ(shownRow("attlist", 3).value, "mark") << "only HP and MP changes refresh the attributes";
    tapOn("PanelAvatarnew_inzb");
    tapOn("PanelAvatarnew_inatt");
    EXPECT_EQ(shownRow("attlist", 3).value, "mark") << "a later tap only switches";
    // HP now differs, which redraws the list. Row 3 then catches up with the 77 stored earlier,
    // although Hit itself did not trigger anything.
    hpmp(400, 20);
    EXPECT_EQ(shownRow("attlist", 1).value, "400/1000");
    EXPECT_EQ(shownRow("attlist", 3).value, "77");
}

TEST_F(AvatarSheet, SkillsButTheBasicAttackWithTheirDescriptionsBuiltOnce) {
    // A learned skill and its description are held in two places and joined by the id. The
    // description is passed by value, so stamping the id changes the copy and not the caller's
    // object.
    auto learn = [](int32_t id, std::optional<SkillDesp> desp) {
        NetClient.m_netSkill[id] = netSkill{id, 1, 0, 0};
        if (desp) {
            desp->skill_id = id;
            NetClient.m_skillsDesp.push_back(*desp);
        }
    };
    SkillDesp fire;
    fire.mName = "火球术";
    fire.mLevel = 3;
    fire.mNeedExp = 1500;
    fire.mIconID = 2011;
    SkillDesp basic;
    basic.mName = "基本攻击";
    SkillDesp shield;
    shield.mName = "魔法盾";
    shield.mLevel = 1;
    shield.mNeedExp = 0;
    shield.mIconID = 2031;
    // Learned in the order 203, 201 on purpose: the list below shows 201 first, so the rows follow
    // the skill id and not the order of the descriptions.
    learn(Const::SKILL_TYPE_YiBanGongJi, basic);
    learn(203, shield);
    learn(201, fire);
    learn(202, std::nullopt); // no description: no row
    openSheet();
    tapOn("PanelAvatarnew_inskil");
    auto list = widget<UITableView>(kKey, "skillist");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getTotalLength(), 2);
    struct Shown {
        std::string name, level, exp, icon;
        // The defaulted comparison covers all four texts, so one EXPECT_EQ checks a complete row.
        bool operator==(const Shown&) const = default;
    };
    auto shown = [&](int64_t row) {
        auto cell = listRow("skillist", row);
        if (!cell)
            return Shown{"<no row>", "", "", ""};
        auto icon = w<host::ImageView>(cell, "bagimg_cellskill");
        return Shown{text(cell, "skillname"), text(cell, "skilllevel"), text(cell, "skillexp"),
                     icon ? icon->getTextureName() : ""};
    };
    // The icon path is built from the description's mIconID, not from the skill id: skill 201
    // shows picture 2011.
    EXPECT_EQ(shown(1), (Shown{"火球术", "3", "1500", "pic/skill/2011.png"}));
    EXPECT_EQ(shown(2), (Shown{"魔法盾", "1", "0", "pic/skill/2031.png"}));

    // This skill has both an entry and a description, so it would qualify for a row. The count
    // stays at 2 because going back to the tab only switches areas and does not build the list
    // again.
    SkillDesp later;
    later.mName = "雷电术";
    learn(204, later);
    tapOn("PanelAvatarnew_inzb");
    tapOn("PanelAvatarnew_inskil");
    EXPECT_EQ(list->getTotalLength(), 2) << "learned while open: shown at the next opening";
}

} // namespace panel_avatarnew_test

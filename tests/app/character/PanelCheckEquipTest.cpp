// The inspection screen: the twenty boxes and their empty-slot marks over the inspected player's
// items as the notifications and the reply arrive, the tap areas, the figures of both pages, the
// page buttons, the taps, the drag strip and a second inspection while the screen is open.
#include "app/panels/character/PanelCheckEquip.h"
#include "app/AppLinks.h"
#include "app/init.h"
#include "app/ui/TipsRequest.h"
#include "app/ui/UIItem.h"
#include "app/util/Services.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/SpriteFrameManager.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/TouchDispatcher.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_check_equip_test {

using utiltest::tapThrough;

// The rows in their order with the empty-slot picture of each.
constexpr std::array<std::pair<int32_t, const char*>, 20> kCheckEquipExpected{{
    {Const::ITEM_WEAPON_POSITION, "PanelAvatarnew_wuqi"},
    {Const::ITEM_GLOVE1_POSITION, "PanelAvatarnew_shouzuo"},
    {Const::ITEM_RING1_POSITION, "PanelAvatarnew_jiez"},
    {Const::ITEM_BELT_POSITION, "PanelAvatarnew_yaodai"},
    {Const::ITEM_BOOT_POSITION, "PanelAvatarnew_xiez"},
    {Const::ITEM_RING2_POSITION, "PanelAvatarnew_jiez"},
    {Const::ITEM_GLOVE2_POSITION, "PanelAvatarnew_shouzuo"},
    {Const::ITEM_NICKLACE_POSITION, "PanelAvatarnew_xianglian"},
    {Const::ITEM_HAT_POSITION, "PanelAvatarnew_toukui"},
    {Const::ITEM_CLOTH_POSITION, "PanelAvatarnew_yifu"},
    {Const::ITEM_JADE_PENDANT_POSITION, "PanelAvatarnew_mabi"},
    {Const::ITEM_SHIELD_POSITION, "PanelAvatarnew_fantan"},
    {Const::ITEM_MIRROR_ARMOUR_POSITION, "PanelAvatarnew_fuhuo"},
    {Const::ITEM_FACE_CLOTH_POSITION, "PanelAvatarnew_shengli"},
    {Const::ITEM_DRAGON_HEART_POSITION, "PanelAvatarnew_yszr"},
    {Const::ITEM_WOLFANG_POSITION, "PanelAvatarnew_jslt"},
    {Const::ITEM_DRAGON_BONE_POSITION, "PanelAvatarnew_tyjp"},
    {Const::ITEM_CATILLA_POSITION, "PanelAvatarnew_wxlj"},
    {Const::ITEM_ACHIEVE_MEDAL_POSITION, "PanelAvatarnew_hdby"},
    {Const::ITEM_ACHIEVE_FABAO6_POSITION, "PanelAvatarnew_lhhj"},
}};

// An inspection runs as inspect(), then item() and reply() in either order. inspect() comes first
// because it empties mOthersItems: an item fed before it would be lost. The remaining helpers read
// the widgets back, so the tests compare what the screen shows and not just what the client
// stored.
class CheckEquipScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = PanelCheckEquip::kKey;
    // Types with an animated look (robe, sword, a second robe), a still one, and one without a
    // configuration.
    static constexpr int kRobe = 71001, kSword = 71002, kRobe2 = 71003, kStillRobe = 71004, kUnknown = 71999;
    // These ids join a type to its pictures: the constructor writes one atlas under each and puts
    // the same id into the type's InternalShow. The still robe points at 7104, for which no atlas
    // is written.
    static constexpr int kRobeLook = 7101, kSwordLook = 7102, kRobe2Look = 7103;

    // NetClient, its links and the services are shared by the whole process, so their state is
    // saved before a test can replace it. The atlases and configurations are in place before the
    // first item arrives, because the figure is drawn from them.
    CheckEquipScreen() : savedIsPanelOpen(NetClient.links.isPanelOpen) {
        atlas(kRobeLook, "robe_");
        atlas(kSwordLook, "sword_");
        atlas(kRobe2Look, "robe2_");
        config(kRobe, kRobeLook, 1, 150, 100, 200);
        config(kSword, kSwordLook, 1, 80, 30, 40);
        config(kRobe2, kRobe2Look, 1, 50, 60, 70);
        config(kStillRobe, 7104, 0, 100, 11, 12);
        NetClient.mOthersItems.clear();
        savedServices = util::services();
    }
    // Puts back what the constructor saved and drops the inspected player's items and name.
    // Without this, a link bound to this fixture's panel manager would stay behind for the next
    // test.
    ~CheckEquipScreen() override {
        NetClient.links.isPanelOpen = savedIsPanelOpen;
        util::services() = savedServices;
        NetClient.mOthersItems.clear();
        NetClient.checkTargetName.clear();
    }

    // The prefix becomes the start of the frame names, so "robe_" is seen later as "robe_00". The
    // sword's atlas goes under ICLOTH as well, like the robes.
    void atlas(int64_t id, const std::string& prefix) const { anims.atlas(AVATAR_RES::ICLOTH, id, prefix); }
    // The scale is in percent: 150 for kRobe is checked as 1.5 on the layer. A dynamic value of 1
    // gives the piece an animation, and 0 makes it a still one that is placed but not animated.
    // The x and y are the layer's position in the figure.
    static void config(int typeId, int look, int dynamic, int scale, int x, int y) {
        ItemCfg c;
        c.Id = typeId;
        c.Name = "piece" + std::to_string(typeId);
        c.Type = Const::ITEM_TYPE_EQUIP;
        c.InternalShow = look;
        c.InternalShowDynamic = dynamic;
        c.InternalShowScale = scale;
        c.InternalShowX = x;
        c.InternalShowY = y;
        ItemConfig.LoadConfig(c);
    }

    // --- the server's side of an inspection, as real messages
    void inspect(const std::string& name) { NetClient.CheckPlayerEquip(name); }
    // Feeds one change notification for a worn position; a typeId of zero or less takes the piece
    // off. The record written by the helper carries level 3 and z-level 1, which the slot and tips
    // checks compare against. The frame lets the open screen catch up before it is read.
    void item(int32_t pos, int32_t typeId) {
        core::ByteArray m = nettest::msg(NetProtocol::cNotifyInfoItemChange);
        nettest::writeOtherItem(m, 9, pos, typeId);
        NetClient.ParseMsg(m);
        frames(1);
    }
    // The values must be written in the order in which the client reads them. Parsing the reply
    // does not finish the opening: the screen's atlas is completed and a frame is run before the
    // widgets are looked up. No test here compares the numbers that follow the name.
    void reply(const std::string& name) {
        core::ByteArray m = nettest::msg(NetProtocol::cResInfoPlayer);
        m.writeInt(2).writeString(name).writeString("").writeString("").writeInt(101).writeInt(201);
        m.writeInt(88000).writeInt(70).writeInt(5).writeInt(305).writeInt(9);
        NetClient.ParseMsg(m);
        completeAtlas(kKey);
        frames(1);
    }

    // --- what the screen shows
    host::WidgetPtr box(int row) { return widget(kKey, "item_box" + std::to_string(row)); }
    // The slot is a child of the box or area, found by its fixed name. A missing cell gives null
    // instead of a crash, so a test that must tell a missing slot from an empty one asserts on
    // this result first.
    std::shared_ptr<UIItem::SlotState> slotOf(const host::WidgetPtr& cell) {
        return cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // The row's mark shows, with its picture.
    std::optional<std::string> markOf(int row) {
        auto cell = box(row);
        auto flag = std::dynamic_pointer_cast<host::ImageView>(cell ? cell->getChildByName(PanelCheckEquip::kFlagName)
                                                                    : nullptr);
        // A missing box, a box without a mark and a hidden mark all give nullopt. An EXPECT_FALSE
        // on this result therefore says that no mark is seen, not that the mark's node is gone.
        if (!flag || !flag->isVisible())
            return std::nullopt;
        return flag->getTextureName();
    }
    // A missing cell, a cell without a slot and an empty slot all come out as nullopt. Where the
    // difference matters, the tests look at slotOf() as well.
    std::optional<int32_t> typeShown(const host::WidgetPtr& cell) {
        auto st = slotOf(cell);
        return st ? st->typeId : std::nullopt;
    }
    static host::SpritePtr layer(const host::NodePtr& holder, const char* name) {
        return std::dynamic_pointer_cast<host::Sprite>(holder ? holder->getChildByName(name) : nullptr);
    }
    // What a layer of a page's figure shows: its frame, or "" for an empty layer, "<none>" without it.
    std::string figure(const char* holder, const char* name) {
        auto l = layer(widget(kKey, holder), name);
        if (!l)
            return "<none>";
        // A layer that exists but is invisible gives "<hidden>", which equals neither "" nor a
        // frame name. A check for "" therefore also proves that the layer is there and visible.
        return l->isVisible() ? l->getPictureName() : "<hidden>";
    }
    // A layer of a page's figure is there, shown, or animating.
    bool layerShows(const char* holder, const char* name) {
        auto l = layer(widget(kKey, holder), name);
        // A hidden layer whose animation is still running counts as showing. Hiding the first
        // player's weapon without stopping it would thus still fail the second-inspection test.
        return l && (l->isVisible() || l->getNumberOfRunningActions() > 0);
    }
    // A missing layer counts as 0 actions, so a result of 0 alone does not prove that the layer
    // exists.
    size_t actionsOf(const char* holder, const char* name) {
        auto l = layer(widget(kKey, holder), name);
        return l ? l->getNumberOfRunningActions() : 0;
    }
    // Decodes the tips events recorded since the last events.clear(), so a test clears the events
    // before the tap it wants to judge.
    std::vector<TipsRequest> tipsAsked() {
        std::vector<TipsRequest> out;
        for (const auto& e : named(Notify::EVENT_HANDLE_TIPS))
            out.push_back(TipsRequest::fromEvent(e));
        return out;
    }

    screentest::DeviceFiles anims;
    util::Services savedServices;
    std::function<bool(const std::string&)> savedIsPanelOpen;
};

TEST_F(CheckEquipScreen, APlayerWithNothingWornShowsTwentyMarksAndAnEmptyFigure) {
    inspect("lead");
    reply("lead");
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(PanelCheckEquip::equipInfo().size(), kCheckEquipExpected.size());
    for (size_t i = 0; i < kCheckEquipExpected.size(); ++i) {
        // The table is indexed from 0 and the boxes are named from 1: entry 0, the weapon, belongs
        // to item_box1, and entry 9, the cloth, to item_box10.
        const int row = static_cast<int>(i + 1);
        SCOPED_TRACE(row);
        EXPECT_EQ(PanelCheckEquip::equipInfo()[i].pos, kCheckEquipExpected[i].first);
        EXPECT_EQ(markOf(row), std::optional<std::string>(kCheckEquipExpected[i].second));
        auto st = slotOf(box(row));
        ASSERT_TRUE(st) << "an empty slot is still a slot";
        EXPECT_FALSE(st->typeId);
        EXPECT_FALSE(st->itemPos);
        // The weapon and the cloth are seen in the figure; the treasure boxes on the second page.
        const bool hiddenBox = row == 1 || row == 10;
        // isVisible() reads the box's own flag, while seen() also depends on the page around it.
        // Box 15 is visible by its own flag but not seen, because it lies on the treasure page,
        // which is hidden at the start. Boxes 1 and 10 fail both.
        EXPECT_EQ(box(row)->isVisible(), !hiddenBox);
        EXPECT_EQ(seen(kKey, "item_box" + std::to_string(row)), !hiddenBox && row <= 14);
    }
    for (const char* area : {"role_area", "weapon_area"}) {
        SCOPED_TRACE(area);
        auto st = slotOf(widget(kKey, area));
        ASSERT_TRUE(st);
        EXPECT_FALSE(st->typeId);
    }
    EXPECT_EQ(figure("equipEffects", "img_role"), "");
    EXPECT_EQ(layer(widget(kKey, "equipEffects"), "img_role")->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(figure("equipEffects", "img_weapon"), "<none>");
    EXPECT_TRUE(seen(kKey, "PanelCheckEquip_1"));
    EXPECT_FALSE(seen(kKey, "PanelCheckfabao"));

    // Taps on empty boxes and areas ask for no tips.
    events.clear();
    // Half a second passes after each tap, so that neighbouring taps stay single taps and a tips
    // request that comes with a delay would still be recorded before the check.
    for (const char* name : {"item_box4", "item_box12", "role_area"}) {
        tapThrough(widget(kKey, name));
        seconds(0.5);
    }
    EXPECT_TRUE(tipsAsked().empty());
}

TEST_F(CheckEquipScreen, AReplyBeforeTheItemsOpensEmptyAndTheBoxesFillAsTheyArrive) {
    inspect("lead");
    reply("lead");
    ASSERT_TRUE(isOpen(kKey));
    // The five arrivals cover both pages and both tap areas. The cloth and the weapon name an area
    // instead of a box, because boxes 10 and 1 are hidden.
    const struct {
        int32_t pos;
        int32_t type;
        const char* cell; // the box or area that takes it
    } arrivals[] = {
        {Const::ITEM_BELT_POSITION, kSword, "item_box4"},       {Const::ITEM_SHIELD_POSITION, kRobe2, "item_box12"},
        {Const::ITEM_CATILLA_POSITION, kUnknown, "item_box18"}, {Const::ITEM_CLOTH_POSITION, kRobe, "role_area"},
        {Const::ITEM_WEAPON_POSITION, kSword, "weapon_area"},
    };
    // Each arrival redraws the boxes, so the pieces that came earlier are checked again every
    // time. A redraw that kept only the newest item would fail at the second arrival.
    std::vector<std::string> filled;
    for (const auto& a : arrivals) {
        SCOPED_TRACE(a.cell);
        item(a.pos, a.type);
        filled.push_back(a.cell);
        for (const auto& cell : filled)
            EXPECT_TRUE(typeShown(widget(kKey, cell))) << cell << " keeps its piece";
        auto st = slotOf(widget(kKey, a.cell));
        ASSERT_TRUE(st);
        // This holds for kUnknown in item_box18 too: a type without a configuration still fills
        // its slot and takes the mark away. Only a type id of zero or less counts as empty.
        EXPECT_EQ(st->typeId, a.type);
        EXPECT_EQ(st->mLevel, 3);
        EXPECT_EQ(st->mZLevel, 1);
        EXPECT_TRUE(st->compare);
        EXPECT_EQ(st->tipsType, Const::TIPS_TYPE::GENERAL);
        // The slot carries the other player's record, which the tips later need to describe and
        // compare the piece.
        ASSERT_TRUE(st->otherItem);
        EXPECT_EQ(st->otherItem->mPosition, a.pos);
        // The areas have no mark of their own, so the check is for boxes. "item_box" is 8
        // characters long, so substr(8) leaves the row: "item_box12" gives 12.
        if (std::string(a.cell).rfind("item_box", 0) == 0) {
            EXPECT_FALSE(markOf(std::stoi(std::string(a.cell).substr(8))));
        }
        // The figure is drawn only at building and by the page buttons.
        EXPECT_EQ(figure("equipEffects", "img_role"), "");
        EXPECT_EQ(figure("equipEffects", "img_weapon"), "<none>");
    }
    // The cloth and weapon boxes take their pieces too, and the tap areas show no icon of their own.
    EXPECT_EQ(typeShown(box(10)), kRobe);
    EXPECT_EQ(typeShown(box(1)), kSword);
    for (const char* area : {"role_area", "weapon_area"})
        EXPECT_FALSE(widget(kKey, area)->getChildByName(UIItem::kSlotName)->isVisible()) << area;
    EXPECT_EQ(markOf(2), std::optional<std::string>("PanelAvatarnew_shouzuo")) << "untouched rows keep their marks";

    // zbei is seen only on the treasure page, so the equipment figure is redrawn by going to the
    // treasure page and back. On the way, both pages pick up the cloth and the weapon that arrived
    // after the screen was built.
    tapThrough(widget(kKey, "fabao"));
    frames(1);
    EXPECT_EQ(figure("fabaoEffects", "img_role"), "robe_00");
    EXPECT_EQ(figure("fabaoEffects", "img_weapon"), "sword_00");
    tapThrough(widget(kKey, "zbei"));
    frames(1);
    EXPECT_EQ(figure("equipEffects", "img_role"), "robe_00");
    EXPECT_EQ(figure("equipEffects", "img_weapon"), "sword_00");
}

TEST_F(CheckEquipScreen, ATypeIdOfZeroOrLessClearsItsSlot) {
    const struct {
        const char* what;
        int32_t pos;
        int32_t cleared;
        const char* cell;
        // The row whose box and mark are checked besides the named cell. For the cloth the two
        // differ: the tap goes to role_area, but the mark belongs to box 10.
        std::optional<int> markRow;
    } cases[] = {
        {"ring, type 0", Const::ITEM_RING1_POSITION, 0, "item_box3", 3},
        {"treasure, type -5", Const::ITEM_WOLFANG_POSITION, -5, "item_box16", 16},
        {"cloth, type 0", Const::ITEM_CLOTH_POSITION, 0, "role_area", 10},
    };
    // Each round inspects anew, which empties the client's items, so no piece of the previous
    // round can fill a slot in this one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inspect("lead");
        item(c.pos, kSword);
        // The boots are the control: clearing one position must leave the others as they were.
        item(Const::ITEM_BOOT_POSITION, kSword);
        reply("lead");
        ASSERT_TRUE(isOpen(kKey));
        // The slot must be filled first; otherwise its being empty after the clearing message
        // would prove nothing.
        ASSERT_EQ(typeShown(widget(kKey, c.cell)), kSword);
        item(c.pos, c.cleared);
        EXPECT_FALSE(typeShown(widget(kKey, c.cell)));
        if (c.markRow) {
            EXPECT_FALSE(typeShown(box(*c.markRow)));
            EXPECT_TRUE(markOf(*c.markRow));
        }
        EXPECT_EQ(typeShown(box(5)), kSword) << "the boots stay";
        EXPECT_FALSE(markOf(5));
        close(kKey);
        frames(1);
    }
}

TEST_F(CheckEquipScreen, ItemsOutsideTheTwentyRowsAreNotShown) {
    // Six distinct positions, none of them in the table of twenty rows. The last two lie among the
    // worn positions, so a screen that took a whole range of positions for its rows would show
    // them wrongly.
    const int32_t outside[] = {
        5,                                  // a bag cell
        Const::ITEM_FASHION_CLOTH_POSITION, // a look
        Const::ITEM_EQUIP_TYPE_NEW12,       // a zodiac slot
        Const::ITEM_MOUNT_POSITION,         // the mount
        -3,                                 // between two worn positions
        Const::ITEM_ACHIEVE_FABAO6_POSITION - 2,
    };
    inspect("lead");
    for (int32_t pos : outside)
        item(pos, kSword);
    // Shows that the messages were understood and stored. The empty boxes below are therefore the
    // screen's choice and not the result of dropped notifications.
    ASSERT_EQ(NetClient.mOthersItems.size(), std::size(outside)) << "the client keeps them all";
    reply("lead");
    ASSERT_TRUE(isOpen(kKey));
    for (int row = 1; row <= PanelCheckEquip::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(typeShown(box(row)));
        EXPECT_TRUE(markOf(row));
    }
    for (const char* area : {"role_area", "weapon_area"})
        EXPECT_FALSE(typeShown(widget(kKey, area))) << area;
}

TEST_F(CheckEquipScreen, ATapOpensComparedTipsWithTheRecordAndDoubleTapsMoveNothing) {
    inspect("lead");
    item(Const::ITEM_HAT_POSITION, kRobe2);
    item(Const::ITEM_CLOTH_POSITION, kRobe);
    reply("lead");
    ASSERT_TRUE(isOpen(kKey));
    const struct {
        const char* cell;
        int32_t type, pos;
    } cases[] = {
        {"role_area", kRobe, Const::ITEM_CLOTH_POSITION},
        {"item_box9", kRobe2, Const::ITEM_HAT_POSITION},
    };
    // One cell is a tap area without an icon of its own and the other an ordinary box; both must
    // ask for the same kind of tips.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        events.clear();
        // Requests are forgotten before the first tap, so the check at the end of the round covers
        // the single tap as well as the double one.
        forgetRequests();
        tapThrough(widget(kKey, c.cell));
        // The tips are looked for after half a second, the same wait that follows the double tap
        // below, where they must not appear.
        seconds(0.5);
        auto asked = tipsAsked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].visible);
        EXPECT_EQ(asked[0].typeId, c.type);
        EXPECT_FALSE(asked[0].itemPos) << "not an own item";
        EXPECT_EQ(asked[0].mLevel, 3);
        EXPECT_EQ(asked[0].mZLevel, 1);
        EXPECT_TRUE(asked[0].compare);
        EXPECT_EQ(asked[0].tipsType, Const::TIPS_TYPE::GENERAL);
        ASSERT_TRUE(asked[0].otherItem);
        EXPECT_EQ(asked[0].otherItem->mPosition, c.pos);

        // Removes the single tap's request, so that what is counted next can come only from the
        // two taps made without time between them.
        events.clear();
        tapThrough(widget(kKey, c.cell));
        tapThrough(widget(kKey, c.cell));
        seconds(0.5);
        EXPECT_TRUE(tipsAsked().empty());
        EXPECT_TRUE(requests().empty()) << "another player's piece is not moved";
    }
}

TEST_F(CheckEquipScreen, EachPageButtonShowsItsPageAndRedrawsItsFigure) {
    inspect("lead");
    item(Const::ITEM_CLOTH_POSITION, kRobe);
    reply("lead");
    ASSERT_TRUE(isOpen(kKey));
    auto* screen = module<PanelCheckEquip>(kKey);
    ASSERT_TRUE(screen);
    EXPECT_EQ(figure("equipEffects", "img_role"), "robe_00");
    EXPECT_EQ(figure("fabaoEffects", "img_role"), "<none>") << "the treasure page is drawn when shown";

    // A new cloth between the taps: each page shows the cloth worn when it was shown.
    const struct {
        const char* button;
        int32_t cloth;
        bool treasure;
        const char* holder;
        const char* shows;
    } steps[] = {
        {"fabao", kRobe2, true, "fabaoEffects", "robe2_00"},
        {"zbei", kRobe, false, "equipEffects", "robe_00"},
        {"fabao", kRobe, true, "fabaoEffects", "robe_00"},
        {"zbei", kRobe2, false, "equipEffects", "robe2_00"},
    };
    // The first two steps alone would not prove a redraw of an existing layer: the treasure figure
    // is new, and the equipment page already held robe_00. The third step turns the treasure
    // figure from robe2 to robe, and the fourth the equipment figure from robe to robe2, so a page
    // that kept its old picture fails there.
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " " + s.shows);
        item(Const::ITEM_CLOTH_POSITION, s.cloth);
        tapThrough(widget(kKey, s.button));
        frames(1);
        EXPECT_EQ(screen->onTreasurePage(), s.treasure);
        EXPECT_EQ(seen(kKey, "PanelCheckfabao"), s.treasure);
        EXPECT_EQ(seen(kKey, "PanelCheckEquip_1"), !s.treasure);
        // The button of the page on show is hidden, so just one of the two can be tapped at a
        // time. That is why the steps alternate.
        EXPECT_EQ(seen(kKey, "zbei"), s.treasure);
        EXPECT_EQ(seen(kKey, "fabao"), !s.treasure);
        EXPECT_EQ(figure(s.holder, "img_role"), s.shows);
    }
}

TEST_F(CheckEquipScreen, TheFigureLayersFollowTheLooksOfClothAndWeapon) {
    const struct {
        const char* what;
        std::optional<int32_t> cloth, weapon;
        std::string body, arm;
        size_t bodyActions;
        std::optional<host::Vec2> bodyAt;
        std::optional<float> bodyScale;
    } cases[] = {
        {"animated cloth and weapon", kRobe, kSword, "robe_00", "sword_00", 1, host::Vec2{100, 200}, 1.5f},
        {"weapon only: no default body", std::nullopt, kSword, "", "sword_00", 0, std::nullopt, std::nullopt},
        {"a still cloth: stopped and placed, no picture", kStillRobe, std::nullopt, "", "<none>", 0, host::Vec2{11, 12},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inspect("lead");
        if (c.cloth)
            item(Const::ITEM_CLOTH_POSITION, *c.cloth);
        if (c.weapon)
            item(Const::ITEM_WEAPON_POSITION, *c.weapon);
        reply("lead");
        ASSERT_TRUE(isOpen(kKey));
        frames(1);
        EXPECT_EQ(figure("equipEffects", "img_role"), c.body);
        EXPECT_EQ(figure("equipEffects", "img_weapon"), c.arm);
        auto body = layer(widget(kKey, "equipEffects"), "img_role");
        ASSERT_TRUE(body);
        EXPECT_EQ(body->getNumberOfRunningActions(), c.bodyActions);
        if (c.bodyAt) {
            EXPECT_EQ(body->getPosition(), *c.bodyAt);
        }
        if (c.bodyScale) {
            // kRobe is configured with 150 percent, so 150 / 100 gives 1.5.
            EXPECT_FLOAT_EQ(body->getScale(), *c.bodyScale);
        }
        // The screen is closed before the next round, so that the next reply builds a new one
        // whose layers hold nothing from this case.
        close(kKey);
        frames(1);
    }
}

TEST_F(CheckEquipScreen, APieceThatLosesItsAnimationStopsItsLayerOnBothPages) {
    const struct {
        const char* what;
        int32_t pos;
        int32_t first, then;
        const char* layerName;
        // A type without a configuration has no place to offer, so the layer stays where the first
        // piece put it: {100, 200} for kRobe and {30, 40} for kSword. The still robe has a
        // configuration and moves the layer to its own {11, 12}.
        host::Vec2 at; // where the layer stands afterwards
    } cases[] = {
        {"a cloth without a configuration", Const::ITEM_CLOTH_POSITION, kRobe, kUnknown, "img_role", {100, 200}},
        {"a still cloth takes its own place", Const::ITEM_CLOTH_POSITION, kRobe, kStillRobe, "img_role", {11, 12}},
        {"a weapon without a configuration", Const::ITEM_WEAPON_POSITION, kSword, kUnknown, "img_weapon", {30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inspect("lead");
        item(c.pos, c.first);
        reply("lead");
        ASSERT_TRUE(isOpen(kKey));
        // Visiting the treasure page and coming back leaves a running figure on both pages. Ending
        // on the equipment page also makes fabao the button that can be tapped next.
        for (const char* button : {"fabao", "zbei"}) {
            tapThrough(widget(kKey, button));
            frames(1);
        }
        // One running action on each page is the starting point. Without it, the count of 0 after
        // the change would pass for a layer that never moved.
        ASSERT_EQ(actionsOf("equipEffects", c.layerName), 1u);
        ASSERT_EQ(actionsOf("fabaoEffects", c.layerName), 1u);

        // The notification changes the client's item and the boxes; the figures follow when their
        // page buttons are tapped.
        item(c.pos, c.then);
        for (const auto& [button, page] : {std::pair{"fabao", "fabaoEffects"}, std::pair{"zbei", "equipEffects"}}) {
            SCOPED_TRACE(button);
            tapThrough(widget(kKey, button));
            frames(1);
            auto l = layer(widget(kKey, page), c.layerName);
            ASSERT_TRUE(l);
            EXPECT_EQ(l->getNumberOfRunningActions(), 0u);
            EXPECT_EQ(l->getPosition(), c.at);
        }
        close(kKey);
        frames(1);
    }
}

TEST_F(CheckEquipScreen, DraggingTheTopStripMovesTheWholeScreen) {
    inspect("lead");
    reply("lead");
    ASSERT_TRUE(isOpen(kKey));
    auto strip = widget(kKey, "test");
    ASSERT_TRUE(strip);
    // The node that moves is three levels above the strip, so this depends on the nesting of the
    // layout. A level added or removed there means changing this chain.
    host::Node* frame = strip->getParent()->getParent()->getParent();
    ASSERT_TRUE(frame);
    const host::Vec2 before = frame->getPosition();
    const host::Size s = strip->getContentSize();
    // Touches are given in world coordinates, so the centre of the strip is converted from the
    // strip's own space.
    const host::Vec2 at = strip->convertToWorldSpace({s.width / 2, s.height / 2});
    auto& touches = host::TouchDispatcher::shared();
    touches.touchBegan(1, at);
    // The finger goes 40 to the right and 25 down, and the frame must move by exactly the same
    // amount. All three calls use touch id 1, so they form a single drag.
    touches.touchMoved(1, at + host::Vec2{40, -25});
    touches.touchEnded(1, at + host::Vec2{40, -25});
    EXPECT_EQ(frame->getPosition(), (before + host::Vec2{40, -25}));
    EXPECT_TRUE(isOpen(kKey));
}

TEST_F(CheckEquipScreen, ASecondInspectionWhileOpenRedrawsTheScreenInsteadOfClosingIt) {
    const struct {
        const char* what;
        // Decides how the second reply acts. With the link, the client learns that the screen is
        // open and has it redrawn; without it, the client sends the open event again, which closes
        // an open panel.
        bool linked;     // the panel manager answers whether the screen is open
        bool onTreasure; // the page on show when the second reply comes
        bool dressed;    // the second player wears a cloth; never a weapon
        bool staysOpen;
    } cases[] = {
        {"linked, equipment page", true, false, true, true},
        {"linked, treasure page", true, true, true, true},
        {"linked, equipment page, nothing worn", true, false, false, true},
        {"linked, treasure page, nothing worn", true, true, false, true},
        {"no link: the open event toggles it closed", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the binding of the previous round. The last case depends on having no link, which
        // would otherwise still be set from the linked rounds before it.
        util::services() = savedServices;
        NetClient.links.isPanelOpen = nullptr;
        if (c.linked) {
            bindPanelManager(panels);
            ASSERT_TRUE(NetClient.links.isPanelOpen);
            EXPECT_FALSE(NetClient.links.isPanelOpen(kKey));
        }
        inspect("first");
        item(Const::ITEM_CLOTH_POSITION, kRobe);
        item(Const::ITEM_WEAPON_POSITION, kSword);
        item(Const::ITEM_RING1_POSITION, kSword);
        reply("first");
        ASSERT_TRUE(isOpen(kKey));
        if (c.linked) {
            EXPECT_TRUE(NetClient.links.isPanelOpen(kKey));
        }
        auto* screen = module<PanelCheckEquip>(kKey);
        // Both pages hold the first player's figure.
        tapThrough(widget(kKey, "fabao"));
        frames(1);
        if (!c.onTreasure) {
            tapThrough(widget(kKey, "zbei"));
            frames(1);
        }
        // The page on show when the second reply comes, the other page, and the button that leads
        // to the other one. The checks below are written once for either starting page.
        const char* holder = c.onTreasure ? "fabaoEffects" : "equipEffects";
        const char* otherHolder = c.onTreasure ? "equipEffects" : "fabaoEffects";
        const char* otherButton = c.onTreasure ? "zbei" : "fabao";
        for (const char* h : {holder, otherHolder}) {
            SCOPED_TRACE(h);
            EXPECT_EQ(figure(h, "img_role"), "robe_00");
            EXPECT_EQ(figure(h, "img_weapon"), "sword_00");
        }

        // The second player: the map empties, the boxes follow the new items one by one.
        inspect("second");
        EXPECT_TRUE(NetClient.mOthersItems.empty());
        EXPECT_EQ(typeShown(box(3)), kSword) << "the boxes redraw on notifications only";
        if (c.dressed) {
            item(Const::ITEM_CLOTH_POSITION, kRobe2);
            EXPECT_EQ(typeShown(box(10)), kRobe2);
        }
        // A notification about the belt redraws the other boxes too, which removes the ring and
        // the sword of the first player. In the undressed cases this is the first notification
        // after the inspection, so the belt alone has to do it.
        item(Const::ITEM_BELT_POSITION, kSword);
        EXPECT_FALSE(typeShown(box(3))) << "the first player's ring is gone";
        EXPECT_FALSE(typeShown(box(1))) << "and the sword";
        // Clearing a position that holds nothing for the second player must do no harm.
        item(Const::ITEM_RING1_POSITION, 0);
        EXPECT_EQ(figure(holder, "img_role"), "robe_00") << "the figure waits for the reply";
        // From here on, the recorded events come from the second reply alone, so the open events
        // counted below are its own.
        events.clear();
        reply("second");
        EXPECT_EQ(isOpen(kKey), c.staysOpen);
        if (!c.staysOpen) {
            // The reply sent one open event, and on an open panel that event closes it. No screen
            // is left to examine, so the round ends here.
            EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).size(), 1u);
            continue;
        }
        EXPECT_TRUE(named(Notify::EVENT_OPEN_PANEL).empty());
        EXPECT_EQ(module<PanelCheckEquip>(kKey), screen) << "the same screen";
        EXPECT_EQ(screen->onTreasurePage(), c.onTreasure);
        EXPECT_EQ(typeShown(box(10)), c.dressed ? std::optional<int32_t>(kRobe2) : std::nullopt);
        EXPECT_EQ(typeShown(box(4)), kSword);
        EXPECT_FALSE(typeShown(box(3)));
        EXPECT_TRUE(markOf(3));
        EXPECT_EQ(typeShown(widget(kKey, "role_area")), c.dressed ? std::optional<int32_t>(kRobe2) : std::nullopt);
        EXPECT_FALSE(typeShown(widget(kKey, "weapon_area")));

        // The page on show, then the other one once its button is tapped: the second player's
        // figure only, nothing left of the first.
        const std::string body = c.dressed ? "robe2_00" : "";
        const size_t bodyActions = c.dressed ? 1 : 0;
        for (const char* h : {holder, otherHolder}) {
            SCOPED_TRACE(h);
            // The loop runs over these very pointers, so comparing addresses is enough to
            // recognise the second page. Its figure still belongs to the first player until its
            // button is tapped, whereas the page on show was redrawn by the reply.
            if (h == otherHolder) {
                tapThrough(widget(kKey, otherButton));
                frames(1);
            }
            EXPECT_EQ(figure(h, "img_role"), body);
            EXPECT_EQ(actionsOf(h, "img_role"), bodyActions);
            EXPECT_FALSE(layerShows(h, "img_weapon"));
        }
        close(kKey);
        frames(1);
    }
}

TEST_F(CheckEquipScreen, AfterClosingTheNotificationsReachNothing) {
    // The counts are taken before the screen opens, so listeners that belong to others do not
    // matter: closing has to bring both numbers back to these.
    const size_t before = NetClient.listenerCount(Notify::EVENT_PLAYEREQUIP_INFO);
    const size_t beforeInfo = NetClient.listenerCount(Notify::EVENT_PLAYER_INFO);
    inspect("lead");
    reply("lead");
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_GT(NetClient.listenerCount(Notify::EVENT_PLAYEREQUIP_INFO), before);
    // Holding the box keeps it alive after the screen closes, so it can still be examined. Looking
    // it up by name would no longer find it.
    auto belt = box(4);
    close(kKey);
    frames(1);
    EXPECT_EQ(NetClient.listenerCount(Notify::EVENT_PLAYEREQUIP_INFO), before);
    EXPECT_EQ(NetClient.listenerCount(Notify::EVENT_PLAYER_INFO), beforeInfo);
    item(Const::ITEM_BELT_POSITION, kSword);
    // The reply carries a name that was not inspected, and it must not bring the closed screen
    // back.
    reply("other");
    EXPECT_FALSE(typeShown(belt)) << "a closed screen's box is not drawn";
    EXPECT_FALSE(isOpen(kKey));
}

} // namespace panel_check_equip_test

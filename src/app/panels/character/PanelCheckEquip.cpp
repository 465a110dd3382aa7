/*
 * Fills the inspection screen from NetClient.mOthersItems, with one row table driving the item
 * boxes of both pages. initView loads the layout, wires the two page buttons and puts an
 * empty-slot picture in each box it finds; onScreenOpen then subscribes to the two reply events
 * and draws the slots and the equipment figure. Slots go through WornSlots::bindCell, figures
 * through InnerLook::draw into one holder per page. Only one figure is drawn at a time, so
 * changing the page draws that page's figure anew.
 */
#include "app/panels/character/PanelCheckEquip.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"
#include "host/Sprite.h"

#include <array>
#include <utility>

namespace {

constexpr const char* kCheckBoxPrefix = "item_box";
constexpr const char* kCheckEquipPage = "PanelCheckEquip_1";
constexpr const char* kCheckTreasurePage = "PanelCheckfabao";
constexpr const char* kCheckEquipHolder = "equipEffects";
constexpr const char* kCheckTreasureHolder = "fabaoEffects";

// The worn rows in the screen's order; their empty-slot pictures are the item slot's.
constexpr std::array<WornSlotRow, PanelCheckEquip::kRows> kCheckEquipInfo{{
    {Const::ITEM_WEAPON_POSITION, {}, {}, false, {}},        {Const::ITEM_GLOVE1_POSITION, {}, {}, false, {}},
    {Const::ITEM_RING1_POSITION, {}, {}, false, {}},         {Const::ITEM_BELT_POSITION, {}, {}, false, {}},
    {Const::ITEM_BOOT_POSITION, {}, {}, false, {}},          {Const::ITEM_RING2_POSITION, {}, {}, false, {}},
    {Const::ITEM_GLOVE2_POSITION, {}, {}, false, {}},        {Const::ITEM_NICKLACE_POSITION, {}, {}, false, {}},
    {Const::ITEM_HAT_POSITION, {}, {}, false, {}},           {Const::ITEM_CLOTH_POSITION, {}, {}, false, {}},
    {Const::ITEM_JADE_PENDANT_POSITION, {}, {}, false, {}},  {Const::ITEM_SHIELD_POSITION, {}, {}, false, {}},
    {Const::ITEM_MIRROR_ARMOUR_POSITION, {}, {}, false, {}}, {Const::ITEM_FACE_CLOTH_POSITION, {}, {}, false, {}},
    {Const::ITEM_DRAGON_HEART_POSITION, {}, {}, false, {}},  {Const::ITEM_WOLFANG_POSITION, {}, {}, false, {}},
    {Const::ITEM_DRAGON_BONE_POSITION, {}, {}, false, {}},   {Const::ITEM_CATILLA_POSITION, {}, {}, false, {}},
    {Const::ITEM_ACHIEVE_MEDAL_POSITION, {}, {}, false, {}}, {Const::ITEM_ACHIEVE_FABAO6_POSITION, {}, {}, false, {}},
}};

// Shared by the item boxes and the tap areas, so both read the inspected player's items and open
// the same kind of tips.
WornSlotOptions checkEquipOptions() {
    WornSlotOptions o;
    o.source = WornSource::Inspected;
    o.cellPrefix = kCheckBoxPrefix;
    o.tipsType = Const::TIPS_TYPE::GENERAL;
    o.showEquipFlag = true;
    o.compare = true;
    return o;
}

// Tests for the key alone, so a worn item whose type has no configuration still counts as held and
// hides the empty-slot picture.
bool checkEquipHolds(int32_t pos) {
    return NetClient.mOthersItems.count(pos) != 0;
}

} // namespace

WornSlotTable PanelCheckEquip::equipInfo() {
    return kCheckEquipInfo;
}

// Limits UIItem's lookup to the positions of this table: the picture is asked for only after a row
// with that position is found.
std::optional<std::string> PanelCheckEquip::equipFlagRes(int32_t pos) {
    for (const auto& row : kCheckEquipInfo)
        if (row.pos == pos)
            return UIItem::equipFlagRes(pos);
    return std::nullopt;
}

InnerLook::Defaults PanelCheckEquip::figureDefaults() {
    InnerLook::Defaults d;
    d.bodyId.reset();
    d.hideWeapon = false;
    d.itemScaleAsIs = true;
    d.still = InnerLook::StillLook::Stop;
    return d;
}

PanelCheckEquip::PanelCheckEquip() : ScriptPanel({"PanelCheckEquip", "", {}}) {}

host::WidgetPtr PanelCheckEquip::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    // The touch handler keeps its own copy of treasure, since it runs long after wire has
    // returned.
    const auto wire = [this](const char* name, bool treasure) {
        UIRedPoint::addUIPoint(find<host::Widget>(name),
                               [this, treasure](host::Widget&, host::TouchEventType) { showPage(treasure); });
    };
    wire("zbei", false);
    wire("fabao", true);
    // refreshPanel finds the flag pictures by name and only shows or hides them, so they have to
    // be in the boxes before the first refresh.
    initbiaoqian();
    return root;
}

void PanelCheckEquip::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    events()
        .addEventListener(std::string(Notify::EVENT_PLAYEREQUIP_INFO), [this](const NotifyEvent&) { refreshPanel(); })
        // A second inspection while the screen is open ends with the reply: the new player's
        // slots and the figure of the page on show.
        .addEventListener(std::string(Notify::EVENT_PLAYER_INFO), [this](const NotifyEvent&) {
            // A missing piece leaves its layer as it is, so the last player's figure goes first.
            clearFigures();
            // Slots of both pages are bound again, but just the visible page gets its figure back.
            // The other holder stays cleared until showPage draws it.
            refreshPanel();
            if (onTreasurePage())
                fbnaikanDynamic();
            else
                naikanDynamic();
        });
    // The first figure goes to the equipment holder without asking which page is on show; the
    // treasure figure waits for showPage or a later player reply.
    refreshPanel();
    naikanDynamic();
}

// A missing page widget counts as not shown, so the caller falls back to the equipment figure.
bool PanelCheckEquip::onTreasurePage() const {
    auto page = find<host::Widget>(kCheckTreasurePage);
    return page && page->isVisible();
}

// The two page widgets are switched independently, so a layout lacking one still switches the
// other. The figure is drawn last, for the page that has just become visible.
void PanelCheckEquip::showPage(bool treasure) {
    if (auto w = find<host::Widget>(kCheckEquipPage))
        w->setVisible(!treasure);
    if (auto w = find<host::Widget>(kCheckTreasurePage))
        w->setVisible(treasure);
    if (treasure)
        fbnaikanDynamic();
    else
        naikanDynamic();
}

// Adds the centred empty-slot pictures. A box that already has a child named kFlagName is skipped,
// so a second call stacks no duplicates.
void PanelCheckEquip::initbiaoqian() {
    for (size_t i = 0; i < kCheckEquipInfo.size(); ++i) {
        // Boxes count from 1 and the table from 0: i = 0 is item_box1 and i = 19 is item_box20.
        auto box = find<host::Widget>(kCheckBoxPrefix + std::to_string(i + 1));
        if (!box || box->getChildByName(kFlagName))
            continue;
        auto flag = host::ImageView::create(UIItem::equipFlagRes(kCheckEquipInfo[i].pos).value_or(""),
                                            host::TextureResType::Plist);
        flag->setName(kFlagName);
        flag->setAnchorPoint({0.5f, 0.5f});
        const host::Size s = box->getContentSize();
        flag->setPosition(s.width / 2, s.height / 2);
        box->addChild(flag);
    }
}

// Binds the boxes of both pages whichever one is visible, which is why showPage has nothing to do
// but draw a figure.
void PanelCheckEquip::refreshPanel() {
    const WornSlotOptions o = checkEquipOptions();
    for (size_t i = 0; i < kCheckEquipInfo.size(); ++i) {
        const WornSlotRow& row = kCheckEquipInfo[i];
        auto box = find<host::Widget>(WornSlots::cellName(row, i + 1, o));
        if (!box)
            continue;
        // The picture is the reverse of the slot: visible when mOthersItems has no entry for the
        // position, hidden when it has one.
        if (auto flag = box->getChildByName(kFlagName))
            flag->setVisible(!checkEquipHolds(row.pos));
        WornSlots::bindCell(box, row, o);
    }
    // The tap areas over the figure stand for the cloth and the weapon, without an icon of their own.
    for (const auto& [name, pos] :
         {std::pair{"role_area", Const::ITEM_CLOTH_POSITION}, std::pair{"weapon_area", Const::ITEM_WEAPON_POSITION}}) {
        auto area = find<host::Widget>(name);
        if (!area)
            continue;
        WornSlots::bindCell(area, WornSlotRow{pos, {}, {}, false, {}}, o);
        if (auto icon = area->getChildByName(UIItem::kSlotName))
            icon->setVisible(false);
    }
}

void PanelCheckEquip::naikanDynamic() {
    drawFigure(kCheckEquipHolder);
}

void PanelCheckEquip::fbnaikanDynamic() {
    drawFigure(kCheckTreasureHolder);
}

// Covers the hidden page's holder as well. Otherwise the former player's layer could reappear
// there when the page is next opened and the new player lacks that piece.
void PanelCheckEquip::clearFigures() {
    for (const char* holderName : {kCheckEquipHolder, kCheckTreasureHolder}) {
        auto holder = find<host::Widget>(holderName);
        if (!holder)
            continue;
        holder->removeChildByName(InnerLook::kBodyLayer);
        holder->removeChildByName(InnerLook::kWeaponLayer);
    }
}

void PanelCheckEquip::drawFigure(const char* holderName) {
    auto holder = find<host::Widget>(holderName);
    if (!holder)
        return;
    // The body sprite is missing on the first draw and after clearFigures. An existing one is
    // reused, so redrawing adds no second body to the holder.
    if (!holder->getChildByName(InnerLook::kBodyLayer)) {
        auto body = host::Sprite::create();
        body->setName(InnerLook::kBodyLayer);
        holder->addChild(body, 0);
    }
    InnerLook::draw(holder, InnerLook::inspectedFigure(), figureDefaults());
    // A piece whose type has no configuration stops its layer; no look is drawn for it.
    for (const auto& [pos, layerName] : {std::pair{Const::ITEM_CLOTH_POSITION, InnerLook::kBodyLayer},
                                         std::pair{Const::ITEM_WEAPON_POSITION, InnerLook::kWeaponLayer}}) {
        auto it = NetClient.mOthersItems.find(pos);
        // Passes over empty positions and configured pieces. What remains is a worn piece of
        // unknown type: if that is the weapon, only the weapon layer's actions stop and the body
        // keeps running. This has to follow the draw, which may start those actions.
        if (it == NetClient.mOthersItems.end() || ItemConfig.GetConfig(it->second.mTypeID))
            continue;
        if (auto layer = holder->getChildByName(layerName))
            layer->stopAllActions();
    }
}

/*
 * Configures the forging frame for strengthening and inheritance: which worn slots are listed,
 * which pages exist, which effects play and which currencies are shown. The slot table is built at
 * compile time and handed out as a view, so opening the screen builds no rows. After the
 * configuration is passed to the frame, the constructor registers the pushes, most of them simply
 * forwarded to the page on show.
 */
#include "app/panels/forging/PanelDuanZao.h"

#include "app/Const.h"
#include "app/panels/forging/JiChengPage.h"
#include "app/panels/forging/QiangHuaPage.h"

#include <array>

namespace {

// Slots given without a tag get EQUIP_TAG::ALL; the ten basic ones name their own.
constexpr WornSlotRow duanZaoRow(int32_t pos, int etype = Const::EQUIP_TAG::ALL) {
    return WornSlotRow{pos, {}, etype, false, {}};
}

constexpr std::array<WornSlotRow, 47> kDuanZaoRoleEquipPos = [] {
    namespace C = Const;
    std::array<WornSlotRow, 47> rows{{
        duanZaoRow(C::ITEM_WEAPON_POSITION, C::EQUIP_TAG::WEAPON),
        duanZaoRow(C::ITEM_CLOTH_POSITION, C::EQUIP_TAG::CLOTH),
        duanZaoRow(C::ITEM_GLOVE1_POSITION, C::EQUIP_TAG::GLOVE),
        duanZaoRow(C::ITEM_RING1_POSITION, C::EQUIP_TAG::RING),
        duanZaoRow(C::ITEM_BOOT_POSITION, C::EQUIP_TAG::BOOT),
        duanZaoRow(C::ITEM_HAT_POSITION, C::EQUIP_TAG::HAT),
        duanZaoRow(C::ITEM_NICKLACE_POSITION, C::EQUIP_TAG::NECKLACE),
        duanZaoRow(C::ITEM_GLOVE2_POSITION, C::EQUIP_TAG::GLOVE),
        duanZaoRow(C::ITEM_RING2_POSITION, C::EQUIP_TAG::RING),
        duanZaoRow(C::ITEM_BELT_POSITION, C::EQUIP_TAG::BELT),
        duanZaoRow(C::ITEM_VOSKTEJIE1_POSITION),
        duanZaoRow(C::ITEM_VOSKTEJIE2_POSITION),
        duanZaoRow(C::ITEM_FACE_CLOTH_POSITION),
        duanZaoRow(C::ITEM_JADE_PENDANT_POSITION),
        duanZaoRow(C::ITEM_DRAGON_HEART_POSITION),
        duanZaoRow(C::ITEM_SHIELD_POSITION),
        duanZaoRow(C::ITEM_DRAGON_BONE_POSITION),
        duanZaoRow(C::ITEM_CATILLA_POSITION),
        duanZaoRow(C::ITEM_WOLFANG_POSITION),
        duanZaoRow(C::ITEM_MIRROR_ARMOUR_POSITION),
        duanZaoRow(C::ITEM_VOSKSHENBING_POSITION),
        duanZaoRow(C::ITEM_VOSKSHENJIA_POSITION),
        duanZaoRow(C::ITEM_VOSKFABAO_POSITION),
        duanZaoRow(C::ITEM_VOSKKUANGBAO_POSITION),
    }};
    // The 24 named rows above fill indices 0 to 23. The added slots follow without a gap: n = 1
    // lands on index 24 and n = 23 on index 46, the last of the 47. Adding a named row means
    // moving this offset and the array size together.
    for (std::size_t n = 1; n <= 23; ++n)
        rows[23 + n] = duanZaoRow(C::newPosition(static_cast<int>(n)));
    return rows;
}();

} // namespace

WornSlotTable PanelDuanZao::roleEquipPos() {
    return kDuanZaoRoleEquipPos;
}

ForgeScreen::Config PanelDuanZao::config() {
    Config c;
    c.channel = {kModule, kPath, {}, "actionid"};
    c.roleEquipPos = roleEquipPos();
    c.pages = {[](ForgeScreen& s) { return QiangHuaPage::make(s); },
               [](ForgeScreen& s) { return JiChengPage::make(s); }};
    c.columnEffect = Effect{80060, {-95, 566}};
    c.listEffect = Effect{300031, {-299, -35}};
    // The pairing decides what a label shows, not its name: lblVcoin takes GameMoney here and
    // lblBVcoin takes VCoin.
    c.moneyLabels = {{"lblVcoin", MoneyField::GameMoney},
                     {"lblBVcoin", MoneyField::VCoin},
                     {"lblBMoney", MoneyField::GameMoneyBind}};
    c.shop = true;
    return c;
}

PanelDuanZao::PanelDuanZao() : ForgeScreen(config()) {
    for (const char* cmd : {"updateQiangHua", "qiangHuaSucceed", "qiangHuaFailed", "updateTransfer", "updateNewValue"})
        routeToPage(cmd);
    // The quick inheritance offer of the item slots asks for this push too: the open page clears
    // itself, and the effect plays whichever page is shown.
    on("successTransfer", [this](const nlohmann::json& body) {
        // There may be no page, since a page whose layout fails to load is null; the effect below
        // does not depend on it.
        if (page())
            page()->onPush("successTransfer", body);
        playOnFrame(kTransferEffect, kTransferEffectAt);
    });
}

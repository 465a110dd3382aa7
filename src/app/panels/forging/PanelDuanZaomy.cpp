/*
 * Configures the forging frame for refining and for moving refinement between pieces, and keeps
 * the row locks that outlive a single page. One lock object is shared by pointer between the
 * screen and the maker of the refining page, so clearing it in place is seen by both. The locks
 * must exist before the frame is constructed, which is why a private constructor receives them
 * ready made.
 */
#include "app/panels/forging/PanelDuanZaomy.h"

#include "app/Const.h"
#include "app/panels/forging/RefinePage.h"
#include "app/panels/forging/RefineTransferPage.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"

#include <array>
#include <utility>

namespace {

constexpr WornSlotRow duanZaomyRow(int32_t pos, int etype = Const::EQUIP_TAG::ALL) {
    return WornSlotRow{pos, {}, etype, false, {}};
}

// Neither the necklace nor the 22nd added slot is offered.
constexpr std::array<WornSlotRow, 34> kDuanZaomyRoleEquipPos = [] {
    namespace C = Const;
    std::array<WornSlotRow, 34> rows{{
        duanZaomyRow(C::ITEM_WEAPON_POSITION, C::EQUIP_TAG::WEAPON),
        duanZaomyRow(C::ITEM_CLOTH_POSITION, C::EQUIP_TAG::CLOTH),
        duanZaomyRow(C::ITEM_GLOVE1_POSITION, C::EQUIP_TAG::GLOVE),
        duanZaomyRow(C::ITEM_RING1_POSITION, C::EQUIP_TAG::RING),
        duanZaomyRow(C::ITEM_BOOT_POSITION, C::EQUIP_TAG::BOOT),
        duanZaomyRow(C::ITEM_HAT_POSITION, C::EQUIP_TAG::HAT),
        duanZaomyRow(C::ITEM_GLOVE2_POSITION, C::EQUIP_TAG::GLOVE),
        duanZaomyRow(C::ITEM_RING2_POSITION, C::EQUIP_TAG::RING),
        duanZaomyRow(C::ITEM_BELT_POSITION, C::EQUIP_TAG::BELT),
        duanZaomyRow(C::ITEM_VOSKTEJIE1_POSITION),
        duanZaomyRow(C::ITEM_VOSKTEJIE2_POSITION),
        duanZaomyRow(C::ITEM_VOSKKUANGBAO_POSITION),
    }};
    // The 12 named rows take indices 0 to 11, so n = 1 lands on index 12 and n = 21 on index 32.
    // Index 33 is left for the 23rd added slot, set separately because the 22nd is skipped.
    for (std::size_t n = 1; n <= 21; ++n)
        rows[11 + n] = duanZaomyRow(C::newPosition(static_cast<int>(n)));
    rows[33] = duanZaomyRow(C::ITEM_NEW23_POSITION);
    return rows;
}();

} // namespace

WornSlotTable PanelDuanZaomy::roleEquipPos() {
    return kDuanZaomyRoleEquipPos;
}

bool PanelDuanZaomy::bagLists(const ForgeScreen& screen, const NetItem& item) {
    // Tested first, so that once a transfer source is placed no definition is looked up for the
    // bag pieces.
    if (screen.data().oldPos != kEmptyPos)
        return false;
    // Asks the server for a definition not held yet; the piece is offered once it has come.
    const ItemDesp* def = NetClient.getItemDefByID(item.mTypeID);
    return def && def->mEquipGroup >= kFirstGroup && def->mEquipGroup <= kLastGroup;
}

ForgeScreen::Config PanelDuanZaomy::config(const std::shared_ptr<RefineLocks>& locks) {
    Config c;
    c.channel = {kModule, kPath, {}, "actionid"};
    c.roleEquipPos = roleEquipPos();
    // The pointer is captured by value, so the page maker keeps the locks alive itself and does
    // not depend on m_locks, which is not yet set when this runs.
    c.pages = {[locks](ForgeScreen& s) { return RefinePage::make(s, locks); },
               [](ForgeScreen& s) { return RefineTransferPage::make(s); }};
    c.columnEffect = Effect{80060, {-95, 566}};
    c.listEffect = Effect{300031, {-299, -50}};
    c.moneyLabels = {
        {"lblVcoin", MoneyField::VCoin}, {"lblMoney", MoneyField::GameMoney}, {"lblBMoney", MoneyField::GameMoneyBind}};
    c.shop = true;
    // The server's item definition decides: a piece the local configuration lacks is listed too.
    c.bagNeedsEquipConfig = false;
    return c;
}

PanelDuanZaomy::PanelDuanZaomy() : PanelDuanZaomy(std::make_shared<RefineLocks>()) {}

// The base is initialised before the members, so config copies the pointer into the page maker
// before the move empties the parameter. Reading m_locks in the base's argument instead would use
// a member not yet constructed.
PanelDuanZaomy::PanelDuanZaomy(std::shared_ptr<RefineLocks> locks)
    : ForgeScreen(config(locks)), m_locks(std::move(locks)) {
    for (const char* cmd : {"updateQiangHua", "qiangHuaSucceed", "qiangHuaFailed", "updateTransfer"})
        routeToPage(cmd);
    on("successTransfer", [this](const nlohmann::json& body) {
        if (page())
            page()->onPush("successTransfer", body);
        playOnFrame(kTransferEffect, kTransferEffectAt);
    });
}

host::WidgetPtr PanelDuanZaomy::initView(const NotifyEvent& record) {
    // Cleared before the frame builds its view, so a page made there starts with no row locked.
    // The object is emptied, not replaced, because the page maker holds the same one.
    m_locks->clear();
    auto root = ForgeScreen::initView(record);
    if (root)
        util::asyncload(root, "page_bg", kBackground);
    return root;
}

void PanelDuanZaomy::onPanelClose() {
    m_locks->clear();
}

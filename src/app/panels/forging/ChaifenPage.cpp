/*
 * Choosing a piece in the picker leads to setYuanEquip(), which draws three slots and records the
 * piece in the screen's Data; the split button later reads only that record. Sending the request
 * changes nothing here: slots and record stay until the success push, a take-out or the removal of
 * the page clears them.
 */
#include "app/panels/forging/ChaifenPage.h"

#include "app/Const.h"
#include "app/GameEvent.h"
#include "app/config/ItemConfig.h"
#include "app/panels/base/HoldHelp.h"
#include "app/panels/forging/CreationGodSource.h"
#include "app/panels/forging/PanelDaZao.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"

std::unique_ptr<ForgeScreen::Page> ChaifenPage::make(PanelDaZao& screen) {
    auto root = UILayoutLoader::load(kLayout);
    if (!root)
        return nullptr;
    return std::make_unique<ChaifenPage>(screen, std::move(root));
}

std::vector<std::string> ChaifenPage::helpLines() {
    return {
        "<font color='#ffd700' size='18'>拆分说明：</font>",
        "<font color='#f1e8d0'>1、目标装备必须是打造过的创世装备</font>",
        "<font color='#f1e8d0'>2、拆分后返还对应的创世材料</font>",
    };
}

int32_t ChaifenPage::materialOf(int64_t shengshiId) {
    const auto record = CreationGod::getSSEquipAttr(shengshiId);
    const ItemCfg* cfg = record ? ItemConfig.GetConfig(record->mNeedItemId) : nullptr;
    // A missing record, a missing item configuration and an IconId of 0 or less all end in the
    // default part.
    return cfg && cfg->IconId > 0 ? cfg->IconId : kDefaultMaterial;
}

ChaifenPage::ChaifenPage(PanelDaZao& screen, host::WidgetPtr root) : Page(screen, std::move(root)) {}

void ChaifenPage::init() {
    // With the click sound, unlike the shared button handler.
    if (auto button = find("btnCF"))
        GameEvent::addClickEventListener(button, [run = guard([this] { startChaifen(); })](host::Widget&) { run(); });
    loadPicture("img_bg", kPicture);
    bindHoldTips(find("btn_chaifenhelp"), helpLines());
}

bool ChaifenPage::lists(const NetItem& item) const {
    return PanelDaZao::eligible(item);
}

void ChaifenPage::onPush(const std::string& cmd, const nlohmann::json& body) {
    (void)body;
    if (cmd == "chaifenSucess")
        clearSlots();
}

void ChaifenPage::setYuanEquip(int32_t pos) {
    // The take-out callback comes in here with kEmptyPos. No rebuild is needed on this path,
    // because showTakeOut() lists the picker again once the callback returns.
    if (pos == ForgeScreen::kEmptyPos) {
        clearSlots();
        return;
    }
    const NetItem* item = NetClient.getNetItem(pos);
    if (!item)
        return;
    const int64_t id = CreationGod::shengshiId(*item);
    const int32_t typeId = item->mTypeID;
    if (id > 0) {
        // Taken out, the slots empty and the picker lists again.
        showTakeOut("targetEquip", pos, [this] { setYuanEquip(ForgeScreen::kEmptyPos); });
        showPiece("iconEquip", pos);
        // This slot is described by type and a count of 1 instead of a position, unlike the two
        // slots above.
        if (auto slot = find("iconEquip2")) {
            ItemSlotParam p;
            p.parent = slot;
            p.typeId = materialOf(id);
            p.num = ItemCount(1.0);
            p.iconType = Const::ICONTYPE::BAG;
            p.tipsType = Const::TIPS_TYPE::BAG;
            UIItem::getItem(p);
        }
        // Recorded only for a combined piece, so after a refused choice the button still acts on
        // the piece placed before it, which is also the one still drawn.
        ForgeScreen::Data& d = screen().data();
        d.oldPos = pos;
        d.oldTypeid = typeId;
    } else {
        NetClient.alertLocalMsg(kNotCombined, "alert");
    }
    screen().rebuildPicker();
}

void ChaifenPage::startChaifen() {
    const ForgeScreen::Data& d = screen().data();
    if (d.oldPos != ForgeScreen::kEmptyPos)
        screen().sendAction("startChaifenEquip", {{"pos", d.oldPos}});
}

void ChaifenPage::clearSlots() {
    emptySlot(find("targetEquip"));
    emptySlot(find("iconEquip"));
    emptySlot(find("iconEquip2"));
    clearData();
}

// Kept apart from clearSlots() because removed() needs only this half: the slots are destroyed
// with the page, while Data belongs to the screen and would carry the old piece over.
void ChaifenPage::clearData() {
    ForgeScreen::Data& d = screen().data();
    d.oldPos = ForgeScreen::kEmptyPos;
    d.oldTypeid = 0;
}

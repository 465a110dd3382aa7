/*
 * Offers a transfer from a worn piece to a new one before the two change places. useCheckJiCheng
 * decides whether the offer applies, records both pieces and shows the dialog. Confirming checks
 * the price and sends the request, and the server's successTransfer push then swaps the pieces
 * through equipAndClose. Cancelling swaps them without a transfer. Worn pieces have negative
 * positions: subtype t sits at -2t, and rings and gloves also use -2t - 1.
 */
#include "app/ui/UIQuickSuccession.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/game.h"
#include "host/Clock.h"
#include "host/Text.h"

namespace UIQuickSuccession {

namespace {

// oldPos and newPos are the swap still to be made and are emptied once it is done. pending holds
// what the request to the server needs and outlives the swap.
struct State {
    std::weak_ptr<host::Widget> root;
    std::optional<int32_t> oldPos, newPos;
    Pending pending;
    // The host clock when an inheritance was asked for and its answer has not come.
    std::optional<int64_t> confirmedAt;
};
State state;

template <class T> std::shared_ptr<T> widget(const std::string& name) {
    return HudPart::find<T>(view(), name);
}

const NetItem* ownItem(int32_t pos) {
    auto it = NetClient.mItems.find(pos);
    return it == NetClient.mItems.end() ? nullptr : &it->second;
}

void setVisible(bool visible) {
    if (auto r = view())
        r->setVisible(visible);
}

void fillSlot(const char* holder, int32_t pos) {
    auto w = widget<host::Widget>(holder);
    if (!w)
        return;
    ItemSlotParam p;
    p.parent = w;
    p.pos = pos;
    p.iconType = Const::ICONTYPE::BAG;
    UIItem::getItem(p);
}

// Puts the new piece on in the old piece's place and closes the dialog.
void equipAndClose() {
    if (state.oldPos && state.newPos) {
        NetClient.ItemPositionExchange(*state.newPos, *state.oldPos);
        setVisible(false);
    }
    // Emptied so that a second push or tap finds nothing left to swap.
    state.oldPos.reset();
    state.newPos.reset();
    state.confirmedAt.reset();
}

void onConfirm() {
    const Pending p = state.pending;
    auto cost = shiftTable(p.mLevel);
    // Level 0 means that no offer stands, and a level without a price cannot be confirmed either.
    if (p.mLevel <= 0 || !cost)
        return;
    const NetCharacter& me = NetClient.mCharacter;
    // Both kinds of game money count together, so 300 and 800 cover a price of 1000. An absent
    // amount counts as 0, and a price of 0 skips the check.
    if (cost->needMoney > 0 && cost->needMoney > me.mGameMoney.value_or(0) + me.mGameMoneyBind.value_or(0)) {
        NetClient.alertLocalMsg("快速继承所需金币不足！", "alert");
        return;
    }
    if (cost->needVcion > 0 && cost->needVcion > me.mVCoin.value_or(0)) {
        NetClient.alertLocalMsg("快速继承所需元宝不足！", "alert");
        return;
    }
    // ordered_json keeps the fields in the order written here; plain json would sort them by key.
    nlohmann::ordered_json params;
    params["oldPos"] = p.oldPos;
    params["oldTypeid"] = p.oldTypeid;
    params["newPos"] = p.newPos;
    params["newTypeid"] = p.newTypeid;
    nlohmann::ordered_json body;
    body["actionid"] = "startJiCheng";
    body["params"] = params;
    HudPart::sendScript("gui.PanelDuanZao.handlePanelData", body);
    // From here until the answer comes or kDeclineHoldMs has passed, onCancel does nothing.
    state.confirmedAt = host::Clock::millis();
}

void onCancel() {
    // A running inheritance must not have its pieces swapped under it: decline waits for the
    // server's answer, or for a while when none comes.
    if (state.confirmedAt && host::Clock::millis() - *state.confirmedAt < kDeclineHoldMs)
        return;
    // Declining still puts the new piece on, only without the transfer.
    equipAndClose();
}

void onPush(const NotifyEvent& e) {
    auto body = HudPart::pushOfType(e, "PanelDuanZao");
    if (!body || !body->is_object())
        return;
    auto cmd = body->find("cmd");
    // The type is checked before get, which throws when the value is not a string. Other commands
    // for this panel are ignored.
    if (cmd == body->end() || !cmd->is_string() || cmd->get<std::string>() != "successTransfer")
        return;
    equipAndClose();
}

} // namespace

// Levels 1 to 20 share one price; outside that range there is none.
std::optional<Cost> shiftTable(int32_t level) {
    if (level < 1 || level > 20)
        return std::nullopt;
    return Cost{0, 1000};
}

host::WidgetPtr view() {
    auto r = state.root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}
const Pending& pending() {
    return state.pending;
}
std::optional<int32_t> oldPos() {
    return state.oldPos;
}
std::optional<int32_t> newPos() {
    return state.newPos;
}

void init(const host::NodePtr& scene) {
    state = State{};
    if (host::Node::isNull(scene))
        return;
    host::WidgetPtr root = UILayoutLoader::load("uilayout/UIQuickSuccession.uif");
    if (!root)
        return;
    // Stored before the lookups below, because widget searches under view(), which reads this
    // reference.
    state.root = root;
    util::asyncload(root, "tipsbg", "needload/img_kuan_bg.png");
    NetClient.proxy(root).addEventListener(std::string(Notify::EVENT_PUSH_PANEL_DATA), onPush);
    root->setAnchorPoint({0, 0});
    root->setPosition(0, 0);
    scene->addChild(root, 51);
    root->setVisible(false);
    UIRedPoint::addUIPoint(widget<host::Widget>("btnConfirm"),
                           [](host::Widget&, host::TouchEventType) { onConfirm(); });
    UIRedPoint::addUIPoint(widget<host::Widget>("btnCancel"), [](host::Widget&, host::TouchEventType) { onCancel(); });
}

// Picks which of two worn pieces gives way; subtype 3 compares positions -6 and -7. With different
// Need values the larger one goes, otherwise the lower NeedLevel. A missing piece or config gives
// the first position, and a full tie gives the second.
int32_t getNeedPos(int32_t subType) {
    const int32_t a = -2 * subType, b = -2 * subType - 1;
    const NetItem* ia = ownItem(a);
    const NetItem* ib = ownItem(b);
    const ItemCfg* ca = ia ? ItemConfig.GetConfig(ia->mTypeID) : nullptr;
    const ItemCfg* cb = ib ? ItemConfig.GetConfig(ib->mTypeID) : nullptr;
    if (!ca || !cb)
        return a;
    if (ca->Need != cb->Need)
        return ca->Need > cb->Need ? a : b;
    return ca->NeedLevel < cb->NeedLevel ? a : b;
}

// True means that the dialog is open and the swap now waits for the player's answer; false means
// that no offer was made. An offer needs a new piece without levels and a worn piece whose level
// is not 0.
bool useCheckJiCheng(int32_t newPos) {
    const NetItem* n = ownItem(newPos);
    if (n && n->mLevel > 0)
        return false;
    if (!n)
        return false;
    const ItemCfg* cfg = ItemConfig.GetConfig(n->mTypeID);
    if ((game::IsRing(n->mTypeID) || game::IsGlove(n->mTypeID)) && cfg) {
        // With a free place in the pair no worn piece has to give way, so there is nothing to
        // transfer from.
        const int32_t t = cfg->SubType;
        if (!ownItem(-2 * t) || !ownItem(-2 * t - 1))
            return false;
    }
    // Voids an earlier offer, so that onConfirm ignores it if a check below fails.
    state.pending.mLevel = 0;
    if (!game::IsEquipment(n->mTypeID) || !cfg)
        return false;
    const int32_t t = cfg->SubType;
    const int32_t old = (t == Const::EQUIP_TYPE_GLOVE || t == Const::EQUIP_TYPE_RING) ? getNeedPos(t) : -2 * t;
    const NetItem* o = ownItem(old);
    if (!o || o->mLevel == 0)
        return false;
    // Level and type ids are copied now, so the request names the pieces as they were when
    // offered.
    state.pending = {o->mLevel, old, o->mTypeID, newPos, n->mTypeID};
    state.oldPos = old;
    state.newPos = newPos;
    // The wait of an earlier request must not block cancelling this new offer.
    state.confirmedAt.reset();
    fillSlot("iconOld", old);
    fillSlot("iconNew", newPos);
    setVisible(true);
    if (auto cost = shiftTable(o->mLevel))
        if (auto label = widget<host::Text>("labNeedDesp")) {
            // Only one price is shown, and game money comes first when both are set.
            if (cost->needMoney > 0)
                label->setString("需要消耗：" + std::to_string(cost->needMoney) + "金币");
            else if (cost->needVcion > 0)
                label->setString("需要消耗：" + std::to_string(cost->needVcion) + "元宝");
        }
    return true;
}

} // namespace UIQuickSuccession

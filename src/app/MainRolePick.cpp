// The main role's pick-up: the mode, the scan near the role by item category, the pick-up under
// its feet with the bag sort, and the task continuation after a walk.
#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/GameItemRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"

#include <algorithm>
#include <limits>
#include <variant>

namespace {

// May be null: IsDrug and IsStuff test the pointer before they read Type, and isCoin uses it only
// as a test that the id is known.
const ItemCfg* configOf(int64_t typeId) {
    return ItemConfig.GetConfig(typeId);
}

// The scan's owner rule: a number that is 0 or less, or the role's own id; anything else (false,
// a text, no attribute) is someone else's.
bool scanMayTake(const core::Value& owner, int64_t ownId) {
    // Works on the raw attribute value, so the type decides first and the number second. With
    // ownId 7, the owners 0, -1, 7 and 7.0 pass, while 8 and the text "7" do not.
    int64_t n = 0;
    if (auto i = std::get_if<int64_t>(&owner))
        n = *i;
    else if (auto d = std::get_if<double>(&owner))
        n = static_cast<int64_t>(std::clamp(*d, -9e18, 9e18));
    else
        return false;
    return n <= 0 || n == ownId;
}

// Tells listeners that the state under the key "pick" has changed. The event does not carry the
// new value, so both callers set _autoPick before they call this.
void notifyPick() {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_QUICKBUTTON_STATE, {{"key", "pick"}}));
}

} // namespace

// Switches from fighting to picking. The flag has to be set before doAutoPick, which returns at
// once when neither the flag nor its argument is true; the first scan therefore runs here and does
// not wait for a later step.
void MainRoleObject::startAutoPick() {
    stopAutoFight(false);
    state._autoPick = true;
    doAutoPick();
    notifyPick();
}

// Clears only the mode flag. A walk or a pick-up request already under way is left alone, and
// doAutoPick can still scan when its caller passes autoFight as true.
void MainRoleObject::stopAutoPick() {
    state._autoPick = false;
    notifyPick();
}

// An id without a config entry is not a drug, so getPickState goes on to its later tests with it.
bool MainRoleObject::IsDrug(int64_t typeId) {
    const ItemCfg* c = configOf(typeId);
    return c && game::isDrug(c->Type);
}

bool MainRoleObject::IsStuff(int64_t typeId) {
    const ItemCfg* c = configOf(typeId);
    return c && game::isMaterial(c->Type);
}

// Both conditions are needed: an id from 101 to 104 counts as a coin only while the item config
// has an entry for it.
bool MainRoleObject::isCoin(int64_t typeId) {
    return configOf(typeId) && typeId >= 101 && typeId <= 104;
}

// Compares ids alone, without the config, so these three ids keep their category even when the
// config has no entry for them.
bool MainRoleObject::IsGaoji_Stuff(int64_t typeId) {
    return typeId == 28040001 || typeId == 28040002 || typeId == 28040003;
}

// Maps an item type to the one switch that governs it; the first matching category wins. An id
// that is in no category, including one without a config entry, ends at G_AutoPickOther. For
// example, id 102 with a config entry that is neither drug nor material is decided by
// G_AutoPickCoin.
bool MainRoleObject::getPickState(int64_t typeId) const {
    if (IsDrug(typeId))
        return G_AutoPickDrug > 0;
    // High-grade materials have no switch of their own: the material switch decides.
    if (IsGaoji_Stuff(typeId))
        return G_AutoPickStaff > 0;
    if (IsStuff(typeId))
        return G_AutoPickStaff > 0;
    if (isCoin(typeId))
        return G_AutoPickCoin > 0;
    return G_AutoPickOther > 0;
}

// Looks for the first nearby item the role may take and wants, then acts once and returns. One hit
// is enough because the request is PickUpAll, not a request for that item. The argument lets a
// fight use the scan while the pick mode is off.
void MainRoleObject::doAutoPick(bool autoFight) {
    if (!state._autoPick && !autoFight)
        return;
    auto avatar = updateAttr();
    auto& native = core::NativeNetClient::getInstance();
    for (int64_t id : native.getNearGhost(Const::GHOST_ITEM)) {
        auto item = native.getGhostByID(id);
        // An item can leave between the id list and this lookup, so null is skipped. A true
        // net_state also rules an item out; pickUpItemUnderFoot sets that mark itself on the
        // role's own items during a fight, which keeps the scan from choosing them again.
        if (!item || core::toBool(item->NetAttr(Const::net_state)))
            continue;
        if (!scanMayTake(item->NetAttr(Const::net_item_owner), state.mID))
            continue;
        if (!getPickState(item->attrInt(Const::net_item_type)))
            continue;
        // Deaths close together share one request; a standing fighting step asks again at most
        // twice a second for an item the server will not give.
        const int64_t now = game::getTime();
        // An empty m_lastPickAll means no request has been sent yet, so the first one goes out
        // without a wait. The limit covers only the request: the walk is still stopped and the
        // task continued when the gap has not passed.
        if (!m_lastPickAll || now - *m_lastPickAll >= kPickAllGapMs) {
            m_lastPickAll = now;
            NetClient.PickUpAll();
        }
        if (avatar)
            avatar->clearAutoMove();
        MoveToContinueTask();
        return;
    }
}

// Tells whether the first item listed on the role's tile can be picked up; further items on the
// same tile are not examined. In an auto fight another role's item does not count, while outside a
// fight the owner is ignored.
bool MainRoleObject::checkStandOnItem() {
    auto avatar = updateAttr();
    if (!avatar)
        return false;
    // The tile comes from the avatar itself, so without an avatar there is no position to test and
    // the answer is false.
    const core::Tile at = avatar->getTile();
    auto& native = core::NativeNetClient::getInstance();
    const auto items = native.getGhostsAtPos(Const::GHOST_ITEM, at.x, at.y);
    if (items.empty())
        return false;
    auto item = native.getGhostByID(items.front());
    if (!item)
        return false;
    const int64_t owner = item->attrInt(Const::net_item_owner);
    if (state._autoFight && owner > 0 && owner != state.mID)
        return false;
    return !core::toBool(item->NetAttr(Const::net_state));
}

// Requests the first item on the role's tile, then sorts the bag if its waiting time is over. A
// full bag stops both steps. The item tests match those of checkStandOnItem, so a change to one
// rule belongs in the other as well.
void MainRoleObject::pickUpItemUnderFoot() {
    if (game::bagFullFlag)
        return;
    auto avatar = updateAttr();
    const int64_t now = game::getTime();
    if (avatar) {
        const core::Tile at = avatar->getTile();
        auto& native = core::NativeNetClient::getInstance();
        const auto items = native.getGhostsAtPos(Const::GHOST_ITEM, at.x, at.y);
        auto item = items.empty() ? nullptr : native.getGhostByID(items.front());
        if (item) {
            const int64_t owner = item->attrInt(Const::net_item_owner);
            // Only a positive owner id other than the role's own blocks the pick-up, and only
            // during an auto fight. With own id 7, owner 9 is passed over in a fight but requested
            // outside one; owner 0 is requested in both cases.
            const bool othersInFight = state._autoFight && owner > 0 && owner != state.mID;
            if (!othersInFight && !core::toBool(item->NetAttr(Const::net_state))) {
                // Marks the item locally before the request goes out. Later scans and checks then
                // skip it, so a fight does not stop again for an item that has already been asked
                // for.
                if (state._autoFight && owner > 0 && owner == state.mID)
                    item->setNetValue(Const::net_state, true);
                // The delay is set only while it is zero, so several pick-ups in a row keep the
                // first deadline and do not push it further away.
                if (NetClient.mNetMap.mMapID == "tianjiangbaowu" && !state._pickItemDelay)
                    state._pickItemDelay = now + 50;
                NetClient.PickUp(mainrole::toInt32(item->getID()), mainrole::toInt32(item->attrInt(Const::net_x)),
                                 mainrole::toInt32(item->attrInt(Const::net_y)));
            }
        }
    }
    // Stands outside the item branch on purpose: the sort also runs when the tile is empty or
    // there is no avatar. The comparison is strict, so a call exactly ZLtimeCD after the last sort
    // still waits.
    if (now > m_ZLtimeok + ZLtimeCD) {
        NetClient.SortItem(0);
        m_ZLtimeok = now;
    }
}

// Resumes what the role was walking for, as stored in _targetNPCName: a fight, a talk with an NPC,
// or a fight at a named monster. The name is cleared once it has been acted on, so each target is
// used once; when nothing could be done yet it stays for a later call.
void MainRoleObject::MoveToContinueTask() {
    state._readyKeepAttack = false;
    auto avatar = updateAttr();
    if (avatar)
        avatar->clearAutoMove();
    // A reference, not a copy: clearing it below clears the stored target in state.
    std::string& name = state._targetNPCName;
    if (name.empty())
        return;
    // This value is a command, not the name of a ghost, so it must be tested before the lookup by
    // name. It is cleared before the fight starts, so code run by startAutoFight does not find it
    // still pending.
    if (name == "autofightstart") {
        name.clear();
        startAutoFight(1);
        return;
    }
    // When no ghost of that name is found, the function returns with the name kept, and a later
    // call can try again.
    auto ghost = core::NativeNetClient::getInstance().findGhostByName(name);
    if (!ghost)
        return;
    if (ghost->getType() == Const::GHOST_NPC) {
        // The limit is a squared distance: two tiles off on both axes gives 4 + 4 = 8 and still
        // talks, three tiles straight gives 9 and does not. Out of reach, the name is kept.
        if (getDistanceSQ(ghost.get()) <= 8) {
            NetClient.NpcTalk(ghost->getID(), "100");
            name.clear();
        }
    } else if (ghost->getType() == Const::GHOST_MONSTER) {
        name.clear();
        startAutoFight(2);
    }
}

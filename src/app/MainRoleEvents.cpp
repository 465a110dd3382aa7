// The main role's reactions to the engine's callbacks (action end, walk start and end, the death of
// a ghost), the enhancement halo, the disguise check, the body effect, and the monster search that
// the action start drives.
#include "app/Const.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/init.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "core/ScriptEvents.h"
#include "host/Director.h"
#include "host/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kWalkAnima = 1140001;
// Added to game::getTime() to form the moment stored in _pickItemDelay. At time 1000 the stored
// moment is 1050, and the first update() at or after it does the pickup.
constexpr int64_t kPickDelayMs = 50;

} // namespace

// ---------------------------------------------------------------- action end and ghost death

void MainRoleObject::actionEnd() {
    // Sets the pickup moment only when none is pending, so repeated action ends cannot push it
    // back. While automatic fighting runs this step is skipped, and a role that is still moving or
    // acting is not idle and does not qualify.
    auto avatar = updateAttr();
    if (!state._pickItemDelay && !state._autoFight && checkStandOnItem() && avatar &&
        avatar->getState() == core::STATE_IDLE)
        state._pickItemDelay = game::getTime() + kPickDelayMs;
    // Cleared after the attempt, so one request leads to one attempt, whether or not anything was
    // picked up.
    if (state.needCheckPickItem) {
        pickUpItemUnderFoot();
        state.needCheckPickItem = false;
    }
}

// The avatar may be null. Everything that depends on the id alone is done before the null check,
// so the target is released even when there is nothing drawn for the ghost.
void MainRoleObject::ghostDie(int64_t srcid, const core::PixesGhostPtr& avatar) {
    if (avatar && avatar->getType() != Const::GHOST_PLAYER)
        avatar->removeEffect("selected");
    // Zero means no target: doAutoFight() looks up a target for its monster checks only for ids
    // above zero.
    if (srcid == m_aimGhostID) {
        state.lockAttackPlayer = 0;
        m_aimGhostID = 0;
    }
    auto& se = core::ScriptEvents::getInstance();
    // The role's own death closes the player panel and drops the selection. Any other ghost is
    // reported to the scripts instead.
    if (srcid == state.mID) {
        if (scene.hideUIPlayer)
            scene.hideUIPlayer();
        state.lockAttackPlayer = 0;
        core::GhostManager::getInstance().selectGhost(0);
    } else {
        se.call("ghost_map_bye", {srcid});
    }
    if (!avatar)
        return;
    if (avatar->getType() == Const::GHOST_MONSTER)
        se.call(core::fn::show_monster_title, {srcid, avatar->getNameSprite()});
    else if (avatar->getType() == Const::GHOST_PLAYER)
        se.call(core::fn::show_player_title, {srcid, avatar->getNameSprite()});
}

// ---------------------------------------------------------------- walks

void MainRoleObject::autoMoveEnd(int64_t targetX, int64_t targetY) {
    auto& s = state;
    s._autoMoving = false;
    // A pending pickup takes over the end of the walk: no NPC talk, no task step and no events
    // follow. update() restarts the fight after the pickup if _autoFight is still set.
    if (s._pickItemDelay)
        return;
    auto avatar = updateAttr();
    if (avatar)
        avatar->clearAutoMove();
    auto& native = core::NativeNetClient::getInstance();
    const auto npcs = native.getGhostsAtPos(Const::GHOST_NPC, mainrole::toInt32(targetX), mainrole::toInt32(targetY));
    if (!npcs.empty()) {
        // The network list alone is not enough. The first NPC found at the target tile is spoken
        // to only if it is also drawn, and drawn as an NPC.
        auto drawn = core::GhostManager::getInstance().getPixesAvatarByID(npcs.front());
        if (drawn && drawn->getType() == Const::GHOST_NPC)
            NetClient.NpcTalk(npcs.front(), "100");
    }
    MoveToContinueTask();
    if (s._moveEndAutoPick && !s._pickItemDelay && checkStandOnItem())
        s._pickItemDelay = game::getTime() + kPickDelayMs;
    // A pickup moment set just above holds back fighting and picking here, so the role stays on
    // the item until update() has handled it.
    if (!s._pickItemDelay) {
        if (s._autoFight)
            doAutoFight();
        if (s._autoPick)
            doAutoPick();
    }
    if (scene.hideAutoActionAnima)
        scene.hideAutoActionAnima(kWalkAnima);
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MOVE_END));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SHOW_FLY));
}

// Either half of the pair may be null, and both are for a null avatar. Only the nearest item and
// the nearest monster are tested; if one fails its test, the next nearest is not tried.
std::pair<core::NetGhostPtr, core::NetGhostPtr>
MainRoleObject::findNearestItemMonster(const std::shared_ptr<core::MainAvatar>& avatar) {
    if (!avatar)
        return {};
    updateAttr();
    auto& native = core::NativeNetClient::getInstance();
    core::NetGhostPtr item = native.getNearestItem(0);
    if (item) {
        const core::Tile at = avatar->getTile();
        // An item with owner 0 or with the role's own id passes. For a role with id 77, owners 0
        // and 77 pass and 78 does not.
        const int64_t owner = item->attrInt(Const::net_item_owner);
        // The scan's rule of what is worth picking up, so that a find is one the scan takes.
        const bool counts = !core::toBool(item->NetAttr(Const::net_state)) &&
                            !(item->getX() == at.x && item->getY() == at.y) && (owner == 0 || owner == state.mID) &&
                            getPickState(item->attrInt(Const::net_item_type)) && !NetClient.isBagFull();
        if (!counts)
            item = nullptr;
    }
    core::NetGhostPtr monster = native.getNearestGhost(Const::GHOST_MONSTER);
    if (monster) {
        auto snapshot = getAimGhost(monster->getID());
        if (!snapshot || !isTaskTargetMon(*snapshot))
            monster = nullptr;
    }
    return {item, monster};
}

// Returns 1 only when it has just sent the avatar walking to a new spot, and nothing in every
// other case. The avatar must not be null, since its tile is read and it is told to walk.
std::optional<int> MainRoleObject::searchStep(const std::shared_ptr<core::MainAvatar>& avatar) {
    auto& s = state;
    // First phase: a spot was chosen by an earlier call and is still listed. Anything worth
    // fighting or picking up on the way ends the search before the spot is reached.
    if (s._findToGhostId && s._mapGhostList.count(static_cast<int32_t>(*s._findToGhostId))) {
        auto [item, monster] = findNearestItemMonster(avatar);
        if (item || monster) {
            s._moveAndFinding = false;
            s._findToGhostId.reset();
            startAutoFight(4);
            return std::nullopt;
        }
        const NetMapGhost& spot = s._mapGhostList.at(static_cast<int32_t>(*s._findToGhostId));
        const core::Tile at = avatar->getTile();
        // Closer than five tiles counts as arrived: a squared distance of 18 does, 25 does not.
        if (mainrole::squaredTileDistance(at.x, at.y, spot.x, spot.y) < 25) {
            // Erasing the spot makes the next RunToFindMonster() choose another one. It also ends
            // the life of the reference taken above, so read nothing from it after this.
            s._mapGhostList.erase(static_cast<int32_t>(*s._findToGhostId));
            s._findToGhostId.reset();
        }
        return std::nullopt;
    }
    if (!s._moveAndFinding)
        return std::nullopt;
    auto [item, monster] = findNearestItemMonster(avatar);
    if (item || monster) {
        s._moveAndFinding = false;
        s._findToGhostId.reset();
        startAutoFight();
        return std::nullopt;
    }
    // RunToFindMonster() also stores its choice in _findToGhostId, which puts the next call into
    // the first phase. The id comes from the list itself, so the lookup finds it.
    if (auto id = RunToFindMonster()) {
        const NetMapGhost& spot = s._mapGhostList.at(static_cast<int32_t>(*id));
        avatar->autoMoveTo(spot.x, spot.y);
        return 1;
    }
    // No spot is left to walk to. The list is requested if that has not been done and wandering is
    // on; otherwise the search ends once mMapGhostRes is set.
    if (!NetClient.mMapGhostReq && game::wanderFight) {
        if (NetClient.mNetMap.mMapID)
            NetClient.reqFindMapGhost(*NetClient.mNetMap.mMapID, 10);
    } else if (NetClient.mMapGhostRes) {
        s._moveAndFinding = false;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- halo, disguise, body effect

void MainRoleObject::handleQiangHuaChange(int64_t level) {
    auto avatar = updateAttr();
    if (!avatar || host::Node::isNull(avatar->getSprite()))
        return;
    // Both parts go first, so a level without a resource pair ends with no halo and a new level
    // does not stack on the old one.
    avatar->removeEffect("haloLater");
    avatar->removeEffect("haloPre");
    if (auto pair = game::getQiangHuaResid(level)) {
        avatar->addEffect("haloPre", AVATAR_RES::EFFECT, pair->first, 10, host::Vec2(0, 50), 0);
        avatar->addEffect("haloLater", AVATAR_RES::EFFECT, pair->second, -10, host::Vec2(0, 50), 0);
    }
}

void MainRoleObject::checkMonKilled(int64_t paramID) {
    if (paramID <= 0)
        return;
    auto ghost = core::NativeNetClient::getInstance().getGhostByID(paramID);
    auto task = NetClient.mTasks.find(1000);
    if (!ghost || task == NetClient.mTasks.end() || !task->second.mInfo)
        return;
    // The type is checked before the value is read as a string, because the JSON library throws on
    // a mismatch.
    const nlohmann::json& info = *task->second.mInfo;
    auto name = info.find("target_name");
    if (name == info.end() || !name->is_string() || ghost->attrText(Const::net_name) != name->get<std::string>())
        return;
    auto avatar = updateAttr();
    if (avatar && core::toInt(avatar->NetAttr(Const::net_bemonster)) == 1)
        NetClient.PushScriptTable("task.task1000.onClientData", "");
}

void MainRoleObject::bodyEff(int effid, int layer, double efftime) {
    auto avatar = updateAttr();
    if (!avatar)
        return;
    avatar->addEffect("bodyEff", AVATAR_RES::EFFECT, effid, layer, host::Vec2(TILE_WIDTH / 2.f, TILE_HEIGHT / 2.f), 4);
    // The callbacks hold the avatar weakly: they neither keep it alive nor act once it is gone.
    std::weak_ptr<core::MainAvatar> weak = avatar;
    auto removeIt = [weak] {
        if (auto a = weak.lock())
            a->removeEffect("bodyEff");
    };
    // Non-finite durations become 0 and the rest are held between 0 and 3600, so -2 gives 0 and
    // 5000 gives 3600. This also keeps the conversion to a whole number below well defined.
    const double seconds = std::isfinite(efftime) ? std::clamp(efftime, 0.0, 3600.0) : 0.0;
    if (auto widget = game::tishengdsqpanelhelp.lock()) {
        // The count-down takes whole seconds, so 2.9 runs as 2, while the timer used without the
        // widget keeps the fraction.
        util::runCountDown(widget, static_cast<int64_t>(seconds), [removeIt](host::Node&, int64_t left) {
            if (left < 1)
                removeIt();
        });
        return;
    }
    // Without the count-down widget the effect goes by a timer of its own.
    host::Director::getInstance().getScheduler().scheduleOnce(std::move(removeIt), seconds, "bodyEff");
}

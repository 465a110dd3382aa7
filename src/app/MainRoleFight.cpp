// The main role's frame tick, automatic fighting (the fighting step, wandering, the random stone,
// fighting back and the buffs it keeps up) and cruise mode.
#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/UserSettingManager.h"
#include "app/init.h"
#include "app/util/Encoding.h"
#include "app/zuvek/GameSkillRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "host/Clock.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>

namespace {

constexpr int kFightAnima = 1140002;
constexpr int32_t kRandomStone = 32010003;
// A squared limit, compared with a squared distance so that no root is needed: 150 tiles in a
// straight line is still within it, 151 is not.
constexpr int64_t kWalkBackSq = 150 * 150;
constexpr int64_t kPotionGapMs = 300;

// Exact match on the map id. On these maps doAutoFight() neither picks a random tile nor uses the
// random stone.
bool noWanderMap(std::string_view id) {
    for (std::string_view m : {"yxzelm", "kingcity", "voskxsc", "kinghome", "voskpaodian"})
        if (id == m)
            return true;
    return false;
}

// The castle-siege, event and tower maps where cruise mode neither returns nor teleports.
bool cruiseExcluded(std::string_view id) {
    for (std::string_view m : {"10089", "10090", "10091", "10092", "10093", "11041"})
        if (id == m)
            return true;
    // The range test needs the whole id to be a number: "11025" is excluded, "11025a" is not,
    // because parsing stops before the end.
    int64_t n = 0;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
    return ec == std::errc() && end == id.data() + id.size() && n >= 11022 && n <= 11031;
}

bool isDead(const core::NetGhost& g) {
    return core::toBool(g.NetAttr(Const::net_dead));
}

std::optional<int64_t> avatarMp(const core::MainAvatar& avatar) {
    return core::toInt(avatar.NetAttr(Const::net_mp));
}

bool mounted(const core::MainAvatar& avatar) {
    return core::toInt(avatar.NetAttr(Const::net_mount)) > 0;
}

// Learned, with the mana and the cool-down for it.
bool castable(int skill, const core::MainAvatar& avatar) {
    return mainrole::learned(skill) && game::checkMpEnough(NetClient.m_skillsDesp, skill, avatarMp(avatar)) &&
           mainrole::skillReady(skill);
}

void notifyFight(const char* state) {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_QUICKBUTTON_STATE, {{"state", state}, {"key", "fight"}}));
}

} // namespace

// ---------------------------------------------------------------- the frame tick

void MainRoleObject::update() {
    // One time value serves the whole tick, so the comparisons made here agree with each other.
    // Cruise mode is updated before the avatar is looked at, and therefore also while the role is
    // dead.
    const int64_t now = game::getTime();
    if (NetClient.m_bCollecting && now > NetClient.m_collectTime)
        NetClient.m_bCollecting = false;
    UpdateCruise(now);
    auto avatar = state._mainAvatar.lock();
    if (avatar && !core::toBool(avatar->NetAttr(Const::net_dead))) {
        state._isDead = false;
        // The comparison is strict: after a use at 1000, a tick at 1300 does nothing and one at
        // 1301 tries again. With no earlier time stored, 0 stands in.
        if (now - state._autoItemTime.value_or(0) > kPotionGapMs) {
            state._autoItemTime = now;
            autoUseItem();
        }
        if (avatar->getState() == core::STATE_IDLE) {
            if (state._waitSkill) {
                // Copied and cleared before the cast, so the waiting skill is sent once and the
                // reset cannot wipe one that gets stored during the call.
                const mainrole::WaitSkill wait = *state._waitSkill;
                state._waitSkill.reset();
                NetClient.UseSkill(wait.type, mainrole::toInt32(wait.px), mainrole::toInt32(wait.py), 0);
            } else {
                keepEasyAi();
            }
            // The walk towards a named NPC resumes only when no fight, walk or held attack has a
            // claim on the role.
            if (!state._autoFight && !state._autoMoving && !state._aiKeepAttack && !state._readyKeepAttack &&
                !state._targetNPCName.empty())
                MoveToContinueTask();
        }
        if (state._autoFight) {
            // Shields and summons are checked on every tick of automatic fighting; the fighting
            // step itself waits until the skill chosen for it has cooled down.
            autoSkillCheckAndCast();
            if (mainrole::skillReady(getAiSkill()))
                doAutoFight();
        }
    } else if (!state._isDead) {
        // Once per death (or until the avatar is first fetched): the reset keeps cruise mode.
        state._isDead = true;
        initVar(true);
        updateAttr();
        if (scene.hideUIPlayer)
            scene.hideUIPlayer();
    }
    auto& s = state;
    // The halo is a separate node, so its position and opacity are copied from the cart's sprites
    // each tick. Once the cart sprite is gone, the halo is removed and released.
    if (s.mDartSprite && !host::Node::isNull(s.mDartSprite)) {
        if (s.mDartHalo && !host::Node::isNull(s.mDartHalo)) {
            const host::Vec2 at = s.mDartSprite->getPosition();
            s.mDartHalo->setPosition(host::Vec2(at.x + TILE_WIDTH * 0.5f, at.y - TILE_HEIGHT * 0.5f));
            if (s.mDartClothSprite && !host::Node::isNull(s.mDartClothSprite))
                s.mDartHalo->setOpacity(s.mDartClothSprite->getOpacity());
        }
    } else if (s.mDartHalo) {
        s.mDartHalo->removeFromParent();
        s.mDartHalo.reset();
    }
    if (s._pickItemDelay && now >= *s._pickItemDelay) {
        pickUpItemUnderFoot(); // while the delay is still set
        s._moveEndAutoPick = false;
        // Cleared before the restart, so this block runs once for each moment set. The fight
        // restarts only if it was still on after the pickup.
        s._pickItemDelay.reset();
        if (s._autoFight)
            startAutoFight(6);
    }
}

// ---------------------------------------------------------------- start and stop

void MainRoleObject::startAutoFight(std::optional<int> tag) {
    // An empty tag also differs from 8, so every start but the one from doAutoFight() renews the
    // time that UpdateCruise() measures. Finding a monster alone does not renew it; casting at it
    // does.
    if (tag != 8)
        state._cruiseFindMonsterTime = game::getTime();
    stopAutoPick();
    // Must come before the flags are set, because it clears _cruiseOpen, _autoMoving and
    // _aiKeepAttack. Listeners therefore see a "stop" before each "start".
    stopAutoFight(false);
    if (auto avatar = updateAttr())
        avatar->clearAutoMove();
    state._autoFight = true;
    state._autoMoving = true;
    updateAttr();
    // Taken after the refresh above, so it is the current tile. doAutoFight() uses it as the
    // centre the role should not stray too far from.
    state._aiStartPos = mainrole::TilePos{state.mX, state.mY};
    state._cruiseOpen = true;
    // doAutoFight() returns early while this is set. That also ends the nesting when doAutoFight()
    // itself called this method with tag 8.
    state._aiKeepAttack = true;
    doAutoFight();
    if (scene.showAutoActionAnima)
        scene.showAutoActionAnima(kFightAnima);
    notifyFight("start");
}

// Safe to call when nothing is running: it sets plain flags and drops the pending pickup and the
// chosen map spot. With keepCruise true, UpdateCruise() goes on working after the fight has
// stopped.
void MainRoleObject::stopAutoFight(bool keepCruise) {
    auto& s = state;
    s._autoFight = false;
    if (!keepCruise)
        s._cruiseOpen = false;
    s._autoMoving = false;
    s._moveAndFinding = false;
    // An attack begun by a click keeps its hold on the target even though automatic fighting ends.
    if (!s._clickattack)
        s._aiKeepAttack = false;
    s._readyKeepAttack = false;
    s._findToGhostId.reset();
    s._pickItemDelay.reset();
    if (auto avatar = updateAttr())
        avatar->clearAutoMove();
    if (scene.hideAutoActionAnima)
        scene.hideAutoActionAnima(kFightAnima);
    notifyFight("stop");
}

// ---------------------------------------------------------------- the fighting step

void MainRoleObject::doAutoFight() {
    // The first case that applies ends the step. The two cases for a present target come before
    // the _autoFight check, so they also run when automatic fighting is off.
    auto target = getAimGhost(m_aimGhostID);
    auto avatar = updateAttr();
    const int64_t now = game::getTime();
    const bool idle = avatar && avatar->getState() == core::STATE_IDLE;
    if (target && avatar) {
        // Standing on the target's tile: one step off it first.
        if (getDistanceAB(target->ghost.get(), avatar->getNetGhost().get()) == 0 && idle) {
            // The step ends here even if no free position is offered; the next call tries again.
            if (auto pos = avatar->getAttackPos(target->mID, 1))
                avatar->autoMoveOneStep(pos->x, pos->y);
            return;
        }
        // Facing the target: a spell first (our choice: at the target's tile and id).
        if (mainrole::GetDir(state.mX, state.mY, target->mX, target->mY) == state.mDir && !mounted(*avatar) &&
            G_AutoShield == 1 && !mainrole::checkMoFaDun(state.mID)) {
            // The order of the list is the order of preference: the first castable spell is sent
            // and the rest are not looked at.
            for (int skill : {Const::SKILL_TYPE_HuoQiuShu, Const::SKILL_TYPE_LeiDianShu, Const::SKILL_TYPE_LingHunHuoFu,
                              Const::SKILL_TYPE_LiuXingHuoYu, Const::SKILL_TYPE_BingPaoXiao})
                if (castable(skill, *avatar)) {
                    NetClient.UseSkill(skill, mainrole::toInt32(target->mX), mainrole::toInt32(target->mY),
                                       mainrole::toGhostId(target->mID));
                    return;
                }
        }
    }
    auto& s = state;
    if (!s._autoFight || s._aiKeepAttack || s._readyKeepAttack)
        return;
    // With a target chosen, the current action is left to finish. Without one the step goes on, so
    // that a target can be found while the role is moving.
    if (!idle && m_aimGhostID != 0)
        return;
    // While walking or searching, a monster found is selected and the fight restarted; otherwise
    // the role wanders on.
    if (s._autoMoving || s._moveAndFinding) {
        auto best = getAutoFightMonster();
        if (!best) {
            getAutoToPos();
            return;
        }
        ResetSelectTag(best->mID);
        startAutoFight(8);
        return;
    }
    target.reset();
    if (m_aimGhostID > 0)
        target = getAimGhost(m_aimGhostID);
    // Has to precede the monster checks, which would replace a player target because of its type.
    if (G_AutoAttackBack == 1 && target && target->mType == Const::GHOST_PLAYER &&
        NetClient.mAttackMode != kPeaceMode) {
        autoFightBack();
        return;
    }
    doAutoPick(true);
    if (target && !isTaskTargetMon(*target))
        target.reset();
    // A target is kept only if it is a monster, is not flagged dead and has hit points left.
    // Either sign of death is enough to look for another.
    if (!target || target->mType != Const::GHOST_MONSTER || isDead(*target->ghost) ||
        target->ghost->attrInt(Const::net_hp) <= 0) {
        auto best = getAutoFightMonster();
        if (best && !isTaskTargetMon(*best))
            best.reset();
        // The step ends with the selection; the cast is left to a later step.
        if (best) {
            // Selecting runs the scene's selection callback; the target is set here as well.
            ResetSelectTag(best->mID);
            return;
        }
        if (!avatar)
            return;
        if (!game::wanderFight && !NetClient.mTaskTargetMon) {
            if (s._aiStartPos &&
                mainrole::squaredTileDistance(s._aiStartPos->x, s._aiStartPos->y, s.mX, s.mY) > kWalkBackSq) {
                avatar->autoMoveTo(mainrole::toInt32(s._aiStartPos->x), mainrole::toInt32(s._aiStartPos->y));
                s._autoMoving = true;
            }
            if (noWanderMap(NetClient.mNetMap.mMapID.value_or("")))
                return;
            // Only a tile with x above zero is taken as usable. The random stone is the fallback
            // when there is none.
            const core::Tile t = avatar->getRandomTile();
            if (t.x > 0) {
                avatar->autoMoveTo(t.x, t.y);
                s._moveAndFinding = true;
                return;
            }
            // A negative position means there is no stone to use. The time of the last use is
            // kept, so stones are at least SJtimeCD apart.
            const int32_t pos = NetClient.getItemPosByType(kRandomStone);
            if (pos >= 0 && now > m_SJtimeok + SJtimeCD) {
                NetClient.BagUseItem(pos, kRandomStone, 1);
                m_SJtimeok = now;
            }
            return;
        }
        // This flag turns on the second phase of searchStep(). An idle role gets its action start
        // at once; a busy one is left to finish first.
        s._moveAndFinding = true;
        if (idle)
            actionStart(2, avatar);
        return;
    }
    // A skill that was waiting for its cool-down goes ahead of the automatic choice. Casting it
    // ends automatic fighting and cruise mode.
    if (NetClient.mCDWaitNextSKill && mainrole::skillReady(*NetClient.mCDWaitNextSKill)) {
        const int queued = *NetClient.mCDWaitNextSKill;
        startCastSkill(queued);
        NetClient.mCDWaitNextSKill.reset();
        stopAutoFight(false);
        return;
    }
    // Every automatic cast renews this time, so the 30-second limit in UpdateCruise() runs out
    // only when the role has gone that long without one.
    s._cruiseFindMonsterTime = now;
    startCastSkill(getAiSkill());
}

void MainRoleObject::autoSkillCheckAndCast() {
    auto avatar = updateAttr();
    if (!avatar)
        return;
    const auto& s = state;
    // Shields and summons are all sent with the role's own tile and id as the target.
    auto castOnSelf = [&](int skill) {
        NetClient.UseSkill(skill, mainrole::toInt32(s.mX), mainrole::toInt32(s.mY), mainrole::toGhostId(s.mID));
    };
    if (s.mJob == Const::JOB_FS) {
        const int shield = Const::SKILL_TYPE_MoFaDun;
        if (!mounted(*avatar) && G_AutoShield == 1 && castable(shield, *avatar) && !mainrole::checkMoFaDun(s.mID))
            castOnSelf(shield);
    } else if (s.mJob == Const::JOB_DS) {
        const int beast = Const::SKILL_TYPE_ZhaoHuanShenShou, ghostShield = Const::SKILL_TYPE_YouLingDun;
        // A summon is tried only while mSlaveState is 0. The return keeps the shield from being
        // sent in the same call.
        if (NetClient.mSlaveState == 0 && game::getSkillUseState(NetClient.NetAutoSkills, beast) &&
            castable(beast, *avatar)) {
            castOnSelf(beast);
            return;
        }
        if (!mounted(*avatar) && game::getSkillUseState(NetClient.NetAutoSkills, ghostShield) &&
            castable(ghostShield, *avatar) && !mainrole::checkShengJiaShu(s.mID))
            castOnSelf(ghostShield);
    }
}

// ---------------------------------------------------------------- fighting back

void MainRoleObject::handleAttacked(int64_t attacker) {
    // Turns the fight on an attacking player, but leaves a player target already chosen alone, so
    // a second attacker does not pull the role back and forth.
    if (G_AutoAttackBack != 1 || !state._autoFight)
        return;
    auto who = getAimGhost(attacker);
    if (!who || who->mType != Const::GHOST_PLAYER)
        return;
    auto target = getAimGhost(m_aimGhostID);
    if (!target || target->mType != Const::GHOST_PLAYER)
        ResetSelectTag(attacker);
}

void MainRoleObject::autoFightBack() {
    // The conditions are tested here too, so the method does nothing when called outside an
    // automatic fight, in peace mode or without a player target.
    if (!state._autoFight || G_AutoAttackBack != 1)
        return;
    auto target = getAimGhost(m_aimGhostID);
    if (target && target->mType == Const::GHOST_PLAYER && NetClient.mAttackMode != kPeaceMode)
        startCastSkill(getAiSkill());
}

// ---------------------------------------------------------------- wandering

void MainRoleObject::getAutoToPos() {
    auto avatar = updateAttr();
    if (!avatar)
        return;
    // m_isfind allows one walk per stop: it is set when the role is idle and cleared when a walk
    // begins, so calls made during the walk do not keep changing its goal.
    if (avatar->getState() == core::STATE_IDLE)
        m_isfind = true;
    const core::Tile t = avatar->getRandomTile();
    if (m_isfind && t.x > 0) {
        m_isfind = false;
        avatar->autoMoveTo(t.x, t.y);
    }
}

std::optional<int64_t> MainRoleObject::RunToFindMonster() {
    state._findToGhostId.reset();
    updateAttr();
    std::optional<int64_t> best;
    int64_t bestDistance = 0;
    // Nearest by the sum of the x and y differences. From (10,10), a spot at (13,14) is 7 away and
    // one at (16,10) is 6, so the second wins. The role's own tile is skipped, and on a tie the
    // earlier entry stays.
    for (const auto& [id, spot] : state._mapGhostList) {
        if (spot.x == state.mX && spot.y == state.mY)
            continue;
        const int64_t d = std::abs(int64_t(spot.x) - state.mX) + std::abs(int64_t(spot.y) - state.mY);
        if (!best || d < bestDistance) {
            best = id;
            bestDistance = d;
        }
    }
    // An empty list, or one holding only the role's own tile, leaves this empty as well.
    state._findToGhostId = best;
    return best;
}

bool MainRoleObject::randMove() {
    auto avatar = updateAttr();
    if (!avatar)
        return false;
    // The added 8 brings a negative direction into 0 to 7: -1 becomes 7, and 9 becomes 1.
    const int facing = ((state.mDir % 8) + 8) % 8;
    if (avatar->walkDir(facing))
        return true;
    std::vector<int> dirs;
    // The direction just tried and its opposite are left out, so six remain. Facing 2, for
    // instance, drops 2 and 6, and the role does not turn straight back.
    for (int d = 0; d < 8; ++d)
        if (d != facing && d != (facing + 4) % 8)
            dirs.push_back(d);
    while (!dirs.empty()) {
        const auto at = static_cast<size_t>(host::Clock::randomInt(0, 100)) % dirs.size();
        if (avatar->walkDir(dirs[at]))
            return true;
        // A blocked direction is removed, so the loop ends after at most six tries.
        dirs.erase(dirs.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return false;
}

void MainRoleObject::stopAutoDart() {
    // Only sends the request to the script side; no state of the role changes here.
    NetClient.PushScriptTable("gui.PanelDart.handlePanelData",
                              util::encode(nlohmann::json{{"actionid", "reqStopAuto"}}));
}

// ---------------------------------------------------------------- cruise

void MainRoleObject::UpdateCruise(int64_t curTime) {
    auto& s = state;
    if (!s._cruiseOpen) {
        if (scene.hideCruiseProgress)
            scene.hideCruiseProgress();
        // Forgetting the last map stops a later cruise from returning to a map left before it
        // began.
        NetClient.mNetMap.mLastMapID.reset();
        return;
    }
    const NetMapOption* option = getMapOption();
    if (!option)
        return;
    // On maps of this type the only cruise action is the return to the last map; the random stone
    // below is for the others.
    if (option->maptype == 1) {
        if (!UserSettingManager::isOn("CruiseBackFight"))
            return;
        const auto& last = NetClient.mNetMap.mLastMapID;
        if (!last || cruiseExcluded(*last))
            return;
        // _cruiseBackTime is set when the callback runs, not here. From then on the progress
        // display stays away for three seconds.
        if (curTime - s._cruiseBackTime.value_or(0) > 3000 && scene.showCruiseProgress) {
            // The callback gets its own copy of the id, since mLastMapID may have been cleared by
            // the time it runs.
            const std::string mapId = *last;
            scene.showCruiseProgress(3, [this, mapId] {
                state._cruiseBackTime = game::getTime();
                nlohmann::ordered_json req;
                req["actionid"] = "enter";
                req["id"] = mapId;
                NetClient.PushScriptTable("gui.PanelMapTransfer.handlePanelData", util::encode(req));
            });
        }
        return;
    }
    if (UserSettingManager::isOn("CruiseAutoRand")) {
        if (cruiseExcluded(NetClient.mNetMap.mMapID.value_or("")))
            return;
        const auto percent = getHpPercent();
        // An unknown percentage does nothing. At 49 the stone is used, at 50 it is not, and at
        // least 30 seconds pass between two such uses.
        if (percent && *percent < 50 && curTime - s._cruiseRandTime.value_or(0) > 30000) {
            s._cruiseRandTime = curTime;
            NetClient.useRandomStone();
        }
    }
    // No automatic cast for more than 30 seconds: the role is moved elsewhere, and the time is
    // renewed so that the new place gets as long.
    if (UserSettingManager::isOn("CruiseAutoRandsji") && curTime - s._cruiseFindMonsterTime.value_or(0) > 30000) {
        s._cruiseFindMonsterTime = curTime;
        NetClient.useRandomStone();
    }
}

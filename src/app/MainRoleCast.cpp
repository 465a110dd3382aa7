// The main role's casting: the attack command, the cast at the aim with its turn, the melee approach
// one step per action, collecting, ground skills, footprints, the automatic potions and the
// engine's action-start callback.
#include "app/Const.h"
#include "app/GlobalDef.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/UserConfig.h"
#include "app/util/Encoding.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "core/GhostManager.h"
#include "core/MainAvatar.h"
#include "core/ScriptEvents.h"
#include "host/Clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Reads the attribute through the live handle, so a death after the snapshot was taken is still
// noticed. A snapshot without a handle counts as not dead.
bool isDead(const mainrole::AimGhost& g) {
    return g.ghost && core::toBool(g.ghost->NetAttr(Const::net_dead));
}

bool isCollectable(const mainrole::AimGhost& g) {
    return g.mType == Const::GHOST_MONSTER && g.mCollectTime > 0;
}

bool standsIdle(const core::MainAvatar& avatar) {
    return avatar.getState() == core::STATE_IDLE;
}

int directionTo(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    return game::getLogicDirection(host::Vec2(float(ax), float(ay)), host::Vec2(float(bx), float(by)));
}

// Coordinates saturate at the 32-bit limits, and a target id that doesn't fit the wire goes out as
// 0, meaning no target.
void useSkill(int skill, int64_t x, int64_t y, int64_t targetId) {
    NetClient.UseSkill(skill, mainrole::toInt32(x), mainrole::toInt32(y), mainrole::toGhostId(targetId));
}

// A stored item id read as a whole number: a JSON whole number, or a text that is one; anything
// else counts as 0.
int64_t storedItemId(const char* key) {
    const nlohmann::json v = UserConfig::getConf(key);
    // Unsigned is tested first because the JSON library also reports unsigned numbers as integers,
    // and reading one above the signed maximum as signed would wrap.
    if (v.is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), std::numeric_limits<int64_t>::max()));
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_float()) {
        // 5.0 reads as 5, while 5.5, NaN and infinity read as 0. The 9e18 bound lies below the
        // 64-bit maximum, so the cast stays defined.
        const double d = v.get<double>();
        return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18 ? static_cast<int64_t>(d) : 0;
    }
    if (v.is_string()) {
        // The whole text must be the number: "12" gives 12, but "12a" and " 12" give 0.
        const std::string& s = v.get_ref<const std::string&>();
        int64_t n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        return ec == std::errc() && end == s.data() + s.size() ? n : 0;
    }
    return 0;
}

constexpr const char* kItemScript = "item.chuansong.scriptitem";

} // namespace

// ---------------------------------------------------------------- potions

void MainRoleObject::autoUseItem() {
    // No automatic item is used on this map.
    if (NetClient.mNetMap.mMapID == "diyi")
        return;
    const std::optional<int64_t> percent = getHpPercent();
    if (!percent)
        return;
    // The return to town and the potion are tested independently, so one call can send both
    // requests. The percentage is already rounded down and the limit is inclusive: 30.9 percent
    // arrives as 30 and meets a limit of 30.
    if (G_SmartLowHP == 1 && double(*percent) <= G_SmartLowHPPercent && storedItemId("SmartLowHPItem") > 0)
        NetClient.PushScriptTable(kItemScript, "huicheng");
    if (G_SmartEatHP == 1 && double(*percent) <= G_SmartEatHPPercent) {
        const int64_t item1 = storedItemId("Smart_reply_HP_Item1"), item2 = storedItemId("Smart_reply_HP_Item2"),
                      item3 = storedItemId("Smart_reply_HP_Item3");
        // The potion request needs all three slots filled; a single missing or unreadable id holds
        // it back.
        if (item1 > 0 && item2 > 0 && item3 > 0) {
            nlohmann::ordered_json req;
            req["type"] = "huixue";
            req["Itemid"] = {item2, item1, item3};
            NetClient.PushScriptTable(kItemScript, util::encode(req));
        }
    }
}

// ---------------------------------------------------------------- casting

void MainRoleObject::quickAttack(std::optional<int> skill_type) {
    // Manual attacking ends automatic pick-up first. The attack button then switches keep-attack
    // on, an attack skill switches it off, and other skills leave it as it was.
    stopAutoPick();
    if (!skill_type)
        state._aiKeepAttack = true;
    else if (mainrole::isAttackSkill(*skill_type))
        state._aiKeepAttack = false;
    // Skills that need no target skip both collecting and the target search, so the current aim is
    // left unchanged.
    if (skill_type && !mainrole::isAttackSkill(*skill_type)) {
        startCastSkill(*skill_type);
        return;
    }
    if (checkCollect())
        return;
    const int skill = skill_type ? *skill_type : checkDefaultSkillAttack();
    // Only an aim that no longer resolves to a ghost is replaced by the best monster nearby.
    // Without a monster nothing is cast, though the keep-attack choice made above stays in force.
    if (!getAimGhost(m_aimGhostID)) {
        auto best = getAutoFightMonster();
        if (!best)
            return;
        // Selecting runs the scene's selection callback within; the aim is set here as well so
        // that it holds whatever that callback does.
        ResetSelectTag(best->mID);
    }
    startCastSkill(skill);
}

std::optional<bool> MainRoleObject::startCastSkill(int skill_type) {
    // Ground skills aren't cast here. The first call arms the skill, a second call with the same
    // skill disarms it, and another ground skill takes its place; listeners are told in each case.
    if (mainrole::isSelectGridSkill(skill_type)) {
        if (NetClient.mSelectGridSkill == skill_type)
            NetClient.mSelectGridSkill.reset();
        else
            NetClient.mSelectGridSkill = skill_type;
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GRID_SKILL_STATE));
        return std::nullopt;
    }
    // The skill may be swapped for a fall-back here, so everything below must use the result and
    // not the requested id. 0 means there is nothing to cast.
    const int skill = updateEnabledSkill(skill_type);
    if (skill == 0)
        return std::nullopt;
    std::optional<mainrole::AimGhost> aim = getAimGhost(m_aimGhostID);
    auto avatar = updateAttr();
    const auto& s = state;

    if (skill != Const::SKILL_TYPE_YiBanGongJi) {
        if (!mainrole::skillReady(skill))
            return false;
        // Without an aim, a skill that needs a target fails, while the others go out on the role's
        // own tile with target id 0.
        if (!aim) {
            if (mainrole::isAttackSkill(skill))
                return false;
            useSkill(skill, s.mX, s.mY, 0);
            return true;
        }
        if (skill != Const::SKILL_TYPE_YeManChongZhuang) {
            // The turn request is sent before the skill, and only when the facing differs.
            // SKILL_TYPE_YeManChongZhuang is cast without it.
            const int dir = directionTo(s.mX, s.mY, aim->mX, aim->mY);
            if (dir != s.mDir)
                NetClient.Turn(dir);
        }
        if (mainrole::isToneUpSkill(skill)) {
            // For a ghost of another kind, such as a monster, the skill still goes to that ghost's
            // tile but carries target id 0.
            const bool ownSide = aim->mType == Const::GHOST_PLAYER || aim->mType == Const::GHOST_THIS ||
                                 aim->mType == Const::GHOST_SLAVE || aim->mID == s.mID;
            useSkill(skill, aim->mX, aim->mY, ownSide ? aim->mID : 0);
        } else if (mainrole::isNoTargetSkill(skill)) {
            useSkill(skill, s.mX, s.mY, s.mID);
        } else {
            if (aim->mID == s.mID) {
                NetClient.alertLocalMsg("不能以自己为目标", "alert");
                return std::nullopt;
            }
            useSkill(skill, aim->mX, aim->mY, aim->mID);
        }
        return true;
    }

    // The plain attack: strike when in reach, else walk next to the aim first.
    if (!mainrole::skillReady(skill))
        return false;
    // The avatar is required as well as the aim, because the attack may turn into a walk.
    if (!aim || !avatar)
        return false;
    // Worked out for the original aim and not updated after the switch below. A role that shared
    // its target's tile therefore takes the approach branch even if the new target is within
    // reach; the approach then strikes when no step is needed.
    const bool sameTile = aim->mX == s.mX && aim->mY == s.mY;
    if (sameTile)
        if (auto best = getAutoFightMonster())
            if (auto retargeted = ResetSelectTag(best->mID))
                aim = std::move(retargeted);
    // True when the target is exactly two tiles away along one direction. With the role at (10,
    // 10) and a step of (1, 1), a target at (12, 12) qualifies and one at (12, 11) doesn't. The
    // request sent is still the plain attack.
    bool thrustPosition = false;
    if (NetClient.m_bCiShaOn && !NetClient.m_bBanYueOn && mainrole::learned(Const::SKILL_TYPE_CiShaJianShu)) {
        if (auto step = game::getDirectionStep(directionTo(s.mX, s.mY, aim->mX, aim->mY)))
            thrustPosition = aim->mX == s.mX + 2 * step->first && aim->mY == s.mY + 2 * step->second;
    }
    const bool inReach = checkSkillCastDistance(Const::SKILL_TYPE_YiBanGongJi, aim->ghost.get());
    if (!sameTile && (thrustPosition || inReach)) {
        useSkill(skill, aim->mX, aim->mY, aim->mID);
    } else {
        // The flag must be set before actionStart(), whose phase 2 would otherwise go to the
        // monster search. An idle role acts at once; a busy one continues at its next action
        // start.
        state._moveToNearAttack = true;
        avatar->clearAutoMove();
        if (standsIdle(*avatar))
            actionStart(2, avatar);
    }
    // A single attack leaves this mark, which makes the next phase 1 pass over a waiting ground
    // skill once and makes pushGridSkillWait() queue instead of send.
    if (!state._aiKeepAttack) {
        state._readyKeepAttack = true;
        avatar->clearAutoMove();
    }
    return true;
}

// There is one waiting slot, so a newer ground skill replaces an older one. Phase 1 of
// actionStart() sends it later.
void MainRoleObject::pushGridSkillWait(int skill_type, int64_t px, int64_t py) {
    if (!state._aiKeepAttack && !state._readyKeepAttack)
        useSkill(skill_type, px, py, 0);
    else
        state._waitSkill = mainrole::WaitSkill{skill_type, px, py};
}

// ---------------------------------------------------------------- approach and collecting

bool MainRoleObject::checkCollect() {
    auto aim = getAimGhost(m_aimGhostID);
    if (!aim || !isCollectable(*aim))
        return false;
    state._moveToNearAttack = true;
    if (auto avatar = updateAttr()) {
        avatar->clearAutoMove();
        if (standsIdle(*avatar))
            actionStart(2, avatar);
    }
    return true;
}

// Looks the aim up afresh, since the target may have moved or vanished during the walk. A
// collectable target is never struck: collecting starts only while it has HP and no other
// collecting is running.
void MainRoleObject::doNearAttack() {
    auto aim = getAimGhost(m_aimGhostID);
    if (!aim)
        return;
    updateAttr();
    if (isCollectable(*aim)) {
        if (aim->mHp > 0 && !NetClient.m_bCollecting)
            NetClient.StartCollect(aim->mID);
        return;
    }
    useSkill(Const::SKILL_TYPE_YiBanGongJi, aim->mX, aim->mY, aim->mID);
}

// The end of collecting a ghost that is no longer the aim leaves the flag unchanged.
void MainRoleObject::completeCollect(int64_t srcid) {
    if (srcid == m_aimGhostID && NetClient.m_bCollecting)
        NetClient.m_bCollecting = false;
}

// Phase 1 settles waiting skills and keep-attack, phase 2 the movement towards a target. A result
// of 1 tells the caller the action is taken; none lets it go on as usual.
std::optional<int> MainRoleObject::actionStart(int index, const std::shared_ptr<core::MainAvatar>& avatar) {
    // Footprints: one request per new tile while the character has a footprint effect.
    if (updateAttr()) {
        const int64_t effid = NetClient.mCharacter.step_effid.value_or(0);
        const mainrole::TilePos here{state.mX, state.mY};
        // The tile is remembered only when a request is sent, so standing still sends nothing
        // more.
        if (effid != 0 && (!m_lastStep || m_lastStep->x != here.x || m_lastStep->y != here.y)) {
            m_lastStep = here;
            nlohmann::ordered_json req;
            req["effid"] = effid;
            req["stepid"] = state.mID * 1000 + host::Clock::randomInt(1, 20000);
            NetClient.PushScriptTable("gui.StepGo.handlePanelData", util::encode(req));
        }
    }
    // Tested after the footprints, which rely on the role's own avatar and not on the argument.
    if (!avatar)
        return std::nullopt;
    if (index == 1) {
        // The pending mark is used up before the waiting skill gets its turn, so a skill queued
        // behind a single attack goes out one phase 1 later.
        if (state._readyKeepAttack) {
            state._readyKeepAttack = false;
        } else if (state._waitSkill) {
            // The slot is copied and emptied before sending, so the skill goes out once.
            const mainrole::WaitSkill wait = *state._waitSkill;
            state._waitSkill.reset();
            useSkill(wait.type, wait.px, wait.py, 0);
            return 1;
        }
        // Keep-attack is held back during an approach, which phase 2 carries on.
        if (!state._moveToNearAttack)
            return keepEasyAi();
        return std::nullopt;
    }
    if (index != 2)
        return std::nullopt;
    if (state._moveToNearAttack) {
        std::optional<mainrole::AimGhost> aim;
        if (m_aimGhostID > 0)
            aim = getAimGhost(m_aimGhostID);
        // With no aim, or an NPC as the aim, the action is left to the caller and the approach
        // mark stays; a dead target clears it.
        if (!aim || aim->mType == Const::GHOST_NPC)
            return std::nullopt;
        if (isDead(*aim)) {
            state._moveToNearAttack = false;
            return std::nullopt;
        }
        // Having no attack position and being unable to take a step are both treated as the end of
        // the approach: the strike or collecting starts and the mark is cleared. Otherwise one
        // step has been made and the next phase 2 takes another.
        auto pos = avatar->getAttackPos(aim->mID, 1);
        if (!pos || !avatar->autoMoveOneStep(pos->x, pos->y)) {
            doNearAttack();
            state._moveToNearAttack = false;
        }
        return 1;
    }
    return searchStep(avatar);
}

// An avatar of another type is replaced by the main role's own, while a null one stays null, so
// that actionStart() handles footprints only.
std::optional<int> mainrole_action_start(int index, const std::shared_ptr<core::PixesGhost>& avatar) {
    auto main = std::dynamic_pointer_cast<core::MainAvatar>(avatar);
    if (avatar && !main)
        main = MainRole.updateAttr();
    return MainRole.actionStart(index, main);
}

// Each handler is registered under a name and the engine event is then bound to that name, so the
// two strings must match. The handlers capture nothing and reach the role through the global
// MainRole.
void registerMainRoleCallbacks() {
    auto& se = core::ScriptEvents::getInstance();
    se.registerFunction("mainrole_action_start", [](const core::Args& a) -> core::Value {
        // Phases 1 and 2; anything else is no phase.
        const int64_t phase = a.empty() ? 0 : core::toInt(a[0]);
        // Any other phase becomes 0, for which actionStart() does no more than the footprints.
        const int index = phase == 1 || phase == 2 ? static_cast<int>(phase) : 0;
        std::shared_ptr<core::PixesGhost> avatar = a.size() > 1 ? core::toObject<core::PixesGhost>(a[1]) : nullptr;
        // An empty value goes back to the engine when the action wasn't taken over.
        if (auto r = mainrole_action_start(index, avatar))
            return int64_t(*r);
        return {};
    });
    se.registerEvent(core::SCRIPTEVENT_MAINROLE_ACTIONSTART, "mainrole_action_start");
    // The start of an automatic walk asks nothing of the main role; the walk's end does the work.
    se.registerFunction("auto_move_start", [](const core::Args&) -> core::Value { return {}; });
    se.registerEvent(core::SCRIPTEVENT_AUTOMOVE_START, "auto_move_start");
    se.registerFunction("auto_move_end", [](const core::Args& a) -> core::Value {
        // Missing arguments are read as coordinate 0.
        MainRole.autoMoveEnd(a.empty() ? 0 : core::toInt(a[0]), a.size() > 1 ? core::toInt(a[1]) : 0);
        return {};
    });
    se.registerEvent(core::SCRIPTEVENT_AUTOMOVE_END, "auto_move_end");
    se.registerFunction("mainrole_action_end", [](const core::Args&) -> core::Value {
        MainRole.actionEnd();
        return {};
    });
    se.registerEvent(core::SCRIPTEVENT_MAINROLE_ACTIONEND, "mainrole_action_end");
    // The avatar argument is optional: without it ghostDie() receives null and has only the id to
    // go by.
    se.registerFunction("handle_ghost_die", [](const core::Args& a) -> core::Value {
        MainRole.ghostDie(a.empty() ? 0 : core::toInt(a[0]),
                          a.size() > 1 ? core::toObject<core::PixesGhost>(a[1]) : nullptr);
        return {};
    });
    se.registerEvent(core::SCRIPTEVENT_GHOST_DIE, "handle_ghost_die");
}

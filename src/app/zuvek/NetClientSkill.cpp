// Skills: descriptions, learned skills, the cast request with its checks, cool-downs, charged
// strikes, the turn and step requests, the shortcut bar and the skill red dot.
#include "app/Const.h"
#include "app/NetProtocol.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/GameRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/ByteArray.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"
#include "core/PixesGhost.h"

using nlohmann::json;

namespace {

// Both ends are included, giving 16 slots. The decoder and SaveShortcut use the same range.
constexpr int kShortcutFirst = 1;
constexpr int kShortcutLast = 16;
// The skill slots and the item slots of the shortcut bar: more entries is a broken message.
constexpr int32_t kMaxShortcuts = 1000;
// Least time between two random steps of the skill request (ms).
constexpr int64_t kRandMoveGapMs = 1000;

// The skills for which UseSkill first sends a turn towards the target tile if the role faces
// another way.
bool turnsBeforeCast(int32_t skillId) {
    return skillId == Const::SKILL_TYPE_YiBanGongJi || skillId == Const::SKILL_TYPE_CiShaJianShu ||
           skillId == Const::SKILL_TYPE_LieHuoJianFa;
}

} // namespace

// ---------------------------------------------------------------- decoders

netmsg::NotifySkillDesp netmsg::NotifySkillDesp::decode(core::ByteArray& ba) {
    return {SkillDesp::read(ba)};
}

netmsg::SkillChange netmsg::SkillChange::decode(core::ByteArray& ba) {
    SkillChange m;
    // The four values are read in wire order straight into the skill; the remaining fields, if
    // there are others, keep their defaults.
    m.skill.mTypeID = ba.readInt();
    m.skill.mLevel = ba.readInt();
    m.skill.mExp = ba.readInt();
    m.skill.mParam1 = ba.readInt();
    return m;
}

netmsg::ResUseSkill netmsg::ResUseSkill::decode(core::ByteArray& ba) {
    ResUseSkill m;
    m.result = ba.readInt();
    m.skillId = ba.readInt();
    return m;
}

netmsg::LoadShortcut netmsg::LoadShortcut::decode(core::ByteArray& ba) {
    LoadShortcut m;
    // Each slot is three 4-byte integers, so readCount is told that 12 bytes are the least an
    // entry can take.
    int32_t count = ba.readCount(kMaxShortcuts, 3 * 4);
    m.slots.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count && ba.ok(); ++i) {
        ShortCut s;
        s.cut_id = ba.readInt();
        s.type = ba.readInt();
        s.param = ba.readInt();
        // A slot number such as 0 or 17 marks the whole message as bad instead of being skipped.
        if (s.cut_id < kShortcutFirst || s.cut_id > kShortcutLast)
            ba.markBad();
        m.slots.push_back(s);
    }
    return m;
}

// ---------------------------------------------------------------- casting

void NetClientObject::UseSkill(int32_t skillId, int32_t x, int32_t y, uint32_t targetId) {
    // Runs the local checks, turns the role and plays the action, then starts the cool-down and
    // sends the request. Each early return comes before the cool-down is written, so a refused
    // cast costs no waiting time.
    if (!links.mainRole)
        return;
    if (skillId == Const::SKILL_TYPE_YiBanGongJi && links.checkCollect && links.checkCollect())
        return;
    auto avatar = game::GetMainRole();
    // Stays empty when there is no main avatar, so checkMpEnough can tell unknown points from
    // zero.
    std::optional<int64_t> mp;
    if (avatar)
        mp = core::toInt(avatar->NetAttr(Const::net_mp));
    if (!game::checkMpEnough(m_skillsDesp, skillId, mp)) {
        alertLocalMsg("MP不够.无法释放技能", "alert");
        return;
    }
    const int64_t now = game::getTime();
    if (!game::checkSkillCD(m_skillsDesp, mSkillCDTime, mPublicCDTime, skillId, now))
        return;
    // If the role's attributes cannot be updated, the turn, the reach test and the local action
    // are skipped, but the cool-down and the request below still go ahead.
    if (links.mainRoleUpdateAttr && links.mainRoleUpdateAttr()) {
        NetClientLinks::MainRoleState me = links.mainRole();
        if (turnsBeforeCast(skillId)) {
            int dir = game::getLogicDirection(host::Vec2(float(me.mX), float(me.mY)), host::Vec2(float(x), float(y)));
            // Turn sends its own message, and it is completed here before the cast request is
            // begun, so the server sees the new direction first.
            if (dir != me.mDir)
                Turn(dir);
        }
        const bool inReach = links.checkSkillCastDistance && links.checkSkillCastDistance(skillId, targetId);
        // Target id 0 means no target, so no lookup is made.
        core::NetGhostPtr target = targetId ? core::NativeNetClient::getInstance().getGhostByID(targetId) : nullptr;
        if (links.checkSkillCastDistance && !inReach && target && target->getX() == me.mX && target->getY() == me.mY) {
            // Out of reach on the role's own tile: step off it and send nothing.
            auto main = std::dynamic_pointer_cast<core::MainAvatar>(avatar);
            std::optional<core::Tile> pos = main ? main->getAttackPos(targetId, 1) : std::nullopt;
            if (pos)
                main->autoMoveOneStep(pos->x, pos->y);
            // With no earlier step, the fallback makes the difference exactly 1000 ms, so the
            // first one passes. After a step at 5000, a call at 5400 does not step again, while
            // one at 6000 does.
            if (now - mLastRandMoveTime.value_or(now - kRandMoveGapMs) >= kRandMoveGapMs && links.randMove) {
                mLastRandMoveTime = now;
                links.randMove();
            }
            return;
        }
        const SkillDesp* desp = game::getSkillDesp(m_skillsDesp, skillId);
        auto learned = m_netSkill.find(skillId);
        if (desp && learned != m_netSkill.end()) {
            // Without the distance link the value is -1, which passes the test for 4 or less, so
            // the action still plays. An unknown distance therefore counts as near.
            const double distance = links.getGhostDistance ? links.getGhostDistance(targetId) : -1;
            if ((inReach || distance <= 4) && links.actionUseSkill)
                links.actionUseSkill(desp->mEffectType, x, y, targetId, desp->mEffectResID, learned->second.mLevel);
        }
    }
    if (links.checkMonKilled)
        links.checkMonKilled(targetId);
    // The cool-down starts when the request is sent, not when the server answers, so a second call
    // in between is checked against this time.
    mPublicCDTime[skillId] = now;
    mSkillCDTime[skillId] = now;
    // The counter is raised before it is written, so each request carries a higher number than the
    // last.
    ++mSkillSendTag;
    notify(Notify::EVENT_SKILL_COOLDOWN, {{"type", skillId}});
    core::ByteArray& ba = BuildBA(NetProtocol::cReqUseSkill);
    ba.writeInt(skillId);
    ba.writeInt(x);
    ba.writeInt(y);
    ba.writeUInt(targetId);
    ba.writeInt(int32_t(mSkillSendTag));
    ba.writeInt(int32_t(game::getSkipTime()));
    sendMsg(ba);
}

void NetClientObject::Turn(int32_t dir) {
    // The role turns on screen right away, without waiting for an answer to the request.
    if (links.setMainRoleDir)
        links.setMainRoleDir(dir);
    core::ByteArray& ba = BuildBA(NetProtocol::cReqTurn);
    ba.writeInt(dir);
    sendMsg(ba);
}

// Sends the request only; unlike Turn, it changes nothing on the local role. Run works the same
// way under its own request id.
void NetClientObject::Walk(int32_t x, int32_t y, int32_t dir) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqWalk);
    ba.writeInt(x);
    ba.writeInt(y);
    ba.writeInt(dir);
    sendMsg(ba);
}

void NetClientObject::Run(int32_t x, int32_t y, int32_t dir) {
    core::ByteArray& ba = BuildBA(NetProtocol::cReqRun);
    ba.writeInt(x);
    ba.writeInt(y);
    ba.writeInt(dir);
    sendMsg(ba);
}

// ---------------------------------------------------------------- apply

void NetClientObject::onResUseSkill(netmsg::ResUseSkill&& m) {
    if (!links.mainRole)
        return;
    if (game::IsLieHuoTypeSkill(m.skillId)) {
        // Result 9 marks the strike as charged and restarts both cool-downs from now. Result 7
        // clears the charge only if it belongs to the same skill, so an answer about another one
        // leaves it alone.
        if (m.result == 9) {
            mLiehuoAction = true;
            mLiehuoType = m.skillId;
            const int64_t now = game::getTime();
            mSkillCDTime[m.skillId] = now;
            mPublicCDTime[m.skillId] = now;
            notify(Notify::EVENT_SKILL_COOLDOWN, {{"type", m.skillId}});
        } else if (m.result == 7 && mLiehuoType == m.skillId) {
            mLiehuoAction = false;
            mLiehuoType = 0;
        }
    }
    // Raised for each result and each skill, not just the charged ones.
    notify(Notify::EVENT_SKILL_CHANGE);
}

void NetClientObject::onNotifySkillDesp(netmsg::NotifySkillDesp&& m) {
    const int32_t id = m.desp.skill_id;
    // try_emplace writes 0 only for an unknown skill, so a description sent again does not reset a
    // cool-down that is running.
    mSkillCDTime.try_emplace(id, 0);
    mPublicCDTime.try_emplace(id, 0);
    auto it =
        std::find_if(m_skillsDesp.begin(), m_skillsDesp.end(), [id](const SkillDesp& d) { return d.skill_id == id; });
    // Replacing in place keeps at most one description per skill id, in its old position.
    if (it != m_skillsDesp.end())
        *it = std::move(m.desp);
    else
        m_skillsDesp.push_back(std::move(m.desp));
}

void NetClientObject::onNotifySkillChange(netmsg::SkillChange&& m) {
    const netSkill skill = m.skill;
    const int32_t id = skill.mTypeID;
    // Level 0 removes the description, while the learned entry is kept below with that level. A
    // later change to level 1 therefore counts as a rise, not as a new skill.
    if (skill.mLevel == 0)
        std::erase_if(m_skillsDesp, [id](const SkillDesp& d) { return d.skill_id == id; });
    auto held = m_netSkill.find(id);
    // Both answers must be worked out before insert_or_assign, which overwrites the old level.
    // Going from 2 to 3 is a rise; a first entry at 3 is new and not a rise.
    const bool isNew = held == m_netSkill.end();
    const bool rose = !isNew && skill.mLevel > held->second.mLevel;
    m_netSkill.insert_or_assign(id, skill);

    if (id == Const::SKILL_TYPE_BanYueWanDao) {
        m_bBanYueOn = skill.mParam1 > 0;
        notify(Notify::EVENT_SKILL_STATE, {{"skill_type", id}});
    } else if (id == Const::SKILL_TYPE_CiShaJianShu) {
        m_bCiShaOn = skill.mParam1 > 0;
        notify(Notify::EVENT_SKILL_STATE, {{"skill_type", id}});
    } else if (game::IsLieHuoTypeSkill(id) && skill.mParam1 == 0 && mLiehuoType == id) {
        mLiehuoAction = false;
        mLiehuoType = 0;
    }
    if (isNew) {
        // The description may not have arrived yet; the tip then carries an empty name.
        const SkillDesp* desp = game::getSkillDesp(m_skillsDesp, id);
        notify(Notify::EVENT_SHOW_TIPS, {{"str", "newSkill"}, {"skillId", id}, {"skillName", desp ? desp->mName : ""}});
        notify(Notify::EVENT_FLY_NEW_SKILL, {{"skillId", id}, {"position", {0, 0}}});
        if (links.stopAutoFight)
            links.stopAutoFight(false);
        game::isNewSkill = true;
    }
    if (rose)
        notify(Notify::EVENT_SKILL_LEVEL_UP, {{"skill_type", id}});
    // Comes last, so the red dot is worked out from the updated skill and descriptions.
    checkSkillRedPoint();
}

void NetClientObject::checkSkillRedPoint() {
    bool any = false;
    for (const auto& [id, skill] : m_netSkill) {
        if (id == Const::SKILL_TYPE_YiBanGongJi)
            continue;
        auto avatar = game::GetMainRole();
        // Without the main role nothing can be judged, so the method leaves without raising either
        // event and the dot stays as it was.
        if (!links.mainRole || !avatar)
            return;
        const int64_t level = core::toInt(avatar->NetAttr(Const::net_level));
        const SkillDesp* desp = game::getSkillDesp(m_skillsDesp, id);
        // Experience must reach the need and also be above zero: 100 of 100 passes, while 0 of 0
        // does not, so a skill with no need set does not light the dot.
        const bool ready = desp && level >= skill.mLevel && skill.mExp >= desp->mNeedExp && skill.mExp > 0;
        skillRed[id] = ready;
        any = any || ready;
    }
    // One dot stands for all skills: a single ready skill shows it, and it is removed only when
    // none is ready. The state of each skill is kept in skillRed.
    notify(any ? Notify::EVENT_SHOW_REDPOINT : Notify::EVENT_REMOVE_REDPOINT, {{"lv", 2022}, {"index", 1}});
}

// ---------------------------------------------------------------- shortcuts

void NetClientObject::onNotifyLoadShortcut(netmsg::LoadShortcut&& m) {
    // Slots are merged into the held bar; a slot the message does not name keeps its content.
    for (const ShortCut& s : m.slots)
        mShortCut.insert_or_assign(s.cut_id, ShortCut{s.cut_id, s.type, s.param, 1});
    notify(Notify::EVENT_SET_SHORTCUT);
}

void NetClientObject::SaveShortcut(bool notDispatch) {
    std::vector<const ShortCut*> used;
    for (int slot = kShortcutFirst; slot <= kShortcutLast; ++slot) {
        auto it = mShortCut.find(slot);
        // A param of 0 counts as an empty slot and is not sent. The used slots are gathered first
        // because the count goes on the wire before them: with 1 and 5 in use, it writes 2, then
        // those two in slot order.
        if (it != mShortCut.end() && it->second.param != 0)
            used.push_back(&it->second);
    }
    core::ByteArray& ba = BuildBA(NetProtocol::cReqSaveShortcut);
    ba.writeInt(int32_t(used.size()));
    for (const ShortCut* s : used) {
        ba.writeInt(s->cut_id);
        ba.writeInt(s->type);
        ba.writeInt(s->param);
    }
    sendMsg(ba);
    // The caller can pass true to save without the event that onNotifyLoadShortcut also raises.
    if (!notDispatch)
        notify(Notify::EVENT_SET_SHORTCUT);
}

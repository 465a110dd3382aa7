// The main role's skill lists, buff tests, cast range and the order of the monsters around it.
#include "app/Const.h"
#include "app/MainRole.h"
#include "app/UserConfig.h"
#include "app/zuvek/GameSkillRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "core/MainAvatar.h"
#include "core/NativeNetClient.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>

namespace mainrole {

namespace {

bool inList(int skill, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), skill) != list.end();
}

// Any of the buff ids base + 1 .. base + count on the ghost.
bool hasBuffIn(int64_t ghostId, int base, int count) {
    // The buff table is keyed by uint32_t. Without this test the cast would wrap a foreign value
    // onto another ghost's key; -1, for example, would become 4294967295.
    if (ghostId < 0 || ghostId > int64_t(UINT32_MAX))
        return false;
    auto it = NetClient.mNetBuff.find(static_cast<uint32_t>(ghostId));
    if (it == NetClient.mNetBuff.end())
        return false;
    // Counting starts at 1, so the base id itself is not part of the range: base 30000 with count
    // 10 tests 30001 to 30010.
    for (int i = 1; i <= count; ++i)
        if (it->second.count(base + i))
            return true;
    return false;
}

} // namespace

bool isAttackSkill(int skill) {
    return inList(skill, {Const::SKILL_TYPE_LeiDianShu, Const::SKILL_TYPE_BingPaoXiao, Const::SKILL_TYPE_LingHunHuoFu,
                          Const::SKILL_TYPE_ShiDuShu, Const::SKILL_TYPE_LiuXingHuoYu, Const::SKILL_TYPE_HuoLongQiYan});
}

// Three of these four also stand in isSelectGridSkill; ShenShengZhanJiaShu is only here and
// ShiBuYiSha only there. The lists are independent, so a new skill has to be added to each list it
// belongs to.
bool isToneUpSkill(int skill) {
    return inList(skill, {Const::SKILL_TYPE_JiTiYinShenShu, Const::SKILL_TYPE_YouLingDun,
                          Const::SKILL_TYPE_QunTiZhiLiao, Const::SKILL_TYPE_ShenShengZhanJiaShu});
}

bool isNoTargetSkill(int skill) {
    return inList(skill, {Const::SKILL_TYPE_MoFaDun, Const::SKILL_TYPE_KangJuHuoHuan, Const::SKILL_TYPE_DiYuLeiGuang,
                          Const::SKILL_TYPE_YeManChongZhuang});
}

bool isSelectGridSkill(int skill) {
    return inList(skill, {Const::SKILL_TYPE_JiTiYinShenShu, Const::SKILL_TYPE_QunTiZhiLiao,
                          Const::SKILL_TYPE_YouLingDun, Const::SKILL_TYPE_ShiBuYiSha});
}

// True while the ghost has a buff from 30001 to 30010. A ghost without an entry in the buff table
// gives false.
bool checkMoFaDun(int64_t ghostId) {
    return hasBuffIn(ghostId, 30000, 10);
}

// Tests buffs 31001 to 31010. checkDefaultSkillAttack relies on this to choose between applying
// ShiDuShu and going on to LingHunHuoFu.
bool checkShiDuShu(int64_t ghostId) {
    return hasBuffIn(ghostId, 31000, 10);
}

// This range is longer than the two above: 32001 to 32013.
bool checkShengJiaShu(int64_t ghostId) {
    return hasBuffIn(ghostId, 32000, 13);
}

} // namespace mainrole

// Compares squares, which avoids a square root. A skill without a description counts as out of
// range, whatever the distance.
bool MainRoleObject::checkSkillCastDistance(int skill, const core::NetGhost* ghost) {
    const auto* desp = game::getSkillDesp(NetClient.m_skillsDesp, skill);
    if (!desp)
        return false;
    // A negative range has to become 0 before it is squared, since -3 would otherwise reach as far
    // as 3. With a range of 3 the limit is 9: an offset of (2, 2) gives 8 and is in range, (3, 1)
    // gives 10 and is not.
    const int64_t maxDis = std::max<int64_t>(desp->mMaxDis, 0);
    return getDistanceSQ(ghost) <= maxDis * maxDis;
}

namespace {

// The sort key: task targets first, then positive distances ascending, the role's own tile last.
using PriorityKey = std::tuple<int, int, int64_t>;

// Tuples compare from left to right, so a later part matters only when the earlier ones are equal.
// A task target at squared distance 25 gives {0, 0, 25} and precedes an ordinary monster at 1 with
// {1, 0, 1}. An ordinary monster on the role's own tile gives {1, 1, 0} and follows both.
PriorityKey priorityKey(const MainRoleObject& role, const mainrole::AimGhost& m) {
    const int64_t sq = mainrole::squaredTileDistance(role.state.mX, role.state.mY, m.mX, m.mY);
    return {role.isTaskTargetMon(m) ? 0 : 1, sq == 0 ? 1 : 0, sq};
}

} // namespace

// Strict order: two monsters with equal keys give false in both directions. Without an avatar the
// answer is false as well, since the distances are measured from the role's position in state.
bool MainRoleObject::isMonHigherPriority(const mainrole::AimGhost& a, const mainrole::AimGhost& b) {
    if (!updateAttr())
        return false;
    return priorityKey(*this, a) < priorityKey(*this, b);
}

// Reorders the list in place by priorityKey, computing each key once rather than in every
// comparison. Without an avatar the list keeps the order it came in.
void MainRoleObject::sortByPriority(std::vector<mainrole::AimGhost>& monsters) {
    if (!updateAttr())
        return;
    std::vector<std::pair<PriorityKey, mainrole::AimGhost>> keyed;
    keyed.reserve(monsters.size());
    // Moving m in the same call that reads it works because std::move is only a cast: the key is
    // complete before emplace_back moves the monster into the new pair.
    for (auto& m : monsters)
        keyed.emplace_back(priorityKey(*this, m), std::move(m));
    // Only the keys are compared, and the sort is stable, so monsters of equal priority keep their
    // incoming order and the choice does not flip between them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        monsters[i] = std::move(keyed[i].second);
}

namespace {

// A missing setting (null) and a stored false are off; any other value is on. That includes the
// number 0, because a JSON number never equals a JSON boolean.
bool settingOn(const char* key) {
    const nlohmann::json v = UserConfig::getConf(key);
    return !v.is_null() && v != false;
}

} // namespace

// Only the presence of the skill's entry counts; what is stored in it is not read.
bool mainrole::learned(int skill) {
    return NetClient.m_netSkill.count(skill) != 0;
}

// Hands over both the skill's own cooldown times and the public one, measured against the current
// game time.
bool mainrole::skillReady(int skill) {
    return game::checkSkillCD(NetClient.m_skillsDesp, NetClient.mSkillCDTime, NetClient.mPublicCDTime, skill,
                              game::getTime());
}

using mainrole::learned;
using mainrole::skillReady;

// Chooses the skill for the simple automatic attack by job. Only the warrior has a real choice;
// the other two cast one spell once it is learned and otherwise use the basic attack. Cooldown is
// not tested for those spells here, which is why keepEasyAi asks skillReady about the result.
int MainRoleObject::getAiSkill() {
    updateAttr();
    switch (state.mJob) {
    case Const::JOB_ZS:
        return getWarriorSkill();
    case Const::JOB_DS:
        return learned(Const::SKILL_TYPE_LingHunHuoFu) ? Const::SKILL_TYPE_LingHunHuoFu : Const::SKILL_TYPE_YiBanGongJi;
    case Const::JOB_FS:
        return learned(Const::SKILL_TYPE_LeiDianShu) ? Const::SKILL_TYPE_LeiDianShu : Const::SKILL_TYPE_YiBanGongJi;
    default:
        return Const::SKILL_TYPE_YiBanGongJi;
    }
}

// The order of the tests is the priority. Each of the first three needs its setting on and the
// skill ready, so when one is cooling down the next gets its turn. BanYueWanDao depends on the
// targets around the role, and CiShaJianShu has no setting of its own here. The basic attack
// remains when nothing else applies.
int MainRoleObject::getWarriorSkill() {
    if (settingOn("AutoZhuRi") && skillReady(Const::SKILL_TYPE_ZhuRiJianFa))
        return Const::SKILL_TYPE_ZhuRiJianFa;
    if (settingOn("AutoPoTian") && skillReady(Const::SKILL_TYPE_PoTianZhan))
        return Const::SKILL_TYPE_PoTianZhan;
    if (settingOn("AutoLieHuo") && skillReady(Const::SKILL_TYPE_LieHuoJianFa))
        return Const::SKILL_TYPE_LieHuoJianFa;
    if (settingOn("AutoBanYue") && canCastBanYue())
        return Const::SKILL_TYPE_BanYueWanDao;
    if (canCastCiSha())
        return Const::SKILL_TYPE_CiShaJianShu;
    return Const::SKILL_TYPE_YiBanGongJi;
}

// Worth casting only with at least two targets on the four tiles covered: one step before the
// facing direction, the facing itself and two steps after it. Attackable players, monsters and
// slaves of others are added to one count, and the search stops as soon as it reaches 2.
bool MainRoleObject::canCastBanYue() {
    if (!learned(Const::SKILL_TYPE_BanYueWanDao))
        return false;
    updateAttr();
    auto& native = core::NativeNetClient::getInstance();
    int count = 0;
    for (int i = -1; i <= 2; ++i) {
        // Keeps the direction within 0 to 7. The extra + 8 is needed because % keeps the sign in
        // C++: facing 0 with i = -1 gives -1, then 7. Facing 7 with i = 2 gives 9, then 1.
        const int d = ((state.mDir + i) % 8 + 8) % 8;
        const int64_t x = mainrole::NextX(state.mX, d), y = mainrole::NextY(state.mY, d);
        count += GetCanAttackPlayer(x, y);
        if (count >= 2)
            break;
        count += static_cast<int>(
            native.getGhostsAtPos(Const::GHOST_MONSTER, static_cast<int>(x), static_cast<int>(y)).size());
        if (count >= 2)
            break;
        // The role's own slaves stand on these tiles as well and must not count as targets, so
        // this list is tested one by one while the monsters are simply added by number.
        for (int64_t id : native.getGhostsAtPos(Const::GHOST_SLAVE, static_cast<int>(x), static_cast<int>(y)))
            if (!isMySlave(id))
                ++count;
        if (count >= 2)
            break;
    }
    return count >= 2;
}

// Returns how many players on the tile may be attacked. Group members, matched by name, and
// players whose guild name equals the role's are left out in every mode; the attack mode is looked
// at only after that.
int MainRoleObject::GetCanAttackPlayer(int64_t x, int64_t y) {
    auto avatar = updateAttr();
    const std::string ownGuild = avatar ? core::toText(avatar->NetAttr(Const::net_guild_name)) : std::string();
    auto& native = core::NativeNetClient::getInstance();
    int count = 0;
    for (int64_t id : native.getGhostsAtPos(Const::GHOST_PLAYER, static_cast<int>(x), static_cast<int>(y))) {
        auto g = native.getGhostByID(id);
        if (!g)
            continue;
        const std::string name = g->attrText(Const::net_name);
        const bool inGroup = std::any_of(NetClient.mGroupMembers.begin(), NetClient.mGroupMembers.end(),
                                         [&](const GroupMember& m) { return m.name == name; });
        if (inGroup || g->attrText(Const::net_guild_name) == ownGuild)
            continue;
        const bool red = g->attrInt(Const::net_pkvalue) >= 500;
        const bool grey = g->attrInt(Const::net_pkstate) > 0;
        // In peace mode only red or grey players count. A player with a pk value of 499 and pk
        // state 0 is passed over there, while 500, or any pk state above 0, is counted. In the
        // other modes both values are irrelevant.
        if (NetClient.mAttackMode != kPeaceMode || red || grey)
            ++count;
    }
    return count;
}

// Needs a current target and the learned skill. The range is a square of five by five tiles around
// the role, tested on each axis alone: (2, 1) is inside, (3, 0) is not.
bool MainRoleObject::canCastCiSha() {
    auto target = getAimGhost(m_aimGhostID);
    if (!target || !learned(Const::SKILL_TYPE_CiShaJianShu))
        return false;
    updateAttr();
    const int64_t dx = target->mX - state.mX, dy = target->mY - state.mY;
    return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
}

// Keeps the requested skill or replaces it by the job's standard spell. For the FS and DS jobs the
// basic attack and a skill without enough mana are replaced; other jobs get their skill back
// unchanged. The replacement itself is not tested for mana or for being learned.
int MainRoleObject::updateEnabledSkill(int skill) {
    auto avatar = updateAttr();
    // Stays empty when there is no avatar or the attribute gives no number, so that an unknown
    // mana value is not confused with a mana of 0.
    std::optional<int64_t> mp;
    if (avatar)
        mp = core::toInt(avatar->NetAttr(Const::net_mp));
    auto fallBack = [&](int spell) {
        return skill != Const::SKILL_TYPE_YiBanGongJi && game::checkMpEnough(NetClient.m_skillsDesp, skill, mp) ? skill
                                                                                                                : spell;
    };
    switch (state.mJob) {
    case Const::JOB_FS:
        return fallBack(Const::SKILL_TYPE_LeiDianShu);
    case Const::JOB_DS:
        return fallBack(Const::SKILL_TYPE_LingHunHuoFu);
    default:
        return skill;
    }
}

// Chooses the attack when no particular skill was asked for. For the DS job the result depends on
// the target: ShiDuShu until its buff shows on the last aimed ghost, LingHunHuoFu from then on.
// This call can change NetClient, so it is not a pure query.
int MainRoleObject::checkDefaultSkillAttack() {
    if (!updateAttr())
        return Const::SKILL_TYPE_YiBanGongJi;
    switch (state.mJob) {
    case Const::JOB_FS:
        return Const::SKILL_TYPE_LeiDianShu;
    case Const::JOB_DS:
        // The flag works once: it is cleared here, so only the first call after a change of target
        // takes this path. That call follows the player's auto-skill switch for ShiDuShu, which
        // the later calls do not consult.
        if (NetClient.mChangeAimFirst) {
            NetClient.mChangeAimFirst = false;
            return game::getSkillUseState(NetClient.NetAutoSkills, Const::SKILL_TYPE_ShiDuShu)
                       ? Const::SKILL_TYPE_ShiDuShu
                       : Const::SKILL_TYPE_YiBanGongJi;
        }
        return mainrole::checkShiDuShu(NetClient.mLastAimGhost) ? Const::SKILL_TYPE_LingHunHuoFu
                                                                : Const::SKILL_TYPE_ShiDuShu;
    default:
        return Const::SKILL_TYPE_YiBanGongJi;
    }
}

// Carries on the attack against the current target and returns 1 only when a cast was started. No
// value means that nothing was cast, either because the mode is off, the target is gone or the
// skill is not ready.
std::optional<int> MainRoleObject::keepEasyAi() {
    if (!state._aiKeepAttack && !state._readyKeepAttack)
        return std::nullopt;
    auto aim = getAimGhost(m_aimGhostID);
    // A missing or dead target ends the attack for good: both flags are dropped, so later calls
    // return at the first test until one of them is set again.
    if (!aim || core::toBool(aim->ghost->NetAttr(Const::net_dead))) {
        state._aiKeepAttack = false;
        state._readyKeepAttack = false;
        return std::nullopt;
    }
    // With only _readyKeepAttack set, the call checks the target and casts nothing; casting needs
    // _aiKeepAttack. While the skill cools down, the flags stay set and a later call tries again.
    if (state._aiKeepAttack) {
        const int skill = getAiSkill();
        if (skillReady(skill)) {
            startCastSkill(skill);
            return 1;
        }
    }
    return std::nullopt;
}

// Returns the living monster that comes first by priorityKey, or no value when none is around. A
// monster on the role's own tile is therefore chosen only when there is no other of the same task
// rank.
std::optional<mainrole::AimGhost> MainRoleObject::getAutoFightMonster() {
    auto monsters = getRoleAround(Const::GHOST_MONSTER);
    // A corpse stays in view until it leaves; chosen, it would restart the fight every frame.
    std::erase_if(monsters, [](const mainrole::AimGhost& m) {
        // Either sign is enough, so a monster whose health is already 0 is dropped even if its
        // dead attribute is not set.
        return m.mHp <= 0 || core::toBool(m.ghost->NetAttr(Const::net_dead));
    });
    // Tested after the corpses are removed, because front() on an empty vector is undefined
    // behaviour.
    if (monsters.empty())
        return std::nullopt;
    sortByPriority(monsters);
    return monsters.front();
}

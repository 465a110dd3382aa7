// The main role's skill lists, buff tests, cast range and the order of the monsters around it.
#include "app/Const.h"
#include "app/MainRole.h"
#include "app/zuvek/GameSkillRules.h"
#include "app/zuvek/NetClient.h"
#include "core/MainAvatar.h"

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
    if (ghostId < 0 || ghostId > int64_t(UINT32_MAX))
        return false;
    auto it = NetClient.mNetBuff.find(static_cast<uint32_t>(ghostId));
    if (it == NetClient.mNetBuff.end())
        return false;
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

bool checkMoFaDun(int64_t ghostId) {
    return hasBuffIn(ghostId, 30000, 10);
}

bool checkShiDuShu(int64_t ghostId) {
    return hasBuffIn(ghostId, 31000, 10);
}

bool checkShengJiaShu(int64_t ghostId) {
    return hasBuffIn(ghostId, 32000, 13);
}

} // namespace mainrole

bool MainRoleObject::checkSkillCastDistance(int skill, const core::NetGhost* ghost) {
    const auto* desp = game::getSkillDesp(NetClient.m_skillsDesp, skill);
    if (!desp)
        return false;
    const int64_t maxDis = std::max<int64_t>(desp->mMaxDis, 0);
    return getDistanceSQ(ghost) <= maxDis * maxDis;
}

namespace {

// The sort key: task targets first, then positive distances ascending, the role's own tile last.
using PriorityKey = std::tuple<int, int, int64_t>;

PriorityKey priorityKey(const MainRoleObject& role, const mainrole::AimGhost& m) {
    const int64_t sq = mainrole::squaredTileDistance(role.state.mX, role.state.mY, m.mX, m.mY);
    return {role.isTaskTargetMon(m) ? 0 : 1, sq == 0 ? 1 : 0, sq};
}

} // namespace

bool MainRoleObject::isMonHigherPriority(const mainrole::AimGhost& a, const mainrole::AimGhost& b) {
    if (!updateAttr())
        return false;
    return priorityKey(*this, a) < priorityKey(*this, b);
}

void MainRoleObject::sortByPriority(std::vector<mainrole::AimGhost>& monsters) {
    if (!updateAttr())
        return;
    std::vector<std::pair<PriorityKey, mainrole::AimGhost>> keyed;
    keyed.reserve(monsters.size());
    for (auto& m : monsters)
        keyed.emplace_back(priorityKey(*this, m), std::move(m));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        monsters[i] = std::move(keyed[i].second);
}

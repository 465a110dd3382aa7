// Skill rules: cool-downs, MP, automatic casting and skill families. They read the network client's skill
// descriptions (any list of records with skill_id, mConsumeMp, mCastWay, mSKillCD, mPublicCD) and last-cast tables
// (skill id -> clock time in ms) as arguments.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace game {

bool isWarriorSkill(int id);
bool isWizardSkill(int id);
bool isTaoistSkill(int id);
bool IsLieHuoTypeSkill(int id);
// No skill is an on/off switch skill.
inline bool IsSwitchSkill(int) {
    return false;
}

// The first description with that skill id, walking from the front.
template <class List> auto getSkillDesp(const List& m_skillsDesp, int skill_type) {
    const typename List::value_type* found = nullptr;
    for (const auto& d : m_skillsDesp)
        if (d.skill_id == skill_type) {
            found = &d;
            break;
        }
    return found;
}

// Own and public cool-down (ms), in that order.
template <class List>
std::optional<std::pair<int64_t, int64_t>> getSkillCDTime(const List& m_skillsDesp, int skill_type) {
    auto d = getSkillDesp(m_skillsDesp, skill_type);
    if (!d)
        return std::nullopt;
    return std::pair<int64_t, int64_t>(d->mSKillCD, d->mPublicCD);
}

// avatarMp: the own avatar's net_mp; nothing without an avatar.
template <class List> bool checkMpEnough(const List& m_skillsDesp, int skill_type, std::optional<int64_t> avatarMp) {
    auto d = getSkillDesp(m_skillsDesp, skill_type);
    return d && avatarMp && *avatarMp >= d->mConsumeMp;
}

// Ready once both cool-downs have passed since the last cast; a skill never cast gets a last cast of 0 in
// both tables. With `alert` and the DEBUG switch at 1 the reason is posted through alertLocalMsg.
template <class List, class CDMap>
bool checkSkillCD(const List& m_skillsDesp, CDMap& mSkillCDTime, CDMap& mPublicCDTime, int skill_type, int64_t now,
                  bool alert = false, int debugSwitch = 0,
                  const std::function<void(const std::string&)>& alertLocalMsg = {}) {
    auto notice = [&](const std::string& text) {
        if (alert && debugSwitch == 1 && alertLocalMsg)
            alertLocalMsg(text);
    };
    if (IsSwitchSkill(skill_type))
        return true;
    auto cd = getSkillCDTime(m_skillsDesp, skill_type);
    if (!cd) {
        notice("<font color='#30ff00'>无法获取技能" + std::to_string(skill_type) + "的CD时间！");
        return false;
    }
    auto& publicLast = mPublicCDTime.try_emplace(skill_type, 0).first->second;
    if (now - cd->second < publicLast) {
        notice("<font color='#30ff00'>技能" + std::to_string(skill_type) + "在公共CD中！");
        return false;
    }
    auto& ownLast = mSkillCDTime.try_emplace(skill_type, 0).first->second;
    if (now - cd->first < ownLast) {
        notice("<font color='#30ff00'>技能" + std::to_string(skill_type) + "在CD中！");
        return false;
    }
    return true;
}

template <class AutoList> bool getSkillUseState(const AutoList& NetAutoSkills, int skillid) {
    return std::find(std::begin(NetAutoSkills), std::end(NetAutoSkills), skillid) != std::end(NetAutoSkills);
}

template <class List> bool IsPassiveSkill(const List& m_skillsDesp, int skill_type) {
    auto d = getSkillDesp(m_skillsDesp, skill_type);
    return d && d->mCastWay == 3;
}
} // namespace game

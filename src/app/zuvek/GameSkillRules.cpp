/*
 * Tests skill ids against Const: three families take ids strictly between two bounds, excluding
 * the bounds themselves, and the fourth matches any of three single ids.
 */
#include "app/zuvek/GameSkillRules.h"

#include "app/Const.h"

bool game::isWarriorSkill(int id) {
    return id > Const::SKILL_TYPE_YiBanGongJi && id < Const::SKILL_TYPE_ZhuRiJianFa;
}

bool game::isWizardSkill(int id) {
    return id > Const::SKILL_TYPE_HuoQiuShu && id < Const::SKILL_TYPE_LiuXingHuoYu;
}

bool game::isTaoistSkill(int id) {
    return id > Const::SKILL_TYPE_ZhiYuShu && id < Const::SKILL_TYPE_ZhaoHuanYueLing;
}

bool game::IsLieHuoTypeSkill(int id) {
    return id == Const::SKILL_TYPE_LieHuoJianFa || id == Const::SKILL_TYPE_PoTianZhan ||
           id == Const::SKILL_TYPE_ZhuRiJianFa;
}

/*
 * Exercises the skill rules on hand-made skill descriptions and cool-down tables. The current time
 * is an argument, so cool-downs are tested to the exact tick without a clock. A cast is recorded
 * in both the own and the public table, a later query compares the elapsed time with each
 * cool-down, and refusals are collected as notices. The last test needs only skill ids and checks
 * the bounds of the skill families.
 */
#include "app/zuvek/GameSkillRules.h"
#include "app/Const.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace game_skill_rules_test {

namespace R = game;

// The rules accept this local type, so they are templates that read the members by name. Renaming
// a field here breaks the build of the rules that use it.
struct Desp {
    int skill_id;
    int64_t mConsumeMp;
    int mCastWay;
    int64_t mSKillCD;
    int64_t mPublicCD;
};

struct SkillTest : ::testing::Test {
    // The third entry repeats skill 104 with other values, so a lookup that returned the last
    // match would fail the tests.
    std::vector<Desp> desps{{104, 10, 1, 2000, 1000}, {105, 0, 3, 0, 0}, {104, 99, 1, 1, 1}};
    // Both maps hold the time of the last cast by skill id; a skill without an entry counts as
    // cast at 0.
    std::map<int, int64_t> own, pub;
    std::vector<std::string> notices;
    std::function<void(const std::string&)> post = [this](const std::string& s) { notices.push_back(s); };

    // Asks with the alert on and the debug value 1, the combination in which a refusal also posts
    // a notice.
    bool ready(int skill, int64_t now) { return R::checkSkillCD(desps, own, pub, skill, now, true, 1, post); }
    void cast(int skill, int64_t at) { own[skill] = pub[skill] = at; }
};

TEST_F(SkillTest, DescriptionIsTheFirstMatch) {
    auto d = R::getSkillDesp(desps, 104);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mConsumeMp, 10);
    EXPECT_EQ(R::getSkillCDTime(desps, 104), (std::pair<int64_t, int64_t>{2000, 1000}));
    EXPECT_FALSE(R::getSkillDesp(desps, 1));
    EXPECT_FALSE(R::getSkillCDTime(desps, 1));
}

// A cool-down is over once the elapsed time equals it: 10999 - 10000 = 999 is refused, 11000 -
// 10000 = 1000 passes. With the own cool-down cut to 500, only the public one can refuse.
TEST_F(SkillTest, PublicCoolDownBoundary) {
    desps[0].mSKillCD = 500; // own cool-down shorter than the public one
    cast(104, 10000);
    EXPECT_FALSE(ready(104, 10999));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "<font color='#30ff00'>技能104在公共CD中！");
    EXPECT_TRUE(ready(104, 11000));
}

// At 11000 the elapsed 1000 satisfies the public cool-down but not the own one of 2000, and the
// notice text tells the two apart.
TEST_F(SkillTest, OwnCoolDownAfterPublic) {
    cast(104, 10000);
    EXPECT_FALSE(ready(104, 11000)); // public passed, own (2000) not
    EXPECT_EQ(notices.back(), "<font color='#30ff00'>技能104在CD中！");
    EXPECT_TRUE(ready(104, 12000));
}

// For a skill never cast the cool-down runs from 0, so 1999 is refused and 2000 passes. The query
// also inserts the missing entries, which the at() calls rely on since they throw for an absent
// key. Zero cool-downs allow a cast at the very same time.
TEST_F(SkillTest, NeverCastAndZeroCoolDowns) {
    EXPECT_FALSE(ready(104, 1999));
    EXPECT_TRUE(ready(104, 2000));
    EXPECT_EQ(own.at(104), 0); // created as never cast
    EXPECT_EQ(pub.at(104), 0);
    cast(105, 5000);
    EXPECT_TRUE(ready(105, 5000));
}

// A skill without description is refused however late it is. Silencing the notices must not change
// the answer, so both quiet calls still return false.
TEST_F(SkillTest, NoDescriptionAndQuietBuilds) {
    EXPECT_FALSE(ready(1, 1000000));
    EXPECT_EQ(notices.back(), "<font color='#30ff00'>无法获取技能1的CD时间！");
    notices.clear();
    cast(104, 10000);
    EXPECT_FALSE(R::checkSkillCD(desps, own, pub, 104, 10001, true, 0, post));  // DEBUG other than 1
    EXPECT_FALSE(R::checkSkillCD(desps, own, pub, 104, 10001, false, 1, post)); // no alert asked
    EXPECT_TRUE(notices.empty());
}

TEST_F(SkillTest, MpPassiveAndAutoCast) {
    // A cost equal to the remaining points is enough, and the cost is the 10 of the first entry,
    // not the 99 of its duplicate.
    EXPECT_TRUE(R::checkMpEnough(desps, 104, 10));
    EXPECT_FALSE(R::checkMpEnough(desps, 104, 9));
    EXPECT_FALSE(R::checkMpEnough(desps, 104, std::nullopt)); // no avatar
    EXPECT_FALSE(R::checkMpEnough(desps, 1, 1000));
    EXPECT_TRUE(R::IsPassiveSkill(desps, 105));
    EXPECT_FALSE(R::IsPassiveSkill(desps, 104));
    EXPECT_FALSE(R::IsPassiveSkill(desps, 1));
    EXPECT_FALSE(R::getSkillUseState(std::vector<int>{}, 104));
    EXPECT_TRUE(R::getSkillUseState(std::vector<int>{3, 104}, 104));
}

// The families may overlap: 106 and 107 are warrior and LieHuo skills at once, while 109 is LieHuo
// only. The taoist range stops just before SKILL_TYPE_ZhaoHuanYueLing, so its upper bound moves
// with that constant.
TEST(SkillFamilies, Bounds) {
    struct Case {
        int id;
        bool warrior, wizard, taoist, liehuo;
    };
    const Case cases[] = {
        {100, false, false, false, false},
        {101, true, false, false, false},
        {106, true, false, false, true},
        {107, true, false, false, true},
        {108, true, false, false, false},
        {109, false, false, false, true},
        {401, false, false, false, false},
        {402, false, true, false, false},
        {416, false, true, false, false},
        {417, false, false, false, false},
        {501, false, false, false, false},
        {502, false, false, true, false},
        {Const::SKILL_TYPE_ZhaoHuanYueLing - 1, false, false, true, false},
        {Const::SKILL_TYPE_ZhaoHuanYueLing, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::isWarriorSkill(c.id), c.warrior) << c.id;
        EXPECT_EQ(R::isWizardSkill(c.id), c.wizard) << c.id;
        EXPECT_EQ(R::isTaoistSkill(c.id), c.taoist) << c.id;
        EXPECT_EQ(R::IsLieHuoTypeSkill(c.id), c.liehuo) << c.id;
    }
}

} // namespace game_skill_rules_test

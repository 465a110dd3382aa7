// Skill effect frame data and the animation helpers: frame records, run-length timing with its
// hidden lead-in and sound cue, avatar actions at the fixed rhythm, facings, run times, tiles.
#include "app/layers/LayerBattle.h"
#include "app/GlobalDef.h"
#include "app/PlayAudio.h"
#include "app/battle/skillFrameRate.h"
#include "app/init.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/NativeCore.h"
#include "core/NativeNetClient.h"
#include "core/SpriteFrameManager.h"
#include "host/Audio.h"
#include "host/FileUtils.h"
#include "host/HostFixture.h"
#include "host/Sprite.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

namespace layer_battle_test {

using namespace LayerBattle;

// A record holds the picture count n, the frame count f, then f picture indexes, one per 1/30 s,
// with -1 for a blank. Row gives n, f and the number of leading blanks. For 11060 these are 5, 13
// and 6: the record has 2 + 13 = 15 entries, the first six frames are -1 and the other seven lie
// in 0 to 4, so no blank comes after the lead-in.
TEST(SkillFrameRate, EveryRecordKeepsItsFormAndTheTableOfCounts) {
    struct Row {
        int key, n, f, lead;
    };
    const Row rows[] = {
        {11020, 7, 12, 1},  {13020, 7, 12, 1},  {11030, 7, 12, 1},  {13030, 7, 12, 1},  {11050, 9, 16, 1},
        {13050, 9, 16, 1},  {11060, 5, 13, 6},  {13060, 5, 13, 6},  {11040, 6, 12, 0},  {21330, 3, 15, 8},
        {23330, 3, 15, 8},  {21370, 9, 18, 2},  {23370, 9, 18, 2},  {21320, 6, 16, 4},  {21350, 6, 16, 2},
        {23350, 6, 16, 2},  {21360, 10, 15, 4}, {21340, 8, 15, 2},  {23340, 8, 15, 2},  {31610, 10, 18, 2},
        {33610, 10, 18, 2}, {31620, 11, 19, 2}, {33620, 9, 19, 2},  {31630, 12, 18, 2}, {33630, 12, 19, 2},
        {31640, 9, 17, 2},  {33640, 9, 17, 2},  {31650, 15, 27, 0}, {33650, 15, 27, 0}, {31660, 8, 17, 2}};
    for (const Row& r : rows) {
        const std::vector<int>* rec = skillFrameRate::getRate(r.key);
        ASSERT_TRUE(rec) << r.key;
        ASSERT_EQ(rec->size(), static_cast<size_t>(2 + r.f)) << r.key;
        EXPECT_EQ((*rec)[0], r.n) << r.key;
        EXPECT_EQ((*rec)[1], r.f) << r.key;
        for (int i = 0; i < r.f; ++i) {
            const int index = (*rec)[2 + i];
            if (i < r.lead)
                EXPECT_EQ(index, -1) << r.key << " frame " << i;
            else
                EXPECT_TRUE(index >= 0 && index < r.n) << r.key << " frame " << i;
        }
    }
    // No rage variant beyond the table.
    for (int base : {11040, 21320, 21360, 31660})
        EXPECT_FALSE(skillFrameRate::getRate(base + 2000)) << base;
}

TEST(SkillFrameRate, QuotedRecordsTimesAndSounds) {
    // 7 pictures over 12 frames: one blank, picture 0 for one frame, 1 to 3 for two frames each, 4
    // and 5 for one each, 6 for two, so 1 + 1 + 6 + 2 + 2 = 12.
    EXPECT_EQ(*skillFrameRate::getRate(11020), (std::vector<int>{7, 12, -1, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 6}));
    EXPECT_EQ(*skillFrameRate::getRate(21330),
              (std::vector<int>{3, 15, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 1, 2, 2}));
    // The time is the frame count over 30 a second, blanks included: 12 / 30 = 0.4 s. An unknown
    // key gives 0, not an error.
    EXPECT_DOUBLE_EQ(skillFrameRate::getSkillTime(11020), 12.0 / 30);
    EXPECT_DOUBLE_EQ(skillFrameRate::getSkillTime(31650), 27.0 / 30);
    EXPECT_DOUBLE_EQ(skillFrameRate::getSkillTime(21350), 16.0 / 30);
    EXPECT_EQ(skillFrameRate::getSkillTime(99999), 0);
    EXPECT_FALSE(skillFrameRate::getRate(99999));
    // The left pair carries the effect number and an unused 0; the right one is the expected sound
    // and the frame it starts at. For 21330 the pair 0, 0 means that it has no sound.
    const std::pair<int, int> sounds[][2] = {
        {{10220, 0}, {10200, 6}},  {{21330, 0}, {0, 0}},     {{11020, 0}, {10000, 1}},
        {{13020, 0}, {10100, 6}},  {{10120, 0}, {10100, 6}}, {{10310, 0}, {10300, 7}},
        {{30003, 0}, {30000, 11}}, {{30203, 0}, {30100, 3}}, {{50002, 0}, {50001, 1}},
    };
    for (const auto& s : sounds)
        EXPECT_EQ(skillFrameRate::getSkillSound(s[0].first), s[1]) << s[0].first;
}

TEST(SkillFrameRate, PreviewStages) {
    const auto& c = skillFrameRate::skillConfig();
    ASSERT_TRUE(c.count(0));
    EXPECT_EQ(c.at(0).mine.res1, 0);
    EXPECT_FALSE(c.at(0).other);
    EXPECT_EQ(c.at(11020).rep, 3);
    EXPECT_EQ(c.at(11040).mine.move, host::Vec2(198, 0));
    EXPECT_EQ(c.at(11040).mine.action, 2);
    ASSERT_TRUE(c.at(21330).other);
    EXPECT_EQ(c.at(21330).other->res1, 21331);
    EXPECT_EQ(c.at(21330).other->pos, skillFrameRate::pos2);
    EXPECT_EQ(c.at(21370).mine.zorder, -1);
    EXPECT_EQ(c.at(23350).mine.res2, 23351);
    EXPECT_EQ(c.at(23350).mine.rep2, 60);
    EXPECT_EQ(c.at(23350).mine.res3, 23352);
    EXPECT_EQ(c.at(23340).huoqiang, 1);
    EXPECT_EQ(c.at(31610).mine.res2, 31611);
    EXPECT_EQ(c.at(31610).other->res1, 31612);
    EXPECT_FLOAT_EQ(*c.at(31660).mine.opacity, 127.5f);
    EXPECT_EQ(c.at(33620).other->cloth, 33000);
    EXPECT_EQ(c.at(33620).other->vis, 0);
    EXPECT_EQ(c.at(33620).other->pos, skillFrameRate::pos3);
    // What the stages share: the mine side stands at pos1 with facing 2 and plays the effect whose
    // number is the key. Key 0 is an entry like the others and counts among the 31.
    for (const auto& [key, stage] : c) {
        EXPECT_EQ(stage.mine.pos, skillFrameRate::pos1) << key;
        EXPECT_EQ(stage.mine.dir, 2) << key;
        EXPECT_EQ(stage.mine.res1, key) << key;
    }
    EXPECT_EQ(c.size(), 31u);
}

TEST(LayerBattleRules, FacingFoldZordersAndRunTime) {
    // Facings are brought into 0 to 7, and 5 to 7 then use the mirrored art of 8 - d: 5 gives 3, 7
    // gives 1. Out of range, -2 becomes 6 and so 2 mirrored, and 10 becomes 2.
    const std::pair<int, Facing> folds[] = {{0, {0, false}}, {2, {2, false}}, {4, {4, false}}, {5, {3, true}},
                                            {6, {2, true}},  {7, {1, true}},  {-2, {2, true}}, {10, {2, false}}};
    for (const auto& [in, out] : folds) {
        EXPECT_EQ(foldFacing(in).dir, out.dir) << in;
        EXPECT_EQ(foldFacing(in).mirrored, out.mirrored) << in;
    }
    // The weapon lies at 2 for facing 0 and at 4 for facing 4, so its drawing order depends on the
    // facing; shadow and skill keep theirs for all eight.
    EXPECT_EQ(zorderOf(0, "weapon"), 2);
    EXPECT_EQ(zorderOf(4, "weapon"), 4);
    EXPECT_EQ(zorderOf(6, "cloth"), zorderOf(2, "cloth"));
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(zorderOf(d, "shadow"), 1);
        EXPECT_EQ(zorderOf(d, "skill"), 5);
        // A mirrored facing must use the row of the facing it borrows its art from, or the parts
        // would overlap in the wrong order.
        EXPECT_EQ(zorderTable[d], zorderTable[foldFacing(d).dir]) << d;
    }
    EXPECT_EQ(zorderOf(0, "mount"), 0);
    // A tile is 66 by 44 pixels and costs 8/30 s, and the two axes add up: 132 / 66 + 88 / 44 = 4
    // tiles make 32/30 s, while 132 alone is 2 tiles and 16/30 s. The direction of travel does not
    // matter.
    EXPECT_NEAR(moveTime({0, 0}, {132, 88}), 32.0 / 30, 1e-12);
    EXPECT_NEAR(moveTime({0, 0}, {132, 0}), 16.0 / 30, 1e-12);
    EXPECT_NEAR(moveTime({132, 88}, {0, 0}), 32.0 / 30, 1e-12);
    // Adds up the units of 1/30 s in a state's row, which is the length of the action with its
    // full set of pictures: the 48 for STAND is the 48/30 s measured further down.
    int units[8] = {};
    for (int s = 0; s < 8; ++s)
        for (int u : FRAME_INDEX[s])
            units[s] += u;
    EXPECT_EQ(units[STATE::STAND], 48);
    EXPECT_EQ(units[STATE::PREPARE], 1);
    EXPECT_EQ(units[STATE::SKILL], 17);
    EXPECT_EQ(units[STATE::ATTACK], 11);
}

// Gives the animation tests a temp directory as the single search path, so that the art found is
// what a test wrote with atlas(). The managers and the audio engine are singletons, so they are
// reset before and after a test to keep loaded atlases and recorded sounds from carrying over.
class LayerBattleAnim : public HostFrameTest {
protected:
    void SetUp() override {
        HostFrameTest::SetUp();
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        auto& fu = host::FileUtils::getInstance();
        fu.setSearchPaths({dir.path()});
        core::bindHost();
        host::AudioEngine::getInstance().reset();
        PlayAudio::reset();
        G_SwitchEffect = 1;
    }
    void TearDown() override {
        core::AnimationManager::getInstance().reset();
        core::SpriteFrameManager::getInstance().reset();
        host::FileUtils::getInstance().reset();
        host::AudioEngine::getInstance().reset();
        HostFrameTest::TearDown();
    }
    // An atlas of `count` frames named <prefix><nn> in group/id.
    void atlas(int group, int id, const std::string& prefix, int count) {
        host::FileUtils::getInstance().createDirectory(dir.path() + "/anim/" + std::to_string(group));
        // Append mode lets a second call add frames to the same atlas, as the stand and attack
        // pictures of cloth 100 need.
        std::ofstream out(dir.path() + "/anim/" + std::to_string(group) + "/" + std::to_string(id) + ".atlas",
                          std::ios::app);
        for (int i = 0; i < count; ++i)
            out << "frame " << prefix << (i < 10 ? "0" : "") << i << " 0 0 8 8\n";
    }
    // Plays the action for `units` of 1/30 s in fine steps and returns what the sprite showed as
    // runs of (picture, units); "-" while hidden.
    std::vector<std::pair<std::string, int>> play(const host::ActionPtr& action, int units) {
        auto sprite = host::Sprite::create();
        scene->addChild(sprite);
        sprite->runAction(action);
        constexpr int kStepsPerUnit = 10;
        std::vector<std::pair<std::string, int>> runs;
        for (int i = 0; i < units * kStepsPerUnit; ++i) {
            director().step(1.0 / 30 / kStepsPerUnit);
            std::string shown = sprite->isVisible() ? sprite->getPictureName() : "-";
            if (runs.empty() || runs.back().first != shown)
                runs.push_back({shown, 0});
            ++runs.back().second;
        }
        // Turns steps back into units with rounding, so a picture change that falls a step early
        // or late does no harm: (119 + 5) / 10 and (121 + 5) / 10 both give 12.
        for (auto& r : runs)
            r.second = (r.second + kStepsPerUnit / 2) / kStepsPerUnit;
        return runs;
    }
    std::vector<std::string> soundPlays() {
        std::vector<std::string> out;
        // The headless audio backend keeps a list of calls; the play calls in it give the files in
        // order.
        for (const auto& c : host::AudioEngine::getInstance().headless()->calls)
            if (c.op == "play")
                out.push_back(c.file);
        return out;
    }
    testsupport::TempDir dir;
};

using Runs = std::vector<std::pair<std::string, int>>;

TEST_F(LayerBattleAnim, ActionsPlayAtTheFixedRhythmWithTheImagesTheyHave) {
    // The frame names start with the state and the facing, so 0_2_ is standing and 4_2_ attacking,
    // both at facing 2.
    atlas(AVATAR_RES::CLOTH, 100, "0_2_", 6); // stand holds 6 images, the row uses 4
    atlas(AVATAR_RES::CLOTH, 100, "4_2_", 3); // attack holds 3 of the 6 the row uses
    auto stand = getActionAnimate(AVATAR_RES::CLOTH, 100, STATE::STAND, 2);
    ASSERT_TRUE(stand);
    EXPECT_NEAR(stand->getDuration(), 48.0 / 30, 1e-6);
    EXPECT_EQ(play(stand, 48), (Runs{{"0_2_00", 12}, {"0_2_01", 12}, {"0_2_02", 12}, {"0_2_03", 12}}));
    auto attack = getActionAnimate(AVATAR_RES::CLOTH, 100, STATE::ATTACK, 2);
    ASSERT_TRUE(attack);
    // The length follows the pictures that exist: three runs of 2 units make 6, not the 11 units
    // of the full row.
    EXPECT_NEAR(attack->getDuration(), 6.0 / 30, 1e-6);
    EXPECT_EQ(play(attack, 6), (Runs{{"4_2_00", 2}, {"4_2_01", 2}, {"4_2_02", 2}}));
    EXPECT_FALSE(getActionAnimate(AVATAR_RES::CLOTH, 100, STATE::WALK, 2)) << "no walk frames";
    EXPECT_FALSE(getActionAnimate(AVATAR_RES::CLOTH, 999, STATE::STAND, 2)) << "no resource";
    EXPECT_FALSE(getActionAnimate(AVATAR_RES::CLOTH, 100, STATE::DAZUO, 2)) << "no frame times";
}

TEST_F(LayerBattleAnim, SkillEffectHidesItsLeadInThenPlaysRunsAndCuesItsSound) {
    // 11060: six blank frames, then 0, 0, 1, 2, 2, 3, 3 of five pictures; no sound entry.
    atlas(AVATAR_RES::EFFECT, 11060, "e", 5);
    auto a = newSkillAnimateWithFrameData(11060, 2);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->getDuration(), 13.0 / 30, 1e-6);
    EXPECT_EQ(play(a, 13), (Runs{{"-", 6}, {"e00", 2}, {"e01", 1}, {"e02", 2}, {"e03", 2}}));
    // 11020: one blank frame, sound 10000 at frame 1 counted from the start of the lead-in.
    atlas(AVATAR_RES::EFFECT, 11020, "s", 7);
    auto b = newSkillAnimateWithFrameData(11020, 2);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->getDuration(), 12.0 / 30, 1e-6);
    auto sprite = host::Sprite::create();
    scene->addChild(sprite);
    sprite->runAction(b);
    // 0.9 of a frame is short of the cue at frame 1; another 0.2 brings the time to 1.1 frames and
    // past it.
    director().step(0.9 / 30);
    EXPECT_TRUE(soundPlays().empty());
    director().step(0.2 / 30);
    EXPECT_EQ(soundPlays(), std::vector<std::string>{"sound/10000.mp3"});
}

TEST_F(LayerBattleAnim, SkillEffectWithoutFrameDataOrArt) {
    // No frame data: the manager's own timing (4 units per frame).
    atlas(AVATAR_RES::EFFECT, 40000, "n", 2);
    auto own = newSkillAnimateWithFrameData(40000, 4);
    ASSERT_TRUE(own);
    EXPECT_NEAR(own->getDuration(), 8.0 / 30, 1e-6);
    // No art but a sound: the cue alone, 6/30 s.
    auto cue = newSkillAnimateWithFrameData(13020, 2);
    ASSERT_TRUE(cue);
    EXPECT_NEAR(cue->getDuration(), 6.0 / 30, 1e-6);
    play(cue, 7);
    EXPECT_EQ(soundPlays(), std::vector<std::string>{"sound/10100.mp3"});
    // Neither: nothing.
    EXPECT_FALSE(newSkillAnimateWithFrameData(21330, 4));
    // Art with fewer pictures than the record names: the runs beyond it are skipped.
    atlas(AVATAR_RES::EFFECT, 21360, "h", 3);
    auto cut = newSkillAnimateWithFrameData(21360, 4);
    ASSERT_TRUE(cut);
    EXPECT_EQ(play(cut, 8), (Runs{{"-", 4}, {"h00", 2}, {"h01", 1}, {"h02", 1}}));
}

// Adds a small battlefield: caster and target stand on one row, 298 - 100 = 198 pixels apart,
// which is 3 tiles of 66. Both have z-order 3, so what an effect places beside them at 2 is drawn
// behind them and at 4 in front. NetClient is reloaded before and after a test because desp()
// writes into its global list.
class LayerBattleSkills : public LayerBattleAnim {
protected:
    void SetUp() override {
        LayerBattleAnim::SetUp();
        NetClient.reload();
        battle = host::Node::create();
        scene->addChild(battle);
        caster = host::Node::create();
        caster->setPosition({100, 100});
        target = host::Node::create();
        target->setPosition({298, 100});
        battle->addChild(caster, 3);
        battle->addChild(target, 3);
    }
    void TearDown() override {
        NetClient.reload();
        LayerBattleAnim::TearDown();
    }
    void desp(int skill, int effect) {
        SkillDesp d;
        d.skill_id = skill;
        d.mEffectResID = effect;
        NetClient.m_skillsDesp.push_back(d);
    }
    // Hands out raw pointers, valid while the node still holds the sprites; collect them again
    // after a step that may remove some.
    static std::vector<host::Sprite*> sprites(const host::NodePtr& n) {
        std::vector<host::Sprite*> out;
        for (const auto& c : n->getChildren())
            if (auto* s = dynamic_cast<host::Sprite*>(c.get()))
                out.push_back(s);
        return out;
    }
    host::NodePtr battle, caster, target;
};

TEST_F(LayerBattleSkills, SkillsOutsideTheTableOrWithoutDescriptionOrArtGiveNothing) {
    // 101 is refused as outside the table, 103 for want of a description, and 508 although it has
    // one, since 31630 has neither art nor sound here.
    EXPECT_FALSE(getSkillAction(101, caster, target, 2));
    EXPECT_FALSE(getSkillAction(103, caster, target, 2)) << "no description";
    desp(103, 11020);
    desp(508, 31630);
    EXPECT_FALSE(getSkillAction(508, caster, target, 2)) << "no art, no sound";
    EXPECT_TRUE(hasSkillAction(513)) << "the tiger guard, now that the duel has its companion";
}

TEST_F(LayerBattleSkills, AnEffectOnTheCasterIsMirroredAsTheCasterAndGoesWhenItEnds) {
    atlas(AVATAR_RES::EFFECT, 11020, "s", 7);
    desp(103, 11020);
    auto action = getSkillAction(103, caster, target, 6);
    ASSERT_TRUE(action);
    EXPECT_NEAR(action->getDuration(), 12.0 / 30, 1e-6);
    battle->runAction(action);
    director().step(0.5 / 30);
    auto shown = sprites(caster);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->isBlendAdditive());
    EXPECT_TRUE(shown[0]->isFlippedX()) << "facing 6 is facing 2 mirrored";
    EXPECT_EQ(shown[0]->getPosition(), host::Vec2(0, 0));
    // 0.5 + 12 frames are past the 12 of the effect, so its sprite must be gone from the caster.
    director().step(12.0 / 30);
    EXPECT_TRUE(sprites(caster).empty());
}

TEST_F(LayerBattleSkills, FixedFacingsThunderboltShieldAndPoison) {
    atlas(AVATAR_RES::EFFECT, 21330, "t", 3);
    atlas(AVATAR_RES::EFFECT, 21331, "u", 2);
    desp(405, 21330);
    auto bolt = getSkillAction(405, caster, target, 6);
    ASSERT_TRUE(bolt);
    battle->runAction(bolt);
    director().step(0.5 / 30);
    auto placed = sprites(battle);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_FALSE(placed[0]->isFlippedX()) << "fixed facing 4 is never mirrored";
    EXPECT_EQ(placed[0]->getPosition(), host::Vec2(100, 100));
    // The first part lasts the 15 frames of 21330; 0.5 + 15 = 15.5 frames in, the second part is
    // showing at the target.
    director().step(15.0 / 30);
    ASSERT_EQ(sprites(battle).size(), 1u);
    EXPECT_EQ(sprites(battle)[0]->getPosition(), host::Vec2(298, 100)) << "the bolt jumped to the target";

    atlas(AVATAR_RES::EFFECT, 21350, "m", 6);
    desp(412, 21350);
    // Casts twice on purpose: the second cast must find the shield of the first instead of
    // stacking another one on the caster.
    for (int i = 0; i < 2; ++i) {
        auto shield = getSkillAction(412, caster, target, 2);
        ASSERT_TRUE(shield);
        EXPECT_NEAR(shield->getDuration(), 16.0 / 30, 1e-6);
        battle->runAction(shield);
        director().step(1.0 / 60);
    }
    EXPECT_EQ(sprites(caster).size(), 1u) << "one shield, reused";
    director().step(5);
    EXPECT_EQ(sprites(caster).size(), 1u) << "the shield stays";

    atlas(AVATAR_RES::EFFECT, 31640, "p", 9);
    atlas(AVATAR_RES::EFFECT, 31641, "q", 2);
    desp(503, 31640);
    auto poison = getSkillAction(503, caster, target, 6);
    ASSERT_TRUE(poison);
    battle->runAction(poison);
    director().step(0.5 / 30);
    EXPECT_EQ(sprites(target).size(), 1u);
    // One of the two is the shield from before, which is still on the caster; the other belongs to
    // the poison cast.
    EXPECT_EQ(sprites(caster).size(), 2u);
}

TEST_F(LayerBattleSkills, FireWallBurnsAroundTheTargetAndTheTalismanFliesToIt) {
    atlas(AVATAR_RES::EFFECT, 21340, "w", 8);
    atlas(AVATAR_RES::EFFECT, 21341, "f", 2);
    desp(409, 21340);
    auto wall = getSkillAction(409, caster, target, 2);
    ASSERT_TRUE(wall);
    battle->runAction(wall);
    director().step(0.5 / 30);
    ASSERT_EQ(sprites(caster).size(), 1u);
    EXPECT_EQ(sprites(caster)[0]->getLocalZOrder(), 4);
    // Keyed by the rounded offset so that float noise does not matter. The flames take the four
    // neighbouring tiles, 66 pixels to the sides and 44 up and down. The lower one gets z-order 4
    // and the upper one 2, so they are drawn in front of and behind the fighters at 3.
    std::map<std::pair<int, int>, int> flames; // offset from the target -> z-order
    for (auto* sp : sprites(battle))
        flames[{std::lround(sp->getPosition().x - 298), std::lround(sp->getPosition().y - 100)}] = sp->getLocalZOrder();
    const std::map<std::pair<int, int>, int> expected{{{-66, 0}, 3}, {{66, 0}, 3}, {{0, 44}, 2}, {{0, -44}, 4}};
    EXPECT_EQ(flames, expected);
    // The fire lasts 15 * 8 = 120 units. 0.5 + 112 is still inside; 16 more make 128.5 and it is
    // out.
    director().step(14 * 8.0 / 30); // 21341 has no frame data: 2 frames of 4 units, 15 times
    EXPECT_EQ(sprites(battle).size(), 4u);
    director().step(2 * 8.0 / 30);
    EXPECT_TRUE(sprites(battle).empty());

    atlas(AVATAR_RES::EFFECT, 31610, "a", 10);
    atlas(AVATAR_RES::EFFECT, 31611, "b", 2);
    atlas(AVATAR_RES::EFFECT, 31612, "c", 2);
    desp(504, 31610);
    auto talisman = getSkillAction(504, caster, target, 2);
    ASSERT_TRUE(talisman);
    battle->runAction(talisman);
    director().step(0.5 / 30);
    director().step(0.5 / 30);
    auto flying = sprites(battle);
    ASSERT_EQ(flying.size(), 2u); // the cast at the caster's place and the talisman
    const bool anyTurned = std::any_of(flying.begin(), flying.end(),
                                       [](host::Sprite* sp) { return std::fabs(sp->getRotation() - 90) < 1e-3; });
    EXPECT_TRUE(anyTurned) << "along the row towards the target";
    director().step(10.0 / 30);
    // Reads the sprites collected before the step. 11 frames in, both are expected to be on the
    // battlefield still, and the talisman to have covered the 198 pixels.
    const bool arrived = std::any_of(flying.begin(), flying.end(),
                                     [](host::Sprite* sp) { return sp->getPosition() == host::Vec2(298, 100); });
    EXPECT_TRUE(arrived);
}

TEST(LayerBattleTiles, TileConversionsAgreeWithTheMap) {
    auto& nc = core::NativeNetClient::getInstance();
    core::resetAll();
    // No map has been entered since the reset, so there is nothing to convert with and the result
    // is empty.
    EXPECT_FALSE(logicPosToPixesPos(1, 1));
    nc.enterMap("m1", 40, 30);
    auto p = logicPosToPixesPos(3, 5);
    ASSERT_TRUE(p);
    auto q = logicPosToPixesPos(4, 6);
    // One column on adds 66 to x; one row on takes 44 from y, since rows count downwards while y
    // grows upwards.
    EXPECT_FLOAT_EQ(q->x - p->x, 66);
    EXPECT_FLOAT_EQ(q->y - p->y, -44);
    // A point 10 pixels off on both axes still belongs to the same tile, so the way back must give
    // 3, 5 again.
    auto back = pixesPosToLogicPos(p->x + 10, p->y - 10);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 3);
    EXPECT_EQ(back->y, 5);
    core::resetAll();
}

} // namespace layer_battle_test

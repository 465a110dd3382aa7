/*
 * Turns resource and skill ids into host actions that the caller runs on its own nodes.
 * getSkillAction finds the skill in a static table, takes the effect id from the skill
 * descriptions in NetClient, folds the facing and passes both in a Cast to the skill's function.
 * That function builds its effects with newSkillAnimateWithFrameData and places them with playAt
 * or onCaster, which create the sprites only when the action runs. Positions and z-orders are read
 * while the action is built, so it should be run at once. A null action means that something
 * needed is missing, and each level hands it up to its caller.
 */
#include "app/layers/LayerBattle.h"

#include "app/PlayAudio.h"
#include "app/battle/skillFrameRate.h"
#include "app/init.h"
#include "app/zuvek/NetClient.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/NativeNetClient.h"
#include "host/Log.h"
#include "host/Sprite.h"

#include <cmath>
#include <map>
#include <numbers>

namespace LayerBattle {

// The facing is folded first, so only rows 0 to 4 are reached. Facing 6 with "wing" reads row 2,
// finds it at index 3 and gives 4.
int zorderOf(int facing, std::string_view layer) {
    const auto& row = zorderTable[static_cast<size_t>(foldFacing(facing).dir)];
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] == layer)
            return static_cast<int>(i) + 1;
    return 0;
}

Facing foldFacing(int dir) {
    // The % operator keeps the sign of its left operand, hence the second step: -1 gives -1, then
    // 7, which folds to facing 1 mirrored.
    int d = ((dir % 8) + 8) % 8;
    if (d >= 5)
        return {8 - d, true};
    return {d, false};
}

host::ActionPtr getActionAnimate(int kind, int resId, int state, int dir) {
    // State is an index into FRAME_INDEX, which has eight rows; the named states 8 to 13 end here.
    if (state < 0 || state >= static_cast<int>(FRAME_INDEX.size())) {
        host::log("getActionAnimate: state without frame times " + std::to_string(state));
        return nullptr;
    }
    core::AnimationPtr anim = core::AnimationManager::getInstance().getActionAnimation(kind, resId, dir, state, 1);
    if (!anim)
        return nullptr;
    std::vector<core::AnimationFrame> frames;
    const auto& row = FRAME_INDEX[static_cast<size_t>(state)];
    // Rows are padded with zeros, and a zero skips its image. Images the resource lacks are
    // skipped too, so a short resource gives a shorter action. A full attack lasts 2+2+2+2+1+2 =
    // 11 units, about 0.37 s.
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] > 0 && i < anim->frames.size())
            frames.push_back({anim->frames[i], i < anim->sounds.size() ? anim->sounds[i] : std::string(), row[i]});
    return core::animationAction(
        core::createAnimation(frames, static_cast<float>(delayPerUnit), 1, anim->group, anim->id));
}

namespace {

// The effect's frames re-timed by its frame record: runs of one picture become one frame each.
struct Timed {
    // Units of empty frames before the first picture. They are kept apart because an animation
    // frame needs a picture; the caller turns them into a hidden wait.
    int leadIn = 0;
    // Stays null when the record yields no usable picture.
    core::AnimationPtr anim;
};

// rate[1] is the number of units and the entries from rate[2] on give one picture index per unit;
// rate[0] is not read. With rate[1] = 6 and the entries -1, -1, 0, 0, 0, 1 the lead-in is 2,
// picture 0 is held for 3 units and picture 1 for 1.
Timed retime(const core::Animation& source, const std::vector<int>& rate) {
    Timed out;
    std::vector<core::AnimationFrame> frames;
    // A run whose picture the source lacks is logged and dropped with its units, so the effect
    // becomes that much shorter.
    auto emit = [&](int index, int units) {
        if (index < 0 || static_cast<size_t>(index) >= source.frames.size()) {
            host::log("skillframe is nil " + std::to_string(index));
            return;
        }
        const auto at = static_cast<size_t>(index);
        frames.push_back({source.frames[at], at < source.sounds.size() ? source.sounds[at] : std::string(), units});
    };
    // The size test comes first because size() - 2 is unsigned and would wrap for a shorter
    // record. A length greater than the entries present is cut to them.
    const size_t count = rate.size() >= 2 && rate[1] > 0 ? std::min(rate.size() - 2, static_cast<size_t>(rate[1])) : 0;
    int runIndex = -1, runUnits = 0;
    for (size_t i = 0; i < count; ++i) {
        const int index = rate[2 + i];
        if (index < 0) {
            // An empty frame after the first picture would hold the picture shown; none occurs.
            if (runUnits == 0)
                ++out.leadIn;
            else
                ++runUnits;
            continue;
        }
        // Only neighbouring units merge: the pictures 0, 1, 0 stay three frames.
        if (runUnits > 0 && index == runIndex) {
            ++runUnits;
            continue;
        }
        if (runUnits > 0)
            emit(runIndex, runUnits);
        runIndex = index;
        runUnits = 1;
    }
    // The loop emits a run when the next one begins, so the last run is still pending here.
    if (runUnits > 0)
        emit(runIndex, runUnits);
    if (!frames.empty())
        out.anim = core::createAnimation(frames, static_cast<float>(delayPerUnit), 1, source.group, source.id);
    return out;
}

} // namespace

// Picture and sound are built apart and joined at the end, so either may be missing. The sound
// delay counts from the start of the action, lead-in included.
host::ActionPtr newSkillAnimateWithFrameData(int effectResId, int /*dir: effect atlases hold one facing*/) {
    const std::vector<int>* rate = skillFrameRate::getRate(effectResId);
    const auto [soundId, soundFrame] = skillFrameRate::getSkillSound(effectResId);
    core::AnimationPtr source = core::AnimationManager::getInstance().getAnimation(AVATAR_RES::EFFECT, effectResId, 4);

    host::ActionPtr play;
    if (source && !rate) {
        play = core::animationAction(source);
    } else if (source) {
        // Hide comes before the lead-in wait so that a sprite already showing a picture, as in
        // leidian's second effect, is not seen until the new frames begin.
        Timed t = retime(*source, *rate);
        host::ActionPtr anim = core::animationAction(t.anim);
        if (anim && t.leadIn > 0)
            play = host::Sequence::create(
                {host::Hide::create(), host::DelayTime::create(t.leadIn * delayPerUnit), host::Show::create(), anim});
        else
            play = anim;
    }
    // A sound frame of 0 counts as no sound, just as a missing id does. Frame 15 would play after
    // 0.5 s.
    if (soundId <= 0 || soundFrame <= 0)
        return play;
    const std::string file = "sound/" + std::to_string(soundId) + ".mp3";
    host::ActionPtr cue = host::Sequence::create({host::DelayTime::create(soundFrame * delayPerUnit),
                                                  host::CallFunc::create([file] { PlayAudio::play(file); })});
    if (!play)
        return cue;
    return host::Spawn::create({play, cue});
}

// The two axes add up instead of taking the longer one: 4 tiles across and 2 down cost 16/30 * (2
// + 1) = 1.6 s.
double moveTime(host::Vec2 p1, host::Vec2 p2) {
    const double dx = std::fabs(static_cast<double>(p2.x) - p1.x);
    const double dy = std::fabs(static_cast<double>(p2.y) - p1.y);
    return 16.0 / 30.0 * (dx / (2.0 * TILE_WIDTH) + dy / (2.0 * TILE_HEIGHT));
}

// The map is the one the native client holds at the moment of the call, so the same tile can give
// another pixel after a map change.
std::optional<host::Vec2> logicPosToPixesPos(int x, int y) {
    auto map = core::NativeNetClient::getInstance().getMap();
    if (!map)
        return std::nullopt;
    return map->tileToPixel(x, y);
}

std::optional<core::Tile> pixesPosToLogicPos(float x, float y) {
    auto map = core::NativeNetClient::getInstance().getMap();
    if (!map)
        return std::nullopt;
    return map->pixelToTile(host::Vec2(x, y));
}

namespace {

// What a skill function gets: the two fighters, the effect id, the folded facing.
struct Cast {
    // Strong references, but a Cast lives only while the action is being built; the callbacks
    // below capture weak pointers or plain values.
    host::NodePtr caster, target;
    int R;
    Facing facing;
};

// A new glowing effect sprite, centred and mirrored as the caster.
host::SpritePtr effectSprite(bool mirrored) {
    host::SpritePtr sprite = host::Sprite::create();
    sprite->setBlendAdditive(true);
    sprite->setFlippedX(mirrored);
    return sprite;
}

// The step that puts a sprite under `parent` at `pos` and plays `effect` on it, the sprite going
// when the effect ends; it lasts as long as the effect.
host::ActionPtr playAt(const host::NodePtr& parent, host::Vec2 pos, int z, host::ActionPtr effect, bool mirrored) {
    // Read before the capture below moves the effect away. The start step is instant, so this wait
    // is what makes later steps in a sequence follow the end of the effect.
    const double duration = effect->getDuration();
    std::weak_ptr<host::Node> weakParent = parent;
    auto start = host::CallFunc::create([weakParent, pos, z, effect = std::move(effect), mirrored] {
        auto p = weakParent.lock();
        // With the parent gone no sprite is made, but the wait still runs and the surrounding
        // sequence keeps its timing.
        if (host::Node::isNull(p))
            return;
        host::SpritePtr sprite = effectSprite(mirrored);
        sprite->setPosition(pos);
        p->addChild(sprite, z);
        sprite->runAction(host::Sequence::create({effect, host::RemoveSelf::create()}));
    });
    return host::Sequence::create({start, host::DelayTime::create(duration)});
}

// As a child of the caster the sprite moves with it, unlike the one from atCasterPlace.
host::ActionPtr onCaster(const Cast& c, host::ActionPtr effect, int z = 0) {
    return playAt(c.caster, {0, 0}, z, std::move(effect), c.facing.mirrored);
}

// The sprite becomes a sibling of the caster and stays where the caster stood when the action was
// built.
host::ActionPtr atCasterPlace(const Cast& c, host::ActionPtr effect) {
    host::Node* parent = c.caster->getParent();
    if (!parent)
        return nullptr;
    return playAt(parent->shared_from_this(), c.caster->getPosition(), 0, std::move(effect), c.facing.mirrored);
}

// R on the caster (the sword skills and the tiger's fire breath).
host::ActionPtr effectOnCaster(const Cast& c) {
    host::ActionPtr r = newSkillAnimateWithFrameData(c.R, c.facing.dir);
    return r ? onCaster(c, r) : nullptr;
}

host::ActionPtr shengjiashu(const Cast& c) {
    host::ActionPtr r = newSkillAnimateWithFrameData(c.R, c.facing.dir);
    return r ? atCasterPlace(c, r) : nullptr;
}

// R at the caster's place, then the same sprite jumps to the target and plays R + 1.
host::ActionPtr leidian(const Cast& c) {
    host::ActionPtr r = newSkillAnimateWithFrameData(c.R, c.facing.dir);
    host::ActionPtr r1 = newSkillAnimateWithFrameData(c.R + 1, c.facing.dir);
    host::Node* parent = c.caster->getParent();
    if (!r || !r1 || !parent)
        return nullptr;
    const host::Vec2 to = c.target->getPosition();
    auto jump = host::CallFuncN::create([to](host::Node* n) { n->setPosition(to); });
    // Both effects and the jump form one effect for playAt, so a single sprite plays them and is
    // removed only after R + 1.
    return playAt(parent->shared_from_this(), c.caster->getPosition(), 0, host::Sequence::create({r, jump, r1}),
                  c.facing.mirrored);
}

// The shield: one sprite on the caster, looping R until the caster goes; the step waits R's length.
host::ActionPtr mofadun(const Cast& c) {
    host::ActionPtr r = newSkillAnimateWithFrameData(c.R, c.facing.dir);
    if (!r)
        return nullptr;
    std::weak_ptr<host::Node> weakCaster = c.caster;
    const bool mirrored = c.facing.mirrored;
    auto start = host::CallFunc::create([weakCaster, r, mirrored] {
        auto caster = weakCaster.lock();
        if (host::Node::isNull(caster))
            return;
        // A second cast finds the running shield by name and restarts it instead of stacking
        // another. player::die() removes it by the same name.
        host::NodePtr shield = caster->getChildByName("mofadunSprite");
        if (!shield) {
            shield = effectSprite(mirrored);
            caster->addChild(shield, 0, "mofadunSprite");
        }
        shield->stopAllActions();
        // The loop never ends, so playAt with its removal at the end would not do; the step's
        // length comes from the skill time instead.
        shield->runAction(host::RepeatForever::create(r));
    });
    return host::Sequence::create({start, host::DelayTime::create(skillFrameRate::getSkillTime(c.R))});
}

// R on the caster above the figures; four flames around the target burn R + 1 fifteen times.
host::ActionPtr huoqiang(const Cast& c) {
    host::ActionPtr r = newSkillAnimateWithFrameData(c.R, c.facing.dir);
    host::Node* parent = c.target->getParent();
    if (!r || !parent)
        return nullptr;
    struct Flame {
        host::Vec2 offset;
        // Added to the target's z-order: the flame at +TILE_HEIGHT is drawn behind the target and
        // the one at -TILE_HEIGHT in front of it.
        int dz;
    };
    const Flame flames[] = {
        {{-TILE_WIDTH, 0}, 0}, {{TILE_WIDTH, 0}, 0}, {{0, TILE_HEIGHT}, -1}, {{0, -TILE_HEIGHT}, 1}};
    std::vector<host::ActionPtr> parts{onCaster(c, r, 4)};
    for (const Flame& f : flames) {
        // Each flame gets an action of its own, since the four run on different sprites at the
        // same time.
        host::ActionPtr burn = newSkillAnimateWithFrameData(c.R + 1, c.facing.dir);
        if (!burn)
            return nullptr;
        parts.push_back(playAt(parent->shared_from_this(), c.target->getPosition() + f.offset,
                               c.target->getLocalZOrder() + f.dz, host::Repeat::create(burn, 15), c.facing.mirrored));
    }
    return host::Spawn::create(std::move(parts));
}

// R at the caster's place; a talisman flies from the caster to the target playing R + 1 and
// bursts there with R + 2.
host::ActionPtr huofu(const Cast& c) {
    host::ActionPtr r = newSkillAnimateWithFrameData(c.R, c.facing.dir);
    host::ActionPtr r1 = newSkillAnimateWithFrameData(c.R + 1, c.facing.dir);
    host::ActionPtr r2 = newSkillAnimateWithFrameData(c.R + 2, c.facing.dir);
    host::Node* parent = c.target->getParent();
    host::ActionPtr here = r ? atCasterPlace(c, r) : nullptr;
    if (!here || !r1 || !r2 || !parent)
        return nullptr;
    const host::Vec2 from = c.caster->getPosition(), to = c.target->getPosition();
    const float angle = std::atan2(to.y - from.y, to.x - from.x) * 180.f / std::numbers::pi_v<float>;
    auto turn = host::CallFuncN::create([angle](host::Node* n) { n->setRotation(90 + angle); });
    auto back = host::CallFuncN::create([](host::Node* n) { n->setRotation(0); });
    // The flight takes 10 units, a third of a second. R + 2 waits for both the move and R + 1, and
    // the rotation is reset first so that the burst is not drawn tilted.
    host::ActionPtr flight = host::Sequence::create(
        {turn, host::Spawn::create({host::MoveTo::create(10 * delayPerUnit, to), r1}), back, r2});
    return host::Spawn::create(
        {here, playAt(parent->shared_from_this(), from, c.target->getLocalZOrder(), flight, c.facing.mirrored)});
}

// R on the caster and R + 1 on the target, both drawn in facing 2.
host::ActionPtr qundushu(const Cast& c) {
    // The facing passed here does not alter the result, since newSkillAnimateWithFrameData ignores
    // it; only the mirroring of the Cast has an effect.
    host::ActionPtr r = newSkillAnimateWithFrameData(c.R, 2);
    host::ActionPtr r1 = newSkillAnimateWithFrameData(c.R + 1, 2);
    if (!r || !r1)
        return nullptr;
    return host::Spawn::create({onCaster(c, r), playAt(c.target, {0, 0}, 0, std::move(r1), c.facing.mirrored)});
}

// The tiger guard: the caster's companion comes first and stands, R plays on the caster (drawn in
// facing 4), and the tiger breathes fire when R ends.
host::ActionPtr zhaogou(const Cast& c) {
    host::ActionPtr r = newSkillAnimateWithFrameData(c.R, 4);
    if (!r)
        return nullptr;
    std::weak_ptr<host::Node> weakCaster = c.caster;
    // The fighter is looked up when the step runs, so a caster that has gone by then gets no
    // companion.
    auto summon = host::CallFunc::create([weakCaster] {
        auto rec = instanceOf(weakCaster.lock());
        if (!rec)
            return;
        rec->_dog = Dog::create(rec->name, rec, rec->getEnemy(), rec->direction);
        rec->_dog->doAction(STATE::STAND);
    });
    auto breathe = host::CallFunc::create([weakCaster] {
        if (auto rec = instanceOf(weakCaster.lock()); rec && rec->_dog)
            rec->_dog->skill();
    });
    return host::Sequence::create({summon, onCaster(c, r), breathe});
}

struct SkillEntry {
    host::ActionPtr (*play)(const Cast&);
    // Empty means the caster's own facing: 6 becomes 2 mirrored. A fixed 4 folds to itself, so
    // those effects are never mirrored.
    std::optional<int> facing;
};

const std::map<int, SkillEntry>& skillTable() {
    static const std::map<int, SkillEntry> table{
        {103, {effectOnCaster, std::nullopt}}, // cisha
        {106, {effectOnCaster, std::nullopt}}, // liehuo
        {109, {effectOnCaster, std::nullopt}}, // zhuri
        {700, {effectOnCaster, std::nullopt}}, // penhuo
        {405, {leidian, 4}},
        {412, {mofadun, 4}},
        {409, {huoqiang, 4}},
        {504, {huofu, 4}},
        {508, {shengjiashu, 4}},
        {503, {qundushu, 4}},
        {513, {zhaogou, std::nullopt}},
    };
    return table;
}

} // namespace

// Tells only that the table has the skill; getSkillAction can still give nothing for it.
bool hasSkillAction(int skillId) {
    return skillTable().count(skillId) != 0;
}

host::ActionPtr getSkillAction(int skillId, const host::NodePtr& caster, const host::NodePtr& target, int dir) {
    auto it = skillTable().find(skillId);
    if (it == skillTable().end() || host::Node::isNull(caster) || host::Node::isNull(target))
        return nullptr;
    const auto& list = NetClient.m_skillsDesp;
    // The first description with this id supplies the effect id, and the skill functions reach
    // their further effects by adding 1 or 2 to it.
    auto desp = std::find_if(list.begin(), list.end(), [skillId](const SkillDesp& d) { return d.skill_id == skillId; });
    if (desp == list.end())
        return nullptr;
    const Cast cast{caster, target, desp->mEffectResID, foldFacing(it->second.facing.value_or(dir))};
    return it->second.play(cast);
}

} // namespace LayerBattle

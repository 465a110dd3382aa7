#include "app/layers/LayerBattle.h"

#include "app/PlayAudio.h"
#include "app/battle/skillFrameRate.h"
#include "app/init.h"
#include "core/AnimationManager.h"
#include "core/HostBindings.h"
#include "core/NativeNetClient.h"
#include "host/Log.h"

#include <cmath>

namespace LayerBattle {

int zorderOf(int facing, std::string_view layer) {
    const auto& row = zorderTable[static_cast<size_t>(foldFacing(facing).dir)];
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] == layer)
            return static_cast<int>(i) + 1;
    return 0;
}

Facing foldFacing(int dir) {
    int d = ((dir % 8) + 8) % 8;
    if (d >= 5)
        return {8 - d, true};
    return {d, false};
}

host::ActionPtr getActionAnimate(int kind, int resId, int state, int dir) {
    if (state < 0 || state >= static_cast<int>(FRAME_INDEX.size())) {
        host::log("getActionAnimate: state without frame times " + std::to_string(state));
        return nullptr;
    }
    core::AnimationPtr anim = core::AnimationManager::getInstance().getActionAnimation(kind, resId, dir, state, 1);
    if (!anim)
        return nullptr;
    std::vector<core::AnimationFrame> frames;
    const auto& row = FRAME_INDEX[static_cast<size_t>(state)];
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] > 0 && i < anim->frames.size())
            frames.push_back({anim->frames[i], i < anim->sounds.size() ? anim->sounds[i] : std::string(), row[i]});
    return core::animationAction(
        core::createAnimation(frames, static_cast<float>(delayPerUnit), 1, anim->group, anim->id));
}

namespace {

// The effect's frames re-timed by its frame record: runs of one picture become one frame each.
struct Timed {
    int leadIn = 0;
    core::AnimationPtr anim;
};

Timed retime(const core::Animation& source, const std::vector<int>& rate) {
    Timed out;
    std::vector<core::AnimationFrame> frames;
    auto emit = [&](int index, int units) {
        if (index < 0 || static_cast<size_t>(index) >= source.frames.size()) {
            host::log("skillframe is nil " + std::to_string(index));
            return;
        }
        const auto at = static_cast<size_t>(index);
        frames.push_back({source.frames[at], at < source.sounds.size() ? source.sounds[at] : std::string(), units});
    };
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
        if (runUnits > 0 && index == runIndex) {
            ++runUnits;
            continue;
        }
        if (runUnits > 0)
            emit(runIndex, runUnits);
        runIndex = index;
        runUnits = 1;
    }
    if (runUnits > 0)
        emit(runIndex, runUnits);
    if (!frames.empty())
        out.anim = core::createAnimation(frames, static_cast<float>(delayPerUnit), 1, source.group, source.id);
    return out;
}

} // namespace

host::ActionPtr newSkillAnimateWithFrameData(int effectResId, int /*dir: effect atlases hold one facing*/) {
    const std::vector<int>* rate = skillFrameRate::getRate(effectResId);
    const auto [soundId, soundFrame] = skillFrameRate::getSkillSound(effectResId);
    core::AnimationPtr source = core::AnimationManager::getInstance().getAnimation(AVATAR_RES::EFFECT, effectResId, 4);

    host::ActionPtr play;
    if (source && !rate) {
        play = core::animationAction(source);
    } else if (source) {
        Timed t = retime(*source, *rate);
        host::ActionPtr anim = core::animationAction(t.anim);
        if (anim && t.leadIn > 0)
            play = host::Sequence::create(
                {host::Hide::create(), host::DelayTime::create(t.leadIn * delayPerUnit), host::Show::create(), anim});
        else
            play = anim;
    }
    if (soundId <= 0 || soundFrame <= 0)
        return play;
    const std::string file = "sound/" + std::to_string(soundId) + ".mp3";
    host::ActionPtr cue = host::Sequence::create({host::DelayTime::create(soundFrame * delayPerUnit),
                                                  host::CallFunc::create([file] { PlayAudio::play(file); })});
    if (!play)
        return cue;
    return host::Spawn::create({play, cue});
}

double moveTime(host::Vec2 p1, host::Vec2 p2) {
    const double dx = std::fabs(static_cast<double>(p2.x) - p1.x);
    const double dy = std::fabs(static_cast<double>(p2.y) - p1.y);
    return 16.0 / 30.0 * (dx / (2.0 * TILE_WIDTH) + dy / (2.0 * TILE_HEIGHT));
}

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

} // namespace LayerBattle

/*
 * Builds frame animations from sprite atlases, caches them by group, id, name prefix and speed,
 * and puts them on nodes. Both getters go through build, while loadAnimationAsync queues a request
 * that a later update turns into getAnimation and runOn. The cache, the list of loaded atlases and
 * the set of missing ones belong together, so dropping the animations clears all three and
 * advances the generation.
 */
#include "core/AnimationManager.h"

#include "core/ScriptEvents.h"
#include "core/SpriteFrameManager.h"
#include "host/ActionTargets.h"

#include <algorithm>

namespace core {

namespace {
std::string atlasName(int group, int id) {
    return "anim/" + std::to_string(group) + "/" + std::to_string(id);
}
} // namespace

// Frames without a valid entry in units count as one: three frames with units 2, 0 and 3 give 2 +
// 1 + 3 = 6.
int Animation::totalUnits() const {
    int total = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        total += unitsOf(i);
    return total;
}

AnimationPtr createAnimation(const std::vector<AnimationFrame>& frames, float delayPerUnit, int loops, int group,
                             int id) {
    auto anim = std::make_shared<Animation>();
    anim->group = group;
    anim->id = id;
    anim->delayPerUnit = delayPerUnit;
    anim->loops = loops;
    for (const auto& f : frames) {
        anim->frames.push_back(f.name);
        anim->sounds.push_back(f.sound);
        anim->units.push_back(f.units > 0 ? f.units : 1);
    }
    return anim;
}

AnimationManager& AnimationManager::getInstance() {
    static AnimationManager instance;
    return instance;
}

AnimationPtr AnimationManager::build(int group, int id, const std::string& prefix, int param) {
    auto key = std::make_tuple(group, id, prefix, param);
    if (auto it = m_cache.find(key); it != m_cache.end())
        return it->second;
    auto& frames = SpriteFrameManager::getInstance();
    const std::string atlas = atlasName(group, id);
    if (!frames.isAtlasLoaded(atlas)) {
        // A failed atlas is remembered, so repeated requests for it do not try the load again
        // until the set is cleared.
        if (m_missing.count(atlas))
            return nullptr;
        if (!frames.addSpriteFrames(atlas, ".png")) {
            m_missing.insert(atlas);
            return nullptr;
        }
        // Lists the atlases loaded here and not those already present, so removeAllAnimations
        // drops what this manager brought in.
        m_atlases.push_back(atlas);
    }
    auto anim = std::make_shared<Animation>();
    anim->group = group;
    anim->id = id;
    // A param of 4 gives 4/30 s per frame; 0 is raised to 1/30 s and 100 is cut to 2 s.
    anim->delayPerUnit = std::clamp(param, 1, 60) / 30.f;
    for (auto& name : frames.getAtlasFrames(atlas)) {
        if (!prefix.empty() && name.compare(0, prefix.size(), prefix) != 0)
            continue;
        anim->frames.push_back(name);
        const SpriteFrame* f = frames.getSpriteFrame(name);
        anim->sounds.push_back(f ? f->sound : std::string());
    }
    if (anim->frames.empty())
        return nullptr;
    m_cache[key] = anim;
    return anim;
}

AnimationPtr AnimationManager::getAnimation(int group, int id, int param, int) {
    return build(group, id, {}, param);
}

AnimationPtr AnimationManager::getActionAnimation(int kind, int resId, int dir, int state, int param) {
    // State 3 and dir 2 give the prefix "3_2_"; its closing underscore keeps names such as
    // "3_21_01" out. A param below 1 acts like 1, giving 4/30 s, and 2 gives 8/30 s.
    return build(kind, resId, std::to_string(state) + "_" + std::to_string(dir) + "_", param < 1 ? 4 : param * 4);
}

void AnimationManager::loadAnimationAsync(const host::NodePtr& node, int group, int id, int param, int, int,
                                          bool loop) {
    if (host::Node::isNull(node))
        return;
    // Two plays before the next update would otherwise both start, one beside the other.
    cancelPending(node);
    // Stamped with the current count: a request made at 7 is due when the next update raises the
    // count to 8.
    m_pending.push_back({node, group, id, param, m_frame, loop});
}

void AnimationManager::cancelPending(const host::NodePtr& node) {
    // Requests whose node is already gone are swept out on the way.
    std::erase_if(m_pending, [&node](const Pending& p) {
        auto waiting = p.node.lock();
        return !waiting || waiting == node;
    });
}

void AnimationManager::runOn(const host::NodePtr& node, const AnimationPtr& anim) {
    if (host::Node::isNull(node) || !anim)
        return;
    node->setUserValue("animation", anim);
    if (m_runner) {
        m_runner(node, anim);
        return;
    }
    if (auto* target = dynamic_cast<host::FrameTarget*>(node.get()); target && !anim->frames.empty())
        target->setDisplayFrameName(anim->frames.front());
}

void AnimationManager::frameShown(const Animation& anim, size_t frameIndex, int64_t ownerId) {
    if (frameIndex >= anim.sounds.size() || anim.sounds[frameIndex].empty())
        return;
    ScriptEvents::getInstance().call(fn::play_effect_sound, {anim.sounds[frameIndex], int64_t(frameIndex), ownerId});
}

void AnimationManager::removeAllAnimations() {
    ++m_generation;
    m_cache.clear();
    m_missing.clear();
    auto& frames = SpriteFrameManager::getInstance();
    for (auto& a : m_atlases)
        frames.removeSpriteFramesFromFile(a);
    m_atlases.clear();
}

void AnimationManager::update() {
    ++m_frame;
    // The due requests are split off before any is run, because a runner may queue new ones and
    // would otherwise change the list being walked.
    std::vector<Pending> due, later;
    for (auto& p : m_pending)
        (p.frame < m_frame ? due : later).push_back(std::move(p));
    m_pending = std::move(later);
    for (auto& p : due) {
        auto node = p.node.lock();
        if (host::Node::isNull(node))
            continue;
        AnimationPtr anim = getAnimation(p.group, p.id, p.param);
        if (anim && p.loop) {
            // The cached animation is shared by its users, so looping is set on a copy; loops = 0
            // stands for endless play.
            auto forever = std::make_shared<Animation>(*anim);
            forever->loops = 0;
            anim = forever;
        }
        if (anim)
            runOn(node, anim);
    }
}

// Unlike removeAllAnimations, this leaves the loaded atlases in SpriteFrameManager, but also drops
// the waiting requests and the runner.
void AnimationManager::reset() {
    ++m_generation;
    m_cache.clear();
    m_atlases.clear();
    m_missing.clear();
    m_pending.clear();
    m_runner = nullptr;
}

} // namespace core

// The animation manager: frame animations of a resource group and id, given at once or loaded
// asynchronously onto a node.
//
// The frames of resource (group, id) are the frames of the atlas "anim/<group>/<id>" (".png").
// Effects use every frame in file order; avatar actions use the frames named
// "<state>_<dir>_<nn>". The first further argument (4 in most calls) is the frame time in
// 1/30 s; the others are accepted and not needed here.
#pragma once
#include "host/Node.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace core {

struct Animation {
    int group = 0, id = 0;
    std::vector<std::string> frames; // sprite-frame names in image order
    std::vector<std::string> sounds; // per frame: sound id or empty
    std::vector<int> units;          // per frame: how many delayPerUnit it stays (absent or below 1: one)
    float delayPerUnit = 4.f / 30.f;
    int loops = 1;

    int unitsOf(size_t frame) const { return frame < units.size() && units[frame] > 0 ? units[frame] : 1; }
    // Units of one pass over all frames.
    int totalUnits() const;
};
using AnimationPtr = std::shared_ptr<const Animation>;

// One frame taken from an animation, with its own delay in units.
struct AnimationFrame {
    std::string name;
    std::string sound;
    int units = 1;
};
// A new animation of the given frames; group and id are those of the resource they came from.
AnimationPtr createAnimation(const std::vector<AnimationFrame>& frames, float delayPerUnit, int loops, int group = 0,
                             int id = 0);

class AnimationManager {
public:
    static AnimationManager& getInstance();

    // The effect animation of (group, id), or nothing when the resource is not on the device.
    AnimationPtr getAnimation(int group, int id, int param = 4, int extra = 3);
    // The animation of an avatar resource in an action state and facing, or nothing.
    AnimationPtr getActionAnimation(int kind, int resId, int dir, int state, int param = 1);
    // Loads the animation of (group, id) on a later update and puts it on the node, played once or,
    // with loop, again and again; nothing happens when the node has been released by then or the
    // resource is missing. It takes the place of one still waiting for the same node.
    void loadAnimationAsync(const host::NodePtr& node, int group, int id, int param = 4, int dir = 0, int extra = 3,
                            bool loop = false);
    // Forgets the animation still waiting for the node, if any.
    void cancelPending(const host::NodePtr& node);
    // Forgets every built animation and drops their atlases.
    void removeAllAnimations();
    // Counts the times the built animations were dropped: a node that shows one asks again after a change.
    uint64_t getGeneration() const { return m_generation; }

    // Puts an animation on a node: the runner plays it (wired by the host's action system); without
    // a runner the node shows its first frame when it can show frames.
    using Runner = std::function<void(const host::NodePtr& node, const AnimationPtr& anim)>;
    void setRunner(Runner r) { m_runner = std::move(r); }
    void runOn(const host::NodePtr& node, const AnimationPtr& anim);
    // The frame player reports each shown frame: frames with a sound call play_effect_sound.
    void frameShown(const Animation& anim, size_t frameIndex, int64_t ownerId);

    void update();
    void reset();

private:
    struct Pending {
        host::NodeWeak node;
        int group, id, param;
        uint64_t frame;
        bool loop;
    };
    AnimationPtr build(int group, int id, const std::string& prefix, int param);
    std::map<std::tuple<int, int, std::string, int>, AnimationPtr> m_cache;
    std::vector<std::string> m_atlases;
    std::set<std::string> m_missing; // atlases known to be absent, asked again after removeAllAnimations
    std::vector<Pending> m_pending;
    uint64_t m_frame = 0;
    uint64_t m_generation = 0;
    Runner m_runner;
};

} // namespace core

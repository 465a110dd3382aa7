// The Director: the one frame loop of the client, the running scene, the global scheduler, the
// action manager and the per-frame hooks of other modules.
//
// One frame, in this order:
//   1. the scheduler's clock moves by the frame's delta (and the virtual host clock, when in use);
//   2. pollers, in order of registration (socket, HTTP, input dispatch ...);
//   3. due timers of the global scheduler;
//   4. node actions, then node update callbacks;
//   5. frame callbacks, in order of registration (the client's per-frame function);
//   6. the front end's draw, when one is attached.
// The attached front end also dispatches its input right after the pollers (before timers).
// Hooks added during a frame first run in the next one. Every callback runs guarded.
//
// Tests drive frames with step()/stepFrames() under a virtual clock (nothing sleeps); the client's
// real loop is run(), which sleeps to the frame budget.
#pragma once
#include "host/ActionManager.h"
#include "host/Scene.h"
#include "host/Scheduler.h"
#include "host/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class Director {
public:
    static Director& getInstance();

    // Back to the state of a fresh start: the running scene exits and is released; timers, actions,
    // updates and hooks are dropped; frame count, frame interval and design size return to defaults.
    // Called during a frame, it takes effect when that frame ends.
    void reset();

    // --- frames
    static constexpr double kDefaultInterval = 1.0 / 60;
    // Seconds per frame (1/60 by default); non-positive values are ignored.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_interval; }
    // Runs one frame of `dt` seconds. Ignored when called from inside a frame.
    void step(double dt);
    // Runs n frames of the frame interval.
    void stepFrames(unsigned n);
    // Frames run since the last reset; inside a frame, its own number (the first frame is 1).
    uint64_t getTotalFrames() const { return m_frames; }
    // Delta of the current (or last) frame.
    double getDeltaTime() const { return m_dt; }
    bool isInFrame() const { return m_inFrame; }
    // The real loop: frames on the wall clock, sleeping to the frame budget, until shouldStop()
    // returns true or maxFrames frames have run (0: no limit). Returns the frames run.
    uint64_t run(const std::function<bool()>& shouldStop, uint64_t maxFrames = 0);

    // --- scenes
    // Makes the scene the running one (replacing any running scene).
    void runWithScene(const ScenePtr& scene);
    // At once: the old scene exits and is released, then the new one enters. A replace asked for
    // while one is in progress (from an exit or enter handler) follows right after it.
    void replaceScene(const ScenePtr& scene);
    ScenePtr getRunningScene() const { return m_scene; }

    // --- per-frame hooks of other modules
    using HookId = uint64_t; // 0 is never valid
    HookId addPoller(std::string name, std::function<void()> poll);
    void removePoller(HookId id);
    HookId addFrameCallback(std::string name, std::function<void(float)> callback);
    void removeFrameCallback(HookId id);

    // A window that draws the tree and feeds input. It belongs to the process, not to the game
    // state, so reset() keeps it attached; an empty FrontEnd detaches it.
    struct FrontEnd {
        std::function<void()> dispatchInput; // after the pollers
        std::function<void()> draw;          // last in the frame
    };
    void setFrontEnd(FrontEnd frontEnd) { m_frontEnd = std::move(frontEnd); }
    bool hasFrontEnd() const { return m_frontEnd.dispatchInput || m_frontEnd.draw; }

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actions; }

    // The design resolution; new scenes take it as their content size.
    static constexpr Size kDefaultDesignSize{1920, 1080};
    void setDesignSize(Size size);
    Size getDesignSize() const { return m_designSize; }

    ~Director();

private:
    Director() = default;
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    struct HookBody {
        std::string name;
        std::function<void(float)> fn;
    };
    struct Hook {
        HookId id = 0;
        std::shared_ptr<HookBody> body;
        uint64_t frame = 0; // added in this frame: first runs in the next
        bool removed = false;
    };
    HookId addHook(std::vector<Hook>& list, std::string name, std::function<void(float)> fn);
    void removeHook(std::vector<Hook>& list, HookId id);
    void runHooks(std::vector<Hook>& list, float dt);
    void doReset();

    Scheduler m_scheduler;
    ActionManager m_actions;
    std::vector<Hook> m_pollers;
    std::vector<Hook> m_frameCallbacks;
    HookId m_nextHook = 1;
    ScenePtr m_scene;
    ScenePtr m_pendingScene;
    bool m_switching = false;
    double m_interval = kDefaultInterval;
    double m_dt = 0;
    uint64_t m_frames = 0;
    bool m_inFrame = false;
    bool m_resetPending = false;
    Size m_designSize = kDefaultDesignSize;
    FrontEnd m_frontEnd;
};

} // namespace host

/*
 * Drives the frame loop, scene changes and per-frame hooks. Since callbacks may call back into the
 * Director, three flags keep it consistent: m_inFrame refuses nested steps, m_resetPending puts a
 * reset off to the end of the frame, and m_switching turns a nested scene change into a pending
 * one. Hook lists are only marked during a pass and tidied after it. run() and stepFrames() both
 * go through step().
 */
#include "host/Director.h"

#include "host/Clock.h"
#include "host/Guard.h"
#include "host/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace host {

Director& Director::getInstance() {
    static Director d;
    return d;
}

Director::~Director() {
    // Process exit: drop everything without running handlers, other statics may be gone already.
    m_actions.clear();
    m_scheduler.clear();
    m_pollers.clear();
    m_frameCallbacks.clear();
}

void Director::reset() {
    // A reset in mid-frame would clear the timers, actions and hooks that step() is still walking
    // through.
    if (m_inFrame) {
        m_resetPending = true;
        return;
    }
    doReset();
}

void Director::doReset() {
    m_resetPending = false;
    m_switching = true; // scene changes asked for by the exit handlers are dropped with the rest
    // The scene is moved out first, so getRunningScene() returns null while the exit handlers run.
    if (ScenePtr old = std::move(m_scene)) {
        m_scene.reset();
        old->onExit();
        old->removeFromParent(true);
    }
    m_switching = false;
    m_pendingScene.reset();
    // Cleared after the scene's exit, so whatever its handlers registered goes too. m_nextHook is
    // not rewound, so an id from before the reset cannot match a newer hook.
    m_actions.clear();
    m_scheduler.clear();
    m_pollers.clear();
    m_frameCallbacks.clear();
    m_interval = kDefaultInterval;
    m_dt = 0;
    m_frames = 0;
    m_designSize = kDefaultDesignSize;
    m_actions.setFrame(0);
}

void Director::setAnimationInterval(double seconds) {
    if (std::isfinite(seconds) && seconds > 0)
        m_interval = seconds;
}

void Director::step(double dt) {
    if (m_inFrame) {
        log("Director::step called inside a frame, ignored");
        return;
    }
    // A bad delta still runs a whole frame, only with no time passing.
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    m_inFrame = true;
    ++m_frames;
    m_dt = dt;
    if (Clock::isVirtual())
        Clock::advance(dt);
    m_scheduler.beginFrame(dt, m_frames);
    m_actions.setFrame(m_frames);
    float fdt = static_cast<float>(dt);
    runHooks(m_pollers, fdt);
    // Called through copies: a front end may detach itself while it runs.
    if (auto input = m_frontEnd.dispatchInput)
        guarded("front end input", input);
    m_scheduler.fireDue();
    m_actions.update(dt);
    runHooks(m_frameCallbacks, fdt);
    if (auto draw = m_frontEnd.draw)
        guarded("front end draw", draw);
    // Cleared before the postponed reset, so a reset() from an exit handler is carried out instead
    // of being postponed again.
    m_inFrame = false;
    if (m_resetPending)
        doReset();
}

void Director::stepFrames(unsigned n) {
    for (unsigned i = 0; i < n; ++i)
        step(m_interval);
}

uint64_t Director::run(const std::function<bool()>& shouldStop, uint64_t maxFrames) {
    using clock = std::chrono::steady_clock;
    // Computed anew on each pass, so a changed interval takes effect while the loop runs.
    auto budget = [this] {
        return std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(m_interval));
    };
    uint64_t ran = 0;
    auto last = clock::now();
    auto next = last + budget();
    while (!(shouldStop && shouldStop()) && (maxFrames == 0 || ran < maxFrames)) {
        // Sleeping before the first frame gives it a real delta of about one interval instead of
        // nearly zero.
        std::this_thread::sleep_until(next);
        auto now = clock::now();
        // The delta is the measured time, not the interval, so a late frame moves timers and
        // actions further.
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        next += budget();
        if (next < now)
            next = now + budget(); // fell behind: do not try to catch up
        step(dt);
        ++ran;
    }
    return ran;
}

// --- scenes

void Director::runWithScene(const ScenePtr& scene) {
    replaceScene(scene);
}

void Director::replaceScene(const ScenePtr& scene) {
    // A scene with a parent is refused, as it already belongs to another tree.
    if (!scene || scene->isReleased() || scene->getParent()) {
        log("replaceScene: not a usable scene, ignored");
        return;
    }
    // One slot only: when handlers ask for several scenes during a change, the last one wins.
    m_pendingScene = scene;
    if (m_switching)
        return;
    m_switching = true;
    // If B's onEnter() asks for C, the nested call only stores C and returns; this loop then exits
    // B and enters C, so enter and exit calls never nest.
    while (ScenePtr next = std::move(m_pendingScene)) {
        m_pendingScene.reset();
        // Checked again because a handler may have released the waiting scene since it was stored.
        if (next == m_scene || next->isReleased())
            continue;
        if (ScenePtr old = m_scene) {
            old->onExit();
            m_scene.reset();
            old->removeFromParent(true);
        }
        m_scene = next;
        next->onEnter();
    }
    m_switching = false;
}

// --- hooks

Director::HookId Director::addHook(std::vector<Hook>& list, std::string name, std::function<void(float)> fn) {
    if (!fn)
        return 0;
    Hook h;
    h.id = m_nextHook++;
    h.body = std::make_shared<HookBody>(HookBody{std::move(name), std::move(fn)});
    // A hook added in frame 5 carries 5, is passed over in that frame and first runs in frame 6.
    // Outside a frame it carries 0, which is never passed over.
    h.frame = m_inFrame ? m_frames : 0;
    list.push_back(std::move(h));
    return list.back().id;
}

void Director::removeHook(std::vector<Hook>& list, HookId id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; });
    if (it == list.end())
        return;
    // Marked, not erased, since erasing during runHooks() would shift the indices and skip a hook.
    it->removed = true;
    it->body.reset(); // a call in progress holds its own reference
}

void Director::runHooks(std::vector<Hook>& list, float dt) {
    // Hooks are reached by index because an added hook may reallocate the vector.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        if (list[i].removed || (list[i].frame != 0 && list[i].frame == m_frames))
            continue;
        std::shared_ptr<HookBody> body = list[i].body; // the list may change during the call
        guarded(body->name, [&] { body->fn(dt); });
    }
    std::erase_if(list, [](const Hook& h) { return h.removed; });
}

Director::HookId Director::addPoller(std::string name, std::function<void()> poll) {
    // Tested here because the lambda below is never empty, so addHook() could not notice a missing
    // function.
    if (!poll)
        return 0;
    return addHook(m_pollers, std::move(name), [p = std::move(poll)](float) { p(); });
}

void Director::removePoller(HookId id) {
    removeHook(m_pollers, id);
}

Director::HookId Director::addFrameCallback(std::string name, std::function<void(float)> callback) {
    return addHook(m_frameCallbacks, std::move(name), std::move(callback));
}

void Director::removeFrameCallback(HookId id) {
    removeHook(m_frameCallbacks, id);
}

void Director::setDesignSize(Size size) {
    if (size.width > 0 && size.height > 0)
        m_designSize = size;
}

} // namespace host

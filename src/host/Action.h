// Actions run on nodes by the Director's action manager, and the eases.
//
// Timing on the frame clock (exact under a virtual clock):
// - An action is first stepped in the frame after the one it was run in; a run between two frames
//   counts as run in the earlier one. After n frames it has had n frame deltas.
// - An interval action completes in the first frame in which its elapsed time reaches its duration
//   (within 1 microsecond). The rest of that frame's delta carries on into the next action of a
//   sequence or repeat, so instant actions behind it run in that same frame.
//   At 60 fps Sequence(DelayTime(0.5), CallFunc) calls on the 30th frame; an instant action at the
//   head of a sequence runs in the first frame.
// - Actions of a node that is not running are paused (their time stands still) until it enters;
//   a released node's actions stop and are dropped.
#pragma once
#include "host/Node.h"
#include "host/Pool.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace host {

class ActionManager;

class Action {
public:
    static constexpr int kInvalidTag = -1;
    // Time within which an interval counts as reached, against float rounding of frame deltas.
    static constexpr double kTimeEpsilon = 1e-6;

    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    Node* getTarget() const { return m_target; }
    bool isDone() const { return m_done; }
    // Seconds; infinite for an action that never ends.
    virtual double getDuration() const = 0;

    // Driven by the action manager and by composite actions.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Returns true when the action has finished; leftover then holds the part
    // of dt it did not use (a tiny negative value when it finished within the epsilon before its end).
    virtual bool step(double dt, double& leftover) = 0;
    // Ends the action where it is (also called once when it finishes).
    virtual void stop();
    // Asks memory for the state the next step will read `depth` links below this action (this
    // one being already at hand), so that a frame over many nodes overlaps those loads.
    virtual void prefetch(int depth) const { (void)depth; }

protected:
    Action() = default;
    // Still worth stepping: not stopped and its target not released.
    bool alive() const { return !m_stopped && m_target && !m_target->isReleased(); }

    // Packed into 24 bytes with the vtable pointer: a frame reads these for every action of a
    // chain, so the smaller the object the fewer cache lines a frame over many nodes touches
    // (the frame an action was run in is kept by the action manager, beside its slot).
    Node* m_target = nullptr;
    int m_tag = kInvalidTag;
    bool m_stopped = false;
    bool m_done = false;
    // Composites: the inner action they are in has been started (here, where it costs no room).
    bool m_current = false;

private:
    friend class ActionManager;
    bool m_managed = false; // owned by the action manager
};

// An action that takes no time: it acts once, when stepped.
class ActionInstant : public Action {
public:
    double getDuration() const override { return 0; }
    bool step(double dt, double& leftover) override;

protected:
    virtual void execute() = 0;
};

// An action over a duration, driven by its progress 0..1.
class ActionInterval : public Action {
public:
    double getDuration() const override { return m_duration; }
    void startWithTarget(Node* target) override;
    bool step(double dt, double& leftover) override;
    // Applies progress t (0 at the start, 1 at the end); eases call it with the eased progress.
    virtual void update(double t) = 0;

protected:
    explicit ActionInterval(double duration);
    double m_duration;
    double m_elapsed = 0;
};
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

// --- instants

class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}

protected:
    void execute() override;

private:
    std::function<void()> m_fn;
};

// Like CallFunc, with the target node (saves capturing the node in its own action).
class CallFuncN : public ActionInstant {
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    explicit CallFuncN(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}

protected:
    void execute() override;

private:
    std::function<void(Node*)> m_fn;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return makePooled<Show>(); }

protected:
    void execute() override { m_target->setVisible(true); }
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return makePooled<Hide>(); }

protected:
    void execute() override { m_target->setVisible(false); }
};

// Removes the target from its parent and releases it.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create() { return makePooled<RemoveSelf>(); }

protected:
    void execute() override { m_target->removeFromParent(true); }
};

// --- intervals

class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(double seconds);
    explicit DelayTime(double seconds) : ActionInterval(seconds) {}
    void update(double) override {}
};

class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(double seconds, Vec2 position);
    MoveTo(double seconds, Vec2 position) : ActionInterval(seconds), m_end(position) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Vec2 m_start, m_end;
};

// Relative moves stack: a move made meanwhile by something else (another MoveBy, a setPosition)
// is kept, so two moves running together add up.
class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(double seconds, Vec2 delta);
    MoveBy(double seconds, Vec2 delta) : ActionInterval(seconds), m_delta(delta) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Vec2 m_start, m_previous, m_delta;
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(double seconds, float scale);
    static std::shared_ptr<ScaleTo> create(double seconds, float scaleX, float scaleY);
    ScaleTo(double seconds, float sx, float sy) : ActionInterval(seconds), m_endX(sx), m_endY(sy) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float m_startX = 1, m_startY = 1, m_endX, m_endY;
};

class RotateBy : public ActionInterval {
public:
    // Degrees, clockwise like Node::setRotation.
    static std::shared_ptr<RotateBy> create(double seconds, float degrees);
    RotateBy(double seconds, float degrees) : ActionInterval(seconds), m_delta(degrees) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float m_start = 0, m_delta;
};

class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(double seconds, uint8_t opacity);
    FadeTo(double seconds, uint8_t opacity) : ActionInterval(seconds), m_end(opacity) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    uint8_t m_start = 255, m_end;
};

struct FadeIn {
    static std::shared_ptr<FadeTo> create(double seconds) { return FadeTo::create(seconds, 255); }
};
struct FadeOut {
    static std::shared_ptr<FadeTo> create(double seconds) { return FadeTo::create(seconds, 0); }
};

// Drives a node that implements PercentTarget (progress timers, loading bars); others are left alone.
class ProgressFromTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressFromTo> create(double seconds, float fromPercent, float toPercent);
    ProgressFromTo(double seconds, float from, float to) : ActionInterval(seconds), m_from(from), m_to(to) {}
    void update(double t) override;

private:
    float m_from, m_to;
};

// A frame animation: sprite-frame names shown in turn, delayPerUnit seconds each, `loops` times.
struct Animation {
    std::vector<std::string> frames;
    float delayPerUnit = 0.1f;
    unsigned loops = 1;
    // Show again the frame the node had before the animation when it ends or is stopped.
    bool restoreOriginalFrame = false;
};

// Plays an Animation on a node that implements FrameTarget; others are left alone.
class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(Animation animation);
    explicit Animate(Animation animation);
    const Animation& getAnimation() const { return m_animation; }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;

private:
    Animation m_animation;
    long m_shown = -1;
    std::string m_original;
    // The target's life: a stop that comes after the node was destroyed restores nothing.
    std::weak_ptr<Node> m_alive;
};

// --- composites

// Composite actions carry time exactly between their parts (see the timing rules above).
class CompositeAction : public ActionInterval {
public:
    bool step(double dt, double& leftover) final;
    void update(double t) final;

protected:
    using ActionInterval::ActionInterval;
    virtual bool advance(double dt, double& leftover) = 0;
};

// Runs its actions one after another.
class Sequence : public CompositeAction {
public:
    static std::shared_ptr<Sequence> create(std::vector<ActionPtr> actions);
    explicit Sequence(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void prefetch(int depth) const override;

protected:
    bool advance(double dt, double& leftover) override;

private:
    // The part at m_index, at hand without a look into the array (another cache line per frame);
    // first, so that a step between two parts reads only the object's first line.
    Action* m_part = nullptr;
    // A fixed array rather than a vector: the object stays within a smaller allocation.
    std::unique_ptr<ActionPtr[]> m_actions;
    uint32_t m_count = 0;
    uint32_t m_index = 0;
};

// Runs its actions together; ends when the longest ends.
class Spawn : public CompositeAction {
public:
    static std::shared_ptr<Spawn> create(std::vector<ActionPtr> actions);
    explicit Spawn(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    bool advance(double dt, double& leftover) override;

private:
    std::vector<ActionPtr> m_actions;
    std::vector<bool> m_finished;
};

// Runs an action `times` times in a row.
class Repeat : public CompositeAction {
public:
    static std::shared_ptr<Repeat> create(ActionPtr action, unsigned times);
    Repeat(ActionPtr action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void prefetch(int depth) const override;

protected:
    bool advance(double dt, double& leftover) override;

private:
    ActionPtr m_inner;
    unsigned m_times;
    unsigned m_count = 0;
};

// Runs an action again and again until stopped. A body that takes no time runs once per frame.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(ActionPtr action);
    explicit RepeatForever(ActionPtr action) : m_inner(std::move(action)) {}
    double getDuration() const override { return std::numeric_limits<double>::infinity(); }
    void startWithTarget(Node* target) override;
    bool step(double dt, double& leftover) override;
    void stop() override;
    void prefetch(int depth) const override;

private:
    ActionPtr m_inner;
};

// --- eases: the wrapped action's progress goes through a curve; duration and endpoints are kept.

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;
    void prefetch(int depth) const override;

protected:
    explicit ActionEase(ActionIntervalPtr inner);
    virtual double ease(double t) const = 0;

private:
    ActionIntervalPtr m_inner;
};

class EaseSineOut : public ActionEase {
public:
    static std::shared_ptr<EaseSineOut> create(ActionIntervalPtr action);
    explicit EaseSineOut(ActionIntervalPtr a) : ActionEase(std::move(a)) {}

protected:
    double ease(double t) const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static std::shared_ptr<EaseExponentialOut> create(ActionIntervalPtr action);
    explicit EaseExponentialOut(ActionIntervalPtr a) : ActionEase(std::move(a)) {}

protected:
    double ease(double t) const override;
};

class EaseQuarticOut : public ActionEase {
public:
    static std::shared_ptr<EaseQuarticOut> create(ActionIntervalPtr action);
    explicit EaseQuarticOut(ActionIntervalPtr a) : ActionEase(std::move(a)) {}

protected:
    double ease(double t) const override;
};

// Progress raised to the power `rate`.
class EaseIn : public ActionEase {
public:
    static std::shared_ptr<EaseIn> create(ActionIntervalPtr action, double rate);
    EaseIn(ActionIntervalPtr a, double rate) : ActionEase(std::move(a)), m_rate(rate) {}

protected:
    double ease(double t) const override;

private:
    double m_rate;
};

} // namespace host

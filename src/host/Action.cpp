/*
 * Changes node properties and runs callbacks over time by feeding frame deltas into trees of
 * actions. startWithTarget records the node's starting state, step turns elapsed time into a
 * progress for update, and stop clears the target, so an action has to be started before it is
 * stepped. Composites give the delta to the part in progress and pass on what it leaves, so no
 * time is lost between parts. Eases leave the inner action's step aside and call its update with a
 * bent progress. Since callbacks can stop an action or release its node in the middle of a step,
 * the composites test alive() after stepping a part.
 */
#include "host/Action.h"

#include "host/ActionTargets.h"
#include "host/Guard.h"
#include "host/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

namespace {
// Composite bodies that take no time would otherwise spin; more cycles than this in one frame are dropped.
constexpr int kMaxCyclesPerStep = 10000;

// One link down is the inner action itself (its first two cache lines: an action's fields run
// past the first); further down is the inner action's own business.
void prefetchInner(const Action* inner, int depth) {
    if (!inner)
        return;
    // With a Sequence holding an ease that holds a MoveTo, depth 1 on the Sequence loads the ease,
    // and depth 2 goes through the ease and loads the MoveTo.
    if (depth <= 1) {
        __builtin_prefetch(inner);
        __builtin_prefetch(reinterpret_cast<const char*>(inner) + 64);
    } else
        inner->prefetch(depth - 1);
}

// NaN, infinite, negative and zero lengths all become 0, which makes an interval finish on its
// first step. Composites set m_duration themselves after construction, so an infinite length from
// a RepeatForever part is kept there.
double saneDuration(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// The order of the remaining actions is kept, and one line is logged however many were empty.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> v) {
    size_t before = v.size();
    std::erase(v, nullptr);
    if (v.size() != before)
        log("composite action: empty action ignored");
    return v;
}

// The way from `from` to `to` at progress t; from t = 1 on exactly `to`, so a finished action lands on it.
template <class T> T along(T from, T to, double t) {
    // Halfway through float arithmetic is fine, but from + (to - from) can round to a neighbour of
    // `to`. From 10 to 20 at t = 0.25 this gives 12.5.
    return t >= 1 ? to : from + (to - from) * static_cast<float>(t);
}
} // namespace

// --- base

void Action::startWithTarget(Node* target) {
    // Clearing both flags lets the same object run again, as Repeat does with its inner action.
    // m_current is left to the composites, which reset it in their own startWithTarget.
    m_target = target;
    m_stopped = false;
    m_done = false;
}

// From here on alive() is false, which is how a composite notices that a callback stopped it. An
// override that still needs m_target must use it before calling this.
void Action::stop() {
    m_stopped = true;
    m_target = nullptr;
}

// A dead target skips execute, yet the action still counts as finished.
bool ActionInstant::step(double dt, double& leftover) {
    if (alive())
        execute();
    m_done = true;
    // Nothing was used, so the next part of a sequence gets the whole delta in the same frame.
    leftover = dt;
    return true;
}

ActionInterval::ActionInterval(double duration) : m_duration(saneDuration(duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

// With a duration of 1.0, 0.9 elapsed and a dt of 0.3, elapsed becomes 1.2: update gets exactly
// 1.0 and leftover is 0.2.
bool ActionInterval::step(double dt, double& leftover) {
    m_elapsed += dt;
    // Thirty deltas of 1/60 may add up to slightly less than 0.5; without the epsilon such an
    // action would need one more frame.
    bool done = m_elapsed >= m_duration - kTimeEpsilon;
    // The test for a zero duration also keeps the division from running with 0.
    if (alive())
        update(done || m_duration <= 0 ? 1.0 : std::clamp(m_elapsed / m_duration, 0.0, 1.0));
    if (!done)
        return false;
    m_done = true;
    leftover = m_elapsed - m_duration;
    return true;
}

// --- instants

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return makePooled<CallFunc>(std::move(fn));
}

// An empty function is passed over, and the action still finishes in step.
void CallFunc::execute() {
    if (m_fn)
        guarded("action callback", m_fn);
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return makePooled<CallFuncN>(std::move(fn));
}

void CallFuncN::execute() {
    // Taken before the call, since a callback that stops this action sets m_target to null.
    Node* target = m_target;
    if (m_fn)
        guarded("action callback", [&] { m_fn(target); });
}

// --- intervals

std::shared_ptr<DelayTime> DelayTime::create(double seconds) {
    return makePooled<DelayTime>(seconds);
}

std::shared_ptr<MoveTo> MoveTo::create(double seconds, Vec2 position) {
    return makePooled<MoveTo>(seconds, position);
}

// The start is read here and not in create, so a MoveTo later in a sequence sets out from where
// the earlier parts left the node.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// Writes an absolute position, so a move made by something else in the meantime is overwritten,
// unlike in MoveBy.
void MoveTo::update(double t) {
    m_target->setPosition(along(m_start, m_end, t));
}

std::shared_ptr<MoveBy> MoveBy::create(double seconds, Vec2 delta) {
    return makePooled<MoveBy>(seconds, delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

// The difference between the node's position and the one last written is what others moved it, and
// it shifts the start. With start 0, delta 10 and 5 written at t = 0.5, a node pushed to 8 makes
// the start 3, and the move ends at 13.
void MoveBy::update(double t) {
    m_start = m_start + (m_target->getPosition() - m_previous);
    m_previous = m_start + m_delta * static_cast<float>(std::min(t, 1.0));
    m_target->setPosition(m_previous);
}

std::shared_ptr<ScaleTo> ScaleTo::create(double seconds, float scale) {
    return makePooled<ScaleTo>(seconds, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(double seconds, float sx, float sy) {
    return makePooled<ScaleTo>(seconds, sx, sy);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(double t) {
    m_target->setScale(along(m_startX, m_endX, t), along(m_startY, m_endY, t));
}

std::shared_ptr<RotateBy> RotateBy::create(double seconds, float degrees) {
    return makePooled<RotateBy>(seconds, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

// Computed from the recorded start each time, so rounding does not pile up, but a rotation set by
// something else during the action is lost.
void RotateBy::update(double t) {
    m_target->setRotation(m_start + m_delta * static_cast<float>(std::min(t, 1.0)));
}

std::shared_ptr<FadeTo> FadeTo::create(double seconds, uint8_t opacity) {
    return makePooled<FadeTo>(seconds, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

// Works in double and rounds to the nearest step: from 255 to 0 at t = 0.5 gives 127.5, stored as
// 128. The clamp before the cast keeps the value in the range of uint8_t.
void FadeTo::update(double t) {
    double v = m_start + (static_cast<double>(m_end) - m_start) * std::clamp(t, 0.0, 1.0);
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))));
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(double seconds, float from, float to) {
    return makePooled<ProgressFromTo>(seconds, from, to);
}

// The start value is the given one, not what the node shows. On a node that is no PercentTarget
// the action still takes its full time.
void ProgressFromTo::update(double t) {
    if (auto* p = dynamic_cast<PercentTarget*>(m_target))
        p->setPercentage(along(m_from, m_to, t));
}

std::shared_ptr<Animate> Animate::create(Animation animation) {
    return makePooled<Animate>(std::move(animation));
}

// Four frames of 0.1 s in 2 loops last 0.8 s. The base is initialised before m_animation, so `a`
// is read here before the move empties it.
Animate::Animate(Animation a)
    : ActionInterval(static_cast<double>(saneDuration(a.delayPerUnit)) * static_cast<double>(a.frames.size()) *
                     a.loops),
      m_animation(std::move(a)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update always sets one, also when the action is run
    // again.
    m_shown = -1;
    m_original.clear();
    m_alive = target ? target->weak_from_this() : std::weak_ptr<Node>();
    // Read anew at each start. Under Repeat, stop has put the old frame back before the next
    // round, so each round records that frame and not the animation's last one.
    if (m_animation.restoreOriginalFrame)
        if (auto* f = dynamic_cast<FrameTarget*>(target))
            m_original = f->getDisplayFrameName();
}

// Frames are counted across all loops: 3 frames in 2 loops make 6, so t = 0.5 gives i = 3 and 3 %
// 3 shows the first frame again. The small amount added before floor keeps a product that rounded
// to just below a whole number from showing the previous frame.
void Animate::update(double t) {
    auto* f = dynamic_cast<FrameTarget*>(m_target);
    long n = static_cast<long>(m_animation.frames.size());
    long total = n * static_cast<long>(m_animation.loops);
    // Without frames or loops there is no last index, and i % n could divide by zero.
    if (!f || total == 0)
        return;
    // Frame i of the run shows from i * delay on; the last stays up at the end.
    long i = t >= 1 ? total - 1 : std::clamp(static_cast<long>(std::floor(t * total + 1e-6)), 0L, total - 1);
    if (i == m_shown)
        return;
    m_shown = i;
    f->setDisplayFrameName(m_animation.frames[static_cast<size_t>(i % n)]);
}

// The order of the tests matters: m_alive is asked before isReleased, which would otherwise read a
// destroyed node. After one stop m_target is null, so a second restores nothing.
void Animate::stop() {
    if (m_animation.restoreOriginalFrame && !m_original.empty() && m_target && !m_alive.expired() &&
        !m_target->isReleased())
        if (auto* f = dynamic_cast<FrameTarget*>(m_target))
            f->setDisplayFrameName(m_original);
    // Comes last because it clears m_target, which the restore needs.
    ActionInterval::stop();
}

// --- composites

bool CompositeAction::step(double dt, double& leftover) {
    // Kept here for all composites: Spawn derives its leftover from it, and update measures the
    // eased time against it.
    m_elapsed += dt;
    return advance(dt, leftover);
}

void CompositeAction::update(double t) {
    // Under an ease: move on to the eased point in time (eases that go back are not supported here).
    double to = std::clamp(t, 0.0, 1.0) * m_duration + (t >= 1 ? kTimeEpsilon : 0);
    // Turns a progress into a delta: with a duration of 2, t = 0.5 and 0.4 elapsed, it steps by
    // 0.6. The leftover is dropped, as the ease works out its own.
    double leftover = 0;
    if (to > m_elapsed)
        step(to - m_elapsed, leftover);
}

namespace {
// Instant actions add 0, and a RepeatForever makes the sum infinite.
double sumDurations(const std::vector<ActionPtr>& v) {
    double d = 0;
    for (auto& a : v)
        d += a->getDuration();
    return d;
}
double maxDuration(const std::vector<ActionPtr>& v) {
    double d = 0;
    for (auto& a : v)
        d = std::max(d, a->getDuration());
    return d;
}
} // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<ActionPtr> actions) {
    return makePooled<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<ActionPtr> actions) : CompositeAction(0) {
    // Empty actions must go before the array is filled: advance takes a null m_part for the end of
    // the sequence.
    auto parts = withoutNulls(std::move(actions));
    m_duration = sumDurations(parts);
    m_count = static_cast<uint32_t>(parts.size());
    m_actions = std::make_unique<ActionPtr[]>(parts.size());
    std::move(parts.begin(), parts.end(), m_actions.get());
    m_part = m_count ? m_actions[0].get() : nullptr;
}

// No part is started here; advance starts each one when its turn comes, so it reads the node's
// state at that moment.
void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_index = 0;
    m_part = m_count ? m_actions[0].get() : nullptr;
    m_current = false;
}

void Sequence::prefetch(int depth) const {
    prefetchInner(m_part, depth);
}

// Parts run in a loop until one needs more time than is left. DelayTime(0.5) followed by a
// CallFunc, stepped by 0.6, finishes the delay with 0.1 left, calls the function and returns 0.1.
// An empty sequence finishes at once with all of dt left.
bool Sequence::advance(double dt, double& leftover) {
    double rest = dt;
    while (m_part) {
        Action& a = *m_part;
        if (!m_current) {
            a.startWithTarget(m_target);
            m_current = true;
        }
        double left = 0;
        bool done = a.step(rest, left);
        // Tested before the index moves on: after a stop() from a callback, going on would start
        // the next part on a null target.
        if (!alive())
            return false; // stopped, or the target released, by a callback
        if (!done)
            return false;
        // The finished part is stopped before the next starts, so an Animate puts its old frame
        // back first.
        a.stop();
        m_current = false;
        ++m_index;
        m_part = m_index < m_count ? m_actions[m_index].get() : nullptr;
        // This may be slightly negative after a finish within the epsilon; the next part then
        // starts that much behind, and the total stays exact.
        rest = left;
    }
    m_done = true;
    leftover = rest;
    return true;
}

// Only a started, unfinished part is stopped here, since advance has already stopped the finished
// ones.
void Sequence::stop() {
    if (m_current && m_part)
        m_part->stop();
    m_current = false;
    CompositeAction::stop();
}

std::shared_ptr<Spawn> Spawn::create(std::vector<ActionPtr> actions) {
    return makePooled<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<ActionPtr> actions) : CompositeAction(0), m_actions(withoutNulls(std::move(actions))) {
    m_duration = maxDuration(m_actions);
}

// All parts start together and read the same node state, before any of them has changed it.
void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (auto& a : m_actions)
        a->startWithTarget(target);
}

// Each unfinished part gets the same dt. With parts of 0.2 and 0.5 and steps of 0.3, the first
// ends in step one and the second in step two, where leftover is 0.6 - 0.5 = 0.1.
bool Spawn::advance(double dt, double& leftover) {
    bool all = true;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i])
            continue;
        double left = 0;
        if (m_actions[i]->step(dt, left)) {
            m_finished[i] = true;
            m_actions[i]->stop();
        } else {
            all = false;
        }
        if (!alive())
            return false;
    }
    if (!all)
        return false;
    m_done = true;
    leftover = m_elapsed - m_duration;
    return true;
}

void Spawn::stop() {
    // m_finished is empty until the first start, so a stop before that touches no part.
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (i < m_finished.size() && !m_finished[i])
            m_actions[i]->stop();
    CompositeAction::stop();
}

std::shared_ptr<Repeat> Repeat::create(ActionPtr action, unsigned times) {
    return makePooled<Repeat>(std::move(action), times);
}

Repeat::Repeat(ActionPtr action, unsigned times) : CompositeAction(0), m_inner(std::move(action)), m_times(times) {
    // With m_times at 0 the loop in advance does not run, so the null m_inner is not used there.
    if (!m_inner) {
        log("Repeat: empty action ignored");
        m_times = 0;
    }
    m_duration = m_times ? m_inner->getDuration() * m_times : 0;
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_count = 0;
    m_current = false;
}

void Repeat::prefetch(int depth) const {
    prefetchInner(m_inner.get(), depth);
}

// An inner action of 0.2 s repeated 3 times and stepped by 0.5 finishes two rounds and leaves the
// third 0.1 in. Zero times finishes at once with all of dt left.
bool Repeat::advance(double dt, double& leftover) {
    double rest = dt;
    while (m_count < m_times) {
        if (!m_current) {
            m_inner->startWithTarget(m_target);
            m_current = true;
        }
        double left = 0;
        bool done = m_inner->step(rest, left);
        if (!alive() || !done)
            return false;
        m_inner->stop();
        m_current = false;
        ++m_count;
        rest = left;
    }
    m_done = true;
    leftover = rest;
    return true;
}

void Repeat::stop() {
    if (m_current)
        m_inner->stop();
    m_current = false;
    CompositeAction::stop();
}

// Returns null where Repeat returns an action that does nothing; Sequence and Spawn filter such a
// null out.
std::shared_ptr<RepeatForever> RepeatForever::create(ActionPtr action) {
    if (!action) {
        log("RepeatForever: empty action ignored");
        return nullptr;
    }
    return makePooled<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_current = false;
}

void RepeatForever::prefetch(int depth) const {
    prefetchInner(m_inner.get(), depth);
}

// Does not return true, so only stop ends it, and leftover stays unset. A body of 0.02 s stepped
// by 0.05 finishes twice and begins a third round 0.01 in.
bool RepeatForever::step(double dt, double&) {
    double rest = dt;
    for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
        if (!m_current) {
            m_inner->startWithTarget(m_target);
            m_current = true;
        }
        double left = 0;
        bool done = m_inner->step(rest, left);
        if (!alive() || !done)
            return false;
        m_inner->stop();
        m_current = false;
        rest = left;
        // Such a body hands back all the time it was given, so the loop would otherwise go on to
        // its limit.
        if (m_inner->getDuration() <= kTimeEpsilon)
            return false;
    }
    return false;
}

void RepeatForever::stop() {
    if (m_current)
        m_inner->stop();
    m_current = false;
    Action::stop();
}

// --- eases

ActionEase::ActionEase(ActionIntervalPtr inner)
    : ActionInterval(inner ? inner->getDuration() : 0), m_inner(std::move(inner)) {
    // Without an inner action the duration is 0, so the ease finishes on its first step and
    // changes nothing.
    if (!m_inner)
        log("ease: empty action ignored");
}

// The inner action is never stepped by the ease, but it needs its target and starting values
// before update can use them.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner)
        m_inner->startWithTarget(target);
}

void ActionEase::prefetch(int depth) const {
    prefetchInner(m_inner.get(), depth);
}

// At the end the curve is bypassed: EaseExponentialOut gives about 0.999 at t = 1, which would
// leave a move short of its goal.
void ActionEase::update(double t) {
    if (m_inner)
        m_inner->update(t >= 1 ? 1.0 : ease(std::clamp(t, 0.0, 1.0)));
}

// Passed on so that an inner Animate can restore its frame and an inner composite can stop its
// current part.
void ActionEase::stop() {
    if (m_inner)
        m_inner->stop();
    ActionInterval::stop();
}

std::shared_ptr<EaseSineOut> EaseSineOut::create(ActionIntervalPtr a) {
    return makePooled<EaseSineOut>(std::move(a));
}
double EaseSineOut::ease(double t) const {
    return std::sin(t * std::numbers::pi / 2);
}

std::shared_ptr<EaseExponentialOut> EaseExponentialOut::create(ActionIntervalPtr a) {
    return makePooled<EaseExponentialOut>(std::move(a));
}
// Half the way is done at t = 0.1, where the power is 2 to the -1.
double EaseExponentialOut::ease(double t) const {
    return 1 - std::pow(2.0, -10 * t);
}

std::shared_ptr<EaseQuarticOut> EaseQuarticOut::create(ActionIntervalPtr a) {
    return makePooled<EaseQuarticOut>(std::move(a));
}
// At t = 0.5, u is -0.5 and its fourth power 0.0625, giving 0.9375.
double EaseQuarticOut::ease(double t) const {
    double u = t - 1;
    return 1 - u * u * u * u;
}

std::shared_ptr<EaseIn> EaseIn::create(ActionIntervalPtr a, double rate) {
    return makePooled<EaseIn>(std::move(a), rate);
}
// With a rate of 2, t = 0.5 gives 0.25. A rate that is not positive falls back to 1, which leaves
// the progress as it is.
double EaseIn::ease(double t) const {
    return std::pow(t, m_rate > 0 ? m_rate : 1.0);
}

} // namespace host

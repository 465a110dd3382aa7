/*
 * Keeps a list of timers and, once per frame, calls those that have come due. The driver moves the
 * clock with beginFrame() and then calls fireDue(), which walks the list by index. Callbacks may
 * schedule, cancel or clear during that walk: cancelled timers are only flagged then, and are
 * erased when it ends.
 */
#include "host/Scheduler.h"

#include "host/Guard.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
constexpr double kEpsilon = 1e-6;
double sane(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}
} // namespace

Scheduler::TimerId Scheduler::schedule(TimerFn fn, double interval, unsigned times, double delay, std::string context) {
    if (!fn)
        return 0;
    auto t = std::make_shared<Timer>();
    t->id = m_nextId++;
    t->fn = std::make_shared<TimerFn>(std::move(fn));
    t->interval = sane(interval);
    t->left = times;
    t->due = m_now + (delay < 0 ? t->interval : sane(delay));
    t->last = m_now;
    t->frame = m_frame;
    t->context = std::move(context);
    m_timers.push_back(t);
    return t->id;
}

Scheduler::TimerId Scheduler::scheduleOnce(std::function<void()> fn, double delay, std::string context) {
    // Checked here because the lambda wrapped around fn is never empty and would pass schedule()'s
    // own test.
    if (!fn)
        return 0;
    return schedule([f = std::move(fn)](float) { f(); }, 0, 1, sane(delay), std::move(context));
}

Scheduler::TimerId Scheduler::nextFrame(std::function<void()> fn, std::string context) {
    return scheduleOnce(std::move(fn), 0, std::move(context));
}

void Scheduler::cancel(TimerId id) {
    if (id == 0)
        return;
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [id](auto& t) { return t->id == id; });
    if (it == m_timers.end())
        return;
    (*it)->cancelled = true;
    if (!m_firing)
        m_timers.erase(it);
}

bool Scheduler::isScheduled(TimerId id) const {
    return id != 0 &&
           std::any_of(m_timers.begin(), m_timers.end(), [id](auto& t) { return t->id == id && !t->cancelled; });
}

size_t Scheduler::size() const {
    return static_cast<size_t>(std::count_if(m_timers.begin(), m_timers.end(), [](auto& t) { return !t->cancelled; }));
}

void Scheduler::beginFrame(double dt, uint64_t frame) {
    m_now += sane(dt);
    m_frame = frame;
}

void Scheduler::fireDue() {
    if (m_firing)
        return;
    m_firing = true;
    const size_t count = m_timers.size(); // timers scheduled by callbacks wait for a later frame
    for (size_t i = 0; i < count && i < m_timers.size(); ++i) {
        // Holding the timer, and below its function, keeps both alive if the callback calls
        // clear().
        std::shared_ptr<Timer> t = m_timers[i];
        if (t->cancelled || t->frame == m_frame || m_now < t->due - kEpsilon)
            continue;
        float since = static_cast<float>(m_now - t->last);
        t->last = m_now;
        if (t->left != kForever && --t->left == 0)
            t->cancelled = true; // last firing
        auto fn = t->fn;
        guarded(t->context, [&] { (*fn)(since); });
        if (t->cancelled)
            continue;
        // Due 1.0 with interval 0.1: firing at 1.02 sets 1.1 and keeps the rhythm; firing at 1.35
        // finds 1.1 already past and sets 1.45. With interval 0 due stays put, so the timer fires
        // every frame.
        t->due += t->interval;
        if (t->due < m_now + kEpsilon && t->interval > 0)
            t->due = m_now + t->interval;
    }
    m_firing = false;
    std::erase_if(m_timers, [](auto& t) { return t->cancelled; });
}

void Scheduler::clear() {
    // The old timers are let go on return, after the state is reset. m_nextId carries on, so old
    // ids match no later timer.
    auto timers = std::move(m_timers);
    m_timers.clear();
    m_now = 0;
    m_frame = 0;
}

} // namespace host

// The global scheduler: timers on the frame clock, independent of scenes and nodes (they run until
// they end or are cancelled). Owned and driven by the Director; every callback runs guarded.
//
// Timing: the scheduler's clock moves at the start of each frame by the frame's delta. A timer due
// at time T fires in the first frame whose clock has reached T (within 1 microsecond), and never in
// the frame it was scheduled in; so a delay of 0.5 s at 60 fps fires on the 30th frame after the
// one it was scheduled in (scheduling between frames counts as the earlier frame). A timer fires
// at most once per frame; periods missed in a long frame are skipped, not queued.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class Scheduler {
public:
    // 0 is never a valid id; ids are not reused.
    using TimerId = uint64_t;
    // Receives the seconds since the timer last fired (or was scheduled).
    using TimerFn = std::function<void(float)>;
    static constexpr unsigned kForever = 0;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires every `interval` seconds (0: every frame), first after `delay` seconds (the interval when
    // delay < 0); `times` firings then it ends (kForever: until cancelled). `context` names it in error logs.
    TimerId schedule(TimerFn fn, double interval, unsigned times = kForever, double delay = -1,
                     std::string context = "timer");
    // Fires once, `delay` seconds from now.
    TimerId scheduleOnce(std::function<void()> fn, double delay, std::string context = "timer");
    // Fires once in the next frame.
    TimerId nextFrame(std::function<void()> fn, std::string context = "next frame");
    // Safe inside the timer's own callback; unknown, ended or already cancelled ids are ignored.
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;
    size_t size() const;
    // Seconds of frame time since the last reset.
    double now() const { return m_now; }

    // Director: move the clock at the start of a frame, then fire what is due.
    void beginFrame(double dt, uint64_t frame);
    void fireDue();
    void clear();

private:
    struct Timer {
        TimerId id = 0;
        std::shared_ptr<TimerFn> fn;
        double interval = 0;
        unsigned left = kForever;
        double due = 0;
        double last = 0;
        uint64_t frame = 0; // frame it was scheduled in
        bool cancelled = false;
        std::string context;
    };

    std::vector<std::shared_ptr<Timer>> m_timers; // in order of scheduling
    TimerId m_nextId = 1;
    double m_now = 0;
    uint64_t m_frame = 0;
    bool m_firing = false;
};

} // namespace host

// The one-second countdown that lives on the label it writes, as one action under its own tag:
// a new start on the label replaces the countdown running there and leaves the label's other
// actions alone; the countdown ends with the label. The seconds left follow the wall clock, so a
// countdown whose actions stood still (the application in the background, the label off the
// running scene) shows the true time again at its next tick.
#pragma once
#include "host/Node.h"

#include <cstdint>
#include <functional>

class LabelCountdown {
public:
    static constexpr int kTag = 0x1c0d;
    // Writes the seconds left (above 0) on the label.
    using Tick = std::function<void(host::Node& label, int64_t left)>;
    // Once, when no second is left; the countdown has stopped.
    using End = std::function<void(host::Node& label)>;

    // tick(seconds) at once and again every second while seconds are left, then end. A count of
    // 0 or less stops the label's countdown and calls end at once. Nothing for a released label.
    static void start(const host::NodePtr& label, int64_t seconds, Tick tick, End end = nullptr);
    // Stops the label's countdown without calling end.
    static void stop(const host::NodePtr& label);
    static bool running(const host::NodePtr& label);

    // The time left of an event page on its "labCount": "1天02时03分04s" or "02时03分04S" each
    // second, "活动已结束" once none is left (at once for 0 or less, or no number); a part of a
    // second left counts as a whole one. Seconds are held
    // below kMaxEventSeconds so that their milliseconds stay in range. Nothing for a page that is
    // not built or has no such label.
    static constexpr int64_t kMaxEventSeconds = 100000000000LL;
    static void updateCount(const host::NodePtr& page, double seconds);
};

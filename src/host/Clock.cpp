/*
 * Answers time and random queries from one process-wide state. Each time query first checks the
 * virtual flag: virtual readings are a whole base plus the seconds advanced since, real ones come
 * from the system's clocks. The random helpers all draw through random(), so a seed or a scripted
 * source governs them all.
 */
#include "host/Clock.h"

#include <chrono>
#include <cmath>
#include <random>

namespace host {

namespace {

struct ClockState {
    bool virtualTime = false;
    // Whole-number bases plus small elapsed parts, so that frames of 1/60 s add up exactly enough.
    int64_t millisBase = 0;
    double millisElapsed = 0; // seconds since millisBase
    int64_t wallBase = 0;
    double wallElapsed = 0; // seconds since wallBase
    std::mt19937 generator{12345u};
    std::function<uint32_t()> scripted;
};

ClockState& state() {
    static ClockState s;
    return s;
}

// Pairs a steady and a wall reading taken together on first use. Later wall-clock jumps do not
// disturb millis(), which adds only steady time to the start value.
struct RealBase {
    std::chrono::steady_clock::time_point steadyStart = std::chrono::steady_clock::now();
    int64_t wallMillisAtStart =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
};

const RealBase& realBase() {
    static RealBase b;
    return b;
}

} // namespace

int64_t Clock::millis() {
    const ClockState& s = state();
    // The small term absorbs rounding: if sixty steps of 1/60 s sum to just under 1, the result is
    // still 1000, not 999.
    if (s.virtualTime)
        return s.millisBase + static_cast<int64_t>(std::floor(s.millisElapsed * 1000 + 1e-6));
    const RealBase& b = realBase();
    auto since = std::chrono::steady_clock::now() - b.steadyStart;
    return b.wallMillisAtStart + std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

int64_t Clock::wallSeconds() {
    const ClockState& s = state();
    if (s.virtualTime)
        return s.wallBase + static_cast<int64_t>(std::floor(s.wallElapsed + 1e-6));
    return static_cast<int64_t>(std::floor(wallTime()));
}

double Clock::wallTime() {
    const ClockState& s = state();
    if (s.virtualTime)
        return static_cast<double>(s.wallBase) + s.wallElapsed;
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Clock::useVirtual(int64_t startMillis, int64_t startWallSeconds) {
    ClockState& s = state();
    s.virtualTime = true;
    s.millisBase = startMillis;
    s.millisElapsed = 0;
    s.wallBase = startWallSeconds;
    s.wallElapsed = 0;
}

void Clock::useReal() {
    state().virtualTime = false;
}

bool Clock::isVirtual() {
    return state().virtualTime;
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values.
    if (!s.virtualTime || !(seconds > 0))
        return;
    s.millisElapsed += seconds;
    s.wallElapsed += seconds;
}

void Clock::setWallSeconds(int64_t seconds) {
    ClockState& s = state();
    if (!s.virtualTime)
        return;
    s.wallBase = seconds;
    // Cleared so the clock reads exactly the given second; millis() keeps its own base and is not
    // moved.
    s.wallElapsed = 0;
}

void Clock::seedRandom(uint64_t seed) {
    // Folds the high half into the low one, so seeds that differ only in their upper 32 bits still
    // differ.
    state().generator.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}

uint32_t Clock::random() {
    ClockState& s = state();
    return s.scripted ? s.scripted() : static_cast<uint32_t>(s.generator());
}

// Takes two draws per call, or none when hi <= lo, which matters to scripted sources.
int64_t Clock::randomInt(int64_t lo, int64_t hi) {
    if (hi <= lo)
        return lo;
    // Unsigned arithmetic avoids signed overflow on wide ranges. For lo = -2 and hi = 2 the span
    // is 5, and a remainder of 4 gives 2.
    uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1; // 0 means the full range
    uint64_t r = (static_cast<uint64_t>(random()) << 32) | random();
    return static_cast<int64_t>(span == 0 ? r : static_cast<uint64_t>(lo) + r % span);
}

double Clock::random01() {
    // Dividing by 2^32 keeps the largest draw, 4294967295, just below 1.
    return random() / 4294967296.0;
}

void Clock::setRandomSource(std::function<uint32_t()> source) {
    state().scripted = std::move(source);
}

} // namespace host

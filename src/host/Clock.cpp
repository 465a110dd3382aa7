#include "host/Clock.h"

#include <chrono>
#include <cmath>
#include <random>

namespace host {

namespace {

struct ClockState {
    bool virtualTime = false;
    double virtualMillis = 0; // fractional so that frames of 1/60 s do not drift
    double virtualWall = 0;
    std::mt19937 generator{12345u};
    std::function<uint32_t()> scripted;
};

ClockState &state() {
    static ClockState s;
    return s;
}

struct RealBase {
    std::chrono::steady_clock::time_point steadyStart = std::chrono::steady_clock::now();
    int64_t wallMillisAtStart =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
};

const RealBase &realBase() {
    static RealBase b;
    return b;
}

} // namespace

int64_t Clock::millis() {
    if (state().virtualTime)
        return static_cast<int64_t>(std::floor(state().virtualMillis + 1e-6));
    const RealBase &b = realBase();
    auto since = std::chrono::steady_clock::now() - b.steadyStart;
    return b.wallMillisAtStart + std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

int64_t Clock::wallSeconds() {
    return static_cast<int64_t>(std::floor(wallTime() + 1e-9));
}

double Clock::wallTime() {
    if (state().virtualTime)
        return state().virtualWall;
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Clock::useVirtual(int64_t startMillis, int64_t startWallSeconds) {
    ClockState &s = state();
    s.virtualTime = true;
    s.virtualMillis = static_cast<double>(startMillis);
    s.virtualWall = static_cast<double>(startWallSeconds);
}

void Clock::useReal() {
    state().virtualTime = false;
}

bool Clock::isVirtual() {
    return state().virtualTime;
}

void Clock::advance(double seconds) {
    ClockState &s = state();
    if (!s.virtualTime || !(seconds > 0))
        return;
    s.virtualMillis += seconds * 1000.0;
    s.virtualWall += seconds;
}

void Clock::setWallSeconds(int64_t seconds) {
    if (state().virtualTime)
        state().virtualWall = static_cast<double>(seconds);
}

void Clock::seedRandom(uint64_t seed) {
    state().generator.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}

uint32_t Clock::random() {
    ClockState &s = state();
    return s.scripted ? s.scripted() : static_cast<uint32_t>(s.generator());
}

int64_t Clock::randomInt(int64_t lo, int64_t hi) {
    if (hi <= lo)
        return lo;
    uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1; // 0 means the full range
    uint64_t r = (static_cast<uint64_t>(random()) << 32) | random();
    return static_cast<int64_t>(span == 0 ? r : static_cast<uint64_t>(lo) + r % span);
}

double Clock::random01() {
    return random() / 4294967296.0;
}

void Clock::setRandomSource(std::function<uint32_t()> source) {
    state().scripted = std::move(source);
}

} // namespace host

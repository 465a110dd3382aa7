// The host's clocks and random source. Real by default; tests switch to virtual time, which
// only moves when they (or the Director's step) advance it, and may seed or script the random source.
#pragma once
#include <cstdint>
#include <functional>

namespace host {

class Clock {
public:
    // Host clock in milliseconds: monotonic, starting at the wall-clock milliseconds of the first use.
    static int64_t millis();
    // Wall clock: whole seconds since the Unix epoch, and the same with its fraction.
    static int64_t wallSeconds();
    static double wallTime();

    // --- virtual time (tests)
    // Freezes both clocks at the given readings; from now on only advance() moves them.
    static void useVirtual(int64_t startMillis = 1'000'000, int64_t startWallSeconds = 1'700'000'000);
    static void useReal();
    static bool isVirtual();
    // Moves both virtual clocks forward (no effect on the real clocks).
    static void advance(double seconds);
    // Sets the virtual wall clock alone, as when the device clock jumps.
    static void setWallSeconds(int64_t seconds);

    // --- random source: one generator for the whole client
    static void seedRandom(uint64_t seed);
    // Uniform 32-bit value.
    static uint32_t random();
    // Uniform in [lo, hi]; lo when hi < lo.
    static int64_t randomInt(int64_t lo, int64_t hi);
    // Uniform in [0, 1).
    static double random01();
    // Replaces the generator with a scripted source (tests); an empty function restores the generator.
    static void setRandomSource(std::function<uint32_t()> source);
};

} // namespace host

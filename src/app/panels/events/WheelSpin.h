// The pointer of a prize wheel: the server names the winning place, the pointer turns four full
// turns at constant speed and then, eased in, on to that place, always forward (a repeat of the
// place it rests on costs one more full turn). The event hall's wheel has ten segments, the
// stand-alone wheel eight slots; they differ only in where a place lies.
#pragma once
#include "host/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class WheelSpin {
public:
    enum class Wheel {
        Segments, // ten segments, segment i at 36 × i − 15 degrees (1 at 21, 10 at 345)
        Slots,    // eight slots, slot n at 45 × (n − 1) degrees (1 at 0)
    };
    static constexpr float kTurns = 1440;            // the four full turns first
    static constexpr double kTurnsSeconds = 1.2;     // at constant speed
    static constexpr double kDegreesPerSecond = 270; // the last leg's length in time
    // Tag of the spin on the pointer.
    static constexpr int kTag = 0x5917;

    // One spin: where it rests, the last leg's turn (above 0, at most 360) and its time (also the
    // rate of its ease-in).
    struct Leg {
        double target = 0;
        double extra = 0;
        double seconds = 0;
    };

    explicit WheelSpin(Wheel wheel) : m_wheel(wheel) {}

    // How many places the wheel has.
    int places() const;
    // The angle of a place, nothing for an index outside the wheel.
    std::optional<double> angleOf(int64_t index) const;
    // The spin from the angle the pointer rests at to a place, nothing outside the wheel.
    std::optional<Leg> plan(int64_t index) const;

    // Spins the pointer to a place and rests there; done runs when the last leg ends (never when
    // the pointer goes first). An index outside the wheel spins nothing (one log line) and gives
    // nothing. A spin still running is cut short: the pointer is put back where it was to rest,
    // so the new spin ends on its place, and the cut spin's done never runs.
    std::optional<Leg> spin(const host::NodePtr& pointer, int64_t index, std::function<void()> done);

    // The angle the pointer rests at (or will, once the running spin ends), 0 at the start.
    double angle() const { return m_angle; }
    bool spinning() const;

private:
    Wheel m_wheel;
    double m_angle = 0;
    std::weak_ptr<host::Node> m_pointer;
    float m_restRotation = 0;
};

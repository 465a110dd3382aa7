// The spin of both prize wheels: where each place lies, the forward last leg (a full turn for the
// place the pointer rests on), the four turns in 1.2 s then the last leg at 270° a second eased in
// at a rate equal to its time, one end call, a place outside the wheel refused, and a spin cut
// short by the next one.
#include "app/panels/events/WheelSpin.h"

#include "app/UtilWidgetFixture.h"
#include "host/Sprite.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace wheel_spin_test {

class WheelSpins : public utiltest::UtilWidgetFixture {
protected:
    WheelSpins() {
        pointer = host::Sprite::create();
        scene->addChild(pointer);
    }
    // Spins to a place and lets it end; the leg it planned.
    std::optional<WheelSpin::Leg> spinAndRest(WheelSpin& wheel, int64_t index) {
        auto leg = wheel.spin(pointer, index, [this] { ++ends; });
        seconds(3);
        return leg;
    }
    host::NodePtr pointer;
    int ends = 0;
};

TEST_F(WheelSpins, EachWheelTurnsForwardToItsPlaces) {
    struct Step {
        int64_t index;
        double extra, seconds, rest;
    };
    struct Case {
        WheelSpin::Wheel wheel;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        // The hall's ten segments: 1 at 21°, 10 at 345°; a repeat turns a full turn; 10 to 1 is 36°.
        {WheelSpin::Wheel::Segments,
         {{1, 21, 21.0 / 270, 21}, {1, 360, 360.0 / 270, 21}, {10, 324, 324.0 / 270, 345}, {1, 36, 36.0 / 270, 21}}},
        {WheelSpin::Wheel::Segments, {{10, 345, 345.0 / 270, 345}}},
        // The eight slots: 1 at 0°, so the first win on slot 1 costs a full turn; 3 to 2 is 315°.
        {WheelSpin::Wheel::Slots,
         {{2, 45, 1.0 / 6, 45}, {3, 45, 1.0 / 6, 90}, {2, 315, 315.0 / 270, 45}, {2, 360, 360.0 / 270, 45}}},
        {WheelSpin::Wheel::Slots, {{1, 360, 360.0 / 270, 0}}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        WheelSpin wheel(cases[c].wheel);
        pointer->setRotation(0);
        float before = 0;
        for (const auto& s : cases[c].steps) {
            SCOPED_TRACE(s.index);
            auto leg = spinAndRest(wheel, s.index);
            ASSERT_TRUE(leg);
            EXPECT_DOUBLE_EQ(leg->extra, s.extra);
            EXPECT_NEAR(leg->seconds, s.seconds, 1e-9);
            EXPECT_DOUBLE_EQ(leg->target, s.rest);
            EXPECT_DOUBLE_EQ(wheel.angle(), s.rest);
            // Four full turns and the last leg, added to where the pointer stood.
            EXPECT_NEAR(pointer->getRotation() - before, 1440 + s.extra, 1e-3);
            EXPECT_NEAR(std::fmod(pointer->getRotation(), 360.0), s.rest, 1e-3);
            before = pointer->getRotation();
        }
    }
    EXPECT_EQ(ends, 10);
}

TEST_F(WheelSpins, TheLastLegFollowsTheFourTurnsEasedInAtItsOwnTime) {
    WheelSpin wheel(WheelSpin::Wheel::Segments);
    auto leg = wheel.spin(pointer, 10, [this] { ++ends; });
    ASSERT_TRUE(leg);
    EXPECT_TRUE(wheel.spinning());
    frames(36); // 0.6 s: half the turns at constant speed
    EXPECT_NEAR(pointer->getRotation(), 720, 2);
    frames(36);
    EXPECT_NEAR(pointer->getRotation(), 1440, 2);
    // Half the last leg's time: an ease-in at rate 1.278 has gone 0.5^1.278 of the way (a
    // linear leg would stand at 172.5° past the turns).
    frames(38);
    const double t = 38.0 / 60 / leg->seconds;
    EXPECT_NEAR(pointer->getRotation() - 1440, 345 * std::pow(t, leg->seconds), 3);
    EXPECT_LT(pointer->getRotation() - 1440, 160);
    EXPECT_EQ(ends, 0);
    frames(39); // 1.2 + 1.278 s in all
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(pointer->getRotation(), 1440 + 345, 1e-3);
    EXPECT_FALSE(wheel.spinning());
    EXPECT_EQ(pointer->getNumberOfRunningActions(), 0u);
    seconds(2);
    EXPECT_EQ(ends, 1) << "one end per spin";

    // A short last leg eases at a rate below 1: it starts fast. 21° take 0.078 s, five frames.
    WheelSpin first(WheelSpin::Wheel::Segments);
    pointer->setRotation(0);
    ends = 0;
    first.spin(pointer, 1, [this] { ++ends; });
    frames(72);
    EXPECT_EQ(ends, 0);
    frames(5);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(pointer->getRotation(), 1461, 1e-3);
}

TEST_F(WheelSpins, APlaceOutsideTheWheelSpinsNothing) {
    struct Case {
        WheelSpin::Wheel wheel;
        int64_t index;
    };
    for (const Case c :
         {Case{WheelSpin::Wheel::Segments, 11}, Case{WheelSpin::Wheel::Segments, 0},
          Case{WheelSpin::Wheel::Segments, -3}, Case{WheelSpin::Wheel::Slots, 9}, Case{WheelSpin::Wheel::Slots, 0}}) {
        SCOPED_TRACE(c.index);
        WheelSpin wheel(c.wheel);
        logs.clear();
        EXPECT_FALSE(wheel.spin(pointer, c.index, [this] { ++ends; }));
        EXPECT_FALSE(wheel.spinning());
        EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                                [](const std::string& l) { return l.find("wheel") != std::string::npos; }),
                  1);
        seconds(3);
        EXPECT_EQ(pointer->getRotation(), 0);
        EXPECT_EQ(wheel.angle(), 0);
    }
    EXPECT_EQ(ends, 0);
}

TEST_F(WheelSpins, ANewSpinCutsTheRunningOneShortAndStillEndsOnItsPlace) {
    WheelSpin wheel(WheelSpin::Wheel::Segments);
    int firstEnds = 0;
    wheel.spin(pointer, 1, [&] { ++firstEnds; });
    frames(30);
    auto leg = wheel.spin(pointer, 3, [this] { ++ends; });
    ASSERT_TRUE(leg);
    EXPECT_DOUBLE_EQ(leg->extra, 93 - 21) << "planned from where the cut spin was to rest";
    seconds(3);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(std::fmod(pointer->getRotation(), 360.0), 93, 1e-3);
}

TEST_F(WheelSpins, APointerGoneBeforeTheEndEndsNothing) {
    WheelSpin wheel(WheelSpin::Wheel::Slots);
    wheel.spin(pointer, 5, [this] { ++ends; });
    frames(20);
    pointer->removeFromParent();
    seconds(4);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(wheel.spinning());
}

TEST_F(WheelSpins, NoPointerEndsTheSpinAtOnceOnItsPlace) {
    WheelSpin wheel(WheelSpin::Wheel::Segments);
    auto leg = wheel.spin(nullptr, 3, [this] { ++ends; });
    ASSERT_TRUE(leg);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(wheel.angle(), 93);
    EXPECT_FALSE(wheel.spinning());
}

} // namespace wheel_spin_test

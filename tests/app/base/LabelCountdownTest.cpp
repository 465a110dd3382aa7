#include "../UtilWidgetFixture.h"

#include "app/panels/base/LabelCountdown.h"
#include "host/Action.h"
#include "host/Clock.h"
#include "host/Director.h"
#include "host/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace label_countdown_test {

class LabelCountdownTest : public utiltest::UtilWidgetFixture {
protected:
    LabelCountdownTest() {
        holder = host::Widget::create();
        scene->addChild(holder);
        label = host::Text::create();
        label->setString("old");
        holder->addChild(label);
    }

    // Writes the seconds left, or "end".
    void startOn(int64_t seconds, const std::string& prefix = "") {
        LabelCountdown::start(
            label, seconds,
            [this, prefix](host::Node& n, int64_t left) {
                EXPECT_EQ(&n, label.get());
                label->setString(prefix + std::to_string(left));
                ++ticks;
            },
            [this](host::Node&) {
                label->setString("end");
                ++ends;
            });
    }
    // The label's text after each further second.
    std::vector<std::string> textsOverSeconds(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            seconds(1);
            out.push_back(label->getString());
        }
        return out;
    }

    host::WidgetPtr holder;
    host::TextPtr label;
    int ticks = 0, ends = 0;
};

TEST_F(LabelCountdownTest, CountsWholeSecondsDownThenEndsOnce) {
    struct Case {
        int64_t seconds;
        std::string atStart;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {3, "3", {"2", "1", "end", "end"}},
        {1, "1", {"end", "end"}},
        {0, "end", {"end"}},
        {-5, "end", {"end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ends = 0;
        label->setString("old");
        startOn(c.seconds);
        EXPECT_EQ(label->getString(), c.atStart);
        EXPECT_EQ(LabelCountdown::running(label), c.seconds > 0);
        EXPECT_EQ(textsOverSeconds(static_cast<int>(c.after.size())), c.after);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(LabelCountdown::running(label));
    }
}

TEST_F(LabelCountdownTest, AStartLateInASecondStillReadsOneSecondLessAtItsFirstTick) {
    for (double within : {0.0, 0.5, 0.99}) {
        SCOPED_TRACE(within);
        host::Clock::setWallSeconds(host::Clock::wallSeconds() + 1);
        host::Clock::advance(within);
        startOn(10);
        // The frame that brings the first second ends a little after it, past the next whole second.
        host::Director::getInstance().step(0.5);
        host::Director::getInstance().step(0.52);
        EXPECT_EQ(label->getString(), "9");
        EXPECT_EQ(textsOverSeconds(2), (std::vector<std::string>{"8", "7"}));
        LabelCountdown::stop(label);
    }
}

TEST_F(LabelCountdownTest, ANewStartReplacesTheCountdownAndLeavesTheLabelsOtherActions) {
    int pulses = 0;
    label->runAction(host::RepeatForever::create(
        host::Sequence::create({host::DelayTime::create(0.5), host::CallFunc::create([&] { ++pulses; })})));
    startOn(10, "a");
    seconds(2);
    EXPECT_EQ(label->getString(), "a8");
    startOn(3, "b");
    EXPECT_EQ(label->getString(), "b3");
    EXPECT_EQ(label->getNumberOfRunningActions(), 2u) << "the pulse and one countdown";
    EXPECT_EQ(textsOverSeconds(4), (std::vector<std::string>{"b2", "b1", "end", "end"}));
    EXPECT_EQ(ends, 1) << "the replaced countdown never ends";
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(pulses, 12) << "six seconds of half-second pulses";

    // An end that starts the next countdown keeps it running.
    LabelCountdown::start(
        label, 1, [&](host::Node&, int64_t left) { label->setString(std::to_string(left)); },
        [&](host::Node&) { startOn(2, "c"); });
    EXPECT_EQ(textsOverSeconds(3), (std::vector<std::string>{"c2", "c1", "end"}));

    // A stop ends it without its end.
    startOn(5);
    LabelCountdown::stop(label);
    EXPECT_FALSE(LabelCountdown::running(label));
    EXPECT_EQ(textsOverSeconds(6), std::vector<std::string>(6, "5"));
}

TEST_F(LabelCountdownTest, TheCountdownEndsWithItsLabel) {
    startOn(10);
    seconds(2);
    ASSERT_EQ(ticks, 3);
    holder->removeFromParent(true); // the screen closes
    EXPECT_TRUE(label->isReleased());
    EXPECT_FALSE(LabelCountdown::running(label));
    seconds(12);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(ends, 0);
    // Starting on a released label does nothing, not even the end.
    startOn(0);
    startOn(4);
    EXPECT_EQ(ticks + ends, 3);
}

TEST_F(LabelCountdownTest, APausedCountdownShowsWallClockTimeAtItsNextTick) {
    struct Case {
        const char* what;
        std::function<void()> pause;
        std::string next;
    };
    const std::vector<Case> cases = {
        // No frame runs while the application is in the background; the device clock goes on.
        {"in the background", [] { host::Clock::setWallSeconds(host::Clock::wallSeconds() + 4); }, "3"},
        // Actions stand still off the running scene while the frames and clocks go on.
        {"off the running scene",
         [&] {
             holder->removeFromParent(false);
             seconds(4);
             scene->addChild(holder);
         },
         "3"},
        {"past the end", [] { host::Clock::setWallSeconds(host::Clock::wallSeconds() + 30); }, "end"},
        // A device clock set back never counts above the start.
        {"clock set back", [] { host::Clock::setWallSeconds(host::Clock::wallSeconds() - 30); }, "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOn(10);
        seconds(2);
        ASSERT_EQ(label->getString(), "8");
        c.pause();
        ASSERT_EQ(label->getString(), "8") << "nothing ticks while paused";
        // The next tick, a second of running actions later; without the wall clock it would say 7.
        for (int f = 0; f < 70 && label->getString() == "8"; ++f)
            frames(1);
        EXPECT_EQ(label->getString(), c.next);
        LabelCountdown::stop(label);
    }
}

} // namespace label_countdown_test

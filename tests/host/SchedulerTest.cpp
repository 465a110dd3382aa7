/*
 * Steps the shared director by whole frames or by set times and compares the frame numbers or
 * elapsed times that timer callbacks record. In stepFrames one second is 60 frames, so a period of
 * 0.25 comes due every 15 frames. Callbacks run while the director steps, which lets a test
 * schedule, cancel or replace the scene between steps and still predict each firing.
 */
#include "HostFixture.h"

#include "host/Guard.h"
#include "host/Log.h"
#include "host/Scheduler.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace scheduler_test {

using namespace host;
using ::testing::ElementsAre;

using SchedulerTest = HostFrameTest;

Scheduler& sched() {
    return Director::getInstance().getScheduler();
}

TEST_F(SchedulerTest, RepeatingOneShotAndCountedTimersFireOnTheirFrames) {
    std::vector<uint64_t> every, once, counted, delayed, frame;
    sched().schedule([&](float) { every.push_back(director().getTotalFrames()); }, 1.0);
    sched().scheduleOnce(mark(once), 0.5);
    sched().schedule([&](float) { counted.push_back(director().getTotalFrames()); }, 0.25, 3);
    // The last argument delays the first firing, and the period counts from there: 0.1 s is frame
    // 6, and the second and last firing comes 60 frames later, at 66.
    sched().schedule([&](float) { delayed.push_back(director().getTotalFrames()); }, 1.0, 2, 0.1);
    auto f = sched().schedule([&](float) { frame.push_back(director().getTotalFrames()); }, 0);
    director().stepFrames(3);
    sched().cancel(f);
    director().stepFrames(177);
    EXPECT_THAT(every, ElementsAre(60u, 120u, 180u));
    EXPECT_THAT(once, ElementsAre(30u));
    EXPECT_THAT(counted, ElementsAre(15u, 30u, 45u));
    EXPECT_THAT(delayed, ElementsAre(6u, 66u));
    EXPECT_THAT(frame, ElementsAre(1u, 2u, 3u));
    EXPECT_EQ(sched().size(), 1u); // only the endless one is left
}

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceItsLastFiring) {
    std::vector<float> dts;
    sched().schedule([&](float dt) { dts.push_back(dt); }, 0.5);
    director().step(0.3);
    director().step(0.3); // fires at 0.6
    // A slightly late firing does not shift the schedule: due at 0.5, fired at 0.6, due again at
    // 1.0. After the 2.0 frame the next due time counts from the firing itself, 3.1 + 0.5 = 3.6.
    director().step(0.5); // 1.1: fires (due 1.0)
    director().step(2.0); // 3.1: one firing for the long frame; the missed periods are skipped
    director().step(0.4); // 3.5: not yet (next due 3.6)
    director().step(0.1);
    ASSERT_EQ(dts.size(), 4u);
    EXPECT_NEAR(dts[0], 0.6, 1e-6);
    EXPECT_NEAR(dts[1], 0.5, 1e-6);
    EXPECT_NEAR(dts[2], 2.0, 1e-6);
    EXPECT_NEAR(dts[3], 0.5, 1e-6);
}

TEST_F(SchedulerTest, CancelIsSafeInsideTheCallbackTwiceAndForUnknownIds) {
    int fired = 0;
    // Declared ahead of schedule() so the callback can capture it by reference; it holds the real
    // id by the time the timer fires.
    Scheduler::TimerId id = 0;
    // The single-tap pattern: the timer cancels itself when it fires.
    id = sched().schedule(
        [&](float) {
            ++fired;
            sched().cancel(id);
            sched().cancel(id);
        },
        0.25);
    EXPECT_TRUE(sched().isScheduled(id));
    director().stepFrames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(sched().isScheduled(id));
    sched().cancel(id);
    sched().cancel(0);
    sched().cancel(987654);

    // Cancelling another timer that is due in the same frame keeps it from firing.
    int other = 0;
    Scheduler::TimerId second = 0;
    sched().schedule([&](float) { sched().cancel(second); }, 0.5, 1);
    // Both timers come due on the same frame; the canceller was scheduled first and runs first.
    second = sched().schedule([&](float) { ++other; }, 0.5, 1);
    director().stepFrames(60);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(sched().size(), 0u);
}

TEST_F(SchedulerTest, TimersScheduledInACallbackWaitForTheNextFrame) {
    std::vector<uint64_t> fired;
    sched().scheduleOnce(
        [&] {
            sched().nextFrame(mark(fired));
            sched().scheduleOnce(mark(fired), 0);
            sched().scheduleOnce(mark(fired), 0.5);
        },
        0.1);
    // The outer timer fires on frame 6. Next-frame and zero-delay timers both run on 7, and 0.5 s
    // gives 6 + 30 = 36.
    director().stepFrames(60);
    EXPECT_THAT(fired, ElementsAre(7u, 7u, 36u));
}

TEST_F(SchedulerTest, TimersOutliveSceneChanges) {
    std::vector<uint64_t> fired;
    auto id = sched().schedule([&](float) { fired.push_back(director().getTotalFrames()); }, 1.0);
    director().stepFrames(30);
    director().replaceScene(Scene::create());
    director().stepFrames(90);
    EXPECT_THAT(fired, ElementsAre(60u, 120u));
    EXPECT_TRUE(sched().isScheduled(id));
}

TEST_F(SchedulerTest, ThrowingTimerIsReportedAndTheLoopGoesOn) {
    std::vector<std::string> lines;
    auto oldSink = setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    int reports = 0;
    auto oldReporter = setCrashReporter([&](std::string_view, std::string_view) { ++reports; });
    int good = 0;
    // Both timers come due at frames 30 and 60, so two reports show that a timer stays scheduled
    // after it throws.
    sched().schedule([](float) { throw std::runtime_error("bad handler"); }, 0.5, Scheduler::kForever, -1,
                     "timer probe");
    sched().schedule([&](float) { ++good; }, 0.5);
    director().stepFrames(60);
    // The sink and the reporter capture locals of this test, so the old ones go back before a
    // failed ASSERT can leave the function.
    setLogSink(oldSink);
    setCrashReporter(oldReporter);
    EXPECT_EQ(good, 2);
    EXPECT_EQ(reports, 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "error in timer probe: bad handler");
}

} // namespace scheduler_test

// The time-limited rule: windows read from pushes, day counts on the three bases, the running
// test, the two countdown texts and the line's merge-count check; the page timer: one scheduler
// entry, written at once and each second, ended by stop, by a restart and by the release of the
// page's root; and the line's reading of the table's merge numbers.
#include "app/panels/recharge/TimeLimitedRechargePage.h"

#include "../HudFixture.h"
#include "app/ui/UIExtendModel.h"
#include "app/ui/UIRightTop.h"
#include "app/zuvek/NetClient.h"
#include "host/Director.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace time_limited_recharge_page_test {

namespace tl = TimeLimitedRechargePage;

// 2024-03-05 00:00:00 in UTC+8, the server's day boundary.
constexpr int64_t kTlMidnight = 1709568000;
// The server opened at 09:00 of that day: day 1.
const std::string kTlOpening = std::to_string(kTlMidnight + 9 * 3600);

// The client clock on a day of the count from kTlMidnight (day 1), at h:m:s in UTC+8.
int64_t tlAt(int64_t day, int h, int m, int s) {
    return kTlMidnight + (day - 1) * 86400 + h * 3600 + m * 60 + s;
}

tl::Clock tlClock(int64_t now) {
    tl::Clock c;
    c.serverTime = now;
    c.serverStartTime = kTlOpening;
    return c;
}

TEST(TimeLimitedRule, WindowsAreWholeNumbersWithinTheDayRangeOrNothing) {
    using nlohmann::json;
    struct Case {
        json record;
        std::optional<tl::Window> want;
    };
    const std::vector<Case> cases{
        {{{"startDate", 1}, {"endDate", 3}}, tl::Window{1, 3}},
        {{{"startDate", 2.0}, {"endDate", -1}}, tl::Window{2, -1}},
        {{{"startDate", 1.5}, {"endDate", 3}}, std::nullopt},
        {{{"startDate", "1"}, {"endDate", 3}}, tl::Window{1, 3}},
        {{{"startDate", "first"}, {"endDate", 3}}, std::nullopt},
        {{{"startDate", true}, {"endDate", 3}}, std::nullopt},
        {{{"startDate", 1}}, std::nullopt},
        {{{"startDate", 1}, {"endDate", nullptr}}, std::nullopt},
        {{{"startDate", 1}, {"endDate", 1e12}}, std::nullopt},
        {{{"startDate", 1}, {"endDate", 1000000000}}, tl::Window{1, 1000000000}},
        {{{"startDate", 1}, {"endDate", json::array({3})}}, std::nullopt},
        {json::array({1, 3}), std::nullopt},
        {json("x"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        EXPECT_EQ(tl::readWindow(c.record), c.want);
    }
}

TEST(TimeLimitedRule, RunsFromStartDateToTheDayBeforeEndDateAndCountsDownToItsMidnight) {
    struct Case {
        tl::Window window;
        int64_t now;
        std::optional<std::string> want;
    };
    const std::vector<Case> cases{
        // {1, 3} runs on the opening day and the next one.
        {{1, 3}, tlAt(1, 10, 0, 0), "1天14时00分"},
        {{1, 3}, tlAt(2, 16, 54, 51), "07:05:09"},
        {{1, 3}, tlAt(2, 23, 59, 59), "00:00:01"},
        {{1, 3}, tlAt(3, 0, 0, 0), std::nullopt},
        // Two whole days left besides today.
        {{1, 4}, tlAt(1, 16, 54, 51), "2天07时05分"},
        // Not begun yet; and over long ago.
        {{3, 5}, tlAt(2, 12, 0, 0), std::nullopt},
        {{3, 5}, tlAt(3, 0, 0, 0), "2天00时00分"},
        {{1, 2}, tlAt(9, 12, 0, 0), std::nullopt},
        // An empty or reversed window never runs.
        {{2, 2}, tlAt(2, 12, 0, 0), std::nullopt},
        {{4, 1}, tlAt(2, 12, 0, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.startDate) + ".." + std::to_string(c.window.endDate) + " at " +
                     std::to_string(c.now));
        EXPECT_EQ(tl::countdownText(c.window, tl::DayBase::OpenDays, tlClock(c.now)), c.want);
    }
    EXPECT_EQ(tl::remainingText(1, tlAt(1, 16, 54, 51)), "07:05:09");
    EXPECT_EQ(tl::remainingText(3, tlAt(1, 16, 54, 51)), "2天07时05分");
}

TEST(TimeLimitedRule, DayCountsOnEachBase) {
    tl::Clock c = tlClock(tlAt(3, 0, 0, 1));
    EXPECT_EQ(tl::dayCount(tl::DayBase::OpenDays, c), 3);
    // Before any merge time the merge count is on its first day; likewise without an opening time.
    EXPECT_EQ(tl::dayCount(tl::DayBase::MergeDays, c), 1);
    c.serverMergeTime = std::to_string(tlAt(2, 23, 59, 59));
    EXPECT_EQ(tl::dayCount(tl::DayBase::MergeDays, c), 2);
    c.serverStartTime = "";
    EXPECT_EQ(tl::dayCount(tl::DayBase::OpenDays, c), 1);
    // The pushed day moves only with the push, not with the clock.
    c.severDay = 6;
    EXPECT_EQ(tl::dayCount(tl::DayBase::ServerDay, c), 7);
    c.serverTime += 5 * 86400;
    EXPECT_EQ(tl::dayCount(tl::DayBase::ServerDay, c), 7);
    c.severDay = int64_t(1) << 62;
    EXPECT_FALSE(tl::countdownText({1, 3}, tl::DayBase::ServerDay, c));
    // A pushed clock out of all proportion either way is no time: no base runs anything on it.
    for (int64_t t : {std::numeric_limits<int64_t>::max() - 10, std::numeric_limits<int64_t>::min() + 10}) {
        tl::Clock far = c;
        far.serverTime = t;
        far.severDay = 0;
        for (auto base : {tl::DayBase::OpenDays, tl::DayBase::MergeDays, tl::DayBase::ServerDay}) {
            SCOPED_TRACE(std::to_string(t) + " on base " + std::to_string(int(base)));
            EXPECT_FALSE(tl::countdownText({-1000000000, 1000000000}, base, far));
            EXPECT_FALSE(tl::entryText(0, {-1000000000, 1000000000}, far));
        }
    }
}

TEST(TimeLimitedRule, OnThePushedDayTheLastDayCountsAgainFrom24HoursEachMidnight) {
    tl::Clock c = tlClock(tlAt(1, 23, 59, 59));
    c.severDay = 0; // day 1, the last day of {1, 2}
    EXPECT_EQ(tl::countdownText({1, 2}, tl::DayBase::ServerDay, c), "00:00:01");
    c.serverTime = tlAt(2, 0, 0, 1);
    EXPECT_EQ(tl::countdownText({1, 2}, tl::DayBase::ServerDay, c), "23:59:59");
    // The open-day count has moved on meanwhile: the same window is over there.
    EXPECT_FALSE(tl::countdownText({1, 2}, tl::DayBase::OpenDays, c));
}

TEST(TimeLimitedRule, TheLineShowsOpeningEntriesOnOpenDaysAndMergeEntriesOnlyOfTheCurrentMerge) {
    tl::Clock c = tlClock(tlAt(5, 12, 0, 0));
    c.mergeTimes = 1;
    c.serverMergeTime = std::to_string(tlAt(4, 8, 0, 0)); // merge day 2
    struct Case {
        int64_t times;
        tl::Window window;
        std::optional<std::string> want;
    };
    const std::vector<Case> cases{
        {0, {5, 6}, "12:00:00"},    // open day 5
        {0, {1, 3}, std::nullopt},  // over on open days, though merge day 2 is inside
        {1, {1, 3}, "12:00:00"},    // merge day 2 of the current merge
        {1, {5, 6}, std::nullopt},  // open day 5 is no merge day
        {2, {1, 99}, std::nullopt}, // another merge, whatever its dates
        {-1, {1, 99}, std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.times);
        EXPECT_EQ(tl::entryText(k.times, k.window, c), k.want);
    }
    EXPECT_EQ(tl::baseOfTimes(0), tl::DayBase::OpenDays);
    EXPECT_EQ(tl::baseOfTimes(3), tl::DayBase::MergeDays);
}

// ---- the page timer, on the virtual clock with NetClient's clock set

class TimeLimitedTimer : public screentest::ScreenFixture {
protected:
    TimeLimitedTimer() {
        NetClient.serverTime = tlAt(2, 16, 54, 51);
        NetClient.server_start_time = kTlOpening;
        root = host::Widget::create();
        label = host::Text::create("活动倒计时", "", 20);
        root->addChild(label);
        scene->addChild(root);
    }
    // One second of the client clock and of the frame clock.
    void tick() {
        NetClient.serverTime = *NetClient.serverTime + 1;
        seconds(1);
    }
    static host::Scheduler& scheduler() { return host::Director::getInstance().getScheduler(); }

    host::WidgetPtr root;
    std::shared_ptr<host::Text> label;
};

TEST_F(TimeLimitedTimer, WritesAtOnceThenEachSecondAndLeavesTheLabelOutsideTheWindow) {
    tl::PageTimer timer;
    timer.startCountdown(root, label, tl::DayBase::OpenDays, {3, 5});
    // Not begun: the label keeps the layout's text.
    EXPECT_EQ(label->getString(), "活动倒计时");
    EXPECT_TRUE(timer.running());

    timer.startCountdown(root, label, tl::DayBase::OpenDays, {1, 3});
    EXPECT_EQ(label->getString(), "07:05:09");
    tick();
    EXPECT_EQ(label->getString(), "07:05:08");
    // The last second of the last day, then the end: the last text stays.
    NetClient.serverTime = tlAt(2, 23, 59, 58);
    tick();
    EXPECT_EQ(label->getString(), "00:00:01");
    tick();
    tick();
    EXPECT_EQ(label->getString(), "00:00:01");
}

TEST_F(TimeLimitedTimer, ARestartOnAWindowNotBegunLeavesEveryLabelAsItWas) {
    auto other = host::Text::create("未开始", "", 20);
    root->addChild(other);
    tl::PageTimer timer;
    timer.startCountdown(root, label, tl::DayBase::OpenDays, {1, 3});
    EXPECT_EQ(label->getString(), "07:05:09");
    // The clock moves on before the next push, whose window has not begun: neither the old label
    // nor the new one is written, at the restart or after it.
    NetClient.serverTime = *NetClient.serverTime + 5;
    timer.startCountdown(root, other, tl::DayBase::OpenDays, {3, 5});
    EXPECT_EQ(label->getString(), "07:05:09");
    EXPECT_EQ(other->getString(), "未开始");
    tick();
    EXPECT_EQ(label->getString(), "07:05:09");
    EXPECT_EQ(other->getString(), "未开始");
}

TEST_F(TimeLimitedTimer, ARestartLeavesOneSchedulerEntryAndKeepOnlyReplacesTheWindow) {
    const size_t before = scheduler().size();
    tl::PageTimer timer;
    timer.startCountdown(root, label, tl::DayBase::OpenDays, {1, 3});
    const auto first = timer.timerId();
    timer.startCountdown(root, label, tl::DayBase::OpenDays, {1, 4});
    EXPECT_NE(timer.timerId(), first);
    EXPECT_FALSE(scheduler().isScheduled(first));
    EXPECT_EQ(scheduler().size(), before + 1);
    EXPECT_EQ(label->getString(), "1天07时05分");

    const auto kept = timer.timerId();
    timer.keepCountdown(root, label, tl::DayBase::OpenDays, {1, 3});
    EXPECT_EQ(timer.timerId(), kept);
    EXPECT_EQ(label->getString(), "07:05:09");
    EXPECT_EQ(scheduler().size(), before + 1);

    timer.stop();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(scheduler().size(), before);
    tick();
    EXPECT_EQ(label->getString(), "07:05:09");
    // keep on a stopped timer starts it.
    timer.keepCountdown(root, label, tl::DayBase::OpenDays, {1, 3});
    EXPECT_TRUE(timer.running());
    EXPECT_EQ(label->getString(), "07:05:08");
}

TEST_F(TimeLimitedTimer, ReleasingTheRootEndsTheTimerAtOnce) {
    const size_t before = scheduler().size();
    tl::PageTimer timer;
    int ticks = 0;
    timer.start(root, [&] { ++ticks; });
    EXPECT_EQ(ticks, 1);
    seconds(2);
    EXPECT_EQ(ticks, 3);
    root->removeFromParent();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(scheduler().size(), before);
    seconds(2);
    EXPECT_EQ(ticks, 3);
    // A released root starts nothing.
    timer.start(root, [&] { ++ticks; });
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(ticks, 3);
}

TEST_F(TimeLimitedTimer, MovingToAnotherRootIsNotEndedByTheOldOne) {
    auto other = host::Widget::create();
    scene->addChild(other);
    tl::PageTimer timer;
    timer.startCountdown(root, label, tl::DayBase::OpenDays, {1, 3});
    timer.startCountdown(other, label, tl::DayBase::OpenDays, {1, 3});
    root->removeFromParent();
    EXPECT_TRUE(timer.running());
    other->removeFromParent();
    EXPECT_FALSE(timer.running());
}

TEST_F(TimeLimitedTimer, TheTimerEndsWithItsOwner) {
    const size_t before = scheduler().size();
    {
        tl::PageTimer timer;
        timer.startCountdown(root, label, tl::DayBase::OpenDays, {1, 3});
        EXPECT_EQ(scheduler().size(), before + 1);
    }
    EXPECT_EQ(scheduler().size(), before);
    tick();
    EXPECT_EQ(label->getString(), "07:05:09");
}

// ---- the main screen's time-limited line reading the table

class TimeLimitedLine : public hudtest::HudFixture {
protected:
    TimeLimitedLine() {
        NetClient.serverTime = tlAt(2, 12, 0, 0);
        NetClient.server_start_time = kTlOpening;
        NetClient.server_merge_time = kTlOpening;
        NetClient.mergeTimes = 1;
        root = part("RTPart");
        UIRightTop::init_ui(root);
    }
    bool shown(const std::string& key) {
        auto b = w(w(root, "box_extend"), key);
        return b && b->isVisible();
    }
    host::WidgetPtr root;
};

TEST_F(TimeLimitedLine, AnEntryWhoseTimesIsNoWholeNumberNeverShows) {
    using nlohmann::json;
    auto entry = [](int type, json times) {
        return json{{"act_type", type}, {"times", std::move(times)}, {"startDate", 1}, {"endDate", 5}};
    };
    push("UIExtendModel", json{{"cmd", "timelimit"},
                               {"activityInfos", json::array({entry(5, 0.5), entry(6, 1.5), entry(7, "1"),
                                                              entry(1, 1.0), entry(10, 0)})}});
    UIExtendModel::updateTimeLimitLabel();
    struct Case {
        const char* key;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{"timelimit_fl", false},
                                           {"timelimit_zg", false},
                                           {"timelimit_lc", false},
                                           {"ctimelimit_zg", true},
                                           {"timelimit_lb", true}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(shown(c.key), c.shown);
    }
}

} // namespace time_limited_recharge_page_test

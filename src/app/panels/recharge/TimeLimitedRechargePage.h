// The rule of the time-limited activities, shared by the main screen's time-limited line and by
// every page with a countdown of its own: whether an activity runs on the day count of its base,
// and how long it has left, as text.
//
// A page reads its window from the push (readWindow), keeps one PageTimer member and calls
//   m_timer.startCountdown(view(), label, DayBase::OpenDays, *window);
// at each push that carries a window (a running timer is cancelled first), or keepCountdown to
// start once per opening and let later pushes replace the window. The timer writes the label at
// once and then once a second while the activity runs, and leaves it untouched otherwise. It ends
// on stop() (call it from onPanelClose), with the PageTimer, and when the root given to it is
// released, so it never outlives the page even on a registry row without closeCall.
#pragma once
#include "host/Scheduler.h"
#include "host/Widget.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace TimeLimitedRechargePage {

// {startDate, endDate}: the activity runs on days startDate to endDate - 1 and ends at the
// midnight that begins day endDate.
struct Window {
    int64_t startDate = 0;
    int64_t endDate = 0;
    bool operator==(const Window&) const = default;
};

// Day numbers beyond this either way are no dates (they would overflow the countdown).
inline constexpr int64_t kMaxDay = 1'000'000'000;
// A client clock (seconds) beyond this either way is no time: no day counts on it and nothing runs,
// so a pushed clock out of all proportion never reaches the date arithmetic.
inline constexpr int64_t kMaxClock = 1'000'000'000'000'000;

// A window from two values: both JSON numbers without a fraction within kMaxDay; nothing
// otherwise (such a window never runs).
std::optional<Window> windowOf(const nlohmann::json& startDate, const nlohmann::json& endDate);
// The window of a record's fields "startDate" and "endDate"; nothing for a non-object.
std::optional<Window> readWindow(const nlohmann::json& record);

// What the day count is counted from.
enum class DayBase {
    OpenDays,  // days since the server's opening (UTC+8 days)
    MergeDays, // days since the server's last merge
    ServerDay, // the day number the server last pushed; it moves only with a new push
};

// The clock state the rule reads; clockNow() takes it from NetClient.
struct Clock {
    int64_t serverTime = 0;
    std::string serverStartTime; // seconds as text; "" while unknown
    std::string serverMergeTime;
    int64_t severDay = 0;
    int64_t mergeTimes = 0;
};
Clock clockNow();

// The day count on a base: the base plus one, so the opening (or merge) day itself is day 1, and
// day 1 while the opening or merge time is unknown. A clock beyond kMaxClock gives a day before
// every window.
int64_t dayCount(DayBase base, const Clock& clock);
int64_t dayCount(DayBase base);

// startDate <= day < endDate.
bool running(const Window& window, int64_t day);

// The countdown text with daysLeft days of the activity left (the current day counted), from
// serverTime: "%02d:%02d:%02d" on the last day, "%d天%02d时%02d分" before it. Values beyond the
// bounds above are held at them.
std::string remainingText(int64_t daysLeft, int64_t serverTime);
// The text of a window on a day, or nothing while the activity does not run or the clock is no time.
std::optional<std::string> countdownText(const Window& window, int64_t day, int64_t serverTime);
std::optional<std::string> countdownText(const Window& window, DayBase base, const Clock& clock);
std::optional<std::string> countdownText(const Window& window, DayBase base);

// An entry of the time-limited table: times 0 is an activity of the opening, on open days; times N
// an activity of the N-th merge, on merge days, valid only while the server's merge count is N.
DayBase baseOfTimes(int64_t times);
// The entry's countdown text when it is shown on the line, else nothing.
std::optional<std::string> entryText(int64_t times, const Window& window, const Clock& clock);

// A page's one-second timer: one global scheduler entry at a time.
class PageTimer {
public:
    PageTimer() = default;
    ~PageTimer();
    PageTimer(const PageTimer&) = delete;
    PageTimer& operator=(const PageTimer&) = delete;

    // tick() at once and then every second until stop, the next start, the end of this object or
    // the release of root; a running timer is cancelled first. Nothing runs for a released root.
    void start(const host::WidgetPtr& root, std::function<void()> tick);
    // The countdown of window on base into label (a text or a button title), restarted.
    void startCountdown(const host::WidgetPtr& root, const host::WidgetPtr& label, DayBase base, Window window);
    // The same, but a countdown already running only takes the new window (and label), written at
    // once; the timer is not restarted.
    void keepCountdown(const host::WidgetPtr& root, const host::WidgetPtr& label, DayBase base, Window window);
    void stop();

    bool running() const;
    // The scheduler entry, 0 when none runs.
    host::Scheduler::TimerId timerId() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace TimeLimitedRechargePage

/*
 * Decides whether a day-numbered offer window is open, words the time left, and drives a
 * once-a-second page timer. A window read from JSON is compared with a day count taken from a
 * clock on one of three bases, and the remaining days plus the server time become the text.
 * Out-of-range days and clocks are turned into "no text" early, which keeps the later arithmetic
 * from overflowing. PageTimer keeps its data in a shared State that the scheduler and the root's
 * watch child reach through weak pointers, so neither keeps a dropped timer alive.
 */
#include "app/panels/recharge/TimeLimitedRechargePage.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Button.h"
#include "host/Director.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace TimeLimitedRechargePage {

namespace {

// The symmetric limit keeps differences of two accepted days small, and leaves the value just
// below it free for kNoDay.
std::optional<int64_t> dayNumber(const nlohmann::json& v) {
    auto whole = ScriptPanel::whole(v);
    if (!whole || *whole > kMaxDay || *whole < -kMaxDay)
        return std::nullopt;
    return whole;
}

// The countdown may sit on a text or on a button's title; other widgets are left alone.
void writeLabel(const host::WidgetPtr& label, const std::string& text) {
    if (host::Node::isNull(label))
        return;
    if (auto t = std::dynamic_pointer_cast<host::Text>(label))
        t->setString(text);
    else if (auto b = std::dynamic_pointer_cast<host::Button>(label))
        b->setTitleText(text);
}

bool clockKnown(int64_t serverTime) {
    return serverTime >= -kMaxClock && serverTime <= kMaxClock;
}

// The day count of a clock or day number out of range: before every window.
constexpr int64_t kNoDay = -kMaxDay - 1;

// The hidden child that ends a page's timer with the page's root.
constexpr const char* kWatchName = "time_limit_timer_watch";

} // namespace

std::optional<Window> windowOf(const nlohmann::json& startDate, const nlohmann::json& endDate) {
    auto s = dayNumber(startDate), e = dayNumber(endDate);
    // Both ends are required, but their order is not checked: a window from 5 to 5, or a reversed
    // one, is returned and contains no day.
    if (!s || !e)
        return std::nullopt;
    return Window{*s, *e};
}

std::optional<Window> readWindow(const nlohmann::json& record) {
    if (!record.is_object())
        return std::nullopt;
    // An absent field is passed on as JSON null, so windowOf judges it like any other value.
    auto field = [&](const char* k) {
        auto it = record.find(k);
        return it == record.end() ? nlohmann::json() : *it;
    };
    return windowOf(field("startDate"), field("endDate"));
}

Clock clockNow() {
    return Clock{NetClient.serverTime.value_or(0), NetClient.server_start_time, NetClient.server_merge_time,
                 NetClient.severDay, NetClient.mergeTimes};
}

int64_t dayCount(DayBase base, const Clock& clock) {
    // Applies to the pushed server day too, although that day is not derived from the clock.
    if (!clockKnown(clock.serverTime))
        return kNoDay;
    switch (base) {
    case DayBase::OpenDays:
        return util::server_start_day(clock.serverTime, clock.serverStartTime) + 1;
    case DayBase::MergeDays:
        return util::server_merge_day(clock.serverTime, clock.serverMergeTime) + 1;
    case DayBase::ServerDay:
        break;
    }
    // A pushed day number out of all proportion reads as no day rather than overflowing.
    if (clock.severDay > kMaxDay || clock.severDay < -kMaxDay)
        return kNoDay;
    // As with the other two bases, 1 is added to the count: a severDay of 4 gives day 5.
    return clock.severDay + 1;
}

int64_t dayCount(DayBase base) {
    return dayCount(base, clockNow());
}

bool running(const Window& window, int64_t day) {
    // The end day is excluded: a window from 3 to 6 runs on days 3, 4 and 5.
    return window.startDate <= day && day < window.endDate;
}

std::string remainingText(int64_t daysLeft, int64_t serverTime) {
    // Held so that the day arithmetic of the date helpers cannot overflow.
    daysLeft = std::clamp(daysLeft, -2 * kMaxDay, 2 * kMaxDay);
    serverTime = std::clamp(serverTime, -kMaxClock, kMaxClock);
    auto [d, h, m, s] = util::calculateRemainingTime(daysLeft, serverTime);
    // Seconds appear on the last day alone: 0 days, 5 h, 7 min, 9 s reads "05:07:09", and with 2
    // days it reads "2天05时07分".
    return d == 0 ? util::formatText("%02d:%02d:%02d", {h, m, s}) : util::formatText("%d天%02d时%02d分", {d, h, m});
}

std::optional<std::string> countdownText(const Window& window, int64_t day, int64_t serverTime) {
    if (!clockKnown(serverTime) || !running(window, day))
        return std::nullopt;
    // Since the window is running, at least 1 is passed: end 6 on day 5 gives 1, the current day
    // being the last.
    return remainingText(window.endDate - day, serverTime);
}

std::optional<std::string> countdownText(const Window& window, DayBase base, const Clock& clock) {
    // Day and time of day come from the same Clock, so they cannot disagree around a day change.
    return countdownText(window, dayCount(base, clock), clock.serverTime);
}

std::optional<std::string> countdownText(const Window& window, DayBase base) {
    return countdownText(window, base, clockNow());
}

DayBase baseOfTimes(int64_t times) {
    return times == 0 ? DayBase::OpenDays : DayBase::MergeDays;
}

std::optional<std::string> entryText(int64_t times, const Window& window, const Clock& clock) {
    // An entry with times 0 passes at any merge count; others must match it, so times 2 shows
    // nothing while mergeTimes is 1.
    if (times != 0 && times != clock.mergeTimes)
        return std::nullopt;
    return countdownText(window, baseOfTimes(times), clock);
}

// ---- the page timer

struct PageTimer::State {
    host::Scheduler::TimerId id = 0;
    std::weak_ptr<host::Widget> root;
    std::function<void()> tick;
    // The countdown, when the timer runs one.
    bool countdown = false;
    std::weak_ptr<host::Widget> label;
    DayBase base = DayBase::OpenDays;
    Window window;

    // May be called repeatedly, and from within the tick itself. Clearing tick releases whatever
    // the callback captured, which is why callers run a copy of it.
    void cancel() {
        if (id != 0)
            host::Director::getInstance().getScheduler().cancel(id);
        id = 0;
        tick = nullptr;
        countdown = false;
    }
    void writeCountdown() const {
        // A restart's first tick comes before the new countdown is set: nothing to write yet.
        if (!countdown)
            return;
        // Before or after the window the label keeps its last text.
        if (auto text = countdownText(window, base))
            writeLabel(label.lock(), *text);
    }
};

PageTimer::~PageTimer() {
    stop();
}

void PageTimer::start(const host::WidgetPtr& root, std::function<void()> tick) {
    // The old timer ends even when the new one is then refused for a null root or an empty tick.
    stop();
    if (host::Node::isNull(root) || !tick)
        return;
    if (!m_state)
        m_state = std::make_shared<State>();
    auto& st = *m_state;
    st.root = root;
    st.tick = std::move(tick);

    // A root released without onPanelClose takes the timer with it.
    auto watch = root->getChildByName(kWatchName);
    // Looked up by name so that a restart on the same root reuses one child and replaces its
    // handler instead of piling up watchers.
    if (!watch) {
        watch = host::Node::create();
        watch->setName(kWatchName);
        watch->setVisible(false);
        root->addChild(watch);
    }
    const host::Widget* rootAddress = root.get();
    std::weak_ptr<State> weak = m_state;
    watch->setNodeEventHandler([weak, rootAddress](host::NodeEvent e) {
        if (e != host::NodeEvent::Cleanup)
            return;
        // The address check keeps the cleanup of a former root from cancelling a timer that has
        // since moved to another page.
        if (auto s = weak.lock(); s && s->root.lock().get() == rootAddress)
            s->cancel();
    });

    st.id = host::Director::getInstance().getScheduler().schedule(
        [weak](float) {
            // Locking also holds the State through the tick, should the callback destroy the
            // PageTimer.
            auto s = weak.lock();
            if (!s)
                return;
            // A second guard beside the watch child: a root that is gone ends the timer at its
            // next tick.
            if (host::Node::isNull(s->root.lock())) {
                s->cancel();
                return;
            }
            auto fn = s->tick; // the tick may stop or restart the timer
            if (fn)
                fn();
        },
        1.0, host::Scheduler::kForever, -1, "time-limited countdown");
    // Run last, when the id is already stored, so the callback sees a running timer and can stop
    // it. The copy keeps the function alive while stop clears st.tick.
    auto first = st.tick;
    first();
}

void PageTimer::startCountdown(const host::WidgetPtr& root, const host::WidgetPtr& label, DayBase base, Window window) {
    // The State has to exist before start, because the lambda captures a weak pointer to it.
    if (!m_state)
        m_state = std::make_shared<State>();
    start(root, [weak = std::weak_ptr<State>(m_state)] {
        if (auto s = weak.lock())
            s->writeCountdown();
    });
    // Start may have refused the root, in which case there is no countdown to fill in.
    if (!running())
        return;
    // Set after start, whose stop clears the flag. The first tick therefore wrote nothing, and the
    // explicit write below fills the label at once.
    m_state->countdown = true;
    m_state->label = label;
    m_state->base = base;
    m_state->window = window;
    m_state->writeCountdown();
}

void PageTimer::keepCountdown(const host::WidgetPtr& root, const host::WidgetPtr& label, DayBase base, Window window) {
    // A timer running a plain tick is replaced as well. Otherwise the existing schedule goes on
    // with its own root, and the new label, base and window take effect immediately, so frequent
    // pushes do not keep resetting the one-second rhythm.
    if (!running() || !m_state->countdown) {
        startCountdown(root, label, base, window);
        return;
    }
    m_state->label = label;
    m_state->base = base;
    m_state->window = window;
    m_state->writeCountdown();
}

void PageTimer::stop() {
    if (m_state)
        m_state->cancel();
}

bool PageTimer::running() const {
    // The scheduler is asked too, because a stored id alone does not prove that the timer is still
    // scheduled there.
    return m_state && m_state->id != 0 && host::Director::getInstance().getScheduler().isScheduled(m_state->id);
}

host::Scheduler::TimerId PageTimer::timerId() const {
    return running() ? m_state->id : 0;
}

} // namespace TimeLimitedRechargePage

// The better-item push box: offers each item that arrives as worth using for a few seconds, with
// a countdown and use, close and do-not-show buttons, and puts better equipment on by itself
// when its time runs out. Built once per entry into the game scene.
#pragma once
#include "host/Node.h"
#include "host/Widget.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace UIUsageTip {

inline constexpr int64_t autoUseTime = 5;   // seconds on offer
inline constexpr size_t kMaxQueued = 50;    // per queue; the oldest entry goes beyond it
inline constexpr double kCheckInterval = 2; // seconds between expiry passes

struct BetterItem {
    int32_t itemPos = 0;
    int32_t mTypeID = 0;
    int64_t startTime = 0; // host clock, whole seconds
};
struct FakeShowItem {
    int32_t mTypeID = 0;
    int64_t startTime = 0;
};

// Newest first.
const std::deque<BetterItem>& betterItems();
const std::deque<FakeShowItem>& fakeShowItems();

// Empties both queues; with a scene, loads the box into it and follows the better-item and
// item-change events. Without a scene or a layout there is no box.
void init(const host::NodePtr& scene);
// Redraws the box from the queues; the tag changes nothing.
void showBoxBetterItem(int tag = 0);
// Puts expired equipment on (oldest first) and drops every expired entry.
void checkAutoCleanItem();
// Drops bag entries whose position no longer holds a better item of their type; true when the
// newest one went.
bool cleanBetterItems();

// The box's root, or nothing.
host::WidgetPtr view();
// The entry the use and close buttons carry: its position (none for a display-only entry) and type.
struct Carried {
    std::optional<int32_t> itemPos;
    std::optional<int32_t> mTypeID;
};
Carried carried();
// True while the two-second checker runs.
bool checkerRunning();

} // namespace UIUsageTip

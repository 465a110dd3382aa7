// Touch gestures of item slots: single tap, double tap and drag onto the character, bag and depot
// screens (or out of the bag to drop the item), and press-and-hold on any widget.
#pragma once
#include "host/Widget.h"

#include <functional>
#include <optional>

namespace util {

// What an item slot hangs on its widget for the gestures (user fields "itemIcon" and "hitTestCall").
struct ItemIconRecord {
    std::optional<int> itemPos; // none for a slot that shows a type, not a position
    int iconType = 0;           // Const::ICONTYPE
    std::function<void(host::Widget&)> doubleCall;
};
inline constexpr const char* kItemIconKey = "itemIcon";
inline constexpr const char* kHitTestCallKey = "hitTestCall";
using HitTestCall = std::function<bool(host::Widget&)>;

inline constexpr double kSingleTapWait = 0.25;
inline constexpr float kDragThresholdSq = 2500; // squared distance above which a touch is a drag
inline constexpr float kDragSpriteScale = 2;
inline constexpr double kLongPressPeriod = 1;

using WidgetListener = std::function<void(host::Widget&)>;
void addMutilClickListener(const host::WidgetPtr& widget, WidgetListener singleListener, WidgetListener doubleListener);
void addLongClickListener(const host::WidgetPtr& widget, std::function<void()> longListener);

} // namespace util

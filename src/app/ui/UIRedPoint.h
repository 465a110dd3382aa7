// The shared button handler: one tap listener per widget that plays the click sound, or the close
// sound for close buttons, before the caller's callback runs.
#pragma once
#include "host/Widget.h"

#include <functional>

namespace UIRedPoint {

inline constexpr const char* kClickSound = "sound/btnclick.mp3";
inline constexpr const char* kCloseSound = "sound/btnclose.mp3";

using Callback = std::function<void(host::Widget& sender, host::TouchEventType phase)>;

// Replaces the widget's touch listener; its touch switch stays as it was. The callback hears of
// ended taps only, or of every phase with moreEvent. A missing widget logs "addUIPoint  error".
void addUIPoint(const host::WidgetPtr& parent, Callback callback, bool moreEvent = false);

} // namespace UIRedPoint

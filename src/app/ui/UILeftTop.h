// The left-top part of the main screen: combat power, VIP level with its red dot, the money bar
// with the detail panel shown while it is pressed, and shortcuts to the VIP, collection and
// recharge screens.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

namespace UILeftTop {

// Builds the part on its loaded layout; the listeners end with the root.
void init_ui(const host::WidgetPtr& root);
// Redraws the money texts.
void UpdataMoney();
// Redraws the VIP label and the combat power.
void UpdataFighting();
// Push "UILeftTopvip": the VIP red dot.
void handlePanelData(const NotifyEvent& event);
// Frame-loop and map-entry hooks: the part has no timed work.
void update();
void resetTick();

} // namespace UILeftTop

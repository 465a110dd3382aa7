// The close button of a screen that the step guide walks through: a tap closes the screen, and
// reopens the screen it was opened from, as the panel manager's own binding does, and then tells
// the guide script that its close step is done.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <cstdint>
#include <string>

namespace GuideCloseButton {

// Rebinds `close` (the manager's panel_close of the screen opened by `record`); nothing without one.
void bind(const host::WidgetPtr& close, const NotifyEvent& record, int64_t step);

} // namespace GuideCloseButton

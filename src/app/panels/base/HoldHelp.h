// Help controls: while a finger rests on the control, the alert layer's tips box lists its
// rich-text lines; lifting the finger, anywhere, or a cancelled touch closes every alert box.
#pragma once
#include "host/Widget.h"

#include <functional>
#include <string>
#include <vector>

using HoldLines = std::function<std::vector<std::string>()>;

// Makes the widget touchable and replaces its touch listener.
void bindHoldTips(const host::WidgetPtr& widget, std::vector<std::string> lines);
// The lines are read at each press; the reader stays on the widget, so it must not hold the widget.
void bindHoldTips(const host::WidgetPtr& widget, HoldLines lines);

// A held control whose lines come later (the server answers the press): `held` is called with
// true when the touch starts and with false when it ends or is cancelled, after which every
// alert box closes. A control released while held closes every alert box without calling `held`.
// Makes the widget touchable and replaces its touch listener.
void bindHoldPress(const host::WidgetPtr& widget, std::function<void(bool held)> held);
// Opens the alert layer's tips box with these lines, as a held help control does.
void showHoldTips(const std::vector<std::string>& lines);

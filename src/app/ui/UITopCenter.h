// The top-centre part of the main screen: the collection bar while the player collects, the short
// pass-stars display and the town-return question after a cleared stage.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

namespace UITopCenter {

inline constexpr int kBlinkTag = 0x7c01;

void init_ui(const host::WidgetPtr& topCenter);
// Pushes "showPassStar" and "PanelApotheosizetk".
void handlePanelData(const NotifyEvent& event);
void showPassStar(const nlohmann::json& data);
// The scene forwards EVENT_START_PROGRESS {time, info} and EVENT_STOP_PROGRESS here.
void showProgressBar(const NotifyEvent& event);
void hideProgressBar();

} // namespace UITopCenter

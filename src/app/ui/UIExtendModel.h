// The activity buttons in the right-top part's box: fixed rows of buttons gated by the network
// client, a GM button, and one button per kind of time-limited activity with its countdown.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <array>
#include <string_view>

namespace UIExtendModel {

// Time-limited button keys by act_type 1..12.
inline constexpr std::array<std::string_view, 12> kTimeLimitKeys = {
    "ctimelimit_zg", "ctimelimit_lc",  "ctimelimit_lcfl", "ctimelimit_mrcz", "timelimit_fl", "timelimit_zg",
    "timelimit_lc",  "timelimit_xfjj", "timelimit_tx",    "timelimit_lb",    "extend_xsth",  "extend_overflowRebate"};

// Builds the buttons in the box of the right-top root and listens while the root lives.
void init(const host::WidgetPtr& righttop);
// Refreshes the row buttons from the gate.
void refreshRows();
// Places, shows and hides the time-limited buttons and writes their countdowns.
void updateTimeLimitLabel();
// Push "UIExtendModel" {cmd "timelimit", activityInfos}: the time-limited table.
void handlePanelData(const NotifyEvent& event);
// The frame loop's time-limit check, called on every tenth frame: at the first call after init and
// then once game.ClockTick has grown by 60, asks for the table while it is empty, else refreshes.
void timeLimitTick();

} // namespace UIExtendModel

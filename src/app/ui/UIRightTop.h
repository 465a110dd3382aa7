// The right-top part of the main screen: the scrolling mini-map with its dots, coordinate and
// safe-area labels, the map-name box, the two attack-mode choosers, the activity box with its
// fold and boss buttons, and the client clock's server-day push.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <cstdint>
#include <optional>
#include <string>

namespace UIRightTop {

// Chooser index 1..5 to attack-mode id, and back; nothing outside the table.
std::optional<int> modeOfIndex(int index);
std::optional<int> indexOfMode(int mode);

void init_ui(const host::WidgetPtr& righttop);
void handlePanelData(const NotifyEvent& event);
void initsmallmap();
void deinitsmallmap();
void initsmallmapGhosts();
host::Vec2 mapPosToMini(host::Vec2 tile);
void pushControlButton();
void UpdataPatternshow();

// The client clock: the push "server_start_day" sets the server time, days and GM flag and
// restarts the one-second timer (stopped when the push does not decode).
void serverStartDay(const std::string& data);

// What the part shows, for its neighbours and tests.
struct View {
    bool boxOpen = false, extVisible = false, locked = false, bossCanShow = false;
    int miniMapID = -1;
    size_t dots = 0;
};
View view();
// The dot of a ghost id or boss spawn point, or nothing.
host::WidgetPtr dotOf(int64_t key);
host::WidgetPtr rolePoint();

} // namespace UIRightTop

// Shows the indicator of the mode (of the network client's mode without one).
void moshiShow(std::optional<int> mode = std::nullopt);

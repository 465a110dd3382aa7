// The right-top part's map-name box: the map's name (cut before its first "[") and the player's
// coordinates at map entry; a tap opens the full map.
#pragma once
#include "host/Widget.h"

namespace UIMiniMap {

void init(const host::WidgetPtr& box);
// Writes the player's coordinates into the box.
void update();

} // namespace UIMiniMap

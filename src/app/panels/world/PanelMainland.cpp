/*
 * Stops automatic fighting, then sends the current index in an intomap request.
 */
#include "app/panels/world/PanelMainland.h"

#include "app/MainRole.h"

PanelMainland::PanelMainland() : MapListScreen({kModule, "reqDataMainland", true}) {}

void PanelMainland::enter() {
    MainRole.stopAutoFight();
    send("intomap", {{"index", index()}});
}

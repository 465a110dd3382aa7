/*
 * Hands its own channel and a false openingTitle to the base.
 */
#include "app/panels/recharge/PanelXSTH.h"

PanelXSTH::PanelXSTH() : PanelXSZG({kModule, kPath, {}}, false) {}

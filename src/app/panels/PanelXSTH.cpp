/*
 * All behaviour comes from PanelXSZG, given an empty list and false.
 */
#include "app/panels/PanelXSTH.h"

PanelXSTH::PanelXSTH() : PanelXSZG({kModule, kPath, {}}, false) {}

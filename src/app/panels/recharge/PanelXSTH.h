// The time-limited special-offer page: the direct-purchase page on its own channel; an opening
// activity leaves both titles as the layout has them.
#pragma once
#include "app/panels/recharge/PanelXSZG.h"

class PanelXSTH : public PanelXSZG {
public:
    static constexpr const char* kKey = "extend_xsth";
    static constexpr const char* kModule = "PanelXSTH";
    static constexpr const char* kPath = "gui.PanelXSTH.handlePanelData";

    PanelXSTH();
};

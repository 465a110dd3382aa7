// The magic-treasure screen: the title screen over the treasure's track, twelve tiers (levels 1 to
// 120) with their own look buttons, previews, names, shop and switch pages.
#pragma once
#include "app/panels/looks/PanelCheng.h"

class PanelFaBao : public PanelCheng {
public:
    static constexpr const char* kKey = "menu_fabao";

    static const Track& treasureTrack();

    PanelFaBao();
};

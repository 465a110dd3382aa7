// The constellation view: twelve item slots over the constellation worn positions, Aquarius to
// Capricorn.
#pragma once
#include "app/panels/character/SlotViewScreen.h"

class PanelEquipConstellation : public SlotViewScreen {
public:
    static constexpr const char* kKey = "PanelEquipConstellation";

    // Row n is the cell "sx_<n>", with the position and the equipment tag of its slot.
    static WornSlotTable equipInfo();

    PanelEquipConstellation();
};

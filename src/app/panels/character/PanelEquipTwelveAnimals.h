// The zodiac view: twelve item slots over the zodiac-animal worn positions, rat to pig.
#pragma once
#include "app/panels/character/SlotViewScreen.h"

class PanelEquipTwelveAnimals : public SlotViewScreen {
public:
    static constexpr const char* kKey = "PanelEquipTwelveAnimals";

    // Row n is the cell "sx_<n>", with the position and the equipment tag of its slot.
    static WornSlotTable equipInfo();

    PanelEquipTwelveAnimals();
};

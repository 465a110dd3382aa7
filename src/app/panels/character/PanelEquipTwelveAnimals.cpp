/*
 * Binds the twelve zodiac positions to the generic slot screen by passing a constant table to the
 * base constructor; no other behaviour is added here.
 */
#include "app/panels/character/PanelEquipTwelveAnimals.h"

#include "app/Const.h"

#include <array>

namespace {

namespace AnimalsTag = Const::EQUIP_TAG;

// Row n, counted from 1, holds position NEW(11 + n) and the tag with the same number: row 5 is
// NEW16 with neweq16, shown in cell sx_5. A row inserted in the middle would shift the cells after
// it.
constexpr std::array<WornSlotRow, 12> kTwelveAnimalsInfo{{
    {Const::ITEM_EQUIP_TYPE_NEW12, {}, AnimalsTag::EQUIP_TYPE_neweq12, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW13, {}, AnimalsTag::EQUIP_TYPE_neweq13, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW14, {}, AnimalsTag::EQUIP_TYPE_neweq14, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW15, {}, AnimalsTag::EQUIP_TYPE_neweq15, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW16, {}, AnimalsTag::EQUIP_TYPE_neweq16, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW17, {}, AnimalsTag::EQUIP_TYPE_neweq17, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW18, {}, AnimalsTag::EQUIP_TYPE_neweq18, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW19, {}, AnimalsTag::EQUIP_TYPE_neweq19, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW20, {}, AnimalsTag::EQUIP_TYPE_neweq20, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW21, {}, AnimalsTag::EQUIP_TYPE_neweq21, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW22, {}, AnimalsTag::EQUIP_TYPE_neweq22, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW23, {}, AnimalsTag::EQUIP_TYPE_neweq23, false, {}},
}};

} // namespace

WornSlotTable PanelEquipTwelveAnimals::equipInfo() {
    return kTwelveAnimalsInfo;
}

// The base receives the same array that equipInfo returns, so callers and screen agree on the
// rows.
PanelEquipTwelveAnimals::PanelEquipTwelveAnimals() : SlotViewScreen(kKey, kTwelveAnimalsInfo) {}

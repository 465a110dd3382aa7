/*
 * Supplies a fixed table of twelve worn positions with their equipment tags and hands it to
 * SlotViewScreen, whose behaviour this class leaves unchanged.
 */
#include "app/panels/character/PanelEquipConstellation.h"

#include "app/Const.h"

#include <array>

namespace {

namespace ConstellationTag = Const::EQUIP_TAG;

// A row's place in the array is its cell number: NEW24 comes first and belongs to sx_1, NEW35
// comes last and belongs to sx_12. Moving a row therefore moves its item to another cell, and
// position and tag have to move together.
constexpr std::array<WornSlotRow, 12> kConstellationInfo{{
    {Const::ITEM_EQUIP_TYPE_NEW24, {}, ConstellationTag::EQUIP_TYPE_neweq24, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW25, {}, ConstellationTag::EQUIP_TYPE_neweq25, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW26, {}, ConstellationTag::EQUIP_TYPE_neweq26, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW27, {}, ConstellationTag::EQUIP_TYPE_neweq27, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW28, {}, ConstellationTag::EQUIP_TYPE_neweq28, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW29, {}, ConstellationTag::EQUIP_TYPE_neweq29, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW30, {}, ConstellationTag::EQUIP_TYPE_neweq30, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW31, {}, ConstellationTag::EQUIP_TYPE_neweq31, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW32, {}, ConstellationTag::EQUIP_TYPE_neweq32, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW33, {}, ConstellationTag::EQUIP_TYPE_neweq33, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW34, {}, ConstellationTag::EQUIP_TYPE_neweq34, false, {}},
    {Const::ITEM_EQUIP_TYPE_NEW35, {}, ConstellationTag::EQUIP_TYPE_neweq35, false, {}},
}};

} // namespace

WornSlotTable PanelEquipConstellation::equipInfo() {
    return kConstellationInfo;
}

// The table has static storage, so it outlives the screens built on it.
PanelEquipConstellation::PanelEquipConstellation() : SlotViewScreen(kKey, kConstellationInfo) {}

// Worn-slot tables: each character or forging screen lists the worn positions it shows in its own
// order, one row per cell, and binds an item slot (UIItem::getItem) to every row under its own
// icon and tips kinds. Only the table's positions are shown; items elsewhere are not.
#pragma once
#include "host/Types.h"
#include "host/Widget.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A looping effect of the effect group on the cell.
struct WornHalo {
    int effectId = 0;
    host::Vec2 at;
};

struct WornSlotRow {
    int32_t pos = 0;          // a worn position of Const
    std::string_view cell;    // the cell's widget name; empty: the options' prefix and the row number
    std::optional<int> etype; // a member of Const::EQUIP_TAG, kept on the cell as "etype"
    bool noTipsBtn = false;   // the tips open without a tips kind, so without action buttons
    std::optional<WornHalo> halo;
};
// A screen's table, in the screen's order; the row number (from 1) is the slot number it sends.
using WornSlotTable = std::span<const WornSlotRow>;

enum class WornSource {
    Own,       // the player's worn items, followed by position
    Inspected, // the inspected player's items (mOthersItems), shown by type with their levels
};

struct WornSlotOptions {
    WornSource source = WornSource::Own;
    std::string cellPrefix;      // for rows without a cell name: prefix + row number
    std::optional<int> iconType; // Const::ICONTYPE
    std::optional<int> tipsType; // Const::TIPS_TYPE, for rows with tips buttons
    bool showEquipFlag = true;   // an empty worn slot shows the picture of its position
    bool compare = false;        // inspected items: the tips set the own piece of that kind beside them
};

namespace WornSlots {

inline constexpr const char* kTagKey = "etype";
inline constexpr const char* kHaloName = "spriteEffect";

// The cell name of row `number` (from 1).
std::string cellName(const WornSlotRow& row, std::size_t number, const WornSlotOptions& options);
// Binds every row whose cell the root holds (a missing cell is skipped); returns how many it bound.
std::size_t bind(const host::NodePtr& root, WornSlotTable table, const WornSlotOptions& options);
// Binds one cell to one row: a tap area over the figure takes the cloth or weapon row this way.
void bindCell(const host::WidgetPtr& cell, const WornSlotRow& row, const WornSlotOptions& options);

} // namespace WornSlots

// The six quick-use item slots of the centre-bottom part: each shows the item bound to its
// shortcut entry and the count in the bag; a tap uses one and starts a local cool-down sweep, a tap
// on an empty slot opens the shortcut editor on its items page.
#pragma once
#include "host/Widget.h"

#include <optional>

namespace UIPropModel {

inline constexpr int kSlots = 6;

// Sets up the slots under the panel and follows the shortcut and item events; nothing without it.
void init(const host::WidgetPtr& panelRect);
// Redraws every slot from the shortcut entries and the bag.
void updatePropIcon();
// A tap on slot i (1..6).
void pushPropButtons(int slot);
// What a slot holds now, for the slot's owner and tests.
struct SlotView {
    std::optional<int> iconId;
    double coolDown = 1;
    std::optional<int> itemPosition;
    bool cooling = false;
};
SlotView slot(int slot);

} // namespace UIPropModel

// The reward slots of the reward hall's pages: a slot shows an item type with its count and its
// award glow, or goes back to the empty cell of its layout.
#pragma once
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace rewardhall {

// Makes the slot an item slot of the type id with the count (no count when `num` is no number)
// and the glow of `effect` (none when it is no number). False, and the slot emptied, when `id` is
// no item type id.
bool fillSlot(const host::WidgetPtr& slot, const nlohmann::json& id, const nlohmann::json& num,
              const nlohmann::json& effect);
// The same for a reward record: its `id`, `num` and `effectRes`.
bool fillReward(const host::WidgetPtr& slot, const nlohmann::json& reward);
// Takes the item and the glow off the slot.
void emptySlot(const host::WidgetPtr& slot);

} // namespace rewardhall

// The glow the reward hall's pages put under a reward slot.
#pragma once
#include "host/Widget.h"

#include <cstdint>

inline constexpr const char* kAwardGlowName = "effectSprite";

// Replaces the slot's glow with a fresh additive sprite playing effect `effectId`; nothing
// without a slot or for an id of 0 or less.
void addAwardGlow(const host::WidgetPtr& slot, int64_t effectId);

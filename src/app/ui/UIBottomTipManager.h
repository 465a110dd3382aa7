// The better-item sweep of the right-bottom part: pending better equipment ("tip_equip" of the
// network client's bottom tips) that has waited more than 10 s is put on when still better and
// dropped otherwise; an item that leaves its bag position is dropped at once.
#pragma once
#include "host/Widget.h"

#include <cstdint>

namespace UIBottomTipManager {

inline constexpr int64_t kWaitSeconds = 10;
// Counted refreshes between two sweeps (the caller runs every tenth frame).
inline constexpr int kSweepEvery = 10;

// Binds the sweep to the right-bottom part's root (its listeners end with it).
void init(const host::WidgetPtr& rightBottom);
// One counted refresh; every tenth one while records wait sweeps.
void update();
// Refreshes counted since the last sweep.
int updateIndex();
// A fresh load: no part, nothing counted.
void reset();

} // namespace UIBottomTipManager

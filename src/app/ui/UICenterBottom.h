// The centre-bottom part of the main screen: HP and MP globes, level, combat values, the revive
// countdown, the experience bar, the fight power and the server clock; the bag, ranking, stone,
// store, cruise, promotion and guard buttons; host of the potion slots.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <optional>

namespace UICenterBottom {

// Builds the part on its loaded layout; the listeners end with the root.
void init_ui(const host::WidgetPtr& root);
void handleExpChange();
void handlefreshHPMP();
void showBagFull(const NotifyEvent& event);
void UpdataFighting();
void onServerTime();
void handlePanelData(const NotifyEvent& event);
// The cell filler of the promotion list.
void updateListShop(host::Widget& cell);
// The host's automatic-potion signal: shows the part's auto-blood mark while on.
void showAutoBlood(bool flag);
// World position of the bag-full mark, where picked-up items fly; nothing before it is made.
std::optional<host::Vec2> bagFullPoint();
// Guard state: 1 recalled, 2 summoned.
int guardState();

} // namespace UICenterBottom

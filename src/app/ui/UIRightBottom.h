// The right-bottom part of the main screen: the skill wheel and, swapped in for it, the panel of
// further function buttons; the bag, automatic-fight, mount, recharge, cruise, shortcut, synthesis
// and quit buttons; the nearby players that can be attacked; the boss list tip, the boss dungeon
// button and the red packet. It hosts the function bar, the better-item sweep and the
// pending-notice icons.
#pragma once
#include "app/MainRole.h"
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace UIRightBottom {

inline constexpr size_t kPlayerRows = 4;
inline constexpr double kSwapSeconds = 0.3;
inline constexpr double kModeMoveSeconds = 0.5;

// The players-row HP text: whole per cent of the maximum, "陣亡" below 1 % (a maximum of 0 or
// less reads 0).
std::string hpText(int64_t hp, int64_t maxHp);
// A boss row's count-down: "可击杀" once due, else "mm:ss 后刷新".
std::string bossCountText(int64_t remaining);

void init_ui(const host::WidgetPtr& rightBottom);
// The tenth-frame refresh; nothing before init_ui.
void update();
void updatepos();
void handlePanelData(const NotifyEvent& event);
void updateMonPlayer(const std::vector<mainrole::AimGhost>& list);
void updateAndianBoss(const nlohmann::json& list);

// What the part shows, for its neighbours and tests.
struct View {
    bool built = false;
    bool wheelShown = true, swapping = false;
    std::optional<int64_t> tappedPlayer;
    size_t players = 0;
    int64_t bossSeconds = 0; // the boss tip's counter
    size_t bosses = 0;
};
View view();
// A fresh load: no part.
void reset();

} // namespace UIRightBottom

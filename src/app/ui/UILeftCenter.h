// The left-centre part of the main screen: a folding panel with four pages (continent task cards,
// the team, nearby players, nearby monsters) chosen by tab buttons, and a button below it that
// opens the continent task overview. A tap on a nearby row attacks that ghost.
#pragma once
#include "app/NotifyEvent.h"
#include "host/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace UILeftCenter {

inline constexpr int kRows = 5;
inline constexpr int kCards = 3;
inline constexpr float kFoldShift = 375;
inline constexpr int kCardEffect = 1440035;

// Forgets the part (a reload of the game modules).
void reset();

void init_ui(const host::WidgetPtr& root);
// Refreshes the nearby player and monster rows; nothing before the set-up.
void playerAmj();
// Re-anchors the part after the task-spacing setting has changed.
void sssssssssss();
// Push "PanelNewTaskData".
void handlePanelData(const NotifyEvent& event);

// The card's progress line: the label, then "(progress/target)" in shortest decimal form; nothing
// for a list of fewer than three elements.
std::optional<std::string> progressLine(const nlohmann::json& bosslist);
// HP over maximum HP for a bar, kept in 0..1; 0 when the maximum is 0 or less.
float hpScale(int64_t hp, int64_t maxHp);

} // namespace UILeftCenter

// The combat-power counter: ten digit positions in a clipped strip that roll, one digit step at a
// time, from an old value to a new one. One counter at a time: its state is the module's.
#pragma once
#include "host/Layout.h"
#include "host/Sprite.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace UIScrollFight {

inline constexpr int kPositions = 10;
inline constexpr float kStepTime = 0.1f;
inline constexpr float kRollHeight = 35;

struct State {
    int64_t add = 0, old = 0;
    std::vector<int> oldDigits, newDigits;
    int position = 0; // being rolled, from 1; counts down
    size_t step = 0;  // within the position's digit sequence
    std::vector<int> sequence;
    bool running = false;
    std::function<void(int64_t total)> onEnd;
    std::array<host::SpritePtr, kPositions> front, back;
    host::LayoutPtr strip;
};
// The module's state (reset by initWidget).
State& state();

// Builds the counter widget; callback(total) ends every roll.
host::WidgetPtr initWidget(std::function<void(int64_t total)> callback);
// Shows all and rolls the digits to all + add.
void AddNewFight(const host::WidgetPtr& widget, int64_t add, int64_t all);
// Decimal digits of |n|, most significant first (0 gives {0}).
std::vector<int> IntToStringTab(int64_t n);
// The digits a position passes from a to b.
std::vector<int> ScrollAToB(int a, int b);
// Stops a roll and resets the state and the digit positions.
void clearData();

} // namespace UIScrollFight

// The colour every screen draws a cost in: gold while the character can pay it, red while not.
// Screens only colour a cost; they never refuse on it, the server decides.
#pragma once
#include "host/Types.h"

inline constexpr host::Color3B kCostPayable{247, 186, 52};
inline constexpr host::Color3B kCostShort{255, 0, 0};

constexpr host::Color3B costColour(bool canPay) {
    return canPay ? kCostPayable : kCostShort;
}

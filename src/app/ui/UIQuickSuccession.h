// The quick inheritance dialog: before a bag piece replaces a worn piece that carries an
// enhancement level, it offers to carry the level over for a price; declining equips the new
// piece at once, confirming asks the server, which reports success before the piece is equipped.
#pragma once
#include "host/Node.h"
#include "host/Widget.h"

#include <cstdint>
#include <optional>

namespace UIQuickSuccession {

struct Cost {
    int64_t needMoney = 0; // gold
    int64_t needVcion = 0; // ingots
};
// The price by the enhancement level of the replaced piece; nothing above the table.
std::optional<Cost> shiftTable(int32_t level);

// How long decline waits after a confirm for the server's answer.
inline constexpr int64_t kDeclineHoldMs = 10'000;

// What the confirm button carries.
struct Pending {
    int32_t mLevel = 0;
    int32_t oldPos = 0, oldTypeid = 0, newPos = 0, newTypeid = 0;
};

// Clears the dialog; with a scene, loads it into the scene (hidden) and follows the server's
// answers.
void init(const host::NodePtr& scene);
// Before the bag piece at newPos is used: true when the dialog opened and the use is held back.
bool useCheckJiCheng(int32_t newPos);
// The worn slot that a bracelet or ring of sub-type t replaces.
int32_t getNeedPos(int32_t subType);

// The dialog's root, or nothing.
host::WidgetPtr view();
const Pending& pending();
// The old and new positions while the dialog is open.
std::optional<int32_t> oldPos();
std::optional<int32_t> newPos();

} // namespace UIQuickSuccession

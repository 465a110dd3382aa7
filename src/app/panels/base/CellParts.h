// Small drawing steps that the screens' cells and pages share: a label found by name, an item slot
// of a type id, and the currency frame of a shop row.
#pragma once
#include "host/Node.h"
#include "host/Widget.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace CellParts {

// Writes the text into the label named `name` under root; a missing label is skipped.
void setText(const host::NodePtr& root, const std::string& name, const std::string& value);
// A pushed field as a label shows it: a number (or a text of one) in its shortest form, else "0".
std::string numberOf(const nlohmann::json& obj, std::string_view key);
// Makes parent (a widget) an item slot of the type; an absent id, or one that is no item type id
// (0 or less, past 32 bits), empties the slot.
void itemSlot(const host::NodePtr& parent, std::optional<int64_t> typeId);
// The frame of a row's currency by its "MoneyKind" (100 gold, 101 bound gold, 102 ingots, 103
// bound ingots); nothing for any other kind.
const char* moneyFrame(const nlohmann::json& row);
// Shows the row's currency frame in the image named `name` under root, or hides the image when the
// row names no known currency.
void showMoneyFrame(const host::NodePtr& root, const std::string& name, const nlohmann::json& row);
// The "storeId" of a shop row, a number or a text; nothing for a missing row or any other id.
const nlohmann::json* storeId(const nlohmann::json* row);

// Slides a shop drawer to height y over `seconds` with its button held off (`enable(button, false)`)
// until it stands; then, while `alive` lasts, `enable(button, true)` and `arrived()`. A slide under
// way is dropped for the new one.
void slideDrawer(const host::WidgetPtr& shop, const host::WidgetPtr& button, float y, double seconds,
                 const std::function<void(host::Widget&, bool)>& enable, const std::weak_ptr<int>& alive,
                 std::function<void()> arrived);

} // namespace CellParts

// The one JSON decoder for text from outside (the network, HTTP, update packages, settings files):
// it refuses, before any value is made, a text over its budget, so that a small zipped body cannot
// become a tree of hundreds of megabytes or a recursion deep enough to overflow the stack.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

// Nested deeper than kMaxJsonDepth, more than kMaxJsonElements values, or a tree estimated above
// kMaxJsonBytes (the text plus kJsonValueCost per value) is over the budget.
inline constexpr size_t kMaxJsonDepth = 512;
inline constexpr size_t kMaxJsonElements = 250'000;
inline constexpr size_t kMaxJsonBytes = 32u << 20;
inline constexpr size_t kJsonValueCost = 48;

// The value of a JSON text; nothing for a text that is not JSON or is over the budget.
std::optional<nlohmann::json> decodeJson(std::string_view text);
std::optional<nlohmann::ordered_json> decodeOrderedJson(std::string_view text);
// Whether decodeJson would give a value, without making the tree.
bool acceptsJson(std::string_view text);

} // namespace host

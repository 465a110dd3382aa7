// The one JSON decoder for text from outside (the network, HTTP, update packages, settings files):
// it refuses, before any value is made, a text over its budget, so that a small zipped body cannot
// become a tree of hundreds of megabytes or a recursion deep enough to overflow the stack.
#pragma once
#include <cstddef>
#include <cstdint>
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

// What a decoded tree may hold for a reader that shows it: every text (keys too) at most
// textBytes, cut before a character that would not fit whole; every list at most listEntries, the
// entries past it left out. Both are cut in the text before it is parsed, so what is cut costs a
// scan of its bytes and is never made.
// With `values`, a text that would still make more values than that once cut is refused whole: the
// tree's making is what a long text costs once its strings and lists are cut.
struct JsonCaps {
    size_t textBytes;
    size_t listEntries;
    size_t values = SIZE_MAX;
};
// What the caps took out of one text; tooManyValues when it was refused for its values.
struct JsonCapsHit {
    size_t textsCut = 0;
    size_t entriesDropped = 0;
    bool tooManyValues = false;
    bool any() const { return textsCut != 0 || entriesDropped != 0 || tooManyValues; }
};
// decodeJson with the caps applied.
std::optional<nlohmann::json> decodeJsonCapped(std::string_view text, JsonCaps caps, JsonCapsHit* hit = nullptr);
std::optional<nlohmann::ordered_json> decodeOrderedJsonCapped(std::string_view text, JsonCaps caps,
                                                              JsonCapsHit* hit = nullptr);
// Whether decodeJsonCapped would give a value, without making the tree.
bool acceptsJsonCapped(std::string_view text, JsonCaps caps);

} // namespace host

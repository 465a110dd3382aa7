/*
 * Keeps the message ids and their names in one table built at compile time from the list macro,
 * and translates in both directions. The table is checked for rising ids during compilation,
 * because the lookup by id is a binary search that depends on this order; the lookup by name walks
 * the whole table.
 */
#include "app/NetProtocol.h"

#include <algorithm>
#include <array>

namespace NetProtocol {
namespace {

// The # operator turns the identifier itself into the text, so a name cannot differ from its
// spelling in the list.
#define NET_PROTOCOL_ENTRY(name, value) Entry{#name, value},
constexpr Entry kEntries[] = {NET_PROTOCOL_IDS(NET_PROTOCOL_ENTRY)};
#undef NET_PROTOCOL_ENTRY

// Compares neighbours with >=, so an equal pair fails as well as a falling one: 5, 7, 7 is
// refused.
constexpr bool sortedUnique() {
    for (size_t i = 1; i < std::size(kEntries); ++i)
        if (kEntries[i - 1].id >= kEntries[i].id)
            return false;
    return true;
}
static_assert(sortedUnique(), "message ids must be listed in rising order, each once");

} // namespace

std::span<const Entry> all() {
    return kEntries;
}

// Gives an empty view for an unknown id. lower_bound returns the first entry that is not smaller,
// so with ids 5 and 9 a search for 7 lands on 9; the second test is needed to reject it.
std::string_view log(uint16_t id) {
    auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                               [](const Entry& e, uint16_t v) { return e.id < v; });
    if (it == std::end(kEntries) || it->id != id)
        return {};
    return it->name;
}

// The table is ordered by id, which is of no help for names, so this is a linear search. The match
// is exact, including upper and lower case.
std::optional<uint16_t> idOf(std::string_view name) {
    for (const Entry& e : kEntries)
        if (e.name == name)
            return e.id;
    return std::nullopt;
}

} // namespace NetProtocol

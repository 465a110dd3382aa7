/*
 * Collects the event constants into one array at compile time, in the order of the list macro, and
 * hands out a read-only view of it.
 */
#include "app/Notify.h"

#include <array>

namespace Notify {

namespace {
// Uses the declared constant and ignores the text, so the array holds exactly what the rest of the
// code uses. The element type and size are deduced from the list, and a new row needs no change
// here.
#define NOTIFY_TEXT(name, text) name,
constexpr std::array kAll{NOTIFY_EVENT_LIST(NOTIFY_TEXT)};
#undef NOTIFY_TEXT
} // namespace

// The array has static storage, so the returned span stays valid for the whole run of the program.
std::span<const std::string_view> all() {
    return kAll;
}

} // namespace Notify

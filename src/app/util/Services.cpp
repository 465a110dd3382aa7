/*
 * Holds the one shared set of entries; resetting empties it in place.
 */
#include "app/util/Services.h"

namespace util {

namespace {
Services g_services;
}

Services& services() {
    return g_services;
}

void resetServices() {
    g_services = Services{};
}

} // namespace util

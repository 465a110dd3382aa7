/*
 * Forwards actor lookups to the single ghost manager, and accepts speech text without doing
 * anything with it.
 */
#include "app/ui/UIPixesGhost.h"

#include "core/GhostManager.h"

namespace UIPixesGhost {

core::PixesGhostPtr getPixesGhost(int64_t id) {
    return core::GhostManager::getInstance().getPixesGhostByID(id);
}

void addTypewritter(const core::PixesGhostPtr& actor, const std::string& text) {
    (void)actor;
    (void)text;
}

} // namespace UIPixesGhost

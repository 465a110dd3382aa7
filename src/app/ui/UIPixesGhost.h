// The actor lookup by id through which other modules reach a drawn actor object.
#pragma once
#include "core/PixesGhost.h"

#include <cstdint>
#include <string>

namespace UIPixesGhost {

// The actor manager's own object of that id (any kind), or nothing when it is not in view.
core::PixesGhostPtr getPixesGhost(int64_t id);
// Monster speech: no bubble is shown.
void addTypewritter(const core::PixesGhostPtr& actor, const std::string& text);

} // namespace UIPixesGhost

// The animation a sprite plays, as the tests of animated figures read it.
#pragma once
#include "core/AnimationManager.h"
#include "host/Sprite.h"

#include <optional>
#include <utility>

namespace screentest {

// Group and id of the animation the sprite runs; nothing when it runs none.
inline std::optional<std::pair<int, int>> spritePlays(const host::SpritePtr& s) {
    if (!s || s->getNumberOfRunningActions() == 0)
        return std::nullopt;
    const auto* anim = s->getUser<core::AnimationPtr>("animation");
    if (!anim || !*anim)
        return std::nullopt;
    return std::pair{(*anim)->group, (*anim)->id};
}

} // namespace screentest

// Small pieces the pre-game scenes share.
#pragma once
#include <string>
#include <vector>

#include "host/Sprite.h"

namespace sceneparts {

// A sprite showing the first of the sprite frames `prefix` + n + `suffix` for n from first to last,
// playing them in turn, `delay` seconds each, for ever (back to the first after each pass).
host::SpritePtr loopingFrameSprite(const std::string& prefix, int first, int last, const std::string& suffix,
                                   float delay);

// The system alert with its buttons; none of them does anything.
void showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons);

} // namespace sceneparts

// The character preview of the cultivation screens: the own worn cloth and weapon as inner-look
// animations in a holder's "img_role" and "img_weapon" sprites, drawn once when a screen is built.
// Without cloth the bare look plays at a fixed place; without a weapon its sprite hides.
#pragma once
#include "app/panels/base/InnerLook.h"
#include "host/Node.h"

#include <cstdint>

namespace WornPreview {

// The bare body shown without cloth, whatever the gender, and where it stands.
inline constexpr int64_t kBareLook = 10000000;
inline constexpr float kBareX = 110, kBareY = 220, kBareScale = 2;
// Where the weapon sprite starts before a look places it.
inline constexpr float kWeaponStartX = -340, kWeaponStartY = 700;

// Makes the two sprites when the holder lacks them and draws the worn look into them.
void draw(const host::NodePtr& holder);

} // namespace WornPreview

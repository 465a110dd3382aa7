// The shared figure ("inner look"): a holder with a body layer and a weapon layer, each running a
// looping frame animation of the inner-look group AVATAR_RES::ICLOTH. The looks come from the worn
// items' configurations or from a ranking row's packed look numbers; what a layer shows where its
// source says nothing is the screen's choice.
#pragma once
#include "app/config/ItemConfig.h"
#include "host/Node.h"
#include "host/Types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace InnerLook {

inline constexpr const char* kBodyLayer = "img_role";
inline constexpr const char* kWeaponLayer = "img_weapon";
// The further arguments the animation manager is asked with.
inline constexpr int kAnimParam = 4;
inline constexpr int kAnimExtra = 6;

// What one layer shows.
struct Look {
    int64_t id = 0;                  // resource id; 0 or less hides the layer, unless a still look is kept or stopped
    bool animated = true;            // false: a still look (see StillLook)
    std::optional<float> scale;      // 0 or less counts as none unless Defaults::itemScaleAsIs
    std::optional<host::Vec2> place; // centre in the holder, from its bottom-left corner
};

// Both layers; nothing for a layer means nothing worn there.
struct Figure {
    std::optional<Look> body, weapon;
};

// What a layer with a still look does: stay as it is, stop and take its place without a picture,
// or show the picture "pic/stateitem/<id>.png".
enum class StillLook { Keep, Stop, Picture };

struct Defaults {
    std::string bodyLayer = kBodyLayer;
    std::string weaponLayer = kWeaponLayer;
    std::optional<int64_t> bodyId;   // the bare body without cloth (0: hidden); none: the layer stays
    bool hideWeapon = true;          // without a weapon the layer hides; false: it stays
    std::optional<host::Vec2> place; // centre of a look that brings none; none: the layer stays put
    float scale = 1;                 // scale of a look that brings none
    bool ownPlacement = true;        // a look's own scale and centre win over place and scale
    bool itemScaleAsIs = false;      // an item's scale of 0 or less is used as it stands
    StillLook still = StillLook::Keep;
    std::optional<host::Vec2> stillPlace; // where a still look goes instead of the usual place
    bool stillKeepsScale = false;         // a still picture leaves the layer's scale as it is
};

// The look of an item configuration: InternalShow, animated when InternalShowDynamic is 1, scale
// InternalShowScale / 100, centre (InternalShowX, InternalShowY). Nothing without a configuration.
// A scale of 0 or less reads as none unless the screen takes it as it stands (itemScaleAsIs).
std::optional<Look> lookOfItem(const ItemCfg* cfg);
// The own worn cloth and weapon; an item without a configuration counts as none.
Figure wornFigure();
// The inspected player's cloth and weapon (mOthersItems).
Figure inspectedFigure();
// A ranking row's packed cloth and weapon (util::parsePosAndId): id, scale and centre each; an id of
// 0 hides its layer.
Figure packedFigure(int64_t cloth, int64_t weapon);

// Draws both layers in the holder; a layer is made (a sprite, the body below the weapon) when it is
// missing and has something to show or a still look to stop. An animation the device lacks leaves
// its layer hidden.
void draw(const host::NodePtr& holder, const Figure& figure, const Defaults& defaults);

} // namespace InnerLook

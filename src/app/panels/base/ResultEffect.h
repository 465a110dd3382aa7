// Result effects of the forging screens: effect animations (group EFFECT unless told otherwise)
// played once. A page keeps one holder sprite that a newer result restarts; a one-shot sprite
// (util::playEffectOnce) plays on its own and removes itself.
#pragma once
#include "app/init.h"
#include "host/Node.h"
#include "host/Sprite.h"
#include "host/Types.h"

#include <cstdint>

class ResultEffect {
public:
    static constexpr const char* kHolderName = "resultEffect";
    // The further argument the animation manager is asked with.
    static constexpr int kAnimParam = 4;

    explicit ResultEffect(host::Vec2 place, int group = AVATAR_RES::EFFECT) : m_place(place), m_group(group) {}

    // Plays the effect once on the holder, made on the page (centred at the place) when the page has
    // none: a result that arrives while one plays stops it and starts the new one; after its last
    // frame the holder is removed and forgotten. A missing animation plays nothing; an id of 0 or
    // less, or a page that is gone, does nothing at all. Returns the holder, if any.
    host::SpritePtr play(const host::NodePtr& page, int64_t effectId);
    // The holder while it lives.
    host::SpritePtr holder() const;

private:
    host::Vec2 m_place;
    int m_group;
    host::NodeWeak m_holder;
};

/*
 * Swaps the glow sprite under a reward slot, finding the old one by its fixed child name so that
 * repeated calls do not stack sprites.
 */
#include "app/panels/events/AwardGlow.h"
#include "app/init.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"

#include <limits>

void addAwardGlow(const host::WidgetPtr& slot, int64_t effectId) {
    if (host::Node::isNull(slot))
        return;
    // The old glow goes before the id is checked, so a call with id 0 just clears the slot.
    if (auto old = slot->getChildByName(kAwardGlowName)) {
        old->stopAllActions();
        old->removeFromParent(true);
    }
    // The upper bound keeps the cast to int below from changing the id.
    if (effectId <= 0 || effectId > std::numeric_limits<int>::max())
        return;
    auto sprite = host::Sprite::create();
    sprite->setName(kAwardGlowName);
    sprite->setAnchorPoint({0.5f, 0.f});
    sprite->setPosition(32, -318);
    sprite->setScale(1.12f);
    sprite->setBlendAdditive(true);
    slot->addChild(sprite);
    core::AnimationManager::getInstance().loadAnimationAsync(sprite, AVATAR_RES::EFFECT, static_cast<int>(effectId), 4,
                                                             0, 5, true);
}

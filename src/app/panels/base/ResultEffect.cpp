#include "app/panels/base/ResultEffect.h"

#include "core/AnimationManager.h"
#include "host/Action.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace {

core::AnimationPtr resultEffectAnimation(int group, int64_t effectId) {
    if (effectId <= 0 || effectId > std::numeric_limits<int>::max())
        return nullptr;
    return core::AnimationManager::getInstance().getAnimation(group, static_cast<int>(effectId),
                                                              ResultEffect::kAnimParam);
}

// One pass of the animation on the node, then the node goes: the removal waits exactly as long as
// the frames are held, so it falls right after the last one.
void resultEffectPlayOnce(const host::SpritePtr& sprite, const core::AnimationPtr& anim) {
    auto once = std::make_shared<core::Animation>(*anim);
    once->loops = 1;
    core::AnimationManager::getInstance().runOn(sprite, once);
    const double unit = once->delayPerUnit > 0 ? once->delayPerUnit : 1.0 / 30;
    const double length = unit * once->totalUnits();
    sprite->runAction(host::Sequence::create({host::DelayTime::create(length), host::RemoveSelf::create()}));
}

} // namespace

host::SpritePtr ResultEffect::play(const host::NodePtr& page, int64_t effectId) {
    if (host::Node::isNull(page) || effectId <= 0)
        return nullptr;
    host::SpritePtr sprite = holder();
    if (!sprite || sprite->getParent() != page.get()) {
        sprite = host::Sprite::create();
        sprite->setName(kHolderName);
        sprite->setPosition(m_place);
        page->addChild(sprite);
        m_holder = sprite;
    }
    if (auto anim = resultEffectAnimation(m_group, effectId)) {
        sprite->stopAllActions();
        resultEffectPlayOnce(sprite, anim);
    }
    return sprite;
}

host::SpritePtr ResultEffect::holder() const {
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(m_holder.lock());
    return host::Node::isNull(sprite) ? nullptr : sprite;
}

host::SpritePtr playEffectOnce(const host::NodePtr& parent, int64_t effectId, host::Vec2 pos, int group) {
    if (host::Node::isNull(parent))
        return nullptr;
    auto anim = resultEffectAnimation(group, effectId);
    if (!anim)
        return nullptr;
    auto sprite = host::Sprite::create();
    sprite->setPosition(pos);
    parent->addChild(sprite);
    resultEffectPlayOnce(sprite, anim);
    return sprite;
}

/*
 * Plays an effect on one named sprite under a page, reusing that sprite while it is alive and
 * still a child of the same page; otherwise it makes a new sprite and remembers that one weakly.
 */
#include "app/panels/base/ResultEffect.h"

#include "app/util/Effects.h"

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
    util::playEffectOn(sprite, effectId, nullptr, {.group = m_group, .param = kAnimParam});
    return sprite;
}

host::SpritePtr ResultEffect::holder() const {
    auto sprite = std::dynamic_pointer_cast<host::Sprite>(m_holder.lock());
    return host::Node::isNull(sprite) ? nullptr : sprite;
}

/*
 * Holds a sprite and the settings for showing part of it, takes its size from that sprite, and
 * clones itself with all of that state.
 */
#include "host/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace host {

ProgressTimerPtr ProgressTimer::create(const SpritePtr& sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->setSprite(sprite);
    return p;
}

void ProgressTimer::setSprite(const SpritePtr& sprite) {
    if (isReleased())
        return;
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percent) {
    // NaN is caught first because clamp would pass it through; 130 becomes 100.
    if (!isReleased())
        m_percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

NodePtr ProgressTimer::cloneNode() const {
    // The sprite is cloned too, so the two timers never share one.
    auto p = create(m_sprite ? std::static_pointer_cast<Sprite>(m_sprite->cloneNode()) : nullptr);
    p->m_type = m_type;
    p->m_percent = m_percent;
    p->m_reverse = m_reverse;
    p->m_midpoint = m_midpoint;
    p->m_barChangeRate = m_barChangeRate;
    copyNodePropertiesTo(*p);
    cloneChildrenTo(*this, *p);
    return p;
}

} // namespace host

#include "host/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace host {

LoadingBarPtr LoadingBar::create() {
    return std::make_shared<LoadingBar>();
}

LoadingBarPtr LoadingBar::create(const std::string& texture, TextureResType type, float percent) {
    auto b = create();
    b->loadTexture(texture, type);
    b->setPercent(percent);
    return b;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    if (isReleased() || name.empty())
        return;
    m_texture = name;
    m_type = type;
    m_pictureSize = pictureSize(name, type);
    updateContentSize();
}

void LoadingBar::setPercent(float percent) {
    if (isReleased())
        return;
    m_percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setScale9Enabled(bool on) {
    if (isReleased() || m_scale9 == on)
        return;
    m_scale9 = on;
    ignoreContentAdaptWithSize(!on);
}

void LoadingBar::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const LoadingBar&>(model);
    m_texture = m.m_texture;
    m_type = m.m_type;
    m_pictureSize = m.m_pictureSize;
    m_percent = m.m_percent;
    m_direction = m.m_direction;
    m_scale9 = m.m_scale9;
    m_capInsets = m.m_capInsets;
}

} // namespace host

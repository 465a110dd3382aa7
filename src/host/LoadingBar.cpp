/*
 * Builds a bar and changes its state: picture, nine-slice switch, percentage and the copying of a
 * clone. Nothing here draws.
 */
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
    loadPicture(m_picture, name, type);
}

void LoadingBar::setPercent(float percent) {
    if (isReleased())
        return;
    // The NaN test comes first because std::clamp would hand NaN back unchanged.
    m_percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setScale9Enabled(bool on) {
    setNineSliceEnabled(m_slice, on);
}

void LoadingBar::copySpecialProperties(const Widget& model) {
    // The cast is unchecked: model must be a LoadingBar, the type createCloneInstance makes.
    auto& m = static_cast<const LoadingBar&>(model);
    m_picture = m.m_picture;
    m_slice = m.m_slice;
    m_percent = m.m_percent;
    m_direction = m.m_direction;
}

} // namespace host

/*
 * Stores a panel's background picture and copies the panel's own settings into a clone.
 */
#include "host/Layout.h"

namespace host {

LayoutPtr Layout::create() {
    return std::make_shared<Layout>();
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    // An empty name leaves the current picture in place; removeBackGroundImage() is the way to
    // clear it.
    if (isReleased() || name.empty())
        return;
    m_bgImage = name;
    m_bgImageType = type;
}

void Layout::removeBackGroundImage() {
    m_bgImage.clear();
}

void Layout::copySpecialProperties(const Widget& model) {
    // The cast is unchecked, so model must really be a Layout.
    auto& m = static_cast<const Layout&>(model);
    m_clipping = m.m_clipping;
    m_clippingType = m.m_clippingType;
    m_bgType = m.m_bgType;
    m_bgColor = m.m_bgColor;
    m_gradientStart = m.m_gradientStart;
    m_gradientEnd = m.m_gradientEnd;
    m_bgOpacity = m.m_bgOpacity;
    m_bgImage = m.m_bgImage;
    m_bgImageType = m.m_bgImageType;
    m_bgScale9 = m.m_bgScale9;
    m_bgCapInsets = m.m_bgCapInsets;
    m_layoutType = m.m_layoutType;
}

} // namespace host

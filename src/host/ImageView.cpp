#include "host/ImageView.h"

namespace host {

ImageViewPtr ImageView::create() {
    return std::make_shared<ImageView>();
}

ImageViewPtr ImageView::create(const std::string& name, TextureResType type) {
    auto v = create();
    v->loadTexture(name, type);
    return v;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    if (isReleased() || name.empty())
        return;
    m_texture = name;
    m_type = type;
    m_pictureSize = pictureSize(name, type);
    updateContentSize();
}

void ImageView::setScale9Enabled(bool on) {
    if (isReleased() || m_scale9 == on)
        return;
    m_scale9 = on;
    ignoreContentAdaptWithSize(!on);
}

void ImageView::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const ImageView&>(model);
    m_texture = m.m_texture;
    m_type = m.m_type;
    m_pictureSize = m.m_pictureSize;
    m_scale9 = m.m_scale9;
    m_capInsets = m.m_capInsets;
}

} // namespace host

/*
 * Gives a widget its picture and nine-slice state, which are loaded, cleared and copied through
 * m_picture and m_slice.
 */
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
    loadPicture(m_picture, name, type);
}

void ImageView::clearTexture() {
    if (isReleased())
        return;
    m_picture = {};
    updateContentSize();
}

void ImageView::setScale9Enabled(bool on) {
    setNineSliceEnabled(m_slice, on);
}

void ImageView::copySpecialProperties(const Widget& model) {
    // The cast is unchecked, so model must be an ImageView; the picture is copied as it stands,
    // with no new load.
    auto& m = static_cast<const ImageView&>(model);
    m_picture = m.m_picture;
    m_slice = m.m_slice;
}

} // namespace host

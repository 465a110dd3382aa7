// A picture widget, optionally stretched by nine-slice scaling with cap insets.
#pragma once
#include "host/Widget.h"

namespace host {

class ImageView;
using ImageViewPtr = std::shared_ptr<ImageView>;

class ImageView : public Widget {
public:
    static ImageViewPtr create();
    static ImageViewPtr create(const std::string& name, TextureResType type = TextureResType::Local);
    ImageView() { m_ignoreSize = true; }
    const char* typeName() const override { return "ImageView"; }

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getTextureName() const { return m_texture; }
    TextureResType getTextureType() const { return m_type; }
    // Nine-slice on: the picture stretches to the widget's size (the size no longer follows the picture).
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return m_scale9; }
    // The stretchable centre, in the picture's own pixels.
    void setCapInsets(Rect insets) { m_capInsets = insets; }
    Rect getCapInsets() const { return m_capInsets; }
    Size getVirtualRendererSize() const override { return m_pictureSize; }

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;

private:
    std::string m_texture;
    TextureResType m_type = TextureResType::Local;
    Size m_pictureSize;
    bool m_scale9 = false;
    Rect m_capInsets;
};

} // namespace host

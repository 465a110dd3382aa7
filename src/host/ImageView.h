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
    // Drops the picture (an empty name given to loadTexture keeps it); the size follows as for a load.
    void clearTexture();
    const std::string& getTextureName() const { return m_picture.name; }
    TextureResType getTextureType() const { return m_picture.type; }
    // Nine-slice on: the picture stretches to the widget's size (the size no longer follows the picture).
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return m_slice.enabled; }
    // The stretchable centre, in the picture's own pixels.
    void setCapInsets(Rect insets) { m_slice.capInsets = insets; }
    Rect getCapInsets() const { return m_slice.capInsets; }
    Size getVirtualRendererSize() const override { return m_picture.size; }

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;

private:
    Picture m_picture;
    NineSlice m_slice;
};

} // namespace host

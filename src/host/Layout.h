// A panel: a container widget with optional clipping, background colour and background picture.
#pragma once
#include "host/Widget.h"

namespace host {

class Layout;
using LayoutPtr = std::shared_ptr<Layout>;

// Holds the panel's settings as plain values: the setters here store them and do no drawing or
// placing themselves.
class Layout : public Widget {
public:
    enum class BackGroundColorType { None, Solid, Gradient };
    enum class ClippingType { Stencil, Scissor };
    // Stored for the layout code; children are placed by position (absolute) in every type.
    enum class Type { Absolute, Vertical, Horizontal, Relative };
    static LayoutPtr create();
    // The anchor is the lower-left corner, so the panel's position names that corner.
    Layout() { setAnchorPoint({0, 0}); }
    const char* typeName() const override { return "Layout"; }

    void setClippingEnabled(bool on) { m_clipping = on; }
    bool isClippingEnabled() const { return m_clipping; }
    void setClippingType(ClippingType t) { m_clippingType = t; }
    ClippingType getClippingType() const { return m_clippingType; }
    // Depends on the flag alone; the clipping type has no influence on the answer.
    bool clipsChildren() const override { return m_clipping; }

    void setBackGroundColorType(BackGroundColorType t) { m_bgType = t; }
    BackGroundColorType getBackGroundColorType() const { return m_bgType; }
    void setBackGroundColor(Color3B c) { m_bgColor = c; }
    // Changes the gradient's two ends and leaves both the solid colour and the background type as
    // they were, so showing a gradient also takes setBackGroundColorType(Gradient).
    void setBackGroundColor(Color3B start, Color3B end) {
        m_gradientStart = start;
        m_gradientEnd = end;
    }
    Color3B getBackGroundColor() const { return m_bgColor; }
    Color3B getBackGroundStartColor() const { return m_gradientStart; }
    Color3B getBackGroundEndColor() const { return m_gradientEnd; }
    void setBackGroundColorOpacity(uint8_t o) { m_bgOpacity = o; }
    uint8_t getBackGroundColorOpacity() const { return m_bgOpacity; }

    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::Local);
    void removeBackGroundImage();
    const std::string& getBackGroundImage() const { return m_bgImage; }
    TextureResType getBackGroundImageType() const { return m_bgImageType; }
    void setBackGroundImageScale9Enabled(bool on) { m_bgScale9 = on; }
    bool isBackGroundImageScale9Enabled() const { return m_bgScale9; }
    void setBackGroundImageCapInsets(Rect r) { m_bgCapInsets = r; }
    Rect getBackGroundImageCapInsets() const { return m_bgCapInsets; }

    void setLayoutType(Type t) { m_layoutType = t; }
    Type getLayoutType() const { return m_layoutType; }

protected:
    // Gives the clone its type; copySpecialProperties() then fills in the fields below.
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;

private:
    // A field added here also needs a line in copySpecialProperties(), or clones will silently
    // carry its default.
    bool m_clipping = false;
    ClippingType m_clippingType = ClippingType::Stencil;
    BackGroundColorType m_bgType = BackGroundColorType::None;
    Color3B m_bgColor{0, 0, 0}, m_gradientStart{255, 255, 255}, m_gradientEnd{0, 0, 0};
    uint8_t m_bgOpacity = 255;
    // Empty means no picture. Removing the picture clears just this name, so the resource type,
    // scale-9 flag and cap insets keep their last values.
    std::string m_bgImage;
    TextureResType m_bgImageType = TextureResType::Local;
    bool m_bgScale9 = false;
    Rect m_bgCapInsets;
    Type m_layoutType = Type::Absolute;
};

} // namespace host

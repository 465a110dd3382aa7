// A button: normal, pressed and disabled pictures, an optional title, zoom on press.
#pragma once
#include "host/Text.h"
#include "host/Widget.h"

namespace host {

class Button;
using ButtonPtr = std::shared_ptr<Button>;

class Button : public Widget {
public:
    static constexpr float kDefaultTitleFontSize = 14;
    static ButtonPtr create();
    static ButtonPtr create(const std::string& normal, const std::string& pressed = "",
                            const std::string& disabled = "", TextureResType type = TextureResType::Local);
    Button();
    const char* typeName() const override { return "Button"; }

    // Empty names leave that state's picture as it was.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getNormalTexture() const { return m_normal.name; }
    const std::string& getPressedTexture() const { return m_pressed; }
    const std::string& getDisabledTexture() const { return m_disabled; }
    TextureResType getNormalTextureType() const { return m_normal.type; }
    // The picture drawn in the current state (pressed or disabled fall back to normal when unset).
    const std::string& getCurrentTexture() const;

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return m_slice.enabled; }
    void setCapInsets(Rect insets) { m_slice.capInsets = insets; }
    Rect getCapInsets() const { return m_slice.capInsets; }

    // --- title
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return m_title->getString(); }
    void setTitleFontName(const std::string& name) {
        m_title->setFontName(name);
        updateContentSize();
    }
    const std::string& getTitleFontName() const { return m_title->getFontName(); }
    void setTitleFontSize(float size) {
        m_title->setFontSize(size);
        updateContentSize();
    }
    float getTitleFontSize() const { return m_title->getFontSize(); }
    void setTitleColor(Color3B c) { m_title->setTextColor({c.r, c.g, c.b, 255}); }
    Color3B getTitleColor() const {
        Color4B c = m_title->getTextColor();
        return {c.r, c.g, c.b};
    }
    // The title's text widget (outline, letter spacing); drawn centred on the button, not a child.
    Text& getTitleRenderer() { return *m_title; }
    const Text& getTitleRenderer() const { return *m_title; }

    // --- zoom on press: a pressed button is drawn at its scale plus the zoom scale.
    void setPressedActionEnabled(bool on) { m_pressedAction = on; }
    bool isPressedActionEnabled() const { return m_pressedAction; }
    void setZoomScale(float z) { m_zoomScale = z; }
    float getZoomScale() const { return m_zoomScale; }
    // The extra scale the renderer applies now (zoom while pressed with the pressed action on).
    float getPressedZoom() const;

    Size getVirtualRendererSize() const override;

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;

private:
    Picture m_normal; // the size follows this one
    std::string m_pressed, m_disabled;
    TextureResType m_pressedType = TextureResType::Local, m_disabledType = TextureResType::Local;
    NineSlice m_slice;
    bool m_pressedAction = false;
    float m_zoomScale = 0.1f;
    TextPtr m_title;
};

} // namespace host

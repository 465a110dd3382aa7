/*
 * Keeps a button's picture names, title and slice settings, and derives from them what is drawn
 * and how large it is. The load methods fill the fields, while getCurrentTexture(),
 * getPressedZoom() and getVirtualRendererSize() work out their answers on each call, so a change
 * of bright style needs no update here. setTitleText() ends in updateContentSize() because the
 * title can decide the size.
 */
#include "host/Button.h"

namespace host {

ButtonPtr Button::create() {
    return std::make_shared<Button>();
}

ButtonPtr Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                         TextureResType type) {
    auto b = create();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

Button::Button() : m_title(Text::create("", "", kDefaultTitleFontSize)) {
    m_ignoreSize = true;
    setTouchEnabled(true);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    loadPicture(m_normal, name, type);
}

// No size update is needed here: getVirtualRendererSize() reads only the normal picture and the
// title.
void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (isReleased() || name.empty())
        return;
    m_pressed = name;
    m_pressedType = type;
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (isReleased() || name.empty())
        return;
    m_disabled = name;
    m_disabledType = type;
}

// With normal "a", pressed "" and disabled "d", the pressed style gives "a" and the disabled style
// gives "d". The reference points into the button, so it must not outlive it.
const std::string& Button::getCurrentTexture() const {
    switch (getBrightStyle()) {
    case BrightStyle::Pressed:
        return m_pressed.empty() ? m_normal.name : m_pressed;
    case BrightStyle::Disabled:
        return m_disabled.empty() ? m_normal.name : m_disabled;
    case BrightStyle::Normal:
        break;
    }
    return m_normal.name;
}

void Button::setScale9Enabled(bool on) {
    setNineSliceEnabled(m_slice, on);
}

void Button::setTitleText(const std::string& text) {
    if (isReleased())
        return;
    m_title->setString(text);
    updateContentSize();
}

float Button::getPressedZoom() const {
    return m_pressedAction && getBrightStyle() == BrightStyle::Pressed ? m_zoomScale : 0.0f;
}

Size Button::getVirtualRendererSize() const {
    // Without a picture a titled button takes its title's size.
    if (m_normal.name.empty() && !m_title->getString().empty())
        return m_title->getContentSize();
    return m_normal.size;
}

// The model must be a Button, since the cast is unchecked.
void Button::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const Button&>(model);
    m_normal = m.m_normal;
    m_pressed = m.m_pressed;
    m_disabled = m.m_disabled;
    m_pressedType = m.m_pressedType;
    m_disabledType = m.m_disabledType;
    m_slice = m.m_slice;
    m_pressedAction = m.m_pressedAction;
    m_zoomScale = m.m_zoomScale;
    // Cloned, not shared: with a copied pointer, a new title on one button would show on both.
    m_title = std::static_pointer_cast<Text>(m.m_title->clone());
}

} // namespace host

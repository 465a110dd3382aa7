/*
 * Stores a check box's pictures and flips its selected state when a tap ends, then tells the one
 * listener. Its size comes from the background picture, measured once in loadTextures() and kept
 * for later size queries. Releasing the box drops the listener, and a clone takes over both state
 * and listener.
 */
#include "host/CheckBox.h"

#include "host/Guard.h"

namespace host {

CheckBoxPtr CheckBox::create() {
    return std::make_shared<CheckBox>();
}

CheckBoxPtr CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    auto c = create();
    c->loadTextures(background, "", cross, "", "", type);
    return c;
}

CheckBox::CheckBox() {
    m_ignoreSize = true;
    setTouchEnabled(true);
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    if (isReleased())
        return;
    m_background = background;
    m_backgroundSelected = backgroundSelected;
    m_cross = cross;
    m_backgroundDisabled = backgroundDisabled;
    m_crossDisabled = crossDisabled;
    m_type = type;
    // Stored before updateContentSize(), so that getVirtualRendererSize() already returns the new
    // size.
    m_backgroundSize = pictureSize(background, type);
    updateContentSize();
}

void CheckBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    // The base handler may have led to a release; a released box neither toggles nor reports.
    if (isReleased())
        return;
    // Flipped before the call, so isSelected() inside the listener agrees with the event: false
    // becomes true and Selected is sent.
    m_selected = !m_selected;
    if (m_event) {
        // The copy keeps the function alive if the listener replaces itself or releases the box,
        // which clears m_event.
        auto cb = m_event;
        guarded("check box listener",
                [&] { cb(*this, m_selected ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected); });
    }
}

void CheckBox::onRelease() {
    Widget::onRelease();
    m_event = nullptr;
}

void CheckBox::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const CheckBox&>(model);
    m_background = m.m_background;
    m_backgroundSelected = m.m_backgroundSelected;
    m_cross = m.m_cross;
    m_backgroundDisabled = m.m_backgroundDisabled;
    m_crossDisabled = m.m_crossDisabled;
    m_type = m.m_type;
    m_backgroundSize = m.m_backgroundSize;
    m_selected = m.m_selected;
    m_event = m.m_event;
}

} // namespace host

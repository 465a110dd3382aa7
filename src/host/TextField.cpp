/*
 * Keeps an editable text and one shared slot naming the field that has the keyboard. Setters and
 * keyboard input change the text or style and then run relayout, which measures what is displayed
 * rather than the raw text. Keyboard input counts only while the field sits in the slot; a tap
 * puts it there, and a line break or release takes it out. Events fire after the state has
 * changed, so a listener sees the new text and attachment.
 */
#include "host/TextField.h"

#include "host/EditBox.h"
#include "host/Guard.h"
#include "host/Utf8.h"

namespace host {

namespace {
// Weak, so having the keyboard does not keep a field alive; a field destroyed while attached
// leaves a slot that locks to null.
std::weak_ptr<TextField>& currentField() {
    static std::weak_ptr<TextField> f;
    return f;
}
} // namespace

const char* textFieldEventName(TextFieldEventType e) {
    switch (e) {
    case TextFieldEventType::AttachWithIME:
        return "attach_with_ime";
    case TextFieldEventType::DetachWithIME:
        return "detach_with_ime";
    case TextFieldEventType::InsertText:
        return "insert_text";
    case TextFieldEventType::DeleteBackward:
        return "delete_backward";
    }
    return "";
}

TextFieldPtr TextField::create() {
    return std::make_shared<TextField>();
}

TextFieldPtr TextField::create(const std::string& placeHolder, const std::string& fontName, float fontSize) {
    auto f = create();
    f->setPlaceHolder(placeHolder);
    f->setFontName(fontName);
    f->setFontSize(fontSize);
    return f;
}

TextField::TextField() {
    m_ignoreSize = true;
    setTouchEnabled(true);
}

void TextField::relayout() {
    // Measures the placeholder or mask when that is what shows. The 0 means no wrapping.
    m_rendererSize = textMetrics().layout(getDisplayedString(), m_style, 0).size;
    updateContentSize();
}

void TextField::setString(const std::string& text) {
    if (isReleased())
        return;
    m_text = utf8::widgetText(text);
    // The limit starts at 0, so switching it on before setting a length empties the text.
    if (m_maxLengthEnabled && m_maxLength >= 0)
        m_text = utf8::truncate(m_text, static_cast<size_t>(m_maxLength));
    relayout();
}

size_t TextField::getStringLength() const {
    return utf8::length(m_text);
}

void TextField::setPlaceHolder(const std::string& text) {
    if (isReleased())
        return;
    m_placeHolder = text;
    relayout();
}

void TextField::setFontName(const std::string& name) {
    if (isReleased())
        return;
    m_style.fontName = name;
    relayout();
}

void TextField::setFontSize(float size) {
    if (isReleased())
        return;
    m_style.fontSize = size;
    relayout();
}

void TextField::setMaxLengthEnabled(bool on) {
    if (isReleased())
        return;
    m_maxLengthEnabled = on;
    // Passes the current text through setString again so the limit applies at once. Characters
    // already cut do not come back when the limit is switched off.
    setString(m_text);
}

void TextField::setMaxLength(int chars) {
    if (isReleased())
        return;
    // Never negative, because insertText converts the limit to an unsigned size.
    m_maxLength = chars < 0 ? 0 : chars;
    setString(m_text);
}

void TextField::setPasswordEnabled(bool on) {
    if (isReleased())
        return;
    m_password = on;
    relayout();
}

void TextField::setPasswordStyleText(const std::string& oneChar) {
    // One character only; anything longer keeps its first.
    std::string c = utf8::truncate(oneChar, 1);
    // An empty style is ignored and the previous mask character stays.
    if (isReleased() || c.empty())
        return;
    m_passwordStyle = c;
    relayout();
}

std::string TextField::getDisplayedString() const {
    if (m_text.empty())
        return m_placeHolder;
    if (!m_password)
        return m_text;
    std::string mask;
    // Counts characters, not bytes: "aé" is three bytes in UTF-8 but shows two mask characters.
    for (size_t i = 0, n = utf8::length(m_text); i < n; ++i)
        mask += m_passwordStyle;
    return mask;
}

bool TextField::hitTest(Vec2 worldPoint) const {
    if (!m_touchArea)
        return Widget::hitTest(worldPoint);
    Vec2 p = convertToNodeSpace(worldPoint);
    Size s = getContentSize();
    // The rectangle may reach past the content: a 100 x 40 field with a 200 x 80 touch size gets
    // its origin at (-50, -20).
    Rect area(s.width / 2 - m_touchSize.width / 2, s.height / 2 - m_touchSize.height / 2, m_touchSize.width,
              m_touchSize.height);
    return area.containsPoint(p);
}

void TextField::addEventListener(EventCallback cb) {
    if (!isReleased())
        m_listener = std::move(cb);
}

void TextField::fire(TextFieldEventType e) {
    if (!m_listener || isReleased())
        return;
    // The listener may replace itself, release the field or drop the last outside reference to it.
    // The copied callback and the shared pointer keep both alive until the call returns.
    auto cb = m_listener;
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    guarded("text field listener", [&] { cb(*self, e); });
}

bool TextField::isAttached() const {
    return currentField().lock().get() == this;
}

void TextField::attachWithIME() {
    if (isReleased() || isAttached())
        return;
    keyboard::close(); // the input that had the keyboard hears it go first
    currentField() = std::static_pointer_cast<TextField>(shared_from_this());
    fire(TextFieldEventType::AttachWithIME);
}

void TextField::detachWithIME() {
    if (!isAttached())
        return;
    // Cleared before the event, so the listener already finds the field detached and may attach it
    // again.
    currentField().reset();
    fire(TextFieldEventType::DetachWithIME);
}

void TextField::insertText(const std::string& text) {
    if (isReleased() || !isAttached())
        return;
    // The listener run by fire may drop the last outside reference, and the field is still used
    // after it.
    auto keep = shared_from_this();
    size_t nl = text.find('\n');
    // Only the part before the first line break is typed; the rest is dropped. With a limit of 5
    // and "abc" in the field, "defg\nxy" adds "de" and then detaches.
    std::string in = text.substr(0, nl);
    if (m_maxLengthEnabled) {
        // Comparing before subtracting keeps max - have from wrapping when the text already fills
        // the limit.
        size_t have = utf8::length(m_text), max = static_cast<size_t>(m_maxLength);
        in = have >= max ? std::string() : utf8::truncate(in, max - have);
    }
    if (!in.empty()) {
        m_text += in;
        relayout();
        fire(TextFieldEventType::InsertText);
    }
    // The listener may have detached the field already; detachWithIME then does nothing.
    if (nl != std::string::npos)
        detachWithIME();
}

void TextField::deleteBackward() {
    if (isReleased() || !isAttached() || m_text.empty())
        return;
    // Works on decoded code points so that a multi-byte character goes as a whole. A combining
    // accent is a code point of its own and goes before its base letter.
    std::u32string cps = utf8::decode(m_text);
    cps.pop_back();
    m_text = utf8::encode(cps);
    relayout();
    fire(TextFieldEventType::DeleteBackward);
}

void TextField::releaseUpEvent() {
    Widget::releaseUpEvent();
    // Checked after the base call, since the field may have been released during it.
    if (!isReleased())
        attachWithIME();
}

void TextField::onRelease() {
    Widget::onRelease();
    // Empties the slot directly, so a release reports no detach event. Dropping the listener
    // afterwards frees whatever it captured, which may include a reference to this field.
    if (isAttached())
        currentField().reset();
    m_listener = nullptr;
}

void TextField::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const TextField&>(model);
    m_text = m.m_text;
    m_placeHolder = m.m_placeHolder;
    m_passwordStyle = m.m_passwordStyle;
    m_style = m.m_style;
    m_textColor = m.m_textColor;
    m_placeHolderColor = m.m_placeHolderColor;
    m_maxLengthEnabled = m.m_maxLengthEnabled;
    m_password = m.m_password;
    m_touchArea = m.m_touchArea;
    m_maxLength = m.m_maxLength;
    m_touchSize = m.m_touchSize;
    // The copy reports to the same callback, with itself as sender. Attachment is not copied: it
    // lives in the shared slot.
    m_listener = m.m_listener;
    relayout();
}

namespace keyboard {
TextFieldPtr attachedField() {
    auto f = currentField().lock();
    return f && !f->isReleased() ? f : nullptr;
}
} // namespace keyboard

} // namespace host

/*
 * Keeps an edit box's text and background and routes keyboard input to the input that is attached.
 * currentBox names the box that has the keyboard: openKeyboard sets it, and return, close or the
 * box's release clears it. Typed text goes through KeyboardAccess::setTyped, which applies the
 * maximum length and raises Changed, while setText does neither. Events reach the handler through
 * fire, which stays silent once the box is released.
 */
#include "host/EditBox.h"

#include "host/Guard.h"
#include "host/ImageView.h"
#include "host/TextField.h"
#include "host/Utf8.h"

namespace host {

namespace {
// Held weakly, so having the keyboard does not keep a box alive; once the box is destroyed, lock()
// gives null.
std::weak_ptr<EditBox>& currentBox() {
    static std::weak_ptr<EditBox> b;
    return b;
}
} // namespace

struct KeyboardAccess {
    static void setTyped(EditBox& b, const std::string& text) {
        // With a maximum of 3, "ab" plus a typed "cd" is cut to "abc". Typing on gives "abc"
        // again, and the comparison below returns without an event.
        std::string t = b.m_maxLength > 0 ? utf8::truncate(text, static_cast<size_t>(b.m_maxLength)) : text;
        if (t == b.m_text)
            return;
        b.m_text = t;
        b.fire(EditBoxEvent::Changed);
    }
    static void fire(EditBox& b, EditBoxEvent e) { b.fire(e); }
};

const char* editBoxEventName(EditBoxEvent e) {
    switch (e) {
    case EditBoxEvent::Began:
        return "began";
    case EditBoxEvent::Changed:
        return "changed";
    case EditBoxEvent::Ended:
        return "ended";
    case EditBoxEvent::Return:
        return "return";
    }
    return "";
}

EditBoxPtr EditBox::create(Size size, const std::string& background, TextureResType type) {
    auto b = std::make_shared<EditBox>();
    b->setContentSize(size);
    b->setBackground(background, type);
    return b;
}

EditBoxPtr EditBox::create(Size size, const std::shared_ptr<ImageView>& background) {
    auto b = std::make_shared<EditBox>();
    b->setContentSize(size);
    b->setBackground(background);
    return b;
}

void EditBox::setBackground(const std::string& name, TextureResType type) {
    if (isReleased())
        return;
    m_background = name;
    m_backgroundType = type;
    m_backgroundImage.reset();
}

void EditBox::setBackground(const std::shared_ptr<ImageView>& image) {
    if (isReleased())
        return;
    m_background.clear();
    m_backgroundType = TextureResType::Local;
    m_backgroundImage = Node::isNull(image) ? nullptr : image;
    if (m_backgroundImage)
        m_backgroundImage->setContentSize(getContentSize());
}

void EditBox::setContentSize(Size s) {
    Widget::setContentSize(s);
    // Uses getContentSize() rather than s, so the picture follows whatever size the base class
    // settled on.
    if (m_backgroundImage && !isReleased())
        m_backgroundImage->setContentSize(getContentSize());
}

EditBox::EditBox() {
    setTouchEnabled(true);
}

void EditBox::setText(const std::string& text) {
    if (!isReleased())
        m_text = utf8::widgetText(text);
}

void EditBox::fire(EditBoxEvent e) {
    if (!m_handler || isReleased())
        return;
    // The copied handler and the shared pointer keep both alive during the call, even if the
    // callback registers another handler or drops the last outside reference to the box.
    auto cb = m_handler;
    auto self = std::static_pointer_cast<EditBox>(shared_from_this());
    guarded("edit box listener", [&] { cb(e, *self); });
}

void EditBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    // Asked after the base handling, so a box released during it does not take the keyboard.
    if (!isReleased())
        openKeyboard();
}

void EditBox::openKeyboard() {
    if (isReleased() || isEditing())
        return;
    // The previous input is closed before this box becomes current, so another box's Ended comes
    // before this box's Began.
    keyboard::close();
    currentBox() = std::static_pointer_cast<EditBox>(shared_from_this());
    fire(EditBoxEvent::Began);
}

bool EditBox::isEditing() const {
    return currentBox().lock().get() == this;
}

void EditBox::onRelease() {
    Widget::onRelease();
    // Only the box that has the keyboard may clear the slot; releasing another box leaves the
    // editing one attached.
    if (isEditing())
        currentBox().reset();
    m_handler = nullptr;
}

void EditBox::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const EditBox&>(model);
    m_text = m.m_text;
    m_placeHolder = m.m_placeHolder;
    m_fontName = m.m_fontName;
    m_background = m.m_background;
    m_backgroundType = m.m_backgroundType;
    // A copy gets its own background so resizing one box leaves the other alone.
    m_backgroundImage =
        m.m_backgroundImage ? std::static_pointer_cast<ImageView>(m.m_backgroundImage->clone()) : nullptr;
    m_maxLength = m.m_maxLength;
    m_placeHolderColor = m.m_placeHolderColor;
    m_fontColor = m.m_fontColor;
    m_placeHolderSize = m.m_placeHolderSize;
    m_fontSize = m.m_fontSize;
    m_inputMode = m.m_inputMode;
    m_inputFlag = m.m_inputFlag;
    // The copy gets the same handler, which can tell the boxes apart by its sender argument.
    m_handler = m.m_handler;
}

namespace keyboard {

EditBoxPtr attached() {
    auto b = currentBox().lock();
    return b && !b->isReleased() ? b : nullptr;
}

void type(const std::string& text) {
    if (auto b = attached())
        KeyboardAccess::setTyped(*b, b->getText() + text);
    else if (auto f = attachedField())
        f->insertText(text);
}

void backspace() {
    if (auto f = attachedField()) {
        f->deleteBackward();
        return;
    }
    auto b = attached();
    if (!b || b->getText().empty())
        return;
    // Works on code points, since cutting one byte would split a character such as "é", which
    // takes two bytes in UTF-8.
    std::u32string cps = utf8::decode(b->getText());
    cps.pop_back();
    KeyboardAccess::setTyped(*b, utf8::encode(cps));
}

void pressReturn() {
    if (auto f = attachedField()) {
        f->insertText("\n");
        return;
    }
    auto b = attached();
    if (!b)
        return;
    // Cleared before the events, so isEditing() is already false in the handler, and a box opened
    // from there stays attached.
    currentBox().reset();
    KeyboardAccess::fire(*b, EditBoxEvent::Ended);
    KeyboardAccess::fire(*b, EditBoxEvent::Return);
}

void close() {
    if (auto f = attachedField())
        f->detachWithIME();
    auto b = attached();
    currentBox().reset();
    if (b)
        KeyboardAccess::fire(*b, EditBoxEvent::Ended);
}

} // namespace keyboard

} // namespace host

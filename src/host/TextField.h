// A text field: a one-line text that the keyboard stand-in (host::keyboard) types into while the
// field is attached. A tap attaches it; attaching, detaching, inserted text and deletions are
// reported to the listener. Lengths and the maximum length count characters, not bytes.
#pragma once
#include "host/TextMetrics.h"
#include "host/Widget.h"

namespace host {

class TextField;
using TextFieldPtr = std::shared_ptr<TextField>;

enum class TextFieldEventType { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };
// "attach_with_ime", "detach_with_ime", "insert_text", "delete_backward"
const char* textFieldEventName(TextFieldEventType e);

class TextField : public Widget {
public:
    static TextFieldPtr create();
    static TextFieldPtr create(const std::string& placeHolder, const std::string& fontName, float fontSize);
    TextField();
    const char* typeName() const override { return "TextField"; }

    // Text set in code raises no event; it is cut to the maximum length when that is on.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    size_t getStringLength() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeHolder; }
    void setPlaceHolderColor(Color4B c) { m_placeHolderColor = c; }
    Color4B getPlaceHolderColor() const { return m_placeHolderColor; }
    void setTextColor(Color4B c) { m_textColor = c; }
    Color4B getTextColor() const { return m_textColor; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_style.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_style.fontSize; }

    void setMaxLengthEnabled(bool on);
    bool isMaxLengthEnabled() const { return m_maxLengthEnabled; }
    void setMaxLength(int chars);
    int getMaxLength() const { return m_maxLength; }
    // Password mode shows one style character per character of the text.
    void setPasswordEnabled(bool on);
    bool isPasswordEnabled() const { return m_password; }
    void setPasswordStyleText(const std::string& oneChar);
    const std::string& getPasswordStyleText() const { return m_passwordStyle; }
    // What the field draws: the placeholder while empty, else the text or its password mask.
    std::string getDisplayedString() const;
    bool isShowingPlaceHolder() const { return m_text.empty(); }

    // With the touch area on, taps hit a rectangle of the touch size centred on the field.
    void setTouchSize(Size s) { m_touchSize = s; }
    Size getTouchSize() const { return m_touchSize; }
    void setTouchAreaEnabled(bool on) { m_touchArea = on; }
    bool isTouchAreaEnabled() const { return m_touchArea; }
    bool hitTest(Vec2 worldPoint) const override;

    using EventCallback = std::function<void(TextField& sender, TextFieldEventType type)>;
    void addEventListener(EventCallback cb);

    // Gives the field the keyboard (closing any other input) / takes it away.
    void attachWithIME();
    void detachWithIME();
    bool isAttached() const;
    // Keyboard input while attached: text goes in at the end, as far as the maximum length allows;
    // a line break detaches the field. deleteBackward removes the last character.
    void insertText(const std::string& text);
    void deleteBackward();

    Size getVirtualRendererSize() const override { return m_rendererSize; }

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;
    void releaseUpEvent() override;
    void onRelease() override;

private:
    void fire(TextFieldEventType e);
    void relayout();
    std::string m_text, m_placeHolder, m_passwordStyle = "*";
    TextStyle m_style{"", 20, 0};
    Color4B m_textColor{255, 255, 255, 255}, m_placeHolderColor{128, 128, 128, 255};
    bool m_maxLengthEnabled = false, m_password = false, m_touchArea = false;
    int m_maxLength = 0;
    Size m_touchSize, m_rendererSize;
    EventCallback m_listener;
};

namespace keyboard {
// The text field that has the keyboard, or null (an edit box may have it instead).
TextFieldPtr attachedField();
} // namespace keyboard

} // namespace host

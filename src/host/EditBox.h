// A single-line text input box. Text is set in code or typed through the keyboard stand-in
// (host::keyboard), which tests and the desktop front end drive. Lengths count characters.
#pragma once
#include "host/Widget.h"

namespace host {

class EditBox;
class ImageView;
using EditBoxPtr = std::shared_ptr<EditBox>;

enum class EditBoxEvent { Began, Changed, Ended, Return };
const char* editBoxEventName(EditBoxEvent e); // "began", "changed", "ended", "return"

class EditBox : public Widget {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
    static EditBoxPtr create(Size size, const std::string& background = "",
                             TextureResType type = TextureResType::Local);
    // The background is a prepared picture (a nine-slice image for stretching); the box keeps it
    // at its own size. One background serves the normal, pressed and disabled states.
    static EditBoxPtr create(Size size, const std::shared_ptr<ImageView>& background);
    EditBox();
    const char* typeName() const override { return "EditBox"; }

    // Programmatic text raises no event; a maximum length applies to typed text.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setMaxLength(int chars) { m_maxLength = chars; } // 0 or below: unlimited
    int getMaxLength() const { return m_maxLength; }
    void setPlaceHolder(const std::string& text) { m_placeHolder = text; }
    const std::string& getPlaceHolder() const { return m_placeHolder; }
    void setPlaceholderFontColor(Color4B c) { m_placeHolderColor = c; }
    Color4B getPlaceholderFontColor() const { return m_placeHolderColor; }
    void setPlaceholderFontSize(float s) { m_placeHolderSize = s; }
    float getPlaceholderFontSize() const { return m_placeHolderSize; }
    void setFontName(const std::string& f) { m_fontName = f; }
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float s) { m_fontSize = s; }
    float getFontSize() const { return m_fontSize; }
    void setFontColor(Color4B c) { m_fontColor = c; }
    Color4B getFontColor() const { return m_fontColor; }
    void setInputMode(InputMode m) { m_inputMode = m; }
    InputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(InputFlag f) { m_inputFlag = f; }
    InputFlag getInputFlag() const { return m_inputFlag; }
    // A background is either a picture name or a prepared picture; setting one drops the other.
    void setBackground(const std::string& name, TextureResType type = TextureResType::Local);
    void setBackground(const std::shared_ptr<ImageView>& image);
    const std::string& getBackground() const { return m_background; }
    TextureResType getBackgroundType() const { return m_backgroundType; }
    const std::shared_ptr<ImageView>& getBackgroundImage() const { return m_backgroundImage; }
    void setContentSize(Size s) override;

    using EventCallback = std::function<void(EditBoxEvent event, EditBox& sender)>;
    void registerEventHandler(EventCallback cb) { m_handler = std::move(cb); }
    // Gives the box the keyboard ("began"); a tap on the box does the same.
    void openKeyboard();
    bool isEditing() const;

protected:
    WidgetPtr createCloneInstance() const override { return std::make_shared<EditBox>(); }
    void copySpecialProperties(const Widget& model) override;
    void releaseUpEvent() override;
    void onRelease() override;

private:
    friend struct KeyboardAccess;
    void fire(EditBoxEvent e);
    std::string m_text, m_placeHolder, m_fontName, m_background;
    TextureResType m_backgroundType = TextureResType::Local;
    std::shared_ptr<ImageView> m_backgroundImage;
    int m_maxLength = 0;
    Color4B m_placeHolderColor{128, 128, 128, 255}, m_fontColor;
    float m_placeHolderSize = 20, m_fontSize = 20;
    InputMode m_inputMode = InputMode::SingleLine;
    InputFlag m_inputFlag = InputFlag::InitialCapsAllCharacters;
    EventCallback m_handler;
};

// The keyboard stand-in: at most one input (an edit box or a text field, TextField.h) is attached
// at a time. The calls below go to whichever has it.
namespace keyboard {
EditBoxPtr attached();
// Inserts text at the end ("changed"), cut to the box's maximum length in characters.
void type(const std::string& text);
void backspace();   // removes the last character ("changed")
void pressReturn(); // "ended" then "return", and the keyboard closes; a text field detaches
void close();       // "ended"; a text field detaches
} // namespace keyboard

} // namespace host

// Text widgets: a text in a font (fixed area, alignment, outline, shadow, letter spacing) and a
// bitmap-font text. Their content size comes from the installed TextMetrics.
#pragma once
#include "host/TextMetrics.h"
#include "host/Widget.h"

namespace host {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextOutline {
    bool enabled = false;
    Color4B color{0, 0, 0, 255};
    int size = 1;
};
struct TextShadow {
    bool enabled = false;
    Color4B color{0, 0, 0, 255};
    Size offset{2, -2};
    int blur = 0;
};

class Text;
using TextPtr = std::shared_ptr<Text>;

class Text : public Widget {
public:
    static TextPtr create();
    static TextPtr create(const std::string& text, const std::string& fontName, float fontSize);
    Text() { m_ignoreSize = true; }
    const char* typeName() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    size_t getStringLength() const; // characters, not bytes
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_style.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_style.fontSize; }
    void setTextColor(Color4B c) { m_textColor = c; }
    Color4B getTextColor() const { return m_textColor; }
    // Extra advance between letters.
    void setLetterSpacing(float spacing);
    float getLetterSpacing() const { return m_style.letterSpacing; }
    // A fixed text area: the text wraps to its width and the widget takes its size. A height of 0
    // grows with the wrapped lines. (0, 0) returns to sizing by the text.
    void setTextAreaSize(Size area);
    Size getTextAreaSize() const { return m_area; }
    void setTextHorizontalAlignment(TextHAlignment a) { m_hAlign = a; }
    TextHAlignment getTextHorizontalAlignment() const { return m_hAlign; }
    void setTextVerticalAlignment(TextVAlignment a) { m_vAlign = a; }
    TextVAlignment getTextVerticalAlignment() const { return m_vAlign; }
    void enableOutline(Color4B color, int size = 1);
    void enableShadow(Color4B color = {0, 0, 0, 255}, Size offset = {2, -2}, int blur = 0);
    void disableEffect(); // outline and shadow off
    const TextOutline& getOutline() const { return m_outline; }
    const TextShadow& getShadow() const { return m_shadow; }

    // The laid-out lines (wrapped to the area's width when there is one).
    const TextLayout& getLayout() const { return m_layout; }
    Size getVirtualRendererSize() const override { return m_rendererSize; }

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;

private:
    void relayout();
    std::string m_text;
    TextStyle m_style{"", 10, 0};
    Color4B m_textColor;
    Size m_area;
    TextHAlignment m_hAlign = TextHAlignment::Left;
    TextVAlignment m_vAlign = TextVAlignment::Top;
    TextOutline m_outline;
    TextShadow m_shadow;
    TextLayout m_layout;
    Size m_rendererSize;
};

// A text drawn with a bitmap font (".fnt" file). Headless metrics measure it at a nominal size.
class TextBMFont;
using TextBMFontPtr = std::shared_ptr<TextBMFont>;

class TextBMFont : public Widget {
public:
    static constexpr float kNominalSize = 20;
    static TextBMFontPtr create();
    static TextBMFontPtr create(const std::string& text, const std::string& fntFile);
    TextBMFont() { m_ignoreSize = true; }
    const char* typeName() const override { return "TextBMFont"; }

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fnt; }
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Extra advance between letters (negative draws them closer).
    void setLetterSpacing(float spacing);
    float getLetterSpacing() const { return m_letterSpacing; }
    Size getVirtualRendererSize() const override { return m_rendererSize; }

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;

private:
    void relayout();
    std::string m_fnt, m_text;
    float m_letterSpacing = 0;
    Size m_rendererSize;
};

} // namespace host

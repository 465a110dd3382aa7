// The rich text widget: a list of elements (styled text runs and custom nodes) laid out in lines
// within the widget's width. Layout flows left to right and starts a new line when an element
// does not fit; a custom node as wide as the widget takes a line of its own.
#pragma once
#include "host/Widget.h"

#include <string>
#include <vector>

namespace host {

struct RichElement {
    enum class Kind { Text, Custom } kind = Kind::Text;
    int tag = 0;
    Color3B color;
    uint8_t opacity = 255;
    std::string text;
    std::string fontName;
    float fontSize = 20;
    Color4B outlineColor{0, 0, 0, 0};
    int outlineSize = 0;
    NodePtr node; // custom elements
};

class RichText;
using RichTextPtr = std::shared_ptr<RichText>;

class RichText : public Widget {
public:
    static RichTextPtr create();
    const char* typeName() const override { return "RichText"; }

    void pushBackElement(RichElement element);
    void removeAllElements();
    const std::vector<RichElement>& getElements() const { return m_elements; }
    void setVerticalSpace(float space) { m_verticalSpace = space; }
    float getVerticalSpace() const { return m_verticalSpace; }
    // Rebuilds the drawn children from the elements. With content adaptation off the width is the
    // set width; otherwise one line, as wide as its elements.
    void formatText();

private:
    std::vector<RichElement> m_elements;
    std::vector<NodePtr> m_rendered;
    float m_verticalSpace = 0;
};

} // namespace host

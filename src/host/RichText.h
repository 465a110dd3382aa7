// A rich-text container: an ordered list of elements (styled texts, custom nodes, line breaks) laid
// out in lines from the top, left to right, lines no wider than the container's width (one line
// when the content size follows the content), with a vertical space between lines. Texts wrap
// inside and "\n" in a text breaks the line. Elements sit on the bottom of their line.
#pragma once
#include "host/Text.h"

#include <vector>

namespace host {

struct RichElement {
    enum class Type { Text, Custom, NewLine };
    Type type = Type::Text;
    int tag = 0;
    Color3B color{255, 255, 255};
    uint8_t opacity = 255;
    // Text
    std::string text, fontName;
    float fontSize = 20;
    TextOutline outline;
    TextShadow shadow;
    // Custom: laid out by its content size; its lower-left corner goes to its place in the line.
    NodePtr node;

    static RichElement makeText(int tag, Color3B color, uint8_t opacity, const std::string& text,
                                const std::string& fontName, float fontSize);
    static RichElement makeCustom(int tag, Color3B color, uint8_t opacity, NodePtr node);
    static RichElement makeNewLine(int tag);
};

class RichText;
using RichTextPtr = std::shared_ptr<RichText>;

class RichText : public Widget {
public:
    static RichTextPtr create();
    RichText();
    const char* typeName() const override { return "RichText"; }

    void pushBackElement(RichElement e);
    // Index past the end appends.
    void insertElement(RichElement e, size_t index);
    void removeElement(size_t index);
    void removeAllElements();
    const std::vector<RichElement>& getElements() const { return m_elements; }
    void setVerticalSpace(float space);
    float getVerticalSpace() const { return m_verticalSpace; }

    // Lays the elements out (call after changing them). The container then has the laid-out size:
    // its own width and the lines' height, or with the content size following the content, the
    // widest line by the lines' height.
    void formatText();
    bool isFormatDirty() const { return m_dirty; }
    Size getLaidOutSize() const { return m_laidOut; }
    // The drawn pieces of each line, top line first: text pieces are Text widgets, custom elements
    // their own node.
    const std::vector<std::vector<NodePtr>>& getLines() const { return m_lines; }

    Size getVirtualRendererSize() const override { return m_laidOut; }

protected:
    WidgetPtr createCloneInstance() const override { return create(); }
    void copySpecialProperties(const Widget& model) override;
    bool isOwnPart(const Node& child) const override;
    void onRelease() override;

private:
    void dropElementNode(const RichElement& e);
    void clearRenderers();
    std::vector<RichElement> m_elements;
    float m_verticalSpace = 0;
    bool m_dirty = false;
    Size m_laidOut;
    std::vector<NodePtr> m_renderers; // text pieces made by the layout
    std::vector<std::vector<NodePtr>> m_lines;
};

} // namespace host

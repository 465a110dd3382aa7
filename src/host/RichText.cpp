/*
 * Turns a list of elements into lines of child nodes: text becomes Text widgets, cut where it has
 * to wrap, and custom nodes are placed whole. Editing the list marks it dirty; formatText() does
 * the layout, first collecting pieces line by line, then placing them from the top down once the
 * total height is known. Text pieces are tracked in m_renderers and rebuilt by each layout, while
 * custom nodes belong to their elements and stay children between layouts.
 */
#include "host/RichText.h"

#include "host/Utf8.h"

#include <algorithm>

namespace host {

RichElement RichElement::makeText(int tag, Color3B color, uint8_t opacity, const std::string& text,
                                  const std::string& fontName, float fontSize) {
    RichElement e;
    e.type = Type::Text;
    e.tag = tag;
    e.color = color;
    e.opacity = opacity;
    e.text = text;
    e.fontName = fontName;
    e.fontSize = fontSize > 0 ? fontSize : 0;
    return e;
}

// Colour and opacity are not applied here: formatText() sets them on the node, over its own
// values, at each layout.
RichElement RichElement::makeCustom(int tag, Color3B color, uint8_t opacity, NodePtr node) {
    RichElement e;
    e.type = Type::Custom;
    e.tag = tag;
    e.color = color;
    e.opacity = opacity;
    e.node = std::move(node);
    return e;
}

RichElement RichElement::makeNewLine(int tag) {
    RichElement e;
    e.type = Type::NewLine;
    e.tag = tag;
    return e;
}

RichTextPtr RichText::create() {
    return std::make_shared<RichText>();
}

RichText::RichText() {
    setAnchorPoint({0.5f, 0.5f});
}

void RichText::pushBackElement(RichElement e) {
    insertElement(std::move(e), m_elements.size());
}

// An index past the end appends. A custom element whose node counts as null is dropped without a
// report.
void RichText::insertElement(RichElement e, size_t index) {
    if (isReleased() || (e.type == RichElement::Type::Custom && Node::isNull(e.node)))
        return;
    index = std::min(index, m_elements.size());
    m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(e));
    m_dirty = true;
}

// Detaches the node only while it is this widget's child; one not yet laid out, or since moved to
// another parent, is left alone.
void RichText::dropElementNode(const RichElement& e) {
    if (e.node && e.node->getParent() == this)
        e.node->removeFromParent(true);
}

void RichText::removeElement(size_t index) {
    if (isReleased() || index >= m_elements.size())
        return;
    // Must come before the erase, which destroys the element and its pointer to the node. Text
    // already drawn stays until the next formatText().
    dropElementNode(m_elements[index]);
    m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
    m_dirty = true;
}

void RichText::removeAllElements() {
    if (isReleased())
        return;
    for (auto& e : m_elements)
        dropElementNode(e);
    m_elements.clear();
    clearRenderers();
    m_dirty = true;
}

void RichText::setVerticalSpace(float space) {
    if (isReleased())
        return;
    m_verticalSpace = space;
    m_dirty = true;
}

// Custom nodes are not in m_renderers, so they stay attached; only their entries in m_lines go.
void RichText::clearRenderers() {
    for (auto& r : m_renderers)
        r->removeFromParent(true);
    m_renderers.clear();
    m_lines.clear();
}

bool RichText::isOwnPart(const Node& child) const {
    for (auto& r : m_renderers)
        if (r.get() == &child)
            return true;
    for (auto& e : m_elements)
        if (e.node.get() == &child)
            return true;
    return false;
}

void RichText::formatText() {
    if (isReleased())
        return;
    clearRenderers();
    float width = getCustomSize().width;
    bool wrap = !isIgnoreContentAdaptWithSize() && width > 0;

    struct Piece {
        NodePtr node;
        Size size;
    };
    std::vector<std::vector<Piece>> lines(1);
    std::vector<float> advances;
    float x = 0;
    auto newLine = [&] {
        lines.emplace_back();
        x = 0;
    };
    auto add = [&](NodePtr n, Size s) {
        lines.back().push_back({std::move(n), s});
        x += s.width;
    };

    // The elements' texts are laid out within one text widget's cap, so a rich text costs what a
    // label may, however many elements it was handed; nothing past it is drawn.
    size_t room = utf8::kMaxWidgetTextBytes;
    for (auto& e : m_elements) {
        if (e.type == RichElement::Type::NewLine) {
            newLine();
            continue;
        }
        if (e.type == RichElement::Type::Custom) {
            if (Node::isNull(e.node))
                continue;
            Size s = e.node->getContentSize();
            // The x > 0 test keeps a node wider than the line from leaving an empty line before
            // it. With width 200, x 150 and a node of 60, 210 exceeds 200 and the node starts a
            // new line.
            if (wrap && x > 0 && x + s.width > width)
                newLine();
            e.node->setColor(e.color);
            e.node->setOpacity(e.opacity);
            add(e.node, s);
            continue;
        }
        TextStyle style{e.fontName, e.fontSize, 0};
        auto piece = [&](std::u32string_view s) {
            auto t = Text::create(utf8::encode(s), e.fontName, e.fontSize);
            t->setAnchorPoint({0, 0});
            t->setTextColor({e.color.r, e.color.g, e.color.b, 255});
            t->setOpacity(e.opacity);
            if (e.outline.enabled)
                t->enableOutline(e.outline.color, e.outline.size);
            if (e.shadow.enabled)
                t->enableShadow(e.shadow.color, e.shadow.offset, e.shadow.blur);
            m_renderers.push_back(t);
            add(t, t->getContentSize());
        };
        // Reached only by text elements: the first one met with no room left ends the layout,
        // along with whatever follows it, custom nodes included.
        if (room == 0)
            break;
        const std::string_view kept = utf8::clipped(e.text, room);
        room -= kept.size();
        const std::u32string all = utf8::decode(kept);
        // Each character is measured once; a run's width is the running sum of its advances, added
        // from the run's start, and the breaks come from those sums.
        if (wrap)
            textMetrics().advances(all, style, advances);
        const std::u32string_view view(all);
        size_t start = 0;
        for (bool firstSegment = true;; firstSegment = false) {
            const size_t nl = view.find(U'\n', start);
            const size_t end = nl == std::u32string_view::npos ? view.size() : nl;
            if (!firstSegment)
                newLine();
            if (start == end)
                piece({}); // an empty text still makes its piece (a line's height after "\n")
            size_t pos = start;
            // With width 100, x 0 and advances of 10, "hello world foo" fits 10 characters; the
            // last blank among them is at 5, so "hello " (k = 6) is placed and "world foo", 90
            // wide, goes whole on the next line.
            while (pos < end) {
                if (!wrap) {
                    piece(view.substr(pos, end - pos));
                    break;
                }
                // The longest start of the rest that fits beside what the line holds.
                size_t fit = 0;
                float w = 0;
                while (pos + fit < end) {
                    const float next = w + advances[pos + fit];
                    if (x + next > width)
                        break;
                    w = next;
                    ++fit;
                }
                if (pos + fit == end) {
                    piece(view.substr(pos, end - pos));
                    break;
                }
                // Ended after its last blank when it has one.
                size_t k = fit;
                const size_t blank = k > 0 ? view.substr(pos, k).rfind(U' ') : std::u32string_view::npos;
                // A blank at index 0 does not count: breaking after it would place just that
                // blank, so the run is cut at fit instead.
                if (blank != std::u32string_view::npos && blank > 0)
                    k = blank + 1;
                if (k == 0) {
                    // Nothing fitted beside earlier content, so the same character is tried again
                    // on an empty line. On a line already empty that retry would loop forever,
                    // hence k = 1.
                    if (x > 0) {
                        newLine();
                        continue;
                    }
                    k = 1; // one character wider than the line still goes somewhere
                }
                piece(view.substr(pos, k));
                pos += k;
                newLine();
            }
            if (nl == std::u32string_view::npos)
                break;
            start = nl + 1;
        }
    }

    float total = 0, widest = 0;
    std::vector<float> heights;
    for (auto& line : lines) {
        float h = 0, w = 0;
        for (auto& p : line) {
            h = std::max(h, p.size.height);
            w += p.size.width;
        }
        heights.push_back(h);
        widest = std::max(widest, w);
        total += h;
    }
    total += m_verticalSpace * static_cast<float>(lines.size() - 1);
    // Negative spacing can push total below 0, so the reported height is clamped; y still starts
    // from the raw total, which puts the last line's bottom at 0.
    m_laidOut = {wrap ? width : widest, std::max(0.0f, total)};

    // Heights 20 and 30 with spacing 5 give a total of 55: the first line's bottom is at 35, the
    // second's at 0.
    float y = total;
    for (size_t i = 0; i < lines.size(); ++i) {
        y -= heights[i];
        float px = 0;
        std::vector<NodePtr> nodes;
        for (auto& p : lines[i]) {
            if (p.node->getParent() != this) {
                p.node->removeFromParent(false);
                addChild(p.node);
            }
            // Adding the anchor offset puts the node's lower-left corner at (px, y) whatever its
            // anchor.
            p.node->setPosition(Vec2{px, y} + p.node->getAnchorPointInPoints());
            px += p.size.width;
            nodes.push_back(p.node);
        }
        m_lines.push_back(std::move(nodes));
        y -= m_verticalSpace;
    }
    m_dirty = false;
    if (isIgnoreContentAdaptWithSize())
        updateContentSize();
    else
        Widget::setContentSize({getCustomSize().width, m_laidOut.height});
}

void RichText::onRelease() {
    Widget::onRelease();
    m_elements.clear();
    m_renderers.clear();
    m_lines.clear();
}

// model must be a RichText. The copied elements first share the model's nodes; each is replaced by
// a clone before formatText(), which would otherwise pull the nodes out of the model.
void RichText::copySpecialProperties(const Widget& model) {
    auto& m = static_cast<const RichText&>(model);
    m_verticalSpace = m.m_verticalSpace;
    m_elements = m.m_elements;
    for (auto& e : m_elements)
        if (e.node)
            e.node = cloneTree(*e.node);
    formatText();
}

} // namespace host

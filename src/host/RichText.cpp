#include "host/RichText.h"

#include "host/Text.h"

#include <algorithm>

namespace host {

RichTextPtr RichText::create() {
    return std::make_shared<RichText>();
}

void RichText::pushBackElement(RichElement element) {
    if (isReleased())
        return;
    m_elements.push_back(std::move(element));
}

void RichText::removeAllElements() {
    if (isReleased())
        return;
    m_elements.clear();
    for (auto& n : m_rendered)
        n->removeFromParent(true);
    m_rendered.clear();
}

void RichText::formatText() {
    if (isReleased())
        return;
    for (auto& n : m_rendered)
        if (n->getParent() == this)
            n->removeFromParent(false);
    m_rendered.clear();

    const bool wrap = !isIgnoreContentAdaptWithSize();
    const float maxWidth = wrap ? getContentSize().width : 0;
    struct Placed {
        NodePtr node;
        Size size;
    };
    std::vector<std::vector<Placed>> lines(1);
    float x = 0;
    for (const auto& e : m_elements) {
        NodePtr node;
        if (e.kind == RichElement::Kind::Text) {
            auto t = Text::create(e.text, e.fontName, e.fontSize);
            t->setTextColor({e.color.r, e.color.g, e.color.b, 255});
            t->setOpacity(e.opacity);
            if (e.outlineSize > 0)
                t->enableOutline(e.outlineColor, e.outlineSize);
            node = t;
        } else {
            node = e.node;
        }
        if (!node || node->isReleased())
            continue;
        Rect box = node->getBoundingBox();
        Size size{box.size.width, box.size.height};
        if (maxWidth > 0 && x > 0 && x + size.width > maxWidth) {
            lines.emplace_back();
            x = 0;
        }
        lines.back().push_back({node, size});
        x += size.width;
    }

    float totalHeight = 0, widest = 0;
    std::vector<float> heights;
    for (const auto& line : lines) {
        float h = 0, w = 0;
        for (const auto& p : line) {
            h = std::max(h, p.size.height);
            w += p.size.width;
        }
        heights.push_back(h);
        totalHeight += h;
        widest = std::max(widest, w);
    }
    if (lines.size() > 1)
        totalHeight += m_verticalSpace * static_cast<float>(lines.size() - 1);

    float top = totalHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        float lx = 0;
        const float baseline = top - heights[i];
        for (const auto& p : lines[i]) {
            Node& n = *p.node;
            Vec2 ap = n.getAnchorPoint();
            n.setPosition(lx + ap.x * p.size.width, baseline + ap.y * p.size.height);
            if (!n.getParent())
                addChild(p.node);
            m_rendered.push_back(p.node);
            lx += p.size.width;
        }
        top = baseline - m_verticalSpace;
    }
    setContentSize({wrap ? maxWidth : widest, totalHeight});
}

} // namespace host

/*
 * Turns html-like announcement text into rich label elements and checks the resource names that
 * such text may carry. setRichLabel parses the text and walks its nodes in order: font tags push
 * and pop a style, text takes the style on top, and pictures, links and item cards become custom
 * nodes. Link widgets hand their clicks to util::touchlink. Item cards use the factory given to
 * setItemIconFactory, or a plain sprite when it gives none, so the factory has to be set before
 * the text is drawn.
 */
#include "app/util/AnnounceText.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/init.h"
#include "app/util/Effects.h"
#include "app/util/Encoding.h"
#include "app/util/Link.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "core/HtmlParser.h"
#include "host/ImageView.h"
#include "host/Log.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace util {

// Swaps angle brackets for their full-width forms, so the parser sees text where it would see a
// tag. Going byte by byte is enough, because UTF-8 uses no byte below 0x80 inside a longer
// character. The result can outgrow the reserved size: each replaced byte becomes three.
std::string escapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "\xEF\xBC\x9C"; // U+FF1C
        else if (c == '>')
            out += "\xEF\xBC\x9E"; // U+FF1E
        else
            out += c;
    }
    return out;
}

// Accepts 1 to 255 bytes of ASCII letters, digits, underscore, dot and hyphen. A slash fails the
// letter test, so a name cannot add a folder, and two dots in a row are refused even inside a name
// such as "a..b".
bool isSafeResName(std::string_view name, std::string_view context) {
    bool ok = !name.empty() && name.size() <= 255 && name.find("..") == std::string_view::npos;
    for (char c : name) {
        if (!ok)
            break;
        ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
             c == '-';
    }
    // The log gets the first 64 bytes at most, which bounds the line for a very long name.
    if (!ok)
        host::log("refused " + std::string(context) + " name: " + std::string(name.substr(0, 64)));
    return ok;
}

namespace {
// Folders of pictures that outside data may name in front of a resource name.
constexpr std::array<std::string_view, 5> kPictureFolders{"needload", "picicon", "pic", "minimap", "stateitem"};
} // namespace

bool isSafePicturePath(std::string_view path, std::string_view context) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return isSafeResName(path, context);
    std::string_view folders = path.substr(0, slash);
    bool ok = false;
    // The listed folder must end at a slash or at the end of the folder part. "pic/icons/a.png"
    // passes through "pic", while "picture/a.png" fails because a "t" follows. The size test
    // guards the index after it.
    for (auto f : kPictureFolders)
        ok = ok || folders == f || (folders.starts_with(f) && folders.size() > f.size() && folders[f.size()] == '/');
    if (!ok) {
        host::log("refused " + std::string(context) + " name: " + std::string(path.substr(0, 64)));
        return false;
    }
    // Every part below the folder is a resource name.
    size_t from = 0;
    // The bound includes path.size() so that a trailing slash is caught: "pic/" leaves an empty
    // last part at position 4, which isSafeResName refuses.
    while (ok && from <= path.size()) {
        size_t next = path.find('/', from);
        std::string_view part =
            path.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from);
        ok = isSafeResName(part, context);
        if (next == std::string_view::npos)
            break;
        from = next + 1;
    }
    return ok;
}

} // namespace util

namespace utilapp {

namespace {

ItemIconFactory g_itemIcon;

constexpr const char* kWhite = "0xffffff";

host::Color3B colourOf(const std::string& text) {
    std::string_view v = text;
    if (v.starts_with("0x") || v.starts_with("0X"))
        v.remove_prefix(2);
    // Falls back to white for an empty value or more than six digits, as the next check does for
    // text that is not a hex number to its end.
    if (v.empty() || v.size() > 6)
        return {255, 255, 255};
    char* end = nullptr;
    // strtol needs a terminated string, which a string_view does not promise.
    std::string digits(v);
    long n = std::strtol(digits.c_str(), &end, 16);
    if (!end || *end != '\0')
        return {255, 255, 255};
    return game::getColor(n);
}

// The colour of a font attribute: "#rrggbb" with the "#" dropped, stored as "0x" + the rest.
std::string fontColour(const std::string& attr) {
    // An empty attribute gives white, not the colour of the surrounding font tag.
    return attr.empty() ? kWhite : "0x" + attr.substr(1);
}

// Reads a field by its number counted from 1, so 3 means fields[2]. A short list, or a field that
// is no number, gives no value.
std::optional<int> wholeField(const std::vector<std::string>& fields, size_t number) {
    if (number == 0 || number > fields.size())
        return std::nullopt;
    auto n = util::toNumber(fields[number - 1]);
    // The limit of 2e9 lies inside the range of a 32-bit int (2147483647); casting a double beyond
    // that range would be undefined.
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 2e9)
        return std::nullopt;
    return static_cast<int>(*n);
}

// Takes the part between the first two "##" marks: "a##1,2,3##b" gives "1,2,3". With one mark it
// takes the rest, and with none the whole text.
std::string cardFields(const std::string& text) {
    size_t a = text.find("##");
    if (a == std::string::npos)
        return text;
    size_t from = a + 2;
    size_t b = text.find("##", from);
    return b == std::string::npos ? text.substr(from) : text.substr(from, b - from);
}

host::NodePtr makeItemCard(const std::string& text) {
    auto fields = util::split(cardFields(text), ",").value_or(std::vector<std::string>{});
    auto typeId = wholeField(fields, 3);
    // Without a type in the third field there is no card, and the caller then adds no element.
    if (!typeId)
        return nullptr;
    auto frame = host::ImageView::create("img_inputbg.png", host::TextureResType::Plist);
    frame->setLocalZOrder(20);
    std::function<void()> onClick;
    if (!fields.empty() && fields[0] == "jishou") {
        onClick = [] {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "panel_market"}}));
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", "panel_chatnew"}}));
        };
    }
    host::NodePtr icon;
    // The click handler goes to the factory alone, so the plain sprite used as a fallback does not
    // react to it.
    if (g_itemIcon)
        icon = g_itemIcon(*typeId, wholeField(fields, 24), wholeField(fields, 28), 0.6f, onClick);
    if (!icon) {
        icon = util::createItemIconSprite(*typeId);
        icon->setScale(0.6f);
    }
    icon->setAnchorPoint({0.5f, 0.5f});
    host::Size s = frame->getContentSize();
    icon->setPosition(s.width / 2, s.height / 2);
    frame->addChild(icon);
    return frame;
}

// Four parallel stacks, pushed and popped together, so the last entries always describe the same
// font tag.
struct Styles {
    std::vector<std::string> color, outlineColor;
    std::vector<float> size;
    std::vector<int> outlineSize;
    void push(std::string c, float s, std::string oc, int os) {
        color.push_back(std::move(c));
        size.push_back(s);
        outlineColor.push_back(std::move(oc));
        outlineSize.push_back(os);
    }
    void pop() {
        // The base style stays at the bottom. A stray closing font tag therefore cannot empty the
        // stacks, on which back() would be undefined.
        if (color.size() > 1) {
            color.pop_back();
            size.pop_back();
            outlineColor.pop_back();
            outlineSize.pop_back();
        }
    }
};

void makeLinkTarget(host::Widget& w, const std::string& href, util::LinkSource source, const std::string& parent,
                    host::RichText* rich) {
    util::setLink(w, href, source);
    w.setTouchEnabled(true);
    // Held weakly because the label owns the link widget as one of its elements; a strong pointer
    // in the widget's own handler would keep both alive for good.
    host::NodeWeak weakRich = rich ? rich->shared_from_this() : nullptr;
    w.addClickEventListener([parent, weakRich](host::Widget& sender) {
        host::NodePtr r = weakRich.lock();
        util::touchlink(&sender, parent, r.get());
    });
}

} // namespace

void setItemIconFactory(ItemIconFactory factory) {
    g_itemIcon = std::move(factory);
}

host::RichTextPtr newRichLabel(host::Size size, float space) {
    auto rich = host::RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(size);
    rich->setAnchorPoint({0.5f, 0.5f});
    // Touch stays off until setRichLabel adds a picture, link or card, so a label of plain text
    // does not take touches.
    rich->setVerticalSpace(space);
    rich->setTouchEnabled(false);
    return rich;
}

void setRichLabel(const host::RichTextPtr& richlabel, const std::optional<std::string>& htmltext,
                  util::LinkSource source, const std::string& parent, std::optional<float> tsize,
                  const std::optional<std::string>& color) {
    if (host::Node::isNull(richlabel))
        return;
    // Happens before the text is looked at, so a call without text empties the label.
    richlabel->removeAllElements();
    std::string text;
    for (char c : htmltext.value_or("")) {
        if (c == '\t')
            text += ' ';
        else if (c != '\r')
            text += c;
    }
    core::HtmlParser parser;
    parser.parseHtml(text);

    const float baseSize = tsize.value_or(20);
    Styles st;
    // The base style for text outside any font tag. Outline size 0 keeps its outline switched off.
    st.push(color.value_or(kWhite), baseSize, "0x000000", 0);
    int element = 0, breaks = 0;
    bool caption = false;
    const float width = richlabel->getContentSize().width;

    auto pushCustom = [&](const host::NodePtr& node) {
        host::RichElement e;
        e.type = host::RichElement::Type::Custom;
        e.tag = ++element;
        e.node = node;
        richlabel->pushBackElement(std::move(e));
    };
    // Looks at the directly following node and gives null at the end of the text or when another
    // tag comes next.
    auto nextText = [&](int i) -> const core::HtmlNode* {
        const core::HtmlNode* n = parser.getHtmlNode(i + 1);
        return n && n->type == core::NODE_CONTENT ? n : nullptr;
    };

    const int count = parser.getHtmlNodeCount();
    for (int i = 0; i < count; ++i) {
        const core::HtmlNode* node = parser.getHtmlNode(i);
        if (node->type == core::NODE_START_TAG && node->tag != core::TAG_BR) {
            // Start tags other than a break restart the count, but text does not: in "a<br>b<br>c"
            // the second break is still number 2.
            breaks = 0;
            if (node->tag == core::TAG_FONT) {
                // Missing sizes come from the base size, not from the enclosing font: inside a
                // size 30 font, a nested font without a size goes back to the base.
                st.push(fontColour(parser.getAttributeStr(i, "color")),
                        parser.getAttributeInt(i, "size", int(baseSize)),
                        fontColour(parser.getAttributeStr(i, "outline_color")),
                        parser.getAttributeInt(i, "outline_size", 0));
            } else if (node->tag == core::TAG_PIC) {
                std::string src = parser.getAttributeStr(i, "src");
                // A refused picture is left out, and the rest of the text is still drawn.
                if (src.empty() || !util::isSafeResName(src, "picture"))
                    continue;
                auto pic = host::ImageView::create(src, host::TextureResType::Plist);
                if (src.starts_with("em_"))
                    pic->setScale(0.7f);
                std::string href = parser.getAttributeStr(i, "href");
                if (!href.empty())
                    makeLinkTarget(*pic, href, source, parent, richlabel.get());
                pushCustom(pic);
                richlabel->setTouchEnabled(true);
            } else if (node->tag == core::TAG_P) {
                // Counts as a break already made, so a break tag following directly becomes number
                // 2 and gets the 10-high gap.
                breaks = 1;
                // Makes the next text node be skipped. It holds the card's field list, which must
                // not appear as text even when no card could be built.
                caption = true;
                if (const core::HtmlNode* t = nextText(i))
                    if (host::NodePtr card = makeItemCard(t->text)) {
                        pushCustom(card);
                        richlabel->setTouchEnabled(true);
                    }
            } else if (node->tag == core::TAG_A) {
                std::string href = parser.getAttributeStr(i, "href");
                int underline = parser.getAttributeInt(i, "underline", 0);
                caption = true;
                if (const core::HtmlNode* t = nextText(i)) {
                    std::string captionText = game::clearHtmlText(t->text).first;
                    util::LabelParams lp;
                    lp.text = captionText;
                    lp.fontSize = st.size.back();
                    // Links are red whatever font surrounds them; just the size is taken from the
                    // current style.
                    lp.color = host::Color3B{255, 0, 0};
                    auto label = util::newUILabel(lp);
                    if (underline == 1)
                        util::addUnderLine(label, host::Color4F{1, 0, 0, 1}, 1);
                    makeLinkTarget(*label, href, source, parent, richlabel.get());
                    // These two captions mark task actions. Their label is hidden and cannot be
                    // touched, but is stored with its caption under "param" for later use. A
                    // second such link in one text replaces the first.
                    if (captionText == "ui_accept_task" || captionText == "ui_done_task") {
                        label->setVisible(false);
                        label->setTouchEnabled(false);
                        richlabel->setUserValue("param", std::pair<std::string, host::NodePtr>(captionText, label));
                    }
                    pushCustom(label);
                    richlabel->setTouchEnabled(true);
                }
            }
        } else if (node->type == core::NODE_START_TAG) {
            breaks += 1;
            auto gap = host::Node::create();
            // The gap is as wide as the label. The first break has no height and just ends the
            // line; each further one adds 10, so two breaks in a row leave a small space.
            gap->setContentSize({width, breaks == 1 ? 0.f : 10.f});
            pushCustom(gap);
        } else if (node->type == core::NODE_CONTENT) {
            // Already used by the link or card tag before it; drawing it again would show the
            // caption twice.
            if (caption) {
                caption = false;
                continue;
            }
            host::RichElement e;
            e.type = host::RichElement::Type::Text;
            e.tag = ++element;
            e.color = colourOf(st.color.back());
            e.opacity = 255;
            e.text = game::clearHtmlText(node->text).first;
            e.fontName = std::string(FONT_NAME);
            e.fontSize = st.size.back();
            host::Color3B oc = colourOf(st.outlineColor.back());
            e.outline.size = st.outlineSize.back();
            e.outline.enabled = e.outline.size > 0;
            e.outline.color = {oc.r, oc.g, oc.b, 150};
            richlabel->pushBackElement(std::move(e));
        } else if (node->type == core::NODE_END_TAG && node->tagName == "font") {
            st.pop();
        }
    }
    // Laid out once, after the last element has been added.
    richlabel->formatText();
    richlabel->setPosition(0, 0);
}

void updateNamePos(const host::NodePtr& plate) {
    if (host::Node::isNull(plate))
        return;
    // A plate without this sprite is left as it is, so the name label moves down just where the
    // sprite needs the room.
    host::NodePtr vip = plate->getChildByName("mVipSprite");
    if (!vip)
        return;
    vip->setPosition(-60, -30);
    if (host::NodePtr name = plate->getChildByName("mNameLabel"))
        name->setPositionY(-100);
}

} // namespace utilapp

/*
 * Turns a small tag mark-up into a row of rich-text elements. parserHtml cleans the source and
 * cuts it into text, start and end pieces; setRichLabel walks them with a stack of colours and one
 * of sizes, fills m_rich, lays it out and takes over the resulting size. The outline and shadow
 * chosen in the constructor apply to plain text and link labels alike. Links copy the parent key
 * when they are made, so setRichLabel stores it before it builds anything.
 */
#include "app/ui/UIRichLabel.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/util/AnnounceText.h"
#include "app/util/Encoding.h"
#include "app/util/Format.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "host/ImageView.h"
#include "host/Log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kDefaultColour = "0xffffff";
constexpr float kDefaultSize = 20;
// Height of the second and later line breaks of a row.
constexpr float kRowBreakHeight = 10;

// ASCII letters only, without the locale, so the other bytes of UTF-8 text pass unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerText(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = lower(c);
    return out;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto n : names)
        if (n == name)
            return true;
    return false;
}

// Step 2 of the mark-up: every "<name>" ... nearest "</name>" pair becomes the text between, in one
// forward pass per name (an unmatched opening tag stays and is dropped later as a malformed tag).
std::string unwrapBarePairs(std::string text) {
    // The two tags must go together: classifyTag would drop a bare "<font>" but keep its
    // "</font>", which would then pop a colour and a size that were not pushed for it.
    // "a<font>b</font>c" becomes "abc".
    for (std::string_view name : {"font", "a", "pic", "bg"}) {
        const std::string open = "<" + std::string(name) + ">";
        const std::string close = "</" + std::string(name) + ">";
        std::string out;
        out.reserve(text.size());
        size_t pos = 0;
        while (true) {
            size_t o = text.find(open, pos);
            size_t c = o == std::string::npos ? std::string::npos : text.find(close, o + open.size());
            if (c == std::string::npos) {
                out.append(text, pos, std::string::npos);
                break;
            }
            out.append(text, pos, o - pos);
            out.append(text, o + open.size(), c - o - open.size());
            pos = c + close.size();
        }
        text = std::move(out);
    }
    return text;
}

// key=value entries, each ended by one blank or the end; a key after a second blank keeps that
// blank and so is never one that is read.
std::vector<std::pair<std::string, std::string>> parseAttributes(std::string_view s) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t eq = s.find('=', pos);
        if (eq == std::string_view::npos)
            break;
        // The first blank ends a value even inside quotes: src='a b' size=20 gives src with a, and
        // then the key "b' size", which holds a blank and is dropped.
        size_t end = s.find(' ', eq + 1);
        if (end == std::string_view::npos)
            end = s.size();
        std::string_view key = s.substr(pos, eq - pos);
        std::string value;
        for (char c : s.substr(eq + 1, end - eq - 1))
            if (c != '\'' && c != '"' && c != ' ')
                value += c;
        // The slash of a self-closing tag sticks to the last value: 'x.png'/ becomes x.png.
        if (!value.empty() && value.back() == '/')
            value.pop_back();
        if (!key.empty() && key.find(' ') == std::string_view::npos)
            out.emplace_back(lowerText(key), std::move(value));
        pos = end + 1;
    }
    return out;
}

// One tag's inside (between "<" and ">"); false when the tag is dropped.
bool classifyTag(std::string_view inside, HtmlPiece& piece) {
    if (!inside.empty() && inside[0] == '/') {
        std::string name = lowerText(inside.substr(1));
        if (!isOneOf(name, {"font", "a", "pic", "p", "item", "bg", "br"}))
            return false;
        piece.type = HtmlPiece::Type::End;
        piece.tag = std::move(name);
        return true;
    }
    size_t blank = inside.find(' ');
    if (blank != std::string_view::npos) {
        std::string name = lowerText(inside.substr(0, blank));
        if (name == "br") {
            piece.type = HtmlPiece::Type::Start;
            piece.tag = std::move(name);
            return true;
        }
        if (!isOneOf(name, {"font", "a", "pic", "p", "item", "bg"}))
            return false;
        piece.type = HtmlPiece::Type::Start;
        piece.tag = std::move(name);
        piece.attrs = parseAttributes(inside.substr(blank + 1));
        return true;
    }
    // Without a blank only p and br count as start tags, so a lone font tag pushes nothing.
    std::string name = lowerText(inside);
    if (name != "p" && name != "br")
        return false;
    piece.type = HtmlPiece::Type::Start;
    piece.tag = std::move(name);
    return true;
}

// "#rrggbb" or "rrggbb" as "0xrrggbb"; nothing for any other form.
std::optional<std::string> markupColour(const std::string* attr, bool allow0x = false) {
    // Six hex digits must remain after the prefix: "#ff8800" and "ff8800" give "0xff8800", while
    // "#f80" gives nothing. "0xff8800" passes only with allow0x; otherwise its eight characters
    // fail the length test.
    if (!attr)
        return std::nullopt;
    std::string_view v = *attr;
    if (v.starts_with("#"))
        v.remove_prefix(1);
    else if (allow0x && (v.starts_with("0x") || v.starts_with("0X")))
        v.remove_prefix(2);
    if (v.size() != 6)
        return std::nullopt;
    for (char c : v)
        if (util::hexDigit(c) < 0)
            return std::nullopt;
    return "0x" + std::string(v);
}

int64_t colourNumber(std::string_view text) {
    auto n = util::toNumber(text);
    if (!n || !std::isfinite(*n) || *n < 0 || *n > 0xffffff)
        return 0xffffff;
    return static_cast<int64_t>(*n);
}

host::Color3B colourOf(std::string_view text) {
    return game::getColor(colourNumber(text));
}

host::Color4F toHost(const ::Color4F& c) {
    return {c.r, c.g, c.b, c.a};
}

// Drops "##" pairs from left to right and keeps single marks: "##Sword##" gives "Sword" and "###x"
// gives "#x".
std::string stripHashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && i + 1 < text.size() && text[i + 1] == '#') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Text that reads as a number is taken as an id and not tried as a name. The limit of 9e15 lies
// just below 2^53, up to which a double holds whole numbers exactly.
const ItemCfg* itemByIdOrName(const std::string& text) {
    auto n = util::toNumber(text);
    if (n) {
        if (!std::isfinite(*n) || std::fabs(*n) > 9e15)
            return nullptr;
        return ItemConfig.GetConfig(static_cast<int64_t>(*n));
    }
    return ItemConfig.GetConfigByName(text);
}

} // namespace

// The first entry wins when a key occurs twice. Stored keys are lower case, so the key asked for
// must be too.
const std::string* HtmlPiece::attr(std::string_view key) const {
    for (const auto& [k, v] : attrs)
        if (k == key)
            return &v;
    return nullptr;
}

// Example: "Hi <font color=#ff0000>you</font>" gives the text "Hi ", a font start, the text "you"
// and a font end.
std::vector<HtmlPiece> parserHtml(std::string_view source) {
    std::string text;
    text.reserve(source.size());
    for (char c : source) {
        // A tab becomes a blank because tags and attributes are split only at blanks.
        if (c == '\t')
            text += ' ';
        else if (c != '\r')
            text += c;
    }
    text = unwrapBarePairs(std::move(text));

    std::vector<HtmlPiece> pieces;
    auto content = [&](size_t from, size_t to) {
        if (to <= from)
            return;
        HtmlPiece p;
        p.text = text.substr(from, to - from);
        pieces.push_back(std::move(p));
    };
    bool anyTag = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lt = text.find('<', pos);
        size_t gt = lt == std::string::npos ? std::string::npos : text.find('>', lt + 1);
        // A "<" with no ">" after it ends the search, and everything from pos on is kept as text.
        if (gt == std::string::npos)
            break;
        // Set even when classifyTag drops the tag: "<x>" alone gives no pieces, while the empty
        // text gives one.
        anyTag = true;
        content(pos, lt);
        HtmlPiece tag;
        if (classifyTag(std::string_view(text).substr(lt + 1, gt - lt - 1), tag))
            pieces.push_back(std::move(tag));
        pos = gt + 1;
    }
    if (!anyTag) {
        // A text without tags is one piece, the empty text included.
        HtmlPiece p;
        p.text = std::move(text);
        return {std::move(p)};
    }
    content(pos, text.size());
    return pieces;
}

bool isRichPictureName(std::string_view src) {
    return util::isSafePicturePath(src, "rich-text picture");
}

UIRichLabelPtr UIRichLabel::create(const Options& options) {
    return std::make_shared<UIRichLabel>(options);
}

UIRichLabel::UIRichLabel(const Options& options) : m_options(options), m_rich(host::RichText::create()) {
    m_rich->setAnchorPoint({0, 0});
    m_rich->setPosition(0, 0);
    if (options.ignoreSize) {
        m_rich->ignoreContentAdaptWithSize(true);
    } else {
        m_rich->ignoreContentAdaptWithSize(false);
        // setRichLabel reads this width back through getCustomSize to size its line breaks.
        m_rich->setContentSize(options.size);
        setContentSize(options.size);
    }
    m_rich->setVerticalSpace(options.space);
    const auto& o = options.outline;
    // Five numbers are needed: red, green, blue, alpha and thickness; any other count leaves the
    // outline off. They are clamped before the cast, so 300 as a colour part gives 255, -5 gives
    // 0, and a value that is not finite gives 0.
    if (o.size() == 5) {
        auto c = [](double v) { return static_cast<uint8_t>(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 255.0)); };
        m_outline = {true,
                     {c(o[0]), c(o[1]), c(o[2]), c(o[3])},
                     static_cast<int>(std::clamp(std::isfinite(o[4]) ? o[4] : 0.0, 0.0, 64.0))};
    }
    if (options.shadowColor)
        m_shadow = {true, *options.shadowColor, options.shadowOffset, options.blurRadius};
    setAnchorPoint(options.anchor);
    if (options.name)
        setName(*options.name);
    addChild(m_rich);
}

void UIRichLabel::setVerticalSpace(std::optional<float> space) {
    if (space)
        m_rich->setVerticalSpace(*space);
}

UIRichLabel& UIRichLabel::setColor(host::Color3B colour) {
    m_rich->setColor(colour);
    return *this;
}

void UIRichLabel::styleText(host::Text& label) const {
    if (m_outline.enabled)
        label.enableOutline(m_outline.color, m_outline.size);
    if (m_shadow.enabled)
        label.enableShadow(m_shadow.color, m_shadow.offset, m_shadow.blur);
}

host::RichElement UIRichLabel::textElement(const std::string& text, host::Color3B colour, float size) const {
    auto e = host::RichElement::makeText(0, colour, 255, game::clearHtmlText(text).first, std::string(FONT_NAME), size);
    // The same outline and shadow as the link labels.
    e.outline = m_outline;
    e.shadow = m_shadow;
    return e;
}

// False means that the widget got neither link nor touch and stays plain; this happens only for a
// refused "event:" link. Other links go to setLink along with their source.
bool UIRichLabel::bindLink(host::Widget& widget, const std::string& href) const {
    if (!util::isLinkAllowed(href, m_options.linkSource) && href.starts_with("event:"))
        return false;
    util::setLink(widget, href, m_options.linkSource);
    widget.setTouchEnabled(true);
    // A scroll view under the label still scrolls.
    widget.setSwallowTouches(false);
    // Copied, because m_parentKey changes with the next setRichLabel; the handler also holds no
    // pointer to this label.
    std::string parent = m_parentKey;
    // Weak, because m_rich holds the widget that holds this handler, and a strong pointer would
    // close a cycle.
    host::NodeWeak rich = m_rich;
    widget.addClickEventListener([parent, rich](host::Widget& sender) {
        host::NodePtr r = rich.lock();
        util::touchlink(&sender, parent, r.get());
    });
    return true;
}

host::TextPtr UIRichLabel::linkLabel(const std::string& text, host::Color3B colour, float size) const {
    util::LabelParams p;
    p.text = text;
    p.fontSize = size;
    p.color = colour;
    auto label = util::newUILabel(p);
    label->setAnchorPoint({0, 0});
    label->setLocalZOrder(1); // above the plain text
    styleText(*label);
    return label;
}

host::NodePtr UIRichLabel::picture(const HtmlPiece& tag) const {
    const std::string* src = tag.attr("src");
    if (!src || src->empty() || !isRichPictureName(*src))
        return nullptr;
    float rotation = 0;
    if (const std::string* r = tag.attr("rotation")) {
        auto n = util::toNumber(*r);
        if (n && std::isfinite(*n))
            rotation = static_cast<float>(std::fmod(*n, 360.0));
    }
    const std::string* href = tag.attr("href");
    bool file = href && src->find('.') != std::string::npos;
    auto pic = host::ImageView::create(*src, file ? host::TextureResType::Local : host::TextureResType::Plist);
    host::Size s = pic->getContentSize();
    // The box keeps the unrotated size for the layout while the picture turns about its centre.
    // For 40 by 30 the centre lies at (20, 15) with a link and at (20, 13) without.
    auto box = host::Widget::create();
    box->setAnchorPoint({0, 0});
    box->setContentSize(s);
    pic->setAnchorPoint({0.5f, 0.5f});
    pic->setRotation(rotation);
    if (href) {
        pic->setPosition(s.width / 2, s.height / 2);
        bindLink(*pic, *href);
    } else {
        pic->setPosition(s.width / 2, s.height / 2 - 2);
    }
    box->addChild(pic);
    return box;
}

// The text may be an id or a name: "##1001##" becomes "1001", links to event:local_itemid_1001 and
// shows the configured name. An unknown item shows its own text in white and still goes through
// bindLink.
host::NodePtr UIRichLabel::itemMention(const std::string& text, float size) const {
    std::string name = stripHashes(game::clearHtmlText(text).first);
    bool byId = util::toNumber(name).has_value();
    const ItemCfg* cfg = itemByIdOrName(name);
    auto label =
        cfg ? linkLabel(cfg->Name, game::getItemColor(cfg->Color), size) : linkLabel(name, {255, 255, 255}, size);
    bindLink(*label, (byId ? "event:local_itemid_" : "event:local_itemname_") + name);
    return label;
}

// "Sword||3||5" shows Sword and links to event:local_itemname_Sword_3_5. Fewer than three parts
// give null, and parts after the third are ignored. An unknown item is green and has no underline.
host::NodePtr UIRichLabel::itemWithLevels(const std::string& src, float size) const {
    auto parts = util::split(src, "||").value_or(std::vector<std::string>{});
    if (parts.size() < 3)
        return nullptr;
    const ItemCfg* cfg = itemByIdOrName(parts[0]);
    auto label = linkLabel(parts[0], cfg ? game::getItemColor(cfg->Color) : host::Color3B{0, 255, 0}, size);
    bindLink(*label, "event:local_itemname_" + parts[0] + "_" + parts[1] + "_" + parts[2]);
    if (cfg)
        util::addUnderLine(label, toHost(game::getItemColor4f(cfg->Color)), 1);
    return label;
}

host::Size UIRichLabel::setRichLabel(std::string_view markup, const std::optional<std::string>& parentKey, float size,
                                     int64_t colour) {
    return setRichLabel(markup, parentKey, size, "0x" + util::getColorHex(colour));
}

// Each call replaces the whole content. A missing or unusable size becomes 20 and a missing colour
// white. Returns the laid-out size, or a zero size once the label is released.
host::Size UIRichLabel::setRichLabel(std::string_view markup, const std::optional<std::string>& parentKey,
                                     std::optional<float> size, const std::optional<std::string>& colour) {
    if (isReleased())
        return {};
    m_rich->removeAllElements();
    const float width = m_rich->getCustomSize().width;
    m_parentKey = parentKey.value_or("");
    const float defaultSize = size && std::isfinite(*size) && *size > 0 ? *size : kDefaultSize;
    const std::string defaultColour = colour ? *colour : std::string(kDefaultColour);

    std::vector<HtmlPiece> pieces = parserHtml(markup);
    std::vector<std::string> colours{defaultColour};
    std::vector<float> sizes{defaultSize};
    // Stray end tags can pop even the default entries, so an empty stack must still answer with
    // the defaults.
    auto topColour = [&] { return colours.empty() ? defaultColour : colours.back(); };
    auto topSize = [&] { return sizes.empty() ? defaultSize : sizes.back(); };
    int breaks = 0;
    // A builder that returns null adds no element, so an unusable picture or item leaves the rest
    // of the row intact.
    auto custom = [&](const host::NodePtr& node) {
        if (node)
            m_rich->pushBackElement(host::RichElement::makeCustom(0, {255, 255, 255}, 255, node));
    };
    // A span whose colour is not in an accepted form keeps the colour around it, so its end tag
    // leaves the stack as it was.
    auto pushColour = [&](const HtmlPiece& tag) {
        colours.push_back(markupColour(tag.attr("color")).value_or(topColour()));
    };

    for (size_t i = 0; i < pieces.size(); ++i) {
        const HtmlPiece& p = pieces[i];
        const bool nextIsText = i + 1 < pieces.size() && pieces[i + 1].type == HtmlPiece::Type::Content;
        if (p.type == HtmlPiece::Type::Content) {
            m_rich->pushBackElement(textElement(p.text, colourOf(topColour()), topSize()));
            continue;
        }
        if (p.type == HtmlPiece::Type::End) {
            // font pushes and pops both stacks, a only the colours. With the default size, "<font
            // color=#ff0000 size=24>" leaves the sizes 20 and 24 and puts 0xff0000 on top of the
            // default colour; its end tag takes both off again.
            if (p.tag == "font") {
                if (!colours.empty())
                    colours.pop_back();
                if (!sizes.empty())
                    sizes.pop_back();
            } else if (p.tag == "a" && !colours.empty()) {
                colours.pop_back();
            }
            continue;
        }
        // Start tags other than br reset the count; text and end tags do not. In "a<br>b<br>c" the
        // second break is therefore 10 high.
        if (p.tag != "br")
            breaks = 0;
        if (p.tag == "font") {
            pushColour(p);
            // Unlike the colour, a missing or unusable size is not inherited: it falls back to the
            // size given to this call, not to that of the surrounding span. Accepted sizes lie
            // above 0 and below 1000.
            float s = defaultSize;
            if (const std::string* a = p.attr("size")) {
                auto n = util::toNumber(*a);
                if (n && std::isfinite(*n) && *n > 0 && *n < 1000)
                    s = static_cast<float>(*n);
            }
            sizes.push_back(s);
        } else if (p.tag == "br") {
            ++breaks;
            auto spacer = host::Node::create();
            // As wide as the row, the spacer pushes what follows onto a new row; the first break
            // of a run adds no height of its own.
            spacer->setContentSize({width, breaks > 1 ? kRowBreakHeight : 0});
            custom(spacer);
        } else if (p.tag == "pic") {
            custom(picture(p));
        } else if (p.tag == "p") {
            ++breaks;
            // The text piece is consumed by ++i; otherwise the loop would draw it once more as
            // plain text.
            if (nextIsText)
                custom(itemMention(pieces[++i].text, topSize()));
        } else if (p.tag == "a") {
            // Pushed even when no text follows, because the end tag pops a colour in either case.
            pushColour(p);
            if (nextIsText) {
                const std::string text = game::clearHtmlText(pieces[++i].text).first;
                auto label = linkLabel(text, colourOf(topColour()), topSize());
                const std::string* href = p.attr("href");
                if (text == "ui_accept_task" || text == "ui_done_task") {
                    label->setVisible(false);
                } else {
                    bindLink(*label, href ? *href : std::string());
                    if (auto u = markupColour(p.attr("underline"), true))
                        util::addUnderLine(label, toHost(game::getColor4f(colourNumber(*u))), 1);
                }
                custom(label);
            }
        } else if (p.tag == "item") {
            if (const std::string* src = p.attr("src"))
                custom(itemWithLevels(*src, topSize()));
        }
    }

    // The size is read only after the layout, so that this label reports what is really shown.
    m_rich->formatText();
    host::Size laidOut = m_rich->getContentSize();
    m_rich->setPosition(0, 0);
    setContentSize(laidOut);
    return laidOut;
}

// The rich label: texts in the client's tag mark-up (colours, sizes, pictures, item mentions and
// tappable links) cut into pieces by parserHtml and laid out by the host's rich-text container.
// Links hand their touches to util::touchlink with the label's parent key as context.
#pragma once
#include "app/util/Link.h"
#include "host/RichText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One piece of parsed mark-up.
struct HtmlPiece {
    enum class Type { Content, Start, End };
    Type type = Type::Content;
    std::string text; // content pieces
    std::string tag;  // start and end tags, lower case
    // Start tags: attributes under their lower-case keys, in the order written.
    std::vector<std::pair<std::string, std::string>> attrs;
    // The attribute's value, or nothing.
    const std::string* attr(std::string_view key) const;
};

// Cuts mark-up into text pieces, start tags and end tags. Linear in the text's length on any input.
std::vector<HtmlPiece> parserHtml(std::string_view text);

// Whether a picture name from mark-up may be loaded: a resource name, optionally inside one of the
// picture folders. Refused names are logged.
bool isRichPictureName(std::string_view src);

struct UIRichLabelOptions {
    host::Size size{20, 20};
    float space = 0;
    bool ignoreSize = false;
    host::Vec2 anchor{0, 0};
    // Red, green, blue, alpha (0-255) and width; any other length is ignored.
    std::vector<double> outline;
    std::optional<host::Color4B> shadowColor;
    host::Size shadowOffset{2, -2};
    int blurRadius = 0;
    std::optional<std::string> name;
    // Text written by other players: its links may only do what the client builds links for;
    // other links show as plain text.
    util::LinkSource linkSource = util::LinkSource::Server;
};

class UIRichLabel;
using UIRichLabelPtr = std::shared_ptr<UIRichLabel>;

class UIRichLabel : public host::Widget {
public:
    using Options = UIRichLabelOptions;
    static UIRichLabelPtr create(const Options& options = {});
    explicit UIRichLabel(const Options& options = {});
    const char* typeName() const override { return "UIRichLabel"; }

    // Replaces the content; returns the laid-out size, which the widget also takes. colour: a text
    // that reads as a number ("0xffffff", the default); size: the default font size (20).
    host::Size setRichLabel(std::string_view markup, const std::optional<std::string>& parentKey = std::nullopt,
                            std::optional<float> size = std::nullopt,
                            const std::optional<std::string>& colour = std::nullopt);
    host::Size setRichLabel(std::string_view markup, const std::optional<std::string>& parentKey, float size,
                            int64_t colour);
    void setVerticalSpace(std::optional<float> space);
    UIRichLabel& setColor(host::Color3B colour);
    void setLinkSource(util::LinkSource source) { m_options.linkSource = source; }

    const host::RichTextPtr& getRichText() const { return m_rich; }

protected:
    host::WidgetPtr createCloneInstance() const override { return create(m_options); }
    bool isOwnPart(const host::Node& child) const override { return &child == m_rich.get(); }

private:
    host::RichElement textElement(const std::string& text, host::Color3B colour, float size) const;
    host::TextPtr linkLabel(const std::string& text, host::Color3B colour, float size) const;
    void styleText(host::Text& label) const;
    // Makes the widget carry the link (or refuses it for player text); true when it acts.
    bool bindLink(host::Widget& widget, const std::string& href) const;
    host::NodePtr picture(const HtmlPiece& tag) const;
    host::NodePtr itemMention(const std::string& text, float size) const;
    host::NodePtr itemWithLevels(const std::string& src, float size) const;

    Options m_options;
    host::TextOutline m_outline;
    host::TextShadow m_shadow;
    host::RichTextPtr m_rich;
    std::string m_parentKey;
    bool m_hasParentKey = false;
};

/*
 * Checks rich text in two stages: parserHtml cuts markup into start, end and content pieces, and
 * UIRichLabel turns such markup into the elements of a host rich text. The parser tests compare a
 * compact text form of the pieces and then throw random and very deep markup at both stages. The
 * label tests read the elements back to check colours, sizes, line breaks, pictures, item mentions
 * and links. What a link may do depends on the label's link source, and taps go through the touch
 * dispatcher and show up as recorded events.
 */
#include "UtilWidgetFixture.h"

#include "app/ui/UIRichLabel.h"
#include "app/zuvek/GameColourRules.h"
#include "host/DrawNode.h"
#include "host/ImageView.h"

#include <random>

namespace ui_rich_label_test {

using Type = HtmlPiece::Type;

// Puts a list of pieces into one line so that a whole parse can be compared at once. Attributes
// are written in stored order, which is the order of the markup: src comes before rotation in the
// expected texts.
std::string describe(const std::vector<HtmlPiece>& pieces) {
    std::string out;
    for (const auto& p : pieces) {
        if (!out.empty())
            out += " | ";
        if (p.type == Type::Content) {
            // The quotes make blank and empty content visible, such as ' ' between two dropped
            // tags.
            out += "'" + p.text + "'";
        } else if (p.type == Type::End) {
            out += "/" + p.tag;
        } else {
            out += "<" + p.tag;
            for (const auto& [k, v] : p.attrs)
                out += " " + k + "=" + v;
            out += ">";
        }
    }
    return out;
}

TEST(ParserHtml, CutsTagsAttributesAndTextAsTheMarkupReadsThem) {
    // Each case gives a markup and the described pieces. For two nested bare font pairs around x,
    // the inner pair unwraps, the outer opening tag is dropped as unmatched, and one end tag is
    // left: 'x' | /font.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"<font color='#ff0000' size=30>red</font>rest", "<font color=#ff0000 size=30> | 'red' | /font | 'rest'"},
        // Keys and names without regard to case; tabs become blanks, carriage returns go.
        {"<FONT COLOR=\"#112233\">a\tb\r\nc</Font>", "<font color=#112233> | 'a b\nc' | /font"},
        // Bare pairs unwrap; an unmatched bare opening tag is dropped later.
        {"<font>x</font><a>y</a><bg>z</bg>", "'xyz'"},
        {"<font>x</font><br><pic>y</pic>", "'x' | <br> | 'y'"},
        {"<font><font>x</font></font>", "'x' | /font"},
        // Unknown and malformed tags vanish, their text stays.
        {"<b>bold</b> <br/> <item/> <xyz a=1>", "'bold' | ' ' | ' ' | ' '"},
        {"one<br>two<BR>three<P>four", "'one' | <br> | 'two' | <br> | 'three' | <p> | 'four'"},
        {"<br clear=all>x</br></p></item></pic>", "<br> | 'x' | /br | /p | /item | /pic"},
        // A self-closing slash is not part of the value; a key after two blanks is not read.
        {"<pic src='img_chat_voice' rotation=180/>", "<pic src=img_chat_voice rotation=180>"},
        {"<font color=#00ff00  size=30>g", "<font color=#00ff00> | 'g'"},
        {"<a href='event:local_goto_1_2' underline=0xff0000>go</a>",
         "<a href=event:local_goto_1_2 underline=0xff0000> | 'go' | /a"},
        // No tag at all: one piece, the empty text included; a stray "<" opens nothing.
        {"plain", "'plain'"},
        {"", "''"},
        {"a < b", "'a < b'"},
        {"a > b<br>", "'a > b' | <br>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(parserHtml(c.in)), c.out) << c.in;
}

TEST(ParserHtml, HostileMarkupNeverCrashesAndKeepsOnlyKnownTags) {
    // The pieces include half tags, lone quotes, separators and the byte \xff, which is not valid
    // UTF-8, so that random joins cut markup at awkward places.
    const std::vector<std::string> bits{"<",    ">",     "</",   "a",    "font",      " ",  "=",    "'",
                                        "\"",   "href",  "br",   "p",    "<a href='", "##", "||",   "item",
                                        "src=", "pic",   "\t",   "\r",   "\n",        "/",  "x",    "color=#",
                                        "ff00", "size=", "</a>", "<br>", "<font>",    "中", "\xff", "<p>"};
    std::mt19937 rng(17);
    UIRichLabel::Options o;
    o.size = {300, 20};
    // One label serves all rounds, so whatever one text leaves behind meets the next.
    auto label = UIRichLabel::create(o);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        size_t n = rng() % 400;
        for (size_t i = 0; i < n; ++i)
            text += bits[rng() % bits.size()];
        auto pieces = parserHtml(text);
        // The parser may drop bytes but must not invent any, so the content together can be no
        // longer than the input.
        size_t contentBytes = 0;
        for (const auto& p : pieces) {
            if (p.type == Type::Content) {
                contentBytes += p.text.size();
                continue;
            }
            EXPECT_TRUE(p.tag == "font" || p.tag == "a" || p.tag == "pic" || p.tag == "p" || p.tag == "item" ||
                        p.tag == "bg" || p.tag == "br")
                << text;
            // Values are stored without their quotes and end at a blank, so none of these
            // characters may remain in one.
            for (const auto& [k, v] : p.attrs)
                EXPECT_EQ(v.find_first_of("'\" "), std::string::npos) << text;
        }
        EXPECT_LE(contentBytes, text.size());
        label->setRichLabel(text, "panel_chatnew");
    }
    // Deep nesting and endless unclosed links.
    std::string deep;
    // Each round adds two opening tags with attributes, which are kept even when unclosed: 5000 *
    // 2 plus the final text makes 10001 pieces.
    for (int i = 0; i < 5000; ++i)
        deep += "<font color='#123456' size=22><a href='event:x'>";
    deep += "end";
    EXPECT_EQ(parserHtml(deep).size(), 10001u);
    label->setRichLabel(deep);
    std::string unclosed;
    // No ">" ever closes these tags, so the whole input comes back as a single content piece.
    for (int i = 0; i < 5000; ++i)
        unclosed += "<a href='";
    EXPECT_EQ(describe(parserHtml(unclosed)), "'" + unclosed + "'");
}

// Creates labels on the scene and offers helpers that look into their elements. Labels treat links
// as coming from the server unless a test asks for player text.
class UIRichLabelTest : public utiltest::UtilWidgetFixture {
protected:
    UIRichLabelPtr label(float width = 400, util::LinkSource source = util::LinkSource::Server) {
        UIRichLabel::Options o;
        o.size = {width, 20};
        o.linkSource = source;
        auto l = UIRichLabel::create(o);
        scene->addChild(l);
        return l;
    }
    // Returns a reference to the elements the label holds now, so take it after the setRichLabel
    // call whose result is to be checked.
    static const std::vector<host::RichElement>& elements(const UIRichLabel& l) {
        return l.getRichText()->getElements();
    }
    // Gives null for an element without a node or with a node that is not a text, which the line
    // break test uses to tell breaks from mentions.
    static host::Text* textOf(const host::RichElement& e) { return dynamic_cast<host::Text*>(e.node.get()); }
    static std::string linkOf(const host::RichElement& e) {
        const std::string* s = e.node ? e.node->getUser<std::string>(util::kLinkUserData) : nullptr;
        return s ? *s : "<none>";
    }
    // Registers an item so that mentions can find it by id or by name; the quality decides its
    // colour.
    void item(int id, const std::string& name, int quality) {
        ItemCfg c;
        c.Id = id;
        c.Name = name;
        c.Color = quality;
        ItemConfig.LoadConfig(c);
    }
    static host::Color3B white() { return {255, 255, 255}; }
};

TEST_F(UIRichLabelTest, SpansColourAndSizeTheirTextAndNestedSpansRestoreTheOuterColour) {
    auto l = label();
    l->setRichLabel("<font color='#ff0000' size=30>red</font>plain<font color=0000ff>blue<font "
                    "color=#00ff00>green</font>still blue</font><font color='nothex' size=x>kept</font>");
    const auto& e = elements(*l);
    // Six runs of text make six elements; the tags themselves leave none.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].text, "red");
    EXPECT_EQ(e[0].color, (host::Color3B{255, 0, 0}));
    EXPECT_EQ(e[0].fontSize, 30);
    EXPECT_EQ(e[0].fontName, "DFYuan.ttf");
    EXPECT_EQ(e[1].color, white());
    EXPECT_EQ(e[1].fontSize, 20);
    // The colour is accepted without a leading hash, here as 0000ff.
    EXPECT_EQ(e[2].color, (host::Color3B{0, 0, 255}));
    EXPECT_EQ(e[3].color, (host::Color3B{0, 255, 0}));
    EXPECT_EQ(e[4].text, "still blue");
    // The green span has ended, so the text falls back to the blue of the span still open around
    // it.
    EXPECT_EQ(e[4].color, (host::Color3B{0, 0, 255}));
    // A colour in no accepted form keeps the colour around it; a size that is no number the default.
    EXPECT_EQ(e[5].color, white());
    EXPECT_EQ(e[5].fontSize, 20);

    // End tags without a start pop all the same; once empty, text takes the defaults.
    l->setRichLabel("<font color=#ff0000 size=30></font></font></font>x", "", 24, int64_t(0x336699));
    ASSERT_EQ(elements(*l).size(), 1u);
    // A default colour given as a number is split into its bytes: 0x336699 becomes red 0x33, green
    // 0x66 and blue 0x99. The next call gives one as a text.
    EXPECT_EQ(elements(*l)[0].color, (host::Color3B{0x33, 0x66, 0x99}));
    EXPECT_EQ(elements(*l)[0].fontSize, 24);
    l->setRichLabel("y", "", 24, std::string("0x0000ff"));
    EXPECT_EQ(elements(*l)[0].color, (host::Color3B{0, 0, 255}));
    // A stray bracket never shows; an empty text is one empty element.
    l->setRichLabel("a > b < c");
    // The label drops the brackets that parserHtml leaves in content, and the blanks on both sides
    // remain, hence two in a row.
    EXPECT_EQ(elements(*l)[0].text, "a  b  c");
    l->setRichLabel("");
    ASSERT_EQ(elements(*l).size(), 1u);
    EXPECT_EQ(elements(*l)[0].text, "");
}

TEST_F(UIRichLabelTest, LineBreaksPutWordsOnLinesAndARowOfBreaksGrowsFromTheSecond) {
    auto l = label();
    host::Size one = l->setRichLabel("top");
    host::Size two = l->setRichLabel("top<br>bottom");
    EXPECT_EQ(l->getContentSize(), two);
    EXPECT_GT(two.height, one.height);
    const auto& e = elements(*l);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].type, host::RichElement::Type::Custom);
    // A break is an empty element as wide as the label, so the following text has no room beside
    // it and must go to the next line.
    EXPECT_EQ(e[1].node->getContentSize(), (host::Size{400, 0}));
    auto lines = l->getRichText()->getLines();
    // The break takes a line of its own between the two words. Y grows upwards, so the first line
    // has the higher position.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(lines[0][0]->getPositionY(), lines[2][0]->getPositionY());

    // Two breaks with a word between: the second is 10 high; a p tag counts as the first of a row.
    l->setRichLabel("a<br>b<br>c<p>##x##<br>d<font size=22>e</font><br>f");
    // Gathers break heights alone, as mentions are custom elements too but hold a text. The first
    // break is 0 and the second 10, since the word b does not end the row. The p tag opens a new
    // row, so the break after it is 10. The font span ends that row, so the last break is 0 again.
    std::vector<float> heights;
    for (const auto& el : elements(*l))
        if (el.type == host::RichElement::Type::Custom && !textOf(el))
            heights.push_back(el.node->getContentSize().height);
    EXPECT_EQ(heights, (std::vector<float>{0, 10, 10, 0}));
}

TEST_F(UIRichLabelTest, PicturesAreFramesOrLinkedFilesTurnedByTheirRotationAndBadNamesAreRefused) {
    // The resolver tells the label how large a picture is. It knows two names here, and nullopt
    // marks a picture as not loaded.
    host::setPictureSizeResolver([](const std::string& name, host::TextureResType) -> std::optional<host::Size> {
        if (name == "img_chat_voice" || name == "needload/Celebration/a.png")
            return host::Size{30, 20};
        return std::nullopt;
    });
    auto l = label();
    // Six pictures go in and three elements come out: the empty name, the path climbing out with
    // "..", and the one in the evil folder are refused. The missing frame is kept as an empty
    // element.
    l->setRichLabel("<pic src='img_chat_voice' rotation=180/><pic src='needload/Celebration/a.png' "
                    "href='event:local_goto_1_2'/><pic src=''/><pic src='../../etc/passwd'/><pic "
                    "src='evil/a.png'/><pic src=missing_frame/>");
    const auto& e = elements(*l);
    ASSERT_EQ(e.size(), 3u);
    auto pic = [&](size_t i) { return std::dynamic_pointer_cast<host::ImageView>(e[i].node->getChildren().at(0)); };
    EXPECT_EQ(e[0].node->getContentSize(), (host::Size{30, 20}));
    EXPECT_EQ(pic(0)->getTextureName(), "img_chat_voice");
    EXPECT_EQ(pic(0)->getTextureType(), host::TextureResType::Plist);
    EXPECT_EQ(pic(0)->getRotation(), 180);
    // The middle of a 30 by 20 picture is (15, 10), and 8 is that lowered by 2. The linked picture
    // below stays at the true middle.
    EXPECT_EQ(pic(0)->getPosition(), (host::Vec2{15, 8})) << "centred, 2 pixels low";
    EXPECT_EQ(pic(1)->getTextureType(), host::TextureResType::Local) << "a linked name with a dot is a file";
    EXPECT_EQ(pic(1)->getPosition(), (host::Vec2{15, 10}));
    EXPECT_EQ(*pic(1)->getUser<std::string>(util::kLinkUserData), "event:local_goto_1_2");
    EXPECT_TRUE(pic(1)->isTouchEnabled());
    EXPECT_EQ(e[2].node->getContentSize(), (host::Size{0, 0})) << "a frame not loaded is an empty picture";
    // The resolver is global, so it is removed for the tests that follow.
    host::setPictureSizeResolver(nullptr);
}

TEST_F(UIRichLabelTest, ItemMentionsShowTheRegistrysNameInItsQualityColourWithTheirLinks) {
    item(1001, "屠龙", 3);
    auto l = label();
    // Mentions come in two forms: a p tag followed by an id or name between ## marks, and an item
    // tag whose src joins its fields with ||. The last one has two fields, too few to make an
    // element, so six mentions give five elements.
    l->setRichLabel(
        "<p>##1001##<p>##屠龙##<p>##unknown##<item src='屠龙||10||3||2||0'/><item src='nobody||1||2'/><item "
        "src='short||1'/>");
    const auto& e = elements(*l);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(textOf(e[0])->getString(), "屠龙");
    EXPECT_EQ(textOf(e[0])->getTextColor(), game::c3b_to_c4b(game::getItemColor(3)));
    EXPECT_EQ(linkOf(e[0]), "event:local_itemid_1001");
    // The link keeps the way the item was named: the first mention gave the id, this one the name.
    EXPECT_EQ(linkOf(e[1]), "event:local_itemname_屠龙");
    EXPECT_EQ(textOf(e[2])->getString(), "unknown");
    EXPECT_EQ(textOf(e[2])->getTextColor(), (host::Color4B{255, 255, 255, 255}));
    // The second and third src fields, 10 and 3, are appended to the name in the link; the later
    // ones are left out.
    EXPECT_EQ(linkOf(e[3]), "event:local_itemname_屠龙_10_3");
    EXPECT_EQ(textOf(e[3])->getTextColor(), game::c3b_to_c4b(game::getItemColor(3)));
    // The underline is a drawing added as a child of the text, one line of width 1.
    auto line = std::dynamic_pointer_cast<host::DrawNode>(e[3].node->getChildren().at(0));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->getPrimitives().size(), 1u);
    EXPECT_EQ(line->getPrimitives()[0].width, 1);
    // A name the registry does not know falls back to green in the item form, but to white in the
    // ## form above.
    EXPECT_EQ(textOf(e[4])->getTextColor(), (host::Color4B{0, 255, 0, 255}));
    EXPECT_TRUE(e[4].node->getChildren().empty()) << "no underline for an unknown item";

    // A tap on a mention opens the item's tips through the shared link handler.
    events.clear();
    ASSERT_GT(e[0].node->getContentSize().width, 0);
    // The point lies just inside the mention, so the element must have a width before the tap can
    // hit it, as checked above.
    host::Vec2 at = e[0].node->convertToWorldSpace({2, 2});
    host::TouchDispatcher::shared().touchBegan(1, at);
    host::TouchDispatcher::shared().touchEnded(1, at);
    ASSERT_EQ(named(Notify::EVENT_HANDLE_TIPS).size(), 1u);
    EXPECT_EQ(named(Notify::EVENT_HANDLE_TIPS)[0].get<int>("typeId"), 1001);
}

TEST_F(UIRichLabelTest, LinksTakeTheTextAfterTheirTagAndKeepPlayerTextToClientLinks) {
    auto l = label();
    // Covers a link with its own colour and underline, a link closed at once, and a link whose
    // text is ui_accept_task, all shown in the panel_npctalk panel.
    l->setRichLabel("<a href='event:panel_x_1' color='#00ff00' underline='0xff0000'>go</a> then<a "
                    "href='event:y'></a>after<a href='event:z'>ui_accept_task</a>",
                    "panel_npctalk");
    const auto& e = elements(*l);
    // Four elements: the link, the text after it, the text after the empty link, and the last
    // link. The empty one adds none, and its colour does not leak into "after".
    ASSERT_EQ(e.size(), 4u);
    auto* go = textOf(e[0]);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->getString(), "go");
    EXPECT_EQ(go->getTextColor(), (host::Color4B{0, 255, 0, 255}));
    EXPECT_EQ(linkOf(e[0]), "event:panel_x_1");
    EXPECT_TRUE(go->isTouchEnabled());
    EXPECT_FALSE(go->isSwallowTouches()) << "a scroll view under the label still scrolls";
    EXPECT_EQ(go->getChildrenCount(), 1u) << "underlined";
    EXPECT_EQ(e[1].text, " then");
    EXPECT_EQ(e[2].text, "after") << "a link directly closed makes no label";
    EXPECT_EQ(e[2].color, (host::Color3B{255, 255, 255}));
    // The ui_accept_task link is still an element here, but hidden and deaf to touches.
    EXPECT_FALSE(e[3].node->isVisible());
    EXPECT_FALSE(static_cast<host::Widget&>(*e[3].node).isTouchEnabled());

    // Player text: a link the client does not build shows as plain text; item links still act.
    auto chat = label(400, util::LinkSource::Player);
    chat->setRichLabel("<a href='event:panel_shop'>shop</a><a href='event:local_itemname_x'>x</a>", "panel_chatnew");
    const auto& c = elements(*chat);
    ASSERT_EQ(c.size(), 2u);
    // The panel link from player text loses its target and its touch, yet its word is still shown.
    // The item link beside it keeps both.
    EXPECT_EQ(linkOf(c[0]), "<none>");
    EXPECT_FALSE(textOf(c[0])->isTouchEnabled());
    EXPECT_EQ(linkOf(c[1]), "event:local_itemname_x");
    EXPECT_TRUE(textOf(c[1])->isTouchEnabled());
}

TEST_F(UIRichLabelTest, OptionsOutlineShadowAndOneLineSizing) {
    UIRichLabel::Options o;
    // With ignoreSize the label does not wrap at a width, so the text and the link after it stay
    // on one line.
    o.ignoreSize = true;
    // Five numbers: the first four are the colour with its alpha, the last is the outline size.
    o.outline = {1, 2, 3, 4, 2};
    o.shadowColor = host::Color4B{9, 9, 9, 255};
    o.anchor = {0.5f, 0.5f};
    o.name = "rich";
    auto l = UIRichLabel::create(o);
    host::Size s = l->setRichLabel("a long line that would wrap<a href='event:q'>link</a>");
    EXPECT_EQ(l->getName(), "rich");
    EXPECT_EQ(l->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(l->getRichText()->getLines().size(), 1u);
    EXPECT_GT(s.width, 20);
    const auto& e = elements(*l);
    EXPECT_TRUE(e[0].outline.enabled);
    EXPECT_EQ(e[0].outline.color, (host::Color4B{1, 2, 3, 4}));
    EXPECT_EQ(e[0].outline.size, 2);
    EXPECT_TRUE(e[0].shadow.enabled);
    // The options set just the shadow's colour; the offset of 2 right and 2 down comes from the
    // label.
    EXPECT_EQ(e[0].shadow.offset, (host::Size{2, -2}));
    // Outline and shadow must reach links as well, which are text nodes of their own rather than
    // plain elements.
    EXPECT_TRUE(textOf(e[1])->getOutline().enabled);
    EXPECT_TRUE(textOf(e[1])->getShadow().enabled);

    // Three numbers instead of five switch the outline off rather than being read as a colour
    // without alpha.
    o.outline = {1, 2, 3};
    auto plain = UIRichLabel::create(o);
    plain->setRichLabel("x");
    EXPECT_FALSE(elements(*plain)[0].outline.enabled) << "an outline list of another length is ignored";
}

} // namespace ui_rich_label_test

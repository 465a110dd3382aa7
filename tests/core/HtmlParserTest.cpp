/*
 * Feeds HtmlParser strings of markup and checks the flat node list that comes out: start tags,
 * contents, end tags and remarks in document order, read by index. Attributes are looked up by
 * node index and name, with a default for what is absent. A parser object may be used again, and
 * each parse starts a new list. Malformed, oversized and random input must still give a bounded
 * list.
 */
#include "core/HtmlParser.h"

#include <gtest/gtest.h>

namespace html_parser_test {

using namespace core;

TEST(HtmlParser, AnnouncementMarkUp) {
    HtmlParser p;
    p.parseHtml("<font color='#ff0000' size=24 outline_size=\"2\">Hi</font><br/><BR>"
                "<a href=\"event:open_x\" underline=1>go</a><pic src=em_01.png href='x'/>"
                "<p>##a,b,123##</p><!-- note -->tail");
    // The later lookups use positions in this list: font is 0, the link 5, the picture 8 and the
    // remark 12. Neither br nor pic yields an end node, so one more or fewer would shift every
    // index after it.
    std::vector<std::pair<int, int>> kinds;
    for (int i = 0; i < p.getHtmlNodeCount(); ++i)
        kinds.emplace_back(p.getHtmlNode(i)->type, p.getHtmlNode(i)->tag);
    std::vector<std::pair<int, int>> want = {
        {NODE_START_TAG, TAG_FONT}, {NODE_CONTENT, 0},       {NODE_END_TAG, TAG_FONT}, {NODE_START_TAG, TAG_BR},
        {NODE_START_TAG, TAG_BR},   {NODE_START_TAG, TAG_A}, {NODE_CONTENT, 0},        {NODE_END_TAG, TAG_A},
        {NODE_START_TAG, TAG_PIC},  {NODE_START_TAG, TAG_P}, {NODE_CONTENT, 0},        {NODE_END_TAG, TAG_P},
        {NODE_REMARKS, 0},          {NODE_CONTENT, 0}};
    EXPECT_EQ(kinds, want);
    EXPECT_EQ(p.getAttributeStr(0, "color"), "#ff0000");
    EXPECT_EQ(p.getAttributeInt(0, "size", 20), 24);
    EXPECT_EQ(p.getAttributeInt(0, "outline_size", 0), 2);
    EXPECT_EQ(p.getAttributeStr(0, "outline_color", "def"), "def");
    EXPECT_EQ(p.getAttributeInt(0, "COLOR", 7), 7); // not a number
    EXPECT_EQ(p.getHtmlNode(1)->text, "Hi");
    EXPECT_EQ(p.getHtmlNode(2)->tagName, "font");
    EXPECT_EQ(p.getAttributeStr(5, "href"), "event:open_x");
    EXPECT_EQ(p.getAttributeInt(5, "underline"), 1);
    EXPECT_EQ(p.getAttributeStr(8, "src"), "em_01.png");
    EXPECT_EQ(p.getAttributeStr(8, "href"), "x");
    EXPECT_EQ(p.getHtmlNode(10)->text, "##a,b,123##");
    EXPECT_EQ(p.getHtmlNode(12)->text, " note ");
    EXPECT_EQ(p.getHtmlNode(13)->text, "tail");
    EXPECT_EQ(p.getHtmlNode(14), nullptr);
    EXPECT_EQ(p.getHtmlNode(-1), nullptr);
    EXPECT_EQ(p.getAttributeStr(99, "src", "d"), "d");
}

TEST(HtmlParser, AttributesWithoutSpaceAfterAQuotedValueKeepTheirFirstLetter) {
    HtmlParser p;
    p.parseHtml("<font color=\"#00ff00\"size='18'outline_size=2>x</font>");
    // Stops the test here if nothing was parsed, since node 0 is dereferenced below.
    ASSERT_GE(p.getHtmlNodeCount(), 1);
    EXPECT_EQ(p.getAttributeStr(0, "color"), "#00ff00");
    EXPECT_EQ(p.getAttributeInt(0, "size", 0), 18);
    EXPECT_EQ(p.getAttributeInt(0, "outline_size", 0), 2);
    EXPECT_EQ(p.getHtmlNode(0)->attributes.size(), 3u);
}

TEST(HtmlParser, MalformedInputStaysHarmless) {
    struct Case {
        const char* html;
        int nodes;
        const char* firstText;
    };
    const Case cases[] = {
        {"", 0, nullptr},
        {"a < b", 1, "a < b"},                             // '<' opening no tag is text
        {"x <font color='#fff", 1, "x <font color='#fff"}, // tag never closed
        {"<font color='#fff>t", 2, nullptr},               // unterminated quote ends at the tag end
        {"<!-- open", 1, nullptr},
        {"<>", 1, "<>"},
        {"</>", 1, "</>"},
        {"<!DOCTYPE html>x", 2, nullptr},
        {"<unknowntag a=1>x</unknowntag>", 3, nullptr},
    };
    for (const auto& c : cases) {
        HtmlParser p;
        p.parseHtml(c.html);
        EXPECT_EQ(p.getHtmlNodeCount(), c.nodes) << c.html;
        if (c.firstText) {
            ASSERT_NE(p.getHtmlNode(0), nullptr);
            EXPECT_EQ(p.getHtmlNode(0)->type, NODE_CONTENT) << c.html;
            EXPECT_EQ(p.getHtmlNode(0)->text, c.firstText);
        }
    }
    HtmlParser p;
    p.parseHtml("<!DOCTYPE html>");
    EXPECT_EQ(p.getHtmlNode(0)->type, NODE_UNKNOWN);
    // The same parser parses again: node 0 is now the new tag, not the one left by the call
    // before.
    p.parseHtml("<unknowntag a=1>");
    EXPECT_EQ(p.getHtmlNode(0)->tag, TAG_UNKNOWN);
    EXPECT_EQ(p.getHtmlNode(0)->tagName, "unknowntag");
    // Huge input of tags is capped.
    std::string many;
    for (int i = 0; i < 30000; ++i)
        many += "<br>";
    p.parseHtml(many);
    EXPECT_EQ(p.getHtmlNodeCount(), static_cast<int>(HtmlParser::kMaxNodes));
    // Random bytes never crash.
    std::string junk;
    // 7919 is odd, so every 256 steps give each byte value once, '<', '>' and both quotes
    // included. The first byte is 0 (then 239, 222), so a parser that stopped at a zero byte would
    // find no node and fail the last check.
    for (int i = 0; i < 5000; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    p.parseHtml(junk);
    EXPECT_GE(p.getHtmlNodeCount(), 1);
}

} // namespace html_parser_test

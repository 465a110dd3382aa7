#include "host/RichText.h"
#include "host/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rich_text_test {

using namespace host;

RichElement text(const std::string& s, float size = 20, Color3B c = {255, 255, 255}) {
    return RichElement::makeText(0, c, 255, s, "f.ttf", size);
}

NodePtr box(float w, float h) {
    auto n = Widget::create(); // anchored at its centre: placement must still use its lower-left corner
    n->setContentSize({w, h});
    return n;
}

std::vector<std::string> lineTexts(const RichText& r) {
    std::vector<std::string> out;
    for (auto& line : r.getLines()) {
        std::string s;
        for (auto& n : line)
            if (auto t = std::dynamic_pointer_cast<Text>(n))
                s += t->getString();
            else
                s += "[]";
        out.push_back(s);
    }
    return out;
}

TEST(RichTextTest, WrapsToItsWidthWithTheVerticalSpaceAndReportsTheSize) {
    auto r = RichText::create();
    r->setContentSize({100, 20});
    r->setVerticalSpace(8);
    r->pushBackElement(text("一二三", 20, {255, 0, 0}));
    r->pushBackElement(text("四五六七八"));
    r->formatText();
    // 20 points a character: five fit in a line, the second element splits after its second.
    EXPECT_EQ(lineTexts(*r), (std::vector<std::string>{"一二三四五", "六七八"}));
    EXPECT_EQ(r->getLaidOutSize(), Size(100, 24 + 8 + 24));
    EXPECT_EQ(r->getContentSize(), Size(100, 56));
    auto first = std::static_pointer_cast<Text>(r->getLines()[0][0]);
    EXPECT_EQ(first->getTextColor(), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(first->getPosition(), Vec2(0, 32));
    EXPECT_EQ(r->getLines()[0][1]->getPosition(), Vec2(60, 32));
    EXPECT_EQ(r->getLines()[1][0]->getPosition(), Vec2(0, 0));

    // Words break after a blank; a word longer than a line breaks inside.
    r->removeAllElements();
    r->pushBackElement(text("abc defghij")); // 10 points a letter: 10 a line
    r->pushBackElement(RichElement::makeNewLine(0));
    r->pushBackElement(text("ijklmnopqrstuvwxyz"));
    r->formatText();
    EXPECT_EQ(lineTexts(*r), (std::vector<std::string>{"abc ", "defghij", "ijklmnopqr", "stuvwxyz"}));
}

// However many texts a rich text is handed, it lays out at most one text widget's cap of them.
TEST(RichTextTest, LaysOutAtMostTheWidgetCapOfItsTexts) {
    RichText r;
    r.ignoreContentAdaptWithSize(false);
    r.setContentSize({300, 0});
    const std::string piece(1000, 'x');
    for (int i = 0; i < 100; ++i)
        r.pushBackElement(text(piece));
    r.pushBackElement(RichElement::makeNewLine(0));
    r.pushBackElement(text("tail"));
    r.formatText();
    size_t drawn = 0;
    for (auto& line : r.getLines())
        for (auto& n : line)
            if (auto t = std::dynamic_pointer_cast<Text>(n))
                drawn += t->getString().size();
    EXPECT_EQ(drawn, utf8::kMaxWidgetTextBytes);
    EXPECT_EQ(r.getElements().size(), 102u) << "the elements stay as given";
}

TEST(RichTextTest, CustomElementsAndBreaks) {
    auto r = RichText::create();
    r->setContentSize({100, 0});
    auto icon = box(30, 40);
    r->pushBackElement(text("一二三"));
    r->pushBackElement(RichElement::makeCustom(1, {255, 255, 255}, 200, icon));        // 60 + 30 fits
    r->pushBackElement(RichElement::makeCustom(2, {255, 255, 255}, 255, box(30, 10))); // goes down
    r->pushBackElement(RichElement::makeNewLine(3));
    r->pushBackElement(text("a\nb"));
    r->formatText();
    EXPECT_EQ(lineTexts(*r), (std::vector<std::string>{"一二三[]", "[]", "a", "b"}));
    // Lines sit on their bottom: the text of the first line at the bottom of the 40-high icon.
    EXPECT_EQ(r->getLaidOutSize(), Size(100, 40 + 10 + 24 + 24));
    EXPECT_EQ(r->getLines()[0][0]->getPosition(), Vec2(0, 58));
    EXPECT_EQ(icon->getBoundingBox().origin, Vec2(60, 58));
    EXPECT_EQ(icon->getParent(), r.get());
    EXPECT_EQ(icon->getOpacity(), 200);

    // A spacer as wide as the line forces the following element onto a line of its own.
    r->removeAllElements();
    EXPECT_TRUE(icon->isReleased());
    r->pushBackElement(text("x"));
    r->pushBackElement(RichElement::makeCustom(0, {255, 255, 255}, 255, box(100, 0)));
    r->pushBackElement(text("y"));
    r->formatText();
    EXPECT_EQ(lineTexts(*r), (std::vector<std::string>{"x", "[]", "y"}));
    EXPECT_EQ(r->getLaidOutSize().height, 48);
    EXPECT_EQ(r->getChildrenCount(), 3u);
}

TEST(RichTextTest, FollowingTheContentKeepsOneLineAndAnEmptyTextHasItsPiece) {
    auto r = RichText::create();
    r->ignoreContentAdaptWithSize(true);
    r->pushBackElement(text("一二三四五六七八九十"));
    r->pushBackElement(text("ab", 40));
    r->formatText();
    EXPECT_EQ(lineTexts(*r).size(), 1u);
    EXPECT_EQ(r->getContentSize(), Size(240, 48));

    r->removeAllElements();
    r->pushBackElement(text(""));
    r->formatText();
    ASSERT_EQ(r->getLines().size(), 1u);
    EXPECT_EQ(r->getLines()[0].size(), 1u);

    // Clones copy the elements, not the drawn pieces twice.
    auto c = std::static_pointer_cast<RichText>(r->clone());
    EXPECT_EQ(c->getElements().size(), 1u);
    EXPECT_EQ(c->getChildrenCount(), 1u);
}

// Metrics of another font: "W" is 30 wide, everything else 10; only "\n" breaks (no wrapping).
class WideW : public TextMetrics {
public:
    TextLayout layout(const std::string& text, const TextStyle& style, float) const override {
        TextLayout out;
        out.lineHeight = style.fontSize;
        out.lines.emplace_back();
        out.lineWidths.push_back(0);
        for (char c : text) {
            if (c == '\n') {
                out.lines.emplace_back();
                out.lineWidths.push_back(0);
                continue;
            }
            out.lines.back() += c;
            out.lineWidths.back() += c == 'W' ? 30.f : 10.f;
        }
        for (float w : out.lineWidths)
            out.size.width = std::max(out.size.width, w);
        out.size.height = out.lineHeight * static_cast<float>(out.lines.size());
        return out;
    }
};

// Breaks come from each character's advance as the installed metrics measure it: the headless
// ones directly, others (without their own advances) from laying out each character alone.
TEST(RichTextTest, BreaksFollowTheAdvancesOfTheInstalledMetrics) {
    std::vector<float> adv;
    HeadlessTextMetrics().advances(U"a中\r", TextStyle{"f.ttf", 20, 3}, adv);
    EXPECT_EQ(adv, (std::vector<float>{10, 20, 0}));

    setTextMetrics(std::make_shared<WideW>());
    textMetrics().advances(U"aWb", TextStyle{"f.ttf", 20, 0}, adv);
    EXPECT_EQ(adv, (std::vector<float>{10, 30, 10}));
    auto r = RichText::create();
    r->setContentSize({100, 20});
    r->pushBackElement(text("WWWaa aaaa"));
    r->formatText();
    EXPECT_EQ(lineTexts(*r), (std::vector<std::string>{"WWWa", "a aaaa"}));
    setTextMetrics(nullptr);
}

} // namespace rich_text_test

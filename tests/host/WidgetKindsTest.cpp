/*
 * Checks the widgets without a screen: cloning, text measuring, UTF-8 helpers, edit boxes, lists,
 * pages, check boxes and picture sizes. Touch tests hand a TouchDispatcher a function that returns
 * the scene root, feed it began, moved and ended points, and compare the events the listeners
 * logged. Typed text goes through the shared keyboard functions to whichever box is attached, and
 * page animations are stepped by hand with advanceWidgetAnimations. The picture size resolver is
 * shared by the whole process, so a test that sets one clears it before it ends. Positions have y
 * growing upwards.
 */
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/EditBox.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/LoadingBar.h"
#include "host/PageView.h"
#include "host/ProgressTimer.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "host/TextField.h"
#include "host/TouchDispatcher.h"
#include "host/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace widget_kinds_test {

using namespace host;

// The tree mixes widgets with plain nodes: the title is a direct child, while the icon sits one
// level deeper under a Node, so the copy has to go through children that are not widgets too.
TEST(WidgetClone, CopiesPropertiesListenersAndTheWholeSubtree) {
    auto panel = Layout::create();
    panel->setName("cell");
    panel->setContentSize({80, 40});
    panel->setClippingEnabled(true);
    panel->setTag(7);
    auto title = Text::create("名字", "font.ttf", 20);
    title->setName("lbl");
    title->enableOutline({0, 0, 0, 255}, 1);
    panel->addChild(title, 2);
    auto icon = Sprite::createWithSpriteFrameName("icon_1");
    icon->setName("icon");
    auto holder = Node::create();
    holder->setName("holder");
    holder->addChild(icon);
    panel->addChild(holder);
    int taps = 0;
    panel->addClickEventListener([&](Widget&) { ++taps; });

    // clone hands back a base pointer; the static cast holds because the model is a Layout.
    auto copy = std::static_pointer_cast<Layout>(panel->clone());
    ASSERT_NE(copy, panel);
    EXPECT_EQ(copy->getName(), "cell");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getContentSize(), Size(80, 40));
    EXPECT_TRUE(copy->isClippingEnabled());
    // The dynamic cast gives null if the copied child has another type, and the assertion then
    // stops the test before it is used.
    auto lbl = std::dynamic_pointer_cast<Text>(copy->findByName("lbl"));
    ASSERT_TRUE(lbl);
    EXPECT_NE(lbl, title);
    EXPECT_EQ(lbl->getString(), "名字");
    EXPECT_TRUE(lbl->getOutline().enabled);
    // The order was given to addChild, not to the title itself, and still has to come along.
    EXPECT_EQ(lbl->getLocalZOrder(), 2);
    auto icon2 = std::dynamic_pointer_cast<Sprite>(copy->findByName("icon"));
    ASSERT_TRUE(icon2);
    EXPECT_NE(icon2, icon);
    EXPECT_EQ(icon2->getPictureName(), "icon_1");

    // Deep: changing the copy leaves the model alone.
    lbl->setString("x");
    EXPECT_EQ(title->getString(), "名字");

    // The panel was never made touchable, so the copy is switched on here before it can be tapped.
    copy->setTouchEnabled(true);
    NodePtr scene = Node::create();
    scene->addChild(copy);
    TouchDispatcher disp([&] { return scene.get(); });
    disp.touchBegan(1, {10, 10});
    disp.touchEnded(1, {10, 10});
    // The listener was registered on the model only; the copy carries it and counts into the same
    // variable.
    EXPECT_EQ(taps, 1);
}

TEST(TextMeasure, IsDeterministicAndWrapsInAFixedArea) {
    auto t = Text::create("ab 中", "f", 20);
    // 3 ASCII glyphs at 10 + one CJK glyph at 20; one line 24 high.
    EXPECT_EQ(t->getContentSize(), Size(50, 24));
    t->setLetterSpacing(2);
    // Four glyphs have three gaps: 50 + 3 x 2 = 56.
    EXPECT_EQ(t->getContentSize(), Size(56, 24));
    t->setLetterSpacing(0);

    t->setString("hello world");
    t->setTextAreaSize({60, 0}); // "hello " fits in 60, "world" goes to line 2
    ASSERT_EQ(t->getLayout().lines.size(), 2u);
    // The space at the break belongs to neither line.
    EXPECT_EQ(t->getLayout().lines[0], "hello");
    EXPECT_EQ(t->getLayout().lines[1], "world");
    // The width is that of the area, not the 50 of the longest line; an area height of 0 lets the
    // height follow the lines, 2 x 24 = 48.
    EXPECT_EQ(t->getContentSize(), Size(60, 48));

    t->setString("一二三四五");
    // Two characters take 40 of the 45, a third would need 60, so five characters make lines of 2,
    // 2 and 1.
    t->setTextAreaSize({45, 100}); // two CJK per line
    EXPECT_EQ(t->getLayout().lines.size(), 3u);
    // With both sides fixed the size is the area itself, whatever height the lines add up to.
    EXPECT_EQ(t->getContentSize(), Size(45, 100));

    // An area of 0 by 0 hands the size back to the text: the widest line "bcd" is 30, and the line
    // break makes two lines of 24.
    t->setTextAreaSize({0, 0});
    t->setString("a\nbcd");
    EXPECT_EQ(t->getContentSize(), Size(30, 48));
}

TEST(TextMeasure, BitmapFontLetterSpacingGoesBetweenLettersAndIsCloned) {
    auto t = TextBMFont::create("12345", "fonts/damage.fnt");
    // Five ASCII glyphs at the nominal size, 10 each.
    EXPECT_EQ(t->getContentSize(), Size(50, 24));
    t->setLetterSpacing(-2);
    EXPECT_EQ(t->getLetterSpacing(), -2);
    // A negative spacing pulls the letters together: 50 - 4 x 2 = 42.
    EXPECT_EQ(t->getContentSize(), Size(42, 24)); // four gaps
    t->setString("7");
    EXPECT_EQ(t->getContentSize(), Size(10, 24)); // one letter: no gap
    t->setString("12345");
    // NaN would spread into the width, and each later comparison with that width would be false,
    // so the setter keeps the last good value.
    t->setLetterSpacing(std::numeric_limits<float>::quiet_NaN()); // refused: the size stays sound
    EXPECT_EQ(t->getLetterSpacing(), -2);
    auto copy = std::static_pointer_cast<TextBMFont>(t->clone());
    EXPECT_EQ(copy->getLetterSpacing(), -2);
    EXPECT_EQ(copy->getContentSize(), Size(42, 24));
}

// With no picture to give a size, the title does: two ASCII glyphs of 10 and one line of 24. A
// button also takes touches without being told to.
TEST(TextMeasure, ButtonWithoutPictureTakesItsTitleSize) {
    auto b = Button::create();
    b->setTitleFontSize(20);
    b->setTitleText("OK");
    EXPECT_EQ(b->getContentSize(), Size(20, 24));
    EXPECT_TRUE(b->isTouchEnabled());
}

TEST(Utf8, MalformedBytesDoNotBreakCounting) {
    // Characters are counted, not bytes: this text is 3 + 3 + 1 + 1 = 8 bytes long.
    EXPECT_EQ(utf8::length("中文ab"), 4u);
    EXPECT_EQ(utf8::length(std::string("\xE4\xB8", 2)), 2u); // truncated sequence: one per byte
    // These two bytes would spell U+0000 in a longer form than needed, which UTF-8 forbids, so
    // each byte counts by itself.
    EXPECT_EQ(utf8::length(std::string("\xC0\x80", 2)), 2u); // overlong
    // The limit is in characters here, where clip below takes bytes.
    EXPECT_EQ(utf8::truncate("中文ab", 3), "中文a");
}

TEST(Utf8, ClipCutsBeforeACharacterThatDoesNotFit) {
    // Each Chinese character takes three bytes, so the first text can be cut after 0, 3, 6, 7 or 8
    // bytes. A limit of 5 falls inside the second character and goes back to 3.
    const struct {
        std::string text;
        size_t maxBytes;
        std::string want;
    } cases[] = {
        {"中文ab", 100, "中文ab"},
        {"中文ab", 6, "中文"},
        {"中文ab", 5, "中"}, // the second character would be cut in two
        {"中文ab", 7, "中文a"},
        {"中", 2, ""},
        {"\xF0\x9F\x98\x80x", 3, ""}, // a four-byte character
        {"ab", 0, ""},
        {std::string(6, '\x80'), 3, std::string(3, '\x80')}, // not UTF-8: cut where asked
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8::clip(c.text, c.maxBytes), c.want) << c.text << " / " << c.maxBytes;
}

// Every text widget keeps at most the widget cap, cut before a character, whatever it is handed.
TEST(Utf8, TextWidgetsKeepAtMostTheWidgetCap) {
    const size_t cap = utf8::kMaxWidgetTextBytes;
    // One byte then wide characters, so the cap falls inside a character.
    const std::string huge = "a" + [] {
        std::string s;
        for (int i = 0; i < 400000; ++i)
            s += "中";
        return s;
    }();
    // The "a" plus as many whole three-byte characters as fit; the integer division drops the
    // rest. With a cap of 9 it would be 1 + 8 / 3 * 3 = 7.
    const size_t kept = 1 + (cap - 1) / 3 * 3;
    EXPECT_EQ(utf8::widgetText(huge).size(), kept);
    EXPECT_EQ(utf8::widgetText("short"), "short");

    auto text = Text::create();
    // A fixed width makes the text wrap, so the layout checked at the end has many lines.
    text->setTextAreaSize({200, 0});
    text->setString(huge);
    auto font = TextBMFont::create();
    font->setString(huge);
    auto button = Button::create();
    button->setTitleText(huge);
    auto field = TextField::create();
    field->setString(huge);
    auto box = EditBox::create({100, 30});
    box->setText(huge);
    // Addresses are taken of what the getters return, which works because they return references
    // to strings the widgets hold; the widgets live to the end of the test.
    for (const std::string* s :
         {&text->getString(), &font->getString(), &button->getTitleText(), &field->getString(), &box->getText()})
        EXPECT_EQ(*s, huge.substr(0, kept));
    // The sum is only bounded from above, since wrapping can drop a character at a break, as it
    // does with the space in "hello world".
    size_t laidOut = 0;
    for (const std::string& line : text->getLayout().lines)
        laidOut += line.size();
    EXPECT_LE(laidOut, kept) << "the layout covers only what is kept";
}

TEST(Utf8, StripControlsRemovesC0C1AndDelete) {
    // The length is given because the text holds a zero byte, where a plain literal would end.
    EXPECT_EQ(utf8::stripControls(std::string("a\0b\n\tc\x1F\x7F", 8)), "abc");
    // These controls take two bytes in UTF-8, and both have to go, or a stray lead byte would stay
    // behind.
    EXPECT_EQ(utf8::stripControls("x\xC2\x85y\xC2\x9Fz"), "xyz");           // U+0085, U+009F
    // The lead byte alone decides nothing: C2 followed by 80 to 9F is a control, C2 followed by A0
    // is not.
    EXPECT_EQ(utf8::stripControls("\xC2\xA0张三\xC2"), "\xC2\xA0张三\xC2"); // U+00A0 and a lone lead byte stay
    EXPECT_EQ(utf8::stripControls("\x01\x02"), "");
    EXPECT_EQ(utf8::stripControls("\tab\ncd\xC2\x80"), "abcd"); // runs between, and at both ends
}

TEST(EditBoxTest, MaxLengthCountsCharactersAndEventsFollowTheKeyboard) {
    auto box = EditBox::create({200, 40});
    box->setMaxLength(4);
    std::vector<std::string> events;
    box->registerEventHandler(
        [&](EditBoxEvent e, EditBox& b) { events.push_back(std::string(editBoxEventName(e)) + "=" + b.getText()); });
    box->openKeyboard();
    keyboard::type("中文");
    // Two of the four places are taken, so only the first two of these characters go in.
    keyboard::type("名字很长");
    EXPECT_EQ(box->getText(), "中文名字");
    keyboard::type("x"); // full: no change, no event
    keyboard::backspace();
    keyboard::pressReturn();
    // Return reports the end of editing first and the return key after it.
    EXPECT_EQ(events, (std::vector<std::string>{"began=", "changed=中文", "changed=中文名字", "changed=中文名",
                                                "ended=中文名", "return=中文名"}));
    EXPECT_EQ(keyboard::attached(), nullptr);
    keyboard::type("z"); // no box attached
    EXPECT_EQ(box->getText(), "中文名");
    box->setText("程序设定的长文字"); // set in code: no limit, no event
    EXPECT_EQ(events.size(), 6u);
}

// Only the first box has a handler, so the log shows what happens to the box that loses the
// keyboard.
TEST(EditBoxTest, TapOpensTheKeyboardAndAnotherBoxTakesIt) {
    NodePtr scene = Node::create();
    TouchDispatcher disp([&] { return scene.get(); });
    auto a = EditBox::create({100, 40});
    auto b = EditBox::create({100, 40});
    // The boxes are 100 wide and 200 apart, so no tap can hit both.
    a->setPosition(50, 20);
    b->setPosition(250, 20);
    scene->addChild(a);
    scene->addChild(b);
    std::vector<std::string> ev;
    a->registerEventHandler([&](EditBoxEvent e, EditBox&) { ev.push_back(std::string("a:") + editBoxEventName(e)); });
    disp.touchBegan(1, {50, 20});
    disp.touchEnded(1, {50, 20});
    EXPECT_EQ(keyboard::attached(), a);
    disp.touchBegan(1, {250, 20});
    disp.touchEnded(1, {250, 20});
    EXPECT_EQ(keyboard::attached(), b);
    // Losing the keyboard to another box ends the editing, but there is no return event, since
    // that key was not pressed.
    EXPECT_EQ(ev, (std::vector<std::string>{"a:began", "a:ended"}));
    // Removing the attached box from its parent has to let go of the keyboard as well.
    b->removeFromParent();
    EXPECT_EQ(keyboard::attached(), nullptr);
}

// A box has either a prepared image or a picture name as its background, and setting one drops the
// other.
TEST(EditBoxTest, PreparedBackgroundFollowsTheBoxSizeAndReplacesAPictureName) {
    auto bg = ImageView::create("frame_input", TextureResType::Plist);
    bg->setScale9Enabled(true);
    auto box = EditBox::create({200, 40}, bg);
    EXPECT_EQ(box->getBackgroundImage(), bg);
    EXPECT_EQ(box->getBackground(), "");
    // The image had no size set; the box stretches it on creation and again on each change of its
    // own size.
    EXPECT_EQ(bg->getContentSize(), (Size{200, 40}));
    box->setContentSize({300, 50});
    EXPECT_EQ(bg->getContentSize(), (Size{300, 50}));

    // A copy stretches its own background.
    auto copy = std::static_pointer_cast<EditBox>(box->clone());
    ASSERT_NE(copy->getBackgroundImage(), nullptr);
    EXPECT_NE(copy->getBackgroundImage(), bg);
    EXPECT_EQ(copy->getBackgroundImage()->getTextureName(), "frame_input");
    EXPECT_TRUE(copy->getBackgroundImage()->isScale9Enabled());
    // If the copy shared the image, this would shrink the original's background too.
    copy->setContentSize({10, 10});
    EXPECT_EQ(bg->getContentSize(), (Size{300, 50}));

    box->setBackground("input.png");
    EXPECT_EQ(box->getBackgroundImage(), nullptr);
    EXPECT_EQ(box->getBackground(), "input.png");
    box->setBackground(bg);
    EXPECT_EQ(box->getBackground(), "");

    // No usable image: no background at all.
    EXPECT_EQ(EditBox::create({10, 10}, ImageViewPtr{})->getBackgroundImage(), nullptr);
    // removeChild leaves this pointer non-null, but the image counts as no longer usable, so the
    // box treats it like null.
    auto gone = ImageView::create("x.png");
    auto holder = Node::create();
    holder->addChild(gone);
    holder->removeChild(gone);
    EXPECT_EQ(EditBox::create({10, 10}, gone)->getBackgroundImage(), nullptr);
}

TEST(LoadingBarTest, PercentIsClamped) {
    auto bar = LoadingBar::create("bar.png");
    // NaN is false in each comparison with a bound, so a clamp has to deal with it on purpose;
    // here it becomes 0.
    struct Case {
        float in, out;
    } cases[] = {{50, 50}, {-5, 0}, {150, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto c : cases) {
        bar->setPercent(c.in);
        EXPECT_EQ(bar->getPercent(), c.out) << c.in;
    }
    // The same value is reached through the PercentTarget interface, and that way in must clamp
    // too: 101 becomes 100.
    PercentTarget& target = *bar;
    target.setPercentage(101);
    EXPECT_EQ(bar->getPercent(), 100);
    auto timer = ProgressTimer::create(Sprite::create("ring.png"));
    timer->setPercentage(-1);
    EXPECT_EQ(timer->getPercentage(), 0);
}

// Items are 50 wide, half of the 100-wide list used below, so a centred item starts at x = 25.
WidgetPtr item(const std::string& name, float h) {
    auto w = Widget::create();
    w->setName(name);
    w->setContentSize({50, h});
    return w;
}

// Reads the order from getItems, so the tests compare the list's own idea of it and not the
// positions on screen.
std::vector<std::string> names(const ListView& l) {
    std::vector<std::string> out;
    for (auto& w : l.getItems())
        out.push_back(w->getName());
    return out;
}

TEST(ListViewTest, ItemOrderAndPlacementFollowInsertAndRemove) {
    auto list = ListView::create();
    list->setContentSize({100, 100});
    list->setItemsMargin(5);
    list->pushBackCustomItem(item("a", 40));
    list->pushBackCustomItem(item("c", 40));
    list->insertCustomItem(item("b", 40), 1);
    list->insertCustomItem(item("z", 40), 99); // past the end appends
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c", "z"}));
    // 4 x 40 + 3 x 5 = 175 high; the first item on top.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 175));
    // Places are counted down from the top of the container: 175 - 40 = 135, and for the next one
    // 135 - 5 - 40 = 90.
    EXPECT_EQ(list->getItem(0)->getBoundingBox().origin, Vec2(25, 135));
    EXPECT_EQ(list->getItem(1)->getBoundingBox().origin, Vec2(25, 90));
    // The container is 75 higher than the view, so its origin sits at 100 - 175 = -75 when the top
    // shows.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -75)); // showing the top

    list->removeItem(0);
    list->removeLastItem();
    list->removeItem(9); // out of range: nothing
    EXPECT_EQ(names(*list), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(list->getIndex(list->getItem(1).get()), 1);
    // The two items left need only 2 x 40 + 5 = 85.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100)); // never smaller than the view
    // They stay at the top of the enlarged container, 100 - 40 = 60, and do not sink to the
    // bottom.
    EXPECT_EQ(list->getItem(0)->getBoundingBox().origin, Vec2(25, 60));

    // This pointer keeps the item alive after it leaves the list, so it can still be looked up.
    auto detached = list->getItem(0);
    // The item is taken out through its own method and not through the list, which must still
    // notice; getIndex then answers -1.
    detached->removeFromParent();
    EXPECT_EQ(list->getIndex(detached.get()), -1);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
}

TEST(ListViewTest, JumpToItemBringsItIntoView) {
    auto list = ListView::create();
    list->setContentSize({100, 100});
    for (int i = 0; i < 10; ++i)
        list->pushBackCustomItem(item("i" + std::to_string(i), 50));
    list->jumpToItem(5, {0, 1}, {0, 1}); // item 5's top at the view's top
    // Measures from the bottom of the list to the top edge of the item, which is 50 high, so 100
    // means the item's top is level with the view's.
    Vec2 top = list->getItem(5)->convertToWorldSpace({0, 50}) - list->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(top.y, 100);
    // The last item's top lies 50 above the container's bottom, so lining it up would need the
    // container at y = 50; the scroll range ends at 0.
    list->jumpToItem(9, {0, 1}, {0, 1}); // limited by the scroll range
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST(ScrollViewTest, DragOnAChildScrollsAndCancelsTheChildsTap) {
    NodePtr scene = Node::create();
    TouchDispatcher disp([&] { return scene.get(); });
    auto list = ListView::create();
    list->setContentSize({100, 100});
    scene->addChild(list);
    std::vector<std::string> log;
    for (int i = 0; i < 4; ++i) {
        auto b = Button::create();
        b->setScale9Enabled(true);
        b->setContentSize({100, 50});
        b->setName("b" + std::to_string(i));
        b->addTouchEventListener(
            [&](Widget& w, TouchEventType t) { log.push_back(w.getName() + ":" + touchEventName(t)); });
        list->pushBackCustomItem(b);
    }
    Vec2 start = list->getInnerContainerPosition();
    // The list opens at its top, so b0 covers the upper half of the view, y 50 to 100.
    disp.touchBegan(1, {50, 75}); // on b0
    disp.touchMoved(1, {50, 95});
    disp.touchEnded(1, {50, 95});
    EXPECT_EQ(list->getInnerContainerPosition(), start + Vec2(0, 20));
    // The button sees the touch until the list takes it over as a scroll; from then on it gets
    // canceled in place of ended, so no tap is reported.
    EXPECT_EQ(log, (std::vector<std::string>{"b0:began", "b0:moved", "b0:canceled"}));

    log.clear();
    disp.touchBegan(1, {50, 25}); // a small wobble is still a tap (on b0, now lower after the scroll)
    disp.touchMoved(1, {52, 27});
    disp.touchEnded(1, {52, 27});
    // After scrolling up by 20, b1 covers y 20 to 70, so the touch at 25 is its own. A move of 2
    // each way is too small for a scroll, and the button gets its ended event.
    EXPECT_EQ(log.back(), "b1:ended");
}

// The pages are given no size; the view lines them up one view width apart.
PageViewPtr pages(int n) {
    auto pv = PageView::create();
    pv->setContentSize({600, 300});
    for (int i = 0; i < n; ++i)
        pv->addPage(Layout::create());
    return pv;
}

TEST(PageViewTest, DragTurnsOnlyPastTheThreshold) {
    NodePtr scene = Node::create();
    TouchDispatcher disp([&] { return scene.get(); });
    auto pv = pages(3);
    // A sixth of the width, so a drag has to be longer than 100 to turn the page.
    pv->setCustomScrollThreshold(600.0f / 6);
    scene->addChild(pv);
    int turns = 0;
    pv->addPageEventListener([&](PageView&, PageViewEventType) { ++turns; });
    // Drags sideways by dx and then runs 30 frames, half a second, so that the turn or the spring
    // back is finished before the checks.
    auto drag = [&](float dx) {
        disp.touchBegan(1, {300, 150});
        disp.touchMoved(1, {300 + dx, 150});
        disp.touchEnded(1, {300 + dx, 150});
        for (int i = 0; i < 30; ++i)
            advanceWidgetAnimations(1.0f / 60);
    };
    drag(-90); // shorter than 100: springs back, no turn event
    EXPECT_EQ(pv->getCurrentPageIndex(), 0u);
    EXPECT_EQ(pv->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(turns, 0);
    drag(-110);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1u);
    // Page n shows when the container stands at -n x 600.
    EXPECT_EQ(pv->getInnerContainerPosition(), Vec2(-600, 0));
    EXPECT_EQ(turns, 1);
    drag(110);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0u);
    // Far past the threshold, yet the view stays on page 0 and no turn is counted: the total
    // remains the two from the drags before.
    drag(300); // no page before the first
    EXPECT_EQ(pv->getCurrentPageIndex(), 0u);
    EXPECT_EQ(turns, 2);
    EXPECT_FLOAT_EQ(pages(1)->getCustomScrollThreshold(), 300); // default: half the width
}

TEST(PageViewTest, RequestedTurnReportsWhenDoneAndPagesKeepTheirPlaces) {
    auto pv = pages(3);
    int turns = 0;
    pv->addPageEventListener([&](PageView&, PageViewEventType) { ++turns; });
    pv->scrollToPage(2);
    // Asking for the turn reports nothing yet; the event comes when the animation is done.
    EXPECT_EQ(turns, 0);
    for (int i = 0; i < 30; ++i)
        advanceWidgetAnimations(1.0f / 60);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(pv->getInnerContainerPosition(), Vec2(-1200, 0));
    // The new page goes in before the shown one, whose index therefore moves from 2 to 3. That is
    // no turn, so no event follows.
    pv->insertPage(Layout::create(), 0); // the shown page stays shown
    EXPECT_EQ(pv->getCurrentPageIndex(), 3u);
    EXPECT_EQ(pv->getPage(3)->getPosition(), Vec2(1800, 0));
    // Four pages exist, so an index of 99 cannot leave the range and the last page stays current.
    pv->setCurrentPageIndex(99);
    EXPECT_EQ(pv->getCurrentPageIndex(), 3u);
    pv->removeAllPages();
    EXPECT_EQ(pv->getPageCount(), 0u);
    // Still the one requested turn: inserting, setting the index and removing pages report
    // nothing.
    EXPECT_EQ(turns, 1);
}

TEST(CheckBoxTest, TapTogglesAndReports) {
    NodePtr scene = Node::create();
    TouchDispatcher disp([&] { return scene.get(); });
    auto cb = CheckBox::create("box.png", "tick.png");
    // A fixed area to tap, since no size is known for these pictures.
    cb->setContentSize({40, 40});
    cb->ignoreContentAdaptWithSize(false);
    cb->setPosition(20, 20);
    scene->addChild(cb);
    std::vector<CheckBoxEventType> ev;
    cb->addEventListener([&](CheckBox&, CheckBoxEventType t) { ev.push_back(t); });
    for (int i = 0; i < 2; ++i) {
        disp.touchBegan(1, {20, 20});
        disp.touchEnded(1, {20, 20});
    }
    // The first tap ticks the box, the second clears it, and each reports the state it led to.
    EXPECT_EQ(ev, (std::vector<CheckBoxEventType>{CheckBoxEventType::Selected, CheckBoxEventType::Unselected}));
    // Set from code, the state changes without an event, so the count stays at two.
    cb->setSelected(true);
    EXPECT_EQ(ev.size(), 2u);
}

TEST(PictureSize, UnknownPicturesAreEmptyAndAResolverFillsThemIn) {
    auto img = ImageView::create("missing.png");
    EXPECT_EQ(img->getContentSize(), Size(0, 0));
    // Both the name and the kind have to match; for anything else the size stays unknown.
    setPictureSizeResolver([](const std::string& n, TextureResType t) -> std::optional<Size> {
        if (n == "bg" && t == TextureResType::Plist)
            return Size{30, 20};
        return std::nullopt;
    });
    img->loadTexture("bg", TextureResType::Plist);
    EXPECT_EQ(img->getContentSize(), Size(30, 20));
    // With scale9 on, the size set here replaces the picture's own 30 x 20.
    img->setScale9Enabled(true);
    img->setContentSize({300, 40});
    EXPECT_EQ(img->getContentSize(), Size(300, 40));
    // The resolver answers for Plist only, so this also shows that a sprite frame is looked up as
    // that kind.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("bg")->getContentSize(), Size(30, 20));
    // An empty function takes the resolver out again, so later tests find their pictures unknown,
    // as this one did at its start.
    setPictureSizeResolver({});
}

TEST(PictureSize, ClearingAPictureDropsItsNameAndSizeWhereAnEmptyLoadKeepsThem) {
    // Answers for any name, so an empty size below comes from the clearing and not from a failed
    // lookup.
    setPictureSizeResolver([](const std::string&, TextureResType) -> std::optional<Size> { return Size{30, 20}; });
    auto img = ImageView::create("bg", TextureResType::Plist);
    // An empty name is ignored as a load; dropping the picture takes clearTexture.
    img->loadTexture("");
    EXPECT_EQ(img->getTextureName(), "bg");
    EXPECT_EQ(img->getContentSize(), Size(30, 20));
    img->clearTexture();
    EXPECT_EQ(img->getTextureName(), "");
    EXPECT_EQ(img->getContentSize(), Size(0, 0));
    img->loadTexture("bg", TextureResType::Plist);
    EXPECT_EQ(img->getContentSize(), Size(30, 20)) << "a cleared picture takes a new one";
    setPictureSizeResolver({});
}

} // namespace widget_kinds_test

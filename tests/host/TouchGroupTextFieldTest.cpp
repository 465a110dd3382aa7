#include "host/EditBox.h"
#include "host/ScrollView.h"
#include "host/TextField.h"
#include "host/TouchDispatcher.h"
#include "host/TouchGroup.h"

#include <gtest/gtest.h>

namespace touch_group_text_field_test {

using namespace host;

struct Screen : ::testing::Test {
    NodePtr scene = Node::create();
    TouchDispatcher disp{[this] { return scene.get(); }};
    void tap(Vec2 p, Vec2 to) {
        disp.touchBegan(1, p);
        disp.touchMoved(1, to);
        disp.touchEnded(1, to);
    }
    void tap(Vec2 p) { tap(p, p); }
    void TearDown() override { keyboard::close(); }
};

ButtonPtr tabButton(const std::string& name, float y) {
    auto b = Button::create();
    b->setName(name);
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({100, 40});
    b->setPosition(50, y);
    b->setTitleText(name);
    b->setTitleColor({1, 2, 3});
    return b;
}

TEST_F(Screen, TabGroupReportsTheTappedButtonAndColoursTheSelection) {
    auto group = TouchGroup::create();
    group->setContentSize({100, 200});
    auto a = tabButton("Button_100", 180), b = tabButton("Button_109", 130);
    group->addChild(a);
    group->addChild(b);
    auto notTab = Widget::create(); // other children are no tabs
    group->addChild(notTab);
    scene->addChild(group);
    std::vector<std::string> got;
    group->addTabEventListener([&](TouchGroup&, Button& tab) { got.push_back(tab.getName()); });

    // Before any colours are given the tabs keep theirs.
    tap({50, 130});
    EXPECT_EQ(b->getTitleColor(), (Color3B{1, 2, 3}));
    EXPECT_EQ(group->getSelectedTab(), b);

    group->setTextColor({10, 10, 10}, {200, 200, 200});
    EXPECT_EQ(a->getTitleColor(), (Color3B{10, 10, 10}));
    EXPECT_EQ(b->getTitleColor(), (Color3B{200, 200, 200}));
    tap({50, 180});
    tap({50, 180}); // the selected tab again: reported again
    EXPECT_EQ(a->getTitleColor(), (Color3B{200, 200, 200}));
    EXPECT_EQ(b->getTitleColor(), (Color3B{10, 10, 10}));
    // Dragged off the button: no tab change.
    tap({50, 130}, {50, 20});
    EXPECT_EQ(got, (std::vector<std::string>{"Button_109", "Button_100", "Button_100"}));
    EXPECT_EQ(group->getSelectedTab(), a);
    EXPECT_EQ(group->getTabs().size(), 2u);

    // A disabled tab takes no taps; a removed selected tab is no longer selected.
    b->setEnabled(false);
    tap({50, 130});
    EXPECT_EQ(got.size(), 3u);
    a->removeFromParent();
    EXPECT_EQ(group->getSelectedTab(), nullptr);

    // A throwing listener does not stop the group.
    group->addTabEventListener([](TouchGroup&, Button&) { throw std::runtime_error("x"); });
    b->setEnabled(true);
    tap({50, 130});
    EXPECT_EQ(group->getSelectedTab(), b);
}

TEST_F(Screen, TabInsideAScrollViewIsNotSelectedByADrag) {
    auto sv = ScrollView::create();
    sv->setContentSize({100, 200});
    sv->setInnerContainerSize({100, 400});
    auto group = TouchGroup::create();
    group->setContentSize({100, 400});
    auto a = tabButton("t", 380);
    group->addChild(a);
    sv->addChild(group);
    scene->addChild(sv);
    int n = 0;
    group->addTabEventListener([&](TouchGroup&, Button&) { ++n; });
    tap({50, 180}, {50, 150}); // a scroll, not a tap
    EXPECT_EQ(n, 0);
    EXPECT_EQ(group->getSelectedTab(), nullptr);
}

TEST_F(Screen, TextFieldEventsFollowTheKeyboardWithMaxLengthInCharacters) {
    auto f = TextField::create("请输入名字", "font.ttf", 22);
    f->setMaxLengthEnabled(true);
    f->setMaxLength(4);
    f->setPosition(100, 100);
    f->setTouchSize({200, 40});
    f->setTouchAreaEnabled(true);
    scene->addChild(f);
    std::vector<std::string> ev;
    f->addEventListener([&](TextField& s, TextFieldEventType e) {
        ev.push_back(std::string(textFieldEventName(e)) + "=" + s.getString());
    });
    EXPECT_EQ(f->getDisplayedString(), "请输入名字");

    // The touch area is wider than the placeholder text; a tap in it attaches the field.
    tap({190, 100});
    EXPECT_TRUE(f->isAttached());
    EXPECT_EQ(keyboard::attachedField(), f);
    keyboard::type("中文");
    keyboard::type("名字很长"); // cut to the two characters that fit
    keyboard::type("x");        // full: nothing, no event
    EXPECT_EQ(f->getString(), "中文名字");
    EXPECT_EQ(f->getStringLength(), 4u);
    keyboard::backspace();
    keyboard::pressReturn(); // detaches, inserts nothing
    keyboard::backspace();   // not attached: nothing
    EXPECT_FALSE(f->isAttached());
    EXPECT_EQ(ev, (std::vector<std::string>{"attach_with_ime=", "insert_text=中文", "insert_text=中文名字",
                                            "delete_backward=中文名", "detach_with_ime=中文名"}));

    // Text set in code: no event, still cut to the limit; the limit off leaves it alone.
    f->setString("一二三四五六");
    EXPECT_EQ(f->getString(), "一二三四");
    f->setMaxLengthEnabled(false);
    f->setString("一二三四五六");
    EXPECT_EQ(f->getString(), "一二三四五六");
    EXPECT_EQ(ev.size(), 5u);

    // Password mode draws the mask, one style character per character.
    f->setPasswordEnabled(true);
    f->setPasswordStyleText("●x");
    EXPECT_EQ(f->getDisplayedString(), "●●●●●●");
    EXPECT_EQ(f->getString(), "一二三四五六");
}

TEST_F(Screen, OneInputHasTheKeyboardAtATime) {
    auto f = TextField::create();
    auto g = TextField::create();
    auto box = EditBox::create({100, 40});
    std::vector<std::string> ev;
    auto rec = [&](const char* who) {
        return [&ev, who](TextField&, TextFieldEventType e) { ev.push_back(std::string(who) + textFieldEventName(e)); };
    };
    f->addEventListener(rec("f:"));
    g->addEventListener(rec("g:"));
    box->registerEventHandler(
        [&](EditBoxEvent e, EditBox&) { ev.push_back(std::string("box:") + editBoxEventName(e)); });
    f->attachWithIME();
    g->attachWithIME();
    box->openKeyboard();
    keyboard::type("a");
    f->attachWithIME();
    keyboard::type("b");
    EXPECT_EQ(box->getText(), "a");
    EXPECT_EQ(f->getString(), "b");
    EXPECT_EQ(g->getString(), "");
    EXPECT_EQ(ev, (std::vector<std::string>{"f:attach_with_ime", "f:detach_with_ime", "g:attach_with_ime",
                                            "g:detach_with_ime", "box:began", "box:changed", "box:ended",
                                            "f:attach_with_ime", "f:insert_text"}));
    // A released field lets go of the keyboard without an event.
    f->removeFromParent();
    EXPECT_EQ(keyboard::attachedField(), nullptr);
    keyboard::type("c");
    EXPECT_EQ(ev.size(), 9u);
}

} // namespace touch_group_text_field_test

// The text field builder: a tap inside the touch size gives the field the keyboard, typed text is
// held to the maximum length, and the defaults apply when the caller leaves fields out.
#include "app/util/WidgetBuilders.h"
#include "host/EditBox.h"
#include "host/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace util_text_field_test {

struct TextFieldBuilder : ::testing::Test {
    host::NodePtr root = host::Node::create();
    host::TouchDispatcher disp{[this] { return root.get(); }};
    void tap(host::Vec2 p) {
        disp.touchBegan(1, p);
        disp.touchEnded(1, p);
    }
    void TearDown() override { host::keyboard::close(); }
};

TEST_F(TextFieldBuilder, SizedFieldTakesTapsInItsTouchAreaAndHoldsTheMaximumLength) {
    std::vector<host::TextFieldEventType> seen;
    util::TextFieldParams p;
    p.size = host::Size{200, 40};
    p.x = 300;
    p.y = 100;
    p.place = "输入名字";
    p.maxlen = 4;
    p.anchor = host::Vec2{0.5f, 0.5f};
    p.listener = [&](host::TextField&, host::TextFieldEventType e) { seen.push_back(e); };
    p.text = "名字太长了吧";
    auto field = util::newTextField(p);
    root->addChild(field);

    // The initial text obeys the limit that was set before it.
    EXPECT_EQ(field->getString(), "名字太长");
    EXPECT_EQ(field->getPlaceHolder(), "输入名字");
    EXPECT_FLOAT_EQ(field->getFontSize(), 22);
    EXPECT_EQ(field->getTouchSize(), (host::Size{200, 40}));

    // Near the edge of the 200x40 area around (300, 100): inside the touch size.
    tap({395, 115});
    ASSERT_TRUE(field->isAttached());
    field->deleteBackward();
    field->insertText("ab");
    EXPECT_EQ(field->getString(), "名字太a");
    EXPECT_EQ(seen, (std::vector<host::TextFieldEventType>{host::TextFieldEventType::AttachWithIME,
                                                           host::TextFieldEventType::DeleteBackward,
                                                           host::TextFieldEventType::InsertText}));
    field->detachWithIME();
    tap({405, 100}); // just outside the area
    EXPECT_FALSE(field->isAttached());
}

TEST_F(TextFieldBuilder, BareFieldHasTheDefaultsAndNoLimit) {
    auto field = util::newTextField({});
    EXPECT_EQ(field->getPlaceHolder(), "");
    EXPECT_FLOAT_EQ(field->getFontSize(), 22);
    EXPECT_FALSE(field->isMaxLengthEnabled());
    EXPECT_FALSE(field->isTouchAreaEnabled());
    field->setString(std::string(300, 'x'));
    EXPECT_EQ(field->getStringLength(), 300u);
}

} // namespace util_text_field_test

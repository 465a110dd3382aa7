// Node shading and the edit box builder's backgrounds.
#include "app/util/WidgetBuilders.h"

#include <gtest/gtest.h>

#include <string>

namespace util_shade_edit_box_test {

using Kind = host::NodeShading::Kind;

TEST(ShadeNode, KindsAndOutlineColours) {
    // Fields left out of want keep the defaults of NodeShading, so the gray row also checks that
    // no colour is written.
    struct Case {
        const char* kind;
        const char* rgb; // nullptr: the default colour
        host::NodeShading want;
    } cases[] = {
        {"gray", nullptr, {Kind::Grey}},
        {"outline", nullptr, {Kind::Outline, 0.2f, 1, 0.3f}},
        {"outline", "1,0,0.5", {Kind::Outline, 1, 0, 0.5f}},
        {"outline", " 0.1 , 0.2,0.3 ", {Kind::Outline, 0.1f, 0.2f, 0.3f}},
        {"outline", "2,-1,1", {Kind::Outline, 1, 0, 1}}, // clamped to 0..1
        // Left as it was:
        {"blur", nullptr, {}},
        {"", nullptr, {}},
        {"outline", "1,0", {}},
        {"outline", "1,0,0,1", {}},
        {"outline", "red", {}},
        {"outline", "1,,0", {}},
        {"outline", "nan,0,0", {}},
        {"outline", "1e40,0,0", {}},
        {"outline", "", {}},
    };
    // A fresh node per row means that "left as it was" equals the default shading. The text 1e40
    // exceeds the largest float (about 3.4e38) and is refused whole, whereas 2 is a valid number
    // and is clamped to 1.
    for (const auto& c : cases) {
        auto node = host::Node::create();
        auto child = host::Node::create();
        node->addChild(child);
        // Passing a null rgb would not select the default colour argument, so that case needs a
        // call without it.
        if (c.rgb)
            util::shadeNode(node, c.kind, c.rgb);
        else
            util::shadeNode(node, c.kind);
        std::string what = std::string(c.kind) + " " + (c.rgb ? c.rgb : "-");
        EXPECT_EQ(node->getShading().kind, c.want.kind) << what;
        EXPECT_FLOAT_EQ(node->getShading().r, c.want.r) << what;
        EXPECT_FLOAT_EQ(node->getShading().g, c.want.g) << what;
        EXPECT_FLOAT_EQ(node->getShading().b, c.want.b) << what;
        EXPECT_EQ(child->getShading(), host::NodeShading{}) << what; // the node only
        EXPECT_EQ(node->getUserValue("shader"), nullptr);
    }
}

TEST(ShadeNode, LaterKindReplacesEarlierAndBadInputKeepsIt) {
    auto node = host::Node::create();
    util::shadeNode(node, "outline", "0,0,1");
    util::shadeNode(node, "gray");
    EXPECT_EQ(node->getShading().kind, Kind::Grey);
    // A known kind with an unreadable colour must change nothing, not even the kind: the node
    // stays grey instead of turning into an outline.
    util::shadeNode(node, "outline", "broken");
    util::shadeNode(node, "unknown");
    EXPECT_EQ(node->getShading().kind, Kind::Grey);
    util::shadeNode(nullptr, "gray"); // nothing to do
}

TEST(NewEditBox, BackgroundFromFrameFileOrPreparedImage) {
    util::EditBoxParams p;
    p.size = {240, 48};
    // A leading # selects a sprite frame and is dropped from the name; a string without it is
    // taken as a file.
    p.image = "#null";
    p.x = 10; // without y: position untouched
    auto framed = util::newEditBox(p);
    EXPECT_EQ(framed->getBackground(), "null");
    EXPECT_EQ(framed->getBackgroundType(), host::TextureResType::Plist);
    EXPECT_EQ(framed->getPosition(), (host::Vec2{0, 0}));
    EXPECT_EQ(framed->getContentSize(), (host::Size{240, 48}));

    p.image = "ui/input.png";
    auto filed = util::newEditBox(p);
    EXPECT_EQ(filed->getBackground(), "ui/input.png");
    EXPECT_EQ(filed->getBackgroundType(), host::TextureResType::Local);

    // The image field also accepts a finished ImageView. The box then uses that very object,
    // resizes it to its own size and reports an empty background name.
    auto sprite = host::ImageView::create("input_bg", host::TextureResType::Plist);
    sprite->setScale9Enabled(true);
    p.image = sprite;
    // The same params are reused, so x is still 10; with y present as well the position is finally
    // applied.
    p.y = 20;
    auto prepared = util::newEditBox(p);
    EXPECT_EQ(prepared->getBackgroundImage(), sprite);
    EXPECT_EQ(prepared->getBackground(), "");
    EXPECT_EQ(sprite->getContentSize(), (host::Size{240, 48}));
    EXPECT_EQ(prepared->getPosition(), (host::Vec2{10, 20}));
    EXPECT_EQ(prepared->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
}

} // namespace util_shade_edit_box_test

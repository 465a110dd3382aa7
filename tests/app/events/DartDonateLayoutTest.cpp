// The escort and donation layouts: each loads, its root is its last row with parent 0, every named
// node has its kind, parent, fixed text, visibility, user data, picture, size and font size, the
// donation file's fixed rows come first in their order, the day's donation is red; the "nocache"
// images are still built and shown; the grade list reloaded with four cells lays them out in one
// row that fills its width; and the donation screen's second close button covers the first, a tap
// on either closing the screen.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace dart_donate_layout_test {

using utiltest::tapThrough;

constexpr const char* kDartLayout = "uilayout/PanelDart.uif";
constexpr const char* kDonateLayout = "uilayout/PanelDonate.uif";

// These values are matched against the kinds stored in the layout rows, so they keep their gaps
// and must not be renumbered; the order of the names has no meaning of its own.
enum DartDonateKind { kDdPanel = 0, kDdImage = 1, kDdButton = 2, kDdText = 3, kDdList = 9, kDdRich = 13 };

// Both files share one table, and each row names its own file. After the visibility come two
// optional columns, user data and font size: the escort texts pin sizes such as 18 and 16, while
// the donation rows leave the size out. The parents show the different build: escort nodes hang
// from the root PanelDart, donation nodes from the background PanelDonate_bj1, which itself hangs
// from Canvas.
std::vector<screentest::LayoutNode> dartDonateNodes() {
    const char* dart = kDartLayout;
    const char* don = kDonateLayout;
    // User data is compared as text, so the order and spelling of the parts count. The two escort
    // action buttons carry both parts, the donation screen's close buttons just the zoom.
    const std::string button = "outline(0e0600,1);zoomscale(-0.12)";
    const std::string zoom = "zoomscale(-0.12)";
    std::vector<screentest::LayoutNode> nodes{
        {dart, "panel_bg", "PanelDart", kDdImage, std::nullopt, true, "nocache"},
        {dart, "title", "PanelDart", kDdImage, std::nullopt, true},
        {dart, "img_bg", "PanelDart", kDdImage, std::nullopt, true, "nocache"},
        {dart, "panel_close", "PanelDart", kDdButton, std::nullopt, true},
        {dart, "bg_bottom", "PanelDart", kDdImage, std::nullopt, true},
        {dart, "Text_5", "PanelDart", kDdText, "押镖说明：", true, std::nullopt, 18},
        {dart, "list_base_attr", "PanelDart", kDdList, std::nullopt, true},
        {dart, "richLabel_labDesp", "list_base_attr", kDdRich, "", true},
        {dart, "listDart", "PanelDart", kDdList, std::nullopt, true, "4|1|5|0"},
        {dart, "render", "listDart", kDdPanel, std::nullopt, true},
        {dart, "renderBg", "render", kDdImage, std::nullopt, true},
        {dart, "selectBg", "render", kDdImage, std::nullopt, true},
        {dart, "Text_5_1", "PanelDart", kDdText, "押送时间：", true, std::nullopt, 18},
        {dart, "labTime", "PanelDart", kDdText, "--", true, std::nullopt, 18},
        {dart, "Text_5_2", "PanelDart", kDdText, "押送奖励：", true, std::nullopt, 18},
        {dart, "labAward", "PanelDart", kDdText, "--", true, std::nullopt, 18},
        {dart, "Text_5_3", "PanelDart", kDdText, "金币奖励：", true, std::nullopt, 18},
        {dart, "lanExp", "PanelDart", kDdText, "--", true, std::nullopt, 18},
        {dart, "Text_5_4", "PanelDart", kDdText, "内功经验：", true, std::nullopt, 18},
        {dart, "labMoney", "PanelDart", kDdText, "--", true, std::nullopt, 18},
        {dart, "btnRefreshDart", "PanelDart", kDdButton, "刷新囚犯", true, button, 18},
        {dart, "btnStartDart", "PanelDart", kDdButton, "开始押送", true, button, 18},
        {dart, "Text_5_1_1_0", "PanelDart", kDdText, "剩余押镖次数：", true, std::nullopt, 16},
        {dart, "labYuTimes", "PanelDart", kDdText, "2/2", true, std::nullopt, 16},

        {don, "PanelDonate_bj1", "Canvas", kDdImage, std::nullopt, true},
        {don, "PanelDonate_zt8", "PanelDonate_bj1", kDdImage, std::nullopt, true},
        {don, "panel_close", "PanelDonate_bj1", kDdButton, std::nullopt, true, zoom},
        {don, "panel_close1", "PanelDonate_bj1", kDdButton, std::nullopt, true, zoom},
        {don, "player1", "PanelDonate_bj1", kDdImage, std::nullopt, true},
        {don, "player2", "PanelDonate_bj1", kDdImage, std::nullopt, true},
        {don, "player3", "PanelDonate_bj1", kDdImage, std::nullopt, true},
        {don, "info1", "PanelDonate_bj1", kDdText, "1.捐献前三名分别获得额外属性加成", true},
        {don, "info2", "PanelDonate_bj1", kDdText, "2.富豪榜每日零点清空重新计算", true},
        {don, "juanxianed", "PanelDonate_bj1", kDdText, "", true},
        {don, "info3", "PanelDonate_bj1", kDdText, "", true},
        {don, "info4", "PanelDonate_bj1", kDdText, "永久称号:国王", true},
        // The names the screen asks for in the rest of the list; the two panels wait hidden.
        {don, "Button1", "PanelDonate_bj1", kDdButton, std::nullopt, true},
        {don, "Button2", "PanelDonate_bj1", kDdButton, std::nullopt, true},
        {don, "att_panel", "PanelDonate_bj1", kDdPanel, std::nullopt, false},
        {don, "close", "att_panel", kDdButton, std::nullopt, true},
        {don, "shuru_panel", "PanelDonate_bj1", kDdPanel, std::nullopt, false},
        {don, "close", "shuru_panel", kDdButton, std::nullopt, true},
        {don, "Button", "shuru_panel", kDdButton, std::nullopt, true},
        {don, "PanelDonate_bj9", "shuru_panel", kDdImage, std::nullopt, true},
        {don, "gold", "shuru_panel", kDdText, std::nullopt, true},
        {don, "num", "PanelDonate_bj9", kDdText, std::nullopt, true},
        {don, "info5", "PanelDonate_bj1", kDdText, "", true},
        {don, "info7", "PanelDonate_bj1", kDdText, "", true},
        {don, "info9", "PanelDonate_bj1", kDdText, "", true},
        {don, "effects", "player1", kDdPanel, std::nullopt, true},
    };
    // Each turn adds four rows: one numbered text under att_panel and three texts under that
    // turn's player, twelve in all. The names attinfo, playername and juanxian therefore occur
    // three times in the file, told apart by their parents player1 to player3.
    for (int n = 1; n <= 3; ++n) {
        nodes.push_back({don, "att_num" + std::to_string(n), "att_panel", kDdText, "", true});
        for (const char* name : {"attinfo", "playername", "juanxian"})
            nodes.push_back({don, name, "player" + std::to_string(n), kDdText, "", true});
    }
    return nodes;
}

// Gives the first row of that name and ignores its parent, so it suits names that stand once in a
// file. For a repeated one such as close or attinfo it would silently pick whichever comes first.
// The result points into the given vector and is valid as long as that vector lives unchanged.
const UILayoutNode* dartDonateRow(const std::vector<UILayoutNode>& rows, const std::string& name) {
    for (const auto& r : rows)
        if (r.n == name)
            return &r;
    return nullptr;
}

// This case works on the rows as read from the files and opens no screen, so it needs no fixture.
// The node table covers structure and texts first; pictures, sizes and the order of the rows
// follow.
TEST(DartDonateLayouts, BothFilesHoldTheirNamedNodes) {
    const auto nodes = dartDonateNodes();
    screentest::expectLayoutRows(kDartLayout, "PanelDart", nodes);
    screentest::expectLayoutRows(kDonateLayout, "Canvas", nodes);

    struct Look {
        const char* file;
        std::string name;
        // The defaults let an entry end early: the title row gives just a picture. An empty
        // optional here skips its comparison, so leaving out res does not claim that the node has
        // no picture.
        std::optional<std::string> res = std::nullopt, sel = std::nullopt, dis = std::nullopt;
        std::optional<double> w = std::nullopt, h = std::nullopt;
        // Unlike the optionals above, this field is checked for each entry, so leaving it out
        // asserts that the picture is not stretched that way.
        bool scale9 = false;
    };
    const std::vector<Look> looks{
        {kDartLayout, "PanelDart", std::nullopt, std::nullopt, std::nullopt, 997, 576},
        {kDartLayout, "panel_bg", "bg_max2", std::nullopt, std::nullopt, 997, 576},
        {kDartLayout, "title", "yasongbiaoche"},
        {kDartLayout, "img_bg", "img_jybg", std::nullopt, std::nullopt, 928, 508, true},
        {kDartLayout, "panel_close", "btn_close", std::nullopt, "Button_Disable"},
        {kDartLayout, "bg_bottom", "img_scale_bg1", std::nullopt, std::nullopt, 880, 160, true},
        {kDartLayout, "list_base_attr", std::nullopt, std::nullopt, std::nullopt, 320, 130},
        {kDartLayout, "richLabel_labDesp", std::nullopt, std::nullopt, std::nullopt, 320},
        {kDartLayout, "listDart", std::nullopt, std::nullopt, std::nullopt, 880, 300},
        {kDartLayout, "render", std::nullopt, std::nullopt, std::nullopt, 215, 302},
        {kDartLayout, "renderBg", "img_dart_1", std::nullopt, std::nullopt, 211, 302},
        {kDartLayout, "selectBg", "img_dart_select", std::nullopt, std::nullopt, 211, 302},
        {kDartLayout, "btnRefreshDart", "btn_red_normal"},
        {kDartLayout, "btnStartDart", "btn_red_normal"},
        {kDonateLayout, "Canvas", std::nullopt, std::nullopt, std::nullopt, 1442, 872},
        {kDonateLayout, "PanelDonate_bj1", "PanelDonate_bj1"},
        {kDonateLayout, "PanelDonate_zt8", "PanelDonate_zt8"},
        {kDonateLayout, "panel_close", "bag_close", "bag_close"},
        {kDonateLayout, "panel_close1", "img_close_head", "img_close_head", std::nullopt, 150, 150},
        {kDonateLayout, "player1", "PanelDonate_bj4", std::nullopt, std::nullopt, 254, 48},
        {kDonateLayout, "player2", "PanelDonate_bj4", std::nullopt, std::nullopt, 254, 48},
        {kDonateLayout, "player3", "PanelDonate_bj4", std::nullopt, std::nullopt, 254, 48},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(std::string(l.file) + " " + l.name);
        auto rows = UILayoutLoader::readRows(l.file);
        ASSERT_TRUE(rows);
        const UILayoutNode* row = dartDonateRow(*rows, l.name);
        ASSERT_TRUE(row);
        if (l.res) {
            EXPECT_EQ(row->res, l.res);
        }
        if (l.sel) {
            EXPECT_EQ(row->sel, l.sel);
        }
        if (l.dis) {
            EXPECT_EQ(row->dis, l.dis);
        }
        if (l.w) {
            EXPECT_EQ(row->w, l.w);
        }
        if (l.h) {
            EXPECT_EQ(row->h, l.h);
        }
        // A row without the ss field counts as false. So img_bg and bg_bottom must carry it as
        // true, and title passes whether the field is absent or false.
        EXPECT_EQ(row->ss.value_or(false), l.scale9);
    }

    auto dartRows = UILayoutLoader::readRows(kDartLayout);
    ASSERT_TRUE(dartRows);
    const UILayoutNode* rules = dartDonateRow(*dartRows, "list_base_attr");
    ASSERT_TRUE(rules);
    // The missing user data is asserted outright, in contrast to listDart, whose row in the node
    // table carries 4|1|5|0.
    EXPECT_FALSE(rules->ud) << "a plain list view";
    // A row without a direction reads as 1, the value taken for vertical here. The look-ups are
    // dereferenced without a null check, which relies on the table above: it names both lists and
    // richLabel_labDesp, and its ASSERT ends the test when one is missing.
    for (const char* name : {"list_base_attr", "listDart"})
        EXPECT_EQ(dartDonateRow(*dartRows, name)->d.value_or(1), 1) << name << " vertical";
    EXPECT_EQ(dartDonateRow(*dartRows, "richLabel_labDesp")->fs, 16);

    // The donation root is the last row and everything else hangs from the background.
    auto donateRows = UILayoutLoader::readRows(kDonateLayout);
    ASSERT_TRUE(donateRows);
    // Must come before the reads of the last row, since back() on an empty vector is undefined.
    ASSERT_FALSE(donateRows->empty());
    EXPECT_EQ(donateRows->back().n, "Canvas");
    EXPECT_EQ(donateRows->back().parent, 0);
    // The fixed rows open the list in their order; the rest of the nodes follow them.
    const std::vector<std::string> opening{"PanelDonate_bj1", "PanelDonate_zt8", "panel_close", "panel_close1",
                                           "player1",         "player2",         "player3",     "info1",
                                           "info2",           "juanxianed",      "info3",       "info4"};
    // Strictly greater does two jobs: it keeps the index in the loop below within the rows, and it
    // demands at least one row after the twelve listed names.
    ASSERT_GT(donateRows->size(), opening.size());
    // A row without a name is compared as an empty string and so fails with its position instead
    // of throwing. The message counts from 1, so index 0 is reported as row 1.
    for (size_t i = 0; i < opening.size(); ++i)
        EXPECT_EQ((*donateRows)[i].n.value_or(""), opening[i]) << "row " << i + 1;
}

// The screen cases need a suite name of their own, because googletest does not let one suite mix
// TEST with TEST_F and the layout case above is a plain TEST.
class DartDonateScreens : public screentest::ScreenFixture {};

TEST_F(DartDonateScreens, TheNocacheImagesAreBuiltAndTheFourGradesFillOneRow) {
    open("menu_escort");
    frames(2);
    for (const char* name : {"panel_bg", "img_bg"}) {
        auto image = widget<host::ImageView>("menu_escort", name);
        ASSERT_TRUE(image) << name;
        EXPECT_TRUE(seen("menu_escort", name)) << name;
    }
    auto list = widget<UITableView>("menu_escort", "listDart");
    ASSERT_TRUE(list);
    // The four cells are there from opening the screen, before the test pushes a record. The
    // positions below are therefore those of the list as the screen itself filled it.
    ASSERT_EQ(list->getTotalLength(), 4);
    const float width = list->getContentSize().width;
    EXPECT_FLOAT_EQ(width, 880);
    auto first = list->getModelByIndex(1);
    ASSERT_TRUE(first);
    for (int n = 1; n <= 4; ++n) {
        auto cell = list->getModelByIndex(n);
        ASSERT_TRUE(cell) << n;
        // A shared parent and an equal height together mean one row; a wrapped fourth cell would
        // differ in at least one of them.
        EXPECT_EQ(cell->getParent(), first->getParent()) << "one row";
        EXPECT_FLOAT_EQ(cell->getPositionY(), first->getPositionY()) << n;
        // The numbers follow from the template's width of 215 and a gap of 5. The first cell sits
        // at half its width, 107.5, and each further one 220 to the right: 327.5, 547.5 and 767.5.
        EXPECT_FLOAT_EQ(cell->getPositionX(), 107.5f + static_cast<float>(n - 1) * 220) << n;
    }
    // With a cell 215 wide this is 4 * 220 = 880, exactly the list's width. A wider cell or gap
    // would leave no room for the fourth grade, so template, gap and list width have to change
    // together.
    EXPECT_FLOAT_EQ(4 * (first->getContentSize().width + 5), width) << "four cells and their gaps fill the width";

    // The template has selectBg visible, so the record must do more than light the second cell:
    // the marks of grades 1, 3 and 4 have to be hidden as well.
    push("PanelDart", nlohmann::json{{"cmd", "updateDart"}, {"curData", {{"dartLev", 2}}}});
    frames(2);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(list->getModelByIndex(n)->findByName("selectBg")->isVisible(), n == 2) << n;
}

TEST_F(DartDonateScreens, TheDayDonationShowsInRed) {
    open("PanelDonate");
    frames(1);
    auto spent = widget<host::Text>("PanelDonate", "juanxianed");
    ASSERT_TRUE(spent);
    const host::Color4B c = spent->getTextColor();
    // The bounds accept shades of red rather than one value: 255,0,0 passes, white fails on green
    // and blue, and a dark red below 200 fails on the first line. The unary plus makes the message
    // print the channels as numbers instead of characters.
    EXPECT_GE(c.r, 200) << +c.r << "|" << +c.g << "|" << +c.b;
    EXPECT_LE(c.g, 80);
    EXPECT_LE(c.b, 80);
}

TEST_F(DartDonateScreens, TheSecondCloseButtonCoversTheFirstAndEitherClosesTheScreen) {
    open("PanelDonate");
    frames(1);
    auto closeA = widget<host::Button>("PanelDonate", "panel_close");
    auto closeB = widget<host::Button>("PanelDonate", "panel_close1");
    ASSERT_TRUE(closeA);
    ASSERT_TRUE(closeB);
    // Equal positions alone do not say which button lies on top. That is decided by the order
    // among the siblings, which is compared next.
    EXPECT_EQ(closeA->getPosition(), closeB->getPosition());
    // A reference into the parent's own child list, not a copy, so it is used before the taps
    // below close the screen.
    const auto& siblings = closeA->getParent()->getChildren();
    const auto at = [&](const host::NodePtr& n) {
        return std::find(siblings.begin(), siblings.end(), n) - siblings.begin();
    };
    EXPECT_GT(at(closeB), at(closeA)) << "drawn above the first";
    // The first turn finds the screen still open, the second has to open it again because the
    // first tap closed it. The button is looked up by name in each turn, since closeA and closeB
    // were taken from the first opening.
    for (const char* name : {"panel_close", "panel_close1"}) {
        SCOPED_TRACE(name);
        if (!isOpen("PanelDonate")) {
            open("PanelDonate");
            frames(1);
        }
        tapThrough(widget("PanelDonate", name));
        frames(1);
        EXPECT_FALSE(isOpen("PanelDonate"));
    }
}

} // namespace dart_donate_layout_test

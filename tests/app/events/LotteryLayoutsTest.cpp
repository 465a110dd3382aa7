// The layouts of the treasure hunt, its points exchange and the red-packet and sponsor-title
// claims: each loads, its root is the last top-level row, and every named node stands under its
// parent with its kind, text and visibility; the red-packet layout also with its pictures, sizes
// and press zoom.
#include "app/ui/UILayoutLoader.h"
#include "support/LayoutRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lottery_layouts_test {

using screentest::LayoutNode;

// Each path is used twice: to open a layout, and as the first field of that layout's expected
// nodes. The nodes of all four layouts end up in one list, where names repeat (box_tab is in two
// of them), so the path is what tells them apart.
constexpr const char* kLotteryLayout = "uilayout/PanelLottery.uif";
constexpr const char* kLotteryExLayout = "uilayout/PanelLotteryExchange.uif";
constexpr const char* kAnchorLayout = "uilayout/PanelAnchor.uif";
constexpr const char* kNamingLayout = "uilayout/PanelNaming.uif";
// The numbers are the kinds as the layout rows store them; the second test compares a row's type
// with them directly.
constexpr int kLayoutPanel = 0, kLayoutImage = 1, kLayoutButton = 2, kLayoutLabel = 3, kLayoutList = 9;
// Goes in as the last field of an expected node. Button2 is the one button of the red-packet table
// without it, and the second test checks the same exception on the rows.
const std::string kLayoutZoom = "zoomscale(-0.12)";

// Builds 46 expected nodes: 12 written out, 7 buttons, 3 labels, 5 pairs of box and mark, and 14
// icons. Runs of numbered names come from loops, so a change in how many the layout has means
// changing a loop bound here.
std::vector<LayoutNode> lotteryLayoutNodes() {
    const char* f = kLotteryLayout;
    const std::string hunt = "lotteryBglayer";
    std::vector<LayoutNode> n = {
        {f, "panelBg", "PanelLottery", kLayoutImage, std::nullopt, true},
        {f, "imgTitle", "PanelLottery", kLayoutImage, std::nullopt, true},
        {f, "panel_close", "PanelLottery", kLayoutButton, std::nullopt, true},
        {f, "box_tab", "PanelLottery", kLayoutPanel, std::nullopt, true, "tabv(寻宝,仓库)"},
        {f, hunt, "PanelLottery", kLayoutPanel, std::nullopt, true},
        {f, "lotteryBg", hunt, kLayoutImage, std::nullopt, true},
        {f, "labVcion", hunt, kLayoutLabel, std::nullopt, true},
        {f, "lblBMoney", hunt, kLayoutLabel, std::nullopt, true},
        {f, "labJiFen", hunt, kLayoutLabel, std::nullopt, true},
        {f, "bar", hunt, kLayoutImage, std::nullopt, true, "UILoadingBar"},
        {f, "myList", hunt, kLayoutList, std::nullopt, true},
        {f, "worldList", hunt, kLayoutList, std::nullopt, true},
    };
    for (const char* b :
         {"btnOneKey", "btnOneKey1", "btnLottery1", "btnLottery5", "btnLottery10", "btnDuiHuan", "btnChongZhi"})
        n.push_back({f, b, hunt, kLayoutButton, std::nullopt, true});
    for (const char* l : {"labNeed1", "labNeed5", "labNeed10"})
        n.push_back({f, l, hunt, kLayoutLabel, std::nullopt, true});
    // Each box button comes with an imgLing picture of the same number, which starts hidden while
    // the button starts visible.
    for (int i = 1; i <= 5; ++i) {
        n.push_back({f, "btnBox" + std::to_string(i), hunt, kLayoutButton, std::nullopt, true});
        n.push_back({f, "imgLing" + std::to_string(i), hunt, kLayoutImage, std::nullopt, false});
    }
    for (int i = 1; i <= 14; ++i)
        n.push_back({f, "icon" + std::to_string(i), hunt, kLayoutImage, std::nullopt, true});
    return n;
}

// The nodes nest three deep: the root holds listExchange, that holds render, and render holds the
// parts of one row. The parent field must follow that nesting; img_add and needItem are the two
// parts that start hidden.
std::vector<LayoutNode> exchangeLayoutNodes() {
    const char* f = kLotteryExLayout;
    const std::string root = "PanelLotteryExchange";
    return {
        {f, "imgBg", root, kLayoutImage, std::nullopt, true},
        {f, "box_tab", root, kLayoutPanel, std::nullopt, true},
        {f, "btnLottery", root, kLayoutButton, std::nullopt, true},
        {f, "curJiFen", root, kLayoutLabel, std::nullopt, true},
        {f, "listExchange", root, kLayoutList, std::nullopt, true},
        {f, "render", "listExchange", kLayoutPanel, std::nullopt, true},
        {f, "labName", "render", kLayoutLabel, std::nullopt, true},
        {f, "icon", "render", kLayoutImage, std::nullopt, true},
        {f, "needJiFen", "render", kLayoutLabel, std::nullopt, true},
        {f, "img_add", "render", kLayoutImage, std::nullopt, false},
        {f, "needItem", "render", kLayoutLabel, std::nullopt, false},
        {f, "btnExchange", "render", kLayoutButton, std::nullopt, true},
        {f, "exchangeList", root, kLayoutList, std::nullopt, true},
    };
}

// An expected node with the picture and size that only the second test compares. An empty res or a
// w of 0 means there is nothing to compare; h has no mark of its own and is skipped together with
// w.
struct AnchorRow {
    LayoutNode node;
    std::string res;
    float w, h;
};

// Builds 24 rows: 6 written out, 4 for each of the 3 cards, and 6 item cells. The first test takes
// just the node of each row, the second takes the whole row.
std::vector<AnchorRow> anchorLayoutRows() {
    const char* f = kAnchorLayout;
    const std::string bg = "PanelAnchor_bj1";
    std::vector<AnchorRow> n = {
        {{f, bg, "Canvas", kLayoutImage, std::nullopt, true}, "PanelAnchor_bj1", 0, 0},
        {{f, "PanelAnchor_zt3", bg, kLayoutImage, std::nullopt, true}, "PanelAnchor_zt3", 147, 38},
        {{f, "panel_close", bg, kLayoutButton, std::nullopt, true, kLayoutZoom}, "bag_close", 41, 42},
        {{f, "PanelAnchor_zt2", bg, kLayoutImage, std::nullopt, true}, "PanelAnchor_zt2", 358, 40},
        {{f, "Button1", bg, kLayoutButton, "首次领取", true, kLayoutZoom}, "PanelAnchor_al2", 188, 68},
        {{f, "Button2", bg, kLayoutButton, "", false}, "PanelAnchor_al20", 188, 68},
    };
    // What differs between the cards. The buttons are named Button, Button3 and Button4, as
    // Button2 is already a button directly on the background.
    const struct {
        const char* card;
        const char* text;
        const char* button;
    } cards[] = {{"PanelAnchor_bj2", "每日可领取10元充值红包", "Button"},
                 {"PanelAnchor_bj3", "每日可领取50元充值红包", "Button3"},
                 {"PanelAnchor_bj4", "每日可领取100元充值红包", "Button4"}};
    for (const auto& c : cards) {
        // All three cards show the picture PanelAnchor_bj2, whatever the card's own name, so the
        // picture is not taken from c.card.
        n.push_back({{f, c.card, bg, kLayoutImage, std::nullopt, true}, "PanelAnchor_bj2", 295, 376});
        // This name and info occur once under every card, so only the parent makes such a row
        // unique.
        n.push_back({{f, "PanelAnchor_zt1", c.card, kLayoutImage, std::nullopt, true}, "PanelAnchor_zt1", 193, 67});
        n.push_back({{f, "info", c.card, kLayoutLabel, c.text, true}, "", 0, 0});
        n.push_back(
            {{f, c.button, c.card, kLayoutButton, std::nullopt, true, kLayoutZoom}, "PanelAnchor_al1", 106, 106});
    }
    for (int i = 1; i <= 6; ++i)
        n.push_back({{f, "item_box" + std::to_string(i), bg, kLayoutImage, std::nullopt, true},
                     "PanelMapTransfer_cellbox",
                     77,
                     78});
    return n;
}

// Builds 31 nodes: one label, then for each of three panels the panel itself, six attribute labels
// and three more parts. For p = 2 the parent of att_1 to att_6 is Panel_2.
std::vector<LayoutNode> namingLayoutNodes() {
    const char* f = kNamingLayout;
    std::vector<LayoutNode> n = {{f, "info3", "PanelNaming_bj1", kLayoutLabel, std::nullopt, true}};
    for (int p = 1; p <= 3; ++p) {
        const std::string panel = "Panel_" + std::to_string(p);
        n.push_back({f, panel, "PanelNaming_bj1", kLayoutPanel, std::nullopt, true});
        // The text here is an empty string and not nullopt: these labels are expected to be blank.
        for (int a = 1; a <= 6; ++a)
            n.push_back({f, "att_" + std::to_string(a), panel, kLayoutLabel, "", true});
        n.push_back({f, "special", panel, kLayoutPanel, std::nullopt, true});
        n.push_back({f, "Button", panel, kLayoutButton, std::nullopt, true});
        n.push_back({f, "Buttonyc", panel, kLayoutImage, std::nullopt, false});
    }
    return n;
}

// Gathers the nodes of all four layouts first, then checks each layout's rows against that list
// and its built root against the size given here.
TEST(LotteryLayouts, EachLayoutHoldsItsNamedNodes) {
    const struct {
        const char* path;
        const char* root;
        float w, h;
    } roots[] = {{kLotteryLayout, "PanelLottery", 1100, 660},
                 {kLotteryExLayout, "PanelLotteryExchange", 997, 576},
                 {kAnchorLayout, "Canvas", 1184, 872},
                 {kNamingLayout, "PanelNaming", 1184, 872}};
    std::vector<LayoutNode> want = lotteryLayoutNodes();
    for (auto& n : exchangeLayoutNodes())
        want.push_back(n);
    for (auto& r : anchorLayoutRows())
        want.push_back(r.node);
    for (auto& n : namingLayoutNodes())
        want.push_back(n);
    // Every pass hands over the whole list, so a node whose path matches none of these roots would
    // have no layout to be checked in.
    for (const auto& r : roots) {
        SCOPED_TRACE(r.path);
        screentest::expectLayoutRows(r.path, r.root, want);
        screentest::expectBuiltRoot(r.path, r.root, r.w, r.h);
    }
}

// Works on the raw rows for pictures, sizes and zoom, and then on the built view for what the rows
// alone do not show: the root's children and the final positions.
TEST(LotteryLayouts, TheRedPacketLayoutHasItsPicturesSizesAndPressZoom) {
    auto rows = UILayoutLoader::readRows(kAnchorLayout);
    ASSERT_TRUE(rows);
    for (const auto& r : anchorLayoutRows()) {
        SCOPED_TRACE(r.node.parent + "/" + r.node.name);
        const auto found = screentest::layoutRowsUnder(*rows, r.node.name, r.node.parent);
        // Exactly one match: none means the node is gone, two would leave open which one is meant.
        // The check is fatal because the next line reads found[0].
        ASSERT_EQ(found.size(), 1u);
        const UILayoutNode& row = *found[0];
        // The info labels have no picture to compare.
        if (!r.res.empty()) {
            EXPECT_EQ(row.res, r.res);
        }
        // Skips the background and the info labels, whose sizes the table leaves at 0.
        if (r.w > 0) {
            EXPECT_EQ(row.w, r.w);
            EXPECT_EQ(row.h, r.h);
        }
        // The kind comes from the row that was read, not from the table.
        if (row.type == kLayoutButton) {
            EXPECT_EQ(row.sel, r.res) << "the same picture pressed";
            EXPECT_EQ(row.ud.has_value(), r.node.name != "Button2") << "every button but Button2 zooms";
        }
        if (r.node.name == "info" || r.node.name == "Button1") {
            EXPECT_EQ(row.fs, 20);
        }
    }
    // The root is a plain panel with nothing but the background above it, and no drag strip.
    for (const auto& row : *rows)
        EXPECT_NE(row.type, 14) << row.n.value_or("");
    auto view = UILayoutLoader::load(kAnchorLayout);
    ASSERT_TRUE(view);
    // Fatal, since front() needs a child to read.
    ASSERT_EQ(view->getChildren().size(), 1u);
    EXPECT_EQ(view->getChildren().front()->getName(), "PanelAnchor_bj1");
    // Button2 stands where Button1 does.
    EXPECT_EQ(view->findByName("Button2")->getPosition(), view->findByName("Button1")->getPosition());
}

} // namespace lottery_layouts_test

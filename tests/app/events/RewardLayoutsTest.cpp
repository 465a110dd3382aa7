// The reward layouts: the optional reward pick, the treasure depot page and the choose-one box
// load, have their root as the last top-level record, and hold every named node with its kind,
// size, picture, text, style and visibility; the depot's recycle button is found but never seen.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"
#include "support/LayoutRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace reward_layouts_test {

// Checks three reward layout files against tables of expected nodes, first as raw rows and then as
// a built view. rewardLayouts() supplies the tables, and the first test looks up each row by name
// and compares the fields its entry fills in. Kind and visibility are compared for every entry,
// while an empty optional leaves that field unchecked. The other two tests cover what the tables
// can't say: colours, the order of positions, and how the hidden button is placed. Entries are
// written positionally, so the order of the struct's fields matters.
struct RewardLayoutNode {
    std::string name;
    int type;
    bool visible = true;
    std::optional<std::string> res = std::nullopt;
    std::optional<std::string> text = std::nullopt;
    std::optional<double> w = std::nullopt, h = std::nullopt;
    std::optional<std::string> ud = std::nullopt;
    std::optional<std::string> parent = std::nullopt; // the name of the node it hangs from
};

// One layout file with the name and size its root must have. The nodes may be listed in any order,
// since each is looked up by name.
struct RewardLayout {
    std::string path;
    std::string root;
    double w, h;
    std::vector<RewardLayoutNode> nodes;
};

// Builds the expectations afresh on each call. Sizes, pictures and styles are copied literals, so
// a deliberate edit to a layout file has to be made here as well.
std::vector<RewardLayout> rewardLayouts() {
    const std::string zoom = "zoomscale(-0.12)";
    // This name serves both as the frame's own node name and as the parent of what hangs from it.
    const std::string frame = "PanelOptional_bj1";
    RewardLayout optional{"uilayout/PanelOptional.uif", "Canvas", 553, 608, {}};
    optional.nodes = {
        {"PanelOptional_bj1", 1, true, "PanelOptional_bj1", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         "Canvas"},
        {"info1", 3, true, std::nullopt, "10-40级转生", std::nullopt, std::nullopt, std::nullopt, frame},
        {"info2", 3, true, std::nullopt, "41-80级转生", std::nullopt, std::nullopt, std::nullopt, frame},
        {"info3", 3, true, std::nullopt, "81-99级转生", std::nullopt, std::nullopt, std::nullopt, frame},
        {"panel_close", 2, true, "PanelOptional_bj3", std::nullopt, 47, 45, zoom, frame},
        {"test", 14, true, std::nullopt, std::nullopt, 520, 100, std::nullopt, "Canvas"},
    };
    // Adds a cell and a button for each of the 12 places, which with the six nodes above makes 30
    // entries.
    for (int n = 1; n <= 12; ++n) {
        optional.nodes.push_back({"itembox_" + std::to_string(n), 1, true, "PanelMapTransfer_cellbox", std::nullopt, 77,
                                  78, std::nullopt, frame});
        optional.nodes.push_back(
            {"Button_" + std::to_string(n), 2, true, "PanelOptional_bj2", std::nullopt, 82, 29, zoom, frame});
    }

    // Styles are compared as whole strings, so the order of the parts and the separator count too.
    const std::string style = "outline(0e0600,1);zoomscale(-0.12)";
    RewardLayout bag{"uilayout/PanelLottery_bag.uif", "PanelLottery_bag", 1030, 580, {}};
    bag.nodes = {
        {"Image_2", 1, true, "anniuditu", std::nullopt, 879, 580},
        {"listBag", 9, true, std::nullopt, std::nullopt, 900, 535, "11|1|4|5"},
        {"render", 0, true, std::nullopt, std::nullopt, 68, 68, std::nullopt, "listBag"},
        {"cellbg", 1, true, "img_cell", std::nullopt, 68, 68, std::nullopt, "render"},
        {"btnGetAll", 2, true, "btn_hongdianniu", "全部\n取出", 96, 72, style},
        {"btnTidy", 2, true, "btn_hongdianniu", "整 理", 96, 72, style},
        {"btnHuiShou", 2, false, "btn_new2", std::nullopt, 0, 0},
    };

    // These entries give only a name and a kind. Visibility falls back to true and is still
    // checked; picture, size and parent are not.
    RewardLayout uniform{"uilayout/PanelUniformSelect.uif", "PanelUniformSelect", 620, 420, {}};
    uniform.nodes = {{"panel_close", 2}};
    for (int i = 1; i <= 10; ++i) {
        uniform.nodes.push_back({"uniformselect_item" + std::to_string(i), 1});
        uniform.nodes.push_back({"uniformselect_btn" + std::to_string(i), 2});
    }
    return {optional, bag, uniform};
}

// Returns the first row with the name, so a later duplicate is never looked at, or null when there
// is none. The pointer points into the caller's vector and lasts only as long as that vector is
// alive and unchanged.
const UILayoutNode* rewardLayoutRow(const std::vector<UILayoutNode>& rows, const std::string& name) {
    for (const auto& r : rows)
        if (r.n == name)
            return &r;
    return nullptr;
}

TEST(RewardLayouts, EachLayoutHoldsItsNamedNodesAsItsTableGivesThem) {
    // A failed ASSERT leaves the whole test, so the layouts after it are not reached; a failed
    // EXPECT lets the loop go on. The traces put the file and node name into each message.
    for (const auto& layout : rewardLayouts()) {
        SCOPED_TRACE(layout.path);
        auto rows = UILayoutLoader::readRows(layout.path);
        ASSERT_TRUE(rows);
        ASSERT_FALSE(rows->empty());
        const UILayoutNode* root = screentest::lastTopRow(*rows);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->n, layout.root);
        EXPECT_EQ(root->type, 0);
        EXPECT_EQ(root->w, layout.w);
        EXPECT_EQ(root->h, layout.h);

        for (const auto& want : layout.nodes) {
            SCOPED_TRACE(want.name);
            const UILayoutNode* row = rewardLayoutRow(*rows, want.name);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->type, want.type);
            // A row that doesn't state its visibility counts as hidden here, so a node expected to
            // be visible must say so in the file.
            EXPECT_EQ(row->v.value_or(false), want.visible);
            if (want.res) {
                EXPECT_EQ(row->res, want.res);
            }
            // A button with an expected picture must name the same one for its pressed state.
            // btnHuiShou is left out, so only its normal picture is compared.
            if (want.type == 2 && want.res && want.name != "btnHuiShou") {
                EXPECT_EQ(row->sel, want.res) << "the same picture pressed";
            }
            if (want.text) {
                EXPECT_EQ(row->text.value_or("<none>"), *want.text);
            }
            // Tests whether a width was given, not whether it is non-zero: the 0 by 0 of
            // btnHuiShou is still compared.
            if (want.w) {
                EXPECT_EQ(row->w, want.w);
            }
            if (want.h) {
                EXPECT_EQ(row->h, want.h);
            }
            if (want.ud) {
                EXPECT_EQ(row->ud, want.ud);
            }
            // Rows refer to their parent by id while the table gives a name, so the parent's row
            // is looked up first. For cellbg that is the row named render, whose id must equal
            // cellbg's parent.
            if (want.parent) {
                const UILayoutNode* up = rewardLayoutRow(*rows, *want.parent);
                ASSERT_TRUE(up);
                EXPECT_EQ(row->parent, up->id) << "under " << *want.parent;
            }
        }

        // The second pass loads the same file as a view, which shows that names, root size and
        // visibility survive the building and not just the parsing.
        auto view = UILayoutLoader::load(layout.path);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->getName(), layout.root);
        EXPECT_FLOAT_EQ(view->getContentSize().width, static_cast<float>(layout.w));
        EXPECT_FLOAT_EQ(view->getContentSize().height, static_cast<float>(layout.h));
        for (const auto& want : layout.nodes) {
            if (want.name == "render" || want.name == "cellbg")
                continue; // the list's cell template is no child
            // The search goes deeper than the root's own children: itembox_1, for one, hangs from
            // the frame and not from the root.
            auto n = view->findByName(want.name);
            ASSERT_TRUE(n) << want.name;
            EXPECT_EQ(n->isVisible(), want.visible) << want.name;
        }
    }
}

TEST(RewardLayouts, TheOptionalPicksTextsAndButtonsHaveTheirStyle) {
    auto rows = UILayoutLoader::readRows("uilayout/PanelOptional.uif");
    ASSERT_TRUE(rows);
    // Colours are compared as text in the file's own form, so spacing and separators must match
    // exactly.
    const std::pair<const char*, const char*> colours[] = {
        {"info1", "20|255|0"}, {"info2", "183|32|241"}, {"info3", "255|194|0"}};
    for (const auto& [name, colour] : colours) {
        const UILayoutNode* row = rewardLayoutRow(*rows, name);
        ASSERT_TRUE(row) << name;
        EXPECT_EQ(row->color, colour) << name;
        EXPECT_EQ(row->fs, 26) << name;
        EXPECT_EQ(row->ht, 1) << name << " centred";
    }
    for (int n = 1; n <= 12; ++n) {
        const UILayoutNode* row = rewardLayoutRow(*rows, "Button_" + std::to_string(n));
        ASSERT_TRUE(row) << n;
        // A missing text and an empty one both pass.
        EXPECT_EQ(row->text.value_or(""), "") << "no caption on " << n;
    }
    // Four places a row, top to bottom: 1-4, 5-8, 9-12, each under its heading.
    auto view = UILayoutLoader::load("uilayout/PanelOptional.uif");
    ASSERT_TRUE(view);
    // Reads a node's height on screen, where a larger y is higher. ASSERT can't be used in a
    // lambda that returns a value, so a missing node records a failure and yields 0. The heights
    // can be compared directly because the first test pins headings, cells and buttons to the same
    // parent.
    auto y = [&](const std::string& name) {
        auto n = view->findByName(name);
        EXPECT_TRUE(n) << name;
        return n ? n->getPositionY() : 0.f;
    };
    for (int band = 0; band < 3; ++band) {
        const float heading = y("info" + std::to_string(band + 1));
        for (int k = 1; k <= 4; ++k) {
            // For band 1 and k 3, n is 7: itembox_7 must be level with itembox_5 and below info2,
            // Button_7 below itembox_7, and info2 below Button_3.
            const int n = band * 4 + k;
            EXPECT_FLOAT_EQ(y("itembox_" + std::to_string(n)), y("itembox_" + std::to_string(band * 4 + 1))) << n;
            EXPECT_LT(y("itembox_" + std::to_string(n)), heading) << n;
            EXPECT_LT(y("Button_" + std::to_string(n)), y("itembox_" + std::to_string(n))) << n;
            // The first band has no row of buttons above it, so n - 4 would name a place that
            // doesn't exist.
            if (band > 0) {
                EXPECT_LT(heading, y("Button_" + std::to_string(n - 4))) << n;
            }
        }
    }
    // Looks only among the root's direct children, which fits the parent Canvas in the table.
    auto test = view->getChildByName("test");
    ASSERT_TRUE(test);
    // Position plus height gives the upper edge when y is the lower one. With the table's height
    // of 100, y must be 508 to reach the canvas height of 608.
    EXPECT_FLOAT_EQ(test->getPositionY() + test->getContentSize().height, 608) << "along the top edge";
}

TEST(RewardLayouts, TheDepotPageHasItsGridAndTheRecycleButtonIsNeverSeen) {
    auto rows = UILayoutLoader::readRows("uilayout/PanelLottery_bag.uif");
    ASSERT_TRUE(rows);
    const UILayoutNode* image = rewardLayoutRow(*rows, "Image_2");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->ss, true);
    EXPECT_EQ(image->sx, 26);
    EXPECT_EQ(image->sy, 26);
    EXPECT_EQ(image->sw, 28);
    EXPECT_EQ(image->sh, 28);
    // A row that gives no direction passes as vertical, since 1 stands in for the missing value.
    EXPECT_EQ(rewardLayoutRow(*rows, "listBag")->d.value_or(1), 1) << "vertical";
    for (const char* name : {"btnGetAll", "btnTidy"}) {
        const UILayoutNode* row = rewardLayoutRow(*rows, name);
        ASSERT_TRUE(row) << name;
        EXPECT_EQ(row->fs, 22) << name;
        EXPECT_EQ(row->tcolor, "234|221|191") << name;
    }

    auto page = UILayoutLoader::load("uilayout/PanelLottery_bag.uif");
    ASSERT_TRUE(page);
    // The cast gives null both when the node is missing and when it is of another class, so one
    // check covers both.
    auto list = std::dynamic_pointer_cast<UITableView>(page->findByName("listBag"));
    ASSERT_TRUE(list) << "a table view";
    EXPECT_FALSE(page->findByName("bagBg")) << "the treasure hunt's picture load finds nothing";
    auto getAll = page->findByName("btnGetAll");
    auto tidy = page->findByName("btnTidy");
    ASSERT_TRUE(getAll);
    ASSERT_TRUE(tidy);
    EXPECT_GT(getAll->getPositionY(), tidy->getPositionY()) << "take-all above sort";
    // The boundary is the picture's width, 879 in the table, so the button's x has to be greater
    // than that.
    EXPECT_GT(getAll->getPositionX(), page->findByName("Image_2")->getContentSize().width) << "at the right";

    // The button has to stay in the layout although it is hidden, because a lookup by name must
    // still return a node.
    auto recycle = page->findByName("btnHuiShou");
    ASSERT_TRUE(recycle) << "found by name";
    EXPECT_FALSE(recycle->isVisible());
    const host::Vec2 at = recycle->getPosition();
    const host::Size size = page->getContentSize();
    // Being past one edge on either axis is enough. The table makes the page 1030 wide, so an x of
    // 1030 would not count as outside but 1031 would.
    EXPECT_TRUE(at.x < 0 || at.y < 0 || at.x > size.width || at.y > size.height) << "far outside the page";
    EXPECT_EQ(recycle->getContentSize().width, 0);
    EXPECT_EQ(recycle->getContentSize().height, 0);
}

} // namespace reward_layouts_test

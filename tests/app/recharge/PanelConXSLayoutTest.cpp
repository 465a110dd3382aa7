// The layouts of the merged-server recharge pages: each loads, its root is the last top-level row,
// and every named node stands once at its place (names that repeat are told apart by the nodes
// above them) with its kind, picture, size, text, font, list direction, grid and visibility.
#include "app/ui/UILayoutLoader.h"
#include "support/LayoutRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace panel_con_xs_layout_test {

// One expected node. The entries below fill it by position, so a field added or moved here shifts
// the meaning of every list in conxsLayouts. Apart from path, kind and visible, a field left at
// nullopt means the test does not compare it, not that the row must lack it.
struct ConxsLayoutNode {
    std::string path; // names from the root down, "/" between them
    // Compared with the row's type. In the lists below 0 goes with bare containers such as
    // "Canvas" and "render", 1 with nodes that name a picture, 2 with buttons, 3 with labels and 9
    // with the lists.
    int kind;
    // Always compared, and a row without the flag counts as hidden, so the default demands a row
    // that states true.
    bool visible = true;
    std::optional<std::string> res = std::nullopt;
    // An empty string is a real expectation: it matches a label with empty text and also a row
    // that carries no text. Use nullopt to leave the text unchecked.
    std::optional<std::string> text = std::nullopt;
    // Each is compared on its own and exactly, without a tolerance. A row that has no size fails
    // as soon as one is expected here.
    std::optional<double> w = std::nullopt, h = std::nullopt;
    std::optional<std::string> fnt = std::nullopt;
    // Compared with the row's d. Lists with 1 hold entries as wide as the list itself (604 in 604,
    // 939 in 939); lists with 2 hold the 272 wide cards.
    std::optional<int64_t> direction = std::nullopt;
    // Compared as one whole text, so "1|1|0|30" and "1|1|20|0" must match character for character.
    std::optional<std::string> ud = std::nullopt;
};

struct ConxsLayout {
    const char* file;
    std::vector<ConxsLayoutNode> nodes;
    // The strips share one name and are therefore not listed in nodes, where a path may match one
    // row at most. Their order and number count, because the test compares the whole vector.
    std::vector<std::pair<double, double>> dragStrips; // sizes of the "test" strips under the root
};

// The font expected on the conxszg_topic label of all four pages; kConxsDigits below is the one of
// the conxszg_prize labels on the cards.
const std::string kConxsFont = "fonts/hefu_topic.fnt";
const std::string kConxsDigits = "fonts/commondigit.fnt";

// Builds the expectations page by page. Paths are put together from prefixes that end in "/", and
// the node a prefix stands for is named by cutting that last character: "Canvas/conxszg_panel/"
// becomes "Canvas/conxszg_panel". A prefix without its closing "/" would break both uses.
std::vector<ConxsLayout> conxsLayouts() {
    const std::string p = "Canvas/conxszg_panel/";
    ConxsLayout zg{"uilayout/PanelConXSZG.uif", {}, {{1020, 160}, {1020, 80}}};
    // The two views of this page repeat names such as conxszg_top_bg, sort_itembglist and
    // conxszg_claimed, so each view needs its own prefix to keep the paths distinct.
    const std::string v1 = p + "conxszg_bg1/", v2 = p + "conxszg_bg2/";
    const std::string row = v1 + "sort_itembglist/render/conxszg_render/";
    const std::string card = v2 + "sort_itembglist/render/conxszg_render/";
    // Both views are expected hidden, since the page shows one of them after a push. The buy
    // button and the stamp in the row and in the card start hidden too, while the bonus button
    // conxszg_claim_zb starts visible.
    zg.nodes = {
        {"Canvas", 0, true, std::nullopt, std::nullopt, 1184, 872},
        {p.substr(0, p.size() - 1), 1, true, "conxszg_bg7"},
        {p + "panel_close", 2, true, "conxszg_btn1", std::nullopt, 44, 44},
        {p + "conxszg_topic", 3, true, std::nullopt, "", std::nullopt, std::nullopt, kConxsFont},
        {p + "conxszg_bg1", 1, false, "conxszg_bg8", std::nullopt, 974, 713},
        {v1 + "conxszg_top_bg", 1, true, "conxszg_bg12"},
        {v1 + "conxszg_top_bg/conxszg_label_tip1", 3, true, std::nullopt, "活动倒计时："},
        {v1 + "conxszg_top_bg/conxszg_time_label", 3, true, std::nullopt, ""},
        {v1 + "conxszg_label_tip2", 3, true, std::nullopt, "当前充值次数："},
        {v1 + "conxszg_count_label", 3, true, std::nullopt, ""},
        {v1 + "conxszg_font1", 1, true, "conxszg_font15"},
        {v1 + "conxszg_bg1", 1, true, "conxszg_bg1", std::nullopt, 427, 334},
        {v1 + "conxszg_bg1/conxgzg_effect", 3, true, std::nullopt, ""},
        {v1 + "conxszg_claim_zb", 2, true, "conxszg_btn4", std::nullopt, 186, 63},
        {v1 + "conxszg_font", 1, true, "conxszg_font16"},
        {v1 + "conxszg_claimed", 1, false, "conxszg_bg9", std::nullopt, 93, 93},
        {v1 + "sort_itembglist", 9, true, std::nullopt, std::nullopt, 604, 530, std::nullopt, 1, "1|1|0|30"},
        {v1 + "sort_itembglist/render", 0, true, std::nullopt, std::nullopt, 604, 124},
        {row.substr(0, row.size() - 1), 1, true, "conxszg_bg10", std::nullopt, 604, 124},
        {row + "conxszg_label_tip", 3, true, std::nullopt, ""},
        {row + "conxszg_claim", 2, false, "conxszg_btn2", std::nullopt, 158, 54},
        {row + "conxszg_font", 1, false, "conxszg_font13"},
        {row + "conxszg_claimed", 1, false, "conxszg_bg9"},
        {p + "conxszg_bg2", 1, false, "conxszg_bg8", std::nullopt, 974, 713},
        {v2 + "conxszg_top_bg", 1, true, "conxszg_bg4"},
        {v2 + "conxszg_top_bg/conxszg_label_tip1", 3, true, std::nullopt, "活动倒计时："},
        {v2 + "conxszg_top_bg/conxszg_time_label", 3, true, std::nullopt, ""},
        {v2 + "conxszg_top_bg/conxszg_tip", 3, true, std::nullopt, "直购金额也会计入累计充值"},
        {v2 + "sort_itembglist", 9, true, std::nullopt, std::nullopt, 940, 530, std::nullopt, 2, "1|1|20|0"},
        {v2 + "sort_itembglist/render", 0, true, std::nullopt, std::nullopt, 272, 475},
        {card.substr(0, card.size() - 1), 1, true, "conxszg_bg6", std::nullopt, 272, 475},
        {card + "conxszg_font2", 1, true, "conxszg_font30"},
        {card + "conxszg_prize", 3, true, std::nullopt, "", std::nullopt, std::nullopt, kConxsDigits},
        {card + "conxszg_claim", 2, false, "conxszg_btn3", std::nullopt, 148, 51},
        {card + "conxszg_font", 1, true, "conxszg_font13"},
        {card + "conxszg_claimed", 1, false, "conxszg_bg9"},
        {card + "conxszg_tip", 3, true, std::nullopt, ""},
    };
    // The holders count from 1, as the page test's slot helper expects: conxszg_reward_item1 to
    // conxszg_reward_item5 in a row, and four of them in a card.
    for (int k = 1; k <= 5; ++k)
        zg.nodes.push_back(
            {row + "conxszg_reward_item" + std::to_string(k), 1, true, "conxszg_bg13", std::nullopt, 73, 71});
    for (int k = 1; k <= 4; ++k)
        zg.nodes.push_back(
            {card + "conxszg_reward_item" + std::to_string(k), 1, true, "conxszg_bg13", std::nullopt, 73, 71});

    ConxsLayout lcfl{"uilayout/PanelConLCFL.uif", {}, {{1020, 160}, {800, 160}}};
    // band continues body, so it reads "Canvas/conxszg_panel/conxszg_bg/conxszg_bottom_bg/".
    const std::string body = p + "conxszg_bg/", band = body + "conxszg_bottom_bg/";
    // Here the step claim conxszg_claim_repeat starts visible, whereas the bonus claim, its
    // caption and its stamp start hidden. The labels with an empty text are those the page fills
    // from a push.
    lcfl.nodes = {
        {"Canvas", 0, true, std::nullopt, std::nullopt, 1184, 872},
        {p + "panel_close", 2, true, "conxszg_btn1", std::nullopt, 44, 44},
        {p + "conxszg_bg", 1, true, "conxszg_bg8", std::nullopt, 974, 713},
        {p + "conxszg_topic", 3, true, std::nullopt, "", std::nullopt, std::nullopt, kConxsFont},
        {body + "conxszg_top_bg", 1, true, "conxszg_bg5"},
        {body + "conxszg_top_bg/conxszg_tips", 3, true, std::nullopt, "活动倒计时："},
        {body + "conxszg_top_bg/conxszg_time_label", 3, true, std::nullopt, ""},
        {body + "conxszg_max_label", 3, true, std::nullopt, "最高可领取28次，获得专属时装"},
        {body + "conxszg_claim_repeat", 2, true, "conxszg_btn2", std::nullopt, 158, 54},
        {body + "conxszg_font29", 1, true, "conxszg_font29"},
        {body + "conxszg_label", 3, true, std::nullopt, "当前领取次数："},
        {body + "conxszg_curcount_label", 3, true, std::nullopt, ""},
        {body + "conxszg_bottom_bg", 1, true, "conxszg_bg2", std::nullopt, 578, 154},
        {band + "conxszg_recharge_count", 3, true, std::nullopt, ""},
        {band + "conxszg_cur_label", 3, true, std::nullopt, ""},
        {band + "conxszg_next_label", 3, true, std::nullopt, ""},
        {body + "conxszg_bg1", 1, true, "conxszg_bg1", std::nullopt, 427, 334},
        {body + "conxszg_bg1/conxszg_effect", 3, true, std::nullopt, ""},
        {body + "conxszg_claim", 2, false, "conxszg_btn4", std::nullopt, 186, 63},
        {body + "conxszg_font", 1, false, "conxszg_font16"},
        {body + "conxszg_claimed", 1, false, "conxszg_bg9", std::nullopt, 93, 93},
    };
    // Node name and picture name are the same for these captions, so one string serves as the end
    // of the path and as the expected picture.
    for (const char* f : {"conxszg_font18", "conxszg_font19", "conxszg_font20"})
        lcfl.nodes.push_back({body + f, 1, true, f});
    for (const char* f : {"conxszg_font22", "conxszg_font23", "conxszg_font24"})
        lcfl.nodes.push_back({band + f, 1, true, f});
    // These two holders have the size of the other pages' holders but another picture, conxszg_bg3
    // in place of conxszg_bg13.
    for (int k = 1; k <= 2; ++k)
        lcfl.nodes.push_back(
            {body + "conxszg_award_item" + std::to_string(k), 1, true, "conxszg_bg3", std::nullopt, 73, 71});

    ConxsLayout lc{"uilayout/PanelConXSLC.uif", {}, {{1020, 160}, {1020, 100}}};
    // On this page conxszg_bg hangs directly under "Canvas", without conxszg_panel between them,
    // so the prefix p does not apply.
    const std::string bg = "Canvas/conxszg_bg/", top = bg + "conxszg_top_bg/";
    const std::string tier = bg + "sort_itembglist/render/conxszg_render/";
    lc.nodes = {
        {"Canvas", 0, true, std::nullopt, std::nullopt, 1184, 872},
        {"Canvas/conxszg_bg", 1, true, "conxszg_bg7"},
        {bg + "panel_close", 2, true, "conxszg_btn1", std::nullopt, 44, 44},
        {bg + "conxszg_topic", 3, true, std::nullopt, "", std::nullopt, std::nullopt, kConxsFont},
        {bg + "conxszg_top_bg", 1, true, "conxszg_bg11", std::nullopt, 985, 183},
        {top + "conxszg_tips1", 3, true, std::nullopt, "活动结束："},
        {top + "conxszg_time_label", 3, true, std::nullopt, ""},
        {top + "conxszg_tips2", 3, true, std::nullopt, "当前累计充值："},
        {top + "conxszg_count_label", 3, true, std::nullopt, ""},
        {bg + "sort_itembglist", 9, true, std::nullopt, std::nullopt, 960, 475, std::nullopt, 2, "1|1|20|0"},
        {bg + "sort_itembglist/render", 0, true, std::nullopt, std::nullopt, 272, 475},
        {tier.substr(0, tier.size() - 1), 1, true, "conxszg_bg6", std::nullopt, 272, 475},
        {tier + "conxszg_font14", 1, true, "conxszg_font14"},
        {tier + "conxszg_prize", 3, true, std::nullopt, "", std::nullopt, std::nullopt, kConxsDigits},
        {tier + "conxszg_claim", 2, false, "conxszg_btn2", std::nullopt, 158, 54},
        {tier + "conxszg_font", 1, false, "conxszg_font29"},
        {tier + "conxszg_claimed", 1, false, "conxszg_bg9", std::nullopt, 93, 93},
    };
    for (int k = 1; k <= 4; ++k)
        lc.nodes.push_back(
            {tier + "conxszg_award_item" + std::to_string(k), 1, true, "conxszg_bg13", std::nullopt, 73, 71});

    ConxsLayout mrcz{"uilayout/PanelConMRCZ.uif", {}, {{1020, 160}, {1020, 160}}};
    // Spells the same path as body above; the two belong to different layout files, so a change to
    // one page's tree must not be carried over to the other.
    const std::string page = p + "conxszg_bg/";
    const std::string line = page + "sort_itembglist/render/conxszg_render/";
    mrcz.nodes = {
        {"Canvas", 0, true, std::nullopt, std::nullopt, 1184, 872},
        {p.substr(0, p.size() - 1), 1, true, "conxszg_bg7"},
        {p + "conxszg_bg", 1, true, "conxszg_bg8", std::nullopt, 974, 713},
        {p + "panel_close", 2, true, "conxszg_btn1", std::nullopt, 44, 44},
        {p + "conxszg_topic", 3, true, std::nullopt, "", std::nullopt, std::nullopt, kConxsFont},
        {page + "conxszg_top_bg", 1, true, "conxszg_bg15", std::nullopt, 985, 183},
        {page + "conxszg_top_bg/conxszg_tips", 3, true, std::nullopt, "活动倒计时："},
        {page + "conxszg_top_bg/conxszg_time_label", 3, true, std::nullopt, ""},
        {page + "conxszg_bottom_bg", 1, true, "conxszg_bg17", std::nullopt, 973, 77},
        {page + "conxszg_bottom_bg/conxszg_daily_count_label", 3, true, std::nullopt, ""},
        {page + "sort_itembglist", 9, true, std::nullopt, std::nullopt, 939, 460, std::nullopt, 1, "1|1|0|30"},
        {page + "sort_itembglist/render", 0, true, std::nullopt, std::nullopt, 939, 119},
        {line.substr(0, line.size() - 1), 1, true, "conxszg_bg16", std::nullopt, 939, 119},
        {line + "conxszg_recharge_count_tip", 3, true, std::nullopt, ""},
        {line + "conxszg_claim", 2, false, "conxszg_btn2", std::nullopt, 158, 54},
        {line + "conxszg_font", 1, false, "conxszg_font29"},
        {line + "conxszg_claimed", 1, false, "conxszg_bg9", std::nullopt, 93, 93},
    };
    // A daily row has six holders, the most of the four pages.
    for (int k = 1; k <= 6; ++k)
        mrcz.nodes.push_back(
            {line + "conxszg_award_item" + std::to_string(k), 1, true, "conxszg_bg13", std::nullopt, 73, 71});
    return {zg, lcfl, lc, mrcz};
}

// A failed ASSERT leaves the whole test, so the nodes and layouts after it go unchecked in that
// run, while a failed EXPECT lets the comparison go on. The two traces name the layout and the
// path in a failure.
TEST(PanelConXSLayout, EachNamedNodeStandsOnceAtItsPlaceWithItsLook) {
    for (const auto& layout : conxsLayouts()) {
        SCOPED_TRACE(layout.file);
        // Building the layout and reading its rows are checked apart: when the build fails, the
        // rows are still compared and can show where the layout differs.
        EXPECT_TRUE(UILayoutLoader::load(layout.file)) << "the layout builds";
        auto rows = UILayoutLoader::readRows(layout.file);
        ASSERT_TRUE(rows);
        const UILayoutNode* last = screentest::lastTopRow(*rows);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->n, "Canvas") << "the root is the last row with parent 0";

        for (const auto& want : layout.nodes) {
            SCOPED_TRACE(want.path);
            // Exactly one match is asked for, which covers a lost node as well as a doubled one
            // and keeps found[0] within bounds.
            const auto found = screentest::layoutRowsAt(*rows, want.path);
            ASSERT_EQ(found.size(), 1u);
            const UILayoutNode& r = *found[0];
            EXPECT_EQ(r.type, want.kind);
            EXPECT_EQ(r.v.value_or(false), want.visible);
            if (want.res) {
                EXPECT_EQ(r.res, want.res);
            }
            if (want.text) {
                EXPECT_EQ(r.text.value_or(""), *want.text);
            }
            if (want.w) {
                EXPECT_EQ(r.w, want.w);
            }
            if (want.h) {
                EXPECT_EQ(r.h, want.h);
            }
            if (want.fnt) {
                EXPECT_EQ(r.fnt, want.fnt);
            }
            if (want.direction) {
                EXPECT_EQ(r.d, want.direction);
            }
            if (want.ud) {
                EXPECT_EQ(r.ud, want.ud);
            }
        }

        // Two drag strips on the root.
        std::vector<std::pair<double, double>> strips;
        // Several rows share this path, so they are gathered rather than matched one by one.
        for (const UILayoutNode* r : screentest::layoutRowsAt(*rows, "Canvas/test")) {
            EXPECT_EQ(r->type, 14);
            // A strip without a size enters as 0, which then shows up as a difference in the
            // comparison below.
            strips.emplace_back(r->w.value_or(0), r->h.value_or(0));
        }
        // Number, order and sizes are settled at once: for PanelConMRCZ there must be two strips
        // of 1020 by 160, and a single one would fail.
        EXPECT_EQ(strips, layout.dragStrips);
    }
}

} // namespace panel_con_xs_layout_test

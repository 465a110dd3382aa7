// The layouts of the five time-limited offer pages: each file loads with its root last, and every
// node the pages look up is there with its kind and visibility.
#include "app/ui/UILayoutLoader.h"
#include "support/LayoutRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace panel_xs_layout_test {

// These values fill the kind column of the table below. They are written out and jump from 3 to 9,
// so an enumerator added between kXsText and kXsList does not shift the list kind. Without the "=
// 9" kXsList would become 4, and the sort_itembglist row would expect another kind.
enum XsKind { kXsPanel = 0, kXsImage = 1, kXsButton = 2, kXsText = 3, kXsList = 9 };

// One test covers the five files with two tables: roots holds the name and size of a file's top
// node, want holds the nodes below it. The loop at the end joins them by path. A new node
// therefore needs just a row in want, while a new file needs an entry in roots too; without that
// entry the loop would not visit the file.
TEST(XSPageLayouts, EveryFileHoldsItsNamedNodes) {
    // A path is both the file to load and the key that ties a row to its root. The constants point
    // at string literals, which live as long as the program, so the tables can hold the bare
    // pointers.
    constexpr const char* zg = "uilayout/PanelXSZG.uif";
    constexpr const char* th = "uilayout/PanelXSTH.uif";
    constexpr const char* fl = "uilayout/PanelXSFL.uif";
    constexpr const char* lb = "uilayout/PanelXSLB.uif";
    constexpr const char* lc = "uilayout/PanelXSLC.uif";
    struct Root {
        const char* path;
        // Also the parent name in the rows directly under the root, so renaming a root means
        // changing it here and in those rows.
        std::string name;
        // Floats filled from integer literals: brace initialisation accepts 1130 because it is a
        // constant that a float holds exactly. An int variable in its place would be a narrowing
        // error.
        float w, h;
    };
    const Root roots[] = {{zg, "PanelXSZG", 1130, 640},
                          {th, "PanelXSTH", 1130, 640},
                          {fl, "PanelXSFL", 1000, 620},
                          {lb, "PanelXSLB", 1100, 760},
                          {lc, "PanelXSLC", 1150, 620}};
    // Columns: file, node, parent, kind, text, visible. A name alone is no key: XSLB_prize stands
    // under XSLB_render1, XSLB_render2 and XSLB_render3, and xianshizhigou_btn is in two files, so
    // path, parent and name together tell rows apart. An empty text differs from std::nullopt: ""
    // expects a text that is empty, as for Label_2, while nullopt names no text. The hidden nodes
    // are row templates, such as xianshizhigou_render, and nodes for a state that a page turns on
    // later, such as XSLB_claimed.
    const std::vector<screentest::LayoutNode> want{
        {zg, "xianshizhigou_kaifu_topic", "PanelXSZG", kXsImage, std::nullopt, false},
        {zg, "xianshizhigou_hefu_topic", "PanelXSZG", kXsText, "", false},
        {zg, "xianshizhigou_panel", "PanelXSZG", kXsPanel, std::nullopt, true},
        {zg, "xianshizhigou_render", "xianshizhigou_panel", kXsPanel, std::nullopt, false},
        {zg, "xianshizhigou_prize", "xianshizhigou_render", kXsText, std::nullopt, true},
        {zg, "xianshizhigou_item_1", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {zg, "xianshizhigou_item_2", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {zg, "xianshizhigou_item_3", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {zg, "xianshizhigou_item_4", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {zg, "xianshizhigou_btn", "xianshizhigou_render", kXsButton, std::nullopt, true},
        {zg, "xianshizhigou_font", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {zg, "xianshizhigou_bg4", "xianshizhigou_render", kXsImage, std::nullopt, false},
        {th, "xianshizhigou_kaifu_topic", "PanelXSTH", kXsImage, std::nullopt, false},
        {th, "xianshizhigou_hefu_topic", "PanelXSTH", kXsText, "", false},
        {th, "xianshizhigou_panel", "PanelXSTH", kXsPanel, std::nullopt, true},
        {th, "xianshizhigou_render", "xianshizhigou_panel", kXsPanel, std::nullopt, false},
        {th, "xianshizhigou_prize", "xianshizhigou_render", kXsText, std::nullopt, true},
        {th, "xianshizhigou_item_1", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {th, "xianshizhigou_item_2", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {th, "xianshizhigou_item_3", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {th, "xianshizhigou_item_4", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {th, "xianshizhigou_btn", "xianshizhigou_render", kXsButton, std::nullopt, true},
        {th, "xianshizhigou_font", "xianshizhigou_render", kXsImage, std::nullopt, true},
        {th, "xianshizhigou_bg4", "xianshizhigou_render", kXsImage, std::nullopt, false},
        {fl, "sort_itembglist", "PanelXSFL", kXsList, std::nullopt, true},
        {fl, "render", "sort_itembglist", kXsPanel, std::nullopt, true},
        {fl, "xianshifuli_prize", "render", kXsPanel, std::nullopt, true},
        {fl, "xianshifuli_count", "render", kXsText, std::nullopt, true},
        {fl, "xianshifuli_btn", "render", kXsButton, std::nullopt, true},
        {fl, "xianshifuli_fong", "render", kXsImage, std::nullopt, true},
        {fl, "xianshifuli_bg4", "render", kXsImage, std::nullopt, false},
        {lb, "XSLB_panel", "PanelXSLB", kXsPanel, std::nullopt, true},
        {lb, "XSLB_render", "XSLB_panel", kXsPanel, std::nullopt, false},
        {lb, "XSLB_listbtn", "XSLB_render", kXsButton, std::nullopt, true},
        {lb, "XSLB_label", "XSLB_render", kXsText, std::nullopt, true},
        {lb, "XSLB_selected", "XSLB_render", kXsImage, std::nullopt, false},
        {lb, "XSLB_top_bg", "PanelXSLB", kXsImage, std::nullopt, true},
        {lb, "XSLB_timer_tips", "XSLB_top_bg", kXsText, "活动倒计时:", true},
        {lb, "XSLB_timer", "XSLB_top_bg", kXsText, std::nullopt, true},
        {lb, "panel_tips", "PanelXSLB", kXsText, std::nullopt, true},
        {lb, "XSLB_render1", "PanelXSLB", kXsPanel, std::nullopt, true},
        {lb, "XSLB_prize", "XSLB_render1", kXsText, std::nullopt, true},
        {lb, "XSLB_item1", "XSLB_render1", kXsImage, std::nullopt, true},
        {lb, "XSLB_item2", "XSLB_render1", kXsImage, std::nullopt, true},
        {lb, "XSLB_item3", "XSLB_render1", kXsImage, std::nullopt, true},
        {lb, "XSLB_btn", "XSLB_render1", kXsButton, std::nullopt, true},
        {lb, "XSLB_font", "XSLB_render1", kXsImage, std::nullopt, true},
        {lb, "XSLB_claimed", "XSLB_render1", kXsImage, std::nullopt, false},
        {lb, "XSLB_render2", "PanelXSLB", kXsPanel, std::nullopt, true},
        {lb, "XSLB_prize", "XSLB_render2", kXsText, std::nullopt, true},
        {lb, "XSLB_item1", "XSLB_render2", kXsImage, std::nullopt, true},
        {lb, "XSLB_item2", "XSLB_render2", kXsImage, std::nullopt, true},
        {lb, "XSLB_item3", "XSLB_render2", kXsImage, std::nullopt, true},
        {lb, "XSLB_btn", "XSLB_render2", kXsButton, std::nullopt, true},
        {lb, "XSLB_font", "XSLB_render2", kXsImage, std::nullopt, true},
        {lb, "XSLB_claimed", "XSLB_render2", kXsImage, std::nullopt, false},
        {lb, "XSLB_render3", "PanelXSLB", kXsPanel, std::nullopt, true},
        {lb, "XSLB_prize", "XSLB_render3", kXsText, std::nullopt, true},
        {lb, "XSLB_item1", "XSLB_render3", kXsImage, std::nullopt, true},
        {lb, "XSLB_item2", "XSLB_render3", kXsImage, std::nullopt, true},
        {lb, "XSLB_item3", "XSLB_render3", kXsImage, std::nullopt, true},
        {lb, "XSLB_btn", "XSLB_render3", kXsButton, std::nullopt, true},
        {lb, "XSLB_font", "XSLB_render3", kXsImage, std::nullopt, true},
        {lb, "XSLB_claimed", "XSLB_render3", kXsImage, std::nullopt, false},
        {lc, "PanelXSLC_bg", "PanelXSLC", kXsImage, std::nullopt, true},
        {lc, "Label_1", "PanelXSLC", kXsText, std::nullopt, true},
        {lc, "Label_2", "PanelXSLC", kXsText, "", true},
        {lc, "Label", "PanelXSLC", kXsText, std::nullopt, true},
        {lc, "PanelXSLC_di2", "PanelXSLC", kXsPanel, std::nullopt, false},
        {lc, "Label_lc", "PanelXSLC_di2", kXsText, std::nullopt, true},
        {lc, "reward1", "PanelXSLC_di2", kXsImage, std::nullopt, true},
        {lc, "reward2", "PanelXSLC_di2", kXsImage, std::nullopt, true},
        {lc, "reward3", "PanelXSLC_di2", kXsImage, std::nullopt, true},
        {lc, "reward4", "PanelXSLC_di2", kXsImage, std::nullopt, true},
        {lc, "reward5", "PanelXSLC_di2", kXsImage, std::nullopt, true},
        {lc, "reward6", "PanelXSLC_di2", kXsImage, std::nullopt, true},
        {lc, "reward7", "PanelXSLC_di2", kXsImage, std::nullopt, true},
        {lc, "Button", "PanelXSLC_di2", kXsButton, std::nullopt, true},
        {lc, "PanelXSLC_lqjl", "PanelXSLC_di2", kXsImage, std::nullopt, true},
        {lc, "PanelXSLC_lqjl_h", "PanelXSLC_di2", kXsImage, std::nullopt, false},
        {lc, "PanelXSLC_ylq", "PanelXSLC_di2", kXsImage, std::nullopt, false},
    };
    // The whole want table goes in on each pass, rows of the other four files included, so the
    // path has to be passed along to say which rows belong to this root.
    for (const auto& root : roots) {
        // The same two checks run five times; the trace adds the path to a failure message, which
        // would otherwise not say which file broke.
        SCOPED_TRACE(root.path);
        screentest::expectLayoutRows(root.path, root.name, want);
        // In want a root appears only as a parent and has no row of its own, so its size is
        // checked here, for example 1100 by 760 for PanelXSLB.
        screentest::expectBuiltRoot(root.path, root.name, root.w, root.h);
    }
}

} // namespace panel_xs_layout_test

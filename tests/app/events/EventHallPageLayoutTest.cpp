// The event hall's own page layouts: the recharge ranking, the fragment rebate (with its fragment
// frame) and the cumulative spending page load, have their root as the last top-level row, and
// hold every named node with its kind, parent, text and visibility; their page texts are found
// before any cell's, and the rebate cell holds the fragment frame the shared layout lacks.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace event_hall_page_layout_test {

// The three paths tie everything here together: each table row starts with the path it belongs to,
// and both tests walk the same paths. Names such as labCount, render and btnLing occur in more
// than one of the layouts, so a row is only identified by path and name together.
constexpr const char* kJcRank = "uilayout/PanelJingCaiAct_xiaofei.uif";
constexpr const char* kJcRebate = "uilayout/PanelJingCaiAct_huikui.uif";
constexpr const char* kJcSpending = "uilayout/PanelJingCaiAct_xf.uif";

// The values are written out and jump from 3 to 9. An enumerator added after kJcList without a
// value would become 10.
enum JcKind { kJcPanel = 0, kJcImage = 1, kJcButton = 2, kJcText = 3, kJcList = 9 };
// Kept apart from an empty string: the labName rows expect a text that is "", while image, panel
// and list rows expect no text at all. Button_ask is a button that also carries none.
const std::optional<std::string> kJcNoText = std::nullopt;

using EventHallPageLayouts = screentest::LayoutScreen;

// Returns the expected rows of all three layouts in one vector. The fields run path, name,
// parent's name, kind, text, visibility, and for the two list rows one more string. A node added
// to one of these layouts gets its row here under that layout's path.
std::vector<screentest::LayoutNode> jcPageLayoutTable() {
    using N = screentest::LayoutNode;
    std::vector<N> t;
    const std::string rk = "PanelJingCaiAct_xiaofei";
    t.push_back(N{kJcRank, "tabBg", rk, kJcImage, kJcNoText, true});
    t.push_back(N{kJcRank, "Text_18", rk, kJcText, "剩余时间：", true});
    t.push_back(N{kJcRank, "labCount", rk, kJcText, "00:00:00", true});
    // Adds five rows a turn, fifteen in all: n = 2 gives icon2_1, icon2_2, icon2_3, labName2 and
    // img2. The img rows are expected hidden, the others shown.
    for (int n = 1; n <= 3; ++n) {
        for (int m = 1; m <= 3; ++m)
            t.push_back(
                N{kJcRank, "icon" + std::to_string(n) + "_" + std::to_string(m), rk, kJcImage, kJcNoText, true});
        t.push_back(N{kJcRank, "labName" + std::to_string(n), rk, kJcText, "", true});
        t.push_back(N{kJcRank, "img" + std::to_string(n), rk, kJcImage, kJcNoText, false});
    }
    t.push_back(N{kJcRank, "labMyXiaoFei", rk, kJcText, "已充值金币：0", true});
    t.push_back(N{kJcRank, "labMyRank", rk, kJcText, "未上榜", true});
    // Stands outside the loop because its name does not follow the labName plus number pattern.
    t.push_back(N{kJcRank, "labName1_0_0_1", rk, kJcText, "", true});

    const std::string hk = "PanelJingCaiAct_huikui";
    t.push_back(N{kJcRebate, "imgTitleBg", hk, kJcImage, kJcNoText, true});
    // Capital L: this is the page's own text. The cell has a labDesp with a small l further down,
    // and the two differ only in that letter.
    t.push_back(N{kJcRebate, "LabDesp", hk, kJcText, "", true});
    t.push_back(N{kJcRebate, "labDesp2", hk, kJcText, "", true});
    t.push_back(N{kJcRebate, "labCount", hk, kJcText, "00:00:00", true});
    t.push_back(N{kJcRebate, "awardsList", hk, kJcList, kJcNoText, true, "1|3|0|0"});
    // From here the parent is the list and then render, no longer the page root, so these rows
    // also pin the nesting of the cell.
    t.push_back(N{kJcRebate, "render", "awardsList", kJcPanel, kJcNoText, true});
    t.push_back(N{kJcRebate, "labDesp", "render", kJcText, "", true});
    t.push_back(N{kJcRebate, "icon", "render", kJcImage, kJcNoText, true});
    for (int n = 1; n <= 3; ++n)
        t.push_back(N{kJcRebate, "icon" + std::to_string(n), "render", kJcImage, kJcNoText, true});
    t.push_back(N{kJcRebate, "btnLing", "render", kJcButton, "领取奖励", true});
    t.push_back(N{kJcRebate, "imgYLQ", "render", kJcImage, kJcNoText, false});

    const std::string xf = "PanelJingCaiAct_xf";
    t.push_back(N{kJcSpending, "labCount", xf, kJcText, "00:00:00", true});
    t.push_back(N{kJcSpending, "Button_ask", xf, kJcButton, kJcNoText, true});
    t.push_back(N{kJcSpending, "list_daily", xf, kJcList, kJcNoText, true, "1|4|0|6"});
    t.push_back(N{kJcSpending, "render", "list_daily", kJcPanel, kJcNoText, true});
    t.push_back(N{kJcSpending, "lbl_daily_title_cell", "render", kJcText, "", true});
    for (int n = 1; n <= 5; ++n)
        t.push_back(N{kJcSpending, "model_item_box_" + std::to_string(n), "render", kJcImage, kJcNoText, true});
    // Expected hidden in the spending cell, whereas the rebate cell's btnLing starts visible.
    t.push_back(N{kJcSpending, "btnLing", "render", kJcButton, "领取", false});
    t.push_back(N{kJcSpending, "img_daily_state", "render", kJcImage, kJcNoText, true});
    return t;
}

TEST_F(EventHallPageLayouts, EachFileHoldsItsNamedNodes) {
    // Built once and handed over whole for each file; path and root say which layout is being
    // compared.
    const auto want = jcPageLayoutTable();
    for (const auto& [path, root] :
         std::vector<std::pair<const char*, std::string>>{{kJcRank, "PanelJingCaiAct_xiaofei"},
                                                          {kJcRebate, "PanelJingCaiAct_huikui"},
                                                          {kJcSpending, "PanelJingCaiAct_xf"}}) {
        screentest::expectLayoutRows(path, root, want);
        // Each page fits the frame's page box.
        screentest::expectBuiltRoot(path, root, 835, 507);
    }
}

// Fills each list with rows and looks for the named nodes inside one cell, then checks that the
// page's own text is found from the root. The ranking layout has no list and takes no part.
TEST_F(EventHallPageLayouts, PageTextsComeBeforeCellsAndTheListsAreTableViews) {
    struct Case {
        const char* path;
        const char* list;
        const char* cellText; // a text name every cell holds
    };
    for (const Case& c :
         {Case{kJcRebate, "awardsList", "labDesp"}, Case{kJcSpending, "list_daily", "lbl_daily_title_cell"}}) {
        SCOPED_TRACE(c.path);
        auto root = place(c.path);
        ASSERT_TRUE(root);
        auto list = std::dynamic_pointer_cast<UITableView>(root->findByName(c.list));
        ASSERT_TRUE(list);
        // The callback does nothing, so whatever is found in a cell afterwards comes from the
        // layout and not from code that fills it.
        list->reloadData(3, [](host::Widget&) {});
        frames(2);
        // With three rows, index 1 names an existing row whether the count starts at 0 or at 1.
        auto cell = list->getModelByIndex(1);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->findByName(c.cellText));
        EXPECT_TRUE(cell->findByName("btnLing"));
    }
    auto rebate = place(kJcRebate);
    ASSERT_TRUE(rebate);
    auto tip = std::dynamic_pointer_cast<host::Text>(rebate->findByName("LabDesp"));
    ASSERT_TRUE(tip);
    // The parent check proves the text found is the page's and not one inside a cell.
    EXPECT_EQ(tip->getParent(), rebate.get());
    EXPECT_FALSE(rebate->findByName("tabBg")) << "the rebate pages have no background picture";
}

} // namespace event_hall_page_layout_test

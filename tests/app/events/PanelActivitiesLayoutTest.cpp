// The reward hall's frame, rank competition page and castle siege page layouts: each loads with its
// root as the last top-level row, holds every named node with its kind, text and visibility, the
// lists have the row pitch their user data gives, and a page hung at the page area's corner covers
// the area the frame leaves for it.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_activities_layout_test {

// These paths do double duty: they are loaded from and they tag each expected node, so the two
// uses must stay the same constants for a node to be checked against its own file.
constexpr const char* kActFrameLayout = "uilayout/PanelActivities.uif";
constexpr const char* kActJingJiLayout = "uilayout/PanelActivities_jingji.uif";
constexpr const char* kActVorKasLayout = "uilayout/PanelActivities_vorkas.uif";

// The values are written out because they go as plain numbers into the expected nodes' kind field.
// The jump from 3 to 9 is deliberate data, so a new kind needs its own explicit number and must
// not shift kActList.
enum ActLayoutKind { kActPanel = 0, kActImage = 1, kActButton = 2, kActText = 3, kActList = 9 };

using ActivitiesLayouts = screentest::LayoutScreen;

// Builds one flat list for all three layouts. Each entry gives file, node name, parent name, kind,
// text, visibility and, for some nodes, a last string of user data. A text of nullopt stands for a
// node listed without one. The whole list is handed to the check of each layout, which is why
// every entry carries its path.
std::vector<screentest::LayoutNode> actLayoutNodes() {
    const char* fr = kActFrameLayout;
    const char* jj = kActJingJiLayout;
    const char* vk = kActVorKasLayout;
    const std::string frRoot = "PanelActivities", jjRoot = "PanelActivities_jingji", vkRoot = "PanelActivities_vorkas";
    // A node is placed by its parent's name alone. The competition page has two nodes named
    // render, one per list, so entries below render do not say which list they belong to; the list
    // test further down looks for them inside a given list.
    std::vector<screentest::LayoutNode> nodes{
        {fr, "bg", frRoot, kActImage, std::nullopt, true},
        {fr, "pannelName", frRoot, kActImage, std::nullopt, true},
        {fr, "tabList", frRoot, kActList, std::nullopt, true, "1|1|0|0"},
        {fr, "render", "tabList", kActPanel, std::nullopt, true},
        {fr, "btnMode", "render", kActButton, std::nullopt, true},
        {fr, "imgRed", "btnMode", kActImage, std::nullopt, true},
        {fr, "tabBox", frRoot, kActImage, std::nullopt, true},
        {fr, "panel_close", frRoot, kActButton, std::nullopt, true, "outline(0e0600,1);zoomscale(-0.12)"},
        {fr, "Image_1", frRoot, kActImage, std::nullopt, true},
        {fr, "Image_2", frRoot, kActImage, std::nullopt, true},

        {jj, "Image_48", jjRoot, kActImage, std::nullopt, true},
        {jj, "img_rank_bg", jjRoot, kActImage, std::nullopt, true},
        {jj, "Text_1", jjRoot, kActText, "活动时间：", true},
        {jj, "Text_1_0", jjRoot, kActText, "活动说明：", true},
        {jj, "labTimeDesp", jjRoot, kActText, "开区第三天开始", true},
        {jj, "labDesp", jjRoot, kActText, "攻下皇城的行会成员即可获得丰厚奖励", true},
        {jj, "Image_30", jjRoot, kActImage, std::nullopt, true},
        {jj, "Text_1_0_0", "Image_30", kActText, "排名", true},
        {jj, "Text_1_0_0_0", "Image_30", kActText, "剩余时间", true},
        {jj, "Text_1_0_0_0_0", "Image_30", kActText, "奖品展示", true},
        {jj, "Text_1_0_0_0_0_0", "Image_30", kActText, "排行名单", true},
        {jj, "rankList", jjRoot, kActList, std::nullopt, true, "1|2|0|0"},
        {jj, "render", "rankList", kActPanel, std::nullopt, true},
        {jj, "imgRankFlag", "render", kActImage, std::nullopt, true},
        {jj, "labRank", "render", kActText, "第1名", true},
        {jj, "labCount", "render", kActText, "00:00:00", true},
        {jj, "btnSee", "render", kActButton, "查看名单", true, "outline(076900,1);zoomscale(-0.12)"},
        {jj, "Image_30_0", jjRoot, kActImage, std::nullopt, true},
        {jj, "labMuBiao", "Image_30_0", kActText, "目标等级", true},
        {jj, "Text_1_0_0_0_0_1", "Image_30_0", kActText, "奖品展示", true},
        {jj, "Text_1_0_0_0_0_1_0", "Image_30_0", kActText, "数量", true},
        {jj, "Text_1_0_0_0_0_0_0", "Image_30_0", kActText, "操作", true},
        {jj, "mingList", jjRoot, kActList, std::nullopt, true, "1|2|0|0"},
        {jj, "render", "mingList", kActPanel, std::nullopt, true},
        {jj, "imgIcon", "render", kActImage, std::nullopt, true},
        {jj, "labLevel", "render", kActText, "70级", true},
        {jj, "awardsCon", "render", kActPanel, std::nullopt, true},
        {jj, "labYuNum", "render", kActText, "0/0", true},
        {jj, "btnLing", "render", kActButton, "领取奖励", false, "outline(076900,1);zoomscale(-0.12)"},
        {jj, "imgFlag", "render", kActImage, std::nullopt, false},
        {jj, "Image_38", jjRoot, kActImage, std::nullopt, true},
        {jj, "rankBox", jjRoot, kActImage, std::nullopt, false},
        {jj, "btnCloseRank", "rankBox", kActButton, std::nullopt, true},

        {vk, "Image_48", vkRoot, kActImage, std::nullopt, true},
        {vk, "img_vrk_bg", vkRoot, kActImage, std::nullopt, true},
        {vk, "Text_1", vkRoot, kActText, "活动时间：", true},
        {vk, "labTimeDesp", vkRoot, kActText, "开区第三天", true},
        {vk, "Text_1_0", vkRoot, kActText, "活动说明：", true},
        {vk, "labDesp", vkRoot, kActText, "最终占领赤垣城的帮会会长，将获得高额红包奖励！", true},
    };
    // The two arrays run in parallel. The captions are spelled out because the first has no suffix
    // and the second ends in _0, so their names lag the place number.
    const char* places[] = {"第一名", "第二名", "第三名", "第四名", "第五名"};
    const char* captions[] = {"Text_2", "Text_2_0", "Text_2_1", "Text_2_2", "Text_2_3"};
    // Each place has a caption ending in a full-width colon and a label without it. For i = 1 this
    // adds Text_2_0 with "第二名：" and labRank2 with "第二名".
    for (int i = 0; i < 5; ++i) {
        nodes.push_back({jj, captions[i], "rankBox", kActText, std::string(places[i]) + "：", true});
        nodes.push_back({jj, "labRank" + std::to_string(i + 1), "rankBox", kActText, places[i], true});
    }
    // The same three slot names occur in two files with different parents: inside awardsCon on the
    // competition page, directly under the root on the siege page. The rank rows' own slots are
    // left out here and counted in the first test.
    for (int i = 1; i <= 3; ++i) {
        nodes.push_back({jj, "icon" + std::to_string(i), "awardsCon", kActImage, std::nullopt, true});
        nodes.push_back({vk, "icon" + std::to_string(i), vkRoot, kActImage, std::nullopt, true});
    }
    return nodes;
}

TEST_F(ActivitiesLayouts, EachLayoutHoldsItsNamedNodes) {
    const auto want = actLayoutNodes();
    const std::pair<const char*, const char*> files[] = {{kActFrameLayout, "PanelActivities"},
                                                         {kActJingJiLayout, "PanelActivities_jingji"},
                                                         {kActVorKasLayout, "PanelActivities_vorkas"}};
    // The root's name is passed with the path because it is also the parent name of the top-level
    // entries; a renamed root must be changed here and in actLayoutNodes.
    for (const auto& [path, root] : files)
        screentest::expectLayoutRows(path, root, want);
    const std::pair<const char*, host::Size> sizes[] = {
        {kActFrameLayout, {1075, 662}}, {kActJingJiLayout, {726, 555}}, {kActVorKasLayout, {726, 555}}};
    for (const auto& [path, size] : sizes) {
        auto root = place(path);
        ASSERT_TRUE(root) << path;
        EXPECT_EQ(root->getContentSize(), size) << path;
    }
    // The rank tier rows each hold two slots: the goal tier's three are in its reward box.
    auto rows = UILayoutLoader::readRows(kActJingJiLayout);
    ASSERT_TRUE(rows);
    // Both list rows are called render, but the goal row keeps its slots one level deeper in
    // awardsCon. Matching on the direct parent therefore leaves the rank row's slots alone, which
    // gives one icon1 and one icon2, and no icon3 although the goal row has one.
    EXPECT_EQ(screentest::layoutRowsUnder(*rows, "icon1", "render").size(), 1u);
    EXPECT_EQ(screentest::layoutRowsUnder(*rows, "icon2", "render").size(), 1u);
    EXPECT_TRUE(screentest::layoutRowsUnder(*rows, "icon3", "render").empty());
}

TEST_F(ActivitiesLayouts, ListsHaveTheirRowPitchAndRowNodes) {
    // A case names one list, the size of its visible window, the size of one row, and the nodes a
    // row must hold, split by whether they start visible.
    struct Case {
        const char* path;
        const char* list;
        host::Size view;
        host::Size pitch;
        std::vector<const char*> shown, hidden;
    };
    // The window and pitch decide how many rows fit: 540 / 70 gives seven whole tabs and part of
    // an eighth, 168 / 84 exactly two goal rows, and 166 / 84 just under two rank rows. The panel
    // tests that scroll depend on lists longer than this.
    const std::vector<Case> cases{
        {kActFrameLayout, "tabList", {300, 540}, {300, 70}, {"btnMode", "imgRed"}, {}},
        {kActJingJiLayout,
         "rankList",
         {708, 166},
         {708, 84},
         {"rendBg", "imgRankFlag", "labRank", "labCount", "icon1", "icon2", "btnSee"},
         {}},
        {kActJingJiLayout,
         "mingList",
         {709, 168},
         {709, 84},
         {"rendBg", "imgIcon", "labLevel", "awardsCon", "icon1", "icon2", "icon3", "labYuNum"},
         {"btnLing", "imgFlag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.list);
        expectListRows(place(c.path), c.list, c.view, c.pitch, c.shown, c.hidden);
    }
}

TEST_F(ActivitiesLayouts, APageHungAtThePageAreaCoversTheAreaBesideTheTabs) {
    auto frame = place(kActFrameLayout);
    ASSERT_TRUE(frame);
    // The cast yields null both when no node has the name and when the node is not a widget, so
    // the assertion below covers either change to the layout.
    auto box = std::dynamic_pointer_cast<host::Widget>(frame->findByName("tabBox"));
    ASSERT_TRUE(box);
    auto page = UILayoutLoader::load(kActVorKasLayout);
    ASSERT_TRUE(page);
    page->setPosition(0, 0);
    box->addChild(page);
    // Comparing world positions takes in every offset and scale between page and frame. The page
    // is 726 by 555 and its area starts at (250, 40) in the frame, so the far corner must be 250 +
    // 726 = 976 and 40 + 555 = 595. A scaled or shifted tabBox breaks one of the two corners.
    const host::Vec2 low = page->convertToWorldSpace({0, 0}), high = page->convertToWorldSpace({726, 555});
    EXPECT_EQ(low, frame->convertToWorldSpace({250, 40}));
    EXPECT_EQ(high, frame->convertToWorldSpace({976, 595}));
    // The castle slots stand left to right as icon3, icon1, icon2.
    auto x = [&](const char* name) { return page->findByName(name)->getPosition().x; };
    // The positions are relative to the parent, and they can be compared because all three slots
    // hang directly under the page's root.
    EXPECT_LT(x("icon3"), x("icon1"));
    EXPECT_LT(x("icon1"), x("icon2"));
}

} // namespace panel_activities_layout_test

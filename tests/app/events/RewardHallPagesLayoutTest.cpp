// The reward hall's cumulative recharge, discount pack and daily recharge ranking page layouts:
// each loads with its root as the last top-level row, holds every named node with its kind, text
// and visibility, and its lists have the row pitch their user data gives.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/util/WidgetBuilders.h"
#include "core/CacheManager.h"
#include "host/ImageView.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace reward_hall_pages_layout_test {

// Pins the three page layouts down from two sides: the rows read from the layout file, and the
// widget tree that place builds from it. One table of expected nodes serves all three pages, so a
// renamed or moved node is corrected in hallPageNodes and, where a test also names it, in that
// test's own case table. List geometry is checked on placed pages, picture names on the raw rows.
// The stamp and picture-loading test works on live pages, where the order of children and the end
// of a pending load matter.
constexpr const char* kHallLeiChongLayout = "uilayout/PanelActivities_leichong.uif";
constexpr const char* kHallTeHuiLayout = "uilayout/PanelActivities_tehui.uif";
constexpr const char* kHallDailyLayout = "uilayout/PanelActivities_sevenday.uif";

// The values are written out because they are compared with the kind numbers of layout rows, and
// they are not consecutive: a list is 9, not 4. The enum is unscoped so that its values convert to
// the number in a LayoutNode without a cast.
enum HallLayoutKind { kHallPanel = 0, kHallImage = 1, kHallButton = 2, kHallText = 3, kHallList = 9 };

class RewardHallPageLayouts : public screentest::LayoutScreen {
protected:
    // Used by the picture-loading test alone. GoogleTest builds a new fixture object for each
    // test, so a file added in one test is not there in the next.
    screentest::DeviceFiles files;
};

// Returns the nodes of all three pages in one flat vector. Each entry starts with its layout path,
// because names repeat between pages: "render", "rendBg", "Image_48" and "Image_12" all occur in
// more than one file.
std::vector<screentest::LayoutNode> hallPageNodes() {
    const char* lc = kHallLeiChongLayout;
    const char* th = kHallTeHuiLayout;
    const char* sd = kHallDailyLayout;
    const std::string lcRoot = "PanelActivities_leichong", thRoot = "PanelActivities_tehui",
                      sdRoot = "PanelActivities_sevenday";
    // An entry reads: file, node, parent, kind, text, visibility and, for some nodes, a string of
    // user data. A text of nullopt marks a node for which no text is given, while "" is a label
    // whose text is empty, such as lbl_daily_num. Go by the kind and not the name: Image_37 is a
    // text node and the parent of img_rank.
    std::vector<screentest::LayoutNode> nodes{
        {lc, "Image_48", lcRoot, kHallImage, std::nullopt, true},
        {lc, "rendBg", lcRoot, kHallImage, std::nullopt, true},
        {lc, "Text_1_0", lcRoot, kHallText, "活动说明：", true},
        {lc, "labDesp", lcRoot, kHallText, "每日累计充值达指定数额即可领取", true},
        {lc, "Image_12", lcRoot, kHallImage, std::nullopt, true},
        {lc, "lbl_daily_num", lcRoot, kHallText, "", true},
        {lc, "list_daily", lcRoot, kHallList, std::nullopt, true, "1|1|0|10"},
        {lc, "render", "list_daily", kHallPanel, std::nullopt, true},
        {lc, "lbl_daily_title_cell", "render", kHallText, "累计充值1000元宝", true},
        {lc, "btnLing", "render", kHallButton, "领取奖励", true, "outline(0e0600,1);zoomscale(-0.12)"},
        {lc, "img_daily_state", "render", kHallImage, std::nullopt, true},

        {th, "Image_48", thRoot, kHallImage, std::nullopt, true},
        {th, "imgSelect", thRoot, kHallImage, std::nullopt, true},
        {th, "teHuiBg2", thRoot, kHallImage, std::nullopt, true},
        {th, "Image_1", thRoot, kHallImage, std::nullopt, true},
        {th, "btnThLing", thRoot, kHallButton, "马上领取", true, "zoomscale(-0.12)"},
        {th, "Image_12", thRoot, kHallImage, std::nullopt, true},

        {sd, "tabBg", sdRoot, kHallImage, std::nullopt, true},
        {sd, "rendBg", sdRoot, kHallImage, std::nullopt, true},
        {sd, "img_bg", sdRoot, kHallImage, std::nullopt, true},
        {sd, "labName1_0_0_0", sdRoot, kHallText, "我的排行：", true},
        {sd, "labMyRank", sdRoot, kHallText, "未上榜", true},
        {sd, "labMyXiaoFeiText", sdRoot, kHallText, "已充值金币:", true},
        {sd, "labMyXiaoFei", sdRoot, kHallText, "0", true},
        {sd, "labName1_0_0_0_0", sdRoot, kHallText, "温馨提示：", true},
        {sd, "labName1_0_0_1", sdRoot, kHallText, "充值满30万金币", true},
        {sd, "labName1_0_0_0_0_0", sdRoot, kHallText, "即可参与排名,活动结束后奖励通过邮件发送", true},
        {sd, "Image_4", sdRoot, kHallImage, std::nullopt, true},
        {sd, "labDesp2", "Image_4", kHallText, "奖励条件", true},
        {sd, "labDesp3", "Image_4", kHallText, "奖励", true},
        {sd, "labDesp4", "Image_4", kHallText, "领先名单", true},
        {sd, "list_rank", sdRoot, kHallList, std::nullopt, true, "1|1|0|10"},
        {sd, "render", "list_rank", kHallPanel, std::nullopt, true},
        {sd, "Image_37", "render", kHallText, "充值金币第  名", true},
        {sd, "img_rank", "Image_37", kHallImage, std::nullopt, true},
        {sd, "img1", "render", kHallImage, std::nullopt, false},
        {sd, "labName1", "render", kHallText, "", true},
    };
    // Adds model_item_box_1 to model_item_box_5, the reward slots of one row of list_daily.
    for (int i = 1; i <= 5; ++i)
        nodes.push_back({lc, "model_item_box_" + std::to_string(i), "render", kHallImage, std::nullopt, true});
    // The tier buttons carry a weaker zoom (-0.02) than the take button's -0.12, and no text is
    // expected of them.
    for (int i = 1; i <= 4; ++i)
        nodes.push_back({th, "btnTh" + std::to_string(i), thRoot, kHallButton, std::nullopt, true, "zoomscale(-0.02)"});
    for (int i = 1; i <= 8; ++i)
        nodes.push_back({th, "icon" + std::to_string(i), thRoot, kHallImage, std::nullopt, true});
    // j < 4 makes icon1_1 to icon1_3 visible and icon1_4 hidden. The list test below expects the
    // same split, so the two must change together.
    for (int j = 1; j <= 4; ++j)
        nodes.push_back({sd, "icon1_" + std::to_string(j), "render", kHallImage, std::nullopt, j < 4});
    return nodes;
}

TEST_F(RewardHallPageLayouts, EachPageHoldsItsNamedNodes) {
    const auto want = hallPageNodes();
    // The root is the file name without folder and extension, and it is the parent that the
    // top-level entries in hallPageNodes name.
    for (const auto& [path, root] :
         std::vector<std::pair<const char*, std::string>>{{kHallLeiChongLayout, "PanelActivities_leichong"},
                                                          {kHallTeHuiLayout, "PanelActivities_tehui"},
                                                          {kHallDailyLayout, "PanelActivities_sevenday"}}) {
        // The whole table goes in for each page, so path and root have to say which page is meant.
        screentest::expectLayoutRows(path, root, want);
        auto page = place(path);
        // A page that can't be placed ends the test here, because the size check below
        // dereferences it. Pages later in the list are then not checked.
        ASSERT_TRUE(page) << path;
        // The three pages have one common size, 726 by 555.
        EXPECT_EQ(page->getContentSize(), (host::Size{726, 555})) << path;
    }
}

TEST_F(RewardHallPageLayouts, ListsHaveTheirRowPitchAndRowNodes) {
    // view is the size of the list itself and pitch the size of one row. shown and hidden name
    // nodes inside a row by their expected visibility.
    struct Case {
        const char* path;
        const char* list;
        host::Size view;
        host::Size pitch;
        std::vector<const char*> shown, hidden;
    };
    // The heights need not divide evenly. 525 over 130 gives four full rows and 5 units of a
    // fifth, and 450 over 120 gives three full rows and three quarters of a fourth. For the
    // numbered slots of list_daily the first and the last stand for the run.
    const std::vector<Case> cases{
        {kHallLeiChongLayout,
         "list_daily",
         {714, 525},
         {714, 130},
         {"lbl_daily_title_cell", "model_item_box_1", "model_item_box_5", "btnLing", "img_daily_state"},
         {}},
        {kHallDailyLayout,
         "list_rank",
         {708, 450},
         {708, 120}, // a row as wide as the list
         {"Image_37", "img_rank", "icon1_1", "icon1_2", "icon1_3", "labName1"},
         {"icon1_4", "img1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        expectListRows(place(c.path), c.list, c.view, c.pitch, c.shown, c.hidden);
    }
}

TEST_F(RewardHallPageLayouts, TheTakeButtonCoversTheClaimedStampAndPicturesOfMissingNodesGoNowhere) {
    auto tehui = place(kHallTeHuiLayout);
    ASSERT_TRUE(tehui);
    // A reference to the page's own child list, so the indices below are the order in which the
    // children are drawn: a later child covers an earlier one.
    const auto& kids = tehui->getChildren();
    auto indexOf = [&](const char* name) {
        // A name that isn't found gives end minus begin, which is the number of children and not
        // -1.
        return std::find_if(kids.begin(), kids.end(),
                            [&](const host::NodePtr& n) { return n && n->getName() == name; }) -
               kids.begin();
    };
    // Needed before the comparison below. With btnThLing missing its index would be the child
    // count, and an Image_1 at any place would pass as lying beneath it. A missing Image_1 needs
    // no such guard, since the child count is not less than the button's index.
    ASSERT_LT(indexOf("btnThLing"), static_cast<long>(kids.size()));
    EXPECT_LT(indexOf("Image_1"), indexOf("btnThLing")) << "the stamp is drawn beneath the button";
    auto stamp = std::dynamic_pointer_cast<host::ImageView>(tehui->findByName("Image_1"));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->getTextureName(), "img_yilingqu1");

    auto leichong = place(kHallLeiChongLayout);
    ASSERT_TRUE(leichong);
    const char* picture = "needload/PanelRewardHall/th_shenzhuang.jpg";
    // The picture is registered before the loads ask for it, so that a node left without it can't
    // be explained by a missing file.
    files.file(picture);
    // The counts are taken before the loads, so that a node added for an unknown name would show
    // as a difference afterwards.
    const size_t tehuiKids = tehui->getChildrenCount(), leichongKids = leichong->getChildrenCount();
    // The first two loads name nodes these pages lack: teHuiBg1 is in no table entry, and img_bg
    // belongs to the daily page, not to this one. The third names a real node and proves that the
    // same picture can arrive.
    util::asyncload(tehui, "teHuiBg1", picture);
    util::asyncload(leichong, "img_bg", picture);
    util::asyncload(tehui, "teHuiBg2", picture);
    // The checks for absence mean something only once the pending loads have finished. Made
    // earlier, they would pass whatever the loads did later.
    settle();
    EXPECT_FALSE(tehui->findByName("teHuiBg1"));
    EXPECT_FALSE(leichong->findByName("img_bg"));
    EXPECT_EQ(tehui->getChildrenCount(), tehuiKids);
    EXPECT_EQ(leichong->getChildrenCount(), leichongKids);
    auto lower = std::dynamic_pointer_cast<host::ImageView>(tehui->findByName("teHuiBg2"));
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->getTextureName(), "needload/PanelRewardHall/th_shenzhuang.jpg")
        << "the picture itself arrives where a node of the name is";
    // Counts the image views in the whole tree under root that show the picture, so one landing on
    // a node of another name is found as well.
    auto showing = [&](const host::WidgetPtr& root) {
        int n = 0;
        root->walk([&](host::Node& node) {
            auto* image = dynamic_cast<host::ImageView*>(&node);
            // The cast gives null for nodes that aren't images. The && then stops before the
            // texture is read, and the node adds 0.
            n += image && image->getTextureName() == picture;
            return true;
        });
        return n;
    };
    // Exactly one on this page, which is teHuiBg2 checked above. The other page had a single load,
    // for a name it doesn't hold, and so shows none.
    EXPECT_EQ(showing(tehui), 1);
    EXPECT_EQ(showing(leichong), 0);
}

TEST_F(RewardHallPageLayouts, NodesShowTheirPictures) {
    // path is the full chain of names from the root, joined by slashes, and res the expected
    // picture name. In the table below pressed is set for buttons and nineSlice for backgrounds
    // and lines, not both for one node.
    struct Case {
        const char* file;
        std::string path;
        const char* res;
        bool pressed; // the same picture when pressed
        bool nineSlice;
    };
    const char* lc = kHallLeiChongLayout;
    const char* th = kHallTeHuiLayout;
    const char* sd = kHallDailyLayout;
    // Both prefixes end in a slash, so a node name can be appended directly: lcRow + "btnLing"
    // gives "PanelActivities_leichong/list_daily/render/btnLing".
    const std::string lcRow = "PanelActivities_leichong/list_daily/render/";
    const std::string sdRow = "PanelActivities_sevenday/list_rank/render/";
    std::vector<Case> cases{
        {th, "PanelActivities_tehui/Image_48", "img_daojukuang_ditu", false, true},
        {th, "PanelActivities_tehui/btnTh1", "btn_th_sz", true, false},
        {th, "PanelActivities_tehui/btnTh2", "btn_th_sy", true, false},
        {th, "PanelActivities_tehui/btnTh3", "btn_th_zz", true, false},
        {th, "PanelActivities_tehui/btnTh4", "btn_th_zhuzai", true, false},
        {th, "PanelActivities_tehui/imgSelect", "img_th_select", false, false},
        {th, "PanelActivities_tehui/Image_1", "img_yilingqu1", false, false},
        {th, "PanelActivities_tehui/btnThLing", "btn_npc_talk", true, false},
        {th, "PanelActivities_tehui/Image_12", "forgin_line2_scale3", false, true},
        {lc, "PanelActivities_leichong/Image_48", "img_daojukuang_ditu", false, true},
        {lc, "PanelActivities_leichong/rendBg", "img_shangditu", false, true},
        {lc, "PanelActivities_leichong/Image_12", "forgin_line2_scale3", false, true},
        {lc, "PanelActivities_leichong/list_daily/render", "img_youcedaojuditiao_ditu", false, true},
        {lc, lcRow + "btnLing", "btn_green", true, false},
        {lc, lcRow + "img_daily_state", "img_wwc", false, false},
        {sd, "PanelActivities_sevenday/tabBg", "img_daojukuang_ditu", false, true},
        {sd, "PanelActivities_sevenday/rendBg", "img_shangditu", false, true},
        {sd, "PanelActivities_sevenday/Image_4", "img_youcefengelan", false, true},
        {sd, "PanelActivities_sevenday/list_rank/render", "img_youcedaojuditiao_ditu", false, true},
        {sd, sdRow + "Image_37/img_rank", "seven_Num_1", false, false},
        {sd, sdRow + "img1", "seven_img_zanwu", false, false},
    };
    for (int i = 1; i <= 8; ++i)
        cases.push_back({th, "PanelActivities_tehui/icon" + std::to_string(i), "img_cell", false, false});
    for (int i = 1; i <= 5; ++i)
        cases.push_back({lc, lcRow + "model_item_box_" + std::to_string(i), "img_cell", false, false});
    for (int j = 1; j <= 4; ++j)
        cases.push_back({sd, sdRow + "icon1_" + std::to_string(j), "img_cell", false, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto rows = UILayoutLoader::readRows(c.file);
        ASSERT_TRUE(rows);
        const auto at = screentest::layoutRowsAt(*rows, c.path);
        // Exactly one row may sit at a path. None would make at[0] invalid, and two would leave
        // open which of them was checked.
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0]->res.value_or("<none>"), c.res);
        // The pressed picture is compared only where the case asks for it. For other nodes its
        // value is left unchecked.
        if (c.pressed) {
            EXPECT_EQ(at[0]->sel.value_or("<none>"), c.res);
        }
        // A row that doesn't give the nine-slice setting counts as false.
        EXPECT_EQ(at[0]->ss.value_or(false), c.nineSlice);
    }
    // The lower area and the empty band take their pictures from the page, not the file.
    for (const auto& [file, path] : std::vector<std::pair<const char*, const char*>>{
             {th, "PanelActivities_tehui/teHuiBg2"}, {sd, "PanelActivities_sevenday/img_bg"}}) {
        SCOPED_TRACE(path);
        auto rows = UILayoutLoader::readRows(file);
        ASSERT_TRUE(rows);
        const auto at = screentest::layoutRowsAt(*rows, path);
        ASSERT_EQ(at.size(), 1u);
        // Passes only when the row has no picture entry. If there is one, its name is printed with
        // the failure.
        EXPECT_FALSE(at[0]->res) << at[0]->res.value_or("");
    }
}

} // namespace reward_hall_pages_layout_test

// The consignment market's four layouts: each loads, its root is its last row with parent 0, every
// named node has its kind, parent, fixed text, visibility and meaningful user data, and what they
// build: the buy page's table view and its row template, the frame's two tabs, the two level
// filter frames of one name and the sale page's root without width.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace market_layout_test {

// The frame and its three pages are separate files, so a page can be loaded alone or hung into the
// frame, as the last test does with the sale page.
constexpr const char* kConsignFrame = "uilayout/PanelConsign.uif";
constexpr const char* kConsignBuy = "uilayout/PanelConsign_buy.uif";
constexpr const char* kConsignSale = "uilayout/PanelConsign_sale.uif";
constexpr const char* kConsignShelf = "uilayout/PanelConsign_shelf.uif";

// The values are compared with the kinds stored in the layout rows, so they have to keep their
// numbers. box_tab is listed as a plain panel although it is built as a tab bar: the table
// describes the file, not the widget made from it.
enum ConsignKind { kConsignPanel = 0, kConsignImage = 1, kConsignButton = 2, kConsignText = 3, kConsignList = 9 };

// Every widget of a kind below a node, the node included.
template <class T> int consignCount(const host::NodePtr& node) {
    // A null node counts as 0, which ends the walk for an absent tree.
    if (!node)
        return 0;
    // The cast also accepts classes derived from T, so the result is the number of nodes usable as
    // a T. A tree whose root is no T but which holds one two levels down gives 0 + 0 + 1 = 1.
    int n = std::dynamic_pointer_cast<T>(node) ? 1 : 0;
    for (const auto& c : node->getChildren())
        n += consignCount<T>(c);
    return n;
}

// No registry is passed to the base, since these tests put layouts into the scene themselves and
// open no panel by key.
class ConsignLayouts : public screentest::ScreenFixture {
protected:
    // A layout built and put into the running scene, as the market would.
    host::WidgetPtr place(const char* path) {
        // A layout that does not load comes back as null and leaves the scene unchanged. Placed
        // trees stay there for the rest of the test, so lookups should start from the returned
        // root.
        auto root = UILayoutLoader::load(path);
        if (root)
            scene->addChild(root);
        return root;
    }
};

TEST_F(ConsignLayouts, EveryFileHoldsItsNamedNodes) {
    const std::vector<std::pair<const char*, std::string>> roots{{kConsignFrame, "PanelConsign"},
                                                                 {kConsignBuy, "PanelConsign_buy"},
                                                                 {kConsignSale, "PanelConsign_sale"},
                                                                 {kConsignShelf, "PanelConsign_shelf"}};
    // Two nodes of the buy page are called img_filter_level, one under the root and one under
    // box_filter_level. The rows of the level buttons and of the value label name the same parent,
    // so this table cannot tell which frame holds which; the test on the two frames does.
    // Visibility is a node's own flag: the inner frame is listed as true although the box around
    // it is hidden.
    const std::vector<screentest::LayoutNode> want{
        {kConsignFrame, "panel_bg", "PanelConsign", kConsignImage, std::nullopt, true},
        {kConsignFrame, "box_tab", "PanelConsign", kConsignPanel, std::nullopt, true, "tabv(购买,出售)"},
        {kConsignFrame, "panel_title", "PanelConsign", kConsignImage, std::nullopt, true},
        {kConsignFrame, "btn_consign_tips", "PanelConsign", kConsignButton, std::nullopt, true},
        {kConsignFrame, "lbl_consign_tips", "btn_consign_tips", kConsignText, "规划说明", true},
        {kConsignFrame, "img_consign_tips", "btn_consign_tips", kConsignImage, std::nullopt, true},

        {kConsignBuy, "page_buy_bg", "PanelConsign_buy", kConsignImage, std::nullopt, true},
        {kConsignBuy, "btn_filter_all", "PanelConsign_buy", kConsignButton, "全部", true},
        {kConsignBuy, "btn_filter_equip", "PanelConsign_buy", kConsignButton, "装备", true},
        {kConsignBuy, "btn_filter_drug", "PanelConsign_buy", kConsignButton, "药品", true},
        {kConsignBuy, "btn_filter_material", "PanelConsign_buy", kConsignButton, "材料", true},
        {kConsignBuy, "btn_filter_other", "PanelConsign_buy", kConsignButton, "其他", true},
        {kConsignBuy, "btn_pull_down", "PanelConsign_buy", kConsignButton, std::nullopt, true},
        {kConsignBuy, "img_filter_level", "PanelConsign_buy", kConsignImage, std::nullopt, true},
        {kConsignBuy, "lbl_filter_level_value", "img_filter_level", kConsignText, "全部等级", true},
        {kConsignBuy, "box_filter_level", "PanelConsign_buy", kConsignPanel, std::nullopt, false},
        {kConsignBuy, "img_filter_level", "box_filter_level", kConsignImage, std::nullopt, true},
        {kConsignBuy, "btn_filter_level1", "img_filter_level", kConsignButton, "80级以下", true},
        {kConsignBuy, "btn_filter_level2", "img_filter_level", kConsignButton, "80级-2转", true},
        {kConsignBuy, "btn_filter_level3", "img_filter_level", kConsignButton, "转2以上", true},
        {kConsignBuy, "btn_filter_level4", "img_filter_level", kConsignButton, "全部等级", true},
        {kConsignBuy, "lbl_title_name1", "PanelConsign_buy", kConsignText, "正在出售中物品预览", true},
        {kConsignBuy, "lbl_title_num1", "PanelConsign_buy", kConsignText, "数量", true},
        {kConsignBuy, "lbl_title_total_price1", "PanelConsign_buy", kConsignText, "售卖总价", true},
        {kConsignBuy, "lbl_title_time1", "PanelConsign_buy", kConsignText, "剩余时间", true},
        {kConsignBuy, "list_buy", "PanelConsign_buy", kConsignList, std::nullopt, true, "1|5|0|0"},
        {kConsignBuy, "render", "list_buy", kConsignPanel, std::nullopt, true},
        {kConsignBuy, "img_item_bg", "render", kConsignImage, std::nullopt, true},
        {kConsignBuy, "lbl_item_name", "render", kConsignText, std::nullopt, true},
        {kConsignBuy, "lbl_item_num", "render", kConsignText, std::nullopt, true},
        {kConsignBuy, "img_vcoin_flag", "render", kConsignImage, std::nullopt, true},
        {kConsignBuy, "lbl_item_price", "render", kConsignText, std::nullopt, true},
        {kConsignBuy, "lbl_time_remain", "render", kConsignText, std::nullopt, true},
        {kConsignBuy, "img_selected_box", "render", kConsignImage, std::nullopt, false},
        {kConsignBuy, "btn_only_career", "PanelConsign_buy", kConsignButton, std::nullopt, true},
        {kConsignBuy, "check_value", "PanelConsign_buy", kConsignText, "仅显示本职业", true},
        {kConsignBuy, "img_editbox_key", "PanelConsign_buy", kConsignImage, std::nullopt, true},
        {kConsignBuy, "lbl_filter_key", "PanelConsign_buy", kConsignText, "关键字搜索", true},
        {kConsignBuy, "btn_clean_search", "PanelConsign_buy", kConsignButton, std::nullopt, true},
        {kConsignBuy, "btn_search", "PanelConsign_buy", kConsignButton, "搜索", true},
        {kConsignBuy, "btn_buy", "PanelConsign_buy", kConsignButton, "购买", true},

        {kConsignSale, "page_sale_bg", "PanelConsign_sale", kConsignImage, std::nullopt, true},
        {kConsignSale, "img_item_bg", "PanelConsign_sale", kConsignImage, std::nullopt, true},
        {kConsignSale, "img_item_icon", "img_item_bg", kConsignImage, std::nullopt, true},
        {kConsignSale, "lbl_item_name", "PanelConsign_sale", kConsignText, "物品名称", true},
        {kConsignSale, "lbl_price_pre", "PanelConsign_sale", kConsignText, "出售总价：", true},
        {kConsignSale, "img_input_price_bg", "PanelConsign_sale", kConsignImage, std::nullopt, true},
        {kConsignSale, "lbl_sell_price", "PanelConsign_sale", kConsignText, "0", true},
        {kConsignSale, "img_vcoin_flag1", "PanelConsign_sale", kConsignImage, std::nullopt, true},
        {kConsignSale, "lbl_num_pre", "PanelConsign_sale", kConsignText, "出售数量：", true},
        {kConsignSale, "img_input_num_bg", "PanelConsign_sale", kConsignImage, std::nullopt, true},
        {kConsignSale, "lbl_sell_num", "PanelConsign_sale", kConsignText, "0", true},
        {kConsignSale, "btn_input_num", "PanelConsign_sale", kConsignButton, "输入", true},
        {kConsignSale, "btn_sell_1", "PanelConsign_sale", kConsignButton, "寄售12小时", true},
        {kConsignSale, "btn_sell_2", "PanelConsign_sale", kConsignButton, "寄售24小时", true},
        {kConsignSale, "btn_sell_3", "PanelConsign_sale", kConsignButton, "寄售48小时", true},
        {kConsignSale, "lbl_total_price_pre", "PanelConsign_sale", kConsignText, "点击上架前，请先选择寄售时间", true},
        {kConsignSale, "lbl_procedure_fee_pre", "PanelConsign_sale", kConsignText, std::nullopt, false},
        {kConsignSale, "img_money_flag2", "PanelConsign_sale", kConsignImage, std::nullopt, false},
        {kConsignSale, "lbl_procedure_fee", "PanelConsign_sale", kConsignText, "0", false},
        {kConsignSale, "voskvcoin_flag2", "PanelConsign_sale", kConsignImage, std::nullopt, false},
        {kConsignSale, "voskvcoin_", "PanelConsign_sale", kConsignImage, std::nullopt, false},
        {kConsignSale, "lbl_total_price", "PanelConsign_sale", kConsignText, "0", false},
        {kConsignSale, "vosknewditu", "PanelConsign_sale", kConsignImage, std::nullopt, true},
        {kConsignSale, "vosktext1", "PanelConsign_sale", kConsignText, "提示：合区前请将寄售物品下架，避免丢失", true},
        {kConsignSale, "btn_add_consign", "PanelConsign_sale", kConsignButton, "确认上架", true},
        {kConsignSale, "btn_reset", "PanelConsign_sale", kConsignButton, "重置", true},
        {kConsignSale, "btn_my_shelf", "PanelConsign_sale", kConsignButton, "我的货架", true},
        {kConsignSale, "list_bag", "PanelConsign_sale", kConsignList, std::nullopt, true, "5|3|16|16"},
        {kConsignSale, "render", "list_bag", kConsignPanel, std::nullopt, true},
        {kConsignSale, "cellbg", "render", kConsignImage, std::nullopt, true},
        {kConsignSale, "cell_no_open", "render", kConsignImage, std::nullopt, false},
        {kConsignSale, "black", "render", kConsignPanel, std::nullopt, false},
        {kConsignSale, "lbl_vcoin_num", "PanelConsign_sale", kConsignText, "0", true},
        {kConsignSale, "img_vcoin_flag3", "PanelConsign_sale", kConsignImage, std::nullopt, true},

        {kConsignShelf, "page_shelf_bg", "PanelConsign_shelf", kConsignImage, std::nullopt, true},
        {kConsignShelf, "lbl_title_name", "PanelConsign_shelf", kConsignText, "正在出售中物品预览", true},
        {kConsignShelf, "lbl_title_num", "PanelConsign_shelf", kConsignText, "数量", true},
        {kConsignShelf, "lbl_title_total_price", "PanelConsign_shelf", kConsignText, "售卖总价", true},
        {kConsignShelf, "lbl_title_time", "PanelConsign_shelf", kConsignText, "剩余时间", true},
        {kConsignShelf, "lbl_title_operate", "PanelConsign_shelf", kConsignText, "操作", true},
        {kConsignShelf, "list_shelf", "PanelConsign_shelf", kConsignList, std::nullopt, true, "1|5|0|0"},
        {kConsignShelf, "render", "list_shelf", kConsignPanel, std::nullopt, true},
        {kConsignShelf, "img_item_bg", "render", kConsignImage, std::nullopt, true},
        {kConsignShelf, "lbl_item_name", "render", kConsignText, std::nullopt, true},
        {kConsignShelf, "lbl_item_num", "render", kConsignText, std::nullopt, true},
        {kConsignShelf, "lbl_item_price", "render", kConsignText, std::nullopt, true},
        {kConsignShelf, "lbl_time_remain", "render", kConsignText, std::nullopt, true},
        {kConsignShelf, "img_vcoin_flag", "render", kConsignImage, std::nullopt, true},
        {kConsignShelf, "btn_off_shelf", "render", kConsignButton, "下架", true},
        {kConsignShelf, "btn_back_sale", "PanelConsign_shelf", kConsignButton, "返回出售", true},
        {kConsignShelf, "btn_get_vcoin", "PanelConsign_shelf", kConsignButton, "提取收益", true},
    };

    // The rows are checked first, then the layout is built to see that the widget returned carries
    // the root's name as well.
    for (const auto& [path, rootName] : roots) {
        screentest::expectLayoutRows(path, rootName, want);
        auto root = UILayoutLoader::load(path);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), rootName);
    }

    // The root sizes.
    struct Size {
        const char* path;
        float w, h;
    };
    // The sale page's width of 0 is intended here. Its height is 550 like that of the other pages,
    // and the last test shows that its children still appear in place.
    for (Size s : {Size{kConsignFrame, 980, 610}, Size{kConsignBuy, 910, 550}, Size{kConsignSale, 0, 550},
                   Size{kConsignShelf, 910, 550}}) {
        SCOPED_TRACE(s.path);
        auto root = UILayoutLoader::load(s.path);
        ASSERT_TRUE(root);
        EXPECT_FLOAT_EQ(root->getContentSize().width, s.w);
        EXPECT_FLOAT_EQ(root->getContentSize().height, s.h);
    }
}

// The three lists and their row templates keep the table's sizes, and every list scrolls up and down.
TEST_F(ConsignLayouts, ListsAndRowTemplatesKeepTheirSizesAndScrollVertically) {
    // The parent is part of each case because a row is looked up by name and parent together. The
    // list flag marks the rows that have a scroll direction to check. Each template is narrower
    // than its list: 703 against 755, 64 against 415 and 895 against 896.
    const struct {
        const char* path;
        std::string name;
        std::string parent;
        float w, h;
        bool list;
    } cases[] = {
        {kConsignBuy, "list_buy", "PanelConsign_buy", 755, 375, true},
        {kConsignSale, "list_bag", "PanelConsign_sale", 415, 396, true},
        {kConsignShelf, "list_shelf", "PanelConsign_shelf", 896, 370, true},
        {kConsignBuy, "render", "list_buy", 703, 80, false},
        {kConsignSale, "render", "list_bag", 64, 64, false},
        {kConsignShelf, "render", "list_shelf", 895, 80, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.parent + "/" + c.name);
        // The sizes are read from the file's rows, because a built list no longer has its template
        // as a child. rows stays in scope as long as the row pointer found through it is used.
        auto rows = UILayoutLoader::readRows(c.path);
        ASSERT_TRUE(rows);
        const auto under = screentest::layoutRowsUnder(*rows, c.name, c.parent);
        // Exactly one match is required: none means the node was renamed or moved, two would leave
        // open which one is measured. The assertion also guards the access to the first element.
        ASSERT_EQ(under.size(), 1u);
        const UILayoutNode* found = under[0];
        EXPECT_EQ(found->w, c.w);
        EXPECT_EQ(found->h, c.h);
        if (c.list) {
            // No direction or 1 reads as vertical; 2 would lay the rows out sideways.
            EXPECT_NE(found->d.value_or(1), 2);
        }
    }
}

TEST_F(ConsignLayouts, TheBuyPageListsOffersThroughARowTemplateWithItsSelectionHidden) {
    auto page = place(kConsignBuy);
    ASSERT_TRUE(page);
    // The file lists list_buy as an ordinary list kind; the cast checks that the loader made a
    // table view of it, which the calls below depend on.
    auto list = std::dynamic_pointer_cast<UITableView>(page->findByName("list_buy"));
    ASSERT_TRUE(list) << "the list is a table view";
    // In the file, render is a row below list_buy. In the built tree it must be gone from there,
    // otherwise the bare template would show up beside the cells made from it.
    EXPECT_FALSE(list->findByName("render")) << "the template is no child of the list";
    EXPECT_EQ(list->getCellLen(), 1) << "one offer per line";
    // Three rows with a callback that sets nothing, so each cell shows the state it got from the
    // template.
    list->reloadData(3, [](host::Widget&) {});
    frames(1);
    // Rows are numbered from 1, so this visits all three. Looking at more than the first shows
    // that the later cells carry the full set of nodes too.
    for (int64_t row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        auto cell = list->getModelByIndex(row);
        ASSERT_TRUE(cell);
        // The same 703 by 80 that the template's row has in the file, so a cell is neither
        // stretched to the list's 755 nor cut.
        EXPECT_EQ(cell->getContentSize(), (host::Size{703, 80}));
        for (const char* name :
             {"img_item_bg", "lbl_item_name", "lbl_item_num", "img_vcoin_flag", "lbl_item_price", "lbl_time_remain"}) {
            auto w = cell->findByName(name);
            ASSERT_TRUE(w) << name;
            EXPECT_TRUE(w->isVisible()) << name;
        }
        // Checked in each cell: right after a reload no offer may look selected. The node has to
        // exist all the same, hidden, so that it can be shown later.
        auto box = cell->findByName("img_selected_box");
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(ConsignLayouts, TheFrameHasTwoTabsAndNoPageHasAny) {
    auto frame = place(kConsignFrame);
    ASSERT_TRUE(frame);
    // The strip is a panel named box_tab in the file, with the user data tabv(购买,出售). Finding a
    // UITab under that name shows that the tab bar can be reached by the name the layout uses.
    auto tabs = std::dynamic_pointer_cast<UITab>(frame->findByName("box_tab"));
    ASSERT_TRUE(tabs) << "the tab bar takes the strip's name";
    // Asserted before the loop, so that items 1 and 2 are known to exist when they are fetched.
    ASSERT_EQ(tabs->getTabs().size(), 2u);
    const char* titles[] = {"购买", "出售"};
    for (int i = 1; i <= 2; ++i) {
        // Tabs count from 1 and the array from 0, hence titles[i - 1]: tab 1 is compared with 购买
        // and tab 2 with 出售.
        auto tab = tabs->getItemByIndex(i);
        ASSERT_TRUE(tab);
        auto title = std::dynamic_pointer_cast<host::Text>(tab->getChildByName("lblTitle"));
        ASSERT_TRUE(title) << i;
        EXPECT_EQ(title->getString(), titles[i - 1]);
    }
    // The lookup by name above yields one node; counting the whole tree shows that there is no
    // second tab bar under another name.
    EXPECT_EQ(consignCount<UITab>(frame), 1);
    for (const char* page : {kConsignBuy, kConsignSale, kConsignShelf}) {
        SCOPED_TRACE(page);
        // The count starts at the page's own root, so the tab bar of the frame, still in the same
        // scene, is not included.
        EXPECT_EQ(consignCount<UITab>(place(page)), 0);
    }
}

TEST_F(ConsignLayouts, TheTwoLevelFilterFramesAreDistinctNodes) {
    auto page = place(kConsignBuy);
    ASSERT_TRUE(page);
    // Goes down one named step at a time. A search through the whole page for img_filter_level
    // could end at either of the two frames, whereas page to frame and page to box to frame are
    // unambiguous.
    auto current = page->getChildByName("img_filter_level");
    auto layer = page->getChildByName("box_filter_level");
    ASSERT_TRUE(current);
    ASSERT_TRUE(layer);
    auto buttons = layer->getChildByName("img_filter_level");
    ASSERT_TRUE(buttons);
    // Compares the pointers, so it shows two separate nodes and not one reached by two paths.
    EXPECT_NE(current, buttons);
    // Hiding the box is enough to close the list; the frame and buttons inside keep their own
    // visible flags, as the table above lists them.
    EXPECT_FALSE(layer->isVisible()) << "the level list is closed at first";
    EXPECT_TRUE(current->getChildByName("lbl_filter_level_value"));
    // Together with the line before, this settles what the table leaves open: the label for the
    // current value belongs to the outer frame and not to the one with the buttons.
    EXPECT_FALSE(buttons->getChildByName("lbl_filter_level_value"));
    for (const char* name : {"btn_filter_level1", "btn_filter_level2", "btn_filter_level3", "btn_filter_level4"}) {
        EXPECT_TRUE(buttons->getChildByName(name)) << name;
        // Uses the deep search on purpose: the buttons must be absent from the outer frame at any
        // depth, not merely among its direct children.
        EXPECT_FALSE(current->findByName(name)) << name;
    }
}

// The market attaches a page 10 units right of and above its frame's bottom left corner: the sale
// page, without width, still shows its controls there, inside the frame.
TEST_F(ConsignLayouts, TheSalePageWithoutWidthShowsItsChildrenFromItsBottomLeft) {
    auto frame = place(kConsignFrame);
    // Loaded without place(), because the page is to hang under the frame's background and not
    // directly in the scene.
    auto page = UILayoutLoader::load(kConsignSale);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(page);
    auto bg = frame->findByName("panel_bg");
    ASSERT_TRUE(bg);
    // With the anchor at the bottom left, the position set next is that corner. A centred anchor
    // would leave x alone, as the width is 0, but would push the page down by half its height, 275
    // units.
    page->setAnchorPoint({0, 0});
    page->setPosition(10, 10);
    // The page has to be attached before any child's corner is converted, since world coordinates
    // depend on the whole chain of parents.
    bg->addChild(page);
    // Both corners of the background are taken in world space, so children nested at different
    // depths can be compared with them directly.
    const host::Vec2 low = bg->convertToWorldSpace({0, 0});
    const host::Vec2 high = bg->convertToWorldSpace({bg->getContentSize().width, bg->getContentSize().height});
    // The sample mixes the bag list, buttons, texts and the item frame, all of them nodes the
    // table lists as visible from the start.
    for (const char* name : {"list_bag", "btn_add_consign", "btn_reset", "btn_my_shelf", "btn_sell_3", "vosktext1",
                             "lbl_vcoin_num", "img_item_bg"}) {
        SCOPED_TRACE(name);
        auto w = page->findByName(name);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        const host::Size s = w->getContentSize();
        // The node's own size turns its two opposite corners into world points. Testing both means
        // that a control has to lie wholly within the background, not just begin there.
        const host::Vec2 a = w->convertToWorldSpace({0, 0});
        const host::Vec2 b = w->convertToWorldSpace({s.width, s.height});
        // The four comparisons include equality, so a control may touch the edge. A child at the
        // page's left border sits at 10 in the background's own units and passes; one placed more
        // than 10 to the left of the page would fail.
        EXPECT_GE(a.x, low.x);
        EXPECT_GE(a.y, low.y);
        EXPECT_LE(b.x, high.x);
        EXPECT_LE(b.y, high.y);
    }
}

} // namespace market_layout_test

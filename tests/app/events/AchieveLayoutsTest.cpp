// The achievement layouts: both files load, their root is the last row with parent 0, every named
// node has its kind, parent, fixed text, visibility and user data, the fixed rows their pictures
// and sizes; built, the tab bars are found under "tab", the award box's row templates are plain
// shown children of the box, and the screen's three table views have their cell templates.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace achieve_layouts_test {

constexpr const char* kAchieveLayout = "uilayout/PanelAchieve.uif";
constexpr const char* kAchieveAwardLayout = "uilayout/PanelAchieveAward.uif";

// The numbers are the type values stored in the layout rows, so they must match the files. They
// describe the row and not the built widget: progressbar is an image row and achieveList a list
// row, yet they are built as a UILoadingBar and a UITableView.
enum AchieveLayoutKind { kAchievePanel = 0, kAchieveImage = 1, kAchieveButton = 2, kAchieveText = 3, kAchieveList = 9 };

// An empty optional for rows whose entry gives no text, such as pictures, panels and labels like
// score.
const std::optional<std::string> kAchieveAnyText = std::nullopt;

// One table serves both files. Each entry gives file, name, parent's name, kind, text, visibility
// and, where there is some, user data. The file has to be part of the entry because names repeat:
// tab sits under PanelAchieve in one file and under panel in the other.
std::vector<screentest::LayoutNode> achieveLayoutTable() {
    using N = screentest::LayoutNode;
    const char* a = kAchieveLayout;
    const char* w = kAchieveAwardLayout;
    // Four nodes are expected hidden at load: btn_go, img_achieve_finish, page2 and img_desp. With
    // page1 shown and page2 hidden, the screen's first page is the one visible before any code
    // switches them.
    std::vector<N> t{
        // The fixed rows.
        {a, "panelbg", "PanelAchieve", kAchieveImage, kAchieveAnyText, true},
        {a, "title", "PanelAchieve", kAchieveText, "成 就", true},
        {a, "panel_close", "PanelAchieve", kAchieveButton, kAchieveAnyText, true},
        {a, "page1", "PanelAchieve", kAchievePanel, kAchieveAnyText, true},
        {a, "Image_89", "page1", kAchieveImage, kAchieveAnyText, true},
        {a, "Image_34", "page1", kAchieveImage, kAchieveAnyText, true},
        {a, "achievebg", "page1", kAchieveImage, kAchieveAnyText, true},
        {a, "imgachieve", "achievebg", kAchieveImage, kAchieveAnyText, true},
        {a, "taskinfobg", "page1", kAchieveImage, kAchieveAnyText, true},
        {a, "tab", "PanelAchieve", kAchievePanel, kAchieveAnyText, true, "tabv(成就激活,成就勋章)"},
        // The other names the screen looks up.
        {a, "btn_check", "page1", kAchieveButton, "点击查看成就", true},
        {a, "btn_activation", "page1", kAchieveButton, "成就激活", true},
        {a, "btn_go", "page1", kAchieveButton, "立即前往", false},
        {a, "btn_arrow_left", "page1", kAchieveButton, kAchieveAnyText, true},
        {a, "btn_arrow_right", "page1", kAchieveButton, kAchieveAnyText, true},
        {a, "Text_64", "page1", kAchieveText, "积分说明", true},
        {a, "innerbg", "page1", kAchieveImage, kAchieveAnyText, true},
        {a, "img_achieve_finish", "page1", kAchieveImage, kAchieveAnyText, false},
        {a, "score", "page1", kAchieveText, kAchieveAnyText, true},
        {a, "lbltaskneed", "page1", kAchieveText, kAchieveAnyText, true},
        {a, "lbltasks_percent", "page1", kAchieveText, kAchieveAnyText, true},
        {a, "lbltasks", "page1", kAchieveText, kAchieveAnyText, true},
        {a, "cangetjf", "page1", kAchieveText, kAchieveAnyText, true},
        {a, "lbltasktitle", "page1", kAchieveText, kAchieveAnyText, true},
        {a, "achieveList", "page1", kAchieveList, kAchieveAnyText, true, "5|1|10|0"},
        {a, "unlockLayer", "page1", kAchievePanel, kAchieveAnyText, true},
        {a, "unlockicon", "unlockLayer", kAchieveImage, kAchieveAnyText, true},
        {a, "page2", "PanelAchieve", kAchievePanel, kAchieveAnyText, false},
        {a, "xunzhang_bg", "page2", kAchieveImage, kAchieveAnyText, true},
        {a, "xzList", "page2", kAchieveList, kAchieveAnyText, true, "1|5|0|6"},
        {a, "progressbar", "page2", kAchieveImage, kAchieveAnyText, true, "UILoadingBar"},
        {a, "btn_upgrade", "page2", kAchieveButton, "升级勋章", true},
        {a, "btn_charge", "page2", kAchieveButton, "充值", true},
        {a, "medalname", "page2", kAchieveText, kAchieveAnyText, true},
        {a, "nextSprit", "page2", kAchieveImage, kAchieveAnyText, true},
        {a, "lblcoin", "page2", kAchieveText, kAchieveAnyText, true},
        {a, "lblbindcoin", "page2", kAchieveText, kAchieveAnyText, true},
        {a, "shopcontainer", "page2", kAchievePanel, kAchieveAnyText, true},
        {a, "LayerShop", "shopcontainer", kAchievePanel, kAchieveAnyText, true},
        {a, "shop_bg", "LayerShop", kAchieveImage, kAchieveAnyText, true},
        {a, "btn_buy", "LayerShop", kAchieveButton, "立刻购买", true},
        {a, "listshop", "LayerShop", kAchieveList, kAchieveAnyText, true, "2|3|10|8"},

        // The award box.
        {w, "panel", "PanelAchieveAward", kAchievePanel, kAchieveAnyText, true},
        {w, "img_ach_award_bg", "panel", kAchieveImage, kAchieveAnyText, true},
        {w, "Image_2", "panel", kAchieveImage, kAchieveAnyText, true},
        {w, "listAchieve", "panel", kAchieveList, kAchieveAnyText, true, std::nullopt},
        {w, "render", "panel", kAchievePanel, kAchieveAnyText, true},
        {w, "awardbg", "render", kAchieveImage, kAchieveAnyText, true},
        {w, "lblAchieve", "render", kAchieveText, "        ", true},
        {w, "ImgAchieve", "render", kAchieveImage, kAchieveAnyText, true},
        {w, "tab", "panel", kAchievePanel, kAchieveAnyText, true, "tabv(经验加成,攻击加成,功勋加成,在线奖励,其他)"},
        {w, "renderAdd", "panel", kAchievePanel, kAchieveAnyText, true},
        {w, "modeladdbg", "renderAdd", kAchieveImage, kAchieveAnyText, true},
        {w, "img_desp", "renderAdd", kAchieveImage, kAchieveAnyText, false},
        {w, "lblachdesp", "renderAdd", kAchieveText, "       ", true},
        {w, "lblach", "renderAdd", kAchieveText, "       ", true},
        {w, "achIcon", "renderAdd", kAchieveImage, kAchieveAnyText, true},
    };
    // Worn and next attack lines.
    for (const char* prefix : {"lblcurattr", "curattr", "lblnextattr", "nextattr"})
        for (int n = 1; n <= 3; ++n)
            t.push_back(N{a, prefix + std::to_string(n), "page2", kAchieveText, kAchieveAnyText, true});
    // The loops have added twelve entries by now, four prefixes with the numbers 1 to 3, from
    // lblcurattr1 to nextattr3, each a visible text under page2.
    return t;
}

// What an empty optional means differs by field: for res it is an expectation of its own, while
// for dis, w and fs it switches the comparison off.
struct AchieveFixedRow {
    const char* file;
    const char* name;
    // An empty res demands a row without a picture. That is not the same as the text "null", which
    // ImgAchieve, img_desp and achIcon really carry.
    std::optional<std::string> res, dis;
    // Width and height go together: h is compared only when w is given, so a height alone would go
    // unchecked.
    std::optional<double> w, h;
    bool scale9;
    // Last and with a default, so that only the three text rows with a known font size need to
    // write it.
    std::optional<double> fs = std::nullopt;
};

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class AchieveLayouts : public screentest::ScreenFixture {};

std::string achieveTabTitle(const UITab& tabs, int index) {
    auto tab = tabs.getItemByIndex(index);
    auto title = tab ? std::dynamic_pointer_cast<host::Text>(tab->getChildByName("lblTitle")) : nullptr;
    return title ? title->getString() : "<none>";
}

TEST_F(AchieveLayouts, BothFilesHoldTheirNamedNodes) {
    const auto want = achieveLayoutTable();
    // Both calls get the full table, and the file path passed first tells which entries are meant.
    screentest::expectLayoutRows(kAchieveLayout, "PanelAchieve", want);
    screentest::expectLayoutRows(kAchieveAwardLayout, "PanelAchieveAward", want);
}

// The three table views' cell templates (their cells share names, so each is read under its own list).
TEST_F(AchieveLayouts, EachTableViewHasItsCellTemplateWithTheCellNodes) {
    // Names the list that owns a template and the nodes expected directly under that template,
    // each with its kind.
    struct Cell {
        const char* list;
        std::vector<std::pair<std::string, int>> nodes;
    };
    // The same node name can have another kind in another list: modelimg is a button in
    // achieveList but an image in xzList. A search by name over the whole file could therefore
    // find the wrong one.
    const std::vector<Cell> cells{
        {"achieveList",
         {{"modelname", kAchieveText},
          {"modelimg", kAchieveButton},
          {"modelgot", kAchieveImage},
          {"modelimg_select", kAchieveImage}}},
        {"xzList",
         {{"icon", kAchieveImage},
          {"modelname", kAchieveText},
          {"modelimg", kAchieveImage},
          {"modelget", kAchieveImage}}},
        {"listshop",
         {{"modelicon", kAchieveImage},
          {"modelname", kAchieveText},
          {"modellblcoin", kAchieveText},
          {"modelbtnbuy", kAchieveButton},
          {"modelcoin", kAchieveImage}}},
    };
    // The pointers used below point into this vector, so it has to stay alive and unchanged until
    // the test ends.
    auto rows = UILayoutLoader::readRows(kAchieveLayout);
    ASSERT_TRUE(rows);
    // Finds a row by its parent's id together with its name, since render and modelname occur
    // under more than one list. It gives null when there is no match.
    auto childOf = [&](std::optional<int64_t> parent, const std::string& name) -> const UILayoutNode* {
        const UILayoutNode* found = nullptr;
        int count = 0;
        for (const auto& r : *rows)
            if (r.parent == parent && r.n == name) {
                found = &r;
                ++count;
            }
        // Two matches also give null, so a duplicated node fails the test just as a missing one
        // does, and no arbitrary pick hides it.
        return count == 1 ? found : nullptr;
    };
    const UILayoutNode* root = screentest::lastTopRow(*rows);
    ASSERT_TRUE(root);
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.list);
        // The list is looked up by name alone and without stopping at the first hit, so the last
        // row of that name would be used.
        const UILayoutNode* list = nullptr;
        for (const auto& r : *rows)
            if (r.n == cell.list)
                list = &r;
        ASSERT_TRUE(list);
        // From here on ids lead the way: the list's id finds its render row, and that row's id
        // finds the cell nodes. For listshop this reaches its own modelname and not the one in
        // xzList.
        const UILayoutNode* render = childOf(list->id, "render");
        ASSERT_TRUE(render);
        // The template has to be a panel, as it is the container for the cell's nodes.
        EXPECT_EQ(render->type, kAchievePanel);
        for (const auto& [name, kind] : cell.nodes) {
            SCOPED_TRACE(name);
            const UILayoutNode* node = childOf(render->id, name);
            ASSERT_TRUE(node);
            EXPECT_EQ(node->type, kind);
        }
    }
}

TEST_F(AchieveLayouts, TheGivenRowsHaveTheirPicturesSizesAndFonts) {
    // Only what is known of a row is filled in. Image_34, for example, has neither picture nor
    // size, so for it the test checks that res is absent and scale9 is off. The backgrounds
    // awardbg and modeladdbg share the picture render_bg and the size 534 by 64, but only awardbg
    // is scaled in nine parts.
    const std::vector<AchieveFixedRow> rows{
        {kAchieveLayout, "PanelAchieve", std::nullopt, std::nullopt, 790, 607, false},
        {kAchieveLayout, "panelbg", std::nullopt, std::nullopt, 790, 607, true},
        {kAchieveLayout, "panel_close", "btn_close", "Button_Disable", std::nullopt, std::nullopt, false},
        {kAchieveLayout, "page1", std::nullopt, std::nullopt, 790, 607, false},
        {kAchieveLayout, "Image_89", "img_sbdt", std::nullopt, 730, 329, true},
        {kAchieveLayout, "Image_34", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
        {kAchieveLayout, "achievebg", "img_yd", std::nullopt, 216, 216, true},
        {kAchieveLayout, "imgachieve", "icon_cwts", std::nullopt, 189, 190, false},
        {kAchieveLayout, "taskinfobg", "jl_cangwei3", std::nullopt, std::nullopt, std::nullopt, false},
        {kAchieveLayout, "tab", std::nullopt, std::nullopt, 45, 400, false},
        {kAchieveAwardLayout, "PanelAchieveAward", std::nullopt, std::nullopt, 844, 600, false},
        {kAchieveAwardLayout, "panel", std::nullopt, std::nullopt, 566, 477, false},
        {kAchieveAwardLayout, "img_ach_award_bg", "img_waibiankuang", std::nullopt, 566, 477, true},
        {kAchieveAwardLayout, "Image_2", "img_achieve_award", std::nullopt, std::nullopt, std::nullopt, false},
        {kAchieveAwardLayout, "listAchieve", std::nullopt, std::nullopt, 530, 420, false},
        {kAchieveAwardLayout, "render", std::nullopt, std::nullopt, 534, 74, false},
        {kAchieveAwardLayout, "awardbg", "render_bg", std::nullopt, 534, 64, true},
        {kAchieveAwardLayout, "lblAchieve", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, 24},
        {kAchieveAwardLayout, "ImgAchieve", "null", std::nullopt, 50, 50, false},
        {kAchieveAwardLayout, "tab", std::nullopt, std::nullopt, 110, 400, false},
        {kAchieveAwardLayout, "renderAdd", std::nullopt, std::nullopt, 534, 64, false},
        {kAchieveAwardLayout, "modeladdbg", "render_bg", std::nullopt, 534, 64, false},
        {kAchieveAwardLayout, "img_desp", "null", std::nullopt, 50, 50, false},
        {kAchieveAwardLayout, "lblachdesp", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, 16},
        {kAchieveAwardLayout, "lblach", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, 20},
        {kAchieveAwardLayout, "achIcon", "null", std::nullopt, 50, 50, false},
    };
    for (const auto& want : rows) {
        // File and name together, because tab is listed for both files and the name alone would
        // not tell which one failed.
        SCOPED_TRACE(std::string(want.file) + " " + want.name);
        // Read again for each entry; the row pointer below refers into this copy and is not used
        // past the end of the turn.
        auto all = UILayoutLoader::readRows(want.file);
        ASSERT_TRUE(all);
        // The first row of the name is taken and later ones are passed over, so the names listed
        // here should be ones whose first row is the one meant.
        const UILayoutNode* row = nullptr;
        for (const auto& r : *all)
            if (r.n == want.name && !row)
                row = &r;
        ASSERT_TRUE(row);
        // Compared without a condition, so a picture appearing on a row that should have none is
        // noticed too.
        EXPECT_EQ(row->res, want.res);
        if (want.dis) {
            EXPECT_EQ(row->dis, want.dis);
        }
        if (want.w) {
            EXPECT_EQ(row->w, want.w);
            EXPECT_EQ(row->h, want.h);
        }
        // A row that leaves the flag out counts as not scaled, the same as one that says false.
        EXPECT_EQ(row->ss.value_or(false), want.scale9);
        if (want.fs) {
            EXPECT_EQ(row->fs, want.fs);
        }
    }
}

// The earlier tests read the rows as stored; this one builds the widgets and checks what the user
// data turned them into.
TEST_F(AchieveLayouts, BuiltTheTabBarsAreFoundByNameAndTheBoxTemplatesArePlainChildren) {
    auto screen = UILayoutLoader::load(kAchieveLayout);
    ASSERT_TRUE(screen);
    // The row called tab is a plain panel, but the lookup after building has to give the tab bar,
    // since code that asks for tab needs its items.
    auto tabs = std::dynamic_pointer_cast<UITab>(screen->findByName("tab"));
    ASSERT_TRUE(tabs) << "the bar, not the panel that carries the user data";
    // Two titles stand between the brackets of the tabv user data, separated by a comma, and each
    // becomes one tab.
    ASSERT_EQ(tabs->getTabs().size(), 2u);
    EXPECT_EQ(achieveTabTitle(*tabs, 1), "成就激活");
    EXPECT_EQ(achieveTabTitle(*tabs, 2), "成就勋章");
    for (const char* name : {"achieveList", "xzList", "listshop"}) {
        SCOPED_TRACE(name);
        // In the file these are list rows; the four numbers in their user data, such as 5|1|10|0
        // for achieveList, go with their being built as table views.
        auto list = std::dynamic_pointer_cast<UITableView>(screen->findByName(name));
        ASSERT_TRUE(list);
        // The render row sits under the list in the file, but once built it must not be found
        // there, or the template itself would show up among the cells.
        EXPECT_EQ(list->findByName("render"), nullptr) << "the template is no child";
    }
    // An image row whose user data is UILoadingBar; the cast fails if it was built as an ordinary
    // image.
    EXPECT_TRUE(std::dynamic_pointer_cast<UILoadingBar>(screen->findByName("progressbar")));

    auto box = UILayoutLoader::load(kAchieveAwardLayout);
    ASSERT_TRUE(box);
    // The award box has its own tab row, with five titles in its user data.
    auto awardTabs = std::dynamic_pointer_cast<UITab>(box->findByName("tab"));
    ASSERT_TRUE(awardTabs);
    ASSERT_EQ(awardTabs->getTabs().size(), 5u);
    // This list counts from 0 and the tabs from 1, hence the i - 1 below: tab 1 is compared with
    // titles[0] and tab 5 with titles[4].
    const std::vector<std::string> titles{"经验加成", "攻击加成", "功勋加成", "在线奖励", "其他"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(achieveTabTitle(*awardTabs, i), titles[static_cast<size_t>(i - 1)]);
    // The templates are asked for on this panel and not on the whole box, which checks their place
    // as well as their existence.
    auto panel = box->findByName("panel");
    ASSERT_TRUE(panel);
    // Unlike the table views' templates, these two belong to no list in the file, so building
    // leaves them in the tree and visible.
    for (const char* name : {"render", "renderAdd"}) {
        SCOPED_TRACE(name);
        auto model = panel->getChildByName(name);
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->isVisible());
    }
    // listAchieve is a list row without user data, so it stays an ordinary list view.
    auto list = std::dynamic_pointer_cast<host::ListView>(box->findByName("listAchieve"));
    ASSERT_TRUE(list);
    // Asked separately, because the cast above would also succeed for a table view if that class
    // derives from the list view.
    EXPECT_FALSE(std::dynamic_pointer_cast<UITableView>(box->findByName("listAchieve")));
    // Nothing is filled in by loading alone: the row templates stand beside the list, not in it.
    EXPECT_TRUE(list->getItems().empty());
}

} // namespace achieve_layouts_test

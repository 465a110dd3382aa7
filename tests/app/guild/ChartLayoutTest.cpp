// The ranking boards' two layouts: each loads, its root is its last row with parent 0, every named
// node has its kind, parent, fixed text, visibility and meaningful user data; the board's tab group
// holds its three chart tabs in order, the row templates build, and the strip across the board's
// top drags the whole window as the panel manager shows it.
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/TouchDispatcher.h"
#include "host/TouchGroup.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace chart_layout_test {

// These constants are also the keys of the expectation table below, where the first field of a row
// says which layout it belongs to.
constexpr const char* kChartBoard = "uilayout/PanelChart.uif";
constexpr const char* kChartEvent = "uilayout/PanelChartYX.uif";
// The same key registers the screen and later opens it and looks up its holder and widgets. It has
// to be new to the registry, since emplace on a standard map leaves an existing row as it is.
constexpr const char* kChartHostKey = "chart_layout_host";

// The numbers are the kinds as the layout rows store them: the scroll test reads a list's raw type
// and expects 9, the value of kChartList. The gaps are kinds that the table here does not use, so
// a value must not be renumbered to close them.
enum ChartKind {
    kChartPanel = 0,
    kChartImage = 1,
    kChartButton = 2,
    kChartText = 3,
    kChartTabGroup = 7,
    kChartList = 9,
    kChartDrag = 14
};

// Shows the board's layout as the panel manager shows a screen; no module of its own loads it yet.
class ChartLayoutHost : public PanelModule {
public:
    // The event is ignored, so the board comes up the same whatever opened it. A failed load is
    // passed on as a null widget; the drag test notices that when it asks for its nodes.
    host::WidgetPtr initView(const NotifyEvent& record) override {
        (void)record;
        return UILayoutLoader::load(kChartBoard);
    }
};

// Works on its own copy of the registered panels, so the extra row exists for this fixture and is
// not written into what panel_all() gives to others.
PanelRegistry chartLayoutRegistry() {
    PanelRegistry r = panel_all();
    // 900 by 602 repeats the size of the board's root, which the size checks below expect too; if
    // the layout is resized, both places have to follow.
    r.emplace(kChartHostKey, PanelRow::row("PanelChart", 900, 602,
                                           {PanelRow::Flag::NoBoader, PanelRow::Flag::NoCache, PanelRow::Flag::NoBg,
                                            PanelRow::Flag::NoMask})
                                 .screen(makePanel<ChartLayoutHost>));
    return r;
}

// Tests reach a layout in two ways: place() puts the built tree straight into the scene, which is
// enough for looking at widgets, while open() with the host key goes through the registry and
// gives the board a window that can be dragged.
class ChartLayouts : public screentest::ScreenFixture {
protected:
    // The argument is evaluated before the base class exists, so the registry has to come from a
    // free function and not from a member of the fixture.
    ChartLayouts() : ScreenFixture(chartLayoutRegistry()) {}

    // Returns null without touching the scene if the layout does not load, so callers assert on
    // the result. A placed root is not taken out again here: a second call adds a second tree
    // beside the first.
    host::WidgetPtr place(const char* path) {
        auto root = UILayoutLoader::load(path);
        if (root)
            scene->addChild(root);
        return root;
    }
    // A finger put down at a point of a node, moved by steps, and lifted.
    static void drag(const host::NodePtr& node, host::Vec2 local, const std::vector<host::Vec2>& steps) {
        // A fatal assertion leaves this function and not the calling test, and it compiles here
        // because the function returns void. The callers therefore check their node themselves
        // before they drag it.
        ASSERT_TRUE(node);
        // Converted once, before the finger goes down. The node may move with its window during
        // the drag, and converting again after a step would count that movement twice.
        host::Vec2 at = node->convertToWorldSpace(local);
        auto& touches = host::TouchDispatcher::shared();
        touches.touchBegan(1, at);
        for (host::Vec2 step : steps) {
            // Steps are relative and in world units: {30, -10} followed by {20, -15} ends 50 right
            // of and 25 below the start.
            at = at + step;
            touches.touchMoved(1, at);
        }
        // The lift uses the same id as the press and the moves, so all of them belong to one
        // finger and the next drag can begin with id 1 again.
        touches.touchEnded(1, at);
    }
};

TEST_F(ChartLayouts, BothFilesHoldTheirNamedNodes) {
    const std::vector<std::pair<const char*, std::string>> roots{{kChartBoard, "PanelChart"},
                                                                 {kChartEvent, "PanelChartYX"}};
    // Fields in order: file, node, parent, kind, text, visibility and, where given, user data.
    // Names such as render and img_rank occur in both files, so a name means something only
    // together with its file. An empty text is not the same entry as std::nullopt: the board's
    // Text_list nodes state "", the event's state no text.
    const std::vector<screentest::LayoutNode> want{
        {kChartBoard, "tab_button", "PanelChart", kChartTabGroup, std::nullopt, true},
        {kChartBoard, "Button_100", "tab_button", kChartButton, "境界榜", true},
        {kChartBoard, "Button_109", "tab_button", kChartButton, "战力榜", true},
        {kChartBoard, "Button_111", "tab_button", kChartButton, "修为榜", true},
        {kChartBoard, "Image_14", "PanelChart", kChartImage, std::nullopt, true},
        {kChartBoard, "txt_title", "PanelChart", kChartText, "排行", true},
        {kChartBoard, "txt_name", "PanelChart", kChartText, "玩家名称", true},
        {kChartBoard, "txt_job", "PanelChart", kChartText, "职业", true},
        {kChartBoard, "Text_4", "PanelChart", kChartText, "等级", true},
        {kChartBoard, "Text_5", "PanelChart", kChartText, "帮会", true},
        {kChartBoard, "ListView_1", "PanelChart", kChartList, std::nullopt, true, "1|4|0|0"},
        {kChartBoard, "render", "ListView_1", kChartPanel, std::nullopt, true},
        {kChartBoard, "render_bg", "render", kChartImage, std::nullopt, true},
        {kChartBoard, "img_highlight", "render", kChartImage, std::nullopt, false},
        {kChartBoard, "Text_list1", "render", kChartText, "", true},
        {kChartBoard, "Text_list2", "render", kChartText, "", true},
        {kChartBoard, "Text_list3", "render", kChartText, "", true},
        {kChartBoard, "Text_list4", "render", kChartText, "", true},
        {kChartBoard, "Text_list5", "render", kChartText, "", true},
        {kChartBoard, "img_rank", "render", kChartImage, std::nullopt, true},
        {kChartBoard, "txt_mylv", "PanelChart", kChartText, "我的排行:", true},
        {kChartBoard, "lbl_selfRank", "PanelChart", kChartText, "未入榜", true},
        {kChartBoard, "txt_woridlv", "PanelChart", kChartText, "世界等级:", true},
        {kChartBoard, "Text_worldLv", "PanelChart", kChartText, "100", true},
        {kChartBoard, "Button_ask", "PanelChart", kChartButton, std::nullopt, true},
        {kChartBoard, "test", "PanelChart", kChartDrag, std::nullopt, true},

        {kChartEvent, "img_bg", "PanelChartYX", kChartImage, std::nullopt, true},
        {kChartEvent, "inner_bg", "PanelChartYX", kChartImage, std::nullopt, true},
        {kChartEvent, "title", "PanelChartYX", kChartImage, std::nullopt, true},
        {kChartEvent, "Image_56", "PanelChartYX", kChartImage, std::nullopt, true},
        {kChartEvent, "Text_11", "Image_56", kChartText, "排名", true},
        {kChartEvent, "Text_11_0", "Image_56", kChartText, "名称", true},
        {kChartEvent, "Text_11_0_0", "Image_56", kChartText, "等级", true},
        {kChartEvent, "Text_11_0_0_0", "Image_56", kChartText, "职业", true},
        {kChartEvent, "Text_11_0_0_0_0", "Image_56", kChartText, "积分", true},
        {kChartEvent, "list_chart", "PanelChartYX", kChartList, std::nullopt, true, "1|4|0|0"},
        {kChartEvent, "render", "list_chart", kChartPanel, std::nullopt, true},
        {kChartEvent, "Text_list1", "render", kChartText, std::nullopt, true},
        {kChartEvent, "img_rank", "render", kChartImage, std::nullopt, true},
        {kChartEvent, "Text_list2", "render", kChartText, std::nullopt, true},
        {kChartEvent, "Text_list3", "render", kChartText, std::nullopt, true},
        {kChartEvent, "Text_list4", "render", kChartText, std::nullopt, true},
        {kChartEvent, "Text_list5", "render", kChartText, std::nullopt, true},
        {kChartEvent, "txt_mylv", "PanelChartYX", kChartText, "我的排行:", true},
        {kChartEvent, "lbl_selfRank", "PanelChartYX", kChartText, "未入榜", true},
        {kChartEvent, "txt_woridlv", "PanelChartYX", kChartText, "积分:", true},
        {kChartEvent, "Text_worldLv", "PanelChartYX", kChartText, "100", true},
        {kChartEvent, "lblremaintime", "PanelChartYX", kChartText, "倒计时:", true},
        {kChartEvent, "Text_time", "PanelChartYX", kChartText, "0:60", true},
        {kChartEvent, "btn_back", "PanelChartYX", kChartButton, "回到岑渡", true},
    };

    // Both calls get the whole table; the path and root name tell the helper which layout is being
    // checked.
    for (const auto& [path, rootName] : roots)
        screentest::expectLayoutRows(path, rootName, want);

    // An empty name stands for the root itself, which is how the loop below picks between the root
    // and a search by name.
    struct Size {
        const char* path;
        std::string name;
        float w, h;
    };
    for (const Size& s : {Size{kChartBoard, "", 900, 602}, Size{kChartEvent, "", 844, 593},
                          Size{kChartBoard, "test", 900, 50}, Size{kChartBoard, "tab_button", 120, 500},
                          Size{kChartBoard, "ListView_1", 710, 415}, Size{kChartEvent, "list_chart", 826, 440}}) {
        SCOPED_TRACE(std::string(s.path) + " " + s.name);
        // A fresh tree for each case, left out of the scene because nothing but its content size
        // is read.
        auto root = UILayoutLoader::load(s.path);
        ASSERT_TRUE(root);
        auto node = s.name.empty() ? root : root->findByName(s.name);
        ASSERT_TRUE(node);
        EXPECT_FLOAT_EQ(node->getContentSize().width, s.w);
        EXPECT_FLOAT_EQ(node->getContentSize().height, s.h);
    }
}

TEST_F(ChartLayouts, BothListsScrollVertically) {
    for (const auto& [path, name] : {std::pair{kChartBoard, "ListView_1"}, std::pair{kChartEvent, "list_chart"}}) {
        SCOPED_TRACE(name);
        // Reads the file's rows instead of building widgets, because the direction is checked as
        // the stored field d.
        auto rows = UILayoutLoader::readRows(path);
        ASSERT_TRUE(rows);
        // Points into rows, which must outlive it. It stays null if no row has the name, and the
        // assertion after the loop catches that before the pointer is used.
        const UILayoutNode* list = nullptr;
        for (const auto& r : *rows)
            if (r.n == name)
                list = &r;
        ASSERT_TRUE(list);
        EXPECT_EQ(list->type, 9);
        // No direction or 1 reads as vertical; 2 would lay the rows out sideways.
        EXPECT_NE(list->d.value_or(1), 2);
    }
}

TEST_F(ChartLayouts, TheTabGroupHoldsTheThreeChartTabsInRowOrder) {
    auto board = place(kChartBoard);
    ASSERT_TRUE(board);
    // The cast gives null both for a missing node and for one built as another class, so the
    // assertion covers the two cases at once.
    auto group = std::dynamic_pointer_cast<host::TouchGroup>(board->findByName("tab_button"));
    ASSERT_TRUE(group);
    std::vector<std::string> names, types;
    for (const auto& tab : group->getTabs()) {
        names.push_back(tab->getName());
        // Skips the seven characters of "Button_" and takes up to three more: "Button_109" gives
        // "109". Renaming a tab therefore changes the type read from it.
        types.push_back(tab->getName().substr(std::string("Button_").size(), 3));
    }
    // Comparing whole vectors checks the order and the number of tabs along with their names, so a
    // fourth tab or a swapped pair fails.
    EXPECT_EQ(names, (std::vector<std::string>{"Button_100", "Button_109", "Button_111"}));
    EXPECT_EQ(types, (std::vector<std::string>{"100", "109", "111"})) << "the chart types the board reads";
}

TEST_F(ChartLayouts, TheRowTemplatesHoldTheirNodesWithTheHighlightHidden) {
    struct Case {
        const char* path;
        const char* list;
        host::Size cell;
        std::vector<const char*> shown;
    };
    // The cells are as wide as their lists, 710 and 826, matching the sizes checked above. The
    // highlight is left out of the shown names because it must start hidden.
    const std::vector<Case> cases{
        {kChartBoard,
         "ListView_1",
         {710, 64},
         {"render_bg", "Text_list1", "Text_list2", "Text_list3", "Text_list4", "Text_list5", "img_rank"}},
        {kChartEvent,
         "list_chart",
         {826, 50},
         {"Text_list1", "img_rank", "Text_list2", "Text_list3", "Text_list4", "Text_list5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto root = place(c.path);
        ASSERT_TRUE(root);
        auto list = std::dynamic_pointer_cast<UITableView>(root->findByName(c.list));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->getCellLen(), 1);
        EXPECT_EQ(list->getCellSize(), c.cell);
        // The callback fills in nothing, so the visibility seen below is the one the template
        // brought along.
        list->reloadData(2, [](host::Widget&) {});
        frames(1);
        // Rows count from 1, so 2 is the last of the two rows asked for. It is fetched after a
        // frame has run on the reloaded list.
        auto cell = list->getModelByIndex(2);
        ASSERT_TRUE(cell);
        for (const char* name : c.shown) {
            auto w = cell->findByName(name);
            ASSERT_TRUE(w) << name;
            EXPECT_TRUE(w->isVisible()) << name;
        }
        // Turning one side into a std::string compares the characters of the path, not the two
        // pointers. The event layout's table has no highlight node, so the check is for the board
        // alone.
        if (c.path == std::string(kChartBoard)) {
            auto highlight = cell->findByName("img_highlight");
            ASSERT_TRUE(highlight);
            EXPECT_FALSE(highlight->isVisible());
        }
    }
}

TEST_F(ChartLayouts, DraggingTheTopStripMovesTheWholeWindow) {
    open(kChartHostKey);
    frames(1);
    ASSERT_TRUE(isOpen(kChartHostKey));
    // The holder is the window the panel manager moves, while the board is the layout inside it.
    // Keeping both start positions lets the test tell a moved window from a board that slid within
    // it.
    auto window = holder(kChartHostKey);
    auto board = widget(kChartHostKey, "PanelChart");
    auto strip = widget(kChartHostKey, "test");
    ASSERT_TRUE(board);
    ASSERT_TRUE(strip);
    const host::Vec2 start = window->getPosition();
    const host::Vec2 boardAt = board->getPosition();

    // {450, 25} is the middle of the 900 by 50 strip. The two steps add up to {50, -25}, the
    // offset expected of the window.
    drag(strip, {450, 25}, {{30, -10}, {20, -15}});
    EXPECT_EQ(window->getPosition(), (start + host::Vec2{50, -25})) << "the window follows the finger";
    EXPECT_EQ(board->getPosition(), boardAt) << "the board stays where it is in its window";

    // A drag that starts elsewhere on the board leaves the window in place.
    const host::Vec2 moved = window->getPosition();
    // The starting point is now a text that hangs directly under the board's root. If any part of
    // the board could drag the window, the single step would shift it by {40, 40} from the
    // position kept after the first drag.
    auto footer = widget(kChartHostKey, "txt_woridlv");
    ASSERT_TRUE(footer);
    drag(footer, {2, 2}, {{40, 40}});
    EXPECT_EQ(window->getPosition(), moved);
    EXPECT_TRUE(isOpen(kChartHostKey));
}

} // namespace chart_layout_test

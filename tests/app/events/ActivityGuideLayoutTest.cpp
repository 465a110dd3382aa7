// The activity notice, activity calendar and festival gift layouts: each loads with its root as the
// last top-level row at its size; every named node has its kind, parent, fixed text, visibility,
// user data and picture; the notice shows empty texts, an empty description and six bare reward
// frames at load; the calendar's row template builds rows holding its six nodes, and a look-up of
// the limit's name from the root reaches the detail column's text before any row's.
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace activity_guide_layout_test {

// The three paths also fill the file column of the node table below. That table goes whole to each
// file's check, so a row is tied to its layout by this column and not by its place in the list.
constexpr const char* kActTipLayout = "uilayout/PanelActivityTip.uif";
constexpr const char* kActWorldLayout = "uilayout/PanelActivityWorld.uif";
constexpr const char* kActFestivalLayout = "uilayout/PanelFestival.uif";

// The numbers are written out because they are compared with the kinds held by the layout rows,
// and they are not consecutive: 3 is followed by 9 and 13. An entry added without its own number
// would take the previous one plus one, so 14 after kActRich.
enum ActLayoutKind { kActPanel = 0, kActImage = 1, kActButton = 2, kActText = 3, kActList = 9, kActRich = 13 };

using ActivityLayouts = screentest::LayoutScreen;

// One table serves all three files, with the columns file, name, parent, kind, fixed text,
// visibility and, where given, user data. The parent is part of a node's identity: the calendar
// has a labLimit under its root and another under render, and both must be listed. Fixed rows
// stand in the braces, numbered ones are appended by the loops.
std::vector<screentest::LayoutNode> activityLayoutNodes() {
    using N = screentest::LayoutNode;
    const char* tip = kActTipLayout;
    const char* world = kActWorldLayout;
    const char* fest = kActFestivalLayout;
    // An absent text differs from an empty one: the pictures and lists use this value, while
    // labName and the description labels carry "" and so are expected to hold an empty text.
    const std::optional<std::string> none = std::nullopt;
    const std::string tipRoot = "PanelActivityTip";
    const std::string worldRoot = "PanelActivityWorld";
    std::vector<N> t{
        {tip, "imgBg", tipRoot, kActImage, none, true},
        {tip, "imgBg2", tipRoot, kActImage, none, true},
        {tip, "img_title", tipRoot, kActImage, none, true},
        {tip, "panel_close", tipRoot, kActButton, none, true},
        {tip, "labName", tipRoot, kActText, "", true},
        {tip, "list_base_attr", tipRoot, kActList, none, true},
        {tip, "richLabel_labDesp", "list_base_attr", kActRich, "", true},
        {tip, "Image_74", tipRoot, kActImage, none, true},
        {tip, "Image_2", tipRoot, kActImage, none, true},
        {tip, "btnGo", tipRoot, kActButton, "前往挑战", true, "outline(000000,1);zoomscale(-0.12)"},

        {world, "bg", worldRoot, kActImage, none, true, "nocache"},
        {world, "img_title", worldRoot, kActImage, none, true},
        {world, "mypage1", worldRoot, kActImage, none, true},
        {world, "panel_close", worldRoot, kActButton, none, true},
        {world, "Image_17", worldRoot, kActImage, none, true},
        {world, "Panel_1", worldRoot, kActPanel, none, true},
        {world, "Image_15", "Panel_1", kActImage, none, true},
        {world, "Text_1", worldRoot, kActText, "活动说明", true},
        // The nodes the calendar looks up by name.
        {world, "actsList", worldRoot, kActList, none, true},
        {world, "render", "actsList", kActPanel, none, true},
        {world, "imgSelected", "render", kActImage, none, false},
        {world, "btnGo", "render", kActButton, none, false},
        {world, "imgState", "render", kActImage, none, true},
        {world, "lanTime", "render", kActText, "", true},
        {world, "labName", "render", kActText, "", true},
        {world, "labLimit", "render", kActText, "", true},
        {world, "activity_name", worldRoot, kActText, "", true},
        {world, "labTime", worldRoot, kActText, "", true},
        {world, "labLimit", worldRoot, kActText, "", true},
        {world, "list_base_attr", worldRoot, kActList, none, true},
        {world, "richLabel_labDesp", "list_base_attr", kActRich, "", true},

        {fest, "festival_label", "PanelFestival", kActText, none, true},
        {fest, "festival_btn", "PanelFestival", kActButton, none, true},
        {fest, "panel_close", "PanelFestival", kActButton, none, true},
    };
    // The same six names go to two files with different parents: the notice hangs its frames
    // directly from the root, the calendar from Panel_1. The loop adds twelve rows, icon1 to icon6
    // for each file.
    for (int n = 1; n <= 6; ++n) {
        t.push_back(N{tip, "icon" + std::to_string(n), tipRoot, kActImage, none, true});
        t.push_back(N{world, "icon" + std::to_string(n), "Panel_1", kActImage, none, true});
    }
    for (int n = 1; n <= 5; ++n)
        t.push_back(N{fest, "festival_item" + std::to_string(n), "PanelFestival", kActImage, none, true});
    return t;
}

// The one row at a path of names, or null.
const UILayoutNode* activityRow(const std::vector<UILayoutNode>& rows, std::string_view path) {
    // Two rows at one path give null just as no row does, so a duplicated name under one parent
    // stops the caller at its ASSERT instead of being judged by the first match. A full path is
    // used because names repeat: PanelActivityWorld/labLimit and
    // PanelActivityWorld/actsList/render/labLimit are different nodes.
    const auto found = screentest::layoutRowsAt(rows, path);
    return found.size() == 1 ? found[0] : nullptr;
}

TEST_F(ActivityLayouts, EveryFileHoldsItsNamedNodes) {
    const auto want = activityLayoutNodes();
    screentest::expectLayoutRows(kActTipLayout, "PanelActivityTip", want);
    screentest::expectLayoutRows(kActWorldLayout, "PanelActivityWorld", want);
    screentest::expectLayoutRows(kActFestivalLayout, "PanelFestival", want);
    screentest::expectBuiltRoot(kActTipLayout, "PanelActivityTip", 1024, 579);
    screentest::expectBuiltRoot(kActWorldLayout, "PanelActivityWorld", 1024, 579);
    // The festival file has no size pinned here; beyond its named nodes it must merely load.
    EXPECT_TRUE(UILayoutLoader::load(kActFestivalLayout));
}

TEST_F(ActivityLayouts, PicturesAndSizesStandAsGiven) {
    struct Pic {
        const char* file;
        const char* path;
        // The empty values do not mean the same in each column. res is compared for every row, so
        // none demands that the node has no picture, as for imgBg2. An empty dis, w or h skips its
        // comparison: btnGo says nothing about a disabled picture, and img_title leaves both sizes
        // open.
        std::optional<std::string> res, dis;
        std::optional<double> w, h;
    };
    const std::optional<std::string> none = std::nullopt;
    const std::optional<double> any = std::nullopt;
    std::vector<Pic> pics{
        {kActTipLayout, "PanelActivityTip/imgBg", "bg_max1", none, 1024, 579},
        {kActTipLayout, "PanelActivityTip/imgBg2", none, none, 835, 508},
        {kActTipLayout, "PanelActivityTip/img_title", "meirihuodong", none, any, any},
        {kActTipLayout, "PanelActivityTip/panel_close", "btn_close", "Button_Disable", 33, 32},
        {kActTipLayout, "PanelActivityTip/list_base_attr", none, none, 770, 140},
        {kActTipLayout, "PanelActivityTip/list_base_attr/richLabel_labDesp", none, none, 770, any},
        {kActTipLayout, "PanelActivityTip/Image_74", "img_mojidi", none, any, any},
        {kActTipLayout, "PanelActivityTip/Image_2", "img_huodongjiangli", none, any, any},
        {kActTipLayout, "PanelActivityTip/btnGo", "btn_red_normal", none, 125, 40},
        {kActWorldLayout, "PanelActivityWorld/bg", "bg_max1", none, 1024, 579},
        {kActWorldLayout, "PanelActivityWorld/img_title", "shijiehuodong", none, 99, 24},
        {kActWorldLayout, "PanelActivityWorld/mypage1", "mytitle27", none, 113, 28},
        {kActWorldLayout, "PanelActivityWorld/panel_close", "btn_close", "Button_Disable", 33, 32},
        {kActWorldLayout, "PanelActivityWorld/Image_17", "shukuang2", none, 270, 518},
        {kActWorldLayout, "PanelActivityWorld/Panel_1", none, none, 263, 270},
        {kActWorldLayout, "PanelActivityWorld/Panel_1/Image_15", "top_bg1", none, any, any},
    };
    for (const auto& p : pics) {
        SCOPED_TRACE(p.path);
        // The file is read afresh for each picture, and the row pointer taken below is used while
        // this vector is still alive.
        auto rows = UILayoutLoader::readRows(p.file);
        ASSERT_TRUE(rows);
        const UILayoutNode* r = activityRow(*rows, p.path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->res, p.res);
        if (p.dis) {
            EXPECT_EQ(r->dis, p.dis);
        }
        if (p.w) {
            EXPECT_EQ(r->w, p.w);
        }
        if (p.h) {
            EXPECT_EQ(r->h, p.h);
        }
    }
    // The reward frames of both files.
    const std::vector<std::pair<const char*, std::string>> rewardFrames{
        {kActTipLayout, "PanelActivityTip"}, {kActWorldLayout, "PanelActivityWorld/Panel_1"}};
    // The parent is a path here, not a bare name, because the calendar's frames lie one level
    // deeper: the look-up becomes PanelActivityWorld/Panel_1/icon1, against PanelActivityTip/icon1
    // in the notice.
    for (const auto& [file, parent] : rewardFrames) {
        auto rows = UILayoutLoader::readRows(file);
        ASSERT_TRUE(rows);
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(std::string(file) + " icon" + std::to_string(n));
            const UILayoutNode* r = activityRow(*rows, parent + "/icon" + std::to_string(n));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->res, std::optional<std::string>("img_cell_max"));
            EXPECT_EQ(r->w, std::optional<double>(64));
            EXPECT_EQ(r->h, std::optional<double>(64));
        }
    }
    // The description list of the notice is a plain list view, the calendar's list a table view.
    auto tip = place(kActTipLayout);
    ASSERT_TRUE(tip);
    // The cast is the check itself: a node built as an unrelated class turns into null. It would
    // also accept a class derived from host::ListView, so it proves what the node can be used as,
    // not its exact type.
    EXPECT_TRUE(std::dynamic_pointer_cast<host::ListView>(tip->findByName("list_base_attr")));
    auto world = place(kActWorldLayout);
    ASSERT_TRUE(world);
    EXPECT_TRUE(std::dynamic_pointer_cast<host::ListView>(world->findByName("list_base_attr")));
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(world->findByName("actsList")));
    EXPECT_TRUE(world->findByName("bg")) << "\"nocache\" drops only a button with a picture";
}

TEST_F(ActivityLayouts, TheNoticeShowsEmptyTextsAndSixBareFramesAtLoad) {
    auto tip = place(kActTipLayout);
    ASSERT_TRUE(tip);
    auto name = std::dynamic_pointer_cast<host::Text>(tip->findByName("labName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getString(), "");
    EXPECT_TRUE(name->isVisible());
    auto desc = std::dynamic_pointer_cast<UIRichLabel>(tip->findByName("richLabel_labDesp"));
    ASSERT_TRUE(desc);
    // The loop passes both for a label without elements and for one whose elements carry empty
    // texts; either way nothing is there to read.
    for (const auto& e : desc->getRichText()->getElements())
        EXPECT_EQ(e.text, "") << "an empty description";
    for (int n = 1; n <= 6; ++n) {
        auto icon = std::dynamic_pointer_cast<host::ImageView>(tip->findByName("icon" + std::to_string(n)));
        ASSERT_TRUE(icon) << n;
        EXPECT_TRUE(icon->isVisible());
        EXPECT_EQ(icon->getTextureName(), "img_cell_max");
        // A filled frame would hold its item slot as a child under this name, so the missing child
        // is what makes the frame bare while its own picture is already in place.
        EXPECT_FALSE(icon->getChildByName(UIItem::kSlotName)) << "no slot in it yet";
    }
    auto go = std::dynamic_pointer_cast<host::Button>(tip->findByName("btnGo"));
    ASSERT_TRUE(go);
    EXPECT_EQ(go->getTitleText(), "前往挑战");
}

TEST_F(ActivityLayouts, CalendarRowsHoldTheirNodesAndTheRootFindsTheDetailTextsFirst) {
    auto world = place(kActWorldLayout);
    ASSERT_TRUE(world);
    auto list = std::dynamic_pointer_cast<UITableView>(world->findByName("actsList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getCellLen(), 1);
    // lanTime can stand for the row nodes because the node table has it under render alone.
    // labLimit would not do, since the detail column owns a node of that name which the root
    // finds.
    EXPECT_FALSE(world->findByName("lanTime")) << "the row nodes live in the template only";
    // The callback gives each row's limit a text that is not empty, for example 20级 for an entry
    // index of 2. That makes the empty string expected at the end meaningful: had the root's
    // look-up reached a row, one of these texts would come back.
    list->reloadData(3, [](host::Widget& cell) {
        if (auto t = std::dynamic_pointer_cast<host::Text>(cell.findByName("labLimit")))
            t->setString(std::to_string(UITableView::entryIndexOf(cell)) + "0级");
    });
    frames(2);
    auto row = list->getModelByIndex(1);
    ASSERT_TRUE(row) << "the rows are drawn";
    for (const char* n : {"imgSelected", "btnGo", "imgState", "lanTime", "labName", "labLimit"})
        EXPECT_TRUE(row->findByName(n)) << n;
    // These names belong to the detail side of the screen. labLimit is the critical one, as by now
    // the drawn rows hold nodes of the same name; the others confirm that filling the list has not
    // hidden them from the root.
    for (const char* n : {"labLimit", "labTime", "activity_name", "richLabel_labDesp", "icon1", "icon6"}) {
        SCOPED_TRACE(n);
        auto found = world->findByName(n);
        ASSERT_TRUE(found);
        // Climbs from the found node towards the root and fails if the list is among its
        // ancestors. The walk stops at the root, or at null should the node hang elsewhere.
        for (const host::Node* up = found.get(); up && up != world.get(); up = up->getParent())
            EXPECT_NE(up, list.get()) << "found outside the list";
    }
    auto limit = std::dynamic_pointer_cast<host::Text>(world->findByName("labLimit"));
    ASSERT_TRUE(limit);
    // Together with the climb above this proves the order of the search: the detail text is still
    // untouched, while the rows' limits were written by the callback.
    EXPECT_EQ(limit->getString(), "");
}

} // namespace activity_guide_layout_test

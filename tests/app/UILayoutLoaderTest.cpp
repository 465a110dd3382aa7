/*
 * Turns small layout texts into widget trees and checks which rows become widgets, where they hang
 * and what their fields and ud commands do. UILayoutReader::read makes rows of a text and
 * UILayoutLoader::build makes widgets of the rows; UILayoutLoader::load starts from a file name
 * instead. Rows name their parent by id, so a child may stand before its parent, and a row dropped
 * by the loader takes its children along. Files are found through search paths shared by the
 * process, which the fixture points at a temporary folder and puts back afterwards.
 */
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIAsyncPageView.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/CheckBox.h"
#include "host/DrawNode.h"
#include "host/FileUtils.h"
#include "host/ImageView.h"
#include "host/ListView.h"
#include "host/Text.h"
#include "host/TouchGroup.h"

#include "UtilWidgetFixture.h"

#include <filesystem>
#include <fstream>

namespace ui_layout_loader_test {

// Puts hot ahead of res in the search paths, so a file name present in both resolves to the one in
// hot. The test name in the folder name keeps the tests of one run apart.
struct Loader : utiltest::UtilWidgetFixture {
    Loader() {
        root = std::filesystem::temp_directory_path() /
               ("layoutloader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "res/src/app/uilayout");
        std::filesystem::create_directories(root / "hot/src/app/uilayout");
        auto& fu = host::FileUtils::getInstance();
        oldPaths = fu.getSearchPaths();
        fu.setSearchPaths({(root / "hot").string(), (root / "res").string()});
    }
    ~Loader() override {
        // FileUtils is shared, so paths left in place would point later tests at a folder that is
        // deleted next.
        host::FileUtils::getInstance().setSearchPaths(oldPaths);
        std::filesystem::remove_all(root);
    }
    void write(const std::string& folder, const std::string& name, const std::string& text) {
        std::ofstream(root / folder / "src/app/uilayout" / name) << text;
    }
    // A text that cannot be read is reported as a failure here. A null result without that failure
    // means the rows were read but gave no tree, which NoRootOrNoFileYieldsNothing relies on.
    host::WidgetPtr build(const std::string& text) {
        auto rows = UILayoutReader::read(text, "test");
        EXPECT_TRUE(rows);
        return rows ? UILayoutLoader::build(*rows) : nullptr;
    }
    // Searches below the direct children too, so a hit says nothing about the place. Tests that
    // care also check getParent() or childNames().
    static host::NodePtr find(const host::WidgetPtr& w, const std::string& name) { return w->findByName(name); }
    // Names of the direct children, in draw order.
    static std::vector<std::string> childNames(const host::NodePtr& n) {
        std::vector<std::string> out;
        for (auto& c : n->getChildren())
            out.push_back(c->getName());
        return out;
    }

    std::filesystem::path root;
    std::vector<std::string> oldPaths;
};

// Id 3 stands before its sibling 2 to tell id order from row order, and the y of b is a sum,
// 173+50, that has to come out as 223.
const char* kTree = "id=1 parent=0 type=0 n=\"root\" w=200 h=100\n"
                    "id=3 parent=1 type=1 n=\"b\" res=\"img_b\" x=10 y=173+50 v=true\n"
                    "id=2 parent=1 type=3 n=\"a\" text=\"hi\" v=true\n"
                    "id=4 parent=3 type=0 n=\"c\" w=5 h=5 v=true\n";

TEST_F(Loader, RootLastBuildsTheSameTreeAsRootFirst) {
    std::string text = kTree;
    std::string rootLine = text.substr(0, text.find('\n') + 1);
    std::string rootLast = text.substr(rootLine.size()) + rootLine;
    for (const std::string& t : {text, rootLast}) {
        auto w = build(t);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->getName(), "root");
        EXPECT_TRUE(w->isVisible()); // a root without v is shown
        // A higher id draws above a lower one, whatever the row order.
        EXPECT_EQ(childNames(w), (std::vector<std::string>{"a", "b"}));
        auto b = find(w, "b");
        EXPECT_EQ(b->getPosition(), (host::Vec2{10, 223}));
        EXPECT_EQ(childNames(b), std::vector<std::string>{"c"});
    }
}

// Of the two rows with parent 0 the later one, id 5, becomes the root, so what hangs under id 1 is
// lost. Of the two rows with id 6 the first is kept and receives id 7. The unknown parent 99 drops
// its row, and id 10 does not appear below the type 4 row. A row below the root without v=true is
// hidden, as underDup shows.
TEST_F(Loader, LaterRootWinsDuplicateIdsGoUnderTheFirstAndHiddenRowsStayHidden) {
    auto w = build("id=1 parent=0 type=0 n=\"first\"\n"
                   "id=2 parent=1 type=0 n=\"underFirst\" v=true\n"
                   "id=5 parent=0 type=0 n=\"second\"\n"
                   "id=6 parent=5 type=0 n=\"dup\" v=true\n"
                   "id=6 parent=5 type=0 n=\"dupLater\" v=true\n"
                   "id=7 parent=6 type=0 n=\"underDup\"\n"
                   "id=8 parent=99 type=0 n=\"orphan\" v=true\n"
                   "id=9 parent=5 type=4 n=\"field\" v=true\n"
                   "id=10 parent=9 type=0 n=\"underField\" v=true\n");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getName(), "second");
    EXPECT_FALSE(find(w, "underFirst"));
    EXPECT_FALSE(find(w, "dupLater"));
    EXPECT_FALSE(find(w, "orphan"));
    EXPECT_FALSE(find(w, "underField"));
    auto dup = find(w, "dup");
    ASSERT_TRUE(dup);
    auto under = find(w, "underDup");
    ASSERT_TRUE(under);
    EXPECT_EQ(under->getParent(), dup.get());
    EXPECT_FALSE(under->isVisible());
    EXPECT_TRUE(dup->isVisible());
}

TEST_F(Loader, NoRootOrNoFileYieldsNothing) {
    EXPECT_FALSE(build("id=2 parent=1 type=0 n=\"x\"\n"));
    EXPECT_FALSE(UILayoutLoader::load("uilayout/Missing.uif"));
    EXPECT_FALSE(UILayoutLoader::load("../../etc/passwd"));
    logs.clear();
    write("res", "Broken.uif", "id=1 parent=0 type=0\nid=2 parent=1 type=\"x\n");
    EXPECT_FALSE(UILayoutLoader::load("uilayout/Broken.uif"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("uilayout/Broken.uif:2"), std::string::npos) << logs[0];
}

TEST_F(Loader, HotUpdatedLayoutWinsOverTheShippedOne) {
    write("res", "Pick.uif", "id=1 parent=0 type=0 n=\"shipped\"\n");
    EXPECT_EQ(UILayoutLoader::load("uilayout/Pick.uif")->getName(), "shipped");
    // Written after the first load of the same name. A result remembered from that load would
    // still be called shipped, so load has to look the file up again.
    write("hot", "Pick.uif", "id=1 parent=0 type=0 n=\"hot\"\n");
    EXPECT_EQ(UILayoutLoader::load("uilayout/Pick.uif")->getName(), "hot");
}

// Commands in ud are parted by semicolons, and the empty one between two of them is skipped.
// nocache drops a button row together with its child but leaves an image row alone.
TEST_F(Loader, ButtonCommandsAndTheNocacheRow) {
    auto w =
        build("id=1 parent=0 type=0\n"
              "id=2 parent=1 type=2 n=\"btn\" res=\"btn_a\" text=\"好\" ud=\"outline(000000,1);;zoomscale(-0.12)\"\n"
              "id=3 parent=1 type=2 n=\"skip\" res=\"btn_a\" ud=\"nocache\"\n"
              "id=4 parent=3 type=0 n=\"underSkip\"\n"
              "id=5 parent=1 type=1 n=\"img\" res=\"img_a\" ud=\"nocache\"\n"
              "id=6 parent=1 type=3 n=\"txt\" text=\"x\" ud=\"outline(cca767,1);underline(18BD0C,1)\"\n"
              "id=7 parent=1 type=1 n=\"bad\" res=\"../x\"\n");
    ASSERT_TRUE(w);
    auto btn = std::dynamic_pointer_cast<host::Button>(find(w, "btn"));
    ASSERT_TRUE(btn);
    EXPECT_TRUE(btn->getTitleRenderer().getOutline().enabled);
    EXPECT_EQ(btn->getTitleRenderer().getOutline().color, (host::Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(btn->isPressedActionEnabled());
    EXPECT_FLOAT_EQ(btn->getZoomScale(), -0.12f);
    EXPECT_EQ(btn->getTitleText(), "好");
    EXPECT_FALSE(find(w, "skip"));
    EXPECT_FALSE(find(w, "underSkip"));
    EXPECT_TRUE(find(w, "img")); // the word has no effect on other rows
    auto txt = std::dynamic_pointer_cast<host::Text>(find(w, "txt"));
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->getOutline().color, (host::Color4B{0xcc, 0xa7, 0x67, 255}));
    // The underline is drawn as a DrawNode child of the text, so the loop looks for such a child.
    bool line = false;
    for (auto& c : txt->getChildren())
        line = line || std::dynamic_pointer_cast<host::DrawNode>(c) != nullptr;
    EXPECT_TRUE(line);
    // A picture name that is not a resource name is not looked up.
    auto bad = std::dynamic_pointer_cast<host::ImageView>(find(w, "bad"));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->getTextureName(), "");
}

// The UITab takes the name of the row and sits inside a container named tabh or tabv, so a search
// for the row's name gives the UITab itself. Titles are split at commas and keep their inner
// spaces; an empty list adds no children.
TEST_F(Loader, TabCommandsTakeTheWidgetsName) {
    auto w = build("id=1 parent=0 type=0\n"
                   "id=2 parent=1 type=0 n=\"tablisth\" w=300 h=50 ud=\"tabh(背包,仓库)\"\n"
                   "id=3 parent=1 type=0 n=\"tablistv\" w=60 h=300 ud=\"tabv(锻 造,继 承)\"\n"
                   "id=4 parent=1 type=0 n=\"empty\" ud=\"tabh()\"\n");
    ASSERT_TRUE(w);
    auto h = std::dynamic_pointer_cast<UITab>(find(w, "tablisth"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->getParent()->getName(), "tabh");
    EXPECT_EQ(h->getTabs().size(), 2u);
    auto v = std::dynamic_pointer_cast<UITab>(find(w, "tablistv"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->getParent()->getName(), "tabv");
    EXPECT_FLOAT_EQ(v->getPositionY(), 300);
    ASSERT_EQ(v->getTabs().size(), 2u);
    std::vector<std::string> titles;
    v->walk([&](host::Node& n) {
        if (auto* t = dynamic_cast<host::Text*>(&n))
            titles.push_back(t->getString());
        return true;
    });
    EXPECT_NE(std::find(titles.begin(), titles.end(), "锻 造"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "继 承"), titles.end());
    EXPECT_EQ(find(w, "empty")->getChildrenCount(), 0u);
}

// A grid needs four numbers in ud: with 1|4|0 neither the grid nor its child is built, and without
// ud the same type gives a ListView. A child named render becomes the cell template in a grid but
// stays an ordinary child in a list or a panel.
TEST_F(Loader, GridDirectionsAndRenderTemplates) {
    struct Case {
        const char* d;
        bool vertical;
    };
    for (Case c : {Case{"d=2", false}, Case{"", true}}) {
        auto w = build(std::string("id=1 parent=0 type=0\n"
                                   "id=2 parent=1 type=9 n=\"grid\" w=100 h=400 ud=\"1|4|0|0\" ") +
                       c.d +
                       "\n"
                       "id=3 parent=2 type=0 n=\"render\" w=100 h=100\n"
                       "id=4 parent=1 type=9 n=\"plain\" w=100 h=100\n"
                       "id=5 parent=4 type=0 n=\"render\" w=10 h=10\n"
                       "id=6 parent=1 type=0 n=\"panel\"\n"
                       "id=7 parent=6 type=0 n=\"render\"\n"
                       "id=8 parent=1 type=9 n=\"badgrid\" ud=\"1|4|0\"\n"
                       "id=9 parent=8 type=0 n=\"underBad\"\n");
        ASSERT_TRUE(w);
        auto grid = std::dynamic_pointer_cast<UITableView>(find(w, "grid"));
        ASSERT_TRUE(grid);
        EXPECT_FALSE(grid->findByName("render")) << "the template is not a visible child";
        EXPECT_EQ(grid->getTableView()->getDirection(),
                  c.vertical ? host::ScrollView::Direction::Vertical : host::ScrollView::Direction::Horizontal);
        // With d=2 a line is a column of four cells, 100 wide and 4 * 100 = 400 high. Without d a
        // line holds a single cell of 100 by 100.
        EXPECT_EQ(grid->getCellLen(), c.vertical ? 1 : 4);
        // Reloaded at once with no entries; four entries fill four lines of one, or one of four.
        EXPECT_EQ(grid->getListLen(), 0);
        grid->reloadData(4, [](host::Widget&) {});
        EXPECT_EQ(grid->getListLen(), c.vertical ? 4 : 1);
        EXPECT_EQ(grid->getCellSize(), c.vertical ? (host::Size{100, 100}) : (host::Size{100, 400}));
        auto plain = find(w, "plain");
        ASSERT_TRUE(std::dynamic_pointer_cast<host::ListView>(plain));
        EXPECT_TRUE(plain->findByName("render"));
        EXPECT_EQ(find(w, "panel")->getChildByName("render")->getName(), "render");
        EXPECT_FALSE(find(w, "badgrid"));
        EXPECT_FALSE(find(w, "underBad"));
    }
}

// The image is wrapped: the UILoadingBar gets the row's name, parent and position, and the image
// moves inside as imageui. Row 3 names the bar's id as its parent and has to end up below the
// wrapper.
TEST_F(Loader, LoadingBarWrapTakesTheNameAndPlace) {
    auto w = build("id=1 parent=0 type=0\n"
                   "id=2 parent=1 type=1 n=\"bar\" res=\"img_bar\" x=40 y=20 ud=\"UILoadingBar\"\n"
                   "id=3 parent=2 type=3 n=\"onBar\" text=\"1\"\n");
    ASSERT_TRUE(w);
    auto bar = std::dynamic_pointer_cast<UILoadingBar>(find(w, "bar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getParent(), w.get());
    EXPECT_EQ(bar->getPosition(), (host::Vec2{40, 20}));
    EXPECT_TRUE(bar->findByName("imageui"));
    EXPECT_TRUE(bar->findByName("onBar"));
}

// The caller has to go on with the returned widget. For an outline it is the one passed in, but
// for UILoadingBar it is a new one, and the old pointer would miss the wrapper.
TEST_F(Loader, AttachEffectOnWidgetsMadeInCode) {
    auto button = host::Button::create();
    EXPECT_EQ(UILayoutLoader::attachEffect(button, ""), button);
    EXPECT_FALSE(button->getTitleRenderer().getOutline().enabled);
    EXPECT_EQ(UILayoutLoader::attachEffect(button, "outline(076900,1)"), button);
    EXPECT_EQ(button->getTitleRenderer().getOutline().color, (host::Color4B{0x07, 0x69, 0x00, 255}));
    // Eight zeros read as black; forms the loader does not know change nothing.
    auto text = host::Text::create();
    // The unreadable colour xyz comes after the zeros and must leave the black outline in place
    // instead of resetting it.
    UILayoutLoader::attachEffect(text, "outline(00000000,1);tab;outline(xyz,1);zoomscale(0.1)");
    EXPECT_TRUE(text->getOutline().enabled);
    EXPECT_EQ(text->getOutline().color, (host::Color4B{0, 0, 0, 255}));
    auto image = host::ImageView::create();
    auto wrapped = UILayoutLoader::attachEffect(image, "UILoadingBar");
    EXPECT_TRUE(std::dynamic_pointer_cast<UILoadingBar>(wrapped));
}

// ht and vt count from 0, so 1 is Center and 2 is Bottom. The text colour is three decimal
// numbers, unlike the hex digits of an outline. An empty colour keeps the default of Text, and a
// missing fs gives size 20.
TEST_F(Loader, KindsAndTheirFields) {
    auto w = build("id=1 parent=0 type=0\n"
                   "id=2 parent=1 type=3 n=\"t\" text=\"abc\" fs=24 color=\"1|2|3\" ht=1 vt=2 w=50 h=20\n"
                   "id=3 parent=1 type=3 n=\"badColour\" text=\"abc\" color=\"\"\n"
                   "id=4 parent=1 type=5 n=\"cb\" nbf=\"box\" nnf=\"tick\" selstate=true\n"
                   "id=5 parent=1 type=13 n=\"rich\" text=\"<font color=#ff0000>x</font>\" ud=\"verticalSpace(3)\"\n"
                   "id=6 parent=1 type=10 n=\"page\" w=600 ud=\"asyncPageview\"\n"
                   "id=7 parent=1 type=14 n=\"drag\" w=10 h=10\n"
                   "id=8 parent=1 type=11 n=\"bm\"\n"
                   "id=9 parent=1 type=12 n=\"slider\"\n"
                   "id=10 parent=1 type=77 n=\"unknown\"\n"
                   "id=11 parent=1 n=\"noType\"\n");
    ASSERT_TRUE(w);
    auto t = std::dynamic_pointer_cast<host::Text>(find(w, "t"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getFontSize(), 24);
    EXPECT_EQ(t->getTextColor(), (host::Color4B{1, 2, 3, 255}));
    EXPECT_EQ(t->getTextHorizontalAlignment(), host::TextHAlignment::Center);
    EXPECT_EQ(t->getTextVerticalAlignment(), host::TextVAlignment::Bottom);
    EXPECT_EQ(t->getTextAreaSize(), (host::Size{50, 20}));
    auto bc = std::dynamic_pointer_cast<host::Text>(find(w, "badColour"));
    EXPECT_EQ(bc->getTextColor(), host::Text::create()->getTextColor());
    EXPECT_EQ(bc->getFontSize(), 20);
    auto cb = std::dynamic_pointer_cast<host::CheckBox>(find(w, "cb"));
    ASSERT_TRUE(cb);
    EXPECT_TRUE(cb->isSelected());
    EXPECT_TRUE(cb->isTouchEnabled());
    EXPECT_TRUE(std::dynamic_pointer_cast<UIRichLabel>(find(w, "rich")));
    auto page = std::dynamic_pointer_cast<UIAsyncPageView>(find(w, "page"));
    ASSERT_TRUE(page);
    EXPECT_FLOAT_EQ(page->getCustomScrollThreshold(), 100);
    // These rows yield no widget, yet the layout around them is still built. A row without a type
    // is treated like one of unknown type.
    for (const char* none : {"bm", "slider", "unknown", "noType"})
        EXPECT_FALSE(find(w, none)) << none;
}

// The buttons have to be registered with the group as tabs and not merely added as children, which
// is why getTabs() is asked and not the child count.
TEST_F(Loader, ATabGroupRowMakesItsChildButtonsTabs) {
    host::WidgetPtr root = build("id=1 parent=0 type=0 n=\"root\" w=200 h=100\n"
                                 "id=2 parent=1 type=7 n=\"tabs\" w=200 h=40 v=true\n"
                                 "id=3 parent=2 type=2 n=\"t1\" text=\"一\" v=true\n"
                                 "id=4 parent=2 type=2 n=\"t2\" text=\"二\" v=true\n");
    ASSERT_TRUE(root);
    auto group = std::dynamic_pointer_cast<host::TouchGroup>(find(root, "tabs"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getTabs().size(), 2u);
}

// The bar lies in the layout root, the root in content and content in frame, which makes frame the
// third ancestor. One level more or less around the layout would move a different node.
TEST_F(Loader, DragBarMovesItsThirdAncestor) {
    auto w = build("id=1 parent=0 type=0 w=400 h=300\n"
                   "id=2 parent=1 type=14 n=\"drag\" w=400 h=40 y=260 v=true\n");
    ASSERT_TRUE(w);
    auto frame = host::Widget::create();
    auto content = host::Widget::create();
    frame->setPosition(500, 500);
    frame->addChild(content);
    content->addChild(w);
    scene->addChild(frame);
    auto& touches = host::TouchDispatcher::shared();
    // The point lies on the bar, which covers y 260 to 300 of the layout. It is converted before
    // the first move, because afterwards the frame has shifted.
    host::Vec2 at = frame->convertToWorldSpace({200, 280});
    touches.touchBegan(1, at);
    // Both offsets count from the start point, so the frame ends at 500 + 50 = 550 and 500 - 10 =
    // 490. Adding the two offsets up would give 580 and 480.
    touches.touchMoved(1, at + host::Vec2{30, -10});
    touches.touchMoved(1, at + host::Vec2{50, -10});
    touches.touchEnded(1, at + host::Vec2{50, -10});
    EXPECT_EQ(frame->getPosition(), (host::Vec2{550, 490}));
}

} // namespace ui_layout_loader_test

// The become-stronger guide: the tab it opens on (and none for a tab that does not exist), the
// requests per tab, the recommended items, the header per tab, the ways with their framed names,
// underlined links and stars (also in cells reused while scrolling), following a link, and its
// layout.
#include "app/panels/growth/PanelStrengthen.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "host/DrawNode.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_strengthen_test {

using nlohmann::json;
using utiltest::tapThrough;

// One screen goes by three names here: the key opens, closes and searches it, the path picks its
// requests out of all the scripts sent, and the type addresses the pushes to it.
constexpr const char* kStrengthenKey = "extend_strengthen";
constexpr const char* kStrengthenPath = "gui.PanelStrengthen.onPanelData";
constexpr const char* kStrengthenType = "PanelStrengthen";

// Drives the guide from outside: tests open it, push server data, tap widgets and then read back
// the requests sent and the widgets shown. Rows, tabs, icons and stars are all counted from 1, as
// in the requests.
class StrengthenGuide : public screentest::ScreenFixture {
protected:
    // Registers the only real item ids that the pushes below recommend; a test that recommends
    // another id has to add it here first.
    StrengthenGuide() {
        for (int32_t id : {10001, 10002, 10003, 10004, 10005}) {
            ItemCfg c;
            c.Id = id;
            c.Name = "物品" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
    }
    // Without an argument the opening data holds no tab at all, which is a case of its own and
    // leads to tab 1. The frame lets the opening settle before anything is read.
    void openGuide(json extra = json::object()) {
        open(kStrengthenKey, std::move(extra));
        frames(1);
    }
    // The body is taken by value because the command is written into it, so a caller's object
    // stays as it was and can be pushed again.
    void fresh(json body) {
        body["cmd"] = "fresh";
        push(kStrengthenType, body);
        frames(1); // the list draws its rows on the frame after
    }
    // The star is raw json rather than an int, so that a test can also send a count as text, such
    // as "3".
    static json way(const std::string& name, const std::string& link, json star) {
        return {{"name", name}, {"operate", link}, {"star", std::move(star)}};
    }
    std::vector<json> sent() { return scriptsTo(kStrengthenPath); }
    static json freshRequest(int tab) { return {{"actionid", "fresh"}, {"tab", tab}}; }

    std::shared_ptr<UITab> tabs() { return widget<UITab>(kStrengthenKey, "tabList"); }
    std::shared_ptr<UITableView> list() { return widget<UITableView>(kStrengthenKey, "recommandList"); }
    // Null when there is no list or when the row has no cell at the moment, as after scrolling it
    // out of view. Callers that go on to dereference a widget check the cell first or rely on the
    // row being in view.
    host::WidgetPtr cell(int64_t row) { return list() ? list()->getModelByIndex(row) : nullptr; }
    // Gives null both for a missing name and for a widget of another class, so a found pointer
    // also proves the widget's kind.
    template <class T = host::Widget> std::shared_ptr<T> inCell(int64_t row, const std::string& name) {
        auto c = cell(row);
        return c ? std::dynamic_pointer_cast<T>(c->findByName(name)) : nullptr;
    }
    // The lit stars of a row, or -1 when a star is missing or shows neither picture.
    int litStars(int64_t row) {
        // Because an unknown picture ends the count with -1, a result of 0 means that all five
        // stars exist and are gray, not that nothing was found.
        int lit = 0;
        for (int k = 1; k <= 5; ++k) {
            auto star = inCell<host::ImageView>(row, "star" + std::to_string(k));
            if (!star)
                return -1;
            if (star->getTextureName() == "img_star_stren_light")
                ++lit;
            else if (star->getTextureName() != "img_star_stren_gray")
                return -1;
        }
        return lit;
    }
    // The underlines drawn on a row's link.
    std::vector<std::shared_ptr<host::DrawNode>> underlines(int64_t row) {
        std::vector<std::shared_ptr<host::DrawNode>> out;
        // Only direct children of the link count. A missing link gives an empty list, so a check
        // for exactly one underline fails on it as well.
        if (auto link = inCell(row, "operate"))
            for (const auto& c : link->getChildren())
                if (auto d = std::dynamic_pointer_cast<host::DrawNode>(c))
                    out.push_back(d);
        return out;
    }
    // What an icon holder shows: nothing when hidden or without a slot, else the slot's item type
    // (0 for an empty cell).
    std::optional<int32_t> iconShows(int i) {
        auto holder = widget(kStrengthenKey, "icon" + std::to_string(i));
        if (!holder || !holder->isVisible())
            return std::nullopt;
        auto st = UIItem::slotState(holder->getChildByName(UIItem::kSlotName));
        if (!st)
            return std::nullopt;
        // A slot without a type becomes 0, which keeps a visible empty cell apart from a hidden
        // holder.
        return st->typeId.value_or(0);
    }
    // Element 0 belongs to icon1, so the expected lists read from the first cell to the fourth.
    std::vector<std::optional<int32_t>> icons() {
        std::vector<std::optional<int32_t>> out;
        for (int i = 1; i <= 4; ++i)
            out.push_back(iconShows(i));
        return out;
    }
    // A missing header gives a text that equals no picture name, so the comparison fails with a
    // readable message instead of a null access.
    std::string headerShown() {
        auto header = widget<host::ImageView>(kStrengthenKey, "img_tab_column");
        return header ? header->getTextureName() : "<none>";
    }
};

// A missing or null tab falls back to 1, while a value that is present but not a number from 1 to
// 4 selects nothing and sends nothing.
TEST_F(StrengthenGuide, TheOpeningTabIsAskedForAndOneThatDoesNotExistSelectsNothing) {
    struct Case {
        const char* what;
        json extra;
        std::optional<int> tab; // the tab selected and asked for; nothing: none
    };
    // The huge tab is 2^32 + 1: cut down to 32 bits it would become 1, so this case fails if the
    // number is narrowed before its range is checked.
    const std::vector<Case> cases{
        {"no tab, as the role page opens it", json::object(), 1},
        {"a tab given as null", {{"tab", nullptr}}, 1},
        {"tab 3", {{"tab", 3}}, 3},
        {"tab 4", {{"tab", 4}}, 4},
        {"tab 0", {{"tab", 0}}, std::nullopt},
        {"tab 5", {{"tab", 5}}, std::nullopt},
        {"tab -1", {{"tab", -1}}, std::nullopt},
        {"a huge tab", {{"tab", 4294967297LL}}, std::nullopt},
        {"a tab that is no number", {{"tab", "二"}}, std::nullopt},
        {"a tab that is a list", {{"tab", json::array({2})}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one screen manager, so the requests of the case before must be dropped
        // here and the guide closed at the end of each turn.
        forgetRequests();
        openGuide(c.extra);
        ASSERT_TRUE(isOpen(kStrengthenKey));
        ASSERT_TRUE(tabs());
        if (c.tab) {
            // The whole list is compared, so a second request sent at opening would fail too.
            EXPECT_EQ(sent(), std::vector<json>{freshRequest(*c.tab)});
            EXPECT_EQ(tabs()->getCurIndex(), *c.tab);
            EXPECT_TRUE(tabs()->getItemByIndex(*c.tab)->isHighlighted());
        } else {
            EXPECT_TRUE(sent().empty());
            for (int i = 1; i <= 4; ++i)
                EXPECT_FALSE(tabs()->getItemByIndex(i)->isHighlighted()) << i;
        }
        // Four empty optionals: no holder shows a slot yet, whichever tab was chosen.
        EXPECT_EQ(icons(), std::vector<std::optional<int32_t>>(4)) << "the icons wait for the server";
        close(kStrengthenKey);
        ASSERT_FALSE(isOpen(kStrengthenKey));
    }
}

TEST_F(StrengthenGuide, EachOtherTabAsksForItsWaysAndTheShownTabAsksNothing) {
    openGuide();
    ASSERT_TRUE(tabs());
    ASSERT_EQ(tabs()->getTabs().size(), 4u);
    EXPECT_FLOAT_EQ(tabs()->getItemByIndex(1)->getScale(), 1) << "the selected tab keeps its size";
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        auto tab = tabs()->getItemByIndex(i);
        EXPECT_EQ(tab->getNormalTexture(), "btn_new21");
        EXPECT_EQ(tab->getPressedTexture(), "btn_new21_sel");
        auto title = std::dynamic_pointer_cast<host::Text>(tab->getChildByName("lblTitle"));
        ASSERT_TRUE(title);
        EXPECT_FLOAT_EQ(title->getFontSize(), 22);
        // The first colour is that of the selected tab, which is tab 1 after a plain opening; the
        // other three share the second.
        EXPECT_EQ(title->getTextColor(),
                  i == 1 ? (host::Color4B{0xfd, 0xdf, 0xae, 255}) : (host::Color4B{0xc3, 0xad, 0x88, 255}));
    }
    // Drops the request for tab 1 made at opening, so that only the taps count from here.
    forgetRequests();
    tapThrough(tabs()->getItemByIndex(1));
    EXPECT_TRUE(sent().empty()) << "the tab shown takes no touch";
    tapThrough(tabs()->getItemByIndex(2));
    tapThrough(tabs()->getItemByIndex(4));
    tapThrough(tabs()->getItemByIndex(4));
    tapThrough(tabs()->getItemByIndex(1));
    // Five taps give three requests: the first tap on 1 and the second on 4 hit the tab already
    // shown. Tab 1 is asked for again at the end, so an earlier answer is not taken as a reason to
    // skip the request.
    EXPECT_EQ(sent(), (std::vector<json>{freshRequest(2), freshRequest(4), freshRequest(1)}));
}

// A missing or malformed list hides the holders, whereas an empty list shows four empty cells; the
// expected values keep the two apart as nullopt and 0.
TEST_F(StrengthenGuide, RecommendedItemsFillTheFourCellsAndNoListHidesThem) {
    using Icons = std::vector<std::optional<int32_t>>;
    struct Case {
        const char* what;
        json item; // null: no field
        Icons shown;
    };
    // The order matters. "No item" follows two shown ids and so proves that they are cleared, and
    // the empty list follows hidden holders and so proves that they come back. In the last case
    // the bad entries keep their places: 10002 stays in the second cell, and 1e20, far beyond an
    // int32, leaves its cell empty.
    const std::vector<Case> cases{
        {"two ids", json::array({10001, 10002}), Icons{10001, 10002, 0, 0}},
        {"no item", nullptr, Icons(4)},
        {"four ids", json::array({10004, 10003, 10002, 10001}), Icons{10004, 10003, 10002, 10001}},
        {"six ids: the first four", json::array({10005, 10004, 10003, 10002, 10001, 10001}),
         Icons{10005, 10004, 10003, 10002}},
        {"an item that is no list", "10001", Icons(4)},
        {"an empty list", json::array(), Icons{0, 0, 0, 0}},
        {"entries that are no ids", json::array({"甲", 10002, json::object(), 1e20}), Icons{0, 10002, 0, 0}},
    };
    openGuide();
    // Each case follows the one before on the same screen: every push replaces the icons.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json body = {{"panelData", json::array()}};
        // A null case leaves the field out of the push altogether instead of sending a null.
        if (!c.item.is_null())
            body["item"] = c.item;
        fresh(body);
        EXPECT_EQ(icons(), c.shown);
    }
}

TEST_F(StrengthenGuide, TheHeaderFollowsTheTabShownWhenThePushArrives) {
    // Tab 2 is used because the layout's own picture is the one of tab 1; opening on tab 1 could
    // not show whether the header had changed.
    openGuide({{"tab", 2}});
    EXPECT_EQ(headerShown(), "img_strengthen_level") << "the layout's until the first push";
    const std::vector<std::pair<int, const char*>> headers{{2, "img_strengthen_equip"},
                                                           {1, "img_strengthen_level"},
                                                           {3, "img_strengthen_power"},
                                                           {4, "img_strengthen_material_new"}};
    for (const auto& [tab, picture] : headers) {
        SCOPED_TRACE(tab);
        // In the first turn tab 2 is already shown from the opening, so no tap is needed.
        if (tabs()->getCurIndex() != tab)
            tapThrough(tabs()->getItemByIndex(tab));
        fresh({{"panelData", json::array()}});
        EXPECT_EQ(headerShown(), picture);
    }
    // An answer for tab 4 that arrives after the player chose tab 3 goes under tab 3's header.
    tapThrough(tabs()->getItemByIndex(3));
    // The push carries no tab number, so the header can only come from the tab shown now. The ways
    // are still drawn, though they were asked for under another tab.
    fresh({{"item", json::array({10001})}, {"panelData", json::array({way("升级", "前往", 2)})}});
    EXPECT_EQ(headerShown(), "img_strengthen_power");
    EXPECT_EQ(inCell<host::Text>(1, "tujing")->getString(), "【升级】");
}

TEST_F(StrengthenGuide, WaysShowFramedNamesUnderlinedLinksAndTheirStars) {
    openGuide();
    // The star counts cover the limits: 7 is shown as 5, -2 as 0, and the text "3" is read as a
    // number.
    fresh({{"panelData", json::array({way("升级", "前往", 0), way("强化装备", "去强化", 5), way("日常", "立即前往", 7),
                                      way("", "", "3"), way("降级", "x", -2)})}});
    ASSERT_TRUE(list());
    EXPECT_EQ(list()->getTotalLength(), 5);
    struct Row {
        const char* name;
        const char* link;
        int lit;
    };
    const std::vector<Row> rows{{"【升级】", "前往", 0},
                                {"【强化装备】", "去强化", 5},
                                {"【日常】", "立即前往", 5},
                                {"【】", "", 3},
                                {"【降级】", "x", 0}};
    // The draw node keeps its colour as floats from 0 to 1, hence the division of each byte by
    // 255.
    const host::Color4F green{0x19 / 255.0f, 0xF3 / 255.0f, 0x19 / 255.0f, 1};
    for (size_t i = 0; i < rows.size(); ++i) {
        // The expected rows are indexed from 0, the list's rows from 1.
        const int64_t row = static_cast<int64_t>(i) + 1;
        SCOPED_TRACE(row);
        ASSERT_TRUE(cell(row));
        EXPECT_EQ(inCell<host::Text>(row, "tujing")->getString(), rows[i].name);
        auto link = inCell<host::Text>(row, "operate");
        EXPECT_EQ(link->getString(), rows[i].link);
        EXPECT_TRUE(link->isTouchEnabled());
        EXPECT_EQ(litStars(row), rows[i].lit);
        auto lines = underlines(row);
        // This holds for the fourth way too, whose link is empty: it still has its one line.
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0]->getPrimitives().size(), 1u);
        const auto& line = lines[0]->getPrimitives()[0];
        EXPECT_EQ(line.fill, green);
        EXPECT_FLOAT_EQ(line.width, 1);
        ASSERT_EQ(line.points.size(), 2u);
        EXPECT_FLOAT_EQ(line.points[0].y, 1) << "one pixel above the bottom edge";
        EXPECT_FLOAT_EQ(line.points[1].y, 1);
        // Ties the line to the text in the label, so it has to be measured after the link's text
        // is set.
        EXPECT_FLOAT_EQ(line.points[1].x, link->getContentSize().width) << "as wide as the label";
    }

    // A new push fills the same cells again: every field and star anew, the underline kept single;
    // entries that are no ways show empty rows.
    fresh({{"panelData", json::array({way("转生", "去转生", 4), json::object(), json(5)})}});
    // The empty object and the number 5 still count as rows, so a bad entry does not shift the row
    // numbers of the ways after it.
    EXPECT_EQ(list()->getTotalLength(), 3);
    EXPECT_EQ(inCell<host::Text>(1, "tujing")->getString(), "【转生】");
    EXPECT_EQ(inCell<host::Text>(1, "operate")->getString(), "去转生");
    EXPECT_EQ(litStars(1), 4);
    for (int64_t row : {2, 3}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(inCell<host::Text>(row, "tujing")->getString(), "【】");
        EXPECT_EQ(inCell<host::Text>(row, "operate")->getString(), "");
        EXPECT_EQ(litStars(row), 0) << "rows that had five lit stars";
    }
    // Rows 1 to 3 are filled for the second time here; an underline added without removing the old
    // one would give 2.
    for (int64_t row : {1, 2, 3})
        EXPECT_EQ(underlines(row).size(), 1u) << row;
    // No list of ways empties the list.
    fresh({{"panelData", "升级"}});
    // The list held three rows before, so 0 shows that the malformed push clears it rather than
    // being ignored.
    EXPECT_EQ(list()->getTotalLength(), 0);
}

TEST_F(StrengthenGuide, RowsScrolledBackShowTheirOwnWays) {
    openGuide();
    json ways = json::array();
    // Star counts run through 0 to 5 and differ between neighbours, for example 5 for row 17 and 2
    // for row 20, so a cell that keeps another row's stars is noticed.
    for (int i = 1; i <= 20; ++i)
        ways.push_back(way("途径" + std::to_string(i), "前往" + std::to_string(i), i % 6));
    fresh({{"panelData", ways}});
    ASSERT_TRUE(list());
    // A failed ASSERT leaves only this lambda, so the remaining rows are still checked; the trace
    // names the row.
    auto check = [&](int64_t row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(cell(row));
        EXPECT_EQ(inCell<host::Text>(row, "tujing")->getString(), "【途径" + std::to_string(row) + "】");
        EXPECT_EQ(inCell<host::Text>(row, "operate")->getString(), "前往" + std::to_string(row));
        EXPECT_EQ(litStars(row), static_cast<int>(row % 6));
        EXPECT_EQ(underlines(row).size(), 1u);
    };
    for (int64_t row = 1; row <= 5; ++row)
        check(row);
    // The smallest offset shows the first rows and 0 the last ones, so scrolling down the list
    // means raising y from this value to 0.
    const float top = list()->getTableView()->minContainerOffset().y;
    // Small steps with a frame each let cells leave and be refilled gradually. The loop may stop
    // less than one step short of 0: from -100 it visits -100, -63 and -26.
    for (float y = top; y <= 0; y += 37) {
        list()->setContentOffset({0, y});
        frames(1);
    }
    // Without this the way back would prove nothing, since row 1 might have kept its cell all
    // along.
    EXPECT_FALSE(cell(1)) << "scrolled away";
    check(20);
    check(17);
    // Starts at exactly 0 and may end up to a step before the top, which still has to leave rows 1
    // to 5 with cells.
    for (float y = 0; y >= top; y -= 37) {
        list()->setContentOffset({0, y});
        frames(1);
    }
    for (int64_t row = 1; row <= 5; ++row)
        check(row);
}

// The index sent is the row's place in the last push, counted from 1, and the tab is the one
// shown, here 3 from the opening.
TEST_F(StrengthenGuide, FollowingALinkSendsTheTabAndRowAndClosesAtOnce) {
    openGuide({{"tab", 3}});
    fresh({{"panelData", json::array({way("升级", "前往", 1), way("强化", "去强化", 2), way("任务", "前往", 3)})}});
    forgetRequests();
    tapThrough(inCell(2, "operate"));
    EXPECT_EQ(sent(), std::vector<json>{json::parse(R"({"actionid":"operate","tab":3,"index":2})")});
    // No push is made between the tap and this check, so the closing cannot depend on a reply.
    EXPECT_FALSE(isOpen(kStrengthenKey)) << "closed before any answer";

    // Opened again on tab 1, the first row's link names tab 1 and row 1.
    openGuide();
    // Tab 1 and row 1 replace the earlier 3 and 2, so nothing of the first opening may linger in
    // the request.
    fresh({{"panelData", json::array({way("升级", "前往", 1)})}});
    forgetRequests();
    tapThrough(inCell(1, "operate"));
    EXPECT_EQ(sent(), std::vector<json>{json::parse(R"({"actionid":"operate","tab":1,"index":1})")});
    EXPECT_FALSE(isOpen(kStrengthenKey));
}

TEST_F(StrengthenGuide, WithNoTabShownALinkNamesNothingAndTheGuideStays) {
    // 9 lies outside the four tabs, so none is selected; the push after it still fills the list,
    // which gives a link to tap.
    openGuide({{"tab", 9}});
    fresh({{"item", json::array({10001})}, {"panelData", json::array({way("升级", "前往", 5)})}});
    EXPECT_EQ(headerShown(), "img_strengthen_level") << "no tab, no header of its own";
    EXPECT_EQ(litStars(1), 5);
    tapThrough(inCell(1, "operate"));
    // The requests were never cleared in this test, so this covers the opening as well as the tap.
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(isOpen(kStrengthenKey));
}

TEST_F(StrengthenGuide, OtherPushTypesAndCommandsChangeNothing) {
    openGuide();
    // Sets a state that each of the following pushes would visibly change if it were taken: one
    // item, one way, five stars.
    fresh({{"item", json::array({10001})}, {"panelData", json::array({way("升级", "前往", 5)})}});
    // Right command, wrong type: its empty lists would clear both icons and ways. The next push
    // turns this round, with the right type and another command.
    push("PanelValuable", json{{"cmd", "fresh"}, {"item", json::array()}, {"panelData", json::array()}});
    push(kStrengthenType, json{{"cmd", "update"}, {"panelData", json::array()}});
    // The last two pushes are text that does not parse and json that is no object; neither may
    // disturb the screen or throw.
    push(kStrengthenType, std::string("{not json"));
    push(kStrengthenType, json::array({1, 2}));
    frames(1);
    EXPECT_EQ(icons(), (std::vector<std::optional<int32_t>>{10001, 0, 0, 0}));
    EXPECT_EQ(list()->getTotalLength(), 1);
    EXPECT_EQ(litStars(1), 5);
}

// The layout loads, its root is its last row with parent 0, and every named widget the guide
// uses has its kind, its place and its visibility.
TEST(StrengthenLayout, HoldsTheNamedWidgets) {
    // The numbers are the kinds as stored in the layout rows, compared directly with each row's
    // type below.
    enum Kind { Panel = 0, Image = 1, Label = 3, List = 9 };
    const std::string path = "uilayout/PanelStrengthen.uif";
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelStrengthen");
    // Rows refer to their parent by id, so the name is searched among all rows; the result is
    // empty when no row has that id.
    auto parentOf = [&](const UILayoutNode& r) -> std::string {
        for (const auto& p : *rows)
            if (r.parent && p.id == r.parent)
                return p.n.value_or("");
        return "";
    };
    struct Row {
        const char* name;
        int kind;
        const char* parent;
    };
    const std::vector<Row> want{
        {"tabList", Panel, "PanelStrengthen"},
        {"icon1", Image, "PanelStrengthen"},
        {"icon2", Image, "PanelStrengthen"},
        {"icon3", Image, "PanelStrengthen"},
        {"icon4", Image, "PanelStrengthen"},
        {"img_tab_column", Image, "PanelStrengthen"},
        {"recommandList", List, "PanelStrengthen"},
        {"render", Panel, "recommandList"},
        {"tujing", Label, "render"},
        {"operate", Label, "render"},
        {"star1", Image, "render"},
        {"star2", Image, "render"},
        {"star3", Image, "render"},
        {"star4", Image, "render"},
        {"star5", Image, "render"},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        // Each name must occur exactly once, because the screen finds its widgets by name and a
        // duplicate would make the result ambiguous.
        int count = 0;
        for (const auto& r : *rows)
            if (r.n == w.name) {
                ++count;
                EXPECT_EQ(r.type, w.kind);
                EXPECT_EQ(parentOf(r), w.parent);
                // A row that does not state its visibility counts as hidden here and fails.
                EXPECT_TRUE(r.v.value_or(false));
            }
        EXPECT_EQ(count, 1);
    }
    // The rows alone do not tell which class is built: tabList is stored as a plain panel but has
    // to come out as a UITab with its four tabs, and recommandList as a UITableView.
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    auto tab = std::dynamic_pointer_cast<UITab>(root->findByName("tabList"));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->getTabs().size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(root->findByName("recommandList")));
}

} // namespace panel_strengthen_test

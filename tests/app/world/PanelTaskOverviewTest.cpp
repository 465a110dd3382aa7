// The continent boss overview: the opening (the continent and type an opener names, the guide steps
// and the first request), the column of continent buttons laid out round the open type list, taps
// on continents, types and bosses, the suit block, the attribute-total panel, the red refresh, the
// widget names the guide and the red dots look up, the boss figures, and pushes that change nothing.
#include "app/panels/world/PanelTaskOverview.h"

#include "app/init.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_task_overview_test {

using nlohmann::json;
using utiltest::tapThrough;

// Short names for the three keys the tests compare against. Requests of the screen go to
// kOverviewPath and guide step reports go to kOverviewGuidePath, so a test can check one stream or
// the order of both.
constexpr const char* kOverviewKey = PanelTaskOverview::kKey;
constexpr const char* kOverviewPath = PanelTaskOverview::kPath;
constexpr const char* kOverviewGuidePath = "gui.constraintGuidance.handlePanelData";

// A boss record as the server sends it.
json overviewBoss(const std::string& name, double kills, double needed, double activated = 0) {
    // The three attribute pairs draw as two lines, because DC and DCMax join into the range
    // "攻击:10-20" and HpMax stands alone as "生命值:300". The bosssace value is a percentage: 80 gives
    // a figure scale of 0.8.
    return {
        {"jsbossname", name},
        {"jsbossmapname", name + "之地"},
        {"buffinfo", json::array({json::array({"DC", 10}), json::array({"DCMax", 20}), json::array({"HpMax", 300})})},
        {"modeid", 301},
        {"bossx", 70},
        {"bossy", 20},
        {"bosssace", 80},
        {"ji_num", kills},
        {"jsnum", needed},
        {"jh_num", activated}};
}

// A boss list whose first boss carries the suit: `activated` of `all` bosses activated.
json overviewSuit(int activated, int all, double suitDone = 0) {
    // Each boss has 5 kills of 5, so only jh_num differs between them: overviewSuit(3, 4) gives 1,
    // 1, 1, 0 and the block counts "(3/4)". At least one boss is needed, since the suit fields are
    // written to list[0].
    json list = json::array();
    for (int i = 1; i <= all; ++i)
        list.push_back(overviewBoss("首领" + std::to_string(i), 5, 5, i <= activated ? 1 : 0));
    // HpMax is sent first on purpose for the check: the block is expected to draw the AC range
    // before it, so the order on screen comes from the labels and not from the sent list.
    list[0]["buffinfotz"] =
        json::array({json::array({"HpMax", 1000}), json::array({"AC", 5}), json::array({"ACMax", 9})});
    // The suit's own state sits beside the first boss's jh_num and is a separate flag, so a suit
    // can be marked done while a boss is not.
    list[0]["taozhaungjh"] = suitDone;
    return list;
}

// Opens the screen, plays the server by pushing answers, and reads back what is drawn. The
// builders make the answers, the readers turn widgets into plain lists and texts, and a test
// compares those lists whole, so a missing and a surplus row both fail.
class TaskOverviewScreen : public screentest::ScreenFixture {
protected:
    PanelTaskOverview* screen() { return module<PanelTaskOverview>(kOverviewKey); }

    // Continents 1..n, the first `open` of them open (the open flag 0 counts as set), the others
    // locked; continent i has three types named "<i>-<t>".
    static json continents(int n, int open) {
        // An entry is name, a number, open flag. continents(6, 4) gives 0 as the flag of entries 1
        // to 4 and false for 5 and 6, so the flag cannot be read as a plain number.
        json list = json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(json::array({"大陆" + std::to_string(i), 0, i <= open ? json(0) : json(false)}));
        return list;
    }
    // The outer list is indexed by continent and the inner one by type, both from 0, so continent
    // 2's first type is [1][0]. The third field is the red mark: 1 on the second type and null on
    // the others.
    static json typeLists(int n) {
        json all = json::array();
        for (int i = 1; i <= n; ++i) {
            json types = json::array();
            for (int t = 1; t <= 3; ++t)
                types.push_back(
                    json::array({std::to_string(i) + "-" + std::to_string(t), 0, t == 2 ? json(1) : json()}));
            all.push_back(types);
        }
        return all;
    }
    // Three boss lists: type t has t bosses named "<tag><t>-<b>".
    static json bossLists(const std::string& tag = "") {
        // The number of rows tells the types apart, and the tag tells one answer from another. The
        // names hold no continent: "3-1" here is the first boss of type 3, while "3-1" from
        // typeLists is the first type of continent 3.
        json lists = json::array();
        for (int t = 1; t <= 3; ++t) {
            json list = json::array();
            for (int b = 1; b <= t; ++b)
                list.push_back(overviewBoss(tag + std::to_string(t) + "-" + std::to_string(b), 2, 5));
            lists.push_back(list);
        }
        return lists;
    }
    // The complete reqData answer. It carries the type lists of all n continents but one set of
    // boss lists, which is why a change of continent can draw its types from memory and still has
    // to ask for its bosses.
    json full(int n = 6, int open = 6) const {
        return {{"cmd", "reqData"},
                {"bossdata", continents(n, open)},
                {"datalist", typeLists(n)},
                {"daludata", bossLists()}};
    }
    void answer(const json& body) {
        push(PanelTaskOverview::kModule, body);
        frames(2); // rows are drawn on the frame after
    }
    // A null first answer stands for full(), so a test passes a body only when it needs its own.
    // The ASSERT leaves just this helper when the screen fails to open; the failure is recorded
    // and the calling test runs on.
    void openWith(const json& extra = json::object(), const json& first = json()) {
        open(kOverviewKey, extra);
        ASSERT_TRUE(isOpen(kOverviewKey));
        answer(first.is_null() ? full() : first);
    }

    host::WidgetPtr find(const std::string& name) { return widget(kOverviewKey, name); }
    // False for a hidden widget and also for a name that is not found. Tests that need the
    // difference look the widget up and assert it first.
    bool shown(const std::string& name) {
        auto w = find(name);
        return w && w->isVisible();
    }
    std::string label(const host::NodePtr& root, const std::string& name) {
        auto t = root ? std::dynamic_pointer_cast<host::Text>(root->findByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    std::string label(const std::string& name) { return label(holder(kOverviewKey), name); }
    // Rows count from 1, as the loops over getTotalLength below do, while the JSON lists behind
    // them count from 0.
    host::WidgetPtr bossRow(int64_t p) {
        auto v = widget<UITableView>(kOverviewKey, "datalistbac");
        return v ? v->getModelByIndex(p) : nullptr;
    }
    host::WidgetPtr typeRow(int64_t p) {
        auto v = widget<UITableView>(kOverviewKey, "panel_listhuad");
        return v ? v->getModelByIndex(p) : nullptr;
    }
    int64_t bossCount() { return widget<UITableView>(kOverviewKey, "datalistbac")->getTotalLength(); }
    int64_t typeCount() { return widget<UITableView>(kOverviewKey, "panel_listhuad")->getTotalLength(); }
    static bool partShown(const host::NodePtr& root, const std::string& name) {
        auto w = root ? root->findByName(name) : nullptr;
        return w && w->isVisible();
    }
    host::WidgetPtr continentButton(int i) { return find("listbutton" + std::to_string(i)); }
    // The tap may redraw the lists, and rows are drawn a frame later, so the helper waits before
    // the caller reads them.
    void tapContinent(int i) {
        tapThrough(continentButton(i));
        frames(2);
    }
    // The slot a button stands at (1..12), 0 for a height that is no slot.
    static int slotAt(float y) {
        // Slots run from the top down, about 60.87 apart. The tolerance of 0.01 absorbs float
        // rounding and is far too small to take one slot for its neighbour.
        static const float slots[] = {785.967f, 725.094f, 664.222f, 603.349f, 542.477f, 481.604f,
                                      420.732f, 359.859f, 298.987f, 238.114f, 177.242f, 116.369f};
        for (int s = 1; s <= 12; ++s)
            if (std::fabs(slots[s - 1] - y) < 0.01f)
                return s;
        return 0;
    }
    int slotOf(int i) { return slotAt(continentButton(i)->getPositionY()); }
    // The slot of each continent button, 0 for a hidden one.
    std::vector<int> column() {
        // The result has twelve entries whatever the number of continents, so entry i - 1 belongs
        // to button i. A visible button standing between slots also reads 0, and so fails against
        // an expected slot.
        std::vector<int> out;
        for (int i = 1; i <= 12; ++i)
            out.push_back(continentButton(i)->isVisible() ? slotOf(i) : 0);
        return out;
    }
    // The chosen type row's mark: the rows whose "xuanzhong" shows.
    std::vector<int64_t> markedTypes() {
        // Returns every marked row instead of the first, so comparing with a single-element list
        // also proves that the former mark was taken away.
        std::vector<int64_t> out;
        for (int64_t p = 1; p <= typeCount(); ++p)
            if (partShown(typeRow(p), "xuanzhong"))
                out.push_back(p);
        return out;
    }
    std::vector<std::string> bossNames() {
        std::vector<std::string> out;
        for (int64_t p = 1; p <= bossCount(); ++p)
            out.push_back(label(bossRow(p), "bossname"));
        return out;
    }
    // Leaves out the guide steps, which go to another path. Use scripts() where their order
    // against the screen's requests matters.
    std::vector<json> sent() { return scriptsTo(kOverviewPath); }
};

// No answer is pushed here, so the values come from the opener alone. Continent and type fall back
// to 1 separately: key 13 with index 2 gives continent 1 but keeps type 2. Numeric texts are read
// as numbers, while fractions are not rounded: 2.5 becomes 1, not 2.
TEST_F(TaskOverviewScreen, TheOpenerChoosesTheContinentAndTypeAndOpeningReportsTwoStepsThenAsks) {
    const struct {
        const char* what;
        json extra;
        int64_t continent, type;
    } cases[] = {
        {"the task-target button", json::object(), 1, 1},
        {"the third task card", {{"key", 3}, {"index", 3}}, 3, 3},
        {"numeric texts", {{"key", "12"}, {"index", "2"}}, 12, 2},
        {"a continent past twelve", {{"key", 13}, {"index", 2}}, 1, 2},
        {"continent 0 and type 0", {{"key", 0}, {"index", 0}}, 1, 1},
        {"fractions", {{"key", 2.5}, {"index", 1.5}}, 1, 1},
        {"words and a negative type", {{"key", "二"}, {"index", -2}}, 1, 1},
        {"a card without a continent", {{"key", nullptr}, {"index", 2}}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so requests of the case before would otherwise be counted
        // with this one.
        forgetRequests();
        open(kOverviewKey, c.extra);
        ASSERT_TRUE(isOpen(kOverviewKey));
        EXPECT_EQ(screen()->continent(), c.continent);
        EXPECT_EQ(screen()->bossType(), c.type);
        // The order is part of the check: both guide steps come before the init request, and init
        // carries the continent after the fallback, not the raw key.
        const std::vector<std::pair<std::string, json>> expected{
            {kOverviewGuidePath, {{"actionid", "check"}, {"index", 20}}},
            {kOverviewGuidePath, {{"actionid", "check"}, {"index", 27}}},
            {kOverviewPath, {{"actionid", "init"}, {"index", c.continent}}},
        };
        // Opening may send requests to other paths as well. Filtering keeps the sequence of the
        // ones looked at, so the comparison still covers their order.
        std::vector<std::pair<std::string, json>> mine;
        for (auto& s : scripts())
            if (s.first == kOverviewPath || s.first == kOverviewGuidePath)
                mine.push_back(s);
        EXPECT_EQ(mine, expected);
        close(kOverviewKey);
        frames(1);
    }
}

// The opener's choice has to survive the first answer. With type 3 chosen the boss rows must be
// the three of the third list, and the mark must stand on row 3 although the red mark is on row 2.
TEST_F(TaskOverviewScreen, OpenedFromTheThirdCardTheFirstAnswerDrawsTypeThreeOfContinentThree) {
    openWith({{"key", 3}, {"index", 3}});
    EXPECT_TRUE(partShown(continentButton(3), "guangquan"));
    EXPECT_FALSE(partShown(continentButton(1), "guangquan"));
    EXPECT_TRUE(shown("panel_listhuad"));
    EXPECT_TRUE(screen()->typeListOpen());
    EXPECT_EQ(typeCount(), 3);
    EXPECT_EQ(label(typeRow(1), "nameboss"), "3-1");
    EXPECT_EQ(markedTypes(), std::vector<int64_t>{3});
    EXPECT_EQ(bossNames(), (std::vector<std::string>{"3-1", "3-2", "3-3"}));
    // Only the second type has something to claim.
    for (int64_t p = 1; p <= 3; ++p)
        EXPECT_EQ(partShown(typeRow(p), "red"), p == 2) << p;
    // The chosen button's arrow points into its open list; the others point left.
    for (int i = 1; i <= 6; ++i) {
        // Both arrows exist on each button and keep their fixed rotation; the choice is made by
        // showing one and hiding the other.
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        EXPECT_EQ(partShown(continentButton(i), "righ_jiantou" + n), i == 3);
        EXPECT_EQ(partShown(continentButton(i), "left_jiantou" + n), i != 3);
        auto right = continentButton(i)->findByName("righ_jiantou" + n);
        auto left = continentButton(i)->findByName("left_jiantou" + n);
        EXPECT_EQ(right->getRotation(), 90);
        EXPECT_EQ(left->getRotation(), 180);
        EXPECT_EQ(label(continentButton(i), "name"), "大陆" + n);
    }
}

// The open list takes three slots under the chosen button: with 2 chosen, button 3 stands at slot
// 6. The list's height is 560 - 60 * (chosen - 1), so 4 gives 380 and 8 gives 140, where it stops.
// Past 8 the column scrolls instead: with 9 chosen, button 1 is hidden, 2 to 9 take slots 1 to 8,
// and 10 takes slot 12.
TEST_F(TaskOverviewScreen, TheColumnMakesRoomForTheOpenListUnderTheChosenButton) {
    const struct {
        const char* what;
        int continents, open;
        int64_t chosen;
        float listAt;
        std::vector<int> slots; // of buttons 1..12, 0 hidden
    } cases[] = {
        {"six open, the second chosen", 6, 6, 2, 500, {1, 2, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0}},
        {"six open, the first chosen", 6, 6, 1, 560, {1, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0}},
        {"four of six open, the sixth is no button", 6, 4, 4, 380, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"twelve open, the eighth chosen", 12, 12, 8, 140, {1, 2, 3, 4, 5, 6, 7, 8, 12, 0, 0, 0}},
        {"twelve open, the ninth chosen", 12, 12, 9, 140, {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 0, 0}},
        {"twelve open, the last chosen", 12, 12, 12, 140, {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 12}},
        {"nine open of ten, the ninth chosen: the tenth shows locked",
         10,
         9,
         9,
         140,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 0, 0}},
        {"nine continents, the ninth chosen: no tenth button", 9, 9, 9, 140, {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json body = full(c.continents, c.open);
        openWith({{"key", c.chosen}}, body);
        // Locked continents are counted too: the case with four of six open still gives 6, though
        // it shows four buttons.
        EXPECT_EQ(screen()->continentCount(), c.continents);
        EXPECT_FLOAT_EQ(find("panel_listhuad")->getPositionY(), c.listAt);
        EXPECT_EQ(column(), c.slots);
        close(kOverviewKey);
        frames(1);
    }
}

// Starts on type 3 so that the reset to type 1 can be seen. Closing the list also closes the gap,
// moving button 3 from slot 6 back to slot 3, while the continent stays chosen and keeps its ring.
TEST_F(TaskOverviewScreen, TheChosenContinentTappedTwiceClosesAndReopensItsListAndSendsNothing) {
    openWith({{"key", 2}, {"index", 3}});
    forgetRequests();
    tapContinent(2);
    EXPECT_FALSE(screen()->typeListOpen());
    EXPECT_FALSE(shown("panel_listhuad"));
    EXPECT_EQ(column(), (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(partShown(continentButton(2), "righ_jiantou2"));
    EXPECT_TRUE(partShown(continentButton(2), "left_jiantou2"));
    EXPECT_TRUE(partShown(continentButton(2), "guangquan"));
    // The rows follow the type the list marks now.
    EXPECT_EQ(screen()->bossType(), 1);
    EXPECT_EQ(bossNames(), std::vector<std::string>{"1-1"});

    tapContinent(2);
    EXPECT_TRUE(screen()->typeListOpen());
    EXPECT_TRUE(shown("panel_listhuad"));
    EXPECT_EQ(column(), (std::vector<int>{1, 2, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(partShown(continentButton(2), "righ_jiantou2"));
    EXPECT_EQ(markedTypes(), std::vector<int64_t>{1});
    EXPECT_TRUE(sent().empty());
}

// The tap works in two stages. Continent, type, column and type rows change at once from data
// already held; the boss rows wait for the upreqData answer.
TEST_F(TaskOverviewScreen, AnotherContinentMovesTheColumnAtOnceAndItsBossesComeWithTheAnswer) {
    openWith({{"key", 1}, {"index", 2}});
    forgetRequests();
    tapContinent(4);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "upreqData"}, {"index", 4}})});
    EXPECT_EQ(screen()->continent(), 4);
    EXPECT_EQ(screen()->bossType(), 1);
    EXPECT_EQ(column(), (std::vector<int>{1, 2, 3, 4, 8, 9, 0, 0, 0, 0, 0, 0}));
    // The fourth continent puts the list at 560 - 3 * 60 = 380, and button 5 moves to slot 8.
    EXPECT_FLOAT_EQ(find("panel_listhuad")->getPositionY(), 380);
    EXPECT_EQ(label(typeRow(1), "nameboss"), "4-1");
    EXPECT_EQ(markedTypes(), std::vector<int64_t>{1});
    EXPECT_TRUE(partShown(continentButton(4), "guangquan"));
    EXPECT_FALSE(partShown(continentButton(1), "guangquan"));
    // Until the answer the rows are the last continent's.
    EXPECT_EQ(bossNames(), (std::vector<std::string>{"2-1", "2-2"}));

    // This answer has no continents and no types, so what the tap drew must stay. The tag proves
    // that the new rows come from this push.
    answer({{"cmd", "upreqData"}, {"daludata", bossLists("新")}});
    EXPECT_EQ(bossNames(), std::vector<std::string>{"新1-1"});
    // An answer without a first list changes no row.
    for (const json& lists : {json::array(), json::array({nullptr, json::array({overviewBoss("x", 1, 1)})}), json(3)}) {
        SCOPED_TRACE(lists.dump());
        answer({{"cmd", "upreqData"}, {"daludata", lists}});
        EXPECT_EQ(bossNames(), std::vector<std::string>{"新1-1"});
    }
}

TEST_F(TaskOverviewScreen, ALockedOrAbsentContinentChangesNothingButTheArrows) {
    // Ten continents, the tenth locked; with the ninth chosen the tenth shows, darkened.
    openWith({{"key", 9}}, full(10, 9));
    ASSERT_TRUE(continentButton(10)->isVisible());
    EXPECT_TRUE(partShown(continentButton(10), "heiyingyin"));
    forgetRequests();
    // The column is taken before the tap, since a refused tap must neither scroll it nor open a
    // gap under the tenth button.
    const auto before = column();
    tapContinent(10);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(screen()->continent(), 9);
    EXPECT_EQ(column(), before);
    EXPECT_TRUE(partShown(continentButton(9), "guangquan"));
    EXPECT_FALSE(partShown(continentButton(10), "guangquan"));
    // The arrows are drawn again: the tenth's stray right arrow is not left on.
    continentButton(10)->findByName("righ_jiantou10")->setVisible(true);
    tapContinent(10);
    EXPECT_FALSE(partShown(continentButton(10), "righ_jiantou10"));
    EXPECT_TRUE(partShown(continentButton(9), "righ_jiantou9"));
}

// Activation is offered when kills reach the needed number, so 7 of "5" qualifies and the text is
// read as 5. Values that are no number count as 0, and 0/0 qualifies as well because 0 is not less
// than 0.
TEST_F(TaskOverviewScreen, ABossRowShowsItsCountAndItsButtonAsksForTheActivationOrTheHunt) {
    const struct {
        const char* what;
        json kills, needed, activated;
        std::string count;
        bool buttonShown;
        std::string caption;
        host::Color4B colour;
        bool guideFirst;
    } cases[] = {
        {"enough kills", 5, 5, 0, "5/5", true, "激活属性", {0x4E, 0xF3, 0x00, 255}, true},
        {"more than enough", 7, "5", 0, "7/5", true, "激活属性", {0x4E, 0xF3, 0x00, 255}, true},
        {"too few", 2, 5, 0, "2/5", true, "前往击杀", {0xEE, 0xB6, 0x6F, 255}, false},
        {"counts of another kind count as 0", "多", nullptr, 0, "0/0", true, "激活属性", {0x4E, 0xF3, 0x00, 255}, true},
        {"already activated", 5, 5, 1, "5/5", false, "", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json boss = overviewBoss("甲", 0, 0);
        boss["ji_num"] = c.kills;
        boss["jsnum"] = c.needed;
        boss["jh_num"] = c.activated;
        json body = full();
        // The tested boss stands second, behind one with 1 of 9 kills, so a request or a redraw
        // that used the first row would be noticed.
        body["daludata"] = json::array({json::array({overviewBoss("前", 1, 9), boss})});
        openWith({}, body);
        auto row = bossRow(2);
        ASSERT_TRUE(row);
        EXPECT_EQ(label(row, "bossname"), "甲");
        EXPECT_EQ(label(row, "mapinfo"), "地图:甲之地");
        EXPECT_EQ(label(row, "attrinfo1"), "攻击:10-20");
        EXPECT_EQ(label(row, "attrinfo2"), "生命值:300");
        EXPECT_EQ(label(row, "attrinfo3"), "");
        EXPECT_EQ(label(row, "jishanum"), c.count);
        EXPECT_EQ(partShown(row, "Button"), c.buttonShown);
        EXPECT_EQ(partShown(row, "buttoninfo"), c.buttonShown);
        EXPECT_EQ(partShown(row, "PanelTaskOverview_zt8"), !c.buttonShown);
        // An activated row has no button to tap, so its case ends here; it must still close the
        // screen before the next one opens.
        if (!c.buttonShown) {
            close(kOverviewKey);
            frames(1);
            continue;
        }
        auto caption = std::dynamic_pointer_cast<host::Text>(row->findByName("buttoninfo"));
        EXPECT_EQ(caption->getString(), c.caption);
        EXPECT_EQ(caption->getTextColor(), c.colour);

        forgetRequests();
        tapThrough(std::dynamic_pointer_cast<host::Widget>(row->findByName("Button")));
        // Compared with all requests and not just the screen's own, so a surplus one fails. An
        // activation reports guide step 28 before it asks; a hunt sends only getdata. In that
        // request key is the continent, index the boss row and bossty the type.
        std::vector<std::pair<std::string, json>> expected;
        if (c.guideFirst)
            expected.emplace_back(kOverviewGuidePath, json{{"actionid", "check"}, {"index", 28}});
        expected.emplace_back(kOverviewPath, json{{"actionid", "getdata"}, {"key", 1}, {"index", 2}, {"bossty", 1}});
        EXPECT_EQ(scripts(), expected);
        // An activation shows at once; a hunt leaves the row as it was.
        EXPECT_EQ(partShown(row, "Button"), !c.guideFirst);
        EXPECT_EQ(partShown(row, "PanelTaskOverview_zt8"), c.guideFirst);
        // shownBosses counts from 0, so [1] is row 2. The activation writes jh_num = 1 into the
        // held data before any answer, which lets a later redraw keep the row activated.
        EXPECT_EQ(screen()->shownBosses()[1].value("jh_num", json()) == json(1), c.guideFirst);
        close(kOverviewKey);
        frames(1);
    }
}

// Two conditions decide the block: all bosses activated, and the suit flag set. Both give the done
// mark and hide the button, the first alone gives the red mark, and the flag alone changes
// nothing: with 3 of 4 the button stays and no mark shows.
TEST_F(TaskOverviewScreen, TheSuitBlockCountsTheActivatedBossesAndShowsItsState) {
    const struct {
        const char* what;
        json bosses;
        std::string count;
        bool button, red, done;
    } cases[] = {
        {"three of four", overviewSuit(3, 4), "(3/4)", true, false, false},
        {"four of four, the suit not yet", overviewSuit(4, 4), "(4/4)", true, true, false},
        {"four of four, the suit activated", overviewSuit(4, 4, 1), "(4/4)", false, false, true},
        {"the suit activated but a boss not", overviewSuit(3, 4, 1), "(3/4)", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json body = full();
        body["daludata"] = json::array({c.bosses});
        openWith({}, body);
        EXPECT_EQ(label("infonum"), c.count);
        EXPECT_EQ(label("attinfo1"), "防御:5-9");
        EXPECT_EQ(label("attinfo2"), "生命值:1000");
        EXPECT_EQ(label("attinfo3"), "");
        EXPECT_EQ(label("attinfo4"), "");
        EXPECT_EQ(shown("Buttonjihuo"), c.button);
        EXPECT_EQ(shown("redmain"), c.red);
        EXPECT_EQ(shown("redmainjh"), c.done);
        close(kOverviewKey);
        frames(1);
    }
}

TEST_F(TaskOverviewScreen, TheSuitButtonMarksTheSuitAtOnceAndAsksTheServer) {
    // Without a boss the button does nothing.
    json body = full();
    // An empty first list leaves no first boss to hold the suit flag. The button is still drawn,
    // so the check has to show that tapping it sends nothing.
    body["daludata"] = json::array({json::array()});
    openWith({{"key", 2}}, body);
    ASSERT_TRUE(shown("Buttonjihuo"));
    forgetRequests();
    tapThrough(find("Buttonjihuo"));
    EXPECT_TRUE(sent().empty());

    // Type 2 gets a suit of its own, 1 of 2, so that leaving type 1 visibly changes the block and
    // coming back has to restore it.
    body["daludata"] = json::array({overviewSuit(4, 4), overviewSuit(1, 2)});
    answer(body);
    forgetRequests();
    tapThrough(find("Buttonjihuo"));
    // The request names the continent and the type but no boss, since the suit belongs to the
    // whole list.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "getdataattr"}, {"key", 2}, {"bossty", 1}})});
    EXPECT_TRUE(shown("redmainjh"));
    EXPECT_FALSE(shown("redmain"));
    EXPECT_FALSE(shown("Buttonjihuo"));

    // The mark stays with its type: away to type 2 and back.
    tapThrough(typeRow(2));
    frames(2);
    EXPECT_EQ(label("infonum"), "(1/2)");
    EXPECT_TRUE(shown("Buttonjihuo"));
    tapThrough(typeRow(1));
    frames(2);
    EXPECT_TRUE(shown("redmainjh"));
}

TEST_F(TaskOverviewScreen, ATypeRowShowsItsBossesAtOnceAndOnlyTypeRowsPlayTheClickSound) {
    // Recording starts before the screen opens, so the single expected sound also shows that
    // opening plays none.
    screentest::PlayedSounds audio;
    openWith({{"key", 1}, {"index", 1}});
    forgetRequests();
    tapThrough(typeRow(3));
    frames(2);
    EXPECT_EQ(screen()->bossType(), 3);
    EXPECT_EQ(bossNames(), (std::vector<std::string>{"3-1", "3-2", "3-3"}));
    EXPECT_EQ(markedTypes(), std::vector<int64_t>{3});
    EXPECT_EQ(audio.files(), std::vector<std::string>{"sound/btnclick.mp3"});
    EXPECT_TRUE(sent().empty());

    // A type whose bosses were not sent changes nothing.
    json body = full();
    // Only type 1's list is sent now, while type 3 stays chosen. A tap on type 2 finds no list and
    // must leave both the type and the mark where they were.
    body["daludata"] = json::array({bossLists()[0]});
    answer(body);
    tapThrough(typeRow(2));
    frames(2);
    EXPECT_EQ(screen()->bossType(), 3);
    EXPECT_EQ(markedTypes(), std::vector<int64_t>{3});

    // The plain controls play nothing.
    answer(full());
    // The count is taken after the type taps, which may add sounds; from here on it must not grow.
    const size_t before = audio.files().size();
    for (const char* name : {"Buttonjihuo", "Buttonatt", "Button_close"}) {
        SCOPED_TRACE(name);
        tapThrough(find(name));
    }
    tapContinent(2);
    tapThrough(std::dynamic_pointer_cast<host::Widget>(bossRow(1)->findByName("Button")));
    EXPECT_EQ(audio.files().size(), before);
}

TEST_F(TaskOverviewScreen, TheAttributePanelOpensClosesAndShowsUpToSixteenLines) {
    openWith();
    forgetRequests();
    // The same button opens and closes the panel, and opening asks for the totals.
    tapThrough(find("Buttonatt"));
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "GetBUffInfoTz"}})});
    EXPECT_TRUE(shown("panel_main"));
    EXPECT_FALSE(screen()->attrPanelClosed());

    // Eighteen display lines: the two ranges first, then the others in the label table's order.
    const std::vector<std::pair<json, std::string>> lines = {
        {{{"DC", 1}, {"DCMax", 2}}, "攻击:1-2"},
        {{{"MC", 3}, {"MCMax", 4}}, "法术:3-4"},
        {{{"HpMax", 100}}, "生命值:100"},
        {{{"MpMax", 90}}, "魔法值:90"},
        {{{"Hit", 5}}, "命中:5"},
        {{{"Dodge", 6}}, "闪避:6"},
        {{{"Luck", 1}}, "幸运:1"},
        {{{"HpRecoverValue", 7}}, "每秒回血:7"},
        {{{"HpRecoverPerCD", 8}}, "回血百分比CD:8"},
        {{{"AtkSpeed", 9}}, "攻速:9"},
        {{{"MpRecoverValue", 10}}, "每秒回蓝:10"},
        {{{"MpRecoverPerCD", 11}}, "每秒回蓝百分比CD:11"},
        {{{"HitTreat", 12}}, "刀刀吸血:12"},
        {{{"Move", 13}}, "移动速度:13"},
        {{{"ReviveCD", 14}}, "复活时间:14"},
        {{{"Slicing", 15}}, "切割伤害:15"},
        {{{"SlicingResist", 16}}, "切割抗性:16"},
        {{{"ACNeglected", 17}}, "忽视防御:17"},
    };
    // Flattens the first n display lines into the name and value pairs a server answer holds.
    // Ranges give two pairs, so total(3) sends five pairs for three lines, and all eighteen lines
    // send twenty.
    auto total = [&](std::size_t n) {
        json list = json::array();
        for (std::size_t i = 0; i < n; ++i)
            for (const auto& entry : lines[i].first.items())
                list.push_back(json::array({entry.key(), entry.value()}));
        return list;
    };
    // The order matters: sixteen lines, then none, then three. Each smaller answer must hide what
    // the larger one left. Eighteen lines are cut to the sixteen labels, and a text in place of a
    // list counts as empty.
    const struct {
        json attrs;
        std::size_t expected;
    } cases[] = {{total(5), 5}, {total(8), 8}, {total(lines.size()), 16}, {json("无"), 0}, {total(3), 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        answer({{"cmd", "GetBUffInfoTz"}, {"daludata", c.attrs}});
        for (std::size_t i = 1; i <= 16; ++i) {
            SCOPED_TRACE(i);
            const std::string name = "info" + std::to_string(i);
            EXPECT_EQ(shown(name), i <= c.expected);
            if (i <= c.expected) {
                EXPECT_EQ(label(name), lines[i - 1].second);
            }
        }
    }

    tapThrough(find("Buttonatt"));
    EXPECT_FALSE(shown("panel_main"));
    EXPECT_TRUE(screen()->attrPanelClosed());
    // Its own close button hides it and the next press opens it again.
    tapThrough(find("Buttonatt"));
    // Closing this way must also update the state the toggle reads. Otherwise the next press of
    // Buttonatt would try to close a hidden panel instead of opening it and asking again.
    tapThrough(find("Button_close"));
    EXPECT_FALSE(shown("panel_main"));
    forgetRequests();
    tapThrough(find("Buttonatt"));
    EXPECT_TRUE(shown("panel_main"));
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(TaskOverviewScreen, TheRedRefreshRedrawsMarksAndNamesAndKeepsEveryChoice) {
    openWith({{"key", 2}, {"index", 2}});
    // Type 3 is picked by hand after opening on type 2, so the refresh has to keep the present
    // choice and not go back to the opener's.
    tapThrough(typeRow(3));
    frames(2);
    const auto before = column();
    json types = typeLists(6);
    // Index 1 is continent 2, the one whose types are on screen. Its first type gets a new name
    // and a red mark, and the second loses the mark it had, so the refresh is seen to work both
    // ways.
    types[1][0] = json::array({"新名", 0, true});
    types[1][1][2] = false;
    json lands = continents(6, 6);
    lands[0][0] = "改名";
    // No boss lists are in this push, so the three boss rows checked at the end must be the ones
    // already drawn.
    answer({{"cmd", "upRedData"}, {"bossdata", lands}, {"datalist", types}});
    EXPECT_EQ(screen()->continent(), 2);
    EXPECT_EQ(screen()->bossType(), 3);
    EXPECT_EQ(column(), before);
    EXPECT_EQ(label(continentButton(1), "name"), "改名");
    EXPECT_EQ(label(typeRow(1), "nameboss"), "新名");
    EXPECT_TRUE(partShown(typeRow(1), "red"));
    EXPECT_FALSE(partShown(typeRow(2), "red"));
    EXPECT_EQ(markedTypes(), std::vector<int64_t>{3});
    EXPECT_EQ(bossNames(), (std::vector<std::string>{"3-1", "3-2", "3-3"}));
}

TEST_F(TaskOverviewScreen, TheGuideAndTheRedDotsFindTheirWidgetsByName) {
    openWith();
    // "Button" is a name that each boss row has; the guide is expected to get the first row's.
    auto found = panels->getGuideWidget(kOverviewKey, "Button");
    ASSERT_TRUE(found && found->first);
    EXPECT_EQ(found->first, bossRow(1)->findByName("Button"));
    // With six continents the twelfth button is hidden, yet a lookup by name must still find it.
    for (const char* name : {"panel_close", "listbutton1", "listbutton12"}) {
        SCOPED_TRACE(name);
        auto w = panels->getGuideWidget(kOverviewKey, name);
        ASSERT_TRUE(w && w->first);
        EXPECT_EQ(w->first->getName(), name);
    }
    tapThrough(find("panel_close"));
    frames(1);
    EXPECT_FALSE(isOpen(kOverviewKey));
}

TEST_F(TaskOverviewScreen, EachBossRowPlaysItsMonsterFigureWhereAndAsLargeAsTheServerSays) {
    screentest::DeviceFiles files;
    // Frames for both monster ids are put in place before the screen opens, so that the figures
    // have something to load.
    files.atlas(AVATAR_RES::MONSTER, 301, "m301_");
    files.atlas(AVATAR_RES::MONSTER, 302, "m302_");
    json second = overviewBoss("乙", 1, 2);
    // The second boss checks how loose values are read: the text "302" works as an id, the text
    // "x" gives position 0, and the huge scale falls back to 0 while bossy keeps its 20.
    second["modeid"] = "302";
    second["bossx"] = "x";
    second["bosssace"] = 1e300;
    json body = full();
    body["daludata"] = json::array({json::array({overviewBoss("甲", 1, 2), second})});
    openWith({}, body);
    // The animation manager is stepped by hand, with a frame after each step, before the figures
    // are read.
    for (int i = 0; i < 2; ++i) {
        core::AnimationManager::getInstance().update();
        frames(1);
    }
    const struct {
        int64_t row;
        host::Vec2 at;
        float scale;
        int id;
    } cases[] = {{1, {70, 20}, 0.8f, 301}, {2, {0, 20}, 0.f, 302}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto holder = bossRow(c.row)->findByName("effects");
        ASSERT_TRUE(holder);
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        auto figure = holder->getChildByName(PanelTaskOverview::kFigureName);
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->getPosition(), c.at);
        EXPECT_FLOAT_EQ(figure->getScale(), c.scale);
        auto anim = figure->getUser<core::AnimationPtr>("animation");
        ASSERT_TRUE(anim && *anim);
        EXPECT_EQ((*anim)->group, AVATAR_RES::MONSTER);
        EXPECT_EQ((*anim)->id, c.id);
    }
    // A redraw puts a new figure in place of the old one.
    answer(body);
    // The same body is pushed again, so a figure that was added without removing the old one would
    // make the count 2.
    EXPECT_EQ(bossRow(1)->findByName("effects")->getChildrenCount(), 1u);
}

// Opened on continent 2 and type 2, away from the defaults, so that a push which reset the screen
// would show.
TEST_F(TaskOverviewScreen, PushesItCannotUseChangeNothingAndContinentsPastTwelveAreCut) {
    openWith({{"key", 2}, {"index", 2}});
    const auto column0 = column();
    const auto names0 = bossNames();
    const auto types0 = typeCount();
    const struct {
        const char* type;
        // The body is raw text, since one case is not JSON at all. The others are an unknown
        // command, an array, a command that is no text, a refresh with fields of the wrong kind,
        // and a complete answer addressed to another module.
        std::string body;
    } bad[] = {
        {PanelTaskOverview::kModule, "not json"},
        {PanelTaskOverview::kModule, R"({"cmd":"other","bossdata":[]})"},
        {PanelTaskOverview::kModule, R"(["reqData"])"},
        {PanelTaskOverview::kModule, R"({"cmd":7})"},
        {PanelTaskOverview::kModule, R"({"cmd":"upRedData","bossdata":"x","datalist":5})"},
        {"PanelBoss", full().dump()},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.body);
        push(b.type, b.body);
        frames(2);
        EXPECT_EQ(column(), column0);
        EXPECT_EQ(bossNames(), names0);
        EXPECT_EQ(typeCount(), types0);
        EXPECT_EQ(screen()->continent(), 2);
        EXPECT_EQ(screen()->continentCount(), 6);
    }
    // Twenty continents: twelve buttons and a count of twelve.
    json body = full(20, 20);
    answer(body);
    EXPECT_EQ(screen()->continentCount(), 12);
    // Fields of another kind: no continent, no type, no boss; nothing breaks.
    answer({{"cmd", "reqData"}, {"bossdata", "x"}, {"datalist", 5}, {"daludata", json::object()}});
    EXPECT_EQ(screen()->continentCount(), 0);
    EXPECT_EQ(column(), std::vector<int>(12, 0));
    EXPECT_EQ(typeCount(), 0);
    EXPECT_EQ(bossCount(), 0);
}

} // namespace panel_task_overview_test

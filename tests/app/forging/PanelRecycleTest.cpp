// The recycling screen: what opening and closing send and set, the recycle choice over the screen's
// own lists as a table of rules, the pages and tabs, ticking groups, items and whole pages (with
// the keys they store), the item list of a group, the switch, the hint strip and pushes that are
// broken or beyond the cap.
#include "app/panels/forging/PanelRecycle.h"

#include "app/Const.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Log.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace panel_recycle_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kRcKey = "menu_recycle";
constexpr const char* kRcPath = "gui.PanelRecycle.handlePanelData";
constexpr const char* kRcBagPath = "gui.PanelBag.handlePanelData";
constexpr const char* kRcGuidePath = "gui.constraintGuidance.handlePanelData";
constexpr const char* kRcNothing = "背包没有可回收装备！";

// Group k of a list covers the levels 2k-1 and 2k.
json pairGroups(int count) {
    // The numbering makes a level's group easy to work out: level 7 falls in group 4 (7 and 8),
    // level 25 in group 13 (25 and 26).
    json list = json::array();
    for (int k = 1; k <= count; ++k)
        list.push_back({{"recinfo", "组" + std::to_string(k)}, {"levellist", {2 * k - 1, 2 * k}}});
    return list;
}

// The tests drive the screen through three kinds of state: the lists pushed by the server, the
// items in NetClient.mItems and the ticks in UserConfig. Groups are ticked under
// "RECYCCLE_<category>_<group>" and items under "<type id>rec", both counted or named as the
// screen stores them.
class RecycleScreen : public screentest::ScreenFixture {
protected:
    // The settings are loaded before the screen opens because its ticks and its switch are drawn
    // from them.
    RecycleScreen() {
        UserConfig::loadConfig();
        NetClient.mItems.clear();
    }
    // The configurations defined by a test are dropped along with the items. An item left over
    // would otherwise appear in the group lists of a later test.
    ~RecycleScreen() override {
        NetClient.mItems.clear();
        ItemConfig.reset();
    }

    // The sell type is the category, which is the tab, and the sell level decides the group. The
    // price id and count are needed just for the price text of the item list.
    static void define(int id, int sellType, int sellLevel, int priceId = 0, int priceCount = 0) {
        ItemCfg c;
        c.Id = id;
        c.Name = "物品" + std::to_string(id);
        c.SellType = sellType;
        c.SellLevel = sellLevel;
        c.PriceId = priceId;
        c.PriceCount = priceCount;
        ItemConfig.LoadConfig(c);
        ItemConfig.SetAllConfigsType();
    }
    // Places one item at a position without any push. The screen reads the bag when the recycle
    // button is pressed, so a test can fill it before or after opening.
    static void own(int pos, int typeId) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = 1;
        NetClient.mItems[pos] = it;
    }
    void openRecycle() {
        open(kRcKey);
        frames(1);
        ASSERT_TRUE(isOpen(kRcKey));
    }
    // The server's answer to the opening: one list per category, then the draw.
    void answer(const std::vector<json>& lists) {
        // The messages carry no category number: the first list is category 1, the second category
        // 2. Their order is therefore part of the protocol, and a push left out would shift those
        // behind it.
        for (const auto& l : lists)
            push("PanelRecycle", json{{"cmd", "sendreqData"}, {"data", l}});
        // The closing "reqData" carries no data; it tells the screen that the lists are complete
        // and can be drawn.
        push("PanelRecycle", json{{"cmd", "reqData"}});
    }
    void tap(const std::string& name) {
        auto w = widget(kRcKey, name);
        ASSERT_TRUE(w) << name;
        tapThrough(w);
    }
    host::WidgetPtr slot(int i) { return widget(kRcKey, "PanelRecycle_boxgx" + std::to_string(i)); }
    // Tapping a slot's label shows the group's items, while tapping the slot itself changes its
    // tick. The tests use the two separately, and the frames let the item list build its rows.
    void tapLabel(int i) {
        auto s = slot(i);
        ASSERT_TRUE(s);
        tapThrough(std::dynamic_pointer_cast<host::Widget>(s->findByName("buttonname")));
        frames(2);
    }
    bool slotShown(int i) { return seen(kRcKey, "PanelRecycle_boxgx" + std::to_string(i)); }
    // Reads the mark that is drawn, not the stored key, so a tick that is saved but not shown is
    // noticed.
    bool slotTicked(int i) {
        auto s = slot(i);
        auto mark = s ? s->findByName("PanelRecycle_gouxuan") : nullptr;
        return mark && mark->isVisible();
    }
    std::string slotText(int i) {
        auto s = slot(i);
        auto label = s ? std::dynamic_pointer_cast<host::Text>(s->findByName("buttonname")) : nullptr;
        return label ? label->getString() : "<none>";
    }
    std::string pageLabel() {
        auto label = widget<host::Text>(kRcKey, "biaoqian");
        return label ? label->getString() : "<none>";
    }
    PanelRecycle* screen() { return module<PanelRecycle>(kRcKey); }
    // True only for a stored true. Where the difference between "never set" and "unticked"
    // matters, the tests read getConf directly and compare with null or false.
    static bool on(const std::string& key) { return UserConfig::getConf(key) == json(true); }

    // The item list's rows as "name|price|ticked".
    std::vector<std::string> itemRows() {
        std::vector<std::string> out;
        auto list = widget<UITableView>(kRcKey, "itemname_list");
        if (!list)
            return out;
        // The table's rows count from 1. A row that is not built is reported as such and not
        // skipped, so the positions in the result still match the list.
        for (int64_t i = 1; i <= list->getTotalLength(); ++i) {
            auto row = list->getModelByIndex(i);
            if (!row) {
                out.push_back("<not built>");
                continue;
            }
            auto name = std::dynamic_pointer_cast<host::Text>(row->findByName("zbname"));
            auto gold = std::dynamic_pointer_cast<host::Text>(row->findByName("goldinfo"));
            auto mark = row->findByName("PanelRecycle_gouxuan");
            out.push_back((name ? name->getString() : "?") + "|" + (gold ? gold->getString() : "?") + "|" +
                          (mark && mark->isVisible() ? "on" : "off"));
        }
        return out;
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg") + "|" + e.get<std::string>("type"));
        return out;
    }
    // The recycle requests' type ids, each request's sorted.
    std::vector<std::vector<int64_t>> recycled() {
        std::vector<std::vector<int64_t>> out;
        for (const auto& body : scriptsTo(kRcPath))
            if (body.value("actionid", "") == "Recitem") {
                // The ids are sorted because their order in the request is not part of the rule,
                // but duplicates are kept, so an id sent twice would fail.
                auto ids = body.at("recdata").get<std::vector<int64_t>>();
                std::sort(ids.begin(), ids.end());
                out.push_back(ids);
            }
        return out;
    }
};

TEST_F(RecycleScreen, OpeningAsksForTheListsAndMarksTheBagAndClosingTakesTheMarksAway) {
    const PanelRow& row = panels->registry().at(kRcKey);
    EXPECT_TRUE(row.res && row.noBoader && row.noCache && row.closeCall && row.btnClose && row.noBg && row.noMask);
    EXPECT_EQ(row.name, "PanelRecycle");
    EXPECT_EQ(std::make_pair(row.w, row.h), std::make_pair(642.0f, 687.0f));
    EXPECT_EQ(row.x, std::optional<float>(1400));
    EXPECT_EQ(row.y, std::optional<float>(510));
    EXPECT_EQ(row.z, std::optional<int>(998));

    EXPECT_FALSE(game::isbagdagou);
    openRecycle();
    // The flag is global and follows the screen: false before opening, true while it is open and
    // false again after closing.
    EXPECT_TRUE(game::isbagdagou);
    std::vector<std::pair<std::string, json>> sent;
    // Leaves out the requests that go to other paths, so this test fixes the order of these two
    // alone: the lists are asked for first, then the marks in the bag.
    for (auto& s : scripts())
        if (s.first == kRcPath || s.first == kRcBagPath)
            sent.push_back(s);
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, json>>{
                        {kRcPath, {{"actionid", "reqData"}, {"index", 1}}},
                        {kRcBagPath, {{"actionid", "upDataDaGou"}}},
                    }));
    auto first = widget(kRcKey, "hecheng1");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isHighlighted());
    EXPECT_FALSE(widget(kRcKey, "PanelRecycle_xzk1")->isVisible()) << "the switch was never set";
    for (const char* name : {"PanelRecycle_boxgx1", "PanelRecycle_button", "panel_close"})
        EXPECT_TRUE(seen(kRcKey, name)) << "the guide points at " << name;

    forgetRequests();
    close(kRcKey);
    EXPECT_FALSE(isOpen(kRcKey));
    EXPECT_FALSE(game::isbagdagou);
    EXPECT_EQ(scriptsTo(kRcBagPath), std::vector<json>{json({{"actionid", "CloseDaGou"}})});

    // The key is set while the screen is closed, so the mark must come from reading the settings
    // at opening and not from a tap.
    UserConfig::setConf("RECAUTOCONFIG", true);
    openRecycle();
    EXPECT_TRUE(widget(kRcKey, "PanelRecycle_xzk1")->isVisible()) << "the switch is on";
}

// An item is sent when its category has a list, the first group whose range covers its sell level
// is ticked, and the item's own key is ticked too. Each case breaks or bends one of these
// conditions. The bag range and the merging of equal types are checked in the same table.
TEST_F(RecycleScreen, TheChoiceFollowsTheRulesOverTheScreensOwnLists) {
    constexpr int kA = 81001, kB = 81002, kC = 81003, kNoCfg = 81009;
    // The two ranges overlap from 5 to 10. Level 7 of kA lies in both, so the first group decides
    // for it; level 15 of kB lies in the second alone.
    const json overlap = json::array({{{"levellist", {1, 10}}}, {{"levellist", {5, 20}}}});
    struct Case {
        const char* what;
        std::vector<json> lists;
        std::set<std::string> ticked;
        std::vector<std::pair<int, int>> bag; // position, type
        int bagSlotAdd;
        std::optional<std::vector<int64_t>> sent; // nothing: the notice
    };
    // Without bought slots the bag holds positions 0 to 119. With 5 bought it ends at 120 + 5 - 1
    // = 124, so position 124 counts and 125 does not. Groups whose levellist is not two numbers
    // are passed over, but they keep their number: in the case with four groups the valid one is
    // still ticked through RECYCCLE_1_4.
    const std::vector<Case> cases = {
        {"the first covering group decides: unticked", {overlap}, {"RECYCCLE_1_2", "81001rec"}, {{0, kA}}, 0, {}},
        {"the first covering group decides: ticked",
         {overlap},
         {"RECYCCLE_1_1", "81001rec"},
         {{0, kA}},
         0,
         std::vector<int64_t>{kA}},
        {"only the second group covers level 15",
         {overlap},
         {"RECYCCLE_1_2", "81002rec"},
         {{0, kB}},
         0,
         std::vector<int64_t>{kB}},
        {"an item ticked under an unticked group", {overlap}, {"81001rec"}, {{0, kA}}, 0, {}},
        {"a ticked group, the item not", {overlap}, {"RECYCCLE_1_1"}, {{0, kA}}, 0, {}},
        {"ten items of one type give one id",
         {overlap},
         {"RECYCCLE_1_1", "RECYCCLE_1_2", "81001rec", "81002rec"},
         {{0, kA}, {1, kA}, {2, kA}, {3, kA}, {4, kA}, {5, kA}, {6, kA}, {7, kA}, {8, kA}, {119, kA}, {9, kB}},
         0,
         std::vector<int64_t>{kA, kB}},
        {"groups without two numbers never match; a later group decides",
         {json::array({{{"levellist", {5}}}, {{"levellist", "1-10"}}, {{"recinfo", "x"}}, {{"levellist", {1, 10}}}})},
         {"RECYCCLE_1_1", "RECYCCLE_1_2", "RECYCCLE_1_3", "RECYCCLE_1_4", "81001rec"},
         {{0, kA}},
         0,
         std::vector<int64_t>{kA}},
        {"groups without two numbers alone",
         {json::array({{{"levellist", {5}}}, {{"levellist", {"a", 9}}}, {{"levellist", nullptr}}})},
         {"RECYCCLE_1_1", "RECYCCLE_1_2", "RECYCCLE_1_3", "81001rec"},
         {{0, kA}},
         0,
         {}},
        {"a category without a list", {overlap}, {"RECYCCLE_2_1", "81003rec"}, {{0, kC}}, 0, {}},
        {"a list that is no list keeps its category's place",
         {json("none"), json::array({{{"levellist", {1, 99}}}})},
         {"RECYCCLE_2_1", "81003rec"},
         {{0, kC}},
         0,
         std::vector<int64_t>{kC}},
        {"an item without configuration is left out", {overlap}, {"RECYCCLE_1_1", "81009rec"}, {{0, kNoCfg}}, 0, {}},
        {"an item in a bought bag slot counts",
         {overlap},
         {"RECYCCLE_1_1", "81001rec"},
         {{124, kA}},
         5,
         std::vector<int64_t>{kA}},
        {"the last bought slot counts, the one after it is not bag",
         {overlap},
         {"RECYCCLE_1_1", "RECYCCLE_1_2", "81001rec", "81002rec"},
         {{124, kA}, {125, kB}},
         5,
         std::vector<int64_t>{kA}},
        {"without bought slots the bag ends at 119", {overlap}, {"RECYCCLE_1_1", "81001rec"}, {{120, kA}}, 0, {}},
    };
    // kA and kB belong to category 1 and kC to category 2. 81009 is never defined, which makes it
    // the item without configuration.
    define(kA, 1, 7);
    define(kB, 1, 15);
    define(kC, 2, 3);
    // The network client's lists would recycle everything: the screen must not read them.
    NetClient.Recitemnet_to =
        json::array({json::array({{{"levellist", {1, 99}}}}), json::array({{{"levellist", {1, 99}}}})});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings outlive a case because the screen is opened again on the same store. Setting
        // the keys to null returns them to "never set", so no tick carries over from the case
        // before.
        for (const char* key : {"RECYCCLE_1_1", "RECYCCLE_1_2", "RECYCCLE_1_3", "RECYCCLE_1_4", "RECYCCLE_2_1",
                                "81001rec", "81002rec", "81003rec", "81009rec"})
            UserConfig::setConf(key, nullptr);
        for (const auto& key : c.ticked)
            UserConfig::setConf(key, true);
        NetClient.mItems.clear();
        NetClient.mBagSlotAdd = c.bagSlotAdd;
        for (auto [pos, type] : c.bag)
            own(pos, type);
        // A new opening starts with no lists, so the pushed ones become categories 1 and 2 again
        // and are not added behind those of the last case.
        openRecycle();
        answer(c.lists);
        forgetRequests();
        events.clear();
        tap("PanelRecycle_button");
        // Either the request or the notice appears, never both. An empty choice must not go out as
        // a request with an empty list.
        if (c.sent) {
            EXPECT_EQ(recycled(), std::vector<std::vector<int64_t>>{*c.sent});
            EXPECT_TRUE(notices().empty());
        } else {
            EXPECT_TRUE(recycled().empty());
            EXPECT_EQ(notices(), std::vector<std::string>{std::string(kRcNothing) + "|alert"});
        }
        close(kRcKey);
    }
    // The number of bought slots is global and the destructor does not reset it, so it is put back
    // here.
    NetClient.mBagSlotAdd = 0;
}

TEST_F(RecycleScreen, RecycleNowSendsTheChoiceThenTheGuideCheckThenTheMarkRequest) {
    define(81001, 1, 7); // group 4
    own(3, 81001);
    UserConfig::setConf("RECYCCLE_1_4", true);
    UserConfig::setConf("81001rec", true);
    openRecycle();
    answer({pairGroups(4)});
    forgetRequests();
    tap("PanelRecycle_button");
    // Compares all script requests since the tap, so both the order and the absence of any other
    // request are fixed.
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kRcPath, {{"actionid", "Recitem"}, {"recdata", {81001}}}},
                             {kRcGuidePath, {{"actionid", "check"}, {"index", 25}}},
                             {kRcBagPath, {{"actionid", "upDataDaGou"}}},
                         }));
    // The group stays ticked and just the item's key is turned off, which is enough to empty the
    // choice. The guide check and the mark request go out all the same.
    UserConfig::setConf("81001rec", false);
    forgetRequests();
    events.clear();
    tap("PanelRecycle_button");
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kRcGuidePath, {{"actionid", "check"}, {"index", 25}}},
                             {kRcBagPath, {{"actionid", "upDataDaGou"}}},
                         }))
        << "nothing to recycle: the notice instead of the request";
    EXPECT_EQ(notices(), std::vector<std::string>{std::string(kRcNothing) + "|alert"});
}

// A page holds twelve groups, so 20 groups give two pages with 12 and 8 slots, 12 groups give
// exactly one page, and 13 give a second page with a single slot.
TEST_F(RecycleScreen, PagesOfTwelveGroupsAndTabsByCategory) {
    openRecycle();
    answer({pairGroups(20), pairGroups(12), pairGroups(13)});
    EXPECT_EQ(pageLabel(), "1/2");
    for (int i = 1; i <= 12; ++i) {
        EXPECT_TRUE(slotShown(i)) << i;
        EXPECT_EQ(slotText(i), "组" + std::to_string(i));
    }
    tap("PanelRecycle_left");
    EXPECT_EQ(pageLabel(), "1/2") << "no page before the first";
    tap("PanelRecycle_riht");
    EXPECT_EQ(pageLabel(), "2/2");
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(slotShown(i), i <= 8) << i;
    // The slot number is counted within the page: slot 3 on page 2 is group 12 + 3 = 15.
    EXPECT_EQ(slotText(3), "组15");
    tap("PanelRecycle_riht");
    EXPECT_EQ(pageLabel(), "2/2") << "no page after the last";

    // Tapping the tab that is already chosen does not go back to page 1, unlike a change to
    // another tab.
    tap("hecheng1");
    EXPECT_EQ(pageLabel(), "2/2") << "the current tab only stays highlighted";
    EXPECT_TRUE(widget(kRcKey, "hecheng1")->isHighlighted());

    struct TabCase {
        int tab;
        const char* label;
        int shownOnFirst;
        std::optional<int> shownOnSecond;
    };
    // Tabs 4 and 5 got no list, so they show "1/0" and no slots. Tab 5 comes right after page 2 of
    // tab 3, which shows that a tab change starts at page 1 again.
    for (const TabCase& c : {TabCase{2, "1/1", 12, std::nullopt}, TabCase{3, "1/2", 12, 1},
                             TabCase{5, "1/0", 0, std::nullopt}, TabCase{4, "1/0", 0, std::nullopt}}) {
        SCOPED_TRACE(c.tab);
        tap("hecheng" + std::to_string(c.tab));
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(widget(kRcKey, "hecheng" + std::to_string(i))->isHighlighted(), i == c.tab) << i;
        EXPECT_EQ(pageLabel(), c.label);
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(slotShown(i), i <= c.shownOnFirst) << i;
        // On a single or empty page the tap must change nothing; with 13 groups it must reach the
        // second page.
        tap("PanelRecycle_riht");
        if (c.shownOnSecond) {
            EXPECT_EQ(pageLabel(), "2/2");
            for (int i = 1; i <= 12; ++i)
                EXPECT_EQ(slotShown(i), i <= *c.shownOnSecond) << i;
        } else {
            EXPECT_EQ(pageLabel(), c.label) << "a single page or none";
        }
    }
}

TEST_F(RecycleScreen, TickingAGroupOnPageTwoStoresItsKeyAndTicksItsItemsOnly) {
    // Group 15 covers levels 29 and 30; its items by level, then type id.
    define(73002, 1, 30, 104, 5);
    // The items are defined out of order on purpose, so the order expected below must come from
    // the screen's sorting and not from the order of definition.
    define(72902, 1, 29, 102, 30);
    define(73001, 1, 30, 103, 8);
    define(72901, 1, 29, 101, 20);
    define(72903, 1, 29, 999, 7);
    define(73101, 1, 31, 101, 1); // group 16
    define(72950, 2, 29, 101, 1); // another category
    openRecycle();
    answer({pairGroups(20), pairGroups(20)});
    tap("PanelRecycle_riht");
    tapLabel(3);
    // The group number runs through the whole list, not the page, and the keys are built from it:
    // the tick goes to RECYCCLE_1_15 and not to RECYCCLE_1_3.
    EXPECT_EQ(screen()->shownGroup(), 15);
    // The price text is the name of the currency, a star and the count. The price id 999 has no
    // name here, so the row starts with the star.
    EXPECT_EQ(itemRows(), (std::vector<std::string>{
                              "物品72901|绑定金币*20|off",
                              "物品72902|金币*30|off",
                              "物品72903|*7|off",
                              "物品73001|绑定元宝*8|off",
                              "物品73002|元宝*5|off",
                          }));
    forgetRequests();
    // Taps the box itself, not the label. This ticks the group and passes the tick on to the items
    // of levels 29 and 30.
    tapThrough(slot(3));
    frames(2);
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kRcBagPath, {{"actionid", "upDataDaGou"}}},
                             {kRcGuidePath, {{"actionid", "check"}, {"index", 24}}},
                         }));
    EXPECT_TRUE(on("RECYCCLE_1_15"));
    EXPECT_TRUE(slotTicked(3));
    for (const char* key : {"72901rec", "72902rec", "72903rec", "73001rec", "73002rec"})
        EXPECT_TRUE(on(key)) << key;
    // These keys must stay unset, not merely false: the neighbouring group's item, the same level
    // in category 2, the same group number in category 2, and the slot number mistaken for a group
    // number.
    for (const char* key : {"73101rec", "72950rec", "RECYCCLE_2_15", "RECYCCLE_1_3"})
        EXPECT_TRUE(UserConfig::getConf(key).is_null()) << key;
    EXPECT_EQ(itemRows()[0], "物品72901|绑定金币*20|on") << "the shown group's list is drawn again";

    // Stored on the device: the ticks are there when the settings are read afresh.
    close(kRcKey);
    // Reopening the store and loading it again drops what was held in memory alone, so the checks
    // below pass only if the ticks were really written.
    reopenSettings();
    UserConfig::loadConfig();
    EXPECT_TRUE(on("RECYCCLE_1_15"));
    EXPECT_TRUE(on("73002rec"));
    openRecycle();
    answer({pairGroups(20), pairGroups(20)});
    tap("PanelRecycle_riht");
    EXPECT_TRUE(slotTicked(3));
    EXPECT_FALSE(slotTicked(4));

    tapThrough(slot(3));
    // Unticking stores false and does not remove the key, so an unticked group can still be told
    // from one that was never touched.
    EXPECT_EQ(UserConfig::getConf("RECYCCLE_1_15"), json(false));
    EXPECT_EQ(UserConfig::getConf("72901rec"), json(false));
    EXPECT_FALSE(slotTicked(3));
    reopenSettings();
    UserConfig::loadConfig();
    EXPECT_EQ(UserConfig::getConf("73002rec"), json(false)) << "unticking is saved too";
}

// A range can come from the server with bounds far outside any sell level, so the ticking has to
// work from the items that exist and cannot count through the range. A reversed range or a bound
// that is no finite number reaches no item.
TEST_F(RecycleScreen, TickingAGroupTakesTheLevelsItsRangeReaches) {
    // Only positive sale levels are listed by level.
    const std::vector<int> ids = {82001, 82002, 82003, 82004};
    define(82001, 1, 1);
    define(82002, 1, 5);
    define(82003, 1, 50);
    // The largest 32-bit level is the edge case: a loop or a sum that goes one step past it would
    // overflow.
    define(82004, 1, std::numeric_limits<int32_t>::max());
    define(82005, 1, 0); // not listed, so never ticked
    define(82101, 2, 5); // another category, covered by its own list
    struct Case {
        const char* what;
        json levellist;
        std::vector<int> ticked;
    };
    // -1e300 and 1e300 are finite doubles but fit no integer type, so they test the conversion of
    // the bounds. 1e400 is beyond the range of a double and comes as a text, once as the lower and
    // once as the upper bound.
    const std::vector<Case> cases = {
        {"a range past every sale level", {-1e300, 1e300}, ids},
        {"a reversed range", {10, 1}, {}},
        {"a text too big for a number", {"1e400", 5}, {}},
        {"an upper bound too big for a number", {5, "1e400"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id : {82001, 82002, 82003, 82004, 82005, 82101})
            UserConfig::setConf(std::to_string(id) + "rec", nullptr);
        UserConfig::setConf("RECYCCLE_1_1", nullptr);
        openRecycle();
        // The second category gets a range that covers everything, so 82101 staying unset is due
        // to the tick belonging to category 1 and not to a lack of a matching group.
        answer({json::array({{{"recinfo", "组1"}, {"levellist", c.levellist}}}),
                json::array({{{"recinfo", "组1"}, {"levellist", {-1e300, 1e300}}}})});
        tapThrough(slot(1));
        frames(2);
        // The group's own key is stored even when its range reaches no item.
        EXPECT_TRUE(on("RECYCCLE_1_1"));
        std::vector<int> ticked;
        for (int id : {82001, 82002, 82003, 82004, 82005})
            if (on(std::to_string(id) + "rec"))
                ticked.push_back(id);
        // ticked is filled in the order of the ids, which is also the order in which the cases
        // list them, so the two can be compared directly.
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_TRUE(UserConfig::getConf("82101rec").is_null()) << "another category is left alone";
        close(kRcKey);
    }
}

TEST_F(RecycleScreen, AnItemRowTogglesItsOwnKeyAndLeavesTheGroupAlone) {
    define(70101, 1, 1, 102, 3);
    define(70102, 1, 2, 102, 4);
    openRecycle();
    answer({pairGroups(2)});
    tapLabel(1);
    auto list = widget<UITableView>(kRcKey, "itemname_list");
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->getModelByIndex(2));
    // Taps the second row, which is 70102 because the rows are sorted by level. The first item and
    // the group must stay unset, so an item's tick does not travel up to its group.
    tapThrough(list->getModelByIndex(2));
    EXPECT_TRUE(on("70102rec"));
    EXPECT_TRUE(UserConfig::getConf("70101rec").is_null());
    EXPECT_TRUE(UserConfig::getConf("RECYCCLE_1_1").is_null()) << "the group key is not touched";
    EXPECT_EQ(itemRows(), (std::vector<std::string>{"物品70101|金币*3|off", "物品70102|金币*4|on"}));
    tapThrough(list->getModelByIndex(2));
    EXPECT_EQ(UserConfig::getConf("70102rec"), json(false));
    EXPECT_EQ(itemRows()[1], "物品70102|金币*4|off");

    // A tab change keeps the rows until another group is shown.
    tap("hecheng2");
    // Category 2 has no list here, so a tab change that cleared the rows would leave none.
    EXPECT_EQ(itemRows().size(), 2u);
    // The tap comes while another category is chosen. The row must still use the id of its own
    // item, not look it up through the current tab.
    tapThrough(list->getModelByIndex(1));
    EXPECT_TRUE(on("70101rec")) << "the rows still name their own items";
}

// Page 2 stands for groups 13 to 24 although the list ends at 20. The four missing groups get
// their keys, but with no range behind them they tick no items. Level 41, which would belong to
// group 21, therefore stays unset.
TEST_F(RecycleScreen, TickingAPageSetsTwelveGroupKeysAndShowsItsFirstGroup) {
    define(72501, 1, 25); // group 13
    define(73201, 1, 32); // group 16
    define(74001, 1, 40); // group 20
    define(74101, 1, 41); // beyond the list
    openRecycle();
    answer({pairGroups(20)});
    tap("PanelRecycle_riht");
    forgetRequests();
    tap("PanelRecycle_byqx");
    frames(2);
    // One mark request covers the whole page; ticking twelve groups must not send twelve of them.
    EXPECT_EQ(scriptsTo(kRcBagPath), std::vector<json>{json({{"actionid", "upDataDaGou"}})});
    for (int n = 13; n <= 24; ++n)
        EXPECT_TRUE(on("RECYCCLE_1_" + std::to_string(n))) << "a short page's missing groups get their keys" << n;
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(slotTicked(i)) << i;
    EXPECT_TRUE(on("72501rec") && on("73201rec") && on("74001rec"));
    EXPECT_TRUE(UserConfig::getConf("74101rec").is_null()) << "no group, no items";
    EXPECT_TRUE(UserConfig::getConf("RECYCCLE_1_12").is_null()) << "page 1 is not touched";
    // The page buttons also choose what the item list shows: the first group of the page, 12 + 1 =
    // 13, although no label was tapped.
    EXPECT_EQ(screen()->shownGroup(), 13);
    // The item was defined without a price, so its row shows no currency name and a count of 0.
    EXPECT_EQ(itemRows(), std::vector<std::string>{"物品72501|*0|on"});

    tap("PanelRecycle_byqf");
    frames(2);
    // Clearing writes false to the same twelve keys, including those of the missing groups 21 to
    // 24; the last of them is read back from the stored settings below.
    for (int n = 13; n <= 24; ++n)
        EXPECT_EQ(UserConfig::getConf("RECYCCLE_1_" + std::to_string(n)), json(false)) << n;
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(slotTicked(i)) << i;
    EXPECT_EQ(UserConfig::getConf("74001rec"), json(false));
    EXPECT_EQ(itemRows(), std::vector<std::string>{"物品72501|*0|off"});
    reopenSettings();
    UserConfig::loadConfig();
    EXPECT_EQ(UserConfig::getConf("RECYCCLE_1_24"), json(false)) << "saved";
}

TEST_F(RecycleScreen, TheSwitchAndItsLabelInvertAutomaticRecyclingAndTheHintCloses) {
    openRecycle();
    auto mark = widget(kRcKey, "PanelRecycle_xzk1");
    ASSERT_TRUE(mark);
    tap("PanelRecycle_zdgx");
    EXPECT_TRUE(on("RECAUTOCONFIG"));
    EXPECT_TRUE(mark->isVisible());
    // The label next to the switch acts on the same setting, so a tap on it undoes the tap on the
    // switch. The three taps in this test end with the setting on.
    tap("zdhs_info");
    EXPECT_EQ(UserConfig::getConf("RECAUTOCONFIG"), json(false));
    EXPECT_FALSE(mark->isVisible());
    tap("PanelRecycle_zdgx");
    reopenSettings();
    UserConfig::loadConfig();
    EXPECT_TRUE(on("RECAUTOCONFIG")) << "saved";

    auto hint = widget(kRcKey, "PanelRecycle_main2");
    ASSERT_TRUE(hint);
    // Touch is enabled on the strip so that a tap on it does not fall through to what lies
    // beneath; this ends when the strip is hidden.
    EXPECT_TRUE(hint->isTouchEnabled()) << "it catches the touches on it";
    tap("panel_close2");
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(RecycleScreen, BrokenListsKeepTheirPlaceAndListsBeyondTheCapAreDroppedWithOneLine) {
    openRecycle();
    auto* s = screen();
    ASSERT_TRUE(s);
    // None of these bodies is an object with a usable cmd: cut-off JSON, a bare word, an empty
    // text, an array, and a number as cmd. They add no list, not even an empty one.
    for (const char* body : {R"({"cmd":"sendreqData","data":[)", "sendreqData", "", "[1,2]", R"({"cmd":7})"})
        push("PanelRecycle", body);
    EXPECT_TRUE(s->groupLists().empty());
    // Here the command is valid and just the data is wrong or absent. Each push then adds an empty
    // list, because the position in groupLists is the category, and dropping one would move the
    // following lists to the wrong tab.
    push("PanelRecycle", R"({"cmd":"sendreqData","data":{"levellist":[1,2]}})");
    push("PanelRecycle", R"({"cmd":"sendreqData"})");
    EXPECT_EQ(s->groupLists(), json::array({json::array(), json::array()}));
    push("PanelRecycle", R"({"cmd":"reqData"})");
    EXPECT_EQ(pageLabel(), "1/0");

    std::vector<std::string> lines;
    // Collects the log lines while the flood of lists runs. The former sink is kept, because the
    // new one refers to a local vector and has to be replaced before that vector is gone.
    auto saved = host::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    // Two empty lists are in place already, so the cap is reached after cap - 2 pushes and the
    // remaining 12 are dropped.
    for (size_t i = 0; i < Const::CAP::recycleGroups + 10; ++i)
        push("PanelRecycle", json{{"cmd", "sendreqData"}, {"data", pairGroups(1)}});
    host::setLogSink(saved);
    EXPECT_EQ(s->groupLists().size(), Const::CAP::recycleGroups);
    // Twelve dropped lists must give a single line naming the screen, so a server that keeps
    // sending cannot fill the log.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("PanelRecycle") != std::string::npos; }),
              1);
    EXPECT_TRUE(isOpen(kRcKey));
}

} // namespace panel_recycle_test

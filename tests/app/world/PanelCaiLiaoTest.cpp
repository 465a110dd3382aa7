// The material dungeons: the opening request, the tab grid with its default tab and the detail it
// asks for, the detail (rewards, values, the level colour), the go button bound to the detail drawn
// last, tabs pressed again or redrawn while the grid scrolls, the clean-up at closing, and pushes
// that change nothing.
#include "app/panels/world/PanelCaiLiao.h"

#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_cai_liao_test {

using nlohmann::json;
using utiltest::tapThrough;

// A short name for the key under which the panel is opened, looked up and closed throughout these
// tests.
constexpr const char* kCaiLiaoKey = PanelCaiLiao::kKey;

// The constructor opens the panel, so each test starts on an open screen whose opening request is
// already recorded. Tests that compare later requests call forgetRequests first, because the
// recorded list keeps growing until then.
class CaiLiaoScreen : public screentest::ScreenFixture {
protected:
    CaiLiaoScreen() { open(kCaiLiaoKey); }

    // Builds one entry of the tab list. A count passed as nullopt leaves its key out, while
    // json(nullptr) writes the key with a null value, so both forms of an absent count can be
    // tested.
    static json tab(const std::string& title, json index, std::optional<json> use = std::nullopt,
                    std::optional<json> all = std::nullopt) {
        json e{{"title", title}, {"index", std::move(index)}};
        if (use)
            e["useTimes"] = *use;
        if (all)
            e["allTimes"] = *all;
        return e;
    }
    // Three dungeons: the first used up, the second with entries left, the third without counts.
    static json threeTabs() {
        return json::array({tab("青龙洞", 11, 2, 2), tab("白虎洞", 12, 0, 3), tab("朱雀洞", 13)});
    }
    // Builds the body of a detail push. The index is taken as any JSON value, so a test can send
    // numbers, strings, null or containers; the other values are fixed, which lets tests compare
    // against literal texts such as "3次".
    static json detail(json index, json awards = json::array({{{"id", 301}, {"num", 2}}, {{"id", 302}, {"num", 1}}})) {
        return {{"award", std::move(awards)}, {"times", 3}, {"juan", "1"}, {"time", 30}, {"lv", 40}, {"index", index}};
    }
    // Pushes a tab list and waits for its cells. Without the frame, tabButton would find no cells
    // for the new list.
    void tabs(const json& list) {
        push(PanelCaiLiao::kModule, json{{"cmd", "req_open"}, {"data", list}});
        frames(1); // the grid draws its cells on the frame after
    }
    void showDetail(const json& d) { push(PanelCaiLiao::kDetailType, d); }

    std::shared_ptr<UITableView> grid() { return widget<UITableView>(kCaiLiaoKey, "tabList"); }
    // Rows count from 1. The result is null for a row whose cell is not built at the moment, such
    // as one scrolled out of view, so callers assert on it before tapping where that can happen.
    host::ButtonPtr tabButton(int64_t row) {
        auto cell = grid()->getModelByIndex(row);
        return cell ? std::dynamic_pointer_cast<host::Button>(cell->findByName("btnMode")) : nullptr;
    }
    // The rows whose built tab shows the selected look.
    std::vector<int64_t> highlighted() {
        // Goes through the built cells only: a selected row that is out of view is left out of the
        // result. selectedTab() gives the selection itself, so the tests compare both.
        std::vector<int64_t> out;
        for (int64_t row = 1; row <= grid()->getTotalLength(); ++row)
            if (auto b = tabButton(row); b && b->isHighlighted())
                out.push_back(row);
        return out;
    }
    std::vector<json> shown() { return scriptsTo(PanelCaiLiao::kShowPath); }
    std::vector<json> gone() { return scriptsTo(PanelCaiLiao::kGoPath); }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(kCaiLiaoKey, name);
        return t ? t->getString() : "<none>";
    }
    // Gives nullopt both when the cell has no slot state and when its slot holds no item.
    std::optional<int32_t> slotType(const std::string& cell) {
        auto w = widget(kCaiLiaoKey, cell);
        auto st = w ? UIItem::slotState(w->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    bool visible(const std::string& name) {
        auto w = widget(kCaiLiaoKey, name);
        return w && w->isVisible();
    }
};

TEST_F(CaiLiaoScreen, OpeningAsksForTheDungeonsAndShowsAnEmptyDetail) {
    EXPECT_EQ(scriptsTo(PanelCaiLiao::kOpenPath), std::vector<json>{json({{"actionid", "open_panel"}})});
    EXPECT_EQ(widget<host::Text>(kCaiLiaoKey, "title")->getString(), "材料副本");
    EXPECT_EQ(widget<host::Button>(kCaiLiaoKey, "btnLingQu")->getTitleText(), "前往");
    for (const char* name : {"txt_times", "txt_juan", "txt_time", "txt_level"})
        EXPECT_EQ(label(name), "") << name;
    EXPECT_TRUE(shown().empty());
}

TEST_F(CaiLiaoScreen, AnEmptyTabListShowsNoTabAsksNothingAndTheGoButtonDoesNothing) {
    // An empty array, null, a string and an object: a body that is no array counts as a list
    // without tabs.
    const json lists[] = {json::array(), json(nullptr), json("x"), json::object({{"a", 1}})};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.dump());
        forgetRequests();
        tabs(l);
        EXPECT_EQ(grid()->getTotalLength(), 0);
        // An empty list leaves the grid visible with zero rows; it is the closing call that hides
        // it.
        EXPECT_TRUE(visible("tabList"));
        EXPECT_TRUE(shown().empty());
        // No detail has been drawn on this screen, so the button has no dungeon bound to it and
        // the tap sends nothing.
        tapThrough(widget(kCaiLiaoKey, "btnLingQu"));
        EXPECT_TRUE(gone().empty());
    }
}

TEST_F(CaiLiaoScreen, TheDefaultTabIsTheFirstWithEntriesLeftAndAsksForItsDetail) {
    // The default is the first row with both counts present and useTimes below allTimes, otherwise
    // row 1. In the first case 2 of 2 is passed over and 0 of 3 is taken, giving row 2 and index
    // 12. In the second, a missing count and a null one are passed over, and the strings "1" and
    // "2" count as 1 of 2.
    const struct {
        const char* what;
        json list;
        int64_t row;
        json index;
    } cases[] = {
        {"used up and uncounted passed over", threeTabs(), 2, 12},
        {"uncounted before one with entries left",
         json::array({tab("甲", 1), tab("乙", 2, 5, json(nullptr)), tab("丙", 3, "1", "2")}), 3, 3},
        {"every entry passed over: the first",
         json::array({tab("甲", "a", 3, 3), tab("乙", "b"), tab("丙", "c", 4, 1)}), 1, "a"},
        {"one entry without counts", json::array({tab("甲", 7)}), 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forgetRequests();
        tabs(c.list);
        // Comparing the whole list proves that the detail is asked for exactly once, with the
        // tab's index sent in the JSON kind it came in, such as the string "a".
        EXPECT_EQ(shown(), std::vector<json>{json({{"actionid", c.index}})});
        EXPECT_EQ(module<PanelCaiLiao>(kCaiLiaoKey)->selectedTab(), c.row);
        EXPECT_EQ(highlighted(), std::vector<int64_t>{c.row});
    }
}

TEST_F(CaiLiaoScreen, TabsShowTheirTitlesWithABlackOutlineAndLetDragsThrough) {
    tabs(threeTabs());
    const char* titles[] = {"青龙洞", "白虎洞", "朱雀洞"};
    for (int64_t row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        auto b = tabButton(row);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getTitleText(), titles[row - 1]);
        const auto& outline = b->getTitleRenderer().getOutline();
        EXPECT_TRUE(outline.enabled);
        EXPECT_EQ(outline.size, 1);
        EXPECT_EQ(outline.color, (host::Color4B{0, 0, 0, 255}));
        EXPECT_TRUE(b->isTouchEnabled());
        // The button takes the touch without swallowing it, so the grid beneath also gets it and a
        // drag that starts on a tab can scroll the list.
        EXPECT_FALSE(b->isSwallowTouches());
    }
}

TEST_F(CaiLiaoScreen, ATapSelectsTheTabWithTheClickSoundAndTheSelectedTabTappedAgainAsksAgain) {
    // Recording starts before the list arrives, so a sound made by the default selection would
    // show up in the count at the end.
    screentest::PlayedSounds sounds;
    tabs(threeTabs());
    forgetRequests();
    // Rows 3 and 1 are each tapped twice in a row: the second tap finds the tab already selected
    // and must still send its request.
    const struct {
        int64_t tapped;
        json index;
    } taps[] = {{3, 13}, {3, 13}, {1, 11}, {1, 11}, {2, 12}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.tapped);
        forgetRequests();
        tapThrough(tabButton(t.tapped));
        EXPECT_EQ(shown(), std::vector<json>{json({{"actionid", t.index}})});
        EXPECT_EQ(highlighted(), std::vector<int64_t>{t.tapped}) << "the selected look stays after the release";
    }
    // Five taps give exactly five click sounds, so selecting the default tab makes none.
    EXPECT_EQ(sounds.files(), std::vector<std::string>(std::size(taps), "sound/btnclick.mp3"));
}

TEST_F(CaiLiaoScreen, TabsRedrawnWhileTheGridScrollsNeitherAskAgainNorTakeTheSelection) {
    // Forty tabs make the content taller than the view, so that early rows lose their cells on
    // scrolling. Each has 0 of 1 used, which makes row 1 the default.
    json many = json::array();
    for (int i = 1; i <= 40; ++i)
        many.push_back(tab("副本" + std::to_string(i), 100 + i, 0, 1));
    tabs(many);
    ASSERT_TRUE(tabButton(4));
    // Moves the selection off the default row. Otherwise a redrawn row 1 wrongly taking the
    // selection could not be told from the right state.
    tapThrough(tabButton(4));
    forgetRequests();
    // Down past the first rows and back.
    grid()->setContentOffset({0, 0});
    frames(1);
    EXPECT_FALSE(tabButton(1)) << "row 1 scrolled out of view";
    // The offset of the top of the list is the view height minus the content height: with a view
    // 400 high and content 2000 high it would be -1600, while 0 shows the end.
    grid()->setContentOffset({0, grid()->getViewSize().height - grid()->getContainer()->getContentSize().height});
    frames(1);
    ASSERT_TRUE(tabButton(1));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(module<PanelCaiLiao>(kCaiLiaoKey)->selectedTab(), 4);
    // The rebuilt row 4 gets its selected look back from the stored selection, and the rebuilt
    // default row 1 stays plain.
    EXPECT_EQ(highlighted(), std::vector<int64_t>{4});
}

TEST_F(CaiLiaoScreen, ANewTabListSelectsItsOwnDefaultEvenAtTheSamePosition) {
    // In the second case row 2 is selected before and after, but its index changes from 12 to 22.
    // A check for a changed row number alone would skip the request and leave the old dungeon's
    // detail on screen.
    const struct {
        const char* what;
        int64_t tapped; // in the last list
        json list;
        int64_t row; // selected in the new list; 0: none
        std::vector<json> asked;
    } cases[] = {
        {"elsewhere", 3, json::array({tab("甲", 21, 1, 1), tab("乙", 22, 0, 1)}), 2, {json({{"actionid", 22}})}},
        {"where the last selection stood",
         2,
         json::array({tab("甲", 21, 1, 1), tab("乙", 22, 0, 1)}),
         2,
         {json({{"actionid", 22}})}},
        {"an empty list", 2, json::array(), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tabs(threeTabs());
        tapThrough(tabButton(c.tapped));
        // Drops the requests caused by the first list and by the tap, so only those of the new
        // list are compared.
        forgetRequests();
        tabs(c.list);
        EXPECT_EQ(shown(), c.asked) << "asked once, for the new list's tab";
        // Row 0 stands for no selection, which is what an empty list leaves behind.
        EXPECT_EQ(module<PanelCaiLiao>(kCaiLiaoKey)->selectedTab(), c.row);
        EXPECT_EQ(highlighted(), c.row ? std::vector<int64_t>{c.row} : std::vector<int64_t>{});
    }
}

TEST_F(CaiLiaoScreen, TheDetailFillsTheValuesAndOnlyTheRewardCellsItHas) {
    tabs(threeTabs());
    const struct {
        const char* what;
        json awards;
        std::optional<int32_t> first, second;
    } cases[] = {
        {"two", json::array({{{"id", 301}, {"num", 2}}, {{"id", 302}, {"num", 1}}}), 301, 302},
        {"one", json::array({{{"id", 401}, {"num", 5}}}), 401, std::nullopt},
        {"three: the third not shown",
         json::array({{{"id", 501}, {"num", 1}}, {{"id", 502}, {"num", 1}}, {{"id", 503}, {"num", 1}}}), 501, 502},
        {"none", json::array(), std::nullopt, std::nullopt},
    };
    // The cases run on one screen in this order on purpose: "one" must hide the second cell that
    // "two" had shown, and "three" must bring it back. The panel has two reward cells, so item 503
    // gets none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showDetail(detail(12, c.awards));
        EXPECT_EQ(visible("item1"), c.first.has_value());
        EXPECT_EQ(visible("item2"), c.second.has_value());
        if (c.first) {
            EXPECT_EQ(slotType("item1"), c.first);
        }
        if (c.second) {
            EXPECT_EQ(slotType("item2"), c.second);
        }
        EXPECT_EQ(label("txt_times"), "3次");
        EXPECT_EQ(label("txt_juan"), "1");
        EXPECT_EQ(label("txt_time"), "30分钟");
        EXPECT_EQ(label("txt_level"), "40级");
    }
    // The count of a reward shows on its slot, and a tap on it opens the item's tips.
    showDetail(detail(12, json::array({{{"id", 301}, {"num", 7}}})));
    // Clears earlier events so that the tips event found below can only come from this tap.
    events.clear();
    tapThrough(widget(kCaiLiaoKey, "item1"));
    seconds(1);
    EXPECT_FALSE(named(Notify::EVENT_HANDLE_TIPS).empty());
}

TEST_F(CaiLiaoScreen, TheEntryLevelIsGreenFromThePlayersLevelOnAndRedBelowIt) {
    // The fixture's character is level 50.
    const host::Color4B green{0x18, 0xd1, 0x29, 255}, red{0xff, 0, 0, 255};
    // Green needs a numeric level not above 50. The string "50" is read as a number, 50.5 is
    // compared without rounding and so is red, and a text that is no number is red too. The label
    // shows the value as it was sent, followed by the unit.
    const struct {
        json lv;
        const char* shownText;
        host::Color4B colour;
    } cases[] = {{49, "49级", green},   {50, "50级", green}, {51, "51级", red}, {"50", "50级", green},
                 {50.5, "50.5级", red}, {"高", "高级", red}, {1, "1级", green}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lv.dump());
        json d = detail(12);
        d["lv"] = c.lv;
        showDetail(d);
        auto level = widget<host::Text>(kCaiLiaoKey, "txt_level");
        EXPECT_EQ(level->getString(), c.shownText);
        EXPECT_EQ(level->getTextColor(), c.colour);
    }
}

TEST_F(CaiLiaoScreen, GoEntersTheDungeonOfTheDetailDrawnLast) {
    screentest::PlayedSounds sounds;
    tabs(threeTabs());
    showDetail(detail(12));
    // A second tab pressed; its detail has not come yet.
    tapThrough(tabButton(3));
    // Drops the detail request made by the tab press, leaving only what the go button sends.
    forgetRequests();
    tapThrough(widget(kCaiLiaoKey, "btnLingQu"));
    // Pressing tab 3 asked for a detail but did not rebind the button. It still enters 12, the
    // dungeon whose values are on screen.
    EXPECT_EQ(gone(), std::vector<json>{json({{"actionid", 12}})});
    showDetail(detail("d13"));
    forgetRequests();
    tapThrough(widget(kCaiLiaoKey, "btnLingQu"));
    EXPECT_EQ(gone(), std::vector<json>{json({{"actionid", "d13"}})});
    EXPECT_EQ(sounds.files().back(), "sound/btnclick.mp3");
    // A detail whose index is missing or of another kind still binds the button, without an id.
    for (const json& bad : {json(nullptr), json::object(), json::array({1})}) {
        SCOPED_TRACE(bad.dump());
        showDetail(detail(bad));
        forgetRequests();
        tapThrough(widget(kCaiLiaoKey, "btnLingQu"));
        // The request is still sent, with an empty body. It also shows that the earlier "d13"
        // binding was replaced and not kept.
        EXPECT_EQ(gone(), std::vector<json>{json::object()});
    }
    // Sending the go request does not close the panel.
    EXPECT_TRUE(isOpen(kCaiLiaoKey));
}

TEST_F(CaiLiaoScreen, OtherPushesChangeNothing) {
    tabs(threeTabs());
    showDetail(detail(12));
    forgetRequests();
    // In turn: another cmd, no cmd, a body that is not JSON, a detail body that is an array, a
    // detail cut short, and a type that merely starts with the panel's name.
    const struct {
        const char* type;
        const char* body;
    } pushes[] = {
        {"PanelCaiLiao", R"({"cmd":"other","data":[{"title":"x","index":9}]})"},
        {"PanelCaiLiao", R"({"data":[{"title":"x","index":9}]})"},
        {"PanelCaiLiao", "not json"},
        {"PanelCaiLiao_go", "[1,2]"},
        {"PanelCaiLiao_go", "{\"times\":"},
        {"PanelCaiLiaoX", R"({"cmd":"req_open","data":[{"title":"x","index":9}]})"},
    };
    for (const auto& p : pushes) {
        SCOPED_TRACE(std::string(p.type) + " " + p.body);
        push(p.type, p.body);
        // Gives a list that was wrongly accepted the frame it needs to draw, so the checks below
        // would see it.
        frames(1);
        EXPECT_EQ(grid()->getTotalLength(), 3);
        EXPECT_EQ(tabButton(1)->getTitleText(), "青龙洞");
        EXPECT_EQ(label("txt_times"), "3次");
        EXPECT_EQ(slotType("item1"), 301);
    }
    // Covers all the pushes at once, as the requests were last cleared before the loop.
    EXPECT_TRUE(shown().empty());
    // The detail's cmd is not read: a detail of the tab-list cmd is still a detail.
    json d = detail(12);
    d["cmd"] = "req_open";
    // Differs from the 3 drawn before, so the label proves that this detail was used.
    d["times"] = 9;
    showDetail(d);
    EXPECT_EQ(label("txt_times"), "9次");
    EXPECT_EQ(grid()->getTotalLength(), 3);
}

// The manager's closing runs the closing call while the widgets are still the screen's.
TEST_F(CaiLiaoScreen, ClosingEmptiesTheValuesAndHidesTheGridBeforeTheWidgetsGo) {
    tabs(threeTabs());
    showDetail(detail(12));
    // Both widgets are fetched before closing and held by shared pointers, so they can still be
    // examined once the panel is gone and can no longer be looked up by name.
    auto times = widget<host::Text>(kCaiLiaoKey, "txt_times");
    auto list = widget(kCaiLiaoKey, "tabList");
    ASSERT_TRUE(times && list);
    // Confirms there is something to empty; on a blank label the check after closing would prove
    // nothing.
    ASSERT_NE(times->getString(), "");
    ASSERT_TRUE(list->isVisible());
    close(kCaiLiaoKey);
    EXPECT_FALSE(isOpen(kCaiLiaoKey));
    EXPECT_EQ(times->getString(), "");
    EXPECT_FALSE(list->isVisible());
}

TEST_F(CaiLiaoScreen, TheClosingCallEmptiesTheValuesAndSlotsAndHidesTheGrid) {
    EXPECT_TRUE(panels->registry().at(kCaiLiaoKey).closeCall);
    tabs(threeTabs());
    showDetail(detail(12));
    // Called directly, without the manager, so the panel stays open and its labels and slots can
    // still be found by name.
    module<PanelCaiLiao>(kCaiLiaoKey)->onPanelClose();
    for (const char* name : {"txt_times", "txt_juan", "txt_time"})
        EXPECT_EQ(label(name), "") << name;
    EXPECT_EQ(slotType("item1"), std::nullopt);
    EXPECT_EQ(slotType("item2"), std::nullopt);
    EXPECT_FALSE(visible("tabList"));
    // A new list shows the grid again.
    tabs(threeTabs());
    EXPECT_TRUE(visible("tabList"));
    // A new opening starts over and asks again.
    close(kCaiLiaoKey);
    EXPECT_FALSE(isOpen(kCaiLiaoKey));
    forgetRequests();
    open(kCaiLiaoKey);
    // The new opening sends its own request once, and the empty label and grid below show that
    // nothing from the last opening is carried over.
    EXPECT_EQ(scriptsTo(PanelCaiLiao::kOpenPath).size(), 1u);
    EXPECT_EQ(label("txt_times"), "");
    EXPECT_EQ(grid()->getTotalLength(), 0);
}

} // namespace panel_cai_liao_test

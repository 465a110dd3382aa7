// The investment screen through the real panel manager: the opening on the level plan with its
// requests and tab look, plan pages built once and asked for at every showing, the fixed figures,
// the headers by the investment state, award rows (captions, claimed look, claims by row index,
// item slots) and their due halos by level or by investment day, also after an in-place refresh,
// pushes of the wrong shape or for pages not built, and the four layouts.
#include "app/panels/recharge/PanelInvest.h"

#include "app/Const.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "core/CacheManager.h"
#include "core/PixesGhost.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "host/TextAtlas.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace panel_invest_test {

using nlohmann::json;
using utiltest::tapThrough;

// The tests pass this key to the panel manager for opening, pushing, closing and widget lookups,
// so they all reach the same panel.
constexpr const char* kInvestKey = "PanelInvest";
// scriptsTo is given this path, so the request checks compare just what the screen sent to its own
// handler.
constexpr const char* kInvestPath = "gui.PanelInvest.handlePanelData";
// The level rows are set around this value: a goal of 50 is met exactly, 51 misses by one.
constexpr int64_t kInvestLevel = 50;
// The reincarnation rows do the same here: a goal of 2 is met, 3 is not.
constexpr int64_t kInvestZsLevel = 2;

// A request body with no row in it. Claims also carry a "tag", so their expected bodies are
// written out in the claim test.
json investAction(const char* action) {
    return {{"actionid", action}};
}

// A "my" or "xh" row for day d, claimed or not.
json investDayRow(int day, bool claimed = false) {
    // The item id follows the day, so day 3 gives 10003 and rows can be told apart by their item.
    // getState is sent as a number, not a boolean.
    return {{"typeId", 10000 + day}, {"num", 1}, {"needdays", day}, {"getState", claimed ? 1 : 0}};
}
// Days run from 1, so a row's day equals its index in the list. The numbers in `claimed` can be
// read either way: investDayRows(3, {1}) marks the first of three rows.
json investDayRows(int count, const std::vector<int>& claimed = {}) {
    // Starting from an explicit array keeps a count of 0 an empty list; a default json value would
    // be null.
    json rows = json::array();
    for (int d = 1; d <= count; ++d)
        rows.push_back(investDayRow(d, std::find(claimed.begin(), claimed.end(), d) != claimed.end()));
    return rows;
}

// Plans are named in two ways, because the layouts do so: pages and pushes go by "yr", "my" and
// "xh", while tabs, lists and buttons go by 1, 2 and 3 in that order. The helpers take whichever
// form their node names need.
class InvestScreen : public screentest::ScreenFixture {
protected:
    // The levels are set before any test opens the screen, so the first rows drawn are already
    // judged against 50 and 2.
    InvestScreen() {
        makeRole(10, 10);
        role->setNetValue(Const::net_level, kInvestLevel);
        role->setNetValue(Const::net_zslevel, kInvestZsLevel);
    }

    // A failed ASSERT_TRUE returns from this helper only, not from the calling test, and it needs
    // a function that returns void.
    void investOpen() {
        open(kInvestKey);
        frames(1);
        ASSERT_TRUE(isOpen(kInvestKey));
    }
    // Tabs count from 1. The switch goes through a tap on the tab item rather than a call on the
    // panel, so the panel's own tab handling runs, with its request and title colours.
    void investTab(int tab) {
        auto bar = widget<UITab>(kInvestKey, "box_tab");
        ASSERT_TRUE(bar);
        tapThrough(bar->getItemByIndex(tab));
        frames(1);
    }
    // The body is taken by value because the two routing fields are written into it: "cmd" picks
    // the plan and "childCmd" the list update. A test that needs another child command, or none,
    // has to call push itself and run the frames too.
    void investPush(const char* plan, json body) {
        body["cmd"] = plan;
        body["childCmd"] = "updateList";
        push(kInvestKey, body);
        frames(2); // tables fill their cells on the frame after they make them
    }
    host::WidgetPtr investPage(const char* plan) { return widget(kInvestKey, std::string("PanelInvest_") + plan); }
    // Rows count from 1. The result is null when the page has no such list yet or the list has no
    // cell at that row, and the tests use that null to show that a cell was not made.
    host::WidgetPtr investCell(int plan, int64_t row) {
        auto list = widget<UITableView>(kInvestKey, "list_award" + std::to_string(plan));
        return list ? list->getModelByIndex(row) : nullptr;
    }
    // A missing cell and a node that is no button both give null, so callers check the pointer
    // before they use it.
    host::ButtonPtr investAward(int plan, int64_t row) {
        auto cell = investCell(plan, row);
        return cell ? std::dynamic_pointer_cast<host::Button>(cell->findByName("btn_getAward" + std::to_string(plan)))
                    : nullptr;
    }
    std::string investCaption(int plan, int64_t row) {
        auto cell = investCell(plan, row);
        auto t = cell ? std::dynamic_pointer_cast<host::Text>(cell->findByName("lbl_item_name" + std::to_string(plan)))
                      : nullptr;
        return t ? t->getString() : "<none>";
    }
    // The rows 1..count whose claim button blinks, each with the plans' halo picture.
    std::vector<int> investHalos(int plan, int count) {
        // Row numbers are collected in rising order, so the result can be compared directly with a
        // list such as {1, 2, 4}.
        std::vector<int> out;
        for (int r = 1; r <= count; ++r) {
            auto b = investAward(plan, r);
            // A row without a button fails here. Otherwise it would look the same as a row that is
            // rightly dark, and the tests that expect no halos could pass on an empty list.
            EXPECT_TRUE(b) << "row " << r;
            auto halo = b ? std::dynamic_pointer_cast<host::ImageView>(b->getChildByName("img_bln")) : nullptr;
            if (halo) {
                EXPECT_EQ(halo->getTextureName(), "btn_normal_light2") << "row " << r;
                out.push_back(r);
            }
        }
        return out;
    }
    host::TextAtlasPtr investFigure(const char* plan, const char* name) {
        auto page = investPage(plan);
        return page ? std::dynamic_pointer_cast<host::TextAtlas>(page->getChildByName(name)) : nullptr;
    }
    // A lookup by name hands back one node and would hide a second of the same name. Counting the
    // direct children shows whether a page or figure was added twice.
    int investChildren(const host::NodePtr& parent, const std::string& name) {
        int n = 0;
        for (const auto& c : parent->getChildren())
            n += c->getName() == name;
        return n;
    }

    // GoogleTest builds a new fixture object for each test, so each test gets its own DeviceFiles.
    screentest::DeviceFiles device;
};

// ---------------------------------------------------------------- frame and pages

TEST_F(InvestScreen, OpensOnTheLevelPlanAskingForItThenForTheScreen) {
    // The picture is put in place before the screen opens, since the background check further down
    // expects the panel to have picked it up.
    device.file("needload/bg_max2.png");
    // The record is emptied before the opening, so both requests made while the screen opens are
    // counted.
    forgetRequests();
    investOpen();
    // Comparing whole vectors fixes the order and the number as well: the plan's request comes
    // first, "fresh" second, and a third would fail.
    EXPECT_EQ(scriptsTo(kInvestPath), (std::vector<json>{investAction("initYr"), investAction("fresh")}));
    EXPECT_EQ(module<PanelInvest>(kInvestKey)->currentPlan(), "yr");
    auto page = investPage("yr");
    ASSERT_TRUE(page);
    EXPECT_TRUE(seen(kInvestKey, "PanelInvest_yr"));
    EXPECT_EQ(page->getParent(), widget(kInvestKey, "tabBox").get());
    EXPECT_EQ(page->getPosition(), (host::Vec2{0, 0}));
    // The search starts at the panel's holder, so the two other plan pages must be absent
    // altogether at this point, not merely hidden.
    EXPECT_FALSE(holder(kInvestKey)->findByName("PanelInvest_my"));
    EXPECT_FALSE(holder(kInvestKey)->findByName("PanelInvest_xh"));
    for (int tick = 0; tick < 2; ++tick) // the core's ticks that deliver background loads
        core::CacheManager::getInstance().update();
    EXPECT_EQ(widget<host::ImageView>(kInvestKey, "panel_bg")->getTextureName(), "needload/bg_max2.png");

    auto bar = widget<UITab>(kInvestKey, "box_tab");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getTabs().size(), 3u);
    EXPECT_EQ(bar->getCurIndex(), 1);
    for (const auto& tab : bar->getTabs()) {
        EXPECT_EQ(tab->getNormalTexture(), "tab2_nor");
        EXPECT_EQ(tab->getPressedTexture(), "tab2_sel");
    }
    // The fallback colour {1, 2, 3, 4} equals neither colour expected below, so a missing title
    // fails the comparison instead of being read through a null pointer.
    const auto titleColour = [&](int tab) {
        auto title = std::dynamic_pointer_cast<host::Text>(bar->getItemByIndex(tab)->getChildByName("lblTitle"));
        return title ? title->getTextColor() : host::Color4B{1, 2, 3, 4};
    };
    EXPECT_EQ(titleColour(1), (host::Color4B{0xFD, 0xDF, 0xAE, 255}));
    EXPECT_EQ(titleColour(2), (host::Color4B{0xC3, 0xAD, 0x88, 255}));
    EXPECT_EQ(titleColour(3), (host::Color4B{0xC3, 0xAD, 0x88, 255}));
    // Moving to the third tab must change two titles: the one left goes back to the dull colour
    // and the one chosen takes the bright one.
    investTab(3);
    EXPECT_EQ(titleColour(1), (host::Color4B{0xC3, 0xAD, 0x88, 255}));
    EXPECT_EQ(titleColour(3), (host::Color4B{0xFD, 0xDF, 0xAE, 255}));
}

TEST_F(InvestScreen, EachPlanPageIsBuiltOnceAndAskedForAtEveryShowing) {
    investOpen();
    // This drops the opening's own initYr and fresh, so the list checked below begins with the
    // first tab switch.
    forgetRequests();
    investTab(2);
    auto my = investPage("my");
    ASSERT_TRUE(my);
    investTab(1);
    EXPECT_FALSE(my->isVisible());
    EXPECT_TRUE(seen(kInvestKey, "PanelInvest_yr"));
    investTab(2);
    // The pointers are compared, so the page must be the same object as before: leaving a tab
    // hides its page, and coming back shows it again.
    EXPECT_EQ(investPage("my"), my);
    EXPECT_TRUE(seen(kInvestKey, "PanelInvest_my"));
    EXPECT_FALSE(investPage("yr")->isVisible());
    EXPECT_EQ(investChildren(widget(kInvestKey, "tabBox"), "PanelInvest_my"), 1);
    // Three switches give three requests. The second initMy is sent although that page already
    // exists, so building a page and asking for its data are separate steps.
    EXPECT_EQ(scriptsTo(kInvestPath),
              (std::vector<json>{investAction("initMy"), investAction("initYr"), investAction("initMy")}));
    forgetRequests();
    investTab(3);
    EXPECT_EQ(module<PanelInvest>(kInvestKey)->currentPlan(), "xh");
    EXPECT_EQ(scriptsTo(kInvestPath), std::vector<json>{investAction("initXh")});
}

// The page's total at its build, the profit figure at its first update, one each.
TEST_F(InvestScreen, EachPageShowsItsFixedFigures) {
    // The figures are compared as text, since the atlas nodes hold strings of digits.
    struct Case {
        const char* plan;
        int tab;
        const char* total;
        const char* profit;
    };
    const std::vector<Case> cases = {
        {"yr", 1, "688888", "300"},
        {"my", 2, "488888", "550"},
        {"xh", 3, "188888", "3000"},
    };
    investOpen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        // For "yr" this taps the tab that is already current; its page has been there since the
        // opening.
        investTab(c.tab);
        auto total = investFigure(c.plan, "investFnt");
        ASSERT_TRUE(total);
        EXPECT_EQ(total->getString(), c.total);
        EXPECT_EQ(total->getPictureName(), "fonts/hongBao.png");
        EXPECT_EQ(total->getCellWidth(), 34);
        EXPECT_EQ(total->getCellHeight(), 40);
        // The atlas picture begins at the character 0, so together with the cell size this fixes
        // which cell each digit is cut from.
        EXPECT_EQ(total->getFirstChar(), U'0');
        EXPECT_EQ(total->getPosition(), (host::Vec2{301, 435}));
        EXPECT_EQ(total->getAnchorPoint(), (host::Vec2{0, 0.5f}));
        EXPECT_FLOAT_EQ(total->getScaleX(), 0.45f);
        EXPECT_FALSE(investFigure(c.plan, "profictFnt")) << "made at the first update";

        // The same push goes out twice on purpose: a profit figure made at every update instead of
        // once would then be counted as 2 below.
        investPush(c.plan, json{{"table", investDayRows(1)}});
        investPush(c.plan, json{{"table", investDayRows(1)}});
        auto profit = investFigure(c.plan, "profictFnt");
        ASSERT_TRUE(profit);
        EXPECT_EQ(profit->getString(), c.profit);
        EXPECT_EQ(profit->getPictureName(), "fonts/fightGreen.png");
        EXPECT_EQ(profit->getCellWidth(), 13);
        EXPECT_EQ(profit->getCellHeight(), 19);
        EXPECT_EQ(profit->getFirstChar(), U'0');
        EXPECT_EQ(profit->getPosition(), (host::Vec2{615, 420}));
        EXPECT_EQ(profit->getAnchorPoint(), (host::Vec2{0, 0}));
        EXPECT_FLOAT_EQ(profit->getScaleX(), 1.25f);
        EXPECT_EQ(investChildren(investPage(c.plan), "profictFnt"), 1);
        EXPECT_EQ(investChildren(investPage(c.plan), "investFnt"), 1);
    }
}

// ---------------------------------------------------------------- headers and requests

TEST_F(InvestScreen, TheHeadersFollowTheInvestmentState) {
    investOpen();
    auto invest1 = widget<host::Button>(kInvestKey, "btn_invest1");
    ASSERT_TRUE(invest1);
    // The remaining count arrives as a number here and as text in the next push; the label must
    // show both alike.
    investPush("yr", json{{"remainnum", 88}, {"investState", 0}});
    EXPECT_EQ(widget<host::Text>(kInvestKey, "lbl_remain")->getString(), "88");
    EXPECT_TRUE(invest1->isTouchEnabled());
    EXPECT_EQ(invest1->getTitleText(), "立即投资");
    investPush("yr", json{{"remainnum", "12"}, {"investState", 1}});
    EXPECT_EQ(widget<host::Text>(kInvestKey, "lbl_remain")->getString(), "12");
    EXPECT_FALSE(invest1->isTouchEnabled());
    EXPECT_EQ(invest1->getTitleText(), "已投资");
    // A count of another kind leaves the text; a missing state reads as not invested.
    investPush("yr", json{{"remainnum", json::object()}});
    EXPECT_EQ(widget<host::Text>(kInvestKey, "lbl_remain")->getString(), "12");
    // The push before left the button locked, so a free button here shows that the header does not
    // remember the state. The award rows differ: they keep their last known state when a push
    // leaves it out.
    EXPECT_TRUE(invest1->isTouchEnabled());

    struct Case {
        const char* plan;
        int tab;
        const char* dayLabel;
    };
    // These two plans get no investState. Their header is driven by "buydates" alone: 7 means
    // invested and on day 7, 0 means not invested.
    for (const Case& c : {Case{"my", 2, "lbl_my_dateno"}, Case{"xh", 3, "lbl_xh_dateno"}}) {
        SCOPED_TRACE(c.plan);
        investTab(c.tab);
        auto button = widget<host::Button>(kInvestKey, "btn_invest" + std::to_string(c.tab));
        auto day = widget<host::Text>(kInvestKey, c.dayLabel);
        ASSERT_TRUE(button && day);
        investPush(c.plan, json{{"buydates", 7}});
        EXPECT_TRUE(day->isVisible());
        EXPECT_EQ(day->getString(), "当前投资第7天");
        EXPECT_FALSE(button->isTouchEnabled());
        EXPECT_EQ(button->getTitleText(), "已投资");
        investPush(c.plan, json{{"buydates", 0}});
        EXPECT_FALSE(day->isVisible());
        EXPECT_TRUE(button->isTouchEnabled());
        EXPECT_EQ(button->getTitleText(), "立即投资");
        // A day that is no number must not bring the label back.
        investPush(c.plan, json{{"buydates", "soon"}});
        EXPECT_FALSE(day->isVisible());
    }
}

TEST_F(InvestScreen, InvestAndClaimTapsNameThePlanAndTheRow) {
    struct Case {
        const char* plan;
        int tab;
        const char* invest;
        const char* award;
    };
    const std::vector<Case> cases = {
        {"yr", 1, "investyr", "getawardyr"},
        {"my", 2, "investmy", "getawardmy"},
        {"xh", 3, "investxh", "getawardxh"},
    };
    investOpen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        investTab(c.tab);
        // The push carries no investment state or day, yet rows 2 and 3 must still send their
        // claims. The halo is only a look: what stops a tap here is the claimed state, not whether
        // the row is due.
        investPush(c.plan, json{{"table", investDayRows(3, {1})}});
        // Clearing at this point leaves out the request made by the tab switch, so only the taps
        // below are compared.
        forgetRequests();
        tapThrough(widget(kInvestKey, "btn_invest" + std::to_string(c.tab)));
        // Row 3 is tapped before row 2, so the tags must come from the tapped row and cannot be a
        // running count. Four taps in all leave three requests.
        tapThrough(investAward(c.tab, 3));
        tapThrough(investAward(c.tab, 2));
        tapThrough(investAward(c.tab, 1)); // claimed: untouchable
        EXPECT_EQ(scriptsTo(kInvestPath),
                  (std::vector<json>{investAction(c.invest), json{{"actionid", c.award}, {"tag", 3}},
                                     json{{"actionid", c.award}, {"tag", 2}}}));
    }
}

// ---------------------------------------------------------------- award rows

TEST_F(InvestScreen, RowsShowTheirGoalTheirClaimStateAndTheirItem) {
    investOpen();
    // The two rows differ in isZs, which chooses the caption: 0 words the goal as a level, 1 as a
    // reincarnation level.
    investPush("yr", json{{"investState", 0},
                          {"table",
                           {{{"typeId", 10001}, {"num", 5}, {"needlevel", 40}, {"isZs", 0}, {"getState", 0}},
                            {{"typeId", 10002}, {"num", 1}, {"needlevel", 3}, {"isZs", 1}, {"getState", 1}}}}});
    EXPECT_EQ(investCaption(1, 1), "等级达到40级");
    EXPECT_EQ(investCaption(1, 2), "转生达到3级");
    auto unclaimed = investAward(1, 1), claimed = investAward(1, 2);
    ASSERT_TRUE(unclaimed && claimed);
    EXPECT_EQ(unclaimed->getTitleText(), "领取奖励");
    // This is the colour of the selected tab title as well: 0xFD, 0xDF, 0xAE is 253, 223, 174.
    EXPECT_EQ(unclaimed->getTitleColor(), (host::Color3B{253, 223, 174}));
    EXPECT_TRUE(unclaimed->isTouchEnabled());
    EXPECT_EQ(claimed->getTitleText(), "已领取");
    EXPECT_EQ(claimed->getTitleColor(), (host::Color3B{255, 0, 0}));
    EXPECT_FALSE(claimed->isTouchEnabled());

    // The item holder is the row's slot, shown, and lets drags go on to the list.
    auto holder = investCell(1, 1)->findByName("img_item_bg1");
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->isVisible());
    auto slot = UIItem::slotState(holder->getChildByName(UIItem::kSlotName));
    ASSERT_TRUE(slot);
    // The id of the first row shows that the slot was filled from its own record, not from its
    // neighbour's.
    EXPECT_EQ(slot->typeId, 10001);
    EXPECT_FALSE(std::dynamic_pointer_cast<host::Widget>(holder)->isSwallowTouches());

    // The day plans caption by day; the larger plan draws its claimed title a shade apart.
    investTab(2);
    investPush("my", json{{"table", investDayRows(2, {2})}});
    EXPECT_EQ(investCaption(2, 1), "投资第1天");
    EXPECT_EQ(investAward(2, 2)->getTitleColor(), (host::Color3B{255, 0, 0}));
    investTab(3);
    investPush("xh", json{{"table", investDayRows(2, {2})}});
    EXPECT_EQ(investCaption(3, 2), "投资第2天");
    EXPECT_EQ(investAward(3, 2)->getTitleText(), "已领取");
    EXPECT_EQ(investAward(3, 2)->getTitleColor(), (host::Color3B{253, 0, 0}));
}

// The level plan: a row is due once invested and its level (or reincarnation level) is reached.
TEST_F(InvestScreen, LevelRowsBlinkOnlyWhenInvestedAndReached) {
    // Five rows at a time: the list builds the rows on show.
    const json reached = {
        {{"needlevel", 40}, {"isZs", 0}}, // 1: level reached
        {{"needlevel", 50}},              // 2: level reached exactly, isZs absent
        {{"needlevel", 51}, {"isZs", 0}}, // 3: not yet
        {{"needlevel", 2}, {"isZs", 1}},  // 4: reincarnation reached
        {{"needlevel", 3}, {"isZs", 1}},  // 5: not yet
    };
    // Every goal here that can be read as a number lies below level 50, so a row that stays dark
    // does so because it is claimed or its goal is no number, not because the goal is too high.
    const json odd = {
        {{"needlevel", 10}, {"getState", 1}},           // 1: claimed
        {{"needlevel", "ten"}},                         // 2: no number
        {{"needlevel", nullptr}},                       // 3: no number
        {{"needlevel", "30"}, {"isZs", 0}},             // 4: a numeric text
        {{"needlevel", json::array({1})}, {"isZs", 0}}, // 5: a list
    };
    investOpen();
    investPush("yr", json{{"investState", 0}, {"table", reached}});
    EXPECT_TRUE(investHalos(1, 5).empty()) << "nothing is due before the investment";
    investPush("yr", json{{"investState", 1}, {"table", reached}});
    // At level 50 and reincarnation level 2: 40 and 50 are reached, 51 is not, 2 is reached and 3
    // is not. Row 2 also shows that a missing isZs is judged as a plain level, and that the
    // comparison includes equality.
    EXPECT_EQ(investHalos(1, 5), (std::vector<int>{1, 2, 4}));
    investPush("yr", json{{"investState", 1}, {"table", odd}});
    // Only "30" counts, read as 30 and below 50. Rows 2, 3 and 5 must stay dark rather than have
    // their goal taken as 0, which any level would reach.
    EXPECT_EQ(investHalos(1, 5), std::vector<int>{4});
    // The caption takes the goal as it came, even where it cannot be compared: the text "ten" is
    // shown as sent, and null leaves a gap.
    EXPECT_EQ(investCaption(1, 2), "等级达到ten级");
    EXPECT_EQ(investCaption(1, 3), "等级达到级");

    // The character levels up: the rows are drawn again from the next push.
    role->setNetValue(Const::net_level, int64_t(51));
    investPush("yr", json{{"investState", 1}, {"table", reached}});
    // Row 3 needs 51 and now has it. Row 5 stays dark, because it asks for reincarnation level 3
    // and only the plain level has risen.
    EXPECT_EQ(investHalos(1, 5), (std::vector<int>{1, 2, 3, 4}));
}

// The day plans: the rows up to the investment's day are due, claimed ones never.
TEST_F(InvestScreen, DayRowsBlinkUpToTheInvestmentDay) {
    for (const auto& [plan, tab] : {std::pair{"my", 2}, std::pair{"xh", 3}}) {
        SCOPED_TRACE(plan);
        // Each plan gets a freshly opened screen, paired with the close at the end of the loop, so
        // nothing from the first plan carries over into the second.
        investOpen();
        investTab(tab);
        investPush(plan, json{{"buydates", 0}, {"table", investDayRows(5)}});
        EXPECT_TRUE(investHalos(tab, 5).empty());
        investPush(plan, json{{"buydates", 3}, {"table", investDayRows(5, {2})}});
        // Day 3 makes rows 1 to 3 due, and row 2 drops out as claimed. Rows 4 and 5 lie ahead of
        // the day.
        EXPECT_EQ(investHalos(tab, 5), (std::vector<int>{1, 3}));
        // The claim of row 1, refreshed in place.
        investPush(plan, json{{"buydates", 3}, {"noReplace", true}, {"table", investDayRows(5, {1, 2})}});
        // Row 1 had a halo after the push before, so the refresh has to take it off as well as
        // change the button's title.
        EXPECT_EQ(investHalos(tab, 5), std::vector<int>{3});
        EXPECT_EQ(investAward(tab, 1)->getTitleText(), "已领取");
        close(kInvestKey);
    }
}

// The investment's own push refreshes the rows in place: they are due from its day, not from the
// push that built the list before the investment.
TEST_F(InvestScreen, AnInPlaceRefreshAfterInvestingTakesTheNewState) {
    investOpen();
    investTab(2);
    // The list is built while nothing is invested. If its cells held on to the day they were built
    // with, the refresh that follows would leave them all dark.
    investPush("my", json{{"buydates", 0}, {"table", investDayRows(4)}});
    EXPECT_TRUE(investHalos(2, 4).empty());
    investPush("my", json{{"buydates", 3}, {"noReplace", true}, {"table", investDayRows(4)}});
    EXPECT_EQ(investHalos(2, 4), (std::vector<int>{1, 2, 3}));
    // A claimed row stays dark in place too.
    investPush("my", json{{"buydates", 3}, {"noReplace", true}, {"table", investDayRows(4, {2})}});
    EXPECT_EQ(investHalos(2, 4), (std::vector<int>{1, 3}));

    // The level plan likewise with its investment state.
    investTab(1);
    // nlohmann::json reads the inner braces as objects with one key each and the outer ones as an
    // array, so this is a list of two rows. At level 50 the first goal is reached and the second
    // is not.
    const json rows = {{{"needlevel", 10}}, {{"needlevel", 60}}};
    investPush("yr", json{{"investState", 0}, {"table", rows}});
    EXPECT_TRUE(investHalos(1, 2).empty());
    investPush("yr", json{{"investState", 1}, {"noReplace", true}, {"table", rows}});
    EXPECT_EQ(investHalos(1, 2), std::vector<int>{1});
    EXPECT_FALSE(widget(kInvestKey, "btn_invest1")->isTouchEnabled());
}

// The rows keep the plan's state when a push leaves it out, and a new state without rows still
// redraws the rows on show.
TEST_F(InvestScreen, RowsKeepTheirStateWhenAPushLeavesItOut) {
    investOpen();
    investTab(2);
    investPush("my", json{{"buydates", 3}, {"table", investDayRows(4)}});
    EXPECT_EQ(investHalos(2, 4), (std::vector<int>{1, 2, 3}));
    // A claim refreshed in place with no day.
    investPush("my", json{{"noReplace", true}, {"table", investDayRows(4, {1})}});
    EXPECT_EQ(investHalos(2, 4), (std::vector<int>{2, 3}));
    // The next day comes alone.
    investPush("my", json{{"buydates", 4}});
    EXPECT_EQ(investHalos(2, 4), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(widget<host::Text>(kInvestKey, "lbl_my_dateno")->getString(), "当前投资第4天");

    investTab(1);
    const json rows = {{{"needlevel", 10}}, {{"needlevel", 60}}};
    investPush("yr", json{{"investState", 1}, {"table", rows}});
    EXPECT_EQ(investHalos(1, 2), std::vector<int>{1});
    // A push that carries only a new count and the rows must not be taken as "not invested" by the
    // rows, or row 1 would lose its halo.
    investPush("yr", json{{"remainnum", 5}, {"noReplace", true}, {"table", rows}});
    EXPECT_EQ(investHalos(1, 2), std::vector<int>{1});
    // A state of 0 that is really sent does count, even without rows, and takes the halos away.
    investPush("yr", json{{"investState", 0}});
    EXPECT_TRUE(investHalos(1, 2).empty());
}

TEST_F(InvestScreen, PushesForUnbuiltPagesOrOfTheWrongShapeChangeNothing) {
    investOpen();
    // Plans not shown yet: dropped, not kept for later.
    investPush("my", json{{"buydates", 2}, {"table", investDayRows(3)}});
    investPush("xh", json{{"buydates", 2}, {"table", investDayRows(3)}});
    investTab(2);
    // Showing the page now builds it, but the rows pushed earlier must not appear: data has to
    // come again after the page exists.
    EXPECT_FALSE(investCell(2, 1));
    EXPECT_FALSE(investFigure("my", "profictFnt"));
    EXPECT_FALSE(widget(kInvestKey, "lbl_my_dateno")->isVisible());

    // This is the very push that was dropped above; with the page built it now fills the list.
    investPush("my", json{{"buydates", 2}, {"table", investDayRows(3)}});
    ASSERT_TRUE(investCell(2, 3));
    // A table that is no list keeps the rows; other child commands and cmds are ignored.
    investPush("my", json{{"buydates", 2}, {"table", "rows"}});
    EXPECT_EQ(investCaption(2, 3), "投资第3天");
    // Each of these three pushes carries an empty table, so acting on any of them would disturb
    // the rows; row 3 keeping its caption shows they were passed over. They use push directly
    // because investPush would overwrite the child command.
    push(kInvestKey, json{{"cmd", "my"}, {"childCmd", "other"}, {"table", json::array()}});
    push(kInvestKey, json{{"cmd", "vip"}, {"childCmd", "updateList"}, {"table", json::array()}});
    push(kInvestKey, json{{"cmd", "my"}, {"table", json::array()}});
    frames(2);
    EXPECT_EQ(investCaption(2, 3), "投资第3天");
    // Cells with no record behind them are emptied and claim nothing: rows that are no records, and
    // the extra cells of a shorter in-place list.
    const auto dead = [&](int64_t row) {
        // The trace names the row in a failure, since the same checks run for three different
        // rows.
        SCOPED_TRACE(row);
        EXPECT_EQ(investCaption(2, row), "");
        auto award = investAward(2, row);
        ASSERT_TRUE(award);
        EXPECT_FALSE(award->isTouchEnabled());
        EXPECT_FALSE(award->isVisible());
        EXPECT_FALSE(award->getChildByName("img_bln"));
        EXPECT_FALSE(investCell(2, row)->findByName("img_item_bg2")->isVisible());
        // The request record is cleared just before the tap, so anything found afterwards can only
        // come from this dead button.
        forgetRequests();
        tapThrough(award);
        EXPECT_TRUE(scriptsTo(kInvestPath).empty());
    };
    // The entries keep their places: the good record is third and must fill row 3, not move up to
    // row 1. The list has three entries, so no fourth cell may appear.
    investPush("my", json{{"buydates", 2}, {"table", {1, "two", investDayRow(3)}}});
    dead(1);
    dead(2);
    EXPECT_EQ(investCaption(2, 3), "投资第3天");
    EXPECT_FALSE(investCell(2, 4));
    // Refreshing in place with an empty list leaves the cell of row 3 standing without a record,
    // so it must be emptied like the other two.
    investPush("my", json{{"buydates", 3}, {"noReplace", true}, {"table", json::array()}});
    dead(3);
    // A full list brings the emptied cells back.
    investPush("my", json{{"buydates", 3}, {"table", investDayRows(3)}});
    EXPECT_EQ(investCaption(2, 1), "投资第1天");
    EXPECT_TRUE(investAward(2, 1)->isVisible());
    // Rows 1 and 2 were hidden and untouchable before, so the full list has to bring back their
    // buttons and halos as well as their text.
    EXPECT_EQ(investHalos(2, 3), (std::vector<int>{1, 2, 3}));
}

// ---------------------------------------------------------------- layouts

TEST_F(InvestScreen, TheLayoutsHoldTheNamedNodes) {
    const char* frame = "uilayout/PanelInvest.uif";
    // One list serves all four layouts: each entry carries its own file name, and the whole list
    // is passed to each check.
    std::vector<screentest::LayoutNode> want = {
        {frame, "panel_bg", "PanelInvest", 1, std::nullopt, true},
        {frame, "box_tab", "PanelInvest", 0, std::nullopt, true},
        {frame, "tabBox", "PanelInvest", 0, std::nullopt, true},
        {"uilayout/PanelInvest_yr.uif", "lbl_remain", "PanelInvest_yr", 3, std::nullopt, true},
        {"uilayout/PanelInvest_my.uif", "lbl_my_dateno", "PanelInvest_my", 3, std::nullopt, false},
        {"uilayout/PanelInvest_xh.uif", "lbl_xh_dateno", "PanelInvest_xh", 3, std::nullopt, false},
    };
    const std::vector<std::pair<const char*, const char*>> pages = {
        {"uilayout/PanelInvest_yr.uif", "PanelInvest_yr"},
        {"uilayout/PanelInvest_my.uif", "PanelInvest_my"},
        {"uilayout/PanelInvest_xh.uif", "PanelInvest_xh"},
    };
    // Node names count from 1 and the vector from 0, hence pages[n - 1]: n = 2 gives btn_invest2
    // and list_award2 in the PanelInvest_my layout.
    for (int n = 1; n <= 3; ++n) {
        const auto& [file, root] = pages[n - 1];
        const std::string k = std::to_string(n), list = "list_award" + k;
        want.push_back({file, "btn_invest" + k, root, 2, std::nullopt, true});
        want.push_back({file, list, root, 9, std::nullopt, true});
        want.push_back({file, "render", list, 0, std::nullopt, true});
        want.push_back({file, "lbl_item_name" + k, "render", 3, std::nullopt, true});
        want.push_back({file, "btn_getAward" + k, "render", 2, std::nullopt, true});
        want.push_back({file, "img_item_bg" + k, "render", 1, std::nullopt, false});
    }
    screentest::expectLayoutRows(frame, "PanelInvest", want);
    screentest::expectBuiltRoot(frame, "PanelInvest", 960, 600);
    for (const auto& [file, root] : pages)
        screentest::expectLayoutRows(file, root, want);

    // The layouts are also loaded for real, since the screen's tab bar and lists are used through
    // casts to UITab and UITableView, and a node built as another type would give null there.
    auto built = UILayoutLoader::load(frame);
    ASSERT_TRUE(built);
    auto bar = std::dynamic_pointer_cast<UITab>(built->findByName("box_tab"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getTabs().size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        auto page = UILayoutLoader::load(pages[n - 1].first);
        ASSERT_TRUE(page);
        EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(page->findByName("list_award" + std::to_string(n))));
    }
}

} // namespace panel_invest_test

// The recharge reward hall: the opening request, the page buttons' captions, requests and looks,
// pages turned only by the server's answer, the order of the rows and the claim by pushed place,
// the three enabling rules, each page's header, labels and reward places, the single reward set,
// the row effect, the purchases that only open the recharge pop-up, the red-dot addresses, the
// layout, and pushes of the wrong shape.
#include "app/panels/recharge/PanelPayList.h"

#include "app/Notify.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedDot.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"
#include "support/SpritePlays.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_pay_list_test {

using nlohmann::json;
using utiltest::tapThrough;

// The hall goes by two names: widget, isOpen, module and close take this panel key, while push
// takes kPayListType. The two cannot be swapped.
constexpr const char* kPayListKey = "extend_activity";
constexpr const char* kPayListType = "PanelPayList";
// Requests are collected by this path, so an empty scriptsTo(kPayListPath) means only that nothing
// was sent on it. Panel openings are looked for separately, among the events.
constexpr const char* kPayListPath = "gui.PanelPayList.handlePanelData";
// The pages that have a paylist_bg container. 7 is missing on purpose:
// PushesOfTheWrongShapeLeaveTheScreenStanding pushes it as a page that does not exist.
const std::vector<int> kPayListPages{1, 2, 3, 4, 5, 6, 8};

// A row as the server pushes it.
json payListRow(json target, int finished, json awards = json::array(), json extend = json::array()) {
    // Callers' braces matter here. {{10001, 1}} becomes a list holding one pair and {301} a list
    // of one number, but a bare {} becomes null, not an empty list; json::array() gives the empty
    // list.
    return json{{"isfinished", finished},
                {"task_target", std::move(target)},
                {"awardItem", std::move(awards)},
                {"extend", std::move(extend)}};
}

// The helpers look nodes up by name at each call, starting from the open panel or from a page or
// cell, because several pages use the same node names. Pushes go through payListPush and taps
// through payListTap, which fix how many frames run and which requests and events are counted.
class PayListScreen : public screentest::ScreenFixture {
protected:
    // The atlases are set up before any test body opens the hall. Only the page 6 test needs them,
    // to tell group 9 from group 7 for the same effect id.
    PayListScreen() {
        // One effect id in two groups, so a row's group is seen to count.
        payListDevice.atlas(9, 300031, "hall_");
        payListDevice.atlas(7, 300031, "title_");
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the look-ups below
    // have to cope with a panel that is not there.
    void payListOpen() {
        open(kPayListKey);
        frames(1);
        ASSERT_TRUE(isOpen(kPayListKey));
    }
    // The body is taken by value so that a default cmd can be added. A body that brings its own
    // cmd keeps it, which is how the unknown command "other" gets through to the screen.
    void payListPush(json body) {
        if (!body.contains("cmd"))
            body["cmd"] = "fresh";
        push(kPayListType, body);
        frames(2); // tables fill their cells on the frame after they make them
    }
    host::WidgetPtr payListPage(int page) { return widget(kPayListKey, "paylist_bg" + std::to_string(page)); }
    // For nodes that must exist: a missing node, or a null root, records a failure and returns
    // null so the caller can go on. To check that a node is absent, call findByName or
    // getChildByName directly, as this helper would fail the test.
    host::NodePtr payListIn(const host::NodePtr& root, const std::string& name) {
        auto found = root ? root->findByName(name) : nullptr;
        EXPECT_TRUE(found) << name;
        return found;
    }
    // The row pages all name their list sort_itembglist, so the search has to start at the page.
    // Searched from the panel, the name would not say which page's list was found.
    std::shared_ptr<UITableView> payListTable(int page) {
        return std::dynamic_pointer_cast<UITableView>(payListIn(payListPage(page), "sort_itembglist"));
    }
    // n counts from 1 in the order shown, not in the order pushed. With rows pushed as claimed 10,
    // open 20, claimed 30, open 40, cell 2 holds the fourth pushed row.
    host::WidgetPtr payListCell(int page, int64_t n) {
        auto table = payListTable(page);
        return table ? table->getModelByIndex(n) : nullptr;
    }
    std::string payListText(const host::NodePtr& root, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(payListIn(root, name));
        return t ? t->getString() : "<none>";
    }
    // The pages shown, in order.
    std::vector<int> payListShownPages() {
        // All visible pages are collected, not just the first, so a comparison with {1} also
        // checks that every other page is hidden.
        std::vector<int> out;
        for (int p : kPayListPages)
            if (auto page = payListPage(p); page && page->isVisible())
                out.push_back(p);
        return out;
    }
    // The type ids in holders paylist_reward_item1 .. n under root; 0 for a bare holder, -1 for
    // anything else.
    std::vector<int32_t> payListSlots(const host::NodePtr& root, int n) {
        std::vector<int32_t> out;
        for (int k = 1; k <= n; ++k) {
            // Starts as the failure value and changes only for a recognised state. Two children, a
            // child that is not a slot, or a slot with a type id that is absent or not above 0 all
            // stay -1, so leftovers in a reused cell cannot pass as bare.
            int32_t id = -1;
            if (auto holder = payListIn(root, "paylist_reward_item" + std::to_string(k))) {
                const auto& children = holder->getChildren();
                if (children.empty())
                    id = 0;
                else if (children.size() == 1 && children[0]->getName() == UIItem::kSlotName)
                    if (auto state = UIItem::slotState(children[0]); state && state->typeId.value_or(0) > 0)
                        id = *state->typeId;
            }
            out.push_back(id);
        }
        return out;
    }
    // How a row's claim shows: hidden, enabled or disabled, with the caption and mark that go with it.
    enum class PayListLook { Claimed, Enabled, Disabled, Broken };
    // The button, both captions and the claimed mark have to agree. Any mix, such as an enabled
    // button under the disabled caption, gives Broken, which no test expects, so a half-updated
    // cell fails whichever look was wanted.
    PayListLook payListLook(const host::NodePtr& cell) {
        auto button = std::dynamic_pointer_cast<host::Widget>(payListIn(cell, "paylist_claim_btn"));
        auto on = payListIn(cell, "paylist_font_lq_enable");
        auto off = payListIn(cell, "paylist_font_lq_disable");
        auto claimed = payListIn(cell, "paylist_claimed");
        if (!button || !on || !off || !claimed)
            return PayListLook::Broken;
        // Whether the button is enabled is not asked here, since a hidden button cannot be tapped.
        if (!button->isVisible() && !on->isVisible() && !off->isVisible() && claimed->isVisible())
            return PayListLook::Claimed;
        if (button->isVisible() && !claimed->isVisible() && button->isEnabled() && on->isVisible() && !off->isVisible())
            return PayListLook::Enabled;
        if (button->isVisible() && !claimed->isVisible() && !button->isEnabled() && !on->isVisible() &&
            off->isVisible())
            return PayListLook::Disabled;
        return PayListLook::Broken;
    }
    // The script requests and recharge pop-up openings a tap caused.
    std::vector<json> payListTap(const host::NodePtr& node) {
        // Earlier requests and events are dropped first, so the result holds this tap's effects
        // alone. No frame is run after the tap: only what happens during the tap itself is seen.
        forgetRequests();
        events.clear();
        tapThrough(node);
        // Requests come first, then the fields of panel openings, in one list. Comparing with a
        // single request therefore also checks that no panel was opened.
        std::vector<json> out = scriptsTo(kPayListPath);
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL))
            out.push_back(e.fields);
        return out;
    }
    // A button that cannot be found reads as not highlighted, the same as the current page's
    // button.
    bool payListHighlighted(int page) {
        auto button = widget(kPayListKey, "paylist_btn" + std::to_string(page));
        return button && button->isHighlighted();
    }

    screentest::DeviceFiles payListDevice;
};

// Nothing is forgotten before the requests are read, so the comparison covers everything sent
// since the fixture started: opening sends exactly one select, for page 1, with no tap needed.
TEST_F(PayListScreen, OpeningAsksForPageOneAndCaptionsTheSixPageButtons) {
    payListOpen();
    EXPECT_EQ(scriptsTo(kPayListPath), (std::vector<json>{{{"actionid", "select"}, {"selectedPageId", 1}}}));
    const std::vector<std::pair<int, std::string>> captions{{1, "每日充值"}, {2, "幸运抽奖"}, {3, "福利回馈"},
                                                            {4, "累充豪礼"}, {5, "豪礼领取"}, {8, "每日直购"}};
    for (const auto& [page, caption] : captions) {
        SCOPED_TRACE(page);
        EXPECT_EQ(text(holder(kPayListKey), "paylist_btn_name" + std::to_string(page)), caption);
        // Every button starts highlighted but the first.
        EXPECT_EQ(payListHighlighted(page), page != 1);
    }
}

// Runs in two halves. With page 1 on show, each page button is tapped and must send its select
// without changing the page; then answers for pages 2, 3 and 6 are pushed, and each one turns the
// page and brings up that page's own buttons.
TEST_F(PayListScreen, TheButtonsSendTheirRequestsAndOnlyTheServersAnswerTurnsThePage) {
    payListOpen();
    payListPush({{"pageId", 1}, {"schedule", 0}, {"data", json::array()}});
    // Page 3 shows a single set, so its claim names task 1 whatever was pushed. Here the page's
    // data is even an empty list and the request still goes out.
    const json claim3{{"actionid", "claim"}, {"pageId", 3}, {"task_id", 1}};
    const std::vector<std::pair<std::string, json>> buttons{
        {"paylist_btn1", {{"actionid", "select"}, {"selectedPageId", 1}}},
        {"paylist_btn2", {{"actionid", "select"}, {"selectedPageId", 2}}},
        {"paylist_btn3", {{"actionid", "select"}, {"selectedPageId", 3}}},
        {"paylist_btn4", {{"actionid", "select"}, {"selectedPageId", 4}}},
        {"paylist_btn5", {{"actionid", "select"}, {"selectedPageId", 5}}},
        {"paylist_btn8", {{"actionid", "select"}, {"selectedPageId", 8}}},
    };
    // The first entry taps the button of the page already shown: it asks the server again like the
    // others and is not skipped.
    for (const auto& [name, request] : buttons) {
        SCOPED_TRACE(name);
        EXPECT_EQ(payListTap(widget(kPayListKey, name)), std::vector<json>{request});
        EXPECT_EQ(payListShownPages(), std::vector<int>{1}) << "a tap alone turns no page";
    }

    // The buttons of pages 2 and 3, each shown by its page's answer.
    payListPush({{"pageId", 2}, {"schedule", 0}, {"data", json::array()}});
    EXPECT_EQ(payListShownPages(), std::vector<int>{2});
    EXPECT_EQ(payListTap(widget(kPayListKey, "paylist_lottery_btn")), (std::vector<json>{{{"actionid", "join"}}}));
    payListPush({{"pageId", 3}, {"schedule", 0}, {"data", json::array()}});
    EXPECT_EQ(payListShownPages(), std::vector<int>{3});
    // Page 6 has no entry among the page buttons above; this button on page 3 is the way to it. It
    // sends the same select request as a page button.
    EXPECT_EQ(payListTap(widget(kPayListKey, "paylist_extend_btn")),
              (std::vector<json>{{{"actionid", "select"}, {"selectedPageId", 6}}}));
    EXPECT_EQ(payListTap(widget(kPayListKey, "paylist_claim_btn1")), std::vector<json>{claim3});
    payListPush({{"pageId", 6}, {"schedule", 0}, {"data", json::array()}});
    EXPECT_EQ(payListShownPages(), std::vector<int>{6});
    EXPECT_EQ(module<PanelPayList>(kPayListKey)->currentPage().value_or(-1), 6);
}

// Highlighted is the look of the pages not chosen. The buttons start that way except the first, so
// page 4's has to be tapped out of it before the answer can be seen to leave it alone while page
// 1's gains the highlight.
TEST_F(PayListScreen, EveryButtonButTheCurrentPagesIsHighlightedByAnAnswer) {
    payListOpen();
    // Tapped, page 4's button is in its normal look, and its answer leaves it so.
    tapThrough(widget(kPayListKey, "paylist_btn4"));
    ASSERT_FALSE(payListHighlighted(4));
    payListPush({{"pageId", 4}, {"schedule", 0}, {"data", json::array()}});
    for (int page : {1, 2, 3, 4, 5, 8}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(payListHighlighted(page), page != 4);
    }
}

// Open rows move ahead of claimed ones and each group keeps its pushed order: 10 claimed, 20 open,
// 30 claimed, 40 open is shown as 20, 40, 10, 30. The claim's task_id stays the pushed place
// counted from 1, so the row for 40 claims 4 though it stands second.
TEST_F(PayListScreen, OpenRowsComeFirstAndAClaimNamesTheRowByItsPushedPlace) {
    payListOpen();
    // The schedule of 100 is above every target here, so the looks differ by isfinished alone and
    // not by the recharge rule.
    payListPush({{"pageId", 1},
                 {"schedule", 100},
                 {"data", json::array({payListRow(10, 1, {{10001, 1}}), payListRow(20, 0, {{10002, 1}}),
                                       payListRow(30, 1, {{10003, 1}}), payListRow(40, 0, {{10004, 1}})})}});
    EXPECT_EQ(payListTable(1)->getTotalLength(), 4);
    const std::vector<std::pair<std::string, PayListLook>> want{{"每日真实充值20元", PayListLook::Enabled},
                                                                {"每日真实充值40元", PayListLook::Enabled},
                                                                {"每日真实充值10元", PayListLook::Claimed},
                                                                {"每日真实充值30元", PayListLook::Claimed}};
    for (int64_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto cell = payListCell(1, n);
        ASSERT_TRUE(cell);
        EXPECT_EQ(payListText(cell, "paylist_label_tips"), want[n - 1].first);
        EXPECT_EQ(payListLook(cell), want[n - 1].second);
    }
    // The reward comes from the same pushed row as the label and the claim: cell 2 shows 10004,
    // from the fourth row.
    EXPECT_EQ(payListSlots(payListCell(1, 2), 1), std::vector<int32_t>{10004});
    EXPECT_EQ(payListTap(payListIn(payListCell(1, 2), "paylist_claim_btn")),
              (std::vector<json>{{{"actionid", "claim"}, {"pageId", 1}, {"task_id", 4}}}));
    EXPECT_EQ(payListTap(payListIn(payListCell(1, 1), "paylist_claim_btn")),
              (std::vector<json>{{{"actionid", "claim"}, {"pageId", 1}, {"task_id", 2}}}));
}

// Rule A compares schedule with target_task as numbers and enables at equality, so 25 against 25
// is enabled and 0 against 0 too. 24.9 against 25 is not: the fraction is not rounded up. A null
// target disables even at 100, so it is not taken for a target of 0.
TEST_F(PayListScreen, RuleAEnablesAnOpenRowOnceTheRechargeReachesItsTarget) {
    struct Case {
        json schedule;
        json target;
        PayListLook look;
    };
    const std::vector<Case> cases{
        {25, 20, PayListLook::Enabled},      {25, 25, PayListLook::Enabled},     {24.9, 25, PayListLook::Disabled},
        {0, 0, PayListLook::Enabled},        {"abc", 10, PayListLook::Disabled}, {100, nullptr, PayListLook::Disabled},
        {nullptr, 1, PayListLook::Disabled},
    };
    payListOpen();
    // The pages under rule A. Pages 2 and 5 go by the day, page 8 by whether the row is claimed,
    // and page 3's claim has no rule at all.
    for (int page : {1, 4, 6}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(page) + " " + c.schedule.dump() + " " + c.target.dump());
            // All cases go through one open screen, so each push redraws a cell that still carries
            // the look of the case before. A look that is set but not reset would show up here.
            payListPush({{"pageId", page}, {"schedule", c.schedule}, {"data", json::array({payListRow(c.target, 0)})}});
            auto cell = payListCell(page, 1);
            ASSERT_TRUE(cell);
            EXPECT_EQ(payListLook(cell), c.look);
            const auto sent = payListTap(payListIn(cell, "paylist_claim_btn"));
            if (c.look == PayListLook::Enabled)
                EXPECT_EQ(sent, (std::vector<json>{{{"actionid", "claim"}, {"pageId", page}, {"task_id", 1}}}));
            else
                EXPECT_TRUE(sent.empty()) << "a disabled claim sends nothing";
        }
    }
}

// Three conditions hold together: the row's day number equals day + 1, canBuy is 0, and the
// schedule reaches the target. With day 2, canBuy 0 and schedule 100 against 50, the row for day 3
// is enabled; rows 2 and 4, which are as well paid for, are not.
TEST_F(PayListScreen, TheDayPagesEnableOnlyTodaysRowWhenItIsReachedAndOffered) {
    struct Case {
        json day;
        json canBuy;
        json schedule;
        json dayNumber; // the row's extend first element
        PayListLook look;
    };
    // Cases two to six each change one field of the first. The null day is paired with row 1
    // because a day read as 0 would give 0 + 1 = 1 and enable it; it has to stay disabled. Day 9
    // with row 10 checks a two-digit day.
    const std::vector<Case> cases{
        {2, 0, 100, 3, PayListLook::Enabled},        {2, 0, 100, 2, PayListLook::Disabled},
        {2, 0, 100, 4, PayListLook::Disabled},       {2, 0, 49, 3, PayListLook::Disabled},
        {2, 1, 100, 3, PayListLook::Disabled},       {2, nullptr, 100, 3, PayListLook::Disabled},
        {nullptr, 0, 100, 1, PayListLook::Disabled}, {9, 0, 100, 10, PayListLook::Enabled},
        {2, 0, 100, nullptr, PayListLook::Disabled},
    };
    payListOpen();
    for (int page : {2, 5}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(page) + " day " + c.day.dump() + " canBuy " + c.canBuy.dump() + " schedule " +
                         c.schedule.dump() + " row " + c.dayNumber.dump());
            // A null day number stands for a row with no extend entry at all: the list is empty,
            // not a list holding null.
            json extend = c.dayNumber.is_null() ? json::array() : json::array({c.dayNumber});
            payListPush({{"pageId", page},
                         {"schedule", c.schedule},
                         {"day", c.day},
                         {"canBuy", c.canBuy},
                         {"data", json::array({payListRow(50, 0, json::array(), extend)})}});
            auto cell = payListCell(page, 1);
            ASSERT_TRUE(cell);
            EXPECT_EQ(payListLook(cell), c.look);
            const auto sent = payListTap(payListIn(cell, "paylist_claim_btn"));
            if (c.look == PayListLook::Enabled)
                EXPECT_EQ(sent, (std::vector<json>{{{"actionid", "claim"}, {"pageId", page}, {"task_id", 1}}}));
            else
                EXPECT_TRUE(sent.empty());
        }
    }
}

// One schedule of 99.9 feeds every header and appears as 99, the fraction cut off. Labels of pages
// 1, 4, 6 and 8 take the target 68, while pages 2 and 5 take the extend number, where day 10 reads
// "0" and day 3, further down, reads "3".
TEST_F(PayListScreen, EachPageHasItsHeaderRowLabelAndRewardPlaces) {
    struct Case {
        int page;
        json extra;          // fields of the push beside pageId, schedule and data
        std::string header;  // the header's name in the page
        std::string heading; // its text
        std::string label;   // the row label of a row for 68 on day 10
        int places;
    };
    // Page 2 comes twice in a row, first with a lucky name and then without, so the second push
    // also checks that the earlier name gives way to 无.
    const std::vector<Case> cases{
        {1, json::object(), "paylist_tips", "今日真实充值：99元", "每日真实充值68元", 4},
        {2, {{"lucky_name", "甲"}}, "paylist_tips", "昨日中奖幸运玩家：甲", "0", 2},
        {2, json::object(), "paylist_tips", "昨日中奖幸运玩家：无", "0", 2},
        {4, json::object(), "paylist_tips", "当前累计充值：99", "累计充值68元", 5},
        {5, json::object(), "paylist_tips", "今日真实充值：99", "0", 6},
        {6, json::object(), "paylist_reward_times_tip", "当前已领取3次", "68", 3},
        {8, json::object(), "paylist_tips", "今日真实充值：99元", "每日充值68元", 4},
    };
    // Seven rewards, one more than the largest page holds, so every holder is filled and the
    // surplus is dropped. The ids run on from 10001, so holder k must show 10000 + k.
    const json awards =
        json::array({{10001, 1}, {10002, 2}, {10003, 3}, {10004, 4}, {10005, 5}, {10006, 6}, {10007, 7}});
    payListOpen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        json row = payListRow(68, 0, awards, {10});
        // Used by page 6 alone, whose header reports this count instead of the schedule.
        row["count"] = 3;
        json body{{"pageId", c.page}, {"schedule", 99.9}, {"data", json::array({row})}};
        body.update(c.extra);
        payListPush(body);
        EXPECT_EQ(payListShownPages(), std::vector<int>{c.page});
        EXPECT_EQ(payListText(payListPage(c.page), c.header), c.heading);
        auto cell = payListCell(c.page, 1);
        ASSERT_TRUE(cell);
        EXPECT_EQ(payListText(cell, "paylist_label_tips"), c.label);
        std::vector<int32_t> ids;
        for (int k = 1; k <= c.places; ++k)
            ids.push_back(10000 + k);
        EXPECT_EQ(payListSlots(cell, c.places), ids);
        // The next holder must be absent, not just empty. This pins the number of places per page,
        // and it calls findByName because payListIn would count the missing node as a failure.
        EXPECT_FALSE(cell->findByName("paylist_reward_item" + std::to_string(c.places + 1)));
    }

    // A short reward list leaves the other holders bare, also in a reused cell; an entry that is
    // no pair leaves its holder bare.
    payListPush(
        {{"pageId", 5}, {"schedule", 0}, {"data", json::array({payListRow(68, 0, {{10009, 1}, 7, {10008}}, {3})})}});
    EXPECT_EQ(payListSlots(payListCell(5, 1), 6), (std::vector<int32_t>{10009, 0, 0, 0, 0, 0}));
    EXPECT_EQ(payListText(payListCell(5, 1), "paylist_label_tips"), "3");
}

// Only the first pushed row is used, though it is finished and the second is open; sorting would
// have put the second first. The amounts are target times count and target times count + 1: 100 ×
// 2 = 200 and 100 × 3 = 300. The fourth reward has no holder and is dropped.
TEST_F(PayListScreen, PageThreeShowsOneUnsortedRewardSetWithItsStepAmounts) {
    payListOpen();
    json first = payListRow(100, 1, {{10001, 1}, {10002, 2}, {10003, 3}, {10004, 4}});
    first["count"] = 2;
    json second = payListRow(500, 0, {{10009, 9}});
    // Distinct numbers, so that a wrongly chosen second row would show as 500 × 7 = 3500 and not
    // be mistaken for the first.
    second["count"] = 7;
    payListPush({{"pageId", 3}, {"schedule", 250.7}, {"data", json::array({first, second})}});
    auto page = payListPage(3);
    EXPECT_EQ(payListShownPages(), std::vector<int>{3});
    EXPECT_EQ(payListText(page, "paylist_recharge_cum_tips"), "【250】");
    EXPECT_EQ(payListText(page, "paylist_cur_reward_condition"), "累充200元领取");
    EXPECT_EQ(payListText(page, "paylist_next_reward_condition"), "累充300元领取");
    EXPECT_EQ(payListSlots(page, 3), (std::vector<int32_t>{10001, 10002, 10003}));
    // Its claim has no enabling rule.
    EXPECT_EQ(payListTap(widget(kPayListKey, "paylist_claim_btn1")),
              (std::vector<json>{{{"actionid", "claim"}, {"pageId", 3}, {"task_id", 1}}}));

    // A set of one reward empties the other holders.
    first["awardItem"] = json::array({{10005, 1}});
    // A count of 0 gives 100 × 0 = 0 for the current step and 100 × 1 = 100 for the next.
    first["count"] = 0;
    payListPush({{"pageId", 3}, {"schedule", 0}, {"data", json::array({first})}});
    EXPECT_EQ(payListSlots(page, 3), (std::vector<int32_t>{10005, 0, 0}));
    EXPECT_EQ(payListText(page, "paylist_cur_reward_condition"), "累充0元领取");
    EXPECT_EQ(payListText(page, "paylist_next_reward_condition"), "累充100元领取");
}

// The header takes the count of the first pushed row, 5, although that row is claimed and shown
// second. The open row, pushed second, fills cell 1 and brings the effect: ng_pos places the
// sprite inside the label, and ng_scale is a percentage put on the label, so 80 gives 0.8.
TEST_F(PayListScreen, PageSixCountsFromTheFirstPushedRowAndPlaysEachRowsEffect) {
    payListOpen();
    json claimed = payListRow(100, 1);
    claimed["count"] = 5;
    json open = payListRow(200, 0);
    open["count"] = 9;
    open.update({{"ng_type", 9}, {"ng_id", 300031}, {"ng_pos", {{"x", 10}, {"y", 20}}}, {"ng_scale", 80}});
    payListPush({{"pageId", 6}, {"schedule", 300}, {"data", json::array({claimed, open})}});
    EXPECT_EQ(payListText(payListPage(6), "paylist_reward_times_tip"), "当前已领取5次");

    auto first = payListCell(6, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(payListText(first, "paylist_label_tips"), "200");
    auto label = payListIn(first, "paylist_effect_label");
    ASSERT_TRUE(label);
    auto effect = std::dynamic_pointer_cast<host::Sprite>(label->getChildByName("mspriteEffect"));
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->getPosition().x, 10);
    EXPECT_FLOAT_EQ(effect->getPosition().y, 20);
    EXPECT_FLOAT_EQ(label->getScale(), 0.8f);
    // Position and scale are checked straight after the push, but the group and id being played
    // are read only after settle.
    settle();
    EXPECT_EQ(screentest::spritePlays(effect), (std::optional<std::pair<int, int>>{{9, 300031}}));
    EXPECT_FALSE(payListIn(payListCell(6, 2), "paylist_effect_label")->getChildByName("mspriteEffect"));

    // Drawn again, a cell keeps one effect, of the row's group; a row without one leaves its reused
    // cell bare and unscaled.
    open["ng_scale"] = 100;
    // The group changes while the id stays 300031, so only a redraw that looks at ng_type ends up
    // playing {7, 300031}.
    open["ng_type"] = 7;
    payListPush({{"pageId", 6}, {"schedule", 300}, {"data", json::array({open})}});
    label = payListIn(payListCell(6, 1), "paylist_effect_label");
    ASSERT_TRUE(label);
    size_t effects = 0;
    for (const auto& child : label->getChildren())
        effects += child->getName() == "mspriteEffect";
    EXPECT_EQ(effects, 1u);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    settle();
    EXPECT_EQ(screentest::spritePlays(std::dynamic_pointer_cast<host::Sprite>(label->getChildByName("mspriteEffect"))),
              (std::optional<std::pair<int, int>>{{7, 300031}}));

    // A position given as a list is no place: the effect sits at the label's centre.
    open["ng_pos"] = json::array({10, 20});
    payListPush({{"pageId", 6}, {"schedule", 300}, {"data", json::array({open})}});
    label = payListIn(payListCell(6, 1), "paylist_effect_label");
    ASSERT_TRUE(label);
    effect = std::dynamic_pointer_cast<host::Sprite>(label->getChildByName("mspriteEffect"));
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->getPosition().x, label->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(effect->getPosition().y, label->getContentSize().height / 2);
    payListPush({{"pageId", 6}, {"schedule", 300}, {"data", json::array({payListRow(200, 0)})}});
    label = payListIn(payListCell(6, 1), "paylist_effect_label");
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->getChildByName("mspriteEffect"));
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
}

// A tap here opens extend_rechargePop with key from the row's first extend entry and num from its
// target; "302" arrives as the number 302, and 128.5 keeps its fraction. The schedule is 0, yet
// unclaimed rows are enabled: this page asks for no recharge beforehand.
TEST_F(PayListScreen, PageEightOpensTheRechargePopUpAndSendsNothing) {
    payListOpen();
    payListPush({{"pageId", 8},
                 {"schedule", 0},
                 {"data", json::array({payListRow(68, 0, {{10001, 1}}, {301}), payListRow(128.5, 0, {}, {"302"}),
                                       payListRow(30, 0, {}, json::array()), payListRow(6, 1, {}, {303})})}});
    struct Want {
        PayListLook look;
        std::vector<json> opened;
    };
    const std::vector<Want> want{
        {PayListLook::Enabled, {{{"str", "extend_rechargePop"}, {"key", 301}, {"num", 68}}}},
        {PayListLook::Enabled, {{{"str", "extend_rechargePop"}, {"key", 302}, {"num", 128.5}}}},
        // No pay id: nothing opens.
        {PayListLook::Enabled, {}},
        {PayListLook::Claimed, {}},
    };
    for (int64_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto cell = payListCell(8, n);
        ASSERT_TRUE(cell);
        EXPECT_EQ(payListLook(cell), want[n - 1].look);
        // The steps of payListTap are spelled out because requests and openings are judged apart
        // here: there must be no request in any case, and the openings are filtered to the
        // recharge pop-up.
        forgetRequests();
        events.clear();
        tapThrough(payListIn(cell, "paylist_claim_btn"));
        EXPECT_TRUE(scriptsTo(kPayListPath).empty());
        std::vector<json> opened;
        for (const auto& e : named(Notify::EVENT_OPEN_PANEL))
            if (e.fields.value("str", "") == "extend_rechargePop")
                opened.push_back(e.fields);
        EXPECT_EQ(opened, want[n - 1].opened);
        // The pop-up is closed before the next row is tapped, so every tap starts from the hall
        // alone.
        if (isOpen("extend_rechargePop"))
            close("extend_rechargePop");
        frames(1);
    }
}

TEST_F(PayListScreen, PushesOfTheWrongShapeLeaveTheScreenStanding) {
    payListOpen();
    payListPush({{"pageId", 1}, {"schedule", 10}, {"data", json::array({payListRow(5, 0)})}});
    ASSERT_EQ(payListShownPages(), std::vector<int>{1});

    // A page without a container hides every page and draws nothing.
    for (const json& pageId : {json(7), json(0), json(9), json(1.5), json("abc"), json(nullptr), json::array({1})}) {
        SCOPED_TRACE(pageId.dump());
        // The oversized schedule travels with the bad page ids and must do no harm either. 1.5
        // must not be cut to 1, nor [1] be read as 1: page 1 would then stay visible.
        payListPush({{"pageId", pageId}, {"schedule", 1e300}, {"data", json::array({payListRow(5, 0)})}});
        EXPECT_TRUE(payListShownPages().empty());
        // Page 1 is brought back after each bad id, otherwise the next round would find the pages
        // already hidden and check nothing.
        payListPush({{"pageId", 1}, {"schedule", 10}, {"data", json::array({payListRow(5, 0)})}});
        EXPECT_EQ(payListShownPages(), std::vector<int>{1});
    }
    // A push with no pageId field at all hides the pages just as a bad value does.
    json noPage{{"cmd", "fresh"}, {"schedule", 10}};
    payListPush(noPage);
    EXPECT_TRUE(payListShownPages().empty());

    // A schedule that is no number reads 0; a data field that is no list shows no rows; rows that
    // are no records are left out.
    payListPush({{"pageId", 1}, {"schedule", {{"n", 5}}}, {"data", json::array({payListRow(5, 0)})}});
    EXPECT_EQ(payListText(payListPage(1), "paylist_tips"), "今日真实充值：0元");
    // The same unreadable schedule counts as 0 for the enabling rule, so the target of 5 is not
    // reached.
    EXPECT_EQ(payListLook(payListCell(1, 1)), PayListLook::Disabled);
    payListPush({{"pageId", 4}, {"schedule", 10}, {"data", "rows"}});
    EXPECT_EQ(payListTable(4)->getTotalLength(), 0);
    payListPush({{"pageId", 4}, {"schedule", 10}, {"data", json::array({1, "x", payListRow(5, 0)})}});
    EXPECT_EQ(payListTable(4)->getTotalLength(), 1);
    // Entries that are no records are dropped but still counted: the one row left is first in
    // rows(), yet its task_id is 3, its place in the pushed list. Claims depend on that number
    // matching the server's list.
    EXPECT_EQ(module<PanelPayList>(kPayListKey)->rows()[0]["task_id"], 3);
    // A single set without a usable first row empties what the last set showed.
    json set = payListRow(100, 0, {{10001, 1}, {10002, 2}});
    set["count"] = 2;
    for (const json& data : {json::array({"first"}), json::array(), json("rows")}) {
        SCOPED_TRACE(data.dump());
        // A full set is shown before each unusable push, so the empty holders and zero amounts
        // afterwards can only come from clearing. With no row, target and count both read 0, and
        // so do both steps.
        payListPush({{"pageId", 3}, {"schedule", 10}, {"data", json::array({set})}});
        ASSERT_EQ(payListSlots(payListPage(3), 3), (std::vector<int32_t>{10001, 10002, 0}));
        ASSERT_EQ(payListText(payListPage(3), "paylist_cur_reward_condition"), "累充200元领取");
        payListPush({{"pageId", 3}, {"schedule", 10}, {"data", data}});
        EXPECT_EQ(payListShownPages(), std::vector<int>{3});
        EXPECT_EQ(payListSlots(payListPage(3), 3), (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(payListText(payListPage(3), "paylist_cur_reward_condition"), "累充0元领取");
        EXPECT_EQ(payListText(payListPage(3), "paylist_next_reward_condition"), "累充0元领取");
    }
    payListPush({{"pageId", 6}, {"schedule", 10}, {"data", json::array()}});
    EXPECT_EQ(payListText(payListPage(6), "paylist_reward_times_tip"), "当前已领取0次");

    // Another command or type changes nothing.
    payListPush({{"cmd", "other"}, {"pageId", 1}, {"schedule", 10}});
    // Apart from its type, this push is one the hall would obey, just as the one before differs by
    // its cmd. Each filter is thus tested by itself, and page 6 must stay.
    push("PanelOther", json{{"cmd", "fresh"}, {"pageId", 1}});
    frames(2);
    EXPECT_EQ(payListShownPages(), std::vector<int>{6});
    EXPECT_TRUE(isOpen(kPayListKey));
}

// Both answers arrive with no frame between them, so page 1's cell is made but still unfilled when
// page 4 becomes current. Filling it then from the current rows would write 22 into page 1; its
// label has to stay empty instead.
TEST_F(PayListScreen, ARowListOfAPageLeftBeforeItsCellsWereFilledTakesNoOtherPagesRows) {
    payListOpen();
    // Uses push itself, since payListPush would run two frames and let page 1 fill its cells.
    push(kPayListType,
         json{{"cmd", "fresh"}, {"pageId", 1}, {"schedule", 0}, {"data", json::array({payListRow(11, 0)})}});
    payListPush({{"pageId", 4}, {"schedule", 0}, {"data", json::array({payListRow(22, 0)})}});
    EXPECT_EQ(payListText(payListCell(4, 1), "paylist_label_tips"), "累计充值22元");
    auto stale = payListCell(1, 1);
    ASSERT_TRUE(stale);
    EXPECT_EQ(payListText(stale, "paylist_label_tips"), "");
}

TEST_F(PayListScreen, TheRedDotTableFindsTheScreensWidgetsByTheirNames) {
    // Unhooked however the test ends, so no later test meets this fixture's panel layer.
    struct Hooked {
        explicit Hooked(const LayerPanelPtr& layer) { UISceneGame.m_LayerPanel = layer; }
        ~Hooked() { UISceneGame.m_LayerPanel = nullptr; }
    } hooked(panels);
    // The panel layer is hooked in before this call and the hall opened after it; the red-dot rows
    // used below are those whose root is LayerPanel.
    UIRedDot::init(scene);
    payListOpen();
    std::vector<std::string> names;
    for (const auto& [id, rows] : UIRedDot::redTable())
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].root == "LayerPanel" && rows[i].panel == kPayListKey) {
                // The index sent is the row's place among the rows of its id, counted from 1,
                // hence i + 1. The node names are taken from the table itself, so the check
                // follows it.
                push("redPoint", json{{"lv", id}, {"visible", true}, {"index", static_cast<int>(i) + 1}});
                names.insert(names.end(), rows[i].node.begin(), rows[i].node.end());
            }
    // Without this count, a table that had lost the hall's rows would leave the loop below empty
    // and the test would pass. Adding or removing a red dot of the hall means changing this
    // number.
    EXPECT_EQ(names.size(), 9u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto w = widget(kPayListKey, name);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->getChildByName("redPoint"));
    }
}

// ---- the layout

struct PayListLayoutNode {
    std::string path; // names from the root down, "/" between them
    // Compared with the type stored in the layout row: the list below uses 2 for buttons, 3 for
    // labels, 9 for lists and 1 for the pages, bands, holders and marks.
    int kind;
    bool visible = true;
};

// The file's rows are read as data and each wanted path must match exactly one row, with the right
// type and starting visibility. Only the last line builds the panel from the file. Renaming or
// moving a node that the screen looks up by name fails here.
TEST(PayListLayout, TheLayoutHoldsEveryNamedNodeOfTheHallOnce) {
    constexpr const char* file = "uilayout/PanelPayList.uif";
    auto rows = UILayoutLoader::readRows(file);
    ASSERT_TRUE(rows);
    const UILayoutNode* root = screentest::lastTopRow(*rows);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->n, "PanelPayList");
    EXPECT_EQ(root->type, 0);

    const std::string top = "PanelPayList/";
    std::vector<PayListLayoutNode> want;
    for (int p : {1, 2, 3, 4, 5, 8}) {
        const std::string b = top + "paylist_btn" + std::to_string(p);
        want.push_back({b, 2});
        want.push_back({b + "/paylist_btn_name" + std::to_string(p), 3});
    }
    // The row pages: their list, its template and the template's nodes, and the header.
    struct RowPage {
        int page;
        int places;
        bool band; // the header in a bottom band
    };
    // The places repeat those checked on the live screen: 4, 2, 5, 6, 3 and 4. Page 3 is listed
    // separately because it has no list and no template.
    for (const RowPage& r :
         std::vector<RowPage>{{1, 4, false}, {2, 2, true}, {4, 5, true}, {5, 6, true}, {6, 3, true}, {8, 4, false}}) {
        const std::string page = top + "paylist_bg" + std::to_string(r.page);
        // Only page 1 starts visible; the others wait for an answer that names them.
        want.push_back({page, 1, r.page == 1});
        want.push_back({page + "/sort_itembglist", 9});
        const std::string cell = page + "/sort_itembglist/render/";
        want.push_back({cell + "paylist_label_tips", 3});
        for (int k = 1; k <= r.places; ++k)
            want.push_back({cell + "paylist_reward_item" + std::to_string(k), 1});
        want.push_back({cell + "paylist_claim_btn", 2});
        // The template starts in the enabled look: button and enabled caption visible, claimed
        // mark and disabled caption hidden. Every cell has to be switched from there to its row's
        // state.
        want.push_back({cell + "paylist_claimed", 1, false});
        want.push_back({cell + "paylist_font_lq_enable", 1});
        want.push_back({cell + "paylist_font_lq_disable", 1, false});
        if (r.page == 6)
            want.push_back({cell + "paylist_effect_label", 3});
        const std::string header = r.band ? page + "/paylist_bottom_bg/" : page + "/";
        if (r.band)
            want.push_back({page + "/paylist_bottom_bg", 1});
        want.push_back({header + (r.page == 6 ? "paylist_reward_times_tip" : "paylist_tips"), 3});
    }
    want.push_back({top + "paylist_bg2/paylist_bottom_bg/paylist_lottery_btn", 2});
    const std::string three = top + "paylist_bg3";
    want.push_back({three, 1, false});
    // Page 3's holders carry the same names as those in the row templates, which lets payListSlots
    // read the page itself as it reads a cell.
    for (int k = 1; k <= 3; ++k)
        want.push_back({three + "/paylist_reward_item" + std::to_string(k), 1});
    for (const char* name :
         {"paylist_recharge_cum_tips", "paylist_cur_reward_condition", "paylist_next_reward_condition"})
        want.push_back({three + "/" + name, 3});
    want.push_back({three + "/paylist_claim_btn1", 2});
    want.push_back({three + "/paylist_extend_btn", 2});

    for (const auto& w : want) {
        SCOPED_TRACE(w.path);
        const auto found = screentest::layoutRowsAt(*rows, w.path);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->type, w.kind);
        // A row that stores no visibility counts as hidden here, so nodes meant to be visible must
        // say so in the file.
        EXPECT_EQ(found[0]->v.value_or(false), w.visible);
    }
    // The names the red dots and the page look-ups address stand once in the whole file.
    for (const char* name : {"paylist_btn1", "paylist_btn3", "paylist_extend_btn", "paylist_claim_btn1",
                             "paylist_lottery_btn", "paylist_bg6"}) {
        // The path check above cannot notice a second node of the same name elsewhere in the file,
        // so these names are counted over all rows. A look-up by name alone could otherwise land
        // on the wrong node.
        int n = 0;
        for (const auto& r : *rows)
            n += r.n == name;
        EXPECT_EQ(n, 1) << name;
    }
    screentest::expectBuiltRoot(file, "PanelPayList", 1000, 620);
}

} // namespace panel_pay_list_test

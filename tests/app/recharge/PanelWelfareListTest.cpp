// The welfare list through the real panel manager: the opening's request and guide report, the
// page buttons that only ask, the pages the server's pushes show, the three orderings of the list
// pages with their claim states and claims (the guide report before an achievement claim), the
// achievements' animations, page 4's
// bar (a target of 0 or less included), the redeem-code box, the close report, a red dot on a page
// button, pushes that change nothing, and the layout's named nodes.
#include "app/panels/recharge/PanelWelfareList.h"

#include "app/Notify.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedDot.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "core/AnimationManager.h"
#include "host/EditBox.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace panel_welfare_list_test {

using nlohmann::json;
using utiltest::tapThrough;

// The panel manager opens and looks up the screen by this key, while pushes reach it under the
// name PanelWelfareList; the two names are not interchangeable.
constexpr const char* kWelfareKey = "extend_welfare";
constexpr const char* kWelfarePath = "gui.PanelWelfareList.handlePanelData";
// Guide reports go to their own path, so scriptsTo(kWelfarePath) leaves them out. Tests that care
// about the order of a request and its report compare the whole of scripts() instead.
constexpr const char* kWelfareGuidePath = "gui.constraintGuidance.handlePanelData";
constexpr const char* kWelfareLayout = "uilayout/PanelWelfareList.uif";

// The tests expect index 16 on opening, 17 on a tap of page button 2, 18 before an achievement
// claim and 19 on closing.
json welfareGuide(int index) {
    return {{"actionid", "check"}, {"index", index}};
}

// An achievement or rebate entry.
json welfareTask(const std::string& brief, json schedule, json target, int finished, json awards = json::array()) {
    // schedule and target are json rather than int so that a test can send text or leave a value
    // unreadable; both are moved in unchanged.
    json e{{"brief", brief}, {"schedule", std::move(schedule)}, {"isfinished", finished}, {"awardItem", awards}};
    // A null target leaves the key out altogether, which is not the same case as a target of 0: on
    // page 4 a target of 0 can be claimed, a missing one cannot.
    if (!target.is_null())
        e["task_target"] = std::move(target);
    return e;
}

// Tests drive the screen from outside: open it, push a server message, advance frames, then read
// widgets by node name. Lookups are repeated after each push instead of holding cells, because a
// refreshed list may put another entry into a row.
class WelfareScreen : public screentest::ScreenFixture {
protected:
    // The scene's layer panel is global and the red dot test replaces it. Saving it here and
    // restoring it in the destructor keeps that change from reaching the next test.
    WelfareScreen() : savedLayerPanel(UISceneGame.m_LayerPanel) {}
    ~WelfareScreen() override { UISceneGame.m_LayerPanel = savedLayerPanel; }

    // The ASSERT in this helper ends the helper alone, not the calling test; a failed opening is
    // recorded and the test body still runs on.
    void welfareOpen() {
        open(kWelfareKey);
        frames(1);
        ASSERT_TRUE(isOpen(kWelfareKey));
    }
    // Two frames pass after the push, so callers can read pages and list cells straight away.
    void welfarePush(const json& body) {
        push("PanelWelfareList", body);
        frames(2);
    }
    void welfareFresh(int page, json data) { welfarePush({{"cmd", "fresh"}, {"pageId", page}, {"data", data}}); }
    PanelWelfareList* welfareModule() { return module<PanelWelfareList>(kWelfareKey); }
    host::WidgetPtr welfarePage(int page) {
        return widget(kWelfareKey, "welfarelist_extend_bg" + std::to_string(page));
    }
    // Index 0 of the result is page 1. A missing page reads the same as a hidden one, so a false
    // here does not prove that the node exists; the layout test covers that.
    std::vector<bool> welfareShownPages() {
        std::vector<bool> out;
        for (int p = 1; p <= 5; ++p) {
            auto w = welfarePage(p);
            out.push_back(w && w->isVisible());
        }
        return out;
    }
    // The flag runs opposite to what one may expect: the current page's button is the one that is
    // not highlighted, so page 1 gives false, true, true, true, true.
    std::vector<bool> welfareHighlights() {
        std::vector<bool> out;
        for (int p = 1; p <= 5; ++p) {
            auto w = widget(kWelfareKey, "welfarelist_btn" + std::to_string(p));
            out.push_back(w && w->isHighlighted());
        }
        return out;
    }
    // Rows count from 1. The table is searched for inside its page because pages 2, 3 and 4 each
    // have a node named sort_itembglist; a missing page or table gives null.
    host::WidgetPtr welfareCell(int page, int row) {
        auto page_ = welfarePage(page);
        auto table = page_ ? std::dynamic_pointer_cast<UITableView>(page_->findByName("sort_itembglist")) : nullptr;
        return table ? table->getModelByIndex(row) : nullptr;
    }
    // Names such as welfarelist_btn repeat in the cells and on page 5, so the search has to start
    // from the right parent. A null parent gives null, which lets the lookups be chained without
    // checks.
    static host::WidgetPtr welfarePart(const host::WidgetPtr& in, const std::string& name) {
        return in ? std::dynamic_pointer_cast<host::Widget>(in->findByName(name)) : nullptr;
    }
    static std::string welfareText(const host::WidgetPtr& in, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(welfarePart(in, name));
        return t ? t->getString() : "<none>";
    }
    static bool welfareShows(const host::WidgetPtr& in, const std::string& name) {
        auto w = welfarePart(in, name);
        return w && w->isVisible();
    }
    // The item type in a slot; 0 for an empty one, -1 for no slot.
    static int32_t welfareSlot(const host::WidgetPtr& in, const std::string& name) {
        // Keeping -1 apart from 0 means that an expected 0 proves the slot is there and holds
        // nothing.
        auto box = welfarePart(in, name);
        auto st = box ? UIItem::slotState(box->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId.value_or(0) : -1;
    }
    // A cell's claim state: button shown, button enabled, claimed mark, enabled and disabled captions.
    static std::vector<bool> welfareClaimState(const host::WidgetPtr& cell) {
        // The order of the five flags must match the three constants below. A null cell gives five
        // falses, which equals none of them, so a missing cell fails the comparison.
        auto button = welfarePart(cell, "welfarelist_btn");
        return {button && button->isVisible(), button && button->isEnabled(), welfareShows(cell, "welfarelist_claimed"),
                welfareShows(cell, "welfarelist_font_lq_enable"), welfareShows(cell, "welfarelist_font_lq_disable")};
    }
    // The edit box is a child of the label that shows the code, not a sibling, so the label has to
    // be found first.
    host::EditBoxPtr welfareBox() {
        auto label = widget(kWelfareKey, "welfarelist_text");
        return label ? std::dynamic_pointer_cast<host::EditBox>(label->getChildByName(PanelWelfareList::kCodeBox))
                     : nullptr;
    }
    // Plays one whole edit: keyboard open, text typed, keyboard closed. The closing matters, since
    // the screen takes the code when editing ends.
    void welfareType(const std::string& typed) {
        auto box = welfareBox();
        ASSERT_TRUE(box);
        box->openKeyboard();
        host::keyboard::type(typed);
        host::keyboard::close();
    }
    // Joins each alert as "message|type" from the events gathered so far. Tests clear events
    // beforehand when they want the alerts of one step.
    std::vector<std::string> welfareNotices() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.name == Notify::EVENT_ADD_ALERT)
                out.push_back(e.get<std::string>("msg", "") + "|" + e.get<std::string>("type", ""));
        return out;
    }

    std::shared_ptr<LayerPanel> savedLayerPanel;
};

// A claimed entry shows its mark alone: the button and both captions are gone.
const std::vector<bool> kWelfareClaimed{false, false, true, false, false};
const std::vector<bool> kWelfareDue{true, true, false, true, false};
// An entry in progress keeps its button on view, but disabled and with the disabled caption; that
// is what sets it apart from a claimed one.
const std::vector<bool> kWelfareInProgress{true, false, false, false, true};

TEST_F(WelfareScreen, OpeningAsksForPageOneThenReportsTheGuideStep) {
    welfareOpen();
    // Other scripts sent during the opening are filtered out while the order of these two kinds is
    // kept, so the comparison checks that the page request goes before the guide report.
    std::vector<std::pair<std::string, json>> sent;
    for (auto& [path, body] : scripts())
        if (path == kWelfarePath || path == kWelfareGuidePath)
            sent.emplace_back(path, body);
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, json>>{
                        {kWelfarePath, {{"actionid", "select"}, {"selectedPageId", 1}}},
                        {kWelfareGuidePath, welfareGuide(16)}}));
    // No push has arrived yet, so page 1 is on view from the opening itself and not from the
    // answer to the request.
    EXPECT_EQ(welfareShownPages(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(welfareHighlights(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(welfareModule()->page(), 1);
}

TEST_F(WelfareScreen, APageTapOnlyAsksAndTheServersPushShowsThePage) {
    welfareOpen();
    // Drops what the opening sent, so that comparing the full list below covers the tap and
    // nothing else.
    forgetRequests();
    tapThrough(widget(kWelfareKey, "welfarelist_btn3"));
    frames(1);
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kWelfarePath, {{"actionid", "select"}, {"selectedPageId", 3}}}}));
    EXPECT_EQ(welfareShownPages(), (std::vector<bool>{true, false, false, false, false})) << "not before the push";
    EXPECT_EQ(welfareModule()->page(), 1);

    forgetRequests();
    // Button 2 sends a guide report after its request, where button 3 above sent the request
    // alone.
    tapThrough(widget(kWelfareKey, "welfarelist_btn2"));
    frames(1);
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kWelfarePath, {{"actionid", "select"}, {"selectedPageId", 2}}},
                             {kWelfareGuidePath, welfareGuide(17)}}));

    // The last tap was on button 2, yet the push names page 3 and page 3 is shown: the page
    // follows the pageId of the push, not the latest tap.
    welfareFresh(3, json::array());
    EXPECT_EQ(welfareShownPages(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(welfareModule()->page(), 3);
    // The other buttons are redrawn highlighted; the tapped one is left in its normal state.
    EXPECT_EQ(welfareHighlights(), (std::vector<bool>{true, true, false, true, true}));
    // This push has no data key, and the page is still switched to.
    welfarePush({{"cmd", "fresh"}, {"pageId", 5}});
    EXPECT_EQ(welfareShownPages(), (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(WelfareScreen, PageOneShowsTheCountsAndReward_AndItsButtonAlwaysClaims) {
    welfareOpen();
    // The first text pairs killed_count with task_target (12/50), the second claim_count with
    // max_claim_times (1/3). Two rewards are sent but the page has one slot, which takes the
    // first, 10001.
    welfareFresh(1, json::array({json{{"killed_count", 12},
                                      {"task_target", 50},
                                      {"claim_count", 1},
                                      {"max_claim_times", 3},
                                      {"awardItem", {{10001, 2}, {10002, 1}}}}}));
    auto page = welfarePage(1);
    EXPECT_EQ(welfareText(page, "welfarelist_task_tips"), "12/50");
    EXPECT_EQ(welfareText(page, "welfarelist_lq_tips"), "1/3");
    EXPECT_EQ(welfareSlot(page, "welfarelist_reward_item"), 10001);
    forgetRequests();
    // With 12 of 50 the target is not reached and the claim is sent all the same. It carries the
    // page and no task_id, since this page holds a single record.
    tapThrough(widget(kWelfareKey, "welfarelist_btn_ry"));
    frames(1);
    EXPECT_EQ(scriptsTo(kWelfarePath), (std::vector<json>{{{"actionid", "claim"}, {"pageId", 1}}}));

    // Counts that are no numbers read 0; a record without a reward empties the slot.
    welfareFresh(1, json::array({json{{"killed_count", "很多"}, {"claim_count", json::array()}}}));
    // The text and the empty array read as 0, and so do the two keys left out of this record,
    // hence 0/0 in both labels.
    EXPECT_EQ(welfareText(page, "welfarelist_task_tips"), "0/0");
    EXPECT_EQ(welfareText(page, "welfarelist_lq_tips"), "0/0");
    EXPECT_EQ(welfareSlot(page, "welfarelist_reward_item"), 0);
}

TEST_F(WelfareScreen, AchievementsShowClaimableThenInProgressThenClaimed_AndAClaimReportsFirst) {
    welfareOpen();
    // The position in this list matters twice: it is the task_id a claim sends, and it differs
    // from the row the entry is shown in.
    welfareFresh(2, json::array({welfareTask("击杀首领", 3, 5, 0, {{10001, 1}}), // in progress
                                 welfareTask("升级", 5, 5, 1, {{10002, 1}}),     // claimed
                                 welfareTask("强化", 9, 5, 0, {{10003, 1}}),     // reached
                                 welfareTask("打宝", 1, 5, 1, {{10004, 1}})}));  // below and claimed
    ASSERT_EQ(welfareModule()->entries(2).size(), 4u);
    // Sent as 1 to 4, the entries appear as 3, 1, 4, 2. The two claimed ones do not keep their
    // sending order: the one at 1/5 stands before the one at 5/5.
    const std::vector<std::pair<std::string, std::vector<bool>>> want{{"强化：9/5", kWelfareDue},
                                                                      {"击杀首领：3/5", kWelfareInProgress},
                                                                      {"打宝：1/5", kWelfareClaimed},
                                                                      {"升级：5/5", kWelfareClaimed}};
    // The reward types follow the same order, which shows that a cell's text, state and slot all
    // come from one entry.
    const std::vector<int32_t> rewards{10003, 10001, 10004, 10002};
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        auto cell = welfareCell(2, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(welfareText(cell, "welfarelist_task_brief"), want[row - 1].first);
        EXPECT_EQ(welfareClaimState(cell), want[row - 1].second);
        EXPECT_EQ(welfareSlot(cell, "welfarelist_award_item"), rewards[row - 1]);
    }
    forgetRequests();
    // Row 1 holds the entry that was sent third, so the claim must say task_id 3. Sending the row
    // number would claim another achievement.
    tapThrough(welfarePart(welfareCell(2, 1), "welfarelist_btn"));
    frames(1);
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kWelfareGuidePath, welfareGuide(18)},
                             {kWelfarePath, {{"actionid", "claim"}, {"pageId", 2}, {"task_id", 3}}}}));
    // A button below its target is disabled and claims nothing.
    forgetRequests();
    tapThrough(welfarePart(welfareCell(2, 2), "welfarelist_btn"));
    frames(1);
    EXPECT_TRUE(scripts().empty());
}

TEST_F(WelfareScreen, AnAchievementCellPlaysItsAnimationAndAReusedCellDropsIt) {
    welfareOpen();
    json withEffect = welfareTask("击杀首领", 1, 5, 0);
    // ng_pos is applied to the animation node and ng_scale, a percentage, to its holder: 80 gives
    // a holder scale of 0.8.
    withEffect.update({{"ng_type", 9}, {"ng_id", 300031}, {"ng_pos", {10, 20}}, {"ng_scale", 80}});
    welfareFresh(2, json::array({withEffect}));
    auto holder = welfarePart(welfareCell(2, 1), "welfarelist_effect_label");
    ASSERT_TRUE(holder);
    auto effect = holder->getChildByName("mspriteEffect");
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->getPosition().x, 10);
    EXPECT_FLOAT_EQ(effect->getPosition().y, 20);
    EXPECT_FLOAT_EQ(holder->getScaleX(), 0.8f);

    // The new entry has no animation fields. The old animation has to be removed and the holder's
    // scale put back to 1, or the row would go on showing the previous entry's effect at 0.8.
    welfareFresh(2, json::array({welfareTask("升级", 1, 5, 0)}));
    holder = welfarePart(welfareCell(2, 1), "welfarelist_effect_label");
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->getChildByName("mspriteEffect"));
    EXPECT_FLOAT_EQ(holder->getScaleX(), 1.0f) << "no scale given: the holder's own size";
}

TEST_F(WelfareScreen, AnAchievementAnimationWithNoGroupNumberPlaysFromTheCommonEffectGroup) {
    screentest::DeviceFiles device;
    // Both groups are given the same id, so the id cannot tell which one was played; the check
    // below has to read the group from the animation itself.
    device.atlas(AVATAR_RES::EFFECT, 300031, "common_");
    device.atlas(AVATAR_RES::TITLE, 300031, "title_");
    welfareOpen();
    const struct {
        const char* what;
        json group; // null: no ng_type
        int played;
    } cases[] = {
        {"no group", nullptr, AVATAR_RES::EFFECT},
        {"a group that is no number", "x", AVATAR_RES::EFFECT},
        {"a group of its own", AVATAR_RES::TITLE, AVATAR_RES::TITLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json entry = welfareTask("击杀首领", 1, 5, 0);
        entry.update({{"ng_id", 300031}, {"ng_pos", {10, 20}}});
        // A null group stands for a missing key, so it is left out of the entry rather than sent
        // as null.
        if (!c.group.is_null())
            entry["ng_type"] = c.group;
        welfareFresh(2, json::array({entry}));
        auto holder = welfarePart(welfareCell(2, 1), "welfarelist_effect_label");
        ASSERT_TRUE(holder);
        auto sprite = std::dynamic_pointer_cast<host::Sprite>(holder->getChildByName("mspriteEffect"));
        ASSERT_TRUE(sprite);
        // The animation hangs on the sprite as user data. The lookup returns a pointer to a shared
        // pointer, so both have to be tested before the group is read.
        const auto* anim = sprite->getUser<core::AnimationPtr>("animation");
        ASSERT_TRUE(anim && *anim);
        EXPECT_EQ((*anim)->group, c.played);
        EXPECT_EQ((*anim)->id, 300031);
        EXPECT_FLOAT_EQ(sprite->getPosition().x, 10);
    }
    // Without an id there is nothing to play.
    json noId = welfareTask("击杀首领", 1, 5, 0);
    // The reverse of the cases above: a group without an id, after which the holder must have no
    // animation child.
    noId["ng_type"] = 9;
    welfareFresh(2, json::array({noId}));
    auto holder = welfarePart(welfareCell(2, 1), "welfarelist_effect_label");
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->getChildByName("mspriteEffect"));
}

TEST_F(WelfareScreen, HandInOffersWithClaimsLeftComeFirst_AndWithoutAnItemNeverEnable) {
    welfareOpen();
    // On this page task_target is the type of the item to hand in, not a count to reach. The third
    // offer leaves it out.
    welfareFresh(
        3, json::array(
               {json{{"brief", "回收头盔"}, {"canClaimTimes", 0}, {"awardItem", {{10001, 1}}}, {"task_target", 20001}},
                json{{"brief", "回收武器"}, {"canClaimTimes", 2}, {"awardItem", {{10002, 1}}}, {"task_target", 20002}},
                json{{"brief", "回收戒指"}, {"canClaimTimes", 1}, {"awardItem", {{10003, 1}}}}}));
    struct Row {
        std::string brief, left;
        int32_t reward, need;
        bool enabled;
    };
    // The offers were sent with 0, 2 and 1 claims left and appear as 2, 1, 0. The middle row has a
    // claim left but no item to hand in, so its slot reads 0 and its button stays disabled; the
    // last has an item but no claim left.
    const std::vector<Row> want{{"回收武器", "2", 10002, 20002, true},
                                {"回收戒指", "1", 10003, 0, false},
                                {"回收头盔", "0", 10001, 20001, false}};
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        const Row& w = want[row - 1];
        auto cell = welfareCell(3, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(welfareText(cell, "welfarelist_name_tips"), w.brief);
        EXPECT_EQ(welfareText(cell, "welfarelist_claim_count"), w.left);
        EXPECT_EQ(welfareSlot(cell, "welfarelist_reward_item"), w.reward);
        EXPECT_EQ(welfareSlot(cell, "welfarelist_need_item"), w.need);
        auto button = welfarePart(cell, "welfarelist_btn");
        ASSERT_TRUE(button);
        // The button stays on view even with no claims left, unlike the achievement and rebate
        // pages, where a claimed entry hides it.
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->isEnabled(), w.enabled);
        EXPECT_EQ(welfareShows(cell, "welfarelist_font_lq_enable"), w.enabled);
        EXPECT_EQ(welfareShows(cell, "welfarelist_font_lq_disable"), !w.enabled);
    }
    forgetRequests();
    // Row 1 was sent second, so the claim says task_id 2.
    tapThrough(welfarePart(welfareCell(3, 1), "welfarelist_btn"));
    frames(1);
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kWelfarePath, {{"actionid", "claim"}, {"pageId", 3}, {"task_id", 2}}}}))
        << "no guide report on this page";
}

TEST_F(WelfareScreen, RebateGoalsPutClaimedLast_AndTheBarNeverDividesByItsTarget) {
    welfareOpen();
    // The claimed goal is sent first and has to end up in row 2. The other is past its target: its
    // text keeps the real 150/100, while the bar stops at full width, 1.0.
    welfareFresh(4, json::array({welfareTask("击杀500只", 500, 500, 1, {{10001, 1}}),
                                 welfareTask("击杀100只", 150, 100, 0, {{10002, 1}, {10003, 5}})}));
    auto first = welfareCell(4, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(welfareText(first, "welfarelist_task_brief"), "击杀100只");
    EXPECT_EQ(welfareText(first, "welfarelist_task_tips"), "150/100");
    EXPECT_FLOAT_EQ(welfarePart(first, "welfarelist_progress_bar")->getScaleX(), 1.0f);
    EXPECT_EQ(welfareClaimState(first), kWelfareDue);
    EXPECT_EQ(welfareSlot(first, "welfarelist_reward_item1"), 10002);
    EXPECT_EQ(welfareSlot(first, "welfarelist_reward_item2"), 10003);
    EXPECT_EQ(welfareClaimState(welfareCell(4, 2)), kWelfareClaimed);
    forgetRequests();
    // Again the position in the sent list, 2, and not the row; the full comparison also shows that
    // no guide report goes out here.
    tapThrough(welfarePart(first, "welfarelist_btn"));
    frames(1);
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{
                             {kWelfarePath, {{"actionid", "claim"}, {"pageId", 4}, {"task_id", 2}}}}));

    struct Case {
        // Values are json so that text and missing targets can be sent; share is the horizontal
        // scale expected of the bar.
        json schedule, target;
        float share;
        std::vector<bool> state;
    };
    // With a target above 0 the bar is the quotient: 50 of 100 gives 0.5, and the texts "60" and
    // "120" give the same. With 0 or less it is full for progress above 0 and empty otherwise, and
    // the goal is due because 0 reaches 0 and 3 reaches -2. A missing target also fills the bar at
    // 7, but the goal stays in progress.
    const std::vector<Case> cases{
        {50, 100, 0.5f, kWelfareInProgress},
        {0, 0, 0.0f, kWelfareDue},
        {5, 0, 1.0f, kWelfareDue},
        {3, -2, 1.0f, kWelfareDue},
        {0, -2, 0.0f, kWelfareDue},
        {"x", 100, 0.0f, kWelfareInProgress},
        {"60", "120", 0.5f, kWelfareInProgress},
        {7, nullptr, 1.0f, kWelfareInProgress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schedule.dump() + " of " + c.target.dump());
        // Every case replaces the whole list with one entry, so the cell to read is row 1 each
        // time.
        welfareFresh(4, json::array({welfareTask("击杀", c.schedule, c.target, 0)}));
        auto cell = welfareCell(4, 1);
        ASSERT_TRUE(cell);
        EXPECT_FLOAT_EQ(welfarePart(cell, "welfarelist_progress_bar")->getScaleX(), c.share);
        EXPECT_EQ(welfareClaimState(cell), c.state);
    }
}

TEST_F(WelfareScreen, TheRedeemCodeIsTheBoxsTextWhenEditingEnds_AndAClaimNeedsOne) {
    welfareOpen();
    welfarePush({{"cmd", "fresh"}, {"pageId", 5}});
    // The claim button on page 5 bears the same name as those in the list cells, so it is looked
    // up inside its page.
    auto claim = welfarePart(welfarePage(5), "welfarelist_btn");
    ASSERT_TRUE(claim);
    forgetRequests();
    // The notice check reads every alert gathered so far, so alerts raised earlier are dropped
    // before the tap.
    events.clear();
    tapThrough(claim);
    frames(1);
    EXPECT_TRUE(scriptsTo(kWelfarePath).empty());
    EXPECT_EQ(welfareNotices(), (std::vector<std::string>{"请先输入兑换码|alert"}));

    welfareType("VIP888");
    EXPECT_EQ(welfareText(welfarePage(5), "welfarelist_text"), "VIP888");
    EXPECT_TRUE(welfareShows(welfarePage(5), "welfarelist_text"));
    EXPECT_EQ(welfareBox()->getText(), "") << "the box is emptied; the label shows the code";
    events.clear();
    // Two taps must send two equal claims; if the first one used up the code, the second would
    // raise the alert instead.
    for (int i = 0; i < 2; ++i) {
        tapThrough(claim);
        frames(1);
    }
    EXPECT_EQ(scriptsTo(kWelfarePath),
              (std::vector<json>(2, {{"actionid", "claim"}, {"pageId", 5}, {"strKey", "VIP888"}})))
        << "the code stays held after a claim";
    EXPECT_TRUE(welfareNotices().empty());

    // Editing again clears the label; ending it empty leaves no code.
    auto box = welfareBox();
    // Opening the keyboard is enough to blank the label, before anything is typed. Closing it with
    // nothing typed then replaces the held VIP888 with no code at all.
    box->openKeyboard();
    EXPECT_EQ(welfareText(welfarePage(5), "welfarelist_text"), "");
    host::keyboard::close();
    forgetRequests();
    tapThrough(claim);
    frames(1);
    EXPECT_TRUE(scriptsTo(kWelfarePath).empty());
    // Events were not cleared since the two claims, which raised no alert, so this one comes from
    // the last tap.
    EXPECT_EQ(welfareNotices(), (std::vector<std::string>{"请先输入兑换码|alert"}));
}

TEST_F(WelfareScreen, TheCloseButtonClosesTheScreenThenReportsTheGuideStep) {
    welfareOpen();
    forgetRequests();
    tapThrough(widget(kWelfareKey, "panel_close"));
    frames(1);
    EXPECT_FALSE(isOpen(kWelfareKey));
    // Closing may send other scripts first, so the test asks for the guide report to be the last
    // one and then for it to be the single report on its path.
    auto sent = scripts();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (std::pair<std::string, json>{kWelfareGuidePath, welfareGuide(19)}));
    EXPECT_EQ(scriptsTo(kWelfareGuidePath), (std::vector<json>{welfareGuide(19)}));
}

TEST_F(WelfareScreen, TheServersRedDotMarksAPageButton) {
    // The scene's layer has to point at the fixture's panels before the red dots are set up and
    // the push arrives; the destructor puts the old one back.
    UISceneGame.m_LayerPanel = panels;
    UIRedDot::init(scene);
    welfareOpen();
    // Index 1 in this push marks button 3, so the index is not the page number. Button 2 is
    // checked to show that the dot goes to one button and not to its neighbour.
    push("redPoint", json{{"lv", 1033}, {"visible", true}, {"index", 1}});
    frames(1);
    EXPECT_TRUE(widget(kWelfareKey, "welfarelist_btn3")->findByName("redPoint"));
    EXPECT_FALSE(widget(kWelfareKey, "welfarelist_btn2")->findByName("redPoint"));
}

TEST_F(WelfareScreen, PushesOfAnotherKindOrForNoPageChangeNothing) {
    welfareOpen();
    welfareFresh(2, json::array({welfareTask("强化", 9, 5, 0)}));
    // Page numbers just outside 1 to 5, a text, a missing number and another cmd. Each body
    // carries an empty list, so taking one for the current page would drop its entries from 1 to
    // 0.
    const std::vector<json> ignored{
        {{"cmd", "fresh"}, {"pageId", 0}, {"data", json::array()}},
        {{"cmd", "fresh"}, {"pageId", 6}, {"data", json::array()}},
        {{"cmd", "fresh"}, {"pageId", "三"}, {"data", json::array()}},
        {{"cmd", "fresh"}, {"data", json::array()}},
        {{"cmd", "other"}, {"pageId", 3}, {"data", json::array()}},
    };
    for (const json& body : ignored) {
        SCOPED_TRACE(body.dump());
        welfarePush(body);
        EXPECT_EQ(welfareModule()->page(), 2);
        EXPECT_EQ(welfareShownPages(), (std::vector<bool>{false, true, false, false, false}));
        EXPECT_EQ(welfareModule()->entries(2).size(), 1u);
    }
    // The body would be valid for this screen, but it is addressed to another panel and must not
    // switch the page.
    push("PanelSponsor", json{{"cmd", "fresh"}, {"pageId", 3}, {"data", json::array()}});
    frames(1);
    EXPECT_EQ(welfareModule()->page(), 2);

    // Malformed lists and entries show what reads, and nothing more.
    welfarePush({{"cmd", "fresh"}, {"pageId", 2}, {"data", "x"}});
    // A data value that is no list is still taken as an answer for the page: it empties the
    // entries instead of leaving the old one.
    EXPECT_TRUE(welfareModule()->entries(2).empty());
    // The number and the text in the list are dropped. The object stays, its brief 7 shown as text
    // and its missing counts as 0/0, while the unusable reward, place and id lead to an empty
    // slot.
    welfareFresh(2, json::array({5, "x", json{{"brief", 7}, {"awardItem", "x"}, {"ng_pos", {"a"}}, {"ng_id", 1e30}}}));
    ASSERT_EQ(welfareModule()->entries(2).size(), 1u);
    auto cell = welfareCell(2, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(welfareText(cell, "welfarelist_task_brief"), "7：0/0");
    EXPECT_EQ(welfareClaimState(cell), kWelfareInProgress) << "no target: never claimable";
    EXPECT_EQ(welfareSlot(cell, "welfarelist_award_item"), 0);
    forgetRequests();
    tapThrough(welfarePart(cell, "welfarelist_btn"));
    frames(1);
    EXPECT_TRUE(scripts().empty());

    // A place and scale far past a float's range stay finite, on their own side.
    json huge = welfareTask("击杀首领", 1, 5, 0);
    // A float ends near 3.4e38, so these values cannot be converted as they are, and dividing the
    // scale by 100 does not help. The text "-1e300" is read as a number too. Sign and finiteness
    // are checked, not the exact limit.
    huge.update({{"ng_type", 9}, {"ng_id", 300031}, {"ng_pos", {1e300, "-1e300"}}, {"ng_scale", 1e300}});
    welfareFresh(2, json::array({huge}));
    auto holder = welfarePart(welfareCell(2, 1), "welfarelist_effect_label");
    ASSERT_TRUE(holder);
    auto effect = holder->getChildByName("mspriteEffect");
    ASSERT_TRUE(effect);
    EXPECT_TRUE(std::isfinite(effect->getPosition().x) && effect->getPosition().x > 0) << effect->getPosition().x;
    EXPECT_TRUE(std::isfinite(effect->getPosition().y) && effect->getPosition().y < 0) << effect->getPosition().y;
    EXPECT_TRUE(std::isfinite(holder->getScaleX()) && holder->getScaleX() > 1) << holder->getScaleX();
}

TEST(WelfareListLayout, HoldsTheNamedNodesOfEveryPage) {
    using screentest::LayoutNode;
    const char* f = kWelfareLayout;
    // The last flag is true for page 1 and false for pages 2 to 5, in line with the opening, where
    // page 1 alone is on view.
    std::vector<LayoutNode> want{
        {f, "panel_close", "PanelWelfareList", 2, std::nullopt, true},
        {f, "welfarelist_extend_bg1", "PanelWelfareList", 0, std::nullopt, true},
        {f, "welfarelist_task_tips", "welfarelist_extend_bg1", 3, "", true},
        {f, "welfarelist_lq_tips", "welfarelist_extend_bg1", 3, "", true},
        {f, "welfarelist_reward_item", "welfarelist_extend_bg1", 1, std::nullopt, true},
        {f, "welfarelist_btn_ry", "welfarelist_extend_bg1", 2, std::nullopt, true},
        {f, "welfarelist_extend_bg5", "PanelWelfareList", 0, std::nullopt, false},
        {f, "welfarelist_text", "welfarelist_extend_bg5", 3, "", true},
        {f, "welfarelist_btn", "welfarelist_extend_bg5", 2, std::nullopt, true},
    };
    const std::vector<std::string> names{"荣耀配送", "成就奖励", "装备回收", "打怪返利", "兑换码"};
    // Each page button holds its caption as a child, so the caption's row names the button as its
    // parent.
    for (int p = 1; p <= 5; ++p) {
        const std::string n = std::to_string(p);
        want.push_back({f, "welfarelist_btn" + n, "PanelWelfareList", 2, std::nullopt, true});
        want.push_back({f, "welfarelist_btn_tips" + n, "welfarelist_btn" + n, 3, names[p - 1], true});
    }
    // The three lists share one node name and are told apart by their parent page.
    for (int p = 2; p <= 4; ++p) {
        want.push_back({f, "welfarelist_extend_bg" + std::to_string(p), "PanelWelfareList", 0, std::nullopt, false});
        want.push_back({f, "sort_itembglist", "welfarelist_extend_bg" + std::to_string(p), 9, std::nullopt, true});
    }
    screentest::expectLayoutRows(f, "PanelWelfareList", want);

    // Each list page's cell holds its own nodes.
    auto rows = UILayoutLoader::readRows(f);
    ASSERT_TRUE(rows);
    // Pairs each list page with the parts its cells are read by and the type number the layout
    // must give them. Renaming a node in the layout would make the lookups in the tests above
    // return null.
    const std::vector<std::pair<int, std::vector<std::pair<std::string, int>>>> cells{
        {2,
         {{"welfarelist_task_brief", 3},
          {"welfarelist_award_item", 1},
          {"welfarelist_effect_label", 0},
          {"welfarelist_btn", 2},
          {"welfarelist_claimed", 1}}},
        {3,
         {{"welfarelist_name_tips", 3},
          {"welfarelist_claim_count", 3},
          {"welfarelist_reward_item", 1},
          {"welfarelist_need_item", 1},
          {"welfarelist_btn", 2}}},
        {4,
         {{"welfarelist_task_brief", 3},
          {"welfarelist_task_tips", 3},
          {"welfarelist_progress_bar", 1},
          {"welfarelist_reward_item1", 1},
          {"welfarelist_reward_item2", 1},
          {"welfarelist_btn", 2},
          {"welfarelist_claimed", 1}}},
    };
    for (const auto& [page, nodes] : cells) {
        // Cell parts are addressed by full path, since a bare name such as welfarelist_btn matches
        // nodes on several pages. For page 2 the path starts
        // PanelWelfareList/welfarelist_extend_bg2/sort_itembglist/render/.
        const std::string at =
            "PanelWelfareList/welfarelist_extend_bg" + std::to_string(page) + "/sort_itembglist/render/";
        for (const auto& [name, kind] : nodes) {
            SCOPED_TRACE(at + name);
            const auto found = screentest::layoutRowsAt(*rows, at + name);
            // ASSERT rather than EXPECT, because the next line reads the first element.
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0]->type, kind);
        }
        // Both captions lie inside the claim button, one level deeper than the other parts.
        for (const char* caption : {"welfarelist_font_lq_enable", "welfarelist_font_lq_disable"}) {
            SCOPED_TRACE(at + caption);
            EXPECT_EQ(screentest::layoutRowsAt(*rows, at + "welfarelist_btn/" + caption).size(), 1u);
        }
    }
}

} // namespace panel_welfare_list_test

// The wolf-fang and dragon-heart rebate pages of the three halls: title, tips and texts per hall,
// each tier's claim state with its halo and enabling, the fragment drawn where a cell has room for
// it, the claim by position, and lists that scroll in every hall.
#include "EventHallPageFixture.h"

#include "host/TouchDispatcher.h"

namespace event_hall_rebate_pages_test {

using hallpagetest::hallAsk;
using hallpagetest::hallAskIndex;
using hallpagetest::hallItem;
using hallpagetest::HallOf;
using nlohmann::json;

// Holds what differs between the two rebates, so one test body can run for both. A test opens the
// tab, pushes a record under cmd, reads the cells of the page and expects a tap to send claim. The
// same cmd string is also the request that choosing the tab sends, so changing it affects both
// directions.
struct RebateKind {
    const char* tab;
    const char* page;
    const char* cmd;
    const char* claim;
    const char* title;
};
const RebateKind kRebateWolf{"tabName8", "langya", "updateLangYaData", "reqLangYaAwards", "img_langya"};
const RebateKind kRebateDragon{"tabName9", "longxin", "updateLongXinData", "reqLongXinAwards", "img_longxin"};

// Builds one tier of a record. The fragment has id 20001 and the rewards count up from 20002, so a
// slot's id tells which of them was drawn: rewards = 4 gives 20002 to 20005. useNum and ling are
// json so that a case can pass text or a list in place of a number.
json rebateTier(json useNum, json ling, int rewards = 1, const std::string& name = "碎片") {
    json awards = json::array();
    for (int i = 0; i < rewards; ++i)
        awards.push_back(hallItem(20002 + i, 2));
    return {{"name", name},     {"useNum", std::move(useNum)}, {"id", 20001}, {"num", 3},
            {"awards", awards}, {"ling", std::move(ling)}};
}

class EventHallRebates : public hallpagetest::HallPages {
protected:
    // Pushes a whole record. allUse is the amount that the tiers' useNum is measured against, and
    // time 40 is what the countdown later shows as 00时00分40S.
    void rebate(const HallOf& hall, const RebateKind& kind, json allUse, json tiers) {
        hallPush(hall,
                 {{"cmd", kind.cmd}, {"time", 40}, {"allUse", std::move(allUse)}, {"dataTable", std::move(tiers)}});
    }
    // Here n is the row in the list, counted from 1, not the position in the record; the two part
    // when an entry takes no cell. The result is empty for a row that has no cell at the moment,
    // which the scrolling test relies on.
    host::WidgetPtr tierCell(const HallOf& hall, const RebateKind& kind, int64_t n) {
        return cellOf(hall, kind.page, "awardsList", n);
    }
};

// The first loop covers the two halls whose tip is already right once the tab is chosen. The event
// hall follows separately, because its texts are checked after a record has been pushed.
TEST_F(EventHallRebates, EachChoiceSetsTheTitleAndTipThenAsks) {
    struct Case {
        HallOf hall;
        RebateKind kind;
        std::string tip;    // the page's labDesp after the choice
        std::string layout; // the page's root
    };
    // The celebration hall shows this one tip for both kinds, while the merged hall has a tip for
    // each.
    const std::string layoutTip = "温馨提示：活动期间内使用相应战鼓碎片后，可领取战鼓碎片";
    const std::vector<Case> cases{
        {hallpagetest::kCelebrationHall, kRebateWolf, layoutTip, "PanelCelebrationAct_huikui"},
        {hallpagetest::kCelebrationHall, kRebateDragon, layoutTip, "PanelCelebrationAct_huikui"},
        {hallpagetest::kHeQuHall, kRebateWolf, "温馨提示：活动期间内使用相应狼牙碎片后，可领取狼牙碎片",
         "PanelCelebrationAct_huikui"},
        {hallpagetest::kHeQuHall, kRebateDragon, "温馨提示：活动期间内使用相应龙心碎片后，可领取龙心碎片",
         "PanelCelebrationAct_huikui"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hall.key) + " " + c.kind.tab);
        // The second tab is there to give the test somewhere to go before it returns to the first.
        showTabs(c.hall, {c.kind.tab, "tabName1"});
        EXPECT_EQ(sent(c.hall).back(), hallAsk(c.kind.cmd));
        EXPECT_EQ(page(c.hall, c.kind.page)->getName(), c.layout);
        EXPECT_EQ(onPage<host::ImageView>(c.hall, c.kind.page, "imgTitleBg")->getTextureName(), c.kind.title);
        EXPECT_EQ(textOn(c.hall, c.kind.page, "labDesp"), c.tip);
        choose(c.hall, 2);
        // Drops the requests made so far, so the next check proves that coming back asks again,
        // and exactly once.
        forgetRequests();
        choose(c.hall, 1);
        EXPECT_EQ(sent(c.hall), (std::vector<json>{hallAsk(c.kind.cmd)}));
        close(c.hall.key);
        frames(1);
    }

    // The event hall writes its own tip and column caption when the record comes.
    const HallOf& hall = hallpagetest::kJingCaiHall;
    showTabs(hall, {"tabName8", "tabName9"});
    choose(hall, 2);
    // Both tabs have been opened by now. A shared page would let one kind's record overwrite the
    // other's texts.
    EXPECT_NE(page(hall, "langya"), page(hall, "longxin")) << "one page each";
    EXPECT_EQ(page(hall, "langya")->getName(), "PanelJingCaiAct_huikui");
    // The longxin tab is the chosen one here, so this record reaches the langya page while it is
    // not chosen and must still write its tip.
    rebate(hall, kRebateWolf, 0, json::array());
    rebate(hall, kRebateDragon, 0, json::array());
    EXPECT_EQ(textOn(hall, "langya", "LabDesp"), "温馨提示：活动期间内获取相应魂珠碎片后，可领取魂珠碎片");
    EXPECT_EQ(textOn(hall, "longxin", "LabDesp"), "温馨提示：活动期间内获取相应龙心碎片后，可领取龙心碎片");
    EXPECT_EQ(textOn(hall, "longxin", "labDesp2"), "获取数量");
    EXPECT_EQ(textOn(hall, "longxin", "labCount"), "00时00分40S");
    EXPECT_EQ(onPage<host::ImageView>(hall, "longxin", "imgTitleBg")->getTextureName(), "img_longxin");
}

TEST_F(EventHallRebates, ATiersClaimStateLightsAndEnablesByHall) {
    // The defaulted comparison checks all four fields at once, so one EXPECT_EQ covers the whole
    // look of a cell.
    struct Look {
        bool button, claimed;
        std::string halo;
        bool enabled;
        bool operator==(const Look&) const = default;
    };
    struct Case {
        const char* what;
        json allUse, ling;
        // The two looks differ only where the button shows but the need is not reached: the
        // celebration hall leaves it enabled without a halo, the other two disable it.
        Look celebration, others;
    };
    // Each tier needs 5. An allUse of 3 is below it, 5 already counts as reached, and 9 is past
    // it. A ling of 1 or 2 means claimed whatever allUse is, even 0.
    const std::vector<Case> cases{
        {"below the need", 3, 0, {true, false, "", true}, {true, false, "", false}},
        {"reached", 5, 0, {true, false, "btn_normal_light3", true}, {true, false, "btn_normal_light3", true}},
        {"past it", 9, 0, {true, false, "btn_normal_light3", true}, {true, false, "btn_normal_light3", true}},
        {"claimed", 9, 1, {false, true, "", true}, {false, true, "", true}},
        {"claimed below the need", 0, 2, {false, true, "", true}, {false, true, "", true}},
        {"a ling that is a text of digits reads as its number",
         0,
         "1",
         {false, true, "", true},
         {false, true, "", true}},
        {"a ling that is no number reads 0", 0, "x", {true, false, "", true}, {true, false, "", false}},
        {"a count that is text is read",
         "7",
         0,
         {true, false, "btn_normal_light3", true},
         {true, false, "btn_normal_light3", true}},
    };
    for (const auto& hall : hallpagetest::kAllThreeHalls) {
        SCOPED_TRACE(hall.key);
        // The std::string makes this a comparison of the text and not of pointers.
        const bool celebration = hall.key == std::string("PanelCelebrationAct");
        showTab(hall, "tabName9");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // The cell was lit and disabled by the record before, so each state is drawn in full.
            rebate(hall, kRebateDragon, 100, json::array({rebateTier(5, 0)}));
            // The push before gave the cell 100 of 5, which lights it; this one gives 0 of 5,
            // which takes the halo away again. A case that forgets to set the halo or the enabling
            // would therefore show what was left over.
            rebate(hall, kRebateDragon, 0, json::array({rebateTier(5, 0)}));
            rebate(hall, kRebateDragon, c.allUse, json::array({rebateTier(5, c.ling)}));
            auto cell = tierCell(hall, kRebateDragon, 1);
            ASSERT_TRUE(cell);
            auto button = in(cell, "btnLing");
            ASSERT_TRUE(button);
            // A hidden button's enabling is not checked: it is entered as true, which is why the
            // claimed rows of the table say true in the last field.
            const Look look{button->isVisible(), shown(in(cell, "imgYLQ")), haloOf(button),
                            button->isVisible() ? button->isEnabled() : true};
            EXPECT_EQ(look, celebration ? c.celebration : c.others);
        }
        close(hall.key);
        frames(1);
    }
}

// Covers the text of the need and the slots of a cell. The event hall's cell has a frame for the
// fragment and three for rewards; for the other two halls only one reward is checked and no
// fragment frame is expected.
TEST_F(EventHallRebates, CellsWriteTheNeedAndDrawTheFragmentWhereThereIsRoom) {
    struct Case {
        HallOf hall;
        RebateKind kind;
        std::string desp;
        // Three outcomes stay apart: no value when the cell has no such node, 0 for an empty slot,
        // and otherwise what the slot holds. The event hall's dragon-heart page expects -1 for the
        // same tier that gives 20001 on its wolf-fang page.
        std::optional<int32_t> fragment; // the cell's "icon": nothing when the cell has none
        std::vector<std::optional<int32_t>> rewards;
    };
    const std::vector<Case> cases{
        {hallpagetest::kCelebrationHall, kRebateWolf, "使用狼牙x5", std::nullopt, {20002}},
        {hallpagetest::kHeQuHall, kRebateWolf, "使用狼牙x5", std::nullopt, {20002}},
        {hallpagetest::kJingCaiHall, kRebateWolf, "获取狼牙x5", 20001, {20002, 20003, 20004}},
        {hallpagetest::kJingCaiHall, kRebateDragon, "获取狼牙x5", -1, {20002, 20003, 20004}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hall.key) + " " + c.kind.tab);
        showTab(c.hall, c.kind.tab);
        // Four rewards are sent, one more than the three frames compared, so 20005 must be left
        // out without disturbing the others.
        rebate(c.hall, c.kind, 0, json::array({rebateTier(5, 0, 4, "狼牙")}));
        auto cell = tierCell(c.hall, c.kind, 1);
        ASSERT_TRUE(cell);
        EXPECT_EQ(in<host::Text>(cell, "labDesp")->getString(), c.desp);
        EXPECT_EQ(slotOf(in(cell, "icon")), c.fragment);
        std::vector<std::optional<int32_t>> rewards;
        for (size_t i = 1; i <= c.rewards.size(); ++i)
            rewards.push_back(slotOf(in(cell, "icon" + std::to_string(i))));
        EXPECT_EQ(rewards, c.rewards) << "four rewards fill the cells there are";
        // With a single frame nothing could be left over from the first draw. With three, icon2
        // held 20003 and icon3 held 20004, and both must go back to 0.
        if (c.rewards.size() > 1) {
            // The cell drawn again for a tier of one reward shows that reward only.
            rebate(c.hall, c.kind, 0, json::array({rebateTier(5, 0, 1, "狼牙")}));
            // The cell is looked up again after the push, so the checks do not depend on the list
            // keeping the same widget.
            cell = tierCell(c.hall, c.kind, 1);
            ASSERT_TRUE(cell);
            EXPECT_EQ(slotOf(in(cell, "icon1")), 20002);
            EXPECT_EQ(slotOf(in(cell, "icon2")), 0) << "emptied, the frame left shown";
            EXPECT_EQ(slotOf(in(cell, "icon3")), 0);
        }
        close(c.hall.key);
        frames(1);
    }
}

// An allUse of 10 covers needs of 1 and 2, so the buttons are enabled in all three halls and a tap
// can send its claim.
TEST_F(EventHallRebates, AClaimSendsTheTiersPositionInTheRecord) {
    for (const auto& hall : hallpagetest::kAllThreeHalls) {
        SCOPED_TRACE(hall.key);
        showTabs(hall, {"tabName8", "tabName9"});
        choose(hall, 2);
        // The "x" takes no cell but keeps its place in the count: the tier with need 2 is row 2 in
        // the list and position 3 in the record. A claim built from the row would ask for the
        // wrong tier.
        rebate(hall, kRebateWolf, 10, json::array({rebateTier(1, 0), "x", rebateTier(2, 0)}));
        rebate(hall, kRebateDragon, 10, json::array({rebateTier(1, 0), rebateTier(2, 0)}));
        forgetRequests();
        utiltest::tapThrough(in(tierCell(hall, kRebateDragon, 2), "btnLing"));
        EXPECT_EQ(sent(hall), (std::vector<json>{hallAskIndex("reqLongXinAwards", 2)}));
        choose(hall, 1);
        // Choosing a tab sends a request of its own, which has to be dropped before the taps are
        // compared.
        forgetRequests();
        // Row 2 is tapped before row 1, so the expected positions come as 3 and then 1.
        utiltest::tapThrough(in(tierCell(hall, kRebateWolf, 2), "btnLing"));
        utiltest::tapThrough(in(tierCell(hall, kRebateWolf, 1), "btnLing"));
        EXPECT_EQ(sent(hall),
                  (std::vector<json>{hallAskIndex("reqLangYaAwards", 3), hallAskIndex("reqLangYaAwards", 1)}));
        close(hall.key);
        frames(1);
    }
}

// Uses eight tiers with needs 1 to 8 and an allUse of 100, so the last button is enabled in each
// hall once the scroll has reached it.
TEST_F(EventHallRebates, EveryHallsRebateListsScrollToTheirLastTier) {
    struct Case {
        HallOf hall;
        RebateKind kind;
    };
    const std::vector<Case> cases{
        {hallpagetest::kCelebrationHall, kRebateWolf}, {hallpagetest::kCelebrationHall, kRebateDragon},
        {hallpagetest::kHeQuHall, kRebateWolf},        {hallpagetest::kHeQuHall, kRebateDragon},
        {hallpagetest::kJingCaiHall, kRebateWolf},     {hallpagetest::kJingCaiHall, kRebateDragon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hall.key) + " " + c.kind.tab);
        showTab(c.hall, c.kind.tab);
        json tiers = json::array();
        for (int i = 1; i <= 8; ++i)
            tiers.push_back(rebateTier(i, 0));
        rebate(c.hall, c.kind, 100, tiers);
        auto view = onPage<UITableView>(c.hall, c.kind.page, "awardsList");
        ASSERT_TRUE(view);
        // Without this check a list that shows all its rows at once would pass without scrolling
        // at all.
        ASSERT_FALSE(tierCell(c.hall, c.kind, 8)) << "the last tier lies below the view";

        // A finger drags the list up, in steps.
        auto& touches = host::TouchDispatcher::shared();
        const host::Size size = view->getContentSize();
        // The drag starts near the bottom edge and y grows upwards, so twenty steps of 60 move the
        // finger 1200 up. A frame runs after each step to let the list follow.
        host::Vec2 at = view->convertToWorldSpace({size.width / 3, 20});
        touches.touchBegan(1, at);
        for (int step = 0; step < 20; ++step) {
            at.y += 60;
            touches.touchMoved(1, at);
            frames(1);
        }
        touches.touchEnded(1, at);
        // Gives the list time to come to rest before the cell is looked up and tapped.
        seconds(2);
        auto last = tierCell(c.hall, c.kind, 8);
        ASSERT_TRUE(last) << "scrolled into view";
        forgetRequests();
        utiltest::tapThrough(in(last, "btnLing"));
        EXPECT_EQ(sent(c.hall), (std::vector<json>{hallAskIndex(c.kind.claim, 8)}));
        close(c.hall.key);
        frames(1);
    }
}

// The slider is judged by its visibility and not by its existence: the thumb must be there in all
// six cases, also where it is expected to stay hidden.
TEST_F(EventHallRebates, TheSliderShowsWhileScrollingInTheMergedWolfFangAndBothEventHallPagesOnly) {
    struct Case {
        HallOf hall;
        RebateKind kind;
        bool slider;
    };
    const std::vector<Case> cases{
        {hallpagetest::kCelebrationHall, kRebateWolf, false}, {hallpagetest::kCelebrationHall, kRebateDragon, false},
        {hallpagetest::kHeQuHall, kRebateWolf, true},         {hallpagetest::kHeQuHall, kRebateDragon, false},
        {hallpagetest::kJingCaiHall, kRebateWolf, true},      {hallpagetest::kJingCaiHall, kRebateDragon, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hall.key) + " " + c.kind.tab);
        showTab(c.hall, c.kind.tab);
        json tiers = json::array();
        for (int i = 1; i <= 8; ++i)
            tiers.push_back(rebateTier(i, 0));
        rebate(c.hall, c.kind, 100, tiers);
        auto view = onPage<UITableView>(c.hall, c.kind.page, "awardsList");
        ASSERT_TRUE(view);
        auto thumb = view->getSliderThumb();
        ASSERT_TRUE(thumb) << "a list from a layout has its slider";
        // The slider shows while the list scrolls.
        auto& touches = host::TouchDispatcher::shared();
        host::Vec2 at = view->convertToWorldSpace({view->getContentSize().width / 3, 20});
        touches.touchBegan(1, at);
        // Three steps of 40 are enough to set the list moving; the last tier need not be reached.
        for (int step = 0; step < 3; ++step) {
            at.y += 40;
            touches.touchMoved(1, at);
            frames(1);
        }
        touches.touchEnded(1, at);
        // Only one frame runs after the release, unlike the long wait in the scrolling test,
        // because the slider is to be seen while the list still scrolls.
        frames(1);
        EXPECT_EQ(thumb->isVisible(), c.slider);
        EXPECT_EQ(view->getSliderTrack()->isVisible(), c.slider);
        close(c.hall.key);
        frames(1);
    }
}

// Pushes values of the wrong type through the same path as a good record. The second tier gets no
// check of its own, but the third can only be right if drawing got past it.
TEST_F(EventHallRebates, TiersOfTheWrongShapeDrawWithoutFailing) {
    const HallOf& hall = hallpagetest::kJingCaiHall;
    showTab(hall, "tabName8");
    // The allUse "x" counts as 0 and the first tier is an empty object, so its need is 0 as well
    // and its name is empty, which gives 获取x0. In the third, the number 5 is written as the name
    // and 1e300 as 1e+300.
    rebate(hall, kRebateWolf, "x",
           json::array({json::object(), json{{"awards", "x"}, {"id", "y"}, {"useNum", json::array()}},
                        json{{"name", 5}, {"useNum", 1e300}, {"ling", true}}}));
    auto first = tierCell(hall, kRebateWolf, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(in<host::Text>(first, "labDesp")->getString(), "获取x0");
    EXPECT_EQ(slotOf(in(first, "icon")), 0) << "no fragment to draw: an empty slot in the frame";
    EXPECT_EQ(slotOf(in(first, "icon1")), 0);
    EXPECT_TRUE(shown(in(first, "btnLing"))) << "reached: 0 of 0";
    auto third = tierCell(hall, kRebateWolf, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(in<host::Text>(third, "labDesp")->getString(), "获取5x1e+300");
    EXPECT_TRUE(shown(in(third, "btnLing"))) << "a ling that is no number reads 0";
    // A text in place of the tiers must empty the list; the three rows of the push before may not
    // stay.
    rebate(hall, kRebateWolf, 0, "tiers");
    EXPECT_EQ(onPage<UITableView>(hall, "langya", "awardsList")->getTotalLength(), 0);
}

} // namespace event_hall_rebate_pages_test

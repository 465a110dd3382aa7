// The ranking pages (spent ingots in the celebration halls, recharged gold in the event hall) and
// the event hall's cumulative spending page: own place and total, holders and empty places, reward
// cells left alone past a place's rewards, tier states, the claim by the tier's key, and the held
// explanation.
#include "EventHallPageFixture.h"

#include "app/Notify.h"
#include "app/layers/LayerAlert.h"
#include "host/TouchDispatcher.h"

namespace event_hall_spend_pages_test {

using hallpagetest::hallAsk;
using hallpagetest::hallAskIndex;
using hallpagetest::hallItem;
using hallpagetest::HallOf;
using nlohmann::json;

// Builds one place of a ranking push; each id becomes a reward of one piece. The list starts as
// json::array(), so a place without ids still carries [] and not null.
json rankPlace(const std::string& name, std::vector<int32_t> ids) {
    json awards = json::array();
    for (int32_t id : ids)
        awards.push_back(hallItem(id, 1));
    return {{"name", name}, {"awards", awards}};
}

// Runs the same checks over three halls that draw their ranking on a page named "xiaofei" with the
// same widget names. What differs between them sits in rankHalls, so a further hall is a further
// entry there.
class EventHallRanks : public hallpagetest::HallPages {
protected:
    // ask is the request expected when the tab is chosen, cmd the push the hall must draw,
    // otherCmd the ranking push it must ignore. ask and cmd are separate because they can differ:
    // the last entry asks updateRechargeData and draws updateRechargeRankData.
    struct RankHall {
        HallOf hall;
        const char* ask;
        const char* cmd;
        const char* otherCmd;
        const char* totalText;
        const char* threshold;
    };
    const std::vector<RankHall> rankHalls{
        {hallpagetest::kCelebrationHall, "updateXiaoFeiData", "updateXiaoFeiData", "updateRechargeRankData",
         "已消费元宝：", "消费满30万金币"},
        {hallpagetest::kHeQuHall, "updateXiaoFeiData", "updateXiaoFeiData", "updateRechargeRankData", "已消费元宝：",
         "消费满30万金币"},
        {hallpagetest::kJingCaiHall, "updateRechargeData", "updateRechargeRankData", "updateXiaoFeiData",
         "已充值金币：", "充值满50万金币"},
    };
    void rank(const RankHall& r, json places, json myRank, json total = 1234) {
        hallPush(r.hall, {{"cmd", r.cmd},
                          {"time", 10},
                          {"awards", std::move(places)},
                          {"myRank", std::move(myRank)},
                          {"curXiaoFei", std::move(total)}});
    }
    std::optional<int32_t> rankCell(const HallOf& hall, int place, int reward) {
        return slotOf(onPage(hall, "xiaofei", "icon" + std::to_string(place) + "_" + std::to_string(reward)));
    }
};

TEST_F(EventHallRanks, EachHallAsksItsOwnRecordAndWritesItsTexts) {
    for (const auto& r : rankHalls) {
        SCOPED_TRACE(r.hall.key);
        showTab(r.hall, "tabName7");
        EXPECT_EQ(sent(r.hall).back(), hallAsk(r.ask));
        auto built = page(r.hall, "xiaofei");
        ASSERT_TRUE(built);
        // The merged-server hall's page bears the celebration hall's name, so just the last entry
        // has a name of its own. Wrapping the literal in std::string compares the text and not two
        // pointers.
        EXPECT_EQ(built->getName(), r.hall.key == std::string("PanelJingCaiAct") ? "PanelJingCaiAct_xiaofei"
                                                                                 : "PanelCelebrationAct_xiaofei");

        // The foreign push carries rank 3 on purpose: were it drawn, the label would read 第3名 and
        // not the unranked text.
        hallPush(r.hall, {{"cmd", r.otherCmd}, {"time", 10}, {"awards", json::array()}, {"myRank", 3}});
        EXPECT_EQ(textOn(r.hall, "xiaofei", "labMyRank"), "未上榜") << "the other hall's cmd draws nothing";

        struct Case {
            json myRank;
            std::string shows;
        };
        // A rank counts from 1 up; zero, negative numbers, text and null read as unranked. The
        // order matters: 0 follows 3 and -2 follows 1, so a label left over from the push before
        // would be noticed.
        for (const Case& c : {Case{3, "第3名"}, Case{0, "未上榜"}, Case{1, "第1名"}, Case{-2, "未上榜"},
                              Case{"abc", "未上榜"}, Case{nullptr, "未上榜"}}) {
            SCOPED_TRACE(c.myRank.dump());
            rank(r, json::array(), c.myRank);
            EXPECT_EQ(textOn(r.hall, "xiaofei", "labMyRank"), c.shows);
        }
        EXPECT_EQ(textOn(r.hall, "xiaofei", "labMyXiaoFei"), std::string(r.totalText) + "1234");
        rank(r, json::array(), 0, "x");
        EXPECT_EQ(textOn(r.hall, "xiaofei", "labMyXiaoFei"), std::string(r.totalText) + "0");
        EXPECT_EQ(textOn(r.hall, "xiaofei", "labName1_0_0_1"), r.threshold);
        EXPECT_EQ(textOn(r.hall, "xiaofei", "labCount"), "00时00分10S");
        close(r.hall.key);
        frames(1);
    }
}

TEST_F(EventHallRanks, PlacesShowHoldersOrTheirMarkAndLeaveCellsPastTheirRewards) {
    for (const auto& r : rankHalls) {
        SCOPED_TRACE(r.hall.key);
        showTab(r.hall, "tabName7");
        rank(r,
             json::array({rankPlace("甲", {20001, 20002, 20003}), rankPlace("乙", {20004, 20005, 20006}),
                          rankPlace("丙", {20007})}),
             1);
        EXPECT_EQ(rankCell(r.hall, 2, 3), 20006);
        EXPECT_EQ(rankCell(r.hall, 3, 2), std::optional<int32_t>(-1)) << "the layout's empty frame";

        // Place 2 now has two rewards and nobody; a fourth place has no row.
        const std::string tagged = "<font color=#ff0000>丁</font>";
        // The text in third place must still use up its row: were it skipped, 戊 would move into
        // row 3 instead of being dropped as a fourth place.
        rank(r,
             json::array({rankPlace(tagged, {20008, 20009, 20010}), rankPlace("", {20011, 20012}), "x",
                          rankPlace("戊", {20001})}),
             0);
        // The first five cells come from this push. The sixth, cell 2_3, still holds 20006 from
        // the push before, because place 2 now brings two rewards and a cell past them is left as
        // it is.
        EXPECT_EQ((std::vector<std::optional<int32_t>>{rankCell(r.hall, 1, 1), rankCell(r.hall, 1, 2),
                                                       rankCell(r.hall, 1, 3), rankCell(r.hall, 2, 1),
                                                       rankCell(r.hall, 2, 2), rankCell(r.hall, 2, 3)}),
                  (std::vector<std::optional<int32_t>>{20008, 20009, 20010, 20011, 20012, 20006}));
        EXPECT_TRUE(shownOn(r.hall, "xiaofei", "labName1"));
        EXPECT_EQ(textOn(r.hall, "xiaofei", "labName1"), tagged) << "a name is plain text";
        // The picture and the name label take turns: a holder hides the picture, an empty name
        // hides the label and shows the picture.
        EXPECT_FALSE(shownOn(r.hall, "xiaofei", "img1"));
        EXPECT_FALSE(shownOn(r.hall, "xiaofei", "labName2"));
        EXPECT_TRUE(shownOn(r.hall, "xiaofei", "img2"));
        // A place that is no record changes nothing of its row.
        EXPECT_EQ(textOn(r.hall, "xiaofei", "labName3"), "丙");
        EXPECT_TRUE(shownOn(r.hall, "xiaofei", "labName3"));
        EXPECT_EQ(rankCell(r.hall, 3, 1), 20007);
        EXPECT_FALSE(onPage(r.hall, "xiaofei", "labName4"));

        // Rewards that are no {id, num} leave their cells; the ones after them keep their numbers.
        rank(r, json::array({json{{"name", "甲"}, {"awards", json::array({"x", hallItem(20002, 1), 7})}}}), 0);
        // Cells 1 and 3 keep 20008 and 20010 from the second push. Cell 2 goes from 20009 to
        // 20002, which shows that the entry's position in the list picks the cell, not a running
        // count of valid rewards.
        EXPECT_EQ(rankCell(r.hall, 1, 1), 20008);
        EXPECT_EQ(rankCell(r.hall, 1, 2), 20002);
        EXPECT_EQ(rankCell(r.hall, 1, 3), 20010);
        close(r.hall.key);
        frames(1);
    }
}

class EventHallSpending : public hallpagetest::HallPages {
protected:
    const HallOf& hall = hallpagetest::kJingCaiHall;
    void spending(json xfnum, json tiers) {
        hallPush(hall,
                 {{"cmd", "updatexfData"}, {"time", 20}, {"xfnum", std::move(xfnum)}, {"datas", std::move(tiers)}});
    }
    // Takes need, con and index as json so that a test can pass text, fractions or other odd
    // values. Rewards count up from 20001, so three awards are 20001, 20002 and 20003, and a box's
    // id tells its position.
    static json tier(json need, json con, int awards = 2, json index = 1) {
        json list = json::array();
        for (int i = 0; i < awards; ++i)
            list.push_back(hallItem(20001 + i, 1));
        return {{"need", std::move(need)}, {"award", list}, {"index", std::move(index)}, {"con", std::move(con)}};
    }
    host::WidgetPtr row(int64_t n) { return cellOf(hall, "leijixf", "list_daily", n); }
};

TEST_F(EventHallSpending, EachTierShowsNotReachedClaimableOrClaimed) {
    showTab(hall, "tabName3");
    EXPECT_EQ(sent(hall).back(), hallAsk("updateljxfData"));
    struct Case {
        const char* what;
        json need, con;
        std::string state; // the state picture, "" when hidden
        bool claim;
    };
    // With a total of 1000 the need is compared first: 2000 is not reached even with con 1, while
    // 1000 is, since an equal total suffices. After that con 1 means claimed and con 0 claimable;
    // 2 and 0.5 match neither and fall back to not reached.
    const std::vector<Case> cases{
        {"claimed", 500, 1, "txt_yilingqu", false},
        {"claimable", 800, 0, "", true},
        {"claimable at the exact total", 1000, 0, "", true},
        {"not reached", 2000, 0, "txt_weidaicheng", false},
        {"not reached, though claimed", 2000, 1, "txt_weidaicheng", false},
        {"a con of 2 is not reached", 900, 2, "txt_weidaicheng", false},
        {"a con of 0.5 is not reached", 900, 0.5, "txt_weidaicheng", false},
        {"a con that is a text of digits reads as its number", 900, "1", "txt_yilingqu", false},
        {"a con that is no number reads 0", 900, "x", "", true},
        {"a need that is text is read", "900", 1, "txt_yilingqu", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spending(1000, json::array({tier(c.need, c.con)}));
        auto cell = row(1);
        ASSERT_TRUE(cell);
        auto state = in<host::ImageView>(cell, "img_daily_state");
        auto claim = in<host::Button>(cell, "btnLing");
        ASSERT_TRUE(state && claim);
        EXPECT_EQ(state->isVisible() ? state->getTextureName() : "", c.state);
        EXPECT_EQ(claim->isVisible(), c.claim);
        if (c.claim) {
            EXPECT_TRUE(claim->isBright());
            EXPECT_EQ(haloOf(claim), "btn_normal_light3");
        }
    }
    spending(1000, json::array({tier(750, 1)}));
    auto title = in<host::Text>(row(1), "lbl_daily_title_cell");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "累计消费750元宝");
    EXPECT_EQ(textOn(hall, "leijixf", "labCount"), "00时00分20S");
}

TEST_F(EventHallSpending, RewardCellsFollowEachTiersRewards) {
    showTab(hall, "tabName3");
    const auto boxes = [&](int64_t n) {
        std::vector<std::optional<int32_t>> out;
        for (int i = 1; i <= 5; ++i)
            out.push_back(slotOf(in(row(n), "model_item_box_" + std::to_string(i))));
        return out;
    };
    // Six rewards meet five boxes: 20006 has no place and is dropped without disturbing the row.
    spending(0, json::array({tier(10, 0, 6), tier(20, 0, 2)}));
    EXPECT_EQ(boxes(1), (std::vector<std::optional<int32_t>>{20001, 20002, 20003, 20004, 20005}));
    EXPECT_EQ(boxes(2), (std::vector<std::optional<int32_t>>{20001, 20002, std::nullopt, std::nullopt, std::nullopt}));
    // The same cells drawn again with fewer rewards hide the rest.
    spending(0, json::array({tier(10, 0, 1)}));
    EXPECT_EQ(boxes(1),
              (std::vector<std::optional<int32_t>>{20001, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST_F(EventHallSpending, AClaimSendsTheTiersOwnKey) {
    showTab(hall, "tabName3");
    // The first entry is no record and takes no row.
    spending(100, json::array({"x", tier(10, 0, 1, 17), tier(20, 0, 1, "k"), tier(30, 0, 1, 4)}));
    forgetRequests();
    // The text entry takes no row, so rows 1 to 3 are the tiers with needs 10, 20 and 30. A total
    // of 100 covers them, and con 0 leaves their claim buttons open.
    for (int64_t n : {1, 2, 3})
        utiltest::tapThrough(in(row(n), "btnLing"));
    // Row 1 sends 17 and row 3 sends 4, so the key comes from the tier and not from its position.
    // The key "k" is no number; that claim still goes out, but without an index.
    EXPECT_EQ(sent(hall), (std::vector<json>{hallAskIndex("getljxfAward", 17), hallAsk("getljxfAward"),
                                             hallAskIndex("getljxfAward", 4)}));
}

TEST_F(EventHallSpending, HoldingTheQuestionShowsTheExplanationAndAnyReleaseClosesIt) {
    showTab(hall, "tabName3");
    auto ask = onPage(hall, "leijixf", "Button_ask");
    ASSERT_TRUE(ask);
    // The box is held weakly and looked up anew at each call, so a box that is gone counts as not
    // shown.
    const auto tipsShown = [] {
        auto tips = LayerAlert::state().tips.lock();
        return tips && tips->isVisibleInTree();
    };
    auto& touches = host::TouchDispatcher::shared();
    const host::Vec2 on = ask->convertToWorldSpace({20, 20});
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "released outside" : "released on it");
        events.clear();
        touches.touchBegan(1, on);
        frames(1);
        const auto asked = named(Notify::EVENT_PANEL_ON_ALERT);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].get<std::string>("panel"), "tips");
        EXPECT_TRUE(asked[0].get<bool>("visible", false));
        EXPECT_EQ(asked[0].fields["infoTable"],
                  json::array({"<font color=#E7BA52 size=18>累计消费说明：</font>",
                               "<font color=#f1e8d0>活动期间，累计消费元宝达到指定档次可领取对应奖励</font>"}));
        EXPECT_TRUE(tipsShown());
        // The second round lets go at {5, 5}, away from the button. The move is sent first, as in
        // a real drag, and the explanation must close all the same.
        const host::Vec2 off = outside ? host::Vec2{5, 5} : on;
        touches.touchMoved(1, off);
        touches.touchEnded(1, off);
        frames(1);
        EXPECT_FALSE(tipsShown());
    }
}

} // namespace event_hall_spend_pages_test

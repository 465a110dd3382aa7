// The membership levels by recharge through the real panel manager: the opening request, the level
// table built once, the selection and its refusal beyond the next level, the recharge bar and line,
// the level digits, the six goal kinds, the buy and claim states, the red dots moved right after a
// purchase and after a claim only by the server's answer, and malformed pushes.
#include "app/panels/recharge/PanelVipnew.h"

#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_vipnew_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key opens and closes the screen and finds its widgets, the path collects the requests the
// screen sends, and the layout file is read directly by the last test without a screen.
constexpr const char* kVipnewKey = "extend_VipNew";
constexpr const char* kVipnewPath = "gui.PanelVipnew.onPanelData";
constexpr const char* kVipnewLayout = "uilayout/PanelVipnew.uif";

// An attribute list of [key, value] entries.
json vipnewAttrs(std::initializer_list<std::pair<const char*, double>> entries) {
    // The entries stay a list of pairs, so their order is kept: {"HpMax", 100} becomes [["HpMax",
    // 100]]. The explicit json::array matters, because nlohmann turns a braced list of pairs with
    // text first into an object.
    json out = json::array();
    for (const auto& [key, value] : entries)
        out.push_back(json::array({key, value}));
    return out;
}

// The baseline is a level that needs 500, has four hidden goals (kind 0) and an unclaimed reward.
// A key in extra replaces the whole value and nothing is merged inside it, so a test that changes
// one progress number must pass the full "taskdata" list.
json vipnewRecord(json extra = json::object()) {
    json r = {{"gold", 500},
              {"buffattinfo", vipnewAttrs({{"HpMax", 100}})},
              {"task1", 0},
              {"task2", 0},
              {"task3", 0},
              {"task4", 0},
              {"taskdata", {0, 0, 0, 0}},
              {"lqjl", 0}};
    for (auto& [k, v] : extra.items())
        r[k] = v;
    return r;
}

// The fixture plays both sides of the screen: it pushes what the server would send, taps what the
// player would tap, then reads back widgets, requests and alerts. A test calls openVipnew first;
// after close and a frame it may open again for a fresh state.
class VipnewScreen : public screentest::ScreenFixture {
protected:
    void openVipnew() {
        open(kVipnewKey);
        frames(2);
        ASSERT_TRUE(vipnewScreen());
    }
    PanelVipnew* vipnewScreen() { return module<PanelVipnew>(kVipnewKey); }
    void vipnewPush(const json& body) {
        push("PanelVipnew", body);
        frames(2);
    }
    // This push carries the red-dot flags for all levels, one [buy, claim] entry per level,
    // starting with level 1. With the defaults the player has recharged 300 of the 500 needed.
    void vipnewInfo(int vipLv, const json& datared, const json& record = vipnewRecord(), int levels = 5,
                    double chongzhi = 300) {
        vipnewPush({{"cmd", "vipinfo"},
                    {"vipLvnum", levels},
                    {"vipLv", vipLv},
                    {"chongzhi", chongzhi},
                    {"data", record},
                    {"datared", datared}});
    }
    // Unlike "vipinfo", this answer has no "datared", so the flags the screen already holds stay
    // in force. Tests use it to see what the screen did to those flags by itself.
    void vipnewFresh(int vipLv, const json& record = vipnewRecord(), int levels = 5, double chongzhi = 300) {
        vipnewPush(
            {{"cmd", "fresh"}, {"vipLvnum", levels}, {"vipLv", vipLv}, {"chongzhi", chongzhi}, {"data", record}});
    }
    // The requests pile up from the opening one on, so a test that checks a single step calls
    // forgetRequests before it.
    std::vector<json> vipnewSent() { return scriptsTo(kVipnewPath); }
    std::shared_ptr<UITableView> vipnewList() { return widget<UITableView>(kVipnewKey, "datalist"); }
    // Levels count from 1. The result is null for a level scrolled out of the view, since cells
    // are reused and exist only for what is shown.
    host::WidgetPtr vipnewCell(int64_t level) {
        auto view = vipnewList();
        return view ? view->getModelByIndex(level) : nullptr;
    }
    // A missing cell, a missing node and a hidden node all read as false. Where false is expected,
    // the cell should therefore be known to be in view, as the scrolling test makes sure with its
    // own assertion.
    bool vipnewCellShows(int64_t level, const char* name) {
        auto c = vipnewCell(level);
        auto n = c ? c->findByName(name) : nullptr;
        return n && n->isVisible();
    }
    // gtest's ASSERT macros need a function that returns void, which is why this helper reports a
    // missing cell itself and hands nothing back.
    void vipnewTapCell(int64_t level) {
        auto c = vipnewCell(level);
        ASSERT_TRUE(c) << "level " << level;
        tapThrough(c);
        frames(1);
    }
    void vipnewTap(const std::string& name) {
        tapThrough(widget(kVipnewKey, name));
        frames(1);
    }
    bool vipnewShown(const std::string& name) {
        auto w = widget(kVipnewKey, name);
        return w && w->isVisible();
    }
    std::string vipnewText(const std::string& name) {
        auto t = widget<host::Text>(kVipnewKey, name);
        return t ? t->getString() : "<none>";
    }
    // The digits are a bitmap-font child of the holder and no plain Text, so vipnewText can't read
    // them.
    std::string vipnewDigits() {
        auto holder = widget(kVipnewKey, "viplevel");
        auto label =
            holder ? std::dynamic_pointer_cast<host::TextBMFont>(holder->getChildByName("levelmode")) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // Reading drains: every recorded event is dropped, not just the alerts, so a second call
    // reports only what came after the first.
    std::vector<std::string> vipnewAlerts() {
        std::vector<std::string> out;
        for (const auto& e : named(Notify::EVENT_ADD_ALERT))
            out.push_back(e.get<std::string>("msg"));
        events.clear();
        return out;
    }
};

TEST_F(VipnewScreen, OpeningAsksForTheFirstLevelAndSetsUpTheBarTheDigitsAndTheDots) {
    openVipnew();
    // The player's level is not known yet, so the opening request names level 1, with its own
    // action id, "freshupdt"; later selections send "fresh".
    EXPECT_EQ(vipnewSent(), std::vector<json>{json({{"actionid", "freshupdt"}, {"index", 1}})});
    auto bar = widget<UILoadingBar>(kVipnewKey, "jingdu");
    ASSERT_TRUE(bar);
    // Before any answer the bar stands at 0 of 1 with an empty label of its own; the recharge text
    // goes to the separate "jingdutest" widget.
    EXPECT_EQ(bar->getValue(), 0);
    EXPECT_EQ(bar->getMax(), 1);
    EXPECT_EQ(bar->getLabel()->getString(), "");
    EXPECT_FLOAT_EQ(bar->getLabel()->getFontSize(), 14);
    auto holder = widget(kVipnewKey, "viplevel");
    ASSERT_TRUE(holder);
    auto digits = std::dynamic_pointer_cast<host::TextBMFont>(holder->getChildByName("levelmode"));
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->getFntFile(), "fonts/Viplevel.fnt");
    EXPECT_EQ(digits->getPosition(), (host::Vec2{23, 15}));
    EXPECT_EQ(digits->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(widget(kVipnewKey, "PanelVipnew_red1")->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(widget(kVipnewKey, "PanelVipnew_red2")->getScale(), 0.75f);
    EXPECT_FALSE(vipnewScreen()->listBuilt());
}

// A level below 1 falls back to 1, so 0 and -3 both select level 1, while 3 selects 3. Each case
// opens the screen anew because the choice is made at the first answer; later answers keep the
// selection.
TEST_F(VipnewScreen, TheFirstAnswerBuildsTheListAndSelectsThePlayersLevelOrTheFirst) {
    const struct {
        int vipLv;
        int64_t selected;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vipLv);
        openVipnew();
        vipnewInfo(c.vipLv, json::array());
        EXPECT_EQ(vipnewScreen()->selectedLevel(), c.selected);
        EXPECT_EQ(vipnewDigits(), std::to_string(c.selected));
        ASSERT_EQ(vipnewList()->getTotalLength(), 5);
        // Walking all five cells proves that exactly one carries the selection mark, not merely
        // that the chosen one does.
        for (int64_t n = 1; n <= 5; ++n) {
            auto label = std::dynamic_pointer_cast<host::Text>(vipnewCell(n)->findByName("level"));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->getString(), "VIP" + std::to_string(n));
            EXPECT_EQ(vipnewCellShows(n, "xuanzhong"), n == c.selected) << n;
        }
        close(kVipnewKey);
        frames(1);
    }
}

TEST_F(VipnewScreen, TheListIsBuiltOnceFromTheFirstPushThatCountsItsLevels) {
    openVipnew();
    // A count that is no number builds nothing yet.
    vipnewPush({{"cmd", "vipinfo"}, {"vipLvnum", "many"}, {"vipLv", 1}, {"data", vipnewRecord()}});
    EXPECT_FALSE(vipnewScreen()->listBuilt());
    vipnewInfo(1, json::array(), vipnewRecord(), 4);
    EXPECT_TRUE(vipnewScreen()->listBuilt());
    EXPECT_EQ(vipnewList()->getTotalLength(), 4);
    // The later counts, 9 by "vipinfo" and 2 by "fresh", must neither grow nor shrink the list: it
    // stays at the 4 levels it was built with.
    vipnewInfo(1, json::array(), vipnewRecord(), 9);
    vipnewFresh(1, vipnewRecord(), 2);
    EXPECT_EQ(vipnewList()->getTotalLength(), 4);
}

TEST_F(VipnewScreen, TheRechargeLineShowsAtMostTheNeedAndTheBarFillsToIt) {
    openVipnew();
    // The bar and the line take the smaller of recharge and need: 800 of 500 gives 500/500. They
    // differ in two cases: a need of 0 gives the bar a maximum of 100 while the line says 0/0, and
    // 12.5 is rounded to 13 on the bar but written as 12.5 in the line. A null recharge counts as
    // 0.
    const struct {
        json chongzhi, gold;
        double value, max;
        const char* line;
    } cases[] = {
        {300, 500, 300, 500, "当前充值300/500"},  {800, 500, 500, 500, "当前充值500/500"},
        {500, 500, 500, 500, "当前充值500/500"},  {0, 0, 0, 100, "当前充值0/0"},
        {12.5, 100, 13, 100, "当前充值12.5/100"}, {json(), 200, 0, 200, "当前充值0/200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        vipnewPush({{"cmd", "fresh"},
                    {"vipLvnum", 5},
                    {"vipLv", 1},
                    {"chongzhi", c.chongzhi},
                    {"data", vipnewRecord({{"gold", c.gold}})}});
        auto bar = widget<UILoadingBar>(kVipnewKey, "jingdu");
        EXPECT_EQ(bar->getValue(), c.value);
        EXPECT_EQ(bar->getMax(), c.max);
        EXPECT_EQ(vipnewText("jingdutest"), c.line);
    }
    auto line = widget<host::Text>(kVipnewKey, "jingdutest");
    // Every push so far was a "fresh", which leaves the line without an outline. The "vipinfo"
    // that follows turns on a black one of size 1, so this check has to come before it.
    EXPECT_FALSE(line->getOutline().enabled);
    vipnewInfo(1, json::array(), vipnewRecord(), 5, 800);
    EXPECT_EQ(vipnewText("jingdutest"), "当前充值500/500");
    EXPECT_TRUE(line->getOutline().enabled);
    EXPECT_EQ(line->getOutline().size, 1);
    EXPECT_EQ(line->getOutline().color.r + line->getOutline().color.g + line->getOutline().color.b, 0);
}

TEST_F(VipnewScreen, EachGoalKindWritesItsLineAndIsDoneOnlyPastItsTarget) {
    // For kinds 1, 3, 4, 5 and 6 the first parameter is the target and the second is ignored: kind
    // 3 shows 60/50 despite the 99. For kind 2 the first picks the item's name and the second is
    // the target, so {2, 5, 3, 4} reads 5/4. Done means strictly more than the target: 10/10 is
    // not done, 11/10 is. Any kind that is not a whole number from 1 to 6 hides the line.
    const struct {
        json kind, progress, first, second;
        const char* line; // nullptr: hidden
        bool done;
    } cases[] = {
        {1, 10, 10, 0, "击杀怪物【10/10】", false},
        {1, 11, 10, 0, "击杀怪物【11/10】", true},
        {2, 5, 3, 4, "八卦炉提升至【5/4】", true},
        {2, 4, 3, 4, "八卦炉提升至【4/4】", false},
        {2, 1, 1, 2, "七星剑提升至【1/2】", false},
        {2, 9, 6, 2, "玉净瓶提升至【9/2】", true},
        {3, 60, 50, 99, "等级提升至【60/50】", true},
        {4, 2, 3, 0, "转生提升至【2/3】", false},
        {5, 4, 3, 0, "击杀BOSS【4/3】", true},
        {6, 1, 1, 0, "境界提升至【1/1】", false},
        {0, 5, 1, 0, nullptr, false},
        {7, 5, 1, 0, nullptr, false},
        {-1, 5, 1, 0, nullptr, false},
        {2.5, 5, 1, 0, nullptr, false},
        {"x", 5, 1, 0, nullptr, false},
        {json(), 5, 1, 0, nullptr, false},
    };
    openVipnew();
    // All cases run on one open screen, so the hidden kinds also prove that a line shown for the
    // previous goal is taken away again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.dump() + " " + c.progress.dump());
        vipnewFresh(1, vipnewRecord({{"task1", c.kind},
                                     {"taskdata", {c.progress, 0, 0, 0}},
                                     {"pras1", c.first},
                                     {"pras2", c.second},
                                     {"pras3", 777}}));
        EXPECT_EQ(vipnewShown("info1"), c.line != nullptr);
        if (!c.line)
            continue;
        EXPECT_EQ(vipnewText("info1"), c.line);
        const host::Color4B colour = widget<host::Text>(kVipnewKey, "info1")->getTextColor();
        // The channels are widened to int so that they compare with the expected lists and print
        // as numbers when a case fails. Done goals are light gold, the others grey.
        const std::vector<int> rgb = {colour.r, colour.g, colour.b};
        EXPECT_EQ(rgb, c.done ? (std::vector<int>{238, 207, 151}) : (std::vector<int>{136, 136, 136}));
    }
}

TEST_F(VipnewScreen, GoalKTakesTheKthProgressAndItsOwnThreeParameters) {
    openVipnew();
    // Goal k reads entry k of "taskdata" and parameters 3k-2 to 3k. Goal 3 thus takes progress 3
    // with pras7 = 2 as the item and pras8 = 30 as the target, and goal 4 takes progress 4 with
    // pras10 = 40. Goal 2 has kind 0 and stays hidden although it has progress, without shifting
    // the goals after it.
    vipnewFresh(1, vipnewRecord({{"task1", 1},
                                 {"task2", 0},
                                 {"task3", 2},
                                 {"task4", 5},
                                 {"taskdata", {1, 2, 3, 4}},
                                 {"pras1", 10},
                                 {"pras4", 20},
                                 {"pras7", 2},
                                 {"pras8", 30},
                                 {"pras9", 1},
                                 {"pras10", 40}}));
    EXPECT_EQ(vipnewText("info1"), "击杀怪物【1/10】");
    EXPECT_FALSE(vipnewShown("info2"));
    EXPECT_EQ(vipnewText("info3"), "芭蕉扇提升至【3/30】");
    EXPECT_EQ(vipnewText("info4"), "击杀BOSS【4/40】");
    // Progress missing or not a number counts as none.
    vipnewFresh(1, vipnewRecord({{"task1", 3}, {"pras1", 5}, {"taskdata", {"lots"}}}));
    EXPECT_EQ(vipnewText("info1"), "等级提升至【0/5】");
    // Here the whole list is replaced by text; the goal is still written, with 0 as its progress.
    vipnewFresh(1, vipnewRecord({{"task1", 4}, {"pras1", 5}, {"taskdata", "x"}}));
    EXPECT_EQ(vipnewText("info1"), "转生提升至【0/5】");
}

TEST_F(VipnewScreen, ALevelBeyondTheNextIsRefusedAndAnAllowedOneIsAskedFor) {
    openVipnew();
    // At level 2 the furthest level that may be viewed is 3, so 4 is the first one refused.
    vipnewInfo(2, json::array());
    // The opening request and any earlier events are dropped here, or the exact comparisons below
    // would count them too.
    forgetRequests();
    events.clear();
    vipnewTapCell(4);
    EXPECT_EQ(vipnewAlerts(), std::vector<std::string>{"当前会员信息,需要升级后才能查看"});
    EXPECT_TRUE(vipnewSent().empty());
    EXPECT_EQ(vipnewScreen()->selectedLevel(), 2);
    EXPECT_TRUE(vipnewCellShows(2, "xuanzhong"));

    // An allowed tap moves the selection and its mark at once, before the server has answered; the
    // rest of the detail waits for the push.
    vipnewTapCell(3);
    EXPECT_EQ(vipnewSent(), std::vector<json>{json({{"actionid", "fresh"}, {"index", 3}})});
    EXPECT_TRUE(vipnewAlerts().empty());
    EXPECT_EQ(vipnewScreen()->selectedLevel(), 3);
    EXPECT_TRUE(vipnewCellShows(3, "xuanzhong"));
    EXPECT_FALSE(vipnewCellShows(2, "xuanzhong"));
    // The digits follow at the answer.
    EXPECT_EQ(vipnewDigits(), "2");
    vipnewFresh(2);
    EXPECT_EQ(vipnewDigits(), "3");
    // A lower level may be looked at again, the same one too.
    forgetRequests();
    // Tapping the level already selected is not swallowed: two taps send two requests.
    vipnewTapCell(1);
    vipnewTapCell(1);
    EXPECT_EQ(vipnewSent(), (std::vector<json>{json({{"actionid", "fresh"}, {"index", 1}}),
                                               json({{"actionid", "fresh"}, {"index", 1}})}));
}

// Buying is offered while the shown level is above the player's, claiming until "lqjl" is a
// nonzero number, so 1 and 3 count as claimed and the text "x" does not. A dot needs both its flag
// and its button: with level 2 reached and claimed, flags {true, true} show no dot at all.
TEST_F(VipnewScreen, TheButtonsShowByLevelReachedAndRewardClaimedWithTheirDotsByFlag) {
    const struct {
        int vipLv;
        // All cases look at level 2. A player at level 2 gets it from the first answer, while a
        // player at level 1 has to tap it and receive the answer for it.
        int tap; // 0: the level of the first answer
        json lqjl;
        json red; // the flags of the shown level
        bool buy, claim, buyDot, claimDot;
    } cases[] = {
        {1, 2, 0, {true, true}, true, true, true, true},    {1, 2, 0, {false, false}, true, true, false, false},
        {2, 0, 0, {true, true}, false, true, false, true},  {2, 0, 1, {true, true}, false, false, false, false},
        {1, 2, 3, {true, false}, true, false, true, false}, {1, 2, "x", {false, true}, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.vipLv) + " " + c.lqjl.dump() + " " + c.red.dump());
        openVipnew();
        // The tested flags sit between two cleared entries, so reading a neighbour's entry would
        // show up in the rows with a flag set. The braces give a list here, since nlohmann makes
        // an object only of pairs that start with text.
        const json red = {{false, false}, c.red, {false, false}};
        vipnewInfo(c.vipLv, red, vipnewRecord({{"lqjl", c.lqjl}}));
        if (c.tap) {
            vipnewTapCell(c.tap);
            vipnewFresh(c.vipLv, vipnewRecord({{"lqjl", c.lqjl}}));
        }
        // The expectations hold for level 2 alone, so the case stops here if another level is
        // selected.
        ASSERT_EQ(vipnewScreen()->selectedLevel(), 2);
        EXPECT_EQ(vipnewShown("Button"), c.buy);
        EXPECT_EQ(vipnewShown("PanelVipnew_zt1"), c.buy);
        EXPECT_EQ(vipnewShown("PanelVipnew_zt14"), !c.buy);
        EXPECT_EQ(vipnewShown("PanelVipnew_red1"), c.buyDot);
        EXPECT_EQ(vipnewShown("Button1"), c.claim);
        EXPECT_EQ(vipnewShown("PanelVipnew_zt2"), c.claim);
        EXPECT_EQ(vipnewShown("PanelVipnew_zt13"), !c.claim);
        EXPECT_EQ(vipnewShown("PanelVipnew_red2"), c.claimDot);
        close(kVipnewKey);
        frames(1);
    }
}

TEST_F(VipnewScreen, CellDotsShowEitherFlagAndMissingFlagsReadAsCleared) {
    openVipnew();
    // An answer before the red-dot flags: none are set.
    vipnewFresh(1);
    for (int64_t n = 1; n <= 5; ++n)
        EXPECT_FALSE(vipnewCellShows(n, "PanelVipnew_red")) << n;
    EXPECT_FALSE(vipnewShown("PanelVipnew_red1"));
    EXPECT_FALSE(vipnewShown("PanelVipnew_red2"));
    close(kVipnewKey);
    frames(1);

    openVipnew();
    // The list mixes the forms a flag may take: booleans, numbers, an entry that is no list and an
    // entry cut short. [0, 1] sets just the claim flag, "x" sets none, and [1] sets the buy flag
    // with the missing second one cleared.
    vipnewInfo(1, json::array({json::array({true, false}), json::array({false, false}), json::array({0, 1}), "x",
                               json::array({1})}));
    const bool want[] = {true, false, true, false, true};
    for (int64_t n = 1; n <= 5; ++n) {
        EXPECT_EQ(vipnewCellShows(n, "PanelVipnew_red"), want[n - 1]) << n;
        EXPECT_FLOAT_EQ(vipnewCell(n)->findByName("PanelVipnew_red")->getScale(), 0.7f);
    }
    EXPECT_EQ(vipnewScreen()->flags(3), std::make_pair(false, true));
    // Level 6 lies past the five listed entries and reads as cleared.
    EXPECT_EQ(vipnewScreen()->flags(6), std::make_pair(false, false));
    // A text of digits reads as its number; any other text is no flag.
    vipnewInfo(1, json::array({json::array({"1", "0"}), json::array({"yes", "2"})}));
    EXPECT_EQ(vipnewScreen()->flags(1), std::make_pair(true, false));
    EXPECT_EQ(vipnewScreen()->flags(2), std::make_pair(false, true));

    // "datared" that is not a list clears every flag.
    vipnewPush({{"cmd", "vipinfo"}, {"vipLvnum", 5}, {"vipLv", 1}, {"data", vipnewRecord()}, {"datared", "all"}});
    EXPECT_EQ(vipnewScreen()->flags(1), std::make_pair(false, false));
}

TEST_F(VipnewScreen, AClaimShowsOnlyWhatTheServersNextPushSays) {
    openVipnew();
    // Level 1 gets the same claim flag as level 2, so that the test can later tell whether a claim
    // touches another level.
    vipnewInfo(2, json::array({json::array({false, true}), json::array({false, true})}));
    ASSERT_TRUE(vipnewCellShows(2, "PanelVipnew_red"));
    ASSERT_TRUE(vipnewShown("Button1"));
    ASSERT_TRUE(vipnewShown("PanelVipnew_red2"));
    // This is the full picture of an unclaimed reward. It is checked after each step that must not
    // change anything, and the trace at each call names the step that failed.
    const auto claimable = [&] {
        EXPECT_TRUE(vipnewCellShows(2, "PanelVipnew_red"));
        EXPECT_TRUE(vipnewShown("Button1"));
        EXPECT_TRUE(vipnewShown("PanelVipnew_zt2"));
        EXPECT_TRUE(vipnewShown("PanelVipnew_red2"));
        EXPECT_FALSE(vipnewShown("PanelVipnew_zt13"));
        EXPECT_EQ(vipnewScreen()->flags(2), std::make_pair(false, true));
    };
    forgetRequests();
    vipnewTap("Button1");
    EXPECT_EQ(vipnewSent(), std::vector<json>{json({{"actionid", "ActivateVip"}, {"index", 2}})});
    {
        SCOPED_TRACE("before any answer");
        claimable();
    }
    // Refused: a notice and no push, or a push that still shows the reward unclaimed.
    NetClient.alertLocalMsg("领取失败", "alert");
    frames(2);
    {
        SCOPED_TRACE("after a notice");
        claimable();
    }
    vipnewFresh(2);
    {
        SCOPED_TRACE("after an unclaimed record");
        claimable();
    }

    // Granted: the push's claimed record hides the button and both dots.
    vipnewTap("Button1");
    vipnewFresh(2, vipnewRecord({{"lqjl", 1}}));
    EXPECT_FALSE(vipnewCellShows(2, "PanelVipnew_red"));
    EXPECT_TRUE(vipnewCellShows(1, "PanelVipnew_red"));
    EXPECT_FALSE(vipnewShown("Button1"));
    EXPECT_FALSE(vipnewShown("PanelVipnew_zt2"));
    EXPECT_FALSE(vipnewShown("PanelVipnew_red2"));
    EXPECT_TRUE(vipnewShown("PanelVipnew_zt13"));
    // The "fresh" push brought no flags, so the screen itself cleared the claim flag when the
    // claimed record arrived.
    EXPECT_EQ(vipnewScreen()->flags(2), std::make_pair(false, false));
    // The cell drawn again keeps the dot off.
    vipnewList()->updateCellInView();
    frames(1);
    EXPECT_FALSE(vipnewCellShows(2, "PanelVipnew_red"));

    // A claimed record with no claim sent leaves the flags as the server listed them.
    vipnewTapCell(1);
    vipnewFresh(2, vipnewRecord({{"lqjl", 1}}));
    EXPECT_EQ(vipnewScreen()->flags(1), std::make_pair(false, true));
    EXPECT_TRUE(vipnewCellShows(1, "PanelVipnew_red"));
}

TEST_F(VipnewScreen, AClaimWhileTheLevelIsScrolledAwayLeavesTheDotOfTheLevelItsCellNowShows) {
    openVipnew();
    // Level 1 can be claimed; every other level can be bought, so each of their cells shows a dot.
    json red = json::array({json::array({false, true})});
    for (int n = 2; n <= 20; ++n)
        red.push_back(json::array({true, false}));
    vipnewInfo(1, red, vipnewRecord(), 20);
    ASSERT_EQ(vipnewScreen()->selectedLevel(), 1);
    // The widget itself is kept, not just its level, because the test depends on the same widget
    // turning up later for another level.
    host::WidgetPtr first = vipnewCell(1);
    ASSERT_TRUE(first);
    ASSERT_TRUE(vipnewCellShows(1, "PanelVipnew_red"));

    auto view = vipnewList();
    // This scrolls to the far end of the list, which takes level 1 out of the view and gives its
    // cell to a later level.
    view->setContentOffset({0, view->getTableView()->maxContainerOffset().y});
    frames(2);
    ASSERT_FALSE(vipnewCell(1)) << "level 1 scrolled out of the view";
    // The cell knows which level it shows at the moment; the next assertions confirm that it is
    // the same widget with a new level.
    const int64_t now = UITableView::entryIndexOf(*first);
    ASSERT_GT(now, 1) << "the cell drawn first for level 1 shows another level";
    ASSERT_EQ(vipnewCell(now), first);
    ASSERT_TRUE(vipnewCellShows(now, "PanelVipnew_red"));

    forgetRequests();
    vipnewTap("Button1");
    EXPECT_EQ(vipnewSent(), std::vector<json>{json({{"actionid", "ActivateVip"}, {"index", 1}})});
    // The answer belongs to level 1, which has no cell now. Hiding the dot through the remembered
    // first cell would wrongly clear the one of the level shown there.
    vipnewFresh(1, vipnewRecord({{"lqjl", 1}}));
    EXPECT_TRUE(vipnewCellShows(now, "PanelVipnew_red")) << "level " << now;
    EXPECT_EQ(vipnewScreen()->flags(1), std::make_pair(false, false));

    // Back at the start, the cell of level 1 is filled anew and must take the cleared flag, while
    // level 2 still shows its buy dot.
    view->setContentOffset({0, view->getTableView()->minContainerOffset().y});
    frames(2);
    ASSERT_TRUE(vipnewCell(1));
    EXPECT_FALSE(vipnewCellShows(1, "PanelVipnew_red"));
    EXPECT_TRUE(vipnewCellShows(2, "PanelVipnew_red"));
}

TEST_F(VipnewScreen, ClaimingALevelNotYetReachedOnlySends) {
    openVipnew();
    // Level 2 is above the player's level 1 but has both flags, so its claim button and dot are on
    // show before it is bought.
    vipnewInfo(1, json::array({json::array({false, false}), json::array({true, true})}));
    vipnewTapCell(2);
    vipnewFresh(1);
    ASSERT_TRUE(vipnewShown("PanelVipnew_red2"));
    forgetRequests();
    // The request goes out as for a reached level. With no push after it, the button, the dots and
    // both flags must stand as they were.
    vipnewTap("Button1");
    EXPECT_EQ(vipnewSent(), std::vector<json>{json({{"actionid", "ActivateVip"}, {"index", 2}})});
    EXPECT_TRUE(vipnewShown("Button1"));
    EXPECT_TRUE(vipnewShown("PanelVipnew_red2"));
    EXPECT_TRUE(vipnewCellShows(2, "PanelVipnew_red"));
    EXPECT_EQ(vipnewScreen()->flags(2), std::make_pair(true, true));
}

TEST_F(VipnewScreen, BuyingMovesTheDotToTheClaimAndShowsItAtTheNextAnswer) {
    openVipnew();
    vipnewInfo(1, json::array({json::array({false, false}), json::array({true, false}), json::array({false, false})}));
    vipnewTapCell(2);
    vipnewFresh(1);
    ASSERT_TRUE(vipnewShown("PanelVipnew_red1"));
    ASSERT_FALSE(vipnewShown("PanelVipnew_red2"));
    forgetRequests();
    vipnewTap("Button");
    EXPECT_EQ(vipnewSent(), std::vector<json>{json({{"actionid", "purchase"}, {"index", 2}})});
    // Unlike a claim, a purchase changes the flags at the tap: (true, false) becomes (false, true)
    // before any answer.
    EXPECT_EQ(vipnewScreen()->flags(2), std::make_pair(false, true));
    // Nothing is redrawn until the server answers.
    EXPECT_TRUE(vipnewShown("PanelVipnew_red1"));
    EXPECT_FALSE(vipnewShown("PanelVipnew_red2"));
    // This push raises the player to level 2 and carries no flags, so the claim dot that appears
    // comes from the flag moved at the tap.
    vipnewFresh(2);
    EXPECT_FALSE(vipnewShown("Button"));
    EXPECT_FALSE(vipnewShown("PanelVipnew_red1"));
    EXPECT_TRUE(vipnewShown("PanelVipnew_red2"));

    // Without the buy flag, buying sets no claim flag.
    vipnewTapCell(3);
    vipnewFresh(2);
    // Level 3 started as (false, false). There is no buy flag to move, so the claim flag stays
    // clear after the tap.
    vipnewTap("Button");
    EXPECT_EQ(vipnewScreen()->flags(3), std::make_pair(false, false));
}

TEST_F(VipnewScreen, TheDetailShowsSixPrivilegeLinesAndTheItemsWhenGiven) {
    openVipnew();
    // Each attribute and its Max partner share a line, as DC 10 and DCMax 20 give 10-20. The
    // twelve entries would make eight lines: four ranges, health, mana, Hit and Luck. Six fit, so
    // the last two are left out.
    const json attrs = vipnewAttrs({{"DC", 10},
                                    {"DCMax", 20},
                                    {"MC", 1},
                                    {"MCMax", 2},
                                    {"SC", 3},
                                    {"SCMax", 4},
                                    {"AC", 5},
                                    {"ACMax", 6},
                                    {"HpMax", 100},
                                    {"MpMax", 50},
                                    {"Hit", 9},
                                    {"Luck", 1}});
    vipnewFresh(1, vipnewRecord({{"buffattinfo", attrs}, {"item", json::array({{10001, 2}, {10002, 1}})}}));
    const std::vector<std::string> six = {"◆   攻击:10-20", "◆   法术:1-2",   "◆   道术:3-4",
                                          "◆   防御:5-6",   "◆   生命值:100", "◆   魔法值:50"};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(vipnewShown("attinfo" + std::to_string(i))) << i;
        EXPECT_EQ(vipnewText("attinfo" + std::to_string(i)), six[static_cast<size_t>(i - 1)]);
    }
    // An absent slot gives nullopt and an empty slot gives 0, so comparing with 0 demands that the
    // slot exists and is empty.
    auto slot = [&](int i) -> std::optional<int32_t> {
        auto holder = widget(kVipnewKey, "itembox_" + std::to_string(i));
        auto st = holder ? UIItem::slotState(holder->getChildByName(UIItem::kSlotName)) : nullptr;
        if (!st)
            return std::nullopt;
        return st->typeId.value_or(0);
    };
    EXPECT_EQ(slot(1), 10001);
    EXPECT_EQ(slot(2), 10002);
    for (int i = 3; i <= 6; ++i)
        EXPECT_EQ(slot(i), 0) << i;

    // Without items the holders keep theirs; fewer lines hide the rest.
    vipnewFresh(1, vipnewRecord({{"buffattinfo", vipnewAttrs({{"HpMax", 7}})}}));
    EXPECT_EQ(slot(1), 10001);
    EXPECT_EQ(vipnewText("attinfo1"), "◆   生命值:7");
    for (int i = 2; i <= 6; ++i)
        EXPECT_FALSE(vipnewShown("attinfo" + std::to_string(i))) << i;
    // An empty item list is not the same as none: it clears all six slots, whereas a record
    // without "item" left them alone.
    vipnewFresh(1, vipnewRecord({{"item", json::array()}}));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(slot(i), 0) << i;
}

TEST_F(VipnewScreen, OtherTypesAndCommandsAndMalformedFieldsChangeNothingOrReadAsEmpty) {
    openVipnew();
    vipnewInfo(2, json::array(), vipnewRecord({{"gold", 900}}), 5, 100);
    // This push and the next would be valid apart from the type or the command. If either were
    // taken, the line would read 1/500 in place of 100/900.
    push("PanelVip",
         json({{"cmd", "vipinfo"}, {"vipLvnum", 5}, {"vipLv", 0}, {"chongzhi", 1}, {"data", vipnewRecord()}}));
    vipnewPush({{"cmd", "initexit"}, {"vipLvnum", 5}, {"vipLv", 0}, {"chongzhi", 1}, {"data", vipnewRecord()}});
    EXPECT_EQ(vipnewText("jingdutest"), "当前充值100/900");
    EXPECT_EQ(vipnewScreen()->selectedLevel(), 2);

    // A record that is not one reads as empty.
    vipnewPush({{"cmd", "fresh"}, {"vipLvnum", 5}, {"vipLv", 2}, {"chongzhi", 100}, {"data", "level"}});
    EXPECT_EQ(vipnewText("jingdutest"), "当前充值0/0");
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(vipnewShown("info" + std::to_string(k))) << k;
    // With no "lqjl" in the empty record the reward counts as unclaimed, so the claim button
    // stays.
    EXPECT_TRUE(vipnewShown("Button1"));
}

// The screen finds its widgets by name, so a node renamed or retyped in the layout would break it
// at run time. This test catches that from the file alone.
TEST(VipnewLayout, TheLayoutHoldsEveryNodeTheScreenLooksUp) {
    auto rows = UILayoutLoader::readRows(kVipnewLayout);
    ASSERT_TRUE(rows);
    const UILayoutNode* root = screentest::lastTopRow(*rows);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->n.value_or(""), "PanelVipnew");
    EXPECT_EQ(root->type, 0);
    // Each row gives the node's type number and its visibility before any push. The two dots and
    // the two texts for bought and claimed start hidden. Numbered families are sampled by their
    // first and last member.
    const struct {
        std::string name;
        int kind;
        bool visible;
    } looked[] = {
        {"datalist", 9, true},
        {"jingdu", 1, true},
        {"jingdutest", 3, true},
        {"viplevel", 1, true},
        {"Button", 2, true},
        {"PanelVipnew_zt1", 3, true},
        {"PanelVipnew_zt14", 3, false},
        {"PanelVipnew_red1", 1, false},
        {"Button1", 2, true},
        {"PanelVipnew_zt2", 3, true},
        {"PanelVipnew_zt13", 3, false},
        {"PanelVipnew_red2", 1, false},
        {"attinfo1", 3, true},
        {"attinfo6", 3, true},
        {"itembox_1", 1, true},
        {"itembox_6", 1, true},
        {"info1", 3, true},
        {"info4", 3, true},
    };
    for (const auto& l : looked) {
        SCOPED_TRACE(l.name);
        const auto found = screentest::layoutRowsUnder(*rows, l.name, "PanelVipnew");
        // Exactly one match is required, since a second node of the same name would make the
        // lookup ambiguous.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->type, l.kind);
        // A row that states no visibility is counted as hidden.
        EXPECT_EQ(found[0]->v.value_or(false), l.visible);
    }
    const auto bar = screentest::layoutRowsUnder(*rows, "jingdu", "PanelVipnew");
    ASSERT_EQ(bar.size(), 1u);
    // The bar's row has the general type 1, and this field is what names the UILoadingBar that the
    // tests look up by class.
    EXPECT_EQ(bar[0]->ud.value_or(""), "UILoadingBar");
    // These nodes belong to the template each level's cell is made from, so they are checked by
    // their exact path under the list.
    for (const char* cellNode : {"level", "PanelVipnew_red", "xuanzhong"})
        EXPECT_EQ(screentest::layoutRowsAt(*rows, std::string("PanelVipnew/datalist/render/") + cellNode).size(), 1u)
            << cellNode;
}

} // namespace panel_vipnew_test

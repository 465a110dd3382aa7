// The reward hall frame: the tab list and its first choice, re-choosing, red dots, routing of the
// one push type, the first discount tier from the open event; the rank competition page (goal
// texts and icons, counts, claims by the chosen tab, countdowns, the leaders window); the castle
// siege page; the award glow.
#include "app/panels/events/PanelActivities.h"

#include "app/init.h"
#include "app/panels/events/AwardGlow.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "core/AnimationManager.h"
#include "core/CacheManager.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Sprite.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace panel_activities_test {

using nlohmann::json;
using utiltest::tapThrough;

// The panel is opened, closed and searched for widgets under this key, while pushes reach it under
// the separate type below.
constexpr const char* kActKey = "PanelActivities";
constexpr const char* kActType = "PanelRewardHall";
// Each path is the address a request goes to. The tab list is asked for on the hall's own path;
// the red-dot request and all competition requests share the jingji path, so tests that count
// jingji requests see both kinds.
constexpr const char* kActHallPath = "gui.PanelActivities.onPanelData";
constexpr const char* kActJingJiPath = "gui.AwardHall_jingji.handlePanelData";
constexpr const char* kActLeiChongPath = "gui.AwardHall_leichong.handlePanelData";
constexpr const char* kActTeHuiPath = "gui.AwardHall_tehui.handlePanelData";
constexpr const char* kActDailyPath = "gui.AwardHall_DailyRecharge.handlePanelData";
// These are node names under the page area. They differ from the short keys currentPage() returns,
// such as "jingji" and "vorkas".
constexpr const char* kActJingJiPage = "PanelActivities_jingji";
constexpr const char* kActVorKasPage = "PanelActivities_vorkas";

// The index is taken as json so that a test can send it as a number or as text, as the red-dot
// test does with "8".
json actTab(const std::string& name, const std::string& nameStr, json index) {
    return {{"name", name}, {"nameStr", nameStr}, {"index", std::move(index)}};
}

// Without an effect the key is left out altogether, so the record reads as a reward that has no
// glow, not as one with effect 0.
json actReward(int id, int num, std::optional<int> effect = std::nullopt) {
    json r{{"id", id}, {"num", num}};
    if (effect)
        r["effectRes"] = *effect;
    return r;
}

// A competition record: two rank tiers and the given goal tiers.
json actCompetition(const std::string& cmd, json goals, json todaytime = 100) {
    // The first rank tier has two rewards, the first of them with effect 65080, which the
    // fixture's device provides. The second tier has a single reward. The default of 100 seconds
    // keeps the countdown running in tests that are not about time.
    return {{"cmd", cmd},
            {"todaytime", std::move(todaytime)},
            {"actTime", "开区前三天"},
            {"actDesp", "冲级有礼"},
            {"rankTable", json::array({{{"name", "第1名"},
                                        {"award", json::array({actReward(10001, 1, 65080), actReward(10002, 2)})}},
                                       {{"name", "第2名"}, {"award", json::array({actReward(10003, 1)})}}})},
            {"mingTable", std::move(goals)}};
}

// Drives the real panel through its outside: tests push server bodies, tap buttons and then read
// the requests sent and the widgets shown. The usual order is openHall, tabs, forgetRequests, then
// the action, because opening and the first tab list send requests of their own.
class ActivitiesHall : public screentest::ScreenFixture {
protected:
    // The glow's atlas and the two background pictures must exist on the test device before a page
    // asks for them. The frame prefix "actglow_" is what later tests look for to tell that the
    // glow has really loaded.
    ActivitiesHall() {
        device.atlas(AVATAR_RES::EFFECT, 65080, "actglow_");
        device.file("needload/PanelRewardHall/img_actr_rankbg.jpg");
        device.file("needload/PanelRewardHall/img_act_vrkbg.jpg");
    }

    // A failed assertion here leaves this helper but not the calling test, since a fatal gtest
    // check returns from its own function only.
    void openHall(json extra = json::object()) {
        open(kActKey, std::move(extra));
        frames(1);
        ASSERT_TRUE(isOpen(kActKey));
    }
    // A frame passes between closing and opening. Forgetting the requests at the end drops the new
    // hall's reqTabList, so a test sees just what its own steps send.
    void reopenHall(json extra = json::object()) {
        close(kActKey);
        frames(1);
        openHall(std::move(extra));
        forgetRequests();
    }
    void hallPush(const json& body) {
        push(kActType, body);
        frames(1); // table views fill their cells on the next frame
    }
    void tabs(const json& list) { hallPush({{"cmd", "updateActTabs"}, {"tabTable", list}}); }

    PanelActivities* hall() { return module<PanelActivities>(kActKey); }
    std::shared_ptr<UITableView> tabList() { return widget<UITableView>(kActKey, "tabList"); }
    // Rows count from 1. The result is null for a row that has no cell at the moment, such as one
    // scrolled out of view, and callers use that to ask whether a row is on screen.
    host::ButtonPtr tabButton(int64_t row) {
        auto cell = tabList()->getModelByIndex(row);
        return cell ? std::dynamic_pointer_cast<host::Button>(cell->findByName("btnMode")) : nullptr;
    }
    // Returns false both for a hidden dot and for a row without a cell. Where the difference
    // matters, check tabButton(row) first.
    bool redDot(int64_t row) {
        auto b = tabButton(row);
        auto dot = b ? b->getChildByName("imgRed") : nullptr;
        return dot && dot->isVisible();
    }
    // Looks at rows that have a cell now. A chosen tab that is scrolled away is absent from the
    // result, so an empty list does not mean that nothing is chosen.
    std::vector<int64_t> highlighted() {
        std::vector<int64_t> out;
        for (int64_t row = 1; row <= tabList()->getTotalLength(); ++row)
            if (auto b = tabButton(row); b && b->isHighlighted())
                out.push_back(row);
        return out;
    }
    // The pages under the page area, by name.
    std::vector<std::string> builtPages() {
        // Hidden pages are listed too, in the order they were added, which lets tests tell a page
        // that was hidden from one that was removed. Use seen() for what is on show.
        std::vector<std::string> out;
        if (auto box = widget(kActKey, "tabBox"))
            for (const auto& c : box->getChildren())
                out.push_back(c->getName());
        return out;
    }
    host::WidgetPtr page(const std::string& name) { return widget(kActKey, name); }
    std::vector<json> jingji() { return scriptsTo(kActJingJiPath); }
    // Builds the body every request is compared with. Parameters default to an empty object, not
    // to null, and the comparison is exact.
    static json act(const std::string& action, json params = json::object()) {
        return {{"actionid", action}, {"params", std::move(params)}};
    }

    // --- the competition page
    // A hall whose first tab is the level competition, requests forgotten.
    void openCompetitions(json list = json::array({actTab("等级竞技", "dengji", 1), actTab("炼魂竞技", "longxin", 2),
                                                   actTab("丹药竞技", "Panacea", 3)})) {
        // The first tab is chosen as soon as the list arrives, so with the default list the
        // competition page already exists when this returns. Tests can then push a record at once.
        openHall();
        tabs(list);
        forgetRequests();
    }
    // The search starts at the competition page, not at the panel. Null means that the list is
    // missing or that the row has no cell now.
    host::WidgetPtr rankCell(int64_t row = 1) {
        auto list = HudPart::find<UITableView>(page(kActJingJiPage), "rankList");
        return list ? list->getModelByIndex(row) : nullptr;
    }
    host::WidgetPtr goalCell(int64_t row = 1) {
        auto list = HudPart::find<UITableView>(page(kActJingJiPage), "mingList");
        return list ? list->getModelByIndex(row) : nullptr;
    }
    // A missing label gives a marker text instead of an empty one, so a test that expects "" still
    // fails when the label is gone.
    static std::string labelIn(const host::WidgetPtr& root, const std::string& name) {
        auto t = HudPart::find<host::Text>(root, name);
        return t ? t->getString() : "<none>";
    }
    static bool shownIn(const host::WidgetPtr& root, const std::string& name) {
        auto w = HudPart::find<host::Widget>(root, name);
        return w && w->isVisible();
    }
    // Reads which item type the slot currently holds. A missing slot, a slot without state and a
    // state without a type all give nullopt, which is how tests recognise an empty slot.
    static std::optional<int32_t> slotType(const host::WidgetPtr& slot) {
        auto st = slot ? UIItem::slotState(slot->getChildByName(UIItem::kSlotName)) : nullptr;
        return st ? st->typeId : std::nullopt;
    }
    std::string pageLabel(const std::string& name) { return labelIn(page(kActJingJiPage), name); }
    bool rankBoxShown() { return shownIn(page(kActJingJiPage), "rankBox"); }

    screentest::DeviceFiles device;
};

// ---- the frame

TEST_F(ActivitiesHall, OpeningAsksForTheTabsAndShowsNoPage) {
    openHall();
    // Comparing the whole list also proves that opening sends the hall nothing besides this one
    // request.
    EXPECT_EQ(scriptsTo(kActHallPath), std::vector<json>{act("reqTabList")});
    EXPECT_TRUE(builtPages().empty());
    EXPECT_EQ(hall()->currentPage(), "");
    EXPECT_EQ(hall()->teHuiIndex(), 1);
    EXPECT_EQ(hall()->jinJiIndex(), 1);
}

// What counts is whether tabTable is a list, not what is in it: an empty list or one full of
// useless records still leads to the red-dot request, while a missing or non-list value stops the
// handling before it.
TEST_F(ActivitiesHall, TheTabListAlwaysAsksForRedDotsUnlessItIsMissing) {
    const struct {
        const char* what;
        json body;
        size_t redpoints;
    } cases[] = {
        {"an empty list", {{"cmd", "updateActTabs"}, {"tabTable", json::array()}}, 1},
        {"no list", {{"cmd", "updateActTabs"}}, 0},
        {"a list of the wrong kind", {{"cmd", "updateActTabs"}, {"tabTable", "tehui"}}, 0},
        {"a list of records of the wrong kind",
         {{"cmd", "updateActTabs"}, {"tabTable", json::array({1, "x", nullptr})}},
         1},
    };
    openHall();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forgetRequests();
        hallPush(c.body);
        // The vector holds the same request redpoints times, so 0 means that no request at all may
        // have gone out.
        EXPECT_EQ(jingji(), std::vector<json>(c.redpoints, act("updateRedpoint")));
        EXPECT_TRUE(builtPages().empty());
        EXPECT_EQ(hall()->currentPage(), "");
    }
}

TEST_F(ActivitiesHall, TheFirstTabIsChosenAtOnceWithItsPageAndItsRequest) {
    const struct {
        std::string nameStr;
        std::string page; // the page key on show
        const char* built;
        std::vector<json> jingji;
        int jinJiIndex;
        const char* path; // the page's own channel, or null
    } cases[] = {
        {"dengji", "jingji", kActJingJiPage, {act("reqLevelJingJi"), act("updateRedpoint")}, 1, nullptr},
        {"longxin", "jingji", kActJingJiPage, {act("reqLongXinJingJi"), act("updateRedpoint")}, 3, nullptr},
        {"Panacea", "jingji", kActJingJiPage, {act("reqPanaceaJingJi"), act("updateRedpoint")}, 4, nullptr},
        {"vorkas", "vorkas", kActVorKasPage, {act("updateRedpoint")}, 1, nullptr},
        {"leichong", "leichong", "PanelActivities_leichong", {act("updateRedpoint")}, 1, kActLeiChongPath},
        {"DailyRecharge", "DailyRecharge", "PanelActivities_sevenday", {act("updateRedpoint")}, 1, kActDailyPath},
        {"tehui", "tehui", "PanelActivities_tehui", {act("updateRedpoint")}, 1, kActTeHuiPath},
    };
    // The hall is opened anew for each kind because the automatic choice belongs to the first list
    // of an opened hall; a second list in the same hall would choose nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameStr);
        reopenHall();
        tabs(json::array({actTab("第一", c.nameStr, 1), actTab("第二", "vorkas", 2)}));
        EXPECT_EQ(hall()->currentPage(), c.page);
        // The second tab is vorkas in every case, so this also shows that pages are built when
        // chosen and not for each tab in the list.
        EXPECT_EQ(builtPages(), std::vector<std::string>{c.built});
        EXPECT_TRUE(seen(kActKey, c.built));
        auto sent = jingji();
        // Both sides are sorted because the order of the page's request and the red-dot request is
        // not part of what is checked; the number and content are.
        std::sort(sent.begin(), sent.end());
        auto want = c.jingji;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(sent, want);
        // The competition number is neither the row nor the tab's index: longxin has 3 and Panacea
        // 4, although each stands on row 1 here. Kinds outside the competition leave it at 1.
        EXPECT_EQ(hall()->jinJiIndex(), c.jinJiIndex);
        if (c.path) {
            EXPECT_EQ(scriptsTo(c.path).size(), 1u) << "the page's first request";
        }
        EXPECT_EQ(highlighted(), std::vector<int64_t>{1});
        // The hall must hand out the very button in the list, not just an equal one, so the
        // pointers are compared.
        EXPECT_EQ(hall()->currentTab(), tabButton(1));
    }
}

TEST_F(ActivitiesHall, TabsShowTheirNamesInTheirColourWithAnOutlineAndLetDragsThrough) {
    openHall();
    tabs(json::array({actTab("特惠礼包", "tehui", 1), actTab("城战", "vorkas", 2)}));
    const char* names[] = {"特惠礼包", "城战"};
    for (int64_t row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        auto b = tabButton(row);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getTitleText(), names[row - 1]);
        EXPECT_EQ(b->getTitleRenderer().getTextColor(), (host::Color4B{0xfd, 0xdf, 0xae, 255}));
        const auto& outline = b->getTitleRenderer().getOutline();
        EXPECT_TRUE(outline.enabled);
        EXPECT_EQ(outline.color, (host::Color4B{0x0e, 0x06, 0x00, 255}));
        // The buttons cover the list, so one that swallowed touches would keep a drag starting on
        // it from scrolling the tabs.
        EXPECT_FALSE(b->isSwallowTouches());
        EXPECT_TRUE(redDot(row)) << "a new tab shows its red dot";
    }
}

TEST_F(ActivitiesHall, AFirstRecordWithoutNameIsABlankTabAndChoosesNothing) {
    openHall();
    // Only the name is missing; kind and index are valid. This shows that the name decides whether
    // a record is a usable tab, and that the hall does not move on to the second record for its
    // automatic choice.
    tabs(json::array({{{"nameStr", "dengji"}, {"index", 1}}, actTab("城战", "vorkas", 2)}));
    EXPECT_EQ(hall()->currentPage(), "");
    EXPECT_TRUE(builtPages().empty());
    EXPECT_EQ(jingji(), std::vector<json>{act("updateRedpoint")});
    ASSERT_TRUE(tabButton(1));
    EXPECT_EQ(tabButton(1)->getTitleText(), "");
    forgetRequests();
    tapThrough(tabButton(1));
    EXPECT_EQ(hall()->currentPage(), "") << "the blank tab does nothing";
    EXPECT_TRUE(highlighted().empty());
    // The index matches the blank record, yet the dot stays, because records without a name are
    // not entered among the tabs a red-dot push can reach.
    hallPush({{"cmd", "updateTabRedShow"}, {"index", 1}, {"isshow", false}});
    EXPECT_TRUE(redDot(1)) << "the blank tab has no red-dot entry";
    // Covers both the tap and the push above, since the requests were last forgotten before them.
    EXPECT_TRUE(scripts().empty());
    tapThrough(tabButton(2));
    EXPECT_EQ(hall()->currentPage(), "vorkas");
}

TEST_F(ActivitiesHall, AnUnknownKindIsHighlightedAndLeavesThePageAreaEmpty) {
    openHall();
    tabs(json::array({actTab("城战", "vorkas", 1), actTab("神秘", "boss", 2)}));
    ASSERT_TRUE(seen(kActKey, kActVorKasPage));
    forgetRequests();
    // The kind "boss" has no page. The choice still counts: the old page is hidden and the
    // highlight moves, but currentPage() becomes empty and nothing is requested.
    tapThrough(tabButton(2));
    EXPECT_EQ(hall()->currentPage(), "");
    EXPECT_FALSE(seen(kActKey, kActVorKasPage)) << "the shown page is hidden";
    EXPECT_EQ(builtPages(), std::vector<std::string>{kActVorKasPage}) << "and kept";
    EXPECT_EQ(highlighted(), std::vector<int64_t>{2});
    EXPECT_TRUE(scripts().empty());
}

TEST_F(ActivitiesHall, ChoosingATabAgainRepeatsOnlyTheRequestsItsKindMakes) {
    openHall();
    tabs(json::array({actTab("城战", "vorkas", 1), actTab("等级", "dengji", 2), actTab("累充", "leichong", 3),
                      actTab("每日", "DailyRecharge", 4)}));
    // The numbers are the requests that one tap causes, in order of tapping. Competition and
    // leichong ask on every tap, vorkas on none, and DailyRecharge on the first tap but not on the
    // second. The last tap returns to a page that was built earlier and must still ask.
    const struct {
        int64_t row;
        size_t jingji, leichong, daily;
        const char* page;
    } taps[] = {
        {2, 1, 0, 0, "jingji"},        {2, 1, 0, 0, "jingji"},        {1, 0, 0, 0, "vorkas"},
        {1, 0, 0, 0, "vorkas"},        {3, 0, 1, 0, "leichong"},      {3, 0, 1, 0, "leichong"},
        {4, 0, 0, 1, "DailyRecharge"}, {4, 0, 0, 0, "DailyRecharge"}, {2, 1, 0, 0, "jingji"},
    };
    for (size_t i = 0; i < std::size(taps); ++i) {
        const auto& t = taps[i];
        SCOPED_TRACE("tap " + std::to_string(i + 1) + " on row " + std::to_string(t.row));
        // Needed inside the loop so that each count belongs to one tap and does not add up.
        forgetRequests();
        tapThrough(tabButton(t.row));
        EXPECT_EQ(jingji().size(), t.jingji);
        EXPECT_EQ(scriptsTo(kActLeiChongPath).size(), t.leichong);
        EXPECT_EQ(scriptsTo(kActDailyPath).size(), t.daily);
        EXPECT_EQ(hall()->currentPage(), t.page);
        EXPECT_EQ(highlighted(), std::vector<int64_t>{t.row}) << "the previous tab returns to its normal look";
    }
    // The four are vorkas, built when the list arrived, then jingji, leichong and the
    // DailyRecharge page. Nine taps must not add copies.
    EXPECT_EQ(builtPages().size(), 4u) << "each page built once";
}

TEST_F(ActivitiesHall, ASecondTabListKeepsTheChosenPageAndChoosesNothing) {
    openHall();
    tabs(json::array({actTab("等级", "dengji", 1), actTab("城战", "vorkas", 2)}));
    tapThrough(tabButton(2));
    forgetRequests();
    tabs(json::array({actTab("等级", "dengji", 1), actTab("城战", "vorkas", 2), actTab("累充", "leichong", 3)}));
    EXPECT_EQ(hall()->currentPage(), "vorkas");
    EXPECT_TRUE(seen(kActKey, kActVorKasPage));
    // All requests on all paths are compared here, so a repeated reqLevelJingJi from an unwanted
    // automatic choice of row 1 would show up.
    EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{{kActJingJiPath, act("updateRedpoint")}}));
    EXPECT_EQ(tabList()->getTotalLength(), 3);
}

TEST_F(ActivitiesHall, RedDotsFollowTheServerForTheTabsItKnows) {
    openHall();
    // The indexes 7, "8" and 9 are kept apart from the rows 1 to 3, so that code which confuses
    // index and row fails. The later push for index 3 relies on this: row 3 exists, index 3 does
    // not.
    tabs(json::array({actTab("城战", "vorkas", 7), actTab("等级", "dengji", "8"), actTab("累充", "leichong", 9)}));
    const struct {
        const char* what;
        json body;
        // The expected dots of all three rows after the step. The steps build on each other:
        // "absent hides" leaves row 3 hidden, and it stays so to the end because nothing shows
        // index 9 again.
        std::vector<bool> dots;
    } steps[] = {
        {"false hides", {{"index", 7}, {"isshow", false}}, {false, true, true}},
        {"true shows", {{"index", 7}, {"isshow", true}}, {true, true, true}},
        {"absent hides", {{"index", 9}}, {true, true, false}},
        {"null hides", {{"index", 7}, {"isshow", nullptr}}, {false, true, false}},
        {"an index written as text", {{"index", "8"}, {"isshow", false}}, {false, false, false}},
        {"an unknown index changes nothing", {{"index", 3}, {"isshow", true}}, {false, false, false}},
        {"no index changes nothing", {{"isshow", true}}, {false, false, false}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // The step is const, so the cmd is added to a copy.
        json body = s.body;
        body["cmd"] = "updateTabRedShow";
        hallPush(body);
        for (int64_t row = 1; row <= 3; ++row)
            EXPECT_EQ(redDot(row), s.dots[static_cast<size_t>(row - 1)]) << "row " << row;
    }
}

TEST_F(ActivitiesHall, CellsReusedByANewListShowOnlyTheirNewTab) {
    openHall();
    tabs(json::array({actTab("等级", "dengji", 1), actTab("城战", "vorkas", 2), actTab("累充", "leichong", 3)}));
    tapThrough(tabButton(2));
    hallPush({{"cmd", "updateTabRedShow"}, {"index", 3}, {"isshow", false}});
    // Holding the buttons themselves, not bare addresses, keeps them alive, so a match later
    // really is the same button and not a new one at an old address.
    std::vector<host::ButtonPtr> before;
    for (int64_t row = 1; row <= 3; ++row)
        before.push_back(tabButton(row));

    forgetRequests();
    // The new list changes everything a reused cell could keep: row 1 loses its name, the tabs on
    // rows 2 and 3 swap places, and row 4 is new.
    tabs(json::array({{{"nameStr", "dengji"}, {"index", 1}},
                      actTab("累充", "leichong", 3),
                      actTab("城战", "vorkas", 2),
                      actTab("每日", "DailyRecharge", 4)}));
    // Guards the test's own premise. If the table made fresh cells, the checks below could pass
    // without showing that a reused cell is cleared.
    ASSERT_NE(std::find(before.begin(), before.end(), tabButton(1)), before.end()) << "a cell was reused";
    EXPECT_EQ(tabButton(1)->getTitleText(), "");
    EXPECT_TRUE(redDot(1));
    EXPECT_EQ(tabButton(2)->getTitleText(), "累充");
    EXPECT_EQ(tabButton(3)->getTitleText(), "城战");
    // The choice is tied to the tab's index 2, which stood on row 2 and now stands on row 3, so
    // the highlight moves with it.
    EXPECT_EQ(highlighted(), std::vector<int64_t>{3}) << "the chosen tab, on its new row";
    EXPECT_EQ(hall()->currentTab(), tabButton(3));
    EXPECT_EQ(hall()->currentPage(), "vorkas");
    // Index 3 had its dot hidden before this list came. A new list resets that state, so the dot
    // is back.
    for (int64_t row = 1; row <= 4; ++row)
        EXPECT_TRUE(redDot(row)) << "a new list shows every dot, row " << row;
    EXPECT_EQ(jingji(), std::vector<json>{act("updateRedpoint")});

    forgetRequests();
    tapThrough(tabButton(1));
    EXPECT_EQ(hall()->currentPage(), "vorkas") << "the blank tab does nothing";
    EXPECT_EQ(highlighted(), std::vector<int64_t>{3});
    EXPECT_TRUE(scripts().empty());
    hallPush({{"cmd", "updateTabRedShow"}, {"index", 1}, {"isshow", false}});
    for (int64_t row = 1; row <= 4; ++row)
        EXPECT_TRUE(redDot(row)) << "the nameless record has no red-dot entry, row " << row;
    // Index 2 is on row 3 now. If the hall still used the old rows, the dot on row 2 would go out
    // instead.
    hallPush({{"cmd", "updateTabRedShow"}, {"index", 2}, {"isshow", false}});
    EXPECT_EQ((std::vector<bool>{redDot(1), redDot(2), redDot(3), redDot(4)}),
              (std::vector<bool>{true, true, false, true}));
    tapThrough(tabButton(2));
    EXPECT_EQ(hall()->currentPage(), "leichong");
    EXPECT_EQ(highlighted(), std::vector<int64_t>{2});
}

TEST_F(ActivitiesHall, ScrolledTabsKeepTheirOwnRedDotAndHighlight) {
    openHall();
    json list = json::array();
    // Picked by i % 4, so row 1 is leichong and row 4 dengji. Row 12 would be dengji as well and
    // is set to vorkas, which makes its page distinct from that of any other row.
    const char* kinds[] = {"dengji", "leichong", "DailyRecharge", "boss"};
    for (int i = 1; i <= 12; ++i)
        list.push_back(actTab("活动" + std::to_string(i), i == 12 ? "vorkas" : kinds[i % 4], 100 + i));
    tabs(list);
    ASSERT_EQ(highlighted(), std::vector<int64_t>{1});
    // Rows 1 to 12 have the indexes 101 to 112, so this hides the dot of row 1. The next push
    // reaches row 12 while it has no cell, so the state has to be stored with the tab and not in
    // the cell.
    hallPush({{"cmd", "updateTabRedShow"}, {"index", 101}, {"isshow", false}});
    hallPush({{"cmd", "updateTabRedShow"}, {"index", 112}, {"isshow", false}}); // a tab not on screen
    auto view = tabList();
    // The largest container offset brings the last rows into view and the smallest the first ones.
    // The frame afterwards lets the table fill its cells.
    const auto scroll = [&](bool toEnd) {
        const auto& table = *view->getTableView();
        view->setContentOffset({0, toEnd ? table.maxContainerOffset().y : table.minContainerOffset().y});
        frames(1);
    };
    // Collects the rows on screen whose dot is off. Rows without a cell are skipped, because
    // redDot() answers false for them as well.
    const auto dots = [&](int64_t from, int64_t to) {
        std::vector<int64_t> hidden;
        for (int64_t row = from; row <= to; ++row)
            if (tabButton(row) && !redDot(row))
                hidden.push_back(row);
        return hidden;
    };
    ASSERT_FALSE(tabButton(12));

    scroll(true);
    ASSERT_TRUE(tabButton(12));
    ASSERT_FALSE(tabButton(1)) << "the first cells were reused";
    // Row 12 shows the state pushed while it was off screen, and no other visible row took over
    // the hidden dot of the cell that row 1 used.
    EXPECT_EQ(dots(1, 12), std::vector<int64_t>{12});
    EXPECT_TRUE(highlighted().empty()) << "the chosen tab is not on screen";
    EXPECT_EQ(tabButton(12)->getTitleText(), "活动12");
    tapThrough(tabButton(12));
    EXPECT_EQ(hall()->currentPage(), "vorkas");
    hallPush({{"cmd", "updateTabRedShow"}, {"index", 112}, {"isshow", true}});
    // Index 111 is row 11. With the push before it, exactly one of the visible dots changes to
    // hidden and row 12 gets its dot back.
    hallPush({{"cmd", "updateTabRedShow"}, {"index", 111}, {"isshow", false}});
    EXPECT_EQ(dots(1, 12), std::vector<int64_t>{11});

    scroll(false);
    ASSERT_TRUE(tabButton(1));
    EXPECT_EQ(dots(1, 12), std::vector<int64_t>{1});
    EXPECT_TRUE(highlighted().empty()) << "the first tab lost its highlight to the tapped one";
    // Row 12 is still the chosen tab, but it has no cell now, so there is no button to return.
    EXPECT_FALSE(hall()->currentTab());
    forgetRequests();
    tapThrough(tabButton(1));
    // The cell now stands for row 1, whose kind is kinds[1 % 4], leichong. A tap handler left over
    // from the cell's earlier tab would open another page.
    EXPECT_EQ(hall()->currentPage(), "leichong") << "a refilled cell chooses its own tab";
    EXPECT_EQ(highlighted(), std::vector<int64_t>{1});

    scroll(true);
    EXPECT_EQ(dots(1, 12), std::vector<int64_t>{11});
    EXPECT_TRUE(highlighted().empty());
}

// Without an index there is nothing unique to recognise the chosen tab by, so row and kind
// together must match. The test draws the same list again, then breaks each half of the pair in
// turn.
TEST_F(ActivitiesHall, AChosenTabWithoutIndexKeepsItsHighlightOnItsRowAndKind) {
    openHall();
    const json noIndex{{"name", "城战"}, {"nameStr", "vorkas"}};
    const json list = json::array({actTab("等级", "dengji", 1), noIndex, actTab("累充", "leichong", 3)});
    tabs(list);
    tapThrough(tabButton(2));
    ASSERT_EQ(highlighted(), std::vector<int64_t>{2});
    ASSERT_EQ(hall()->currentPage(), "vorkas");

    tabs(list);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{2}) << "the same list drawn again";
    EXPECT_EQ(hall()->currentTab(), tabButton(2));

    // Another index-less tab on that row, or the same tab on another row, is not the chosen one.
    tabs(json::array({actTab("等级", "dengji", 1), json{{"name", "每日"}, {"nameStr", "DailyRecharge"}}, noIndex}));
    // Row 2 is now DailyRecharge, so the kind differs, and vorkas is on row 3, so the row differs.
    // Neither may light up.
    EXPECT_TRUE(highlighted().empty());
    EXPECT_FALSE(hall()->currentTab());
    // Losing the highlight does not undo the choice: the page stays open, and when the first list
    // returns below, its row 2 is highlighted again without a tap.
    EXPECT_EQ(hall()->currentPage(), "vorkas");
    tabs(list);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{2});
}

TEST_F(ActivitiesHall, OtherTypesBadTextsAndCmdsOfUnbuiltPagesAreDropped) {
    openHall();
    // The body would be a valid tab list; it is dropped for its type alone. The two texts after it
    // have the right type, but one does not parse and the other parses to a list instead of an
    // object.
    push("PanelOther", json{{"cmd", "updateActTabs"}, {"tabTable", json::array({actTab("城战", "vorkas", 1)})}});
    push(kActType, "{not json");
    push(kActType, "[1,2]");
    hallPush({{"cmd", "nothing"}});
    EXPECT_EQ(tabList()->getTotalLength(), 0);
    // Every page cmd before its page exists, then the pages built: none of them drew.
    for (const char* cmd :
         {"updateLevelJingJi", "updateShenYiJingJi", "updateLeiChongData", "updateTeHuiData", "updateDailyRecharge"})
        hallPush(actCompetition(cmd, json::array({{{"needLev", 5}, {"index", 1}, {"ling", 1}}})));
    hallPush({{"cmd", "updateRankData"}, {"rankTable", json::array({"甲"})}});
    // Choosing dengji builds the page after the pushes. The checks that follow expect the layout's
    // own texts and an empty list, so a record that came too early is neither kept nor drawn
    // later.
    tabs(json::array({actTab("等级", "dengji", 1)}));
    auto list = HudPart::find<UITableView>(page(kActJingJiPage), "rankList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getTotalLength(), 0);
    EXPECT_EQ(pageLabel("labTimeDesp"), "开区第三天开始");
    EXPECT_FALSE(rankBoxShown());
    EXPECT_EQ(pageLabel("labRank1"), "第一名");
}

// The tier comes from mParam.index of the open event and falls back to 1. The cases show 3 and 4
// accepted, 0 and 5 refused, and 2.5 refused instead of being cut to 2.
TEST_F(ActivitiesHall, TheOpenEventsIndexPicksTheFirstDiscountTier) {
    const struct {
        const char* what;
        json extra;
        int tier;
    } cases[] = {
        {"index 3", {{"mParam", {{"index", 3}}}}, 3},
        {"index 4", {{"mParam", {{"index", 4}}}}, 4},
        {"no mParam", json::object(), 1},
        {"mParam without index", {{"mParam", json::object()}}, 1},
        {"index 0", {{"mParam", {{"index", 0}}}}, 1},
        {"index 5", {{"mParam", {{"index", 5}}}}, 1},
        {"a fraction", {{"mParam", {{"index", 2.5}}}}, 1},
        {"a word", {{"mParam", {{"index", "first"}}}}, 1},
        {"mParam of the wrong kind", {{"mParam", 3}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        close(kActKey);
        frames(1);
        openHall(c.extra);
        // Read before the tab list arrives: the tier is fixed by opening, and the tab's first
        // request then carries it.
        EXPECT_EQ(hall()->teHuiIndex(), c.tier);
        forgetRequests();
        tabs(json::array({actTab("特惠", "tehui", 1)}));
        EXPECT_EQ(scriptsTo(kActTeHuiPath), std::vector<json>{act("reqTeHuiData", {{"index", c.tier}})});
    }
}

// ---- the rank competition page

TEST_F(ActivitiesHall, TheThreeCompetitionTabsShareOnePageAndSwitchItsHeaderAndNumber) {
    openCompetitions();
    // Kept to show by pointer that later taps reuse this page instead of building a second one.
    auto first = page(kActJingJiPage);
    ASSERT_TRUE(first);
    EXPECT_TRUE(seen(kActKey, kActJingJiPage));
    // Row 1 is already chosen, so the taps start at row 2 and end at row 1. That makes the header
    // change to the second text and back again.
    const struct {
        int64_t row;
        const char* tab;
        const char* header;
        int number;
        const char* request;
    } taps[] = {{2, "longxin", "炼魂等级", 3, "reqLongXinJingJi"},
                {3, "Panacea", "炼魂等级", 4, "reqPanaceaJingJi"},
                {1, "dengji", "目标等级", 1, "reqLevelJingJi"}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.tab);
        forgetRequests();
        tapThrough(tabButton(t.row));
        EXPECT_EQ(page(kActJingJiPage), first);
        EXPECT_EQ(builtPages(), std::vector<std::string>{kActJingJiPage});
        EXPECT_EQ(pageLabel("labMuBiao"), t.header);
        EXPECT_EQ(hall()->curTabName(), t.tab);
        EXPECT_EQ(hall()->jinJiIndex(), t.number);
        EXPECT_EQ(jingji(), std::vector<json>{act(t.request)});
    }
    // The background is compared by name after the loading has had time to finish.
    settle();
    EXPECT_EQ(HudPart::find<host::ImageView>(first, "img_rank_bg")->getTextureName(),
              "needload/PanelRewardHall/img_actr_rankbg.jpg");
}

TEST_F(ActivitiesHall, ARecordDrawsItsRankTiersGoalTiersAndTexts) {
    openCompetitions();
    hallPush(actCompetition("updateLevelJingJi",
                            json::array({{{"needLev", 60},
                                          {"award", json::array({actReward(20001, 1, 65080), actReward(20002, 3)})},
                                          {"allNum", 10},
                                          {"lingNum", 4},
                                          {"ling", 1},
                                          {"index", 6}}})));
    auto rank = rankCell();
    ASSERT_TRUE(rank);
    EXPECT_EQ(labelIn(rank, "labRank"), "第1名");
    EXPECT_TRUE(HudPart::find<host::Text>(rank, "labRank")->getOutline().enabled);
    EXPECT_EQ(slotType(HudPart::find<host::Widget>(rank, "icon1")), 10001);
    EXPECT_EQ(slotType(HudPart::find<host::Widget>(rank, "icon2")), 10002);
    EXPECT_TRUE(HudPart::find<host::Widget>(rank, "icon1")->getChildByName("effectSprite"));
    auto goal = goalCell();
    ASSERT_TRUE(goal);
    EXPECT_EQ(labelIn(goal, "labLevel"), "60级");
    // Shown as copies left over total: 10 in all minus 4 taken is 6.
    EXPECT_EQ(labelIn(goal, "labYuNum"), "6/10");
    EXPECT_EQ(slotType(HudPart::find<host::Widget>(goal, "icon1")), 20001);
    EXPECT_EQ(slotType(HudPart::find<host::Widget>(goal, "icon2")), 20002);
    // The goal row has three slots and the tier two rewards, so the last slot must be emptied,
    // item and glow alike.
    EXPECT_EQ(slotType(HudPart::find<host::Widget>(goal, "icon3")), std::nullopt)
        << "two rewards leave the third empty";
    EXPECT_FALSE(HudPart::find<host::Widget>(goal, "icon3")->getChildByName("effectSprite"));
    EXPECT_EQ(pageLabel("labTimeDesp"), "开区前三天");
    EXPECT_EQ(pageLabel("labDesp"), "冲级有礼");
}

// The level wins over the turns, the turns are used when the level is 0, and with both 0 the
// layout's "70级" stays. The tab chosen is dengji in every case, so the icon is seen to follow the
// record's cmd and not the tab: level 5 gives longzhu5, level 4 gives wing4.
TEST_F(ActivitiesHall, GoalTextsAndIconsFollowTheRecordsCmd) {
    const struct {
        const char* cmd;
        json tier;
        const char* text;
        const char* icon;
    } cases[] = {
        {"updateLevelJingJi", {{"needLev", 0}, {"needZLev", 0}}, "70级", "img_level_icon"},
        {"updateLevelJingJi", {{"needLev", 0}, {"needZLev", 3}}, "3转", "img_level_icon"},
        {"updateLevelJingJi", {{"needLev", 80}, {"needZLev", 3}}, "80级", "img_level_icon"},
        {"updateLongXinJingJi", {{"needLev", 5}}, "5级", "longzhu5"},
        {"updatePanaceaJingJi", {{"needLev", 7}}, "7级", "img_level_icon"},
        {"updateShenYiJingJi", {{"needLev", 4}}, "4级", "wing4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.tier.dump());
        // Each case gets a fresh panel, so a text or icon left from the case before cannot make
        // the next one pass.
        close(kActKey);
        frames(1);
        openCompetitions();
        hallPush(actCompetition(c.cmd, json::array({c.tier})));
        auto goal = goalCell();
        ASSERT_TRUE(goal);
        EXPECT_EQ(labelIn(goal, "labLevel"), c.text);
        EXPECT_EQ(HudPart::find<host::ImageView>(goal, "imgIcon")->getTextureName(), c.icon);
    }
}

TEST_F(ActivitiesHall, AGoalCellDrawnAgainForATierWithNoLevelShowsTheLayoutsLevel) {
    openCompetitions();
    // The table hands out its freed cells in turn: every one of them draws a tier with turns.
    std::set<host::Node*> drawn;
    // Four pushes in a row, each recording the cell it was drawn in, so that the cell used by the
    // last push is sure to have shown "3转" before.
    for (int i = 0; i < 4; ++i) {
        hallPush(actCompetition("updateLevelJingJi", json::array({json{{"needZLev", 3}}})));
        ASSERT_TRUE(goalCell());
        EXPECT_EQ(labelIn(goalCell(), "labLevel"), "3转");
        drawn.insert(goalCell().get());
    }
    // Neither level nor turns: the layout's text, not the last tier's.
    hallPush(actCompetition("updateLevelJingJi", json::array({json::object()})));
    ASSERT_TRUE(goalCell());
    // Without this the last check would say nothing, since a fresh cell shows the layout's text
    // anyway.
    ASSERT_TRUE(drawn.count(goalCell().get())) << "a reused cell";
    EXPECT_EQ(labelIn(goalCell(), "labLevel"), "70级");
}

// Without allNum the count reads "不限" in green; otherwise it is allNum minus lingNum over allNum,
// so 5 and 2 give "3/5". The value of ling selects the button for 1, one stamp for 2, another for
// 3, and neither for anything else.
TEST_F(ActivitiesHall, CopiesLeftAndTheClaimStateOfAGoalTier) {
    openCompetitions();
    const struct {
        const char* what;
        json tier;
        const char* left;
        bool green;
        bool button;
        std::optional<std::string> flag; // the stamp's frame when shown
    } cases[] = {
        {"all taken, claimable", {{"allNum", 10}, {"lingNum", 10}, {"ling", 1}}, "0/10", false, true, std::nullopt},
        {"unlimited, unfinished", {{"lingNum", 3}, {"ling", 2}}, "不限", true, false, "img_wwc"},
        {"some left, claimed", {{"allNum", 5}, {"lingNum", 2}, {"ling", 3}}, "3/5", false, false, "img_ylq"},
        {"no state", {{"allNum", 5}, {"lingNum", 0}}, "5/5", false, false, std::nullopt},
        {"an unknown state", {{"ling", 9}}, "不限", true, false, std::nullopt},
    };
    // All cases run on one panel, so each row also has to undo the one before: the button of the
    // first case must be gone in the second, and the stamp of the third in the fourth.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json tier = c.tier;
        tier["needLev"] = 50;
        tier["index"] = 1;
        hallPush(actCompetition("updateLevelJingJi", json::array({tier})));
        auto goal = goalCell();
        ASSERT_TRUE(goal);
        auto left = HudPart::find<host::Text>(goal, "labYuNum");
        EXPECT_EQ(left->getString(), c.left);
        // Compared as a yes or no, because the layout's ordinary colour is not stated here; the
        // other cases just must not be this green.
        EXPECT_EQ(left->getTextColor() == (host::Color4B{0x18, 0xd1, 0x29, 255}), c.green);
        EXPECT_TRUE(left->getOutline().enabled);
        EXPECT_EQ(shownIn(goal, "btnLing"), c.button);
        EXPECT_EQ(shownIn(goal, "imgFlag"), c.flag.has_value());
        if (c.flag) {
            EXPECT_EQ(HudPart::find<host::ImageView>(goal, "imgFlag")->getTextureName(), *c.flag);
        }
    }
}

TEST_F(ActivitiesHall, AClaimGoesOutAsThatOfTheChosenTabEvenForADivineWingRecord) {
    openCompetitions();
    const struct {
        int64_t row;
        const char* cmd;
        const char* claim;
    } cases[] = {{1, "updateLevelJingJi", "reqLevelAwrads"},
                 {2, "updateLongXinJingJi", "reqLongXinAwrads"},
                 {3, "updatePanaceaJingJi", "reqPanaceaAwrads"},
                 {2, "updateShenYiJingJi", "reqLongXinAwrads"}};
    // Tab and record agree in the first three cases. In the last, a wing record arrives while row
    // 2 is chosen, and the claim still goes out as longxin's. The index 12 comes from the tier and
    // matches no row, so it cannot be mistaken for one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        tapThrough(tabButton(c.row));
        hallPush(actCompetition(c.cmd, json::array({{{"needLev", 9}, {"ling", 1}, {"index", 12}}})));
        forgetRequests();
        tapThrough(HudPart::find<host::Widget>(goalCell(), "btnLing"));
        EXPECT_EQ(jingji(), std::vector<json>{act(c.claim, {{"index", 12}})});
    }
}

TEST_F(ActivitiesHall, RankTiersCountDownAndEnd) {
    openCompetitions();
    hallPush(actCompetition("updateLevelJingJi", json::array(), 5));
    auto count = HudPart::find<host::Text>(rankCell(), "labCount");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getString(), "00:00:05");
    seconds(1);
    EXPECT_EQ(count->getString(), "00:00:04");
    // One second and then four make up the five that were pushed, so the text changes exactly when
    // nothing is left, and the following seconds must leave it alone.
    seconds(4);
    EXPECT_EQ(count->getString(), "已结束") << "never 00:00:00";
    seconds(2);
    EXPECT_EQ(count->getString(), "已结束");

    // Whole days are dropped: 90061 seconds are one day and 3661 seconds, shown as "01:01:01". A
    // null in the last column means that the exact text is open and merely must not say that the
    // time is over, which is used for the huge value.
    const struct {
        const char* what;
        json todaytime;
        const char* shown;
    } cases[] = {
        {"zero", 0, "已结束"},         {"negative", -3, "已结束"},        {"no number", "soon", "已结束"},
        {"absent", nullptr, "已结束"}, {"over a day", 90061, "01:01:01"}, {"huge", 1e18, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json body = actCompetition("updateLevelJingJi", json::array(), c.todaytime);
        // The null in the table is a marker for this case. The key is removed so that the body
        // really lacks it.
        if (c.todaytime.is_null())
            body.erase("todaytime");
        hallPush(body);
        // The time belongs to the whole record, so each rank tier must show the same text.
        for (int64_t row = 1; row <= 2; ++row) {
            SCOPED_TRACE("rank tier " + std::to_string(row));
            auto label = HudPart::find<host::Text>(rankCell(row), "labCount");
            ASSERT_TRUE(label);
            if (c.shown) {
                EXPECT_EQ(label->getString(), c.shown);
            } else {
                EXPECT_NE(label->getString(), "已结束");
            }
        }
    }
}

TEST_F(ActivitiesHall, ARankRowFilledAgainShowsTheTimeLeftSinceThePush) {
    openCompetitions();
    // Two tiers come with the record and four are added, more than the list can show at once, so
    // row 6 has no cell until the list is scrolled.
    json body = actCompetition("updateLevelJingJi", json::array(), 100);
    for (int i = 3; i <= 6; ++i)
        body["rankTable"].push_back({{"name", "第" + std::to_string(i) + "名"}});
    hallPush(body);
    auto count = [&](int64_t row) { return labelIn(rankCell(row), "labCount"); };
    EXPECT_EQ(count(1), "00:01:40");
    seconds(30);
    EXPECT_EQ(count(1), "00:01:10");
    auto list = HudPart::find<UITableView>(page(kActJingJiPage), "rankList");
    ASSERT_TRUE(list);
    list->setContentOffset({0, list->getTableView()->maxContainerOffset().y});
    frames(1);
    ASSERT_TRUE(rankCell(6)) << "scrolled to the end";
    ASSERT_FALSE(rankCell(1)) << "the first rows were reused";
    // Row 6 is first filled 30 seconds after the push. Starting from the pushed 100 would give
    // "00:01:40"; counting from the time of the push gives 70 seconds, the same as its neighbours.
    EXPECT_EQ(count(6), "00:01:10") << "a row first shown late";
    list->setContentOffset({0, list->getTableView()->minContainerOffset().y});
    frames(1);
    ASSERT_TRUE(rankCell(1));
    EXPECT_EQ(count(1), "00:01:10") << "a row shown again";
    // With the 30 seconds before, this uses up the full 100.
    seconds(70);
    EXPECT_EQ(count(1), "已结束");
    list->setContentOffset({0, list->getTableView()->maxContainerOffset().y});
    frames(1);
    EXPECT_EQ(count(6), "已结束") << "no time is left to restart";

    // A later push starts its own count.
    hallPush(actCompetition("updateLevelJingJi", json::array(), 20));
    EXPECT_EQ(count(1), "00:00:20");
}

TEST_F(ActivitiesHall, TheLeadersWindowOpensOnTheAnswerAndClosesOnTheSecondTap) {
    openCompetitions();
    hallPush(actCompetition("updateLevelJingJi", json::array()));
    auto see = HudPart::find<host::Widget>(rankCell(), "btnSee");
    // The first tap just asks. The index sent is the competition number, 1 for dengji, and the
    // window opens when the answer is pushed.
    tapThrough(see);
    EXPECT_EQ(jingji(), std::vector<json>{act("reqRankInfo", {{"index", 1}})});
    EXPECT_FALSE(rankBoxShown()) << "the window waits for the answer";
    hallPush({{"cmd", "updateRankData"}, {"rankTable", json::array({"甲", "乙", "丙"})}});
    EXPECT_TRUE(rankBoxShown());
    // Three names came, so places four and five get the placeholder text.
    const char* names[] = {"甲", "乙", "丙", "虚位以待", "虚位以待"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(pageLabel("labRank" + std::to_string(i)), names[i - 1]) << i;
    forgetRequests();
    tapThrough(see);
    EXPECT_FALSE(rankBoxShown());
    EXPECT_TRUE(jingji().empty());

    // The close button, then a tab choice, hide it too; the window asks with the tab's number.
    hallPush({{"cmd", "updateRankData"}, {"rankTable", json::array()}});
    ASSERT_TRUE(rankBoxShown());
    tapThrough(HudPart::find<host::Widget>(page(kActJingJiPage), "btnCloseRank"));
    EXPECT_FALSE(rankBoxShown());
    // An answer without any list still opens the window.
    hallPush({{"cmd", "updateRankData"}});
    ASSERT_TRUE(rankBoxShown());
    tapThrough(tabButton(3));
    EXPECT_FALSE(rankBoxShown());
    // Sends a record after the change of tab so that the rank row whose button is tapped next
    // belongs to the Panacea competition.
    hallPush(actCompetition("updatePanaceaJingJi", json::array()));
    forgetRequests();
    tapThrough(HudPart::find<host::Widget>(rankCell(), "btnSee"));
    // The number is 4 and the row is 3, which shows that the request uses jinJiIndex() and not the
    // row.
    EXPECT_EQ(jingji(), std::vector<json>{act("reqRankInfo", {{"index", 4}})});
}

// A number is turned into text and markup is kept letter for letter. An empty text, a record or a
// null gives the placeholder, a sixth name and beyond are ignored, and a value that is not a list
// counts as no names at all.
TEST_F(ActivitiesHall, LeaderNamesBeyondFiveOrNotTextsAreDefaults) {
    openCompetitions();
    const struct {
        const char* what;
        json list;
        std::vector<std::string> names;
    } cases[] = {
        {"seven names", json::array({"一", "二", "三", "四", "五", "六", "七"}), {"一", "二", "三", "四", "五"}},
        {"empty, numbers and records",
         json::array({"", 5, "<font color=red>丙</font>", json::object(), nullptr}),
         {"虚位以待", "5", "<font color=red>丙</font>", "虚位以待", "虚位以待"}},
        {"not a list", "甲", {"虚位以待", "虚位以待", "虚位以待", "虚位以待", "虚位以待"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hallPush({{"cmd", "updateRankData"}, {"rankTable", c.list}});
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(pageLabel("labRank" + std::to_string(i)), c.names[static_cast<size_t>(i - 1)]) << i;
        EXPECT_TRUE(rankBoxShown());
    }
}

// The damage goes deeper with each body: missing fields, then fields of the wrong kind, then wrong
// entries within the lists and within a tier's rewards.
TEST_F(ActivitiesHall, MalformedCompetitionRecordsDrawDefaults) {
    openCompetitions();
    const json bodies[] = {
        {{"cmd", "updateLevelJingJi"}},
        {{"cmd", "updateLevelJingJi"}, {"rankTable", "x"}, {"mingTable", 5}, {"actTime", 7}, {"actDesp", nullptr}},
        {{"cmd", "updateLongXinJingJi"},
         {"rankTable", json::array({1, json::object(), {{"award", "x"}}, {{"award", json::array({1, "a"})}}})},
         {"mingTable", json::array({nullptr, {{"needLev", "x"}, {"award", json::array({{{"id", "y"}}})}}})}},
    };
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.dump());
        hallPush(b);
        // Lets the countdown and the cell drawing run on the damaged record, not just the handler
        // that received it.
        seconds(1);
    }
    // The last body has no actTime, so the text is empty and does not fall back to the layout's.
    EXPECT_EQ(pageLabel("labTimeDesp"), "");
    // The second goal tier of the last body is a record with an unusable level and reward id. It
    // still gets a row, with nothing in its slot.
    auto goal = goalCell(2);
    ASSERT_TRUE(goal);
    EXPECT_EQ(slotType(HudPart::find<host::Widget>(goal, "icon1")), std::nullopt);
}

// ---- the castle siege page

TEST_F(ActivitiesHall, TheCastleSiegePageShowsItsThreeFixedRewardsWithTheirGlowOnce) {
    openHall();
    tabs(json::array({actTab("城战", "vorkas", 1), actTab("等级", "dengji", 2)}));
    auto vorkas = page(kActVorKasPage);
    ASSERT_TRUE(vorkas);
    // No record is pushed for this page, so these ids come from the client itself and must be
    // changed here together with the page.
    const std::pair<const char*, int32_t> slots[] = {{"icon1", 20004010}, {"icon2", 20058014}, {"icon3", 20058013}};
    settle();
    for (const auto& [name, id] : slots) {
        SCOPED_TRACE(name);
        auto slot = HudPart::find<host::Widget>(vorkas, name);
        EXPECT_EQ(slotType(slot), id);
        auto glow = std::dynamic_pointer_cast<host::Sprite>(slot->getChildByName("effectSprite"));
        ASSERT_TRUE(glow);
        // rfind with position 0 tests whether the name starts with the prefix; any frame of the
        // running animation will do.
        EXPECT_EQ(glow->getPictureName().rfind("actglow_", 0), 0u) << glow->getPictureName();
    }
    EXPECT_EQ(HudPart::find<host::ImageView>(vorkas, "img_vrk_bg")->getTextureName(),
              "needload/PanelRewardHall/img_act_vrkbg.jpg");
    // Marks the picture and keeps the glows: a second set-up would load both again.
    HudPart::find<host::ImageView>(vorkas, "img_vrk_bg")->loadTexture("marked");
    // Holding the sprites keeps them alive, so an equal pointer after the taps means that the glow
    // was not replaced.
    std::vector<host::NodePtr> glows;
    for (const auto& [name, id] : slots)
        glows.push_back(HudPart::find<host::Widget>(vorkas, name)->getChildByName("effectSprite"));
    // Leaves the page and comes back, which shows it a second time without building it again.
    tapThrough(tabButton(2));
    tapThrough(tabButton(1));
    settle();
    EXPECT_EQ(HudPart::find<host::ImageView>(vorkas, "img_vrk_bg")->getTextureName(), "marked")
        << "the picture is loaded once";
    for (size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(HudPart::find<host::Widget>(vorkas, slots[i].first)->getChildByName("effectSprite"), glows[i])
            << slots[i].first << " is drawn once";
    EXPECT_EQ(page(kActVorKasPage), vorkas);
    // Leaving a page hides it, so both pages remain, in the order of their first choice.
    EXPECT_EQ(builtPages(), (std::vector<std::string>{kActVorKasPage, kActJingJiPage}));
    EXPECT_TRUE(seen(kActKey, kActVorKasPage));
    EXPECT_FALSE(seen(kActKey, kActJingJiPage));
}

// ---- the award glow

TEST_F(ActivitiesHall, TheAwardGlowReplacesTheSlotsGlowAdditiveAndScaledUnderTheSlot) {
    // A bare widget stands in for a reward slot, so the glow is checked without any panel open.
    auto slot = host::Widget::create();
    slot->setContentSize({68, 68});
    scene->addChild(slot);
    // An older glow under the name addAwardGlow looks for. It must be replaced, otherwise glows
    // would pile up each time a reused slot is drawn.
    auto old = host::Sprite::create();
    old->setName("effectSprite");
    slot->addChild(old);
    addAwardGlow(slot, 65080);
    size_t named = 0;
    for (const auto& c : slot->getChildren())
        named += c->getName() == "effectSprite";
    EXPECT_EQ(named, 1u);
    auto glow = std::dynamic_pointer_cast<host::Sprite>(slot->getChildByName("effectSprite"));
    ASSERT_TRUE(glow);
    EXPECT_NE(glow, old);
    EXPECT_EQ(glow->getAnchorPoint(), (host::Vec2{0.5f, 0.f}));
    EXPECT_EQ(glow->getPosition(), (host::Vec2{32, -318}));
    EXPECT_FLOAT_EQ(glow->getScale(), 1.12f);
    EXPECT_TRUE(glow->isBlendAdditive());
    settle();
    EXPECT_EQ(glow->getPictureName().rfind("actglow_", 0), 0u) << glow->getPictureName();
    // Long enough for an animation that runs once to end; one action still running means it
    // repeats and was not started twice.
    frames(200);
    EXPECT_EQ(glow->getNumberOfRunningActions(), 1u) << "it loops";

    // The last id does not fit in 32 bits. Cut down to 32 bits it would become 0, so it checks the
    // range of the id before any narrowing matters. In all three cases the old glow must still be
    // removed.
    for (int64_t id : {int64_t(0), int64_t(-5), int64_t(1) << 40}) {
        SCOPED_TRACE(id);
        addAwardGlow(slot, id);
        EXPECT_FALSE(slot->getChildByName("effectSprite")) << "no effect: the old glow goes, none comes";
    }
    // A null slot is accepted; the check is simply that the call returns.
    addAwardGlow(nullptr, 65080);
}

} // namespace panel_activities_test

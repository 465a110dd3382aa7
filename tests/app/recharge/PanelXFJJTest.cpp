// The ranking competition and the overflow rebate through the real panel manager: the ranking tabs
// and their requests, the rank rewards, the ranking area drawn from the network client's chart
// (answers as the server's bytes), the own place, the centred icon and value, the countdown; the
// rebate tiers sorted by state with their claim buttons, progress colours and total, the countdown
// with its caption; bad pushes; and both layouts.
#include "app/panels/recharge/PanelXFJJ.h"
#include "app/panels/recharge/PaneloverflowRebate.h"

#include "app/NetTestUtil.h"
#include "app/Notify.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/game.h"
#include "host/Director.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace panel_xfjj_test {

using nlohmann::json;
using utiltest::tapThrough;

// Keys open the screens through the panel manager; the paths are where each screen sends its
// scripts, and pushes use the plain panel name.
constexpr const char* kXfjjKey = "timelimit_xfjj";
constexpr const char* kXfjjPath = "gui.PanelXFJJ.onPanelData";
constexpr const char* kRebateKey = "extend_overflowRebate";
constexpr const char* kRebatePath = "gui.PaneloverflowRebate.handlePanelData";
// Seconds since the epoch. Divided by 86400 it leaves 57600, so it is midnight eight hours ahead
// of UTC, and the countdown texts hold for that day boundary.
constexpr int64_t kXfjjMidnight = 1709568000;
constexpr const char* kXfjjMe = "我自己";

// One chart row. The tab decides which number is displayed: tab 1 shows param, tab 2 lv and tab 3
// zslv, so tests give the three different values.
struct XfjjPlayer {
    std::string name;
    int64_t param = 0;
    int32_t lv = 0, zslv = 0;
};

// Both screens read global state: the network client's charts, clock and day, and the player's
// name. The constructor fixes these before a screen opens, and the rebate tests inherit the same
// clock.
class XfjjScreens : public screentest::ScreenFixture {
protected:
    XfjjScreens() : savedName(game::chrName) {
        game::chrName = kXfjjMe;
        // Charts stay in the client between screens, so they are emptied before and after each
        // test; a leftover chart would fill rows that are expected to show dashes.
        NetClient.mChartData.clear();
        NetClient.mChartType.reset();
        // 16:54:51 on a day of the pushed count.
        NetClient.serverTime = kXfjjMidnight + 86400 + 16 * 3600 + 54 * 60 + 51;
        // With this value the countdown counts today as day 4, the last day of the window {1, 5}
        // that the pushes carry.
        NetClient.severDay = 3;
    }
    ~XfjjScreens() override {
        NetClient.mChartData.clear();
        NetClient.mChartType.reset();
        NetClient.severDay = 0;
        game::chrName = savedName;
    }

    // The server's chart answer of one type, page 1.
    void xfjjAnswer(int32_t type, const std::vector<XfjjPlayer>& rows) {
        // Builds the answer as bytes and hands it to the client's own parser, so decoding, storing
        // and the redraw that follows are all part of the test.
        core::ByteArray m = nettest::msg(NetProtocol::cResGetChartInfo);
        m.writeInt(type).writeInt(1).writeInt(static_cast<int32_t>(rows.size()));
        for (const XfjjPlayer& r : rows) {
            // The write order is the wire order: one field moved or resized would shift all that
            // follow it. Only name, param, lv and zslv come from the test; the rest are fixed
            // fillers.
            m.writeString(r.name).writeInt64(r.param).writeString("帮").writeString("").writeInt(100);
            m.writeInt(r.lv).writeByte(1).writeInt(r.zslv).writeInt(200).writeInt64(0).writeInt64(0);
        }
        NetClient.ParseMsg(m);
        frames(1);
    }
    void xfjjOpen() {
        open(kXfjjKey);
        frames(1);
        ASSERT_TRUE(isOpen(kXfjjKey));
    }
    // By default rows 1 to 4 get two, one, no and two items, which covers a full row, a
    // half-filled one and an empty one in a single push.
    static json xfjjFresh(json rewards = json::array({json{{"items", {{10001, 1}, {10002, 2}}}},
                                                      json{{"items", {{10003, 1}}}}, json{{"items", json::array()}},
                                                      json{{"items", {{10004, 3}, {10005, 1}}}}})) {
        return {{"cmd", "fresh"}, {"reward", std::move(rewards)}, {"time", {{"startDate", 1}, {"endDate", 5}}}};
    }
    void xfjjPush(const json& body) {
        push("PanelXFJJ", body);
        frames(1);
    }
    host::WidgetPtr xfjjRow(int j) { return widget(kXfjjKey, "PanelXFJJ_rank" + std::to_string(j)); }
    // Names such as Label_name and reward1 repeat in every rank row, so the search starts from a
    // given parent; a null parent gives null.
    host::WidgetPtr xfjjPart(const host::WidgetPtr& in, const std::string& name) {
        return in ? std::dynamic_pointer_cast<host::Widget>(in->findByName(name)) : nullptr;
    }
    std::string xfjjText(const host::WidgetPtr& in, const std::string& name) {
        auto t = std::dynamic_pointer_cast<host::Text>(xfjjPart(in, name));
        return t ? t->getString() : "<none>";
    }
    bool xfjjShows(const host::WidgetPtr& in, const std::string& name) {
        auto w = xfjjPart(in, name);
        return w && w->isVisible();
    }
    // The item type in a slot; 0 for an empty one, -1 for no slot.
    int32_t xfjjSlot(const host::WidgetPtr& in, const std::string& name) {
        auto box = xfjjPart(in, name);
        auto st = box ? UIItem::slotState(box->getChildByName(UIItem::kSlotName)) : nullptr;
        // An expected 0 thus proves that the slot exists and is empty, not merely that nothing was
        // found.
        return st ? st->typeId.value_or(0) : -1;
    }
    // The chosen state of a tab: frame, plain caption, chosen caption.
    std::vector<bool> xfjjTab(int t) {
        // A chosen tab reads true, false, true and any other tab false, true, false.
        auto b = widget(kXfjjKey, "Btn_" + std::to_string(t));
        return {xfjjShows(b, "PanelXFJJ_xz"), xfjjShows(b, "Label"), xfjjShows(b, "Label1")};
    }
    float xfjjIconWidth(int row) {
        auto icon = xfjjPart(xfjjRow(row), "zt_1");
        const float w = icon ? icon->getContentSize().width : 0;
        // The centring checks compute positions from this width. Without this line a missing icon
        // would give 0 and the positions would be worked out from nothing.
        EXPECT_GT(w, 0);
        return w;
    }
    // Chart requests have an id of their own and are no scripts, so scriptsTo does not show them
    // and they are counted from the raw requests.
    size_t xfjjChartAsks() {
        size_t n = 0;
        for (const auto& r : requests())
            n += r.id == NetProtocol::cReqGetChartInfo;
        return n;
    }

    std::string savedName;
};

TEST_F(XfjjScreens, TheOpeningChoosesTheFightPowerTabAndAsksForIt) {
    xfjjOpen();
    // Tab 1 stands for chart type 109; the opening sends this one script to the panel's path.
    EXPECT_EQ(scriptsTo(kXfjjPath), (std::vector<json>{json({{"actionid", "fresh"}, {"rankName", 109}})}));
    EXPECT_EQ(xfjjChartAsks(), 0u) << "the chart is asked with the first answer";
    EXPECT_EQ(xfjjTab(1), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(xfjjTab(2), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(xfjjTab(3), (std::vector<bool>{false, true, false}));
    // The labels must carry their outline from the opening on, before any answer has filled them.
    for (const char* name : {"Label_dqpm", "Label_dqpm_num", "Label_hddjs", "Label_downtime"}) {
        auto t = widget<host::Text>(kXfjjKey, name);
        ASSERT_TRUE(t) << name;
        EXPECT_TRUE(t->getOutline().enabled) << name;
        EXPECT_EQ(t->getOutline().size, 2) << name;
        EXPECT_EQ(t->getOutline().color, (host::Color4B{0, 0, 0, 255})) << name;
    }
    // Label1 of tab 2 is hidden at this point, as tab 1 is chosen, and is outlined all the same.
    auto label1 = std::dynamic_pointer_cast<host::Text>(xfjjPart(widget(kXfjjKey, "Btn_2"), "Label1"));
    ASSERT_TRUE(label1);
    EXPECT_EQ(label1->getOutline().size, 2);
    // Row 4 never shows a value in these tests, yet its label gets the value outline, size 1
    // instead of the 2 above.
    auto value = std::dynamic_pointer_cast<host::Text>(xfjjPart(xfjjRow(4), "Label_lv_num"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->getOutline().size, 1);
}

TEST_F(XfjjScreens, TheChosenTabSendsNothingAndAnotherAsksWithItsChartType) {
    xfjjOpen();
    forgetRequests();
    // Recording starts here, after the opening, so the one file expected below belongs to the tap.
    screentest::PlayedSounds sounds;
    tapThrough(widget(kXfjjKey, "Btn_1"));
    frames(1);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(sounds.files(), std::vector<std::string>{"sound/click.mp3"}) << "the widget's click plays the sound";

    // The order matters: tab 1 is chosen at the start, so 2, 3, 1 changes the tab at every step.
    // The types 100, 101 and 109 do not follow the tab numbers.
    for (const auto& [tab, type] : std::vector<std::pair<int, int>>{{2, 100}, {3, 101}, {1, 109}}) {
        SCOPED_TRACE(tab);
        forgetRequests();
        tapThrough(widget(kXfjjKey, "Btn_" + std::to_string(tab)));
        frames(1);
        EXPECT_EQ(scriptsTo(kXfjjPath), (std::vector<json>{json({{"actionid", "fresh"}, {"rankName", type}})}));
        ASSERT_TRUE(module<PanelXFJJ>(kXfjjKey));
        EXPECT_EQ(module<PanelXFJJ>(kXfjjKey)->tab(), tab);
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(xfjjTab(t), (std::vector<bool>{t == tab, t != tab, t == tab})) << t;
        forgetRequests();
        // The second tap on the same tab must send nothing, neither a script nor a chart request.
        tapThrough(widget(kXfjjKey, "Btn_" + std::to_string(tab)));
        frames(1);
        EXPECT_TRUE(requests().empty()) << "now the chosen one";
    }
}

TEST_F(XfjjScreens, TheRewardsFillTwoSlotsPerRowAndAnAnswerWithoutAChartShowsDashes) {
    xfjjOpen();
    forgetRequests();
    xfjjPush(xfjjFresh());
    // The push makes the panel ask for the chart exactly once; until the reply comes, the rows
    // below are drawn without one.
    EXPECT_EQ(xfjjChartAsks(), 1u);
    EXPECT_EQ(xfjjSlot(xfjjRow(1), "reward1"), 10001);
    EXPECT_EQ(xfjjSlot(xfjjRow(1), "reward2"), 10002);
    EXPECT_EQ(xfjjSlot(xfjjRow(2), "reward1"), 10003);
    EXPECT_EQ(xfjjSlot(xfjjRow(2), "reward2"), 0) << "a one-item reward empties slot 2";
    EXPECT_EQ(xfjjSlot(xfjjRow(3), "reward1"), 0);
    EXPECT_EQ(xfjjSlot(xfjjRow(4), "reward2"), 10005);
    EXPECT_EQ(xfjjText(widget(kXfjjKey, "PanelXFJJ"), "Label_dqpm_num"), "未上榜");
    // Row 4 has no icons and no dashes, so the loop ends at 3. The first icon is on view even with
    // no player, since it depends on the tab and not on the row's data.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(xfjjText(xfjjRow(i), "Label_name"), "--");
        EXPECT_EQ(xfjjText(xfjjRow(i), "Label_lv_num"), "--");
        EXPECT_TRUE(xfjjShows(xfjjRow(i), "zt_1"));
        EXPECT_FALSE(xfjjShows(xfjjRow(i), "zt_2"));
        EXPECT_FALSE(xfjjShows(xfjjRow(i), "zt_3"));
    }
    // Rewards of the wrong shape empty their slots.
    xfjjPush(xfjjFresh(json::array({json{{"items", "x"}}, 5})));
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(xfjjSlot(xfjjRow(j), "reward1"), 0) << j;
        EXPECT_EQ(xfjjSlot(xfjjRow(j), "reward2"), 0) << j;
    }
}

TEST_F(XfjjScreens, ARankingAnswerRedrawsTheAreaWithoutAskingAgain) {
    xfjjOpen();
    xfjjPush(xfjjFresh());
    // The chart request caused by the push is dropped, so the empty list checked next means the
    // answer itself asked for nothing. A redraw that asked again would bring another answer and
    // never end.
    forgetRequests();
    xfjjAnswer(109, {{"甲", 987654321, 80, 3}, {kXfjjMe, 55, 70, 2}});
    EXPECT_TRUE(requests().empty());
    auto root = widget(kXfjjKey, "PanelXFJJ");
    // The own place comes from finding the player's name in the chart: it is the second row sent,
    // hence place 2.
    EXPECT_EQ(xfjjText(root, "Label_dqpm_num"), "第2名");
    EXPECT_EQ(xfjjText(xfjjRow(1), "Label_name"), "甲");
    EXPECT_EQ(xfjjText(xfjjRow(1), "Label_lv_num"), "987654321");
    EXPECT_EQ(xfjjText(xfjjRow(2), "Label_name"), kXfjjMe);
    EXPECT_EQ(xfjjText(xfjjRow(2), "Label_lv_num"), "55");
    EXPECT_EQ(xfjjText(xfjjRow(3), "Label_name"), "--") << "fewer than three rows";
    EXPECT_EQ(xfjjText(xfjjRow(3), "Label_lv_num"), "--");
    EXPECT_EQ(xfjjText(xfjjRow(4), "Label_name"), "") << "row 4 shows its rewards only";
    EXPECT_EQ(xfjjText(xfjjRow(4), "Label_lv_num"), "");
    auto name = std::dynamic_pointer_cast<host::Text>(xfjjPart(xfjjRow(1), "Label_name"));
    EXPECT_TRUE(name->getOutline().enabled);
    EXPECT_EQ(name->getOutline().size, 3);

    // The icon and the value stand as a pair centred on x = 90.
    for (const auto& [row, chars] : std::vector<std::pair<int, int>>{{1, 9}, {2, 2}, {3, 2}}) {
        SCOPED_TRACE(row);
        const float icon = xfjjIconWidth(row);
        const float w = icon + 10.0f * static_cast<float>(chars);
        EXPECT_FLOAT_EQ(xfjjPart(xfjjRow(row), "zt_1")->getPositionX(), 90 - w / 2);
        EXPECT_FLOAT_EQ(xfjjPart(xfjjRow(row), "Label_lv_num")->getPositionX(), 90 - w / 2 + icon);
    }

    // An answer of another chart type redraws from the tab's own chart.
    xfjjAnswer(100, {{"乙", 1, 99, 9}});
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(xfjjText(xfjjRow(1), "Label_name"), "甲");

    // The level tab shows levels once its answer comes; the player is not on that page.
    tapThrough(widget(kXfjjKey, "Btn_2"));
    frames(1);
    xfjjPush(xfjjFresh());
    EXPECT_EQ(xfjjText(root, "Label_dqpm_num"), "未上榜");
    EXPECT_EQ(xfjjText(xfjjRow(1), "Label_name"), "乙");
    // Of the values sent (1, 99 and 9) this tab shows lv. The icon changes with the tab as well,
    // from zt_1 to zt_2.
    EXPECT_EQ(xfjjText(xfjjRow(1), "Label_lv_num"), "99");
    EXPECT_TRUE(xfjjShows(xfjjRow(1), "zt_2"));
    EXPECT_FALSE(xfjjShows(xfjjRow(1), "zt_1"));
    EXPECT_EQ(xfjjText(xfjjRow(2), "Label_name"), "--");
    tapThrough(widget(kXfjjKey, "Btn_3"));
    frames(1);
    // No panel push is sent for tab 3; the chart answer alone draws the row, with zslv as its
    // value.
    xfjjAnswer(101, {{"丙", 1, 1, 12}});
    EXPECT_EQ(xfjjText(xfjjRow(1), "Label_lv_num"), "12");
}

TEST_F(XfjjScreens, NamesArePlainTextAndNamelessRowsShowDashes) {
    xfjjOpen();
    xfjjPush(xfjjFresh());
    // A row without a name hides its value too: the 5 sent with it becomes dashes. The markup in
    // the second name must show as typed and not colour the text.
    xfjjAnswer(109, {{"", 5, 1, 1}, {"<font color=#ff0000>红</font>", 12, 1, 1}, {"丁丁", 3, 1, 1}});
    EXPECT_EQ(xfjjText(xfjjRow(1), "Label_name"), "--");
    EXPECT_EQ(xfjjText(xfjjRow(1), "Label_lv_num"), "--");
    EXPECT_EQ(xfjjText(xfjjRow(2), "Label_name"), "<font color=#ff0000>红</font>");
    EXPECT_EQ(xfjjText(xfjjRow(3), "Label_name"), "丁丁");
    // The pair is centred by characters, not bytes.
    xfjjAnswer(109, {{"甲", 0, 1, 1}});
    const float w = xfjjIconWidth(1) + 10.0f * 1;
    EXPECT_FLOAT_EQ(xfjjPart(xfjjRow(1), "zt_1")->getPositionX(), 90 - w / 2);
    const float dash = xfjjIconWidth(2) + 10.0f * 2;
    EXPECT_FLOAT_EQ(xfjjPart(xfjjRow(2), "zt_1")->getPositionX(), 90 - dash / 2);
}

TEST_F(XfjjScreens, TheCountdownStartsWithTheFirstAnswerAndStopsOnClose) {
    xfjjOpen();
    auto* page = module<PanelXFJJ>(kXfjjKey);
    ASSERT_TRUE(page);
    // Opening alone starts no timer, because the window's dates come with the first push.
    EXPECT_FALSE(page->timer().running());
    xfjjPush(xfjjFresh());
    ASSERT_TRUE(page->timer().running());
    // The id is kept to show that a second push changes the end date without stopping this timer
    // and starting another.
    const auto id = page->timer().timerId();
    // Day 4, the last of {1, 5}: what is left of today.
    EXPECT_EQ(xfjjText(widget(kXfjjKey, "PanelXFJJ"), "Label_downtime"), "07:05:09");
    json later = xfjjFresh();
    // Two more days are added to the 07:05:09 left of today, and the text changes form: with whole
    // days left it shows days, hours and minutes and drops the seconds.
    later["time"] = {{"startDate", 1}, {"endDate", 7}};
    xfjjPush(later);
    EXPECT_EQ(page->timer().timerId(), id) << "a later window keeps the timer";
    EXPECT_EQ(xfjjText(widget(kXfjjKey, "PanelXFJJ"), "Label_downtime"), "2天07时05分");
    // The close handler is called directly, so the page still exists and its timer can be read
    // afterwards.
    page->onPanelClose();
    EXPECT_FALSE(page->timer().running());
}

// ---- the overflow rebate

class RebateScreen : public XfjjScreens {
protected:
    void rebateOpen() {
        open(kRebateKey);
        frames(1);
        ASSERT_TRUE(isOpen(kRebateKey));
    }
    // czNum is the sum to reach and zt tells whether the tier was claimed, 1 for yes. Both are
    // json so that tests can send text in their place.
    static json rebateTier(int id, json czNum, json zt, json items = json::array({{10001, 1}, {10002, 2}})) {
        return {{"id", id}, {"czNum", std::move(czNum)}, {"zt", std::move(zt)}, {"items", std::move(items)}};
    }
    // The total recharged goes under the key chognzhi, beside the tiers and a fixed window of {1,
    // 5}. tiers is json as well, so a test can send something that is no list.
    void rebatePush(const json& tiers, json recharge) {
        push("PaneloverflowRebate", json{{"cmd", "init"},
                                         {"data", tiers},
                                         {"chognzhi", std::move(recharge)},
                                         {"time", {{"startDate", 1}, {"endDate", 5}}}});
        frames(2);
    }
    PaneloverflowRebate* rebate() { return module<PaneloverflowRebate>(kRebateKey); }
    std::shared_ptr<UITableView> rebateList() { return widget<UITableView>(kRebateKey, "panel_listdata"); }
    // Rows count from 1, whereas the lists the tests compare against count from 0.
    host::WidgetPtr rebateRow(int64_t row) {
        auto l = rebateList();
        return l ? l->getModelByIndex(row) : nullptr;
    }
    // Gives the tiers in the order the screen keeps them after sorting; a tier without an id
    // appears as 0.
    std::vector<int64_t> rebateIds() {
        std::vector<int64_t> out;
        if (rebate())
            for (const auto& t : rebate()->tiers())
                out.push_back(t.value("id", int64_t(0)));
        return out;
    }
    host::Color4B rebateColour(int64_t row) {
        auto t = std::dynamic_pointer_cast<host::Text>(xfjjPart(rebateRow(row), "cz_infonum"));
        // This odd colour equals neither the green nor the red expected, so a missing label fails
        // the comparison.
        return t ? t->getTextColor() : host::Color4B{1, 2, 3, 4};
    }
};

TEST_F(RebateScreen, TiersShowClaimableThenUnreachedThenClaimed) {
    rebateOpen();
    EXPECT_EQ(scriptsTo(kRebatePath), (std::vector<json>{json({{"actionid", "init"}})}));
    // With 500 recharged, tier 2 is reached exactly, tier 4 with 300 to spare and tier 3 not at
    // all, while tier 1 is claimed. That gives 2, 4, 3, 1.
    rebatePush(json::array({rebateTier(1, 100, 1), rebateTier(2, 500, 0), rebateTier(3, 5000, 0),
                            rebateTier(4, 200, 0, json::array({{10003, 1}}))}),
               500);
    EXPECT_EQ(rebateIds(), (std::vector<int64_t>{2, 4, 3, 1}));
    ASSERT_EQ(rebateList()->getTotalLength(), 4);
    EXPECT_EQ(xfjjText(widget(kRebateKey, "PaneloverflowRebate"), "chognzhiinfo"), "我的累计充值：500元");

    struct Want {
        bool button, claimed, unreached;
        host::Color4B colour;
        std::string info, progress;
    };
    const host::Color4B green{0x00, 0xFF, 0x3D, 255}, red{0xFF, 0x00, 0x00, 255};
    // The claimed row has no expected colour; its entry is a placeholder that the loop skips. Its
    // progress text is still checked.
    const std::vector<Want> want{{true, false, false, green, "累计充值500元", "(500/500)"},
                                 {true, false, false, green, "累计充值200元", "(500/200)"},
                                 {false, false, true, red, "累计充值5000元", "(500/5000)"},
                                 {false, true, false, {}, "累计充值100元", "(500/100)"}};
    for (int64_t r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        const Want& w = want[static_cast<size_t>(r - 1)];
        auto row = rebateRow(r);
        ASSERT_TRUE(row);
        EXPECT_EQ(xfjjShows(row, "get_award"), w.button);
        EXPECT_EQ(xfjjShows(row, "PaneloverflowRebate_7"), w.claimed);
        EXPECT_EQ(xfjjShows(row, "cz_tiaojian"), w.unreached);
        if (!w.claimed) {
            EXPECT_EQ(rebateColour(r), w.colour);
        }
        EXPECT_EQ(xfjjText(row, "cz_info"), w.info);
        EXPECT_EQ(xfjjText(row, "cz_infonum"), w.progress);
        EXPECT_FLOAT_EQ(xfjjPart(row, "get_award")->getScale(), 0.8f);
        EXPECT_FLOAT_EQ(xfjjPart(row, "PaneloverflowRebate_7")->getScale(), 0.8f);
    }
    EXPECT_TRUE(xfjjPart(rebateRow(1), "get_award")->isEnabled());
    EXPECT_EQ(xfjjSlot(rebateRow(1), "item_box1"), 10001);
    EXPECT_EQ(xfjjSlot(rebateRow(1), "item_box2"), 10002);
    // Slots past the tier's items must exist and be empty: slot 3 here, and slot 2 already for the
    // one-item tier in row 2.
    EXPECT_EQ(xfjjSlot(rebateRow(1), "item_box3"), 0);
    EXPECT_EQ(xfjjSlot(rebateRow(2), "item_box1"), 10003);
    EXPECT_EQ(xfjjSlot(rebateRow(2), "item_box2"), 0);

    // A claim names the tier's id and changes nothing until the next push.
    forgetRequests();
    // Row 2 holds tier 4, and the claim sends 4. The row's own number would name a different tier.
    tapThrough(xfjjPart(rebateRow(2), "get_award"));
    frames(1);
    EXPECT_EQ(scriptsTo(kRebatePath), (std::vector<json>{json({{"actionid", "getaward"}, {"index", 4}})}));
    EXPECT_TRUE(xfjjShows(rebateRow(2), "get_award"));
    // Tier 4 now comes back as claimed and moves from row 2 to row 4, behind tier 1, which was
    // claimed earlier.
    rebatePush(
        json::array({rebateTier(1, 100, 1), rebateTier(2, 500, 0), rebateTier(3, 5000, 0), rebateTier(4, 200, 1)}),
        500);
    EXPECT_EQ(rebateIds(), (std::vector<int64_t>{2, 3, 1, 4}));
    EXPECT_TRUE(xfjjShows(rebateRow(4), "PaneloverflowRebate_7"));
}

TEST_F(RebateScreen, MalformedTiersNeitherCrashNorClaim) {
    rebateOpen();
    // A sum that is missing counts as not reached; a recharge total that is no number as 0; a claim
    // state that is a text of digits as its number; an entry that is no tier is left out.
    rebatePush(json::array({json{{"id", 7}, {"zt", 0}}, rebateTier(8, 0, "1"), rebateTier(9, 0, "0"), "junk",
                            json{{"czNum", 10}, {"zt", 0}, {"items", "none"}}}),
               "lots");
    // Tier 9 needs 0 and the unreadable total counts as 0, so it can be claimed. Tier 7 has no sum
    // and the tier without an id needs 10, so both are unreached. Tier 8 is claimed and goes last,
    // and "junk" is dropped, which leaves four of five.
    EXPECT_EQ(rebateIds(), (std::vector<int64_t>{9, 7, 0, 8}));
    ASSERT_EQ(rebateList()->getTotalLength(), 4);
    EXPECT_TRUE(xfjjShows(rebateRow(1), "get_award")) << "0 needed, nothing recharged: claimable";
    EXPECT_TRUE(xfjjShows(rebateRow(2), "cz_tiaojian"));
    EXPECT_EQ(xfjjSlot(rebateRow(3), "item_box1"), 0);
    EXPECT_TRUE(xfjjShows(rebateRow(4), "PaneloverflowRebate_7")) << "claimed by the text \"1\"";
    // The texts show the 0 the tiers were judged by, not the text sent.
    EXPECT_EQ(xfjjText(widget(kRebateKey, "PaneloverflowRebate"), "chognzhiinfo"), "我的累计充值：0元");
    EXPECT_EQ(xfjjText(rebateRow(3), "cz_infonum"), "(0/10)");
    // The claim of a tier without an id sends nothing; the list is not a list: no rows.
    EXPECT_FALSE(xfjjShows(rebateRow(3), "get_award"));
    // A total of 100 reaches the 10 needed, so this time the button of the tier without an id is
    // on view and the tap gets as far as the claim, which must stay unsent.
    rebatePush(json::array({json{{"czNum", 10}, {"zt", 0}}}), 100);
    forgetRequests();
    tapThrough(xfjjPart(rebateRow(1), "get_award"));
    frames(1);
    EXPECT_TRUE(scriptsTo(kRebatePath).empty());
    rebatePush("none", 100);
    EXPECT_EQ(rebateList()->getTotalLength(), 0);
}

TEST_F(RebateScreen, TheCountdownCarriesItsCaptionAndKeepsItsTimer) {
    rebateOpen();
    auto* page = rebate();
    ASSERT_TRUE(page);
    // Neither tiers nor money are needed for the countdown; the window in the push is enough to
    // start it.
    rebatePush(json::array(), 0);
    ASSERT_TRUE(page->timer().running());
    const auto id = page->timer().timerId();
    auto root = widget(kRebateKey, "PaneloverflowRebate");
    EXPECT_EQ(xfjjText(root, "daojishi"), "活动剩余时间:07:05:09");
    // Sent by hand because rebatePush has its window fixed at {1, 5}; here the end moves to 7.
    push("PaneloverflowRebate",
         json{{"cmd", "init"}, {"data", json::array()}, {"chognzhi", 0}, {"time", {{"startDate", 1}, {"endDate", 7}}}});
    frames(1);
    EXPECT_EQ(page->timer().timerId(), id);
    EXPECT_EQ(xfjjText(root, "daojishi"), "活动剩余时间:2天07时05分");
    page->onPanelClose();
    EXPECT_FALSE(page->timer().running());
}

class XfjjLayouts : public screentest::LayoutScreen {};

TEST_F(XfjjLayouts, BothPagesHoldTheirNamedNodes) {
    constexpr const char* kRank = "uilayout/PanelXFJJ.uif";
    constexpr const char* kReb = "uilayout/PaneloverflowRebate.uif";
    // Nodes whose parent is render belong to the list's row. There the claim button has its last
    // flag true, while the claimed mark and the unreached text have it false; the panel switches
    // them per tier.
    std::vector<screentest::LayoutNode> want{
        {kRank, "Label_dqpm", "PanelXFJJ", 3, {}, true},
        {kRank, "Label_dqpm_num", "PanelXFJJ", 3, {}, true},
        {kRank, "Label_hddjs", "PanelXFJJ", 3, {}, true},
        {kRank, "Label_downtime", "PanelXFJJ", 3, "", true},
        {kReb, "panel_listdata", "PaneloverflowRebate", 9, {}, true},
        {kReb, "daojishi", "PaneloverflowRebate", 3, "", true},
        {kReb, "chognzhiinfo", "PaneloverflowRebate", 3, "", true},
        {kReb, "get_award", "render", 2, {}, true},
        {kReb, "PaneloverflowRebate_7", "render", 1, {}, false},
        {kReb, "cz_tiaojian", "render", 3, {}, false},
        {kReb, "cz_info", "render", 3, "", true},
        {kReb, "cz_infonum", "render", 3, "", true},
    };
    // The last flags describe an unchosen tab: plain caption on, chosen caption and frame off. The
    // panel turns tab 1 to its chosen state on opening.
    for (int t = 1; t <= 3; ++t) {
        const std::string tab = "Btn_" + std::to_string(t);
        want.push_back({kRank, tab, "PanelXFJJ", 2, {}, true});
        want.push_back({kRank, "Label", tab, 3, {}, true});
        want.push_back({kRank, "Label1", tab, 3, {}, false});
        want.push_back({kRank, "PanelXFJJ_xz", tab, 1, {}, false});
    }
    for (int k = 1; k <= 4; ++k)
        want.push_back({kReb, "item_box" + std::to_string(k), "render", 1, {}, true});
    screentest::expectLayoutRows(kRank, "PanelXFJJ", want);
    screentest::expectLayoutRows(kReb, "PaneloverflowRebate", want);

    // Every rank row holds its name, value and two slots; the first three also the kind icons.
    auto rows = UILayoutLoader::readRows(kRank);
    ASSERT_TRUE(rows);
    for (int j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        const std::string row = "PanelXFJJ_rank" + std::to_string(j);
        for (const char* part : {"Label_name", "Label_lv_num", "reward1", "reward2"})
            EXPECT_EQ(screentest::layoutRowsUnder(*rows, part, row).size(), 1u) << part;
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(screentest::layoutRowsUnder(*rows, "zt_" + std::to_string(t), row).size(), j <= 3 ? 1u : 0u);
    }
    screentest::expectBuiltRoot(kRank, "PanelXFJJ", 1100, 640);
    screentest::expectBuiltRoot(kReb, "PaneloverflowRebate", 1100, 640);
    // The rows above show what the layout says; building it shows that the list node really
    // becomes a UITableView, which rebateList depends on for its cast.
    auto built = place(kReb);
    ASSERT_TRUE(built);
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(built->findByName("panel_listdata")));
}

} // namespace panel_xfjj_test

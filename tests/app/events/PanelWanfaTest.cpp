// The gameplay schedule through the real panel manager, on the virtual clock in the fixture's fixed
// zone (UTC+8): the opening request, each row's state under the first-day rule (seconds since the
// server opened) and the daily rule (today's local clock), the device-local weekday, the order of
// the rows, the row texts and pictures, the detail area, the row and weekday taps with their
// requests, and pushes that change nothing.
#include "app/panels/events/PanelWanfa.h"

#include "../ActivityScreenParts.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "core/CacheManager.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace panel_wanfa_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kWanfaKey = "PanelWanfa";
constexpr const char* kWanfaPath = "gui.PanelWanfa.onPanelData";
constexpr const char* kWanfaType = "PanelWanfa";
// Monday 1 January 2024, 12:00:00 at UTC+8 (04:00:00 UTC).
constexpr int64_t kWanfaMonday = 1704081600;

// What a row shows of its state.
struct WanfaLook {
    std::string text;
    // Packed as 0xRRGGBB. The default -1 lies outside that range, so a look that was never read
    // equals none of the expected ones.
    int colour = -1;
    bool mask = false;
    bool operator==(const WanfaLook& o) const { return text == o.text && colour == o.colour && mask == o.mask; }
};
// Lets a failed comparison print the look readably. The stream is set back to decimal so that
// numbers printed after it are not in hex.
std::ostream& operator<<(std::ostream& os, const WanfaLook& l) {
    return os << '"' << l.text << "\" #" << std::hex << l.colour << std::dec << (l.mask ? " masked" : "");
}

// The four states a row can show. Text, colour and mask are compared together, and the mask
// belongs to the not-open state alone.
const WanfaLook kWanfaRunning{"进行中", 0x0AFF00, false};
const WanfaLook kWanfaSoon{"即将开启", 0xFFB800, false};
const WanfaLook kWanfaEnded{"已结束", 0xFF0000, false};
const WanfaLook kWanfaClosed{"暂未开启", 0x5B666B, true};

// A row of the first-day rule: opening `time` minutes after the server, for `timecx` minutes.
json wanfaFirstDay(int id, json time, json timecx) {
    // The clock times are 20:00 to 21:00 while the fixture stands at noon, so the daily rule would
    // call this row not open. A running or ended result therefore proves that the first-day rule
    // was used.
    return {{"id", id},
            {"time", time},
            {"timecx", timecx},
            {"isservice", 1},
            {"opentime", "20:00"},
            {"endtime", "21:00"},
            {"miaoshu", "奖励" + std::to_string(id)}};
}

// A row of the daily rule, open today from `open` to `end`.
json wanfaDaily(int id, json open, json end) {
    // There is no "isservice" here and both minute fields are 0, so the clock times alone describe
    // the opening.
    return {{"id", id},         {"time", 0},      {"timecx", 0},
            {"opentime", open}, {"endtime", end}, {"miaoshu", "奖励" + std::to_string(id)}};
}

class WanfaScreen : public screentest::ScreenFixture {
protected:
    WanfaScreen() {
        // The clock is set before the panel opens, so nothing the panel does at opening sees
        // another time. A test that needs a different moment sets the clock again before its push.
        host::Clock::setWallSeconds(kWanfaMonday);
        for (int id = 10001; id <= 10006; ++id)
            addItem(id, "道具" + std::to_string(id));
        open(kWanfaKey);
        frames(1);
    }

    void wanfaPush(const json& body) {
        push(kWanfaType, body);
        frames(2);
    }
    // A "fresh" answer: the day list with the server day, the seconds since the opening and the
    // weekday to show.
    void wanfaFresh(const json& data, json timeday = 3, json time = 0, json index = 1) {
        // The defaults suit the daily rule on the fixture's own day: server day 3 is past the
        // first-day rule, and index 1 is Monday, the weekday of kWanfaMonday. With another index
        // every row would show as not open.
        wanfaPush({{"cmd", "fresh"}, {"timeday", timeday}, {"time", time}, {"index", index}, {"data", data}});
    }
    void wanfaUpfresh(const json& data, json timeday = 3, json time = 0) {
        // Unlike "fresh", this answer carries no index, so the weekday already chosen has to stay.
        wanfaPush({{"cmd", "upfresh"}, {"timeday", timeday}, {"time", time}, {"data", data}});
    }

    std::shared_ptr<UITableView> wanfaList() { return widget<UITableView>(kWanfaKey, "datalist"); }
    host::WidgetPtr wanfaRow(int n) {
        // Rows count from 1 in display order, which is the sorted order and not the order of the
        // pushed list. The result is null when the list or the row is not there.
        auto list = wanfaList();
        return list ? list->getModelByIndex(n) : nullptr;
    }
    // The lookup starts at the row and not at the panel, because each row holds widgets of the
    // same names.
    template <class T = host::Widget> std::shared_ptr<T> wanfaInRow(int n, const std::string& name) {
        auto row = wanfaRow(n);
        return row ? HudPart::find<T>(row, name) : nullptr;
    }
    WanfaLook wanfaLook(int n) {
        auto state = wanfaInRow<host::Text>(n, "state");
        auto mask = wanfaInRow(n, "panelWanfa_db4");
        if (!state || !mask)
            return {"<none>", -1, false};
        // The colour channels are packed for comparison with the constants: r 0x0A, g 0xFF, b 0x00
        // gives 0x0AFF00. The outline is checked here too, so each test that reads a look also
        // checks the outline.
        const auto c = state->getTextColor();
        const auto& outline = state->getOutline();
        EXPECT_TRUE(outline.enabled && outline.size == 1 && outline.color.r + outline.color.g + outline.color.b == 0)
            << "a black outline of 1";
        return {state->getString(), c.r << 16 | c.g << 8 | c.b, mask->isVisible()};
    }
    std::string wanfaRowText(int n, const std::string& name) {
        auto t = wanfaInRow<host::Text>(n, name);
        return t ? t->getString() : "<none>";
    }
    // The rows whose selection mark shows, of the first count.
    std::vector<int> wanfaMarked(int count) {
        // A row that does not exist counts as unmarked, so a wrong row count has to be caught by
        // another check.
        std::vector<int> out;
        for (int n = 1; n <= count; ++n)
            if (auto mark = wanfaInRow(n, "xuanzhong"); mark && mark->isVisible())
                out.push_back(n);
        return out;
    }
    std::vector<int> wanfaSlots() {
        return activityparts::rewardSlots([this](const std::string& name) { return widget(kWanfaKey, name); });
    }
    // The count each of the six slots shows ("" for one), "<none>" without a count label.
    std::vector<std::string> wanfaSlotCounts() {
        std::vector<std::string> out;
        for (int n = 1; n <= 6; ++n) {
            auto box = widget(kWanfaKey, "icon" + std::to_string(n));
            auto slot = box ? box->getChildByName(UIItem::kSlotName) : nullptr;
            auto num = slot ? std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num")) : nullptr;
            out.push_back(num ? num->getString() : "<none>");
        }
        return out;
    }
    std::vector<std::string> wanfaDetail() {
        return activityparts::richPieces(widget<UIRichLabel>(kWanfaKey, "RichText"));
    }
    std::vector<json> wanfaSent() { return scriptsTo(kWanfaPath); }
    json wanfaEnter() {
        // Earlier requests are dropped first, so what remains was sent by this tap. A single
        // request is returned as itself; none or several come back as an array, which cannot equal
        // the object a caller expects.
        forgetRequests();
        tapThrough(widget(kWanfaKey, "Button_enter"));
        auto sent = wanfaSent();
        return sent.size() == 1 ? sent[0] : json(sent);
    }
    void wanfaTapDay(int day) { tapThrough(widget(kWanfaKey, "Btn" + std::to_string(day))); }
    // Each weekday button's look: true for the chosen one (its cover hidden, its caption 0xffc171).
    std::vector<bool> wanfaDays() {
        std::vector<bool> out;
        for (int day = 1; day <= 7; ++day) {
            auto button = widget(kWanfaKey, "Btn" + std::to_string(day));
            auto cover = HudPart::find<host::Widget>(button, "panelWanfa_btn1");
            auto label = HudPart::find<host::Text>(button, "Label");
            if (!cover || !label) {
                ADD_FAILURE() << "Btn" << day;
                out.push_back(false);
                continue;
            }
            const auto c = label->getTextColor();
            const int colour = c.r << 16 | c.g << 8 | c.b;
            // The hidden cover decides which button is the chosen one, and the caption colour must
            // then agree with it. A button with one changed and the other not fails here even if
            // the returned list is right.
            const bool chosen = !cover->isVisible();
            EXPECT_EQ(colour, chosen ? 0xffc171 : 0xbda898) << "Btn" << day;
            out.push_back(chosen);
        }
        return out;
    }
    void wanfaLoadPictures() { settle(); }

    // A member is constructed before the constructor body runs, so it is already there when the
    // panel opens, and each test gets one of its own.
    screentest::DeviceFiles wanfaDevice;
};

TEST(WanfaLayout, TheLayoutHoldsTheNamedNodes) {
    using screentest::LayoutNode;
    const char* f = "uilayout/PanelWanfa.uif";
    const std::string root = "PanelWanfa";
    const std::optional<std::string> any = std::nullopt;
    std::vector<LayoutNode> nodes{
        {f, "panel_close", root, 2, any, true},
        {f, "Button_enter", root, 2, any, true},
        {f, "datalist", root, 9, any, true},
        {f, "render", "datalist", 0, any, true},
        {f, "state", "render", 3, "", true},
        {f, "LabelTime", "render", 3, "", true},
        {f, "Labelreward", "render", 3, "", true},
        {f, "panelWanfa_hdmc", "render", 1, any, true},
        {f, "panelWanfa_hdmcfant", "render", 1, any, true},
        {f, "xuanzhong", "render", 1, any, false},
        {f, "panelWanfa_db4", "render", 1, any, false},
        {f, "RichText", root, 13, "", true},
    };
    // The captions start at Monday, so Btn1 is Monday and Btn7 Sunday, the same numbering as the
    // index in the requests and pushes.
    const std::vector<std::string> days{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    for (int i = 1; i <= 7; ++i) {
        // The cover and the caption bear the same names under each of the seven buttons, so their
        // rows name the button as parent. The array counts from 0, hence i - 1 for the caption.
        const std::string button = "Btn" + std::to_string(i);
        nodes.push_back({f, button, root, 2, any, true});
        nodes.push_back({f, "panelWanfa_btn1", button, 1, any, true});
        nodes.push_back({f, "Label", button, 3, days[static_cast<size_t>(i - 1)], true});
        // There are seven weekdays but six reward slots, so the seventh round adds a button and no
        // icon.
        if (i <= 6)
            nodes.push_back({f, "icon" + std::to_string(i), root, 1, any, true});
    }
    screentest::expectLayoutRows(f, root, nodes);
    screentest::expectBuiltRoot(f, root, 1000, 620);
}

TEST_F(WanfaScreen, OpeningAsksForMondayAndTheWeekdaysWaitForTheFirstList) {
    EXPECT_EQ(wanfaSent(), (std::vector<json>{{{"actionid", "fresh"}, {"index", 1}}}));
    forgetRequests();
    wanfaTapDay(3);
    EXPECT_TRUE(wanfaSent().empty()) << "no weekday button works before the first list";
    // The enter button already works before a list has come: it sends the default weekday and tag
    // 0, since no activity is selected yet.
    EXPECT_EQ(wanfaEnter(), (json{{"actionid", "entermap"}, {"index", 1}, {"tag", 0}}));
}

TEST_F(WanfaScreen, TheFirstDayRuleCountsSecondsSinceTheServerOpened) {
    // Opening 20 minutes after the server, for 30 minutes: from second 1200 (exclusive) to 3000.
    struct Case {
        json seconds;
        WanfaLook look;
    };
    // The bounds come from the row: 20 * 60 = 1200 and (20 + 30) * 60 = 3000. Fractions and
    // numeric strings are accepted as seconds; text that is no number and null leave the row not
    // open, as second 0 does.
    const std::vector<Case> cases{
        {0, kWanfaClosed},       {600, kWanfaClosed},   {1100, kWanfaClosed}, // never "starting soon"
        {1200, kWanfaClosed},    {1201, kWanfaRunning}, {2999, kWanfaRunning},
        {3000, kWanfaEnded},     {99999, kWanfaEnded},  {1500.5, kWanfaRunning},
        {"1500", kWanfaRunning}, {"abc", kWanfaClosed}, {nullptr, kWanfaClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds.dump());
        // Server day 0 selects the first-day rule; with the default of 3 the row would be judged
        // by its clock times.
        wanfaFresh(json::array({wanfaFirstDay(1, 20, 30)}), 0, c.seconds);
        EXPECT_EQ(wanfaLook(1), c.look);
    }
}

TEST_F(WanfaScreen, TheFirstDayRuleReadsEachRowsOpeningAndLength) {
    struct Case {
        json time, timecx;
        WanfaLook look;
    };
    // At second 1500 of the server.
    const std::vector<Case> cases{
        {20, 30, kWanfaRunning},     {20, 5, kWanfaEnded}, // 1500 is the end of minute 25
        {20, nullptr, kWanfaEnded},                        // no length: over as soon as it opens
        {25, 10, kWanfaClosed},                            // exactly at its opening
        {nullptr, 30, kWanfaClosed},                       // no opening: never open
        {"x", 30, kWanfaClosed},     {json::array({20}), 30, kWanfaClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.dump() + " " + c.timecx.dump());
        // The null opening is telling at this second: read as 0 it would give a row running from 0
        // to 1800, so the expected not-open look shows that a missing opening is not taken as
        // minute 0.
        wanfaFresh(json::array({wanfaFirstDay(1, c.time, c.timecx)}), 0, 1500);
        EXPECT_EQ(wanfaLook(1), c.look);
    }
}

TEST_F(WanfaScreen, TheDailyRuleReadsTodaysLocalClock) {
    // The clock stands at 12:00:00 local time plus the offset; the times are local, so a rule on
    // UTC (04:00) would get every row wrong.
    struct Case {
        int64_t offset;
        json open, end;
        WanfaLook look;
    };
    // The opening minute is inclusive and the closing one exclusive, and "starting soon" reaches
    // back exactly 600 seconds. "8:5" parses as 08:05, and 24:00 is accepted as the end of the
    // day. Most of the unreadable times sit beside a time that would make the row run at noon if
    // they were read leniently, so the not-open look shows they were refused.
    const std::vector<Case> cases{
        {0, "12:00", "13:00", kWanfaRunning}, // at the opening
        {0, "11:00", "12:00", kWanfaEnded},   // at the closing
        {0, "11:00", "12:01", kWanfaRunning},
        {-1, "12:00", "13:00", kWanfaSoon},
        {0, "12:10", "13:00", kWanfaSoon},    // 600 s away
        {-1, "12:10", "13:00", kWanfaClosed}, // 601 s away
        {1, "12:10", "13:00", kWanfaSoon},
        {0, "8:5", "9:30", kWanfaEnded},
        {0, "0:00", "24:00", kWanfaRunning},
        {0, "18:00", "23:59", kWanfaClosed},
        // Times that do not parse.
        {0, "1100", "13:00", kWanfaClosed},
        {0, "11:00", "13:60", kWanfaClosed},
        {0, "11:00", "25:00", kWanfaClosed},
        {0, "ab:cd", "13:00", kWanfaClosed},
        {0, "11:", "13:00", kWanfaClosed},
        {0, "-1:00", "13:00", kWanfaClosed},
        {0, 1100, "13:00", kWanfaClosed},
        {0, "11:00", nullptr, kWanfaClosed},
        {0, "11:00:00", "13:00", kWanfaClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + c.open.dump() + "-" + c.end.dump());
        // The clock moves before the push, so the row's state is worked out at the moment under
        // test: offset -1 is 11:59:59 local time.
        host::Clock::setWallSeconds(kWanfaMonday + c.offset);
        wanfaFresh(json::array({wanfaDaily(1, c.open, c.end)}));
        EXPECT_EQ(wanfaLook(1), c.look);
    }
}

TEST_F(WanfaScreen, TheServerDayChoosesTheRule) {
    // Running by the first-day rule at second 1500; over since 09:00 by the daily rule.
    json row = wanfaFirstDay(1, 20, 30);
    // These clock times replace the evening ones, so the two rules give different results for the
    // same row and the look tells which was used.
    row["opentime"] = "08:00";
    row["endtime"] = "09:00";
    struct Case {
        json timeday;
        WanfaLook look;
    };
    // The first-day rule holds for any server day below 1, including 0.9, a negative one and a
    // missing one. From 1 on the daily rule applies.
    const std::vector<Case> cases{{0, kWanfaRunning},       {-2, kWanfaRunning}, {0.9, kWanfaRunning},
                                  {nullptr, kWanfaRunning}, {1, kWanfaEnded},    {40, kWanfaEnded}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeday.dump());
        wanfaFresh(json::array({row}), c.timeday, 1500);
        EXPECT_EQ(wanfaLook(1), c.look);
    }
}

TEST_F(WanfaScreen, AnotherWeekdayThanTodayShowsEveryRowNotOpenUnderTheMask) {
    // Shown on Monday at noon, these rows would be running, ended and starting soon, so a not-open
    // look under index 2 can come only from the weekday.
    const json day = json::array(
        {wanfaDaily(1, "11:00", "13:00"), wanfaDaily(2, "08:00", "09:00"), wanfaDaily(3, "12:05", "13:00")});
    wanfaFresh(day, 3, 0, 2);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(wanfaLook(n), kWanfaClosed) << n;
    wanfaFresh(json::array({wanfaFirstDay(1, 20, 30)}), 0, 1500, 4);
    EXPECT_EQ(wanfaLook(1), kWanfaClosed) << "under the first-day rule too";
    wanfaFresh(day, 3, 0, 1);
    // Back on today's index the real states return, in sorted order: row 2 is now the activity
    // with id 3, which starts at 12:05, and the ended one moves to row 3.
    EXPECT_EQ(wanfaLook(1), kWanfaRunning);
    EXPECT_EQ(wanfaLook(2), kWanfaSoon);
    EXPECT_EQ(wanfaLook(3), kWanfaEnded);
}

TEST_F(WanfaScreen, TodayIsTheWeekdayOfTheDevicesZoneWithSundaySeven) {
    // Open from 00:00 to 24:00, this row runs at any time of day, so its look depends on the
    // weekday alone.
    const json running = json::array({wanfaDaily(1, "00:00", "24:00")});
    struct Case {
        int64_t at;
        int today;
    };
    // Subtracting 10 hours from Monday noon gives Monday 02:00, where a weekday taken in UTC would
    // say 7 instead of 1. Subtracting 12.5 hours gives Sunday 23:30, and Sunday must come out as
    // 7, not 0.
    const std::vector<Case> cases{
        {kWanfaMonday, 1},
        // Monday 02:00 here is still Sunday in UTC.
        {kWanfaMonday - 10 * 3600, 1},
        // Sunday 23:30 here is Sunday in UTC as well.
        {kWanfaMonday - 12 * 3600 - 1800, 7},
        {kWanfaMonday - 86400, 7},
        {kWanfaMonday + 5 * 86400, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(PanelWanfa::localWeekday(c.at), c.today);
        host::Clock::setWallSeconds(c.at);
        // All seven weekdays are pushed at each moment, so exactly one must show the row running.
        // This ties the list's idea of today to localWeekday().
        for (int day = 1; day <= 7; ++day) {
            wanfaFresh(running, 3, 0, day);
            EXPECT_EQ(wanfaLook(1), day == c.today ? kWanfaRunning : kWanfaClosed) << "weekday " << day;
        }
    }
}

TEST_F(WanfaScreen, RowsSortByStateThenByOpening) {
    // At 12:00: not open, ended, starting soon, and two in progress.
    wanfaFresh(
        json::array({wanfaDaily(1, "14:00", "15:00"), wanfaDaily(2, "08:00", "09:00"), wanfaDaily(3, "12:05", "13:00"),
                     wanfaDaily(4, "11:00", "13:00"), wanfaDaily(5, "10:00", "12:30")}));
    std::vector<std::string> order;
    for (int n = 1; n <= 5; ++n)
        order.push_back(wanfaRowText(n, "Labelreward"));
    // States come in the order running, starting soon, ended, not open. Of the two running rows
    // the 10:00 one stands before the 11:00 one, although it was pushed after it.
    EXPECT_EQ(order, (std::vector<std::string>{"核心奖励：奖励5", "核心奖励：奖励4", "核心奖励：奖励3",
                                               "核心奖励：奖励2", "核心奖励：奖励1"}));

    // The first-day rule orders rows of one state by their minutes after the opening.
    wanfaFresh(json::array({wanfaFirstDay(1, 60, 10), wanfaFirstDay(2, 10, 5), wanfaFirstDay(3, 40, 10),
                            wanfaFirstDay(4, 20, 30), wanfaFirstDay(5, 5, 5)}),
               0, 1500);
    order.clear();
    for (int n = 1; n <= 5; ++n)
        order.push_back(wanfaRowText(n, "LabelTime"));
    // At second 1500 the 20-minute row runs, those of 5 and 10 minutes are over, and those of 40
    // and 60 are still to come. Putting 5 before 10 also shows that the minutes are compared as
    // numbers; as text "10" would come first.
    EXPECT_EQ(order, (std::vector<std::string>{"时间：开服20分钟开启", "时间：开服5分钟开启", "时间：开服10分钟开启",
                                               "时间：开服40分钟开启", "时间：开服60分钟开启"}));
    EXPECT_EQ(wanfaLook(2), kWanfaEnded);
    EXPECT_EQ(wanfaLook(4), kWanfaClosed);
}

TEST_F(WanfaScreen, EachRowShowsItsHoursRewardsAndPictures) {
    // Each icon name needs two pictures, one directly under needload and one under needload/fant,
    // for the two image widgets of a row.
    wanfaDevice.file("needload/wanfa_1.png");
    wanfaDevice.file("needload/fant/wanfa_1.png");
    wanfaDevice.file("needload/wanfa_2.png");
    wanfaDevice.file("needload/fant/wanfa_2.png");
    json service = wanfaDaily(1, "12:00", "13:00");
    // The server day is 3, so the state follows the clock while the time text follows "isservice".
    // This row runs at noon and takes row 1; the 20:00 row is not open and comes second.
    service["isservice"] = 1;
    service["time"] = 30;
    service["icon"] = "wanfa_1";
    json clock = wanfaDaily(2, "20:00", "20:30");
    clock["isservice"] = 0;
    clock["miaoshu"] = "大量经验";
    clock["icon"] = "wanfa_2";
    wanfaFresh(json::array({service, clock}));
    wanfaLoadPictures();
    EXPECT_EQ(wanfaRowText(1, "LabelTime"), "时间：开服30分钟开启") << "whatever its clock times";
    EXPECT_EQ(wanfaRowText(1, "Labelreward"), "核心奖励：奖励1");
    EXPECT_EQ(wanfaRowText(2, "LabelTime"), "时间：20:00-20:30");
    EXPECT_EQ(wanfaRowText(2, "Labelreward"), "核心奖励：大量经验");
    // Row 2 is the one not open, so its mask is the one on show when the scale is checked.
    auto mask = wanfaInRow(2, "panelWanfa_db4");
    ASSERT_TRUE(mask);
    EXPECT_FLOAT_EQ(mask->getScaleX(), 8.6f);
    EXPECT_FLOAT_EQ(mask->getScaleY(), 9.0f);
    for (int n = 1; n <= 2; ++n) {
        const std::string icon = "wanfa_" + std::to_string(n);
        auto name = wanfaInRow<host::ImageView>(n, "panelWanfa_hdmc");
        auto fant = wanfaInRow<host::ImageView>(n, "panelWanfa_hdmcfant");
        ASSERT_TRUE(name && fant);
        EXPECT_TRUE(name->isVisible() && fant->isVisible());
        EXPECT_EQ(name->getTextureName(), "needload/" + icon + ".png");
        EXPECT_EQ(fant->getTextureName(), "needload/fant/" + icon + ".png");
    }

    // A name that is no resource name loads nothing, and the reused cell shows no earlier picture.
    for (const json& bad : {json("../wanfa_1"), json("a/b"), json(""), json(nullptr), json::array({1})}) {
        SCOPED_TRACE(bad.dump());
        json row = service;
        // One valid row is kept and its icon alone changes, so the cell that showed wanfa_1 is
        // used again and has to hide both pictures.
        row["icon"] = bad;
        wanfaUpfresh(json::array({row}));
        wanfaLoadPictures();
        EXPECT_FALSE(wanfaInRow(1, "panelWanfa_hdmc")->isVisible());
        EXPECT_FALSE(wanfaInRow(1, "panelWanfa_hdmcfant")->isVisible());
    }
    // Hidden widgets alone would not prove that nothing was requested, so the recorded loads are
    // searched for the paths the bad names would have produced.
    for (const auto& [picture, count] : pictureLoads) {
        EXPECT_EQ(picture.find(".."), std::string::npos) << picture;
        EXPECT_NE(picture, "needload/a/b.png");
        EXPECT_NE(picture, "needload/.png");
    }
    // A good name after the bad ones must make the pictures visible again, or a cell once hidden
    // would stay blank.
    wanfaUpfresh(json::array({clock}));
    wanfaLoadPictures();
    EXPECT_TRUE(wanfaInRow(1, "panelWanfa_hdmc")->isVisible());
    EXPECT_EQ(wanfaInRow<host::ImageView>(1, "panelWanfa_hdmc")->getTextureName(), "needload/wanfa_2.png");
}

TEST_F(WanfaScreen, TheDetailAreaShowsTheSelectedRowsItemsAndLines) {
    json first = wanfaDaily(7, "11:00", "13:00");
    // Three items for six slots: the other three must read 0. The lines "0", the number 0 and the
    // absent info5 are left out of the detail, and the lines that remain close up in order.
    first["item"] = json::array({{10001, 1}, {10002, 5}, {10003, 2}});
    first["info1"] = "每晚八点";
    first["info2"] = "击杀首领";
    first["info3"] = "0";
    first["info4"] = "掉落丰厚";
    first["info6"] = 0;
    json later = wanfaDaily(8, "14:00", "15:00");
    // Seven items for six slots, so the last one is dropped. It repeats 10004 with a count of 9,
    // which would show in the first slot if equal items were added up or the later one won.
    later["item"] = json::array({{10004, 1}, {10005, 1}, {10006, 1}, {10001, 1}, {10002, 1}, {10003, 1}, {10004, 9}});
    later["info2"] = "第二行";
    // Pushed after the row that sorts after it.
    wanfaFresh(json::array({later, first}));
    EXPECT_EQ(wanfaSlots(), (std::vector<int>{10001, 10002, 10003, 0, 0, 0}));
    EXPECT_EQ(wanfaSlotCounts()[0], "") << "a count of one shows none";
    EXPECT_EQ(wanfaSlotCounts()[1], "5");
    EXPECT_EQ(wanfaSlotCounts()[2], "2");
    EXPECT_EQ(wanfaDetail(),
              (std::vector<std::string>{"每晚八点|22|DAA520", "击杀首领|22|DAA520", "掉落丰厚|22|DAA520"}));
    EXPECT_EQ(wanfaMarked(2), (std::vector<int>{1}));
    // The tag is the id of the selected row, not its position: row 1 sends 7 here, and row 2 sends
    // 8 after the tap.
    EXPECT_EQ(wanfaEnter(), (json{{"actionid", "entermap"}, {"index", 1}, {"tag", 7}}));

    tapThrough(wanfaRow(2));
    EXPECT_EQ(wanfaMarked(2), (std::vector<int>{2}));
    EXPECT_EQ(wanfaSlots(), (std::vector<int>{10004, 10005, 10006, 10001, 10002, 10003}));
    // Slots 2 and 3 showed 5 and 2 a moment ago; a count of one has to blank the label, not leave
    // it as it was.
    EXPECT_EQ(wanfaSlotCounts(), (std::vector<std::string>(6, ""))) << "the counts of the row before are gone";
    EXPECT_EQ(wanfaDetail(), (std::vector<std::string>{"第二行|22|DAA520"}));
    EXPECT_EQ(wanfaEnter(), (json{{"actionid", "entermap"}, {"index", 1}, {"tag", 8}}));

    forgetRequests();
    tapThrough(wanfaRow(2));
    EXPECT_EQ(wanfaMarked(2), (std::vector<int>{2}));
    EXPECT_TRUE(wanfaSent().empty()) << "a row tap asks nothing of the server";
}

TEST_F(WanfaScreen, WeekdayButtonsShowTheChosenDayAndAskForAnother) {
    const json list = json::array({wanfaDaily(21, "11:00", "13:00"), wanfaDaily(22, "14:00", "15:00")});
    wanfaFresh(list, 3, 0, 3);
    EXPECT_EQ(wanfaDays(), (std::vector<bool>{false, false, true, false, false, false, false}));
    // The index in the answer moves the choice without a tap, and the module's own value must
    // agree with the buttons.
    EXPECT_EQ(module<PanelWanfa>(kWanfaKey)->selectedWeekday(), 3);
    // Row 2 is selected first so that the later return to row 1 is a visible change. Neither row
    // is open on Wednesday's list, so they stand in order of opening and row 2 is activity 22.
    tapThrough(wanfaRow(2));
    EXPECT_EQ(wanfaEnter(), (json{{"actionid", "entermap"}, {"index", 3}, {"tag", 22}}));

    forgetRequests();
    wanfaTapDay(3);
    EXPECT_TRUE(wanfaSent().empty()) << "the chosen weekday again asks nothing";

    wanfaTapDay(5);
    EXPECT_EQ(wanfaSent(), (std::vector<json>{{{"actionid", "upfresh"}, {"index", 5}}}));
    // The button changes at the tap, before any answer has come, and index 5 is already used by
    // the enter request below.
    EXPECT_EQ(wanfaDays(), (std::vector<bool>{false, false, false, false, true, false, false}));
    EXPECT_EQ(wanfaMarked(2), (std::vector<int>{1})) << "row 1 is chosen again";
    // Until the answer, the first row of the list held is the one to enter.
    EXPECT_EQ(wanfaEnter(), (json{{"actionid", "entermap"}, {"index", 5}, {"tag", 21}}));

    // The answer keeps the weekday; its rows are another day's, all not open today.
    wanfaUpfresh(json::array({wanfaDaily(31, "11:00", "13:00")}));
    // From 11:00 to 13:00 would be running at noon on Monday, so the not-open look shows that
    // weekday 5 is still the chosen one after an answer without an index.
    EXPECT_EQ(wanfaLook(1), kWanfaClosed);
    EXPECT_EQ(wanfaEnter(), (json{{"actionid", "entermap"}, {"index", 5}, {"tag", 31}}));
    EXPECT_EQ(wanfaDays(), (std::vector<bool>{false, false, false, false, true, false, false}));
}

TEST_F(WanfaScreen, AWeekdayOutsideOneToSevenKeepsTheShownOne) {
    const json list = json::array({wanfaDaily(1, "11:00", "13:00")});
    // Weekday 6 is neither the default 1 nor near a value that a bad index might be turned into,
    // so falling back to Monday or cutting 2.5 down to 2 would be noticed.
    wanfaFresh(list, 3, 0, 6);
    for (const json& bad : {json(0), json(8), json(2.5), json("x"), json(nullptr), json::array({2})}) {
        SCOPED_TRACE(bad.dump());
        wanfaFresh(list, 3, 0, bad);
        EXPECT_EQ(module<PanelWanfa>(kWanfaKey)->selectedWeekday(), 6);
        EXPECT_EQ(wanfaDays(), (std::vector<bool>{false, false, false, false, false, true, false}));
    }
}

TEST_F(WanfaScreen, AnEmptyOrMalformedListKeepsTheDetailAreaAndTheActivityToEnter) {
    json row = wanfaDaily(9, "11:00", "13:00");
    row["item"] = json::array({{10001, 3}});
    row["info1"] = "说明";
    wanfaFresh(json::array({row}));
    // The last value is a proper array, but neither of its entries is an object, so it counts as a
    // list without rows.
    for (const json& data : {json::array(), json("abc"), json::object(), json(nullptr), json::array({1, "x"})}) {
        SCOPED_TRACE(data.dump());
        wanfaUpfresh(data);
        // The list itself is emptied while the detail area and the activity to enter stay with the
        // last real row, id 9. The loop does not push that row again, so it has to survive all
        // five answers in turn.
        EXPECT_EQ(wanfaList()->getTotalLength(), 0);
        EXPECT_EQ(wanfaSlots(), (std::vector<int>{10001, 0, 0, 0, 0, 0}));
        EXPECT_EQ(wanfaDetail(), (std::vector<std::string>{"说明|22|DAA520"}));
        EXPECT_EQ(wanfaEnter(), (json{{"actionid", "entermap"}, {"index", 1}, {"tag", 9}}));
    }
}

TEST_F(WanfaScreen, OtherCommandsAndTypesChangeNothing) {
    wanfaFresh(json::array({wanfaDaily(1, "11:00", "13:00"), wanfaDaily(2, "14:00", "15:00")}));
    const json other = json::array({wanfaDaily(5, "08:00", "09:00")});
    // Each of these carries a usable list, so if one were accepted the row count would drop from 2
    // to 1. The last has the right command under a type that merely begins with the panel's own.
    wanfaPush({{"cmd", "openOrClose"}, {"data", other}});
    wanfaPush({{"cmd", "entermap"}, {"data", other}, {"index", 4}});
    push("PanelWanfaTips", json{{"cmd", "fresh"}, {"data", other}, {"index", 4}});
    frames(2);
    EXPECT_EQ(wanfaList()->getTotalLength(), 2);
    EXPECT_EQ(wanfaRowText(1, "Labelreward"), "核心奖励：奖励1");
    EXPECT_EQ(module<PanelWanfa>(kWanfaKey)->selectedWeekday(), 1);
}

TEST_F(WanfaScreen, TheNextOpeningAsksForMondayAgain) {
    // Weekday 4 is chosen before closing, so the index 1 asked for at the next opening shows that
    // the choice is not carried over.
    wanfaFresh(json::array({wanfaDaily(1, "11:00", "13:00")}), 3, 0, 4);
    close(kWanfaKey);
    frames(1);
    forgetRequests();
    open(kWanfaKey);
    frames(1);
    EXPECT_EQ(wanfaSent(), (std::vector<json>{{{"actionid", "fresh"}, {"index", 1}}}));
    // Until the new answer arrives the list is empty; the row of the earlier opening must not
    // show.
    EXPECT_EQ(wanfaList()->getTotalLength(), 0);
}

// The main screen's gameplay-schedule button names this screen by a key of its own.
TEST_F(WanfaScreen, TheMainScreensScheduleButtonOpensTheSchedule) {
    // The fixture has already opened the panel under its usual key. It is closed and its requests
    // are dropped, so the one request found below belongs to the opening by the other key.
    close(kWanfaKey);
    frames(1);
    forgetRequests();
    open("extend_playing");
    frames(1);
    // Opening by this key must create a module of the same class. The assert stops the test here
    // if it does not.
    ASSERT_NE(module<PanelWanfa>("extend_playing"), nullptr);
    EXPECT_EQ(wanfaSent(), (std::vector<json>{{{"actionid", "fresh"}, {"index", 1}}}));
    close("extend_playing");
    frames(1);
    EXPECT_FALSE(isOpen("extend_playing"));
}

} // namespace panel_wanfa_test

// The event hall's lucky wheel page: its requests on the wheel's own script (once when built, the
// draws left at every choice), the spin to the segment the server names with "rotateStop" when it
// rests (on a hidden page too), the draw button locked only by a draw the draws left cover, the
// ten-draw box, the prizes and their glow, and the capped record of wins.
#include "app/panels/events/EventHallWheelPage.h"
#include "EventHallPageFixture.h"
#include "host/ListView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace event_hall_wheel_page_test {

using hallpagetest::kJingCaiHall;
using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kWheelHallKey = "PanelJingCaiAct";
// Wheel requests are counted on this script path; the hall's own path is kept apart to check that
// they don't go there too.
constexpr const char* kWheelHallPath = "gui.PanelZhuanPan.handlePanelData";
constexpr const char* kWheelHallOwnPath = "gui.PanelJingCaiAct.onPanelData";

// Drives the wheel page inside the hall. Pushes for the wheel carry the type PanelZhuanPan and go
// through wheel(), while the hall's tabs come under PanelJingCaiAct. Several helpers just give the
// base class's methods the hall and page name.
class EventHallWheel : public hallpagetest::HallPages {
protected:
    EventHallWheel() { loadItems({10001, 10002, 10003, 10004, 10005}, "奖品"); }
    // The hall open with the double page (its default) and the wheel page's tab, the wheel chosen.
    void openWheel() {
        openHall(kJingCaiHall);
        wheelPush("PanelJingCaiAct", {{"cmd", "updateJingCaiTabs"},
                                      {"tabTable", json::array({{{"name", "双倍"}, {"nameStr", "tabName4"}},
                                                                {{"name", "幸运转盘"}, {"nameStr", "tabName10"}}})}});
        chooseTab(2);
    }
    void chooseTab(int64_t row) { choose(kJingCaiHall, row); }
    // Runs two frames after the push. The spin test calls push directly instead, because these
    // frames would count towards the spin it times.
    void wheelPush(const std::string& type, const json& body) {
        push(type, body);
        frames(2);
    }
    void wheel(const json& body) { wheelPush("PanelZhuanPan", body); }
    // The base call is qualified because this page() hides the one of HallPages with its two
    // parameters; an unqualified call would not compile.
    host::WidgetPtr page() { return HallPages::page(kJingCaiHall, "zhuanpan"); }
    template <class T = host::Widget> std::shared_ptr<T> onPage(const std::string& name) {
        return HallPages::onPage<T>(kJingCaiHall, "zhuanpan", name);
    }
    std::string textOf(const std::string& name) { return textIn(page(), name); }
    std::vector<std::string> wheelActions() { return actionsOf(scriptsTo(kWheelHallPath)); }
    // -1 stands for a missing pointer, since 0 is the real angle at the start.
    float pointer() {
        auto p = onPage("boxPoint");
        return p ? p->getRotation() : -1;
    }
    bool drawEnabled() {
        auto b = onPage("btnGet");
        return b && b->isEnabled();
    }
    std::vector<std::string> records() {
        std::vector<std::string> out;
        auto view = onPage<host::ListView>("worldList");
        if (!view)
            return out;
        for (const auto& item : view->getItems())
            out.push_back(richTextOf(item));
        return out;
    }
};

TEST_F(EventHallWheel, ThePageAsksForItsDataOnceAndForTheDrawsLeftAtEveryChoice) {
    open(kWheelHallKey);
    frames(1);
    // Before the page is built its pushes reach nothing.
    wheel({{"cmd", "updateYuTimes"}, {"yuTimes", 3}});
    forgetRequests();
    wheelPush("PanelJingCaiAct", {{"cmd", "updateJingCaiTabs"},
                                  {"tabTable", json::array({{{"name", "双倍"}, {"nameStr", "tabName4"}},
                                                            {{"name", "幸运转盘"}, {"nameStr", "tabName10"}}})}});
    // Receiving the tabs does not build the wheel page; choosing its tab does.
    EXPECT_FALSE(page());
    chooseTab(2);
    ASSERT_TRUE(page());
    EXPECT_EQ(scriptsTo(kWheelHallPath),
              (std::vector<json>{{{"actionid", "getPanelData"}}, {{"actionid", "updateYuTimes"}}}));
    EXPECT_EQ(textOf("labYuTimes"), "剩余次数：0次,每天免费赠送1次") << "the early push was dropped";
    forgetRequests();
    // Coming back finds the page built, so getPanelData is not sent again and just the draws left
    // are asked for.
    chooseTab(1);
    chooseTab(2);
    EXPECT_EQ(scriptsTo(kWheelHallPath), (std::vector<json>{{{"actionid", "updateYuTimes"}}}));
    // Wheel requests go to the wheel's script only.
    for (const auto& j : scriptsTo(kWheelHallOwnPath))
        EXPECT_NE(j.value("actionid", ""), "updateYuTimes");
}

TEST_F(EventHallWheel, TheSpinTurnsToTheNamedSegmentAndReportsWhenItRests) {
    openWheel();
    struct Step {
        int index;
        double extra; // past the four turns
    };
    // From the start to 1 is 21°; 1 again a full turn; 10 from 1 is 324°; 10 to 1 is 36°.
    float before = pointer();
    // Segment n rests at 21 + 36 * (n - 1) degrees, which is 345 for segment 10. From there on to
    // 1 is 21 + 360 - 345 = 36. Naming the segment the pointer already rests on gives a whole
    // turn, not zero.
    for (const Step s : {Step{1, 21}, Step{1, 360}, Step{10, 324}, Step{1, 36}}) {
        SCOPED_TRACE(s.index);
        forgetRequests();
        push("PanelZhuanPan", json{{"cmd", "startRotate"}, {"index", s.index}});
        // 1.2 s of turns and the last leg at 270° a second; two frames before it: still turning.
        const auto end = static_cast<unsigned>(std::ceil((1.2 + s.extra / 270) * 60 - 1e-6));
        // For 21° the spin lasts 1.2 + 21 / 270 = 1.278 s, or 76.7 frames, rounded up to 77:
        // silent after 75, reported by 79. The small value taken off before ceil keeps an exact
        // count, such as 152 for 360°, from being rounded up to 153.
        frames(end - 2);
        EXPECT_TRUE(wheelActions().empty());
        frames(4);
        EXPECT_EQ(scriptsTo(kWheelHallPath), (std::vector<json>{{{"actionid", "rotateStop"}}}));
        // The rotation adds up over the spins and isn't brought back below 360, so the difference
        // is four turns plus the last leg.
        EXPECT_NEAR(pointer() - before, 1440 + s.extra, 1e-3);
        before = pointer();
    }
    auto* hall = module<EventHallScreen>(kWheelHallKey);
    ASSERT_TRUE(hall);
    // After the four spins the pointer has turned 6501°, which is 18 full turns and the 21° of
    // segment 1.
    EXPECT_NEAR(std::fmod(pointer(), 360.0f), 21, 1e-3);
}

TEST_F(EventHallWheel, FromTheStartToSegmentTenTakesTheLongestLastLeg) {
    openWheel();
    forgetRequests();
    wheel({{"cmd", "startRotate"}, {"index", 10}});
    // 345 / 270 = 1.278 s for the last leg. The two waits end about 0.05 s before and 0.05 s after
    // the rest.
    seconds(1.2 + 1.278 - 0.05);
    EXPECT_TRUE(wheelActions().empty());
    seconds(0.1);
    EXPECT_EQ(wheelActions(), (std::vector<std::string>{"rotateStop"}));
    EXPECT_NEAR(pointer(), 1440 + 345, 1e-3);
}

TEST_F(EventHallWheel, ADrawLocksTheButtonOnlyWhenTheDrawsLeftCoverIt) {
    struct Case {
        json yuTimes;
        bool ten;
        bool lockedAfter;
    };
    // A single draw needs one draw left and a ten-draw needs ten: with the box ticked 10 and 12
    // lock the button, 9 does not. The request goes out either way; the count decides just the
    // lock.
    const std::vector<Case> cases{
        {0, false, false}, {1, false, true}, {5, true, false},     {10, true, true},
        {12, true, true},  {9, true, false}, {"多", false, false}, // no number reads 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yuTimes.dump() + (c.ten ? " ten" : " one"));
        openWheel();
        wheel({{"cmd", "updateYuTimes"}, {"yuTimes", c.yuTimes}});
        // The page is opened anew for each case with the box unticked, so one press here turns
        // ten-draw on.
        if (c.ten)
            tapThrough(onPage("btn_ten"));
        forgetRequests();
        tapThrough(onPage("btnGet"));
        frames(1);
        EXPECT_EQ(scriptsTo(kWheelHallPath), (std::vector<json>{{{"actionid", "choujiang"}, {"param", c.ten}}}));
        EXPECT_EQ(drawEnabled(), !c.lockedAfter);
        // The server opens it again when it refuses; a spin's end does too.
        wheel({{"cmd", "openStartBtn"}});
        EXPECT_TRUE(drawEnabled());
        close(kWheelHallKey);
        frames(1);
    }
}

TEST_F(EventHallWheel, ALockedButtonOpensWhenTheSpinEnds) {
    openWheel();
    wheel({{"cmd", "updateRecord"}, {"yuTimes", 2}, {"time", 100}});
    tapThrough(onPage("btnGet"));
    frames(1);
    ASSERT_FALSE(drawEnabled());
    wheel({{"cmd", "startRotate"}, {"index", 4}}); // 1.2 s and 129° at 270° a second
    // 129 / 270 = 0.48 s, so the spin rests after about 1.68 s: still locked at 1.5, open by 2.
    seconds(1.5);
    EXPECT_FALSE(drawEnabled());
    seconds(0.5);
    EXPECT_TRUE(drawEnabled());
}

TEST_F(EventHallWheel, TheTenDrawBoxFlipsItsPictureAtEachPress) {
    openWheel();
    auto box = onPage<host::Button>("btn_ten");
    ASSERT_TRUE(box);
    std::vector<std::string> looks;
    for (int i = 0; i < 3; ++i) {
        tapThrough(box);
        frames(1);
        looks.push_back(box->getNormalTexture());
    }
    // The box starts unticked, so three presses leave it ticked, and the draw below must send
    // true: picture and param follow the same state.
    EXPECT_EQ(looks, (std::vector<std::string>{"btn_checkbox_big_sel", "btn_checkbox_big", "btn_checkbox_big_sel"}));
    auto* hall = module<EventHallScreen>(kWheelHallKey);
    ASSERT_TRUE(hall);
    forgetRequests();
    tapThrough(onPage("btnGet"));
    frames(1);
    EXPECT_EQ(scriptsTo(kWheelHallPath), (std::vector<json>{{{"actionid", "choujiang"}, {"param", true}}}));
}

TEST_F(EventHallWheel, ASpinOnAHiddenPageStillReportsItsEnd) {
    openWheel();
    wheel({{"cmd", "startRotate"}, {"index", 6}});
    chooseTab(1);
    // The page is hidden when another tab is chosen, not removed, so the spin goes on.
    ASSERT_FALSE(page()->isVisible());
    forgetRequests();
    seconds(3);
    EXPECT_EQ(wheelActions(), (std::vector<std::string>{"rotateStop"}));
}

TEST_F(EventHallWheel, ASegmentOutsideTheWheelOrNoneSpinsNothing) {
    openWheel();
    const std::vector<json> bodies{
        {{"cmd", "startRotate"}, {"index", 11}},  {{"cmd", "startRotate"}, {"index", 0}},
        {{"cmd", "startRotate"}, {"index", -2}},  {{"cmd", "startRotate"}},
        {{"cmd", "startRotate"}, {"index", "x"}},
    };
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.dump());
        logs.clear();
        forgetRequests();
        wheel(b);
        // Three seconds outlast the longest spin, 1.2 + 360 / 270 = 2.53 s, so a spin started by
        // mistake would have reported by now.
        seconds(3);
        EXPECT_TRUE(wheelActions().empty());
        EXPECT_EQ(pointer(), 0);
    }
    // Only the segment past the wheel's ten is worth a line: the others name no segment at all.
    logs.clear();
    wheel({{"cmd", "startRotate"}, {"index", 11}});
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("wheel") != std::string::npos; }),
              1);
}

TEST_F(EventHallWheel, DrawsLeftAndCountdownFollowTheirPushes) {
    openWheel();
    wheel({{"cmd", "updateRecord"}, {"yuTimes", 5}, {"time", 3661}});
    EXPECT_EQ(textOf("labYuTimes"), "剩余次数：5次,每天免费赠送1次");
    EXPECT_EQ(textOf("labCount"), "01时01分01S");
    // A draws-left push without a time leaves the countdown running.
    wheel({{"cmd", "updateYuTimes"}, {"yuTimes", 4}});
    seconds(1);
    EXPECT_EQ(textOf("labYuTimes"), "剩余次数：4次,每天免费赠送1次");
    EXPECT_EQ(textOf("labCount"), "01时01分00S");
    // A time of 0 does count as a time: it ends the countdown, unlike a push that has no time
    // field.
    wheel({{"cmd", "updateYuTimes"}, {"yuTimes", 4}, {"time", 0}});
    EXPECT_EQ(textOf("labCount"), "活动已结束");
}

TEST_F(EventHallWheel, TheRecordKeepsTheNewestThirtyAndTakesOnlyAListOfTexts) {
    openWheel();
    json first = json::array();
    for (int i = 1; i <= 30; ++i)
        first.push_back("记录" + std::to_string(i));
    wheel({{"cmd", "updateRecord"}, {"yuTimes", 1}, {"curWorldRecord", first}});
    ASSERT_EQ(records().size(), 30u);
    wheel({{"cmd", "updateRecord"}, {"yuTimes", 1}, {"curWorldRecord", json::array({"记录31"})}});
    auto rows = records();
    ASSERT_EQ(rows.size(), 30u);
    // 31 texts against a limit of 30: 记录1, the oldest, falls off the front, and the new one joins
    // at the end.
    EXPECT_EQ(rows.front(), "记录2");
    EXPECT_EQ(rows.back(), "记录31");
    // A text alone, a record or a list of numbers adds nothing.
    for (const json& bad : {json("记录32"), json{{"a", "b"}}, json::array({1, 2})}) {
        wheel({{"cmd", "updateRecord"}, {"yuTimes", 1}, {"curWorldRecord", bad}});
        EXPECT_EQ(records().back(), "记录31") << bad.dump();
    }
    auto row = onPage<host::ListView>("worldList")->getItems().front();
    EXPECT_FLOAT_EQ(row->getContentSize().width, 236);
}

TEST_F(EventHallWheel, PrizesFillTheirSegmentsAndEachCellKeepsOneGlow) {
    openWheel();
    // Indexes 1 and 10 are the ends of the wheel. 11, 0 and a missing index name no segment, so
    // those three prizes must appear nowhere.
    const json table = json::array({{{"index", 1}, {"id", 10001}, {"num", 2}},
                                    {{"index", 10}, {"id", 10002}, {"num", 1}},
                                    {{"index", 11}, {"id", 10003}, {"num", 1}},
                                    {{"index", 0}, {"id", 10004}, {"num", 1}},
                                    {{"id", 10005}, {"num", 1}}});
    wheel({{"cmd", "updateShowItems"}, {"dataTable", table}});
    // Sent twice so that a glow added without removing the former one would show up as two in the
    // count below.
    wheel({{"cmd", "updateShowItems"}, {"dataTable", table}});
    auto shows = [&](int n) -> std::optional<int32_t> {
        auto cell = onPage("icon" + std::to_string(n));
        auto st = cell ? UIItem::slotState(cell->getChildByName(UIItem::kSlotName)) : nullptr;
        if (!st)
            return std::nullopt;
        return st->typeId.value_or(0);
    };
    EXPECT_EQ(shows(1), 10001);
    EXPECT_EQ(shows(10), 10002);
    for (int n = 2; n <= 9; ++n)
        EXPECT_EQ(shows(n), std::nullopt) << n;
    // Cells 2 to 9 have no prize but carry a glow as well, so the glow doesn't hang on the item.
    for (int n = 1; n <= 10; ++n) {
        auto cell = onPage("icon" + std::to_string(n));
        ASSERT_TRUE(cell);
        int glows = 0;
        for (const auto& child : cell->getChildren())
            if (child->getName() == EventHallWheelPage::kGlowName) {
                ++glows;
                EXPECT_EQ(child->getPosition(), (host::Vec2{23, 23}));
            }
        EXPECT_EQ(glows, 1) << n;
    }
    // No list: nothing drawn, no glow replaced.
    wheel({{"cmd", "updateShowItems"}, {"dataTable", "x"}});
    EXPECT_EQ(shows(1), 10001);
}

} // namespace event_hall_wheel_page_test

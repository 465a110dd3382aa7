/*
 * Tests the server clock, which the right top part keeps and the centre bottom part displays. A
 * "server_start_day" push sets NetClient's time and day fields and starts a timer; each second the
 * timer advances the time and sends EVENT_SERVER_TIME, on which the label is redrawn. Only one
 * timer may run, and a new push, an unreadable one or NetClient.init() ends the old one. Time
 * passes only through seconds(), so the tests can count the ticks exactly.
 */
#include "HudFixture.h"

#include "app/ui/UICenterBottom.h"
#include "app/ui/UIRightTop.h"
#include "app/util/Format.h"

namespace hud_clock_test {

using nlohmann::json;

// The right top is built in the constructor, so the clock's push handler is ready before a test
// body runs.
struct HudClock : hudtest::HudFixture {
    HudClock() { UIRightTop::init_ui(part("RTPart")); }
    // The centre bottom's clock label, the text it makes at (1245, -48).
    static std::string clockLabel(const host::WidgetPtr& cb) {
        for (const auto& c : cb->getChildren())
            if (auto t = std::dynamic_pointer_cast<host::Text>(c); t && t->getPosition() == host::Vec2{1245, -48})
                return t->getString();
        return "<none>";
    }
    // The times carried by the server time events so far, oldest first. A doubled or leftover
    // timer shows up here as extra entries.
    std::vector<int64_t> ticks() const {
        std::vector<int64_t> out;
        for (const auto& e : named(Notify::EVENT_SERVER_TIME))
            out.push_back(e.get<int64_t>("time"));
        return out;
    }
};

// A base time only; the tests look at offsets from it.
constexpr int64_t T = 1'700'000'000;

TEST_F(HudClock, AsksForTheServerDayWhenTheRightTopIsBuilt) {
    // Built in the fixture; no frame has run, so the request is still the last one sent.
    auto [path, body] = lastScript();
    EXPECT_EQ(path, "gui.PanelGem.handlePanelData");
    EXPECT_EQ(body, json({{"actionid", "getServerDay"}, {"params", json::object()}}));
}

TEST_F(HudClock, CountsOnFromThePushedTimeOnceASecond) {
    // One start time is sent as text, the other as a number; both are stored as text.
    push("server_start_day", json{{"serverTime", T},
                                  {"dayNum", 12},
                                  {"mergeDay", 3},
                                  {"mergeTimes", 1},
                                  {"isGM", 1},
                                  {"server_start_time", "1699900000"},
                                  {"server_merge_time", 1699950000}});
    EXPECT_EQ(NetClient.severDay, 12);
    EXPECT_EQ(NetClient.mergeDay, 3);
    EXPECT_EQ(NetClient.mergeTimes, 1);
    EXPECT_EQ(NetClient.isGM, 1);
    EXPECT_EQ(NetClient.server_start_time, "1699900000");
    EXPECT_EQ(NetClient.server_merge_time, "1699950000");
    seconds(0.5);
    // The push itself sends no event. The first tick comes a full second later and carries T + 1.
    EXPECT_TRUE(ticks().empty());
    seconds(0.5);
    EXPECT_EQ(ticks(), std::vector<int64_t>({T + 1}));
    seconds(1);
    EXPECT_EQ(ticks(), std::vector<int64_t>({T + 1, T + 2}));
    EXPECT_EQ(NetClient.serverTime, T + 2);
}

TEST_F(HudClock, ASecondPushLeavesOneTimerCountingFromIt) {
    push("server_start_day", json{{"serverTime", T}});
    seconds(0.5);
    // Halfway through the first timer's second. Had that timer survived, it would tick half a
    // second from now and add a second series.
    push("server_start_day", json{{"serverTime", 5000}});
    seconds(1);
    EXPECT_EQ(ticks(), std::vector<int64_t>({5001}));
    seconds(3);
    EXPECT_EQ(ticks(), std::vector<int64_t>({5001, 5002, 5003, 5004}));
}

TEST_F(HudClock, AnUndecodablePushStopsTheClockAndKeepsTheFields) {
    push("server_start_day", json{{"serverTime", T}, {"dayNum", 4}});
    seconds(1);
    push("server_start_day", std::string("{not json"));
    seconds(3);
    EXPECT_EQ(ticks(), std::vector<int64_t>({T + 1}));
    // The clock stops where it was: the time and the day number keep their last values and are not
    // cleared.
    EXPECT_EQ(NetClient.serverTime, T + 1);
    EXPECT_EQ(NetClient.severDay, 4);
}

TEST_F(HudClock, APushWithoutServerTimeEmptiesItAndStartsNoTimer) {
    auto cb = part("CBPart");
    UICenterBottom::init_ui(cb);
    // Starts at -1 so that the first tick makes the time 0, which reads 08:00:00 in UTC+8.
    push("server_start_day", json{{"serverTime", -1}});
    seconds(1);
    EXPECT_EQ(clockLabel(cb), "08:00:00");
    push("server_start_day", json{{"dayNum", 2}, {"server_start_time", ""}});
    seconds(3);
    // The 0 is from the first push. Three more seconds add nothing, so the old timer is gone and
    // no new one has started.
    EXPECT_EQ(ticks(), std::vector<int64_t>({0}));
    EXPECT_FALSE(NetClient.serverTime);
    EXPECT_EQ(NetClient.server_start_time, "");
    // The clock label reads the clock only while it has a value.
    UICenterBottom::onServerTime();
    EXPECT_EQ(clockLabel(cb), "08:00:00");
}

TEST_F(HudClock, TheNetworkClientsResetCancelsTheTimer) {
    push("server_start_day", json{{"serverTime", T}});
    NetClient.init();
    EXPECT_FALSE(game::serverTimeFreshActor);
    seconds(3);
    // The time holds 0 after the reset, unlike the push without a time, which leaves it without
    // any value.
    EXPECT_EQ(NetClient.serverTime, 0);
}

TEST_F(HudClock, ServerDaysBeginAt1600Utc) {
    // 19000 whole days plus 16 hours in UTC. One second earlier still belongs to the previous
    // server day.
    const int64_t edge = 16 * 3600 + 86400 * 19000; // 00:00 in UTC+8
    EXPECT_EQ(get_day(edge), get_day(edge - 1) + 1);
    push("server_start_day", json{{"serverTime", edge}, {"server_start_time", edge - 1}});
    // One second apart, but across the day's edge, so the result is 1. The time is read before any
    // tick, while it still equals edge.
    EXPECT_EQ(util::server_start_day(*NetClient.serverTime, NetClient.server_start_time), 1);
    push("server_start_day", json{{"serverTime", edge}, {"server_start_time", ""}});
    EXPECT_EQ(util::server_start_day(*NetClient.serverTime, NetClient.server_start_time), 0);
}

TEST_F(HudClock, TheCentreBottomClockShowsUtc8TimeOfDay) {
    auto cb = part("CBPart");
    UICenterBottom::init_ui(cb);
    EXPECT_EQ(clockLabel(cb), "");
    push("server_start_day", json{{"serverTime", -1}});
    seconds(1);
    EXPECT_EQ(clockLabel(cb), "08:00:00");
    // The tick brings the time to 57600. With 8 hours (28800) added that is 86400, a full day,
    // which must wrap to 00:00:00 and not show 24:00:00.
    push("server_start_day", json{{"serverTime", 16 * 3600 - 1}});
    seconds(1);
    EXPECT_EQ(clockLabel(cb), "00:00:00");
}

TEST_F(HudClock, AnotherServerAsksForTheTimeLimitedTableAgain) {
    // An entry is added first, so the comparison below can only hold if initSvrVar() really puts
    // the table back to its empty form.
    game::timelimit["act_type"].push_back(5);
    game::initSvrVar();
    EXPECT_EQ(game::timelimit, game::emptyTimelimit());
}

} // namespace hud_clock_test

/*
 * These tests drive the top-right part of the HUD, with its minimap, attack-mode chooser, foldable
 * button box and timed activity buttons. RightTop stubs the picture sizes, enters a native map and
 * sets its id and name; its own tests then call build, so whatever the first layout reads has to
 * be set before that. Activities builds in its constructor instead and moves the server clock by
 * whole days. Input arrives as events, pushed tables, taps or elapsed time, and the checks read
 * widgets, view state, game globals and the send buffer.
 */
#include "HudFixture.h"

#include "app/Const.h"
#include "app/ui/UIExtendModel.h"
#include "app/ui/UIRightTop.h"
#include "app/util/Format.h"
#include "host/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hud_right_top_test {

using nlohmann::json;

using hudtest::tap;

struct RightTop : hudtest::HudFixture {
    RightTop() {
        // The map has 100 by 50 cells, so on this picture of 600x400 one cell covers 6 by 8
        // points. The positions expected further down follow from these numbers.
        pictureSizes["minimap/00007.jpg"] = {600, 400};
        pictureSizes["minimap/00008.jpg"] = {100, 400};
        map = core::NativeNetClient::getInstance().enterMap("m1", 100, 50);
        NetClient.mNetMap.mMiniMapID = 7;
        NetClient.mNetMap.mName = "青石城[安全区]";
    }
    void build() {
        root = part("RTPart");
        UIRightTop::init_ui(root);
    }
    host::WidgetPtr picture() { return w(root, "imgMap1"); }
    std::shared_ptr<core::GameMap> map;
    host::WidgetPtr root;
};

TEST_F(RightTop, ThePictureLoadsOncePerIdAndTheNameIsCutAtTheBracket) {
    build();
    EXPECT_EQ(w<host::ImageView>(root, "imgMap1")->getTextureName(), "minimap/00007.jpg");
    EXPECT_EQ(pictureLoads["minimap/00007.jpg"], 1);
    EXPECT_EQ(text(root, "lbl_map_name2"), "青石城");
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MAP_ENTER));
    EXPECT_EQ(pictureLoads["minimap/00007.jpg"], 1);
    NetClient.mNetMap.mName = "沙城";
    // The view takes the new id, but no picture size is set up for it and the texture already
    // shown stays.
    NetClient.mNetMap.mMiniMapID = 123456;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MAP_ENTER));
    EXPECT_EQ(text(root, "lbl_map_name2"), "沙城");
    EXPECT_EQ(w<host::ImageView>(root, "imgMap1")->getTextureName(), "minimap/00007.jpg");
    EXPECT_EQ(UIRightTop::view().miniMapID, 123456);
}

TEST_F(RightTop, ThePlayerDotStaysInTheViewportAndThePictureStopsAtItsEdges) {
    standAt(0, 0);
    build();
    frames(1);
    auto dot = UIRightTop::rolePoint();
    ASSERT_TRUE(dot);
    // Cell (0,0) is the top-left of the map while picture coordinates grow upwards, so the dot's y
    // is the full height of 400.
    EXPECT_EQ(dot->getPosition(), host::Vec2(0, 400));
    host::Size view = w(root, "skill_touch")->getContentSize();
    // Top-left corner of the map: the picture lies against the viewport's left and top edges.
    EXPECT_EQ(picture()->getPosition(), host::Vec2(300, view.height - 200));
    EXPECT_EQ(text(root, "lbl_map_pos2"), "X:0 Y:0");

    core::NativeNetClient::getInstance().getMainGhost()->setNetValue(Const::net_x, int64_t(50));
    core::NativeNetClient::getInstance().getMainGhost()->setNetValue(Const::net_y, int64_t(25));
    seconds(0.1);
    // Cell (50,25) gives x = 50 * 6 = 300 and y = 400 - 25 * 8 = 200. Away from the edges the
    // picture's centre is half its size plus half the view minus the dot, which puts the dot in
    // the middle of the viewport.
    EXPECT_EQ(dot->getPosition(), host::Vec2(300, 200));
    EXPECT_EQ(picture()->getPosition(), host::Vec2(300 + view.width / 2 - 300, 200 + view.height / 2 - 200));
    // The coordinate label is found as the last child of skill_touch, so a child added after it
    // would break this lookup.
    auto coords = std::dynamic_pointer_cast<host::Text>(w(root, "skill_touch")->getChildren().back());
    ASSERT_TRUE(coords);
    EXPECT_EQ(coords->getString(), "X:50 Y:25");
}

TEST_F(RightTop, ANarrowPictureLiesAgainstTheLeftEdge) {
    NetClient.mNetMap.mMiniMapID = 8;
    standAt(90, 10);
    build();
    frames(1);
    // The player stands at 90 of 100 cells, yet the centre is at half the picture's width of 100,
    // which puts its left edge at 0.
    EXPECT_EQ(picture()->getPositionX(), 50);
}

TEST_F(RightTop, WithoutANativeMapDotsGoToTheCorner) {
    build();
    core::NativeNetClient::getInstance().initClient();
    EXPECT_EQ(UIRightTop::mapPosToMini({5, 5}), host::Vec2(0, 0));
}

TEST_F(RightTop, BossDotsFollowTheirRespawnTime) {
    standAt(10, 10);
    auto& nc = core::NativeNetClient::getInstance();
    nc.addGhost(20, Const::GHOST_MONSTER, 12, 12, "m");
    nc.addGhost(21, Const::GHOST_NPC, 11, 11, "n");
    // The last field is the time to the respawn: at 0 the boss has a dot, at 60 it has none. These
    // ids share dotOf with the ghosts 20 and 21.
    NetClient.mMapMonGen = {NetMonGen{500, "boss", 20, 20, 0}, NetMonGen{501, "later", 30, 30, 60}};
    build();
    frames(1);
    EXPECT_TRUE(UIRightTop::dotOf(20));
    EXPECT_EQ(w<host::ImageView>(UIRightTop::dotOf(21), "")->getTextureName(), "needload/main_npc.png");
    ASSERT_TRUE(UIRightTop::dotOf(500));
    EXPECT_FALSE(UIRightTop::dotOf(501));
    // Only the list entry changes, with no event, so the dot has to follow the time at a refresh,
    // in both directions.
    NetClient.mMapMonGen[0].time = 30;
    seconds(0.1);
    EXPECT_FALSE(UIRightTop::dotOf(500));
    NetClient.mMapMonGen[0].time = 0;
    seconds(0.1);
    EXPECT_TRUE(UIRightTop::dotOf(500));

    // Leaving clears the picture and the dot count at once. The ghosts are still in the native
    // client, so the next refresh puts dot 20 back.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MAP_LEAVE));
    EXPECT_EQ(picture()->getChildrenCount(), 0u);
    EXPECT_EQ(UIRightTop::view().dots, 0u);
    seconds(0.1);
    EXPECT_TRUE(UIRightTop::dotOf(20));
}

TEST_F(RightTop, SafeAreaPushSetsTheLabelAndTheAreaType) {
    build();
    auto area = std::dynamic_pointer_cast<host::Text>(w(root, "skill_touch")->getChildren()[1]);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->getString(), "安全区域");
    push("enter_safe_area", json{{"isSafe", 0}});
    EXPECT_EQ(area->getString(), "危险区域");
    EXPECT_EQ(game::mpaAreatype, 0);
    push("enter_safe_area", json{{"isSafe", 1}});
    EXPECT_EQ(area->getString(), "安全区域");
    EXPECT_EQ(game::mpaAreatype, 1);
}

TEST_F(RightTop, ModeChoosersAskForTheirOwnModes) {
    build();
    // The numbers in the names do not follow the modes: pattern3 asks for 103 and pattern4 for
    // 102, while mosbutton3 and mosbutton4 have them the other way round.
    const std::pair<std::string, int> cases[] = {
        {"pattern3", 103}, {"pattern4", 102}, {"mosbutton3", 102}, {"mosbutton4", 103}, {"mosbutton5", 105}};
    for (const auto& [name, mode] : cases) {
        w(root, name)->setVisible(true);
        w(root, "mianban")->setVisible(true);
        tap(w(root, name));
        core::ByteArray sent(sendBuffer->bytes());
        EXPECT_EQ(sent.readUShort(), NetProtocol::cReqChangeAttackMode) << name;
        EXPECT_EQ(sent.readInt(), mode) << name;
    }
    EXPECT_TRUE(w(root, "moshi5")->isVisible());
    EXPECT_FALSE(w(root, "moshi1")->isVisible());
}

TEST_F(RightTop, TheExtendEventOpensLocksAndRestoresThePlayersChoice) {
    build();
    EXPECT_TRUE(UIRightTop::view().boxOpen);
    UIRightTop::pushControlButton();
    EXPECT_FALSE(w(root, "box_extend")->isVisible());
    auto extend = [](json fields) { NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_EXTEND_VISIBLE, fields)); };
    // The player has just closed the box. An event with visible false forces it open, and visible
    // true gives it back to that choice instead of opening or closing it outright.
    extend({{"visible", false}});
    EXPECT_TRUE(w(root, "box_extend")->isVisible());
    extend({{"visible", true}});
    EXPECT_FALSE(w(root, "box_extend")->isVisible());
    extend({{"visible", false}, {"lock", "lock"}});
    EXPECT_TRUE(w(root, "box_extend")->isVisible());
    EXPECT_TRUE(UIRightTop::view().locked);
    // While locked, visible true no longer restores the choice. The unlock does, and the control
    // button is then mirrored by a scale of -1.
    extend({{"visible", true}});
    EXPECT_TRUE(w(root, "box_extend")->isVisible());
    extend({{"visible", true}, {"lock", "unlock"}});
    EXPECT_FALSE(w(root, "box_extend")->isVisible());
    EXPECT_EQ(w(root, "btn_control_extend")->getScale(), -1);
}

TEST_F(RightTop, TheSimplifiedModeSlidesTheBoxOutAndTheCompleteOneBack) {
    build();
    auto box = w(root, "box_extend");
    EXPECT_TRUE(UIRightTop::view().bossCanShow);
    EXPECT_EQ(box->getPositionX(), 465);
    auto mode = [](int m) { NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SWITCH_UI_MODE, {{"mode", m}})); };
    mode(Const::UI_SIMPLIFIED);
    // The second event arrives in mid-slide, and the box must still end at 575, 250 above its
    // place at 325, without adding a second distance.
    seconds(0.25);
    mode(Const::UI_SIMPLIFIED); // a second slide replaces the first
    seconds(0.6);
    EXPECT_EQ(box->getPositionY(), 575);
    EXPECT_EQ(w(root, "btn_main_boss")->getPositionY(), 472);
    mode(Const::UI_COMPLETE);
    seconds(0.6);
    EXPECT_EQ(box->getPositionY(), 325);
    mode(7);
    seconds(0.6);
    EXPECT_EQ(box->getPositionY(), 325);
}

struct Activities : RightTop {
    Activities() {
        // Opened on the day of serverTime (activity day 1).
        serverTime = 1'700'000'000;
        NetClient.serverTime = serverTime;
        NetClient.server_start_time = std::to_string(serverTime);
        build();
    }
    void setTable(const json& infos) { push("UIExtendModel", json{{"cmd", "timelimit"}, {"activityInfos", infos}}); }
    host::WidgetPtr limited(const std::string& key) { return w(w(root, "box_extend"), key); }
    // Counted from the fixed start and not from the current clock, so calls do not add up: day(8)
    // is the start plus 7 * 86400 seconds.
    void day(int d) { NetClient.serverTime = serverTime + int64_t(d - 1) * 86400; }
    int64_t serverTime;
};

TEST_F(Activities, AnOpeningActivityShowsFromItsStartDayToTheDayBeforeItsEnd) {
    setTable(json::array({{{"act_type", 5}, {"times", 0}, {"startDate", 1}, {"endDate", 8}}}));
    for (int d = 1; d <= 9; ++d) {
        day(d);
        // Setting the clock redraws nothing, so the update is called by hand. The end date is
        // exclusive: endDate 8 shows the button up to day 7.
        UIExtendModel::updateTimeLimitLabel();
        EXPECT_EQ(limited("timelimit_fl")->isVisible(), d < 8) << d;
    }
    day(1);
    UIExtendModel::updateTimeLimitLabel();
    auto label = std::dynamic_pointer_cast<host::Text>(limited("timelimit_fl")->getChildByName("time_display"));
    // 1700000000 is 06:13:20 in UTC+8, so 17:46:40 are left of the opening day.
    EXPECT_EQ(label->getString(), "6天17时46分");
    // On day 7 no whole day is left, so the label changes to hours, minutes and seconds. On day 1
    // the six whole days 2 to 7 came on top.
    day(7);
    UIExtendModel::updateTimeLimitLabel();
    EXPECT_EQ(label->getString(), "17:46:40");
}

TEST_F(Activities, MergeActivitiesCountFromTheMergeDayOfTheirMergeCount) {
    NetClient.mergeTimes = 1;
    // The merge falls on server day 3, which counts as merge day 1. The first entry is for merge
    // count 2 and stays hidden although its dates fit. The second matches mergeTimes and runs on
    // merge days 1 and 2; server day 5 is merge day 3, its end date.
    NetClient.server_merge_time = std::to_string(serverTime + 2 * 86400);
    setTable(json::array({{{"act_type", 1}, {"times", 2}, {"startDate", 1}, {"endDate", 99}},
                          {{"act_type", 2}, {"times", 1}, {"startDate", 1}, {"endDate", 3}}}));
    day(3);
    UIExtendModel::updateTimeLimitLabel();
    EXPECT_FALSE(limited("ctimelimit_zg")->isVisible());
    EXPECT_TRUE(limited("ctimelimit_lc")->isVisible());
    day(5);
    UIExtendModel::updateTimeLimitLabel();
    EXPECT_FALSE(limited("ctimelimit_lc")->isVisible());
}

TEST_F(Activities, ButtonsTakeGridPlacesInIndexOrderAndBadEntriesNeverCount) {
    json infos = json::array();
    for (int t : {9, 2, 7, 4, 5})
        infos.push_back({{"act_type", t}, {"times", 0}, {"startDate", 1}, {"endDate", 5}});
    // Type 13, a start date given as text and a missing one must take no place, or the buttons
    // after them would move on.
    infos.push_back({{"act_type", 13}, {"times", 0}, {"startDate", 1}, {"endDate", 5}});
    infos.push_back({{"act_type", 1}, {"times", 0}, {"startDate", "first"}, {"endDate", 5}});
    infos.push_back({{"act_type", 3}, {"times", 0}, {"endDate", 5}});
    setTable(infos);
    UIExtendModel::updateTimeLimitLabel();
    // The second place is 140 to the left of the first. The lower row starts at x -700 again, 145
    // further down.
    EXPECT_EQ(limited("ctimelimit_lc")->getPosition(), host::Vec2(-700, -50));
    EXPECT_EQ(limited("ctimelimit_mrcz")->getPosition(), host::Vec2(-840, -50));
    EXPECT_EQ(limited("timelimit_tx")->getPosition(), host::Vec2(-700, -195));
    EXPECT_FALSE(limited("ctimelimit_zg")->isVisible());
    EXPECT_FALSE(limited("ctimelimit_lcfl")->isVisible());
}

TEST_F(Activities, APushReplacesTheWholeTable) {
    setTable(json::array({{{"act_type", 5}, {"times", 0}, {"startDate", 1}, {"endDate", 8}},
                          {{"act_type", 6}, {"times", 0}, {"startDate", 1}, {"endDate", 8}}}));
    setTable(json::array({{{"act_type", 6}, {"times", 0}, {"startDate", 1}, {"endDate", 8}}}));
    EXPECT_EQ(game::timelimit["act_type"], json::array({6}));
    UIExtendModel::updateTimeLimitLabel();
    EXPECT_FALSE(limited("timelimit_fl")->isVisible());
    push("UIExtendModel", std::string("{oops"));
    push("UIExtendModel", json{{"cmd", "other"}});
    EXPECT_EQ(game::timelimit["act_type"], json::array({6}));
}

TEST_F(Activities, AHugeListKeepsOnlyItsFirstEntriesWithOneLogLine) {
    std::vector<std::string> lines;
    // Puts the earlier log sink back when the test ends. The new sink captures lines by reference,
    // and back is declared after lines, so it is destroyed first and the sink never outlives the
    // vector.
    struct SinkBack {
        host::LogSink old;
        ~SinkBack() { host::setLogSink(old); }
    } back{host::setLogSink([&](std::string_view l) { lines.emplace_back(l); })};
    auto capLines = [&] {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("activityInfos over its cap") != l.npos; });
    };
    const json junk = {{"act_type", 99}, {"times", 0}, {"startDate", 1}, {"endDate", 8}};
    const json opening = {{"act_type", 5}, {"times", 0}, {"startDate", 1}, {"endDate", 8}};
    // The last entry that still fits counts.
    json infos = json::array();
    for (size_t k = 1; k < Const::CAP::screenClones; ++k)
        infos.push_back(junk);
    infos.push_back(opening);
    setTable(infos);
    EXPECT_EQ(game::timelimit["act_type"].size(), Const::CAP::screenClones);
    UIExtendModel::updateTimeLimitLabel();
    EXPECT_TRUE(limited("timelimit_fl")->isVisible());
    EXPECT_EQ(capLines(), 0);
    // One past the cap is not kept, however many follow.
    infos.back() = junk;
    for (int k = 0; k < 5000; ++k)
        infos.push_back(opening);
    setTable(infos);
    setTable(infos);
    EXPECT_EQ(game::timelimit["act_type"].size(), Const::CAP::screenClones);
    EXPECT_EQ(game::timelimit["endDates"].size(), Const::CAP::screenClones);
    // The last kept place now holds junk, so a visible button would mean that an entry past the
    // cap was used.
    UIExtendModel::updateTimeLimitLabel();
    EXPECT_FALSE(limited("timelimit_fl")->isVisible());
    EXPECT_EQ(capLines(), 1);
}

TEST_F(Activities, TheFrameCheckAsksUntilTheTableArrivesThenRefreshesOnceASecond) {
    // With no table yet, this tick sends the init request. A tick 59 later must not repeat it, and
    // at 60 the table is there, so that tick refreshes without asking.
    UIExtendModel::timeLimitTick();
    EXPECT_EQ(lastScript(),
              std::make_pair(std::string("gui.PanelTimeLimitActivity.handlePanelData"), json{{"actionid", "init"}}));
    uint64_t before = sentCount();
    game::ClockTick += 59;
    UIExtendModel::timeLimitTick();
    EXPECT_EQ(sentCount(), before);
    setTable(json::array({{{"act_type", 5}, {"times", 0}, {"startDate", 1}, {"endDate", 8}}}));
    game::ClockTick += 1;
    UIExtendModel::timeLimitTick();
    EXPECT_EQ(sentCount(), before);
    EXPECT_TRUE(limited("timelimit_fl")->isVisible());
}

TEST_F(Activities, RowButtonsAndTheGmButton) {
    auto box = w(root, "box_extend");
    // The rows are 130 apart, at 10 and -120, and the GM button opens the next one at -250.
    const std::pair<std::string, host::Vec2> places[] = {{"Panel_ChallengeLeader", {-170, 10}},
                                                         {"extend_monthcard", {-560, 10}},
                                                         {"extend_welfare", {-170, -120}},
                                                         {"extend_zbzl", {-560, -120}}};
    for (const auto& [key, at] : places)
        EXPECT_EQ(w(box, key)->getPosition(), at) << key;
    EXPECT_FALSE(box->getChildByName("extend_GM"));
    NetClient.isGM = 1;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GUI_BUTTON));
    EXPECT_EQ(w(box, "extend_GM")->getPosition(), host::Vec2(-170, -250));
    tap(w(box, "extend_welfare"));
    EXPECT_EQ(named(Notify::EVENT_OPEN_PANEL).back().get<std::string>("str"), "extend_welfare");
}

} // namespace hud_right_top_test

// The activity notice through the real panel manager and real notice pushes: the newest pending
// notice is drawn (name, description, six reward slots), its go request goes out on the calendar's
// channel once per tap, closing takes that notice (and only it) off the pending list, an empty list
// draws and removes nothing, and a notice without a name is shown but neither sent nor removed.
#include "app/panels/events/PanelActivityTip.h"

#include "../ActivityScreenParts.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/zuvek/NetClient.h"
#include "core/CacheManager.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <string>
#include <vector>

namespace panel_activity_tip_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kTipKey = "panel_acttip";
constexpr const char* kTipPath = "gui.PanelActivityGuide.onPanelData";

// Builds a notice body with `awards` reward records. Ids count up from 31001 and each count equals
// its place, so 2 gives {31001, 1} and {31002, 2}, while 0 gives an empty array and not a missing
// field. The fixture adds items only up to 31006, so a larger count would name ids it has not set
// up.
json tipNotice(const std::string& name, const std::string& explain, int awards) {
    json a = json::array();
    for (int i = 1; i <= awards; ++i)
        a.push_back({{"id", 31000 + i}, {"num", i}});
    return {{"name", name}, {"explain", explain}, {"awards", a}};
}

// Notices enter through tipAnnounce and wait in NetClient.tipsMsg["tip_activity"]. The panel reads
// that list when it opens, and the tests compare the drawn widgets, the list and the sent
// requests. The list lives in NetClient and not in the panel, so it outlasts a closing and feeds
// the next opening of the same test.
class ActivityTipScreen : public screentest::ScreenFixture {
protected:
    // The two files are the backgrounds whose texture names the first test reads back. The items
    // cover the ids tipNotice hands out for up to six awards.
    ActivityTipScreen() {
        tipDevice.file("needload/bg_max1.png");
        tipDevice.file("needload/3.png");
        for (int id = 31001; id <= 31006; ++id)
            addItem(id, "奖励" + std::to_string(id));
    }

    // A notice as the server announces an activity; the network client keeps it, newest first.
    void tipAnnounce(const json& notice) {
        push("activityOpen", notice);
        frames(1);
    }
    void tipOpen() {
        open(kTipKey);
        frames(2);
        // A failing ASSERT returns from this helper only, so the calling test runs on and may
        // report follow-up failures. The first message is the one to read.
        ASSERT_TRUE(isOpen(kTipKey));
    }
    void tipClose() {
        close(kTipKey);
        frames(2);
        ASSERT_FALSE(isOpen(kTipKey));
    }
    // The names of the pending notices, newest first ("<none>" for one without a name).
    std::vector<std::string> tipPending() {
        std::vector<std::string> out;
        // operator[] creates the list when it is missing, so calling this helper changes
        // NetClient. The empty-list test therefore checks the key with count() instead.
        for (const auto& n : NetClient.tipsMsg["tip_activity"])
            out.push_back(n.is_object() && n.contains("name") && n["name"].is_string() ? n["name"].get<std::string>()
                                                                                       : "<none>");
        return out;
    }
    std::string tipName() {
        auto t = widget<host::Text>(kTipKey, "labName");
        return t ? t->getString() : "<none>";
    }
    std::vector<std::string> tipDesc() {
        return activityparts::richPieces(widget<UIRichLabel>(kTipKey, "richLabel_labDesp"));
    }
    // icon1 to icon6: the type id shown, 0 for an empty slot, -1 for the bare frame.
    std::vector<int> tipRewards() {
        // The shared helper gets only a lookup by name, and the lambda ties that lookup to this
        // panel.
        return activityparts::rewardSlots([this](const std::string& name) { return widget(kTipKey, name); });
    }
    // Requests add up over the whole test, across closings and reopenings, so each expected list
    // holds everything sent to this path so far.
    std::vector<json> tipSent() { return scriptsTo(kTipPath); }

    // As a member it is constructed before the constructor body runs, which is why files can be
    // registered there.
    screentest::DeviceFiles tipDevice;
};

TEST_F(ActivityTipScreen, TheNewestNoticeIsShownAndClosingConsumesItSoTheNextOpeningShowsTheOlder) {
    tipAnnounce(tipNotice("A", "较早的活动", 1));
    tipAnnounce(tipNotice("B", "最新的活动", 2));
    // The order is checked before opening because the panel draws the front entry. With A
    // announced first and B second, B stands in front.
    ASSERT_EQ(tipPending(), (std::vector<std::string>{"B", "A"}));

    tipOpen();
    EXPECT_EQ(tipName(), "B");
    EXPECT_EQ(tipDesc(), std::vector<std::string>{"最新的活动|20|FDDFAE"});
    EXPECT_EQ(tipRewards(), (std::vector<int>{31001, 31002, 0, 0, 0, 0})) << "two rewards, four empty slots";
    EXPECT_EQ(tipSent(), std::vector<json>{}) << "opening asks for nothing";
    settle();
    for (const auto& [node, picture] : {std::pair<const char*, const char*>{"imgBg", "needload/bg_max1.png"},
                                        std::pair<const char*, const char*>{"imgBg2", "needload/3.png"}}) {
        auto bg = widget<host::ImageView>(kTipKey, node);
        ASSERT_TRUE(bg) << node;
        EXPECT_EQ(bg->getTextureName(), picture);
    }
    // Clears the events raised by announcing and opening, so the single EVENT_SHOW_BOTTOM expected
    // below can only come from the closing.
    events.clear();
    tipClose();
    EXPECT_EQ(tipPending(), std::vector<std::string>{"A"});
    // The icon comes back for the older notice still pending.
    auto bottoms = named(Notify::EVENT_SHOW_BOTTOM);
    ASSERT_EQ(bottoms.size(), 1u);
    EXPECT_EQ(bottoms[0].get<std::string>("str"), "tip_activity");

    tipOpen();
    EXPECT_EQ(tipName(), "A");
    EXPECT_EQ(tipRewards(), (std::vector<int>{31001, 0, 0, 0, 0, 0}));
    // The close button goes through the same closing.
    tapThrough(widget(kTipKey, "panel_close"));
    frames(30);
    EXPECT_FALSE(isOpen(kTipKey));
    EXPECT_EQ(tipPending(), std::vector<std::string>{});
}

TEST_F(ActivityTipScreen, EachGoTapSendsTheShownNoticesNameAndTheScreenStays) {
    tipAnnounce(tipNotice("世界BOSS", "击杀首领", 0));
    tipOpen();
    tapThrough(widget(kTipKey, "btnGo"));
    frames(1);
    // The second tap shows that the first neither locks the button nor uses up the notice.
    tapThrough(widget(kTipKey, "btnGo"));
    frames(1);
    // Whole objects are compared, so any additional key in the request would fail the test.
    const json go{{"actionid", "btnGo"}, {"nameIndex", "世界BOSS"}};
    EXPECT_EQ(tipSent(), (std::vector<json>{go, go})) << "no params field";
    EXPECT_TRUE(isOpen(kTipKey));
    EXPECT_EQ(tipPending(), std::vector<std::string>{"世界BOSS"}) << "going consumes nothing";
}

// Before opening the list reads new 同名, B, old 同名. C then arrives in front while the panel is
// open, so removing the front entry at closing would take C. The expected result C, B, 同名 needs
// the shown name to be looked up and its first match removed.
TEST_F(ActivityTipScreen, ANoticeArrivingWhileOpenIsNotDrawnAndClosingRemovesOnlyTheShownOne) {
    tipAnnounce(tipNotice("同名", "旧的同名活动", 1));
    tipAnnounce(tipNotice("B", "乙", 1));
    tipAnnounce(tipNotice("同名", "新的同名活动", 3));
    tipOpen();
    // Two notices share a name, so only the description tells which one is drawn.
    EXPECT_EQ(tipDesc(), std::vector<std::string>{"新的同名活动|20|FDDFAE"});
    tipAnnounce(tipNotice("C", "丙", 1));
    EXPECT_EQ(tipName(), "同名") << "drawn once, at opening";
    tipClose();
    EXPECT_EQ(tipPending(), (std::vector<std::string>{"C", "B", "同名"})) << "the newest of that name goes";

    tipOpen();
    EXPECT_EQ(tipName(), "C");
    tipClose();
    // This opening shows B and its closing removes it, leaving only the old 同名 for the last
    // opening.
    tipOpen();
    tipClose();
    tipOpen();
    EXPECT_EQ(tipDesc(), std::vector<std::string>{"旧的同名活动|20|FDDFAE"});
}

TEST_F(ActivityTipScreen, AnEmptyListDrawsNothingSendsNothingAndRemovesNothing) {
    // A second list under another key acts as a control, since closing must not touch it.
    NetClient.tipsMsg["tip_king"] = {json{{"name", "王"}}};
    // The order matters because the list outlives a pass: the key must be absent in the first
    // pass, and the second then creates it empty.
    for (bool listExists : {false, true}) {
        SCOPED_TRACE(listExists);
        if (listExists)
            NetClient.tipsMsg["tip_activity"];
        tipOpen();
        EXPECT_EQ(tipName(), "");
        EXPECT_EQ(tipDesc(), std::vector<std::string>{});
        // -1 stands for a slot that was never filled, unlike the 0 a drawn notice leaves in its
        // unused slots. It shows that drawing was skipped altogether.
        EXPECT_EQ(tipRewards(), (std::vector<int>{-1, -1, -1, -1, -1, -1})) << "the bare frames of the layout";
        tapThrough(widget(kTipKey, "btnGo"));
        frames(1);
        EXPECT_EQ(tipSent(), std::vector<json>{});
        tipClose();
        // count() reads without creating the key, so it can tell an absent list from an empty one.
        EXPECT_EQ(NetClient.tipsMsg.count("tip_activity"), listExists ? 1u : 0u);
        EXPECT_EQ(NetClient.tipsMsg["tip_king"].size(), 1u);
    }
}

TEST_F(ActivityTipScreen, ANoticeWithoutANameIsShownButNeitherSentNorRemoved) {
    tipAnnounce(tipNotice("A", "甲", 0));
    tipAnnounce(json{{"explain", "无名活动"}, {"awards", json::array({{{"id", 31003}, {"num", 1}}})}});
    tipOpen();
    EXPECT_EQ(tipName(), "");
    EXPECT_EQ(tipDesc(), std::vector<std::string>{"无名活动|20|FDDFAE"});
    EXPECT_EQ(tipRewards(), (std::vector<int>{31003, 0, 0, 0, 0, 0}));
    tapThrough(widget(kTipKey, "btnGo"));
    frames(1);
    EXPECT_EQ(tipSent(), std::vector<json>{});
    tipClose();
    // With no name to match, nothing is removed. The older A behind it would be lost if closing
    // fell back to another entry.
    EXPECT_EQ(tipPending(), (std::vector<std::string>{"<none>", "A"})) << "A is not taken in its place";

    // A number names the activity by its text; the pending list matches only text names, so the
    // notice stays.
    NetClient.tipsMsg["tip_activity"].insert(NetClient.tipsMsg["tip_activity"].begin(), json{{"name", 5}});
    tipOpen();
    EXPECT_EQ(tipName(), "5");
    tapThrough(widget(kTipKey, "btnGo"));
    frames(1);
    // One request in total: the earlier tap on the nameless notice added none, and the number 5 is
    // sent as the text "5".
    EXPECT_EQ(tipSent(), std::vector<json>{json({{"actionid", "btnGo"}, {"nameIndex", "5"}})});
    tipClose();
    EXPECT_EQ(tipPending().size(), 3u);
}

TEST_F(ActivityTipScreen, ALinkInTheDescriptionRunsInTheCalendarsNameNotTheNotices) {
    tipAnnounce(tipNotice("世界BOSS", "<a href='event:panel_x_1'>前往</a>", 0));
    tipOpen();
    auto rich = widget<UIRichLabel>(kTipKey, "richLabel_labDesp");
    ASSERT_TRUE(rich);
    host::NodePtr link = activityparts::linkIn(rich);
    ASSERT_TRUE(link);
    tapThrough(link);
    frames(2);
    std::vector<std::string> closed;
    // Every close event is collected, and one without "str" would appear as "", so the comparison
    // also rules out further closings.
    for (const auto& e : named(Notify::EVENT_CLOSE_PANEL))
        closed.push_back(e.get<std::string>("str", ""));
    EXPECT_EQ(closed, std::vector<std::string>{"PanelActivityGuide"});
}

TEST_F(ActivityTipScreen, RewardsThatAreNotIdAndCountLeaveEmptySlots) {
    // Writes the list directly, so the malformed records reach the panel exactly as given here.
    NetClient.tipsMsg["tip_activity"] = {
        json{{"name", "A"},
             {"explain", json::array({1})},
             {"awards", json::array({{{"id", 31001}, {"num", 2}},
                                     {{"id", "x"}, {"num", 1}},
                                     7,
                                     {{"id", 31004}},
                                     {{"id", 31005}, {"num", "4"}}})}},
    };
    tipOpen();
    // Each award keeps its own slot, so a bad one leaves a gap and later ones do not move up. The
    // text id "x", the bare 7 and the record without "num" give 0, while the fifth is accepted
    // because its count "4" is numeric text.
    EXPECT_EQ(tipRewards(), (std::vector<int>{31001, 0, 0, 0, 31005, 0}));
    EXPECT_EQ(tipDesc(), std::vector<std::string>{}) << "a description that is no text is empty";
    EXPECT_EQ(tipName(), "A");
}

} // namespace panel_activity_tip_test

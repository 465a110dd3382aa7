// The activity calendar through the real panel manager: the two requests of an opening, each row's
// hours, colours, state picture and go button, the row selection with its mark and the details it
// shows (texts, description, six reward slots), the order of the list and the details, a later list
// that keeps the selected position, the go request of a row, the detail text reached by a look-up of
// its name from the root, and pushes that change nothing.
#include "app/panels/events/PanelActivityGuide.h"

#include "../ActivityScreenParts.h"
#include "app/config/ItemConfig.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "core/CacheManager.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_activity_guide_test {

using nlohmann::json;
using utiltest::tapThrough;

// The same word serves twice: this is the panel's name for open(), isOpen() and widget look-ups,
// and also the text a close event carries. kGuideType below is the type of the server's pushes.
constexpr const char* kGuideKey = "PanelActivityGuide";
constexpr const char* kGuidePath = "gui.PanelActivityGuide.onPanelData";
constexpr const char* kGuideType = "PanelActivityGuide";

// Times, state and limit are taken as json rather than int so that a case can pass a wrong kind,
// such as 930.5, "abc", null or an array.
json guideAct(const std::string& name, json start, json end, json state, json limit) {
    return {{"name", name}, {"startTime", start}, {"endTime", end}, {"openState", state}, {"levelLimit", limit}};
}

// Three activities: one running, one too high, one ended.
json guideDay() {
    // States 2, 3 and 5, so at first the go button belongs to row 1 alone. The tests count rows
    // from 1 but index this array from 0: later[1] is row 2.
    return json::array({guideAct("世界BOSS", 1930, 2030, 2, 40), guideAct("魔龙岭", 800, 1030, 3, 60),
                        guideAct("攻城战", 2000, 2130, 5, 70)});
}

// guideAwards(4) gives ids 30001 to 30004 with nums 2, 4, 6 and 8. Keep n at 6 or below, since the
// fixture registers items up to 30006.
json guideAwards(int n) {
    json out = json::array();
    for (int i = 1; i <= n; ++i)
        out.push_back({{"id", 30000 + i}, {"num", i * 2}});
    return out;
}

// The keys must match the names in guideDay(), as a row's details are found by its name. The
// reward counts 4, 6 and 1 differ, so the slots tell which activity is shown.
json guideInfo() {
    return {{"世界BOSS", {{"explain", "每晚击杀世界首领"}, {"awards", guideAwards(4)}}},
            {"魔龙岭", {{"explain", "魔龙出没"}, {"awards", guideAwards(6)}}},
            {"攻城战", {{"explain", "攻占皇城"}, {"awards", guideAwards(1)}}}};
}

// What a row or the detail area shows of one text: its words and colour.
struct GuideText {
    std::string text;
    // No packed RGB value is negative, so -1 cannot be mistaken for a real colour.
    int colour = -1;
    bool operator==(const GuideText& o) const { return text == o.text && colour == o.colour; }
};
// Lets a failed comparison print the colour in hex, as the expectations write it. The stream goes
// back to decimal so that later numbers print normally.
std::ostream& operator<<(std::ostream& os, const GuideText& t) {
    return os << '"' << t.text << "\" #" << std::hex << t.colour << std::dec;
}

// Every test starts with the panel open and its two opening requests already recorded, but with no
// list and no details pushed. A test chooses which of the two arrives first.
class ActivityGuideScreen : public screentest::ScreenFixture {
protected:
    ActivityGuideScreen() {
        // The background file and the reward items are put in place before open(), so the panel
        // finds them from its first frame.
        guideDevice.file("needload/bg_max1.png");
        for (int id = 30001; id <= 30006; ++id)
            addItem(id, "奖励" + std::to_string(id));
        open(kGuideKey);
        frames(1);
    }

    // Pushes a body under the calendar's own type and runs two frames, so callers can check the
    // widgets straight away.
    void guidePush(const json& body) {
        push(kGuideType, body);
        frames(2);
    }
    void guideList(const json& acts) { guidePush({{"cmd", "updateClientShow"}, {"actsTable", acts}}); }
    void guideDetails(const json& info) { guidePush({{"cmd", "senderActsInfo"}, {"actsInfo", info}}); }

    host::WidgetPtr guideRoot() { return widget(kGuideKey, "PanelActivityWorld"); }
    // Rows count from 1. The result is null when the list or the row is missing, which a test uses
    // to show that no rows were drawn. Each call looks the row up afresh, so nothing is held
    // across a new list.
    host::WidgetPtr guideRow(int n) {
        auto list = widget<UITableView>(kGuideKey, "actsList");
        return list ? list->getModelByIndex(n) : nullptr;
    }
    // Searches inside one row, because names such as labLimit occur in every row and in the detail
    // column too.
    template <class T = host::Widget> std::shared_ptr<T> guideInRow(int n, const std::string& name) {
        auto row = guideRow(n);
        return row ? HudPart::find<T>(row, name) : nullptr;
    }
    static GuideText guideText(const std::shared_ptr<host::Text>& t) {
        if (!t)
            return {"<none>", -1};
        const auto c = t->getTextColor();
        // Packs the channels as 0xRRGGBB: red 0xff, green 0x78 and blue 0 give 0xff7800.
        return {t->getString(), c.r << 16 | c.g << 8 | c.b};
    }
    GuideText guideRowText(int n, const std::string& name) { return guideText(guideInRow<host::Text>(n, name)); }
    // False for a missing widget as well as for a hidden one.
    bool guideRowShown(int n, const std::string& name) {
        auto w = guideInRow(n, name);
        return w && w->isVisible();
    }
    // The rows whose selection mark shows, of the first count.
    std::vector<int> guideMarked(int count) {
        // Collects every marked row instead of stopping at the first, so a mark left behind on an
        // old row shows up as a second entry. A row that does not exist counts as unmarked.
        std::vector<int> out;
        for (int n = 1; n <= count; ++n)
            if (guideRowShown(n, "imgSelected"))
                out.push_back(n);
        return out;
    }
    // A text of the detail column, a child of the root.
    std::string guideDetail(const std::string& name) {
        auto root = guideRoot();
        auto t = root ? std::dynamic_pointer_cast<host::Text>(root->getChildByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // The description's text pieces with their size and colour.
    std::vector<std::string> guideDesc() {
        // Each piece reads text|size|colour, for example "魔龙出没|16|FDDFAE".
        return activityparts::richPieces(widget<UIRichLabel>(kGuideKey, "richLabel_labDesp"));
    }
    // The reward slots icon1 to icon6: the type id shown, 0 for an empty slot, -1 for none.
    std::vector<int> guideRewards() {
        return activityparts::rewardSlots([this](const std::string& name) { return widget(kGuideKey, name); });
    }
    // Holds the go path's requests since the opening or since the last forgetRequests(). A size of
    // 2 after some taps therefore means that the taps sent nothing.
    std::vector<json> guideSent() { return scriptsTo(kGuidePath); }

    screentest::DeviceFiles guideDevice;
};

// The vectors are compared in order, so swapping the two requests fails as well as losing one. An
// empty params object is part of each request.
TEST_F(ActivityGuideScreen, OpeningAsksForTheDetailsThenTheDayAndShowsTheTitleSmaller) {
    EXPECT_EQ(guideSent(), (std::vector<json>{{{"actionid", "reqActsAllInfo"}, {"params", json::object()}},
                                              {{"actionid", "reqActsData"}, {"params", json::object()}}}));
    auto title = widget(kGuideKey, "img_title");
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->getScale(), 0.75f);
    settle();
    auto bg = widget<host::ImageView>(kGuideKey, "bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTextureName(), "needload/bg_max1.png");
    EXPECT_EQ(guideRewards(), (std::vector<int>{-1, -1, -1, -1, -1, -1})) << "no slots before a selection";
}

TEST_F(ActivityGuideScreen, EachRowShowsItsHoursStateAndGoButtonInTheColoursOfItsState) {
    struct Case {
        json act;
        std::string time, limit;
        bool running;    // the three running colours, else all three in 0xfddfae
        bool go;         // the go button shows
        const char* pic; // the state picture, or none shown
    };
    // Hours are written as hours * 100 + minutes: 5 reads 00:05 and 2359 reads 23:59, while 2400
    // is refused. Each bad end becomes "--:--", and two of them around the dash give
    // "--:-----:--". The text "800" still counts as a number. 双倍经验 is the exception by name: while
    // running it shows a picture in place of the go button, yet once ended it looks like any
    // other.
    const std::vector<Case> cases{
        {guideAct("世界BOSS", 1930, 2030, 2, 40), "19:30-20:30", "40级", true, true, nullptr},
        {guideAct("双倍经验", 800, 1030, 2, 1), "08:00-10:30", "1级", true, false, "state_jxz"},
        {guideAct("未开始", 930, 2200, 1, 30), "09:30-22:00", "30级", false, false, "state_wks"},
        {guideAct("等级不足", 0, 2359, 3, 80), "00:00-23:59", "80级", false, false, "state_djbz"},
        {guideAct("即将开始", 5, 1200, 4, 50), "00:05-12:00", "50级", false, false, "state_jjks"},
        {guideAct("已结束", 1200, 1300, 5, 50), "12:00-13:00", "50级", false, false, "state_yjs"},
        {guideAct("双倍经验", 1200, 1300, 5, 50), "12:00-13:00", "50级", false, false, "state_yjs"},
        // Hours that are no whole time of day, and states outside 1 to 5.
        {guideAct("坏时间", 2400, -1, 1, 10), "--:-----:--", "10级", false, false, "state_wks"},
        {guideAct("半分钟", 930.5, "abc", 1, 10), "--:-----:--", "10级", false, false, "state_wks"},
        {guideAct("空时间", nullptr, json::array({1}), 6, 10), "--:-----:--", "10级", false, false, nullptr},
        {guideAct("无状态", "800", 1030, 0, 10), "08:00-10:30", "10级", false, false, nullptr},
        {guideAct("文字状态", 800, 1030, "开", 10), "08:00-10:30", "10级", false, false, nullptr},
        // A fraction of a state is no state, not the state below it.
        {guideAct("半状态", 800, 1030, 2.5, 10), "08:00-10:30", "10级", false, false, nullptr},
        {guideAct("半状态", 800, 1030, 3.5, 10), "08:00-10:30", "10级", false, false, nullptr},
    };
    // One list per case: each is drawn into the cell the case before it used.
    for (const Case& c : cases) {
        const int n = 1;
        SCOPED_TRACE(c.act.dump());
        // Since the cell is used again, whatever a case fails to reset shows in the next one: the
        // go button of the first case must be hidden by the second, and the picture of 半分钟 by 空时间.
        guideList(json::array({c.act}));
        ASSERT_TRUE(guideRow(n));
        const std::string name = c.act["name"];
        EXPECT_EQ(guideRowText(n, "lanTime"), (GuideText{c.time, c.running ? 0xff7800 : 0xfddfae}));
        EXPECT_EQ(guideRowText(n, "labName"), (GuideText{name, c.running ? 0xCAB25E : 0xfddfae}));
        EXPECT_EQ(guideRowText(n, "labLimit"), (GuideText{c.limit, c.running ? 0x46FF00 : 0xfddfae}));
        for (const char* text : {"lanTime", "labName", "labLimit"}) {
            const auto& outline = guideInRow<host::Text>(n, text)->getOutline();
            EXPECT_TRUE(outline.enabled) << text;
            EXPECT_EQ(outline.size, 1) << text;
            // The sum is 0 when all three channels are 0, so the outline is black.
            EXPECT_EQ(outline.color.r + outline.color.g + outline.color.b, 0) << text;
        }
        EXPECT_EQ(guideRowShown(n, "btnGo"), c.go);
        EXPECT_EQ(guideRowShown(n, "imgState"), c.pic != nullptr);
        // The texture is checked just where a picture is expected, as a hidden one may still hold
        // that of an earlier case.
        if (c.pic) {
            auto pic = guideInRow<host::ImageView>(n, "imgState");
            EXPECT_EQ(pic->getTextureName(), c.pic);
            // The name is a frame in a sprite sheet, not a loose image file.
            EXPECT_EQ(pic->getTextureType(), host::TextureResType::Plist);
        }
    }
}

TEST_F(ActivityGuideScreen, TheTimeTextIsTwoDigitHoursAndMinutesOfEachEnd) {
    EXPECT_EQ(PanelActivityGuide::formatTime(800), "08:00");
    EXPECT_EQ(PanelActivityGuide::formatTime(1030), "10:30");
    EXPECT_EQ(PanelActivityGuide::timeSpan(json{{"startTime", 800}, {"endTime", 1030}}), "08:00-10:30");
    EXPECT_EQ(PanelActivityGuide::timeSpan(json{{"startTime", 930}, {"endTime", 2200}}), "09:30-22:00");
    // 1e300 is a number but far beyond any int, and endTime is absent, so both ends fall back to
    // dashes. The array on the next line has no keys to read at all.
    EXPECT_EQ(PanelActivityGuide::timeSpan(json{{"startTime", 1e300}}), "--:-----:--");
    EXPECT_EQ(PanelActivityGuide::timeSpan(json::array({800, 1030})), "--:-----:--");
}

TEST_F(ActivityGuideScreen, DetailsFirstThenTheListShowsTheFirstRowsDetailsAtOnce) {
    guideDetails(guideInfo());
    guideList(guideDay());
    EXPECT_EQ(guideMarked(3), std::vector<int>{1});
    EXPECT_EQ(guideDetail("labTime"), "19:30-20:30");
    EXPECT_EQ(guideDetail("labLimit"), "40级");
    EXPECT_EQ(guideDetail("activity_name"), "世界BOSS");
    EXPECT_EQ(guideDesc(), std::vector<std::string>{"每晚击杀世界首领|16|FDDFAE"});
    EXPECT_EQ(guideRewards(), (std::vector<int>{30001, 30002, 30003, 30004, 0, 0})) << "four rewards, two empty";
    // The two are those of the opening; the details come from the map already pushed.
    EXPECT_EQ(guideSent().size(), 2u) << "selecting sends nothing";
}

TEST_F(ActivityGuideScreen, TheListBeforeTheDetailsMarksRowOneAndShowsDetailsOnlyAtALaterTap) {
    guideList(guideDay());
    EXPECT_EQ(guideMarked(3), std::vector<int>{1});
    EXPECT_EQ(guideDetail("labTime"), "");
    guideDetails(guideInfo());
    EXPECT_EQ(guideDetail("labTime"), "") << "the details alone draw nothing";
    EXPECT_EQ(guideRewards(), (std::vector<int>{-1, -1, -1, -1, -1, -1}));

    // A tap on the row already selected shows its details now.
    tapThrough(guideRow(1));
    frames(1);
    EXPECT_EQ(guideMarked(3), std::vector<int>{1});
    EXPECT_EQ(guideDetail("activity_name"), "世界BOSS");
    EXPECT_EQ(guideRewards(), (std::vector<int>{30001, 30002, 30003, 30004, 0, 0}));
}

TEST_F(ActivityGuideScreen, ANewSelectionMovesTheMarkAndFillsTheDetails) {
    guideDetails(guideInfo());
    guideList(guideDay());
    tapThrough(guideRow(2));
    frames(1);
    EXPECT_EQ(guideMarked(3), std::vector<int>{2}) << "the first row's mark is gone";
    EXPECT_EQ(guideDetail("labTime"), "08:00-10:30");
    EXPECT_EQ(guideDetail("labLimit"), "60级");
    EXPECT_EQ(guideDetail("activity_name"), "魔龙岭");
    EXPECT_EQ(guideDesc(), std::vector<std::string>{"魔龙出没|16|FDDFAE"});
    EXPECT_EQ(guideRewards(), (std::vector<int>{30001, 30002, 30003, 30004, 30005, 30006}));

    // Going from six rewards to one makes five slots give up an item, which a fill that skips
    // missing entries would leave standing.
    tapThrough(guideRow(3));
    frames(1);
    EXPECT_EQ(guideMarked(3), std::vector<int>{3});
    EXPECT_EQ(guideRewards(), (std::vector<int>{30001, 0, 0, 0, 0, 0})) << "a shorter list empties the rest";
    EXPECT_EQ(guideSent().size(), 2u);
}

TEST_F(ActivityGuideScreen, ALaterListKeepsTheSelectedPositionAndTheDetails) {
    guideDetails(guideInfo());
    guideList(guideDay());
    tapThrough(guideRow(2));
    frames(1);
    json later = guideDay();
    // Index 1 is row 2, the selected one. It gets another name and limit 70, so the row and the
    // details now disagree: the row says 攻城战 while the details keep 魔龙岭 and 60级.
    later[1] = guideAct("攻城战", 2000, 2130, 2, 70);
    guideList(later);
    EXPECT_EQ(guideMarked(3), std::vector<int>{2});
    EXPECT_EQ(guideRowText(2, "labName").text, "攻城战");
    EXPECT_EQ(guideDetail("activity_name"), "魔龙岭") << "nothing new is selected";
    EXPECT_EQ(guideDetail("labLimit"), "60级");

    // A list too short for the selected position marks nothing and selects nothing.
    guideList(json::array({guideAct("世界BOSS", 1930, 2030, 2, 40)}));
    // The selected position is still 2 and the list has one row, so the mark must not fall back to
    // row 1.
    EXPECT_EQ(guideMarked(1), std::vector<int>{});
    EXPECT_EQ(guideDetail("activity_name"), "魔龙岭");
}

TEST_F(ActivityGuideScreen, AGoButtonSendsItsOwnRowsNameAndChangesNothing) {
    guideDetails(guideInfo());
    json acts = guideDay();
    // Row 3 is ended in guideDay(), which hides its button, so it is set running here to give two
    // rows a button.
    acts[2] = guideAct("攻城战", 2000, 2130, 2, 70);
    guideList(acts);
    // Drops the two opening requests, so the comparison below sees the go requests alone.
    forgetRequests();
    // Row 3 goes first while row 1 is selected. A button that sent the selected row's name would
    // send 世界BOSS here.
    tapThrough(guideInRow(3, "btnGo"));
    frames(1);
    tapThrough(guideInRow(1, "btnGo"));
    frames(1);
    EXPECT_EQ(guideSent(), (std::vector<json>{{{"actionid", "btnGo"}, {"nameIndex", "攻城战"}},
                                              {{"actionid", "btnGo"}, {"nameIndex", "世界BOSS"}}}))
        << "the row's own name, not the selected row's, and no params";
    EXPECT_TRUE(isOpen(kGuideKey));
    // The tap on row 3's button did not count as a tap on row 3, or the mark would have moved.
    EXPECT_EQ(guideMarked(3), std::vector<int>{1});

    // A reused cell's button follows its new row: the running row becomes ended, another runs.
    json later = guideDay();
    later[0] = guideAct("世界BOSS", 1930, 2030, 5, 40);
    later[1] = guideAct("魔龙岭", 800, 1030, 2, 60);
    // Row 1 goes from state 2 to 5 and row 2 from 3 to 2, so the button must vanish from one used
    // cell and work in the other with that row's name.
    guideList(later);
    EXPECT_FALSE(guideRowShown(1, "btnGo"));
    forgetRequests();
    tapThrough(guideInRow(2, "btnGo"));
    frames(1);
    EXPECT_EQ(guideSent(), (std::vector<json>{{{"actionid", "btnGo"}, {"nameIndex", "魔龙岭"}}}));
}

TEST_F(ActivityGuideScreen, ALookUpOfTheLimitFromTheRootFindsTheDetailText) {
    guideDetails(guideInfo());
    guideList(guideDay());
    auto root = guideRoot();
    ASSERT_TRUE(root);
    ASSERT_TRUE(guideRow(1)) << "the rows are drawn";
    // Each drawn row has a labLimit as well, so the name is ambiguous from the root. The order of
    // the list and the detail column decides which one the search meets first.
    auto found = HudPart::find<host::Text>(root, "labLimit");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getParent(), root.get()) << "the detail column's text, not a row's";
    tapThrough(guideRow(3));
    frames(1);
    // The text found earlier follows the selection to 70级 while the rows keep their own limits,
    // which shows it is a separate widget from theirs.
    EXPECT_EQ(found->getString(), "70级");
    EXPECT_EQ(guideRowText(1, "labLimit").text, "40级");
    EXPECT_EQ(guideRowText(2, "labLimit").text, "60级");
    EXPECT_EQ(guideRowText(3, "labLimit").text, "70级");
}

TEST_F(ActivityGuideScreen, DetailsOfTheWrongKindOrMissingLeaveWhatIsShown) {
    guideDetails(guideInfo());
    guideList(guideDay());
    // Details that are not a map keep those held.
    guidePush({{"cmd", "senderActsInfo"}, {"actsInfo", json::array({1, 2})}});
    guidePush({{"cmd", "senderActsInfo"}});
    tapThrough(guideRow(2));
    frames(1);
    // Filled from the first map, which outlived both bad pushes.
    EXPECT_EQ(guideDetail("activity_name"), "魔龙岭");

    // An activity without a record, or with a record that is no record, leaves the area as it is.
    guideDetails({{"世界BOSS", "文字"}, {"攻城战", {{"explain", "新说明"}, {"awards", guideAwards(2)}}}});
    // Row 1's record is a plain text and row 2 has none in the new map, so neither tap may clear
    // or half fill the area.
    tapThrough(guideRow(1));
    frames(1);
    tapThrough(guideRow(2));
    frames(1);
    EXPECT_EQ(guideDetail("activity_name"), "魔龙岭");
    EXPECT_EQ(guideDetail("labLimit"), "60级");
    EXPECT_EQ(guideRewards(), (std::vector<int>{30001, 30002, 30003, 30004, 30005, 30006}));

    // Rewards that are not {id, num} leave empty slots; a description that is no text is empty.
    guideDetails({{"攻城战",
                   {{"explain", json::array({1})},
                    {"awards", json::array({{{"id", 30001}, {"num", 1}},
                                            {{"id", "x"}, {"num", 1}},
                                            {{"num", 1}},
                                            {{"id", 30004}},
                                            7,
                                            {{"id", 30006}, {"num", "3"}}})}}}});
    tapThrough(guideRow(3));
    frames(1);
    EXPECT_EQ(guideDetail("activity_name"), "攻城战");
    // Slots keep their places: entries 2 to 5 fail for a text id, no id, no num and not being an
    // object, and the last one stays in slot 6 instead of moving up. Its num "3" is a text but
    // still counts as a number.
    EXPECT_EQ(guideRewards(), (std::vector<int>{30001, 0, 0, 0, 0, 30006}));
    EXPECT_EQ(guideDesc(), std::vector<std::string>{});
}

TEST_F(ActivityGuideScreen, PushesOfAnotherCmdOrTypeOrUndecodableChangeNothing) {
    guideDetails(guideInfo());
    guideList(guideDay());
    // Right cmd under another type, then the right type with another cmd, then JSON cut off in the
    // middle. The first two carry an empty table, so a push wrongly accepted would remove the rows
    // checked below.
    push("PanelActivityTip", json{{"cmd", "updateClientShow"}, {"actsTable", json::array()}});
    push(kGuideType, json{{"cmd", "other"}, {"actsTable", json::array()}});
    push(kGuideType, "{\"cmd\":\"updateClientShow\",\"actsTable\":[");
    frames(2);
    EXPECT_EQ(guideRowText(3, "labName").text, "攻城战");
    EXPECT_EQ(guideMarked(3), std::vector<int>{1});

    // A list that is not a list draws no rows.
    guidePush({{"cmd", "updateClientShow"}, {"actsTable", "文字"}});
    // The bad table empties the list, unlike bad details, which leave the held ones in place. The
    // detail column is not touched.
    EXPECT_FALSE(guideRow(1));
    EXPECT_EQ(guideDetail("activity_name"), "世界BOSS");
}

TEST_F(ActivityGuideScreen, ALinkInTheDescriptionRunsInTheCalendarsName) {
    // The record has no awards, as the description is all this test needs. With the details held
    // first, the list selects row 1 and draws the link at once.
    guideDetails({{"世界BOSS", {{"explain", "<a href='event:panel_x_1'>前往</a>"}}}});
    guideList(guideDay());
    auto rich = widget<UIRichLabel>(kGuideKey, "richLabel_labDesp");
    ASSERT_TRUE(rich);
    host::NodePtr link = activityparts::linkIn(rich);
    ASSERT_TRUE(link);
    tapThrough(link);
    frames(2);
    bool closed = false;
    // Several close events may have been recorded, so one that carries the calendar's name is
    // enough. An event without the field reads as an empty text and does not match.
    for (const auto& e : named(Notify::EVENT_CLOSE_PANEL))
        closed = closed || e.get<std::string>("str", "") == kGuideKey;
    EXPECT_TRUE(closed);
    EXPECT_FALSE(isOpen(kGuideKey));
}

} // namespace panel_activity_guide_test

// The NPC dialog over the real panel manager: records arrive as "talk_npc" and "fresh_npc" pushes
// (and the typed talk answer) through the network client, taps go through the touch dispatcher
// and the requests are read back at the loopback server.
#include "app/panels/world/PanelTalkNpc.h"
#include "app/NetProtocol.h"
#include "app/init.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/ScrollView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <cmath>
#include <limits>

namespace panel_talk_npc_test {

using nlohmann::json;
using utiltest::tapThrough;

// Feeds records to the dialog by pushes and reads back what it drew and what it sent. A talk push
// opens the dialog or closes an open one, while a fresh push redraws an open one; tests therefore
// close the dialog between cases or go on with refreshes. Drawn items are found by their index in
// the scroll area, in the order of con_tab without the entries that draw nothing.
class TalkNpcScreen : public screentest::ScreenFixture {
protected:
    static constexpr const char* kKey = PanelTalkNpc::kKey;
    static constexpr const char* kPath = "npc.laoren.onTalk";

    void talk(const json& record) { push("talk_npc", record); }
    void fresh(const json& record) { push("fresh_npc", record); }
    // A record of one scroll-area button.
    static json buttonRecord(const json& button) {
        json b = button;
        b["mtype"] = "button";
        // emplace adds the position only where the case gave none, whereas mtype above is
        // overwritten in any case.
        b.emplace("posX", 400);
        b.emplace("posY", 150);
        return {{"func", kPath}, {"con_tab", json::array({b})}};
    }

    host::ScrollViewPtr scroll() { return widget<host::ScrollView>(kKey, "npc_scroll"); }
    host::Size viewSize() { return scroll()->getContentSize(); }
    std::vector<host::NodePtr> content() {
        auto s = scroll();
        // Without a scroll area, as when the dialog is closed, the list is empty, so item()
        // returns null and the caller's ASSERT reports it.
        return s ? s->getInnerContainer()->getChildren() : std::vector<host::NodePtr>{};
    }
    // Gives null both for an index past the end and for an item of another widget type, so an
    // ASSERT on the result checks the kind of the item as well.
    template <class T> std::shared_ptr<T> item(size_t i) {
        auto all = content();
        return i < all.size() ? std::dynamic_pointer_cast<T>(all[i]) : nullptr;
    }
    // The dialog's own row: a sub-layout in the scroll area may hold one of the same name.
    host::NodePtr ownFixedRow() { return scroll()->getParent()->getChildByName("box_fixed"); }
    std::vector<host::NodePtr> fixedRow() { return ownFixedRow()->getChildren(); }

    // The chart requests (type, page) among everything sent since the fixture began.
    std::vector<std::pair<int32_t, int32_t>> chartAsks() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (auto& m : sentWith(NetProtocol::cReqGetChartInfo)) {
            // The type is read into a variable first because the two values follow each other in
            // the message. With both reads as arguments of one call, their order would not be
            // fixed.
            const int32_t type = m.readInt();
            out.emplace_back(type, m.readInt());
        }
        return out;
    }
    // An answer of chart 110 (or another) with rows named n1, n2, ...
    void chartAnswer(int32_t type, int rows) {
        // Row i is built so that its texts can be worked out from i: name "n" + i, value 9000 - i,
        // job JOB_ZS + i % 3 and level 60 + i. Row 2 is thus n2 with 8998, JOB_ZS + 2 and 62.
        core::ByteArray m = nettest::msg(NetProtocol::cResGetChartInfo);
        m.writeInt(type).writeInt(1).writeInt(rows);
        for (int i = 1; i <= rows; ++i) {
            m.writeString("n" + std::to_string(i)).writeInt64(9000 - i).writeString("g").writeString("t");
            m.writeInt(Const::JOB_ZS + i % 3).writeInt(60 + i).writeByte(0).writeInt(0).writeInt(200);
            m.writeInt64(0).writeInt64(0);
        }
        // Hands the message straight to the parser, so its effect on the cached chart is there
        // when the call returns.
        NetClient.ParseMsg(m);
    }
    // The five texts from left to right: rank, name, job, level and value.
    std::vector<std::string> cellTexts(const host::WidgetPtr& cell) {
        std::vector<std::string> out;
        for (int i = 1; i <= 5; ++i)
            out.push_back(text(cell, "lbl_listItem_" + std::to_string(i)));
        return out;
    }
    // What the dialog sent, without the panel manager's guide checks of its opening and closing.
    std::vector<screentest::Request> dialogSends() {
        auto all = requests();
        // The manager sends its guide checks on its own account. Left in, they would spoil the
        // tests that expect exactly one request or none.
        std::erase_if(all, [](const screentest::Request& r) { return r.path == LayerPanel::kGuidePath; });
        return all;
    }
    // Counts lines and not occurrences, so a line that names the part twice still counts once.
    size_t logsWith(const std::string& part) {
        return static_cast<size_t>(
            std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
    }
};

TEST_F(TalkNpcScreen, AButtonSendsItsValueBareThenClosesUnlessHaveNextIsPresent) {
    // Presence decides and not truth: 0 and an empty text keep the dialog open. False is the
    // exception and closes it like a missing field.
    const struct {
        const char* name;
        json haveNext; // null: no field
        bool staysOpen;
    } cases[] = {
        {"absent", nullptr, false}, {"false", false, false}, {"0", 0, true}, {"empty text", "", true}, {"1", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json b{{"name", "确定"}, {"funcIndex", 7}};
        // A null in the table stands for leaving the field out; it is not sent to the dialog as a
        // null.
        if (!c.haveNext.is_null())
            b["haveNext"] = c.haveNext;
        talk(buttonRecord(b));
        ASSERT_TRUE(isOpen(kKey));
        // Removes whatever the opening sent, so the request found after the tap is the button's
        // own.
        forgetRequests();
        auto button = item<host::Button>(0);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getTitleText(), "确定");
        tapThrough(button);
        auto sent = dialogSends();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].path, kPath);
        EXPECT_EQ(sent[0].payload, "7"); // not wrapped in a record
        EXPECT_EQ(isOpen(kKey), c.staysOpen);
        // Needed after the cases that stay open, as the next talk push would otherwise close the
        // dialog instead of drawing the new record.
        close(kKey);
    }
}

TEST_F(TalkNpcScreen, TheValueIsANumbersDecimalTextOrATextAsItIsAndNothingElseIsSent) {
    // The largest value, 18446744073709551615, is 2^64 - 1. It fits neither a signed 64-bit number
    // nor a double exactly, so it survives only if it is handled as unsigned. A text goes out
    // unchanged even if it looks like JSON, while a record, a list, true, an empty text or a path
    // that is no text sends nothing.
    const struct {
        const char* name;
        json record;
        std::optional<std::string> sent;
    } cases[] = {
        {"whole number", buttonRecord({{"funcIndex", 3}}), "3"},
        {"negative", buttonRecord({{"funcIndex", -12}}), "-12"},
        {"fraction", buttonRecord({{"funcIndex", 2.5}}), "2.5"},
        {"big", buttonRecord({{"funcIndex", 18446744073709551615ull}}), "18446744073709551615"},
        {"text", buttonRecord({{"funcIndex", "buy 1"}}), "buy 1"},
        {"JSON text", buttonRecord({{"funcIndex", R"({"a":1})"}}), R"({"a":1})"},
        {"record", buttonRecord({{"funcIndex", {{"a", 1}}}}), std::nullopt},
        {"list", buttonRecord({{"funcIndex", json::array({1})}}), std::nullopt},
        {"true", buttonRecord({{"funcIndex", true}}), std::nullopt},
        {"empty text", buttonRecord({{"funcIndex", ""}}), std::nullopt},
        {"no value", buttonRecord(json::object()), std::nullopt},
        {"no path",
         [] {
             // The record is complete first and then loses its path, so the missing func is the
             // only reason why nothing is sent.
             auto r = buttonRecord({{"funcIndex", 3}});
             r.erase("func");
             return r;
         }(),
         std::nullopt},
        {"path a list",
         [] {
             auto r = buttonRecord({{"funcIndex", 3}});
             r["func"] = json::array({kPath});
             return r;
         }(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        talk(c.record);
        ASSERT_TRUE(isOpen(kKey));
        forgetRequests();
        tapThrough(item<host::Button>(0));
        auto sent = dialogSends();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].path, kPath);
            EXPECT_EQ(sent[0].payload, *c.sent);
        } else {
            EXPECT_TRUE(sent.empty());
        }
        // Closing does not depend on a successful send: without haveNext, a button with nothing
        // valid to send still dismisses the dialog.
        EXPECT_FALSE(isOpen(kKey)) << "closes whatever it sent";
    }
}

TEST_F(TalkNpcScreen, ATitleCutsTheViewOnceAndAnUntitledRecordSetsItBackAndHidesTheTitle) {
    // The two records alternate below. The untitled one has an empty list, so a change in the
    // view's height can come from the title alone.
    const json titled{{"title", {{"str", "老兵"}}}};
    const json untitled{{"con_tab", json::array()}};
    talk(titled);
    EXPECT_TRUE(shown(kKey, "titleImg_1") && shown(kKey, "titleImg_2"));
    // A title takes 40 from the view's 340. The second title in a row must leave 300 and not cut
    // again to 260. The two title images are hidden by the first untitled record and do not come
    // back with later titles, only with a new dialog.
    const struct {
        const char* name;
        json record;
        float height;
        bool label, images;
    } steps[] = {
        {"first title", titled, 300, true, true},           {"second title", titled, 300, true, true},
        {"untitled", untitled, 340, false, false},          {"title again", titled, 300, true, false},
        {"third title in a row", titled, 300, true, false}, {"untitled again", untitled, 340, false, false},
    };
    bool first = true;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The first step checks what the talk push above has drawn; the later ones refresh the
        // same dialog, since it is the carried-over state that matters.
        if (!first)
            fresh(s.record);
        first = false;
        EXPECT_EQ(viewSize(), (host::Size{800, s.height}));
        EXPECT_EQ(shown(kKey, "lbl_Title"), s.label);
        EXPECT_EQ(shown(kKey, "titleImg_1"), s.images);
        EXPECT_EQ(shown(kKey, "titleImg_2"), s.images);
    }
    // A closed dialog keeps nothing: the next one starts at the layout's height.
    close(kKey);
    // Opening anew brings back the title images as well, which a refresh of the old dialog did not
    // do.
    talk(titled);
    EXPECT_EQ(viewSize(), (host::Size{800, 300}));
    EXPECT_TRUE(shown(kKey, "titleImg_1"));
}

TEST_F(TalkNpcScreen, TheTitleTakesItsTextSizeAndColour) {
    // A colour is a number 0xRRGGBB or a text holding one, in decimal or with 0x: "255" is
    // 0x0000ff, blue. Anything else gives white. A size may be a text of digits, is held between 1
    // and 200, and falls back to 24 if it is no number.
    const struct {
        json title;
        float size;
        host::Color4B colour;
    } cases[] = {
        {{{"str", "武器店"}}, 24, {255, 255, 255, 255}},
        {{{"str", "武器店"}, {"fontSize", 30}, {"color", 0xff8000}}, 30, {255, 128, 0, 255}},
        {{{"str", "武器店"}, {"color", "0x00ff00"}}, 24, {0, 255, 0, 255}},
        {{{"str", "武器店"}, {"color", "255"}}, 24, {0, 0, 255, 255}},
        {{{"str", "武器店"}, {"color", "red"}}, 24, {255, 255, 255, 255}},
        {{{"str", "武器店"}, {"color", true}, {"fontSize", "30"}}, 30, {255, 255, 255, 255}},
        {{{"str", "武器店"}, {"fontSize", "large"}}, 24, {255, 255, 255, 255}},
        {{{"str", "武器店"}, {"fontSize", -8}}, 1, {255, 255, 255, 255}},
        {{{"str", "武器店"}, {"fontSize", 1e30}}, 200, {255, 255, 255, 255}},
    };
    talk({{"title", {{"str", "x"}}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.dump());
        // One dialog takes all the cases by refresh, so a size or colour left over from the case
        // before would show. The third case expects 24 right after a title of size 30.
        fresh({{"title", c.title}});
        auto label = widget<host::Text>(kKey, "lbl_Title");
        EXPECT_EQ(label->getString(), "武器店");
        EXPECT_FLOAT_EQ(label->getFontSize(), c.size);
        EXPECT_EQ(label->getTextColor(), c.colour);
    }
}

TEST_F(TalkNpcScreen, TheContentIsAsHighAsTheHighestItemPlusThirtyAndNeverLowerThanTheView) {
    const double inf = std::numeric_limits<double>::infinity();
    // Every entry with a usable position counts, also one of a kind that is not drawn: the "odd"
    // one at 520.5 gives 520.5 + 30 = 550.5. Positions below 0 do not lower the result under 30.
    // Infinite and NaN positions are passed over, which leaves 40 + 30 = 70.
    const struct {
        const char* name;
        json record;
        float height;
    } cases[] = {
        {"no list", json::object(), 30},
        {"empty list", {{"con_tab", json::array()}}, 30},
        {"highest of all kinds",
         {{"con_tab",
           json::array(
               {{{"mtype", "text"}, {"posY", 100}}, {{"mtype", "odd"}, {"posY", 520.5}}, {{"mtype", "button"}}})}},
         550.5},
        {"below the origin", {{"con_tab", json::array({{{"posY", -80}}})}}, 30},
        {"a text of digits is a position", {{"con_tab", json::array({{{"posY", "900"}}})}}, 930},
        {"another text is no position", {{"con_tab", json::array({{{"posY", "high"}}})}}, 30},
        {"not finite", {{"con_tab", json::array({{{"posY", inf}}, {{"posY", std::nan("")}}, {{"posY", 40}}})}}, 70},
        {"list of another kind", {{"con_tab", {{"posY", 500}}}}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called without a dialog. The function itself returns 30 for an empty list; raising that
        // to the view's height is seen in the two checks after the loop.
        EXPECT_FLOAT_EQ(PanelTalkNpc::contentHeight(c.record), c.height);
    }
    talk({{"con_tab", json::array({{{"mtype", "text"}, {"str", "a"}, {"posY", 500}}})}});
    EXPECT_EQ(scroll()->getInnerContainerSize(), (host::Size{800, 530}));
    fresh({{"con_tab", json::array()}});
    // The 530 of the record before must not remain: an empty list needs only 30, which is raised
    // to the view's 340.
    EXPECT_EQ(scroll()->getInnerContainerSize(), (host::Size{800, 340}));
}

TEST_F(TalkNpcScreen, AClockShowsItsTimeAtOnceThenCountsItsOwnSecondsUntilTheNextRecord) {
    // 1700000000 is 2023-11-14 22:13:20 UTC; the fixture's zone is UTC+8.
    talk({{"con_tab",
           json::array({{{"mtype", "text"}, {"str", "开服:"}, {"time", 1700000000}, {"posX", 20}, {"posY", 200}},
                        {{"mtype", "text"}, {"time", "1700000000"}, {"posY", 150}},
                        {{"mtype", "text"}, {"str", "无"}, {"time", "soon"}, {"posY", 100}}})}});
    auto clock = item<host::Text>(0);
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->getString(), "开服:2023-11-15 06:13:20");
    EXPECT_EQ(item<host::Text>(1)->getString(), "2023-11-15 06:13:20");
    // A time that is no number is ignored and leaves an ordinary text with its str alone.
    EXPECT_EQ(item<host::Text>(2)->getString(), "无");
    seconds(1);
    EXPECT_EQ(clock->getString(), "开服:2023-11-15 06:13:21");
    // The device clock moving on does not set it again.
    host::Clock::setWallSeconds(host::Clock::wallSeconds() + 3600);
    // One second passes on the label while the device clock has jumped by an hour. The text moves
    // from 21 to 22, so it counts up from its start value and does not read the clock again.
    seconds(1);
    EXPECT_EQ(clock->getString(), "开服:2023-11-15 06:13:22");
    fresh({{"con_tab", json::array()}});
    // The test's pointer keeps the object alive after its removal from the scroll area, which is
    // why its state can still be asked.
    EXPECT_TRUE(clock->isReleased());
    EXPECT_TRUE(content().empty());
}

TEST_F(TalkNpcScreen, WithoutAFixedListTheOldButtonsStayAndSendToTheOldPath) {
    // Of the two entries only the button is drawn, since the fixed row takes no texts. Its
    // haveNext keeps the dialog open, so the same button can be tapped again in the steps below.
    talk({{"func", "npc.a.talk"},
          {"fixed_tab", json::array({{{"mtype", "button"},
                                      {"name", "下一页"},
                                      {"posX", 200},
                                      {"posY", 55},
                                      {"funcIndex", 1},
                                      {"haveNext", 1}},
                                     {{"mtype", "text"}, {"str", "skipped"}}})}});
    ASSERT_EQ(fixedRow().size(), 1u);
    const struct {
        const char* name;
        json record;
        size_t buttons;
    } steps[] = {
        {"no fixed list", {{"func", "npc.b.talk"}}, 1},
        {"fixed list of another kind", {{"func", "npc.b.talk"}, {"fixed_tab", "x"}}, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        fresh(s.record);
        ASSERT_EQ(fixedRow().size(), s.buttons);
        forgetRequests();
        tapThrough(std::dynamic_pointer_cast<host::Widget>(fixedRow()[0]));
        // The record on display already names npc.b.talk, but the button keeps the path it was
        // made with. The path has to be stored with the button and not looked up at the tap.
        EXPECT_EQ(scripts(), (std::vector<std::pair<std::string, json>>{{"npc.a.talk", "1"}}));
    }
    // An empty list is a list and clears the row, in contrast to a missing one or one of another
    // kind, which leaves the row as it was.
    fresh({{"func", "npc.b.talk"}, {"fixed_tab", json::array()}});
    EXPECT_TRUE(fixedRow().empty());
}

TEST_F(TalkNpcScreen, ASecondTalkPushClosesTheDialogAndAThirdOpensItWithItsRecord) {
    // The text differs from push to push, so it shows which of the records is on the screen.
    auto record = [](const char* s) { return json{{"con_tab", json::array({{{"mtype", "text"}, {"str", s}}})}}; };
    talk(record("一"));
    ASSERT_TRUE(isOpen(kKey));
    // The second record is lost: the push closes the dialog and does not keep the record for the
    // next opening.
    talk(record("二"));
    EXPECT_FALSE(isOpen(kKey));
    talk(record("三"));
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_EQ(item<host::Text>(0)->getString(), "三");
    // A refresh redraws in place; while closed it changes nothing.
    fresh(record("四"));
    EXPECT_EQ(item<host::Text>(0)->getString(), "四");
    close(kKey);
    fresh(record("五"));
    EXPECT_FALSE(isOpen(kKey));
}

TEST_F(TalkNpcScreen, TheRankingHasAHundredRowsFromTheCachedChartAndAsksForItsFirstPage) {
    // The answer arrives before the dialog opens, so the rows have to come from the cached chart.
    chartAnswer(PanelTalkNpc::kChartType, 7);
    // chartAsks() goes back to the start of the fixture, so only the difference to this count
    // belongs to the opening.
    const size_t before = chartAsks().size();
    talk({{"con_tab", json::array({{{"mtype", "uif"}, {"res", "PanelTalkNpcChart"}}})}});
    auto sub = item<host::Widget>(0);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->getPosition(), (host::Vec2{0, 0}));
    auto asks = chartAsks();
    ASSERT_EQ(asks.size(), before + 1);
    EXPECT_EQ(asks.back(), (std::pair<int32_t, int32_t>{110, 1}));
    const char* heads[] = {"排行", "姓名", "职业", "等级", "土豪值"};
    const float headX[] = {65, 240, 390, 490, 590};
    for (int i = 0; i < 5; ++i) {
        auto head = w<host::Text>(sub, "lbl_param_" + std::to_string(i + 1));
        EXPECT_EQ(head->getString(), heads[i]);
        EXPECT_EQ(head->getAnchorPoint(), (host::Vec2{0, 0.5f}));
        EXPECT_FLOAT_EQ(head->getPosition().x, headX[i]);
    }
    auto list = w<UITableView>(sub, "list_chart");
    ASSERT_TRUE(list);
    // The length is fixed at 100, although the chart has only 7 rows.
    EXPECT_EQ(list->getTotalLength(), 100);
    frames(2);
    // Expected values follow chartAnswer: row 7 has value 9000 - 7 = 8993, level 67 and job JOB_ZS
    // + 7 % 3 = JOB_ZS + 1. Odd rows have img_bg_2 and even rows img_bg_1. Only ranks 1 to 3 show
    // a medal. Past the cached rows the rank is still written and the other texts are empty.
    const struct {
        int64_t row;
        std::vector<std::string> texts;
        const char* bg;
        std::optional<std::string> medal;
    } rows[] = {
        {1, {"1", "n1", std::string(Const::job_name(Const::JOB_ZS + 1)), "61", "8999"}, "img_bg_2", "img_chart_1"},
        {2, {"2", "n2", std::string(Const::job_name(Const::JOB_ZS + 2)), "62", "8998"}, "img_bg_1", "img_chart_2"},
        {3, {"3", "n3", std::string(Const::job_name(Const::JOB_ZS)), "63", "8997"}, "img_bg_2", "img_chart_3"},
        {7, {"7", "n7", std::string(Const::job_name(Const::JOB_ZS + 1)), "67", "8993"}, "img_bg_2", std::nullopt},
        {8, {"8", "", "", "", ""}, "img_bg_1", std::nullopt},
        {100, {"100", "", "", "", ""}, "img_bg_1", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        // Row r at the top of the view (row 1 stands highest), held inside the content.
        const float view = list->getViewSize().height, cellH = list->getCellSize().height;
        // Row 1 gives view - 100 * cellH, the lowest offset, which shows the top of the list. Row
        // 100 gives view - cellH, and the clamp brings that down to 0, the bottom end.
        const float y = view - static_cast<float>(100 - r.row + 1) * cellH;
        list->setContentOffset({0, std::clamp(y, view - 100 * cellH, 0.0f)});
        // The table needs frames after a scroll before the cell of the wanted row can be asked
        // for; a row out of sight may have none.
        frames(2);
        auto cell = list->getModelByIndex(r.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cellTexts(cell), r.texts);
        EXPECT_EQ(w<host::ImageView>(cell, "img_bg")->getTextureName(), r.bg);
        auto medal = w<host::ImageView>(cell, "img_rank");
        EXPECT_EQ(medal->isVisible(), r.medal.has_value());
        if (r.medal) {
            EXPECT_EQ(medal->getTextureName(), *r.medal);
            EXPECT_EQ(medal->getPosition(), (host::Vec2{75, 27}));
        }
        auto name = w<host::Text>(cell, "lbl_listItem_2");
        EXPECT_EQ(name->getPosition(), (host::Vec2{250, 27}));
    }
}

TEST_F(TalkNpcScreen, EveryChartAnswerRedrawsTheRankingFromChart110) {
    talk({{"con_tab", json::array({{{"mtype", "uif"}, {"res", "PanelTalkNpcChart"}}})}});
    auto list = w<UITableView>(item<host::Widget>(0), "list_chart");
    ASSERT_TRUE(list);
    frames(2);
    // Nothing cached: the ranks and the medals only.
    auto first = list->getModelByIndex(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(cellTexts(first), (std::vector<std::string>{"1", "", "", "", ""}));
    EXPECT_TRUE(w<host::ImageView>(first, "img_rank")->isVisible());

    chartAnswer(PanelTalkNpc::kChartType, 2);
    frames(2);
    EXPECT_EQ(text(list->getModelByIndex(1), "lbl_listItem_2"), "n1");
    // Another chart's answer redraws from chart 110 as it is cached now.
    NetClient.mChartData[PanelTalkNpc::kChartType].rows[0].name = "改名";
    // The answer is for chart 109, whose row is also called "n1". Seeing the changed name proves
    // that the redraw read chart 110 and not the chart that has just arrived.
    chartAnswer(109, 1);
    frames(2);
    EXPECT_EQ(text(list->getModelByIndex(1), "lbl_listItem_2"), "改名");
}

TEST_F(TalkNpcScreen, ASubLayoutWhoseNameIsUnsafeOrMissingDrawsNothingAndAsksNoRanking) {
    // Covers names that lead through folders, the parent folder alone, a layout that does not
    // exist, an empty name and a number instead of a text.
    const json names[] = {"../uilayout/PanelTalkNpcChart", "uilayout/PanelTalkNpcChart", "..", "NoSuchLayout", "", 110};
    talk(json::object());
    const size_t before = chartAsks().size();
    for (const auto& res : names) {
        SCOPED_TRACE(res.dump());
        fresh({{"con_tab", json::array({{{"mtype", "uif"}, {"res", res}}})}});
        EXPECT_TRUE(content().empty());
        // The ranking is asked for only once a sub-layout has been drawn, so a refused name costs
        // no request.
        EXPECT_EQ(chartAsks().size(), before);
    }
}

TEST_F(TalkNpcScreen, EachListDrawsAtMostTwoHundredItemsWithOneLogLine) {
    json texts = json::array(), buttons = json::array();
    // 250 entries are 50 over the limit of 200. The heights rise by 10, so the highest item kept
    // is number 199 at 1990, while the dropped ones would reach 2490.
    for (int i = 0; i < 250; ++i) {
        texts.push_back({{"mtype", "text"}, {"str", std::to_string(i)}, {"posY", i * 10}});
        buttons.push_back({{"mtype", "button"}, {"posX", i}});
    }
    talk({{"con_tab", texts}, {"fixed_tab", buttons}});
    // The limit applies to each list by itself, so 200 items here do not use up the room of the
    // fixed row.
    ASSERT_EQ(content().size(), 200u);
    EXPECT_EQ(item<host::Text>(199)->getString(), "199");
    EXPECT_EQ(fixedRow().size(), 200u);
    // The dropped items do not make the content higher.
    EXPECT_FLOAT_EQ(scroll()->getInnerContainerSize().height, 1990 + 30);
    // One line for the whole list, and not one for each of the 50 items dropped.
    EXPECT_EQ(logsWith("con_tab"), 1u);
    EXPECT_EQ(logsWith("fixed_tab"), 1u);
}

TEST_F(TalkNpcScreen, TextsTakeTheirAnchorColourSizeAndPosition) {
    // Values 1 to 9 select the nine anchor points, also as a text of digits. Anything else, 0, 10
    // and 2.5 included, gives the left middle {0, 0.5}; 2.5 is not cut to 2. Of a colour only the
    // low 24 bits count: 1.5e9 is 0x59682f00 and shows as 68, 2f, 00.
    const struct {
        json anch;
        json colour;
        host::Vec2 anchor;
        host::Color4B shown;
    } cases[] = {
        {1, 0xff0000, {0.5f, 0.5f}, {255, 0, 0, 255}},
        {2, "0x00ff00", {0, 0}, {0, 255, 0, 255}},
        {3, "255", {0, 0.5f}, {0, 0, 255, 255}},
        {4, nullptr, {0, 1}, {255, 255, 255, 255}},
        {5, "white", {0.5f, 1}, {255, 255, 255, 255}},
        {6, 1.5e9, {1, 1}, {0x68, 0x2f, 0x00, 255}},
        {7, json::array(), {1, 0.5f}, {255, 255, 255, 255}},
        {8, nullptr, {1, 0}, {255, 255, 255, 255}},
        {9, nullptr, {0.5f, 0}, {255, 255, 255, 255}},
        {0, nullptr, {0, 0.5f}, {255, 255, 255, 255}},
        {10, nullptr, {0, 0.5f}, {255, 255, 255, 255}},
        {2.5, nullptr, {0, 0.5f}, {255, 255, 255, 255}},
        {"1", nullptr, {0.5f, 0.5f}, {255, 255, 255, 255}},
        {"middle", nullptr, {0, 0.5f}, {255, 255, 255, 255}},
    };
    json items = json::array();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A different posX for every label, 10 times its index, makes a mixed-up order show in the
        // position check.
        json t{{"mtype", "text"}, {"str", "字"}, {"anch", cases[i].anch}, {"posX", 10 * i}, {"posY", 20}};
        if (!cases[i].colour.is_null())
            t["color"] = cases[i].colour;
        // Only the first label has a size, so the others prove the default of 20 and that the 28
        // does not carry over to them.
        if (i == 0)
            t["fontSize"] = 28;
        items.push_back(t);
    }
    talk({{"con_tab", items}});
    ASSERT_EQ(content().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].anch.dump() + " " + cases[i].colour.dump());
        auto label = item<host::Text>(i);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getAnchorPoint(), cases[i].anchor);
        EXPECT_EQ(label->getTextColor(), cases[i].shown);
        EXPECT_EQ(label->getPosition(), (host::Vec2{10.0f * static_cast<float>(i), 20}));
        EXPECT_FLOAT_EQ(label->getFontSize(), i == 0 ? 28 : 20);
    }
}

TEST_F(TalkNpcScreen, ButtonsSlotsAndPicturesDrawByTheirKind) {
    // The picture sizes have to be set before the record is drawn, as the second button takes its
    // missing height, and the line its thickness, from them.
    pictureSizes["btn_wide"] = {120, 50};
    pictureSizes["img_line"] = {30, 4};
    addItem(20001, "青锋剑");
    talk({{"func", kPath},
          {"con_tab",
           json::array({
               {{"mtype", "button"}, {"name", "进入"}, {"posX", 100}, {"posY", 200}, {"anch", 2}},
               {{"mtype", "button"}, {"res", "btn_wide"}, {"fontSize", 18}, {"w", 300}, {"posX", 500}, {"posY", 200}},
               {{"mtype", "button"}, {"res", "btn_wide"}, {"w", 300}, {"h", 90}},
               {{"mtype", "itemicon"}, {"id", 20001}, {"posX", 60}, {"posY", 60}},
               {{"mtype", "itemicon"}, {"res", "img_gezi_60"}, {"id", "x"}},
               {{"mtype", "image"}, {"res", "img_line"}, {"imgState", "rule"}, {"anch", 2}, {"posY", 100}},
               {{"mtype", "image"}, {"res", "img_line"}, {"posX", 300}, {"posY", 100}},
               {{"mtype", "image"}, {"posY", 10}},
               {{"mtype", "video"}, {"res", "x"}},
               {{"res", "img_line"}},
           })}});
    // Ten entries give seven items. The image without a picture name, the unknown kind "video" and
    // the entry without mtype draw nothing and leave no gap in the indexes used below.
    ASSERT_EQ(content().size(), 7u);
    // A given size switches on nine-slice drawing, and a side that is not given comes from the
    // picture: w 300 with btn_wide (120 by 50) makes 300 by 50. A button with its own picture uses
    // it for the pressed state too, while the default picture has a separate one.
    const struct {
        const char* normal;
        const char* pressed;
        host::Size size;
        host::Vec2 position;
        float fontSize;
        bool nineSlice;
    } buttons[] = {
        {"btn_new2", "btn_new2_sel", {64, 64}, {100, 200}, 24, false},
        {"btn_wide", "btn_wide", {300, 50}, {500, 200}, 18, true},
        {"btn_wide", "btn_wide", {300, 90}, {0, 0}, 24, true},
    };
    for (size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(i);
        auto b = item<host::Button>(i);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getNormalTexture(), buttons[i].normal);
        EXPECT_EQ(b->getPressedTexture(), buttons[i].pressed);
        EXPECT_EQ(b->getContentSize(), buttons[i].size);
        EXPECT_EQ(b->isScale9Enabled(), buttons[i].nineSlice);
        EXPECT_EQ(b->getPosition(), buttons[i].position);
        EXPECT_EQ(b->getAnchorPoint(), (host::Vec2{0.5f, 0.5f})); // anch is not for buttons
        EXPECT_FLOAT_EQ(b->getTitleFontSize(), buttons[i].fontSize);
        EXPECT_EQ(b->getTitleColor(), (host::Color3B{0xf1, 0xe8, 0xd0}));
        EXPECT_EQ(b->getTitleFontName(), std::string(FONT_NAME));
        EXPECT_TRUE(b->isPressedActionEnabled());
        EXPECT_FLOAT_EQ(b->getZoomScale(), -0.12f);
    }
    auto slot = item<host::ImageView>(3);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->getTextureName(), "img_gezi_80");
    EXPECT_EQ(slot->getAnchorPoint(), (host::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(slot->getPosition(), (host::Vec2{60, 60}));
    // The state on the slot node tells which item it stands for; the picture checked above is only
    // the frame around it.
    auto state = UIItem::slotState(slot->getChildByName(UIItem::kSlotName));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->typeId, 20001);
    auto emptySlot = item<host::ImageView>(4);
    EXPECT_EQ(emptySlot->getTextureName(), "img_gezi_60");
    ASSERT_TRUE(UIItem::slotState(emptySlot->getChildByName(UIItem::kSlotName)));
    // An id that is no number still draws the frame and the slot, but without an item in it.
    EXPECT_FALSE(UIItem::slotState(emptySlot->getChildByName(UIItem::kSlotName))->typeId);

    auto rule = item<host::ImageView>(5), own = item<host::ImageView>(6);
    ASSERT_TRUE(rule && own);
    // With imgState "rule" the picture is stretched to the view's width of 800 and keeps its own
    // height of 4. The next image, without imgState, stays at 30 by 4.
    EXPECT_EQ(rule->getContentSize(), (host::Size{800, 4}));
    EXPECT_EQ(rule->getAnchorPoint(), (host::Vec2{0, 0}));
    EXPECT_EQ(own->getContentSize(), (host::Size{30, 4}));
    EXPECT_EQ(own->getAnchorPoint(), (host::Vec2{0, 0.5f}));
    EXPECT_EQ(own->getPosition(), (host::Vec2{300, 100}));
}

TEST_F(TalkNpcScreen, PositionsAndSizesThatAreNotFiniteNumbersCountAsAbsent) {
    const double inf = std::numeric_limits<double>::infinity();
    talk(json::object());
    // Infinite, NaN and non-numeric values fall back to 0, each coordinate on its own: NaN with 5
    // gives {0, 5}. Huge but finite values are cut to a million in either direction.
    const struct {
        const char* name;
        json x, y;
        host::Vec2 position;
    } cases[] = {
        {"infinite", inf, -inf, {0, 0}},
        {"not a number", std::nan(""), 5, {0, 5}},
        {"texts of digits", "100", "200", {100, 200}},
        {"texts", "left", "top", {0, 0}},
        {"huge", 1e300, -1e300, {1e6f, -1e6f}},
    };
    for (const auto& c : cases) {
        // The same pair serves as the text's position and as the button's size, so both readings
        // of a bad number are checked in one pass.
        SCOPED_TRACE(c.name);
        // Not finite numbers do not come as JSON text: the refresh event carries them as decoded.
        json record{{"func", kPath},
                    {"con_tab", json::array({{{"mtype", "text"}, {"str", "a"}, {"posX", c.x}, {"posY", c.y}},
                                             {{"mtype", "button"}, {"w", c.x}, {"h", c.y}}})}};
        NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_FRESH_NPC, {{"talk_tab", record}}));
        ASSERT_EQ(content().size(), 2u);
        EXPECT_EQ(item<host::Text>(0)->getPosition(), c.position);
        auto b = item<host::Button>(1);
        // Here a usable width and an x other than 0 go together. In the NaN case only the height
        // of 5 is usable, and that alone does not resize the button: it keeps its 64 by 64.
        EXPECT_EQ(b->isScale9Enabled(), c.position.x != 0);
        if (!b->isScale9Enabled()) {
            EXPECT_EQ(b->getContentSize(), (host::Size{64, 64}));
        }
        // An infinite posY must not reach the scroll area, where it would make the content's
        // height infinite.
        EXPECT_TRUE(std::isfinite(scroll()->getInnerContainerSize().height));
    }
}

TEST_F(TalkNpcScreen, WithoutARecordTheDialogOpensEmptyAndWaitsForARefresh) {
    // The typed talk answer opens the dialog without a record.
    core::ByteArray answer = nettest::msg(NetProtocol::cResNPCTalk);
    answer.writeUInt(5001).writeInt(0).writeInt(100).writeString("老人").writeString("<font>你好</font>");
    NetClient.ParseMsg(answer);
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_TRUE(content().empty());
    EXPECT_EQ(viewSize(), (host::Size{800, 340}));
    // Without a record nothing hides the title label, unlike a record without a title, which does.
    EXPECT_TRUE(shown(kKey, "lbl_Title"));
    // All four are valid JSON but no records, so they get through the decoding and have to be
    // turned away by their kind.
    const std::string bodies[] = {"[1,2]", "7", "null", "\"text\""};
    // Puts one item on the screen, so that a refresh which wrongly cleared the dialog could be
    // noticed.
    fresh({{"con_tab", json::array({{{"mtype", "text"}, {"str", "留"}}})}});
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        push("fresh_npc", body);
        ASSERT_EQ(content().size(), 1u) << "a refresh without a record changes nothing";
    }
    // The same check by way of the event itself, with a text in the place of the record.
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_FRESH_NPC, {{"talk_tab", "x"}}));
    EXPECT_EQ(content().size(), 1u);
    close(kKey);

    // A push that does not decode opens the empty dialog, as does a record of another kind.
    push("talk_npc", "{\"con_tab\":[");
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_TRUE(content().empty());
    EXPECT_EQ(viewSize(), (host::Size{800, 340}));
    close(kKey);
    // A bare list of items is not taken for a con_tab: talk_tab has to be a record, and the dialog
    // stays empty.
    open(kKey, {{"talk_tab", json::array({{{"mtype", "text"}}})}});
    ASSERT_TRUE(isOpen(kKey));
    EXPECT_TRUE(content().empty());
}

TEST_F(TalkNpcScreen, FontSizesOfTextsAndButtonsAreHeldToARangeTextCanTake) {
    // Texts and buttons share the range from 1 to 200 and differ only in their defaults, 20 and
    // 24. Fractions are kept inside the range, so 12.5 stays, whereas 200.5 is cut to 200.
    const struct {
        const char* name;
        json size; // null: no field
        float text, button;
    } cases[] = {
        {"absent", nullptr, 20, 24},      {"ordinary", 30, 30, 30},
        {"fraction", 12.5, 12.5f, 12.5f}, {"zero", 0, 1, 1},
        {"negative", -40, 1, 1},          {"huge", 1e300, 200, 200},
        {"just above", 200.5, 200, 200},  {"a text of digits", "30", 30, 30},
        {"a text", "large", 20, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json label{{"mtype", "text"}, {"str", "字"}}, button{{"mtype", "button"}, {"name", "走"}};
        if (!c.size.is_null())
            label["fontSize"] = button["fontSize"] = c.size;
        // The same button goes into both lists, as the limit has to hold in the scroll area and in
        // the fixed row alike.
        talk({{"con_tab", json::array({label, button})}, {"fixed_tab", json::array({button})}});
        ASSERT_EQ(content().size(), 2u);
        EXPECT_FLOAT_EQ(item<host::Text>(0)->getFontSize(), c.text);
        EXPECT_FLOAT_EQ(item<host::Button>(1)->getTitleFontSize(), c.button);
        ASSERT_EQ(fixedRow().size(), 1u);
        EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<host::Button>(fixedRow()[0])->getTitleFontSize(), c.button);
        // Without this the next talk push would close the dialog and the size check on its content
        // would fail.
        close(kKey);
    }
}

TEST_F(TalkNpcScreen, TheButtonSendsBeforeTheDialogIsClosed) {
    talk(buttonRecord({{"funcIndex", "next"}}));
    forgetRequests();
    // Empty means that no close event was heard, which differs from a close event before which
    // nothing was sent.
    std::optional<std::vector<screentest::Request>> sentAtClose;
    auto listen = NetClient.proxy();
    // Looks at the requests at the very moment of the close event. Checking after the tap would
    // find the same request whichever of the two came first. Only the first event for this dialog
    // is recorded.
    listen.addEventListener(std::string(Notify::EVENT_CLOSE_PANEL), [&](const NotifyEvent& e) {
        if (e.get<std::string>("str") == kKey && !sentAtClose)
            sentAtClose = dialogSends();
    });
    tapThrough(item<host::Button>(0));
    // The listener refers to local variables of the test, so it has to go before they do.
    listen.removeAllEventListeners();
    ASSERT_TRUE(sentAtClose);
    ASSERT_EQ(sentAtClose->size(), 1u);
    EXPECT_EQ((*sentAtClose)[0].path, kPath);
    EXPECT_EQ((*sentAtClose)[0].payload, "next");
    EXPECT_FALSE(isOpen(kKey));
}

TEST_F(TalkNpcScreen, ASubLayoutWithWidgetsOfTheDialogsNamesDoesNotTakeOverTheFixedRow) {
    // The dialog's own layout as a sub-layout: its own fixed row, title and scroll area, no table.
    const size_t before = chartAsks().size();
    const json button{{"mtype", "button"}, {"name", "好"}, {"posX", 100}, {"posY", 50}, {"funcIndex", 2}};
    // The sub-layout is the dialog's own module, which brings a second box_fixed into the tree. A
    // search through the whole tree could meet that one first and put the buttons there.
    talk({{"func", kPath},
          {"con_tab", json::array({{{"mtype", "uif"}, {"res", PanelTalkNpc::kModule}}})},
          {"fixed_tab", json::array({button, button})}});
    auto sub = item<host::Widget>(0);
    ASSERT_TRUE(sub);
    auto subRow = sub->getChildByName("box_fixed");
    ASSERT_TRUE(subRow);
    // The sub-layout's row stays empty and the dialog's own takes both buttons, checked from both
    // sides.
    EXPECT_TRUE(subRow->getChildren().empty());
    EXPECT_EQ(fixedRow().size(), 2u);
    // No table in it: the ranking is still asked for, and drawing it finds nothing.
    auto asks = chartAsks();
    ASSERT_EQ(asks.size(), before + 1);
    EXPECT_EQ(asks.back(), (std::pair<int32_t, int32_t>{110, 1}));
    // The answer sets off a redraw of the ranking, which has to cope with a sub-layout that
    // contains no list_chart.
    chartAnswer(PanelTalkNpc::kChartType, 3);
    EXPECT_EQ(content().size(), 1u);
    // A refresh with a fixed list but no sub-layout still fills the dialog's own row.
    fresh({{"func", kPath}, {"fixed_tab", json::array({button})}});
    EXPECT_EQ(fixedRow().size(), 1u);
}

TEST_F(TalkNpcScreen, ARunningClockStopsWhenTheDialogCloses) {
    talk({{"con_tab", json::array({{{"mtype", "text"}, {"str", "开:"}, {"time", 1700000000}, {"posY", 50}}})}});
    auto clock = item<host::Text>(0);
    ASSERT_TRUE(clock);
    seconds(1);
    // A copy of the text taken just before closing, against which the label is compared three
    // seconds later.
    const std::string shownAtClose = clock->getString();
    EXPECT_EQ(shownAtClose, "开:2023-11-15 06:13:21");
    close(kKey);
    ASSERT_FALSE(isOpen(kKey));
    seconds(3);
    EXPECT_TRUE(clock->isReleased());
    // Checks the cause along with the effect: no action is left to run the clock, and so the text
    // has not moved on.
    EXPECT_EQ(clock->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(clock->getString(), shownAtClose);
}

} // namespace panel_talk_npc_test

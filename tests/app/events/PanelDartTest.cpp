// The escort screen through the real panel manager: the data request at opening, the layout's
// texts and the four unmarked grades before the first push, the labels of "updateDart" (gold
// beside its caption, not beside the one its node name suggests), the grade mark moving and
// staying off for grades that are none, the two buttons sending at once, pushes that change
// nothing, and the "act15" link that opens the screen.
#include "app/panels/events/PanelDart.h"

#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "app/util/Link.h"
#include "host/ImageView.h"
#include "host/RichText.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace panel_dart_test {

using nlohmann::json;
using utiltest::tapThrough;

// The screen goes by three names: this key opens it and finds its widgets, kDartPath is where its
// requests go, and kDartType is the type of the pushes it listens to.
constexpr const char* kDartKey = "menu_escort";
constexpr const char* kDartPath = "gui.PanelDart.handlePanelData";
constexpr const char* kDartType = "PanelDart";

// Only the grade varies between tests. It is taken as json so that a text, null or fraction can be
// passed as easily as a number.
json dartCurData(json dartLev) {
    return {{"limitTime", 30},
            {"awardDesp", "大量金币和经验"},
            {"moneyNum", 50000},
            {"expNum", 8000},
            {"dartLev", std::move(dartLev)}};
}

// Tests open the screen, send states through dartPush, then read labels by name, the marked cells
// through the table view, and the requests sent to kDartPath.
class DartScreen : public screentest::ScreenFixture {
protected:
    void openDart() {
        open(kDartKey);
        frames(2); // cells are filled a frame after they are made
    }
    void dartPush(const json& body, const char* type = kDartType) {
        push(type, body);
        frames(2);
    }
    std::string dartLabel(const std::string& name) {
        auto t = widget<host::Text>(kDartKey, name);
        return t ? t->getString() : "<none>";
    }
    std::shared_ptr<UITableView> dartList() { return widget<UITableView>(kDartKey, "listDart"); }
    // The cells whose selection frame shows, by number.
    std::vector<int> dartMarked() {
        std::vector<int> out;
        auto list = dartList();
        // Cells are numbered from 1. A missing list ends the loop at once and gives an empty
        // result, the same as no mark, so the tests also check the list or its length separately.
        for (int n = 1; list && n <= 4; ++n) {
            auto cell = list->getModelByIndex(n);
            auto select = cell ? cell->findByName("selectBg") : nullptr;
            if (select && select->isVisible())
                out.push_back(n);
        }
        return out;
    }
    std::vector<json> dartSent() { return scriptsTo(kDartPath); }
};

TEST_F(DartScreen, OpeningAsksForTheDataAndShowsTheLayoutTextsAndFourUnmarkedGrades) {
    openDart();
    ASSERT_TRUE(isOpen(kDartKey));
    // The exact comparison covers the empty "params" object as well, which must be sent and not
    // left out.
    EXPECT_EQ(dartSent(), (std::vector<json>{{{"actionid", "reqDartData"}, {"params", json::object()}}}));
    for (const char* name : {"labTime", "labAward", "lanExp", "labMoney"})
        EXPECT_EQ(dartLabel(name), "--") << name;
    EXPECT_EQ(dartLabel("labYuTimes"), "2/2");

    auto list = dartList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getTotalLength(), 4);
    EXPECT_FALSE(list->getTableView()->isTouchEnabled()) << "the grades take no touches";
    for (int n = 1; n <= 4; ++n) {
        auto cell = list->getModelByIndex(n);
        ASSERT_TRUE(cell) << n;
        auto bg = std::dynamic_pointer_cast<host::ImageView>(cell->findByName("renderBg"));
        ASSERT_TRUE(bg) << n;
        EXPECT_EQ(bg->getTextureName(), "img_dart_" + std::to_string(n));
        // The picture is a frame of an atlas and not a file of its own, so the texture type is
        // checked along with the name.
        EXPECT_EQ(bg->getTextureType(), host::TextureResType::Plist);
    }
    EXPECT_EQ(dartMarked(), std::vector<int>{});

    // The rules, drawn once at building at size 16 in their two colours, every piece and every
    // line break in its place (a break is written "<br>").
    auto help = widget<UIRichLabel>(kDartKey, "richLabel_labDesp");
    ASSERT_TRUE(help);
    std::vector<std::pair<std::string, int>> pieces;
    for (const auto& e : help->getRichText()->getElements())
        if (e.type == host::RichElement::Type::Text) {
            EXPECT_FLOAT_EQ(e.fontSize, 16) << e.text;
            // Packs the colour as 0xRRGGBB so it compares with the table below: red B2, green A5
            // and blue 8B give 0xB2A58B.
            pieces.emplace_back(e.text, e.color.r << 16 | e.color.g << 8 | e.color.b);
        } else {
            // Every element that is not text is recorded as a break, with colour 0 as filler.
            pieces.emplace_back("<br>", 0);
        }
    const std::vector<std::pair<std::string, int>> rules{
        {"如果你还不会取经的话，那就找群主吧！群主可是看过好多遍西游记的人。", 0xB2A58B},
        {"<br>", 0},
        {"星河长明", 0xB2A58B},
        {"<br>", 0},
        {"<br>", 0},
        {"<br>", 0},
        {"友情提示：当你被攻击时，可能是有人想吃唐僧肉...！！！", 0xFF3E3E},
    };
    // The whole sequence is compared, so a lost or doubled break fails. The three breaks in a row
    // leave blank lines before the warning.
    EXPECT_EQ(pieces, rules);
}

TEST_F(DartScreen, AnUpdateFillsTheLabelsWithGoldBesideItsCaptionAndExperienceBesideItsOwn) {
    openDart();
    json body{{"cmd", "updateDart"}, {"curData", dartCurData(2)}, {"yuTimes", "1/2"}};
    dartPush(body);
    EXPECT_EQ(dartLabel("labTime"), "30分钟");
    EXPECT_EQ(dartLabel("labAward"), "大量金币和经验");
    EXPECT_EQ(dartLabel("labYuTimes"), "1/2") << "as sent";

    // What a label shows is decided by the caption on its row.
    auto valueBeside = [&](const std::string& caption) -> std::string {
        host::NodePtr found;
        // A std::function held by reference lets the lambda call itself. It walks the whole tree
        // and does not stop at a match, so the last node with the caption text is the one used.
        std::function<void(const host::NodePtr&)> search = [&](const host::NodePtr& n) {
            auto t = std::dynamic_pointer_cast<host::Text>(n);
            if (t && t->getString() == caption)
                found = n;
            for (const auto& child : n->getChildren())
                search(child);
        };
        search(holder(kDartKey));
        if (!found)
            return "<no caption>";
        for (const char* name : {"labTime", "labAward", "lanExp", "labMoney"}) {
            auto v = widget(kDartKey, name);
            // A value belongs to a caption when both have exactly the same height and the value
            // stands further right. The result depends on the layout and not on the node names.
            if (v && v->getPositionY() == found->getPositionY() && v->getPositionX() > found->getPositionX())
                return dartLabel(name);
        }
        return "<no value>";
    };
    EXPECT_EQ(valueBeside("押送时间："), "30分钟");
    EXPECT_EQ(valueBeside("押送奖励："), "大量金币和经验");
    EXPECT_EQ(valueBeside("金币奖励："), "50000");
    EXPECT_EQ(valueBeside("内功经验："), "8000");
    // "moneyNum" (50000) goes to lanExp and "expNum" (8000) to labMoney. Swapping them to suit the
    // node names would put each number beside the other's caption.
    EXPECT_EQ(dartLabel("lanExp"), "50000");
    EXPECT_EQ(dartLabel("labMoney"), "8000");

    // A number is accepted where text came before: 0 is drawn as "0" and not treated as missing.
    // Below, 45.5 keeps its fraction.
    body["yuTimes"] = 0;
    body["curData"]["limitTime"] = 45.5;
    dartPush(body);
    EXPECT_EQ(dartLabel("labYuTimes"), "0");
    EXPECT_EQ(dartLabel("labTime"), "45.5分钟");
}

TEST_F(DartScreen, TheMarkFollowsTheGradeAndAGradeThatIsNoneMarksNoCell) {
    openDart();
    // A grade as the server might send it, with the numbers of the cells expected to be marked
    // afterwards.
    struct Case {
        json dartLev;
        std::vector<int> marked;
    };
    // Each case follows a push that marked the third cell, so a case that marks nothing clears it.
    const std::vector<Case> cases{
        {4, {4}}, {1, {1}}, {"2", {2}}, {0, {}}, {5, {}}, {-1, {}}, {3.5, {}}, {"高", {}}, {nullptr, {}}, {1e30, {}},
    };
    // Whole numbers from 1 to 4 mark their cell, and so does the text "2". 0, 5 and -1 are out of
    // range, 3.5 is not whole, "高" is not a number, and 1e30 does not fit an int.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dartLev.dump());
        dartPush({{"cmd", "updateDart"}, {"curData", dartCurData(3)}, {"yuTimes", "2/2"}});
        // Must hold before each case, since otherwise an empty result could mean that nothing had
        // been marked in the first place.
        ASSERT_EQ(dartMarked(), std::vector<int>{3});
        dartPush({{"cmd", "updateDart"}, {"curData", dartCurData(c.dartLev)}, {"yuTimes", "2/2"}});
        EXPECT_EQ(dartMarked(), c.marked);
        EXPECT_EQ(dartList()->getTotalLength(), 4) << "always the four grades";
    }
    json noGrade = dartCurData(0);
    // A missing key is a separate case from the null in the table. It clears the mark too.
    noGrade.erase("dartLev");
    dartPush({{"cmd", "updateDart"}, {"curData", dartCurData(3)}});
    dartPush({{"cmd", "updateDart"}, {"curData", noGrade}});
    EXPECT_EQ(dartMarked(), std::vector<int>{});
}

TEST_F(DartScreen, EachButtonSendsItsRequestAtOnceEveryTime) {
    openDart();
    // Removes the opening request, so the list below holds only what the buttons sent.
    forgetRequests();
    tapThrough(widget(kDartKey, "btnRefreshDart"));
    // No frame runs between the two taps, so both requests go out only if the button has no
    // waiting time and does not merge taps.
    tapThrough(widget(kDartKey, "btnRefreshDart"));
    tapThrough(widget(kDartKey, "btnStartDart"));
    frames(1);
    const json params = json::object();
    EXPECT_EQ(dartSent(), (std::vector<json>{{{"actionid", "reqRefreshDart"}, {"params", params}},
                                             {{"actionid", "reqRefreshDart"}, {"params", params}},
                                             {{"actionid", "reqStartDart"}, {"params", params}}}));
    EXPECT_TRUE(isOpen(kDartKey));
    close(kDartKey);
    frames(1);
    // Three is the number sent before closing, so a request on the way out would raise it.
    EXPECT_EQ(dartSent().size(), 3u) << "closing sends nothing";
}

TEST_F(DartScreen, PushesOfAnotherTypeOrCommandAndFieldsOfTheWrongKindChangeNothing) {
    openDart();
    dartPush({{"cmd", "updateDart"}, {"curData", dartCurData(2)}, {"yuTimes", "1/2"}});
    // The first two bodies carry values unlike the ones on screen (grade 4, "0/2"), so acting on
    // them would show. The third has the right type and command but unusable label fields. Its
    // grade stays a valid 2, because a missing grade would clear the mark.
    const std::vector<std::pair<const char*, json>> ignored{
        {"PanelDonate", {{"cmd", "updateDart"}, {"curData", dartCurData(4)}, {"yuTimes", "0/2"}}},
        {kDartType, {{"cmd", "updateOther"}, {"curData", dartCurData(4)}, {"yuTimes", "0/2"}}},
        {kDartType,
         {{"cmd", "updateDart"},
          {"curData",
           {{"limitTime", json::array({1})},
            {"awardDesp", nullptr},
            {"moneyNum", {{"a", 1}}},
            {"expNum", true},
            {"dartLev", 2}}},
          {"yuTimes", json::array()}}},
    };
    for (const auto& [type, body] : ignored) {
        SCOPED_TRACE(body.dump());
        dartPush(body, type);
        EXPECT_EQ(dartLabel("labTime"), "30分钟");
        EXPECT_EQ(dartLabel("labAward"), "大量金币和经验");
        EXPECT_EQ(dartLabel("lanExp"), "50000");
        EXPECT_EQ(dartLabel("labMoney"), "8000");
        EXPECT_EQ(dartLabel("labYuTimes"), "1/2");
        EXPECT_EQ(dartMarked(), std::vector<int>{2});
    }
    // A grade record that is not a record marks nothing and leaves the labels.
    dartPush({{"cmd", "updateDart"}, {"curData", json::array({1, 2})}, {"yuTimes", "1/2"}});
    EXPECT_EQ(dartLabel("lanExp"), "50000");
    // Labels and mark differ here: an unusable record leaves the label texts alone but takes the
    // mark off the second cell.
    EXPECT_EQ(dartMarked(), std::vector<int>{});
}

TEST_F(DartScreen, TheAct15LinkOpensTheScreenAtItsFirstTab) {
    // The local pointer keeps the label alive while touchlink works on the raw pointer.
    auto label = host::Text::create();
    util::setLink(*label, "event:local_OpenPanel_act15");
    util::touchlink(label.get(), "PanelActivityGuide");
    // The link opens the screen without the fixture's open(), so the test completes the atlas
    // itself before looking for the panel.
    completeAtlas(kDartKey);
    frames(2);
    ASSERT_TRUE(isOpen(kDartKey));
    bool opened = false;
    for (const auto& e : events)
        if (e.name == Notify::EVENT_OPEN_PANEL && e.get<std::string>("str", "") == kDartKey)
            opened = e.fields.value("tab", json()) == 1;
    EXPECT_TRUE(opened) << "opened with tab 1";
    // Opening through the link sends the same single data request as opening by key.
    EXPECT_EQ(dartSent(), (std::vector<json>{{{"actionid", "reqDartData"}, {"params", json::object()}}}));
}

} // namespace panel_dart_test

// The level-breakthrough NPC through the real panel manager: the data request at opening, the four
// lines of the breakthrough page read by position (missing positions empty), the compose switch
// that follows the recipes, the compose page with its rows and their requests, a data push while
// the compose page shows, the way back, the server's close from either page, pushes that change
// nothing, and the layout's nodes.
#include "app/panels/growth/PanelGradeBreach.h"

#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRichLabel.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"
#include "support/DeviceFiles.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace panel_grade_breach_test {

using nlohmann::json;
using utiltest::tapThrough;

constexpr const char* kGradeBreachKey = "Panel_Grade_Breach";
constexpr const char* kGradeBreachPath = "npc.gradeBreach.onPanelData";
// Type the server's pushes must carry to reach this screen. It differs from the panel key used for
// opening and from the script path used for requests.
constexpr const char* kGradeBreachType = "PanelGradeBreach";

// One text run of a rich label: its text, colour and size.
struct GradeBreachRun {
    std::string text;
    host::Color3B colour;
    float size;
    // Colours are compared channel by channel and sizes exactly; both sides come from parsed
    // labels, so the same markup gives the same numbers.
    bool operator==(const GradeBreachRun& o) const {
        return text == o.text && colour.r == o.colour.r && colour.g == o.colour.g && colour.b == o.colour.b &&
               size == o.size;
    }
};
// Lets a failed comparison print the runs readably; the casts write the colour channels as
// numbers.
std::ostream& operator<<(std::ostream& os, const GradeBreachRun& r) {
    return os << "{" << r.text << " #" << int(r.colour.r) << "," << int(r.colour.g) << "," << int(r.colour.b)
              << " size " << r.size << "}";
}
// Keeps the text elements in order and passes over elements of other kinds, so two labels compare
// by what can be read in them.
std::vector<GradeBreachRun> gradeBreachRuns(const UIRichLabel& label) {
    std::vector<GradeBreachRun> out;
    for (const auto& e : label.getRichText()->getElements())
        if (e.type == host::RichElement::Type::Text)
            out.push_back({e.text, e.color, e.fontSize});
    return out;
}

// The breakthrough line, the returning line and the compose line as the player reads them.
std::string gradeBreachIntro(const std::string& level) {
    // Nearly the same sentence as the returning line below, but with another colour and other
    // closing dots. Those two differences are what lets a test tell which of the two is showing.
    return "<font color=#FFB400 size=20>玩家等级达到" + level +
           "级以后就可以到我这边进行等级突破了哦，当然不是免费的了...</font>";
}
std::string gradeBreachBack(const std::string& level) {
    return "<font color=#40E0D0 size=20>玩家等级达到" + level +
           "级以后就可以到我这边进行等级突破了哦，当然不是免费的了。。。</font>";
}
// Has the colour of the returning line but no level in it, so it does not depend on the last data
// push.
constexpr const char* kGradeBreachComposeLine =
    "<font color=#40E0D0 size=20>在我这里可以合成等级丹哦，合成是个技术活不是什么人都可以成功的也是要看运气的，"
    "当然也不是免费的了。。。</font>";

// Level 80; first cost 3 突破石, second cost 金币 500000; chance 35.
json gradeBreachData() {
    // Read by position, from 0: 0 is the level, 3 and 4 the first cost as count then name, 5 and 6
    // the second as name then count, 7 the chance. Positions 1 and 2 hold letters here, which
    // would stand out if they were ever drawn.
    return json::array({80, "x", "y", 3, "突破石", "金币", 500000, 35});
}
// In a recipe, 1 and 2 are the material and its count, 4 the product, 6 and 7 the currency and its
// amount, 8 the chance. The first gives "合成一级等级丹", "等级丹碎片*10 + 金币*20000" and "成功几率80%". The last
// has a fractional chance, which must be shown as 25.5.
json gradeBreachRecipes() {
    return json::array({
        json::array({1, "等级丹碎片", 10, 0, "一级等级丹", 0, "金币", 20000, 80}),
        json::array({2, "一级等级丹", 3, 0, "二级等级丹", 0, "金币", 50000, 50}),
        json::array({3, "二级等级丹", 3, 0, "三级等级丹", 0, "元宝", 100, 25.5}),
    });
}

// Fixture that drives the NPC screen by pushes and taps. It judges the pages by which controls are
// shown, and the lines by their text runs instead of their raw markup.
class GradeBreachScreen : public screentest::ScreenFixture {
protected:
    // The two background pictures are put on the device before a screen opens. The frame and the
    // two clears then drop whatever the start caused, so a test's first look at sent() finds only
    // its own requests.
    GradeBreachScreen() {
        for (const char* picture : {"needload/bg_role_small.png", "needload/page_role_bg.jpg"})
            device.file(picture);
        frames(1);
        forgetRequests();
        events.clear();
    }

    void openScreen() {
        open(kGradeBreachKey);
        frames(1);
        ASSERT_TRUE(isOpen(kGradeBreachKey));
    }
    void answer(const json& body) {
        push(kGradeBreachType, body);
        frames(1); // the recipe rows fill on the frame after
    }
    // The usual data reply: the breakthrough values in dataTable and the recipes in hcTable. Tests
    // that leave one of them out build the body themselves and call answer().
    void postdata(const json& data, const json& recipes) {
        answer({{"cmd", "postdata"}, {"dataTable", data}, {"hcTable", recipes}});
    }
    void tap(const std::string& name) {
        tapThrough(widget(kGradeBreachKey, name));
        frames(1);
    }
    std::vector<json> sent() { return scriptsTo(kGradeBreachPath); }
    PanelGradeBreach* screenOf() { return module<PanelGradeBreach>(kGradeBreachKey); }
    bool shown(const std::string& name) { return seen(kGradeBreachKey, name); }

    // A missing label gives no runs, just as an empty one does; that the four lines exist as rich
    // labels is checked by the layout test.
    std::vector<GradeBreachRun> runs(const std::string& name) {
        auto l = widget<UIRichLabel>(kGradeBreachKey, name);
        return l ? gradeBreachRuns(*l) : std::vector<GradeBreachRun>{};
    }
    // Parses the expected markup with a label of its own, so both sides pass through the same
    // parser. The size given applies to text outside any font tag.
    static std::vector<GradeBreachRun> expected(const std::string& markup, float size) {
        auto l = UIRichLabel::create();
        l->setRichLabel(markup, std::string("test"), size);
        return gradeBreachRuns(*l);
    }
    // The size defaults to 15, which the second to fourth lines use. The first line is written
    // with 20, so its checks pass that explicitly.
    void expectLine(const std::string& name, const std::string& markup, float size = 15) {
        EXPECT_EQ(runs(name), expected(markup, size)) << name << ": " << markup;
    }

    std::shared_ptr<UITableView> recipeList() { return widget<UITableView>(kGradeBreachKey, "tabList"); }
    // Rows count from 1. The result is null while a row has no cell, which happens to rows outside
    // the view as well as to rows that do not exist.
    host::WidgetPtr row(int64_t n) {
        auto list = recipeList();
        return list ? list->getModelByIndex(n) : nullptr;
    }
    template <class T> std::shared_ptr<T> inRow(int64_t n, const std::string& name) {
        auto cell = row(n);
        return cell ? std::dynamic_pointer_cast<T>(cell->findByName(name)) : nullptr;
    }
    // A row as the player reads it: the compose button's title, the materials and the chance.
    std::vector<std::string> rowTexts(int64_t n) {
        // All three controls must be there, otherwise the answer is empty and differs from any
        // expected row, without touching a null pointer.
        auto button = inRow<host::Button>(n, "hcbtn");
        auto hc1 = inRow<host::Text>(n, "hc1");
        auto hc2 = inRow<host::Text>(n, "hc2");
        if (!button || !hc1 || !hc2)
            return {};
        return {button->getTitleText(), hc1->getString(), hc2->getString()};
    }
    // Which page the player sees, as the set of shown controls.
    void expectBreakthroughPage(bool composeSwitch) {
        // These five controls are shown whenever the breakthrough page is. The compose switch
        // depends on the recipes, so the caller says whether to expect it.
        for (const char* name : {"text1", "text2", "text3", "text4", "btn_1"})
            EXPECT_TRUE(shown(name)) << name;
        EXPECT_EQ(shown("btn_2"), composeSwitch);
        EXPECT_FALSE(shown("btn_3"));
        EXPECT_FALSE(shown("tabList"));
    }
    // The intro line text1 and the page's own controls stay, and the other page's buttons must be
    // hidden because the two sets share the same area.
    void expectComposePage() {
        for (const char* name : {"text1", "btn_3", "tabList"})
            EXPECT_TRUE(shown(name)) << name;
        for (const char* name : {"text2", "text3", "text4", "btn_1", "btn_2"})
            EXPECT_FALSE(shown(name)) << name;
    }

    screentest::DeviceFiles device;
};

TEST_F(GradeBreachScreen, OpeningAsksForDataWithEmptyLinesAndOnlyTheBreakthroughButton) {
    openScreen();
    // Opening sends one request and no more; the page stays without text until the answer comes.
    EXPECT_EQ(sent(), (std::vector<json>{{{"type", "GetData"}}}));
    expectBreakthroughPage(false);
    for (const char* name : {"text1", "text2", "text3", "text4"})
        EXPECT_TRUE(runs(name).empty()) << name;

    // Before any data the breakthrough button already asks.
    forgetRequests();
    // The button needs no data on the client, so the server alone decides whether a breakthrough
    // is possible.
    tap("btn_1");
    EXPECT_EQ(sent(), (std::vector<json>{{{"type", "shengji"}}}));
}

TEST_F(GradeBreachScreen, DataWritesTheFourLinesByPositionAndShowsTheComposeSwitch) {
    openScreen();
    postdata(gradeBreachData(), gradeBreachRecipes());
    // The level is used twice, here and in the requirement line, both from position 0.
    expectLine("text1", gradeBreachIntro("80"), 20);
    expectLine("text2",
               "<font color=#FFEEC7 size=20>【等级要求】:</font><font color=#FFB400 size=20>玩家等级达到80级</font>");
    // The first cost is stored count first and the second name first, yet both read name*count: 3
    // and "突破石" give "突破石*3", "金币" and 500000 give "金币*500000".
    expectLine("text3", "<font color=#FFEEC7 size=20>【消耗材料】:</font><font color=#FFB400 size=20>突破石*3</font>"
                        "    <font color=#FFD700 size=20>金币*500000</font>");
    expectLine(
        "text4",
        "<font color=#FFEEC7 size=20>【成功几率】:</font><font color=#FFB400 size=20>35%几率突破到下一级</font>");
    // The blanks between the two costs stand outside any font tag and take the lines' own size.
    auto cost = runs("text3");
    // The search looks for a run of exactly the four blanks. It is asserted to exist before it is
    // read, and its size of 15 shows that the 20 of the font tags beside it did not spill over.
    auto gap = std::find_if(cost.begin(), cost.end(), [](const GradeBreachRun& r) { return r.text == "    "; });
    ASSERT_NE(gap, cost.end());
    EXPECT_EQ(gap->size, 15);
    expectBreakthroughPage(true);
}

// A value is drawn when it is a number or a text; anything else, or a missing position, becomes an
// empty string inside an otherwise unchanged sentence.
TEST_F(GradeBreachScreen, MissingOrForeignPositionsShowEmptyTexts) {
    struct Case {
        const char* what;
        json data;
        std::string level, cost1, cost2, chance;
    };
    // In the second case positions 3, 4 and 5 hold an object, an array and a boolean, all drawn as
    // nothing, while 9 and "40" are kept. In the third, 1e6 must read 1000000 without an exponent.
    // In the last the data is a text and no list, so not even its "80" may be used as the level.
    const std::vector<Case> cases{
        {"only the level", json::array({70}), "70", "*", "*", ""},
        {"entries of other kinds", json::array({nullptr, 1, 2, json::object(), json::array({1}), true, 9, "40"}), "",
         "*", "*9", "40"},
        {"a number as text and a fraction", json::array({"90", 0, 0, 2.5, "丹", "银两", 1e6, 12.75}), "90", "丹*2.5",
         "银两*1000000", "12.75"},
        {"no list at all", json("80"), "", "*", "*", ""},
    };
    openScreen();
    // The cases share one open screen, so an empty value also has to erase what the case before
    // had written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        postdata(c.data, json::array());
        expectLine("text1", gradeBreachIntro(c.level), 20);
        expectLine("text2", "<font color=#FFEEC7 size=20>【等级要求】:</font><font color=#FFB400 size=20>玩家等级达到" +
                                c.level + "级</font>");
        // Cuts an expected cost at its star into name and count, so "*9" gives an empty name and
        // "9". Each cost in the table must contain a star, since the second part starts right
        // behind it.
        const auto split = [](const std::string& s) {
            const auto star = s.find('*');
            return std::pair{s.substr(0, star), s.substr(star + 1)};
        };
        const auto [n1, c1] = split(c.cost1);
        const auto [n2, c2] = split(c.cost2);
        expectLine("text3", "<font color=#FFEEC7 size=20>【消耗材料】:</font><font color=#FFB400 size=20>" + n1 + "*" +
                                c1 + "</font>    <font color=#FFD700 size=20>" + n2 + "*" + c2 + "</font>");
        expectLine("text4", "<font color=#FFEEC7 size=20>【成功几率】:</font><font color=#FFB400 size=20>" + c.chance +
                                "%几率突破到下一级</font>");
    }
}

TEST_F(GradeBreachScreen, WithoutRecipesTheComposeSwitchStaysHiddenAndThePageClosed) {
    struct Case {
        const char* what;
        json body;
    };
    // The last body holds the recipes as an object: nested braces with a text first become a key
    // and value in this json library. Only an array counts as a list of recipes.
    const std::vector<Case> cases{
        {"an empty list", {{"cmd", "postdata"}, {"dataTable", gradeBreachData()}, {"hcTable", json::array()}}},
        {"no list", {{"cmd", "postdata"}, {"dataTable", gradeBreachData()}}},
        {"a list of another kind", {{"cmd", "postdata"}, {"dataTable", gradeBreachData()}, {"hcTable", {{"1", 2}}}}},
    };
    openScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Recipes first, so that the push under test has a switch to hide.
        postdata(gradeBreachData(), gradeBreachRecipes());
        ASSERT_TRUE(shown("btn_2"));
        answer(c.body);
        EXPECT_FALSE(shown("btn_2"));
        // The tap goes to a hidden button and must have no effect; the page has to stay where it
        // was.
        tap("btn_2");
        EXPECT_FALSE(screenOf()->onComposePage());
        expectBreakthroughPage(false);
    }
}

TEST_F(GradeBreachScreen, TheComposePageListsTheRecipesAndEachRowSendsItsPosition) {
    openScreen();
    postdata(gradeBreachData(), gradeBreachRecipes());
    // Entering the page sends no request that the test waits for: the recipes from the last push
    // are enough to fill it.
    tap("btn_2");
    expectComposePage();
    expectLine("text1", kGradeBreachComposeLine, 20);
    ASSERT_TRUE(recipeList());
    // Asserting the list first keeps the reads below from going through a null pointer. The length
    // is the number of recipes, counted whether or not a row has a cell.
    EXPECT_EQ(recipeList()->getTotalLength(), 3);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"合成一级等级丹", "等级丹碎片*10 + 金币*20000", "成功几率80%"}));
    EXPECT_EQ(rowTexts(2), (std::vector<std::string>{"合成二级等级丹", "一级等级丹*3 + 金币*50000", "成功几率50%"}));
    EXPECT_EQ(rowTexts(3), (std::vector<std::string>{"合成三级等级丹", "二级等级丹*3 + 元宝*100", "成功几率25.5%"}));

    forgetRequests();
    // Row 2 is tapped before row 1, so the order of the two requests shows that each button sends
    // its own row and not simply the next number.
    tapThrough(inRow<host::Button>(2, "hcbtn"));
    tapThrough(inRow<host::Button>(1, "hcbtn"));
    EXPECT_EQ(sent(), (std::vector<json>{{{"type", "hecheng"}, {"xuhao", 2}}, {{"type", "hecheng"}, {"xuhao", 1}}}));
}

TEST_F(GradeBreachScreen, ARecipeMissingPositionsShowsEmptyTextsAndKeepsItsPlace) {
    openScreen();
    // The first recipe is cut short, the second is a text, and the third is complete. Dropping the
    // bad ones would move the third up, and its button would then ask for the wrong recipe.
    postdata(gradeBreachData(), json::array({json::array({1, "碎片"}), "no recipe", gradeBreachRecipes()[0]}));
    tap("btn_2");
    // Values that are missing leave the fixed parts standing: the star, the plus and the percent
    // sign stay and only the names and numbers are empty.
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"合成", "碎片* + *", "成功几率%"}));
    EXPECT_EQ(rowTexts(2), (std::vector<std::string>{"合成", "* + *", "成功几率%"}));
    EXPECT_EQ(rowTexts(3), (std::vector<std::string>{"合成一级等级丹", "等级丹碎片*10 + 金币*20000", "成功几率80%"}));
    forgetRequests();
    tapThrough(inRow<host::Button>(3, "hcbtn"));
    // The recipe's own first entry is 1, but it stands third in the list and 3 is sent, so the
    // request goes by position and not by the number inside the recipe.
    EXPECT_EQ(sent(), (std::vector<json>{{{"type", "hecheng"}, {"xuhao", 3}}}));
}

TEST_F(GradeBreachScreen, DataOnTheComposePageRewritesTheIntroAndLeavesTheRowsAndHiddenLines) {
    openScreen();
    postdata(gradeBreachData(), gradeBreachRecipes());
    tap("btn_2");
    // This push changes the level and cuts the recipes to one while the compose page shows three.
    // The rows must not change under the player's finger; the new recipes are only kept for the
    // next entry.
    postdata(json::array({90, 0, 0, 5, "突破石", "元宝", 200, 20}), json::array({gradeBreachRecipes()[2]}));
    EXPECT_TRUE(screenOf()->onComposePage());
    expectComposePage();
    // The first line is shared by both pages, so the push writes the breakthrough text into it
    // even here, in place of the compose line.
    expectLine("text1", gradeBreachIntro("90"), 20);
    EXPECT_EQ(recipeList()->getTotalLength(), 3);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"合成一级等级丹", "等级丹碎片*10 + 金币*20000", "成功几率80%"}));
    forgetRequests();
    tapThrough(inRow<host::Button>(1, "hcbtn"));
    EXPECT_EQ(sent(), (std::vector<json>{{{"type", "hecheng"}, {"xuhao", 1}}}));

    // Back: the returning line names the newest level, and the hidden lines carry the newest data.
    tap("btn_3");
    // The switch is visible again because the newest recipe list, though shorter, is not empty.
    EXPECT_FALSE(screenOf()->onComposePage());
    expectBreakthroughPage(true);
    expectLine("text1", gradeBreachBack("90"), 20);
    expectLine(
        "text4",
        "<font color=#FFEEC7 size=20>【成功几率】:</font><font color=#FFB400 size=20>20%几率突破到下一级</font>");

    // Entering again lists the recipes held now.
    tap("btn_2");
    // Entering takes over the newest list and resizes the table: three rows become one, and the
    // recipe that was third is now row 1.
    EXPECT_EQ(recipeList()->getTotalLength(), 1);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"合成三级等级丹", "二级等级丹*3 + 元宝*100", "成功几率25.5%"}));
}

// Eight recipes overfill the list (rows 66 high with 5 between, 250 of view), so rows are built and
// refilled only as they scroll into view: a refill after a push must still draw the recipes the page
// was entered with and send their positions.
TEST_F(GradeBreachScreen, RowsScrolledIntoViewAfterAPushShowTheRecipesThePageWasEnteredWith) {
    // Every field of a recipe depends on its number k, so a row filled from the wrong recipe shows
    // at once. Recipe 8 reads "合成8级等级丹", "材料8*8 + 金币*8000" and "成功几率80%".
    json old = json::array();
    for (int k = 1; k <= 8; ++k)
        old.push_back(json::array(
            {k, "材料" + std::to_string(k), k, 0, std::to_string(k) + "级等级丹", 0, "金币", 1000 * k, 10 * k}));
    const auto oldRow = [](int k) {
        return std::vector<std::string>{"合成" + std::to_string(k) + "级等级丹",
                                        "材料" + std::to_string(k) + "*" + std::to_string(k) + " + 金币*" +
                                            std::to_string(1000 * k),
                                        "成功几率" + std::to_string(10 * k) + "%"};
    };
    openScreen();
    postdata(gradeBreachData(), old);
    tap("btn_2");
    ASSERT_TRUE(recipeList());
    EXPECT_EQ(recipeList()->getTotalLength(), 8);
    EXPECT_EQ(rowTexts(1), oldRow(1));
    // With 71 per row, the eighth starts at 7 * 71 = 497, far below the 250 of view, so it must
    // have no cell yet. That is what makes the later fill happen after the push.
    ASSERT_FALSE(row(8)) << "the last row waits below the view";

    // The new list has a single recipe that shares no text with the old ones. A row that read the
    // newest data would show it or come out empty.
    postdata(gradeBreachData(), json::array({json::array({1, "新材料", 2, 0, "新丹", 0, "元宝", 9, 99})}));
    // Straight to the last rows through the host table.
    recipeList()->getTableView()->setContentOffset(recipeList()->getTableView()->maxContainerOffset());
    frames(1);
    ASSERT_TRUE(row(8));
    EXPECT_FALSE(row(1)) << "the first row's cell went back to the pool";
    EXPECT_EQ(rowTexts(8), oldRow(8));
    EXPECT_EQ(rowTexts(7), oldRow(7));
    forgetRequests();
    // The request must follow the old list as well: 8 is a position that the newest list, with its
    // one recipe, does not have.
    tapThrough(inRow<host::Button>(8, "hcbtn"));
    EXPECT_EQ(sent(), (std::vector<json>{{{"type", "hecheng"}, {"xuhao", 8}}}));

    // And back to the first rows.
    recipeList()->getTableView()->setContentOffset(recipeList()->getTableView()->minContainerOffset());
    // The first rows gave up their cells, so showing them again is a second fill, and it too must
    // use the list taken at entry.
    frames(1);
    ASSERT_TRUE(row(1));
    EXPECT_EQ(rowTexts(1), oldRow(1));
    EXPECT_EQ(rowTexts(2), oldRow(2));
}

// Emptying the recipes does not throw the player off the compose page, but going back must look at
// the newest list and not at the one the page was entered with.
TEST_F(GradeBreachScreen, ReturningAfterTheRecipesWereEmptiedKeepsTheComposeSwitchHidden) {
    openScreen();
    postdata(gradeBreachData(), gradeBreachRecipes());
    tap("btn_2");
    postdata(gradeBreachData(), json::array());
    // The switch is hidden on the compose page in any case, so the check that counts is the one
    // after the way back.
    EXPECT_FALSE(shown("btn_2"));
    tap("btn_3");
    expectBreakthroughPage(false);
}

TEST_F(GradeBreachScreen, TheServerClosesTheScreenFromEitherPageAndItReopensEmpty) {
    // The second round enters the compose page first, so the reopening also shows that the page
    // shown last is not remembered.
    for (bool compose : {false, true}) {
        SCOPED_TRACE(compose ? "compose page" : "breakthrough page");
        openScreen();
        postdata(gradeBreachData(), gradeBreachRecipes());
        if (compose)
            tap("btn_2");
        ASSERT_EQ(screenOf()->onComposePage(), compose);
        // The command alone closes the screen; no data and no tap are needed.
        answer({{"cmd", "guanbi"}});
        EXPECT_FALSE(isOpen(kGradeBreachKey));

        forgetRequests();
        openScreen();
        // The reopened screen starts over: it asks again and shows neither the old level nor the
        // compose switch, although both were there before it closed.
        EXPECT_EQ(sent(), (std::vector<json>{{{"type", "GetData"}}}));
        expectBreakthroughPage(false);
        EXPECT_TRUE(runs("text1").empty());
        close(kGradeBreachKey);
        frames(1);
    }
}

TEST_F(GradeBreachScreen, PushesOfAnotherTypeOrCommandChangeNothing) {
    openScreen();
    // The starting state is level 80 without recipes. The foreign pushes carry level 99 and
    // recipes, so accepting one would change the first line or show the compose switch.
    postdata(gradeBreachData(), json::array());
    push("PanelBloodItem",
         json{{"cmd", "postdata"}, {"dataTable", json::array({99})}, {"hcTable", gradeBreachRecipes()}});
    push("PanelBloodItem", json{{"cmd", "guanbi"}});
    // The last two have the right type but an unknown command and no command; the type alone must
    // not be enough to have the data read.
    answer({{"cmd", "fresh"}, {"dataTable", json::array({99})}, {"hcTable", gradeBreachRecipes()}});
    answer({{"dataTable", json::array({99})}});
    frames(1);
    ASSERT_TRUE(isOpen(kGradeBreachKey));
    expectLine("text1", gradeBreachIntro("80"), 20);
    EXPECT_FALSE(shown("btn_2"));
}

// ---- layout

struct GradeBreachNode {
    // Expected values of one layout row. Most nodes hang on the backdrop, which is therefore the
    // default parent. Without a height none is checked, while a missing res or ud means that the
    // row must not have one either.
    std::string name;
    int type;
    std::optional<std::string> text = std::nullopt;
    std::optional<std::string> res = std::nullopt;
    std::optional<double> w = std::nullopt, h = std::nullopt;
    std::optional<std::string> ud = std::nullopt;
    std::string parent = "panel_bgkuang";
};

std::vector<GradeBreachNode> gradeBreachNodes() {
    // One ud string shared by all the buttons of this layout, the close button and the row's
    // button included.
    const std::string press = "outline(0e0600,1);zoomscale(-0.12)";
    return {
        {"panel_bgkuang", 1, std::nullopt, "bg_role_small", 535, 576, std::nullopt, "PanelGradeBreach"},
        {"title", 3, "等级突破", std::nullopt, 200, 50},
        {"panel_bgimg", 1, std::nullopt, "page_role_bg", 473, 514},
        {"text1", 13, std::nullopt, std::nullopt, 420},
        {"panel_fengge2", 1, std::nullopt, "img_npc_talk_line", 490, 3},
        {"text2", 13, std::nullopt, std::nullopt, 600},
        {"text3", 13, std::nullopt, std::nullopt, 650},
        {"text4", 13, std::nullopt, std::nullopt, 650},
        {"panel_fengge", 1, std::nullopt, "img_npc_talk_line", 490, 3},
        {"btn_1", 2, "突破等级", "btn_transmit-button", 120, 49, press},
        {"btn_3", 2, "返回突破", "btn_transmit-button", 120, 49, press},
        {"btn_2", 2, "合成等级丹", "btn_transmit-button", 120, 49, press},
        {"panel_close", 2, std::nullopt, "tbtixianclose", 36, 36, press},
        {"tabList", 9, std::nullopt, std::nullopt, 600, 250, "1|7|3|5", "PanelGradeBreach"},
        {"render", 0, std::nullopt, std::nullopt, 600, 66, std::nullopt, "tabList"},
        {"hc1", 3, std::nullopt, std::nullopt, 650, std::nullopt, std::nullopt, "render"},
        {"hc2", 3, std::nullopt, std::nullopt, 200, std::nullopt, std::nullopt, "render"},
        {"hcbtn", 2, std::nullopt, "btn_changanniu", 120, 49, press, "render"},
    };
}

TEST_F(GradeBreachScreen, TheLayoutHasItsRootLastAndEveryNodeAsItsTableGivesIt) {
    const std::string path = "uilayout/PanelGradeBreach.uif";
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->empty());
    // The root is taken to be the last row of the file, and the checks on the other rows below
    // refer to its id.
    const UILayoutNode& last = rows->back();
    EXPECT_EQ(last.parent, 0);
    EXPECT_EQ(last.n, "PanelGradeBreach");
    EXPECT_EQ(last.type, 0);
    EXPECT_EQ(last.w, 650);
    EXPECT_EQ(last.h, 567);

    // Finds a row by name and gives null when there is none. Callers assert the rows of the table
    // first, which is why the later checks can use the result directly.
    auto rowOf = [&](const std::string& name) -> const UILayoutNode* {
        for (const auto& r : *rows)
            if (r.n == name)
                return &r;
        return nullptr;
    };
    for (const auto& want : gradeBreachNodes()) {
        SCOPED_TRACE(want.name);
        const UILayoutNode* row = rowOf(want.name);
        ASSERT_TRUE(row);
        const UILayoutNode* parent = rowOf(want.parent);
        ASSERT_TRUE(parent);
        // Parents are stored by id, so the expected parent name is looked up first and the ids are
        // compared.
        EXPECT_EQ(row->parent, parent->id);
        EXPECT_EQ(row->type, want.type);
        // Compared with an explicit true, so a row that leaves its visibility out fails. The panel
        // does the hiding itself after loading, as the opening test shows.
        EXPECT_EQ(row->v, std::optional<bool>(true)) << "every node shown at load";
        // A row without text and one with an empty text are treated alike, on both sides of the
        // comparison.
        EXPECT_EQ(row->text.value_or(""), want.text.value_or("")) << "buttons without a title and empty labels";
        EXPECT_EQ(row->res, want.res);
        if (want.type == 2) {
            EXPECT_EQ(row->sel, want.res) << "the same picture pressed";
        }
        EXPECT_EQ(row->w, want.w);
        if (want.h) {
            EXPECT_EQ(row->h, want.h);
        }
        EXPECT_EQ(row->ud, want.ud);
    }
    for (const char* scaled : {"panel_bgkuang", "panel_bgimg"})
        EXPECT_EQ(rowOf(scaled)->ss, std::optional<bool>(true)) << scaled;
    EXPECT_EQ(rowOf("title")->fs, 24);
    for (const char* label : {"hc1", "hc2"})
        EXPECT_EQ(rowOf(label)->fs, 20) << label;
    EXPECT_EQ(rowOf("tabList")->d, 1);
    EXPECT_EQ(rowOf("panel_close")->ax.value_or(0), 0);
    EXPECT_EQ(rowOf("panel_close")->ay.value_or(0), 0);
    EXPECT_EQ(rowOf("panel_bgkuang")->x, 65);
    EXPECT_EQ(rowOf("panel_bgimg")->x, 30);
    EXPECT_EQ(rowOf("panel_bgimg")->y, 10);
    // The backdrop is the root's first child.
    for (const auto& r : *rows)
        if (r.parent == last.id && r.n != "panel_bgkuang") {
            // Only direct children of the root are compared: each must have a higher id than the
            // backdrop.
            EXPECT_GT(r.id, rowOf("panel_bgkuang")->id) << r.n.value_or("");
        }

    // Built: every node shown, the overlapping buttons included, the rich lines as rich labels and
    // the recipe list as a grid whose template is no child.
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "PanelGradeBreach");
    for (const auto& want : gradeBreachNodes()) {
        // The cell template and its parts are used by the list to build rows and are not part of
        // the loaded tree, so a search for them would fail.
        if (want.parent == "render" || want.name == "render")
            continue;
        auto n = root->findByName(want.name);
        ASSERT_TRUE(n) << want.name;
        EXPECT_TRUE(n->isVisible()) << want.name;
    }
    for (const char* line : {"text1", "text2", "text3", "text4"})
        EXPECT_TRUE(std::dynamic_pointer_cast<UIRichLabel>(root->findByName(line))) << line;
    auto list = std::dynamic_pointer_cast<UITableView>(root->findByName("tabList"));
    ASSERT_TRUE(list);
    EXPECT_FALSE(root->findByName("render"));
    // One recipe a row, and only the row gap of 5 between the 66-high cells.
    EXPECT_EQ(list->getCellLen(), 1);
    EXPECT_EQ(list->cellSizeForIndex(0).height, 71);

    // The back button lies over the breakthrough button, the compose switch right of them.
    auto box = [&](const char* name) {
        // A missing node gives an empty rectangle instead of a crash. The width check on btn_1
        // below catches that case for the box the others are measured against.
        auto n = root->findByName(name);
        return n ? n->getBoundingBox() : host::Rect{};
    };
    // The three buttons have the same parent, so their boxes are in the same coordinates and can
    // be compared directly.
    const host::Rect breakthrough = box("btn_1"), back = box("btn_3"), compose = box("btn_2");
    EXPECT_GT(breakthrough.size.width, 0);
    // Two boxes overlap when, on both axes, each starts before the other ends. The overlap is
    // wanted: the two buttons belong to different pages and are not shown together.
    EXPECT_TRUE(back.minX() < breakthrough.maxX() && breakthrough.minX() < back.maxX() &&
                back.minY() < breakthrough.maxY() && breakthrough.minY() < back.maxY())
        << "btn_3 overlaps btn_1";
    EXPECT_GT(compose.minX(), breakthrough.maxX()) << "btn_2 right of the button row's other buttons";
}

} // namespace panel_grade_breach_test

// The recipe-list screens. The compound screen: the opening request, both lists and the detail
// from "reqData", the success rate and the must-succeed option, the compose buttons and their lock
// (released by any push of the screen's type, gone with the screen and with a reconnection),
// category and recipe choices, the red dots and "upData1", which only ever hides a category's dot.
// The promotion screen: no opening request, the main screen's promotion pushes left alone, its
// category request and its recipe list that starts again at the first recipe. Both layouts.
#include "app/panels/forging/RecipeListScreen.h"

#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace recipe_list_screen_test {

using nlohmann::json;
using utiltest::tapThrough;

// This screen's open key differs from the type its pushes carry: the screen opens as
// "Panel_Compound", while answers come as "PanelCompound". For the promotion screen one string,
// "PanelTiSheng", serves as both.
constexpr const char* kCompound = "Panel_Compound";
constexpr const char* kPromotion = "PanelTiSheng";
// Both layouts use the same node names for their two lists, so the fixture's row helpers work on
// either screen.
constexpr const char* kCategories = "sort_itembglist";
constexpr const char* kRecipes = "data_itembglist";

// Builds one recipe record. Each item list holds [type id, count] pairs: "in" is drawn in
// item_box1 with count 1, "out" in item_box2 with count 2, "use" in item_box3 with count 5.
// Probability and expend are json rather than int so that cases can pass texts, fractions and
// values of the wrong kind.
json recipe(const std::string& name, int in, int out, int use, const json& probability, const json& expend) {
    return {{"itemname", name},
            {"hechenq", json::array({json::array({in, 1})})},
            {"hechenh", json::array({json::array({out, 2})})},
            {"xiaohao", json::array({json::array({use, 5})})},
            {"probability", probability},
            {"expend", expend}};
}

// The two recipes are opposites on purpose: the first is below 100 and has a cost, so the
// must-succeed option shows; the second is certain and free, so it hides. Many expectations rest
// on this order.
json twoRecipes() {
    return json::array({recipe("神剑", 10001, 10002, 10003, 80, 200), recipe("圣甲", 10004, 10005, 10006, 100, 0)});
}

class RecipeListFixture : public screentest::ScreenFixture {
protected:
    // The parameter hides the member of the same name. Code added to this body would read the
    // moved-from parameter, not the member.
    explicit RecipeListFixture(std::string key) : key(std::move(key)) {}

    // Pushes a JSON body and runs the frame that draws it, so that a test can look at the rows
    // straight away. Text that is not valid JSON cannot be held by a json value and goes through
    // push() with its own frames(1).
    void answer(const std::string& type, const json& body) {
        push(type, body);
        frames(1); // rows are drawn on the frame after
    }
    std::shared_ptr<UITableView> list(const std::string& name) { return widget<UITableView>(key, name); }
    // Positions count from 1, as the requests and the screen's recipeIndex() do. A missing list
    // gives null.
    host::WidgetPtr row(const std::string& listName, int64_t p) {
        auto view = list(listName);
        return view ? view->getModelByIndex(p) : nullptr;
    }
    std::vector<std::string> rowNames(const std::string& listName) {
        std::vector<std::string> out;
        auto view = list(listName);
        for (int64_t p = 1; view && p <= view->getTotalLength(); ++p) {
            auto r = row(listName, p);
            auto t = r ? std::dynamic_pointer_cast<host::Text>(r->findByName("infoname")) : nullptr;
            out.push_back(t ? t->getString() : "<none>");
        }
        return out;
    }
    // The rows of a list whose node of that name is shown.
    std::vector<int64_t> rowsShowing(const std::string& listName, const std::string& node) {
        // Missing rows and nodes are left out just like hidden ones, so an empty result says that
        // nothing is shown, not that the nodes exist.
        std::vector<int64_t> out;
        auto view = list(listName);
        for (int64_t p = 1; view && p <= view->getTotalLength(); ++p) {
            auto r = row(listName, p);
            auto n = r ? r->findByName(node) : nullptr;
            if (n && n->isVisible())
                out.push_back(p);
        }
        return out;
    }
    // The extra frame lets the selection mark and any redrawn rows settle before the test reads
    // them.
    void tapRow(const std::string& listName, int64_t p) {
        tapThrough(row(listName, p));
        frames(1);
    }
    // What a slot shows: no type id means that it holds no item, and count is the text as drawn,
    // not a number. The defaulted comparison lets EXPECT_EQ check both at once.
    struct Slot {
        std::optional<int32_t> typeId;
        std::string count;
        bool operator==(const Slot&) const = default;
    };
    // Takes the slot widget inside the named box and reads its state. The "<no slot>" marker
    // matches no expected value, so a test expecting {nullopt, ""} proves that the slot was built
    // and is empty, not merely that it was not found.
    Slot slot(const std::string& box) {
        auto p = widget(key, box);
        auto s = p ? std::dynamic_pointer_cast<host::Widget>(p->getChildByName(UIItem::kSlotName)) : nullptr;
        auto st = s ? UIItem::slotState(s) : nullptr;
        if (!st)
            return {std::nullopt, "<no slot>"};
        auto num = std::dynamic_pointer_cast<host::Text>(s->findByName("lbl_num"));
        return {st->typeId, num ? num->getString() : "<no count>"};
    }
    std::string label(const std::string& name) {
        auto t = widget<host::Text>(key, name);
        return t ? t->getString() : "<none>";
    }
    // A missing widget counts as not visible.
    bool visible(const std::string& name) {
        auto w = widget(key, name);
        return w && w->isVisible();
    }

    std::string key;
};

class RecipeListCompound : public RecipeListFixture {
protected:
    // The screen is already open when a test body starts, so its "init" request is on record.
    // Tests that compare whole request lists call forgetRequests() first.
    RecipeListCompound() : RecipeListFixture(kCompound) { open(kCompound); }

    // A null red leaves "red_data" out of the body altogether instead of sending a null member.
    // The default names give three categories, so a test can tap category 3 without naming any.
    void reqData(const json& recipes, const json& red = nullptr,
                 const json& names = json::array({"装备", "首饰", "神器"})) {
        json body{{"cmd", "reqData"}, {"data", recipes}, {"dataname", names}};
        if (!red.is_null())
            body["red_data"] = red;
        answer("PanelCompound", body);
    }
    // Carries no category names: this answer replaces the recipes, while the category rows stay as
    // they were drawn.
    void upData1(const json& recipes, const json& red = nullptr) {
        json body{{"cmd", "upData1"}, {"data", recipes}};
        if (!red.is_null())
            body["red_data"] = red;
        answer("PanelCompound", body);
    }
    // Gives the requests since the last forgetRequests() in the order sent. Reading does not clear
    // them, so a test can call it repeatedly.
    std::vector<json> sent() { return scriptsTo("gui.PanelCompound.handlePanelData"); }
    // Looks at the tick mark's node inside the box, which is drawn apart from the flag that the
    // compose request uses. Tests therefore check mustSucceed() as well.
    bool ticked() {
        auto box = widget(key, "gouxuan");
        auto tick = box ? box->findByName("dagou") : nullptr;
        return tick && tick->isVisible();
    }
    // A tap toggles, so a second call takes the tick away again.
    void tick() { tapThrough(widget(key, "gouxuan")); }
    // The must-succeed box, its text and its ingot number are shown or hidden together.
    std::optional<bool> optionShown() {
        // When the three nodes disagree the result is nullopt, which equals neither true nor
        // false. An option that is only partly hidden thus fails whichever state the test expects.
        const bool box = visible("gouxuan");
        if (box != visible("info_hechengxiaohao") || box != visible("info_hechengxiaohaonum"))
            return std::nullopt;
        return box;
    }
    RecipeListScreen* screen() { return module<RecipeListScreen>(kCompound); }
    // The compose request as the server should get it: index is the category position, key the
    // recipe position, both from 1. For example, category 3 with recipe 2 and no tick is
    // compose("hecheng", 3, 2, false). The member name "chenggogn" has to be spelled exactly this
    // way to match what the screen sends.
    static json compose(const char* action, int index, int key, bool sure) {
        return {{"actionid", action}, {"index", index}, {"key", key}, {"chenggogn", sure}};
    }
};

TEST_F(RecipeListCompound, OpeningAsksOnceAndTheAnswerFillsBothListsAndTheFirstRecipesDetail) {
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "init"}})});
    reqData(twoRecipes());
    EXPECT_EQ(rowNames(kCategories), (std::vector<std::string>{"装备", "首饰", "神器"}));
    EXPECT_EQ(rowNames(kRecipes), (std::vector<std::string>{"神剑", "圣甲"}));
    // Nothing was tapped: the first category and the first recipe are chosen by default, and the
    // detail below belongs to that recipe.
    EXPECT_EQ(rowsShowing(kCategories, "plist_panelxz"), std::vector<int64_t>{1});
    EXPECT_EQ(rowsShowing(kRecipes, "plist_chuliexz"), std::vector<int64_t>{1});
    // A count of 1 is drawn as an empty text, while 2 and 5 are written out. The same holds for
    // each item_box1 expectation, as recipe() gives that item a count of 1.
    EXPECT_EQ(slot("item_box1"), (Slot{10001, ""}));
    EXPECT_EQ(slot("item_box2"), (Slot{10002, "2"}));
    EXPECT_EQ(slot("item_box3"), (Slot{10003, "5"}));
    EXPECT_EQ(label("info_hecheng"), "合成成功几率：80%");
    EXPECT_EQ(label("info_hechengxiaohaonum"), "200");
    EXPECT_EQ(optionShown(), true);
    EXPECT_FALSE(ticked());
    EXPECT_EQ(sent().size(), 1u) << "drawing sends nothing";
}

// Two rules apply separately. The option hides only when the rate reads as a number of 100 or
// more. The cost is written only when it is a number above 0, whether or not the option shows.
TEST_F(RecipeListCompound, TheSuccessRateDecidesTheMustSucceedOptionAndTheIngotNumber) {
    struct Case {
        const char* what;
        json probability, expend;
        std::string rate, cost;
        bool option;
    };
    // Traced: 99.5 is below 100, so the option shows, with "99.5%" and "0.5" unrounded. 120 hides
    // the option, yet its cost "10" is still written to the hidden label. The text "100" is read
    // as a number and hides the option too. "很高" is no number, so it is printed as it came and the
    // option shows; an object prints as nothing before the percent sign.
    const Case cases[] = {
        {"certain", 100, 0, "合成成功几率：100%", "", false},
        {"one short, free", 99, 0, "合成成功几率：99%", "", true},
        {"one short, with a cost", 99, 50, "合成成功几率：99%", "50", true},
        {"above certain", 120, 10, "合成成功几率：120%", "10", false},
        {"numeric texts", "100", "30", "合成成功几率：100%", "30", false},
        {"a fraction", 99.5, 0.5, "合成成功几率：99.5%", "0.5", true},
        {"no number counts as below 100", "很高", "很多", "合成成功几率：很高%", "", true},
        {"of another kind", json::object(), json::array(), "合成成功几率：%", "", true},
        {"negative cost", 50, -3, "合成成功几率：50%", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run on one open screen, so each answer also has to replace what the case
        // before it left, including showing an option that was hidden.
        reqData(json::array({recipe("神剑", 10001, 10002, 10003, c.probability, c.expend)}));
        EXPECT_EQ(label("info_hecheng"), c.rate);
        EXPECT_EQ(label("info_hechengxiaohaonum"), c.cost);
        EXPECT_EQ(optionShown(), c.option);
    }
}

TEST_F(RecipeListCompound, HidingTheOptionKeepsItTickedAndTheTickGoesOutWithTheComposeRequest) {
    reqData(twoRecipes());
    tick();
    EXPECT_TRUE(ticked());
    // The flag is checked next to the drawn tick because it is what can still be read while the
    // option is hidden.
    EXPECT_TRUE(screen()->mustSucceed());
    // The same position now holds a certain recipe: the option hides but stays ticked.
    upData1(json::array({recipe("神剑", 10001, 10002, 10003, 100, 0)}));
    EXPECT_EQ(optionShown(), false);
    EXPECT_TRUE(screen()->mustSucceed());
    forgetRequests();
    tapThrough(widget(key, "Button_hec"));
    // The request says true although the player cannot see the option at this moment: what goes
    // out is the flag, not the visibility.
    EXPECT_EQ(sent(), std::vector<json>{compose("hecheng", 1, 1, true)});
    // This push also lifts the lock set by the compose request. Neither the request nor the answer
    // has cleared the tick, so it is there again as soon as the option is shown.
    upData1(twoRecipes());
    EXPECT_EQ(optionShown(), true);
    EXPECT_TRUE(ticked());
    tick();
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(screen()->mustSucceed());
}

// The two buttons share one lock. It depends on the push's type alone, so it has to be lifted
// before the body is parsed or its cmd looked at; otherwise an unreadable answer would leave both
// buttons dead until the screen is closed.
TEST_F(RecipeListCompound, AComposeRequestLocksBothButtonsUntilAnyPushOfTheScreensTypeEvenABrokenOne) {
    reqData(twoRecipes());
    forgetRequests();
    tapThrough(widget(key, "Button_hec1"));
    tapThrough(widget(key, "Button_hec1"));
    tapThrough(widget(key, "Button_hec"));
    // Of three taps on two buttons only the first gets out. The second shows that the button locks
    // itself, the third that it locks the other one.
    EXPECT_EQ(sent(), std::vector<json>{compose("hecheng1", 1, 1, false)}) << "one request while locked";
    EXPECT_TRUE(screen()->composeLocked());

    // Another screen's push leaves the lock; any push of this type lifts it, whatever it holds.
    answer("PanelCompose", json{{"cmd", "reqData"}});
    answer("PanelTiSheng", json{{"cmd", "upData1"}, {"data", json::array()}});
    EXPECT_TRUE(screen()->composeLocked());
    // In turn: an unknown cmd, a cmd that is no text, and three bodies that are no record with a
    // cmd at all.
    const json releases[] = {json{{"cmd", "somethingElse"}}, json{{"cmd", 7}}, json::array({1, 2}), json("text"),
                             json::object()};
    // Each round starts locked by the compose request of the round before, the first one by the
    // tap on Button_hec1. That is why the round ends by composing again and checking the lock.
    for (const auto& body : releases) {
        SCOPED_TRACE(body.dump());
        forgetRequests();
        answer("PanelCompound", body);
        EXPECT_FALSE(screen()->composeLocked());
        tapThrough(widget(key, "Button_hec"));
        EXPECT_EQ(sent(), std::vector<json>{compose("hecheng", 1, 1, false)});
        EXPECT_TRUE(screen()->composeLocked());
    }
    // An answer that is no JSON at all, or is cut off, releases it too; another type's does not.
    tapThrough(widget(key, "Button_hec"));
    // The same broken text under another type comes first, to show that it is the type and not the
    // parse failure that decides.
    push("PanelCompose", "not json");
    frames(1);
    EXPECT_TRUE(screen()->composeLocked());
    for (const char* broken : {"not json", R"({"cmd":"reqData","data":[)", ""}) {
        SCOPED_TRACE(broken);
        // Guards the round: without a lock at this point the release checked below would prove
        // nothing.
        ASSERT_TRUE(screen()->composeLocked());
        push("PanelCompound", broken);
        frames(1);
        EXPECT_FALSE(screen()->composeLocked());
        forgetRequests();
        tapThrough(widget(key, "Button_hec"));
        EXPECT_EQ(sent(), std::vector<json>{compose("hecheng", 1, 1, false)});
    }
    EXPECT_EQ(rowNames(kRecipes), (std::vector<std::string>{"神剑", "圣甲"})) << "those pushes drew nothing";
}

TEST_F(RecipeListCompound, TheLockEndsWithTheScreenAndWithAReconnection) {
    reqData(twoRecipes());
    tapThrough(widget(key, "Button_hec"));
    ASSERT_TRUE(screen()->composeLocked());
    close(kCompound);
    ASSERT_FALSE(isOpen(kCompound));
    open(kCompound);
    reqData(twoRecipes());
    forgetRequests();
    tapThrough(widget(key, "Button_hec"));
    EXPECT_EQ(sent(), std::vector<json>{compose("hecheng", 1, 1, false)}) << "reopened while locked: unlocked";

    // A reconnection enters a new game scene: the old panel layer leaves and closes every screen.
    ASSERT_TRUE(screen()->composeLocked());
    // Takes the whole layer out of the scene instead of closing the screen by its key, so the
    // screen has to go through the layer's own teardown.
    panels->removeFromParent();
    EXPECT_FALSE(isOpen(kCompound));
    // The fixture's pointer must move to the new layer, as the old one has left the scene. The
    // frame after adding it lets the layer settle before a screen is opened on it.
    panels = LayerPanel::create(panel_all());
    scene->addChild(panels, 50);
    frames(1);
    open(kCompound);
    ASSERT_TRUE(isOpen(kCompound));
    // Has to be checked before reqData(), because that push is of the screen's type and would lift
    // the lock by itself.
    EXPECT_FALSE(screen()->composeLocked());
    reqData(twoRecipes());
    forgetRequests();
    tapThrough(widget(key, "Button_hec1"));
    EXPECT_EQ(sent(), std::vector<json>{compose("hecheng1", 1, 1, false)});
}

TEST_F(RecipeListCompound, AnotherRecipeUnticksTheOptionAndAnotherCategoryDoesNot) {
    reqData(twoRecipes());
    tick();
    forgetRequests();
    // The selected category sends nothing; another one asks for its recipes and keeps the tick.
    tapRow(kCategories, 1);
    EXPECT_TRUE(sent().empty());
    tapRow(kCategories, 3);
    // The category position goes out in "index". The mark moves at once, without waiting for the
    // recipes to arrive.
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "upData"}, {"index", 3}})});
    EXPECT_EQ(rowsShowing(kCategories, "plist_panelxz"), std::vector<int64_t>{3});
    EXPECT_TRUE(ticked());
    // Changing the category keeps the recipe position, and the old recipe list stays drawn until
    // an answer comes.
    EXPECT_EQ(screen()->recipeIndex(), 1);

    // The selected recipe changes nothing; another one unticks and shows its detail.
    tapRow(kRecipes, 1);
    // Tapping the row that is already chosen is no new choice, so the tick survives. Only a real
    // change of position clears it.
    EXPECT_TRUE(ticked());
    tapRow(kRecipes, 2);
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(screen()->mustSucceed());
    EXPECT_EQ(rowsShowing(kRecipes, "plist_chuliexz"), std::vector<int64_t>{2});
    EXPECT_EQ(slot("item_box1"), (Slot{10004, ""}));
    EXPECT_EQ(label("info_hecheng"), "合成成功几率：100%");
    EXPECT_EQ(optionShown(), false);

    forgetRequests();
    tapThrough(widget(key, "Button_hec"));
    // No answer came for category 3, so the request joins the new category position with the
    // recipe position chosen in the list still on screen.
    EXPECT_EQ(sent(), std::vector<json>{compose("hecheng", 3, 2, false)});
}

// Position 2 is kept while the new list has one recipe, so no row is marked and the detail has
// nothing to draw. It must then be blanked, or the previous recipe's items and rate would stay
// next to a list that does not contain them.
TEST_F(RecipeListCompound, TheKeptRecipePositionOfAShorterCategoryShowsAnEmptyDetail) {
    reqData(twoRecipes());
    tapRow(kRecipes, 2);
    tapRow(kCategories, 2);
    upData1(json::array({recipe("戒指", 10007, 10008, 10009, 60, 20)}));
    EXPECT_EQ(screen()->recipeIndex(), 2) << "the position stays as it was";
    EXPECT_TRUE(rowsShowing(kRecipes, "plist_chuliexz").empty());
    EXPECT_EQ(slot("item_box1"), (Slot{std::nullopt, ""}));
    EXPECT_EQ(slot("item_box3"), (Slot{std::nullopt, ""}));
    // Fully blank, without even the percent sign: there is no recipe at this position. A position
    // that holds an unreadable row gives the text with a bare "%" instead.
    EXPECT_EQ(label("info_hecheng"), "");
    EXPECT_EQ(optionShown(), false);
    // The one recipe there is still chosen by a tap.
    tapRow(kRecipes, 1);
    // Row 1 differs from the kept position 2, so the tap counts as a new choice and fills the
    // detail.
    EXPECT_EQ(slot("item_box1"), (Slot{10007, ""}));
    EXPECT_EQ(label("info_hecheng"), "合成成功几率：60%");
}

// The flags are a list per category with one entry per recipe. A category has a dot when any of
// its entries is set; the recipe rows take their dots from the selected category's list, here the
// first.
TEST_F(RecipeListCompound, RedDotsFollowTheFlagsOfTheFullAnswer) {
    struct Case {
        const char* what;
        json red;
        std::vector<int64_t> categories, recipes;
    };
    // Traced for the first case: category 1 has [false, true], so it gets a dot and so does recipe
    // 2; category 2 has [true] and gets a dot; category 3 is empty and gets none. In the case with
    // [null, 0] the 0 counts as set, so recipe 2 and category 1 show dots.
    const Case cases[] = {
        {"flags per category and recipe",
         json::array({json::array({false, true}), json::array({true}), json::array()}),
         {1, 2},
         {2}},
        {"none set", json::array({json::array({false, false}), json::array({false})}), {}, {}},
        {"a category without a list", json::array({true, json::array({true})}), {2}, {}},
        {"not a list", json{{"1", json::array({true})}}, {}, {}},
        {"set means neither false nor null", json::array({json::array({nullptr, 0})}), {1}, {2}},
        {"missing", nullptr, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.red.is_null())
            reqData(twoRecipes());
        else
            reqData(twoRecipes(), c.red);
        EXPECT_EQ(rowsShowing(kCategories, "img_red_dot"), c.categories);
        EXPECT_EQ(rowsShowing(kRecipes, "img_red_dot"), c.recipes);
    }
}

TEST_F(RecipeListCompound, ARecipeAnswerOnlyEverHidesTheSelectedCategorysDot) {
    // Category 1 is selected from here until the tap on category 3, so only its dot can change in
    // the recipe answers before that.
    reqData(twoRecipes(), json::array({json::array({true, false}), json::array({false}), json::array({true})}));
    ASSERT_EQ(rowsShowing(kCategories, "img_red_dot"), (std::vector<int64_t>{1, 3}));

    // A flag still set keeps the dot; the other categories' flags draw nothing.
    upData1(twoRecipes(), json::array({json::array({false, true}), json::array({true}), json::array({false})}));
    // Category 2 is flagged in this answer and still gets no dot; category 3 is no longer flagged
    // and still keeps its own. Recipe dots do follow the answer, in both directions.
    EXPECT_EQ(rowsShowing(kCategories, "img_red_dot"), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(rowsShowing(kRecipes, "img_red_dot"), std::vector<int64_t>{2});

    // No flag of the selected category left: its dot goes, and a later flag does not bring it back.
    upData1(twoRecipes(), json::array({json::array({false, false})}));
    EXPECT_EQ(rowsShowing(kCategories, "img_red_dot"), std::vector<int64_t>{3});
    EXPECT_TRUE(rowsShowing(kRecipes, "img_red_dot").empty());
    upData1(twoRecipes(), json::array({json::array({true, true}), json::array({true})}));
    // Recipe dots come back with the new flags, but the selected category's dot does not: only a
    // full answer can show it again.
    EXPECT_EQ(rowsShowing(kCategories, "img_red_dot"), std::vector<int64_t>{3});
    EXPECT_EQ(rowsShowing(kRecipes, "img_red_dot"), (std::vector<int64_t>{1, 2}));

    // Without flags at all the selected category's dot goes too.
    tapRow(kCategories, 3);
    upData1(twoRecipes());
    // Missing flags count as none set, so the dot on category 3, the last one left, goes out.
    EXPECT_TRUE(rowsShowing(kCategories, "img_red_dot").empty());
    EXPECT_TRUE(rowsShowing(kRecipes, "img_red_dot").empty());
    // A full answer draws the dots anew.
    reqData(twoRecipes(), json::array({json::array({true})}));
    EXPECT_EQ(rowsShowing(kCategories, "img_red_dot"), std::vector<int64_t>{1});
}

// Each row here is wrong in another way: a text in place of a record, fields of the wrong kind,
// and an id too large for a type id. The rows keep their positions all the same, so a tap on row 2
// or 3 still reaches the matching entry.
TEST_F(RecipeListCompound, MalformedAnswersDrawWhatTheyCanAndCrashNothing) {
    reqData(json::array({json("神剑"),
                         json{{"itemname", 5},
                              {"hechenq", "x"},
                              {"hechenh", json::array({json("y")})},
                              {"xiaohao", json::array({json::array({"10003", 1e300})})}},
                         json{{"hechenq", json::array({json::array({5e12, 1})})}}}),
            json::array({json::array({true, true, true})}), json::array({"装备", 12, json::object(), nullptr}));
    // A number is drawn as its text, so 12 becomes "12"; an object or null gives an empty name,
    // and its row stays.
    EXPECT_EQ(rowNames(kCategories), (std::vector<std::string>{"装备", "12", "", ""}));
    EXPECT_EQ(rowNames(kRecipes), (std::vector<std::string>{"", "5", ""}));
    EXPECT_EQ(slot("item_box1"), (Slot{std::nullopt, ""}));
    EXPECT_EQ(label("info_hecheng"), "合成成功几率：%") << "a row that is no record still has a position";
    tapRow(kRecipes, 2);
    EXPECT_EQ(slot("item_box1"), (Slot{std::nullopt, ""}));
    EXPECT_EQ(slot("item_box2"), (Slot{std::nullopt, ""}));
    // The id "10003" came as a text and is still read as a number. Only the id is compared,
    // because the count beside it is 1e300.
    EXPECT_EQ(slot("item_box3").typeId, 10003);
    tapRow(kRecipes, 3);
    EXPECT_EQ(slot("item_box1"), (Slot{std::nullopt, ""})) << "an id beyond 32 bits";

    // Lists of another kind are empty lists.
    answer("PanelCompound", json{{"cmd", "reqData"}, {"data", "x"}, {"dataname", 3}, {"red_data", "y"}});
    // Names of the wrong kind empty this screen's category list. The promotion screen instead
    // ignores an answer whose "dataname" is no list.
    EXPECT_TRUE(rowNames(kCategories).empty());
    EXPECT_TRUE(rowNames(kRecipes).empty());
    EXPECT_EQ(label("info_hecheng"), "");
    // An answer without "data" is taken as one with no recipes.
    answer("PanelCompound", json{{"cmd", "upData1"}});
    EXPECT_TRUE(rowNames(kRecipes).empty());
    EXPECT_TRUE(isOpen(kCompound));
}

class RecipeListPromotion : public RecipeListFixture {
protected:
    RecipeListPromotion() : RecipeListFixture(kPromotion) { open(kPromotion); }

    // Always sends the names as a list, which is what makes this screen accept the answer as its
    // own.
    void reqData(const json& recipes, const json& names = json::array({"一阶", "二阶"})) {
        answer("PanelTiSheng", json{{"cmd", "reqData"}, {"data", recipes}, {"dataname", names}});
    }
    std::vector<json> sent() { return scriptsTo("gui.PanelTiSheng.handlePanelData"); }
};

TEST_F(RecipeListPromotion, OpensSilentlyAndLeavesTheMainScreensPromotionListAlone) {
    EXPECT_TRUE(sent().empty()) << "the screen waits for the server";
    json recipes = twoRecipes();
    recipes.push_back(recipe("勋章", 10011, 10012, 10013, 90, 40));
    reqData(recipes);
    EXPECT_EQ(rowNames(kCategories), (std::vector<std::string>{"一阶", "二阶"}));
    EXPECT_EQ(rowNames(kRecipes), (std::vector<std::string>{"神剑", "圣甲", "勋章"}));
    EXPECT_EQ(slot("item_box2"), (Slot{10002, "2"}));
    EXPECT_EQ(label("info_hecheng"), "合成成功几率：80%");
    EXPECT_EQ(label("info_hechengxiaohaonum"), "200");

    // The main screen's list: same type and cmd, no category names.
    const json promotions = json::array({{{"id", 4}, {"name", "提升"}}});
    // The screen tells its own answer from the main screen's by "dataname" being a list. Missing,
    // null and plain text all fail that test, and the push must then be ignored as a whole: a
    // partial draw would replace the recipes with promotion records.
    for (const json& body : {json{{"cmd", "reqData"}, {"data", promotions}},
                             json{{"cmd", "reqData"}, {"data", promotions}, {"dataname", nullptr}},
                             json{{"cmd", "reqData"}, {"data", promotions}, {"dataname", "一阶"}}}) {
        SCOPED_TRACE(body.dump());
        answer("PanelTiSheng", body);
        EXPECT_EQ(rowNames(kCategories), (std::vector<std::string>{"一阶", "二阶"}));
        EXPECT_EQ(rowNames(kRecipes), (std::vector<std::string>{"神剑", "圣甲", "勋章"}));
        EXPECT_EQ(label("info_hecheng"), "合成成功几率：80%");
    }
    EXPECT_TRUE(sent().empty());
}

TEST_F(RecipeListPromotion, CategoriesAskAndANewRecipeListStartsAtItsFirstRecipe) {
    json recipes = twoRecipes();
    recipes.push_back(recipe("勋章", 10011, 10012, 10013, 90, 40));
    reqData(recipes);
    // Recipe 3 is chosen so that the later jump back to the first one can be seen.
    tapRow(kRecipes, 3);
    EXPECT_EQ(rowsShowing(kRecipes, "plist_chuliexz"), std::vector<int64_t>{3});
    EXPECT_EQ(slot("item_box1"), (Slot{10011, ""}));
    EXPECT_EQ(label("info_hechengxiaohaonum"), "40");

    tapRow(kCategories, 1);
    // The first category is already selected, so tapping it asks for nothing.
    EXPECT_TRUE(sent().empty());
    tapRow(kCategories, 2);
    EXPECT_EQ(sent(), std::vector<json>{json({{"actionid", "upData"}, {"index", 2}})});
    EXPECT_EQ(rowsShowing(kCategories, "plist_panelxz"), std::vector<int64_t>{2});

    // The mark and the detail agree on the first recipe of the new list.
    answer("PanelTiSheng", json{{"cmd", "upData1"},
                                {"data", json::array({recipe("玉佩", 10021, 10022, 10023, 70, 0),
                                                      recipe("宝珠", 10031, 10032, 10033, 50, 0),
                                                      recipe("法印", 10041, 10042, 10043, 40, 9)})}});
    EXPECT_EQ(rowNames(kRecipes), (std::vector<std::string>{"玉佩", "宝珠", "法印"}));
    // The new list has three recipes as well, so the old position 3 would still be valid. Landing
    // on 1 shows that the position is reset and not just cut to the list's length. The compound
    // screen keeps its position in the same situation.
    EXPECT_EQ(rowsShowing(kRecipes, "plist_chuliexz"), std::vector<int64_t>{1});
    EXPECT_EQ(slot("item_box1"), (Slot{10021, ""}));
    EXPECT_EQ(label("info_hecheng"), "合成成功几率：70%");
    // A cost of 0 is written as an empty text here too, replacing the "40" of the recipe shown
    // before.
    EXPECT_EQ(label("info_hechengxiaohaonum"), "");

    tapRow(kRecipes, 2);
    EXPECT_EQ(slot("item_box1"), (Slot{10031, ""}));
    EXPECT_EQ(rowsShowing(kRecipes, "plist_chuliexz"), std::vector<int64_t>{2});
    EXPECT_EQ(sent().size(), 1u) << "recipes send nothing";
}

// The answer holds what would draw dots and hide the option on the compound screen: a set flag, a
// rate of 100 and no cost. This screen must take the recipe and ignore the rest.
TEST_F(RecipeListPromotion, HasNoDotsNoOptionAndNeverHidesTheIngotNumber) {
    answer("PanelTiSheng", json{{"cmd", "reqData"},
                                {"data", json::array({recipe("神剑", 10001, 10002, 10003, 100, 0)})},
                                {"dataname", json::array({"一阶"})},
                                {"red_data", json::array({json::array({true})})}});
    EXPECT_TRUE(rowsShowing(kCategories, "img_red_dot").empty());
    EXPECT_TRUE(rowsShowing(kRecipes, "img_red_dot").empty());
    EXPECT_TRUE(visible("info_hechengxiaohaonum")) << "a certain recipe leaves the number where it is";
    answer("PanelTiSheng", json{{"cmd", "upData1"}, {"data", json::array({recipe("x", 1, 2, 3, 10, 7)})}});
    EXPECT_TRUE(visible("info_hechengxiaohaonum"));
    EXPECT_EQ(label("info_hechengxiaohaonum"), "7");
    EXPECT_TRUE(sent().empty());
}

// --- layouts

struct RecipeLayoutRow {
    // Only the first name has to be unique in the whole file. Later ones are looked up below their
    // parent, so "infoname" can stand in both row templates.
    std::vector<std::string> path; // names from a node that is unique in the file down to the row
    int type = 0;
    // Without a value the text is not compared. An empty text is a real expectation: the node must
    // have a text and it must be empty.
    std::optional<std::string> text = std::nullopt;
    bool visible = true;
};

// The row at the end of a path of names, each below the one before.
const UILayoutNode* layoutRow(const std::vector<UILayoutNode>& rows, const std::vector<std::string>& path) {
    // Unset for the first name, which may therefore match at any depth; from then on it holds the
    // id that the next row must name as its parent. The result points into the caller's rows and
    // is valid only as long as they are.
    std::optional<int64_t> parent;
    const UILayoutNode* found = nullptr;
    for (const auto& name : path) {
        found = nullptr;
        for (const auto& r : rows)
            if (r.n == name && (!parent || r.parent == *parent)) {
                found = &r;
                break;
            }
        // A row without an id cannot be the parent of another, so the path ends there. This
        // applies to the last name too.
        if (!found || !found->id)
            return nullptr;
        parent = *found->id;
    }
    return found;
}

// Checks the file twice: first its raw rows, then the widget tree that the loader builds from
// them. A failed ASSERT leaves only this function, and the calling test goes on, which is why
// callers read and check the rows again for themselves.
void checkLayout(const std::string& path, const std::vector<RecipeLayoutRow>& want) {
    SCOPED_TRACE(path);
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->empty());
    const UILayoutNode& root = rows->back();
    EXPECT_EQ(root.parent, 0) << "the root row stands last";
    EXPECT_EQ(root.n, "Canvas");
    EXPECT_EQ(root.type, 0);
    EXPECT_EQ(root.w, 1225);
    EXPECT_EQ(root.h, 829);
    for (const auto& w : want) {
        std::string trace;
        for (const auto& n : w.path)
            trace += "/" + n;
        SCOPED_TRACE(trace);
        const UILayoutNode* r = layoutRow(*rows, w.path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->type, w.type);
        if (w.text) {
            EXPECT_EQ(r->text.value_or("<none>"), *w.text);
        }
        // A row that does not say whether it is visible counts as hidden.
        EXPECT_EQ(r->v.value_or(false), w.visible);
    }

    auto view = UILayoutLoader::load(path);
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->getContentSize().width, 1225);
    EXPECT_FLOAT_EQ(view->getContentSize().height, 829);
    // The two lists take one recipe or category per row, from their templates.
    const std::pair<const char*, host::Size> lists[] = {{"sort_itembglist", {190, 80}}, {"data_itembglist", {220, 65}}};
    for (const auto& [name, cell] : lists) {
        auto list = std::dynamic_pointer_cast<UITableView>(view->findByName(name));
        ASSERT_TRUE(list) << name;
        // One cell per line makes a list position the same as a row number, which the 1-based
        // positions in the requests rely on.
        EXPECT_EQ(list->getCellLen(), 1) << name;
        EXPECT_EQ(list->getCellSize(), cell) << name;
    }
    // The drag strip hangs from the root along its top edge; the background holds the rest.
    auto strip = view->getChildByName("test");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getContentSize(), (host::Size{1110, 70}));
    // The strip's position plus its height of 70 has to reach the root's height: 759 + 70 = 829.
    EXPECT_FLOAT_EQ(strip->getPositionY() + 70, 829);
    // The strip and the background, nothing else: any further node put directly under the root
    // fails here.
    EXPECT_EQ(view->getChildrenCount(), 2u);
}

TEST(RecipeListLayouts, TheCompoundLayoutHasEveryNamedNodeAsItsTableGivesIt) {
    // Selection marks, red dots, the tick and the whole must-succeed option start hidden, so a
    // screen still waiting for its first answer shows none of them.
    const std::vector<RecipeLayoutRow> want = {
        {{"sort_itembglist"}, 9},
        {{"sort_itembglist", "render"}, 0},
        {{"sort_itembglist", "render", "plist_panel"}, 1},
        {{"sort_itembglist", "render", "plist_panel", "plist_panelxz"}, 1, std::nullopt, false},
        {{"sort_itembglist", "render", "plist_panel", "infoname"}, 3},
        {{"sort_itembglist", "render", "plist_panel", "img_red_dot"}, 1, std::nullopt, false},
        {{"data_itembglist"}, 9},
        {{"data_itembglist", "render"}, 0},
        {{"data_itembglist", "render", "plist_chulie"}, 1},
        {{"data_itembglist", "render", "plist_chulie", "plist_chuliexz"}, 1, std::nullopt, false},
        {{"data_itembglist", "render", "plist_chulie", "infoname"}, 3},
        {{"data_itembglist", "render", "plist_chulie", "img_red_dot"}, 1, std::nullopt, false},
        {{"tpian1"}, 1},
        {{"tpian1", "Label1"}, 3, "合成效果"},
        {{"tpian1", "item_box1"}, 1},
        {{"tpian1", "item_box2"}, 1},
        {{"tpian1", "info_hecheng"}, 3, ""},
        {{"tpian2"}, 1},
        {{"tpian2", "Label2"}, 3, "消耗"},
        {{"tpian2", "item_box3"}, 1},
        {{"Button_hec"}, 2, "合成1次"},
        {{"Button_hec1"}, 2, "合成10次"},
        {{"gouxuan"}, 1, std::nullopt, false},
        {{"gouxuan", "dagou"}, 1, std::nullopt, false},
        {{"info_hechengxiaohao"}, 3, "消耗                 元宝必定成功", false},
        {{"info_hechengxiaohaonum"}, 3, std::nullopt, false},
        {{"panel_close"}, 2},
        {{"test"}, 14},
    };
    checkLayout("uilayout/PanelCompound.uif", want);
    auto rows = UILayoutLoader::readRows("uilayout/PanelCompound.uif");
    ASSERT_TRUE(rows);
    for (const char* name : {"sort_itembglist", "data_itembglist"})
        EXPECT_EQ(layoutRow(*rows, {name})->ud.value_or(""), "1|1|0|0") << name;
    // Colours are compared as the raw text in the file. A node without one reads as an empty text
    // and fails.
    EXPECT_EQ(layoutRow(*rows, {"info_hecheng"})->color.value_or(""), "255|0|0");
    EXPECT_EQ(layoutRow(*rows, {"info_hechengxiaohao"})->color.value_or(""), "255|0|0");
    EXPECT_EQ(layoutRow(*rows, {"info_hechengxiaohaonum"})->color.value_or(""), "0|255|0");
}

TEST(RecipeListLayouts, ThePromotionLayoutHasTheNodesItsScreenUses) {
    // Unlike in the compound layout, the ingot number starts visible and empty. That fits a screen
    // which never shows or hides it and only writes its text.
    const std::vector<RecipeLayoutRow> want = {
        {{"sort_itembglist"}, 9},
        {{"sort_itembglist", "render", "plist_panel", "plist_panelxz"}, 1, std::nullopt, false},
        {{"sort_itembglist", "render", "plist_panel", "infoname"}, 3},
        {{"data_itembglist"}, 9},
        {{"data_itembglist", "render", "plist_chulie", "plist_chuliexz"}, 1, std::nullopt, false},
        {{"data_itembglist", "render", "plist_chulie", "infoname"}, 3},
        {{"item_box1"}, 1},
        {{"item_box2"}, 1},
        {{"item_box3"}, 1},
        {{"info_hecheng"}, 3, ""},
        {{"info_hechengxiaohaonum"}, 3, ""},
        {{"panel_close"}, 2},
        {{"test"}, 14},
    };
    checkLayout("uilayout/PanelTiSheng.uif", want);
    // A screen for viewing only: no compose buttons or must-succeed option that would do nothing.
    auto rows = UILayoutLoader::readRows("uilayout/PanelTiSheng.uif");
    ASSERT_TRUE(rows);
    // Counts the name over all rows at any depth, so even a hidden leftover node fails.
    for (const char* absent : {"Button_hec", "Button_hec1", "gouxuan", "dagou", "info_hechengxiaohao"})
        EXPECT_EQ(std::count_if(rows->begin(), rows->end(), [&](const UILayoutNode& r) { return r.n == absent; }), 0)
            << absent;
}

} // namespace recipe_list_screen_test

// The special forging screen through the real panel manager: the kind tabs and their styling, the
// recipe rows, the row choice and the highlight, the product frame and the material row with its
// gap rule, the combine request, answers that are empty, missing or malformed, and the layout's
// named widgets.
#include "app/panels/forging/PanelSpecialForge.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"
#include "host/TouchDispatcher.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace panel_special_forge_test {

using nlohmann::json;
using utiltest::tapThrough;

// The three constants serve different lookups: the key finds the open panel and its widgets, the
// path filters the recorded requests, and the type addresses a pushed answer to this screen. Key
// and type hold the same text, yet each helper needs its own.
constexpr const char* kSpecialForgeKey = "PanelSpecialForge";
constexpr const char* kSpecialForgePath = "gui.PanelSpecialForge.handlePanelData";
constexpr const char* kSpecialForgeType = "PanelSpecialForge";

// A slot's type id and count, as drawn (a count of 1 shows none); {0, ""} for an empty slot.
struct Shown {
    // Zero is also what an unfilled slot reads as, so a default Shown compares equal to an empty
    // slot.
    int32_t typeId = 0;
    std::string count;
    bool operator==(const Shown&) const = default;
};
// GoogleTest finds this operator through the namespace of Shown and prints failed comparisons with
// it, for example {10002 x'2'}. Without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{" << s.typeId << " x'" << s.count << "'}";
}

// Drives the open screen from outside: answer() pushes recipes as the server would, taps go to
// real widgets, and the readers below look at the drawn nodes rather than at the panel's own data.
// A test can therefore tell the chosen number, from screen()->chosen(), apart from the row that is
// marked, from highlighted().
class SpecialForge : public screentest::ScreenFixture {
protected:
    SpecialForge() {
        // Configurations exist for ids 10001 to 10010 before the panel opens, because rows take
        // the product's name from them. Id 20000 in the malformed recipe test lies outside this
        // range on purpose of having no name.
        for (int32_t id = 10001; id <= 10010; ++id) {
            ItemCfg c;
            c.Id = id;
            c.Name = "神装" + std::to_string(id);
            ItemConfig.LoadConfig(c);
        }
        // Opening already sends the request for kind 1. It stays in the record, so a test that
        // counts later requests either calls forgetRequests() first or expects this one too.
        open(kSpecialForgeKey);
        frames(1);
    }

    static json pairs(std::initializer_list<std::pair<int, int>> list) {
        // Starting from an explicit array makes an empty list come out as [] and not as null. Two
        // pairs such as {10007, 3} and {10008, 1} become [[10007,3],[10008,1]].
        json out = json::array();
        for (auto [id, n] : list)
            out.push_back({id, n});
        return out;
    }
    // The product is wrapped in a list of one pair, so product 10002 with count 2 gives
    // "conflate": [[10002,2]]. The materials are taken as raw json so that a test can pass entries
    // that are not pairs.
    static json recipe(int product, int count, json items, const std::string& info = "", int recommend = 0) {
        return {{"conflate", pairs({{product, count}})},
                {"items", std::move(items)},
                {"info", info},
                {"isRecommend", recommend}};
    }
    // Three recipes: products 10001, 10002 and 10003 with one, two and three materials.
    static json three() {
        return json::array({recipe(10001, 1, pairs({{10007, 2}}), "一阶", 1),
                            recipe(10002, 2, pairs({{10007, 3}, {10008, 1}}), "二阶"),
                            recipe(10003, 1, pairs({{10007, 1}, {10008, 2}, {10009, 3}}), "三阶", 1)});
    }
    void answer(const json& recipes) {
        push(kSpecialForgeType, json{{"cmd", "reqData"}, {"confData", recipes}});
        frames(1); // the rows are drawn on the frame after
    }

    std::vector<json> sent() { return scriptsTo(kSpecialForgePath); }
    PanelSpecialForge* screen() { return module<PanelSpecialForge>(kSpecialForgeKey); }
    std::shared_ptr<UITableView> list() { return widget<UITableView>(kSpecialForgeKey, "mapTypelist"); }
    // Rows are numbered from 1. The result is null while a row is scrolled out of view, which the
    // scroll test uses to prove that a row was really dropped.
    host::WidgetPtr cell(int64_t row) { return list() ? list()->getModelByIndex(row) : nullptr; }
    // Gives null when the row is not drawn, when the name is not found or when the widget is not a
    // T. Callers that dereference the result at once depend on the row being in view.
    template <class T = host::Widget> std::shared_ptr<T> inCell(int64_t row, const std::string& name) {
        auto c = cell(row);
        return c ? std::dynamic_pointer_cast<T>(c->findByName(name)) : nullptr;
    }
    // Reads the visible marks of drawn rows, and rows out of view are passed over. An empty result
    // therefore means that no drawn row is marked, not that no row is chosen.
    std::vector<int64_t> highlighted() {
        std::vector<int64_t> out;
        for (int64_t row = 1; row <= list()->getTotalLength(); ++row)
            if (auto mark = inCell(row, "guangxiao"); mark && mark->isVisible())
                out.push_back(row);
        return out;
    }
    static Shown slotOf(const host::NodePtr& frame) {
        auto slot = frame ? frame->getChildByName(UIItem::kSlotName) : nullptr;
        auto st = UIItem::slotState(slot);
        if (!st || !st->typeId || *st->typeId == 0)
            return {};
        // A filled slot without its count label yields "<no count>" instead of an empty text, so
        // that it cannot pass for a slot with a count of 1.
        auto count = std::dynamic_pointer_cast<host::Text>(slot->findByName("lbl_num"));
        return {*st->typeId, count ? count->getString() : "<no count>"};
    }
    Shown product() { return slotOf(widget(kSpecialForgeKey, "equipIcon")); }
    // The material rows in the material panel.
    std::vector<host::NodePtr> rows() {
        std::vector<host::NodePtr> out;
        if (auto panel = widget(kSpecialForgeKey, "PanelSpecialForge_dadiban"))
            for (const auto& c : panel->getChildren())
                if (c->getName() == PanelSpecialForge::kMaterialRow)
                    out.push_back(c);
        return out;
    }
    std::vector<int32_t> materials() {
        auto all = rows();
        std::vector<int32_t> out;
        // Anything but exactly one material row is reported as its negated number: two rows left
        // over give {-2} and none gives {0}. A single row without cells gives an empty vector, so
        // the cases stay distinct.
        if (all.size() != 1)
            return {-static_cast<int32_t>(all.size())};
        for (const auto& c : all.front()->getChildren())
            out.push_back(slotOf(c).typeId);
        return out;
    }
    // The space between neighbouring material cells, or -1 with fewer than two.
    float gap() {
        auto all = rows();
        if (all.size() != 1 || all.front()->getChildren().size() < 2)
            return -1;
        const auto& cells = all.front()->getChildren();
        // The distance between two cells' positions includes one cell's width, which is taken off:
        // positions kCellSize + 50 apart give a gap of 50.
        return cells[1]->getPositionX() - cells[0]->getPositionX() - UIItem::kCellSize;
    }
    static json kindRequest(int kind) { return {{"actionid", "reqData"}, {"type", kind}}; }
    // Requests are compared as whole json objects, so an extra or renamed field in the panel's
    // request fails the tests as much as a wrong number does.
    static json combine(int kind, int index) { return {{"actionid", "conflate"}, {"type", kind}, {"index", index}}; }
};

TEST_F(SpecialForge, OpeningAsksForKindOneAndEachTabStylesItselfAndAsks) {
    EXPECT_EQ(sent(), std::vector<json>{kindRequest(1)});
    // The ASSERT macros return from this lambda only, so a missing tab or label ends the current
    // styling check while the test itself goes on. They also require that the lambda returns
    // nothing.
    auto styled = [&](int current) {
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(testing::Message() << "current " << current << ", tab " << k);
            auto tab = widget(kSpecialForgeKey, "btn_" + std::to_string(k));
            ASSERT_TRUE(tab);
            auto label = std::dynamic_pointer_cast<host::Text>(tab->findByName("btnLabel"));
            ASSERT_TRUE(label);
            // Exactly one tab may be on. Checking the other three as well catches a tab that keeps
            // its style after another one is tapped.
            const bool on = k == current;
            EXPECT_EQ(tab->isHighlighted(), on);
            EXPECT_EQ(tab->isBright(), on);
            const host::Color4B want = on ? host::Color4B{255, 230, 165, 255} : host::Color4B{255, 255, 255, 255};
            EXPECT_EQ(label->getTextColor().r, want.r);
            EXPECT_EQ(label->getTextColor().g, want.g);
            EXPECT_EQ(label->getTextColor().b, want.b);
        }
    };
    styled(1);
    // Each step in this order changes the kind, starting from kind 1, and the last one returns to
    // 1. The tap after the loop then hits the tab that is already current.
    for (int k : {3, 2, 4, 1}) {
        forgetRequests();
        tapThrough(widget(kSpecialForgeKey, "btn_" + std::to_string(k)));
        EXPECT_EQ(sent(), std::vector<json>{kindRequest(k)}) << k;
        EXPECT_EQ(screen()->kind(), k);
        styled(k);
    }
    // The current kind's tab asks again.
    forgetRequests();
    tapThrough(widget(kSpecialForgeKey, "btn_1"));
    EXPECT_EQ(sent(), std::vector<json>{kindRequest(1)});
}

TEST_F(SpecialForge, AnAnswerFillsOneRowPerRecipeAndDrawsTheFirst) {
    answer(three());
    ASSERT_EQ(list()->getTotalLength(), 3);
    // Counts of 1 are expected as an empty text, so only the second recipe, with count 2, shows a
    // number.
    const Shown icons[] = {{10001, ""}, {10002, "2"}, {10003, ""}};
    const char* infos[] = {"一阶", "二阶", "三阶"};
    const bool tags[] = {true, false, true};
    for (int64_t row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        const auto i = static_cast<size_t>(row - 1);
        EXPECT_EQ(slotOf(inCell(row, "icon")), icons[i]);
        // With touch off, a tap on the icon falls through to the row beneath it and chooses that
        // row instead of opening tips.
        EXPECT_FALSE(inCell(row, "icon")->isTouchEnabled());
        auto name = inCell<host::Text>(row, "LabelName");
        auto info = inCell<host::Text>(row, "LabelName1");
        ASSERT_TRUE(name && info);
        EXPECT_EQ(name->getString(), "神装" + std::to_string(icons[i].typeId));
        EXPECT_EQ(info->getString(), infos[i]);
        for (const auto& label : {name, info}) {
            EXPECT_TRUE(label->getOutline().enabled);
            EXPECT_EQ(label->getOutline().size, 1);
            // Colour components are not negative, so a sum of 0 is reached only by black.
            EXPECT_EQ(label->getOutline().color.r + label->getOutline().color.g + label->getOutline().color.b, 0);
        }
        EXPECT_EQ(inCell(row, "biaoqian_tj")->isVisible(), tags[i]);
    }
    EXPECT_EQ(highlighted(), std::vector<int64_t>{1});
    EXPECT_EQ(product(), (Shown{10001, ""}));
    EXPECT_EQ(materials(), std::vector<int32_t>{10007});
    const auto row = rows().front();
    EXPECT_FLOAT_EQ(row->getPositionX(), 770);
    EXPECT_FLOAT_EQ(row->getPositionY(), 200);
}

TEST_F(SpecialForge, TheRowIconShowsNoTipsAndTheProductFrameDoes) {
    answer(three());
    // Events from opening and filling the screen are dropped first, so that what is counted below
    // comes from the tap.
    events.clear();
    tapThrough(inCell(2, "icon"));
    // Gives an event that arrives late the time to show up. Checked at once, the empty result
    // would prove little.
    seconds(1);
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());
    EXPECT_EQ(screen()->chosen(), 2) << "a tap on the icon reaches the row";
    events.clear();
    tapThrough(widget(kSpecialForgeKey, "equipIcon"));
    seconds(1);
    EXPECT_EQ(named(Notify::EVENT_HANDLE_TIPS).size(), 1u);
}

TEST_F(SpecialForge, ChoosingARowMovesTheHighlightAndRedrawsOnlyForAnotherRow) {
    answer(three());
    // A weak pointer watches the row without keeping it alive. It can show both that the same node
    // is still in place and, through expired(), that the old one was destroyed.
    std::weak_ptr<host::Node> before = rows().front();
    tapThrough(cell(1));
    EXPECT_EQ(rows().front(), before.lock()) << "the highlighted row again redraws nothing";
    EXPECT_EQ(highlighted(), std::vector<int64_t>{1});

    tapThrough(cell(3));
    EXPECT_EQ(screen()->chosen(), 3);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{3});
    EXPECT_EQ(product(), (Shown{10003, ""}));
    EXPECT_EQ(materials(), (std::vector<int32_t>{10007, 10008, 10009}));
    EXPECT_TRUE(before.expired()) << "the old material row is gone";
    EXPECT_EQ(sent(), std::vector<json>{kindRequest(1)}) << "choosing asks nothing";

    // A touch that is cancelled chooses too.
    auto c = cell(2);
    // The cell's centre is converted to world coordinates because the dispatcher is called
    // directly here. Began and cancelled share the touch id 1 and the same point, so they belong
    // to one touch without movement.
    const host::Vec2 at = c->convertToWorldSpace({c->getContentSize().width / 2, c->getContentSize().height / 2});
    host::TouchDispatcher::shared().touchBegan(1, at);
    host::TouchDispatcher::shared().touchCancelled(1, at);
    EXPECT_EQ(screen()->chosen(), 2);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{2});
    EXPECT_EQ(product(), (Shown{10002, "2"}));
}

TEST_F(SpecialForge, AKindChangeKeepsTheListUntilItsAnswerAndCombineSendsRecipeOne) {
    answer(three());
    tapThrough(cell(3));
    forgetRequests();
    tapThrough(widget(kSpecialForgeKey, "btn_2"));
    tapThrough(widget(kSpecialForgeKey, "btn_hc"));
    // The kind change sets the chosen number back to 1 at once, though row 3 is still highlighted.
    // Combining before the answer therefore sends kind 2 with index 1, not 3.
    EXPECT_EQ(sent(), (std::vector<json>{kindRequest(2), combine(2, 1)}));
    EXPECT_EQ(list()->getTotalLength(), 3);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{3});
    EXPECT_EQ(product(), (Shown{10003, ""}));

    // Before the answer, the highlighted row is not the chosen number: choosing it draws it.
    std::weak_ptr<host::Node> before = rows().front();
    tapThrough(cell(3));
    EXPECT_EQ(screen()->chosen(), 3);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{3});
    EXPECT_TRUE(before.expired()) << "the material row is built anew";
    EXPECT_EQ(product(), (Shown{10003, ""}));
    EXPECT_EQ(materials(), (std::vector<int32_t>{10007, 10008, 10009}));

    // The kind's answer starts at its recipe 1.
    tapThrough(widget(kSpecialForgeKey, "btn_2"));
    answer(json::array({recipe(10004, 5, pairs({{10008, 1}, {10009, 1}})), recipe(10005, 1, pairs({{10007, 1}}))}));
    EXPECT_EQ(list()->getTotalLength(), 2);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{1});
    EXPECT_EQ(product(), (Shown{10004, "5"}));
    EXPECT_EQ(materials(), (std::vector<int32_t>{10008, 10009}));
    forgetRequests();
    tapThrough(widget(kSpecialForgeKey, "btn_hc"));
    EXPECT_EQ(sent(), std::vector<json>{combine(2, 1)});
}

// Rows drawn again while the list scrolls mark the chosen number, not the row that carried the
// highlight before a kind change.
TEST_F(SpecialForge, AScrollBeforeTheKindsAnswerMarksTheChosenRow) {
    // Twelve rows share ten configured products, so row 11 uses 10001 again. The count equals the
    // row number, which makes a product such as {10003, "3"} traceable to its row.
    json many = json::array();
    for (int i = 1; i <= 12; ++i)
        many.push_back(recipe(10001 + (i - 1) % 10, i, pairs({{10007, i}})));
    answer(many);
    auto view = list();
    // This offset shows the start of the list and offset 0 shows its end. For example, a view of
    // 500 over content of 1200 gives -700.
    const float top = view->getViewSize().height - view->getContainer()->getContentSize().height;
    ASSERT_LT(top, 0) << "the list is longer than its view";
    tapThrough(cell(3));
    tapThrough(widget(kSpecialForgeKey, "btn_2"));
    ASSERT_EQ(screen()->chosen(), 1);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{3});

    // Going to the end and back forces row 3 to be dropped and filled anew. The refill marks by
    // the chosen number, which is 1 since the kind change.
    view->setContentOffset({0, 0});
    frames(1);
    ASSERT_FALSE(cell(3)) << "row 3 scrolled out";
    view->setContentOffset({0, top});
    frames(1);
    ASSERT_TRUE(cell(1) && cell(3));
    EXPECT_EQ(highlighted(), std::vector<int64_t>{1});
    EXPECT_EQ(product(), (Shown{10003, "3"})) << "a refill draws no product";

    // The refilled row carries the highlight: choosing another moves it from there.
    tapThrough(cell(2));
    EXPECT_EQ(screen()->chosen(), 2);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{2});
    EXPECT_EQ(product(), (Shown{10002, "2"}));

    // The row that carried the highlight is drawn again unmarked while the chosen row is out of
    // view; choosing it marks it again.
    view->setContentOffset({0, 0});
    frames(1);
    tapThrough(cell(10));
    ASSERT_EQ(highlighted(), std::vector<int64_t>{10});
    tapThrough(widget(kSpecialForgeKey, "btn_2"));
    // The halfway offset takes row 10 out of view, and the return to the end fills it again. Row
    // 1, now the chosen one, is out of view at the end, so no mark is visible there.
    view->setContentOffset({0, top / 2});
    frames(1);
    ASSERT_FALSE(cell(10));
    view->setContentOffset({0, 0});
    frames(1);
    ASSERT_TRUE(cell(10) && !cell(1));
    EXPECT_TRUE(highlighted().empty());
    tapThrough(cell(10));
    EXPECT_EQ(screen()->chosen(), 10);
    EXPECT_EQ(highlighted(), std::vector<int64_t>{10});
    EXPECT_EQ(product(), (Shown{10010, "10"}));
}

TEST_F(SpecialForge, MaterialsAreSpacedByTheirCount) {
    struct Case {
        int count;
        float gap;
    };
    // The expected gaps follow 70 - 10 * count with a floor of 10: three materials give 40 and six
    // give 10, while eight stay at 10 where the formula alone would give -10.
    for (const Case c : {Case{1, 60}, Case{2, 50}, Case{3, 40}, Case{4, 30}, Case{5, 20}, Case{6, 10}, Case{8, 10}}) {
        SCOPED_TRACE(c.count);
        json items = json::array();
        for (int i = 0; i < c.count; ++i)
            items.push_back({10001 + i, 1});
        answer(json::array({recipe(10010, 1, items)}));
        // Each pass answers anew on the same screen, so a single row also shows that the previous
        // pass's row was replaced and not added to.
        ASSERT_EQ(rows().size(), 1u);
        EXPECT_EQ(rows().front()->getChildren().size(), static_cast<size_t>(c.count));
        EXPECT_FLOAT_EQ(PanelSpecialForge::materialGap(static_cast<size_t>(c.count)), c.gap);
        // A single material has no neighbour to measure against, and gap() would return -1. Its
        // value of 60 is checked through materialGap() alone.
        if (c.count > 1) {
            EXPECT_FLOAT_EQ(gap(), c.gap);
        }
    }
}

TEST_F(SpecialForge, AnEmptyListEmptiesTheRowsAndAMissingOneKeepsTheScreen) {
    answer(three());
    tapThrough(cell(2));
    std::weak_ptr<host::Node> shownRow = rows().front();

    // No list at all: the rows stay, and a row chosen now moves the highlight and draws nothing.
    push(kSpecialForgeType, json{{"cmd", "reqData"}});
    push(kSpecialForgeType, json{{"cmd", "reqData"}, {"confData", {{"a", 1}}}});
    frames(1);
    EXPECT_EQ(list()->getTotalLength(), 3);
    EXPECT_EQ(inCell<host::Text>(3, "LabelName1")->getString(), "三阶");
    tapThrough(cell(3));
    EXPECT_EQ(highlighted(), std::vector<int64_t>{3});
    // Highlight and product part ways here: row 3 is marked while the frame still shows row 2's
    // product, 10002 with count 2.
    EXPECT_EQ(product(), (Shown{10002, "2"}));
    EXPECT_EQ(rows().front(), shownRow.lock());

    // An empty list: no rows, the product and the materials stay.
    answer(json::array());
    EXPECT_EQ(list()->getTotalLength(), 0);
    EXPECT_EQ(product(), (Shown{10002, "2"}));
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows().front(), shownRow.lock());
}

TEST_F(SpecialForge, MalformedRecipesDrawWhatTheyHoldAndNothingWithoutAProduct) {
    answer(three());
    std::weak_ptr<host::Node> shownRow = rows().front();
    forgetRequests();
    // Pushes of another cmd or type, and texts that are no JSON, change nothing.
    push(kSpecialForgeType, json{{"cmd", "conflate"}, {"confData", json::array()}});
    push("PanelCompose", json{{"cmd", "reqData"}, {"confData", json::array()}});
    push(kSpecialForgeType, std::string("{not json"));
    frames(1);
    EXPECT_EQ(list()->getTotalLength(), 3);
    EXPECT_EQ(rows().front(), shownRow.lock());

    // A first recipe without a product pair draws no product; its row shows nothing of one.
    answer(json::array({json{{"conflate", "x"}, {"items", pairs({{10007, 1}})}, {"info", 7}, {"isRecommend", "x"}},
                        json{{"conflate", json::array({json::array({"a", 1})})}, {"items", 5}},
                        recipe(20000, 3, json::array({json::array({10008, 2}), "junk", json::array({-1, 4})}))}));
    ASSERT_EQ(list()->getTotalLength(), 3);
    // Product 10001 and its material row still come from the earlier answer, although the list now
    // holds the new rows.
    EXPECT_EQ(product(), (Shown{10001, ""}));
    EXPECT_EQ(rows().front(), shownRow.lock());
    EXPECT_EQ(slotOf(inCell(1, "icon")), Shown{});
    EXPECT_EQ(inCell<host::Text>(1, "LabelName")->getString(), "");
    // A number given as info is drawn as its text, whereas the text "x" given for isRecommend
    // leaves the tag hidden.
    EXPECT_EQ(inCell<host::Text>(1, "LabelName1")->getString(), "7");
    EXPECT_FALSE(inCell(1, "biaoqian_tj")->isVisible());
    EXPECT_EQ(slotOf(inCell(2, "icon")), Shown{});
    // A product without an item configuration has no name; its bad materials are skipped.
    EXPECT_EQ(inCell<host::Text>(3, "LabelName")->getString(), "");
    tapThrough(cell(3));
    EXPECT_EQ(product(), (Shown{20000, "3"}));
    // Of the three entries only [10008, 2] is drawn: "junk" is not a pair and [-1, 4] has a
    // negative id.
    EXPECT_EQ(materials(), std::vector<int32_t>{10008});
    tapThrough(cell(2));
    EXPECT_EQ(product(), (Shown{20000, "3"})) << "no product pair: nothing is drawn";
    EXPECT_EQ(materials(), std::vector<int32_t>{10008});
    // The record was cleared before the pushes, so this covers the bad answers and the row choices
    // alike: none of them sends a request.
    EXPECT_TRUE(sent().empty());
}

// The layout loads, its root is its last row with parent 0, and the widgets the screen drives have
// their kinds and places.
TEST(SpecialForgeLayout, HoldsTheNamedWidgets) {
    // The numbers are matched against the type field of the layout rows, so they have to agree
    // with what the layout file stores.
    enum Kind { Panel = 0, Image = 1, Button = 2, Label = 3, List = 9 };
    const std::string path = "uilayout/PanelSpecialForge.uif";
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelSpecialForge");
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "PanelSpecialForge");

    // Returns a pointer into the loaded rows, valid as long as they are neither changed nor
    // destroyed, or null when no row has the id.
    auto byId = [&](int64_t id) -> const UILayoutNode* {
        for (const auto& r : *rows)
            if (r.id == id)
                return &r;
        return nullptr;
    };
    struct Row {
        std::string name;
        int type;
        bool visible;
        std::string parent;
    };
    // The recommend tag and the highlight start hidden, so a row shows them only once the screen
    // turns them on. Parents are given by name and resolved through the rows' ids below.
    const std::vector<Row> want{
        {"btn_1", Button, true, "PanelSpecialForge"},
        {"btn_2", Button, true, "PanelSpecialForge"},
        {"btn_3", Button, true, "PanelSpecialForge"},
        {"btn_4", Button, true, "PanelSpecialForge"},
        {"PanelSpecialForge_dadiban", Panel, true, "PanelSpecialForge"},
        {"mapTypelist", List, true, "PanelSpecialForge_dadiban"},
        {"render", Panel, true, "mapTypelist"},
        {"icon", Image, true, "render"},
        {"LabelName", Label, true, "render"},
        {"LabelName1", Label, true, "render"},
        {"biaoqian_tj", Image, false, "render"},
        {"guangxiao", Image, false, "render"},
        {"equipIcon", Image, true, "PanelSpecialForge_dadiban"},
        {"btn_hc", Button, true, "PanelSpecialForge_dadiban"},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        std::vector<const UILayoutNode*> found;
        for (const auto& r : *rows)
            if (r.n == w.name)
                found.push_back(&r);
        // The screen finds these widgets by name, so a second widget with the same name would make
        // the lookup ambiguous.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->type, w.type);
        EXPECT_EQ(found[0]->v.value_or(false), w.visible);
        // A row without a parent id and one whose parent id matches no row both end as null here
        // and fail the next check.
        const UILayoutNode* parent = found[0]->parent ? byId(*found[0]->parent) : nullptr;
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->n, w.parent);
    }
    // Each tab has its own label.
    for (int k = 1; k <= 4; ++k) {
        auto tab = root->findByName("btn_" + std::to_string(k));
        ASSERT_TRUE(std::dynamic_pointer_cast<host::Button>(tab)) << k;
        // The four labels share one name, so they cannot stand in the table above, which demands
        // unique names. Each is looked up inside its own tab.
        EXPECT_TRUE(std::dynamic_pointer_cast<host::Text>(tab->findByName("btnLabel"))) << k;
    }
    // The type number in the row does not show what the loader builds from it, so the loaded
    // widget is checked to be a real table view.
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(root->findByName("mapTypelist")));
}

} // namespace panel_special_forge_test

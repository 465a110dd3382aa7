// The synthesis screen: the opening tab, tab changes that reset the category and keep the boosters,
// the category list with its selection and the request it sends (again on a refill and whenever the
// chosen row is drawn again), the product rows (counts and their colours, names, slots and their tips,
// the action request), the lock mask, the material tip table, and pushes that change nothing. Its
// layout holds the named widgets.
#include "app/panels/forging/PanelCompose.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/ImageView.h"
#include "host/Text.h"
#include "support/LayoutRows.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_compose_test {

using nlohmann::json;
using utiltest::tapThrough;

// The key opens the screen and finds its widgets. Its spelling has nothing in common with the push
// type below, so each helper must use the right one.
constexpr const char* kComposeKey = "main_compose";
constexpr const char* kComposePath = "gui.PanelCompose.handlePanelData";
// Pushes are matched against this name; the test of malformed pushes shows that the same answer
// sent to "PanelHeCheng" is ignored.
constexpr const char* kComposeType = "PanelCompose";

// The constructor already opens the screen, so each test starts with the request for tab 1 sent
// and no categories received. Tests that compare requests call forgetRequests() first, except the
// one that checks the opening itself.
class ComposeScreen : public screentest::ScreenFixture {
protected:
    ComposeScreen() {
        // The two items differ in Need on purpose of the tip texts: 10001 has Need 1, so its
        // NeedLevel 6 is used as the target, while 10002 has Need 0 and its NeedLevel 9 must not
        // appear.
        ItemConfig.LoadConfig(item(10001, "战神头盔", 1, 6));
        ItemConfig.LoadConfig(item(10002, "法神头盔", 0, 9));
        open(kComposeKey);
        frames(1);
    }

    static ItemCfg item(int32_t id, const std::string& name, int32_t need, int32_t needLevel) {
        ItemCfg c;
        c.Id = id;
        c.Name = name;
        c.Need = need;
        c.NeedLevel = needLevel;
        return c;
    }
    // Type and kind are json, so a test can send them as texts as well as numbers.
    static json category(const std::string& str, json typeId, json equipType) {
        return {{"str", str}, {"typeId", std::move(typeId)}, {"equipType", std::move(equipType)}};
    }
    // The kinds cover the three outcomes of the material tip: 22 builds its text from the product,
    // 11 has a fixed text, 99 has none. Items 10001 and 10002 are configured by the fixture, 10003
    // is not.
    static json threeCategories() {
        return json::array(
            {category("战神套装", 10001, 22), category("法神套装", 10002, 11), category("道尊套装", 10003, 99)});
    }
    // The info text feeds the material tip, which takes its level from the front of it: "5转战神头盔"
    // gives "5转".
    static json product(json id, json typeId, json num, json needNum, const std::string& info = "5转战神头盔") {
        return {{"id", std::move(id)},
                {"typeId", std::move(typeId)},
                {"num", std::move(num)},
                {"needNum", std::move(needNum)},
                {"info", info}};
    }
    // Adds the cmd to a copy of the body. Fields that are left out stay out, which lets a test
    // send one list, a notice or the server day alone.
    void answer(const json& body) {
        json b = body;
        b["cmd"] = "getComposeData";
        push(kComposeType, b);
        frames(1); // the lists draw their cells on the frame after
    }
    // Sends the left list alone; the products already shown stay in place, and the tip test relies
    // on that when it changes the category under them.
    void categories(const json& list) { answer({{"leftData", list}}); }
    void products(const json& list) { answer({{"rightData", list}}); }

    std::vector<json> sent() { return scriptsTo(kComposePath); }
    PanelCompose* screen() { return module<PanelCompose>(kComposeKey); }
    std::shared_ptr<UITab> tabs() { return widget<UITab>(kComposeKey, "tablistv"); }
    std::shared_ptr<UITableView> left() { return widget<UITableView>(kComposeKey, "tabhecheng"); }
    std::shared_ptr<UITableView> right() { return widget<UITableView>(kComposeKey, "listhecheng"); }
    // Rows count from 1. A row scrolled out of view has no cell and gives null, which the
    // scrolling test uses as its sign that row 2 is gone.
    host::WidgetPtr cellOf(const std::shared_ptr<UITableView>& list, int64_t row) {
        return list ? list->getModelByIndex(row) : nullptr;
    }
    // Searches the whole cell by name and casts the result; a missing cell, a missing widget and a
    // widget of another kind all end as null.
    template <class T = host::Widget> std::shared_ptr<T> inCell(const host::WidgetPtr& cell, const std::string& name) {
        return cell ? std::dynamic_pointer_cast<T>(cell->findByName(name)) : nullptr;
    }
    // The category rows whose selection frame shows.
    std::vector<int64_t> marked() {
        std::vector<int64_t> out;
        for (int64_t row = 1; row <= left()->getTotalLength(); ++row)
            if (auto sel = inCell(cellOf(left(), row), "model_sel"); sel && sel->isVisible())
                out.push_back(row);
        return out;
    }
    // Returns copies of the events, so a list taken earlier stays usable after events.clear().
    std::vector<NotifyEvent> tipsShown() {
        std::vector<NotifyEvent> out;
        for (const auto& e : events)
            if (e.name == Notify::EVENT_SHOW_TIPS)
                out.push_back(e);
        return out;
    }
    // A finger put down on the material slot of a product row, moved into the row's middle first
    // (the layout keeps it outside the visible area).
    void touchMaterial(int64_t row) {
        auto cell = cellOf(right(), row);
        auto slot = inCell(cell, "model_icon1");
        ASSERT_TRUE(slot);
        slot->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
        tapThrough(slot);
    }
    // A tab request names page 1 whatever category was chosen before, in keeping with the reset
    // that a tab change makes.
    static json tabRequest(int tab) { return {{"actionid", "reqTabView"}, {"tab", tab}, {"page", 1}}; }
    static json pageRequest(int tab, int page) { return {{"actionid", "reqPageData"}, {"tab", tab}, {"page", page}}; }
};

TEST_F(ComposeScreen, OpeningSelectsTheFirstTabWithEveryTabShownAndBoostersOff) {
    // Just the tab is asked for; the request for products waits until categories arrive and a row
    // is chosen.
    EXPECT_EQ(sent(), std::vector<json>{tabRequest(1)});
    ASSERT_TRUE(tabs());
    EXPECT_EQ(tabs()->getCurIndex(), 1);
    ASSERT_EQ(tabs()->getTabs().size(), 5u);
    // The line breaks stack the two characters of each title. They come from the tab description
    // in the layout, which the layout test checks as text.
    const char* titles[] = {"精\n品", "完\n美", "史\n诗", "神\n话", "至\n尊"};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        auto tab = tabs()->getItemByIndex(i);
        ASSERT_TRUE(tab);
        EXPECT_TRUE(tab->isVisible());
        auto title = std::dynamic_pointer_cast<host::Text>(tab->getChildByName("lblTitle"));
        ASSERT_TRUE(title);
        // Tabs count from 1 and the array from 0, hence the shift.
        EXPECT_EQ(title->getString(), titles[i - 1]);
        EXPECT_FLOAT_EQ(title->getFontSize(), 16);
    }
    EXPECT_FALSE(screen()->openYunTie());
    EXPECT_FALSE(screen()->openVcion());
    // The kind belongs to a category row, and none has arrived yet, so the value is empty rather
    // than 0.
    EXPECT_FALSE(screen()->equipType());
    for (const char* box : {"btnOneKey", "btnOneKey1"}) {
        // The booster buttons work as check boxes: the highlight is the visible state, and it has
        // to agree with openYunTie() and openVcion().
        EXPECT_FALSE(widget<host::Button>(kComposeKey, box)->isHighlighted()) << box;
        EXPECT_EQ(widget<host::Button>(kComposeKey, box)->getTitleText(), "") << box;
    }
    EXPECT_FALSE(widget(kComposeKey, "Image_25")->isVisible());
    EXPECT_FALSE(widget(kComposeKey, "img_mask")->isVisible());
    // The selected tab takes no touches: tapping it again sends nothing.
    forgetRequests();
    tapThrough(tabs()->getItemByIndex(1));
    EXPECT_TRUE(sent().empty());
}

TEST_F(ComposeScreen, AnotherTabResetsTheCategoryAndKeepsTheBoosters) {
    categories(threeCategories());
    tapThrough(cellOf(left(), 2));
    tapThrough(widget(kComposeKey, "btnOneKey"));
    tapThrough(widget(kComposeKey, "btnOneKey1"));
    // Establishes that category 2 is really chosen; otherwise the expected 1 after the tab change
    // would prove nothing.
    ASSERT_EQ(screen()->pageIndex(), 2);
    forgetRequests();
    tapThrough(tabs()->getItemByIndex(3));
    // The list holds the tab request alone. No page is asked for yet, although three rows from the
    // old tab had been received.
    EXPECT_EQ(sent(), std::vector<json>{tabRequest(3)});
    EXPECT_EQ(screen()->tabIndex(), 3);
    EXPECT_EQ(screen()->pageIndex(), 1);
    EXPECT_TRUE(screen()->openYunTie());
    EXPECT_TRUE(screen()->openVcion());
    EXPECT_TRUE(widget<host::Button>(kComposeKey, "btnOneKey")->isHighlighted());
    EXPECT_TRUE(widget<host::Button>(kComposeKey, "btnOneKey1")->isHighlighted());
    // The new tab's categories: its first row is chosen and asks for tab 3's products.
    forgetRequests();
    categories(threeCategories());
    // Both numbers come from the reset state: tab 3 from the tap and page 1 in place of the
    // earlier 2.
    EXPECT_EQ(sent(), std::vector<json>{pageRequest(3, 1)});
    EXPECT_EQ(marked(), std::vector<int64_t>{1});
}

TEST_F(ComposeScreen, CategoriesShowTheirTextAndIconAndTheFirstIsChosen) {
    forgetRequests();
    categories(threeCategories());
    EXPECT_EQ(sent(), std::vector<json>{pageRequest(1, 1)});
    // Nobody tapped: filling the list chooses the row at position 1, and its kind 22 is taken over
    // together with the request.
    EXPECT_EQ(screen()->equipType(), 22);
    ASSERT_EQ(left()->getTotalLength(), 3);
    EXPECT_EQ(marked(), std::vector<int64_t>{1});
    const char* texts[] = {"战神套装", "法神套装", "道尊套装"};
    // The picture path is made from the type id, and it works for 10003 too, which the fixture
    // does not configure.
    const char* icons[] = {"picicon/10001.png", "picicon/10002.png", "picicon/10003.png"};
    for (int64_t row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        auto cell = cellOf(left(), row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(inCell<host::Text>(cell, "model_lvstr")->getString(), texts[row - 1]);
        auto icon = inCell<host::Button>(cell, "model_icon");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getNormalTexture(), icons[row - 1]);
        // The icon must let touches through: the row itself handles the choice, and an icon that
        // took them would leave a dead area in the row.
        EXPECT_FALSE(icon->isTouchEnabled());
        EXPECT_TRUE(cell->isTouchEnabled());
    }
}

TEST_F(ComposeScreen, TappingARowChoosesItAgainAndARefillChoosesTheSamePositionAgain) {
    categories(threeCategories());
    forgetRequests();
    // The layout has this picture hidden. It is shown by hand so that the tap has something to
    // hide and the check below can fail.
    widget(kComposeKey, "Image_25")->setVisible(true);
    tapThrough(cellOf(left(), 2));
    EXPECT_EQ(sent(), std::vector<json>{pageRequest(1, 2)});
    EXPECT_EQ(marked(), std::vector<int64_t>{2});
    EXPECT_EQ(screen()->equipType(), 11);
    EXPECT_FALSE(widget(kComposeKey, "Image_25")->isVisible());
    // The chosen row tapped again asks again.
    forgetRequests();
    // There is no shortcut for an unchanged choice; the same row sends the same request again.
    tapThrough(cellOf(left(), 2));
    EXPECT_EQ(sent(), std::vector<json>{pageRequest(1, 2)});
    EXPECT_EQ(marked(), std::vector<int64_t>{2});
    // A refill chooses the row at the chosen position again, which asks again.
    forgetRequests();
    json changed = threeCategories();
    // Changing the kind from 11 to 12 at the chosen position shows whether the refill reads the
    // new entry or keeps the old value.
    changed[1]["equipType"] = 12;
    categories(changed);
    EXPECT_EQ(sent(), std::vector<json>{pageRequest(1, 2)});
    EXPECT_EQ(marked(), std::vector<int64_t>{2});
    EXPECT_EQ(screen()->equipType(), 12);
    // The chosen row drawn again is chosen again as though tapped: it asks once more, the mark stays.
    forgetRequests();
    // Drawing and choosing are coupled: a redraw of the visible cells chooses the row at the
    // chosen position again, and with it sends a request. Code that redraws this list more often
    // will therefore also ask more often.
    left()->updateCellInView();
    frames(1);
    EXPECT_EQ(sent(), std::vector<json>{pageRequest(1, 2)});
    EXPECT_EQ(marked(), std::vector<int64_t>{2});
    // A refill without a row at the chosen position chooses none and asks nothing.
    forgetRequests();
    // One row remains while position 2 is chosen. The screen does not fall back to row 1: the
    // position stays 2, so a later list with a second row could match it again.
    categories(json::array({category("战神套装", 10001, 22)}));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(screen()->pageIndex(), 2);
}

TEST_F(ComposeScreen, TheChosenRowAsksAgainWhenItScrollsBackIntoView) {
    json many = json::array();
    // Twenty rows make the content longer than the view, without which row 2 could not leave it;
    // the ASSERT on the offset guards this.
    for (int i = 1; i <= 20; ++i)
        many.push_back(category("套装" + std::to_string(i), 10000 + i, 21));
    categories(many);
    tapThrough(cellOf(left(), 2));
    ASSERT_EQ(screen()->pageIndex(), 2);
    auto view = left();
    // The vertical offset of the topmost position. Offset 0 shows the end of the list, so with a
    // view of 400 and a content of 1000, for instance, the top would be at -600.
    const float top = view->getViewSize().height - view->getContainer()->getContentSize().height;
    ASSERT_LT(top, 0) << "the list is longer than its view";
    // Scrolled to the end: row 2 is out of view and nothing asks.
    forgetRequests();
    view->setContentOffset({0, 0});
    frames(1);
    // Checked before the empty results below, since a row still in view would give them another
    // meaning.
    ASSERT_FALSE(cellOf(view, 2)) << "row 2 scrolled out";
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(marked().empty());
    // Back at the top: row 2 is drawn again, chosen again, and asks once.
    view->setContentOffset({0, top});
    frames(1);
    ASSERT_TRUE(cellOf(view, 2));
    // Exactly one request: coming back into view draws the row once, although neither data nor
    // choice have changed.
    EXPECT_EQ(sent(), std::vector<json>{pageRequest(1, 2)});
    EXPECT_EQ(marked(), std::vector<int64_t>{2});
    // The position survived while the row had no cell, so it is kept by the screen and not by the
    // cell.
    EXPECT_EQ(screen()->pageIndex(), 2);
}

TEST_F(ComposeScreen, ProductRowsShowCountsNamesAndSlots) {
    categories(threeCategories());
    // The owned count is green when it reaches the needed one, so 3 of 3 is green and 2 of 3 is
    // red. Texts are compared as numbers, "5" against "4". Without counts both labels are empty
    // and the colour is red.
    const struct {
        const char* what;
        json entry;
        std::string owned, needed, name;
        host::Color3B colour;
        std::optional<int32_t> slotType;
    } cases[] = {
        {"as many as needed: green", product(1, 10001, 3, 3), "3", "3", "战神头盔", {0, 255, 0}, 10001},
        {"one short: red", product(2, 10002, 2, 3), "2", "3", "法神头盔", {255, 0, 0}, 10002},
        {"more than needed: green", product(3, 10001, 7, 3), "7", "3", "战神头盔", {0, 255, 0}, 10001},
        {"numeric texts count", product(4, 10001, "5", "4"), "5", "4", "战神头盔", {0, 255, 0}, 10001},
        {"a type without configuration shows the layout's name",
         product(5, 77777, 1, 3),
         "1",
         "3",
         "职1业装备",
         {255, 0, 0},
         77777},
        {"no counts and no type", json{{"id", 6}}, "", "", "职1业装备", {255, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One product at a time keeps the case under test in row 1.
        products(json::array({c.entry}));
        ASSERT_EQ(right()->getTotalLength(), 1);
        auto cell = cellOf(right(), 1);
        ASSERT_TRUE(cell);
        auto owned = inCell<host::Text>(cell, "model_lbl2");
        ASSERT_TRUE(owned);
        EXPECT_EQ(owned->getString(), c.owned);
        // The table holds colours without alpha, so full opacity is added for the comparison.
        EXPECT_EQ(owned->getTextColor(), (host::Color4B{c.colour.r, c.colour.g, c.colour.b, 255}));
        // This label is checked for its font and position here because the code makes it for the
        // row; it is not among the named widgets of the layout test.
        auto need = inCell<host::TextBMFont>(cell, "lbl_beishu");
        ASSERT_TRUE(need);
        EXPECT_EQ(need->getString(), c.needed);
        EXPECT_EQ(need->getFntFile(), "fonts/hecheng.fnt");
        EXPECT_EQ(need->getPosition(), (host::Vec2{220, 65}));
        int labels = 0;
        // Adds 1 for each direct child with that name. A row drawn again without looking for its
        // label first would collect a second one.
        for (const auto& child : cell->getChildren())
            labels += child->getName() == "lbl_beishu";
        EXPECT_EQ(labels, 1) << "made once per row";
        EXPECT_EQ(inCell<host::Text>(cell, "model_lbl3")->getString(), c.name);
        for (const char* slot : {"model_icon1", "model_icon2"}) {
            auto st = UIItem::slotState(inCell(cell, slot)->getChildByName(UIItem::kSlotName));
            ASSERT_TRUE(st) << slot;
            // With no type in the entry both sides are empty: the slot must exist but hold no
            // item.
            EXPECT_EQ(st->typeId, c.slotType) << slot;
            if (c.slotType) {
                EXPECT_TRUE(st->compare) << slot;
            }
        }
        // A fresh screen for the next case, so that no name is left from a case before.
        close(kComposeKey);
        // Closing and opening starts from new rows; the reuse of a cell between products has a
        // test of its own.
        open(kComposeKey);
        frames(1);
        categories(threeCategories());
    }
}

// Cells outlive the product they show, so a product without a configured name has to put the
// layout's text back instead of leaving the label untouched.
TEST_F(ComposeScreen, AReusedProductCellLosesTheNameOfTheProductBefore) {
    categories(threeCategories());
    products(json::array({product(1, 10001, 1, 3)}));
    auto cell = cellOf(right(), 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(inCell<host::Text>(cell, "model_lbl3")->getString(), "战神头盔");
    products(json::array({product(2, 77777, 1, 3)}));
    // The identity of the cell matters: a newly built one would show the layout's text by itself,
    // and the next check would pass without any reset.
    ASSERT_EQ(cellOf(right(), 1), cell) << "the same cell shows the new product";
    EXPECT_EQ(inCell<host::Text>(cell, "model_lbl3")->getString(), "职1业装备");
    // And a configured product after it shows its name again.
    products(json::array({product(3, 10002, 1, 3)}));
    EXPECT_EQ(inCell<host::Text>(cellOf(right(), 1), "model_lbl3")->getString(), "法神头盔");
}

TEST_F(ComposeScreen, TheProductSlotShowsTheItemsTipsAndTheMaterialSlotOnlyTheKindsTip) {
    categories(threeCategories());
    products(json::array({product(1, 10001, 1, 3)}));
    events.clear();
    // The product slot is an ordinary item slot and raises the general tip event with the type id,
    // marked for comparison.
    tapThrough(inCell(cellOf(right(), 1), "model_icon2"));
    // The wait lets a delayed tip arrive, so that exactly one event of the one kind and none of
    // the other is checked after the fact.
    seconds(1);
    auto tips = named(Notify::EVENT_HANDLE_TIPS);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].get<int64_t>("typeId"), 10001);
    EXPECT_TRUE(tips[0].fields.value("compare", false));
    EXPECT_TRUE(tipsShown().empty());
    events.clear();
    // The material slot holds the same type as the product slot, yet touching it must not raise
    // the item's own tip, as the player is told about the kind of material instead.
    touchMaterial(1);
    seconds(1);
    EXPECT_TRUE(named(Notify::EVENT_HANDLE_TIPS).empty());
    ASSERT_EQ(tipsShown().size(), 1u);
    EXPECT_EQ(tipsShown()[0].fields.value("str", ""), "compose");
}

TEST_F(ComposeScreen, TheActionSendsTheProductTabCategoryAndBoosters) {
    categories(threeCategories());
    tapThrough(cellOf(left(), 2));
    // Three forms of id: a number, a numeric text that is sent on as the number 32, and a text
    // that is no number and is sent as null. The first product has 0 of 3 materials.
    products(json::array({product(31, 10001, 0, 3), product("32", 10002, 1, 1), product("x", 10002, 1, 1)}));
    forgetRequests();
    // The three actions meet three states of the boosters: both off, the first on, then the first
    // off again and the second on. Each request must carry the state at the moment of its own tap.
    tapThrough(inCell(cellOf(right(), 1), "btn_hecheng"));
    tapThrough(widget(kComposeKey, "btnOneKey"));
    tapThrough(inCell(cellOf(right(), 2), "btn_hecheng"));
    tapThrough(widget(kComposeKey, "btnOneKey"));
    tapThrough(widget(kComposeKey, "btnOneKey1"));
    tapThrough(inCell(cellOf(right(), 3), "btn_hecheng"));
    // The page is 2 because the second category was tapped before; flag1 follows btnOneKey and
    // flag2 follows btnOneKey1.
    auto start = [](json id, bool f1, bool f2) {
        return json{
            {"actionid", "startCom"}, {"id", std::move(id)}, {"tab", 1}, {"page", 2}, {"flag1", f1}, {"flag2", f2}};
    };
    // Nothing is checked before sending: short materials still send.
    EXPECT_EQ(sent(),
              (std::vector<json>{start(31, false, false), start(32, true, false), start(nullptr, false, true)}));
    EXPECT_EQ(widget<host::Button>(kComposeKey, "btnOneKey")->isHighlighted(), false);
    EXPECT_EQ(widget<host::Button>(kComposeKey, "btnOneKey1")->isHighlighted(), true);
}

TEST_F(ComposeScreen, TheNoticeShowsTheMaskOnlyWithProducts) {
    // A product is put in first, so that the length of 0 after the next answer is a change.
    products(json::array({product(1, 10001, 1, 3)}));
    // An empty product list empties the list and still applies the notice.
    answer({{"rightData", json::array()}, {"notice", "转生等级达到5级开启功能"}});
    EXPECT_EQ(right()->getTotalLength(), 0);
    auto mask = widget(kComposeKey, "img_mask");
    EXPECT_TRUE(mask->isVisible());
    // The mask is partly transparent, so the screen stays visible under it; the two touch settings
    // below make it keep touches from the widgets behind.
    EXPECT_EQ(mask->getOpacity(), 200);
    EXPECT_TRUE(mask->isTouchEnabled());
    EXPECT_TRUE(mask->isSwallowTouches());
    EXPECT_EQ(widget<host::Text>(kComposeKey, "lbl_5z")->getString(), "转生等级达到5级开启功能");
    // A notice without products changes nothing; products without a notice take the mask away.
    answer({{"notice", "别的"}});
    // An answer without a product list does not touch the mask at all, so both its visibility and
    // the earlier text remain.
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(widget<host::Text>(kComposeKey, "lbl_5z")->getString(), "转生等级达到5级开启功能");
    answer({{"rightData", json::array({product(1, 10001, 1, 3)})}});
    EXPECT_FALSE(mask->isVisible());
    // The text is emptied along with the mask; a later mask can thus not show an old notice.
    EXPECT_EQ(widget<host::Text>(kComposeKey, "lbl_5z")->getString(), "");
    // A notice of another kind counts as none; a number is its text.
    for (const json& notice : {json(nullptr), json::object({{"a", 1}}), json::array({"锁"}), json(true)}) {
        SCOPED_TRACE(notice.dump());
        answer({{"rightData", json::array()}, {"notice", "锁"}});
        answer({{"rightData", json::array()}, {"notice", notice}});
        EXPECT_FALSE(mask->isVisible());
        EXPECT_EQ(widget<host::Text>(kComposeKey, "lbl_5z")->getString(), "");
    }
    answer({{"rightData", json::array()}, {"notice", 5}});
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(widget<host::Text>(kComposeKey, "lbl_5z")->getString(), "5");
}

TEST_F(ComposeScreen, AnyServerDayLeavesEveryTabShown) {
    // The values cover zero, small, negative and very large days and two kinds that are no
    // numbers; in none of them may a tab be hidden.
    for (const json& day : {json(0), json(1), json(-5), json(100000), json("x"), json(nullptr)}) {
        SCOPED_TRACE(day.dump());
        answer({{"serverDay", day}});
        for (int i = 1; i <= 5; ++i)
            EXPECT_TRUE(tabs()->getItemByIndex(i)->isVisible()) << i;
    }
}

TEST_F(ComposeScreen, TheMaterialSlotAsksForTheKindsTipAndAKindWithoutARowForNone) {
    categories(threeCategories());
    // Both products are shown under category 1, which has kind 22, and differ in whether their
    // configuration supplies the target.
    products(json::array({product(1, 10001, 1, 3, "5转战神头盔"), product(2, 10002, 1, 3, "5转法神头盔")}));
    events.clear();
    touchMaterial(1);
    touchMaterial(2);
    auto shown = tipsShown();
    // Two touches give two tips in order, and the size is asserted before both are indexed.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].fields.value("str", ""), "compose");
    // Worked through: "5转战神头盔" is cut after 转 to "5转", and item 10001 with Need 1 and NeedLevel 6
    // gives the target "6转".
    EXPECT_EQ(shown[0].fields["tipsdata"], json({{"level", "5转"},
                                                 {"desp", "<font color=#ffff00>5转</font>本职业装备，可用来合成<font "
                                                          "color=#00ff00>6转</font>套装部位"},
                                                 {"icon", "picicon/520520520.png"}}));
    // A product whose configuration has no Need 1 takes the kind's own target.
    EXPECT_EQ(shown[1].fields["tipsdata"]["desp"],
              "<font color=#ffff00>5转</font>本职业装备，可用来合成<font color=#00ff00>6转</font>套装部位");
    // Kind 11: the fixed row.
    tapThrough(cellOf(left(), 2));
    events.clear();
    touchMaterial(1);
    // The products are the same as before; the tap on the category changed the kind to 11, and the
    // tip follows the kind chosen at the time of the touch.
    shown = tipsShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0].fields["tipsdata"],
        json({{"level", "60级"},
              {"desp", "任意<font color=#ffff00>60级</font>装备，可用来合成<font color=#00ff00>70级</font>套装部位"},
              {"icon", "picicon/520520520.png"}}));
    // Kind 99 has no row: no tip, and neither for a category without a kind.
    tapThrough(cellOf(left(), 3));
    // Cleared after the category tap and before the touch, so that the empty list speaks for the
    // touch alone.
    events.clear();
    touchMaterial(1);
    EXPECT_TRUE(tipsShown().empty());
    categories(json::array({json{{"str", "无类"}, {"typeId", 1}}}));
    // The tap is needed: position 3 was chosen before, so a list with a single row chooses nothing
    // on its own.
    tapThrough(cellOf(left(), 1));
    events.clear();
    touchMaterial(1);
    EXPECT_TRUE(tipsShown().empty());
}

// materialTip() is static and depends on its three arguments, so these cases need no open screen.
TEST(ComposeMaterialTip, EachKindHasItsRowAndOthersNone) {
    ItemCfg needs;
    needs.Need = 1;
    needs.NeedLevel = 6;
    ItemCfg needsThree;
    needsThree.Need = 1;
    needsThree.NeedLevel = 3;
    // The high NeedLevel together with Need 0 makes a wrong use visible: a 9转 would appear where
    // the kind's own target belongs.
    ItemCfg plain;
    plain.Need = 0;
    plain.NeedLevel = 9;
    // Builds the sentence that the kinds from 21 upwards share, with the level in yellow and the
    // target in green.
    auto own = [](const std::string& level, const std::string& target) {
        return "<font color=#ffff00>" + level + "</font>本职业装备，可用来合成<font color=#00ff00>" + target +
               "</font>套装部位";
    };
    // Kinds 11, 14 and 15 ignore info and product. For the others the level is the info up to 转,
    // else up to 级, else the whole text: "80级头盔转" stays whole because 转 is looked for first,
    // "90级头盔" gives "90级". The target is the product's NeedLevel when Need is 1, otherwise that of
    // the kind; a null product also leaves the kind's own.
    const struct {
        int64_t kind;
        std::string info;
        const ItemCfg* product;
        std::optional<std::string> level, desp;
    } cases[] = {
        {11, "x", nullptr, "60级",
         "任意<font color=#ffff00>60级</font>装备，可用来合成<font color=#00ff00>70级</font>套装部位"},
        {14, "5转", &needs, "90级",
         "任意<font color=#ffff00>90级</font>装备，可用来合成<font color=#00ff00>1转</font>套装部位"},
        {15, "", nullptr, "1转",
         "任意<font color=#ffff00>1转</font>装备，可用来合成<font color=#00ff00>2转</font>套装部位"},
        {22, "5转战神头盔", &needs, "5转", own("5转", "6转")},
        {21, "3转1级头盔", &plain, "3转", own("3转", "4转")},
        // Need 1: the product's NeedLevel, not the kind's own "4转".
        {21, "2转头盔", &needsThree, "2转", own("2转", "3转")},
        {23, "80级头盔转", nullptr, "80级头盔转", own("80级头盔转", "8转")},
        {24, "90级头盔", nullptr, "90级", own("90级", "10转")},
        {25, "11转", nullptr, "11转", own("11转", "12转")},
        {33, "11转", nullptr, "11转", own("11转", "12转")},
        {34, "12转", nullptr, "12转", own("12转", "13转")},
        {34, "头盔", nullptr, "头盔", own("头盔", "13转")},
        {10, "5转", nullptr, std::nullopt, std::nullopt},
        {16, "5转", nullptr, std::nullopt, std::nullopt},
        {20, "5转", nullptr, std::nullopt, std::nullopt},
        {35, "5转", nullptr, std::nullopt, std::nullopt},
        {0, "5转", nullptr, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.info);
        auto tip = PanelCompose::materialTip(c.kind, c.info, c.product);
        // Presence is compared first, so a tip for a kind without a row fails here, and the lines
        // after the continue can dereference both sides.
        ASSERT_EQ(tip.has_value(), c.level.has_value());
        if (!tip)
            continue;
        EXPECT_EQ(tip->level, *c.level);
        EXPECT_EQ(tip->desp, *c.desp);
        EXPECT_EQ(tip->icon, "picicon/520520520.png");
    }
}

TEST_F(ComposeScreen, MalformedPushesChangeNothing) {
    categories(threeCategories());
    products(json::array({product(1, 10001, 1, 3)}));
    forgetRequests();
    // Both lists have the wrong kind, a text and an object. The notice is valid by itself but has
    // no usable product list beside it, so the mask must stay hidden.
    push(kComposeType, json{{"cmd", "getComposeData"}, {"leftData", "x"}, {"rightData", {{"a", 1}}}, {"notice", "锁"}});
    // This push and the next carry empty lists under a wrong cmd and a wrong panel name. Had
    // either been accepted, the lengths 3 and 1 below would be 0.
    push(kComposeType, json{{"cmd", "other"}, {"leftData", json::array()}, {"rightData", json::array()}});
    push("PanelHeCheng", json{{"cmd", "getComposeData"}, {"leftData", json::array()}, {"rightData", json::array()}});
    push(kComposeType, std::string("{not json"));
    push(kComposeType, json::array({1, 2}));
    frames(1);
    EXPECT_EQ(left()->getTotalLength(), 3);
    EXPECT_EQ(right()->getTotalLength(), 1);
    EXPECT_FALSE(widget(kComposeKey, "img_mask")->isVisible());
    EXPECT_TRUE(sent().empty());
    // Entries of other kinds are rows without content; tapping them sends what the row holds.
    categories(json::array({json(5), json("x"), category("战神套装", "10001", "22")}));
    // Row 1 is the bare number 5. It still counts as a row, is chosen by its position and asks for
    // page 1.
    EXPECT_EQ(sent(), std::vector<json>{pageRequest(1, 1)});
    // The chosen row has no kind to offer, so the value is empty and not the 22 of the list
    // before.
    EXPECT_FALSE(screen()->equipType());
    // The bad entries do not disturb the valid one behind them, whose type id sent as text gives
    // the same picture path as a number would.
    EXPECT_EQ(inCell<host::Text>(cellOf(left(), 3), "model_lvstr")->getString(), "战神套装");
    EXPECT_EQ(inCell<host::Button>(cellOf(left(), 3), "model_icon")->getNormalTexture(), "picicon/10001.png");
}

// The layout loads, its root is its last row with parent 0, and every named widget has its kind,
// its fixed text and its visibility.
TEST(ComposeLayout, HoldsTheNamedWidgets) {
    // These are the type numbers of the layout rows; the unscoped enum lets them be compared with
    // the int fields directly.
    enum Kind { Panel = 0, Image = 1, Button = 2, Label = 3, List = 9 };
    const std::string path = "uilayout/PanelCompose.uif";
    auto rows = UILayoutLoader::readRows(path);
    ASSERT_TRUE(rows);
    const UILayoutNode* last = screentest::lastTopRow(*rows);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, "PanelCompose");
    EXPECT_EQ(last->type, Panel);
    auto root = UILayoutLoader::load(path);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "PanelCompose");
    EXPECT_FLOAT_EQ(root->getContentSize().width, 945);
    EXPECT_FLOAT_EQ(root->getContentSize().height, 610);

    // The empty optionals and the empty parent name mean that this property is not checked for the
    // row, not that it has to be empty.
    struct Row {
        std::string name;
        int type;
        std::optional<std::string> text; // a label's text or a button's caption
        bool visible;
        std::optional<std::string> ud = std::nullopt;
        std::string parent = "";
    };
    // The name "render" stands for the row template of either list, so a parent check against it
    // does not tell the two lists apart; the check of the templates further down looks at the list
    // above them.
    const std::vector<Row> want{
        {"tablistv", Panel, std::nullopt, true, "tabv(精\n品,完\n美,史\n诗,神\n话,至\n尊)"},
        {"tabhecheng", List, std::nullopt, true, "1|1|0|0"},
        {"model_sel", Image, std::nullopt, false, std::nullopt, "render"},
        {"model_lvstr", Label, "左边类型框显示文字", true, std::nullopt, "render"},
        {"model_icon", Button, std::nullopt, true, std::nullopt, "render"},
        {"listhecheng", List, std::nullopt, true, "1|1|0|0"},
        {"model_icon2", Image, std::nullopt, true, std::nullopt, "render"},
        {"model_lbl3", Label, "职1业装备", true, std::nullopt, "render"},
        {"model_beishu_0_0", Label, "（背包有     件）", true, std::nullopt, "render"},
        {"model_lbl2", Label, "00", true, std::nullopt, "render"},
        {"model_beishu_0_1", Label, "洗炼一次消耗 20w 元宝", true, std::nullopt, "render"},
        {"btn_hecheng", Button, "洗 炼", true, std::nullopt, "render"},
        {"model_icon1_bg", Image, std::nullopt, true, std::nullopt, "render"},
        {"model_icon1", Image, std::nullopt, true, std::nullopt, "render"},
        {"equal", Image, std::nullopt, true, std::nullopt, "render"},
        {"x", Image, std::nullopt, true, std::nullopt, "render"},
        {"Image_25", Image, std::nullopt, false},
        {"item_now", Image, std::nullopt, true, std::nullopt, "Image_25"},
        {"item_next", Image, std::nullopt, true, std::nullopt, "Image_25"},
        {"Button_hecheng", Button, "合成", true, std::nullopt, "Image_25"},
        {"img_mask", Image, std::nullopt, false},
        {"lbl_5z", Label, "转生等级达到5级开启功能", true, std::nullopt, "img_mask"},
        {"btnOneKey", Button, std::nullopt, true},
        {"oneKeyDesp", Label, "消耗100W元宝+50%成功率", true},
        {"btnOneKey1", Button, std::nullopt, true},
        {"oneKeyDesp1", Label, "消耗2000灵符100%成功", true},
        {"oneKeyDesp2", Label, "洗炼后附魔等级BUFF不变！拥有同类多件装备时，请将多余的存仓再操作洗炼", true},
    };
    // Finds a row by its id and gives null for an unknown one. The pointers lead into rows, which
    // must therefore not be changed while they are in use.
    auto byId = [&](int64_t id) -> const UILayoutNode* {
        for (const auto& r : *rows)
            if (r.id == id)
                return &r;
        return nullptr;
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.name);
        const UILayoutNode* row = nullptr;
        int count = 0;
        for (const auto& r : *rows)
            if (r.n == w.name) {
                row = &r;
                ++count;
            }
        // Stops before the pointer is used when the name does not occur at all.
        ASSERT_TRUE(row);
        EXPECT_EQ(count, 1) << "one widget of the name";
        EXPECT_EQ(row->type, w.type);
        // A row without a visibility value is taken as hidden, which suits the entries that expect
        // false.
        EXPECT_EQ(row->v.value_or(false), w.visible);
        if (w.text) {
            EXPECT_EQ(row->text, w.text);
        }
        if (w.ud) {
            EXPECT_EQ(row->ud, w.ud);
        }
        if (!w.parent.empty()) {
            // A row without a parent and a parent id that leads nowhere both end as null and fail
            // the ASSERT.
            const UILayoutNode* parent = row->parent ? byId(*row->parent) : nullptr;
            ASSERT_TRUE(parent);
            EXPECT_EQ(parent->n, w.parent);
        }
    }
    // The two row templates: the product row is 650 x 80.
    std::vector<const UILayoutNode*> renders;
    for (const auto& r : *rows)
        if (r.n == "render")
            renders.push_back(&r);
    // Both templates have the same name, so each is told apart by the list it belongs to.
    ASSERT_EQ(renders.size(), 2u);
    for (const auto* r : renders) {
        const UILayoutNode* list = r->parent ? byId(*r->parent) : nullptr;
        ASSERT_TRUE(list);
        if (list->n == "listhecheng") {
            EXPECT_EQ(r->w, 650);
            EXPECT_EQ(r->h, 80);
        } else {
            // Any template that is not under the product list has to belong to the category list;
            // its size is left unchecked.
            EXPECT_EQ(list->n, "tabhecheng");
        }
    }
    // Built: the lists are grid lists and the tab bar holds five tabs.
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(root->findByName("tabhecheng")));
    EXPECT_TRUE(std::dynamic_pointer_cast<UITableView>(root->findByName("listhecheng")));
    // A plain panel row in the file becomes a tab bar when built; the cast shows that the
    // description in its "ud" field was understood.
    auto tab = std::dynamic_pointer_cast<UITab>(root->findByName("tablistv"));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->getTabs().size(), 5u);
    // The casts prove the built class of these widgets, since the screen tests look them up by
    // type and would get null for another one.
    for (const char* n : {"btnOneKey", "btnOneKey1", "Button_hecheng"})
        EXPECT_TRUE(std::dynamic_pointer_cast<host::Button>(root->findByName(n))) << n;
    for (const char* n : {"img_mask", "Image_25"})
        EXPECT_TRUE(std::dynamic_pointer_cast<host::ImageView>(root->findByName(n))) << n;
}

} // namespace panel_compose_test

/*
 * Fills two linked lists and a detail area from server answers, and turns taps back into 1-based
 * list positions sent to the server. The constructor's body handler splits answers by cmd:
 * "reqData" goes to takeAll, which replaces categories and recipes, and "upData1" to takeRecipes,
 * which replaces the recipes. Both store the data first, then refill the lists and call
 * showDetail, since the draw methods read the members. m_listShopIndex and m_listShop1Index hold
 * the chosen category and recipe; the row marks, the red dots, the detail and compose() depend on
 * them.
 */
#include "app/panels/forging/RecipeListScreen.h"

#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/zuvek/PushFields.h"
#include "host/Text.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kRecipeCategoryList = "sort_itembglist";
constexpr const char* kRecipeList = "data_itembglist";
constexpr const char* kRecipeCategorySelected = "plist_panelxz";
constexpr const char* kRecipeRowSelected = "plist_chuliexz";
constexpr const char* kRecipeRowName = "infoname";
constexpr const char* kRecipeRowDot = "img_red_dot";
constexpr const char* kRecipeOption = "gouxuan";
constexpr const char* kRecipeTick = "dagou";
constexpr const char* kRecipeOptionText = "info_hechengxiaohao";
constexpr const char* kRecipeCost = "info_hechengxiaohaonum";
constexpr const char* kRecipeRate = "info_hecheng";

// A cell without a node of that name is left as it is, so both screens can share the drawing code
// even if a layout lacks a part.
void recipeShow(host::Node& cell, const char* name, bool shown) {
    if (auto n = cell.findByName(name))
        n->setVisible(shown);
}

void recipeWrite(host::Node& cell, const char* name, const std::string& value) {
    if (auto label = std::dynamic_pointer_cast<host::Text>(cell.findByName(name)))
        label->setString(value);
}

// The slot shows the first [type id, amount] entry of a list; anything else empties it.
void recipeSlot(const host::WidgetPtr& box, const nlohmann::json* entries) {
    if (!box)
        return;
    // For entries [[1001, 5], [1002, 1]] the slot gets type 1001 and amount 5. An entry with a
    // type but no readable amount gets amount 0, and one whose type does not fit an int32 leaves
    // the parameters without an item.
    ItemSlotParam p;
    p.parent = box;
    const nlohmann::json* first = entries ? ScriptPanel::at(*entries, 1) : nullptr;
    if (first && first->is_array() && !first->empty())
        if (auto id = ScriptPanel::int32((*first)[0])) {
            p.typeId = *id;
            p.num = ItemCount(first->size() > 1 ? ScriptPanel::number((*first)[1]).value_or(0) : 0.0);
        }
    UIItem::getItem(p);
}

// A cell's taps; a drag that starts on it still scrolls its list.
void recipeBindCell(host::Widget& cell, std::function<void(int64_t row)> tapped) {
    auto widget = std::static_pointer_cast<host::Widget>(cell.shared_from_this());
    widget->setTouchEnabled(true);
    widget->setSwallowTouches(false);
    UIRedPoint::addUIPoint(widget, [tapped = std::move(tapped)](host::Widget& sender, host::TouchEventType) {
        // The row is looked up from the cell at the moment of the tap instead of being captured
        // when it is filled, so a cell filled again for another row reports its present one. Zero
        // and negative results mean no row and are dropped.
        const int64_t row = UITableView::entryIndexOf(sender);
        if (row > 0)
            tapped(row);
    });
}

} // namespace

PanelFactory RecipeListScreen::factory(Kind kind) {
    return [kind]() -> std::unique_ptr<PanelModule> { return std::make_unique<RecipeListScreen>(kind); };
}

RecipeListScreen::RecipeListScreen(Kind kind)
    : ScriptPanel(kind == Kind::Compound ? Channel{kCompoundModule, kCompoundPath, {}}
                                         : Channel{kPromotionModule, kPromotionPath, {}}),
      m_kind(kind) {
    const std::string type = moduleName();
    onBody(type, [this](const nlohmann::json& body) {
        // Whatever the server answers, the compose buttons take taps again.
        m_isbutton = true;
        // The unlock above comes before this check, so a body that is no object still frees the
        // compose buttons, as does one with another cmd.
        if (!body.is_object())
            return;
        const std::string cmd = text(body, "cmd");
        if (cmd == "reqData")
            takeAll(body);
        else if (cmd == "upData1")
            takeRecipes(body);
    });
}

void RecipeListScreen::onUnreadablePush(const std::string& type) {
    // A broken answer is still the answer: the compose buttons take taps again.
    (void)type;
    m_isbutton = true;
}

host::WidgetPtr RecipeListScreen::initView(const NotifyEvent& record) {
    (void)record;
    // Opening starts from nothing: no lists, no dots, first category, first recipe, option off and
    // buttons unlocked. This happens before the marks are made, because they take their first
    // selection from these indexes.
    m_dataconf = nlohmann::json::array();
    m_datanameconf.clear();
    m_redData = nullptr;
    m_categoryDots.clear();
    m_listShopIndex = 1;
    m_listShop1Index = 1;
    m_chenggogn = false;
    m_isbutton = true;
    auto root = loadView();
    if (!root)
        return nullptr;

    m_categoryMark =
        std::make_unique<RowSelection>(find<UITableView>(kRecipeCategoryList), [](host::Widget& cell, bool selected) {
            recipeShow(cell, kRecipeCategorySelected, selected);
        });
    // Selected before onChange is set, so marking the opening category cannot trigger an "upData"
    // request.
    m_categoryMark->select(m_listShopIndex);
    // A new category only asks for its recipes; the old ones stay on show until "upData1" arrives
    // and takeRecipes swaps them.
    m_categoryMark->onChange([this](int64_t row) {
        m_listShopIndex = row;
        send("upData", {{"index", row}});
    });
    m_recipeMark =
        std::make_unique<RowSelection>(find<UITableView>(kRecipeList), [](host::Widget& cell, bool selected) {
            recipeShow(cell, kRecipeRowSelected, selected);
        });
    m_recipeMark->select(m_listShop1Index);

    // The promotion screen ends here: the must-succeed option and the two compose buttons are
    // bound for the compound screen alone.
    if (m_kind != Kind::Compound)
        return root;
    if (auto option = find(kRecipeOption)) {
        option->setTouchEnabled(true);
        UIRedPoint::addUIPoint(option, [this](host::Widget&, host::TouchEventType) { setTicked(!m_chenggogn); });
    }
    // Both buttons run the same compose(), and differ just in the action name they send; they
    // therefore share one lock.
    UIRedPoint::addUIPoint(find("Button_hec"), [this](host::Widget&, host::TouchEventType) { compose("hecheng"); });
    UIRedPoint::addUIPoint(find("Button_hec1"), [this](host::Widget&, host::TouchEventType) { compose("hecheng1"); });
    return root;
}

void RecipeListScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // The promotion screen waits for the server's own answer.
    if (m_kind == Kind::Compound)
        send("init");
}

// --- answers

void RecipeListScreen::takeAll(const nlohmann::json& body) {
    const nlohmann::json* names = list(body, "dataname");
    // Without names the push is the main screen's promotion list, which shares this type and cmd.
    if (m_kind == Kind::Promotion && !names)
        return;
    const nlohmann::json* data = list(body, "data");
    // A missing or unusable list becomes an empty array, so the recipe list reloads with no rows
    // and the detail is emptied instead of keeping old recipes.
    m_dataconf = data ? *data : nlohmann::json::array();
    m_datanameconf.clear();
    if (names) {
        m_datanameconf.reserve(names->size());
        for (const auto& n : *names)
            m_datanameconf.push_back(ScriptPanel::text(n));
    }
    if (m_kind == Kind::Compound) {
        const nlohmann::json* red = list(body, "red_data");
        m_redData = red ? *red : nlohmann::json();
        // Needs the new m_redData and names in place, since anyFlag reads the first and the second
        // gives the size. With three names and flag lists for two categories, the third category
        // gets no dot.
        m_categoryDots.assign(m_datanameconf.size(), false);
        for (std::size_t i = 0; i < m_categoryDots.size(); ++i)
            m_categoryDots[i] = anyFlag(static_cast<int64_t>(i + 1));
    }
    // The chosen positions are not touched by a full answer, so the lists and the detail are
    // redrawn around the current selection.
    fillCategories();
    fillRecipes();
    showDetail();
}

void RecipeListScreen::takeRecipes(const nlohmann::json& body) {
    const nlohmann::json* data = list(body, "data");
    m_dataconf = data ? *data : nlohmann::json::array();
    if (m_kind == Kind::Promotion) {
        // A new recipe list starts at its first recipe, marked and shown.
        m_listShop1Index = 1;
        // Selected before the refill, so that the cells are drawn with the first row already
        // marked.
        if (m_recipeMark)
            m_recipeMark->select(1);
        fillRecipes();
        showDetail();
        return;
    }
    // Stored before fillRecipes because drawRecipe takes its dots from here. Unlike the promotion
    // screen, the recipe position is kept: with recipe 4 chosen and a new list of 2, showDetail
    // finds no recipe and shows the empty detail.
    const nlohmann::json* red = list(body, "red_data");
    m_redData = red ? *red : nlohmann::json();
    fillRecipes();
    showDetail();
    // Only ever hidden here: the category list is not drawn again.
    const int64_t selected = m_listShopIndex;
    // The range check covers a selection beyond the stored categories. Category 2 is element 1 of
    // m_categoryDots; that element is cleared along with the dot on the cell, so a later
    // drawCategory agrees, even if the row has no cell at present.
    if (selected >= 1 && static_cast<std::size_t>(selected) <= m_categoryDots.size() && !anyFlag(selected)) {
        m_categoryDots[static_cast<std::size_t>(selected - 1)] = false;
        if (auto view = find<UITableView>(kRecipeCategoryList))
            if (auto cell = view->getModelByIndex(selected); !host::Node::isNull(cell))
                recipeShow(*cell, kRecipeRowDot, false);
    }
}

// --- lists

void RecipeListScreen::fillCategories() {
    if (auto view = find<UITableView>(kRecipeCategoryList))
        reloadList(*view, static_cast<int64_t>(m_datanameconf.size()),
                   [this](host::Widget& cell, int64_t row) { drawCategory(cell, row); });
}

void RecipeListScreen::fillRecipes() {
    if (auto view = find<UITableView>(kRecipeList))
        reloadList(*view, static_cast<int64_t>(m_dataconf.size()),
                   [this](host::Widget& cell, int64_t row) { drawRecipe(cell, row); });
}

// Name and dot are written for a row outside the data too, as empty and hidden, so a cell filled
// again keeps nothing of its former row.
void RecipeListScreen::drawCategory(host::Widget& cell, int64_t row) {
    const bool named = row >= 1 && static_cast<std::size_t>(row) <= m_datanameconf.size();
    recipeWrite(cell, kRecipeRowName, named ? m_datanameconf[static_cast<std::size_t>(row - 1)] : std::string());
    const bool dot = m_kind == Kind::Compound && row >= 1 && static_cast<std::size_t>(row) <= m_categoryDots.size() &&
                     m_categoryDots[static_cast<std::size_t>(row - 1)];
    recipeShow(cell, kRecipeRowDot, dot);
    if (m_categoryMark)
        m_categoryMark->onFill(cell, row);
    recipeBindCell(cell, [this](int64_t tapped) {
        // recipeBindCell has already dropped rows below 1, so only the upper end is checked here.
        // The mark's change callback then stores the index and sends the request.
        if (m_categoryMark && static_cast<std::size_t>(tapped) <= m_datanameconf.size())
            m_categoryMark->select(tapped);
    });
}

void RecipeListScreen::drawRecipe(host::Widget& cell, int64_t row) {
    const nlohmann::json* recipe = at(m_dataconf, row);
    recipeWrite(cell, kRecipeRowName, recipe ? text(*recipe, "itemname") : std::string());
    bool dot = false;
    // Flags are nested by category, then recipe: with category 2 chosen, row 3 is the third flag
    // of the second list in m_redData.
    if (m_kind == Kind::Compound)
        if (const nlohmann::json* flags = categoryFlags(m_listShopIndex))
            dot = pushfields::isSet(at(*flags, row));
    recipeShow(cell, kRecipeRowDot, dot);
    if (m_recipeMark)
        m_recipeMark->onFill(cell, row);
    recipeBindCell(cell, [this](int64_t tapped) { tapRecipe(tapped); });
}

void RecipeListScreen::tapRecipe(int64_t row) {
    // A tap on a row with no recipe behind it changes neither the selection nor the detail.
    if (!m_recipeMark || !at(m_dataconf, row))
        return;
    if (row == m_listShop1Index) {
        // The promotion screen shows the detail again; the compound screen changes nothing.
        if (m_kind == Kind::Promotion)
            showDetail();
        return;
    }
    m_listShop1Index = row;
    m_recipeMark->select(row);
    // Tapping another recipe drops the must-succeed tick, so the option has to be chosen anew for
    // it.
    if (m_kind == Kind::Compound)
        setTicked(false);
    showDetail();
}

// The pointer leads into m_redData and is good only until the next answer replaces that member;
// use it at once and do not store it.
const nlohmann::json* RecipeListScreen::categoryFlags(int64_t category) const {
    const nlohmann::json* flags = m_redData.is_array() ? at(m_redData, category) : nullptr;
    return flags && flags->is_array() ? flags : nullptr;
}

bool RecipeListScreen::anyFlag(int64_t category) const {
    const nlohmann::json* flags = categoryFlags(category);
    if (!flags)
        return false;
    return std::any_of(flags->begin(), flags->end(), [](const nlohmann::json& f) { return pushfields::isSet(&f); });
}

// --- the detail

void RecipeListScreen::showDetail() {
    const nlohmann::json* recipe = at(m_dataconf, m_listShop1Index);
    static const nlohmann::json kNone = nlohmann::json::object();
    // A missing recipe, or one that is no object, is read as an empty object, so the lookups below
    // find nothing and clear the slots and the cost.
    const nlohmann::json& r = recipe && recipe->is_object() ? *recipe : kNone;
    recipeSlot(find("item_box1"), list(r, "hechenq"));
    recipeSlot(find("item_box2"), list(r, "hechenh"));
    recipeSlot(find("item_box3"), list(r, "xiaohao"));
    // A position without a recipe shows an empty detail.
    setText(kRecipeRate, recipe ? kRatePrefix + text(r, "probability") + "%" : std::string());
    // A missing, zero or negative cost gives an empty label rather than a "0".
    const std::optional<double> expend = number(r, "expend");
    setText(kRecipeCost, expend && *expend > 0 ? util::numberText(*expend) : std::string());
    if (m_kind != Kind::Compound)
        return;
    // A rate that is no number is below 100.
    const std::optional<double> rate = number(r, "probability");
    // At 80 the option is offered, at 100 it is hidden because success is already certain, and
    // without a recipe it is hidden as well.
    showOption(recipe && !(rate && *rate >= 100));
}

void RecipeListScreen::showOption(bool shown) {
    // The cost label goes with the option: on the compound screen it is visible only while the
    // option is.
    for (const char* name : {kRecipeOptionText, kRecipeCost, kRecipeOption})
        if (auto w = find(name))
            w->setVisible(shown);
}

// The flag and the tick picture change together here; compose() sends the flag, so changing one
// alone would show a choice that is not sent.
void RecipeListScreen::setTicked(bool ticked) {
    m_chenggogn = ticked;
    if (auto option = find(kRecipeOption))
        recipeShow(*option, kRecipeTick, ticked);
}

void RecipeListScreen::compose(const char* action) {
    if (!m_isbutton)
        return;
    // Locked before sending, so quick repeated taps make one request. The next answer on this
    // channel unlocks it, readable or not.
    m_isbutton = false;
    // Index 2 with key 3 asks for the third recipe of the second category; no item ids or costs
    // are sent.
    send(action, {{"index", m_listShopIndex}, {"key", m_listShop1Index}, {"chenggogn", m_chenggogn}});
}

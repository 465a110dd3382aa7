/*
 * Shows the products of a composing tab, lets the player pick one and an amount, and asks the
 * server to compose it. Choosing a tab requests its products; answerData keeps them in
 * m_hechengData and draws either group buttons or one flat list. Tapping a group filters those
 * products into the tab's list, and tapping a row draws the product and asks for its counts, which
 * answerItem compares with the needs stored in m_itemData. m_targetKey ties the steps together:
 * while it is 0 the amount buttons and the compose button give a notice and do nothing else.
 */
#include "app/panels/forging/PanelHeCheng.h"

#include "app/config/ItemConfig.h"
#include "app/init.h"
#include "app/panels/base/HoldHelp.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kHeChengNoProductPlus = "<font color='#30ff00'>请先放入需铸造的物品！";
constexpr const char* kHeChengNoProduct = "<font color='#30ff00'>请先放入需要铸造的物品！";
constexpr const char* kHeChengNoChoice = "<font color='#30ff00'>请先选择需要铸造的物品！";
constexpr const char* kHeChengAtMax = "<font color='#30ff00'>已达到最大值";
constexpr const char* kHeChengAtMin = "<font color='#30ff00'>已达到最小值";

constexpr const char* kHeChengClosedFlag = "img_hc_jia";
constexpr const char* kHeChengOpenFlag = "img_hc_jian";
constexpr const char* kHeChengFlatList = "list_item";
constexpr const char* kHeChengName = "labName";
constexpr const char* kHeChengTargetEffect = "targetEffect";
constexpr const char* kHeChengHelpEffect = "helpEffect";

constexpr float kHeChengGroupStep = 33;
constexpr host::Vec2 kHeChengListAt{170, 15};
// The first material slot stands here when it is the only one, and at the next value when it
// starts a row.
constexpr float kHeChengOneMaterialX = 675;
constexpr float kHeChengMaterialX = 525;
constexpr float kHeChengCountY = 440;
constexpr float kHeChengOneCountX = 630;
constexpr int64_t kHeChengShort = 0xFF0000;
constexpr int64_t kHeChengEnough = 0xfddfae;

struct HeChengTab {
    const char* panel;
    const char* prefix; // group button k is prefix + k
    int groups;         // the groups that open; 0: they take no taps
    const char* list;
    const char* label;
    float closedTop; // group 1 while closed
    float drop;      // how far the groups after the open one move down
};
// The row for tab n is entry n - 1. The last two tabs have 0 groups, so their positions are never
// used.
constexpr std::array<HeChengTab, PanelHeCheng::kGroupTabs> kHeChengTabs{{
    {"skill_btns", "skill_", 3, "list_item_1", "材料合成", 519, 89},
    {"stone_btns", "stone_", 8, "list_item_2", "装备合成", 596, 88},
    {"tejie_btns", "tejie_", 5, "list_item_3", "时装合成", 596, 88},
    {"shiz_btns", "shiz_", 0, "list_item_4", "高级合成", 0, 0},
    {"mingw_btns", "mingw_", 0, "list_item_5", "顶级合成", 0, 0},
}};

// Tabs count from 1. Null means a tab without group buttons, which the callers take as the sign to
// use the flat list or to do nothing.
const HeChengTab* heChengTab(int tab) {
    return tab >= 1 && tab <= PanelHeCheng::kGroupTabs ? &kHeChengTabs[static_cast<size_t>(tab - 1)] : nullptr;
}

std::string heChengRowLabel(int tab) {
    if (const HeChengTab* t = heChengTab(tab))
        return t->label;
    // Tab 6 has no table row because its products go into the flat list, so its label is given
    // here.
    return tab == 6 ? "星座" : "";
}

void heChengNotice(const char* text) {
    NetClient.alertLocalMsg(text, "alert");
}

void heChengShow(const host::NodePtr& node, bool shown) {
    if (node)
        node->setVisible(shown);
}

// An entry that is no object, a missing key and a value that is no 32-bit number all give nullopt,
// so callers need a single fallback.
std::optional<int32_t> heChengTypeId(const nlohmann::json& entry, const std::string& key) {
    if (!entry.is_object())
        return std::nullopt;
    auto it = entry.find(key);
    return it == entry.end() ? std::nullopt : ScriptPanel::int32(*it);
}

} // namespace

std::vector<std::string> PanelHeCheng::despTable() {
    return {
        "<font color='#ffff00' size='18'>合成说明：</font>",
        "<font color='#ffd700'>1、合成材料可通过击杀BOSS和怪物掉落获得</font>",
        "<font color='#30ff00'>2、每件装备合成所需的材料种类和数量各不相同</font>",
        "<font color='#ffd700'>3、合成材料需要消耗1000元宝手续费，有一定几率失败</font>",
        "<font color='#30ff00'>4、合成装备需要消耗200万元宝，必定成功</font>",
        "<font color='#f1e8d0'></font>",
        "<font color='#ffff00' size='18'>请注意：</font>",
        "<font color='#ff00ff'>精炼过的装备作为材料合成时，该装备将会消失</font>",
        "<font color='#ff00ff'>强化过的装备作为材料合成时，该装备将会消失</font>",
    };
}

// Empty when the product has no whole number there; such a product matches no group and is not
// listed under one.
std::optional<int64_t> PanelHeCheng::groupOf(const nlohmann::json& product) {
    return ScriptPanel::whole(product, "type2");
}

// Both answers arrive under one message type and are told apart by their command.
PanelHeCheng::PanelHeCheng() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("getData", [this](const nlohmann::json& body) { answerData(body); });
    on("get_item_data", [this](const nlohmann::json& body) { answerItem(body); });
}

std::optional<int> PanelHeCheng::openGroup(int tab) const {
    return tab >= 1 && tab <= kGroupTabs ? m_open[static_cast<size_t>(tab - 1)] : std::nullopt;
}

host::WidgetPtr PanelHeCheng::initView(const NotifyEvent& record) {
    (void)record;
    // All state is reset before the layout loads. m_lists must go as well, since its selections
    // are tied to the table views of the earlier view.
    m_tabIndex = 1;
    m_hechengData = nlohmann::json::array();
    m_targetKey = 0;
    m_itemData = nullptr;
    m_maxNum.reset();
    m_open = {};
    m_lists.clear();
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "page_bg", "needload/PanelAvatar/img_ditu9a.png");
    util::asyncload(root, "page_bg2", "needload/PanelAvatar/img_ditu9b.png");

    // The amount starts as the layout writes it.
    m_amount = 1;
    if (auto num = find<host::Text>("hc_num"))
        if (auto v = util::toNumber(num->getString()))
            m_amount = util::wholeNumber(*v).value_or(1);

    std::vector<std::string> listNames;
    listNames.reserve(std::size(kHeChengTabs) + 1);
    for (const auto& t : kHeChengTabs)
        listNames.emplace_back(t.list);
    listNames.emplace_back(kHeChengFlatList);
    m_lists.reserve(listNames.size());
    // The lists take the order of the tabs, with the flat list last. Cell callbacks later reach
    // them by this index.
    for (auto& name : listNames) {
        ProductList list;
        list.name = name;
        // A list whose view is missing from the layout still gets its entry, so the indexes hold,
        // but has no selection; later code therefore tests the selection for null.
        if (auto view = find<UITableView>(name))
            list.selection = std::make_unique<RowSelection>(
                view, [](host::Widget& cell, bool selected) { heChengShow(cell.findByName("imgSelected"), selected); });
        m_lists.push_back(std::move(list));
    }

    // Groups of the tabs whose groups do not open take no taps.
    for (const auto& t : kHeChengTabs)
        if (t.groups == 0)
            if (auto panel = find(t.panel))
                for (auto& child : panel->getChildren())
                    if (auto w = std::dynamic_pointer_cast<host::Widget>(child))
                        w->setTouchEnabled(false);

    UIRedPoint::addUIPoint(find("btn_jia"), [this](host::Widget&, host::TouchEventType) { plus(); });
    UIRedPoint::addUIPoint(find("btn_jian"), [this](host::Widget&, host::TouchEventType) { minus(); });
    UIRedPoint::addUIPoint(find("btn_max"), [this](host::Widget&, host::TouchEventType) { toMax(); });
    UIRedPoint::addUIPoint(find("btnHeCheng"), [this](host::Widget&, host::TouchEventType) { compose(); });

    if (auto help = find("btnDesp")) {
        util::addEffect(help, kHeChengHelpEffect, AVATAR_RES::EFFECT, 300031, util::OptionalPos{175.f, -540.f});
        util::addHaloToButton(help, "img_top_bar0");
        // The layout's press zoom draws the held button at 0.88.
        bindHoldTips(help, despTable());
    }

    if (auto tabs = find<UITab>("box_tab")) {
        tabs->setTabRes("tab2_nor", "tab2_sel");
        tabs->setItemMargin(16);
        // The listener passes the button's tag on as the tab number, which selectTab expects to
        // count from 1.
        tabs->addTabEventListener([this](host::Button& tab) { selectTab(tab.getTag()); });
        tabs->setSelectedTab(1);
    } else {
        selectTab(1);
    }
    return root;
}

void PanelHeCheng::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // A layout without a tab box still opens on tab 1, by calling the handler directly.
    if (auto tabs = find<UITab>("box_tab"))
        tabs->setSelectedTab(1);
    else
        selectTab(1);
}

void PanelHeCheng::selectTab(int tab) {
    if (tab < 1)
        return;
    send("getData", {{"tab", tab}});
    m_tabIndex = tab;
    // Switching tabs drops the chosen product, so nothing of the former tab can be composed until
    // a row is tapped. m_hechengData keeps the former products until the answer replaces them.
    m_targetKey = 0;
    heChengShow(find("oneKeyDesp1"), tab == 1);
    heChengShow(find("oneKeyDesp2"), tab != 1);
    clearRight();
}

// Returns the right side to its state without a product: locks shown, count boxes hidden, name
// empty.
void PanelHeCheng::clearRight() {
    for (int k = 1; k <= 3; ++k) {
        heChengShow(find("imgLock" + std::to_string(k)), true);
        heChengShow(find("itemNameBg_" + std::to_string(k)), false);
    }
    // The product's name sits on the root; the count boxes hold labels of the same name.
    if (auto root = view())
        if (auto name = std::dynamic_pointer_cast<host::Text>(root->getChildByName(kHeChengName)))
            name->setString("");
}

void PanelHeCheng::answerData(const nlohmann::json& body) {
    const nlohmann::json* data = list(body, "data");
    // Without a data list, or once the view has gone, the answer is dropped before anything is
    // hidden.
    if (!data || !view())
        return;
    // Everything is hidden first and the one matching part shown afterwards, so no part of the
    // former tab stays visible.
    heChengShow(find(kHeChengFlatList), false);
    for (const auto& t : kHeChengTabs) {
        heChengShow(find(t.panel), false);
        heChengShow(find(t.list), false);
    }
    m_hechengData = *data;

    // The stored open groups and the flag pictures are reset together; tapGroup relies on the two
    // agreeing.
    m_open = {};
    for (int tab = 1; tab <= kOpeningTabs; ++tab)
        for (int k = 1; k <= heChengTab(tab)->groups; ++k)
            setFlag(tab, k, false);

    // Copied into the tap handlers below, which keep this number even after m_tabIndex has moved
    // on.
    const int tab = m_tabIndex;
    if (const HeChengTab* t = heChengTab(tab)) {
        auto panel = find(t->panel);
        heChengShow(panel, true);
        // Tabs whose groups do not open show their panel and nothing more.
        if (t->groups == 0 || !panel)
            return;
        for (int k = 1; k <= t->groups; ++k)
            UIRedPoint::addUIPoint(
                std::dynamic_pointer_cast<host::Widget>(panel->findByName(t->prefix + std::to_string(k))),
                [this, tab, k](host::Widget&, host::TouchEventType) { tapGroup(tab, k); });
        // No group is open after a new answer, so the buttons go back to their closed places.
        placeGroups(tab, std::nullopt);
        return;
    }
    // A tab beyond the table lists all its products at once, without filtering by group.
    heChengShow(find(kHeChengFlatList), true);
    if (ProductList* flat = listNamed(kHeChengFlatList))
        fillList(*flat, m_hechengData, tab);
}

// Each button stands 33 below the one before it, and those after the open group drop further to
// make room for the list. On tab 1 with group 2 open, the buttons stand at 519, 486 and 519 - 66 -
// 89 = 364; with none open the third stands at 453.
void PanelHeCheng::placeGroups(int tab, std::optional<int> open) {
    const HeChengTab* t = heChengTab(tab);
    auto panel = t ? find(t->panel) : nullptr;
    if (!panel)
        return;
    for (int i = 1; i <= t->groups; ++i)
        if (auto button = panel->findByName(t->prefix + std::to_string(i))) {
            const float lower = open && i > *open ? t->drop : 0;
            button->setPositionY(t->closedTop - kHeChengGroupStep * static_cast<float>(i - 1) - lower);
        }
}

void PanelHeCheng::setFlag(int tab, int group, bool open) {
    const HeChengTab* t = heChengTab(tab);
    auto panel = t ? find(t->panel) : nullptr;
    // The flag is looked up inside its own button because the flags share one name.
    auto button = panel ? panel->findByName(t->prefix + std::to_string(group)) : nullptr;
    if (auto flag = std::dynamic_pointer_cast<host::ImageView>(button ? button->getChildByName("imgFlag") : nullptr))
        flag->loadTexture(open ? kHeChengOpenFlag : kHeChengClosedFlag, host::TextureResType::Plist);
}

void PanelHeCheng::tapGroup(int tab, int group) {
    // The groups are those of the tab whose answer drew them, even while another tab's answer is
    // still on its way.
    const HeChengTab* t = heChengTab(tab);
    if (!t || group < 1 || group > t->groups)
        return;
    // A reference into m_open, so the reset and the assignment below change the stored state of
    // this tab.
    std::optional<int>& open = m_open[static_cast<size_t>(tab - 1)];
    ProductList* products = listNamed(t->list);
    auto view = find(t->list);
    // A second tap on the open group closes it: buttons move back, the flag turns and the list is
    // hidden.
    if (open == group) {
        placeGroups(tab, std::nullopt);
        setFlag(tab, group, false);
        heChengShow(view, false);
        open.reset();
        return;
    }
    placeGroups(tab, group);
    // The former group's flag has to turn before open is overwritten, since its number is known
    // only from there.
    if (open)
        setFlag(tab, *open, false);
    setFlag(tab, group, true);
    open = group;
    if (view) {
        // All groups of a tab share one list, which always appears at the same place; the buttons
        // move around it.
        view->setPosition(kHeChengListAt);
        view->setVisible(true);
    }
    if (!products)
        return;
    nlohmann::json rows = nlohmann::json::array();
    // Filtered from the stored products, so opening a group needs no further request.
    for (const auto& product : m_hechengData)
        if (groupOf(product) == group)
            rows.push_back(product);
    fillList(*products, std::move(rows), tab);
}

// The pointer leads into m_lists and is good only until that vector is changed; code that runs
// later keeps the index instead.
PanelHeCheng::ProductList* PanelHeCheng::listNamed(const std::string& name) {
    for (auto& l : m_lists)
        if (l.name == name)
            return &l;
    return nullptr;
}

void PanelHeCheng::fillList(ProductList& list, nlohmann::json rows, int tab) {
    auto view = find<UITableView>(list.name);
    if (!view)
        return;
    // The rows are kept with the list because the fill and tap callbacks read them after this call
    // has returned.
    list.rows = std::move(rows);
    // The former selection was a row number among other products, so it must not carry over to the
    // new rows.
    if (list.selection)
        list.selection->clear();
    // Works only for an element of m_lists, since the index is the distance from its first
    // element.
    const size_t index = static_cast<size_t>(&list - m_lists.data());
    const std::string label = heChengRowLabel(tab);
    reloadList(*view, static_cast<int64_t>(list.rows.size()), [this, index, label](host::Widget& cell, int64_t row) {
        // initView empties m_lists, so a late callback may come with an index that no longer
        // exists; a captured reference would dangle there.
        if (index >= m_lists.size())
            return;
        drawRow(m_lists[index], cell, row);
        if (auto type = std::dynamic_pointer_cast<host::Text>(cell.findByName("itemType")))
            type->setString(label);
    });
}

void PanelHeCheng::drawRow(ProductList& list, host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(list.rows, row);
    // An entry that is missing or malformed is drawn with type 0 rather than skipped, so the cell
    // does not keep another row's item.
    const int32_t typeId = entry ? heChengTypeId(*entry, "targetid").value_or(0) : 0;
    ItemSlotParam p;
    p.parent = std::dynamic_pointer_cast<host::Widget>(cell.findByName("icon"));
    p.typeId = typeId;
    if (p.parent)
        UIItem::getItem(p);
    if (auto name = std::dynamic_pointer_cast<host::Text>(cell.findByName("itemName"))) {
        // A type without configuration shows the layout's text.
        if (const ItemCfg* cfg = typeId ? ItemConfig.GetConfig(typeId) : nullptr)
            name->setString(cfg->Name);
    }
    auto widget = std::static_pointer_cast<host::Widget>(cell.shared_from_this());
    widget->setTouchEnabled(true);
    // A drag that starts on a row still scrolls the list.
    widget->setSwallowTouches(false);
    const size_t index = static_cast<size_t>(&list - m_lists.data());
    UIRedPoint::addUIPoint(widget, [this, index](host::Widget& sender, host::TouchEventType) {
        // The row is read from the cell at the time of the tap and not captured, so the handler
        // stays right if the cell has since been filled for another row.
        if (index < m_lists.size())
            tapRow(m_lists[index], UITableView::entryIndexOf(sender));
    });
    if (list.selection)
        list.selection->onFill(cell, row);
}

void PanelHeCheng::tapRow(ProductList& list, int64_t row) {
    const nlohmann::json* entry = at(list.rows, row);
    if (!entry || !entry->is_object())
        return;
    // Without an id above 0 nothing could be asked for or composed: the tap does nothing.
    const std::optional<int64_t> id = integer(*entry, "id");
    if (!id || *id <= 0)
        return;
    // A copy, so that showing the product does not depend on the list's rows staying as they are
    // while the selection and the request run.
    const nlohmann::json product = *entry;
    if (list.selection)
        list.selection->select(row);
    send("get_item_data", {{"id", *id}});
    showProduct(product, *id);
}

// Fills up to three material slots and the target, then records the product. Materials without a
// type id above 0 hide their slot, and all three locks disappear whether or not their slot is
// used.
void PanelHeCheng::showProduct(const nlohmann::json& product, int64_t id) {
    int materials = 0;
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        auto slot = find("item" + n);
        const int32_t typeId = heChengTypeId(product, "needid" + n).value_or(0);
        if (typeId > 0) {
            ++materials;
            ItemSlotParam p;
            p.parent = slot;
            p.typeId = typeId;
            p.num = ItemCount(number(product, "neednum" + n).value_or(0));
            if (slot)
                UIItem::getItem(p);
            heChengShow(slot, true);
        } else {
            heChengShow(slot, false);
        }
        heChengShow(find("imgLock" + n), false);
    }
    // A single material stands at 675, otherwise the first begins the row at 525.
    if (auto first = find("item1"))
        first->setPositionX(materials == 1 ? kHeChengOneMaterialX : kHeChengMaterialX);

    const int32_t target = heChengTypeId(product, "targetid").value_or(0);
    if (auto slot = find("itemTarget")) {
        slot->setVisible(true);
        util::addEffect(slot, kHeChengTargetEffect, AVATAR_RES::EFFECT, 34048, util::OptionalPos{55.f, 60.f});
        ItemSlotParam p;
        p.parent = slot;
        p.typeId = target;
        UIItem::getItem(p);
    }
    if (const ItemCfg* cfg = ItemConfig.GetConfig(target))
        if (auto root = view())
            if (auto name = std::dynamic_pointer_cast<host::Text>(root->getChildByName(kHeChengName)))
                name->setString(cfg->Name);
    // answerItem reads the needed amounts from this copy, and the id opens the amount and compose
    // buttons.
    m_itemData = product;
    m_targetKey = id;
}

void PanelHeCheng::answerItem(const nlohmann::json& body) {
    // Missing or not a number counts as 0: at least one piece.
    const int64_t max = integer(body, "max_num").value_or(0);
    // At least 1, so the amount can never be raised to or set at a maximum of 0.
    m_maxNum = max > 0 ? max : 1;
    int counts = 0;
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        auto box = find("itemNameBg_" + n);
        const std::optional<double> count = number(body, "num" + n);
        // A material without a count hides its box and is left out of the tally that places the
        // first box.
        if (!count) {
            heChengShow(box, false);
            continue;
        }
        ++counts;
        if (!box)
            continue;
        // The boxes stand 150 apart: 480, 630 and 780 for materials 1 to 3.
        box->setPosition(330 + 150 * static_cast<float>(k), kHeChengCountY);
        box->setVisible(true);
        if (auto label = std::dynamic_pointer_cast<host::Text>(box->getChildByName(kHeChengName))) {
            label->setString("拥有:" + util::numberText(*count));
            const double need = number(m_itemData, "neednum" + n).value_or(0);
            // Having exactly the needed number is enough: needing 5 and holding 5 gives the normal
            // colour, holding 4 the warning colour. A need that is missing counts as 0.
            const host::Color3B c = game::getColor(need > *count ? kHeChengShort : kHeChengEnough);
            label->setTextColor({c.r, c.g, c.b, 255});
        }
    }
    if (auto first = find("itemNameBg_1"))
        first->setPositionX(counts == 1 ? kHeChengOneCountX : 330 + 150);
}

// Sets the number and its text together, so that what compose sends is what the player sees.
void PanelHeCheng::setAmount(int64_t amount) {
    m_amount = amount;
    setText("hc_num", util::numberText(amount));
}

void PanelHeCheng::plus() {
    if (m_targetKey <= 0) {
        heChengNotice(kHeChengNoProductPlus);
        return;
    }
    // Nothing to measure against before the first maximum has come.
    if (!m_maxNum)
        return;
    // With a maximum of 5, a tap at 4 gives 5 and the next tap only shows the notice.
    if (m_amount >= *m_maxNum)
        heChengNotice(kHeChengAtMax);
    else
        setAmount(m_amount + 1);
}

void PanelHeCheng::minus() {
    if (m_targetKey <= 0) {
        heChengNotice(kHeChengNoProduct);
        return;
    }
    // The lower limit of 1 is fixed, so unlike plus this needs no maximum from the server.
    if (m_amount <= 1)
        heChengNotice(kHeChengAtMin);
    else
        setAmount(m_amount - 1);
}

void PanelHeCheng::toMax() {
    if (m_targetKey <= 0) {
        heChengNotice(kHeChengNoProduct);
        return;
    }
    // This can also lower the amount: 9 left from an earlier product becomes 5 when the new
    // maximum is 5. Before a maximum has come the amount stays.
    if (m_maxNum)
        setAmount(*m_maxNum);
}

void PanelHeCheng::compose() {
    if (m_targetKey <= 0) {
        heChengNotice(kHeChengNoChoice);
        return;
    }
    // The key is the id of the product tapped last. Nothing on the screen changes here; the
    // product and the amount stay chosen.
    send("startHeCheng", {{"key", m_targetKey}, {"num", m_amount}});
}

#include "app/panels/forging/PanelSpecialForge.h"

#include "app/config/ItemConfig.h"
#include "app/panels/growth/RepairStageScreen.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "host/Button.h"
#include "host/Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kForgeList = "mapTypelist";
constexpr const char* kForgeProduct = "equipIcon";
constexpr const char* kForgeMaterialPanel = "PanelSpecialForge_dadiban";
constexpr const char* kForgeTabLabel = "btnLabel";
constexpr const char* kForgeHighlight = "guangxiao";
constexpr host::Color4B kForgeTabOn{255, 230, 165, 255};
constexpr host::Color4B kForgeTabOff{255, 255, 255, 255};
constexpr host::Color4B kForgeOutline{0, 0, 0, 255};
constexpr host::Vec2 kForgeMaterialsAt{770, 200};

std::string forgeTab(int kind) {
    return "btn_" + std::to_string(kind);
}

// A recipe's product: the first pair of its conflate list, when that is a pair of a known shape.
std::optional<RepairStageScreen::CostEntry> forgeProduct(const nlohmann::json* recipe) {
    return recipe ? RepairStageScreen::costAt(ScriptPanel::list(*recipe, "conflate"), 1) : std::nullopt;
}

void forgeLabel(host::Widget& cell, const char* name, const std::string& value) {
    if (auto label = std::dynamic_pointer_cast<host::Text>(cell.findByName(name))) {
        label->setString(value);
        label->enableOutline(kForgeOutline, 1);
    }
}

void forgeShow(host::Widget& cell, const char* name, bool shown) {
    if (auto n = cell.findByName(name))
        n->setVisible(shown);
}

} // namespace

float PanelSpecialForge::materialGap(std::size_t count) {
    const float gap = (7.f - static_cast<float>(std::min<std::size_t>(count, 7))) * 10.f;
    return std::max(10.f, gap);
}

PanelSpecialForge::PanelSpecialForge() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("reqData", [this](const nlohmann::json& body) { takeRecipes(body); });
    // "conflate" answers draw nothing: the server follows them with a new list when it changes.
}

host::WidgetPtr PanelSpecialForge::initView(const NotifyEvent& record) {
    (void)record;
    m_kind = 1;
    m_index = 1;
    m_recipes = nullptr;
    m_shown = nlohmann::json::array();
    m_selection.reset();
    m_materials.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int k = 1; k <= kKinds; ++k)
        UIRedPoint::addUIPoint(find(forgeTab(k)), [this, k](host::Widget&, host::TouchEventType) { chooseKind(k); });
    UIRedPoint::addUIPoint(find("btn_hc"), [this](host::Widget&, host::TouchEventType) {
        send("conflate", {{"type", m_kind}, {"index", m_index}});
    });
    if (auto list = find<UITableView>(kForgeList))
        m_selection = std::make_unique<RowSelection>(
            list, [](host::Widget& cell, bool selected) { forgeShow(cell, kForgeHighlight, selected); });
    styleTabs();
    return root;
}

void PanelSpecialForge::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("reqData", {{"type", m_kind}});
}

void PanelSpecialForge::chooseKind(int kind) {
    // The old list, its highlight and the product stay until the kind's answer.
    m_kind = kind;
    m_index = 1;
    styleTabs();
    send("reqData", {{"type", kind}});
}

void PanelSpecialForge::styleTabs() {
    for (int k = 1; k <= kKinds; ++k) {
        auto tab = find(forgeTab(k));
        if (!tab)
            continue;
        const bool current = k == m_kind;
        tab->setHighlighted(current);
        tab->setBright(current);
        if (auto label = std::dynamic_pointer_cast<host::Text>(tab->findByName(kForgeTabLabel)))
            label->setTextColor(current ? kForgeTabOn : kForgeTabOff);
    }
}

void PanelSpecialForge::takeRecipes(const nlohmann::json& body) {
    const nlohmann::json* recipes = list(body, "confData");
    if (!recipes) {
        // Nothing on screen changes, but no recipe can be drawn until a list comes.
        m_recipes = nullptr;
        return;
    }
    m_recipes = *recipes;
    m_shown = *recipes;
    if (auto view = find<UITableView>(kForgeList)) {
        if (m_selection) {
            m_selection->clear();
            m_selection->select(m_index);
        }
        reloadList(*view, static_cast<int64_t>(m_shown.size()),
                   [this](host::Widget& cell, int64_t row) { updateEquipList(cell, row); });
    }
    refreshPanel();
}

void PanelSpecialForge::updateEquipList(host::Widget& cell, int64_t row) {
    const nlohmann::json* recipe = at(m_shown, row);
    const std::optional<RepairStageScreen::CostEntry> product = forgeProduct(recipe);
    if (auto icon = std::dynamic_pointer_cast<host::Widget>(cell.findByName("icon"))) {
        ItemSlotParam p;
        p.parent = icon;
        if (product) {
            p.typeId = product->first;
            p.num = product->second;
        }
        p.isshowtip = true;
        UIItem::getItem(p);
        icon->setTouchEnabled(false);
    }
    const ItemCfg* cfg = product ? ItemConfig.GetConfig(product->first) : nullptr;
    forgeLabel(cell, "LabelName", cfg ? cfg->Name : std::string());
    forgeLabel(cell, "LabelName1", recipe ? text(*recipe, "info") : std::string());
    forgeShow(cell, "biaoqian_tj", recipe && integer(*recipe, "isRecommend") == 1);
    // The mark follows the chosen number, also when a kind change has reset it and the old list
    // scrolls before its answer; the chosen row's cell then carries the highlight, so a cell marked
    // before loses it.
    const bool chosen = row == m_index;
    forgeShow(cell, kForgeHighlight, chosen);
    if (chosen && m_selection)
        m_selection->select(row);

    auto widget = std::static_pointer_cast<host::Widget>(cell.shared_from_this());
    widget->setTouchEnabled(true);
    // A drag that starts on a row still scrolls the list.
    widget->setSwallowTouches(false);
    widget->addTouchEventListener([this](host::Widget& sender, host::TouchEventType phase) {
        if (phase == host::TouchEventType::Ended || phase == host::TouchEventType::Canceled)
            tapRow(UITableView::entryIndexOf(sender));
    });
}

void PanelSpecialForge::tapRow(int64_t row) {
    if (row <= 0 || row == m_index)
        return;
    // After a kind change the highlight may sit on another row than the chosen number, or on this
    // row while a refill has taken its mark off: mark it anew either way.
    m_index = row;
    if (m_selection) {
        m_selection->clear();
        m_selection->select(row);
    }
    refreshPanel();
}

void PanelSpecialForge::refreshPanel() {
    if (!m_recipes.is_array())
        return;
    const nlohmann::json* recipe = at(m_recipes, m_index);
    const std::optional<RepairStageScreen::CostEntry> product = forgeProduct(recipe);
    if (!product)
        return;
    if (auto frame = find(kForgeProduct)) {
        ItemSlotParam p;
        p.parent = frame;
        p.typeId = product->first;
        p.num = product->second;
        UIItem::getItem(p);
    }
    if (auto old = m_materials.lock(); !host::Node::isNull(old))
        old->removeFromParent();
    m_materials.reset();
    auto panel = find(kForgeMaterialPanel);
    if (!panel)
        return;
    std::vector<RepairStageScreen::CostEntry> items = RepairStageScreen::costEntries(list(*recipe, "items"));
    items.resize(cloneCount(items.size(), "items"), {0, ItemCount(0.0)});
    auto row = UIItem::getItems(items, materialGap(items.size()));
    row->setName(kMaterialRow);
    row->setPosition(kForgeMaterialsAt);
    panel->addChild(row);
    m_materials = row;
}

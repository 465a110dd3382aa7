/*
 * Turns a chosen tab into a "fresh" request and draws the push that answers it: the icons, the
 * header picture and the list of ways. The tab in m_tab and the ways in m_ways are the only state;
 * the list cells and the links both read from them. A tapped link leads to follow, which sends the
 * tab and row to the server and then asks for the panel to be closed.
 */
#include "app/panels/growth/PanelStrengthen.h"

#include "app/Notify.h"
#include "app/ui/UIItem.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/NetClient.h"
#include "host/DrawNode.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <array>
#include <string>

namespace {

constexpr const char* kStrengthenTabs = "tabList";
constexpr const char* kStrengthenList = "recommandList";
constexpr const char* kStrengthenHeader = "img_tab_column";
// The order is that of the tabs: fresh reads entry m_tab - 1, so tab 3 shows
// "img_strengthen_power".
constexpr std::array<const char*, PanelStrengthen::kTabs> kStrengthenHeaders{
    "img_strengthen_level", "img_strengthen_equip", "img_strengthen_power", "img_strengthen_material_new"};
constexpr const char* kStrengthenStarLit = "img_star_stren_light";
constexpr const char* kStrengthenStarGrey = "img_star_stren_gray";
constexpr int64_t kStrengthenLink = 0x19F319;
constexpr int64_t kStrengthenTabNormal = 0xc3ad88;
constexpr int64_t kStrengthenTabSelected = 0xfddfae;
constexpr float kStrengthenTabFont = 22;
// User field of a link label: its row.
constexpr const char* kStrengthenRow = "strengthenRow";

std::string strengthenIcon(int i) {
    return "icon" + std::to_string(i);
}

} // namespace

PanelStrengthen::PanelStrengthen() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

host::WidgetPtr PanelStrengthen::initView(const NotifyEvent& record) {
    (void)record;
    // With 0 here a push that arrives before a tab is chosen leaves the header as it is, and
    // follow does nothing.
    m_tab = 0;
    m_ways = nlohmann::json::array();
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto tabs = find<UITab>(kStrengthenTabs)) {
        tabs->setTabRes("btn_new21", "btn_new21_sel");
        tabs->setScaleEnabled(false);
        tabs->setTabColor(game::getColor(kStrengthenTabNormal), game::getColor(kStrengthenTabSelected));
        tabs->setFontSize(kStrengthenTabFont);
        tabs->addTabEventListener([this](host::Button& tab) { tabChosen(tab.getTag()); });
    }
    // The icons stay hidden until a push brings an "item" list.
    for (int i = 1; i <= kIcons; ++i)
        if (auto icon = find(strengthenIcon(i)))
            icon->setVisible(false);
    return root;
}

void PanelStrengthen::onScreenOpen(const NotifyEvent& record) {
    // No tab asks for the first; a tab that is no number from 1 to 4 selects nothing.
    int tab = 1;
    // A null tab counts as none given and opens tab 1. A tab of 5 returns before any request, so
    // the panel stays without a chosen tab.
    if (record.has("tab") && !record.fields.at("tab").is_null()) {
        const auto asked = integer(record.fields, "tab");
        if (!asked || *asked < 1 || *asked > kTabs)
            return;
        tab = static_cast<int>(*asked);
    }
    // Where the layout has a tab bar the choice goes through it, so that the bar shows the same
    // tab; without one the request is made directly.
    if (auto tabs = find<UITab>(kStrengthenTabs))
        tabs->setSelectedTab(tab);
    else
        tabChosen(tab);
}

// The range check keeps m_tab fit as an index into the header names. The tab is stored before the
// request, so the answer is drawn under the tab it was asked for unless another is chosen
// meanwhile.
void PanelStrengthen::tabChosen(int tab) {
    if (tab < 1 || tab > kTabs)
        return;
    m_tab = tab;
    send("fresh", {{"tab", tab}});
}

void PanelStrengthen::fresh(const nlohmann::json& body) {
    drawIcons(body);
    // A push that comes after a change of tab is drawn under the tab now shown.
    if (auto header = find<host::ImageView>(kStrengthenHeader); header && m_tab >= 1)
        header->loadTexture(kStrengthenHeaders[static_cast<std::size_t>(m_tab - 1)], host::TextureResType::Plist);
    const nlohmann::json* ways = list(body, "panelData");
    // The new ways must be in place before the reload, since drawWay reads its row from m_ways. A
    // push without a list leaves no rows.
    m_ways = ways ? *ways : nlohmann::json::array();
    if (auto view = find<UITableView>(kStrengthenList))
        reloadList(*view, static_cast<int64_t>(m_ways.size()),
                   [this](host::Widget& cell, int64_t row) { drawWay(cell, row); });
}

void PanelStrengthen::drawIcons(const nlohmann::json& body) {
    const nlohmann::json* items = list(body, "item");
    for (int i = 1; i <= kIcons; ++i) {
        auto icon = find(strengthenIcon(i));
        if (!icon)
            continue;
        // Visibility depends on the list as a whole, not on the single entry: a list of two items
        // leaves icons 3 and 4 visible as empty cells, while no list hides all four.
        icon->setVisible(items != nullptr);
        if (!items)
            continue;
        ItemSlotParam p;
        p.parent = icon;
        // An entry that is missing or no item id leaves an empty cell.
        if (const nlohmann::json* entry = at(*items, i))
            p.typeId = ScriptPanel::int32(*entry);
        UIItem::getItem(p);
    }
}

void PanelStrengthen::drawWay(host::Widget& cell, int64_t row) {
    const nlohmann::json* entry = at(m_ways, row);
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& e = entry ? *entry : empty;

    if (auto name = std::dynamic_pointer_cast<host::Text>(cell.findByName("tujing")))
        name->setString("【" + text(e, "name") + "】");

    if (auto link = std::dynamic_pointer_cast<host::Text>(cell.findByName("operate"))) {
        link->setString(text(e, "operate"));
        link->setTouchEnabled(true);
        // A drag that starts on a link still scrolls the list.
        link->setSwallowTouches(false);
        // The row is written at each draw and read back at the tap, so a cell drawn again for
        // another row follows the row it shows now.
        link->setUserValue(kStrengthenRow, row);
        const Color4F green = game::getColor4f(kStrengthenLink);
        util::addUnderLine(link, host::Color4F{green.r, green.g, green.b, green.a}, 1, 1.0f);
        // The listener is held by the label itself; a shared pointer captured here would make the
        // label keep itself alive.
        std::weak_ptr<host::Text> weak = link;
        link->addClickEventListener([this, weak](host::Widget&) {
            auto l = weak.lock();
            if (!l)
                return;
            if (const int64_t* r = l->getUser<int64_t>(kStrengthenRow))
                follow(*r);
        });
    }

    const double star = number(e, "star").value_or(0);
    // A rating of 3 lights stars 1 to 3 and greys 4 and 5. A rating of 3.5 also lights three, and
    // one above 5 lights all five.
    for (int k = 1; k <= kStars; ++k)
        if (auto img = std::dynamic_pointer_cast<host::ImageView>(cell.findByName("star" + std::to_string(k))))
            img->loadTexture(k <= star ? kStrengthenStarLit : kStrengthenStarGrey, host::TextureResType::Plist);
}

void PanelStrengthen::follow(int64_t row) {
    // A way belongs to a tab: with none shown there is nothing to name.
    if (m_tab < 1 || !at(m_ways, row))
        return;
    // The row is checked against the current m_ways above, because a push may have replaced the
    // list since the cell was drawn. The request goes out before the close event.
    send("operate", {{"tab", m_tab}, {"index", row}});
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
}

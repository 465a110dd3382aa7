/*
 * Turns taps into ticks kept in UserConfig and draws the marks back from there, so the saved
 * settings decide what is ticked, not the widgets. Pushes fill m_lists; takeCurrentList then
 * copies the current tab's groups into m_current and counts the pages, and drawPage shows one page
 * of them. The steps must run in that order, since drawPage reads what takeCurrentList sets.
 * Ticking a group writes the group's own key and then one key for each of its item types. The item
 * list remembers its group by number and category, because it may still show a group of a tab the
 * player has left.
 */
#include "app/panels/forging/PanelRecycle.h"

#include "app/Const.h"
#include "app/UserConfig.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/game.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr const char* kTabPrefix = "hecheng";
constexpr const char* kSlotPrefix = "PanelRecycle_boxgx";
constexpr const char* kSlotLabel = "buttonname";
constexpr const char* kMark = "PanelRecycle_gouxuan";
constexpr const char* kPageLabel = "biaoqian";
constexpr const char* kItemList = "itemname_list";
constexpr const char* kSwitchMark = "PanelRecycle_xzk1";
constexpr const char* kPopup = "PanelRecycle_main2";

// The guide steps the screen reports.
constexpr int64_t kGuideGroupTicked = 24;
constexpr int64_t kGuideRecycled = 25;

void showChild(host::Node& parent, const std::string& name, bool visible) {
    if (auto child = parent.findByName(name))
        child->setVisible(visible);
}

void setChildText(host::Node& parent, const std::string& name, const std::string& value) {
    if (auto label = std::dynamic_pointer_cast<host::Text>(parent.findByName(name)))
        label->setString(value);
}

// Does not call UserConfig::save: one tap can change many keys, so the tap handlers save once
// after the last change.
void setSaved(const std::string& key, bool on) {
    UserConfig::setConf(key, on);
}

} // namespace

PanelRecycle::PanelRecycle() : ScriptPanel({kModule, std::string(kPath), {}}) {
    // This push only collects a list. Nothing is redrawn until reqData arrives or the player
    // changes tab, when takeCurrentList picks it up.
    on("sendreqData", [this](const nlohmann::json& body) { m_lists.add(list(body, "data")); });
    on("reqData", [this](const nlohmann::json&) {
        takeCurrentList();
        drawPage();
    });
}

// The category is the tab number and groups count from 1 across pages, so group 3 of tab 2 gives
// "RECYCCLE_2_3". The spelling is part of the saved settings: with another one, ticks already
// stored would no longer be found.
std::string PanelRecycle::groupKey(int64_t category, int64_t group) {
    return "RECYCCLE_" + util::numberText(category) + "_" + util::numberText(group);
}

// The key names neither category nor group, so a type that falls in two groups has one shared
// tick, and the last change to either group decides it.
std::string PanelRecycle::itemKey(int64_t typeId) {
    return util::numberText(typeId) + "rec";
}

std::string_view PanelRecycle::currencyName(int64_t priceId) {
    switch (priceId) {
    case Const::PP_DEFINITION_BINDQUICK:
        return "绑定金币";
    case Const::PP_DEFINITION_QUICK:
        return "金币";
    case Const::PP_DEFINITION_BINDGOLD:
        return "绑定元宝";
    case Const::PP_DEFINITION_GOLD:
        return "元宝";
    default:
        return "";
    }
}

// The pointers do not own their configs, which stay with ItemConfig; callers here use them at once
// or keep only the Id.
std::vector<const ItemCfg*> PanelRecycle::groupItems(int64_t category, const nlohmann::json& group) {
    std::vector<const ItemCfg*> out;
    const auto range = util::groupLevels(group);
    if (!range || range->first > range->second)
        return out;
    // Sale levels are 32-bit; a range reaching past them takes the levels there are.
    constexpr double kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
    // Rounding inward keeps just the whole levels inside the range: 10.5 to 12.2 becomes 11 to 12,
    // while 10.2 to 10.8 becomes 11 to 10 and holds none. The clamp comes first because converting
    // a double outside the int32_t range is undefined.
    const double lo = std::ceil(std::clamp(range->first, kLow, kHigh));
    const double hi = std::floor(std::clamp(range->second, kLow, kHigh));
    if (lo > hi)
        return out;
    const auto& levels = ItemConfig.GetAllConfigsType(category);
    // The levels are sorted, so the walk starts at the first one not below lo and stops at the
    // first above hi; gaps between levels cost nothing.
    for (auto it = levels.lower_bound(static_cast<int32_t>(lo)); it != levels.end() && it->first <= hi; ++it)
        for (const auto& cfg : it->second)
            if (cfg)
                out.push_back(cfg.get());
    return out;
}

host::WidgetPtr PanelRecycle::initView(const NotifyEvent& record) {
    (void)record;
    // Everything returns to its starting value before the view loads, so a new opening shows no
    // list, page or item group left from the last one.
    m_lists.clear();
    m_tab = 1;
    m_page = 1;
    m_pageCount = kPagesAtStart;
    m_current = nlohmann::json::array();
    m_shownGroup = 0;
    m_shownCategory = 0;
    m_shownItems.clear();
    auto root = loadView();
    if (!root)
        return nullptr;
    send("reqData", {{"index", 1}});
    if (auto popup = find<host::Widget>(kPopup))
        popup->setTouchEnabled(true);
    // The first tab is lit by hand because m_tab already is 1 and no selectTab call runs on
    // opening.
    if (auto first = find<host::Widget>(kTabPrefix + std::string("1")))
        first->setHighlighted(true);
    bindControls();
    if (auto mark = find(kSwitchMark))
        mark->setVisible(UserConfig::confOn(kSwitchKey));
    return root;
}

void PanelRecycle::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    // The flag is raised before the bag is asked, and onPanelClose lowers it before its own
    // message, so code that reads it while handling either message sees the new state.
    game::isbagdagou = true;
    askBagMarks("upDataDaGou");
}

void PanelRecycle::onPanelClose() {
    game::isbagdagou = false;
    askBagMarks("CloseDaGou");
}

void PanelRecycle::askBagMarks(const char* action) {
    sendTo(kBagPath, action);
}

void PanelRecycle::bindControls() {
    // Wires one named widget and skips a name the layout lacks. The action moves into the listener
    // because it must outlive this function; the loops below capture i by value for the same
    // reason.
    auto bind = [this](const std::string& name, std::function<void()> action) {
        auto w = find<host::Widget>(name);
        if (!w)
            return;
        w->setTouchEnabled(true);
        UIRedPoint::addUIPoint(w, [action = std::move(action)](host::Widget&, host::TouchEventType) { action(); });
    };
    for (int i = 1; i <= kTabs; ++i)
        bind(kTabPrefix + std::to_string(i), [this, i] { selectTab(i); });
    for (int i = 1; i <= kSlots; ++i) {
        bind(kSlotPrefix + std::to_string(i), [this, i] { tapSlot(i); });
        // The label inside a slot has its own listener: it lists the group's items, while the
        // slot's listener toggles the group's tick.
        if (auto slot = find(kSlotPrefix + std::to_string(i)))
            if (auto label = std::dynamic_pointer_cast<host::Widget>(slot->findByName(kSlotLabel))) {
                label->setTouchEnabled(true);
                UIRedPoint::addUIPoint(label,
                                       [this, i](host::Widget&, host::TouchEventType) { showGroup(groupAt(i)); });
            }
    }
    bind("PanelRecycle_left", [this] {
        if (m_page > 1) {
            --m_page;
            drawPage();
        }
    });
    bind("PanelRecycle_riht", [this] {
        if (m_page < m_pageCount) {
            ++m_page;
            drawPage();
        }
    });
    bind("PanelRecycle_byqx", [this] { tickPage(true); });
    bind("PanelRecycle_byqf", [this] { tickPage(false); });
    bind("PanelRecycle_button", [this] { recycleNow(); });
    bind("PanelRecycle_zdgx", [this] { toggleSwitch(); });
    bind("zdhs_info", [this] { toggleSwitch(); });
    bind("panel_close2", [this] {
        if (auto popup = find(kPopup))
            popup->setVisible(false);
    });
}

void PanelRecycle::selectTab(int tab) {
    // The tap's end took the pressed look off the tab.
    if (tab == m_tab) {
        if (auto current = find<host::Widget>(kTabPrefix + std::to_string(tab)))
            current->setHighlighted(true);
        return;
    }
    m_tab = tab;
    // Back to the first page before drawing, since groupAt counts from m_page and the new tab may
    // have fewer pages. The item list is left alone and keeps the old tab's group.
    m_page = 1;
    for (int i = 1; i <= kTabs; ++i)
        if (auto button = find<host::Widget>(kTabPrefix + std::to_string(i)))
            button->setHighlighted(i == tab);
    takeCurrentList();
    drawPage();
}

void PanelRecycle::takeCurrentList() {
    const nlohmann::json* list = m_lists.of(m_tab);
    // A copy, so later pushes into m_lists do not change the groups under the page being shown. A
    // missing list becomes an empty array.
    m_current = list && list->is_array() ? *list : nlohmann::json::array();
    const auto groups = static_cast<int64_t>(m_current.size());
    // Division rounded up: 24 groups give 35 / 12 = 2 pages, 25 give 36 / 12 = 3.
    m_pageCount = (groups + kSlots - 1) / kSlots;
}

const nlohmann::json* PanelRecycle::group(int64_t n) const {
    return at(m_current, n);
}

void PanelRecycle::drawPage() {
    setText(kPageLabel, util::numberText(m_page) + "/" + util::numberText(m_pageCount));
    for (int i = 1; i <= kSlots; ++i) {
        auto slot = find(kSlotPrefix + std::to_string(i));
        if (!slot)
            continue;
        // Group numbers run on across pages: slot 3 of page 2 is group 12 * 1 + 3 = 15.
        const int64_t n = groupAt(i);
        const nlohmann::json* g = group(n);
        slot->setVisible(g != nullptr);
        if (g)
            setChildText(*slot, kSlotLabel, text(*g, "recinfo"));
        showChild(*slot, kMark, UserConfig::confOn(groupKey(m_tab, n)));
    }
}

// Writes the tick of every type in the group but leaves the group's own key and the save to the
// caller; a number without a group changes nothing.
void PanelRecycle::tickItems(int64_t n, bool on) {
    const nlohmann::json* g = group(n);
    if (!g)
        return;
    for (const ItemCfg* cfg : groupItems(m_tab, *g))
        setSaved(itemKey(cfg->Id), on);
}

void PanelRecycle::tapSlot(int slot) {
    askBagMarks("upDataDaGou");
    reportGuideStep(kGuideGroupTicked);
    const int64_t n = groupAt(slot);
    const bool on = !UserConfig::confOn(groupKey(m_tab, n));
    setSaved(groupKey(m_tab, n), on);
    if (auto w = find(kSlotPrefix + std::to_string(slot)))
        showChild(*w, kMark, on);
    tickItems(n, on);
    // Both number and category must match, as each tab numbers its groups from 1. Only then do the
    // visible rows show types whose group was just toggled.
    if (n == m_shownGroup && m_tab == m_shownCategory)
        fillItems();
    UserConfig::save();
}

// Keeps type ids instead of pointers into m_current, so the rows still work after a tab change
// replaces that list. A number without a group empties the item list.
void PanelRecycle::showGroup(int64_t n) {
    m_shownGroup = n;
    m_shownCategory = m_tab;
    m_shownItems.clear();
    if (const nlohmann::json* g = group(n))
        for (const ItemCfg* cfg : groupItems(m_tab, *g))
            m_shownItems.push_back(cfg->Id);
    fillItems();
}

void PanelRecycle::fillItems() {
    auto view = find<UITableView>(kItemList);
    if (!view)
        return;
    reloadList(*view, static_cast<int64_t>(m_shownItems.size()),
               [this](host::Widget& row, int64_t index) { drawItemRow(row, index); });
}

void PanelRecycle::drawItemRow(host::Widget& row, int64_t index) {
    if (index < 1 || index > static_cast<int64_t>(m_shownItems.size()))
        return;
    const int64_t typeId = m_shownItems[static_cast<std::size_t>(index - 1)];
    const ItemCfg* cfg = ItemConfig.GetConfig(typeId);
    // A type without a config gets empty texts rather than being skipped, because a reused cell
    // would otherwise keep the previous row's name and price.
    setChildText(row, "zbname", cfg ? cfg->Name : std::string());
    setChildText(row, "goldinfo",
                 cfg ? std::string(currencyName(cfg->PriceId)) + "*" + util::numberText(int64_t(cfg->PriceCount))
                     : std::string());
    showChild(row, kMark, UserConfig::confOn(itemKey(typeId)));
    row.setTouchEnabled(true);
    // Lets the touch through to the list, so a drag that starts on a row can still scroll it.
    row.setSwallowTouches(false);
    // Cells are reused while the list scrolls: the row tapped is read from the cell at tap time.
    row.addClickEventListener([this](host::Widget& cell) { tapItemRow(cell, UITableView::entryIndexOf(cell)); });
}

// Toggles one type and leaves the group's tick as it is, so a ticked group can hold cleared types.
// The index is checked again because it comes from the cell at tap time.
void PanelRecycle::tapItemRow(host::Widget& row, int64_t index) {
    if (index < 1 || index > static_cast<int64_t>(m_shownItems.size()))
        return;
    const std::string key = itemKey(m_shownItems[static_cast<std::size_t>(index - 1)]);
    const bool on = !UserConfig::confOn(key);
    setSaved(key, on);
    showChild(row, kMark, on);
    UserConfig::save();
}

void PanelRecycle::tickPage(bool on) {
    askBagMarks("upDataDaGou");
    for (int i = 1; i <= kSlots; ++i) {
        const int64_t n = groupAt(i);
        if (auto slot = find(kSlotPrefix + std::to_string(i)))
            showChild(*slot, kMark, on);
        setSaved(groupKey(m_tab, n), on);
        tickItems(n, on);
    }
    // Lists the page's first group whatever was listed before, which also redraws the rows from
    // the ticks just written.
    showGroup(groupAt(1));
    UserConfig::save();
}

void PanelRecycle::GetRecItemList() {
    util::RecycleSource source = util::ownBagSource(NetClient, &m_lists.lists());
    // The util:: prefix is needed: inside the class the bare name finds this member, which takes
    // no argument.
    if (!util::GetRecItemList(source))
        NetClient.alertLocalMsg(kNothing, "alert");
}

void PanelRecycle::recycleNow() {
    GetRecItemList();
    // Reported whether a request went out or the notice was shown.
    reportGuideStep(kGuideRecycled);
    askBagMarks("upDataDaGou");
}

void PanelRecycle::toggleSwitch() {
    const bool on = !UserConfig::confOn(kSwitchKey);
    UserConfig::setConf(kSwitchKey, on);
    if (auto mark = find(kSwitchMark))
        mark->setVisible(on);
    UserConfig::save();
}

#include "app/panels/world/PanelCaiLiao.h"

#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/Encoding.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "app/zuvek/game.h"
#include "host/Button.h"
#include "host/Text.h"

#include <cmath>

namespace {

constexpr const char* kCaiLiaoTabButton = "btnMode";

// A dungeon id goes back to the server as it came; only a text or a number is one.
bool caiLiaoIdUsable(const nlohmann::json& v) {
    return v.is_string() || (v.is_number() && std::isfinite(v.get<double>()));
}

// {actionid = id}, or {} when the id is missing or of another kind.
nlohmann::ordered_json caiLiaoAction(const nlohmann::json* id) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (id && caiLiaoIdUsable(*id))
        body["actionid"] = *id;
    return body;
}

void caiLiaoMarkButton(host::Widget& button, bool selected) {
    if (!button.isReleased())
        button.setHighlighted(selected);
}

void caiLiaoMarkCell(host::Widget& cell, bool selected) {
    if (auto button = std::dynamic_pointer_cast<host::Widget>(cell.findByName(kCaiLiaoTabButton)))
        caiLiaoMarkButton(*button, selected);
}

// A value with its unit, or nothing when the server sent no value.
std::string caiLiaoWithUnit(const std::string& value, const char* unit) {
    return value.empty() ? value : value + unit;
}

} // namespace

PanelCaiLiao::PanelCaiLiao() : ScriptPanel({kModule, kOpenPath, {kModule, kDetailType}}) {
    on("req_open", [this](const nlohmann::json& body) {
        const nlohmann::json* data = list(body, "data");
        initTabList(data ? *data : nlohmann::json::array());
    });
    // The detail's cmd is not read.
    onBody(kDetailType, [this](const nlohmann::json& body) {
        if (body.is_object())
            drawDetail(body);
    });
}

host::WidgetPtr PanelCaiLiao::initView(const NotifyEvent& record) {
    (void)record;
    m_tabs = nlohmann::json::array();
    m_selection.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto tabs = find<UITableView>("tabList")) {
        m_selection = std::make_unique<RowSelection>(tabs, caiLiaoMarkCell);
        m_selection->onChange([this](int64_t row) {
            if (row > 0)
                askDetail(row);
        });
    }
    return root;
}

void PanelCaiLiao::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("open_panel");
}

void PanelCaiLiao::onPanelClose() {
    for (const char* name : {"txt_times", "txt_juan", "txt_time"})
        setText(name, "");
    for (int i = 1; i <= kRewardCells; ++i)
        if (auto cell = find("item" + std::to_string(i))) {
            ItemSlotParam p;
            p.parent = cell;
            UIItem::getItem(p);
        }
    if (auto tabs = find("tabList"))
        tabs->setVisible(false);
}

int64_t PanelCaiLiao::getSelectTab(const nlohmann::json& list) {
    return RowSelection::firstWithUsesLeft(list);
}

const nlohmann::json* PanelCaiLiao::entry(int64_t row) const {
    return at(m_tabs, row);
}

void PanelCaiLiao::initTabList(const nlohmann::json& list) {
    m_tabs = list.is_array() ? list : nlohmann::json::array();
    auto tabs = find<UITableView>("tabList");
    if (!tabs || !m_selection)
        return;
    tabs->setVisible(true);
    // A new list starts without a selection, so that its default tab asks for its detail even
    // when it stands where the last list's selected tab stood.
    m_selection->clear();
    reloadList(*tabs, static_cast<int64_t>(m_tabs.size()),
               [this](host::Widget& cell, int64_t row) { drawTab(cell, row); });
    // Chosen once per list: a tab drawn again while the grid scrolls neither asks again nor takes
    // the selection from a tab the player pressed.
    const int64_t first = getSelectTab(m_tabs);
    if (entry(first))
        changeTab(first);
}

void PanelCaiLiao::drawTab(host::Widget& cell, int64_t row) {
    auto button = std::dynamic_pointer_cast<host::Button>(cell.findByName(kCaiLiaoTabButton));
    if (!button)
        return;
    const nlohmann::json* e = entry(row);
    button->setTitleText(e ? text(*e, "title") : std::string());
    button->getTitleRenderer().enableOutline({0, 0, 0, 255}, 1);
    button->setTouchEnabled(true);
    // A drag that starts on a tab still scrolls the grid.
    button->setSwallowTouches(false);
    UIRedPoint::addUIPoint(
        button,
        [this, row](host::Widget& sender, host::TouchEventType phase) {
            if (phase == host::TouchEventType::Ended)
                changeTab(row);
            // The press look ends with every touch; the selected tab keeps its own look.
            if (phase != host::TouchEventType::Began && row == selectedTab())
                caiLiaoMarkButton(sender, true);
        },
        true);
    if (m_selection)
        m_selection->onFill(cell, row);
}

void PanelCaiLiao::changeTab(int64_t row) {
    if (!m_selection || !entry(row))
        return;
    if (row == m_selection->selected())
        askDetail(row);
    else
        m_selection->select(row);
}

void PanelCaiLiao::askDetail(int64_t row) {
    const nlohmann::json* e = entry(row);
    const nlohmann::json* id = nullptr;
    if (e && e->is_object())
        if (auto it = e->find("index"); it != e->end())
            id = &*it;
    NetClient.PushScriptTable(kShowPath, util::encode(caiLiaoAction(id)));
}

void PanelCaiLiao::drawDetail(const nlohmann::json& detail) {
    const nlohmann::json* awards = list(detail, "award");
    for (int i = 1; i <= kRewardCells; ++i) {
        auto cell = find("item" + std::to_string(i));
        if (!cell)
            continue;
        const nlohmann::json* award = awards ? at(*awards, i) : nullptr;
        cell->setVisible(award != nullptr);
        if (!award)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        if (award->is_object()) {
            if (auto id = award->find("id"); id != award->end())
                p.typeId = ScriptPanel::int32(*id);
            if (auto num = award->find("num"); num != award->end())
                if (auto n = ScriptPanel::number(*num))
                    p.num = ItemCount(*n);
        }
        UIItem::getItem(p);
    }
    setText("txt_times", caiLiaoWithUnit(text(detail, "times"), "次"));
    setText("txt_juan", text(detail, "juan"));
    setText("txt_time", caiLiaoWithUnit(text(detail, "time"), "分钟"));

    setText("txt_level", caiLiaoWithUnit(text(detail, "lv"), "级"));
    if (auto level = find<host::Text>("txt_level")) {
        const std::optional<double> need = number(detail, "lv");
        const std::optional<int> have = game::hooks.mainRoleLevel ? game::hooks.mainRoleLevel() : std::nullopt;
        const host::Color3B c = game::getColor(need && have && *have >= *need ? kLevelMet : kLevelShort);
        level->setTextColor({c.r, c.g, c.b, 255});
    }

    // Bound again at each detail, so the button enters the dungeon of the detail drawn last.
    if (auto go = find("btnLingQu")) {
        nlohmann::ordered_json body = caiLiaoAction(nullptr);
        if (auto it = detail.find("index"); it != detail.end())
            body = caiLiaoAction(&*it);
        const std::string payload = util::encode(body);
        UIRedPoint::addUIPoint(
            go, [payload](host::Widget&, host::TouchEventType) { NetClient.PushScriptTable(kGoPath, payload); });
    }
}

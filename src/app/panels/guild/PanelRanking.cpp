/*
 * Shows one of three player charts at a time and lets the user pick a row to see that player's
 * figure or ask for the equipment. Opening the panel or changing tab requests the chart and at
 * once draws whatever the client already holds; the chart event then redraws it when the answer
 * belongs to the current tab. Drawing copies the chart into the panel, and row filling, selection
 * and inspection all read that copy, so a row number keeps pointing at the player on screen.
 */
#include "app/panels/guild/PanelRanking.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/panels/base/InnerLook.h"
#include "app/panels/base/RowSelection.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITableView.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <utility>

namespace {

constexpr const char* kFigureHost = "PanelRanking_bj5";
constexpr const char* kFigureBody = "img_role";
constexpr const char* kFigureWeapon = "weapon";
constexpr const char* kNoGuild = "null";
// In order of place: the mark at index i belongs to row i + 1.
constexpr std::array<const char*, 3> kMarks{"ranking1", "ranking2", "ranking3"};

void rankingLabel(host::Widget& cell, const char* name, const std::string& value) {
    if (auto* label = dynamic_cast<host::Text*>(cell.findByName(name).get()))
        label->setString(value);
}

void rankingShow(host::Widget& cell, const char* name, bool shown) {
    if (auto node = cell.findByName(name))
        node->setVisible(shown);
}

} // namespace

// The order sets the tab numbers: entry 0 is tab 1. The cases in valueOf() follow the same order,
// so a change here needs one there.
const std::array<PanelRanking::Tab, PanelRanking::kTabs> PanelRanking::kTabTable{{
    {"Button1", Const::CHART_TYPE_LEVEL_ALL, "等级"},
    {"Button2", Const::CHART_TYPE_FIGHTPOINT_ALL, "战力"},
    {"Button3", Const::CHART_TYPE_ZSLEVEL_ALL, "转生"},
}};

// Constructor and destructor are defined here because the header only forward-declares
// RowSelection, and unique_ptr needs the complete type to delete it.
PanelRanking::PanelRanking() = default;
PanelRanking::~PanelRanking() = default;

host::WidgetPtr PanelRanking::initView(const NotifyEvent& record) {
    (void)record;
    m_index = 1;
    // No tab has number 0, so the first answer for tab 1 passes the check in updata().
    m_type = 0;
    m_rows.clear();
    m_rank.reset();
    m_selection.reset();
    auto view = UILayoutLoader::load(kLayout);
    if (!view)
        return nullptr;
    m_root = view;
    // Bound to the root: the listener ends with the screen.
    NetClient.proxy(view).addEventListener(std::string(Notify::EVENT_REQCHART_LIST),
                                           [this](const NotifyEvent&) { updata(); });
    if (auto list = HudPart::find<UITableView>(view, "datalist")) {
        m_list = list;
        m_selection = std::make_unique<RowSelection>(
            list, [](host::Widget& cell, bool selected) { rankingShow(cell, "xunzhong", selected); });
        m_selection->onChange([this](int64_t row) { chose(row); });
        list->onTableCellTouched([this](host::TableView&, host::TableViewCell& cell) {
            // Cell indices start at 0 and rows at 1: touching index 4 selects row 5. A negative
            // index selects nothing.
            if (m_selection && cell.getIdx() >= 0)
                m_selection->select(static_cast<int64_t>(cell.getIdx()) + 1);
        });
    }
    if (auto button = HudPart::find<host::Widget>(view, "examine"))
        button->addClickEventListener([this](host::Widget&) { examine(); });
    for (int tab = 1; tab <= kTabs; ++tab)
        if (auto button = HudPart::find<host::Widget>(view, kTabTable[static_cast<size_t>(tab - 1)].button))
            button->addClickEventListener([this, tab](host::Widget& sender) {
                sender.setHighlighted(true);
                pushTab(tab);
            });
    return view;
}

void PanelRanking::onPanelOpen(const NotifyEvent& record) {
    (void)record;
    // Set here: the panel manager gives every close button its own scale after the view is built.
    if (auto view = root())
        if (auto close = HudPart::find<host::Widget>(view, "panel_close"))
            close->setScale(kCloseScale);
    initButton();
}

// Gives null both when the view is destroyed and when the host counts it as null, so callers need
// a single test.
host::WidgetPtr PanelRanking::root() const {
    auto r = m_root.lock();
    return host::Node::isNull(r) ? nullptr : r;
}

int64_t PanelRanking::selectedRow() const {
    return m_selection ? m_selection->selected() : 0;
}

std::string PanelRanking::placeText(std::optional<int32_t> rank) {
    return rank ? "第" + std::to_string(*rank) + "名" : std::string(kOutside);
}

std::string PanelRanking::valueOf(const ChartRow& row, int tab) {
    switch (tab) {
    case 1:
        return std::to_string(row.lv);
    case 2:
        return std::to_string(row.param);
    case 3:
        return std::to_string(row.zslv);
    default:
        return {};
    }
}

// Walks all tabs: the others only lose their highlight, the current one is requested and drawn
// from the held chart. With no chart held, the list is emptied, and placeText() then writes the
// outside text.
void PanelRanking::initButton() {
    auto view = root();
    if (!view)
        return;
    for (int tab = 1; tab <= kTabs; ++tab) {
        const Tab& t = kTabTable[static_cast<size_t>(tab - 1)];
        auto button = HudPart::find<host::Widget>(view, t.button);
        if (tab != m_index) {
            if (button)
                button->setHighlighted(false);
            continue;
        }
        NetClient.GetChartInfo(t.chartType, 1);
        if (auto title = HudPart::find<host::Text>(view, "info3"))
            title->setString(t.valueTitle);
        if (button)
            button->setHighlighted(true);
        auto held = NetClient.mChartData.find(t.chartType);
        if (held != NetClient.mChartData.end()) {
            m_rows = held->second.rows;
            m_rank = held->second.chartRank;
        } else {
            m_rows.clear();
            m_rank.reset();
        }
        if (auto own = HudPart::find<host::Text>(view, "paiming"))
            own->setString(placeText(m_rank));
        // A list drawn anew has no selection: the same row number chosen there is a new choice.
        if (m_selection)
            m_selection->clear();
        if (auto list = m_list.lock(); list && !list->isReleased())
            ScriptPanel::reloadList(*list, static_cast<int64_t>(m_rows.size()),
                                    [this](host::Widget& cell, int64_t row) { updateListShop(cell, row); });
    }
    // A redraw leaves no row chosen, so the figure's body and weapon are hidden until chose()
    // draws them again.
    if (auto figure = HudPart::find<host::Widget>(view, kFigureHost))
        for (const char* layer : {kFigureBody, kFigureWeapon})
            if (auto sprite = figure->getChildByName(layer))
                sprite->setVisible(false);
}

void PanelRanking::updata() {
    if (m_index == m_type)
        return;
    const int32_t chartType = kTabTable[static_cast<size_t>(m_index - 1)].chartType;
    // Only the answer of the tab on show is taken: one for a tab left since would draw this tab
    // before its own chart came, and its own answer would then change nothing.
    if (NetClient.mChartType != chartType)
        return;
    NetClient.GetChartInfo(chartType, 1);
    // Must be set before the redraw: initButton() sends another request, and its answer has to
    // find the tab already taken. Otherwise each answer would cause the next request without end.
    m_type = m_index;
    initButton();
}

void PanelRanking::pushTab(int tab) {
    if (tab == m_index)
        return;
    m_index = tab;
    if (m_selection)
        m_selection->clear();
    initButton();
}

void PanelRanking::updateListShop(host::Widget& cell, int64_t row) const {
    for (size_t i = 0; i < kMarks.size(); ++i)
        rankingShow(cell, kMarks[i], row == static_cast<int64_t>(i) + 1);
    // Row 2 shows the mark "ranking2" and no number; row 4 shows no mark and the number 4.
    const bool numbered = row > static_cast<int64_t>(kMarks.size());
    rankingShow(cell, "minci", numbered);
    rankingLabel(cell, "minci", numbered ? std::to_string(row) : std::string());
    const ChartRow* r =
        row >= 1 && row <= static_cast<int64_t>(m_rows.size()) ? &m_rows[static_cast<size_t>(row - 1)] : nullptr;
    rankingLabel(cell, "playername", r ? r->name : std::string());
    // A guild text of "null" stands for no guild and is drawn blank, as is a row beyond the chart.
    rankingLabel(cell, "guildname", r && r->guild != kNoGuild ? r->guild : std::string());
    rankingLabel(cell, "level", r ? valueOf(*r, m_index) : std::string());
    if (m_selection)
        m_selection->onFill(cell, row);
}

void PanelRanking::chose(int64_t row) {
    if (row < 1)
        return;
    auto view = root();
    if (!view)
        return;
    // With an own place of 5, choosing row 5 hides the examine button and its companion widget,
    // and any other row shows them. Without an own place, every row counts as another player.
    const bool own = m_rank && *m_rank == row;
    for (const char* name : {"examine", "PanelRanking_bj2"})
        if (auto w = HudPart::find<host::Widget>(view, name))
            w->setVisible(!own);
    fbnaikanDynamic(row);
}

void PanelRanking::fbnaikanDynamic(int64_t row) {
    auto view = root();
    // The row is checked against the drawn copy, since the index below is row - 1.
    if (!view || row < 1 || row > static_cast<int64_t>(m_rows.size()))
        return;
    const ChartRow& r = m_rows[static_cast<size_t>(row - 1)];
    InnerLook::Defaults d;
    d.bodyLayer = kFigureBody;
    d.weaponLayer = kFigureWeapon;
    InnerLook::draw(HudPart::find<host::Widget>(view, kFigureHost), InnerLook::packedFigure(r.cloth, r.weapon), d);
}

void PanelRanking::examine() {
    // The row is read at the click, not when the button was bound. After a tab change the
    // selection is cleared, so nothing is requested until a row is chosen again.
    const int64_t row = selectedRow();
    if (row < 1 || row > static_cast<int64_t>(m_rows.size()))
        return;
    NetClient.CheckPlayerEquip(m_rows[static_cast<size_t>(row - 1)].name);
}

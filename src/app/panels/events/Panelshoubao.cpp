/*
 * Lays the server's records over two tables built into the client and shows the result as two
 * tabbed lists. initView starts both row sets afresh, onScreenOpen sends the requests, and the
 * pushes "sbflag" and "ssflag" write players and maps into m_drops and m_kills by id. Drawing
 * starts from chooseTab, which hands one row set to its list as a copy, so rows have to be up to
 * date before a tab is chosen.
 */
#include "app/panels/events/Panelshoubao.h"

#include "app/config/ItemConfig.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UITab.h"
#include "app/ui/UITableView.h"
#include "app/util/Encoding.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameColourRules.h"
#include "host/Button.h"
#include "host/Text.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

// Stays on a drop row when ItemConfig has no entry for its id; otherwise firstDrops puts the
// configured name over it.
constexpr const char* kShoubaoItemName = "道具名称";
constexpr const char* kShoubaoNoDrop = "未出";
constexpr const char* kShoubaoNoKill = "未击杀";
constexpr const char* kShoubaoNoMap = "暂无";
constexpr int64_t kShoubaoText = 0xCAB25E;
constexpr const char* kShoubaoButtonLook = "outline(0e0600,1)";

// The item id serves twice: it matches the first element of a record and looks up the name in
// ItemConfig.
struct ShoubaoDrop {
    const char* cash;
    int64_t item;
};
// Table order is row order on screen. The count in the type has to equal the number of entries: a
// missing entry would leave a null cash pointer, from which Row's std::string cannot be built.
constexpr std::array<ShoubaoDrop, 15> kShoubaoDrops{{
    {"￥3", 5201601},
    {"￥5", 5201702},
    {"￥5", 5201801},
    {"￥10", 5201903},
    {"￥10", 5202001},
    {"￥18", 5202104},
    {"￥18", 5202201},
    {"￥28", 5202305},
    {"￥38", 5202406},
    {"￥58", 5202501},
    {"￥88", 5202607},
    {"￥118", 5202701},
    {"￥188", 5202808},
    {"￥388", 5202901},
    {"￥588", 5203001},
}};

// Here the id only matches records; the shown name comes from this table and is never looked up.
struct ShoubaoKill {
    const char* name;
    const char* cash;
    int64_t id;
};
constexpr std::array<ShoubaoKill, 36> kShoubaoKills{{
    {"裂地魔·（强化BOSS）", "￥3", 12},
    {"荒野教主·（强化BOSS）", "￥3", 52},
    {"深渊殺戮.称号（强化BOSS）", "￥3", 59},
    {"战神吕布·时装（强化BOSS）", "￥3", 32},
    {"天罚湮灭·转生（强化BOSS）", "￥3", 20},
    {"虛空狮王·神翼（强化BOSS）", "￥3", 101012298},
    {"永不言败·后羿弓（强化BOSS）", "￥3", 10101113},
    {"乌薪王·护体盾（强化BOSS）", "￥3", 10101118},
    {"战无不胜·屠龙刀（强化BOSS）", "￥3", 10101124},
    {"暴怒屠夫·（超级BOSS）", "￥10", 64},
    {"深渊殺戮.称号（超级BOSS）", "￥10", 62},
    {"战神吕布·时装（超级BOSS）", "￥10", 35},
    {"天罚湮灭·转生（超级BOSS）", "￥10", 23},
    {"虛空狮王·神翼（超级BOSS）", "￥10", 101012301},
    {"永不言败·后羿弓（超级BOSS）", "￥10", 10101115},
    {"乌薪王·护体盾（超级BOSS）", "￥10", 10101121},
    {"战无不胜·屠龙刀（超级BOSS）", "￥10", 10101127},
    {"牛魔王·仙冠（超级BOSS）", "￥10", 10101225},
    {"守护神·仙饰（超级BOSS）", "￥10", 10101228},
    {"黄泉教主·仙器（超级BOSS）", "￥10", 11101232},
    {"重装虐杀者·（至尊BOSS）", "￥28", 67},
    {"天罚湮灭·转生（至尊BOSS）", "￥28", 10101175},
    {"虛空狮王·神翼（至尊BOSS）", "￥28", 10101240},
    {"永不言败·后羿弓（至尊BOSS）", "￥28", 10101154},
    {"乌薪王·护体盾（至尊BOSS）", "￥28", 10101157},
    {"战无不胜·屠龙刀（超级BOSS）", "￥28", 10101127},
    {"牛魔王·仙冠（至尊BOSS）", "￥28", 10101234},
    {"守护神·仙饰（至尊BOSS）", "￥28", 10101237},
    {"黄泉教主·仙器（至尊BOSS）", "￥28", 11101240},
    {"金考拉·（仙级BOSS）", "￥88", 70},
    {"天罚湮灭·转生（仙级BOSS）", "￥88", 10101178},
    {"虛空狮王·神翼（仙级BOSS）", "￥88", 11101249},
    {"战无不胜·屠龙刀（至尊BOSS）", "￥188", 10101160},
    {"天罚湮灭·转生（神级BOSS）", "￥188", 11101243},
    {"黄泉教主·仙器（至尊BOSS）", "￥388", 11101240},
    {"天罚湮灭·转生（毁灭级BOSS）", "￥388", 11101246},
}};

// A record's player or map: a text as it is, a number as its text, "" for anything else.
std::string shoubaoText(const nlohmann::json& record, size_t at) {
    // The const operator[] of nlohmann::json does not check its range, so a short record is caught
    // here: [12, "A"] gives an empty map.
    if (at >= record.size())
        return "";
    return ScriptPanel::text(record[at]);
}

// Whether a record's first element is that id.
bool shoubaoNames(const nlohmann::json& record, int64_t id) {
    // Besides guarding record[0], this array test covers the element reads of shoubaoText, which
    // applyRecords calls only after a match.
    if (!record.is_array() || record.empty())
        return false;
    return ScriptPanel::whole(record[0]) == id;
}

// Sets text, colour and outline together on a label of a list cell; a layout without that label is
// passed over.
void shoubaoPaint(const host::NodePtr& cell, const std::string& name, const std::string& value) {
    auto label = HudPart::find<host::Text>(cell, name);
    if (!label)
        return;
    label->setString(value);
    label->setTextColor(game::getColor4(kShoubaoText));
    label->enableOutline({0, 0, 0, 255}, 1);
}

} // namespace

Panelshoubao::Panelshoubao() : ScriptPanel({kModule, kPath, {kModule}}) {
    on("sbflag", [this](const nlohmann::json& body) { firstDrops(body); });
    on("ssflag", [this](const nlohmann::json& body) { firstKills(body); });
}

// The player column starts as "not dropped yet" and the map column as "none", and both stay until
// a record names the row's id.
std::vector<Panelshoubao::Row> Panelshoubao::firstDropRows() {
    std::vector<Row> rows;
    rows.reserve(kShoubaoDrops.size());
    for (const auto& d : kShoubaoDrops)
        rows.push_back({kShoubaoItemName, d.cash, d.item, kShoubaoNoDrop, kShoubaoNoMap});
    return rows;
}

std::vector<Panelshoubao::Row> Panelshoubao::firstKillRows() {
    std::vector<Row> rows;
    rows.reserve(kShoubaoKills.size());
    for (const auto& k : kShoubaoKills)
        rows.push_back({k.name, k.cash, k.id, kShoubaoNoKill, kShoubaoNoMap});
    return rows;
}

host::WidgetPtr Panelshoubao::initView(const NotifyEvent& record) {
    (void)record;
    // Both sets are rebuilt with every view, so records from an earlier opening do not linger in
    // rows the server no longer names.
    m_drops = firstDropRows();
    m_kills = firstKillRows();
    auto root = loadView();
    if (!root)
        return nullptr;
    util::asyncload(root, "panelBg", kBackground);
    if (auto tabs = find<UITab>("tabList")) {
        tabs->setTabRes("tab2_nor", "tab2_sel");
        tabs->setItemMargin(kTabMargin);
        tabs->addTabEventListener([this](host::Button& tab) { chooseTab(tab.getName()); });
    }
    return root;
}

void Panelshoubao::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    sendBare("SBForm");
    sendBare("SSForm");
}

nlohmann::json Panelshoubao::records(const nlohmann::json& body) {
    const std::string packed = text(body, "tdata");
    if (packed.empty())
        return nlohmann::json::array();
    // The decode result is tested before it is dereferenced. Every failure ends as an empty array,
    // which applyRecords walks without touching a row.
    auto decoded = util::decode(packed);
    return decoded && decoded->is_array() ? std::move(*decoded) : nlohmann::json::array();
}

void Panelshoubao::applyRecords(std::vector<Row>& rows, const nlohmann::json& records) {
    if (!records.is_array())
        return;
    // The search does not stop at the first match: rows sharing an id are all filled by one
    // record, and the last of several records for a row wins. A matching record with only an id
    // replaces the placeholders with empty texts.
    for (Row& row : rows)
        for (const auto& record : records)
            if (shoubaoNames(record, row.id)) {
                row.player = shoubaoText(record, 1);
                row.map = shoubaoText(record, 2);
            }
}

void Panelshoubao::firstDrops(const nlohmann::json& body) {
    const nlohmann::json list = records(body);
    // The range test comes before the narrowing cast, as an id above INT32_MAX would otherwise
    // turn into some other item's id.
    for (Row& row : m_drops)
        if (row.id > 0 && row.id <= INT32_MAX)
            if (const ItemCfg* cfg = ItemConfig.GetConfig(static_cast<int32_t>(row.id)))
                row.name = cfg->Name;
    applyRecords(m_drops, list);
    // Selected only after names and records are in place, because the list works on a copy of the
    // rows taken when it is filled.
    if (auto tabs = find<UITab>("tabList"))
        tabs->setSelectedTab(1);
}

// Updates the rows only. An open boss list keeps its old copy until its tab is chosen again.
void Panelshoubao::firstKills(const nlohmann::json& body) {
    applyRecords(m_kills, records(body));
}

void Panelshoubao::chooseTab(const std::string& tabName) {
    if (tabName.empty())
        return;
    // The last character decides the tab: '2' - '0' is 2. A name ending in anything but 1 or 2
    // hides both explanations and fills no list.
    const int tab = tabName.back() - '0';
    if (auto explain = find("FristGet_explain"))
        explain->setVisible(tab == 1);
    if (auto explain = find("FirstKill_explain"))
        explain->setVisible(tab == 2);
    if (tab == 1)
        fillList("list_sb", m_drops, true);
    else if (tab == 2)
        fillList("list_ss", m_kills, false);
}

void Panelshoubao::fillList(const std::string& name, const std::vector<Row>& rows, bool drop) {
    auto view = find<UITableView>(name);
    if (!view)
        return;
    // The list keeps its filler for every cell it reuses while scrolling: it draws from the rows as
    // they were when the tab was chosen, so a later push shows only once the tab is chosen again.
    reloadList(*view, static_cast<int64_t>(rows.size()), [this, shown = rows, drop](host::Widget& cell, int64_t row) {
        // List rows count from 1 and the vector from 0, so row 15 of fifteen reads shown[14],
        // while rows 0 and 16 pass a null pointer that fillRow ignores.
        const bool inside = row >= 1 && static_cast<size_t>(row) <= shown.size();
        fillRow(cell, inside ? &shown[static_cast<size_t>(row - 1)] : nullptr, drop);
    });
    view->setSliderVisible(false);
    view->setTouchEnabled(true);
}

// Both lists share this filler; `drop` picks between the two sets of widget names. Cells are
// reused, so all four labels are written on each pass, empty texts included, or a value of the
// previous row would remain.
void Panelshoubao::fillRow(host::Widget& cell, const Row* row, bool drop) {
    if (!row)
        return;
    auto root = cell.shared_from_this();
    if (auto button = HudPart::find<host::Button>(root, drop ? "FrstGetbtnMode" : "FrstKillbtnMode")) {
        button->setHighlighted(true);
        button->setScaleX(kRowButtonScaleX);
        button->setScaleY(1);
        button->setSwallowTouches(false);
        UILayoutLoader::attachEffect(button, kShoubaoButtonLook);
    }
    shoubaoPaint(root, drop ? "ItembName" : "BossName", row->name);
    shoubaoPaint(root, drop ? "amount_money" : "amount_money_ss", row->cash);
    shoubaoPaint(root, drop ? "PlayerName" : "KillPlayerName", row->player);
    shoubaoPaint(root, drop ? "MapName" : "KillMapName", row->map);
}

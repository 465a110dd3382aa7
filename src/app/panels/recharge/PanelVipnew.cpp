/*
 * Keeps the record of one level at a time, m_record, and draws the detail from it, while the table
 * rows need only a level number and its two flags. Both push commands run through onPush, but only
 * "vipinfo" replaces the flags and moves the selection to the player's level; "fresh" keeps the
 * level the user tapped. Tapping a level moves the selection at once and requests its record, so
 * the detail follows with the next push. Purchases and claims work on m_selected, and m_claimSent
 * links a claim to the push after it.
 */
#include "app/panels/recharge/PanelVipnew.h"

#include "app/GameEvent.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr const char* kVipnewList = "datalist";
constexpr const char* kVipnewCellDot = "PanelVipnew_red";
constexpr const char* kVipnewCellFrame = "xuanzhong";
constexpr float kVipnewCellDotScale = 0.7f;
constexpr float kVipnewBuyDotScale = 0.9f;
constexpr float kVipnewClaimDotScale = 0.75f;
const host::Vec2 kVipnewLevelAt{23, 15};
const host::Color4B kVipnewDone{238, 207, 151, 255};
const host::Color4B kVipnewUndone{136, 136, 136, 255};
// Levels are whole numbers well inside the range where level + 1 is exact.
constexpr int64_t kVipnewLevelReach = 1000000000;

// Looked up with a 1-based number, so 1 is the first name and 6 the last; the order is part of the
// meaning.
const std::array<const char*, 6> kVipnewArtifacts = {"七星剑", "芭蕉扇", "八卦炉", "混元伞", "照妖镜", "玉净瓶"};

} // namespace

PanelVipnew::PanelVipnew() : ScriptPanel({kModule, kPath, {}}) {
    on("vipinfo", [this](const nlohmann::json& body) { onPush("vipinfo", body); });
    on("fresh", [this](const nlohmann::json& body) { onPush("fresh", body); });
}

// Builds the text "head【progress/target】" without touching the screen. Kind 1 with progress 3 and
// first 10 gives "击杀怪物【3/10】", not done; progress 10 is still not done and 11 is. Only kind 2 uses
// the second parameter, as its target.
std::optional<PanelVipnew::Goal> PanelVipnew::goalOf(int64_t kind, double progress, double first, double second) {
    std::string head;
    double target = first;
    switch (kind) {
    case 1:
        head = "击杀怪物【";
        break;
    case 2: {
        // For this kind the first parameter picks the artifact: 2 with a second parameter of 5
        // reads "芭蕉扇提升至【4/5】" at progress 4. A number that is not whole or lies outside 1 to 6
        // leaves the name out but still yields a goal.
        const auto pick = util::wholeNumber(first);
        head =
            std::string(pick && *pick >= 1 && *pick <= 6 ? kVipnewArtifacts[static_cast<std::size_t>(*pick - 1)] : "") +
            "提升至【";
        target = second;
        break;
    }
    case 3:
        head = "等级提升至【";
        break;
    case 4:
        head = "转生提升至【";
        break;
    case 5:
        head = "击杀BOSS【";
        break;
    case 6:
        head = "境界提升至【";
        break;
    default:
        return std::nullopt;
    }
    // Reaching the target is not enough: the goal is done only past it.
    return Goal{head + util::numberText(progress) + "/" + util::numberText(target) + "】", progress > target};
}

// Resets all state before loading. The row selection is dropped too, since it was made for the
// table of the earlier view, and m_built goes back to false so that the new table gets its rows.
host::WidgetPtr PanelVipnew::initView(const NotifyEvent& record) {
    (void)record;
    m_selected = 1;
    m_playerLevel = 0;
    m_built = false;
    m_claimSent = 0;
    m_record = nlohmann::json::object();
    m_flags.clear();
    m_selection.reset();
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto bar = find<UILoadingBar>("jingdu")) {
        // The bar carries no text of its own; drawRecharge writes the amounts into a separate
        // line. It starts empty, at 0 of 1.
        bar->setFormatString(std::string());
        bar->setFontSize(14);
        bar->setPercent(0, 1);
    }
    GameEvent::addClickEventListener(find("Button"), [this](host::Widget&) { purchase(); });
    GameEvent::addClickEventListener(find("Button1"), [this](host::Widget&) { claim(); });
    if (auto dot = find("PanelVipnew_red1"))
        dot->setScale(kVipnewBuyDotScale);
    if (auto dot = find("PanelVipnew_red2"))
        dot->setScale(kVipnewClaimDotScale);
    if (auto holder = find("viplevel")) {
        auto label = host::TextBMFont::create("", kLevelFont);
        // onPush finds this label again by its name under the same holder, so both places must use
        // kLevelLabel.
        label->setName(kLevelLabel);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(kVipnewLevelAt);
        holder->addChild(label);
    }
    // The selection is created before any push can build the list, because fillCell passes every
    // row it fills to it.
    if (auto view = find<UITableView>(kVipnewList)) {
        m_selection = std::make_unique<RowSelection>(view, [](host::Widget& cell, bool selected) {
            TimeLimitedOffer::show(cell.findByName(kVipnewCellFrame), selected);
        });
        m_selection->select(m_selected);
        view->onTableCellTouched([this](host::TableView&, host::TableViewCell& cell) {
            // Table indexes start at 0 and levels at 1, so index 0 is level 1. A cell with a
            // negative index stands for no row and is ignored.
            if (cell.getIdx() >= 0)
                tapLevel(static_cast<int64_t>(cell.getIdx()) + 1);
        });
    }
    return root;
}

void PanelVipnew::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("freshupdt", {{"index", 1}});
}

// Level 1 is element 0. Levels outside the pushed list read as having neither flag, so callers
// need no range check of their own.
std::pair<bool, bool> PanelVipnew::flags(int64_t level) const {
    if (level < 1 || static_cast<std::size_t>(level) > m_flags.size())
        return {false, false};
    return m_flags[static_cast<std::size_t>(level - 1)];
}

void PanelVipnew::setFlag(int64_t level, bool claimFlag, bool on) {
    // Only the levels the server listed hold flags; any other stays cleared.
    if (level < 1 || static_cast<std::size_t>(level) > m_flags.size())
        return;
    auto& f = m_flags[static_cast<std::size_t>(level - 1)];
    (claimFlag ? f.second : f.first) = on;
}

// The order matters: the record, the player level and the flags are taken over first, then a
// pending claim is settled, and the detail is drawn last because its buttons and dots depend on
// all of them.
void PanelVipnew::onPush(const std::string& cmd, const nlohmann::json& body) {
    auto view = find<UITableView>(kVipnewList);
    // The list is built once; a push without a count leaves it for the next one.
    const std::optional<double> count = number(body, "vipLvnum");
    if (!m_built && count && view) {
        m_built = true;
        view->setAnimateEnabled(true);
        // The count is limited before the cast, since a double outside the integer's range has no
        // defined conversion. A negative count gives an empty list.
        reloadList(*view, static_cast<int64_t>(std::clamp(*count, 0.0, 1e9)),
                   [this](host::Widget& cell, int64_t level) { fillCell(cell, level); });
    }
    // A push without data leaves an empty record, never the previous level's: amounts then read 0,
    // goals are hidden and the level counts as unclaimed.
    const nlohmann::json* record = object(body, "data");
    m_record = record ? *record : nlohmann::json::object();
    m_playerLevel = std::clamp<int64_t>(integer(body, "vipLv").value_or(0), -kVipnewLevelReach, kVipnewLevelReach);
    if (cmd == "vipinfo") {
        m_flags.clear();
        if (const nlohmann::json* red = list(body, "datared"))
            for (const auto& pair : *red) {
                const bool isPair = pair.is_array();
                // An entry that is no pair still takes its place as (false, false). Skipping it
                // would shift the flags of all later levels by one.
                m_flags.emplace_back(isPair && !pair.empty() && ScriptPanel::flag(pair[0]),
                                     isPair && pair.size() > 1 && ScriptPanel::flag(pair[1]));
            }
        // A player at level 0 has no row of their own, so the first level is selected.
        m_selected = std::max<int64_t>(m_playerLevel, 1);
        if (m_selection)
            m_selection->select(m_selected);
    }
    // The push after a claim tells whether it was granted: only a claimed record clears the dots.
    if (m_claimSent != 0 && m_claimSent == m_selected && number(m_record, "lqjl").value_or(0) > 0) {
        // The flag is read before it is cleared below; the other way round, the dot in the list
        // would never be hidden here.
        if (flags(m_selected).second)
            hideCellDot(m_selected);
        setFlag(m_selected, true, false);
    }
    // Any push ends the wait, granted or not, so a later push cannot be taken for the answer to an
    // old claim.
    m_claimSent = 0;
    drawRecharge(body, cmd == "vipinfo");
    if (auto label = HudPart::find<host::TextBMFont>(find("viplevel"), kLevelLabel))
        label->setString(util::numberText(m_selected));
    drawDetail();
}

// The amount paid comes from the push itself and the amount needed from the level's record.
// Payment beyond the need is cut: 120 paid of 100 shows "100/100" and a full bar.
void PanelVipnew::drawRecharge(const nlohmann::json& body, bool outline) {
    const double gold = number(m_record, "gold").value_or(0);
    const double shown = std::min(number(body, "chongzhi").value_or(0), gold);
    if (auto bar = find<UILoadingBar>("jingdu"))
        bar->setPercent(shown, gold);
    if (auto line = find<host::Text>("jingdutest")) {
        line->setString("当前充值" + util::numberText(shown) + "/" + util::numberText(gold));
        if (outline)
            line->enableOutline({0, 0, 0, 255}, 1);
    }
}

// Runs again whenever a cell is reused for another level, so it sets the caption, the dot and the
// selection frame from the level alone. One dot serves both flags.
void PanelVipnew::fillCell(host::Widget& cell, int64_t level) {
    if (auto label = std::dynamic_pointer_cast<host::Text>(cell.findByName("level")))
        label->setString("VIP" + util::numberText(level));
    if (auto dot = cell.findByName(kVipnewCellDot)) {
        dot->setScale(kVipnewCellDotScale);
        const auto [buy, claimable] = flags(level);
        dot->setVisible(buy || claimable);
    }
    if (m_selection)
        m_selection->onFill(cell, level);
}

void PanelVipnew::tapLevel(int64_t level) {
    // At player level 2, level 3 can be opened and level 4 is refused. A refusal returns before
    // the selection moves and sends nothing.
    if (level > m_playerLevel + 1) {
        NetClient.alertLocalMsg(kRefused, "alert");
        return;
    }
    m_selected = level;
    if (m_selection)
        m_selection->select(level);
    send("fresh", {{"index", level}});
}

void PanelVipnew::drawDetail() {
    if (!view())
        return;
    std::vector<util::AttrRow> lines;
    // If the list is missing or cannot be turned into rows, no lines are passed on and the fill
    // runs with the Hide setting.
    if (const nlohmann::json* attrs = list(m_record, "buffattinfo"))
        if (auto rows = util::BUffAttclearup(*attrs))
            for (auto& [label, value] : *rows)
                lines.emplace_back("◆   " + label, value);
    AttrRows::fillLines(view(), AttrRows::numbered("attinfo", kAttrLines), lines, {AttrRows::Missing::Hide, "", false});

    if (const nlohmann::json* items = list(m_record, "item"))
        for (int i = 1; i <= kItemHolders; ++i)
            TimeLimitedOffer::fillSlot(find("itembox_" + std::to_string(i)), at(*items, i));

    drawGoals();

    // The claim button and the claimed mark exclude each other, and the dot needs both an
    // unclaimed record and the level's claim flag.
    const bool claimed = number(m_record, "lqjl").value_or(0) > 0;
    TimeLimitedOffer::show(find("Button1"), !claimed);
    TimeLimitedOffer::show(find("PanelVipnew_zt2"), !claimed);
    TimeLimitedOffer::show(find("PanelVipnew_zt13"), claimed);
    TimeLimitedOffer::show(find("PanelVipnew_red2"), !claimed && flags(m_selected).second);

    // A level equal to the player's counts as reached: at player level 3 the buy button is hidden
    // for level 3 and shown for level 4.
    const bool reached = m_playerLevel >= m_selected;
    TimeLimitedOffer::show(find("Button"), !reached);
    TimeLimitedOffer::show(find("PanelVipnew_zt1"), !reached);
    TimeLimitedOffer::show(find("PanelVipnew_zt14"), reached);
    TimeLimitedOffer::show(find("PanelVipnew_red1"), !reached && flags(m_selected).first);
}

void PanelVipnew::drawGoals() {
    const nlohmann::json* progress = list(m_record, "taskdata");
    for (int k = 1; k <= kGoals; ++k) {
        auto line = find<host::Text>("info" + std::to_string(k));
        if (!line)
            continue;
        const auto kind = ScriptPanel::whole(m_record, "task" + std::to_string(k));
        const nlohmann::json* done = progress ? at(*progress, k) : nullptr;
        const double p = done ? ScriptPanel::number(*done).value_or(0) : 0;
        // Parameters are numbered through all goals, three per goal, of which the first two are
        // read: goal 1 uses pras1 and pras2, goal 2 uses pras4 and pras5, goal 4 uses pras10 and
        // pras11.
        auto param = [&](int n) { return number(m_record, "pras" + std::to_string(n)).value_or(0); };
        // A missing, zero or negative kind gives no goal, as does one goalOf does not know, and
        // the line is hidden.
        const auto goal = kind && *kind > 0 ? goalOf(*kind, p, param(3 * k - 2), param(3 * k - 1)) : std::nullopt;
        line->setVisible(goal.has_value());
        if (!goal)
            continue;
        line->setString(goal->line);
        line->setTextColor(goal->done ? kVipnewDone : kVipnewUndone);
    }
}

// Turns (true, false) into (false, true) without waiting for an answer. The buy flag is tested
// before it is cleared, and a level without it gains no claim flag. The next "vipinfo" push
// replaces these values with the server's.
void PanelVipnew::purchase() {
    send("purchase", {{"index", m_selected}});
    // The level bought can be claimed next; the screen shows it at the next push.
    if (flags(m_selected).first)
        setFlag(m_selected, true, true);
    setFlag(m_selected, false, false);
}

void PanelVipnew::claim() {
    send("ActivateVip", {{"index", m_selected}});
    // The request is sent in any case, but only a claim on a reached level is remembered for the
    // next push to settle.
    if (m_playerLevel >= m_selected)
        m_claimSent = m_selected;
}

// Touches only the cell, not the flags; the caller clears the flag as well, so that a later fill
// of the row does not take the claim for open.
void PanelVipnew::hideCellDot(int64_t level) {
    if (auto view = find<UITableView>(kVipnewList))
        // The cell showing the level now: cells are reused while the list scrolls.
        if (auto cell = view->getModelByIndex(level))
            TimeLimitedOffer::show(cell->findByName(kVipnewCellDot), false);
}

/*
 * Runs four screens from one class: each screen is a row in a static table, and its functions are
 * called through the member pointers in that row. initView resets the per-screen state, builds the
 * view, then binds the controls; clicks send actions, and replies reach the row's fresh or updated
 * function, which redraws from data() and m_next. Entries fetched with at() are counted from 1.
 * Drawing reads mostly stored state rather than the reply, so a local change of key can redraw
 * without a round trip.
 */
#include "app/panels/growth/AdvancementMembers.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/LabelCountdown.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILoadingBar.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/AnnounceText.h"
#include "app/util/Effects.h"
#include "app/util/NumberText.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/NetClient.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using json = nlohmann::json;
using Members = AdvancementMembers;

constexpr const char* kAdvEffect = "spriteEffect";
constexpr const char* kAdvRate = "进阶成功率:";
constexpr const char* kAdvRegulationSlot = "PanelRegulation_hq";
constexpr int kAdvRegulationSlots = 5;
constexpr int kAdvAttrRows = 3;
constexpr int kAdvCostCells = 3;
constexpr int kAdvCoolingItems = 3;
// A place from a reply, kept within reach of the screen.
constexpr double kAdvReach = 1e6;

std::string advNum(int64_t i) {
    return std::to_string(i);
}

// A missing or non-numeric coordinate becomes 0, and one out of reach is pulled to the limit:
// 2000000 becomes 1000000.
float advCoord(const json* v) {
    const auto n = v ? ScriptPanel::number(*v) : std::nullopt;
    return static_cast<float>(std::clamp(n.value_or(0), -kAdvReach, kAdvReach));
}

void advSetText(const host::NodePtr& node, const std::string& value) {
    if (auto label = std::dynamic_pointer_cast<host::Text>(node))
        label->setString(value);
}

} // namespace

// ---- the member table

const std::vector<Members::Member>& Members::members() {
    // Built once on first use and not changed afterwards. Screens keep a reference to their row
    // and factories keep a pointer to it, so the vector must not grow or be rebuilt while the
    // program runs.
    static const std::vector<Member> all = [] {
        std::vector<Member> m;
        m.push_back(
            {"PanelValuable",
             "uilayout/PanelValuable.uif",
             Update::Whole,
             {{"valuable_bg", "needload/commonsetting1.png"}, {"valuable_dk", "needload/commonvaluable_dk.png"}},
             &Members::bindValuable,
             &Members::freshValuable,
             &Members::updateValuable});
        m.push_back({"PanelRegulation",
                     "uilayout/PanelRegulation.uif",
                     Update::Keyed,
                     {},
                     &Members::bindRegulation,
                     &Members::freshRegulation,
                     &Members::drawRegulation});
        m.push_back({"PanelQuality",
                     "uilayout/PanelQuality.uif",
                     Update::None,
                     {},
                     &Members::bindQuality,
                     &Members::freshQuality,
                     nullptr});
        m.push_back({"PanelPet",
                     "uilayout/PanelPet.uif",
                     Update::Keyed,
                     {},
                     &Members::bindPet,
                     &Members::freshPet,
                     &Members::drawPet});
        return m;
    }();
    return all;
}

const Members::Member* Members::member(std::string_view key) {
    for (const auto& m : members())
        if (m.key == key)
            return &m;
    return nullptr;
}

// The row is looked up when the factory is made, not when the screen opens. An unknown key still
// gives a callable factory, but each call returns null.
PanelFactory Members::factory(std::string_view key) {
    const Member* row = member(key);
    return [row]() -> std::unique_ptr<PanelModule> {
        if (!row)
            return nullptr;
        return std::make_unique<AdvancementMembers>(*row);
    };
}

// Keyed and None install their own "updatefresh" handler here, None's being one that does nothing.
// Whole installs none and leaves the reply to the base class, which hands the redraw back through
// redrawDetail.
Members::AdvancementMembers(const Member& member) : AdvancementScreen(member.key, member.layout), m_member(member) {
    if (member.update == Update::Keyed)
        on("updatefresh", [this](const json& reply) { keyedUpdate(reply); });
    else if (member.update == Update::None)
        on("updatefresh", [](const json&) {});
}

// The state is cleared before the base builds the view, so a screen that is built again does not
// start with the last one's choice, cooling or icons. Pictures and bind come after it because both
// look widgets up by name.
host::WidgetPtr Members::initView(const NotifyEvent& record) {
    m_next = nullptr;
    m_rows = 0;
    m_icons = json::array();
    m_aperture.reset();
    m_isshow = false;
    m_cooling = 0;
    m_coolingConf = nullptr;
    m_index = 0;
    m_special = nullptr;
    m_petFresh = false;
    auto root = AdvancementScreen::initView(record);
    if (!root)
        return nullptr;
    for (const auto& b : m_member.backdrops)
        if (auto w = find(b.widget))
            util::asyncload(w->getParentPtr(), b.widget, b.picture);
    if (m_member.bind)
        (this->*m_member.bind)();
    return root;
}

void Members::rebuildRows(const json& reply) {
    if (m_member.fresh)
        (this->*m_member.fresh)(reply);
}

void Members::redrawDetail(const json& reply) {
    if (m_member.updated)
        (this->*m_member.updated)(reply);
}

// ---- shared steps

void Members::keyedUpdate(const json& reply) {
    // A keyed reply is taken whole or not at all: it needs the key, both records, and an existing
    // entry for that key in the stored data and in m_next. This keeps the present and next steps
    // of one key in line, and an update cannot add entries.
    const auto key = ScriptPanel::whole(reply, "key");
    if (!key || !reply.contains("Data") || !reply.contains("DataNext"))
        return;
    json& steps = storedData();
    if (!at(steps, *key) || !at(m_next, *key))
        return;
    // Keys count from 1 and the arrays from 0, so key 3 replaces index 2. The lookups above have
    // already ruled out an index past the end.
    const auto i = static_cast<std::size_t>(*key - 1);
    steps[i] = reply["Data"];
    m_next[i] = reply["DataNext"];
    redrawDetail(reply);
}

void Members::showNode(const std::string& name, bool shown) const {
    if (auto n = find(name))
        n->setVisible(shown);
}

// The i-th entry goes to cell first + i - 1: with first 3 and cells 2, entries 1 and 2 land in
// cells 3 and 4. A null cost returns at once and leaves the cells untouched, unlike an empty list,
// which empties them.
void Members::drawCosts(const std::string& prefix, const json* cost, int first, int cells) const {
    if (!cost)
        return;
    for (int i = 1; i <= cells; ++i) {
        auto cell = find(prefix + advNum(first + i - 1));
        if (!cell)
            continue;
        const json* item = at(*cost, i);
        if (!item) {
            // A shorter cost costs nothing more: an earlier step's item, its touch and its record go.
            if (cell->getChildByName(UIItem::kSlotName)) {
                // A slot param with just its parent set is how the cell is emptied; the check for
                // an existing slot avoids doing this on cells that were never filled.
                ItemSlotParam empty;
                empty.parent = cell;
                UIItem::getItem(empty);
            }
            continue;
        }
        const auto id = item->is_array() && item->size() >= 2 ? ScriptPanel::int32((*item)[0]) : std::nullopt;
        if (!id)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        p.typeId = *id;
        p.num = ItemCount(ScriptPanel::number((*item)[1]).value_or(0));
        UIItem::getItem(p);
    }
}

// A null step, or one without "buffattinfo", still runs the fill, with a null json and the Hide
// rule. A caller that wants the old rows kept must skip the call, as valuableAttrs does when there
// is no next step.
void Members::drawAttrs(const std::string& prefix, const json* step) const {
    const json* attrs = step ? list(*step, "buffattinfo") : nullptr;
    AttrRows::fill(view(), AttrRows::numbered(prefix, kAdvAttrRows), attrs ? *attrs : json(),
                   {AttrRows::Missing::Hide, "", false});
}

void Members::drawEffect(const std::string& holder, std::optional<int> id, float x, float y) const {
    auto host = find(holder);
    if (!host)
        return;
    // The removal comes before the id is looked at, so passing no id, or 0, is the way to clear
    // the effect. It also keeps a second effect of the same name from being stacked on the holder.
    util::removeEffect(host, kAdvEffect);
    if (id && *id > 0)
        util::addEffect(host, kAdvEffect, AVATAR_RES::EFFECT, *id, util::OptionalPos{x, y});
}

// Reads "success" from the first stored step. Without a step the label and the percent sign remain
// with no number between them.
std::string Members::rateText() const {
    const json* step = at(data(), 1);
    return kAdvRate + (step ? text(*step, "success") : std::string()) + "%";
}

// The label keeps its text for the first second, then reads seconds - 1, seconds - 2, ... while
// that is not below 0, and the rate follows a second later. A later start on the label replaces
// this one.
void Members::countDown(double seconds, const std::string& label) {
    auto node = find(label);
    if (!node || !at(data(), 1))
        return;
    seconds = std::clamp(seconds, 0.0, static_cast<double>(kLongestCountdown));
    // The count runs one step longer than the whole seconds, and the fraction is carried along.
    // For 10.5 the count starts at 11, where the label is left alone; at 10 it reads 9.5, and at 1
    // it reads 0.5 before the rate takes over.
    const auto whole = static_cast<int64_t>(std::floor(seconds));
    const double fraction = seconds - static_cast<double>(whole);
    // The rate of the step the count began with: a later reply without one must not blank it.
    auto showRate = [this, rate = rateText()](host::Node&) { setText("probability", rate); };
    LabelCountdown::start(
        node, whole + 1,
        [this, whole, fraction, showRate](host::Node& n, int64_t left) {
            if (left > whole)
                return;
            // The server may have ended the cooling since the count began.
            if (m_cooling < 1) {
                // m_cooling is not lowered by this count; it holds what the server last sent. A
                // value below 1 therefore means a reply ended the cooling, and the count stops and
                // shows the rate right away.
                LabelCountdown::stop(n.shared_from_this());
                showRate(n);
                return;
            }
            advSetText(n.shared_from_this(), util::numberText(static_cast<double>(left - 1) + fraction) + "秒后可渡劫");
        },
        showRate);
}

// ---- valuables: a list of tracks, the selected one's step and one advance action

void Members::bindValuable() {
    // key() is read at the click, not at binding, so the action goes to the track selected at that
    // moment.
    if (auto degree = find("degree"))
        GameEvent::addClickEventListener(degree, [this](host::Widget&) { send("plunder", {{"key", key()}}); });
}

// The row count and the icon names come from two separate lists that may differ in length. A row
// past the end of the names is still built, with its icon hidden.
void Members::storeIcons(const json& reply) {
    const json* rows = list(reply, "iconlist");
    m_rows = rows ? static_cast<int64_t>(rows->size()) : 0;
    const json* icons = list(reply, "iconlistbc");
    m_icons = icons ? *icons : json::array();
}

// The effect is not drawn directly here: it appears when the list fills the row whose number
// equals key(), which calls valuableEffect.
void Members::freshValuable(const json& reply) {
    storeIcons(reply);
    if (!at(data(), 1))
        return;
    drawValuableStep();
    if (auto view = find<UITableView>("bossList")) {
        reloadList(*view, m_rows, [this](host::Widget& row, int64_t t) { fillValuableRow(row, t); });
        view->setSliderVisible(false);
    }
    valuableAttrs();
}

void Members::updateValuable(const json& reply) {
    // The rows stay as the last "fresh" built them; only the data behind them changes.
    storeIcons(reply);
    if (!at(data(), 1))
        return;
    // Called directly because the rows are not refilled on this path, and the row fill is what
    // draws the effect after a "fresh".
    valuableEffect();
    drawValuableStep();
    valuableAttrs();
}

// The caller must have checked that a first step exists; the pointer is used here without a test.
void Members::drawValuableStep() {
    const json* step = at(data(), 1);
    drawCosts("Item_bok", list(*step, "cost"), 1, kAdvCostCells);
    setText("successrate", rateText());
    setText("title", text(*step, "name"));
}

void Members::valuableEffect() {
    const json* step = at(data(), 1);
    if (!step)
        return;
    // "position" is a list whose first entry is an [x, y] pair, so [[120, 80]] puts the effect at
    // 120, 80.
    const json* pos = list(*step, "position");
    const json* xy = pos ? at(*pos, 1) : nullptr;
    // The contains test has to come first: on a const json, operator[] with a missing key is
    // undefined behaviour in nlohmann.
    const auto id =
        step->is_object() && step->contains("effects") ? ScriptPanel::int32((*step)["effects"]) : std::nullopt;
    if (!xy || !xy->is_array()) {
        // A step without a place shows no effect rather than the last step's.
        drawEffect("valuable_info", std::nullopt, 0, 0);
        return;
    }
    drawEffect("valuable_info", id, advCoord(at(*xy, 1)), advCoord(at(*xy, 2)));
}

void Members::valuableAttrs() {
    const json* step = at(data(), 1);
    if (!step)
        return;
    drawAttrs("att_dq", step);
    // Without a next step the next-step rows keep what they showed.
    if (const json* next = at(data(), 2))
        drawAttrs("att_xj", next);
}

void Members::fillValuableRow(host::Widget& row, int64_t t) {
    row.setTouchEnabled(true);
    UIRedPoint::addUIPoint(std::dynamic_pointer_cast<host::Widget>(row.shared_from_this()),
                           [this](host::Widget& sender, host::TouchEventType) { tapValuableRow(sender); });
    auto highlight = std::dynamic_pointer_cast<host::Widget>(row.findByName("valuable_pitchonbg"));
    if (highlight) {
        highlight->setVisible(t == key());
        if (t == key()) {
            // Kept as a weak pointer so the next tap can hide this mark without keeping a cell
            // alive after the list drops it.
            m_aperture = highlight;
            valuableEffect();
        }
    }
    const json* icon = at(m_icons, t);
    // text() reads a named field, so the bare list entry is wrapped in a small object to go
    // through the same conversion.
    const std::string name = icon ? text(json::object({{"icon", *icon}}), "icon") : "";
    if (auto image = row.findByName("valuable_pitchonicon")) {
        // A reused cell may still carry another row's icon: without a name of its own it shows none.
        const bool safe = !name.empty() && util::isSafeResName(name, "valuable icon");
        image->setVisible(safe);
        if (safe)
            util::asyncload(image->getParentPtr(), "valuable_pitchonicon", "picicon/" + name + ".png");
    }
}

void Members::tapValuableRow(host::Widget& row) {
    // The old mark is hidden before the new one is shown. In the other order, a second tap on the
    // selected row would end with its mark hidden.
    if (auto old = m_aperture.lock())
        old->setVisible(false);
    auto highlight = std::dynamic_pointer_cast<host::Widget>(row.findByName("valuable_pitchonbg"));
    m_aperture = highlight;
    if (highlight)
        highlight->setVisible(true);
    // The same row again asks again: the server may have changed it.
    selectRow(UITableView::entryIndexOf(row));
    valuableEffect();
}

// ---- regulation: five fixed slots switched locally, one cultivate action

void Members::bindRegulation() {
    for (int i = 1; i <= kAdvRegulationSlots; ++i)
        if (auto slot = find(kAdvRegulationSlot + advNum(i))) {
            slot->setTouchEnabled(true);
            GameEvent::addClickEventListener(slot, [this, i](host::Widget&) { chooseSlot(i); });
        }
    if (auto cultivate = find("xiulian"))
        GameEvent::addClickEventListener(cultivate, [this](host::Widget&) { send("xiulian", {{"key", key()}}); });
    if (auto overview = find("PanelRegulation_gl")) {
        overview->setTouchEnabled(true);
        GameEvent::addClickEventListener(overview, [this](host::Widget&) {
            m_isshow = !m_isshow;
            showNode("PanelRegulation_attbg", m_isshow);
        });
    }
}

// Switching slots sends no request: the records of all slots are already stored. The empty json is
// enough because drawRegulation ignores its argument.
void Members::chooseSlot(int64_t slot) {
    if (slot == key())
        return;
    setKey(slot);
    drawRegulation(json());
}

void Members::freshRegulation(const json& reply) {
    const json* next = list(reply, "DataNext");
    // Without a list this becomes an empty array, so later keyed replies find no next entry and
    // are ignored until a "fresh" brings one.
    m_next = next ? *next : json::array();
    drawRegulation(reply);
}

void Members::drawRegulation(const json& reply) {
    (void)reply;
    // A slot without a record leaves the detail as it was; the marks still follow the choice.
    if (const json* entry = at(data(), key())) {
        drawCosts("bagimg_cell", list(*entry, "cost1"), 1, kAdvCostCells);
        drawAttrs("att_dq", entry);
        // A slot with no next record passes null, so its next-step rows go through the Hide rule
        // instead of keeping the rows of the slot shown before.
        drawAttrs("att_xj", at(m_next, key()));
    }
    for (int i = 1; i <= kAdvRegulationSlots; ++i) {
        auto slot = find(kAdvRegulationSlot + advNum(i));
        if (!slot)
            continue;
        const json* entry = at(data(), i);
        advSetText(slot->findByName("suttle" + advNum(i)), entry ? text(*entry, "name") : "");
        if (auto mark = slot->findByName("PanelRegulation_gq"))
            mark->setVisible(i == key());
    }
}

// ---- cultivation level and tribulation with its cooling countdown

void Members::bindQuality() {
    // The lambda copies the pointer, not the text. That works because the action names are string
    // literals, which live as long as the program.
    for (const char* action : {"goldxiulian", "lingshixiulian"})
        if (auto b = find(action))
            GameEvent::addClickEventListener(b, [this, action](host::Widget&) { send(action); });
    if (auto b = find("plunder"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) {
            // Cooling opens the quality_tc2 node but does not hold the request back; "plunder" is
            // sent in both cases and the server decides.
            if (m_cooling > 0)
                showNode("quality_tc2", true);
            send("plunder");
        });
    if (auto b = find("close"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) { showNode("quality_tc2", false); });
    if (auto b = find("purchase"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) {
            // 0 means no cooling item has been chosen, and the server expects a number from 1 up,
            // so nothing is sent until chooseCooling has set one.
            if (m_index < 1) {
                NetClient.alertLocalMsg("请先选择要冷却的时间!", "alert");
                return;
            }
            send("purchase", {{"index", m_index}});
        });
    on("updafresh", [this](const json& reply) {
        // Only ends a running count, at its next second; a new cooling starts none.
        if (auto c = number(reply, "cooling"))
            m_cooling = *c;
    });
}

// The cooling and its offer are stored before the level is checked, so they follow the reply even
// when no level is there to draw. A missing "whether" or "cooling" counts as 0.
void Members::freshQuality(const json& reply) {
    const double whether = number(reply, "whether").value_or(0);
    m_cooling = number(reply, "cooling").value_or(0);
    const json* conf = object(reply, "coolingitemconf");
    m_coolingConf = conf ? *conf : json();
    const json* level = at(data(), 1);
    if (!level)
        return;
    // Only the first entry of each cost is drawn, each in its own cell.
    drawCosts("item_bok", list(*level, "cost"), 1, 1);
    drawCosts("item_bok", list(*level, "cost2"), 2, 1);
    drawCoolingOffer();
    setText("xiuwei_title", text(*level, "name"));
    setText("xiuwei_info", text(*level, "nextLevel"));
    if (whether > 0) {
        showNode("plunder", true);
        showNode("quality_infobj", true);
        setText("goldxiulianLabel", "渡劫中");
        setText("lingshixiulianLabel", "渡劫中");
        if (m_cooling > 0) {
            countDown(m_cooling, "probability");
        } else {
            // One count per label: a count from an earlier reply must not write over the rate.
            LabelCountdown::stop(find("probability"));
            setText("probability", rateText());
            showNode("quality_tc2", false);
        }
    } else {
        setText("goldxiulianLabel", "元宝修炼");
        setText("lingshixiulianLabel", "元宝修炼");
        showNode("plunder", false);
        showNode("quality_infobj", false);
    }
    drawAttrs("dqatt", level);
    if (const json* next = at(data(), 2))
        drawAttrs("xjatt", next);
}

// The offer keeps its items under the text keys "1", "2", "3" and the minutes in a list "cd". With
// {"1": [501, 2], "cd": [30, 60, 90]}, offer 1 is two of item 501 for 30 minutes. The pointer
// returned leads into m_coolingConf and is valid only until the next "fresh" replaces it.
const json* Members::coolingEntry(int64_t n) const {
    if (!m_coolingConf.is_object())
        return nullptr;
    auto it = m_coolingConf.find(advNum(n));
    if (it == m_coolingConf.end() || !it->is_array() || it->size() < 2 || !ScriptPanel::int32((*it)[0]))
        return nullptr;
    return &*it;
}

std::optional<double> Members::coolingMinutes(int64_t n) const {
    const json* cd = list(m_coolingConf, "cd");
    const json* minutes = cd ? at(*cd, n) : nullptr;
    return minutes ? ScriptPanel::number(*minutes) : std::nullopt;
}

void Members::drawCoolingOffer() {
    for (int n = 1; n <= kAdvCoolingItems; ++n) {
        const json* item = coolingEntry(n);
        const auto minutes = coolingMinutes(n);
        // An offer missing its item or its minutes shows no cell for it.
        const bool offered = item && minutes;
        showNode("quality_jx" + advNum(n), offered);
        showNode("time" + advNum(n), offered);
        // The choice stays, but its mark goes with its cell and comes back with it.
        showNode("quality_gq" + advNum(n), offered && n == m_index);
        if (!offered)
            continue;
        setText("time" + advNum(n), util::numberText(*minutes) + "分钟");
        auto cell = find("quality_jx" + advNum(n));
        if (!cell)
            continue;
        ItemSlotParam p;
        p.parent = cell;
        // coolingEntry has already checked that the entry has two parts and a usable type id, so
        // both indexes exist here.
        p.typeId = ScriptPanel::int32((*item)[0]);
        p.num = ItemCount(ScriptPanel::number((*item)[1]).value_or(0));
        p.iconType = Const::ICONTYPE::NOTIP;
        p.callBack = [this, n] { chooseCooling(n); };
        UIItem::getItem(p);
    }
}

// A number without minutes leaves the earlier choice standing. Otherwise the choice is kept
// locally, and the server first hears of it with "purchase".
void Members::chooseCooling(int64_t n) {
    const auto minutes = coolingMinutes(n);
    if (!minutes)
        return;
    m_index = n;
    for (int i = 1; i <= kAdvCoolingItems; ++i)
        showNode("quality_gq" + advNum(i), i == n);
    setText("probabilitylq", "冷却时间减少" + util::numberText(*minutes) + "分钟");
}

// ---- pet: an experience bar, three cultivate actions, the appearance switch, the effect figure

void Members::bindPet() {
    for (const char* action : {"xiulian1", "xiulian4"})
        if (auto b = find(action))
            GameEvent::addClickEventListener(b, [this, action](host::Widget&) { send(action); });
    if (auto b = find("xiulian2"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) { askXiulian2(); });
    // The swap shows at once; the server's answer does not wait for it.
    if (auto b = find("waiguan"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) {
            // drawPet does not touch these two nodes, so a later reply does not undo the swap.
            showNode("waiguan", false);
            showNode("waiguanyingc", true);
            send("waiguan");
        });
    if (auto b = find("waiguanyingc"))
        GameEvent::addClickEventListener(b, [this](host::Widget&) {
            showNode("waiguan", true);
            showNode("waiguanyingc", false);
            send("waiguanyingc");
        });
    if (auto b = find("huanhua"))
        GameEvent::addClickEventListener(b, [](host::Widget&) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, {{"str", "menu_bag"}}));
        });
}

// Counts from 1 like at(), so special(5) is m_special[4]. A short row or a non-numeric value gives
// nothing.
std::optional<double> Members::special(int64_t n) const {
    const json* v = at(m_special, n);
    return v ? ScriptPanel::number(*v) : std::nullopt;
}

void Members::askXiulian2() {
    const json& pet = data();
    // Measured as the bar measures: no level need (or 0) counts as 100.
    const auto exp = number(pet, "exp");
    const double need = exp && *exp != 0 ? *exp : 100;
    // The gain is added to the experience held. With a need of 200 and a gain of 80, holding 120
    // makes exactly 200 and sends at once; holding 150 makes 230 and asks first.
    const double gain = number(pet, "exp10").value_or(0);
    // Before the first "fresh" there is nothing to weigh: the server decides.
    if (!m_petFresh || gain + special(5).value_or(0) <= need) {
        send("xiulian2");
        return;
    }
    NotifyEvent ask(Notify::EVENT_SHOW_TIPS, {{"str", "confirm"},
                                              {"lblConfirm", "当前修炼经验会超出所需经验,是否返回选择单次修炼?"},
                                              {"btnConfirm", "返回"},
                                              {"btnCancel", "继续修炼"}});
    // The buttons are turned round: confirm means go back and does nothing, while cancel means
    // carry on and sends the action. Swapping the two callbacks would spend on the wrong answer.
    ask.setRef("confirmCallBack", std::function<void()>([] {}));
    // The tip may outlive the screen, so its answer carries its own path.
    ask.setRef("cancelCallBack", std::function<void()>([path = scriptPath()] {
                   HudPart::sendScript(path, nlohmann::ordered_json{{"actionid", "xiulian2"}});
               }));
    NetClient.dispatchEvent(ask);
}

void Members::freshPet(const json& reply) {
    m_petFresh = true;
    // For the pet, DataNext is one object, the next step itself, and not a list by key as in the
    // regulation.
    const json* next = object(reply, "DataNext");
    m_next = next ? *next : json();
    const json* values = list(reply, "special");
    m_special = values ? *values : json();
    drawPet(reply);
}

void Members::drawPet(const json& reply) {
    (void)reply;
    const json& pet = data();
    if (auto bar = find<UILoadingBar>("pet_jdt")) {
        bar->setFontSize(15);
        bar->enableOutline({0, 0, 0, 255}, 1);
        bar->setPercent(special(5).value_or(0), number(pet, "exp"));
    }
    // The figure and the cost set need the whole row of values; a shorter one leaves them be.
    if (m_special.is_array() && m_special.size() >= 5) {
        const auto effect = ScriptPanel::int32(m_special[0]);
        // The effect and the plain pet_pet node stand in for each other: an id above 0 hides the
        // node, and anything else clears the effect and shows it.
        if (effect && *effect > 0) {
            drawEffect("pet_main", effect, advCoord(at(m_special, 2)), advCoord(at(m_special, 3)));
            showNode("pet_pet", false);
        } else {
            drawEffect("pet_main", std::nullopt, 0, 0);
            showNode("pet_pet", true);
        }
        const bool third = special(4).value_or(0) > 0;
        showNode("bagimg_cell1", !third);
        showNode("bagimg_bok1", third);
        if (third) {
            drawCosts("bagimg_bok", list(pet, "cost3"));
        } else {
            // The two costs share one row of four cells: cost1 fills cells 1 and 2, cost2 fills
            // cells 3 and 4. A list longer than two has its further entries left out.
            drawCosts("bagimg_cell", list(pet, "cost1"), 1, 2);
            drawCosts("bagimg_cell", list(pet, "cost2"), 3, 2);
        }
    }
    drawAttrs("petatt_dq", &pet);
    // m_next is null until a "fresh" brings an object; null is passed on then, so the next-step
    // rows follow the Hide rule.
    drawAttrs("petatt_xj", m_next.is_object() ? &m_next : nullptr);
    setText("petname", text(pet, "buffName"));
}

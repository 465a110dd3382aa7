/*
 * Draws a screen with three levels: a column of continent buttons, the type list that unfolds at
 * the chosen one, and the bosses of the chosen type. Server messages fill m_continents,
 * m_typeLists and m_bossLists, while m_shown shares ownership of the boss list on display. Cells
 * look their data up by 1-based position as they are filled, so the state is changed first and the
 * view reloaded after. Taps change m_continent, m_type and m_listOpen, redraw from them and, where
 * the server has to know, send a request. initDaluData counts the continents that
 * upButtonDataBossPanel then places.
 */
#include "app/panels/world/PanelTaskOverview.h"

#include "app/init.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/RowSelection.h"
#include "app/ui/CellLayout.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "app/zuvek/GameColourRules.h"
#include "core/AnimationManager.h"
#include "host/Sprite.h"
#include "host/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr int64_t kTaskOverviewReadyColour = 0x4EF300;
constexpr int64_t kTaskOverviewGoColour = 0xEEB66F;

// The result points into obj, so it holds only while obj is unchanged. A key whose value is null
// still gives a pointer, not nullptr.
const nlohmann::json* taskOverviewField(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A number field of a boss; what reads as no number counts as 0.
double taskOverviewCount(const nlohmann::json& boss, const char* key) {
    return ScriptPanel::number(boss, key).value_or(0);
}

// Element k of a positional entry as text: a text as it is, a number as its text, "" otherwise.
std::string taskOverviewElementText(const nlohmann::json* entry, int64_t k) {
    const nlohmann::json* e = entry ? ScriptPanel::at(*entry, k) : nullptr;
    return e ? ScriptPanel::text(*e) : "";
}

// Element k is present and not false.
bool taskOverviewElementSet(const nlohmann::json* entry, int64_t k) {
    const nlohmann::json* e = entry ? ScriptPanel::at(*entry, k) : nullptr;
    return e && ScriptPanel::flagPresent(*e);
}

// Accepts a missing widget, so callers can pass a look-up straight in without testing it.
void taskOverviewShow(const host::NodePtr& w, bool shown) {
    if (!host::Node::isNull(w))
        w->setVisible(shown);
}

host::NodePtr taskOverviewIn(host::Widget& cell, const std::string& name) {
    return cell.findByName(name);
}

// The cast yields null both for a missing widget and for one that is no Text, and either is
// skipped.
void taskOverviewText(const host::NodePtr& w, const std::string& value) {
    if (auto* t = dynamic_cast<host::Text*>(w.get()))
        t->setString(value);
}

// A value for a widget's place or scale: what a float cannot hold counts as 0.
float taskOverviewFloat(double v) {
    // Converting a double beyond float's range is undefined in C++, so the range is tested before
    // the cast: 1e40 gives 0, 250.5 passes through.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return 0.f;
    return static_cast<float>(v);
}

// Goes through taskOverviewCount, so the printed figure comes from the same value the kill
// comparisons use.
std::string taskOverviewCountText(const nlohmann::json& boss, const char* key) {
    return util::numberText(taskOverviewCount(boss, key));
}

} // namespace

// Y positions of the column's twelve places, falling by about 60.87 from one to the next. Slots
// are numbered from 1, so slot 1 is element 0 at 785.967.
const std::array<float, PanelTaskOverview::kContinents>& PanelTaskOverview::buttonSlots() {
    static const std::array<float, kContinents> slots{785.967f, 725.094f, 664.222f, 603.349f, 542.477f, 481.604f,
                                                      420.732f, 359.859f, 298.987f, 238.114f, 177.242f, 116.369f};
    return slots;
}

// Y position of the open type list by chosen continent, element 0 for continent 1. It falls by 60
// a continent down to the eighth and then stays at 140, because past that point the buttons move
// instead of the list.
const std::array<float, PanelTaskOverview::kContinents>& PanelTaskOverview::listHeights() {
    static const std::array<float, kContinents> heights{560, 500, 440, 380, 320, 260, 200, 140, 140, 140, 140, 140};
    return heights;
}

// m_shown starts as an empty array and is never left null, since the drawing and tap code
// dereferences it without a test.
PanelTaskOverview::PanelTaskOverview()
    : ScriptPanel({kModule, kPath, {}}), m_shown(std::make_shared<nlohmann::json>(nlohmann::json::array())) {
    on("reqData", [this](const nlohmann::json& body) { reqData(body); });
    on("upreqData", [this](const nlohmann::json& body) { upreqData(body); });
    on("GetBUffInfoTz", [this](const nlohmann::json& body) { showTotal(body); });
    on("upRedData", [this](const nlohmann::json& body) { upRedData(body); });
}

// Defined here, where RowSelection is a complete type, as the unique_ptr in m_typeMark needs to
// delete it.
PanelTaskOverview::~PanelTaskOverview() = default;

// Puts the state back to its start before loading the layout, so nothing from an earlier opening
// shows through. If the layout fails to load, m_typeMark stays null, which is why its users test
// it.
host::WidgetPtr PanelTaskOverview::initView(const NotifyEvent& record) {
    m_continent = 1;
    m_type = 1;
    // The range test matters: m_continent minus 1 later indexes listHeights, and the continent
    // also selects a button.
    if (auto key = ScriptPanel::whole(record.fields, "key"); key && *key >= 1 && *key <= kContinents)
        m_continent = *key;
    // Has no upper limit here because the number of types is known only once the lists arrive;
    // bossList turns a type past the end into no list.
    if (auto index = ScriptPanel::whole(record.fields, "index"); index && *index >= 1)
        m_type = *index;
    m_listOpen = true;
    m_attrClosed = true;
    m_count = 0;
    m_halo.reset();
    m_continents = nullptr;
    m_typeLists = nullptr;
    m_bossLists.clear();
    m_shown = std::make_shared<nlohmann::json>(nlohmann::json::array());
    m_typeMark.reset();

    auto root = loadView();
    if (!root)
        return nullptr;
    for (int i = 1; i <= kContinents; ++i) {
        auto b = find("listbutton" + std::to_string(i));
        // Stored even when the look-up found nothing, so that a pointer from an earlier view is
        // overwritten.
        m_buttons[static_cast<std::size_t>(i - 1)] = b;
        if (!b)
            continue;
        b->addClickEventListener([this, i](host::Widget&) { tapContinent(i); });
        const std::string n = std::to_string(i);
        if (auto right = part(i, "righ_jiantou" + n)) {
            right->setRotation(90);
            right->setLocalZOrder(kArrowOrder);
        }
        if (auto left = part(i, "left_jiantou" + n)) {
            left->setRotation(180);
            left->setLocalZOrder(kArrowOrder);
        }
    }
    if (auto suit = find("Buttonjihuo"))
        suit->addClickEventListener([this](host::Widget&) { tapSuit(); });
    if (auto total = find("Buttonatt"))
        total->addClickEventListener([this](host::Widget&) { tapTotal(); });
    if (auto shut = find("Button_close"))
        shut->addClickEventListener([this](host::Widget&) { closeTotal(); });

    m_typeMark = std::make_unique<RowSelection>(find<UITableView>("panel_listhuad"), [](host::Widget& cell, bool on) {
        taskOverviewShow(taskOverviewIn(cell, "xuanzhong"), on);
    });
    // Chosen before any row exists; updateListShopboss hands each row to the mark as it is filled.
    m_typeMark->select(m_type);

    if (auto halo = part(static_cast<int>(m_continent), "guangquan")) {
        halo->setVisible(true);
        // Remembered so that tapContinent can put out this halo when another continent is chosen.
        m_halo = halo;
    }
    return root;
}

// Requests the data for the continent that initView chose, so initView has to run before this.
void PanelTaskOverview::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    reportGuideStep(kGuideOpenA);
    reportGuideStep(kGuideOpenB);
    send("init", {{"index", m_continent}});
}

// ---------------------------------------------------------------- pushes

void PanelTaskOverview::takeContinents(const nlohmann::json& body) {
    // Only twelve continents have a button: the entries past them are not kept.
    auto firstTwelve = [this](const nlohmann::json* list, const char* what) {
        // Null stands for a list that did not come, an empty array for one that came without
        // entries.
        nlohmann::json kept = nullptr;
        if (!list)
            return kept;
        kept = nlohmann::json::array();
        // With 14 entries the first 12 are kept and 2 are reported as dropped. Null entries are
        // copied too, because an entry's position is its continent number.
        const std::size_t n = std::min<std::size_t>(list->size(), kContinents);
        for (std::size_t i = 0; i < n; ++i)
            kept.push_back((*list)[i]);
        if (list->size() > n)
            m_dropLog.dropped(std::string(kModule) + " " + what, list->size() - n, util::Dropped::Newest);
        return kept;
    };
    m_continents = firstTwelve(list(body, "bossdata"), "continents");
    m_typeLists = firstTwelve(list(body, "datalist"), "type lists");
}

void PanelTaskOverview::takeBossLists(const nlohmann::json& body) {
    m_bossLists.clear();
    const nlohmann::json* lists = list(body, "daludata");
    if (!lists)
        return;
    m_bossLists.reserve(lists->size());
    // An element that is no array keeps its place as nullptr, so later types do not shift: with a
    // list, false and a list, type 3 still finds the third element. Each list gets its own shared
    // copy, so m_shown can outlive the clearing of m_bossLists.
    for (const auto& l : *lists)
        m_bossLists.push_back(l.is_array() ? std::make_shared<nlohmann::json>(l) : nullptr);
}

// Types count from 1. Zero, a negative type, one past the end and one whose entry was no array all
// give nullptr.
PanelTaskOverview::BossList PanelTaskOverview::bossList(int64_t type) const {
    if (type < 1 || static_cast<uint64_t>(type) > m_bossLists.size())
        return nullptr;
    return m_bossLists[static_cast<std::size_t>(type - 1)];
}

// No list becomes a fresh empty array, which keeps m_shown non-null and an array.
void PanelTaskOverview::showBosses(BossList bosses) {
    m_shown = bosses ? std::move(bosses) : std::make_shared<nlohmann::json>(nlohmann::json::array());
}

// The full redraw. The lists are taken before anything reads them, and initDaluData sets m_count
// and a first visibility that upButtonDataBossPanel uses and then overrides. If m_type has no
// list, the boss view becomes empty.
void PanelTaskOverview::reqData(const nlohmann::json& body) {
    takeContinents(body);
    takeBossLists(body);
    showBosses(bossList(m_type));
    upDateTaozhuangAttr();
    reloadBosses();
    initDaluData();
    upDataBossPanel();
    upButtonDataBossPanel();
    shuaxingJianTou();
}

// Replaces the boss lists but not the continents or types. Without a usable first list the rows on
// display stay, since m_shown still owns them; otherwise the screen goes to type 1.
void PanelTaskOverview::upreqData(const nlohmann::json& body) {
    takeBossLists(body);
    BossList first = bossList(1);
    if (!first)
        return;
    showBosses(std::move(first));
    m_type = 1;
    if (m_typeMark)
        m_typeMark->select(m_type);
    reloadBosses();
    upDateTaozhuangAttr();
}

// Fills the totals window whether or not it is open. Without a list it passes a null value, so the
// rows fall under the Hide rule.
void PanelTaskOverview::showTotal(const nlohmann::json& body) {
    const nlohmann::json* total = list(body, "daludata");
    AttrRows::fill(find("panel_main"), AttrRows::numbered("info", kTotalAttrs), total ? *total : nlohmann::json(),
                   {AttrRows::Missing::Hide, ""});
}

void PanelTaskOverview::upRedData(const nlohmann::json& body) {
    // A refresh that carries no lists is no refresh: blanking the column on it would hide every
    // continent until the next full answer.
    if (!list(body, "bossdata") || !list(body, "datalist"))
        return;
    takeContinents(body);
    // Unlike upDataBossPanel, this leaves the type rows as they are when the chosen continent has
    // no type list.
    if (chosenTypes())
        reloadTypes();
    // This shows every open continent, including ones the open list leaves without a slot, so the
    // loop below must come after it.
    initDaluData();
    // The buttons keep their slots; only those the column leaves without one stay hidden.
    for (int i = 1; i <= kContinents; ++i)
        if (auto b = button(i))
            b->setVisible(shownInColumn(i));
    upDateTaozhuangAttr();
}

// ---------------------------------------------------------------- drawing

void PanelTaskOverview::reloadBosses() {
    auto view = find<UITableView>("datalistbac");
    if (!view)
        return;
    // The cell callback reads m_shown when it runs, not a copy taken here, so showBosses has to be
    // called before this method.
    view->reloadData(
        static_cast<double>(m_shown->size()),
        [this](host::Widget& cell) {
            CellLayout::prepare(cell);
            updateListShop(cell, UITableView::entryIndexOf(cell));
        },
        std::nullopt, false);
}

void PanelTaskOverview::reloadTypes() {
    auto view = find<UITableView>("panel_listhuad");
    if (!view)
        return;
    // No types gives a length of 0, which empties the list.
    const nlohmann::json* types = chosenTypes();
    reloadList(*view, types ? static_cast<int64_t>(types->size()) : 0,
               [this](host::Widget& cell, int64_t p) { updateListShopboss(cell, p); });
}

// The suit's attributes and its activation flag are carried by the first boss of the list, while
// progress is counted over all its bosses. Nothing is redrawn unless that first boss has
// buffinfotz.
void PanelTaskOverview::upDateTaozhuangAttr() {
    const nlohmann::json* first = at(*m_shown, 1);
    if (!first || !flagPresent(*first, "buffinfotz"))
        return;
    AttrRows::fill(view(), AttrRows::numbered("attinfo", kSuitAttrs), first->at("buffinfotz"),
                   {AttrRows::Missing::Empty, ""});
    std::size_t done = 0;
    // A boss counts once its jh_num is above 0. With 5 bosses of which 3 are activated the text is
    // "(3/5)" and the suit is not complete.
    for (const auto& boss : *m_shown)
        if (taskOverviewCount(boss, "jh_num") > 0)
            ++done;
    const std::size_t all = m_shown->size();
    setText("infonum", "(" + std::to_string(done) + "/" + std::to_string(all) + ")");
    const bool complete = done >= all;
    const bool activated = taskOverviewCount(*first, "taozhaungjh") > 0;
    taskOverviewShow(find("redmain"), complete && !activated);
    taskOverviewShow(find("redmainjh"), complete && activated);
    // The button goes away only when the suit is both complete and activated; either one alone
    // leaves it visible.
    taskOverviewShow(find("Buttonjihuo"), !(complete && activated));
}

void PanelTaskOverview::updateListShop(host::Widget& row, int64_t p) {
    const nlohmann::json* boss = at(*m_shown, p);
    // A reused cell must not keep the boss it showed before.
    row.setVisible(boss && boss->is_object());
    if (!row.isVisible())
        return;
    taskOverviewText(taskOverviewIn(row, "bossname"), text(*boss, "jsbossname"));
    taskOverviewText(taskOverviewIn(row, "mapinfo"), "地图:" + text(*boss, "jsbossmapname"));
    const nlohmann::json* attrs = taskOverviewField(*boss, "buffinfo");
    // A missing buffinfo is still passed on, as a null value, so that the attribute rows are
    // filled for this boss in either case.
    AttrRows::fill(row.shared_from_this(), AttrRows::numbered("attrinfo", kBossAttrs),
                   attrs ? *attrs : nlohmann::json(), {AttrRows::Missing::Empty, ""});

    if (auto holder = taskOverviewIn(row, "effects")) {
        auto figure = host::Sprite::create();
        figure->setName(kFigureName);
        figure->setAnchorPoint({0.5f, 0.5f});
        figure->setPosition(taskOverviewFloat(taskOverviewCount(*boss, "bossx")),
                            taskOverviewFloat(taskOverviewCount(*boss, "bossy")));
        // The scale comes as a percentage: 80 draws the figure at 0.8. Without the field the
        // sprite keeps its own scale.
        if (auto scale = number(*boss, "bosssace"))
            figure->setScale(taskOverviewFloat(*scale / 100));
        holder->addChild(figure);
        // The loader takes an int, so the id is checked against that range before the cast. An id
        // outside it leaves the sprite without an animation.
        if (auto id = ScriptPanel::whole(*boss, "modeid"); id && *id > 0 && *id <= std::numeric_limits<int>::max())
            core::AnimationManager::getInstance().loadAnimationAsync(figure, AVATAR_RES::MONSTER, static_cast<int>(*id),
                                                                     4, 0, 5, true);
    }

    // Absent numbers count as 0, so a boss without jsnum is ready at once. Ready is the same test
    // tapBoss makes, and the two must stay alike for the caption to match what a tap does.
    const double kills = taskOverviewCount(*boss, "ji_num");
    const double needed = taskOverviewCount(*boss, "jsnum");
    const bool activated = taskOverviewCount(*boss, "jh_num") > 0;
    auto action = taskOverviewIn(row, "Button");
    auto caption = taskOverviewIn(row, "buttoninfo");
    taskOverviewShow(action, !activated);
    taskOverviewShow(caption, !activated);
    taskOverviewShow(taskOverviewIn(row, "PanelTaskOverview_zt8"), activated);
    if (!activated)
        if (auto* t = dynamic_cast<host::Text*>(caption.get())) {
            const bool ready = kills >= needed;
            t->setString(ready ? "激活属性" : "前往击杀");
            const host::Color3B c = game::getColor(ready ? kTaskOverviewReadyColour : kTaskOverviewGoColour);
            t->setTextColor({c.r, c.g, c.b, 255});
        }
    taskOverviewText(taskOverviewIn(row, "jishanum"),
                     taskOverviewCountText(*boss, "ji_num") + "/" + taskOverviewCountText(*boss, "jsnum"));
    // Captures the position rather than the boss, because m_shown can be replaced while the cell
    // exists; tapBoss looks the boss up again.
    if (auto* b = dynamic_cast<host::Widget*>(action.get()))
        b->addClickEventListener([this, p](host::Widget&) { tapBoss(p); });
}

// Names the buttons and counts the continents that have an entry. Locked ones count too, though
// they are hidden here: 10 entries with 7 open give m_count 10 and 7 visible buttons.
void PanelTaskOverview::initDaluData() {
    int count = 0;
    for (int i = 1; i <= kContinents; ++i) {
        auto b = button(i);
        const nlohmann::json* entry = continentEntry(i);
        if (!entry) {
            taskOverviewShow(b, false);
            continue;
        }
        ++count;
        if (!b)
            continue;
        taskOverviewText(part(i, "name"), taskOverviewElementText(entry, 1));
        const bool open = continentOpen(i);
        b->setVisible(open);
        // The shade matters for the tenth button, which shownInColumn can show while it is still
        // locked.
        taskOverviewShow(part(i, "heiyingyin"), !open);
    }
    m_count = count;
}

void PanelTaskOverview::upDataBossPanel() {
    auto list = find("panel_listhuad");
    if (m_listOpen) {
        taskOverviewShow(list, true);
        // A continent without types shows none rather than the last continent's.
        reloadTypes();
    } else {
        taskOverviewShow(list, false);
        restoreButtonDataBossPanel();
    }
}

// In a type entry, element 1 is the name and element 3 switches the red mark. A missing entry
// blanks both, so a reused row keeps nothing of its former type.
void PanelTaskOverview::updateListShopboss(host::Widget& row, int64_t p) {
    const nlohmann::json* types = chosenTypes();
    const nlohmann::json* entry = types ? at(*types, p) : nullptr;
    taskOverviewShow(taskOverviewIn(row, "red"), taskOverviewElementSet(entry, 3));
    taskOverviewText(taskOverviewIn(row, "nameboss"), taskOverviewElementText(entry, 1));
    row.setTouchEnabled(true);
    UIRedPoint::addUIPoint(std::static_pointer_cast<host::Widget>(row.shared_from_this()),
                           [this, p](host::Widget&, host::TouchEventType) { chooseType(p); });
    if (m_typeMark)
        m_typeMark->onFill(row, p);
}

void PanelTaskOverview::chooseType(int64_t p) {
    // A type without a list changes nothing: the rows, m_type and the mark all stay on the
    // previous type.
    BossList bosses = bossList(p);
    if (!bosses)
        return;
    showBosses(std::move(bosses));
    m_type = p;
    reloadBosses();
    upDateTaozhuangAttr();
    if (m_typeMark)
        m_typeMark->select(p);
}

// The slot must be 1 to 12; it is not checked here, so callers have to keep to that range.
void PanelTaskOverview::placeButton(int i, int slot) const {
    if (auto b = button(i))
        b->setPositionY(buttonSlots()[static_cast<std::size_t>(slot - 1)]);
}

// Decides whether a button may be seen, from the open flags, the chosen continent and whether the
// list is open. It must agree with the slots upButtonDataBossPanel gives out, or buttons would
// overlap or leave gaps.
bool PanelTaskOverview::shownInColumn(int i) const {
    if (!continentEntry(i))
        return false;
    const int k = static_cast<int>(m_continent);
    // The tenth button is reached from the ninth: it shows, open or locked, once a continent past
    // the eighth is chosen.
    bool shown = i == 10 ? k > kFirstWindow : continentOpen(i);
    if (shown && m_listOpen) {
        // The open list takes three slots: a button left without a slot is hidden, not drawn over
        // another.
        if (k <= kFirstWindow) {
            // The list takes 3 of the 12 slots, so buttons 1 to 9 remain.
            shown = i <= kContinents - kListSlots;
        } else {
            // Held to 11 so that button m + 1 exists. With k = 10, buttons 3 to 11 remain; with k
            // = 12, m is 11 and buttons 4 to 12 remain. Either way nine are left for nine slots.
            const int m = std::min(k, kContinents - 1);
            shown = i >= m - kFirstWindow + 1 && i <= m + 1;
        }
    }
    return shown;
}

void PanelTaskOverview::upButtonDataBossPanel() {
    const int k = static_cast<int>(m_continent);
    if (auto list = find("panel_listhuad"))
        list->setPositionY(listHeights()[static_cast<std::size_t>(k - 1)]);
    if (!m_listOpen) {
        restoreButtonDataBossPanel();
    } else {
        // Buttons up to the chosen one keep their own slot and later ones move down by three to
        // make room. With k = 2, button 3 goes to slot 6 and button 9 to slot 12; button 10 would
        // need slot 13 and is not moved.
        for (int i = 1; i <= m_count; ++i) {
            if (i <= k)
                placeButton(i, i);
            else if (i + kListSlots <= kContinents)
                placeButton(i, i + kListSlots);
        }
        // Past the eighth continent the column scrolls instead, overriding the places given above.
        // With k = 10, buttons 3 to 10 take slots 1 to 8, the list covers 9 to 11, and button 11
        // takes slot 12.
        if (k > kFirstWindow) {
            const int m = std::min(k, kContinents - 1);
            for (int slot = 1; slot <= kFirstWindow; ++slot)
                placeButton(m - kFirstWindow + slot, slot);
            placeButton(m + 1, kContinents);
        }
    }
    // Comes last because initDaluData may have set a visibility that ignores the slots.
    for (int i = 1; i <= kContinents; ++i)
        if (auto b = button(i))
            b->setVisible(shownInColumn(i));
}

// Each button shows exactly one of its two arrows: the right one for the chosen continent while
// its list is open, the left one otherwise.
void PanelTaskOverview::shuaxingJianTou() {
    for (int i = 1; i <= kContinents; ++i) {
        const std::string n = std::to_string(i);
        const bool chosen = i == m_continent;
        const bool right = chosen && m_listOpen;
        taskOverviewShow(part(i, "righ_jiantou" + n), right);
        taskOverviewShow(part(i, "left_jiantou" + n), !right);
    }
}

void PanelTaskOverview::restoreButtonDataBossPanel() {
    for (int i = 1; i <= kContinents; ++i)
        placeButton(i, i);
}

// ---------------------------------------------------------------- taps

void PanelTaskOverview::tapContinent(int i) {
    if (continentOpen(i)) {
        if (auto old = m_halo.lock())
            old->setVisible(false);
        taskOverviewShow(part(i, "righ_jiantou" + std::to_string(i)), true);
        if (auto halo = part(i, "guangquan")) {
            halo->setVisible(true);
            m_halo = halo;
        }
        // Compared before m_continent is overwritten. A tap on the chosen continent folds or
        // unfolds its list; a tap on another always opens that one's list and requests its bosses.
        const bool same = i == m_continent;
        if (same) {
            m_listOpen = !m_listOpen;
        } else {
            m_listOpen = true;
            send("upreqData", {{"index", i}});
        }
        m_continent = i;
        // The type goes back to 1 even when the list is only folded, matching the first list shown
        // below and the one upreqData shows on arrival.
        m_type = 1;
        if (m_typeMark)
            m_typeMark->select(m_type);
        // The boss rows follow the type marked in the list; another continent's rows come with
        // the server's answer.
        if (same)
            if (BossList first = bossList(1)) {
                showBosses(std::move(first));
                reloadBosses();
                upDateTaozhuangAttr();
            }
        // Both methods read m_continent and m_listOpen, so they run after those are set.
        upButtonDataBossPanel();
        upDataBossPanel();
    }
    shuaxingJianTou();
}

void PanelTaskOverview::tapBoss(int64_t p) {
    const nlohmann::json* found = at(*m_shown, p);
    if (!found || !found->is_object())
        return;
    // The change stays on the boss of the list it belongs to.
    nlohmann::json& boss = (*m_shown)[static_cast<std::size_t>(p - 1)];
    // With 3 kills of 5 only the request below goes out; with 5 of 5 the boss is also marked as
    // activated at once, without waiting for an answer.
    if (taskOverviewCount(boss, "ji_num") >= taskOverviewCount(boss, "jsnum")) {
        reportGuideStep(kGuideActivate);
        // Changes the visible cell directly instead of reloading the list. If the view has no cell
        // for this position, there is nothing to change.
        if (auto v = find<UITableView>("datalistbac"))
            if (auto cell = v->getModelByIndex(p)) {
                taskOverviewShow(taskOverviewIn(*cell, "Button"), false);
                taskOverviewShow(taskOverviewIn(*cell, "buttoninfo"), false);
                taskOverviewShow(taskOverviewIn(*cell, "PanelTaskOverview_zt8"), true);
            }
        // Written into the shared list, so updateListShop draws the boss as activated when its
        // cell is filled again or the player returns to this type.
        boss["jh_num"] = 1;
    }
    send("getdata", {{"key", m_continent}, {"index", p}, {"bossty", m_type}});
}

void PanelTaskOverview::tapSuit() {
    if (!at(*m_shown, 1) || !(*m_shown)[0].is_object())
        return;
    (*m_shown)[0]["taozhaungjh"] = 1;
    // Called after the flag is set on the first boss, because that is where it reads the
    // activation from.
    upDateTaozhuangAttr();
    send("getdataattr", {{"key", m_continent}, {"bossty", m_type}});
}

// Each opening requests the totals anew and shows the window at once; showTotal fills it when the
// data arrives.
void PanelTaskOverview::tapTotal() {
    if (m_attrClosed) {
        send("GetBUffInfoTz");
        taskOverviewShow(find("panel_main"), true);
    } else {
        taskOverviewShow(find("panel_main"), false);
    }
    m_attrClosed = !m_attrClosed;
}

void PanelTaskOverview::closeTotal() {
    taskOverviewShow(find("panel_main"), false);
    // Keeps the flag in step with the window, so the next tap on the totals button opens it
    // instead of hiding it again.
    m_attrClosed = true;
}

// ---------------------------------------------------------------- look-ups

const nlohmann::json* PanelTaskOverview::continentEntry(int i) const {
    const nlohmann::json* e = at(m_continents, i);
    // A null entry keeps its position in the list but counts as no continent.
    return e && !e->is_null() ? e : nullptr;
}

// Element 3 of a continent's entry is its open flag; a missing entry counts as locked.
bool PanelTaskOverview::continentOpen(int i) const {
    return taskOverviewElementSet(continentEntry(i), 3);
}

// An entry that is no array counts as no types, so callers can take its size and index it
// directly.
const nlohmann::json* PanelTaskOverview::chosenTypes() const {
    const nlohmann::json* types = at(m_typeLists, m_continent);
    return types && types->is_array() ? types : nullptr;
}

host::WidgetPtr PanelTaskOverview::button(int i) const {
    if (i < 1 || i > kContinents)
        return nullptr;
    // The pointer is weak, so a button whose view is gone gives nullptr instead of a dead widget.
    auto b = m_buttons[static_cast<std::size_t>(i - 1)].lock();
    return host::Node::isNull(b) ? nullptr : b;
}

// Searches inside the one button, because names such as "name" and "guangquan" are used for every
// continent.
host::WidgetPtr PanelTaskOverview::part(int i, const std::string& name) const {
    auto b = button(i);
    return b ? HudPart::find<host::Widget>(b, name) : nullptr;
}

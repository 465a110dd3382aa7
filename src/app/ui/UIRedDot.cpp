/*
 * Turns server notices into dots and halos on widgets. A show notice finds its rows in a fixed
 * table, draws those whose screen is open and records panel and sub-menu rows in g_state; a remove
 * notice undoes both. A notice that names an opened panel or sub-menu draws its recorded rows
 * again. Marked widgets also carry their own list of rows, which decides when their marks may go.
 * init must run on the game scene before notices can arrive, and it forgets earlier state.
 */
#include "app/ui/UIRedDot.h"

#include "app/Notify.h"
#include "app/layers/LayerPanel.h"
#include "app/util/WidgetBuilders.h"
#include "app/zuvek/GameOtherRules.h"
#include "app/zuvek/NetClient.h"
#include "app/zuvek/ui/UISceneGame.h"
#include "host/ImageView.h"

#include <algorithm>
#include <cmath>

namespace UIRedDot {

namespace {

State g_state;

constexpr const char* kDot = "redPoint";
constexpr const char* kHalo = "img_bln";

RedRow row(const char* root, const char* panel, std::string node, bool halo = false) {
    RedRow r;
    r.root = root;
    r.panel = panel;
    r.node = {std::move(node)};
    // showRedPoint tests whether a picture is set, so setting it is what turns the halo on; other
    // rows get the dot alone.
    if (halo)
        r.blnRes = "";
    return r;
}

// Whole numbers from 0 to 1000000 pass in either JSON form: 1012 and 1012.0 give 1012, while
// 1012.5, -1 and the string "1012" give nothing. The range is tested before the narrowing to int.
std::optional<int> idOf(const nlohmann::json& v) {
    if (v.is_number_integer())
        return v.get<int64_t>() >= 0 && v.get<int64_t>() <= 1000000 ? std::optional<int>(v.get<int>()) : std::nullopt;
    if (v.is_number_float() && std::isfinite(v.get<double>()) && v.get<double>() == std::floor(v.get<double>()) &&
        v.get<double>() >= 0 && v.get<double>() <= 1000000)
        return static_cast<int>(v.get<double>());
    return std::nullopt;
}

// Writes id only on success, so callers may use it only when the result is not null.
const std::vector<RedRow>* rowsOf(const NotifyEvent& e, int& id) {
    auto it = e.fields.find("lv");
    if (it == e.fields.end())
        return nullptr;
    auto n = idOf(*it);
    if (!n)
        return nullptr;
    auto rows = redTable().find(*n);
    if (rows == redTable().end())
        return nullptr;
    id = *n;
    return &rows->second;
}

// Looked up afresh on each call, so no widget pointer is kept; callers must test the result with
// isNull.
host::NodePtr lookUp(const RedRow& r, const std::string& name) {
    return UISceneGame.getGuideWidget({{"root", r.root}, {"panel", r.panel}, {"node", name}});
}

template <class T> void addOnce(std::vector<T>& list, const T& v) {
    if (std::find(list.begin(), list.end(), v) == list.end())
        list.push_back(v);
}
template <class T> void removeAll(std::vector<T>& list, const T& v) {
    list.erase(std::remove(list.begin(), list.end(), v), list.end());
}

void showRedPoint(const RedRow& r, const RedParam& param) {
    for (const std::string& name : r.node) {
        host::NodePtr w = lookUp(r, name);
        if (host::Node::isNull(w))
            continue;
        if (r.guideType == DOT)
            addRedPointToTarget(w);
        if (r.blnRes)
            util::addHaloToButton(w, *r.blnRes);
        std::vector<RedParam> params;
        if (const auto* held = w->getUser<std::vector<RedParam>>(kRedParams))
            params = *held;
        // On a redraw the widget may already carry this row, and a duplicate must not be added.
        addOnce(params, param);
        w->setUserValue(kRedParams, params);
    }
}

// Takes one row off the widgets found and removes their marks only when no row is left.
// paylist_btn3 serves both 1014 (row 1) and 1017 (row 2): it holds {1014,1} and {1017,2}, so after
// 1014 goes off {1017,2} remains and the dot stays.
void clearWidgetParam(const RedRow& r, const RedParam& param) {
    for (const std::string& name : r.node) {
        host::NodePtr w = lookUp(r, name);
        if (host::Node::isNull(w))
            continue;
        std::vector<RedParam> params;
        const auto* held = w->getUser<std::vector<RedParam>>(kRedParams);
        if (held) {
            params = *held;
            removeAll(params, param);
            w->setUserValue(kRedParams, params);
        }
        if (!held || params.empty()) {
            w->removeChildByName(kDot);
            w->removeChildByName(kHalo);
        }
    }
    // Runs even when no widget was found: a closed panel must forget the row too, or its next
    // opening would draw the mark again.
    if (auto it = g_state.panelRedParams.find(r.panel); it != g_state.panelRedParams.end())
        removeAll(it->second, param);
    if (auto it = g_state.subMenuRedParams.find(r.menu); it != g_state.subMenuRedParams.end())
        removeAll(it->second, param);
}

// Turns the 1-based index back into a row: {1017,2} gives element 1, paylist_btn3. Null for an
// unknown id or an index outside the list.
const RedRow* rowOf(const RedParam& p) {
    auto it = redTable().find(p.lv);
    if (it == redTable().end() || p.index < 1 || static_cast<size_t>(p.index) > it->second.size())
        return nullptr;
    return &it->second[static_cast<size_t>(p.index) - 1];
}

void switchOn(const NotifyEvent& e) {
    int id = 0;
    const std::vector<RedRow>* rows = rowsOf(e, id);
    // An id that is already on is ignored until switchOff takes it from the list.
    if (!rows || std::count(g_state.redDotGuides.begin(), g_state.redDotGuides.end(), id))
        return;
    for (size_t i = 0; i < rows->size(); ++i) {
        const RedRow& r = (*rows)[i];
        const RedParam param{id, static_cast<int>(i) + 1};
        // Panel rows are recorded whether or not the panel is open, because a later opening needs
        // them again. For 1071 the first row is drawn on the main screen at once, and the second
        // waits in panelRedParams until ctimelimit_zg opens.
        if (r.root == "LayerPanel") {
            if (g_state.panelDict.count(r.panel))
                showRedPoint(r, param);
            addOnce(g_state.panelRedParams[r.panel], param);
        } else if (r.root == "mSubMenu") {
            if (g_state.menuDict.count(r.menu))
                showRedPoint(r, param);
            addOnce(g_state.subMenuRedParams[r.menu], param);
        } else {
            showRedPoint(r, param);
        }
    }
    g_state.redDotGuides.push_back(id);
}

void switchOff(const NotifyEvent& e) {
    int id = 0;
    const std::vector<RedRow>* rows = rowsOf(e, id);
    if (!rows || !std::count(g_state.redDotGuides.begin(), g_state.redDotGuides.end(), id))
        return;
    // Must build the same id and position as switchOn, because rows are matched by equality of
    // both.
    for (size_t i = 0; i < rows->size(); ++i)
        clearWidgetParam((*rows)[i], RedParam{id, static_cast<int>(i) + 1});
    removeAll(g_state.redDotGuides, id);
}

// An opened screen or sub-menu: its recorded rows are drawn again on its fresh widgets.
void applyOpened(const NotifyEvent& e, const char* nameKey, std::map<std::string, std::vector<RedParam>>& recorded) {
    auto name = e.fields.find(nameKey);
    if (name == e.fields.end() || !name->is_string())
        return;
    auto it = recorded.find(name->get<std::string>());
    if (it == recorded.end())
        return;
    const std::vector<RedParam> params = it->second;
    for (const RedParam& p : params)
        if (const RedRow* r = rowOf(p))
            showRedPoint(*r, p);
}

void keysOf(const NotifyEvent& e, const char* key, std::set<std::string>& into) {
    // The set is replaced, not extended: names the notice does not list count as closed from now
    // on. They may come through a pointer to a panel dictionary or as the keys of a JSON object.
    into.clear();
    if (const auto* const* dict = e.ref<const LayerPanel::PanelDict*>(key); dict && *dict)
        for (const auto& entry : **dict)
            into.insert(entry.first);
    if (auto it = e.fields.find(key); it != e.fields.end() && it->is_object())
        for (const auto& entry : it->items())
            into.insert(entry.key());
}

} // namespace

// Built once, on first use. The order of rows within an id matters, because marks are recorded by
// position. Names derived from ids: 1014 gives paylist_btn3, 1034 gives welfarelist_btn4 and 1172
// gives listbutton12.
const RedTable& redTable() {
    static const RedTable table = [] {
        const char* P = "LayerPanel";
        const char* RT = "m_rtPartUI";
        RedTable t;
        t[1011] = {row(RT, "", "extend_activity")};
        for (int id = 1012; id <= 1016; ++id)
            t[id] = {row(P, "extend_activity", "paylist_btn" + std::to_string(id - 1011), true)};
        t[1017] = {row(P, "extend_activity", "paylist_extend_btn", true),
                   row(P, "extend_activity", "paylist_btn3", true)};
        t[1018] = {row(P, "extend_activity", "paylist_claim_btn1", true)};
        t[1019] = {row(P, "extend_activity", "paylist_lottery_btn", true)};
        t[1031] = {row(RT, "", "extend_welfare"), row(P, "extend_welfare", "welfarelist_btn1", true),
                   row(P, "extend_welfare", "welfarelist_btn_ry", true)};
        for (int id = 1032; id <= 1034; ++id)
            t[id] = {row(RT, "", "extend_welfare"),
                     row(P, "extend_welfare", "welfarelist_btn" + std::to_string(id - 1030), true)};
        t[1041] = {row(RT, "", "extend_firstrecharge")};
        t[1051] = {row(RT, "", "extend_monthcard"), row(P, "extend_monthcard", "monthcard_btn1", true)};
        t[1052] = {row(RT, "", "extend_monthcard"), row(P, "extend_monthcard", "monthcard_btn2", true)};
        t[1061] = {row(RT, "", "Panel_Sponsor")};
        t[1071] = {row(RT, "", "ctimelimit_zg"), row(P, "ctimelimit_zg", "conxszg_claim_zb", true)};
        t[1081] = {row(RT, "", "ctimelimit_lc")};
        t[1091] = {row(RT, "", "timelimit_fl")};
        t[1101] = {row(RT, "", "timelimit_zg")};
        t[1111] = {row(RT, "", "ctimelimit_lcfl")};
        t[1112] = {row(RT, "", "ctimelimit_lcfl"), row(P, "ctimelimit_lcfl", "conxszg_claim", true)};
        t[1121] = {row(RT, "", "ctimelimit_mrcz")};
        t[1141] = {row(RT, "", "timelimit_lc")};
        t[1160] = {row("m_lcPartUI", "", "targetTaskBtn")};
        for (int id = 1161; id <= 1172; ++id)
            t[id] = {row(P, "Panel_TaskOverview", "listbutton" + std::to_string(id - 1160), true)};
        t[1180] = {row("m_ltPartUI", "", "mushi7infohelp", true)};
        t[1190] = {row("m_rbPartUI", "", "hecheng", true), row("m_rbPartUI", "", "changeBtn", true)};
        t[1200] = {row(RT, "", "extend_overflowRebate", true)};
        return t;
    }();
    return table;
}

const State& state() {
    return g_state;
}

void addRedPointToTarget(const host::NodePtr& widget) {
    if (host::Node::isNull(widget) || widget->findByName(kDot))
        return;
    auto dot = host::ImageView::create("img_red_dot", host::TextureResType::Plist);
    const host::Size s = widget->getContentSize();
    // For a 100 by 80 widget the dot goes to (60, 60); the cases below move it to (50, 58) for a
    // main button, (53, 58) for btn_control_func and (0, 60) for btn_vip.
    dot->setPosition(s.width - 40, s.height - 20);
    const std::string& name = widget->getName();
    if (game::isMainButton(name)) {
        dot->setPosition(dot->getPosition().x - 10, dot->getPosition().y - 2);
    } else if (name == "btn_control_func") {
        dot->setPosition(dot->getPosition().x - 7, dot->getPosition().y - 2);
    } else if (name == "btn_vip") {
        dot->setScale(1);
        dot->setPositionX(0);
    }
    // This name is what stops a second dot and lets clearWidgetParam find this one.
    dot->setName(kDot);
    widget->addChild(dot);
}

void init(const host::NodePtr& scene) {
    // Reset before the scene check, so a call without a scene still clears the state.
    g_state = State{};
    if (host::Node::isNull(scene))
        return;
    NetClient.proxy(scene)
        .addEventListener(std::string(Notify::EVENT_SHOW_REDPOINT), [](const NotifyEvent& e) { switchOn(e); })
        .addEventListener(std::string(Notify::EVENT_REMOVE_REDPOINT), [](const NotifyEvent& e) { switchOff(e); })
        .addEventListener(std::string(Notify::EVENT_UPDATE_PANELDICT),
                          [](const NotifyEvent& e) {
                              keysOf(e, "panels", g_state.panelDict);
                              applyOpened(e, "pName", g_state.panelRedParams);
                          })
        .addEventListener(std::string(Notify::EVENT_UPDATE_MENUDICT), [](const NotifyEvent& e) {
            keysOf(e, "menus", g_state.menuDict);
            applyOpened(e, "mName", g_state.subMenuRedParams);
        });
}

} // namespace UIRedDot

/*
 * Shows a collection sorted into categories and groups, and lets the player activate a group. The
 * selection lives in m_index and m_key: a tap changes them, moves the marks at once and sends
 * "update", while the contents wait for the answer. Both kinds of reply replace four stored lists,
 * and the draw methods then work from those lists. Categories and groups arrive as arrays read by
 * position from 1, entries as objects read by field name.
 */
#include "app/panels/looks/PanelIllustrated.h"

#include "app/panels/base/AttrRows.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "host/Text.h"

#include <algorithm>
#include <string>

namespace {

const host::Color4B kEnoughColour{3, 255, 34, 255};
const host::Color4B kShortColour{247, 12, 12, 255};

std::string illustratedName(const char* prefix, int64_t n) {
    return prefix + std::to_string(n);
}

// Element n (from 1) of a record that is a list, or nothing.
const nlohmann::json* illustratedElement(const nlohmann::json& record, int64_t n) {
    return record.is_array() ? ScriptPanel::at(record, n) : nullptr;
}

// A missing or non-numeric element counts as 0, so an incomplete record reads as not activated.
double illustratedNumber(const nlohmann::json& record, int64_t n) {
    const nlohmann::json* v = illustratedElement(record, n);
    return v ? ScriptPanel::number(*v).value_or(0) : 0;
}

std::string illustratedText(const nlohmann::json& record, int64_t n) {
    const nlohmann::json* v = illustratedElement(record, n);
    return v ? ScriptPanel::text(*v) : std::string();
}

void illustratedShow(const host::NodePtr& node, bool shown) {
    if (node)
        node->setVisible(shown);
}

// A missing parent, a missing child or a child that is no text label is passed over silently.
void illustratedLabel(const host::NodePtr& parent, const char* name, const std::string& value) {
    if (auto label = parent ? std::dynamic_pointer_cast<host::Text>(parent->findByName(name)) : nullptr)
        label->setString(value);
}

const nlohmann::json& illustratedList(const nlohmann::json& body, const char* field) {
    // Static, so the reference returned for a missing list stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json* l = ScriptPanel::list(body, field);
    return l ? *l : empty;
}

} // namespace

PanelIllustrated::PanelIllustrated() : ScriptPanel({kModule, kPath, {}}) {
    on("reqData", [this](const nlohmann::json& body) { reply(body); });
    on("update", [this](const nlohmann::json& body) { reply(body); });
}

host::WidgetPtr PanelIllustrated::initView(const NotifyEvent& record) {
    (void)record;
    m_index = 1;
    m_key = 1;
    // m_ispanel holds what the next press of Buttonatt will do: true shows the panel, false hides
    // it.
    m_ispanel = true;
    m_data = m_datajj = m_datajjname = m_attrtz = nlohmann::json::array();
    auto root = loadView();
    if (!root)
        return nullptr;
    UIRedPoint::addUIPoint(find("Buttonatt"), [this](host::Widget&, host::TouchEventType) { toggleSetPanel(); });
    UIRedPoint::addUIPoint(find("panel_closetz"), [this](host::Widget&, host::TouchEventType) { closeSetPanel(); });
    // Before any reply this already asks for category 1, group 1.
    UIRedPoint::addUIPoint(find("Buttonjihuo"), [this](host::Widget&, host::TouchEventType) {
        send("jihuo", {{"index", m_index}, {"key", m_key}});
    });
    // The marks depend on the selection alone, so the first category and group look selected
    // before any reply arrives.
    drawMarks();
    return root;
}

void PanelIllustrated::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("openPanel");
}

void PanelIllustrated::reply(const nlohmann::json& body) {
    // All four lists are replaced before anything is drawn, because the draw methods read the
    // members. A list missing from the body becomes empty instead of keeping its earlier contents.
    m_data = illustratedList(body, "data");
    m_datajj = illustratedList(body, "datajj");
    m_datajjname = illustratedList(body, "datajjname");
    m_attrtz = illustratedList(body, "attrtz");
    drawCategories();
    drawGroups();
    drawEntries();
    drawSelectedGroup();
    AttrRows::fill(find("panel_taozhuan"), AttrRows::numbered("info", kSetRows), m_attrtz);
}

// The two marks work in opposite ways: "ychang" is visible on every category except the selected
// one, while "left_xz" is visible on the selected group alone.
void PanelIllustrated::drawMarks() {
    for (int c = 1; c <= kCategories; ++c)
        if (auto button = find(illustratedName("sup_button", c)))
            illustratedShow(button->findByName("ychang"), c != m_index);
    for (int g = 1; g <= kGroups; ++g)
        illustratedShow(find(illustratedName("left_xz", g)), g == m_key);
}

// Only as many buttons as the reply lists are written; the rest keep what they showed.
void PanelIllustrated::drawCategories() {
    // Bounded by the list as well as by the buttons, so the element dereferenced in the loop
    // exists.
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(m_datajj.size()), kCategories);
    for (int64_t c = 1; c <= count; ++c) {
        const nlohmann::json& category = *at(m_datajj, c);
        auto button = find(illustratedName("sup_button", c));
        if (button) {
            button->setTouchEnabled(true);
            illustratedLabel(button, "name", illustratedText(category, 2));
            UIRedPoint::addUIPoint(button, [this, c](host::Widget&, host::TouchEventType) { tapCategory(c); });
        }
        // Position 1 of a category is a number that lights its red mark when above 0; position 2
        // is its name.
        illustratedShow(find(illustratedName("red_button", c)), illustratedNumber(category, 1) > 0);
    }
}

// Positions in a group record: 1 name, 2 collected, 3 needed, 4 activated when above 0, 5 the text
// for "infonum", 6 the attribute rows. drawSelectedGroup reads the same record, so a change of
// layout affects both.
void PanelIllustrated::drawGroups() {
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(m_datajjname.size()), kGroups);
    for (int64_t g = 1; g <= count; ++g) {
        const nlohmann::json& group = *at(m_datajjname, g);
        if (auto button = find(illustratedName("left_button", g))) {
            button->setTouchEnabled(true);
            illustratedLabel(button, "name", illustratedText(group, 1));
            // Equal counts are complete: 5 of 5 takes the enough colour, 4 of 5 the short one.
            const double collected = illustratedNumber(group, 2), needed = illustratedNumber(group, 3);
            if (auto num = std::dynamic_pointer_cast<host::Text>(button->findByName("num"))) {
                num->setString("(" + util::numberText(collected) + "/" + util::numberText(needed) + ")");
                num->setTextColor(collected >= needed ? kEnoughColour : kShortColour);
            }
            UIRedPoint::addUIPoint(button, [this, g](host::Widget&, host::TouchEventType) { tapGroup(g); });
        }
        illustratedShow(find(illustratedName("left_tp", g)), illustratedNumber(group, 4) > 0);
    }
}

void PanelIllustrated::drawEntries() {
    // The layout holds the panels; entries past the last one have nowhere to go.
    for (int64_t e = 1; e <= static_cast<int64_t>(m_data.size()); ++e) {
        auto panel = find(illustratedName("panel_", e));
        // The first missing number ends the loop, so the panels must be numbered without gaps:
        // with panel_1 to panel_12 and 15 entries, it stops at panel_13.
        if (!panel)
            break;
        const nlohmann::json& entry = *at(m_data, e);
        illustratedLabel(panel, "name", entry.is_object() ? text(entry, "itemname") : "");
        // The "shouji" child appears when "jh" is a number above 0; a missing or non-numeric value
        // hides it.
        const auto jh = entry.is_object() ? number(entry, "jh") : std::nullopt;
        illustratedShow(panel->findByName("shouji"), jh && *jh > 0);
        auto box = std::dynamic_pointer_cast<host::Widget>(panel->findByName("item_box"));
        if (!box)
            continue;
        // The contains test has to come first, because reading a missing key from a const json
        // object with [] is undefined.
        const auto id =
            entry.is_object() && entry.contains("itemid") ? ScriptPanel::int32(entry["itemid"]) : std::nullopt;
        if (!id) {
            // No item to show: an earlier group's item must not stay.
            box->removeAllChildren();
            continue;
        }
        ItemSlotParam p;
        p.parent = box;
        p.typeId = *id;
        p.num = ItemCount(1.0);
        UIItem::getItem(p);
    }
}

// A category with no group at the selected number leaves this part as it was.
void PanelIllustrated::drawSelectedGroup() {
    const nlohmann::json* group = at(m_datajjname, m_key);
    if (!group || !group->is_array())
        return;
    const double activated = illustratedNumber(*group, 4);
    illustratedShow(find("jihuobiaoqina"), activated > 0);
    auto button = find("Buttonjihuo");
    // The opposite of the picture above, so the activated picture and the activate button are not
    // shown together.
    illustratedShow(button, !(activated > 0));
    // The red mark means the group can be activated now: 5 of 5 collected and not yet activated
    // shows it, 4 of 5 does not.
    if (button)
        illustratedShow(button->findByName("red_button"),
                        illustratedNumber(*group, 2) >= illustratedNumber(*group, 3) && activated < 1);
    setText("infonum", illustratedText(*group, 5));
    const nlohmann::json* attrs = illustratedElement(*group, 6);
    // A group without attributes still reaches fill, with a null value, instead of skipping the
    // rows.
    AttrRows::fill(view(), AttrRows::numbered("attinfo", kGroupRows), attrs ? *attrs : nlohmann::json());
}

void PanelIllustrated::tapCategory(int64_t category) {
    // Tapping the category already selected sends nothing and keeps the chosen group.
    if (category == m_index)
        return;
    m_index = category;
    // The group number belonged to the old category, so it starts over: from category 1, group 4,
    // a tap on category 3 asks for index 3, key 1.
    m_key = 1;
    drawMarks();
    send("update", {{"index", m_index}, {"key", m_key}});
}

void PanelIllustrated::tapGroup(int64_t group) {
    if (group == m_key)
        return;
    // The category stays as it is; the request still carries both numbers.
    m_key = group;
    drawMarks();
    send("update", {{"index", m_index}, {"key", m_key}});
}

void PanelIllustrated::toggleSetPanel() {
    illustratedShow(find("panel_taozhuan"), m_ispanel);
    m_ispanel = !m_ispanel;
}

void PanelIllustrated::closeSetPanel() {
    illustratedShow(find("panel_taozhuan"), false);
    // Set whatever the state was, so after closing here the next press of Buttonatt shows the
    // panel instead of hiding it a second time.
    m_ispanel = true;
}

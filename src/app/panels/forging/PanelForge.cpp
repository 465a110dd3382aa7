/*
 * Draws a ten-slot forging screen from the body of a server push. Each redraw first stores the
 * red-dot flags, then draws the slot levels, the current attributes, the next level's costs and
 * attributes, and the level mark of the chosen slot. The level and flag lists carry no slot names:
 * they are matched to the slots by 1-based position. Absent or unreadable numbers are read as 0 or
 * skipped, so a partial push still draws.
 */
#include "app/panels/forging/PanelForge.h"

#include "app/Const.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/util/AttrList.h"
#include "app/util/NumberText.h"
#include "app/zuvek/PushFields.h"
#include "host/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The order is part of the data format: entry 3 of cur_level and of red_data belongs to the third
// row, the hat. Reordering the rows would show levels and dots on the wrong slots.
constexpr std::array<WornSlotRow, 10> kForgeSlots{{
    {Const::ITEM_WEAPON_POSITION, {}, Const::EQUIP_TAG::WEAPON, false, {}},
    {Const::ITEM_CLOTH_POSITION, {}, Const::EQUIP_TAG::CLOTH, false, {}},
    {Const::ITEM_HAT_POSITION, {}, Const::EQUIP_TAG::HAT, false, {}},
    {Const::ITEM_NICKLACE_POSITION, {}, Const::EQUIP_TAG::NECKLACE, false, {}},
    {Const::ITEM_BELT_POSITION, {}, Const::EQUIP_TAG::BELT, false, {}},
    {Const::ITEM_BOOT_POSITION, {}, Const::EQUIP_TAG::BOOT, false, {}},
    {Const::ITEM_RING1_POSITION, {}, Const::EQUIP_TAG::RING, false, {}},
    {Const::ITEM_RING2_POSITION, {}, Const::EQUIP_TAG::RING, false, {}},
    {Const::ITEM_GLOVE1_POSITION, {}, Const::EQUIP_TAG::GLOVE, false, {}},
    {Const::ITEM_GLOVE2_POSITION, {}, Const::EQUIP_TAG::GLOVE, false, {}},
}};

// A list entry at a 1-based index read as a number; a missing or unreadable entry reads as 0.
double forgeLevelAt(const nlohmann::json* levels, int64_t slot) {
    const nlohmann::json* entry = levels ? ScriptPanel::at(*levels, slot) : nullptr;
    auto n = entry ? ScriptPanel::number(*entry) : std::nullopt;
    return n.value_or(0);
}

} // namespace

WornSlotTable PanelForge::slotList() {
    return kForgeSlots;
}

PanelForge::PanelForge()
    : SlotForgeScreen("PanelForge", kForgeSlots,
                      {"forge_equip_item", "forge_selected", "forge_cur_item", "forge_btn", "forge"}) {}

std::vector<std::pair<std::string, std::string>> PanelForge::attrLines(const nlohmann::json* attrInfo) {
    std::vector<std::pair<std::string, std::string>> lines;
    if (!attrInfo || !attrInfo->is_object())
        return lines;
    // The decoded object keeps its members sorted by key: that is the order they are taken in.
    for (const auto& [key, value] : attrInfo->items()) {
        // Counts finished lines, not members read, so skipped attributes do not use up a label.
        if (lines.size() >= static_cast<std::size_t>(kAttrLines))
            break;
        auto n = ScriptPanel::number(value);
        // Zero and unreadable values give no line: of {"a": 0, "b": 5}, only b goes on to be
        // formatted.
        if (!n || *n == 0)
            continue;
        // The formatter takes a list of pairs, so one attribute is wrapped as [["b", 5]]. Passing
        // them singly lets an attribute it cannot format be skipped without losing the others.
        auto rows = util::BUffAttclearup(nlohmann::json::array({nlohmann::json::array({key, *n})}));
        if (!rows || rows->empty())
            continue;
        lines.push_back(rows->front());
    }
    return lines;
}

void PanelForge::redraw(const nlohmann::json& body) {
    const nlohmann::json* red = list(body, "red_data");
    // Copied because redFlag reads the flags from the member. This must precede drawSlots, which
    // would otherwise show the previous push's dots. A push without the list leaves an empty
    // array, so old flags do not linger.
    m_redData = red ? *red : nlohmann::json::array();
    drawSlots(body);
    drawCurrent(object(body, "cur_data"));
    drawNext(object(body, "next_data"));
    drawLevelMark(body);
    // This dot follows the chosen slot and is hidden while none is chosen.
    show("img_red_dotpanel", currentSlot() && redFlag(*currentSlot()));
}

bool PanelForge::redFlag(int64_t slot) const {
    return pushfields::isSet(at(m_redData, slot));
}

void PanelForge::show(const std::string& name, bool shown) const {
    if (auto w = find(name))
        w->setVisible(shown);
}

void PanelForge::drawSlots(const nlohmann::json& body) {
    const nlohmann::json* levels = list(body, "cur_level");
    for (int64_t i = 1; i <= static_cast<int64_t>(slots().size()); ++i) {
        if (auto label = HudPart::find<host::Text>(cell(i), "forge_level_label")) {
            label->setString(util::numberText(forgeLevelAt(levels, i)));
            label->setScale(kLevelScale);
        }
        // The dot is looked up in the whole panel by its numbered name, such as img_red_dot3,
        // while the level label above is looked up inside the slot's own cell.
        show("img_red_dot" + std::to_string(i), redFlag(i));
    }
}

void PanelForge::drawCurrent(const nlohmann::json* curData) {
    const auto lines = attrLines(curData ? object(*curData, "attr_info") : nullptr);
    AttrRows::Options o;
    o.missing = AttrRows::Missing::Hide;
    AttrRows::fillLines(view(), AttrRows::numbered("forge_cur_attr_label", kAttrLines), lines, o);
}

void PanelForge::drawNext(const nlohmann::json* nextData) {
    // Without next_data this method leaves the cost cells alone, but the attribute lines below are
    // still filled, from an empty list. When the data is there, a cell with no matching item is
    // passed null.
    if (nextData) {
        const nlohmann::json* items = list(*nextData, "items");
        for (int i = 1; i <= kCostCells; ++i)
            costCell(find("forge_need_item" + std::to_string(i)), items ? at(*items, i) : nullptr);
    }
    const auto lines = attrLines(nextData ? object(*nextData, "attr_info") : nullptr);
    AttrRows::Options o;
    o.missing = AttrRows::Missing::Hide;
    // Names in labels 1 to 3, their values three numbers higher.
    std::vector<AttrRows::Slot> rows;
    for (int n = 1; n <= kAttrLines; ++n)
        rows.push_back(
            {"forge_next_attr_label" + std::to_string(n), "forge_next_attr_label" + std::to_string(n + kAttrLines)});
    const std::size_t drawn = AttrRows::fillLines(view(), rows, lines, o);
    // Judged by the lines drawn, not by next_data being absent: data whose attributes are all zero
    // also brings up the maximum-level sign.
    show("forge_next_max_level", drawn == 0);
}

void PanelForge::drawLevelMark(const nlohmann::json& body) {
    auto mark = find<host::TextBMFont>("forge_cur_level_label");
    if (!mark || !currentSlot())
        return;
    const double level = forgeLevelAt(list(body, "cur_level"), *currentSlot());
    // Rounds down and keeps the result at 0 or above: 4.7 gives 4, while -2 or an infinite value
    // gives 0. The cap of 1e9 below keeps the conversion to an integer in range.
    const double whole = std::isfinite(level) ? std::max(0.0, std::floor(level)) : 0.0;
    // One glyph per level: a level past what any track reaches is cut, not drawn as a wall of marks.
    const std::size_t marks = cloneCount(static_cast<std::size_t>(std::min(whole, 1e9)), "level marks");
    std::string text;
    for (std::size_t i = 0; i < marks; ++i)
        text += kLevelMark;
    mark->setString(text);
    // With the anchor in the middle and a fixed x, the row of marks stays centred however many
    // there are.
    mark->setAnchorPoint({0.5f, 0.5f});
    mark->setPositionX(kLevelMarkX);
}

/*
 * Draws the row of worn-slot cells and follows the server's choice of the current one. Opening the
 * screen or tapping a cell sends "select"; the "fresh" answer passes through fresh, which moves
 * the frame, draws the piece and hands the push to the derived screen's redraw. Slots are numbered
 * from 1 in messages and cell names, while the slot table is indexed from 0.
 */
#include "app/panels/forging/SlotForgeScreen.h"

#include "app/Const.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"

#include <utility>

// The module name also forms the second base argument: module "abc" gives
// "gui.abc.handlePanelData".
SlotForgeScreen::SlotForgeScreen(const std::string& module, WornSlotTable slots, Names names)
    : ScriptPanel({module, "gui." + module + ".handlePanelData", {}}), m_slots(slots), m_names(std::move(names)) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
}

host::WidgetPtr SlotForgeScreen::initView(const NotifyEvent& record) {
    (void)record;
    *m_current = std::nullopt;
    auto root = loadView();
    if (!root)
        return nullptr;
    // The callback holds only a weak pointer, so it does not prolong m_alive. Once the screen is
    // destroyed the lock fails and the callback returns before touching this.
    std::weak_ptr<int> alive = m_alive;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const auto slot = static_cast<int64_t>(i + 1);
        ItemSlotParam p;
        p.parent = cell(slot);
        if (!p.parent)
            continue;
        p.pos = m_slots[i].pos;
        p.mShowEquipFlag = true;
        p.iconType = Const::ICONTYPE::NOTIP;
        p.callBack = [this, alive, slot] {
            if (!alive.lock())
                return;
            // Until the answer names a slot, none is drawn as chosen.
            if (*m_current)
                showFrame(**m_current, false);
            // m_current keeps the old slot until the answer arrives, so onCurrent still names that
            // one in the meantime.
            send("select", {{"selectedId", slot}});
        };
        UIItem::getItem(p);
    }
    UIRedPoint::addUIPoint(find(m_names.actionButton),
                           [this](host::Widget&, host::TouchEventType) { send(m_names.action, onCurrent()); });
    return root;
}

void SlotForgeScreen::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("select", {{"selectedId", 1}});
}

host::WidgetPtr SlotForgeScreen::cell(int64_t slot) const {
    return find(m_names.cellPrefix + std::to_string(slot));
}

nlohmann::ordered_json SlotForgeScreen::onCurrent() const {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    if (*m_current)
        fields["selectedId"] = **m_current;
    return fields;
}

void SlotForgeScreen::showFrame(int64_t slot, bool shown) const {
    auto c = cell(slot);
    auto frame = HudPart::find<host::Widget>(c, m_names.frame);
    if (!frame)
        return;
    frame->setVisible(shown);
    // Above the cell's item icon, which the slot adds after the layout's children.
    if (shown)
        frame->setLocalZOrder(c->getLocalZOrder() + 1);
}

// The cell is emptied before the pair is checked, so bad data cannot leave an old cost standing. A
// pair [20001, 5] becomes type 20001 with count 5. The size check must precede the indexing, which
// has no bounds check on a const array.
void SlotForgeScreen::costCell(const host::WidgetPtr& cell, const nlohmann::json* pair) {
    if (host::Node::isNull(cell))
        return;
    cell->removeAllChildren();
    if (!pair || !pair->is_array() || pair->size() < 2)
        return;
    auto id = ScriptPanel::int32((*pair)[0]);
    auto count = ScriptPanel::number((*pair)[1]);
    if (!id || !count)
        return;
    ItemSlotParam p;
    p.parent = cell;
    p.typeId = *id;
    p.num = ItemCount(*count);
    UIItem::getItem(p);
}

void SlotForgeScreen::fresh(const nlohmann::json& body) {
    // A slot outside the list names no cell: the whole push is dropped.
    auto slot = ScriptPanel::whole(body, "equipId");
    if (!slot || *slot < 1 || static_cast<uint64_t>(*slot) > m_slots.size() || !view())
        return;
    if (*m_current && **m_current != *slot)
        showFrame(**m_current, false);
    *m_current = *slot;
    showFrame(*slot, true);
    if (auto piece = find(m_names.currentPiece)) {
        piece->removeAllChildren();
        ItemSlotParam p;
        p.parent = piece;
        // Slot 1 is entry 0 of the table; the range check above keeps this index valid.
        p.pos = m_slots[static_cast<std::size_t>(*slot - 1)].pos;
        p.mShowEquipFlag = true;
        UIItem::getItem(p);
    }
    redraw(body);
}

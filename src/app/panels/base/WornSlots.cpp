/*
 * Binds item slots to the cells of a screen by walking its slot table. For each row, bind works
 * out the cell's name, looks it up under the root and hands it to bindCell, which fills one
 * ItemSlotParam from the row and the screen's options.
 */
#include "app/panels/base/WornSlots.h"

#include "app/init.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/util/Effects.h"
#include "app/zuvek/NetClient.h"

#include <memory>

namespace WornSlots {

std::string cellName(const WornSlotRow& row, std::size_t number, const WornSlotOptions& options) {
    // A name in the row wins; otherwise prefix "cell_" and number 3 give "cell_3".
    if (!row.cell.empty())
        return std::string(row.cell);
    return options.cellPrefix + std::to_string(number);
}

void bindCell(const host::WidgetPtr& cell, const WornSlotRow& row, const WornSlotOptions& options) {
    if (host::Node::isNull(cell))
        return;
    ItemSlotParam p;
    p.parent = cell;
    p.mShowEquipFlag = options.showEquipFlag;
    p.tipsType = row.noTipsBtn ? std::nullopt : options.tipsType;
    if (options.source == WornSource::Own) {
        p.pos = row.pos;
        // The slot gets the position, not an item.
        p.iconType = options.iconType;
    } else if (auto it = NetClient.mOthersItems.find(row.pos); it != NetClient.mOthersItems.end()) {
        // Another player's piece is shown by its type and levels; its record goes to the tips.
        p.typeId = it->second.mTypeID;
        p.mLevel = it->second.mLevel;
        p.mZLevel = it->second.mZLevel;
        p.other = std::make_shared<const NetOtherItem>(it->second);
        p.iconType = options.iconType;
        p.compare = options.compare;
    }
    // Without a piece the slot is cleared: no icon, and taps do nothing.
    UIItem::getItem(p);
    // Written only for rows that have a tag; a cell bound again to a row without one keeps its
    // former value.
    if (row.etype)
        cell->setUserValue(kTagKey, *row.etype);
    if (row.halo)
        util::addEffect(cell, kHaloName, AVATAR_RES::EFFECT, row.halo->effectId,
                        util::OptionalPos{row.halo->at.x, row.halo->at.y});
}

std::size_t bind(const host::NodePtr& root, WornSlotTable table, const WornSlotOptions& options) {
    std::size_t bound = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The number comes from the table index, so a skipped cell does not shift the names of the
        // rows after it.
        auto cell = HudPart::find<host::Widget>(root, cellName(table[i], i + 1, options));
        if (!cell)
            continue;
        bindCell(cell, table[i], options);
        ++bound;
    }
    return bound;
}

} // namespace WornSlots

#include "app/zuvek/GameMirror.h"

#include "app/Const.h"

#include <algorithm>

int ItemMirrorView::bagScanEnd() const {
    int added = std::clamp(mBagSlotAdd, 0, Const::ITEM_DEPOT_BEGIN - Const::ITEM_BAG_BEGIN - Const::ITEM_BAG_SIZE);
    return Const::ITEM_BAG_BEGIN + Const::ITEM_BAG_SIZE + added;
}

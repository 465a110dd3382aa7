/*
 * Computes where bag scans stop, clamping the added slots so a scan ends before the depot's
 * positions.
 */
#include "app/zuvek/GameMirror.h"

#include "app/Const.h"

#include <algorithm>

int bagScanEnd(int64_t bagSlotAdd) {
    int64_t added =
        std::clamp<int64_t>(bagSlotAdd, 0, Const::ITEM_DEPOT_BEGIN - Const::ITEM_BAG_BEGIN - Const::ITEM_BAG_SIZE);
    return Const::ITEM_BAG_BEGIN + Const::ITEM_BAG_SIZE + int(added);
}

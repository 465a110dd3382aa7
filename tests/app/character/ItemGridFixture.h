// The bag's and the depot's screens: items put into the store by position, the item slots of the
// forty cells of an open screen and its page tabs.
#pragma once
#include "app/ui/UIItem.h"
#include "app/zuvek/NetClient.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <utility>

namespace screentest {

class ItemGridFixture : public ScreenFixture {
protected:
    // key: the screen whose cells and tabs the one-argument helpers read.
    explicit ItemGridFixture(std::string key) : gridKey(std::move(key)) {
        NetClient.mItems.clear();
        NetClient.mSortFlag.reset();
    }
    ~ItemGridFixture() override { NetClient.mItems.clear(); }

    static void own(int pos, int typeId, int number = 1) {
        NetItem it;
        it.position = pos;
        it.mTypeID = typeId;
        it.mNumber = number;
        NetClient.mItems[pos] = it;
    }
    host::WidgetPtr cell(const std::string& key, int i) { return widget(key, "bag_cellbox" + std::to_string(i)); }
    host::WidgetPtr cell(int i) { return cell(gridKey, i); }
    host::WidgetPtr slot(const std::string& key, int i) {
        auto c = cell(key, i);
        return c ? std::dynamic_pointer_cast<host::Widget>(c->getChildByName(UIItem::kSlotName)) : nullptr;
    }
    // The position the slot of a cell follows, and the item type it draws.
    std::optional<int32_t> cellPos(int i) {
        auto st = UIItem::slotState(slot(gridKey, i));
        return st ? st->itemPos : std::nullopt;
    }
    std::optional<int32_t> cellType(int i) {
        auto st = UIItem::slotState(slot(gridKey, i));
        return st ? st->typeId : std::nullopt;
    }
    void tab(int i) { utiltest::tapThrough(widget(gridKey, "listtab" + std::to_string(i))); }

    std::string gridKey;
};

} // namespace screentest

// The item slot: turns any cell widget into a slot that shows the own item at a container position
// (and follows it) or an item type, opens the item tips on a tap and moves or uses the item on a
// double tap or a drag.
#pragma once
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/NetOwnRecords.h"
#include "host/Layout.h"
#include "host/Widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A count: a number or a text shown as it is.
using ItemCount = std::variant<double, std::string>;

struct ItemSlotParam {
    host::WidgetPtr parent;
    std::optional<int32_t> pos;    // position mode
    std::optional<int32_t> typeId; // type mode, used only without pos
    std::optional<ItemCount> num;
    std::optional<int32_t> bind;
    std::optional<int32_t> mLevel, mZLevel;
    bool mShowEquipFlag = false;
    bool showBetter = false;
    std::shared_ptr<const NetOtherItem> other;
    std::optional<int> iconType; // Const::ICONTYPE
    std::optional<int> tipsType; // Const::TIPS_TYPE
    std::function<void()> customCallFunc, destoryCallFunc, callBack, doubleCall;
    std::function<bool(host::Widget& parent)> hitTest;
    std::function<void(const ItemCfg&)> updateDesp;
    std::function<void(int32_t pos)> updateFunc;
    bool compare = false;
    std::optional<int32_t> enmuPos, enmuItemType;
    bool isshowtip = false;
};

namespace UIItem {

inline constexpr const char* kSlotName = "item_icon";
inline constexpr float kCellSize = 78;
inline constexpr float kDefaultSpacing = 30;

// What a slot keeps of its build.
struct SlotState {
    std::optional<int32_t> itemPos;
    std::optional<int32_t> typeId;
    int32_t mLevel = 0, mZLevel = 0;
    bool mShowEquipFlag = false, showBetter = false;
    std::shared_ptr<const NetOtherItem> otherItem;
    std::optional<int> iconType, tipsType;
    std::function<void()> customCallFunc, destoryCallFunc, callBack, doubleCall;
    std::function<void(const ItemCfg&)> updateDesp;
    std::function<void(int32_t)> updateFunc;
    bool compare = false;
    std::optional<int32_t> enmuPos, enmuItemType;
};
// The state of a slot widget, or nothing for a widget that is no slot.
std::shared_ptr<SlotState> slotState(const host::NodePtr& slot);

void getItem(const ItemSlotParam& param);
// Takes the slot out of parent: its listeners, the parent's item fields and the touch flags the
// parent had before it became a slot. Nothing when parent holds no slot.
void dropSlot(host::Widget& parent);
// A row of type-mode slots, one per (type id, count), spacing in pixels (30 without one).
host::LayoutPtr getItems(const std::vector<std::pair<int32_t, ItemCount>>& items,
                         std::optional<float> itemSpacing = std::nullopt);
host::WidgetPtr newItem(host::Size size);

void updateItemIconByPos(const host::WidgetPtr& slot, int32_t pos);
void updateItemIconByTypeId(const host::WidgetPtr& slot, int32_t typeId);
void updateItemNum(const host::WidgetPtr& slot, const std::optional<ItemCount>& num);
void handleItemChange(const host::WidgetPtr& slot, const NotifyEvent& event);
void handleItemUseLimitChange(const host::WidgetPtr& slot, const NotifyEvent& event);
void handleRedPoint(const host::WidgetPtr& slot);
void singleClickItem(const host::WidgetPtr& slot);
void doubleClickItem(const host::WidgetPtr& slot);

// The bag red-dot set and the empty-slot pictures of the worn positions.
bool isRedItem(int64_t typeId);
std::optional<std::string> equipFlagRes(int32_t pos);

} // namespace UIItem

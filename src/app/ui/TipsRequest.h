// The records the item tips share: the request carried by EVENT_HANDLE_TIPS, and the fields a tips
// widget holds while it shows one item.
#pragma once
#include "app/NotifyEvent.h"
#include "app/config/ItemConfig.h"
#include "app/zuvek/NetOwnRecords.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

using TipsCallback = std::function<void()>;

// A tips request. Plain fields travel in the event's fields, the callbacks and the inspected
// player's item in its refs under the same names.
struct TipsRequest {
    bool visible = false;
    std::optional<int32_t> typeId, itemPos, mLevel, mZLevel, tipsType, enmuPos, enmuItemType;
    std::shared_ptr<const NetOtherItem> otherItem;
    TipsCallback customCallFunc, destoryCallFunc, hideCallBack;
    bool compare = false;
    // A point (x, y between 0 and 1) or one of the named alignments (LayerTips).
    std::optional<host::Vec2> tipsAnchorPoint;
    std::optional<int> tipsAnchorAlign;
    std::optional<host::Vec2> tipsPos;

    NotifyEvent toEvent() const;
    // Reads what fits: a field of another kind counts as absent.
    static TipsRequest fromEvent(const NotifyEvent& event);
};

// The fields that filling a tips widget stores on it.
struct TipsWidget {
    // Copies, so the buttons act on what the tips showed even when the mirror changes meanwhile.
    std::optional<NetItem> netItem; // the own item at itemPos, or none
    std::optional<ItemCfg> itemCfg;
    std::optional<int32_t> itemPos;
    int32_t typeId = 0;
    std::optional<int32_t> tipsType;
    std::optional<int32_t> mUpdLevel;
    TipsCallback customCallFunc, destoryCallFunc;
    std::optional<int32_t> enmuPos, enmuItemType;
    std::shared_ptr<const NetOtherItem> otherItem;
};

// The fields of a tips widget (made on first use), or nothing for a missing widget.
std::shared_ptr<TipsWidget> tipsFields(const host::NodePtr& tips);

#include "app/panels/events/RewardHallSlot.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/panels/events/AwardGlow.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"

namespace rewardhall {

bool fillSlot(const host::WidgetPtr& slot, const nlohmann::json& id, const nlohmann::json& num,
              const nlohmann::json& effect) {
    if (host::Node::isNull(slot))
        return false;
    const auto type = ScriptPanel::int32(id);
    if (!type || *type <= 0) {
        emptySlot(slot);
        return false;
    }
    // The glow lies under the item. A redraw would keep the old item node, which then stays below
    // the new glow, so the item is dropped and made again after the glow.
    if (auto item = slot->getChildByName(UIItem::kSlotName))
        item->removeFromParent();
    addAwardGlow(slot, ScriptPanel::integer(effect).value_or(0));
    ItemSlotParam p;
    p.parent = slot;
    p.typeId = *type;
    if (auto n = ScriptPanel::number(num))
        p.num = ItemCount(*n);
    UIItem::getItem(p);
    return true;
}

bool fillReward(const host::WidgetPtr& slot, const nlohmann::json& reward) {
    static const nlohmann::json kNone;
    auto field = [&reward](const char* key) -> const nlohmann::json& {
        if (!reward.is_object())
            return kNone;
        auto it = reward.find(key);
        return it == reward.end() ? kNone : *it;
    };
    return fillSlot(slot, field("id"), field("num"), field("effectRes"));
}

void emptySlot(const host::WidgetPtr& slot) {
    if (host::Node::isNull(slot))
        return;
    if (auto item = slot->getChildByName(UIItem::kSlotName))
        item->removeFromParent();
    addAwardGlow(slot, 0);
    slot->addTouchEventListener(nullptr);
    slot->setTouchEnabled(false);
}

} // namespace rewardhall

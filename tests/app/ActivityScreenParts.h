// What the activity screens' tests read alike: a description's text pieces with their size and
// colour, its link, and the six reward slots.
#pragma once
#include "app/ui/UIItem.h"
#include "app/ui/UIRichLabel.h"
#include "host/RichText.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace activityparts {

// "text|size|RRGGBB" for each non-empty text piece; {"<none>"} without a label.
inline std::vector<std::string> richPieces(const std::shared_ptr<UIRichLabel>& rich) {
    if (!rich)
        return {"<none>"};
    std::vector<std::string> out;
    for (const auto& e : rich->getRichText()->getElements()) {
        if (e.type != host::RichElement::Type::Text || e.text.empty())
            continue;
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02X%02X%02X", e.color.r, e.color.g, e.color.b);
        out.push_back(e.text + "|" + std::to_string(static_cast<int>(e.fontSize)) + "|" + colour);
    }
    return out;
}

// The node of the label's last custom piece (a link), or null.
inline host::NodePtr linkIn(const std::shared_ptr<UIRichLabel>& rich) {
    host::NodePtr link;
    if (rich)
        for (const auto& e : rich->getRichText()->getElements())
            if (e.type == host::RichElement::Type::Custom)
                link = e.node;
    return link;
}

// icon1 to icon6 found by `find`: the type id shown, 0 for an empty slot, -1 for no slot.
template <class Find> std::vector<int> rewardSlots(Find&& find) {
    std::vector<int> out;
    for (int n = 1; n <= 6; ++n) {
        host::WidgetPtr box = find("icon" + std::to_string(n));
        auto st = box ? UIItem::slotState(box->getChildByName(UIItem::kSlotName)) : nullptr;
        out.push_back(!st ? -1 : st->typeId.value_or(0));
    }
    return out;
}

} // namespace activityparts

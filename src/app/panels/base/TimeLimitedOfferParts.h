// Pieces the time-limited offer pages share: item slots from pushed [type id, count] entries, the
// buy button that opens the recharge pop-up, and the lists they build in code.
#pragma once
#include "app/ui/HudPart.h"
#include "host/ListView.h"
#include "host/Widget.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace TimeLimitedOffer {

// The node of the name under a cell or page, as a T (a widget unless said).
template <class T = host::Widget> std::shared_ptr<T> part(const host::NodePtr& root, const std::string& name) {
    return HudPart::find<T>(root, name);
}

// Empties the slot, then shows one [item type id, count] entry in it; anything else leaves it empty.
void fillSlot(const host::WidgetPtr& slot, const nlohmann::json* entry);
// For holders that show nothing without a reward: the holder's children go, then an entry that
// fillSlot reads makes its slot; anything else leaves the holder bare.
void fillBareSlot(const host::WidgetPtr& holder, const nlohmann::json* entry);
// A tap opens the recharge pop-up with the offer's "payid" as key and "prize" as num (numbers or
// texts are passed on; the pop-up reads anything else as 0). The page itself sends nothing.
void bindRechargePop(const host::WidgetPtr& button, const nlohmann::json& offer);
// A tap does nothing (a reused cell's button of a bought offer).
void unbind(const host::WidgetPtr& button);
void show(const host::NodePtr& node, bool visible);
// A state flag or count of a pushed offer as ScriptPanel::number reads it (a numeric text as its
// number); 0 for anything else.
double flagNumber(const nlohmann::json& obj, const char* key);
// A 1-pixel black outline on a label.
void outline(const host::WidgetPtr& label);

struct ListSpec {
    std::string name;
    host::Size size;
    host::Vec2 position;
    host::Vec2 anchor{0, 0};
    host::ScrollView::Direction direction = host::ScrollView::Direction::Vertical;
    float margin = 0;
};
// A bouncing list added to parent; nothing for a missing parent.
host::ListViewPtr addList(const host::WidgetPtr& parent, const ListSpec& spec);

} // namespace TimeLimitedOffer

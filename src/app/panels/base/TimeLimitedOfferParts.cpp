/*
 * Turns pushed offer data into item slots, tap handlers and lists for the offer pages. Fields are
 * read through ScriptPanel's readers, so a malformed field ends as an empty slot or a 0 rather
 * than an exception. Nothing is kept between calls: each function works on the widget it is given
 * and leaves a missing one alone.
 */
#include "app/panels/base/TimeLimitedOfferParts.h"

#include "app/GameEvent.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/recharge/PanelrechargePop.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

namespace TimeLimitedOffer {

namespace {

// The item of a [type id, count] entry; nothing for anything else.
std::optional<std::pair<int32_t, ItemCount>> slotItem(const nlohmann::json* entry) {
    // The size is checked first because indexing a const JSON array does no bounds check of its
    // own. Values after the second are ignored.
    if (!entry || !entry->is_array() || entry->size() < 2)
        return std::nullopt;
    auto typeId = ScriptPanel::int32((*entry)[0]);
    if (!typeId || *typeId <= 0)
        return std::nullopt;
    // Only the type id decides whether there is an item: [5, "x"] gives type 5 with count 0, while
    // [0, 3] gives nothing.
    return std::pair{*typeId, ItemCount(ScriptPanel::number((*entry)[1]).value_or(0))};
}

} // namespace

void fillSlot(const host::WidgetPtr& slot, const nlohmann::json* entry) {
    if (host::Node::isNull(slot))
        return;
    ItemSlotParam p;
    p.parent = slot;
    // The slot is requested even without an item, with type id 0, so that a reused slot does not
    // go on showing its former one.
    p.typeId = 0;
    if (auto item = slotItem(entry)) {
        p.typeId = item->first;
        p.num = item->second;
    }
    UIItem::getItem(p);
}

void fillBareSlot(const host::WidgetPtr& holder, const nlohmann::json* entry) {
    if (host::Node::isNull(holder))
        return;
    holder->removeAllChildren();
    if (slotItem(entry))
        fillSlot(holder, entry);
}

void bindRechargePop(const host::WidgetPtr& button, const nlohmann::json& offer) {
    if (host::Node::isNull(button))
        return;
    // The handler owns a copy of the two fields, so the offer may go once this returns. {"payid":
    // 12, "prize": "98"} opens with {"key": 12, "num": "98"}; a field of another kind is left out.
    nlohmann::json open = nlohmann::json::object();
    if (offer.is_object())
        for (const auto& [field, from] : {std::pair{"key", "payid"}, std::pair{"num", "prize"}})
            if (auto it = offer.find(from); it != offer.end() && (it->is_number() || it->is_string()))
                open[field] = *it;
    GameEvent::addClickEventListener(
        button, [open = std::move(open)](host::Widget&) { HudPart::openPanel(PanelrechargePop::kKey, open); });
}

void unbind(const host::WidgetPtr& button) {
    if (!host::Node::isNull(button))
        GameEvent::addClickEventListener(button, [](host::Widget&) {});
}

void show(const host::NodePtr& node, bool visible) {
    if (!host::Node::isNull(node))
        node->setVisible(visible);
}

double flagNumber(const nlohmann::json& obj, const char* key) {
    return ScriptPanel::number(obj, key).value_or(0);
}

void outline(const host::WidgetPtr& label) {
    // The cast gives null for a missing label and for a widget that is no text, so both pass
    // without effect.
    if (auto t = std::dynamic_pointer_cast<host::Text>(label); t && !t->isReleased())
        t->enableOutline({0, 0, 0, 255}, 1);
}

host::ListViewPtr addList(const host::WidgetPtr& parent, const ListSpec& spec) {
    if (host::Node::isNull(parent))
        return nullptr;
    auto list = host::ListView::create();
    list->setName(spec.name);
    list->setDirection(spec.direction);
    list->setAnchorPoint(spec.anchor);
    list->setPosition(spec.position);
    list->setContentSize(spec.size);
    list->setItemsMargin(spec.margin);
    list->setBounceEnabled(true);
    list->setClippingEnabled(true);
    list->setScrollBarEnabled(false);
    parent->addChild(list);
    return list;
}

} // namespace TimeLimitedOffer

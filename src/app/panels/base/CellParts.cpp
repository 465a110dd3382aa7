/*
 * Small steps that look widgets up at each call and keep none, which suits reused cells. A row
 * field that cannot be read leads to a "0", an emptied slot, a hidden image or a null pointer, not
 * an error. The drawer slide is the one step that outlasts its call; its closing step holds the
 * button and the caller's token only weakly.
 */
#include "app/panels/base/CellParts.h"

#include "app/panels/base/ScriptPanel.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "host/Action.h"
#include "host/ImageView.h"
#include "host/Text.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace CellParts {

void setText(const host::NodePtr& root, const std::string& name, const std::string& value) {
    if (auto label = HudPart::find<host::Text>(root, name))
        label->setString(value);
}

std::string numberOf(const nlohmann::json& obj, std::string_view key) {
    return util::numberText(ScriptPanel::number(obj, key).value_or(0));
}

void itemSlot(const host::NodePtr& parent, std::optional<int64_t> typeId) {
    auto w = std::dynamic_pointer_cast<host::Widget>(parent);
    if (!w)
        return;
    ItemSlotParam p;
    p.parent = w;
    if (typeId && *typeId > 0 && *typeId <= std::numeric_limits<int32_t>::max())
        p.typeId = static_cast<int32_t>(*typeId);
    // Called even without a type, so a reused cell loses its former item.
    UIItem::getItem(p);
}

const char* moneyFrame(const nlohmann::json& row) {
    // A missing or unreadable MoneyKind reads as 0 and falls to the default.
    switch (ScriptPanel::integer(row, "MoneyKind").value_or(0)) {
    case 100:
        return "coin";
    case 101:
        return "coin_bind";
    case 102:
        return "vcoin";
    case 103:
        return "vcoin_bind";
    default:
        return nullptr;
    }
}

void showMoneyFrame(const host::NodePtr& root, const std::string& name, const nlohmann::json& row) {
    auto coin = HudPart::find<host::ImageView>(root, name);
    if (!coin)
        return;
    // The image is hidden for an unknown kind without loading anything, so its old texture stays
    // behind.
    const char* frame = moneyFrame(row);
    if (frame)
        coin->loadTexture(frame, host::TextureResType::Plist);
    coin->setVisible(frame != nullptr);
}

// The result points into the row itself, so it must not be kept past the row's life or a change to
// it.
const nlohmann::json* storeId(const nlohmann::json* row) {
    if (!row || !row->is_object())
        return nullptr;
    auto id = row->find("storeId");
    if (id == row->end() || !(id->is_number() || id->is_string()))
        return nullptr;
    return &*id;
}

// enable must hold a function whenever a button is given, and arrived must always hold one, as
// both are called without a test.
void slideDrawer(const host::WidgetPtr& shop, const host::WidgetPtr& button, float y, double seconds,
                 const std::function<void(host::Widget&, bool)>& enable, const std::weak_ptr<int>& alive,
                 std::function<void()> arrived) {
    if (!shop)
        return;
    if (button)
        enable(*button, false);
    // Stopping the old slide also drops its closing step, so its arrived() does not run and only
    // the new slide turns the button back on.
    shop->stopAllActions();
    std::weak_ptr<host::Widget> weakButton = button;
    shop->runAction(
        host::Sequence::create({host::MoveTo::create(seconds, {shop->getPositionX(), y}),
                                host::CallFunc::create([alive, weakButton, enable, arrived = std::move(arrived)] {
                                    if (!alive.lock())
                                        return;
                                    // A button that is gone only skips its enabling; arrived()
                                    // still runs.
                                    if (auto b = weakButton.lock(); b && !b->isReleased())
                                        enable(*b, true);
                                    arrived();
                                })}));
}

} // namespace CellParts

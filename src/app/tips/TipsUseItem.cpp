/*
 * Offers an item for use: the item's type, amount and bag position are read once from the event,
 * the icon is filled, and the use button sends them to NetClient. Both buttons close the tip, even
 * when nothing could be used.
 */
#include "app/tips/TipsUseItem.h"

#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"

#include <cstdint>

using namespace TipsModuleUtil;

namespace {

// A field of the event, else of its param (the server's "openTips" push puts them there).
std::optional<int32_t> fieldOf(const NotifyEvent& e, const char* key) {
    auto read = [key](const nlohmann::json& obj) -> std::optional<int32_t> {
        if (!obj.is_object())
            return std::nullopt;
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_number())
            return std::nullopt;
        auto n = util::jsonInteger(*it);
        // Numbers outside the int32_t range count as absent instead of being cut to a different
        // value.
        if (!n || *n < INT32_MIN || *n > INT32_MAX)
            return std::nullopt;
        return static_cast<int32_t>(*n);
    };
    // Decided for each key on its own: the type may come from the event itself while the position
    // comes from its param.
    if (auto v = read(e.fields))
        return v;
    auto param = e.fields.find("param");
    return param == e.fields.end() ? std::nullopt : read(*param);
}

} // namespace

void TipsUseItem::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    const std::optional<int32_t> typeId = fieldOf(event, "typeId");
    // Without a usable amount, one item is shown and used.
    const int32_t num = fieldOf(event, "num").value_or(1);
    const std::optional<int32_t> pos = fieldOf(event, "pos");
    if (typeId)
        if (auto icon = child<host::Widget>(self, "icon")) {
            ItemSlotParam slot;
            slot.parent = icon;
            slot.typeId = typeId;
            slot.num = ItemCount(static_cast<double>(num));
            UIItem::getItem(slot);
        }
    onTap(child<host::Widget>(self, "btn_use"), [typeId, num, pos] {
        // Without a position the first bag position of the type; position 0 may hold another item.
        if (typeId) {
            const int32_t at = pos ? *pos : NetClient.getItemPosByType(*typeId);
            // A look-up result of -999 sends nothing, while a position given by the event is used
            // unchecked. With no position and a look-up result of 12, the item at 12 is used; a
            // given 0 stays 0, as presence is tested, not the value.
            if (pos || at != -999)
                NetClient.BagUseItem(at, *typeId, num);
        }
        hideTips(kKey);
    });
    onTap(child<host::Widget>(self, "btn_close"), [] { hideTips(kKey); });
}

/*
 * Runs a purchase dialog around three pieces of state: the item, its unit price and the count. The
 * buttons change the count and show redraws it with the total, while the commit button hands the
 * count to the caller's function and closes the tip. Item details come from the config, and
 * fillItem runs again when a description event for this item arrives.
 */
#include "app/tips/TipsQuickBuy.h"

#include "app/Notify.h"
#include "app/config/ItemConfig.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"

#include <algorithm>
#include <cstdint>

using namespace TipsModuleUtil;

namespace {

// At this price a count of up to 9,223,372 still gives a total that fits in int64_t.
constexpr int64_t kPriceLimit = 1'000'000'000'000;

std::optional<int64_t> wholeOf(const nlohmann::json& fields, const char* key) {
    auto it = fields.find(key);
    if (it == fields.end() || !it->is_number())
        return std::nullopt;
    return util::jsonInteger(*it);
}

} // namespace

void TipsQuickBuy::initView(TipRecord& self, const NotifyEvent& event) {
    if (!self.xmlTips)
        return;
    // An id outside 0 to INT32_MAX leaves the item unset, so neither the slot nor the config
    // details are filled.
    if (auto id = wholeOf(event.fields, "itemId"); id && *id >= 0 && *id <= INT32_MAX)
        m_itemId = static_cast<int32_t>(*id);
    if (m_itemId) {
        ItemSlotParam slot;
        slot.parent = child<host::Widget>(self, "item_bg");
        slot.typeId = m_itemId;
        if (slot.parent)
            UIItem::getItem(slot);
        fillItem(self);
    }
    // Beyond any real price the products below would overflow: such a price counts as unset.
    if (auto p = wholeOf(event.fields, "itemPrice"); p && *p >= -kPriceLimit && *p <= kPriceLimit)
        m_price = *p;
    if (const auto* commit = event.ref<CommitCall>("commitCallFunc"))
        m_commit = *commit;
    show(self);
    // Each button reads the record it was bound with: the module lives as long as the tip.
    const TipRecord* rec = &self;
    onTap(child<host::Widget>(self, "btn_buy_dec"), [this, rec] {
        if (m_count > 1) {
            --m_count;
            show(*rec);
        }
    });
    onTap(child<host::Widget>(self, "btn_buy_inc"), [this, rec] {
        const int64_t balance = NetClient.mCharacter.mVCoin.value_or(0);
        // Dividing avoids an overflowing product: with a balance of 250 and a price of 100 the
        // quotient is 2, so going from 1 to 2 is allowed and 3 is refused.
        const bool affordable = price() > 0 ? m_count + 1 <= balance / price() : (m_count + 1) * price() <= balance;
        if (affordable) {
            ++m_count;
            show(*rec);
        }
    });
    onTap(child<host::Widget>(self, "btn_buy_max"), [this, rec] {
        // Without a unit price the balance pays for any count: the count stays.
        if (price() <= 0)
            return;
        // This may give 0, as with a balance of 250 and a price of 300; the commit button then
        // only closes the dialog.
        m_count = std::max<int64_t>(0, NetClient.mCharacter.mVCoin.value_or(0) / price());
        show(*rec);
    });
    onTap(child<host::Widget>(self, "btn_commit"), [this] {
        // A count below 1 buys nothing.
        CommitCall commit = m_commit;
        const int64_t n = m_count;
        if (commit && n >= 1)
            commit(n);
        hideTips(kKey);
    });
    onTap(child<host::Widget>(self, "btn_cancel"), [] { hideTips(kKey); });
    NetClient.proxy(self.xmlTips)
        .addEventListener(std::string(Notify::EVENT_NOTIFY_GETITEMDESP), [this, rec](const NotifyEvent& e) {
            // The fallback -1 never matches, because a stored id is not negative.
            if (m_itemId && e.get<int64_t>("type_id", -1) == *m_itemId)
                fillItem(*rec);
        });
}

void TipsQuickBuy::fillItem(const TipRecord& self) {
    const ItemCfg* cfg = m_itemId ? ItemConfig.GetConfig(*m_itemId) : nullptr;
    if (!cfg)
        return;
    setLabel(self, "lbl_item_name", cfg->Name);
    setLabel(self, "lbl_price_num", std::to_string(cfg->PriceCount));
    // Fills a gap only: a price already known from the event or an earlier fill is kept.
    if (!m_price)
        m_price = cfg->PriceCount;
    show(self);
}

void TipsQuickBuy::show(const TipRecord& self) {
    setLabel(self, "lbl_buy_num", std::to_string(m_count));
    setLabel(self, "lbl_price_total", std::to_string(m_count * price()));
}

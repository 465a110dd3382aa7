// The quick-buy dialog: the player sets how many units of an item to buy with the premium
// currency; the caller's commit action sends the purchase.
#pragma once
#include "app/tips/TipsModule.h"

#include <cstdint>
#include <functional>
#include <optional>

class TipsQuickBuy : public TipsModule {
public:
    static constexpr const char* kKey = "quickBuy";
    // The request's commitCallFunc (a reference field of the show event).
    using CommitCall = std::function<void(int64_t count)>;

    void initView(TipRecord& self, const NotifyEvent& event) override;
    int64_t count() const { return m_count; }

private:
    void fillItem(const TipRecord& self);
    void show(const TipRecord& self);
    int64_t price() const { return m_price.value_or(0); }

    std::optional<int32_t> m_itemId;
    std::optional<int64_t> m_price;
    int64_t m_count = 1;
    CommitCall m_commit;
};

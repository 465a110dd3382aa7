/*
 * Draws shop offers into reused table cells and keeps currency labels in step with the character's
 * money. show stores the offers in a shared state and gives the table a filler that reads it, so a
 * redrawn cell takes the offers, options and extra drawing held there at that moment. A buy press
 * instead carries its own copy of the row and callback. The money labels work apart from this,
 * drawn once at the start and again on each money event.
 */
#include "app/panels/base/BuyPage.h"

#include "app/Notify.h"
#include "app/panels/base/CellParts.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/CellLayout.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/ui/UILayoutLoader.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"

#include <limits>
#include <optional>
#include <utility>

// Copies of a page share this one state, so a later show or setCellExtra also reaches a filler
// already handed to a table.
struct BuyPage::State {
    BuyPageOptions options;
    nlohmann::json rows = nlohmann::json::array();
    BuyPage::CellExtra extra;
};

namespace {

std::optional<int32_t> buyPageTypeId(const nlohmann::json& row) {
    if (!row.is_object() || !row.contains("id"))
        return std::nullopt;
    auto id = ScriptPanel::integer(row["id"]);
    // Checked in 64 bits before the narrowing cast: 2147483647 passes, while 2147483648 gives no
    // type instead of a negative one.
    if (!id || *id <= 0 || *id > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*id);
}

// A missing or unreadable num stays absent, which keeps it apart from a pushed 0.
std::optional<ItemCount> buyPageCount(const nlohmann::json& row) {
    if (!row.is_object() || !row.contains("num"))
        return std::nullopt;
    if (auto n = ScriptPanel::number(row["num"]))
        return ItemCount(*n);
    return std::nullopt;
}

} // namespace

BuyPage::BuyPage(BuyPageOptions options) : m_state(std::make_shared<State>()) {
    m_state->options = std::move(options);
}

const nlohmann::json& BuyPage::rows() const {
    return m_state->rows;
}

void BuyPage::setCellExtra(CellExtra extra) {
    m_state->extra = std::move(extra);
}

void BuyPage::show(UITableView& list, const nlohmann::json& rows) {
    m_state->rows = rows.is_array() ? rows : nlohmann::json::array();
    // The list keeps the filler after this page is gone, so the filler keeps the state, not the page.
    BuyPage self = *this;
    list.setSliderVisible(false);
    list.reloadData(static_cast<double>(m_state->rows.size()), [self](host::Widget& cell) {
        CellLayout::prepare(cell);
        self.fill(cell, UITableView::entryIndexOf(cell));
    });
}

void BuyPage::fill(host::Widget& cell, int64_t index) const {
    const BuyPageOptions& o = m_state->options;
    const nlohmann::json& rows = m_state->rows;
    // With 3 offers, indexes 1 to 3 pass and become positions 0 to 2. The second test alone would
    // let 0 through to position -1.
    const bool inRange = index >= 1 && static_cast<uint64_t>(index) <= rows.size();
    const nlohmann::json row = inRange ? rows[static_cast<size_t>(index - 1)] : nlohmann::json();
    host::NodePtr root = cell.shared_from_this();
    CellParts::setText(root, o.names.name, ScriptPanel::text(row, "name"));
    CellParts::setText(root, o.names.price, ScriptPanel::text(row, o.priceKey));
    if (auto icon = HudPart::find<host::Widget>(root, o.names.icon)) {
        ItemSlotParam p;
        p.parent = icon;
        p.typeId = buyPageTypeId(row);
        // The count is read only for a row with a valid type, so an emptied slot carries no
        // number.
        if (p.typeId)
            p.num = buyPageCount(row);
        UIItem::getItem(p);
    }
    if (auto button = HudPart::find<host::Widget>(root, o.names.buy)) {
        if (!o.buyEffect.empty())
            UILayoutLoader::attachEffect(button, o.buyEffect);
        std::function<void(int64_t, const nlohmann::json&)> onBuy = inRange ? o.onBuy : nullptr;
        // The handler copies the callback, index and row, so a press reports the offer the cell
        // was drawn with, even if the page's rows were replaced since.
        UIRedPoint::addUIPoint(button, [onBuy, index, row](host::Widget&, host::TouchEventType) {
            if (onBuy)
                onBuy(index, row);
        });
    }
    // Runs last, so it can change what the shared parts have just drawn.
    if (m_state->extra)
        m_state->extra(cell, index, row);
}

void drawMoneyLabels(const host::NodePtr& root, const std::vector<MoneyLabel>& labels) {
    const NetCharacter& c = NetClient.mCharacter;
    for (const auto& label : labels) {
        std::optional<int64_t> amount;
        switch (label.field) {
        case MoneyField::GameMoney:
            amount = c.mGameMoney;
            break;
        case MoneyField::GameMoneyBind:
            amount = c.mGameMoneyBind;
            break;
        case MoneyField::VCoin:
            amount = c.mVCoin;
            break;
        case MoneyField::VCoinBind:
            amount = c.mVCoinBind;
            break;
        }
        // A field outside the four cases leaves the amount absent and its label reads 0.
        CellParts::setText(root, label.name, util::numberText(amount.value_or(0)));
    }
}

void followMoneyLabels(NetEventProxy events, const host::NodePtr& root, std::vector<MoneyLabel> labels) {
    if (host::Node::isNull(root))
        return;
    // Drawn before subscribing, because the labels are then moved into the listener.
    drawMoneyLabels(root, labels);
    // The listener holds the root weakly, so the subscription does not keep the view alive, and an
    // event after its end draws nothing.
    host::NodeWeak weak = root;
    events.addEventListener(std::string(Notify::EVENT_GAME_MONEY_CHANGE),
                            [weak, labels = std::move(labels)](const NotifyEvent&) {
                                if (auto r = weak.lock(); !host::Node::isNull(r))
                                    drawMoneyLabels(r, labels);
                            });
}

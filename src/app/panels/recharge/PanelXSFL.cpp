/*
 * Fills a table with the pushed offers and switches a row to its bought look once the server
 * confirms the purchase. "fresh" stores the offers and gives the table a callback that fills one
 * cell per row. "buySuccess" marks the stored offer, so later fills of that row also show it as
 * bought, and redraws the cell if it is still on that row. m_rows links the two by remembering
 * cells without owning them.
 */
#include "app/panels/recharge/PanelXSFL.h"

#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/ui/UITableView.h"
#include "host/Text.h"

#include <string>

namespace {

const host::Vec2 kFlPriceAt{20, 18};

} // namespace

PanelXSFL::PanelXSFL() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
    on("buySuccess", [this](const nlohmann::json& body) { buySuccess(body); });
}

void PanelXSFL::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

void PanelXSFL::fresh(const nlohmann::json& body) {
    const nlohmann::json* data = list(body, "itemData");
    // A push without itemData empties the list instead of keeping the old offers.
    m_offers = data ? *data : nlohmann::json::array();
    // Old cells are forgotten before the reload, because fillRow records the new ones.
    m_rows.clear();
    if (auto table = find<UITableView>(kTable))
        reloadList(*table, static_cast<int64_t>(m_offers.size()),
                   [this](host::Widget& cell, int64_t t) { fillRow(cell, t); });
}

void PanelXSFL::fillRow(host::Widget& cell, int64_t t) {
    // Static, so the reference taken below stays valid; a missing or non-object entry is drawn as
    // an empty offer.
    static const nlohmann::json kNoOffer = nlohmann::json::object();
    const nlohmann::json* found = at(m_offers, t);
    const nlohmann::json& offer = found && found->is_object() ? *found : kNoOffer;
    auto c = std::dynamic_pointer_cast<host::Widget>(cell.shared_from_this());
    m_rows[t] = c;
    if (auto prize = TimeLimitedOffer::part(c, "xianshifuli_prize")) {
        auto digits = host::TextBMFont::create("$" + text(offer, "prize"), kPriceFont);
        digits->setName(kPriceLabel);
        digits->setAnchorPoint({0.5f, 0.5f});
        digits->setPosition(kFlPriceAt);
        prize->addChild(digits);
    }
    if (auto count = TimeLimitedOffer::part<host::Text>(c, "xianshifuli_count"))
        count->setString(text(offer, "count") + "元宝");
    drawState(c, offer, TimeLimitedOffer::flagNumber(offer, "isBuyed") == 1);
}

void PanelXSFL::drawState(const host::WidgetPtr& cell, const nlohmann::json& offer, bool bought) {
    auto button = TimeLimitedOffer::part(cell, "xianshifuli_btn");
    TimeLimitedOffer::show(button, !bought);
    TimeLimitedOffer::show(TimeLimitedOffer::part(cell, "xianshifuli_fong"), !bought);
    TimeLimitedOffer::show(TimeLimitedOffer::part(cell, "xianshifuli_bg4"), bought);
    // A reused cell keeps no button of the offer it showed before.
    if (bought)
        TimeLimitedOffer::unbind(button);
    else
        TimeLimitedOffer::bindRechargePop(button, offer);
}

void PanelXSFL::buySuccess(const nlohmann::json& body) {
    // buyId is a position in the list.
    const std::optional<int64_t> t = integer(body, "buyId");
    nlohmann::json* offer = nullptr;
    // Position 3 is element 2; zero, negative or too large positions leave offer null and the
    // message is ignored.
    if (t && *t >= 1 && static_cast<std::size_t>(*t) <= m_offers.size())
        offer = &m_offers[static_cast<std::size_t>(*t - 1)];
    if (!offer || !offer->is_object())
        return;
    (*offer)["isBuyed"] = 1;
    // The remembered cell is redrawn only while it still shows that row (cells are reused).
    auto it = m_rows.find(*t);
    // The row may never have been drawn or its cell may be gone; the stored isBuyed then shows
    // when the row is next filled.
    auto cell = it == m_rows.end() ? nullptr : it->second.lock();
    if (!host::Node::isNull(cell) && UITableView::entryIndexOf(*cell) == *t)
        drawState(cell, *offer, true);
}

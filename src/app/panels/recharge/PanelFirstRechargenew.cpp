/*
 * Shows one recharge tier at a time from the tier list and the states kept from the last "init". A
 * tab tap goes through select, which changes m_tier and draws again from that stored data; a new
 * "init" replaces the data and draws the same way. Because the pay button's target depends on the
 * chosen tier, redraw binds it anew each time. "update" takes a shorter path: it stores the two
 * flags and sets the pay and claim buttons from them, without a redraw.
 */
#include "app/panels/recharge/PanelFirstRechargenew.h"

#include "app/GameEvent.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/panels/recharge/PanelFirstRecharge.h"
#include "app/panels/recharge/PanelRecharge.h"
#include "app/panels/recharge/PanelrechargePop.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIItem.h"
#include "app/util/NumberText.h"
#include "host/Widget.h"

#include <string>

namespace {

// One [item type id, count] entry into its slot; anything that is not such a pair empties the slot.
// Stricter than TimeLimitedOffer::fillSlot: a pair has exactly two entries and a count that is a number.
void firstPaySlot(const host::WidgetPtr& holder, const nlohmann::json* entry) {
    if (!holder)
        return;
    ItemSlotParam p;
    p.parent = holder;
    p.typeId = 0;
    // Both halves must hold before either is used, so a slot never shows an item with a doubtful
    // count. [501, 3] fills the slot, while [501] and [501, 3, 1] leave type 0, the empty slot.
    if (entry && entry->is_array() && entry->size() == 2) {
        auto typeId = ScriptPanel::int32((*entry)[0]);
        auto count = ScriptPanel::number((*entry)[1]);
        if (typeId && *typeId > 0 && count) {
            p.typeId = *typeId;
            p.num = ItemCount(*count);
        }
    }
    UIItem::getItem(p);
}

} // namespace

PanelFirstRechargenew::PanelFirstRechargenew() : ScriptPanel({kModule, kPath, {}}) {
    on("init", [this](const nlohmann::json& body) {
        const nlohmann::json* tiers = list(body, "data");
        m_tiers = tiers ? *tiers : nlohmann::json::array();
        keepFlags(body);
        // Cleared first so that a shorter list leaves no states from an earlier push: red_data [2,
        // 1] ends as 2, 1, 0, 0, 0.
        m_states.fill(0);
        // One state per tier; a longer list is read up to the fifth, an entry that is no number is 0.
        if (const nlohmann::json* red = list(body, "red_data"))
            for (int i = 1; i <= kTiers; ++i)
                if (const nlohmann::json* v = at(*red, i))
                    m_states[i - 1] = ScriptPanel::integer(*v).value_or(0);
        // Set only after the tiers and states are stored, because it lets select draw from them.
        m_hasTiers = true;
        redraw();
    });
    on("update", [this](const nlohmann::json& body) {
        // The flags alone decide here; the tier states are left as the last "init" gave them.
        keepFlags(body);
        TimeLimitedOffer::show(find("getAvaredchognz"), m_firstCharge == 0);
        auto claim = find("getAvared");
        TimeLimitedOffer::show(claim, m_firstCharge != 0);
        // This path only greys the button. It turns bright again through redraw, which sets the
        // brightness both ways.
        if (claim && m_firstCharge != 0 && m_claimState == 1)
            claim->setBright(false);
    });
}

host::WidgetPtr PanelFirstRechargenew::initView(const NotifyEvent& record) {
    (void)record;
    // The state goes back to its start before the view loads, so a screen opened again begins at
    // tier 1 and its tabs stay inert until the new "init" arrives.
    m_tier = 1;
    m_hasTiers = false;
    m_tiers = nlohmann::json::array();
    m_states.fill(0);
    m_firstCharge = 0;
    m_claimState = 0;
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int i = 1; i <= kTiers; ++i)
        if (auto tab = find("button" + std::to_string(i))) {
            tab->setTouchEnabled(true);
            GameEvent::addClickEventListener(tab, [this, i](host::Widget&) { select(i); });
        }
    markTabs();
    return root;
}

void PanelFirstRechargenew::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PanelFirstRechargenew::keepFlags(const nlohmann::json& body) {
    m_firstCharge = number(body, "nIsFirstCharge").value_or(0) != 0 ? 1 : 0;
    m_claimState = number(body, "claimState").value_or(0) == 1 ? 1 : 0;
}

void PanelFirstRechargenew::select(int tier) {
    // Before the first tier list there is nothing to show.
    if (!m_hasTiers)
        return;
    // The tier must change before the two calls, since both read m_tier.
    m_tier = tier;
    markTabs();
    redraw();
}

void PanelFirstRechargenew::markTabs() {
    // The mark lies over the tabs not chosen.
    for (int i = 1; i <= kTiers; ++i)
        TimeLimitedOffer::show(find("xuanzhong" + std::to_string(i)), i != m_tier);
}

int64_t PanelFirstRechargenew::tierState(int tier) const {
    // Tiers count from 1 and the array from 0; the range check keeps any other number from reading
    // outside it.
    return tier >= 1 && tier <= kTiers ? m_states[tier - 1] : 0;
}

const nlohmann::json* PanelFirstRechargenew::tierRecord(int tier) const {
    // The result points into m_tiers, so it holds only until the next "init" replaces the list.
    // Use it at once and do not keep it in a listener.
    const nlohmann::json* found = at(m_tiers, tier);
    return found && found->is_object() ? found : nullptr;
}

void PanelFirstRechargenew::redraw() {
    TimeLimitedOffer::show(find("PanelFirstRechargenew14"), m_tier != 1);

    // The highest claimed tier decides the tabs, even across a gap. States 2, 2, 1, 0, 0 give 2,
    // so tabs 1 to 3 show; with nothing claimed only tab 1 shows.
    int lastClaimed = 0;
    for (int i = 1; i <= kTiers; ++i) {
        TimeLimitedOffer::show(find("red_" + std::to_string(i)), tierState(i) == 1);
        if (tierState(i) > 1)
            lastClaimed = i;
    }
    for (int i = 1; i <= kTiers; ++i)
        TimeLimitedOffer::show(find("button" + std::to_string(i)), i <= lastClaimed + 1);

    // State 0 shows the pay button, 1 a bright claim button with its dot, and 2 or more a grey
    // claim button without the dot.
    const int64_t state = tierState(m_tier);
    auto pay = find("getAvaredchognz");
    auto claim = find("getAvared");
    TimeLimitedOffer::show(pay, state == 0);
    TimeLimitedOffer::show(claim, state != 0);
    TimeLimitedOffer::show(find("red_panel"), state == 1);
    if (claim)
        claim->setBright(state == 0 || state == 1);

    static const nlohmann::json kNoTier = nlohmann::json::object();
    const nlohmann::json* found = tierRecord(m_tier);
    const nlohmann::json& tier = found ? *found : kNoTier;
    const nlohmann::json* items = list(tier, "itemID");
    for (int i = 1; i <= kItems; ++i)
        firstPaySlot(find("item_box" + std::to_string(i)), items ? at(*items, i) : nullptr);

    if (pay) {
        if (m_tier == 1) {
            GameEvent::addClickEventListener(pay, [](host::Widget&) { HudPart::openPanel(PanelRecharge::kKey); });
        } else if (found) {
            // The listener gets its own copy of the offer, so it stays valid when m_tiers is
            // replaced. A payId of 12 and a gold of 98 become key 12 and num 98, each in its
            // original JSON kind; a field with no text is left out.
            nlohmann::json open = nlohmann::json::object();
            for (const auto& [field, from] : {std::pair{"key", "payId"}, std::pair{"num", "gold"}})
                if (!text(tier, from).empty())
                    open[field] = tier.at(from);
            GameEvent::addClickEventListener(
                pay, [open = std::move(open)](host::Widget&) { HudPart::openPanel(PanelrechargePop::kKey, open); });
        } else {
            // A tier the server listed no offer for has nothing to buy.
            TimeLimitedOffer::unbind(pay);
        }
    }
    // The lambda reads m_tier when tapped, so the claim names the tier chosen at that moment.
    if (claim)
        GameEvent::addClickEventListener(claim, [this](host::Widget&) { send("claim", {{"key", m_tier}}); });

    // Tab changes draw into the same two nodes, so the effect of the tier shown before has to be
    // removed first. A tier with no record then ends up with no effect.
    PanelFirstRecharge::playEffect(find("effects1"), tier, "l", true);
    PanelFirstRecharge::playEffect(find("effects2"), tier, "r", true);
}

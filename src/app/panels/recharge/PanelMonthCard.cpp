/*
 * Keeps what the server last said about each month card and draws the buttons and labels from it.
 * Opening the screen sends "init", whose reply fills status, claims, offers and texts; "fresh"
 * then renews only the status and "claim_rewards" only the claims, each followed by a redraw. A
 * tap works from the same stored state, sending a claim for a card with days left or opening the
 * recharge pop-up for one with none. A card whose status has not arrived is neither drawn nor open
 * to taps.
 */
#include "app/panels/recharge/PanelMonthCard.h"

#include "app/GameEvent.h"
#include "app/panels/base/AttrRows.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/panels/recharge/PanelrechargePop.h"
#include "app/util/NumberText.h"
#include "host/Text.h"

#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr host::Color4B kMonthCardWhite{255, 255, 255, 255};
constexpr host::Color4B kMonthCardGreen{0, 255, 0, 255};
constexpr host::Color4B kMonthCardOutline{0, 0, 0, 255};
constexpr int kMonthCardOutlineWidth = 2;

// Cards count from 1 in widget names, so "monthcard_btn" and 2 give "monthcard_btn2".
std::string monthCardName(const char* prefix, int card) {
    return prefix + std::to_string(card);
}

// The entry of a card in a per-card list; nothing when the list is not one or too short.
const json* monthCardEntry(const json& body, const char* key, int card) {
    const json* list = ScriptPanel::list(body, key);
    return list ? ScriptPanel::at(*list, card) : nullptr;
}

// Takes a card's price-list entry as the recharge pop-up takes it (a number or a numeric text); an
// entry that is missing or of another kind leaves the card's earlier offer.
void takeMonthCardPriceEntry(const json& body, const char* key, int card, json& into) {
    // The text is only a test of the kind. What is stored is the entry itself, so a number reaches
    // the pop-up as a number and a numeric text as a text.
    const json* e = monthCardEntry(body, key, card);
    if (e && !ScriptPanel::text(*e).empty())
        into = *e;
}

} // namespace

PanelMonthCard::PanelMonthCard() : ScriptPanel(Channel{kModule, kPath, {}, "actionid"}) {
    on("init", [this](const json& body) { takeInit(body); });
    on("fresh", [this](const json& body) {
        takeStatus(body);
        redraw();
    });
    on("claim_rewards", [this](const json& body) {
        takeClaims(body);
        redraw();
    });
}

host::WidgetPtr PanelMonthCard::initView(const NotifyEvent& record) {
    (void)record;
    // Clears the optional status too, so day counts from an earlier opening are not drawn or
    // claimed on before the new "init".
    m_cards = {};
    m_ready = false;
    auto root = loadView();
    if (!root)
        return nullptr;
    for (int card = 1; card <= kCards; ++card) {
        // The claim look takes no touches; the listener for the card sits on monthcard_btn alone.
        if (auto look = find(monthCardName("monthcard_lq", card)))
            look->setTouchEnabled(false);
        if (auto button = find(monthCardName("monthcard_btn", card)))
            GameEvent::addClickEventListener(button, [this, card](host::Widget&) { tapCard(card); });
    }
    return root;
}

void PanelMonthCard::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PanelMonthCard::takeInit(const json& body) {
    // Everything is stored before the redraw at the end, which reads only the members. Entries
    // missing from this push leave the card's values as they were.
    takeStatus(body);
    takeClaims(body);
    for (int card = 1; card <= kCards; ++card) {
        Card& c = m_cards[card - 1];
        takeMonthCardPriceEntry(body, "payid", card, c.payId);
        takeMonthCardPriceEntry(body, "prize", card, c.price);
    }
    m_ready = true;
    fillBriefs(body);
    redraw();
}

void PanelMonthCard::takeStatus(const json& body) {
    // A card whose entry is missing or no number keeps what it had.
    for (int card = 1; card <= kCards; ++card)
        if (const json* e = monthCardEntry(body, "card_status", card))
            if (auto days = ScriptPanel::integer(*e))
                m_cards[card - 1].status = *days;
}

void PanelMonthCard::takeClaims(const json& body) {
    for (int card = 1; card <= kCards; ++card)
        if (const json* e = monthCardEntry(body, "card_claim_status", card))
            if (auto claimed = ScriptPanel::number(*e))
                m_cards[card - 1].claimed = *claimed;
}

void PanelMonthCard::fillBriefs(const json& body) {
    auto root = view();
    AttrRows::Options options;
    options.missing = AttrRows::Missing::Hide;
    for (int card = 1; card <= kCards; ++card) {
        const json* attrs = monthCardEntry(body, "attridinfo", card);
        // The attribute rows are numbered on through the cards: card 1 starts at 1 and card 2 at
        // kBriefs + 1. A different kBriefs therefore shifts the names of every card after the
        // first.
        const auto slots = AttrRows::numbered("attr_brief", kBriefs, {}, (card - 1) * kBriefs + 1);
        // A card without an entry is passed as a null value instead of being skipped, so its rows
        // still go through fill with the Hide option.
        AttrRows::fill(root, slots, attrs ? *attrs : json(), options);
        for (const auto& slot : slots)
            if (auto label = find<host::Text>(slot.label))
                label->enableOutline(kMonthCardOutline, kMonthCardOutlineWidth);
        if (const json* reward = monthCardEntry(body, "rewards", card))
            if (auto ingots = ScriptPanel::integer(*reward))
                setText(monthCardName("reward_tips", card), util::formatText("每日可领取%d元宝", {*ingots}));
    }
}

void PanelMonthCard::redraw() {
    for (int card = 1; card <= kCards; ++card)
        drawCard(card);
}

void PanelMonthCard::drawCard(int card) {
    const Card& c = m_cards[card - 1];
    // Without a status the card keeps the look it has.
    if (!c.status)
        return;
    const int64_t days = *c.status;
    auto button = find(monthCardName("monthcard_btn", card));
    auto claimLook = find(monthCardName("monthcard_lq", card));
    auto priceLook = find(monthCardName("monthcard_prize", card));
    // Exactly one of the two looks shows for 0 or more days. A negative status changes neither,
    // and the label below then reads as for a card not owned.
    if (days == 0) {
        TimeLimitedOffer::show(priceLook, true);
        TimeLimitedOffer::show(claimLook, false);
    } else if (days > 0) {
        TimeLimitedOffer::show(priceLook, false);
        TimeLimitedOffer::show(claimLook, true);
        // Greyed only: the button keeps its claim, and nothing brightens again in this opening.
        if (c.claimed > 0) {
            if (button)
                button->setBright(false);
            if (claimLook)
                claimLook->setBright(false);
        }
    }
    if (auto remain = find<host::Text>(monthCardName("remain_tips", card))) {
        // Text and colour are set together in both branches, so a card bought while the screen is
        // open turns from the green invitation to the white day count.
        if (days > 0) {
            remain->setString(
                util::formatText(card == 1 ? "精英月卡可领取天数：%d天" : "无忧月卡可领取天数：%d天", {days}));
            remain->setTextColor(kMonthCardWhite);
        } else {
            remain->setString("激活安全挂机");
            remain->setTextColor(kMonthCardGreen);
        }
    }
}

void PanelMonthCard::tapCard(int card) {
    const Card& c = m_cards[card - 1];
    // Both checks are needed: a "fresh" may bring a status before "init" has brought the offers,
    // and "init" may lack a card's status.
    if (!m_ready || !c.status)
        return;
    // With 12 days left the tap sends a claim with the card's number. An earlier claim is not
    // checked here, so a greyed card can still send one.
    if (*c.status > 0) {
        send("claim_rewards", {{"id", card}});
        return;
    }
    // Not owned: bought through the pop-up, but only with the offer the server named.
    if (*c.status == 0 && !c.payId.is_null() && !c.price.is_null())
        HudPart::openPanel(PanelrechargePop::kKey, {{"key", c.payId}, {"num", c.price}});
}

/*
 * Turns an "init" push into an ordered list of reward tiers with a countdown, and sends a claim
 * back when a tier's button is tapped. Opening the screen asks for that push; init stores the
 * recharge total, orders the tiers by state, starts or refreshes the timer and reloads the table,
 * whose cells fillRow draws from the stored members. The stored total therefore has to be set
 * before the list reloads. A claim changes nothing locally: the rows stay as they are until
 * another push arrives.
 */
#include "app/panels/recharge/PaneloverflowRebate.h"

#include "app/GameEvent.h"
#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/panels/recharge/OrderRows.h"
#include "app/ui/HudPart.h"
#include "app/ui/UITableView.h"
#include "app/util/NumberText.h"
#include "host/Log.h"
#include "host/Text.h"

#include <string>

namespace {

// Progress text colours: green for a tier that can be claimed, red for one not reached.
const host::Color4B kRebateGreen{0x00, 0xFF, 0x3D, 255};
const host::Color4B kRebateRed{0xFF, 0x00, 0x00, 255};
// The field that keeps a tier's place in the push.
constexpr const char* kRebatePlace = "place";

} // namespace

PaneloverflowRebate::PaneloverflowRebate() : ScriptPanel({kModule, kPath, {}}) {
    on("init", [this](const nlohmann::json& body) { init(body); });
}

host::WidgetPtr PaneloverflowRebate::initView(const NotifyEvent& record) {
    (void)record;
    // Values of an earlier opening must not show in the new view. The timer is stopped too,
    // because init starts it on the current view only when it finds it not running.
    m_tiers = nlohmann::json::array();
    m_recharge = 0;
    m_rechargeText = "0";
    m_window.reset();
    m_timer.stop();
    return loadView();
}

void PaneloverflowRebate::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("init");
}

void PaneloverflowRebate::onPanelClose() {
    m_timer.stop();
}

PaneloverflowRebate::TierState PaneloverflowRebate::stateOf(const nlohmann::json& tier, double recharge) {
    // The claimed flag is tested before the sum, so a claimed tier stays claimed although the
    // total still covers it.
    if (TimeLimitedOffer::flagNumber(tier, "zt") > 0)
        return TierState::Claimed;
    // A tier without its sum cannot be reached.
    const auto need = number(tier, "czNum");
    // Reaching the sum exactly is enough: with czNum 100, a total of 100 is Claimable and 99.5 is
    // Unreached.
    return need && recharge >= *need ? TierState::Claimable : TierState::Unreached;
}

void PaneloverflowRebate::init(const nlohmann::json& body) {
    // A sum that reads as no number counts as 0, and so it shows.
    const auto recharged = number(body, "chognzhi");
    m_recharge = recharged.value_or(0);
    // The pushed text is kept beside the number, so labels show the total as it was sent while
    // comparisons use the double.
    m_rechargeText = recharged ? text(body, "chognzhi") : "0";
    const nlohmann::json* data = list(body, "data");
    const double recharge = m_recharge;
    // The numeric values of TierState serve as the sort key: 0 claimable, 1 unreached, 2 claimed.
    // Renumbering the enum would reorder the list.
    m_tiers = orderRows(data ? *data : nlohmann::json::array(), kRebatePlace,
                        [recharge](const nlohmann::json& tier) { return static_cast<int>(stateOf(tier, recharge)); });

    const nlohmann::json* window = object(body, "time");
    // A push without a readable window leaves the previous window and its countdown in place.
    if (auto w = window ? TimeLimitedRechargePage::readWindow(*window) : std::nullopt) {
        m_window = *w;
        // Starting the timer runs a tick at once, so both branches refresh the label right away
        // instead of a second later.
        if (!m_timer.running())
            m_timer.start(view(), [this] { tick(); });
        else
            tick();
    }
    if (auto table = find<UITableView>("panel_listdata")) {
        table->setAnimateEnabled(true);
        reloadList(*table, static_cast<int64_t>(m_tiers.size()),
                   [this](host::Widget& cell, int64_t row) { fillRow(cell, row); });
    }
    setText("chognzhiinfo", "我的累计充值：" + m_rechargeText + "元");
}

void PaneloverflowRebate::tick() {
    // Outside the window countdownText gives nothing and the label keeps its last text.
    if (!m_window)
        return;
    if (auto left = TimeLimitedRechargePage::countdownText(*m_window, TimeLimitedRechargePage::DayBase::ServerDay))
        setText("daojishi", "活动剩余时间:" + *left);
}

void PaneloverflowRebate::fillRow(host::Widget& cell, int64_t row) {
    const nlohmann::json* tier = at(m_tiers, row);
    if (!tier)
        return;
    const host::NodePtr root = cell.shared_from_this();
    const nlohmann::json* items = list(*tier, "items");
    // Item positions count from 1, matching the node names item_box1 to item_box4. A position
    // without an item passes null to fillSlot, so a reused cell has that slot handled as well.
    for (int k = 1; k <= kSlots; ++k)
        TimeLimitedOffer::fillSlot(TimeLimitedOffer::part(root, "item_box" + std::to_string(k)),
                                   items ? at(*items, k) : nullptr);
    auto button = TimeLimitedOffer::part(root, "get_award");
    auto claimed = TimeLimitedOffer::part(root, "PaneloverflowRebate_7");
    auto unreached = TimeLimitedOffer::part(root, "cz_tiaojian");
    auto progress = TimeLimitedOffer::part<host::Text>(root, "cz_infonum");
    for (const auto& w : {button, claimed})
        if (w)
            w->setScale(kButtonScale);
    const TierState state = stateOf(*tier, m_recharge);
    TimeLimitedOffer::show(button, state == TierState::Claimable);
    TimeLimitedOffer::show(claimed, state == TierState::Claimed);
    TimeLimitedOffer::show(unreached, state == TierState::Unreached);
    if (button) {
        // Set on each fill in both directions, since a reused cell may bring the opposite setting
        // from its former tier.
        button->setEnabled(state == TierState::Claimable);
        // A cell reused for another tier claims that tier.
        const nlohmann::json id = tier->value("id", nlohmann::json());
        // The id is captured by value because tier points into m_tiers, which the next push
        // replaces while the listener may still be bound.
        GameEvent::addClickEventListener(button, [this, id](host::Widget&) {
            if (text(id).empty()) {
                host::log("PaneloverflowRebate: a tier without an id was not claimed");
                return;
            }
            send("getaward", {{"index", id}});
        });
    }
    // A claimed tier leaves the colour untouched; its numbers are still written below.
    if (progress && state != TierState::Claimed)
        progress->setTextColor(state == TierState::Claimable ? kRebateGreen : kRebateRed);
    const std::string need = text(*tier, "czNum");
    if (auto info = TimeLimitedOffer::part<host::Text>(root, "cz_info"))
        info->setString("累计充值" + need + "元");
    // With a total of 50 and a need of 100 this reads "(50/100)".
    if (progress)
        progress->setString("(" + m_rechargeText + "/" + need + ")");
}

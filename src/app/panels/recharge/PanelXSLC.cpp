/*
 * Lists recharge tiers with their rewards and lets a claimable tier be collected. "fresh" rebuilds
 * the rows from a hidden template, sets each row's state and updates the total and the countdown.
 * A tap sends the row's position as "getReward", and the reply of the same name redraws just that
 * row. Rows must keep the order of the pushed tiers, because the position is all that ties a tap,
 * its reply and a row together.
 */
#include "app/panels/recharge/PanelXSLC.h"

#include "app/panels/base/TimeLimitedOfferParts.h"
#include "app/ui/HudPart.h"
#include "app/ui/UIRedPoint.h"
#include "app/util/NumberText.h"
#include "host/ListView.h"
#include "host/Text.h"

#include <string>

namespace {

const host::Size kLcListSize{1050, 415};
const host::Vec2 kLcListAt{50, 510};

// Only these two states have a look of their own; any other number is drawn as not yet claimable.
constexpr int64_t kLcClaimable = 2;
constexpr int64_t kLcClaimed = 3;

} // namespace

PanelXSLC::PanelXSLC() : ScriptPanel({kModule, kPath, {}}) {
    on("fresh", [this](const nlohmann::json& body) { fresh(body); });
    on("getReward", [this](const nlohmann::json& body) { getReward(body); });
}

host::WidgetPtr PanelXSLC::initView(const NotifyEvent& record) {
    (void)record;
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto model = find(kRowTemplate)) {
        model->setVisible(false);
        m_template = model;
    }
    for (const char* name : {"Label_2", "Label_1", "Label"})
        TimeLimitedOffer::outline(find(name));
    m_list = TimeLimitedOffer::addList(
        find("PanelXSLC_bg"), {kList, kLcListSize, kLcListAt, {0, 1}, host::ScrollView::Direction::Vertical, 0});
    return root;
}

void PanelXSLC::onScreenOpen(const NotifyEvent& record) {
    (void)record;
    send("fresh");
}

void PanelXSLC::onPanelClose() {
    m_timer.stop();
}

// Positions start at 1; one outside the last list, or a row whose widget is gone, gives null.
host::WidgetPtr PanelXSLC::row(int64_t n) const {
    if (n < 1 || static_cast<std::size_t>(n) > m_rows.size())
        return nullptr;
    auto r = m_rows[static_cast<std::size_t>(n - 1)].lock();
    return host::Node::isNull(r) ? nullptr : r;
}

void PanelXSLC::fresh(const nlohmann::json& body) {
    auto rows = m_list.lock();
    auto model = m_template.lock();
    // Without the list or its template only the rows are skipped; the total and the countdown
    // below are still updated.
    if (!host::Node::isNull(rows) && !host::Node::isNull(model)) {
        rows->removeAllItems();
        m_rows.clear();
        const nlohmann::json* tiers = list(body, "itemData");
        const std::size_t count = tiers ? cloneCount(tiers->size(), "itemData") : 0;
        for (std::size_t k = 0; k < count; ++k) {
            const nlohmann::json& tier = (*tiers)[k];
            const int64_t index = static_cast<int64_t>(k) + 1;
            host::WidgetPtr r = model->clone();
            r->setVisible(true);
            if (auto need = TimeLimitedOffer::part<host::Text>(r, "Label_lc"))
                need->setString(text(tier, "czNum"));
            // A value that yields no whole number counts as 0, so the row appears with its button
            // disabled.
            drawState(r, util::wholeNumber(TimeLimitedOffer::flagNumber(tier, "statue")).value_or(0));
            UIRedPoint::addUIPoint(TimeLimitedOffer::part(r, "Button"),
                                   [this, index](host::Widget&, host::TouchEventType) {
                                       send("getReward", {{"index", index}});
                                   });
            const nlohmann::json* items = list(tier, "items");
            for (int i = 1; i <= kRewardSlots; ++i) {
                auto slot = TimeLimitedOffer::part(r, "reward" + std::to_string(i));
                const nlohmann::json* entry = items ? at(*items, i) : nullptr;
                // Slots beyond the tier's items are hidden: with two items, reward1 and reward2
                // show and the rest do not.
                TimeLimitedOffer::show(slot, entry != nullptr);
                if (entry)
                    TimeLimitedOffer::fillSlot(slot, entry);
            }
            rows->pushBackCustomItem(r);
            m_rows.push_back(r);
        }
    }
    setText("Label", "累计充值:" + text(body, "cumuRecharge") + "元");

    // The timer starts with the first window of the opening; later ones only replace it.
    const nlohmann::json* window = object(body, "time");
    auto w = window ? TimeLimitedRechargePage::readWindow(*window) : std::nullopt;
    if (w)
        m_timer.keepCountdown(view(), find("Label_2"), TimeLimitedRechargePage::DayBase::ServerDay, *w);
    else
        m_timer.stop();
}

// Sets each part for any state, so it works on a fresh clone and on a row already shown. State 3
// shows the claimed mark and hides the button; 2 enables the button with PanelXSLC_lqjl; others,
// such as 1, leave it visible but disabled and dimmed, with PanelXSLC_lqjl_h.
void PanelXSLC::drawState(const host::WidgetPtr& r, int64_t statue) {
    const bool claimed = statue == kLcClaimed, claimable = statue == kLcClaimable;
    TimeLimitedOffer::show(TimeLimitedOffer::part(r, "PanelXSLC_ylq"), claimed);
    auto button = TimeLimitedOffer::part(r, "Button");
    TimeLimitedOffer::show(button, !claimed);
    if (button && !claimed) {
        button->setEnabled(claimable);
        button->setBright(claimable);
    }
    TimeLimitedOffer::show(TimeLimitedOffer::part(r, "PanelXSLC_lqjl"), claimable);
    TimeLimitedOffer::show(TimeLimitedOffer::part(r, "PanelXSLC_lqjl_h"), !claimed && !claimable);
}

void PanelXSLC::getReward(const nlohmann::json& body) {
    // A refused claim leaves the row as it was, so its button can be tapped again.
    if (!flag(body, "success"))
        return;
    // A missing or unknown index changes nothing. The claimed look is not stored here; the next
    // "fresh" draws the row from its pushed statue.
    if (auto index = integer(body, "index"))
        if (auto r = row(*index))
            drawState(r, kLcClaimed);
}

/*
 * Draws a list of spending tiers from the server's answer and sends a claim for the tier whose
 * button is pressed. Choosing the page sends the request; take then stores the tiers, a row index
 * over them and the amount spent, and reloads the list. drawTier reads those three members for
 * each cell, so they have to be set before the reload.
 */
#include "app/panels/events/EventHallSpendingPage.h"

#include "app/panels/base/HoldHelp.h"
#include "app/panels/events/EventHallPageReads.h"
#include "app/ui/UIRedPoint.h"
#include "app/ui/UITableView.h"
#include "app/util/WidgetBuilders.h"
#include "host/ImageView.h"
#include "host/Text.h"

namespace {

// Gives an empty pointer both for a missing name and for a widget of another type, so one test
// covers both.
template <class T = host::Widget> std::shared_ptr<T> spendingIn(host::Widget& cell, const std::string& name) {
    return std::dynamic_pointer_cast<T>(cell.findByName(name));
}

} // namespace

EventHallSpendingPage::EventHallSpendingPage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallPage(hall, root) {}

void EventHallSpendingPage::built() {
    bindHoldTips(find("Button_ask"), std::vector<std::string>{
                                         "<font color=#E7BA52 size=18>累计消费说明：</font>",
                                         "<font color=#f1e8d0>活动期间，累计消费元宝达到指定档次可领取对应奖励</font>",
                                     });
}

void EventHallSpendingPage::chosen() {
    hall().request("updateljxfData");
}

void EventHallSpendingPage::take(const std::string& cmd, const nlohmann::json& body) {
    (void)cmd;
    count(body);
    m_spent = eventhall::amountOf(body, "xfnum");
    const nlohmann::json* tiers = ScriptPanel::list(body, "datas");
    m_tiers = tiers ? *tiers : nlohmann::json::array();
    // Built from the member copy and not from body: m_shown holds pointers, so it has to be
    // rebuilt whenever m_tiers is replaced.
    m_shown = eventhall::recordsOf(&m_tiers);
    if (auto view = find<UITableView>("list_daily"))
        ScriptPanel::reloadList(*view, static_cast<int64_t>(m_shown.size()),
                                [this](host::Widget& cell, int64_t row) { drawTier(cell, row); });
}

void EventHallSpendingPage::drawTier(host::Widget& cell, int64_t row) const {
    // Rows count from 1: with three tiers, rows 1 to 3 map to entries 0 to 2.
    if (row < 1 || static_cast<size_t>(row) > m_shown.size())
        return;
    const nlohmann::json& tier = *m_shown[static_cast<size_t>(row - 1)].second;
    if (auto title = spendingIn<host::Text>(cell, "lbl_daily_title_cell"))
        title->setString("累计消费" + eventhall::amountText(tier, "need") + "元宝");

    const nlohmann::json* rewards = ScriptPanel::list(tier, "award");
    for (int n = 1; n <= kCells; ++n) {
        auto slot = spendingIn(cell, "model_item_box_" + std::to_string(n));
        if (!slot)
            continue;
        // With two rewards, boxes 3 to 5 find none and are hidden, as is a box whose item cannot
        // be put.
        const nlohmann::json* reward = rewards ? ScriptPanel::at(*rewards, n) : nullptr;
        if (!reward || !eventhall::putItem(slot, *reward))
            slot->setVisible(false);
    }

    const bool reached = m_spent >= eventhall::amountOf(tier, "need");
    const double con = eventhall::stateOf(tier, "con");
    // With a need of 500 and 300 spent, both flags are false whatever con says; at 500 spent, con
    // 0 gives claimable and con 1 claimed.
    const bool claimed = reached && con == 1;
    const bool claimable = reached && con == 0;
    auto claim = spendingIn(cell, "btnLing");
    if (auto state = spendingIn<host::ImageView>(cell, "img_daily_state")) {
        state->setVisible(!claimable);
        if (!claimable)
            state->loadTexture(claimed ? "txt_yilingqu" : "txt_weidaicheng", host::TextureResType::Plist);
    }
    if (!claim)
        return;
    claim->setVisible(claimable);
    if (claimable) {
        claim->setBright(true);
        util::addHaloToButton(claim, kHalo);
    }
    // The tier's own key, as the server gave it; a tier without one claims with no index.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (auto whole = ScriptPanel::whole(tier, "index"))
        params["index"] = *whole;
    else if (auto number = ScriptPanel::number(tier, "index"))
        params["index"] = *number;
    // params is copied into the handler, since the press comes after this call has ended.
    UIRedPoint::addUIPoint(claim, [this, params](host::Widget&, host::TouchEventType) {
        hall().request("getljxfAward", {{"params", params}});
    });
}

/*
 * Shows a price beside the voucher balance and forwards the player's choice of payment. Opening
 * the screen stores the pay id and price from the record, and the two button handlers read them
 * later. Either way of paying hands over the request first and then asks for the panel to be
 * closed, without waiting for a result.
 */
#include "app/panels/recharge/PanelrechargePop.h"

#include "app/GameEvent.h"
#include "app/Notify.h"
#include "app/PlatformTool.h"
#include "app/util/NumberText.h"
#include "app/zuvek/NetClient.h"

PanelrechargePop::PanelrechargePop() : ScriptPanel(Channel{kModule, kPath, {}, "actionid"}) {}

host::WidgetPtr PanelrechargePop::initView(const NotifyEvent& record) {
    (void)record;
    // Cleared here and filled in onScreenOpen, so a purchase cannot reuse the offer of an earlier
    // opening.
    m_payId = 0;
    m_price = 0;
    auto root = loadView();
    if (!root)
        return nullptr;
    if (auto button = find("Button1"))
        GameEvent::addClickEventListener(button, [this](host::Widget&) { payWithVouchers(); });
    if (auto button = find("Button2"))
        GameEvent::addClickEventListener(button, [this](host::Widget&) { payThroughPhone(); });
    return root;
}

void PanelrechargePop::onScreenOpen(const NotifyEvent& record) {
    // A pay id is a whole number; a fraction or one too large reads as none.
    m_payId = ScriptPanel::whole(record.fields, "key").value_or(0);
    m_price = number(record.fields, "num").value_or(0);
    // Read once: the pop-up is short-lived and the server answers a payment with its own notices.
    setText("gold", util::numberText(NetClient.mCharacter.mVoucher.value_or(0)));
    setText("gold_xh", "/" + util::numberText(m_price));
}

void PanelrechargePop::payWithVouchers() {
    nlohmann::ordered_json fields{{"payId", m_payId}};
    // A whole price goes out as a JSON integer: 30.0 is sent as 30, while 6.5 stays a fraction.
    if (auto whole = util::wholeNumber(m_price))
        fields["num"] = *whole;
    else
        fields["num"] = m_price;
    send("chargels", fields);
    closeSelf();
}

void PanelrechargePop::payThroughPhone() {
    // Written as a negated comparison so that a NaN price is refused too. A refusal leaves the
    // pop-up open.
    if (m_payId <= 0 || !(m_price > 0))
        return;
    PlatformTool::doSdkPay(m_payId, m_price);
    closeSelf();
}

void PanelrechargePop::closeSelf() {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", kKey}}));
}

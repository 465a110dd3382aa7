// The recharge pop-up, the one place a priced offer is bought: the opener gives the offer's pay id
// ("key") and price ("num"); the player pays with vouchers, which the server deducts and checks, or
// through the phone channel's payment. Nothing is compared with the balance here.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstdint>

class PanelrechargePop : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_rechargePop";
    static constexpr const char* kModule = "PanelrechargePop";
    static constexpr const char* kPath = "gui.PanelRecharge.onPanelData";

    PanelrechargePop();

    host::WidgetPtr initView(const NotifyEvent& record) override;

private:
    void onScreenOpen(const NotifyEvent& record) override;
    void payWithVouchers();
    void payThroughPhone();
    static void closeSelf();

    int64_t m_payId = 0;
    double m_price = 0;
};

// The store: four tabs of offers in the four spendable currencies. A tap on an offer opens the buy
// dialog, whose quantity the player sets with minus, plus or the keyboard; the daily limit, the
// quantity and the balance are checked before the confirm tip and the purchase request.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/recharge/PurchaseDialog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace host {
class EditBox;
}

class PanelStore : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_store";
    static constexpr const char* kModule = "PanelStore";
    static constexpr const char* kPath = "gui.PanelStore.onPanelData";
    static constexpr const char* kQuantityBox = "store_quantity";
    static constexpr const char* kCheckKey = "storeNotShowAgain";
    static constexpr int kTabs = 4;

    PanelStore();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int currentTab() const { return m_tab; }
    int64_t selectedOffer() const { return m_selected; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void tapTab(int tab);
    void selectTabIndex(int tab);
    void drawTabs() const;
    void fresh(const nlohmann::json& body);
    void fillOffer(host::Widget& cell, int64_t row);
    void tapOffer(host::Widget& cell);
    void initPurchase();
    void updateTotals() const;
    void minus();
    void plus();
    void clickBuy();
    void hideDialog();
    const nlohmann::json* selected() const;
    std::shared_ptr<host::EditBox> box() const;
    std::string boxText() const;
    void setBox(const std::string& text) const;

    PurchaseDialog m_dialog;
    int m_tab = 0;
    int64_t m_selected = 1;
    nlohmann::json m_offers = nlohmann::json::array();
    std::weak_ptr<host::EditBox> m_box;
};

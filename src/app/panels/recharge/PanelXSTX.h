// The time-limited expedition: one draw or ten for expedition tickets, up to four reward tiers, the
// way to the points exchange and the reward pop-up after a draw. A draw that lacks tickets opens the
// buy dialog for the missing ones instead; the draw buttons stay locked from a draw to its answer.
#pragma once
#include "app/panels/base/ScriptPanel.h"
#include "app/panels/recharge/PurchaseDialog.h"
#include "host/TextField.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class PanelXSTX : public ScriptPanel {
public:
    static constexpr const char* kKey = "timelimit_tx";
    static constexpr const char* kModule = "PanelXSTX";
    static constexpr const char* kPath = "gui.PanelXSTX.onPanelData";
    static constexpr const char* kQuantityField = "xstx_quantity";
    static constexpr const char* kCheckKey = "XSTXNotShowAgain";
    static constexpr int kTiers = 4;

    PanelXSTX();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    int64_t drawSize() const { return m_drawSize; }
    // The purchase quantity; 0 while the field holds no whole number.
    int64_t quantity() const { return m_quantity; }

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void fresh(const nlohmann::json& body);
    void drawTiers(const nlohmann::json& tiers) const;
    void getReward(const nlohmann::json& body);
    void tapDraw(int64_t size);
    void setUpDialog(const nlohmann::json& draw);
    void updateTotals() const;
    void showQuantity() const;
    void minus();
    void plus();
    void onField(host::TextField& field, host::TextFieldEventType event);
    void clickBuy();
    void lockDraws(bool locked) const;
    std::optional<int64_t> priceCurrency() const;
    std::optional<double> unitPrice() const;
    std::shared_ptr<host::TextField> field() const;

    PurchaseDialog m_dialog;
    int64_t m_drawSize = 1;
    std::map<int64_t, nlohmann::json> m_draws; // by draw size
    std::optional<nlohmann::json> m_price;     // the ticket price record
    int64_t m_quantity = 1;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    std::string m_ticketName;
    std::weak_ptr<host::TextField> m_field;
};

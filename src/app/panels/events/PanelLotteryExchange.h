// The treasure-hunt points exchange: the offers of the chosen tab (points and, for some, one extra
// item), a tap on an offer asks the server to exchange it, and a rolling list shows who exchanged
// what. Every check is the server's.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <cstddef>
#include <string>

class PanelLotteryExchange : public ScriptPanel {
public:
    static constexpr const char* kKey = "extend_lottery_ex";
    static constexpr const char* kModule = "PanelLotteryExchange";
    static constexpr const char* kPath = "gui.PanelLotteryExchange.handlePanelData";
    static constexpr std::size_t kRecordRows = 10;

    PanelLotteryExchange();

    host::WidgetPtr initView(const NotifyEvent& record) override;

    // One exchange record as the list shows it: the name and the item, both escaped, the item
    // unable to end its item mark. Nothing for a record that is not [name, item].
    static std::optional<std::string> recordText(const nlohmann::json& record);

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void initExchangeList(const nlohmann::json& body);
    void fillOffer(host::Widget& cell, int64_t row);
    void clickBuy(const host::Widget& sender, const nlohmann::json& id);
    void updateContent(const nlohmann::json& body);
    void setPoints(const nlohmann::json& body);

    nlohmann::json m_offers = nlohmann::json::array();
};

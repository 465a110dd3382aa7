// The time-limited welfare page: a grid of offers, each with its price in digits, the ingots it
// gives and a buy button that opens the recharge pop-up; a bought offer shows its mark instead.
// The server names a bought offer by its position in the list.
#pragma once
#include "app/panels/base/ScriptPanel.h"

#include <map>
#include <memory>

class PanelXSFL : public ScriptPanel {
public:
    static constexpr const char* kKey = "timelimit_fl";
    static constexpr const char* kModule = "PanelXSFL";
    static constexpr const char* kPath = "gui.PanelXSFL.handlePanelData";
    static constexpr const char* kTable = "sort_itembglist";
    // The digit label that takes the place of the price node's children.
    static constexpr const char* kPriceLabel = "textmode";
    static constexpr const char* kPriceFont = "fonts/commondigit.fnt";

    PanelXSFL();

protected:
    void onScreenOpen(const NotifyEvent& record) override;

private:
    void fresh(const nlohmann::json& body);
    void buySuccess(const nlohmann::json& body);
    void fillRow(host::Widget& cell, int64_t t);
    static void drawState(const host::WidgetPtr& cell, const nlohmann::json& offer, bool bought);

    nlohmann::json m_offers = nlohmann::json::array();
    std::map<int64_t, std::weak_ptr<host::Widget>> m_rows; // the cell last filled with each row
};

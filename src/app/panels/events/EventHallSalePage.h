// The flash sale page of the three halls: the goods of the sale in a row of cells that scrolls,
// each with its name, list price and currency, sale price, a figure in bitmap digits and a buy
// button that gives way to the sold-out mark once the player has no purchases left.
#pragma once
#include "app/panels/events/EventHallScreen.h"

#include <cstdint>
#include <utility>
#include <vector>

class EventHallSalePage : public EventHallPage {
public:
    static constexpr const char* kFigureName = "yuNum";
    static constexpr const char* kFigureFont = "fonts/zk_num.png";

    EventHallSalePage(EventHallScreen& hall, const host::WidgetPtr& root);
    void chosen() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;

private:
    void drawGood(host::Widget& cell, int64_t row) const;

    nlohmann::json m_goods = nlohmann::json::array();
    // The goods that are records, with their positions in the pushed list (the buy request's index).
    std::vector<std::pair<int64_t, const nlohmann::json*>> m_shown;
};

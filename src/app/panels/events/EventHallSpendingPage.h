// The event hall's cumulative spending page: spending tiers, each with up to five rewards and its
// state (not reached, claimable, claimed), and an explanation shown while its button is held.
#pragma once
#include "app/panels/events/EventHallScreen.h"

#include <cstdint>
#include <utility>
#include <vector>

class EventHallSpendingPage : public EventHallPage {
public:
    static constexpr int kCells = 5;
    static constexpr const char* kHalo = "btn_normal_light3";

    EventHallSpendingPage(EventHallScreen& hall, const host::WidgetPtr& root);
    void built() override;
    void chosen() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;

private:
    void drawTier(host::Widget& cell, int64_t row) const;

    nlohmann::json m_tiers = nlohmann::json::array();
    std::vector<std::pair<int64_t, const nlohmann::json*>> m_shown;
    double m_spent = 0;
};

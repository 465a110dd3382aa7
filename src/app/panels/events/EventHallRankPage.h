// The ranking page of the halls' seventh tab: the ingots spent (celebration and merged-server halls)
// or the gold recharged (event hall) during the event. Per place its rewards and the holder's name,
// or the empty-place mark; then the player's own place and total. The page draws the places its
// layout has rows for.
#pragma once
#include "app/panels/events/EventHallScreen.h"

class EventHallRankPage : public EventHallPage {
public:
    // Rows of places and reward cells per place a layout may have at most.
    static constexpr int kMaxPlaces = 20;
    static constexpr int kMaxRewards = 10;

    EventHallRankPage(EventHallScreen& hall, const host::WidgetPtr& root);
    void chosen() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;

private:
    bool eventHall() const { return hall().hall() == EventHallScreen::kJingCai; }
};

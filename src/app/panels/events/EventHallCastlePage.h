// The castle-war page of the celebration and merged-server halls: the event's time left and the
// rewards of the castle-war days after a merge. The page has two fixed boxes, "reward2" and
// "reward4", for the days the war is held (the second and fourth after the merge); a day the boxes
// do not stand for is not shown. In the celebration hall each box claims its day.
#pragma once
#include "app/panels/events/EventHallScreen.h"

#include <cstdint>
#include <string>

class EventHallCastlePage : public EventHallPage {
public:
    static constexpr int kBoxCells = 2;

    EventHallCastlePage(EventHallScreen& hall, const host::WidgetPtr& root);

    void chosen() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;

private:
    // Draws the box of one day; day is null to empty the box.
    void drawBox(const host::WidgetPtr& box, const nlohmann::json* day, int64_t position) const;
};

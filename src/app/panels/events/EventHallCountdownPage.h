// The simple pages of the event halls: the super beast page (its time left and one button that asks
// for the beast), the server-wide double page (its time left only) and the treasure hunt showcase
// (its time left, up to four featured items and the way to the treasure hunt). The celebration and
// merged-server halls ask for a page's data once, when it is built; the event hall at every choice
// of its tab.
#pragma once
#include "app/panels/events/EventHallScreen.h"

#include <string>

class EventHallCountdownPage : public EventHallPage {
public:
    EventHallCountdownPage(EventHallScreen& hall, const host::WidgetPtr& root, std::string dataRequest);

    void built() override;
    void chosen() override;
    // Every cmd of the page carries its seconds left in "time".
    void take(const std::string& cmd, const nlohmann::json& body) override;

private:
    std::string m_dataRequest;
};

class EventHallBeastPage : public EventHallCountdownPage {
public:
    EventHallBeastPage(EventHallScreen& hall, const host::WidgetPtr& root);
    void built() override;
};

class EventHallDoublePage : public EventHallCountdownPage {
public:
    EventHallDoublePage(EventHallScreen& hall, const host::WidgetPtr& root);
};

class EventHallLotteryPage : public EventHallCountdownPage {
public:
    static constexpr int kCells = 4;
    static constexpr const char* kLotteryKey = "extend_lottory";

    EventHallLotteryPage(EventHallScreen& hall, const host::WidgetPtr& root);
    void built() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;
};

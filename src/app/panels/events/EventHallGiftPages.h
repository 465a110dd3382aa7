// The one-gift pages of the event halls. The celebration and merged-server halls offer a recharge
// gift (a way to recharge until the player has, then a claim, then the claimed mark) and a login
// gift; the event hall puts its daily recharge gift in the recharge gift's layout, counting the
// claims the player's recharges have earned against the day's. Every press goes to the server,
// which answers with a fresh record.
#pragma once
#include "app/panels/events/EventHallScreen.h"

class EventHallRechargeGiftPage : public EventHallPage {
public:
    static constexpr int kCells = 6;

    EventHallRechargeGiftPage(EventHallScreen& hall, const host::WidgetPtr& root);
    void built() override;
    void chosen() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;
};

class EventHallLoginGiftPage : public EventHallPage {
public:
    static constexpr int kCells = 5;

    EventHallLoginGiftPage(EventHallScreen& hall, const host::WidgetPtr& root);
    void built() override;
    void chosen() override;
    void take(const std::string& cmd, const nlohmann::json& body) override;
};

class EventHallDailyRechargePage : public EventHallPage {
public:
    static constexpr int kCells = 6;

    EventHallDailyRechargePage(EventHallScreen& hall, const host::WidgetPtr& root);
    void built() override;
    void chosen() override;
    // "updateczData" draws the page; "updatejsczData" is taken and drawn nowhere.
    void take(const std::string& cmd, const nlohmann::json& body) override;
};

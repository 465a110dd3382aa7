/*
 * A shared base sends the request name its derived constructor supplies and hands each record to
 * count for the time left. Derived pages add a button or item cells, calling the base method first
 * so that its request or countdown is kept.
 */
#include "app/panels/events/EventHallCountdownPage.h"

#include "app/ui/HudPart.h"

#include <utility>

EventHallCountdownPage::EventHallCountdownPage(EventHallScreen& hall, const host::WidgetPtr& root,
                                               std::string dataRequest)
    : EventHallPage(hall, root), m_dataRequest(std::move(dataRequest)) {}

void EventHallCountdownPage::built() {
    // This test is the opposite of the one in chosen, so a hall sends the request from one of the
    // two and not from both.
    if (hall().hall() != EventHallScreen::kJingCai)
        hall().request(m_dataRequest);
}

void EventHallCountdownPage::chosen() {
    if (hall().hall() == EventHallScreen::kJingCai)
        hall().request(m_dataRequest);
}

void EventHallCountdownPage::take(const std::string& cmd, const nlohmann::json& body) {
    (void)cmd;
    count(body);
}

EventHallBeastPage::EventHallBeastPage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallCountdownPage(hall, root, "updateRsCount") {}

void EventHallBeastPage::built() {
    // Without the base call the request sent at building time would be lost.
    EventHallCountdownPage::built();
    onClick("btnVcion", [this] { hall().request("reqRuiShowGo"); });
}

EventHallDoublePage::EventHallDoublePage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallCountdownPage(hall, root, "updateDoubleCount") {}

EventHallLotteryPage::EventHallLotteryPage(EventHallScreen& hall, const host::WidgetPtr& root)
    : EventHallCountdownPage(hall, root, "updateLotteryData") {}

void EventHallLotteryPage::built() {
    EventHallCountdownPage::built();
    // Opens the other panel directly, with no request to the server, so the handler needs nothing
    // of the page.
    onClick("btnLottery", [] { HudPart::openPanel(kLotteryKey); });
}

void EventHallLotteryPage::take(const std::string& cmd, const nlohmann::json& body) {
    // The base call takes the time left from the same record that lists the items.
    EventHallCountdownPage::take(cmd, body);
    fillCells(ScriptPanel::list(body, "equips"), "icon", kCells);
}

/*
 * Shows help lines while a widget is held, by dispatching one alert-panel event on press and
 * another on release. The fixed-list overload wraps its lines in a function and hands over to the
 * other one, which does the binding.
 */
#include "app/panels/HoldHelp.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"

#include <nlohmann/json.hpp>

#include <utility>

void bindHoldTips(const host::WidgetPtr& widget, std::vector<std::string> lines) {
    // Returns a fresh copy each time, so moving the lines out during one press leaves the stored
    // list whole for the next.
    bindHoldTips(widget, HoldLines([lines = std::move(lines)] { return lines; }));
}

void bindHoldTips(const host::WidgetPtr& widget, HoldLines lines) {
    if (host::Node::isNull(widget))
        return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([lines = std::move(lines)](host::Widget&, host::TouchEventType phase) {
        if (phase == host::TouchEventType::Began) {
            nlohmann::json info = nlohmann::json::array();
            // Asked anew at each press, so the text can follow current state; an empty function
            // shows the panel with no lines.
            if (lines)
                for (auto& line : lines())
                    info.push_back(std::move(line));
            NetClient.dispatchEvent(
                NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "tips"}, {"visible", true}, {"infoTable", info}}));
        } else if (phase == host::TouchEventType::Ended || phase == host::TouchEventType::Canceled) {
            // Cancel hides as well, otherwise a touch that is taken away would leave the tips
            // open.
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "all"}, {"visible", false}}));
        }
    });
}

#include "app/panels/base/HoldHelp.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"

#include <nlohmann/json.hpp>

#include <utility>

void bindHoldTips(const host::WidgetPtr& widget, std::vector<std::string> lines) {
    bindHoldTips(widget, HoldLines([lines = std::move(lines)] { return lines; }));
}

void bindHoldTips(const host::WidgetPtr& widget, HoldLines lines) {
    bindHoldPress(widget, [lines = std::move(lines)](bool held) {
        if (held)
            showHoldTips(lines ? lines() : std::vector<std::string>{});
    });
}

void bindHoldPress(const host::WidgetPtr& widget, std::function<void(bool held)> held) {
    if (host::Node::isNull(widget))
        return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([held = std::move(held)](host::Widget&, host::TouchEventType phase) {
        if (phase == host::TouchEventType::Began) {
            if (held)
                held(true);
        } else if (phase == host::TouchEventType::Ended || phase == host::TouchEventType::Canceled) {
            if (held)
                held(false);
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "all"}, {"visible", false}}));
        }
    });
}

void showHoldTips(const std::vector<std::string>& lines) {
    NetClient.dispatchEvent(
        NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "tips"}, {"visible", true}, {"infoTable", lines}}));
}

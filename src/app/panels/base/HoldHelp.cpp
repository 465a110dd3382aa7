/*
 * Opens and closes the tips box through alert events, driven by one touch listener. Both
 * bindHoldTips forms end in bindHoldPress, which adds a guard child when the touch starts and
 * takes it off when it ends. If the control is released in between, the guard closes the box in
 * its place.
 */
#include "app/panels/base/HoldHelp.h"

#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"

#include <nlohmann/json.hpp>

#include <utility>

void bindHoldTips(const host::WidgetPtr& widget, std::vector<std::string> lines) {
    // The fixed lines live inside the reader, which gives out a copy at each press.
    bindHoldTips(widget, HoldLines([lines = std::move(lines)] { return lines; }));
}

void bindHoldTips(const host::WidgetPtr& widget, HoldLines lines) {
    bindHoldPress(widget, [lines = std::move(lines)](bool held) {
        // Letting go needs no step here, since bindHoldPress closes the alerts itself. An empty
        // reader still opens the box, with no lines.
        if (held)
            showHoldTips(lines ? lines() : std::vector<std::string>{});
    });
}

namespace {

void closeHoldTips() {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "all"}, {"visible", false}}));
}

// Rides on a control while it is held: a released control hears no end of its touch, so the guard,
// released with it, closes the tips. Only the alerts: the screen behind `held` may be gone.
class HoldHelpGuard : public host::Node {
public:
    static constexpr const char* kName = "holdHelpGuard";
    bool armed = true;

protected:
    void onRelease() override {
        if (armed)
            closeHoldTips();
    }
};

void dropHoldHelpGuard(host::Widget& widget) {
    auto guard = std::dynamic_pointer_cast<HoldHelpGuard>(widget.getChildByName(HoldHelpGuard::kName));
    if (!guard)
        return;
    // Disarmed before removal: releasing an armed guard would close the alerts ahead of
    // held(false).
    guard->armed = false;
    guard->removeFromParent();
}

} // namespace

void bindHoldPress(const host::WidgetPtr& widget, std::function<void(bool held)> held) {
    if (host::Node::isNull(widget))
        return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([held = std::move(held)](host::Widget& w, host::TouchEventType phase) {
        if (phase == host::TouchEventType::Began) {
            // One guard per control, as dropping finds a single guard by name; a second start
            // without an end between must not add another.
            if (!w.getChildByName(HoldHelpGuard::kName)) {
                auto guard = std::make_shared<HoldHelpGuard>();
                guard->setName(HoldHelpGuard::kName);
                w.addChild(guard);
            }
            if (held)
                held(true);
        } else if (phase == host::TouchEventType::Ended || phase == host::TouchEventType::Canceled) {
            dropHoldHelpGuard(w);
            // Told before the closing event, so a box opened by held(false) is closed as well.
            if (held)
                held(false);
            closeHoldTips();
        }
    });
}

void showHoldTips(const std::vector<std::string>& lines) {
    NetClient.dispatchEvent(
        NotifyEvent(Notify::EVENT_PANEL_ON_ALERT, {{"panel", "tips"}, {"visible", true}, {"infoTable", lines}}));
}

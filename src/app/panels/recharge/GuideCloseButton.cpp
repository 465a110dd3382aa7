/*
 * Replaces a close button's action with three ordered steps: close the screen, reopen the one it
 * came from if there is one, then report the guide step.
 */
#include "app/panels/recharge/GuideCloseButton.h"

#include "app/Notify.h"
#include "app/panels/base/ScriptPanel.h"
#include "app/ui/UIRedPoint.h"
#include "app/zuvek/NetClient.h"

#include <nlohmann/json.hpp>

namespace GuideCloseButton {

void bind(const host::WidgetPtr& close, const NotifyEvent& record, int64_t step) {
    if (host::Node::isNull(close))
        return;
    // The screen is gone once the close event has run, so the tap keeps only copies.
    UIRedPoint::addUIPoint(
        close, [key = record.get<std::string>("str", ""), from = record.fields.value("from", nlohmann::json()),
                param = record.fields.value("mParam", nlohmann::json()), step](host::Widget&, host::TouchEventType) {
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_CLOSE_PANEL, {{"str", key}}));
            // "from" is kept as raw JSON, so an absent or non-string value simply means that no
            // screen is reopened. "mParam" is passed on only when it was given.
            if (from.is_string() && !from.get<std::string>().empty()) {
                nlohmann::json fields{{"str", from}};
                if (!param.is_null())
                    fields["mParam"] = param;
                NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_OPEN_PANEL, fields));
            }
            ScriptPanel::reportGuideStep(step);
        });
}

} // namespace GuideCloseButton

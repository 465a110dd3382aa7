// The JSON body of a forwarded server push (EVENT_PUSH_PANEL_DATA), for the parts that read every
// push: decoded within the screens' text and row caps, and only once however many parts hear it.
#pragma once
#include "app/NotifyEvent.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace PushedBody {

// Lets the readers of this event share one decoding of its "data".
void share(NotifyEvent& event);
// The event's "data" decoded within the caps; nullptr when it is missing, no JSON or longer than a
// screen's push. The first
// reader of a shared event decodes it, the others get the same tree.
std::shared_ptr<const nlohmann::json> of(const NotifyEvent& event);

} // namespace PushedBody

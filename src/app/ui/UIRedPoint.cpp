/*
 * Installs a touch listener that owns its callback and picks the sound from the widget's name at
 * the moment of the tap, not at registration.
 */
#include "app/ui/UIRedPoint.h"

#include "app/PlayAudio.h"
#include "host/Log.h"

namespace UIRedPoint {

void addUIPoint(const host::WidgetPtr& parent, Callback callback, bool moreEvent) {
    if (host::Node::isNull(parent)) {
        host::log("addUIPoint  error");
        return;
    }
    parent->addTouchEventListener(
        [callback = std::move(callback), moreEvent](host::Widget& sender, host::TouchEventType phase) {
            if (phase == host::TouchEventType::Ended) {
                // The sound first: a callback that closes the screen must not silence it.
                const std::string& name = sender.getName();
                PlayAudio::play(name == "panel_close" || name == "panel_close1" ? kCloseSound : kClickSound);
                // The callback may be empty: the tap then only plays its sound.
                if (callback)
                    callback(sender, phase);
                return;
            }
            if (moreEvent && callback)
                callback(sender, phase);
        });
}

} // namespace UIRedPoint

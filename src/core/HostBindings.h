// Connects the native core to the host: the frame loop drives the socket, HTTP, widget
// animations and the core's own update; core hooks get host labels, frame animations and HTTP.
#pragma once
#include "core/AnimationManager.h"
#include "host/Action.h"

#include <string>

namespace core {

struct HostBindingOptions {
    // Where on-demand and background downloads are fetched from ("" = no downloads).
    std::string downloadBaseUrl;
    // A download fails when no byte has come for this long; a large file on a slow link goes on.
    long downloadStallMs = 30000;
};

// Installs the hooks and registers the per-frame work with the Director. Call again after a
// Director reset (which drops registered hooks).
void bindHost(const HostBindingOptions& options = {});

// The action that plays an animation on its node as a chain of frame switches, each frame held for
// its own units; frames that carry a sound report it. Nothing for an animation without frames.
host::ActionPtr animationAction(const AnimationPtr& anim);

} // namespace core

// The native core's frame: the one call the Director makes each frame (after the socket poll
// and before the client's per-frame function), and the reset of every core service.
#pragma once

namespace core {

// Delivers the asynchronous completions requested on earlier frames (sprite frames, textures,
// animations, downloads) and advances the actors (the main avatar's walk and actions).
void update(float dt);

// The clean-up when the map is left: every actor's named effects, then the running animations and
// the textures nothing uses any more.
void clearMapLeave();

// Drops every ghost, map, cache, pending load and registration (tests, full restart).
void resetAll();

} // namespace core

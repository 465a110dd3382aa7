// The run stick, beside the walk stick (LayerRocker) and built like it: held, it moves the
// character at run pace. Its handler also finishes the touches that neither stick owns: it ends
// the touch walk and reports the map touch at their release.
#pragma once
#include "app/layers/LayerRocker.h"

namespace LayerRockerRunning {

inline constexpr float kRunMinX = 258, kRunMaxX = 481, kRunMinY = 286, kRunMaxY = 511;

struct State {
    // Rest positions of the hand sides mirror each other, so the two sticks never rest on one spot.
    LayerRocker::RockerStick stick{LayerRocker::StickLook{
        {350, 400}, 0.8f, 0.7f, 18, "uilayout/LayerRockerRunning.uif", "LayerRockerRunning", {350, 400}, {-350, 400}}};
};
State& state();

// Public flags: the latest touch began in the run zone / on the walk stick; the run request has
// been sent for the current touch.
inline bool is_touch_running_rocker = false;
inline bool templock = false;
inline bool is_set_walk = false;

bool CheckRockerTouch(host::Vec2 point);
// The run request (pace 1), once per touch.
void SetNetWalk();
void changeRockerMode();
// Knob back at rest; always ends the touch walk.
void onRockerReleased(bool visible = false);

// Builds the layer like the walk stick's, without a request; the caller adds it at z-order 4.
host::LayerPtr init();

bool onTouchBegan(int id, host::Vec2 p);
void onTouchMoved(int id, host::Vec2 p);
void onTouchEnded(int id, host::Vec2 p);
void onTouchCancelled(int id, host::Vec2 p);

} // namespace LayerRockerRunning

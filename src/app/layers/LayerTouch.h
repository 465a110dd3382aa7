// The gesture layer of the game scene: two fingers drawn together switch the main screen to its
// complete form, spread apart to its simplified form; the end of every single touch is reported.
// It never consumes a touch. As the scene's top node it also carries short-lived item icons
// (a dragged slot's icon, a picked-up item's flight).
#pragma once
#include "host/Layer.h"
#include "host/Types.h"

#include <string>
#include <vector>

namespace LayerTouch {

inline constexpr float kGestureThreshold = 50; // change of the horizontal distance, compared strictly
inline constexpr int kMainTask = 1000;
inline constexpr int kGateStep = 10055; // the main task's step from which gestures switch
inline constexpr size_t kMaxTracked = 2;

struct Tracked {
    int id = 0;
    host::Vec2 location; // touch-down point
};

struct State {
    std::vector<Tracked> multiTouches; // in the order they began
    float touchesSpace = 0;            // |x1 - x2| at the second touch-down
    std::string slideType;             // "", "slideIn" or "slideOut"
    std::weak_ptr<host::Layer> layer;
};
State& state();

// Rebuilds the state, creates the layer with its multi-touch watcher and a child layer that
// reports each single touch's end; the caller adds it on top of its scene (z-order 300).
host::LayerPtr init();
// The layer of the latest init while it lives, else nothing.
host::NodePtr topNode();

// The multi-touch handlers; every touch of an event is handled, cancelled touches are forgotten.
void onTouchesBegan(const std::vector<host::Touch>& touches);
void onTouchesMoved(const std::vector<host::Touch>& touches);
void onTouchesEnded(const std::vector<host::Touch>& touches);
void onTouchesCancelled(const std::vector<host::Touch>& touches);

} // namespace LayerTouch

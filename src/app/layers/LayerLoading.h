// The loading overlay: a screen-sized layer whose backdrop takes every touch, with a turning
// spinner, shown while something loads.
#pragma once
#include "host/ImageView.h"
#include "host/Sprite.h"

namespace LayerLoading {

inline constexpr const char* kBackdrop = "needload/grap.png";
inline constexpr const char* kSpinner = "needload/loading.png";
inline constexpr float kTurnSeconds = 1.5f;

// The parts of the overlay built last.
struct State {
    std::weak_ptr<host::Widget> overlay;
    std::weak_ptr<host::ImageView> backdrop;
    std::weak_ptr<host::Sprite> spinner;
};
State& state();

// A new overlay for the caller to add to a scene.
host::WidgetPtr init();
// Hides the backdrop of the overlay built last (touches pass again); the spinner goes on.
void handleAlertClose();

} // namespace LayerLoading

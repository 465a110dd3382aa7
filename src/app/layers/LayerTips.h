// The host layer of the item tips: shows the tips of one item on EVENT_HANDLE_TIPS over the screens,
// and closes them on the next tap that no control of the tips takes.
#pragma once
#include "app/NotifyEvent.h"
#include "app/ui/TipsRequest.h"
#include "host/Types.h"
#include "host/Widget.h"

#include <memory>
#include <optional>

namespace LayerTips {

// The scene adds the layer at this z-order: above the screens and the pop-up tips queue, below the
// alert layer.
inline constexpr int kZOrder = 106;
inline constexpr const char* kLayerName = "layerTips";

// The named alignments a request's tipsAnchor may give as a number (our numbering).
enum class Align { Center = 0, Left, Right, Top, Bottom, LeftTop, RightTop, LeftBottom, RightBottom };
// The anchor point of an alignment; the centre for a number outside the list.
host::Vec2 alignAnchor(int align);

struct State {
    std::weak_ptr<host::Widget> layer, equipTips, propsTips;
    TipsCallback hideCallBack;
};
State& state();

// Builds the hidden, screen-sized layer that swallows touches and subscribes it to the tips
// requests; earlier state is dropped. The caller adds it to its scene at kZOrder.
host::WidgetPtr init();
void handleTips(const NotifyEvent& event);
// The tap on the layer: hides both tips and the layer, then runs the stored hide callback once.
void close();
void exit();

} // namespace LayerTips

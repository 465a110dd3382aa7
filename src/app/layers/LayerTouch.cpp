/*
 * Turns raw touch events into one decision per two-finger gesture. The began handler tracks up to
 * two fingers and takes their starting distance, the moved handler keeps the latest verdict in
 * slideType, and the switch is dispatched when the last tracked finger lifts, provided the main
 * task is far enough. All of this lives in g_state, which init resets. A child layer reports
 * single touches independently of the gesture.
 */
#include "app/layers/LayerTouch.h"

#include "app/Const.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/zuvek/NetClient.h"
#include "host/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

namespace LayerTouch {

namespace {

State g_state;

bool tracked(int id) {
    const auto& t = g_state.multiTouches;
    return std::any_of(t.begin(), t.end(), [id](const Tracked& x) { return x.id == id; });
}

void untrack(int id) {
    auto& t = g_state.multiTouches;
    t.erase(std::remove_if(t.begin(), t.end(), [id](const Tracked& x) { return x.id == id; }), t.end());
}

// No state for the main task counts as closed.
bool gateOpen() {
    auto step = NetClient.checkTaskState(kMainTask);
    return step && step->first >= kGateStep;
}

// The gate covers both events, so below the required step the gesture guide stays as well.
void slide(int mode, const char* guide) {
    if (!gateOpen())
        return;
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SWITCH_UI_MODE, {{"mode", mode}}));
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_REMOVE_GESTURE_GUIDE, {{"slideGuide", guide}}));
}

} // namespace

State& state() {
    return g_state;
}

host::NodePtr topNode() {
    auto layer = g_state.layer.lock();
    return host::Node::isNull(layer) ? nullptr : layer;
}

void onTouchesBegan(const std::vector<host::Touch>& touches) {
    for (const host::Touch& t : touches) {
        // The first finger of a new gesture must not inherit the verdict of the one before.
        if (g_state.multiTouches.empty())
            g_state.slideType.clear();
        // A third finger is ignored while two are tracked, so it changes neither the distance nor
        // the verdict.
        if (tracked(t.id) || g_state.multiTouches.size() >= kMaxTracked)
            continue;
        g_state.multiTouches.push_back({t.id, t.location});
        // Measured once, between touch-down points: x 100 and x 300 give 200. Moves do not update
        // the stored locations.
        if (g_state.multiTouches.size() == kMaxTracked)
            g_state.touchesSpace = std::fabs(g_state.multiTouches[0].location.x - g_state.multiTouches[1].location.x);
    }
}

void onTouchesMoved(const std::vector<host::Touch>& touches) {
    if (g_state.multiTouches.size() < kMaxTracked)
        return;
    std::vector<float> xs;
    // Both tracked fingers must be in the same event; one that reports a single finger leaves the
    // verdict as it was.
    for (const host::Touch& t : touches)
        if (tracked(t.id) && xs.size() < kMaxTracked)
            xs.push_back(t.location.x);
    if (xs.size() < kMaxTracked)
        return;
    const float d = std::fabs(xs[0] - xs[1]);
    // From a start of 200, a distance of 251 means slideOut and 149 means slideIn, while 150 to
    // 250 changes nothing. Coming back into that band keeps the last verdict; crossing to the
    // other side replaces it.
    if (d > g_state.touchesSpace + kGestureThreshold)
        g_state.slideType = "slideOut";
    else if (d < g_state.touchesSpace - kGestureThreshold)
        g_state.slideType = "slideIn";
}

void onTouchesEnded(const std::vector<host::Touch>& touches) {
    for (const host::Touch& t : touches) {
        if (!tracked(t.id))
            continue;
        untrack(t.id);
        // The first finger to lift decides nothing; the gesture counts when no tracked finger is
        // left.
        if (!g_state.multiTouches.empty())
            continue;
        // Taken out and cleared before dispatching, so the listeners run with the gesture state
        // already empty.
        const std::string type = std::move(g_state.slideType);
        g_state.slideType.clear();
        if (type == "slideIn")
            slide(Const::UI_COMPLETE, "slideIn");
        else if (type == "slideOut")
            slide(Const::UI_SIMPLIFIED, "slideOut");
    }
}

void onTouchesCancelled(const std::vector<host::Touch>& touches) {
    // A cancelled gesture switches nothing.
    for (const host::Touch& t : touches)
        untrack(t.id);
    if (g_state.multiTouches.empty())
        g_state.slideType.clear();
}

host::LayerPtr init() {
    g_state = State{};
    host::LayerPtr layer = host::Layer::create();
    g_state.layer = layer;
    auto& touches = host::TouchDispatcher::shared();
    host::TouchDispatcher::MultiTouchListener multi;
    multi.onBegan = onTouchesBegan;
    multi.onMoved = onTouchesMoved;
    multi.onEnded = onTouchesEnded;
    multi.onCancelled = onTouchesCancelled;
    touches.addMultiTouchListener(layer, std::move(multi));

    host::LayerPtr single = host::Layer::create();
    layer->addChild(single);
    host::TouchDispatcher::TouchListener one;
    // Accepting every touch at its start is what lets its end be reported.
    one.onBegan = [](const host::Touch&) { return true; };
    one.onEnded = [](const host::Touch&) { NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_SCREEN_TOUCHED)); };
    touches.addTouchListener(single, std::move(one));
    return layer;
}

} // namespace LayerTouch

/*
 * Drives the run stick through the shared RockerStick code and finishes the touches of both
 * sticks. Its handlers work on the records in LayerRocker::state().touches and erase them at
 * release or cancel, so the walk stick's handlers have to read them earlier. A release outside the
 * run zone ends the touch walk and may become a map tap; one on the run stick restores the look
 * and frees the stick. No pace is reset at the end, because running is already the default pace.
 */
#include "app/layers/LayerRockerRunning.h"

#include "app/MainRole.h"
#include "app/zuvek/NetClient.h"

namespace LayerRockerRunning {

namespace {

State g_state;

// Strictly less than 3 apart: (2, 2) away gives 8 against 9 and is a tap, (3, 0) gives 9 and is
// not.
bool withinTap(host::Vec2 a, host::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < LayerRocker::kFreeTapDistance * LayerRocker::kFreeTapDistance;
}

} // namespace

State& state() {
    return g_state;
}

bool CheckRockerTouch(host::Vec2 p) {
    return p.x > kRunMinX && p.x < kRunMaxX && p.y > kRunMinY && p.y < kRunMaxY;
}

// Sends the run request, not a walk one, once until release or cancel clears the flag.
void SetNetWalk() {
    if (is_set_walk)
        return;
    is_set_walk = true;
    LayerRocker::setPace(LayerRocker::kRunPace);
    NetClient.PushScriptTable("player.change_speed_run", "{}");
}

void changeRockerMode() {
    g_state.stick.changeRockerMode();
}

// Ends the touch walk directly, unlike the walk stick's normal release, because onTouchEnded calls
// nothing else for a run touch that was dragged.
void onRockerReleased(bool visible) {
    g_state.stick.releaseLook(visible);
    LayerRocker::findingTouchEnd(LayerRocker::centerPos());
}

bool onTouchBegan(int id, host::Vec2 p) {
    // Finds the walk stick's record or makes one. The zone flags are worked out again with the
    // same tests, while templock and spare are left as the walk stick set them.
    LayerRocker::TouchFlags& rec = LayerRocker::state().touches[id];
    rec.walk = LayerRocker::CheckRockerTouch(p);
    rec.run = CheckRockerTouch(p);
    LayerRocker::is_touch_walk_rocker = rec.walk;
    is_touch_running_rocker = rec.run;
    if (!rec.run)
        return true;
    if (LayerRocker::chatBoxHit(p)) {
        // The touch is refused, so its record goes at once and no later handler acts on it.
        LayerRocker::state().touches.erase(id);
        return false;
    }
    auto& stick = g_state.stick;
    if (stick.owner && *stick.owner != id)
        return true; // held by another finger: this touch does not take it over
    SetNetWalk();
    stick.press(id, p);
    return true;
}

void onTouchMoved(int id, host::Vec2 p) {
    auto& touches = LayerRocker::state().touches;
    auto it = touches.find(id);
    // The owner test keeps a second finger in the run zone from dragging a stick that another
    // finger holds.
    if (it == touches.end() || !it->second.run || g_state.stick.owner != id)
        return;
    g_state.stick.drag(p);
}

void onTouchEnded(int id, host::Vec2 p) {
    auto& touches = LayerRocker::state().touches;
    auto it = touches.find(id);
    if (it == touches.end())
        return;
    // Copied, because erase destroys the record that the branches below still need.
    const LayerRocker::TouchFlags rec = it->second;
    touches.erase(it);
    auto& stick = g_state.stick;
    if (!rec.run) {
        // A spare touch began on a walk stick held by another finger; ending the touch walk here
        // would stop that finger's walk.
        if (rec.spare)
            return;
        LayerRocker::findingTouchEnd(LayerRocker::centerPos());
        // For a touch that began on the walk stick, the walk handler has already decided about the
        // map tap, so a second one is held back.
        if (!rec.templock)
            LayerRocker::dispatchMapTouched(p);
        templock = false;
        return;
    }
    // A second finger on a held run stick stops here; its record is already gone and the holder's
    // state is untouched.
    if (stick.owner != id)
        return;
    templock = false;
    stick.showRocker = false;
    if (stick.freeRocker) {
        if (stick.TBPos && withinTap(stick.toWidget(p), *stick.TBPos))
            LayerRocker::dispatchMapTouched(p);
        else
            onRockerReleased(false);
        stick.TBPos.reset();
    } else if (stick.active) {
        onRockerReleased(true);
        stick.active = false;
        MainRole.state.needCheckPickItem = true;
    } else {
        // Reached when free mode was switched off during the touch, so the stick never became
        // active and the release counts as a tap.
        LayerRocker::findingTouchEnd(LayerRocker::centerPos());
        LayerRocker::dispatchMapTouched(p);
    }
    is_touch_running_rocker = false;
    is_set_walk = false;
    stick.owner.reset();
}

void onTouchCancelled(int id, host::Vec2) {
    auto& touches = LayerRocker::state().touches;
    auto it = touches.find(id);
    if (it == touches.end())
        return;
    const bool run = it->second.run;
    // Erased before the owner test, so a touch that never held the stick leaves no record behind
    // either.
    touches.erase(it);
    auto& stick = g_state.stick;
    if (!run || stick.owner != id)
        return;
    is_touch_running_rocker = false;
    is_set_walk = false;
    stick.showRocker = false;
    if (stick.freeRocker) {
        onRockerReleased(false);
        stick.TBPos.reset();
    } else if (stick.active) {
        onRockerReleased(true);
        stick.active = false;
    }
    stick.owner.reset();
}

host::LayerPtr init() {
    is_touch_running_rocker = false;
    is_set_walk = false;
    templock = false;
    // Replaced before build fills in the widgets. The touch records belong to the walk stick's
    // state and are not cleared here.
    g_state = State{};
    host::LayerPtr layer = g_state.stick.build({onTouchBegan, onTouchMoved, onTouchEnded, onTouchCancelled});
    return layer;
}

} // namespace LayerRockerRunning

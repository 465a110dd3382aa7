/*
 * Turns touches in the walk zone into knob movement, touch-walk targets and pace requests, and
 * hands touches that begin elsewhere to the scene through links. A touch gets its record in
 * g_state.touches at touch-down; press gives it the stick, drag moves the knob and steers, and the
 * end or cancel handler restores look, pace and ownership. The record outlives these handlers,
 * because the run stick's handlers read and erase it; they must therefore see a release after the
 * ones here, or the stick would keep its owner. RockerStick is the part both sticks use, and it
 * holds its widgets weakly, so a missing widget just skips its step.
 */
#include "app/layers/LayerRocker.h"

#include "app/Const.h"
#include "app/MainRole.h"
#include "app/Notify.h"
#include "app/NotifyEvent.h"
#include "app/layers/LayerRockerRunning.h"
#include "app/ui/UILayoutLoader.h"
#include "app/zuvek/NetClient.h"
#include "core/MainAvatar.h"
#include "host/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

namespace LayerRocker {

namespace {

State g_state;

// Squared distance, so callers compare it with a squared limit and need no square root.
float dist2(host::Vec2 a, host::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Gives null both when the widget has been destroyed and when Node::isNull rejects the pointer, so
// callers need one test.
template <class T> std::shared_ptr<T> live(const std::weak_ptr<T>& w) {
    auto p = w.lock();
    return host::Node::isNull(p) ? nullptr : p;
}

// The walk stick's release look; the touch walk ends here only when the stick's touch has gone.
void releaseWalk(bool visible, bool walkHeld) {
    // A normal release passes walkHeld as true and leaves findingTouchEnd to the run stick's
    // onTouchEnded, which calls it for this touch. A cancel passes false, since the run stick's
    // cancel handler does not make that call for a walk touch.
    g_state.stick.releaseLook(visible);
    if (!walkHeld)
        findingTouchEnd(centerPos());
}

} // namespace

State& state() {
    return g_state;
}

// ---- one stick

host::WidgetPtr RockerStick::root() const {
    return live(m_root);
}
host::WidgetPtr RockerStick::ring() const {
    return live(m_ring);
}
host::WidgetPtr RockerStick::knob() const {
    return live(m_knob);
}

host::LayerPtr RockerStick::build(const TouchHandlers& h) {
    host::LayerPtr layer = host::Layer::create();
    // When the layout does not load, the three weak pointers stay empty and the layer is still
    // returned with its touch handler.
    if (host::WidgetPtr root = UILayoutLoader::load(m_look.layout)) {
        layer->addChild(root);
        root->setPosition(Const::leftBottom());
        m_root = root;
        m_ring = std::dynamic_pointer_cast<host::Widget>(root->findByName("main_rocker_bg"));
        m_knob = std::dynamic_pointer_cast<host::Widget>(root->findByName("main_rocker"));
    }
    if (auto k = knob()) {
        k->setTouchEnabled(false);
        k->setScale(m_look.upscale);
        k->setOpacity(kOpacityRest);
    }
    if (auto r = ring()) {
        r->setScale(m_look.upscale);
        r->setOpacity(kRingRest);
    }
    setRockerfreeRocker(false);
    // The callbacks capture this, so the stick must keep its address; it lives in a static State
    // that init assigns over but never moves. Without a root the subscriptions are bound to the
    // layer instead.
    NetClient.proxy(root() ? host::NodePtr(root()) : host::NodePtr(layer))
        .addEventListener(std::string(Notify::EVENT_CHANGE_ROCKER), [this](const NotifyEvent&) { changeRockerMode(); })
        .addEventListener(std::string(Notify::EVENT_HAND_MODEL),
                          [this](const NotifyEvent& e) { changeRockerSide(e.get<std::string>("hand")); });
    // The handler pointers are copied into the lambdas, so the TouchHandlers argument may end with
    // this call.
    host::TouchDispatcher::TouchListener l;
    l.onBegan = [began = h.began](const host::Touch& t) { return began(t.id, t.location); };
    l.onMoved = [moved = h.moved](const host::Touch& t) { moved(t.id, t.location); };
    l.onEnded = [ended = h.ended](const host::Touch& t) { ended(t.id, t.location); };
    l.onCancelled = [cancelled = h.cancelled](const host::Touch& t) { cancelled(t.id, t.location); };
    host::TouchDispatcher::shared().addTouchListener(layer, std::move(l));
    return layer;
}

void RockerStick::setRockerfreeRocker(bool free) {
    freeRocker = free;
    if (auto k = knob())
        k->setVisible(!free);
    // Going back to fixed mode also brings the centre home, because free mode leaves it wherever
    // the last drag began.
    if (!free)
        setRockerPosition(defaultPos);
}

// Moves the rest position and the root's corner together. Another value of hand changes neither
// and just puts the stick back at its current rest position.
void RockerStick::changeRockerSide(const std::string& hand) {
    auto r = root();
    if (hand == "normal") {
        defaultPos = m_look.normalPos;
        if (r) {
            r->setAnchorPoint({0, 0});
            r->setPosition(Const::leftBottom());
        }
    } else if (hand == "reverse") {
        defaultPos = m_look.reversePos;
        if (r) {
            r->setAnchorPoint({1, 0});
            r->setPosition(Const::rightBottom());
        }
    }
    setRockerPosition(defaultPos);
}

// Without a point the centre stays as it is and the knob snaps back onto it. With offxy 10, a
// centre of (180, 230) puts the ring at (190, 240).
void RockerStick::setRockerPosition(std::optional<host::Vec2> point) {
    if (point)
        rockerCenter = *point;
    if (auto k = knob())
        k->setPosition(rockerCenter);
    if (auto r = ring())
        r->setPosition(rockerCenter + host::Vec2{m_look.offxy, m_look.offxy});
}

// Scales the knob's offset up to a walk target around the role's position, or around the screen
// centre when that is unknown. The smaller ratio is used for both axes, which keeps the direction:
// in a visible area of 960 by 640 the factor is 640 / 60, so a full offset of 60 becomes 640.
host::Vec2 RockerStick::getScreenPosition(host::Vec2 centre, host::Vec2 point) const {
    std::optional<host::Vec2> origin = links.get_mainrole_pixespos ? links.get_mainrole_pixespos() : std::nullopt;
    const host::Vec2 from = origin ? *origin : centerPos();
    const float s = std::min(Const::VISIBLE_WIDTH / kKnobRadius, Const::VISIBLE_HEIGHT / kKnobRadius);
    return from + (point - centre) * s;
}

void RockerStick::onRockerMoved(host::Vec2 point, bool moved) {
    // A point beyond the radius is pulled back along its own direction. With the centre at (180,
    // 230), the point (300, 230) is 120 away, is scaled by 60 / 120 and ends at (240, 230). Inside
    // the radius nothing is divided, so a point on the centre is no special case.
    const float d2 = dist2(point, rockerCenter);
    if (d2 > kKnobRadius * kKnobRadius)
        point = rockerCenter + (point - rockerCenter) * (kKnobRadius / std::sqrt(d2));
    if (auto k = knob())
        k->setPosition(point);
    if (moved)
        findingTouchMove(getScreenPosition(rockerCenter, point));
}

// The opacities stay at the touched values; the rest values are set in build and not restored
// here. When hidden, the knob keeps its last position, and the next drag in free mode places it
// anew.
void RockerStick::releaseLook(bool visible) {
    if (auto k = knob()) {
        k->setHighlighted(false);
        k->setOpacity(kOpacityTouched);
    }
    if (auto r = ring())
        r->setOpacity(kRingTouched);
    if (visible)
        setRockerPosition(defaultPos);
    if (auto k = knob()) {
        k->setVisible(visible);
        k->setScale(m_look.upscale);
    }
}

void RockerStick::pressedLook(bool scaleDown) {
    if (auto k = knob()) {
        k->setHighlighted(true);
        k->setOpacity(kOpacityTouched);
        k->setVisible(true);
        if (scaleDown)
            k->setScale(m_look.downscale);
    }
    if (auto r = ring())
        r->setOpacity(kRingTouched);
}

host::Vec2 RockerStick::toWidget(host::Vec2 screen) const {
    return screen - Const::leftBottom();
}

// In free mode a touch-down just records its point, since it may still turn out to be a map tap;
// drag brings the stick up later. In fixed mode the stick is centred under the finger at once and
// becomes active.
void RockerStick::press(int touchId, host::Vec2 screen) {
    owner = touchId;
    if (freeRocker) {
        TBPos = toWidget(screen);
        showRocker = false;
        return;
    }
    pressedLook(true);
    active = true;
    setRockerPosition(toWidget(screen));
}

void RockerStick::drag(host::Vec2 screen) {
    const host::Vec2 w = toWidget(screen);
    if (!freeRocker) {
        if (active)
            onRockerMoved(w, true);
        return;
    }
    // Free mode shows the stick once the finger is more than 10 from touch-down. From (200, 200),
    // a move to (206, 208) is exactly 10 away and does nothing, while (207, 208) starts the stick
    // with its centre there. That move does not steer yet; the next one does.
    if (showRocker) {
        onRockerMoved(w, true);
    } else if (TBPos && dist2(w, *TBPos) > kFreeStartDistance * kFreeStartDistance) {
        showRocker = true;
        setRockerPosition(w);
        pressedLook(false);
    }
}

// ---- shared helpers

bool inChatStrip(host::Vec2 p) {
    return p.x < kChatStripMaxX && p.y < Const::VISIBLE_Y + kChatStripAboveBottom;
}

bool chatBoxHit(host::Vec2 p) {
    return links.hitTestCall && links.hitTestCall(p);
}

host::Vec2 centerPos() {
    return Const::center();
}

void dispatchMapTouched(host::Vec2 p) {
    NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_MAP_TOUCHED, {{"pos", {{"x", p.x}, {"y", p.y}}}}));
}

void findingTouchMove(host::Vec2 p) {
    if (links.findingTouchMove)
        links.findingTouchMove(p);
}

void findingTouchEnd(host::Vec2 p) {
    if (links.findingTouchEnd)
        links.findingTouchEnd(p);
}

void setPace(float factor) {
    if (auto avatar = MainRole.state._mainAvatar.lock())
        avatar->setPaceFactor(factor);
}

// ---- the walk stick

bool CheckRockerTouch(host::Vec2 p) {
    return p.x > kWalkMinX && p.x < kWalkMaxX && p.y > kWalkMinY && p.y < kWalkMaxY;
}

// The flag holds back repeats until the touch's end or cancel clears it.
void SetNetWalk() {
    if (is_set_walk)
        return;
    is_set_walk = true;
    setPace(kWalkPace);
    NetClient.PushScriptTable("player.change_speed_walk", "{}");
}

// This flag stays set after the request, and SetNetWalk does not clear it, so a caller that needs
// the request sent again has to clear it first.
void reSetDefault() {
    if (is_default_rocker)
        return;
    is_default_rocker = true;
    setPace(kRunPace);
    NetClient.PushScriptTable("player.change_speed_run", "{}");
}

void changeRockerMode() {
    g_state.stick.changeRockerMode();
}

void onRockerReleased(bool visible) {
    releaseWalk(visible, is_touch_walk_rocker);
}

bool onTouchBegan(int id, host::Vec2 p) {
    if (chatBoxHit(p))
        return false;
    // The chat box test comes before this, so a touch it rejects leaves no record here. The strip
    // test comes after, so a new touch there has a record with its flags off.
    TouchFlags& rec = g_state.touches[id];
    if (inChatStrip(p))
        return true;
    rec.walk = CheckRockerTouch(p);
    rec.run = LayerRockerRunning::CheckRockerTouch(p);
    // templock keeps the fact that the touch began on the walk stick after walk is cleared at
    // release; the run stick's handler then knows not to send a map tap.
    rec.templock = rec.walk;
    is_touch_walk_rocker = rec.walk;
    // These flags describe the newest touch alone; moves and releases go by the touch's own record
    // instead.
    LayerRockerRunning::is_touch_running_rocker = rec.run;
    LayerRockerRunning::templock = rec.templock;
    if (!rec.walk) {
        if (links.handleGhostsTouched)
            links.handleGhostsTouched(p);
        // The tap is handed over while the skill is still armed; clearing follows, and the event
        // goes out last, when the state has changed. A touch in the run zone passes through here
        // too and is kept out of the touch walk alone.
        if (links.gridSkillArmed && links.gridSkillArmed()) {
            if (links.handleGridSkillTouched)
                links.handleGridSkillTouched(p);
            if (links.clearGridSkill)
                links.clearGridSkill();
            NetClient.dispatchEvent(NotifyEvent(Notify::EVENT_GRID_SKILL_STATE));
        }
        if (!rec.run)
            findingTouchMove(p);
        return true;
    }
    RockerStick& stick = g_state.stick;
    if (stick.owner && *stick.owner != id) {
        rec.spare = true; // the stick is held by another finger
        return true;
    }
    SetNetWalk();
    stick.press(id, p);
    return true;
}

void onTouchMoved(int id, host::Vec2 p) {
    auto it = g_state.touches.find(id);
    if (it == g_state.touches.end())
        return;
    const TouchFlags& rec = it->second;
    if (!rec.walk && !rec.run)
        findingTouchMove(p);
    // An empty owner also differs from id, so a stick that nobody holds ignores the move.
    if (!rec.walk || g_state.stick.owner != id)
        return;
    g_state.stick.drag(p);
}

void onTouchEnded(int id, host::Vec2 p) {
    auto it = g_state.touches.find(id);
    if (it == g_state.touches.end() || !it->second.walk)
        return;
    RockerStick& stick = g_state.stick;
    if (stick.owner != id)
        return;
    stick.showRocker = false;
    const host::Vec2 w = stick.toWidget(p);
    // Less than 3 from touch-down counts as a map tap. A finger that ends between 3 and 10 away
    // never brought the stick up, yet it gets the release look and sends no tap.
    if (stick.freeRocker) {
        if (stick.TBPos && dist2(w, *stick.TBPos) < kFreeTapDistance * kFreeTapDistance)
            dispatchMapTouched(p);
        else
            releaseWalk(false, true);
        stick.TBPos.reset();
    } else if (stick.active) {
        releaseWalk(true, true);
        stick.active = false;
        // Set on a real release of the fixed stick, not on a cancel.
        MainRole.state.needCheckPickItem = true;
    } else {
        // Reached when the mode changed from free to fixed during the touch: press had left active
        // off, so the release counts as a map tap.
        findingTouchEnd(centerPos());
        dispatchMapTouched(p);
    }
    // The record itself stays for the run stick's handler. Both request flags are cleared before
    // reSetDefault, otherwise it would return early and the role would keep the walking pace.
    it->second.walk = false;
    is_touch_walk_rocker = false;
    is_set_walk = false;
    is_default_rocker = false;
    stick.owner.reset();
    reSetDefault();
}

// Frees the stick and restores the pace as a release does, but sends no map tap and ends the touch
// walk itself.
void onTouchCancelled(int id, host::Vec2) {
    auto it = g_state.touches.find(id);
    RockerStick& stick = g_state.stick;
    if (it == g_state.touches.end() || !it->second.walk || stick.owner != id)
        return;
    it->second.walk = false;
    is_touch_walk_rocker = false;
    is_set_walk = false;
    is_default_rocker = false;
    reSetDefault();
    stick.showRocker = false;
    if (stick.freeRocker) {
        releaseWalk(false, false);
        stick.TBPos.reset();
    } else if (stick.active) {
        releaseWalk(true, false);
        stick.active = false;
    }
    stick.owner.reset();
}

host::LayerPtr init() {
    is_touch_walk_rocker = false;
    is_set_walk = false;
    is_default_rocker = false;
    // The reset must come before build, which stores the new widgets in this state. It also drops
    // the touch records shared with the run stick. With is_default_rocker off, the run request
    // below is sure to go out.
    g_state = State{};
    host::LayerPtr layer = g_state.stick.build({onTouchBegan, onTouchMoved, onTouchEnded, onTouchCancelled});
    reSetDefault();
    return layer;
}

} // namespace LayerRocker
